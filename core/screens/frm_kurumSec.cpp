/*
 * Runs the modal dialog for choosing an institution, with two stacked panels. One panel lists the
 * institutions read from the ini file and has a name search; the other creates a new institution.
 * Each show refills the list and reselects the institution that the file remembers as active.
 * Choosing runs the takeover, data check and opening steps for the chosen number, and only then
 * makes it active, writes it to the ini file and accepts. Creating adds an entry, makes it active
 * and returns to the refilled list. The dialog cannot be rejected or closed; Escape on the choose
 * button ends the program.
 */
#include "core/screens/frm_kurumSec.h"

#include "core/ui/actions.h"
#include "core/ui/screen_parts.h"

#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"
#include "core/ui/grid_utils.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/ui/keyboard.h"
#include "core/model/login_state.h"
#include "core/base/numbers.h"
#include "core/model/startup_values.h"
#include "core/base/text_utils.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"
#include "platform/widgets/character_limit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace core {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {


// Creates a bold radio button whose caption colour is set through the WindowText role; the two
// panel options are made this way.
QRadioButton *makeOption(QWidget *parent, const QString &name, const QString &caption, unsigned int bgr)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    QFont f = o->font();
    f.setBold(true);
    o->setFont(f);
    QPalette p = o->palette();
    p.setColor(QPalette::WindowText, ui::vbColor(bgr));
    o->setPalette(p);
    return o;
}

// Sets a background role together with its matching foreground: Base pairs with Text for boxes,
// and any other role pairs with WindowText. Auto-fill is turned on so that a label's Window colour
// is actually painted.
void setColors(QWidget *w, QPalette::ColorRole back, unsigned int backBgr, unsigned int foreBgr)
{
    QPalette p = w->palette();
    p.setColor(back, ui::vbColor(backBgr));
    p.setColor(back == QPalette::Base ? QPalette::Text : QPalette::WindowText, ui::vbColor(foreBgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// These names are passed to IniOkuYaz when the chosen institution is stored as the active one.
const QString kIniKurum = QStringLiteral("Kurum");
const QString kAktif = QStringLiteral("AKTİF");

} // namespace

// Row 0 of the grid holds the headings, as the SetText calls with row 0 show, so data rows start
// at 1.
frm_kurumSec::frm_kurumSec(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm_kurumSec"));
    setWindowTitle(QStringLiteral("Kurum Seçimi"));
    setModal(true);

    auto *stack = new QStackedLayout(this);

    frm1 = new QFrame(this);
    frm1->setObjectName(QStringLiteral("frm1"));
    auto *list = new QVBoxLayout(frm1);
    XPOption1[0] = makeOption(frm1, QStringLiteral("XPOption1_0"), QStringLiteral("Kurum Seç"), 0x000080);
    XPOption1[1] = makeOption(frm1, QStringLiteral("XPOption1_1"), QStringLiteral("Yeni Kurum Aç"), 0x800000);
    XPOption1[0]->setChecked(true);
    spRX = new platform::grid::Grid(0, 2, frm1);
    spRX->setObjectName(QStringLiteral("spRX"));
    spRX->SetText(1, 0, QStringLiteral("Kurum No"));
    spRX->SetText(2, 0, QStringLiteral("Kurum Adı"));
    spRX->setColLocked(1, true);
    spRX->setColLocked(2, true);
    spRX->setColWidth(1, std::max(ui::twips(900), spRX->horizontalHeader()->sectionSizeHint(0))); // its heading shows
    spRX->horizontalHeader()->setStretchLastSection(true);
    spRX->setSelectionBehavior(QAbstractItemView::SelectRows);
    spRX->setSelectionMode(QAbstractItemView::SingleSelection);
    XPText2 = new QLineEdit(frm1);
    XPText2->setObjectName(QStringLiteral("XPText2"));
    btn_Sec = makeButton(frm1, QStringLiteral("btn_Sec"), QStringLiteral("Kurum Seç"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(XPText2, 1);
    searchRow->addWidget(btn_Sec);
    list->addWidget(XPOption1[0]);
    list->addWidget(spRX, 1);
    list->addLayout(searchRow);
    list->addWidget(XPOption1[1]);

    frm2 = new QFrame(this);
    frm2->setObjectName(QStringLiteral("frm2"));
    auto *create = new QGridLayout(frm2);
    Label2 = new QLabel(QStringLiteral("YENİ KURUM OLUŞTURMA"), frm2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    setColors(Label2, QPalette::Window, 0x800000, 0xC0FFFF);
    XPText1 = new QLineEdit(frm2);
    XPText1->setObjectName(QStringLiteral("XPText1"));
    XPText1->setReadOnly(true);
    setColors(XPText1, QPalette::Base, 0xC0FFFF, 0x000000);
    xpKurum = new QLineEdit(frm2);
    xpKurum->setObjectName(QStringLiteral("xpKurum"));
    // The new institution name is held to 50 characters while it is typed.
    platform::widgets::limitCharacters(xpKurum, 50);
    XPButton1 = makeButton(frm2, QStringLiteral("XPButton1"), QStringLiteral("Kaydet"));
    XPButton2 = makeButton(frm2, QStringLiteral("XPButton2"), QStringLiteral("Vazgeç"));
    create->addWidget(Label2, 0, 0, 1, 2);
    create->addWidget(new QLabel(QStringLiteral("Kurum No"), frm2), 1, 0);
    create->addWidget(XPText1, 1, 1);
    create->addWidget(new QLabel(QStringLiteral("Kurum Adı"), frm2), 2, 0);
    create->addWidget(xpKurum, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(XPButton2);
    buttons->addWidget(XPButton1);
    create->addLayout(buttons, 3, 0, 1, 2);
    create->setRowStretch(4, 1);

    stack->addWidget(frm1);
    stack->addWidget(frm2);

    btn_Sec->installEventFilter(this);
    for (QWidget *field : {static_cast<QWidget *>(XPText2), static_cast<QWidget *>(xpKurum)})
        installEnterAsTab(field);

    core::connectAction(XPText2, &QLineEdit::textChanged, this, &frm_kurumSec::XPText2_Change);
    core::connectAction(btn_Sec, &QPushButton::clicked, this, &frm_kurumSec::btn_Sec_Click);
    core::connectAction(XPOption1[0], &QRadioButton::clicked, this, [this] { XPOption1_Click(0); });
    core::connectAction(XPOption1[1], &QRadioButton::clicked, this, [this] { XPOption1_Click(1); });
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_kurumSec::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_kurumSec::XPButton2_Click);

    setFixedSize(ui::twips(5280), ui::twips(4305));
    // Form_Load runs once, in the constructor; the list itself is filled on each show by
    // Form_Activate.
    Form_Load();
}

void frm_kurumSec::Form_Load()
{
    xpKurum->clear();
    CenterForm(this);
    showListPanel();
}

void frm_kurumSec::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        Form_Activate();
    });
}

// Refilling on every show keeps the list in step with the ini file. Focus goes to btn_Sec only if
// the list panel is still shown, because ListeDoldur switches to the creation panel when the file
// is missing.
void frm_kurumSec::Form_Activate()
{
    TrapSilently([this] {
        ListeDoldur();
        if (!frm1->isHidden())
            btn_Sec->setFocus();
    });
}

// The grid is emptied first, so a failed read leaves it empty rather than stale. Rows follow the
// file's order. The first entry whose number equals the file's active number becomes current and
// is scrolled into view; for example, with entries 3, 5 and 7 and active 5, row 2 is chosen. When
// nothing matches, remembered stays 0 and the selection is left to the grid.
void frm_kurumSec::ListeDoldur()
{
    KurumIni ini;
    const bool read = Trap(QStringLiteral("ListeDoldur"), [&] {
        spRX->setMaxRows(0);
        ini = KurumIniOku();
        // When there is no file, the user is told about data folders that have no list, and the
        // creation panel opens at once.
        if (!ini.dosyaVar) {
            tellUnlistedData();
            XPOption1[1]->setChecked(true);
            XPOption1_Click(1);
            return;
        }
        // The file is read at once: the list is filled at once.
        spRX->setMaxRows(int(ini.kurumlar.size()));
        int remembered = 0;
        for (int i = 0; i < ini.kurumlar.size(); ++i) {
            const Kurum &k = ini.kurumlar.at(i);
            spRX->SetText(1, i + 1, k.NoMetni);
            spRX->SetText(2, i + 1, k.AdMetni);
            if (k.No == ini.aktif && remembered == 0)
                remembered = i + 1;
        }
        if (remembered > 0) {
            spRX->SetActiveCell(1, remembered);
            spRX->ShowCell(1, remembered);
        }
    });
    // The warnings about passed-over lines and the empty-list notice run only when the file was
    // read and exists. A missing file has already been reported inside the Trap.
    if (!read || !ini.dosyaVar)
        return;
    tellPassedOverLines(ini.uyarilar);
    if (spRX->MaxRows() == 0)
        tellUnlistedData();
}

// This is called on every refill, so without the flag each show would repeat the same warning.
void frm_kurumSec::tellPassedOverLines(const QStringList &lines)
{
    // Told once while the screen is open.
    if (lines.isEmpty() || m_toldPassedOver)
        return;
    m_toldPassedOver = true;
    ui::MsgBox(KurumIniUyariMetni(lines), ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

// Warns only when data folders exist while the list is empty. If the folder search fails or finds
// nothing, no message is shown.
void frm_kurumSec::tellUnlistedData()
{
    QStringList folders;
    TrapSilently([&] { folders = KurumDataKlasorleri(); });
    if (folders.isEmpty())
        return;
    ui::MsgBox(QStringLiteral("Kurum listesi boş, ancak aşağıdaki klasörlerde kurum dataları bulunuyor:\r\n\r\n")
                   + folders.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\n\r\nKurum.ini dosyası silinmiş veya bozulmuş olabilir. Yeni kurum açmadan önce "
                                    "lütfen sistem yöneticisi ile görüşünüz."),
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

// Makes current the first row whose name begins with the typed text, comparing both in upper case
// through TrUpper. For example, typing "ab" matches a name starting "ABC". An empty text matches
// row 1, since left(0) is empty. With no match, the current row stays where it was.
void frm_kurumSec::XPText2_Change()
{
    const QString typed = TrUpper(XPText2->text());
    for (int row = 1; row <= spRX->MaxRows(); ++row) {
        if (TrUpper(spRX->GetText(2, row).left(typed.size())) == typed) {
            spRX->SetActiveCell(1, row);
            return;
        }
    }
}

// With no current row, row 1 is used. The takeover, data and open steps run only for a positive
// number. Any early return leaves AktifKurumNo unchanged. Whether the dialog accepts is decided
// after the Trap from AktifKurumNo, so it still closes when an earlier institution is active.
void frm_kurumSec::btn_Sec_Click()
{
    if (spRX->MaxRows() == 0) {
        ui::MsgBox(QStringLiteral("Yeni bir kurum oluşturun."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        return;
    }
    Trap(QStringLiteral("Kurum Seç"), [this] {
        const int row = spRX->ActiveRow() > 0 ? spRX->ActiveRow() : 1;
        const int n = KurumNoOf(GetSprTxt(spRX, row, 1));
        // An earlier program's file that is not taken over (declined, or
        // refused with its reason) leaves the institution unchosen: the one
        // before stays active. Chosen again, it is asked about again.
        if (n > 0 && !TakeOverJetDatabases(jetDatabasesOf({dbPersonel}, n), true))
            return;
        // Data in any state other than Present goes through DataKontrolEt for this number before
        // the database is opened.
        if (n > 0 && kurumDataState(n) != KurumDataState::Present) {
            DataKontrolEt(QString(), n);
            if (!fs::isFile(personelDbPath(n)))
                return; // the program is ending
        }
        // Opened as the program will work on it before it becomes the
        // active one: a file that cannot be brought to this version or
        // written is refused with its reason, the one before stays active.
        // A damaged file is named once it is chosen (KurumDataKontrol).
        if (n > 0) {
            // Errors that are not damage stop the choice, showing the error text followed by the
            // number. Damage errors are let through.
            try {
                openKurumDatabase(n, KurumAcilisi::Yazma).close();
            } catch (const platform::Error &e) {
                if (!platform::db::isDamage(e.number())) {
                    ui::MsgBox(e.description() + QStringLiteral("\r\n\r\n") + QString::number(n)
                                   + QStringLiteral(" numaralı kurum seçilmedi."),
                               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
                    return;
                }
            }
        }
        // The value is narrowed to qint16. From here on the choice stands, even if a later step
        // fails.
        core::data().AktifKurumNo = qint16(n);
        // The choice holds also when it cannot be kept for the next start.
        Trap(QStringLiteral("IniOkuYaz"),
             [n] { IniOkuYaz(QStringLiteral("YAZ"), KurumIniPath(), kAktif, kIniKurum, QString::number(n)); });
        DataKontrolEt();
        if (!fs::isFile(personelDbPath(n)))
            return; // the program is ending
        // For number 5, for example, the text is "Çalışılan Kurum : (5) " followed by the name
        // that KurumAdiOku reads for 5.
        institution().KurumLabelText =
            QStringLiteral("Çalışılan Kurum : (") + QString::number(n) + QStringLiteral(") ") + KurumAdiOku(QString::number(n));
        if (KurumDataKontrol())
            YeniAlanEKLE();
    });
    // Accepts whenever some institution is active, whether it was just chosen or kept from before.
    if (core::data().AktifKurumNo > 0)
        accept();
}

// Writes today's date in the short regional form under a key ending in the institution number,
// such as YENIALANEKLE5, and then opens the personnel database.
void frm_kurumSec::YeniAlanEKLE()
{
    const QString n = QString::number(core::data().AktifKurumNo);
    // A date nothing reads: one that cannot be written is let go.
    TrapSilently([&] {
        IniOkuYaz(QStringLiteral("YAZ"), KurumIniPath(), QStringLiteral("YENIALANEKLE") + n, QStringLiteral("GUN2"),
                  fs::today().toString(regional().shortDate));
    });
    // The columns the earlier program added here come with the model's
    // schema steps, run when the database is opened.
    Trap(QStringLiteral("YeniAlanEKLE"), [] { openDatabase(dbPersonel); });
}

// Only the create option acts here. The list option sits on the list panel, so it can only be
// clicked while that panel is already shown.
void frm_kurumSec::XPOption1_Click(int index)
{
    if (index == 1)
        openCreationPanel();
}

// Shows the number the new institution will get; if YeniKurumNo fails, the box keeps its earlier
// text. The name box is cleared each time the panel opens.
void frm_kurumSec::openCreationPanel()
{
    Trap(QStringLiteral("SonKurumBul"), [this] { XPText1->setText(QString::number(YeniKurumNo())); });
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(frm2);
    xpKurum->clear();
    xpKurum->setFocus();
}

void frm_kurumSec::showListPanel()
{
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(frm1);
}

// The name is checked before anything is written. KurumEkle returns the new number, which becomes
// active at once. The list is then refilled so the new entry appears, and the list panel comes
// back. The dialog stays open, and the choice is still confirmed with btn_Sec.
void frm_kurumSec::XPButton1_Click()
{
    const QString name = xpKurum->text();
    if (!IsValidKurumAdi(name)) {
        ui::MsgBox(QStringLiteral("Kurum adı boş olamaz ve [ ] = işaretlerini içeremez."),
                   ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        xpKurum->setFocus();
        return;
    }
    int n = 0;
    if (!Trap(QStringLiteral("SonKurumBul"), [&] { n = KurumEkle(name); }))
        return;
    XPText1->setText(QString::number(n));
    core::data().AktifKurumNo = qint16(n);
    DataKontrolEt();
    ListeDoldur();
    XPButton2_Click();
}

// The list option is checked again so the radio buttons match the panel shown. This handles Vazgeç
// and also runs after a save.
void frm_kurumSec::XPButton2_Click()
{
    XPOption1[0]->setChecked(true);
    showListPanel();
}

// The body is empty, so QDialog::reject is never reached and the dialog stays open.
void frm_kurumSec::reject()
{
    // Not dismissed without a choice: Esc on "Kurum Seç" ends the program.
}

// Ignoring the event keeps the window open when the window system asks it to close.
void frm_kurumSec::closeEvent(QCloseEvent *event)
{
    core::RunAction(this, [event] { event->ignore(); });
}

// Enter on btn_Sec makes the choice directly. Escape there ends the program, which is the only way
// out of the dialog without a choice.
bool frm_kurumSec::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        if (watched == btn_Sec && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                btn_Sec_Click();
                return true;
            }
            if (key == Qt::Key_Escape) {
                ExitProgram();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}

} // namespace core
