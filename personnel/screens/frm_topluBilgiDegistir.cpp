/*
 * Gives the active institution's cards two tabs, and both lists are filled by one query. On the
 * bulk tab the user ticks cards in sprPer2, where the tick column holds "1" or "0", and picks
 * values in seven combo boxes whose check boxes mark which fields to write. BilgileriAktar then
 * passes the ticked Per_IDs and the chosen fields to topluAktar in one database call. On the
 * number tab the user picks a row in sprPersonel and types a new number into XPText1, which
 * eventFilter and XPText1_Edited limit to digits. TcNoGuncelle checks that number, asks for
 * confirmation and writes it with tcNoDegistir. Form_Load runs on the first showing, and changing
 * the institution refills both lists.
 */
#include "personnel/screens/frm_topluBilgiDegistir.h"

#include "personnel/model/bulk_changes.h"
#include "personnel/model/card_checks.h"
#include "personnel/model/card_io.h"
#include "personnel/model/card_record.h"
#include "personnel/screens/bulk_change_rules.h"

#include "core/base/value_utils.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/staff_panel.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/character_limit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace personnel {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

// The fixed pixel height of XPText1.
constexpr int kSatir = 20;
// Used only in sprPer2. A cell there counts as ticked only when its text is exactly "1".
constexpr int kTikKolonu = 5;

// Indexed like xpCombo, chkXp and kodListesi(i): caption i labels field i.
const char *const kAlanBasliklari[kTopluAlanSayisi] = {"SSK Statü",     "Ücret Tipi", "AGI",         "Medeni Durumu",
                                                       "Eşi Çalışıyor", "Tahsil",     "Özel İndirim"};

// Row 0 holds the captions of columns 1 to 4, and data rows start at 1. Every column is locked.
// Column 3 holds Per_ID and is hidden, but it is still read back to find the card.
Grid *kisiListesi(QWidget *parent, const QString &name, int kolonlar)
{
    auto *grid = new Grid(0, kolonlar, parent);
    grid->setObjectName(name);
    grid->SetText(1, 0, QStringLiteral("Adı"));
    grid->SetText(2, 0, QStringLiteral("Soyadı"));
    grid->SetText(3, 0, QStringLiteral("No"));
    grid->SetText(4, 0, QStringLiteral("TC Kimlik No"));
    for (int c = 1; c <= kolonlar; ++c)
        grid->setColLocked(c, true);
    grid->setColHidden(3, true);
    grid->setColWidth(1, 100);
    grid->setColWidth(2, 100);
    grid->setColWidth(4, 90);
    return grid;
}

// The list with its type-ahead boxes <aramaAdi>_0 and _1; each search
// sets the screen's search column.
core::PersonelPaneli *aramaliListe(Grid *liste, const QString &aramaAdi, QWidget *parent, qint16 &aramaKolonu)
{
    core::PersonelPaneli::Secenekler secenekler;
    secenekler.aramaAdi = aramaAdi;
    secenekler.ipucuYazisi = true;
    auto *panel = new core::PersonelPaneli(liste, secenekler, parent);
    // Both tabs pass the same AramaKolonu, so it holds the column of whichever list was searched
    // last.
    core::connectAction(panel, &core::PersonelPaneli::arandi, parent,
                     [&aramaKolonu](int kolon) { aramaKolonu = qint16(kolon); });
    return panel;
}

} // namespace

// A frameless tool window that deletes itself when closed. Tab 0 is the number tab and tab 1 the
// bulk tab, the index Form_Load selects.
frm_topluBilgiDegistir::frm_topluBilgiDegistir(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_topluBilgiDegistir"));
    setWindowTitle(QStringLiteral("Toplu Bilgi Değiştirme"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    auto *baslik = new QLabel(QStringLiteral("Toplu Bilgi Değiştirme"), this);
    QFont bf = baslik->font();
    bf.setBold(true);
    bf.setPointSize(10);
    baslik->setFont(bf);
    outer->addWidget(baslik);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildNumberTab(), QStringLiteral("TC NUMARASI DEĞİŞTİR"));
    SSTab1->addTab(buildBulkTab(), QStringLiteral("TOPLU BİLGİ DEĞİŞTİR"));
    outer->addWidget(SSTab1, 1);

    cmdKurumDegistir = core::makeButton(this, QStringLiteral("cmdKurumDegistir"), QStringLiteral("Kurum Değiştir"));
    BtnExit = core::makeButton(this, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    auto *alt = new QHBoxLayout;
    alt->addWidget(cmdKurumDegistir);
    alt->addStretch(1);
    alt->addWidget(BtnExit);
    outer->addLayout(alt);

    setFixedSize(ui::twips(10800), ui::twips(7800));

    core::connectAction(cmdKurumDegistir, &QPushButton::clicked, this, &frm_topluBilgiDegistir::cmdKurumDegistir_Click);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_topluBilgiDegistir::BtnExit_Click);
}

frm_topluBilgiDegistir::~frm_topluBilgiDegistir() = default;

QWidget *frm_topluBilgiDegistir::buildBulkTab()
{
    auto *tab = new QWidget;
    sprPer2 = kisiListesi(tab, QStringLiteral("sprPer2"), 5);
    sprPer2->SetText(kTikKolonu, 0, QStringLiteral("Seç"));
    sprPer2->setCheckBoxColumn(kTikKolonu);
    sprPer2->setColLocked(kTikKolonu, true); // only a double click ticks
    sprPer2->setColWidth(kTikKolonu, 34);
    core::PersonelPaneli *panel = aramaliListe(sprPer2, QStringLiteral("txtAra2"), tab, AramaKolonu);
    // The panel's two type-ahead boxes, named txtAra2_0 and txtAra2_1.
    txtAra2 = panel->txtAra;
    cmdSec[0] = core::makeButton(tab, QStringLiteral("cmdSec_0"), QStringLiteral("Tümünü Seç"));
    cmdSec[1] = core::makeButton(tab, QStringLiteral("cmdSec_1"), QStringLiteral("Seçimi Kaldır"));
    cmdSec[0]->setToolTip(QStringLiteral("Bütün personeli seç"));
    cmdSec[1]->setToolTip(QStringLiteral("Bütün seçimleri kaldır"));

    auto *sol = new QVBoxLayout;
    sol->addWidget(panel, 1);
    auto *secim = new QGridLayout;
    secim->setContentsMargins(0, 0, 0, 0);
    // Both buttons share one grid cell. Form_Load and cmdSec_Click keep exactly one of them
    // visible, so they act as a single toggle.
    secim->addWidget(cmdSec[0], 0, 0);
    secim->addWidget(cmdSec[1], 0, 0);
    panel->aramaSatiri()->addLayout(secim);

    auto *alanlar = new QGridLayout;
    alanlar->setVerticalSpacing(6);
    for (int i = 0; i < kTopluAlanSayisi; ++i) {
        auto *etiket = new QLabel(QString::fromUtf8(kAlanBasliklari[i]), tab);
        xpCombo[size_t(i)] = new QComboBox(tab);
        xpCombo[size_t(i)]->setObjectName(QStringLiteral("xpCombo_%1").arg(i));
        xpCombo[size_t(i)]->setMinimumWidth(130);
        chkXp[size_t(i)] = new QCheckBox(QStringLiteral("Seç"), tab);
        chkXp[size_t(i)]->setObjectName(QStringLiteral("chkXp_%1").arg(i));
        alanlar->addWidget(etiket, i, 0);
        alanlar->addWidget(xpCombo[size_t(i)], i, 1);
        alanlar->addWidget(chkXp[size_t(i)], i, 2);
        // activated fires only when the user picks an item, so SecenekleriDoldur's reset does not
        // tick anything. Unticking after a pick leaves that field unwritten.
        core::connectAction(xpCombo[size_t(i)], &QComboBox::activated, this, [this, i] { chkXp[size_t(i)]->setChecked(true); });
    }
    auto *aciklama = new QLabel(QStringLiteral("Seçilen personellere, işaretli olan bilgiler aktarılacaktır."), tab);
    aciklama->setWordWrap(true);
    XPButton1 = core::makeButton(tab, QStringLiteral("XPButton1"), QStringLiteral("Değiştir"));
    auto *sag = new QVBoxLayout;
    sag->addLayout(alanlar);
    sag->addSpacing(10);
    sag->addWidget(aciklama);
    sag->addWidget(XPButton1);
    sag->addStretch(1);

    auto *govde = new QHBoxLayout(tab);
    govde->addLayout(sol, 3);
    govde->addSpacing(10);
    govde->addLayout(sag, 2);

    // Only the row is used, so a double click anywhere in a row toggles its tick.
    core::connectAction(sprPer2, &Grid::DblClick, this, [this](int, int row) { sprPer2_DblClick(row); });
    for (int i = 0; i < 2; ++i) {
        core::connectAction(cmdSec[i], &QPushButton::clicked, this, [this, i] { cmdSec_Click(i); });
    }
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_topluBilgiDegistir::BilgileriAktar);
    return tab;
}

QWidget *frm_topluBilgiDegistir::buildNumberTab()
{
    auto *tab = new QWidget;
    sprPersonel = kisiListesi(tab, QStringLiteral("sprPersonel"), 4);
    core::PersonelPaneli *panel = aramaliListe(sprPersonel, QStringLiteral("txtAra"), tab, AramaKolonu);
    txtAra = panel->txtAra;
    auto *sol = new QVBoxLayout;
    sol->addWidget(panel, 1);

    auto *aciklama = new QLabel(
        QStringLiteral("Seçilen personelin geçerli TC KİMLİK Numarasını girip DEĞİŞTİR tuşuna basınız."), tab);
    aciklama->setWordWrap(true);
    XPText1 = new QLineEdit(tab);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    XPText1->setFixedHeight(kSatir);
    XPText1->setMinimumWidth(110);
    core::installFocusTint(XPText1);
    XPText1->installEventFilter(this);
    // The same yapistirilanTc that eventFilter applies to pastes is passed to judgeInput.
    platform::widgets::judgeInput(XPText1, yapistirilanTc);
    btnKaydet = core::makeButton(tab, QStringLiteral("btnKaydet"), QStringLiteral("TC NO Değiştir"));
    Label1 = new QLabel(tab);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *no = new QHBoxLayout;
    no->addWidget(new QLabel(QStringLiteral("TC KİMLİK NO : "), tab));
    no->addWidget(XPText1, 1);
    auto *sag = new QVBoxLayout;
    sag->addWidget(aciklama);
    sag->addLayout(no);
    sag->addWidget(btnKaydet);
    sag->addWidget(Label1);
    sag->addStretch(1);

    auto *govde = new QHBoxLayout(tab);
    govde->addLayout(sol, 3);
    govde->addSpacing(10);
    govde->addLayout(sag, 2);

    // textEdited fires only for the user's edits and not for setText, so the setText inside
    // XPText1_Edited does not trigger it again.
    core::connectAction(XPText1, &QLineEdit::textEdited, this, &frm_topluBilgiDegistir::XPText1_Edited);
    core::connectAction(btnKaydet, &QPushButton::clicked, this, &frm_topluBilgiDegistir::TcNoGuncelle);
    return tab;
}

void frm_topluBilgiDegistir::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

// Because the lists load unticked, the "Tümünü Seç" button is the one shown first.
void frm_topluBilgiDegistir::Form_Load()
{
    m_loaded = true;
    SSTab1->setCurrentIndex(1);
    PersonelDoldur();
    XPText1->clear();
    Label1->clear();
    SecenekleriDoldur();
    cmdSec[0]->show();
    cmdSec[1]->hide();
}

// Both lists are emptied before the query. A database that fails to open, or a failure Trap
// catches, therefore leaves them empty rather than showing the previous institution's cards.
void frm_topluBilgiDegistir::PersonelDoldur()
{
    platform::widgets::BusyCursor busy;
    sprPer2->setMaxRows(0);
    sprPersonel->setMaxRows(0);
    core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        const QVector<ListeSatiri> liste = topluListe(*db);
        sprPer2->setMaxRows(int(liste.size()));
        sprPersonel->setMaxRows(int(liste.size()));
        for (int i = 0; i < liste.size(); ++i) {
            const ListeSatiri &p = liste[i];
            // Row 0 is the caption row, so card i goes into row i + 1.
            const int r = i + 1;
            for (Grid *g : {sprPer2, sprPersonel}) {
                g->SetText(1, r, p.Per_Ad);
                g->SetText(2, r, p.Per_Soyad);
                g->SetValue(3, r, p.Per_ID);
                g->SetText(4, r, p.Per_Tcno);
            }
            sprPer2->SetText(kTikKolonu, r, QStringLiteral("0"));
        }
        // An active cell is set only when a list has rows, because an empty list has no cell (1,
        // 1).
        for (Grid *g : {sprPer2, sprPersonel})
            if (g->MaxRows() > 0)
                g->SetActiveCell(1, 1);
    });
}

// currentIndex -1 leaves every combo showing no choice. The check boxes are not reset here.
void frm_topluBilgiDegistir::SecenekleriDoldur()
{
    for (int i = 0; i < kTopluAlanSayisi; ++i) {
        QComboBox *c = xpCombo[size_t(i)];
        c->clear();
        c->addItems(kodListesi(i));
        c->setCurrentIndex(-1);
    }
}

// Index 0 ticks every row and swaps in "Seçimi Kaldır". Index 1 writes "0" everywhere and brings
// back "Tümünü Seç".
void frm_topluBilgiDegistir::cmdSec_Click(int index)
{
    cmdSec[size_t(index)]->hide();
    cmdSec[size_t(1 - index)]->show();
    const QString tik = index == 0 ? QStringLiteral("1") : QStringLiteral("0");
    for (int r = 1; r <= sprPer2->MaxRows(); ++r)
        sprPer2->SetText(kTikKolonu, r, tik);
}

// Clicks outside rows 1 to MaxRows are ignored. The new tick text comes from isaretDegistir
// applied to the current one.
void frm_topluBilgiDegistir::sprPer2_DblClick(int row)
{
    if (row < 1 || row > sprPer2->MaxRows())
        return;
    sprPer2->SetText(kTikKolonu, row, isaretDegistir(sprPer2->GetText(kTikKolonu, row)));
}

// Write permission is checked first. The tick and selected index of every field go to
// secilenAlanlar, and an empty result stops with a message before any card is collected.
void frm_topluBilgiDegistir::BilgileriAktar()
{
    if (!core::CheckYazmaHakki())
        return;
    std::array<bool, kTopluAlanSayisi> tikli{};
    std::array<int, kTopluAlanSayisi> secim{};
    for (int i = 0; i < kTopluAlanSayisi; ++i) {
        tikli[size_t(i)] = chkXp[size_t(i)]->isChecked();
        secim[size_t(i)] = xpCombo[size_t(i)]->currentIndex();
    }
    const QVector<TopluAlan> alanlar = secilenAlanlar(tikli, secim);
    if (alanlar.isEmpty()) {
        ui::MsgBox(QStringLiteral("Personellere aktarılacak bilgiler seçilmemiş"), ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    QVector<qint32> kartlar;
    for (int r = 1; r <= sprPer2->MaxRows(); ++r)
        if (sprPer2->GetText(kTikKolonu, r) == QLatin1String("1"))
            kartlar.append(qint32(core::NumOrZeroValue(sprPer2->GetText(3, r))));
    if (kartlar.isEmpty()) {
        ui::MsgBox(QStringLiteral("Personel seçimi yapılmamış"), ui::vbCritical, QStringLiteral("Dikkat"));
        return;
    }
    bool yazildi = false;
    {
        platform::widgets::BusyCursor busy;
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        yazildi = core::Trap(QStringLiteral("BilgileriAktar"), [&] { topluAktar(*db, kartlar, alanlar); });
    }
    // The success message appears only when Trap reports that topluAktar completed.
    if (yazildi)
        ui::MsgBox(QStringLiteral("Seçilen personellerin bilgileri güncellenmiştir"), ui::vbInformation,
                   QStringLiteral("KORVAN VURIDAVURU"));
}

// The steps are: write permission, a non-empty list, the format check, an obstacle check in a
// first session, confirmation for the selected row, then the change in a second session.
// tcNoDegistir can still report an obstacle of its own.
void frm_topluBilgiDegistir::TcNoGuncelle()
{
    if (!core::CheckYazmaHakki())
        return;
    if (sprPersonel->MaxRows() < 1)
        return;
    const QString yeni = XPText1->text().trimmed();
    if (!tcGecerli(yeni)) {
        ui::MsgBox(QStringLiteral("TC KİMLİK numarası 11 haneden küçük olamaz"), ui::vbCritical, QStringLiteral("DİKKAT"));
        XPText1->setFocus();
        return;
    }
    const auto engelSoyle = [&](const TcEngeli &engel) {
        ui::MsgBox(tcEngelMesaji(engel, yeni), ui::vbCritical, QStringLiteral("DİKKAT"));
    };
    TcEngeli engel;
    bool bakildi = false;
    {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        // engel is filled inside the guarded call, and bakildi records whether that call
        // completed.
        bakildi = core::Trap(QStringLiteral("TCNO Güncelle"), [&] { engel = tcEngeli(*db, yeni); });
    }
    if (!bakildi)
        return;
    if (engel) {
        engelSoyle(engel);
        return;
    }
    // The active row is read only after the checks pass, and a row outside the data rows stops
    // here.
    const int r = sprPersonel->ActiveRow();
    if (r < 1 || r > sprPersonel->MaxRows())
        return;
    const QString adSoyad = sprPersonel->GetText(1, r) + u' ' + sprPersonel->GetText(2, r);
    const QString eski = sprPersonel->GetText(4, r).trimmed();
    const qint32 perId = qint32(core::NumOrZeroValue(sprPersonel->GetText(3, r)));
    // The question shows the row, the name, the old number and the new one. Default button 1 makes
    // Yes the default, and any other answer changes nothing.
    if (ui::MsgBox(tcSorusu(r, adSoyad, eski, yeni), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                   QStringLiteral("DİKKAT"))
        != ui::vbYes)
        return;
    bool degisti = false;
    {
        platform::widgets::BusyCursor busy;
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        degisti = core::Trap(QStringLiteral("TCNO Güncelle"), [&] { engel = tcNoDegistir(*db, perId, eski, yeni); });
    }
    if (!degisti)
        return;
    if (engel) {
        engelSoyle(engel);
        return;
    }
    // Only this list's column 4 shows the new number. sprPer2 keeps the old one until
    // PersonelDoldur runs again.
    sprPersonel->SetText(4, r, yeni);
    ui::MsgBox(QStringLiteral("Personele ait TC Kimlik numarası başarıyla değiştirilmiştir."), ui::vbInformation,
               QStringLiteral("Korvan Vuridavuru"));
}

// Rewrites the box only when tcRakamlari changed the text. The cursor is set to the length of what
// tcRakamlari keeps from the text left of the old cursor, capped at the new length.
void frm_topluBilgiDegistir::XPText1_Edited()
{
    const QString text = XPText1->text();
    const QString rakamlar = tcRakamlari(text);
    if (rakamlar == text)
        return;
    // The cursor stays after the digits that were before it.
    const int imlec = int(tcRakamlari(text.left(XPText1->cursorPosition())).size());
    XPText1->setText(rakamlar);
    XPText1->setCursorPosition(qMin(imlec, int(rakamlar.size())));
}

// Through RunAction, the filter returns false, letting the event pass on, when its body does not
// finish.
bool frm_topluBilgiDegistir::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        if (watched == XPText1 && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste)) {
                // A paste that is a number keeps its digits, the box at most 11;
                // one with anything else (a letter, a control character) is refused.
                const std::optional<QString> yapistirilan = yapistirilanTc(QGuiApplication::clipboard()->text());
                if (!yapistirilan)
                    return true;
                // A paste replaces the selection, so the selection is removed before the digits
                // already present are counted.
                const QString kalan = XPText1->hasSelectedText()
                                          ? XPText1->text().remove(XPText1->selectionStart(), XPText1->selectedText().size())
                                          : XPText1->text();
                const int yer = int(tcRakamlari(kalan).size());
                // Only the room left under 11 digits is inserted. With 8 digits already in the
                // box, at most 3 pasted characters go in.
                const QString eklenen = yapistirilan->left(11 - yer);
                XPText1->insert(eklenen);
                return true;
            }
            const QString t = key->text();
            // A printable key that is not a digit is swallowed. Backspace, arrows and other keys
            // with no printable text pass through.
            if (t.size() == 1 && t.at(0).isPrint() && !(t.at(0) >= u'0' && t.at(0) <= u'9'))
                return true; // only digits are typed
            // A digit is refused once 11 digits are present, unless text is selected, which the
            // digit then replaces.
            if (t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9' && tcRakamlari(XPText1->text()).size() >= 11
                && !XPText1->hasSelectedText())
                return true;
        }
        return QWidget::eventFilter(watched, event);
    });
}

// The institution dialog belongs to the unique_ptr and is destroyed when the block ends, before
// the lists are refilled. The refill runs whatever the user chose in it.
void frm_topluBilgiDegistir::cmdKurumDegistir_Click()
{
    {
        auto kurumSec = std::make_unique<core::frm_kurumSec>(this);
        kurumSec->Sorma = QStringLiteral("E");
        ui::runModal(kurumSec.get());
    }
    PersonelDoldur();
}

void frm_topluBilgiDegistir::BtnExit_Click()
{
    core::CloseChildForm();
    close();
}

} // namespace personnel
