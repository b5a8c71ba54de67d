/*
 * Edits four code lists (income, deduction, leaving reasons and missing-day reasons) kept in the
 * constants database, plus one union-dues switch kept in the institution ini file, and shows two
 * sibling settings pages as extra tabs. Each list owns a pair of entry boxes in txtParametre (code
 * at 2 × list, description at 2 × list + 1), a grid in sprParametre and a delete button in BtnSil,
 * so a box index divided by two gives its list. The event filter turns Enter in a code box into a
 * lookup (KayitVar) and Enter in a description box into an insert (KayitOlustur). Inserts and
 * deletes reload every grid through SpreadDoldur and clear the boxes. Loading happens once, on
 * first show, and the switch is written back on exit.
 */
#include "parameters/screens/frm_parametreler.h"

#include "parameters/model/code_tables.h"
#include "parameters/screens/parts.h"

#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/model/ini_store.h"
#include "core/ui/keyboard.h"
#include "core/base/numbers.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"
#include "platform/widgets/character_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace parameters {

namespace ui = platform::ui;
namespace keys = platform::grid;
using platform::grid::Grid;

namespace {

// Ini section and key of the union-dues switch, used for both reading and writing; the switch
// counts as on only when the stored value is exactly "1".
const QString kSendika = QStringLiteral("SENDIKA");
const QString kVergi = QStringLiteral("VERGI");

// Reads one value from the institution's ini file; the "OKU" verb selects reading, and
// BtnExit_Click passes "YAZ" to the same function to write.
QString iniOku(const QString &section, const QString &key)
{
    return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), section, key);
}

QCheckBox *makeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The blue "<Enter>" label beside each description box, pointing at Enter as the way to save.
QLabel *hint(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<Enter>"), parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    return label;
}

// A description of 50 capitals shows whole on one line; the flags take
// their headings' width, and the list the width of its columns. A longer
// reason of leaving wraps over a row as tall as it needs.
void aciklamaSigdir(Grid *grid)
{
    // Room for the focus frame on both sides plus one pixel each; it is added to the description
    // column and twice to the row-heading allowance.
    const int kenar = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    grid->setColWidth(2, grid->fontMetrics().horizontalAdvance(QString(50, u'Ö')) + kenar);
    // Grid columns are 1-based here while resizeColumnToContents and columnWidth take 0-based
    // indices, hence c - 1.
    for (int c = 3; c <= grid->MaxCols(); ++c)
        grid->resizeColumnToContents(c - 1);
    // The minimum width is the frame on both sides, the vertical scrollbar and a row-number column
    // wide enough for "999" with margins, plus every column summed below, so the layout cannot
    // squeeze the grid narrower than its columns.
    int genislik = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid)
                   + grid->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 2 * kenar;
    for (int c = 1; c <= grid->MaxCols(); ++c)
        genislik += grid->columnWidth(c - 1);
    grid->setMinimumWidth(genislik);
}

} // namespace

// A frameless tool window that is destroyed when closed, so m_loaded and every field live only as
// long as one opening.
frm_parametreler::frm_parametreler(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_parametreler"));
    setWindowTitle(QStringLiteral("Diğer Parametreler"));
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *tabGelirGider = new QWidget;
    auto *tabDiger = new QWidget;
    SSTab1->addTab(tabGelirGider, QStringLiteral("Gelir-Gider Tanımlamaları"));
    SSTab1->addTab(tabDiger, QStringLiteral("Diğer Tanımlamalar"));

    // One code list with its entry boxes and delete button.
    auto listBlock = [this](int liste, QWidget *page) {
        // List numbers index kKodTablolari and the per-list arrays alike: list 3, for example,
        // uses boxes 6 and 7, sprParametre[3] and BtnSil[3].
        const KodTablosu &t = kKodTablolari[size_t(liste)];
        const int kod = 2 * liste, aciklama = kod + 1;
        // The code box takes at most two characters and digits only, so codes run up to 99; the
        // description box takes the length the table gives.
        txtParametre[kod] = makeBox(page, QStringLiteral("txtParametre_%1").arg(kod), 2);
        platform::widgets::filterCharacters(txtParametre[kod], [](QChar c) { return c >= u'0' && c <= u'9'; });
        txtParametre[aciklama] = makeBox(page, QStringLiteral("txtParametre_%1").arg(aciklama), t.aciklamaUzunlugu);
        const bool gelir = liste == Gelir;
        // Only the income list has the Sigorta and Vergi columns; the other grids show code and
        // description. Row 0 holds the headings, and every column is locked against editing.
        sprParametre[liste] = new Grid(0, gelir ? 4 : 2, page);
        Grid *grid = sprParametre[liste];
        grid->setObjectName(QStringLiteral("sprParametre_%1").arg(liste));
        const QStringList headings{"Kodu", "Açıklaması", "Sigorta", "Vergi"};
        for (int c = 1; c <= grid->MaxCols(); ++c) {
            grid->SetText(c, 0, headings[c - 1]);
            grid->setColLocked(c, true);
        }
        grid->setColWidth(1, 45);
        aciklamaSigdir(grid);
        BtnSil[liste] = makeButton(page, QStringLiteral("BtnSil_%1").arg(liste), QStringLiteral("Sil"));
        BtnSil[liste]->setToolTip(QStringLiteral("Seçili satırı silin"));
        // The lambda captures the list number, so each delete button removes the selected row of
        // its own grid.
        core::connectAction(BtnSil[liste], &QPushButton::clicked, this, [this, liste] { KayitSIL(liste); });

        auto *block = new QVBoxLayout;
        auto *title = new QLabel(QString::fromUtf8(t.baslik), page);
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        block->addWidget(title);
        // The radio pairs exist once, for the income list only: optSigorta 0/1 is the insurance
        // pair in XPFrame1 and 2/3 the tax pair in XPFrame2, with Evet at the even index.
        if (gelir) {
            auto *flags = new QHBoxLayout;
            XPFrame1 = new QGroupBox(QStringLiteral("SİGORTA"), page);
            XPFrame1->setObjectName(QStringLiteral("XPFrame1"));
            XPFrame2 = new QGroupBox(QStringLiteral("VERGİ"), page);
            XPFrame2->setObjectName(QStringLiteral("XPFrame2"));
            for (int i = 0; i < 4; ++i) {
                QGroupBox *frame = i < 2 ? XPFrame1 : XPFrame2;
                optSigorta[i] = new QRadioButton(i % 2 == 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır"), frame);
                optSigorta[i]->setObjectName(QStringLiteral("optSigorta_%1").arg(i));
            }
            auto *l1 = new QHBoxLayout(XPFrame1);
            l1->addWidget(optSigorta[0]);
            l1->addWidget(optSigorta[1]);
            auto *l2 = new QHBoxLayout(XPFrame2);
            l2->addWidget(optSigorta[2]);
            l2->addWidget(optSigorta[3]);
            flags->addWidget(XPFrame1);
            flags->addWidget(XPFrame2);
            block->addLayout(flags);
        }
        auto *entry = new QGridLayout;
        entry->addWidget(new QLabel(QStringLiteral("Kodu"), page), 0, 0);
        entry->addWidget(txtParametre[kod], 0, 1);
        entry->addWidget(new QLabel(QStringLiteral("Açıklama"), page), 1, 0);
        entry->addWidget(txtParametre[aciklama], 1, 1);
        entry->addWidget(hint(page), 1, 2);
        block->addLayout(entry);
        block->addWidget(grid, 1);
        block->addWidget(BtnSil[liste]);
        return block;
    };

    auto *gelirGider = new QGridLayout(tabGelirGider);
    gelirGider->addLayout(listBlock(Gelir, tabGelirGider), 0, 0);
    gelirGider->addLayout(listBlock(Gider, tabGelirGider), 0, 1);
    chkSendika = makeCheck(tabGelirGider, QStringLiteral("chkSendika"), QStringLiteral("SENDİKA Aidatı VERGİ'den MUAF olsun"));
    gelirGider->addWidget(chkSendika, 1, 1);
    auto *diger = new QHBoxLayout(tabDiger);
    diger->addLayout(listBlock(IstenAyrilma, tabDiger));
    diger->addLayout(listBlock(EksikGun, tabDiger));

    // The sibling programs' pages come from the folder that owns them.
    auto siblingPage = [this](const QString &name, const QString &title) {
        // An unregistered name gives no page, so an empty placeholder keeps the tab and a non-null
        // pointer for Form_Load. Qt::Widget removes the window flags so the page embeds in the tab
        // instead of opening on its own.
        QWidget *page = core::createScreen(name);
        if (!page)
            page = new QWidget;
        page->setWindowFlags(Qt::Widget);
        SSTab1->addTab(page, title);
        return page;
    };
    tovraPage = siblingPage(QStringLiteral("frm_parametreler_tovra"), QStringLiteral("Tovra Entegrasyonu"));
    merlaPage = siblingPage(QStringLiteral("frm_parametreler_merla"), QStringLiteral("Merla Entegrasyonu"));

    Label1_8 = new QLabel(QStringLiteral("AÇIKLAMA satırlarında ENTER tuşuna basarak kayıt yapabilirsiniz."), this);
    Label1_8->setObjectName(QStringLiteral("Label1_8"));
    Image2 = makeHelpPicture(this, QStringLiteral("Parametre"));
    BtnExit = makeButton(this, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1_8, 1);
    bottom->addWidget(Image2);
    bottom->addWidget(BtnExit);
    auto *page = new QVBoxLayout(this);
    page->addWidget(SSTab1, 1);
    page->addLayout(bottom);
    // Wide enough for the lists side by side.
    resize(std::max(ui::twips(12000), minimumSizeHint().width()), ui::twips(8000));

    // Every box gets the focus tint and this form as event filter, which routes its key presses to
    // boxKeyDown. Editing a code box clears every other box: typing in box 2 calls
    // KutulariTemizle("2"), so a description left from an earlier code is not saved under the new
    // one.
    for (int i = 0; i < 8; ++i) {
        QLineEdit *box = txtParametre[i];
        core::installFocusTint(box);
        box->installEventFilter(this);
        if (i % 2 == 0)
            core::connectAction(box, &QLineEdit::textEdited, this, [this, i] { KutulariTemizle(QString::number(i)); });
    }
    // Tab goes from each code box to its own description box.
    for (int i = 0; i < 8; i += 2)
        setTabOrder(txtParametre[i], txtParametre[i + 1]);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_parametreler::BtnExit_Click);
}

void frm_parametreler::showEvent(QShowEvent *event)
{
    // Form_Load runs only on the first show; a later show after a hide keeps the lists as they
    // are.
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_parametreler::Form_Load()
{
    // Set first, so a load that fails part way is not repeated on the next show.
    m_loaded = true;
    // Each sibling page loads itself through its own Form_Load slot when it has one; the
    // placeholder has none and is skipped.
    for (QWidget *page : {tovraPage, merlaPage})
        if (page->metaObject()->indexOfSlot("Form_Load()") >= 0)
            QMetaObject::invokeMethod(page, "Form_Load", Qt::DirectConnection); // runs as an action of its own
    SpreadDoldur();
    // The box is ticked only when the ini value is exactly "1"; any other value leaves it
    // unticked.
    chkSendika->setChecked(iniOku(kSendika, kVergi) == QLatin1String("1"));
    SSTab1->setCurrentIndex(0);
}

void frm_parametreler::SpreadDoldur()
{
    core::SetBusyCursor();
    // All grids are emptied before the database is opened, so a failed open or a caught error
    // leaves empty lists rather than stale ones.
    for (Grid *grid : sprParametre)
        grid->setMaxRows(0);
    core::Database db;
    core::Trap(QStringLiteral("SpreadDoldur"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        // Grid rows are 1-based below the heading row, so code r goes to row r + 1; the income
        // flags are stored as text and shown through Val as whole numbers.
        for (int liste = 0; liste < 4; ++liste) {
            Grid *grid = sprParametre[liste];
            const QVector<KodKaydi> codes = KodlariOku(db, liste);
            grid->setMaxRows(int(codes.size()));
            for (int r = 0; r < codes.size(); ++r) {
                grid->SetText(1, r + 1, QString::number(codes[r].TanimKodu));
                grid->SetText(2, r + 1, codes[r].TanimAciklamasi);
                if (liste == Gelir) {
                    grid->SetText(3, r + 1, QString::number(int(core::Val(codes[r].Sigorta))));
                    grid->SetText(4, r + 1, QString::number(int(core::Val(codes[r].Vergi))));
                }
            }
            // Row heights follow the descriptions that wrap inside the width set by
            // aciklamaSigdir.
            grid->resizeRowsToContents();
        }
    });
    // Closed after Trap returns, whatever happened inside it, and the cursor is restored after.
    core::CloseDatabase(db);
    core::SetDefaultCursor();
}

bool frm_parametreler::KayitVar(int kutu)
{
    // kutu is a code box (even index): its list is kutu / 2 and its description box kutu + 1. A
    // code that kodDegeri cannot turn into a number gives false, so Enter moves on to the
    // description box.
    const int liste = kutu / 2;
    const auto kod = kodDegeri(txtParametre[kutu]->text());
    if (!kod)
        return false;
    bool found = false;
    core::Database db;
    core::Trap(QStringLiteral("KayitVar"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        const auto kayit = KodBul(db, liste, *kod);
        if (!kayit)
            return;
        found = true;
        // A found code fills its description and, for the income list, sets each radio pair from
        // the stored value, "1" choosing Evet.
        txtParametre[kutu + 1]->setText(kayit->TanimAciklamasi);
        if (liste == Gelir) {
            (kayit->Sigorta == QLatin1String("1") ? optSigorta[0] : optSigorta[1])->setChecked(true);
            (kayit->Vergi == QLatin1String("1") ? optSigorta[2] : optSigorta[3])->setChecked(true);
        }
        Grid *grid = sprParametre[liste];
        // The box text is matched against column 1 as text; the matching row is scrolled into view
        // and made active, so the delete button acts on it.
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            if (grid->GetText(1, row) == txtParametre[kutu]->text()) {
                grid->ShowCell(1, row);
                grid->SetActiveCell(1, row);
                break;
            }
        }
    });
    core::CloseDatabase(db);
    return found;
}

void frm_parametreler::KayitOlustur(int kutu)
{
    // Checked first: without the write right nothing is validated or stored.
    if (!core::CheckYazmaHakki())
        return;
    // kutu here is a description box (odd index), so kutu - 1 is its code box; Enter in box 5, for
    // example, stores into list 2 from boxes 4 and 5.
    const int liste = kutu / 2;
    QLineEdit *kodKutusu = txtParametre[kutu - 1];
    QLineEdit *aciklama = txtParametre[kutu];
    if (kodKutusu->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("KODU boş geçemezsiniz."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    if (aciklama->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("AÇIKLAMA boş olamaz."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        return;
    }
    const auto kod = kodDegeri(kodKutusu->text());
    // A code that passed the empty check but does not parse ends here without a message.
    if (!kod)
        return;
    core::Database db;
    std::optional<KodKaydi> kayitli;
    const bool done = core::Trap(QStringLiteral("KayitOlustur"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        KodKaydi kayit;
        kayit.TanimKodu = *kod;
        kayit.TanimAciklamasi = aciklama->text();
        // Only income records carry the flags, each "1" when its Evet button is checked and "0"
        // otherwise.
        if (liste == Gelir) {
            kayit.Sigorta = optSigorta[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            kayit.Vergi = optSigorta[2]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        }
        // When KodEkle refuses, the stored record with that code is looked up; finding one means
        // the code already exists, and its description goes into the message below.
        if (!KodEkle(db, liste, kayit))
            kayitli = KodBul(db, liste, kayit.TanimKodu);
    });
    core::CloseDatabase(db);
    // done is false when Trap caught a failure; grids and boxes are then left as they are.
    if (!done)
        return;
    if (kayitli) {
        // A stored code is never changed here: the boxes stay for another code.
        ui::MsgBox(QStringLiteral("%1 kodu %2 tanımlarında \"%3\" olarak kayıtlıdır.\r\n"
                                  "Aynı kod ikinci kez kaydedilemez; değiştirmek için önce kaydı siliniz.")
                       .arg(QString::number(kayitli->TanimKodu), QString::fromUtf8(kKodTablolari[size_t(liste)].tur),
                            kayitli->TanimAciklamasi.trimmed()),
                   ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        return;
    }
    // Success reloads every grid and clears all eight boxes.
    SpreadDoldur();
    KutulariTemizle(QString());
}

void frm_parametreler::KayitSIL(int liste)
{
    Grid *grid = sprParametre[liste];
    const int row = grid->ActiveRow();
    const QString kodText = grid->GetText(1, row).trimmed();
    // Without a chosen row there is nothing to delete.
    if (row < 1 || kodText.isEmpty())
        return;
    // The question names the list's kind and the row's description; vbDefaultButton2 makes No the
    // default, so a stray Enter does not delete.
    const QString question = QString::fromUtf8(kKodTablolari[size_t(liste)].tur) + QStringLiteral(" tanımlarından ")
                             + grid->GetText(2, row) + QStringLiteral(" kaydını SİLMEK mi istiyorsunuz ?");
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT")) != ui::vbYes)
        return;
    // The write right is asked only after the user confirms.
    if (!core::CheckYazmaHakki())
        return;
    // The code comes from the grid text, which SpreadDoldur wrote with QString::number, so it
    // parses back to the stored number.
    const int kod = kodText.toInt();
    core::Database db;
    const bool done = core::Trap(QStringLiteral("KayitSIL"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        KodSil(db, liste, kod);
    });
    core::CloseDatabase(db);
    if (!done)
        return;
    SpreadDoldur();
    KutulariTemizle(QString());
}

void frm_parametreler::KutulariTemizle(const QString &kutu)
{
    // A blank argument clears all eight boxes; otherwise the box whose index the text gives is
    // kept, parsed with Val: "4" keeps box 4 and clears the other seven.
    const bool all = kutu.trimmed().isEmpty();
    const int keep = all ? -1 : int(core::Val(kutu));
    for (int i = 0; i < 8; ++i)
        if (i != keep)
            txtParametre[i]->clear();
}

bool frm_parametreler::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        // Only key presses on the eight entry boxes are handled here; every other event goes to
        // the base filter.
        if (event->type() == QEvent::KeyPress) {
            for (int i = 0; i < 8; ++i)
                if (watched == txtParametre[i])
                    return boxKeyDown(i, keys::keyCode(static_cast<QKeyEvent *>(event)));
        }
        return QWidget::eventFilter(watched, event);
    });
}

bool frm_parametreler::boxKeyDown(int kutu, int keyCode)
{
    // Keys other than Return are passed to EnterAsTab, and false lets the box still receive them.
    if (keyCode != keys::vbKeyReturn) {
        core::EnterAsTab(keyCode, txtParametre[kutu]);
        return false;
    }
    // Return in a description box saves the pair and puts focus back on its code box for the next
    // entry; Return in a code box looks the code up and, when it is not found, moves on as Tab
    // does. Returning true swallows the Return either way.
    if (kutu % 2 == 1) {
        KayitOlustur(kutu);
        txtParametre[kutu - 1]->setFocus();
    } else if (!KayitVar(kutu)) {
        core::EnterAsTab(keyCode, txtParametre[kutu]);
    }
    return true;
}

void frm_parametreler::BtnExit_Click()
{
    // Comparing with the stored value means the write right is asked only when the switch changed;
    // if the right is refused the stored value stays and the screen still closes.
    const bool ticked = chkSendika->isChecked();
    const bool wasOn = iniOku(kSendika, kVergi) == QLatin1String("1");
    // A change of the switch changes payroll results: only with the write right.
    if (ticked == wasOn || core::CheckYazmaHakki())
        core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), kSendika, kVergi,
                        ticked ? QStringLiteral("1") : QStringLiteral("0"));
    core::CloseChildForm();
    close();
}

} // namespace parameters
