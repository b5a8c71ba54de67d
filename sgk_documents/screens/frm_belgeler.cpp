/*
 * Documents screen: a period box and staff list on the left, paper buttons on the right, and
 * hidden panels for the sick-visit paper, the start declaration and the premium document's page
 * choice. Changing the period refills the staff list, and that list decides whose rows the papers
 * take. The premium document is built row by row into a hidden work table and m_primSatirlari. The
 * front page is printed only after the law set and the rate check pass and its totals are saved.
 * Continuation pages are printed only when those saved totals match the current rows. The
 * integration buttons run actions registered by name through setBelgeIslemi.
 */
#include "sgk_documents/screens/frm_belgeler.h"

#include "sgk_documents/model/prim_rows.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/database.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/period_box.h"
#include "core/ui/staff_panel.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/law_params.h"
#include "payroll/model/staff_list.h"
#include "personnel/reports/ar_personelListesi.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sgk_documents {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

// The base row height; each button made by dugme is at least kSatir + 4 = 26 high.
constexpr int kSatir = 22;

QHash<QString, BelgeIslemi> &belgeIslemleri()
{
    // One registry for the whole program, kept in a function-local static. Every screen looks
    // actions up in the same table by name.
    static QHash<QString, BelgeIslemi> islemler;
    return islemler;
}

QPushButton *dugme(QWidget *parent, const QString &name, const QString &caption)
{
    QPushButton *b = core::makeButton(parent, name, caption);
    b->setMinimumHeight(kSatir + 4);
    return b;
}

// A work table the papers read; never shown.
Grid *isTablosu(QWidget *parent, const QString &name, int cols)
{
    auto *grid = new Grid(0, cols, parent);
    grid->setObjectName(name);
    grid->hide();
    return grid;
}

payroll::Donem donemOf(const std::array<QLineEdit *, 2> &zaman)
{
    // Non-numeric box text gives 0, so an empty year or month box yields a period of 0.
    return payroll::Donem{zaman[0]->text().toInt(), zaman[1]->text().toInt()};
}

} // namespace

void setBelgeIslemi(const QString &ad, BelgeIslemi islem)
{
    // An empty action removes the name, so belgeIslemi reports the section as missing. Inserting a
    // name again replaces its action.
    if (islem)
        belgeIslemleri().insert(ad, std::move(islem));
    else
        belgeIslemleri().remove(ad);
}

frm_belgeler::frm_belgeler(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_belgeler"));
    setWindowTitle(QStringLiteral("Belgeler"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    frmANA = new QFrame(this);
    frmANA->setObjectName(QStringLiteral("frmANA"));
    frmANA->setFrameShape(QFrame::StyledPanel);
    auto *ana = new QHBoxLayout(frmANA);
    ana->setContentsMargins(6, 6, 6, 6);
    ana->setSpacing(8);
    ana->addWidget(buildPeriodAndList());
    ana->addWidget(buildButtons(), 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(frmANA);

    // Work tables start with no rows; their column counts must match what the paper fillers write
    // into them.
    sprVizite = isTablosu(this, QStringLiteral("sprVizite"), 15);
    sprPuantaj = isTablosu(this, QStringLiteral("sprPuantaj"), 7);
    sprPrim = isTablosu(this, QStringLiteral("sprPrim"), kPrimKolonSayisi);
    sprBildirge = isTablosu(this, QStringLiteral("sprBildirge"), 27);

    // The size is fixed before buildPanels, because the panel positions are computed from width()
    // and height().
    setFixedSize(ui::twips(9600), ui::twips(6900));
    buildPanels();
    // bindEvents comes last, since it connects buttons that buildPanels creates.
    bindEvents();
}

frm_belgeler::~frm_belgeler() = default;

QWidget *frm_belgeler::buildPeriodAndList()
{
    auto *sol = new QWidget(frmANA);
    sol->setFixedWidth(230);

    XPFrame3 = new QGroupBox(QStringLiteral("PUANTAJ AY'ı"), sol);
    XPFrame3->setObjectName(QStringLiteral("XPFrame3"));
    // The period box fills ZamanSec, TXTzaman and lblGoster[4]; those arrays are used only after
    // this call.
    core::DonemKutusuKur(XPFrame3, ZamanSec, TXTzaman, lblGoster[4], {kSatir});

    sprPersonel = new Grid(0, 4, sol);
    sprPersonel->setObjectName(QStringLiteral("sprPersonel"));
    sprPersonel->SetText(1, 0, QStringLiteral("Adı"));
    sprPersonel->SetText(2, 0, QStringLiteral("Soyadı"));
    for (int c = 1; c <= 4; ++c)
        sprPersonel->setColLocked(c, true);
    // Columns 3 and 4 stay hidden and hold the SGK number and the T.C. number. The lookups use
    // column 4 to check whether a person is on the list.
    sprPersonel->setColHidden(3, true);
    sprPersonel->setColHidden(4, true);
    sprPersonel->setColWidth(1, 95);
    sprPersonel->setColWidth(2, 95);

    auto *panel = new core::PersonelPaneli(sprPersonel, {}, sol);
    txtAra = panel->txtAra;
    // The last searched column is kept in AramaKolonu.
    core::connectAction(panel, &core::PersonelPaneli::arandi, this, [this](int kolon) { AramaKolonu = kolon; });

    auto *layout = new QVBoxLayout(sol);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(XPFrame3);
    layout->addWidget(panel, 1);
    return sol;
}

QWidget *frm_belgeler::buildButtons()
{
    auto *sag = new QWidget(frmANA);
    cmdVizite = dugme(sag, QStringLiteral("cmdVizite"), QStringLiteral("Vizite Kağıdı"));
    cmdPrim = dugme(sag, QStringLiteral("cmdPrim"), QStringLiteral("Aylık Prim ve Hizmet Belgesi"));
    cmdIseGiris = dugme(sag, QStringLiteral("cmdIseGiris"), QStringLiteral("İşe Giriş Bildirgesi"));
    XPButton7 = dugme(sag, QStringLiteral("XPButton7"), QStringLiteral("Personel Listesi"));
    XPButton8 = dugme(sag, QStringLiteral("XPButton8"), QStringLiteral("Tovra Entegrasyonu"));
    XPButton9 = dugme(sag, QStringLiteral("XPButton9"), QStringLiteral("Merla Entegrasyonu"));
    // The hidden button and the three hidden check boxes are still made. The check boxes and
    // PicBAR reach the registered actions through ekranDegerleri.
    XPButton9->setVisible(false);
    XPButton2 = dugme(sag, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    Image2 = core::makeHelpPicture(sag, QStringLiteral("belgeler"));

    PicBAR = new platform::widgets::PictureBox(sag);
    PicBAR->setObjectName(QStringLiteral("PicBAR"));
    PicBAR->setFixedHeight(18);
    PicBAR->setAutoFillBackground(true);
    // The premium list's progress is drawn on PicBAR; primListesiHazirla restarts, steps and
    // finishes it.
    m_primIlerlemesi =
        std::make_unique<platform::widgets::PercentProgress>(PicBAR, ui::vbColor(0xFF), ui::vbColor(0xFFFFFF), true);

    chkBU = new QCheckBox(QStringLiteral("BRÜT ÜCRET"), sag);
    chkBU->setObjectName(QStringLiteral("chkBU"));
    chkSI = new QCheckBox(QStringLiteral("SGK İŞVEREN PAYI"), sag);
    chkSI->setObjectName(QStringLiteral("chkSI"));
    chkII = new QCheckBox(QStringLiteral("İŞSİZLİK İŞVEREN PAYI"), sag);
    chkII->setObjectName(QStringLiteral("chkII"));
    for (QCheckBox *c : {chkBU, chkSI, chkII})
        c->setVisible(false);

    auto *ust = new QHBoxLayout;
    ust->addStretch();
    ust->addWidget(Image2);
    auto *layout = new QVBoxLayout(sag);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(ust);
    for (QPushButton *b : {cmdVizite, cmdPrim, cmdIseGiris, XPButton7, XPButton8, XPButton9})
        layout->addWidget(b);
    layout->addStretch(1);
    layout->addWidget(PicBAR);
    layout->addWidget(XPButton2);
    return sag;
}

void frm_belgeler::buildPanels()
{
    auto panel = [this](const QString &name, const QString &caption) {
        auto *p = new QGroupBox(caption, this);
        p->setObjectName(name);
        p->setAutoFillBackground(true);
        p->hide();
        return p;
    };
    // The sick-visit and declaration panels get their controls with their papers.
    frmVizite = panel(QStringLiteral("frmVizite"), QStringLiteral("Vizite Kağıdı"));
    buildViziteKontrolleri();
    frmIseGiris = panel(QStringLiteral("frmIseGiris"), QStringLiteral(" İşe Giriş Bildirgesi"));
    buildBildirgeKontrolleri();

    frmAylikPrim = panel(QStringLiteral("frmAylikPrim"), QStringLiteral("Sayfa Seçimi"));
    Option1[0] = core::makeOption(frmAylikPrim, QStringLiteral("Option1_0"), QStringLiteral("NORMAL"));
    Option1[1] = core::makeOption(frmAylikPrim, QStringLiteral("Option1_1"), QStringLiteral("EMEKLİ"));
    XPOption1[0] = core::makeOption(frmAylikPrim, QStringLiteral("XPOption1_0"), QStringLiteral("İlk Sayfa"));
    XPOption1[1] = core::makeOption(frmAylikPrim, QStringLiteral("XPOption1_1"), QStringLiteral("Diğer Sayfalar"));
    auto *statu = new QButtonGroup(frmAylikPrim);
    statu->addButton(Option1[0]);
    statu->addButton(Option1[1]);
    auto *sayfa = new QButtonGroup(frmAylikPrim);
    sayfa->addButton(XPOption1[0]);
    sayfa->addButton(XPOption1[1]);
    Option1[0]->setChecked(true);
    XPOption1[0]->setChecked(true);
    cmdPrimListesi = dugme(frmAylikPrim, QStringLiteral("cmdPrimListesi"), QStringLiteral("Liste Al"));
    XPButton3 = dugme(frmAylikPrim, QStringLiteral("XPButton3"), QStringLiteral("İptal"));

    auto *grid = new QGridLayout(frmAylikPrim);
    grid->addWidget(Option1[0], 0, 0);
    grid->addWidget(Option1[1], 0, 1);
    grid->addWidget(XPOption1[0], 1, 0);
    grid->addWidget(XPOption1[1], 1, 1);
    grid->addWidget(cmdPrimListesi, 2, 0);
    grid->addWidget(XPButton3, 2, 1);

    // The page-choice panel sits 10 pixels in from the bottom-right corner. The declaration panel
    // covers the screen with an 8-pixel margin. The sick-visit panel's height comes from its
    // already built controls.
    const QRect altSag(width() - 290, height() - 170, 280, 160);
    frmAylikPrim->setGeometry(altSag);
    frmIseGiris->setGeometry(8, 8, width() - 16, height() - 16);
    frmVizite->setGeometry(width() - 300, 40, 290, frmVizite->sizeHint().height());
}

void frm_belgeler::bindEvents()
{
    for (int i = 0; i < 4; ++i)
        core::connectAction(ZamanSec[i], &QPushButton::clicked, this, [this, i] { ZamanSec_Click(i); });
    core::connectAction(cmdVizite, &QPushButton::clicked, this, &frm_belgeler::cmdVizite_Click);
    core::connectAction(cmdPrim, &QPushButton::clicked, this, &frm_belgeler::cmdPrim_Click);
    core::connectAction(cmdIseGiris, &QPushButton::clicked, this, &frm_belgeler::cmdIseGiris_Click);
    core::connectAction(cmdPrimListesi, &QPushButton::clicked, this, &frm_belgeler::cmdPrimListesi_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_belgeler::XPButton3_Click);
    core::connectAction(XPButton7, &QPushButton::clicked, this, &frm_belgeler::XPButton7_Click);
    core::connectAction(XPButton8, &QPushButton::clicked, this, &frm_belgeler::XPButton8_Click);
    core::connectAction(XPButton9, &QPushButton::clicked, this, &frm_belgeler::XPButton9_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_belgeler::XPButton2_Click);
}

void frm_belgeler::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_belgeler::Form_Load()
{
    m_loaded = true;
    const QDate bugun = platform::fs::today();
    // The period is set to today's year and month before PersonelDoldur, which reads the period
    // from those boxes.
    TXTzaman[0]->setText(QString::number(bugun.year()));
    TXTzaman[1]->setText(QString::number(bugun.month()));
    PersonelDoldur();
    DonemAyarla();
    core::AktifKurumBilgileriOku();
}

void frm_belgeler::DonemAyarla()
{
    const payroll::Donem donem = donemOf(TXTzaman);
    lblGoster[4]->setText(payroll::donemBasligi(TXTzaman[0]->text(), donem.ay));
    // DonemSonu keeps the text form of the period's end.
    DonemSonu = donem.sonuMetni();
}

void frm_belgeler::PersonelDoldur()
{
    core::SetBusyCursor();
    // The list is emptied first, so a closed database or a failed read leaves it empty rather than
    // stale.
    sprPersonel->setMaxRows(0);
    const payroll::Donem donem = donemOf(TXTzaman);
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        for (const payroll::PersonelSatiri &p : payroll::belgePersonelListesi(*db, donem)) {
            // Rows are appended one at a time after the current last row; row 0 is the header.
            const int row = sprPersonel->MaxRows() + 1;
            sprPersonel->setMaxRows(row);
            sprPersonel->SetText(1, row, p.Per_Ad);
            sprPersonel->SetText(2, row, p.Per_Soyad);
            sprPersonel->SetText(3, row, p.Per_SGKno);
            sprPersonel->SetText(4, row, p.Per_Tcno);
        }
    });
    // Runs after the Trap, so the default cursor comes back whether or not the fill failed.
    core::SetDefaultCursor();
}

void frm_belgeler::ZamanSec_Click(int index)
{
    // Indices outside 0 to 3 are ignored; payroll::donemAdimi decides what each index does to the
    // period.
    if (index < 0 || index > 3)
        return;
    const payroll::Donem donem = payroll::donemAdimi(donemOf(TXTzaman), index);
    TXTzaman[0]->setText(QString::number(donem.yil));
    TXTzaman[1]->setText(QString::number(donem.ay));
    DonemAyarla();
    // The staff list is reloaded for the new period after the label is updated.
    PersonelDoldur();
    core::SetDefaultCursor();
}

void frm_belgeler::panelAc(QGroupBox *panel)
{
    panel->show();
    panel->raise();
    // Disabling frmANA keeps the main controls out of reach while a panel is open; panelKapat
    // turns them back on.
    frmANA->setEnabled(false);
}

void frm_belgeler::panelKapat(QGroupBox *panel)
{
    frmANA->setEnabled(true);
    panel->hide();
}

void frm_belgeler::cmdPrim_Click() { panelAc(frmAylikPrim); }

void frm_belgeler::XPButton3_Click() { panelKapat(frmAylikPrim); }

void frm_belgeler::primListesiHazirla()
{
    core::SetBusyCursor();
    sprPrim->setMaxRows(0);
    // The table and the row list are emptied together, so both always hold the same rows in the
    // same order.
    m_primSatirlari.clear();
    // The status comes from the NORMAL option: when it is not checked, the rows are those of
    // pensioners.
    const QString statu = statuRakami(!Option1[0]->isChecked());
    const payroll::Donem donem = donemOf(TXTzaman);
    m_primIlerlemesi->restart();
    core::Trap(QStringLiteral("primListesiHazirla"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        sgk_documents::primListesiHazirla(
            *db, donem, statu, [this](const QString &tcno) { return core::FindSprRow(sprPersonel, 1, 4, tcno) > 0; },
            [this](const BelgeSatiri &satir, int alinan, int okunan) {
                // Every row taken goes into m_primSatirlari and into the next table row, with the
                // same text columns that belgeSatiriMetinleri gives.
                m_primSatirlari.append(satir);
                const int row = sprPrim->MaxRows() + 1;
                sprPrim->setMaxRows(row);
                m_primIlerlemesi->step(alinan, okunan, QStringLiteral("Personel >>> "));
                const QStringList metinler = belgeSatiriMetinleri(satir);
                for (int c = 1; c <= metinler.size(); ++c)
                    core::SetSprTxt(sprPrim, row, c, metinler[c - 1]);
            });
    });
    // Months of persons not listed are passed over: the last row taken may
    // stand below the count, and is drawn as the end all the same.
    m_primIlerlemesi->finish();
    core::SetDefaultCursor();
}

QString frm_belgeler::donemAdi() const
{
    // Both parts pass through toInt, so the year prints without leading zeros and the month is
    // named by core::AyAdi.
    return QString::number(TXTzaman[0]->text().toInt()) + u'-' + core::AyAdi(TXTzaman[1]->text().toInt());
}

void frm_belgeler::listeDisiSatirlariBildir()
{
    QList<ListeDisiSatir> disarida;
    core::Trap(QStringLiteral("listeDisiSatirlar"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // The same staff-list test as in primListesiHazirla, so the rows reported here are exactly
        // the ones the document left out.
        disarida = listeDisiSatirlar(*db, donemOf(TXTzaman), statuRakami(!Option1[0]->isChecked()),
                                     [this](const QString &tcno) { return core::FindSprRow(sprPersonel, 1, 4, tcno) > 0; });
    });
    if (disarida.isEmpty())
        return;
    // At most 20 rows are named. With 23 left out, 20 lines are followed by "... ve 3 satır daha",
    // and the count in the heading is 23.
    constexpr int kEnFazla = 20;
    QStringList satirlar;
    for (int i = 0; i < disarida.size() && i < kEnFazla; ++i) {
        const ListeDisiSatir &d = disarida[i];
        satirlar << QStringLiteral("%1 %2 (T.C. %3): %4").arg(d.sgkNo, d.adSoyad, d.tcno, d.neden).simplified();
    }
    if (disarida.size() > kEnFazla)
        satirlar << QStringLiteral("... ve %1 satır daha").arg(disarida.size() - kEnFazla);
    ui::MsgBox(donemAdi() + QStringLiteral(" puantajının %1 satırı ayın personel listesinde olmadığı için belgeye "
                                           "alınmadı; belgenin toplamları bu satırları saymaz:\n\n")
                                .arg(disarida.size())
                   + satirlar.join(u'\n'),
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Dikkat"));
}

bool frm_belgeler::oranlariSec(PrimBelgesiGirdisi &girdi, const payroll::CalcState &kanun) const
{
    const QList<OranGrubu> gruplar = oranGruplari(girdi.emekli, girdi.satirlar, kanun.KanunIsverenIssizlikOrani,
                                                  kanun.KanunIsciIssizlikOrani);
    // With zero or one rate group the document takes that group's rates, or empty rates when there
    // are no rows. The pension flag is copied onto them and printing may go on.
    if (gruplar.size() <= 1) {
        girdi.oranlar = gruplar.isEmpty() ? BelgeOranlari{} : gruplar.first().oranlar;
        girdi.oranlar.emekli = girdi.emekli;
        return true;
    }
    // Each line declares one rate: every rate set is named as the months
    // keep it, with its people, so that each month to recalculate is.
    const QStringList adlar = oranGrubuAdlari(gruplar);
    // Each group gives one line: its name from oranGrubuAdlari, then every person in it.
    QStringList satirlar;
    for (qsizetype i = 0; i < gruplar.size(); ++i) {
        QStringList kisiler;
        for (const BelgeSatiri &s : gruplar[i].satirlar)
            kisiler << QStringLiteral("%1 %2 %3 (T.C. %4)").arg(s.sgkNo, s.ad, s.soyad, s.tcNo).simplified();
        satirlar << adlar[i] + QStringLiteral(": ") + kisiler.join(QStringLiteral(", "));
    }
    ui::MsgBox(donemAdi() + u' ' + (girdi.emekli ? QStringLiteral("EMEKLİ") : QStringLiteral("NORMAL"))
                   + QStringLiteral(" sigortalılarının bu belgeye giren ayları farklı prim oranlarıyla hesaplanmış. "
                                    "Belgede her prim tek bir oranla bildirildiği için belge basılmadı.\n\n"
                                    "Ayların kayıtlı oranları ve sigortalıları:\n")
                   + satirlar.join(u'\n')
                   + QStringLiteral("\n\nAdı geçen ayları tek bir oran takımıyla yeniden hesaplayınız: \"Puantaj "
                                    "Hesaplama\"da kişinin ayında \"Maaş Düzelt\", \"Maaş Hesapla\" ve \"Kaydet\" "
                                    "ile ya da \"Toplu Hesaplama\" ile. Program ayın kendi oranlarının korunup "
                                    "korunmayacağını sorduğunda \"Evet\" ayın kendi oranlarını korur, \"Hayır\" "
                                    "kartın ve \"Firma Tanımları\"nın bugünkü oranlarını alır."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    // More than one group refuses the document, and the caller closes the panel without printing.
    return false;
}

void frm_belgeler::cmdPrimListesi_Click()
{
    primListesiHazirla();
    // The input holds every row. Cutting the table to the front page's rows below does not shorten
    // girdi.satirlar.
    PrimBelgesiGirdisi girdi{TXTzaman[0]->text(), TXTzaman[1]->text(), !Option1[0]->isChecked(), m_primSatirlari};
    if (m_primSatirlari.isEmpty()) {
        ui::MsgBox(donemAdi() + QStringLiteral(" Ayına hesaplanmış bir puantaj bulunamadı."),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    } else if (XPOption1[0]->isChecked()) {
        // The table keeps the front page's seven rows, as the paper prints them.
        sprPrim->setMaxRows(kIlkSayfaSatiri);
        // The unemployment rates of the law set in force at the month's end,
        // for a month that kept none.
        // Without that law set (the error box has named the fault) the paper is not printed.
        std::optional<payroll::CalcState> kanun;
        // Each refusal on the front page path closes the panel and returns, so nothing is saved or
        // shown after a failed step.
        if (!core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] { kanun = payroll::ayinKanunu(donemOf(TXTzaman)); })) {
            panelKapat(frmAylikPrim);
            return;
        }
        if (!kanun) {
            // No set is in force yet: the unemployment lines would print 0.
            ui::MsgBox(donemAdi() + QStringLiteral(" ayında yürürlükte olan kanun parametresi bulunamadı; belge "
                                                   "basılmadı. Kanun Parametreleri'ne bu ayı kapsayan bir geçerlilik "
                                                   "tarihiyle parametre giriniz."),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
            panelKapat(frmAylikPrim);
            return;
        }
        if (!oranlariSec(girdi, *kanun)) {
            panelKapat(frmAylikPrim);
            return;
        }
        // The totals the continuation pages carry are kept before the page
        // is made: a front page whose totals cannot be kept is not made.
        if (!core::Trap(QStringLiteral("cmdPrimListesi_Click"),
                        [&] { bildirge::ilkSayfaKaydet(ilkSayfaKaydi(girdi)); })) {
            panelKapat(frmAylikPrim);
            return;
        }
        // The left-out rows are reported only once the page is sure to be shown, just before each
        // report.
        listeDisiSatirlariBildir();
        if (!m_ilkSayfa)
            m_ilkSayfa = new ar_aylikPrimHizmetBelgesi(this);
        m_ilkSayfa->girdi = girdi;
        core::Trap(QStringLiteral("cmdPrimListesi_Click"), [this] { m_ilkSayfa->ShowModal(); });
    } else if (devamSayfalariDevri(girdi)) {
        listeDisiSatirlariBildir();
        if (!m_devamSayfalari)
            m_devamSayfalari = new ar_aylikPrimHizmetBelgesi2(this);
        m_devamSayfalari->girdi = girdi;
        core::Trap(QStringLiteral("cmdPrimListesi_Click"), [this] { m_devamSayfalari->ShowModal(); });
    }
    // The panel closes on every path that reaches here, including the empty-list message.
    panelKapat(frmAylikPrim);
}

bildirge::IlkSayfaKaydi frm_belgeler::ilkSayfaKaydi(const PrimBelgesiGirdisi &girdi) const
{
    const payroll::Donem donem = donemOf(TXTzaman);
    // The key of a saved front page: year, month, status and the active institution number,
    // together with all of the document's rows.
    return bildirge::ilkSayfaKaydi({donem.yil, donem.ay, statuRakami(girdi.emekli), core::data().AktifKurumNo},
                                   girdi.satirlar);
}

QString frm_belgeler::belgeAdi(const bildirge::IlkSayfa &belge, bool kurumla) const
{
    // Builds "year-month status". With kurumla set, the institution number comes first, for
    // example "3 numaralı kurumun ...".
    QString ad = QString::number(belge.yil) + u'-' + core::AyAdi(belge.ay) + u' '
                 + (belge.statu == statuRakami(true) ? QStringLiteral("EMEKLİ") : QStringLiteral("NORMAL"));
    if (kurumla)
        ad = QString::number(belge.kurum) + QStringLiteral(" numaralı kurumun ") + ad;
    return ad;
}

bool frm_belgeler::devamSayfalariDevri(PrimBelgesiGirdisi &girdi) const
{
    const bildirge::IlkSayfaKaydi beklenen = ilkSayfaKaydi(girdi);
    bildirge::Devir devir;
    // A failed read is reported by Trap and refuses the pages.
    if (!core::Trap(QStringLiteral("cmdPrimListesi_Click"), [&] { devir = bildirge::devamSayfalariDevri(beklenen); }))
        return false;
    switch (bildirge::devamKarari(devir, beklenen)) {
    // Only the Bas decision prints; it hands on the totals saved with the front page.
    case bildirge::DevamKarari::Bas:
        girdi.ilkSayfa = devir.kayitli.toplam;
        return true;
    case bildirge::DevamKarari::SayfaYok:
        ui::MsgBox(QStringLiteral("Bu ayın ve seçili statünün sigortalıları İlk Sayfa'ya sığmaktadır; belgenin "
                                  "devam sayfası yoktur."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return false;
    case bildirge::DevamKarari::Reddet:
        break;
    }
    auto toplamlar = [](const bildirge::BelgeToplami &t) {
        return QStringLiteral("%1 sigortalı, %2 gün, %3 TL").arg(t.kisi).arg(core::CStr(t.gun), core::paraMetni(t.matrahKurus));
    };
    QString metin;
    switch (devir.durum) {
    case bildirge::DevirDurumu::Hazir: // these rows: never refused
        return false;
    case bildirge::DevirDurumu::IlkSayfaYok:
        metin = QStringLiteral("Devam sayfalarından önce bu ayın ve seçili statünün İlk Sayfası alınmalıdır.");
        break;
    case bildirge::DevirDurumu::BaskaBelge: {
        // The institution number is named only when the saved front page belongs to another
        // institution, so that the two names can be told apart.
        const bool kurumla = devir.kayitli.belge.kurum != beklenen.belge.kurum;
        metin = QStringLiteral("Son alınan İlk Sayfa %1 belgesinindir; devam sayfaları basılmadı. Önce %2 belgesinin "
                               "İlk Sayfası'nı alınız.")
                    .arg(belgeAdi(devir.kayitli.belge, kurumla), belgeAdi(beklenen.belge, kurumla));
        break;
    }
    case bildirge::DevirDurumu::Okunamadi:
        metin = QStringLiteral("Kurum.ini'de saklanan İlk Sayfa toplamları okunamadı; devam sayfaları basılmadı. "
                               "%1 belgesinin İlk Sayfası'nı yeniden alınız.")
                    .arg(belgeAdi(beklenen.belge, false));
        break;
    case bildirge::DevirDurumu::Uyusmuyor:
        // The whole document's totals when they differ; the rows otherwise.
        if (!bildirge::belgeToplamiAyni(devir.kayitli.tum, beklenen.tum))
            metin = QStringLiteral("%1 belgesinin son alınan İlk Sayfası'ndan saklanan belge toplamları (%2) ayın "
                                   "şimdiki satırlarının toplamlarıyla (%3) uyuşmuyor; İlk Sayfa alındıktan sonra bir "
                                   "sigortalı yeniden hesaplanmış, eklenmiş ya da çıkarılmış, ya da İlk Sayfa'nın "
                                   "toplamları saklanamamış. Devam sayfaları basılmadı; İlk Sayfa'yı yeniden alınız.")
                        .arg(belgeAdi(beklenen.belge, false), toplamlar(devir.kayitli.tum), toplamlar(beklenen.tum));
        else
            metin = QStringLiteral("%1 belgesinin son alınan İlk Sayfası ayın şimdiki satırlarıyla basılmamış: "
                                   "toplamlar aynı (%2), ama İlk Sayfa alındıktan sonra bir sigortalının satırı "
                                   "değişmiş, eklenmiş ya da çıkarılmış. Devam sayfaları basılmadı; İlk Sayfa'yı "
                                   "yeniden alınız.")
                        .arg(belgeAdi(beklenen.belge, false), toplamlar(beklenen.tum));
        break;
    }
    ui::MsgBox(metin, ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    return false;
}

void frm_belgeler::XPButton7_Click()
{
    // An empty staff list stops the list report before it opens.
    if (sprPersonel->MaxRows() == 0) {
        ui::MsgBox(QStringLiteral("Kayıtlı personel bulunamadı."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    personelListesiAc();
}

void frm_belgeler::personelListesiAc() { personnel::ShowPersonelListesi(this); }

void frm_belgeler::belgeIslemi(const QString &ad)
{
    // A name with no registered action is reported through core::BolumYok and nothing runs.
    const BelgeIslemi islem = belgeIslemleri().value(ad);
    if (!islem) {
        core::BolumYok(ad);
        return;
    }
    islem(this);
}

BelgeEkrani frm_belgeler::ekranDegerleri() const
{
    BelgeEkrani e;
    e.yil = TXTzaman[0]->text();
    e.ay = TXTzaman[1]->text();
    e.donemBasligi = lblGoster[4]->text();
    // T.C. numbers are taken from hidden column 4, trimmed, in list order.
    for (int row = 1; row <= sprPersonel->MaxRows(); ++row)
        e.tcNolari << sprPersonel->GetText(4, row).trimmed();
    e.chkBU = chkBU;
    e.chkSI = chkSI;
    e.chkII = chkII;
    e.PicBAR = PicBAR;
    return e;
}

void frm_belgeler::XPButton8_Click() { belgeIslemi(QStringLiteral("Tovra_Aktar")); }

void frm_belgeler::XPButton9_Click() { belgeIslemi(QStringLiteral("frm_Merla")); }

void frm_belgeler::XPButton2_Click()
{
    core::CloseChildForm();
    close();
}

} // namespace sgk_documents
