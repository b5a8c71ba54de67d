/*
 * Runs the payroll documents window: the user picks a period and ticks staff, and the window
 * builds a payroll table for them and opens one of four reports on it. On the first show,
 * Form_Load puts today's year and month into the period boxes and fills the staff list; the period
 * buttons step the period and refill the list. The three monthly buttons rebuild the table through
 * aylikTabloHazir and PersonelOKU, the yearly one through PersonelBazindaBordroHazirla and a small
 * panel. Both builds end in tabloyuYaz, which keeps the table in m_tablo for raporGirdisi and
 * fills the hidden sprBORDRO, whose row count shows whether anything was found.
 */
#include "payroll_documents/screens/frm_bordro.h"

#include "payroll_documents/reports/ar_A4PersonelPuantajListesi.h"
#include "payroll_documents/reports/ar_A4PuantajListesi.h"
#include "payroll_documents/reports/ar_A4TEKBordro.h"
#include "payroll_documents/reports/ar_A4YatayBordro.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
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
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace payroll_documents {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

constexpr int kSatir = 20; // height of a box row

// Staff list columns.
enum PersonelKolon : int { pkAd = 1, pkSoyad, pkSgkNo, pkTcNo, pkSec, pkStatu, pkKolonSayisi = pkStatu };

// Used to put numbers such as the year and month into the period boxes and messages.
QString sayiMetni(double n) { return core::CStr(n); }

} // namespace

frm_bordro::frm_bordro(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_bordro"));
    setWindowTitle(QStringLiteral("Bordro"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    // buildControls must run before bindEvents, which connects to the widgets it creates.
    buildControls();
    setFixedSize(ui::twips(14520), ui::twips(8880));
    bindEvents();
}

frm_bordro::~frm_bordro()
{
    delete m_yatayBordro.data();
    delete m_puantajListesi.data();
}

ar_A4YatayBordro *frm_bordro::YatayBordro() const { return m_yatayBordro.data(); }

ar_A4PuantajListesi *frm_bordro::PuantajListesi() const { return m_puantajListesi.data(); }

ar_A4TEKBordro *frm_bordro::TekBordro() const { return m_tekBordro.data(); }

ar_A4PersonelPuantajListesi *frm_bordro::PersonelPuantajListesi() const { return m_personelPuantajListesi.data(); }

void frm_bordro::buildControls()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    frmANA = new QFrame(this);
    frmANA->setObjectName(QStringLiteral("frmANA"));
    frmANA->setFrameShape(QFrame::StyledPanel);
    page->addWidget(frmANA);

    // The period.
    frmDonem = new QGroupBox(QStringLiteral("LİSTELENECEK PUANTAJ AY'ı"), frmANA);
    frmDonem->setObjectName(QStringLiteral("frmDonem"));
    // DonemKutusuKur fills ZamanSec with four step buttons, TXTzaman with the year and month
    // boxes, and lblGoster[4] with the period label that DonemAyarla writes and raporGirdisi
    // reads.
    core::DonemKutusuKur(frmDonem, ZamanSec, TXTzaman, lblGoster[4], {kSatir, 22, 48, 30, 10, 6});

    // The staff list with its tick pair and the search boxes.
    sprPersonel = new Grid(0, pkKolonSayisi, frmANA);
    sprPersonel->setObjectName(QStringLiteral("sprPersonel"));
    sprPersonel->SetText(pkAd, 0, QStringLiteral("Adı"));
    sprPersonel->SetText(pkSoyad, 0, QStringLiteral("Soyadı"));
    sprPersonel->SetText(pkSec, 0, QStringLiteral("Seç"));
    sprPersonel->setCheckBoxColumn(pkSec);
    for (int c = 1; c <= pkKolonSayisi; ++c)
        sprPersonel->setColLocked(c, true);
    // These columns are hidden but still filled: PersonelOKU and PersonelBazindaBordroHazirla read
    // the TC number from pkTcNo.
    for (int c : {pkSgkNo, pkTcNo, pkStatu})
        sprPersonel->setColHidden(c, true);
    sprPersonel->setColWidth(pkAd, 112);
    sprPersonel->setColWidth(pkSoyad, 112);
    sprPersonel->setMinimumWidth(300);
    sprPersonel->setColWidth(pkSec, 34);

    const QStyle::StandardPixmap resimler[2] = {QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton};
    const QString ipuclari[2] = {QStringLiteral("Tümünü Seç"), QStringLiteral("Tüm Seçimleri Kaldır")};
    for (int i = 0; i < 2; ++i) {
        cmdSec[i] = core::makeButton(frmANA, QStringLiteral("cmdSec_%1").arg(i), QString());
        cmdSec[i]->setIcon(style()->standardIcon(resimler[i]));
        cmdSec[i]->setToolTip(ipuclari[i]);
        cmdSec[i]->setFixedSize(28, kSatir + 2);
    }
    // Both tick buttons share one cell of the selection row, so only one shows at a time.
    // PersonelDoldur ticks every row, so "clear all" ([1]) shows first.
    cmdSec[0]->hide();

    core::PersonelPaneli::Secenekler secenekler;
    secenekler.ipucuYazisi = true;
    secenekler.ipucuBalonu = false;
    secenekler.renkliOdak = false;
    auto *liste = new core::PersonelPaneli(sprPersonel, secenekler, frmANA);
    txtAra = liste->txtAra;
    // The panel's search reports its column, and the window keeps it in AramaKolonu.
    core::connectAction(liste, &core::PersonelPaneli::arandi, this, [this](int kolon) { AramaKolonu = kolon; });

    auto *secim = new QGridLayout;
    secim->setContentsMargins(0, 0, 0, 0);
    secim->setColumnStretch(0, 1);
    secim->addWidget(cmdSec[0], 0, 1);
    secim->addWidget(cmdSec[1], 0, 1);
    auto *sol = new QVBoxLayout;
    sol->setSpacing(3);
    sol->addWidget(frmDonem);
    sol->addLayout(secim);
    sol->addWidget(liste, 1);

    // The right side: help, progress and the documents.
    Image2 = core::makeHelpPicture(frmANA, QStringLiteral("bordro"));
    PicBAR = new platform::widgets::PictureBox(frmANA);
    PicBAR->setObjectName(QStringLiteral("PicBAR"));
    PicBAR->setFixedHeight(22);
    m_ilerleme = std::make_unique<platform::widgets::PercentProgress>(PicBAR, ui::vbColor(0xFF0000),
                                                                       ui::vbColor(0xFFFFFF), true);

    auto *bilgi = new QLabel(QStringLiteral("Listeden bordrosu alınacak personelleri seçiniz."), frmANA);
    bilgi->setObjectName(QStringLiteral("lblBilgi"));
    bilgi->setWordWrap(true);

    cmdTopluBordro = core::makeButton(frmANA, QStringLiteral("cmdTopluBordro"), QStringLiteral("Toplu Bordro"));
    cmdTekA4 = core::makeButton(frmANA, QStringLiteral("cmdTekA4"), QStringLiteral("Bordro Zarfı"));
    cmdPersonel = core::makeButton(frmANA, QStringLiteral("cmdPersonel"), QStringLiteral("Yıllık Bordro"));
    cmdPuantajListesi =
        core::makeButton(frmANA, QStringLiteral("cmdPuantajListesi"), QStringLiteral("Puantaj Listesi"));
    XPButton2 = core::makeButton(frmANA, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    auto *dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(6);
    dugmeler->addStretch();
    for (QPushButton *b : {cmdTopluBordro, cmdTekA4, cmdPersonel, cmdPuantajListesi, XPButton2}) {
        b->setMinimumSize(110, 30);
        dugmeler->addWidget(b);
    }

    auto *sag = new QVBoxLayout;
    auto *ust = new QHBoxLayout;
    ust->addWidget(bilgi, 1);
    ust->addWidget(Image2, 0, Qt::AlignTop);
    sag->addLayout(ust);
    sag->addStretch();
    sag->addWidget(PicBAR);
    sag->addLayout(dugmeler);

    auto *govde = new QHBoxLayout(frmANA);
    govde->setContentsMargins(6, 6, 6, 6);
    govde->setSpacing(10);
    govde->addLayout(sol);
    govde->addLayout(sag, 1);

    // The payroll table, never shown.
    sprBORDRO = new Grid(0, kBordroKolonSayisi, this);
    sprBORDRO->setObjectName(QStringLiteral("sprBORDRO"));
    sprBORDRO->hide();
    for (int c = 1; c <= kBordroKolonSayisi; ++c) {
        switch (hucreTuru(c)) {
        case HucreTuru::Gun:
            // Day columns take whole numbers from 0 to 31; amount columns take two decimals within
            // ±99999999.99.
            sprBORDRO->setNumberColumn(c, 0, 0, 31);
            break;
        case HucreTuru::Tutar:
            sprBORDRO->setNumberColumn(c, 2, -99999999.99, 99999999.99, true);
            break;
        case HucreTuru::Metin:
            break;
        }
    }

    // The yearly panel, over the rest of the screen.
    frmYazdir1 = new QGroupBox(QStringLiteral("Liste Görünümü"), this);
    frmYazdir1->setObjectName(QStringLiteral("frmYazdir1"));
    chkTumu = new QCheckBox(QStringLiteral("Personeller Ayrı Ayrı Sayfalarda Çıksın"), frmYazdir1);
    chkTumu->setObjectName(QStringLiteral("chkTumu"));
    chkTumu->setChecked(true);
    cmdListeAl = core::makeButton(frmYazdir1, QStringLiteral("cmdListeAl"), QStringLiteral("Liste Al"));
    cmdIptal = core::makeButton(frmYazdir1, QStringLiteral("cmdIptal"), QStringLiteral("İptal"));
    auto *panel = new QVBoxLayout(frmYazdir1);
    panel->addWidget(chkTumu);
    auto *panelDugmeleri = new QHBoxLayout;
    panelDugmeleri->addWidget(cmdListeAl);
    panelDugmeleri->addWidget(cmdIptal);
    panel->addLayout(panelDugmeleri);
    // The panel sits at a fixed place over the window and stays hidden until cmdPersonel_Click
    // shows it.
    frmYazdir1->setGeometry(ui::twips(5500), ui::twips(3000), 300, 110);
    frmYazdir1->hide();
}

void frm_bordro::bindEvents()
{
    for (int i = 0; i < 4; ++i)
        core::connectAction(ZamanSec[i], &QPushButton::clicked, this, [this, i] { ZamanSec_Click(i); });
    for (int i = 0; i < 2; ++i)
        core::connectAction(cmdSec[i], &QPushButton::clicked, this, &frm_bordro::cmdSec_Click);
    core::connectAction(sprPersonel, &Grid::DblClick, this, &frm_bordro::sprPersonel_DblClick);
    core::connectAction(cmdTopluBordro, &QPushButton::clicked, this, &frm_bordro::cmdTopluBordro_Click);
    core::connectAction(cmdTekA4, &QPushButton::clicked, this, &frm_bordro::cmdTekA4_Click);
    core::connectAction(cmdPuantajListesi, &QPushButton::clicked, this, &frm_bordro::cmdPuantajListesi_Click);
    core::connectAction(cmdPersonel, &QPushButton::clicked, this, &frm_bordro::cmdPersonel_Click);
    core::connectAction(cmdListeAl, &QPushButton::clicked, this, &frm_bordro::cmdListeAl_Click);
    core::connectAction(cmdIptal, &QPushButton::clicked, this, &frm_bordro::cmdIptal_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_bordro::XPButton2_Click);
}

void frm_bordro::showEvent(QShowEvent *event)
{
    core::RunAction(this, [this] {
        // m_loaded is set at the start of Form_Load, so Form_Load runs at most once, even when it
        // stops with an error.
        if (!m_loaded)
            Form_Load();
    });
    QWidget::showEvent(event);
}

void frm_bordro::Form_Load()
{
    m_loaded = true;
    const QDate bugun = platform::fs::today();
    // The year and month must be in the boxes before PersonelDoldur and DonemAyarla, since both
    // read the period from them.
    TXTzaman[0]->setText(sayiMetni(bugun.year()));
    TXTzaman[1]->setText(sayiMetni(bugun.month()));
    PersonelDoldur();
    DonemAyarla();
    core::AktifKurumBilgileriOku();
    core::SetDefaultCursor();
}

namespace {
payroll::Donem donemOf(const std::array<QLineEdit *, 2> &boxes)
{
    return payroll::Donem{int(core::Val(boxes[0]->text())), int(core::Val(boxes[1]->text()))};
}
} // namespace

void frm_bordro::DonemAyarla()
{
    const payroll::Donem donem = donemOf(TXTzaman);
    // The label takes the year as typed and the month as a number.
    lblGoster[4]->setText(payroll::donemBasligi(TXTzaman[0]->text(), donem.ay));
    DonemSonu = donem.sonuMetni();
}

void frm_bordro::PersonelDoldur()
{
    core::SetBusyCursor();
    const payroll::Donem donem = donemOf(TXTzaman);
    // The grid is emptied first, so a database that does not open leaves an empty list rather than
    // the previous period's.
    sprPersonel->setMaxRows(0);
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        const QVector<payroll::PersonelSatiri> liste = payroll::belgePersonelListesi(*db, donem);
        sprPersonel->setMaxRows(int(liste.size()));
        int row = 0;
        for (const payroll::PersonelSatiri &p : liste) {
            ++row;
            sprPersonel->SetText(pkAd, row, p.Per_Ad);
            sprPersonel->SetText(pkSoyad, row, p.Per_Soyad);
            sprPersonel->SetText(pkSgkNo, row, p.Per_SGKno);
            sprPersonel->SetText(pkTcNo, row, p.Per_Tcno);
            // Everyone starts ticked, which matches the "clear all" button shown at first.
            sprPersonel->SetText(pkSec, row, QStringLiteral("1"));
            sprPersonel->SetText(pkStatu, row, p.Per_SSKStatu);
        }
    });
    core::SetDefaultCursor();
}

QVector<int> frm_bordro::isaretliSatirlar() const
{
    QVector<int> satirlar;
    const int rows = sprPersonel->MaxRows();
    for (int r = 1; r <= rows; ++r)
        if (core::GetSprTxt(sprPersonel, r, pkSec) == QLatin1String("1"))
            satirlar.append(r);
    return satirlar;
}

void frm_bordro::ilerlemeCiz(int islenen, int toplam)
{
    // A drawing after every person took a third of the build.
    if (islenen == 0)
        m_ilerleme->restart(); // a build starts; 0 draws nothing
    else
        m_ilerleme->step(islenen, toplam, QStringLiteral("Listelenen Personel >>> "));
}

void frm_bordro::PersonelOKU()
{
    core::SetBusyCursor();
    // The hidden grid is emptied before the build, and tabloyuYaz sizes it afresh from the result.
    sprBORDRO->setMaxRows(0);
    QVector<BordroKisisi> kisiler;
    // One person per ticked row, identified by TC number, in list order.
    for (int r : isaretliSatirlar())
        kisiler.append({core::GetSprTxt(sprPersonel, r, pkTcNo, true)});
    // Passing 0 resets the bar for this build.
    ilerlemeCiz(0, int(kisiler.size()));

    const payroll::Donem donem = donemOf(TXTzaman);
    BordroTablosu tablo;
    core::Trap(QStringLiteral("PersonelOKU"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // aylikBordroHazirla fills tablo, and its callback redraws the bar as people are done.
        aylikBordroHazirla(*db, kisiler, donem.yil, donem.ay, tablo,
                           [this](int islenen, int toplam) { ilerlemeCiz(islenen, toplam); });
    });
    m_ilerleme->finish(); // as far as a failure let it go
    // After a failure the rows added before it stay, without a totals row.
    tabloyuYaz(tablo);
    core::SetDefaultCursor();
}

void frm_bordro::PersonelBazindaBordroHazirla()
{
    core::SetBusyCursor();
    sprBORDRO->setMaxRows(0);
    QVector<QString> tcnolar;
    for (int r : isaretliSatirlar())
        tcnolar.append(core::GetSprTxt(sprPersonel, r, pkTcNo, true));
    ilerlemeCiz(0, int(tcnolar.size()));

    // The yearly build reads only the year box; the month plays no part.
    const int yil = int(core::Val(TXTzaman[0]->text()));
    BordroTablosu tablo;
    core::Trap(QStringLiteral("PersonelBazindaBordroHazirla"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // yillikBordroHazirla fills tablo for the given TC numbers and year, reporting progress
        // the same way.
        yillikBordroHazirla(*db, tcnolar, yil, tablo, [this](int islenen, int toplam) { ilerlemeCiz(islenen, toplam); });
    });
    m_ilerleme->finish();
    tabloyuYaz(tablo);
    core::SetDefaultCursor();
}

void frm_bordro::tabloyuYaz(const BordroTablosu &tablo)
{
    // The copy in m_tablo is what raporGirdisi hands to every later report, until the next build.
    m_tablo = tablo;
    sprBORDRO->setMaxRows(int(tablo.satirlar.size()));
    QAbstractItemModel *model = sprBORDRO->model();
    {
        // The grid's view is told once for the whole table, not once a cell.
        const QSignalBlocker birKez(model);
        for (int i = 0; i < tablo.satirlar.size(); ++i) {
            const BordroSatiri &satir = tablo.satirlar[i];
            for (int c = 1; c <= kBordroKolonSayisi; ++c) {
                const QVariant v = satir.hucre[size_t(c)];
                // Cells with no value stay blank in the grid.
                if (!v.isValid())
                    continue;
                if (hucreTuru(c) == HucreTuru::Metin)
                    sprBORDRO->SetText(c, i + 1, v.toString());
                else
                    sprBORDRO->SetFloat(c, i + 1, v.toDouble());
            }
        }
    }
    // While the model's signals were blocked the view learned nothing, so this single dataChanged
    // over the whole grid refreshes it. An empty grid has no valid index to name, so it is
    // skipped.
    if (model->rowCount() > 0 && model->columnCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
}

BordroGirdisi frm_bordro::raporGirdisi() const
{
    // The unemployment rate stays at its default here; only cmdTopluBordro_Click fills it.
    return BordroGirdisi{m_tablo, lblGoster[4]->text(), TXTzaman[0]->text()};
}

bool frm_bordro::aylikTabloHazir()
{
    // Every monthly button rebuilds the table from the current period and ticks, so the report
    // matches what the screen shows.
    PersonelOKU();
    if (sprBORDRO->MaxRows() > 0)
        return true;
    const payroll::Donem donem = donemOf(TXTzaman);
    // The message names the year and the month's name of the period that found no rows.
    ui::MsgBox(sayiMetni(core::Val(TXTzaman[0]->text())) + QLatin1Char('-') + core::AyAdi(donem.ay)
                   + QStringLiteral(" Ayına hesaplanmış bir puantaj bulunamadı."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    return false;
}

void frm_bordro::ZamanSec_Click(int index)
{
    // Only indexes 0 to 3 name a step button.
    if (index < 0 || index > 3)
        return;
    const payroll::Donem donem = payroll::donemAdimi(donemOf(TXTzaman), index);
    TXTzaman[0]->setText(sayiMetni(donem.yil));
    TXTzaman[1]->setText(sayiMetni(donem.ay));
    // A new period refills the list and ticks everyone again, so earlier unticks are lost.
    PersonelDoldur();
    DonemAyarla();
    core::SetDefaultCursor();
}

void frm_bordro::sprPersonel_DblClick(int, int row)
{
    // Row 0 is the header and rows past the end are ignored; a double click flips the tick between
    // "1" and "0".
    if (row < 1 || row > sprPersonel->MaxRows())
        return;
    const bool secili = core::GetSprTxt(sprPersonel, row, pkSec) == QLatin1String("1");
    core::SetSprTxt(sprPersonel, row, pkSec, secili ? QStringLiteral("0") : QStringLiteral("1"));
}

void frm_bordro::cmdSec_Click()
{
    // hepsiniSec is true while the "select all" button [0] shows. The click swaps which button
    // shows and sets every row's tick to match.
    const bool hepsiniSec = !cmdSec[0]->isHidden();
    cmdSec[0]->setVisible(!hepsiniSec);
    cmdSec[1]->setVisible(hepsiniSec);
    const QString tik = hepsiniSec ? QStringLiteral("1") : QStringLiteral("0");
    for (int r = 1; r <= sprPersonel->MaxRows(); ++r)
        sprPersonel->SetText(pkSec, r, tik);
}

void frm_bordro::cmdTopluBordro_Click()
{
    if (!aylikTabloHazir())
        return;
    BordroGirdisi girdi = raporGirdisi();
    // The employer's unemployment rate of the month printed, for a month that
    // kept none; without its law set (the error box has named the fault) the
    // paper is not printed.
    const payroll::Donem donem = donemOf(TXTzaman);
    std::optional<payroll::CalcState> kanun;
    // A false result from Trap means reading the law set failed and the error box has shown it, so
    // no report is made.
    if (!core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] { kanun = payroll::ayinKanunu(donem); }))
        return;
    // A month before the first law set has no rate to print.
    if (!kanun) {
        ui::MsgBox(sayiMetni(donem.yil) + QLatin1Char('-') + core::AyAdi(donem.ay)
                       + QStringLiteral(" Ayında yürürlükte olan kanun parametresi bulunamadı; ücret bordrosu alınamaz."),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    girdi.isverenIssizlikOrani = kanun->KanunIsverenIssizlikOrani;
    // The previous report of this kind is deleted before the new one, which belongs to this
    // window.
    delete m_yatayBordro.data();
    m_yatayBordro = new ar_A4YatayBordro(girdi, this);
    core::Trap(QStringLiteral("ar_A4YatayBordro"), [this] { m_yatayBordro->ShowModal(); });
}

void frm_bordro::cmdTekA4_Click()
{
    if (!aylikTabloHazir())
        return;
    delete m_tekBordro.data();
    // The envelope paper needs no rate, so it takes raporGirdisi as it stands.
    m_tekBordro = new ar_A4TEKBordro(raporGirdisi(), this);
    core::Trap(QStringLiteral("ar_A4TEKBordro"), [this] { m_tekBordro->ShowModal(); });
}

void frm_bordro::cmdPuantajListesi_Click()
{
    if (!aylikTabloHazir())
        return;
    delete m_puantajListesi.data();
    // The monthly attendance list also takes raporGirdisi as it stands.
    m_puantajListesi = new ar_A4PuantajListesi(raporGirdisi(), this);
    core::Trap(QStringLiteral("ar_A4PuantajListesi"), [this] { m_puantajListesi->ShowModal(); });
}

void frm_bordro::cmdPersonel_Click()
{
    // The yearly build uses the ticked staff and the year only; an empty result stops with a
    // message.
    PersonelBazindaBordroHazirla();
    if (sprBORDRO->MaxRows() == 0) {
        ui::MsgBox(sayiMetni(core::Val(TXTzaman[0]->text()))
                       + QStringLiteral(" Yılında, seçilmiş personellerinizin hesaplanmış bir puantajı bulunamadı."),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    // Disabling the main frame holds the period and ticks fixed until cmdListeAl_Click prints
    // m_tablo from this build, or cmdIptal_Click closes the panel.
    frmANA->setEnabled(false);
    frmYazdir1->show();
    frmYazdir1->raise();
}

void frm_bordro::cmdListeAl_Click()
{
    delete m_personelPuantajListesi.data();
    m_personelPuantajListesi = new ar_A4PersonelPuantajListesi(raporGirdisi(), this);
    // The checkbox choice is set on the report before ShowModal, and the frame is re-enabled
    // before the report opens.
    m_personelPuantajListesi->LTipi = chkTumu->isChecked();
    frmANA->setEnabled(true);
    frmYazdir1->hide();
    core::Trap(QStringLiteral("ar_A4PersonelPuantajListesi"), [this] { m_personelPuantajListesi->ShowModal(); });
}

void frm_bordro::cmdIptal_Click()
{
    // Cancelling only closes the panel; m_tablo keeps the yearly table until the next build.
    frmANA->setEnabled(true);
    frmYazdir1->hide();
}

void frm_bordro::XPButton2_Click()
{
    // CloseChildForm runs before close; with WA_DeleteOnClose set, close also deletes this window.
    core::CloseChildForm();
    close();
}

} // namespace payroll_documents
