/*
 * Carries a chosen month's timesheets into the month after it in bulk: on the first tab for the
 * marked persons of the current institution database, on the second for every person of the marked
 * institutions. The period box sets the source month, and DonemYenile shows the source and target
 * titles. Either "PUANTAJ AKTAR" button first counts the stored target months and the rate
 * differences, asks, prepares the calculation state (hazirla) and then runs kisileriAktar, with
 * callbacks that drive a percent bar and collect the persons passed over. The institution run
 * fills the hidden Spersonel2 for each institution and shares m_atlanan, m_yarimKalan, m_kurumNo
 * and m_kurumAdi with kurumPersoneliniAktar. Form_Load runs once, from the first showEvent.
 */
#include "payroll/screens/frm_puantajTOPLU.h"

#include "payroll/screens/marked_list.h"
#include "payroll/screens/rate_question.h"

#include "payroll/engine/calc_state.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/staff_list.h"
#include "core/ui/actions.h"
#include "core/ui/period_box.h"

#include "core/base/value_utils.h"
#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/kurum_reddi.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/staff_panel.h"
#include "platform/db/database.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace payroll {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

constexpr int kSatir = 22;
// Joins the sections and lines of the closing summary messages.
const QString kCrLf = QStringLiteral("\r\n");

// A named label at least 18 px high; Label1's progress and count labels are made with it.
QLabel *etiket(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumHeight(18);
    return l;
}

// Reports the failure being handled under its step's section.
void hataBildir(const QString &bolum) { core::ReportCurrentError(bolum); }

} // namespace

// Frameless tool window. It builds the period box, both tabs, the two progress drawers and the
// exit button, then fixes its size.
frm_puantajTOPLU::frm_puantajTOPLU(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_puantajTOPLU"));
    setWindowTitle(QStringLiteral("Toplu Puantaj Aktar"));
    // Closing (XPButton2) destroys the widget, so each opening is a new instance whose m_loaded
    // starts false.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    XPFrame3 = new QGroupBox(QStringLiteral("[  YENİ AY'a aktarılacak olan ÖNCEKİ PUANTAJ AY'ını seçin  ]"), this);
    XPFrame3->setObjectName(QStringLiteral("XPFrame3"));
    // Fills ZamanSec (the four arrows), TXTzaman (year, month) and lblGoster[4] (the source
    // title).
    core::DonemKutusuKur(XPFrame3, ZamanSec, TXTzaman, lblGoster[4], {kSatir, 22, 48, 30, 10, 6});
    // Source title, arrow and target title on the box's second row.
    auto *kutu = static_cast<QGridLayout *>(XPFrame3->layout());
    // The static_cast relies on DonemKutusuKur having given the box a QGridLayout. The source
    // title leaves its first place before it joins the new title row.
    kutu->removeWidget(lblGoster[4]);
    Label2 = new QLabel(QStringLiteral(">>>>>>"), XPFrame3);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblGoster[0] = new QLabel(XPFrame3);
    lblGoster[0]->setObjectName(QStringLiteral("lblGoster_0"));
    // The target title takes the source title's font, so both read alike.
    lblGoster[0]->setFont(lblGoster[4]->font());
    // With stretch 1 on both titles, the source sits at the left end and the target at the right,
    // with the arrow between them.
    lblGoster[4]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblGoster[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *basliklar = new QHBoxLayout;
    basliklar->addWidget(lblGoster[4], 1);
    basliklar->addWidget(Label2);
    basliklar->addWidget(lblGoster[0], 1);
    // Row 1 across all seven columns, under the year, month and arrows.
    kutu->addLayout(basliklar, 1, 0, 1, 7);
    XPFrame3->setFixedWidth(420);

    Image2 = core::makeHelpPicture(this, QStringLiteral("TopluPuantaj"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildPersonTab(), QStringLiteral("Toplu Personel Puantaj Aktarma"));
    SSTab1->addTab(buildInstitutionTab(), QStringLiteral("Tüm Kurumlara Otomatik Puantaj Aktarma"));
    const QColor kirmizi = ui::vbColor(0xFF0000), beyaz = ui::vbColor(0xFFFFFF);
    // Each drawer paints on a bar built by a tab builder: PicBAR and Label1[0..5] for persons,
    // PicBar2 and Label1[6..7] for institutions. So these must follow both addTab calls.
    m_kisiIlerlemesi = std::make_unique<platform::widgets::PercentProgress>(
        PicBAR, kirmizi, beyaz, false,
        QList<QWidget *>{Label1[0], Label1[1], Label1[2], Label1[3], Label1[4], Label1[5]});
    m_kurumIlerlemesi = std::make_unique<platform::widgets::PercentProgress>(PicBar2, kirmizi, beyaz, false,
                                                                             QList<QWidget *>{Label1[6], Label1[7]});

    XPButton2 = core::makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));

    auto *ust = new QHBoxLayout;
    ust->addWidget(XPFrame3);
    ust->addStretch(1);
    ust->addWidget(Image2, 0, Qt::AlignTop);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(XPButton2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    outer->addLayout(ust);
    outer->addWidget(SSTab1, 1);
    outer->addLayout(alt);

    // The size is fixed in twips, 10800 × 8400, converted by ui::twips.
    setFixedSize(ui::twips(10800), ui::twips(8400));

    // Each arrow passes its own index, 0 to 3, to ZamanSec_Click.
    for (int i = 0; i < 4; ++i)
        core::connectAction(ZamanSec[size_t(i)], &QPushButton::clicked, this, [this, i] { ZamanSec_Click(i); });
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_puantajTOPLU::XPButton2_Click);
}

frm_puantajTOPLU::~frm_puantajTOPLU() = default;

// The person tab: a marked list (name, surname, then SGK number and identity number in columns 3
// and 4) inside a PersonelPaneli that supplies the search boxes.
QWidget *frm_puantajTOPLU::buildPersonTab()
{
    auto *tab = new QWidget;
    sprPersonel = isaretliListe(tab, QStringLiteral("sprPersonel"), QStringLiteral("Adı"), QStringLiteral("Soyadı"));
    sprPersonel->setColWidth(1, 120);
    sprPersonel->setColWidth(2, 120);
    core::PersonelPaneli::Secenekler secenekler;
    secenekler.ipucuYazisi = true;
    auto *panel = new core::PersonelPaneli(sprPersonel, secenekler, tab);
    txtAra = panel->txtAra;
    // Both buttons share one grid cell below, and only one shows at a time. Form_Load and
    // cmdSec_Click swap them so the visible one offers the opposite of the current marking.
    cmdSec[0] = core::makeButton(tab, QStringLiteral("cmdSec_0"), QStringLiteral("Tümünü Seç"));
    cmdSec[1] = core::makeButton(tab, QStringLiteral("cmdSec_1"), QStringLiteral("Seçimi Kaldır"));
    cmdKurumDegistir = core::makeButton(tab, QStringLiteral("cmdKurumDegistir"), QStringLiteral("Kurum Değiştir"));
    XPButton1 = core::makeButton(tab, QStringLiteral("XPButton1"), QStringLiteral("PUANTAJ AKTAR"));
    PicBAR = new platform::widgets::PictureBox(tab);
    PicBAR->setObjectName(QStringLiteral("PicBAR"));
    PicBAR->setFixedHeight(24);
    // Label1[0..3] show the person being calculated, and Label1[4..5] the counts under the bar.
    for (int i = 0; i < 6; ++i)
        Label1[size_t(i)] = etiket(tab, QStringLiteral("Label1_%1").arg(i));

    auto *sol = new QVBoxLayout;
    sol->addWidget(panel, 1);
    auto *secim = new QGridLayout;
    secim->setContentsMargins(0, 0, 0, 0);
    secim->addWidget(cmdSec[0], 0, 0);
    secim->addWidget(cmdSec[1], 0, 0);
    panel->aramaSatiri()->addLayout(secim);

    auto *kisi = new QGroupBox(tab);
    auto *kisiDuzen = new QVBoxLayout(kisi);
    for (int i = 0; i < 4; ++i)
        kisiDuzen->addWidget(Label1[size_t(i)]);
    auto *sag = new QVBoxLayout;
    sag->addWidget(cmdKurumDegistir);
    sag->addSpacing(6);
    sag->addWidget(kisi);
    sag->addStretch(1);
    sag->addWidget(XPButton1);
    sag->addWidget(PicBAR);
    sag->addWidget(Label1[4]);
    sag->addWidget(Label1[5]);

    auto *govde = new QHBoxLayout(tab);
    govde->addLayout(sol, 3);
    govde->addSpacing(10);
    govde->addLayout(sag, 2);

    // A double-click toggles the mark of the clicked row.
    core::connectAction(sprPersonel, &Grid::DblClick, this, [this](int, int row) { sprPersonel_DblClick(row); });
    for (int i = 0; i < 2; ++i) {
        core::connectAction(cmdSec[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSec_Click(i); });
    }
    core::connectAction(cmdKurumDegistir, &QPushButton::clicked, this, &frm_puantajTOPLU::cmdKurumDegistir_Click);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_puantajTOPLU::XPButton1_Click);
    return tab;
}

// The institution tab. The caption order of cmdSec2 is the reverse of cmdSec: index 0 unmarks and
// index 1 marks all.
QWidget *frm_puantajTOPLU::buildInstitutionTab()
{
    auto *tab = new QWidget;
    sprKurum = isaretliListe(tab, QStringLiteral("sprKurum"), QStringLiteral("Kurum No"), QStringLiteral("Kurum Adı"));
    sprKurum->setColWidth(1, 70);
    sprKurum->setColWidth(2, 220);
    cmdSec2[0] = core::makeButton(tab, QStringLiteral("cmdSec2_0"), QStringLiteral("Seçimi Kaldır"));
    cmdSec2[1] = core::makeButton(tab, QStringLiteral("cmdSec2_1"), QStringLiteral("Tümünü Seç"));
    XPButton3 = core::makeButton(tab, QStringLiteral("XPButton3"), QStringLiteral("PUANTAJ AKTAR"));
    PicBar2 = new platform::widgets::PictureBox(tab);
    PicBar2->setObjectName(QStringLiteral("PicBar2"));
    PicBar2->setFixedHeight(24);
    for (int i = 6; i < 8; ++i)
        Label1[size_t(i)] = etiket(tab, QStringLiteral("Label1_%1").arg(i));
    // Hidden list that holds one institution's persons at a time during the institution run,
    // filled by KurumPersoneliDoldur.
    Spersonel2 = isaretliListe(tab, QStringLiteral("Spersonel2"), QStringLiteral("Adı"), QStringLiteral("Soyadı"));
    Spersonel2->hide();

    auto *sol = new QVBoxLayout;
    sol->addWidget(sprKurum, 1);
    auto *secim = new QGridLayout;
    secim->setContentsMargins(0, 0, 0, 0);
    secim->addWidget(cmdSec2[0], 0, 0);
    secim->addWidget(cmdSec2[1], 0, 0);
    auto *secimSatiri = new QHBoxLayout;
    secimSatiri->addStretch(1);
    secimSatiri->addLayout(secim);
    sol->addLayout(secimSatiri);

    auto *sag = new QVBoxLayout;
    sag->addStretch(1);
    sag->addWidget(XPButton3);
    sag->addWidget(PicBar2);
    sag->addWidget(Label1[6]);
    sag->addWidget(Label1[7]);

    auto *govde = new QHBoxLayout(tab);
    govde->addLayout(sol, 3);
    govde->addSpacing(10);
    govde->addLayout(sag, 2);

    core::connectAction(sprKurum, &Grid::DblClick, this, [this](int, int row) { sprKurum_DblClick(row); });
    for (int i = 0; i < 2; ++i)
        core::connectAction(cmdSec2[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSec2_Click(i); });
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_puantajTOPLU::XPButton3_Click);
    return tab;
}

// Form_Load runs only at the first show, because it sets m_loaded itself. Later shows keep the
// lists and the period as they are.
void frm_puantajTOPLU::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

// Starts on the institution tab, with today's year and month as the source period. In both tabs
// the "Seçimi Kaldır" button is the visible one.
void frm_puantajTOPLU::Form_Load()
{
    m_loaded = true;
    for (QLabel *l : Label1)
        l->clear();
    const QDate bugun = platform::fs::today();
    TXTzaman[0]->setText(QString::number(bugun.year()));
    TXTzaman[1]->setText(QString::number(bugun.month()));
    cmdSec[0]->hide();
    cmdSec[1]->show();
    cmdSec2[0]->show();
    cmdSec2[1]->hide();
    SSTab1->setCurrentIndex(1);
    // The person list is filled with every row marked, which matches the visible "Seçimi Kaldır".
    PersonelDoldur();
    DonemYenile();
    ListeDoldur();
    core::SetDefaultCursor();
}

// The source title comes from the boxes, DonemSonu holds the source month's end as text, and the
// target title is whatever sonrakiAy gives for the source year and month.
void frm_puantajTOPLU::DonemYenile()
{
    const Donem donem{TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt()};
    lblGoster[4]->setText(donemBasligi(TXTzaman[0]->text(), donem.ay));
    DonemSonu = donem.sonuMetni();
    const SonrakiAy hedef = sonrakiAy(donem.yil, donem.ay);
    lblGoster[0]->setText(donemBasligi(QString::number(hedef.yil), hedef.ay));
}

// An index outside 0..3 is ignored. donemAdimi works out the stepped period, which is written back
// into the boxes before the titles are refreshed.
void frm_puantajTOPLU::ZamanSec_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    const Donem donem = donemAdimi(Donem{TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt()}, index);
    TXTzaman[0]->setText(QString::number(donem.yil));
    TXTzaman[1]->setText(QString::number(donem.ay));
    DonemYenile();
    core::SetDefaultCursor();
}

// The grid is emptied first, so a closed database or a caught failure leaves it empty rather than
// stale. Rows start at 1, and every row starts marked.
void frm_puantajTOPLU::PersonelDoldur()
{
    core::SetBusyCursor();
    sprPersonel->setMaxRows(0);
    core::Trap(QStringLiteral("Personel doldur"), [this] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        const QVector<AktarimKisisi> liste = aktarimKisileri(*db, true);
        sprPersonel->setMaxRows(int(liste.size()));
        for (int i = 0; i < liste.size(); ++i) {
            const AktarimKisisi &k = liste[i];
            const int r = i + 1;
            sprPersonel->SetText(1, r, k.ad);
            sprPersonel->SetText(2, r, k.soyad);
            sprPersonel->SetText(3, r, k.sgkNo);
            sprPersonel->SetText(4, r, k.tcno);
            isaretle(sprPersonel, r, true);
        }
    });
    core::SetDefaultCursor();
}

// kurumlariListele fills sprKurum and returns the Kurum.ini lines it passed over. They are kept to
// be warned of at the end of an institution run.
void frm_puantajTOPLU::ListeDoldur() { m_kurumIniSatirlari = kurumlariListele(sprKurum); }

void frm_puantajTOPLU::sprPersonel_DblClick(int row) { isaretDegistir(sprPersonel, row); }

// Index 0 ("Tümünü Seç") marks every row and index 1 unmarks them. The clicked button hides and
// the other shows. Other indexes do nothing.
void frm_puantajTOPLU::cmdSec_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    cmdSec[size_t(index)]->hide();
    cmdSec[size_t(1 - index)]->show();
    hepsiniIsaretle(sprPersonel, index == 0);
}

// The chooser is destroyed at the end of the inner block, before the list is filled again from
// dbPersonel.
void frm_puantajTOPLU::cmdKurumDegistir_Click()
{
    {
        auto kurumSec = std::make_unique<core::frm_kurumSec>(this);
        kurumSec->Sorma = QStringLiteral("E");
        ui::runModal(kurumSec.get());
    }
    PersonelDoldur();
}

// The text comes from aktarimSorusu with the source period, the stored-target count and the person
// count. "Hayır" is the default, and only "Evet" returns true.
bool frm_puantajTOPLU::soruSor(int kayitli, int kisi)
{
    const QString soru =
        aktarimSorusu(TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt(), kayitli, kisi);
    return ui::MsgBox(soru, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT")) == ui::vbYes;
}

// Prepares a copy of the calculation state held in the optional, used only to compare rates; the
// state the run uses is prepared later by hazirla. None when the law parameters could not be read,
// after the trap has reported why.
std::optional<CalcState> frm_puantajTOPLU::aktarimDurumu()
{
    std::optional<CalcState> durum = calcState();
    if (!core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] {
            aktarimaHazirla(*durum, TXTzaman[0]->text().toInt(), TXTzaman[1]->text().toInt());
        }))
        return std::nullopt;
    return durum;
}

// The answer is reset at every call. With no differences it is true without asking; a cancelled
// rate question gives false.
bool frm_puantajTOPLU::oranlariSor(const QVector<OranKarsilastirmasi> &farklar, OranCevabi &cevap)
{
    cevap = OranCevabi();
    if (farklar.isEmpty())
        return true;
    // The busy cursor set by the counting would otherwise stay over the dialog.
    core::SetDefaultCursor();
    const std::optional<OranSecimi> secim = oranSor(farklar);
    if (!secim)
        return false;
    cevap.secim = *secim;
    return true;
}

// Unlike aktarimDurumu, this prepares calcState() itself, which the runs then pass to
// kisileriAktar. False when the trap caught a failure.
bool frm_puantajTOPLU::hazirla()
{
    const int yil = TXTzaman[0]->text().toInt(), ay = TXTzaman[1]->text().toInt();
    core::SetBusyCursor();
    // The next month is calculated with the law parameters in force at its end.
    const bool tamam =
        core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] { aktarimaHazirla(calcState(), yil, ay); });
    core::SetDefaultCursor();
    return tamam;
}

// Person tab run. It needs the write right and at least one marked row. Identity numbers come from
// column 4, and names from columns 1 and 2.
void frm_puantajTOPLU::XPButton1_Click()
{
    if (!core::CheckYazmaHakki())
        return;
    const QVector<int> satirlar = isaretliSatirlar(sprPersonel);
    if (satirlar.isEmpty()) {
        ui::MsgBox(QStringLiteral("Personel seçimi yapmanız gerekmektedir."), ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    // How many of the marked persons would lose a stored next month, and
    // which of those months keep rates other than today's.
    QStringList tcnolar, adlar;
    for (int r : satirlar) {
        tcnolar << core::GetSprTxt(sprPersonel, r, 4, true);
        adlar << core::GetSprTxt(sprPersonel, r, 1, true) + QLatin1Char(' ') + core::GetSprTxt(sprPersonel, r, 2, true);
    }
    HedefOkumasi okunan;
    QVector<OranKarsilastirmasi> farklar;
    const int yil = TXTzaman[0]->text().toInt(), ay = TXTzaman[1]->text().toInt();
    std::optional<CalcState> durum;
    // The state is prepared and the rates compared only when some target month is already stored;
    // otherwise farklar stays empty and no rate question appears.
    const bool sayildi = core::Trap(QStringLiteral("PuantajVar"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        okunan = hedefleriOku(*db, tcnolar, yil, ay);
        if (okunan.kayitli() > 0 && (durum = aktarimDurumu()))
            farklar = hedefOranFarklari(*durum, *db, tcnolar, adlar, yil, ay);
    });
    // Stored targets with no law parameters stop here, after aktarimDurumu has reported why.
    if (okunan.kayitli() > 0 && !durum)
        return;
    // A new run: the last run's bar and counts go.
    m_kisiIlerlemesi->clear();
    Label1[4]->clear();
    Label1[5]->clear();
    OranCevabi oranCevabi;
    // Order of refusals: a failed count, then "Hayır" to the question, then a cancelled rate
    // question, then a failed preparation. Any of them ends the run before kisileriAktar runs.
    if (!sayildi || !soruSor(okunan.kayitli(), int(tcnolar.size())) || !oranlariSor(farklar, oranCevabi)
        || !hazirla())
        return;
    YeniPuantaj(okunan, oranCevabi);
}

// Marked rows are read again and mapped by index: callback index i is grid row satirlar[i].
// Example: with rows 2, 5 and 9 marked, i = 1 is row 5, and the bar steps to 2 of 3.
void frm_puantajTOPLU::YeniPuantaj(const HedefOkumasi &okunan, const OranCevabi &oranCevabi)
{
    const QVector<int> satirlar = isaretliSatirlar(sprPersonel);
    const int toplam = int(satirlar.size());
    const int yil = TXTzaman[0]->text().toInt(), ay = TXTzaman[1]->text().toInt();
    QStringList tcnolar;
    for (int r : satirlar)
        tcnolar << core::GetSprTxt(sprPersonel, r, 4, true);
    AtlananKisiler atlanan;
    m_kisiIlerlemesi->restart();
    core::SetBusyCursor();
    core::Trap(QStringLiteral("YeniPuantaj"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // The first callback shows who is being worked on before each person. The second records
        // every outcome in atlanan and updates the counts only for a carried person. The reading
        // taken before the question and the rate answer go with the run.
        kisileriAktar(
            calcState(), *db, tcnolar, yil, ay, aktifKurumBolumleri(), hataBildir,
            [&](int i) {
                const int r = satirlar[i];
                Label1[0]->setText(tcnolar[i]);
                for (int c = 1; c <= 3; ++c)
                    Label1[size_t(c)]->setText(core::GetSprTxt(sprPersonel, r, c, true));
                m_kisiIlerlemesi->step(i + 1, toplam, QStringLiteral("Hesaplanan Personel >>> "));
            },
            [&](int i, KisiSonucu sonuc, const QVector<SigmayanDeger> &sigmayan, const QString &neden,
                int aktarilan) {
                const int r = satirlar[i];
                atlanan.ekle(sonuc,
                             core::GetSprTxt(sprPersonel, r, 1, true) + QLatin1Char(' ')
                                 + core::GetSprTxt(sprPersonel, r, 2, true) + QStringLiteral(" - ") + tcnolar[i],
                             sigmayan, neden);
                if (sonuc == KisiSonucu::Aktarildi) {
                    Label1[4]->setText(QStringLiteral("Puantajı hesaplanan personel sayısı : ")
                                       + QString::number(aktarilan));
                    Label1[5]->setText(QStringLiteral("Toplam personel sayısı : ") + QString::number(toplam));
                }
                // The last person forces a drawing, so the bar ends showing the full run.
                m_kisiIlerlemesi->update(i == toplam - 1);
            },
            &okunan, oranCevabi);
    });
    m_kisiIlerlemesi->finish();
    core::SetDefaultCursor();
    // The persons passed over are shown once, after the bar has finished.
    if (!atlanan.bos())
        ui::MsgBox(atlananlarMesaji(atlanan), ui::vbInformation, QStringLiteral("DİKKAT"));
}

void frm_puantajTOPLU::sprKurum_DblClick(int row) { isaretDegistir(sprKurum, row); }

// hepsiniIsaretle gets index != 0, so "Seçimi Kaldır" (0) unmarks and "Tümünü Seç" (1) marks. The
// clicked button then gives way to the other.
void frm_puantajTOPLU::cmdSec2_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    cmdSec2[size_t(index)]->hide();
    cmdSec2[size_t(1 - index)]->show();
    hepsiniIsaretle(sprKurum, index != 0);
}

void frm_puantajTOPLU::XPButton3_Click()
{
    if (!core::CheckYazmaHakki())
        return;
    TopluPuantajHazirla();
}

// Institution run. Numbers are read from column 1, and a non-number reads 0, which the database
// opener then refuses as below 1. Names from column 2 are kept by number for the messages.
void frm_puantajTOPLU::TopluPuantajHazirla()
{
    if (sprKurum->MaxRows() < 1)
        return;
    const QVector<int> satirlar = isaretliSatirlar(sprKurum);
    if (satirlar.isEmpty()) {
        ui::MsgBox(QStringLiteral("Seçili kurum bulunamadı."), ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    // The earlier program's files are offered for take-over first; those
    // that stay as they were are passed over and named at the end.
    QVector<int> kurumlar;
    QMap<int, QString> adlar;
    for (const int r : satirlar) {
        const int n = int(core::NumOrZeroValue(core::GetSprTxt(sprKurum, r, 1, true)));
        kurumlar << n;
        adlar.insert(n, core::GetSprTxt(sprKurum, r, 2, true));
    }
    const QMap<int, QString> aktarilmayan = eskiDosyalariAktar(kurumlar);
    // Each file is brought to this version before anything is read: one
    // that cannot be is named with its reason and passed over.
    QStringList eksikler;
    QMap<int, QString> acilamayan;
    // Gives nothing for an institution that already failed to open, a number below 1 or a missing
    // file. A failed opening is recorded once in acilamayan with its reason, so later calls do not
    // try again.
    const auto veritabani = [&](int n) -> std::optional<core::Database> {
        if (acilamayan.contains(n) || n < 1 || !platform::fs::isFile(core::personelDbPath(n)))
            return std::nullopt;
        try {
            return core::openKurumDatabase(n, core::KurumAcilisi::Yazma);
        } catch (const platform::Error &e) {
            acilamayan.insert(n, adlar.value(n) + QStringLiteral(": ") + e.description());
            return std::nullopt;
        }
    };
    // The persons of the marked institutions whose next month is stored,
    // and those of them whose next month keeps rates other than today's.
    std::optional<CalcState> durum;
    bool kanunYok = false;
    int kisi = 0, kayitli = 0;
    QHash<int, HedefOkumasi> okunan;
    QVector<OranKarsilastirmasi> farklar;
    // Counting pass over every usable institution: persons, stored targets and rate differences
    // are summed over all of them. The comparison state is prepared once, at the first institution
    // with a stored target.
    const bool sayildi = core::Trap(QStringLiteral("tPuantajVar"), [&] {
        const int yil = TXTzaman[0]->text().toInt(), ay = TXTzaman[1]->text().toInt();
        for (const int n : std::as_const(kurumlar)) {
            if (aktarilmayan.contains(n))
                continue;
            std::optional<core::Database> db = veritabani(n);
            if (!db)
                continue;
            QStringList tcnolar, adlar;
            for (const AktarimKisisi &k : aktarimKisileri(*db, false)) {
                tcnolar << k.tcno;
                adlar << k.ad + QLatin1Char(' ') + k.soyad + QStringLiteral(" (Kurum No: ") + QString::number(n)
                        + QLatin1Char(')');
            }
            kisi += int(tcnolar.size());
            // Each institution's reading is kept by number and handed to its own run later.
            const HedefOkumasi &o = okunan[n] = hedefleriOku(*db, tcnolar, yil, ay);
            kayitli += o.kayitli();
            if (o.kayitli() > 0 && !durum && !(durum = aktarimDurumu())) {
                kanunYok = true;
                return;
            }
            if (o.kayitli() > 0)
                farklar += hedefOranFarklari(*durum, *db, tcnolar, adlar, yil, ay);
            db->close();
        }
    });
    // No law parameters for the comparison: stop before asking, as on the person tab.
    if (kanunYok)
        return;
    m_kurumIlerlemesi->clear();
    Label1[6]->clear();
    Label1[7]->clear();
    OranCevabi oranCevabi;
    if (!sayildi || !soruSor(kayitli, kisi) || !oranlariSor(farklar, oranCevabi) || !hazirla())
        return;

    // m_atlanan and m_yarimKalan collect across all institutions of this run and start empty at
    // each run.
    m_atlanan = AtlananKisiler();
    m_yarimKalan.clear();
    const int isaretli = int(satirlar.size());
    int toplam = 0;
    m_kurumIlerlemesi->restart();
    core::SetBusyCursor();
    const bool bitti = core::Trap(QStringLiteral("TopluPuantajHazırla"), [&] {
        for (int i = 0; i < isaretli; ++i) {
            const int r = satirlar[i];
            const QString no = core::GetSprTxt(sprKurum, r, 1, true);
            const int kurumNo = int(core::NumOrZeroValue(no));
            // Institutions not taken over and those that failed to open, now or while counting,
            // are skipped.
            if (aktarilmayan.contains(kurumNo) || acilamayan.contains(kurumNo))
                continue;
            std::optional<core::Database> db = veritabani(kurumNo);
            // When this call could not open the file, veritabani has recorded it in acilamayan, so
            // only a missing file or a number below 1 lands in eksikler.
            if (!db) {
                if (!acilamayan.contains(kurumNo))
                    eksikler << no + QStringLiteral(" - ") + core::GetSprTxt(sprKurum, r, 2, true);
                continue;
            }
            // The step counts marked rows, so a skipped institution leaves a jump in the bar.
            m_kurumIlerlemesi->step(i + 1, isaretli,
                                    QStringLiteral("Aktarılan Kurum No: ") + no + QStringLiteral("      > "));
            KurumPersoneliDoldur(*db);
            // kurumPersoneliniAktar's callback and its lock handler read these to name the
            // institution.
            m_kurumNo = no;
            m_kurumAdi = core::GetSprTxt(sprKurum, r, 2, true);
            QString reddi;
            // toplam carries the count so far, so the grand total runs on across institutions.
            // Example: 4 carried in the first and then a callback with 2 in the second shows 6. A
            // refusal reported through reddi is listed with the unopened files.
            toplam += kurumPersoneliniAktar(*db, toplam, okunan.value(kurumNo), oranCevabi, reddi);
            db->close();
            if (!reddi.isEmpty())
                acilamayan.insert(kurumNo, adlar.value(kurumNo) + QStringLiteral(": ") + reddi);
        }
    });
    m_kurumIlerlemesi->finish();
    core::SetDefaultCursor();
    // If a failure escaped the loop, the trap has reported it and no summary is shown.
    if (!bitti)
        return;
    // Each non-empty group is added after a blank line: missing databases, files that could not be
    // opened, files not taken over, runs cut short by a lock, persons passed over and Kurum.ini
    // warnings.
    QString mesaj = QStringLiteral("Aktarım tamamlanmıştır. Lütfen bilgilerinizi kontrol ediniz.");
    if (!eksikler.isEmpty())
        mesaj += kCrLf + kCrLf + QStringLiteral("Veritabanı bulunamayan kurum:") + kCrLf + eksikler.join(kCrLf);
    if (!acilamayan.isEmpty()) {
        QStringList satirlar;
        for (auto it = acilamayan.cbegin(); it != acilamayan.cend(); ++it)
            satirlar << QString::number(it.key()) + QStringLiteral(" - ") + it.value();
        mesaj += kCrLf + kCrLf + QStringLiteral("Veritabanı açılamadığı için aktarılmayan kurum:") + kCrLf
            + satirlar.join(kCrLf);
    }
    if (!aktarilmayan.isEmpty())
        mesaj += kCrLf + kCrLf + aktarilmayanKurumlar(aktarilmayan, adlar);
    if (!m_yarimKalan.isEmpty())
        mesaj += kCrLf + kCrLf
            + QStringLiteral("Dosyası üzerinde programın başka bir kopyası çalıştığı için aktarımı yarıda kalan kurum:")
            + kCrLf + m_yarimKalan.join(kCrLf);
    if (!m_atlanan.bos())
        mesaj += kCrLf + kCrLf + atlananlarMesaji(m_atlanan);
    if (!m_kurumIniSatirlari.isEmpty())
        mesaj += kCrLf + kCrLf + core::KurumIniUyariMetni(m_kurumIniSatirlari);
    ui::MsgBox(mesaj, ui::vbInformation, QStringLiteral("Dikkat"));
}

// Like PersonelDoldur, but on the given open database and the hidden grid, with every row marked.
// The busy cursor stays on; TopluPuantajHazirla resets it when the run ends.
void frm_puantajTOPLU::KurumPersoneliDoldur(platform::db::Database &db)
{
    core::SetBusyCursor();
    Spersonel2->setMaxRows(0);
    core::Trap(QStringLiteral("KurumPersoneliDoldur"), [&] {
        const QVector<AktarimKisisi> liste = aktarimKisileri(db, false);
        Spersonel2->setMaxRows(int(liste.size()));
        for (int i = 0; i < liste.size(); ++i) {
            const AktarimKisisi &k = liste[i];
            const int r = i + 1;
            Spersonel2->SetText(1, r, k.ad);
            Spersonel2->SetText(2, r, k.soyad);
            Spersonel2->SetText(3, r, k.sgkNo);
            Spersonel2->SetText(4, r, k.tcno);
            isaretle(Spersonel2, r, true);
        }
    });
}

// Carries every row of Spersonel2 and returns the last count the result callback gave, which is 0
// when the list is empty (son is then -1). No progress callback is given, and every outcome
// refreshes the counts.
int frm_puantajTOPLU::kurumPersoneliniAktar(platform::db::Database &db, int toplam, const HedefOkumasi &okunan,
                                            const OranCevabi &oranCevabi, QString &reddi)
{
    const int yil = TXTzaman[0]->text().toInt(), ay = TXTzaman[1]->text().toInt();
    int aktarilan = 0;
    core::Trap(QStringLiteral("YeniPuantaj"), [&] {
        QStringList tcnolar;
        for (int r = 1; r <= Spersonel2->MaxRows(); ++r)
            tcnolar << core::GetSprTxt(Spersonel2, r, 4, true);
        const int son = int(tcnolar.size()) - 1;
        try {
            kisileriAktar(calcState(), db, tcnolar, yil, ay, kurumBolumleri(), hataBildir, nullptr,
                          [&](int i, KisiSonucu sonuc, const QVector<SigmayanDeger> &sigmayan,
                              const QString &neden, int sayi) {
                              const int r = i + 1;
                              m_atlanan.ekle(sonuc,
                                             core::GetSprTxt(Spersonel2, r, 1, true) + QLatin1Char(' ')
                                                 + core::GetSprTxt(Spersonel2, r, 2, true) + QStringLiteral(" - ")
                                                 + tcnolar[i] + QStringLiteral(" (Kurum No: ") + m_kurumNo
                                                 + QLatin1Char(')'),
                                             sigmayan, neden);
                              aktarilan = sayi;
                              Label1[6]->setText(QStringLiteral("Kurumdaki Aktarım sayısı : ") + QString::number(sayi));
                              Label1[7]->setText(QStringLiteral("Toplam Aktarım sayısı : ")
                                                 + QString::number(toplam + sayi));
                              m_kurumIlerlemesi->update(i == son);
                          },
                          &okunan, oranCevabi);
        } catch (const core::KurumReddi &e) {
            // Named at the end, as a file that could not be opened.
            reddi = e.description();
        } catch (const platform::Error &e) {
            // Named at the end; the trap tells why now.
            if (e.number() == platform::db::ErrDbLocked)
                m_yarimKalan << m_kurumNo + QStringLiteral(" - ") + m_kurumAdi;
            // Rethrown so the trap reports it, after a locked file has been noted for the summary;
            // the caller still goes on with the next institution.
            throw;
        }
    });
    return aktarilan;
}

// Closes the open child form, then this window, which deletes itself.
void frm_puantajTOPLU::XPButton2_Click()
{
    core::CloseChildForm();
    close();
}

} // namespace payroll
