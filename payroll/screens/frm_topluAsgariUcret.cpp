/*
 * Sets one new wage for many people at once: on the first tab for the marked persons of the
 * personnel database, on the second for every person of each marked institution, optionally
 * writing the same amount into the law parameters in force today. Form_Load runs once, on first
 * show: it reads today's law parameters, lists the persons with those already at the law's minimum
 * wage marked, and lists the institutions. Each "Değiştir" run checks write rights, a nonzero
 * amount and a confirmation before it opens any database, then reports through sonucMesaji. A
 * successful law-parameter update calls BilgileriYenile, which refreshes the minimum-wage label
 * and the person marks.
 */
#include "payroll/screens/frm_topluAsgariUcret.h"

#include "payroll/screens/marked_list.h"

#include "payroll/engine/calc_state.h"
#include "payroll/model/law_params.h"
#include "payroll/model/wage_update.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/institutions.h"
#include "core/model/kurum_reddi.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/staff_panel.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/busy_cursor.h"

#include <QApplication>
#include <QCheckBox>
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
namespace keys = platform::grid;
using platform::grid::Grid;

namespace {

constexpr int kSatir = 20;

// Unit suffix appended to the formatted minimum wage in Label1.
const QString kBirim = QStringLiteral(" TL");
// Shared text of the check-box labels on both tabs; the boxes decide whether a run also writes the
// amount to the law parameters.
const QString kKanunEtiketi = QStringLiteral("Kanun parametrelerindeki Asgari Ücret bilgisini GÜNCELLE");
// Caption of the information boxes for the result and the law-parameter update.
const QString kBaslik = QStringLiteral("KORVAN VURIDAVURU");

// A one-cell numeric grid used as the amount entry. Column 1 takes two decimals, from 0 up to
// core::kTutarUstSinir. The "Yeni ÜCRET" name labels the number when it is refused.
Grid *ucretKutusu(QWidget *parent, const QString &name)
{
    auto *cell = new Grid(parent);
    cell->setObjectName(name);
    cell->makeCellBox();
    cell->setNumberColumn(1, 2, 0, core::kTutarUstSinir);
    cell->setFixedSize(120, 24);
    core::nameRefusedNumbers(cell, QStringLiteral("Yeni ÜCRET"));
    return cell;
}

// The pair of buttons at one place that mark and unmark every row.
QGridLayout *secimCifti(QWidget *tab, std::array<QPushButton *, 2> &pair, const QString &name, bool firstMarks)
{
    // Both buttons go into the same cell (0,0), so they overlap. The click handlers keep only one
    // visible and use its visibility to decide between marking and unmarking. `firstMarks` sets
    // which text pair[0] carries: the person tab passes true (pair[0] marks), the institution tab
    // false (pair[0] unmarks).
    const QString mark = QStringLiteral("Tümünü Seç"), unmark = QStringLiteral("Seçimi Kaldır");
    pair[0] = core::makeButton(tab, name + QStringLiteral("_0"), firstMarks ? mark : unmark);
    pair[1] = core::makeButton(tab, name + QStringLiteral("_1"), firstMarks ? unmark : mark);
    auto *at = new QGridLayout;
    at->setContentsMargins(0, 0, 0, 0);
    at->addWidget(pair[0], 0, 0);
    at->addWidget(pair[1], 0, 0);
    return at;
}

// Today's date as "dd.MM.yyyy", the form KanunParametreleriOKU takes here.
QString bugunMetni() { return platform::fs::today().toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

frm_topluAsgariUcret::frm_topluAsgariUcret(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_topluAsgariUcret"));
    setWindowTitle(QStringLiteral("Toplu Asgari Ücret Girişi"));
    // With WA_DeleteOnClose, close() in BtnExit_Click also destroys the form.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    auto *ust = new QHBoxLayout;
    auto *baslik = new QLabel(QStringLiteral("Toplu Asgari Ücret Girişi"), this);
    QFont bf = baslik->font();
    bf.setBold(true);
    bf.setPointSize(10);
    baslik->setFont(bf);
    ust->addWidget(baslik);
    ust->addStretch(1);
    Image2 = core::makeHelpPicture(this, QStringLiteral("Asgari"));
    ust->addWidget(Image2);
    outer->addLayout(ust);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildPersonTab(), QStringLiteral("TOPLU PERSONEL ÜCRETİ GÜNCELLEME"));
    SSTab1->addTab(buildInstitutionTab(), QStringLiteral("TÜM KURUMLARA OTOMATİK ÜCRET GÜNCELLEME"));
    outer->addWidget(SSTab1, 1);
    // Label3 is named only after both tabs are built, because entries 0 and 1 are created by
    // buildPersonTab and entries 2 and 3 by buildInstitutionTab; naming them earlier would
    // dereference null pointers.
    for (int i = 0; i < 4; ++i)
        Label3[size_t(i)]->setObjectName(QStringLiteral("Label3_%1").arg(i));

    BtnExit = core::makeButton(this, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(BtnExit);
    outer->addLayout(alt);

    setFixedSize(ui::twips(10800), ui::twips(7800));

    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_topluAsgariUcret::BtnExit_Click);
}

frm_topluAsgariUcret::~frm_topluAsgariUcret() = default;

QWidget *frm_topluAsgariUcret::buildPersonTab()
{
    auto *tab = new QWidget;
    Label1 = new QLabel(tab);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont kalin = Label1->font();
    kalin.setBold(true);
    Label1->setFont(kalin);
    QPalette kirmizi = Label1->palette();
    kirmizi.setColor(QPalette::WindowText, ui::vbColor(0x0000FF));
    Label1->setPalette(kirmizi);

    Label2 = new QLabel(QStringLiteral("Yeni ÜCRET : "), tab);
    Label2->setObjectName(QStringLiteral("Label2"));
    sprDoubleS = ucretKutusu(tab, QStringLiteral("sprDoubleS"));
    core::installFocusTint(sprDoubleS);
    cmdKurumDegistir = core::makeButton(tab, QStringLiteral("cmdKurumDegistir"), QStringLiteral("Kurum Değiştir"));

    XPFrame1 = new QGroupBox(tab);
    XPFrame1->setObjectName(QStringLiteral("XPFrame1"));
    // Marked list: column 1 Adı, column 2 Soyadı, column 3 the card's Per_ID (read back by
    // btnKaydet_Click), column 4 Per_Tcno.
    sprPersonel = isaretliListe(XPFrame1, QStringLiteral("sprPersonel"), QStringLiteral("Adı"), QStringLiteral("Soyadı"));
    sprPersonel->setColWidth(1, 130);
    sprPersonel->setColWidth(2, 130);
    core::PersonelPaneli::Secenekler secenekler;
    secenekler.ipucuYazisi = true;
    auto *panel = new core::PersonelPaneli(sprPersonel, secenekler, XPFrame1);
    txtAra = panel->txtAra;
    // The overlapping mark/unmark pair sits on the search row of the person panel.
    panel->aramaSatiri()->addLayout(secimCifti(XPFrame1, cmdSec, QStringLiteral("cmdSec"), true));
    auto *cerceve = new QVBoxLayout(XPFrame1);
    cerceve->setContentsMargins(4, 4, 4, 4);
    cerceve->addWidget(panel, 1);

    Label3[1] = new QLabel(QStringLiteral("Asgari ücret alan personeller listede işaretli olarak gelir."), tab);
    Label3[0] = new QLabel(kKanunEtiketi, tab);
    Check1 = new QCheckBox(tab);
    Check1->setObjectName(QStringLiteral("Check1"));
    btnKaydet = core::makeButton(tab, QStringLiteral("btnKaydet"), QStringLiteral("Değiştir"));

    auto *ucret = new QHBoxLayout;
    ucret->addWidget(Label2);
    ucret->addWidget(sprDoubleS);
    ucret->addStretch(1);
    ucret->addWidget(cmdKurumDegistir);
    auto *kanun = new QHBoxLayout;
    kanun->addWidget(Check1);
    kanun->addWidget(Label3[0], 1);
    kanun->addWidget(btnKaydet);

    auto *govde = new QVBoxLayout(tab);
    govde->addWidget(Label1);
    govde->addLayout(ucret);
    govde->addWidget(XPFrame1, 1);
    govde->addWidget(Label3[1]);
    govde->addLayout(kanun);

    core::connectAction(cmdKurumDegistir, &QPushButton::clicked, this, &frm_topluAsgariUcret::cmdKurumDegistir_Click);
    core::connectAction(sprPersonel, &Grid::DblClick, this, &frm_topluAsgariUcret::sprPersonel_DblClick);
    // Only the key code is passed on; the second argument of KeyDown is ignored.
    core::connectAction(sprDoubleS, &Grid::KeyDown, this, [this](int code, int) { sprDoubleS_KeyDown(code); });
    for (int i = 0; i < 2; ++i) {
        core::connectAction(cmdSec[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSec_Click(i); });
    }
    core::connectAction(btnKaydet, &QPushButton::clicked, this, &frm_topluAsgariUcret::btnKaydet_Click);
    return tab;
}

QWidget *frm_topluAsgariUcret::buildInstitutionTab()
{
    auto *tab = new QWidget;
    Label3[2] = new QLabel(
        QStringLiteral("Seçilen kurumlardaki TÜM PERSONELLERE, aşağıda gireceğiniz ÜCRET işlenecektir. Ücretlerinde "
                       "farklılık olan personelleri, ilgili kurum içindeyken TOPLU PERSONEL ÜCRETİ GÜNCELLEME "
                       "bölümünden değiştirebilirsiniz."),
        tab);
    Label3[2]->setWordWrap(true);
    Label4 = new QLabel(QStringLiteral("Yeni ÜCRET : "), tab);
    Label4->setObjectName(QStringLiteral("Label4"));
    sprDoubleSS = ucretKutusu(tab, QStringLiteral("sprDoubleSS"));

    XPFrame2 = new QGroupBox(tab);
    XPFrame2->setObjectName(QStringLiteral("XPFrame2"));
    // Column 1 holds the institution number and column 2 its name. XPButton1_Click reads both, and
    // a non-numeric number counts as 0.
    sprKurum = isaretliListe(XPFrame2, QStringLiteral("sprKurum"), QStringLiteral("Kurum No"), QStringLiteral("Kurum Adı"));
    sprKurum->setColWidth(1, 70);
    sprKurum->setColWidth(2, 300);
    auto *cift = new QHBoxLayout;
    cift->addStretch(1);
    cift->addLayout(secimCifti(XPFrame2, cmdSec2, QStringLiteral("cmdSec2"), false));
    auto *cerceve = new QVBoxLayout(XPFrame2);
    cerceve->setContentsMargins(4, 4, 4, 4);
    cerceve->addWidget(sprKurum, 1);
    cerceve->addLayout(cift);

    Label3[3] = new QLabel(kKanunEtiketi, tab);
    Check2 = new QCheckBox(tab);
    Check2->setObjectName(QStringLiteral("Check2"));
    XPButton1 = core::makeButton(tab, QStringLiteral("XPButton1"), QStringLiteral("Değiştir"));

    auto *ucret = new QHBoxLayout;
    ucret->addWidget(Label4);
    ucret->addWidget(sprDoubleSS);
    ucret->addStretch(1);
    auto *kanun = new QHBoxLayout;
    kanun->addWidget(Check2);
    kanun->addWidget(Label3[3], 1);
    kanun->addWidget(XPButton1);

    auto *govde = new QVBoxLayout(tab);
    govde->addWidget(Label3[2]);
    govde->addLayout(ucret);
    govde->addWidget(XPFrame2, 1);
    govde->addLayout(kanun);

    core::connectAction(sprKurum, &Grid::DblClick, this, &frm_topluAsgariUcret::sprKurum_DblClick);
    for (int i = 0; i < 2; ++i)
        core::connectAction(cmdSec2[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSec2_Click(i); });
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_topluAsgariUcret::XPButton1_Click);
    return tab;
}

void frm_topluAsgariUcret::showEvent(QShowEvent *event)
{
    // Form_Load runs inside RunAction on the first show only; m_loaded keeps later shows from
    // reloading the lists and resetting the buttons.
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_topluAsgariUcret::Form_Load()
{
    m_loaded = true;
    // Opens on the second tab, the run over institutions.
    SSTab1->setCurrentIndex(1);
    // Starting state of the overlapping pairs: the person tab shows "Seçimi Kaldır" and the
    // institution tab shows its pair[0], also "Seçimi Kaldır".
    cmdSec[0]->hide();
    cmdSec[1]->show();
    cmdSec2[0]->show();
    cmdSec2[1]->hide();
    BilgileriYenile();
    ListeDoldur();
}

void frm_topluAsgariUcret::BilgileriYenile()
{
    // Law parameters are read before PersonelDoldur so that its marks compare against the minimum
    // wage in force today. A failure is trapped, and the list is still filled with whatever
    // calcState holds.
    core::Trap(QStringLiteral("KanunParametreleriOKU"), [] { KanunParametreleriOKU(bugunMetni()); });
    PersonelDoldur();
    Label1->setText(QStringLiteral("Şu anki Asgari Ücret : ") + core::Format(calcState().KanunAsgariUcret, QStringLiteral("#00.00"))
                    + kBirim);
}

void frm_topluAsgariUcret::PersonelDoldur()
{
    platform::widgets::BusyCursor busy;
    // Emptied before the database is opened, so a failed open or a trapped error leaves an empty
    // list; the "Değiştir" run then returns at its first check.
    sprPersonel->setMaxRows(0);
    const double asgari = calcState().KanunAsgariUcret;
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        const QVector<UcretSatiri> liste = ucretListesi(*db);
        // Grid rows are 1-based: list entry i goes to row i + 1.
        sprPersonel->setMaxRows(int(liste.size()));
        for (int i = 0; i < liste.size(); ++i) {
            const UcretSatiri &p = liste[i];
            const int r = i + 1;
            sprPersonel->SetText(1, r, p.Per_Ad);
            sprPersonel->SetText(2, r, p.Per_Soyad);
            sprPersonel->SetText(3, r, QString::number(p.Per_ID));
            sprPersonel->SetText(4, r, p.Per_Tcno);
            // The mark is an exact comparison of two doubles. A wage of 17002.12 against a law
            // minimum of 17002.12 is marked, while any difference in the last decimal leaves the
            // row unmarked.
            isaretle(sprPersonel, r, p.Per_Ucret == asgari);
        }
    });
}

// Keeps the Kurum.ini lines the list passed over, for the warning appended to the end message of
// XPButton1_Click.
void frm_topluAsgariUcret::ListeDoldur() { m_kurumIniSatirlari = kurumlariListele(sprKurum); }

void frm_topluAsgariUcret::cmdKurumDegistir_Click()
{
    {
        // The picker lives in its own scope, so it is destroyed as soon as its modal run returns
        // and before the parameters and persons are reread.
        auto kurumSec = std::make_unique<core::frm_kurumSec>(this);
        kurumSec->Sorma = QStringLiteral("E");
        ui::runModal(kurumSec.get());
    }
    // Rereads the law parameters and the person list after the picker; the Label1 text set by
    // BilgileriYenile is not rewritten here.
    core::Trap(QStringLiteral("KanunParametreleriOKU"), [] { KanunParametreleriOKU(bugunMetni()); });
    PersonelDoldur();
}

void frm_topluAsgariUcret::cmdSec_Click(int)
{
    // The clicked index is ignored; the visible button decides. If "Tümünü Seç" (pair[0]) is
    // showing, every row is marked and "Seçimi Kaldır" takes its place. Otherwise every row is
    // unmarked and pair[0] returns.
    const bool tumunu = !cmdSec[0]->isHidden();
    cmdSec[0]->setVisible(!tumunu);
    cmdSec[1]->setVisible(tumunu);
    hepsiniIsaretle(sprPersonel, tumunu);
}

void frm_topluAsgariUcret::cmdSec2_Click(int)
{
    // Mirror of cmdSec_Click with the texts swapped. If pair[0] ("Seçimi Kaldır") is showing,
    // every institution is unmarked and "Tümünü Seç" takes its place; otherwise every institution
    // is marked.
    const bool kaldir = !cmdSec2[0]->isHidden();
    cmdSec2[0]->setVisible(!kaldir);
    cmdSec2[1]->setVisible(kaldir);
    hepsiniIsaretle(sprKurum, !kaldir);
}

void frm_topluAsgariUcret::sprPersonel_DblClick(int, int row)
{
    isaretDegistir(sprPersonel, row);
}

void frm_topluAsgariUcret::sprKurum_DblClick(int, int row)
{
    isaretDegistir(sprKurum, row);
}

void frm_topluAsgariUcret::sprDoubleS_KeyDown(int keyCode)
{
    // Delete empties the stored cell text and also the in-cell line editor when it has focus, so
    // text typed but not yet committed is cleared as well.
    if (keyCode == keys::vbKeyDelete) {
        sprDoubleS->SetText(1, 1, QString());
        if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            editor && sprDoubleS->isAncestorOf(editor))
            editor->clear();
    }
    // Runs for every key, so Enter moves focus on like Tab whether or not Delete was pressed.
    core::EnterAsTab(keyCode, sprDoubleS);
}

double frm_topluAsgariUcret::yeniUcret(Grid *cell)
{
    // Zero is the refusal value: an amount of 0 shows the warning, and both callers stop when they
    // get 0 back.
    const double tutar = ucretTutari(cell->GetText(1, 1));
    if (tutar == 0)
        ui::MsgBox(QStringLiteral("Yeni ücreti girmeniz gerekmektedir."), ui::vbCritical, QStringLiteral("DİKKAT"));
    return tutar;
}

bool frm_topluAsgariUcret::soruOnay(const QString &firstLine)
{
    // Yes is the default button; only an explicit Yes returns true.
    return ui::MsgBox(firstLine + QStringLiteral("\r\nİşleme devam etmek istiyormusunuz?"),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1, QStringLiteral("DİKKAT"))
        == ui::vbYes;
}

void frm_topluAsgariUcret::btnKaydet_Click()
{
    // An empty person list ends the run before the write-right check and before any question.
    if (sprPersonel->MaxRows() < 1)
        return;
    if (!core::CheckYazmaHakki())
        return;
    const double tutar = yeniUcret(sprDoubleS);
    if (tutar == 0)
        return;
    if (!soruOnay(QStringLiteral("İşaretli olan personellerin ücret bilgileri, girmiş olduğunuz yeni ücrete göre "
                                 "güncellenecektir.")))
        return;
    QVector<qint32> kartlar;
    // Collects the Per_ID of every marked row from column 3; a non-numeric cell gives card 0.
    for (int r = 1, son = sprPersonel->MaxRows(); r <= son; ++r)
        if (isaretli(sprPersonel, r))
            kartlar.append(qint32(core::NumOrZeroValue(sprPersonel->GetText(3, r))));
    int guncellenen = 0;
    {
        platform::widgets::BusyCursor busy;
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // A trapped error ends the run without the law-parameter update and without a result
        // message.
        if (!core::Trap(QStringLiteral("Ücret Güncelle"), [&] { guncellenen = kartUcretleriniGuncelle(*db, kartlar, tutar); }))
            return;
    }
    // When Check1 is ticked and the update fails, the result message is skipped; a missing
    // parameter in force still counts as done.
    if (Check1->isChecked() && !KanunParametresiGuncelle(tutar))
        return;
    sonucMesaji(guncellenen, {});
}

void frm_topluAsgariUcret::XPButton1_Click()
{
    if (sprKurum->MaxRows() < 1)
        return;
    if (!core::CheckYazmaHakki())
        return;
    const double tutar = yeniUcret(sprDoubleSS);
    if (tutar == 0)
        return;
    if (!soruOnay(QStringLiteral("İşaretli olan KURUMLAR'da görevli personellerin ücret bilgileri, girmiş olduğunuz "
                                 "yeni ücrete göre güncellenecektir.")))
        return;
    // The earlier program's files are offered for take-over first; those
    // that stay as they were are passed over and named at the end.
    QVector<int> kurumlar;
    QMap<int, QString> adlar;
    // Numbers and names of the marked institutions, collected before the loop so that
    // eskiDosyalariAktar can offer all take-overs at once and the names of refused institutions
    // can be given at the end.
    for (const int r : isaretliSatirlar(sprKurum)) {
        const int n = int(core::NumOrZeroValue(sprKurum->GetText(1, r)));
        kurumlar << n;
        adlar.insert(n, sprKurum->GetText(2, r));
    }
    const QMap<int, QString> aktarilmayan = eskiDosyalariAktar(kurumlar);
    int guncellenen = 0;
    QStringList eksik, acilamayan;
    {
        platform::widgets::BusyCursor busy;
        for (int r = 1, son = sprKurum->MaxRows(); r <= son; ++r) {
            if (!isaretli(sprKurum, r))
                continue;
            const int n = int(core::NumOrZeroValue(sprKurum->GetText(1, r)));
            // Institutions whose old files were not taken over are skipped here and listed by
            // aktarilmayanKurumlar in the end message.
            if (aktarilmayan.contains(n))
                continue;
            const QString ad = QStringLiteral("%1 - %2").arg(sprKurum->GetText(1, r), sprKurum->GetText(2, r));
            // A file that cannot be brought to this version or written is
            // named with its reason; the others are updated.
            core::Database db;
            try {
                // A number below 1 or a missing personnel file puts the institution on the
                // "Veritabanı bulunamayan" list without any open attempt.
                if (n < 1 || !platform::fs::isFile(core::personelDbPath(n))) {
                    eksik << ad;
                    continue;
                }
                db = core::openKurumDatabase(n, core::KurumAcilisi::Yazma);
            } catch (const platform::Error &e) {
                acilamayan << ad + QStringLiteral(": ") + e.description();
                continue;
            }
            QString reddi;
            const bool tamam = core::Trap(QStringLiteral("Ücret Güncelle"), [&] {
                try {
                    guncellenen += tumKartUcretleriniGuncelle(db, tutar);
                } catch (const core::KurumReddi &e) {
                    // Changed since it was opened: named as at the opening.
                    reddi = e.description();
                }
            });
            // Checked before `tamam`: a KurumReddi is caught inside the trapped call, so the
            // institution is listed and the loop goes on to the next one.
            if (!reddi.isEmpty()) {
                acilamayan << ad + QStringLiteral(": ") + reddi;
                continue;
            }
            // Any other trapped failure ends the whole run. Institutions already updated stay
            // updated, but there is no law-parameter update and no result message.
            if (!tamam)
                return;
        }
    }
    if (Check2->isChecked() && !KanunParametresiGuncelle(tutar))
        return;
    QStringList ekler;
    if (!acilamayan.isEmpty())
        ekler << QStringLiteral("Veritabanı açılamadığı için ücreti güncellenmeyen kurum:\r\n")
                     + acilamayan.join(QStringLiteral("\r\n"));
    // The end message collects, in order: the institutions that could not be opened, those not
    // taken over, and the Kurum.ini warning. Empty pieces are dropped so the blank-line join adds
    // no stray gaps.
    ekler << aktarilmayanKurumlar(aktarilmayan, adlar) << core::KurumIniUyariMetni(m_kurumIniSatirlari);
    ekler.removeAll(QString());
    sonucMesaji(guncellenen, eksik, ekler.join(QStringLiteral("\r\n\r\n")));
}

// Writes `amount` as the minimum wage into the law parameters in force today. It returns false
// only when dbSabit cannot be opened or the write is trapped, and callers then skip their result
// message.
bool frm_topluAsgariUcret::KanunParametresiGuncelle(double amount)
{
    std::optional<QDate> yazilan;
    {
        platform::widgets::BusyCursor busy;
        core::ScopedDb db(core::dbSabit);
        if (!db.isOpen())
            return false;
        if (!core::Trap(QStringLiteral("Ücret Güncelle"),
                        [&] { yazilan = asgariUcretGuncelle(*db, platform::fs::today(), amount); }))
            return false;
    }
    // No parameter in force today: the user is warned, and true is returned so the caller still
    // reports the wage run.
    if (!yazilan) {
        ui::MsgBox(QStringLiteral("Bugün yürürlükte olan kanun parametresi bulunamadı; asgari ücret güncellenmedi."),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
        return true;
    }
    ui::MsgBox(QStringLiteral("Asgari ücret bilgisi Kanun Parametrelerindede başarıyla güncellenmiştir."),
               ui::vbInformation, kBaslik);
    // Runs after the dbSabit scope has closed. It rereads the parameters, rewrites Label1 and
    // refills the person list, so the marks follow the new minimum.
    BilgileriYenile();
    return true;
}

// One information box. The first line depends only on whether any card was updated (0 gives the
// failure line), followed by the missing databases and then `notTaken`, each after a blank line.
void frm_topluAsgariUcret::sonucMesaji(int updated, const QStringList &missing, const QString &notTaken)
{
    QString metin = updated > 0 ? QStringLiteral("Personellerin ücret bilgileri başarıyla güncellenmiştir.")
                                : QStringLiteral("Hiçbir personelin ücret bilgisi güncellenemedi.");
    if (!missing.isEmpty())
        metin += QStringLiteral("\r\n\r\nVeritabanı bulunamayan kurum:\r\n") + missing.join(QStringLiteral("\r\n"));
    if (!notTaken.isEmpty())
        metin += QStringLiteral("\r\n\r\n") + notTaken;
    ui::MsgBox(metin, ui::vbInformation, kBaslik);
}

void frm_topluAsgariUcret::BtnExit_Click()
{
    // The child form is closed before this window closes; close() then deletes the form through
    // WA_DeleteOnClose.
    core::CloseChildForm();
    close();
}

} // namespace payroll
