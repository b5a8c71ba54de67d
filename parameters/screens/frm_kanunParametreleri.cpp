/*
 * Builds and runs the law-parameter screen: validity dates on the left, the amount, rate,
 * working-hour and base-choice boxes of the chosen date's set in the middle, and its tax brackets
 * and communiqué option on the right. Choosing a date goes through tarihSecildi and setiBirak,
 * which guard the unsaved edits tracked in m_degisti, before TarihOku and MatrahlariOku fill the
 * boxes from the data database. Saving gathers the screen with ekrandakiSet, checks it with
 * degerlerSigiyor and the bracket count, and stores it through AyrintiKaydet. Yukleniyor is held
 * true while Form_Load fills the screen and while a refused check-box change is undone, so those
 * writes neither mark the set changed nor reach the ini file.
 */
#include "parameters/screens/frm_kanunParametreleri.h"

#include "parameters/model/law_parameters.h"
#include "parameters/model/remote_update.h"
#include "parameters/screens/parts.h"

#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/model/file_helpers.h"
#include "core/ui/grid_utils.h"
#include "core/model/ini_store.h"
#include "core/ui/keyboard.h"
#include "core/model/remote_server.h"
#include "core/model/rights.h"
#include "core/model/version_check.h"
#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"
#include "core/ui/shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace parameters {

namespace ui = platform::ui;
namespace keys = platform::grid;
using platform::grid::Grid;

namespace {

// The table row's title is held as UTF-8 bytes and converted here.
QString baslik(const KanunParametresi &p) { return QString::fromUtf8(p.baslik); }

// The name of a box in a refusal: the disability boxes carry only their
// degree beside them.
QString kutuAdi(const KanunParametresi &p)
{
    // The prefix ends in a space so that the degree title follows it as a separate word.
    return p.yer == Yer::Sakatlik ? QStringLiteral("Sakatlık İndirimi ") + baslik(p) : baslik(p);
}

// The name of a bracket cell: its column's heading and its row.
QString matrahKutusu(int col, int row)
{
    // Column 1 is the bracket limit and any other column is the rate. For example, (2, 3) gives
    // "Oranı, 3. satır". Rows are counted from 1, as the grid shows them.
    return (col == 1 ? QStringLiteral("Vergi Matrahı") : QStringLiteral("Oranı")) + QStringLiteral(", %1. satır").arg(row);
}

// The label is parented to the given widget, so it is freed with that widget.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // A caption row keeps its height; the rows stay together under it.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// A sunken horizontal rule, used between the right column's sections and above the bottom buttons.
QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Wide enough for the largest amount a cell takes, so that three of them fit
// side by side.
void fitWidestAmount(Grid *cell)
{
    // The focus-frame margin plus one pixel, taken once on each side of the text.
    const int textMargin = 2 * (cell->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell) + 1);
    // Measured with the cell's own font, so the width follows the font that is in effect when the
    // screen is built.
    const int widest = cell->fontMetrics().horizontalAdvance(QStringLiteral("99999999,99"));
    // Adds the frame on both sides. This sets only a minimum, so the layout's stretch may widen
    // the cell further.
    cell->setMinimumWidth(widest + textMargin + 2 * cell->frameWidth());
}

// The refusal of a value that does not fit where it is stored.
void sigmiyor(const QString &kutu, const QString &deger, const QString &alir)
{
    // The three arguments fill in the box name, the refused text as it stands, and what the box
    // accepts. The message also says that nothing was saved.
    ui::MsgBox(QStringLiteral("\"%1\" kutusundaki \"%2\" değeri saklanamaz: bu kutuya %3 girilebilir. Parametreler "
                              "kaydedilmedi.")
                   .arg(kutu, deger, alir),
               ui::vbCritical, QStringLiteral("DİKKAT"));
}

QString tutarAraligi()
{
    // The amount limit is written with thousands grouping and two decimals, the way amounts are
    // shown.
    return QStringLiteral("0 ile %1 arasında bir tutar")
        .arg(core::Format(kParametreTutarSiniri, QStringLiteral("#,###.00")));
}

// The rate limit is written with core::CStr, without grouping.
QString oranAraligi() { return QStringLiteral("0 ile %1 arasında bir oran").arg(core::CStr(kParametreOranSiniri)); }

} // namespace

// Builds every widget and layout, fixes the Enter/Tab walk, and wires up change tracking and the
// actions. Nothing is read from storage here; Form_Load runs on the first show.
frm_kanunParametreleri::frm_kanunParametreleri(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_kanunParametreleri"));
    setWindowTitle(QStringLiteral("Kanun Parametreleri"));
    // Once closeEvent accepts a close, the form and all its children are deleted, so no pointer to
    // the form may outlive it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(14520), ui::twips(8880));

    // Validity dates.
    fraTarihler = new QGroupBox(QStringLiteral("Geçerlilik Tarihi"), this);
    fraTarihler->setObjectName(QStringLiteral("fraTarihler"));
    XPButton3 = makeButton(fraTarihler, QStringLiteral("XPButton3"), QStringLiteral("Yeni Tarih"));
    // One column and no rows yet; rows are added as TarihleriGetir reads the dates.
    sprTarihler = new Grid(0, 1, fraTarihler);
    sprTarihler->setObjectName(QStringLiteral("sprTarihler"));
    core::makeDateColumn(sprTarihler);
    // Row 0 is the heading row; data rows start at 1 throughout this screen.
    sprTarihler->SetText(1, 0, QStringLiteral("Tarih"));
    sprTarihler->setColWidth(1, 100);
    sprTarihler->horizontalHeader()->setStretchLastSection(true);
    XPButton5 = makeButton(fraTarihler, QStringLiteral("XPButton5"), QStringLiteral("Tarih Sil"));
    {
        // The delete button gets red text to set it apart from the add button above it.
        QPalette p = XPButton5->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        XPButton5->setPalette(p);
    }
    auto *dates = new QVBoxLayout(fraTarihler);
    dates->addWidget(XPButton3);
    dates->addWidget(sprTarihler, 1);
    dates->addWidget(XPButton5);

    // A value typed beyond a cell's limits is refused there by the cell's
    // name; what the program writes is checked again on saving.
    for (std::size_t i = 0; i < sprDoubleS.size(); ++i)
        sprDoubleS[i] = makeNumberCell(this, QStringLiteral("sprDoubleS_%1").arg(i), kTutarUstSinir);
    // Amount cells are limited to kTutarUstSinir and rate cells to kParametreOranSiniri.
    for (std::size_t i = 0; i < sprSingleS.size(); ++i)
        sprSingleS[i] = makeNumberCell(this, QStringLiteral("sprSingleS_%1").arg(i), kParametreOranSiniri);
    for (const KanunParametresi &p : kKanunParametreleri)
        core::nameRefusedNumbers(kutusu(p), kutuAdi(p));
    // Hours use a whole-number text box rather than a grid cell. Its changes are tracked through
    // textEdited, and it is read through tamSaat when saving.
    txtCalismaSaati = makeWholeNumberBox(this, QStringLiteral("txtCalismaSaati"), 2);
    txtCalismaSaati->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The boxes of the parameters stand in table order at their places;
    // Enter walks them in the order they stand.
    QList<QWidget *> boxOrder;
    // Adds one form row for each table entry at the given place, in table order, and appends its
    // box to boxOrder so that Enter follows the same order. A place with no entries adds nothing.
    auto rowsAt = [this, &boxOrder](QFormLayout *form, Yer yer) {
        for (const KanunParametresi &p : kKanunParametreleri)
            if (p.yer == yer) {
                form->addRow(baslik(p), kutusu(p));
                boxOrder << kutusu(p);
            }
    };

    // Amounts.
    auto *amounts = new QFormLayout;
    amounts->addRow(heading(QStringLiteral("SSK Ücret Bilgileri"), this));
    rowsAt(amounts, Yer::SskUcret);
    amounts->addRow(heading(QStringLiteral("İlave Bilgiler"), this));
    rowsAt(amounts, Yer::Ilave);
    // The disability cells take the column's whole width, under their
    // caption.
    auto *disability = new QHBoxLayout;
    // The disability boxes share one row, each with its label and an equal stretch.
    for (const KanunParametresi &p : kKanunParametreleri) {
        if (p.yer != Yer::Sakatlik)
            continue;
        disability->addWidget(new QLabel(baslik(p), this));
        disability->addWidget(kutusu(p), 1);
        fitWidestAmount(kutusu(p));
        boxOrder << kutusu(p);
    }
    auto *disabilityCaption = new QLabel(QStringLiteral("Sakatlık İndirimi"), this);
    disabilityCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    amounts->addRow(disabilityCaption);
    amounts->addRow(disability);
    // The hours box sits between the entries placed at SaatOncesi and those at SaatSonrasi, so the
    // table's places decide where it appears.
    rowsAt(amounts, Yer::SaatOncesi);
    amounts->addRow(QStringLiteral("Günlük Çalışma Saati"), txtCalismaSaati);
    boxOrder << txtCalismaSaati;
    rowsAt(amounts, Yer::SaatSonrasi);

    // Rates and the base choice.
    auto *rates = new QFormLayout;
    rates->addRow(heading(QStringLiteral("Oranlar"), this));
    rowsAt(rates, Yer::Oranlar);
    // Both radio buttons are children of this widget and auto-exclusive, so checking one unchecks
    // the other.
    optSSK = new QRadioButton(QStringLiteral("SSK Tabanı"), this);
    optSSK->setObjectName(QStringLiteral("optSSK"));
    optAsgari = new QRadioButton(QStringLiteral("Asgari Tabanı"), this);
    optAsgari->setObjectName(QStringLiteral("optAsgari"));
    auto *base = new QHBoxLayout;
    base->addWidget(optSSK);
    base->addWidget(optAsgari);
    rates->addRow(QStringLiteral("SSK Tabanı"), base);
    // Both base options join the Enter/Tab walk after the rates.
    boxOrder << optSSK << optAsgari;

    // Tax brackets.
    sprMatrahlar = new Grid(0, 2, this);
    sprMatrahlar->setObjectName(QStringLiteral("sprMatrahlar"));
    // Headings first: a number column takes what is written to it as a number.
    sprMatrahlar->SetText(1, 0, QStringLiteral("Vergi Matrahı"));
    sprMatrahlar->SetText(2, 0, QStringLiteral("Oranı"));
    // A top bracket stands above any base: its limit may have more digits
    // than an amount cell takes.
    sprMatrahlar->setNumberColumn(1, 2, 0, kParametreTutarSiniri);
    // The rate column takes values up to kParametreOranSiniri; anything beyond that is refused in
    // the cell.
    sprMatrahlar->setNumberColumn(2, 2, 0, kParametreOranSiniri);
    // matrahKutusu is passed as a namer taking (column, row), so a refusal names the cell's
    // heading and row.
    core::nameRefusedNumbers(sprMatrahlar, matrahKutusu);
    sprMatrahlar->setColWidth(1, 120);
    sprMatrahlar->setColWidth(2, 60);
    sprMatrahlar->horizontalHeader()->setStretchLastSection(true);
    XPButton4 = makeButton(this, QStringLiteral("XPButton4"), QStringLiteral("Yeni Matrah Gir"));

    fraTeblig = new QGroupBox(QStringLiteral("GELİR VERGİSİ GENEL TEBLİĞİ "), this);
    fraTeblig->setObjectName(QStringLiteral("fraTeblig"));
    auto *teblig = new QVBoxLayout(fraTeblig);
    chkTeblig = new QCheckBox(QStringLiteral("AGİ ile telafi sınırı"), fraTeblig);
    chkTeblig->setObjectName(QStringLiteral("chkTeblig"));
    QFont bold = chkTeblig->font();
    bold.setBold(true);
    chkTeblig->setFont(bold);
    QPalette darkRed = chkTeblig->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    chkTeblig->setPalette(darkRed);
    // It stays in sprDoubleS, so it gets the key handler and change tracking of the loops below,
    // just like any other amount box.
    sprDoubleS[kTebligKutusu]->setParent(fraTeblig);
    core::nameRefusedNumbers(sprDoubleS[kTebligKutusu], chkTeblig->text());
    btnTeblig = makeButton(fraTeblig, QStringLiteral("btnTeblig"), QStringLiteral("Tebliği Görüntüle"));
    teblig->addWidget(chkTeblig);
    teblig->addWidget(sprDoubleS[kTebligKutusu]);
    teblig->addWidget(btnTeblig);

    auto *right = new QVBoxLayout;
    right->addLayout(rates);
    right->addWidget(separator(this));
    right->addWidget(heading(QStringLiteral("Vergi Matrah ve Oranları"), this));
    right->addWidget(sprMatrahlar, 1);
    right->addWidget(XPButton4);
    right->addWidget(separator(this));
    right->addWidget(fraTeblig);
    // The communiqué's box is the amount array's but stands in its frame.
    boxOrder << sprMatrahlar << XPButton4 << chkTeblig << sprDoubleS[kTebligKutusu] << btnTeblig;
    // core::tabOrder receives the boxes in the order collected above, from the amounts column
    // through to the communiqué frame.
    core::tabOrder(boxOrder);

    Image2 = makeHelpPicture(this, QStringLiteral("Kanunlar"));
    XPButton6 = makeButton(this, QStringLiteral("XPButton6"), QStringLiteral("Güncelle"));
    XPButton1 = makeButton(this, QStringLiteral("XPButton1"), QStringLiteral("Kaydet"));
    XPButton2 = makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));

    // The two value columns share the spare width equally, while the date frame keeps its own
    // width.
    auto *columns = new QHBoxLayout;
    columns->addWidget(fraTarihler);
    columns->addLayout(amounts, 1);
    columns->addLayout(right, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("Kanun Parametreleri"), this));
    top->addStretch();
    top->addWidget(Image2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(XPButton6);
    bottom->addStretch();
    bottom->addWidget(XPButton1);
    bottom->addWidget(XPButton2);
    auto *page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(columns, 1);
    page->addWidget(separator(this));
    page->addLayout(bottom);

    // Amount and rate cells share valueCellKeyDown: Delete empties the cell, and every key is then
    // handed to core::EnterAsTab.
    for (Grid *cell : sprDoubleS)
        core::connectAction(cell, &Grid::KeyDown, this, [this, cell](int code, int) { valueCellKeyDown(cell, code); });
    for (Grid *cell : sprSingleS)
        core::connectAction(cell, &Grid::KeyDown, this, [this, cell](int code, int) { valueCellKeyDown(cell, code); });
    // Being a QLineEdit, the hours box gets its focus tint and Enter-as-Tab from core helpers
    // instead of from valueCellKeyDown.
    core::installFocusTint(txtCalismaSaati);
    core::installEnterAsTab(txtCalismaSaati);

    // What the clerk changes in the set shown, until it is saved or left.
    const auto degisti = [this] {
        if (!Yukleniyor)
            m_degisti = true;
    };
    for (Grid *cell : sprDoubleS)
        core::connectAction(cell, &Grid::Change, this, degisti);
    for (Grid *cell : sprSingleS)
        core::connectAction(cell, &Grid::Change, this, degisti);
    core::connectAction(sprMatrahlar, &Grid::Change, this, degisti);
    core::connectAction(sprTarihler, &Grid::Change, this, degisti);
    // Qt raises textEdited only for the user's typing, not for setText, and clicked only for the
    // user's clicks, not for setChecked. So loading a set does not count as a change in these two
    // widgets.
    core::connectAction(txtCalismaSaati, &QLineEdit::textEdited, this, degisti);
    core::connectAction(optSSK, &QRadioButton::clicked, this, degisti);
    core::connectAction(optAsgari, &QRadioButton::clicked, this, degisti);

    // A click on the date list shows that row's set.
    core::connectAction(sprTarihler, &Grid::Click, this, [this](int, int row) { tarihSecildi(row); });
    core::connectAction(sprTarihler, &Grid::KeyUp, this, [this](int code, int) {
        // Only the Up and Down arrows pick a row, through ActiveRow; other keys leave the shown
        // set alone.
        if (code == keys::vbKeyUp || code == keys::vbKeyDown)
            tarihSecildi(sprTarihler->ActiveRow());
    });
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton2_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton3_Click);
    core::connectAction(XPButton4, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton4_Click);
    core::connectAction(XPButton5, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton5_Click);
    // The box's value changes raise the click, as the program's own changes do.
    core::connectAction(chkTeblig, &QCheckBox::toggled, this, &frm_kanunParametreleri::chkTeblig_Click);
    core::connectAction(btnTeblig, &QPushButton::clicked, this, &frm_kanunParametreleri::btnTeblig_Click);
    core::connectAction(XPButton6, &QPushButton::clicked, this, &frm_kanunParametreleri::XPButton6_Click);
}

// Form_Load runs only on the first show, because it sets m_loaded. Hiding and showing the form
// again keeps the edits on screen.
void frm_kanunParametreleri::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

// TebligOku comes after the dates, so its amount overwrites whatever the loaded set put in the
// communiqué box. Yukleniyor spans both steps.
void frm_kanunParametreleri::Form_Load()
{
    m_loaded = true;
    Yukleniyor = true;
    TarihleriGetir();
    TebligOku();
    Yukleniyor = false;
}

// The communiqué option lives in Kurum.ini [teblig], apart from the sets.
void frm_kanunParametreleri::TebligOku()
{
    const QString ini = core::KurumIniPath();
    const double on = core::NumOrZeroValue(core::IniOkuYaz(QStringLiteral("OKU"), ini, QStringLiteral("teblig"),
                                                           QStringLiteral("chkteblig")));
    // The stored value is rounded, so only a value that rounds to 1 checks the box; for example,
    // 0.6 checks it and 2 does not.
    chkTeblig->setChecked(std::lround(on) == 1);
    const double amount = core::NumOrZeroValue(
        core::IniOkuYaz(QStringLiteral("OKU"), ini, QStringLiteral("teblig"), QStringLiteral("29871")));
    // An amount of zero or less leaves the box as the loaded set left it.
    if (amount > 0)
        sprDoubleS[kTebligKutusu]->SetFloat(1, 1, amount);
}

// Stores the option at once, apart from the Save button. Checking writes the flag and the shown
// amount together; unchecking writes only the flag "0" and leaves the last amount in the file.
void frm_kanunParametreleri::chkTeblig_Click()
{
    if (Yukleniyor)
        return;
    // The option changes payroll results: it needs the screen's write right.
    if (!core::CheckYazmaHakki()) {
        // The box is reverted under Yukleniyor, so the resulting toggled signal returns early
        // instead of asking for the right again.
        Yukleniyor = true;
        chkTeblig->setChecked(!chkTeblig->isChecked());
        Yukleniyor = false;
        return;
    }
    const QString ini = core::KurumIniPath();
    bool stored = true;
    if (chkTeblig->isChecked()) {
        const QString shown = sprDoubleS[kTebligKutusu]->GetText(1, 1);
        // A box that is empty or zero refuses the check.
        if (core::NumOrZeroValue(shown) == 0) {
            platform::ui::MsgBox(QStringLiteral("Bir ücret sınırı girmeniz gerekmektedir"), platform::ui::vbCritical,
                                 QStringLiteral("DİKKAT"));
            chkTeblig->setChecked(false); // the click again stores "0"
            return;
        }
        // The switch and its amount together, or neither.
        stored = core::Trap(QStringLiteral("IniOkuYaz"), [&] {
            core::IniYaz(ini, QStringLiteral("teblig"),
                         {{QStringLiteral("chkteblig"), QStringLiteral("1")}, {QStringLiteral("29871"), shown}});
        });
    } else {
        stored = core::Trap(QStringLiteral("IniOkuYaz"), [&] {
            core::IniOkuYaz(QStringLiteral("YAZ"), ini, QStringLiteral("teblig"), QStringLiteral("chkteblig"),
                            QStringLiteral("0"));
        });
    }
    // Not stored: the box shows what the file still holds.
    if (!stored) {
        Yukleniyor = true;
        chkTeblig->setChecked(!chkTeblig->isChecked());
        Yukleniyor = false;
    }
}

// Fetches the server's newest parameter set. When that set is newer than the newest local one and
// the user agrees, it becomes a new top row on the screen and is saved through AyrintiKaydet(1).
void frm_kanunParametreleri::XPButton6_Click()
{
    if (!core::CheckYazmaHakki())
        return;
    // Declared outside Trap so the connection can be closed afterwards, whether the action
    // returned early or threw.
    std::unique_ptr<platform::net::RemoteDatabase> server;
    // Becomes true only once the remote values start reaching the screen, so a failure before that
    // point saves nothing.
    bool takenOver = false;
    core::Trap(QStringLiteral("Parametre Güncelle"), [&] {
        if (!core::InternetVar() || !(server = core::RemoteServer())) {
            ui::MsgBox(QStringLiteral("Şu anda internete veya yerel ağ'a bağlı değilsiniz. Lütfen daha sonra tekrar deneyiniz."),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
            return;
        }
        // The newest local set heads the date list; with no set at all any
        // set of the server is newer.
        const QString first = tarihMetniAt(1);
        // TarihleriGetir leaves one blank row when there are no dates, so a single row with empty
        // text means there is no local set.
        const bool noLocalSet = sprTarihler->MaxRows() <= 1 && first.trimmed().isEmpty();
        const QDate local = core::ReadDate(first).value_or(QDate());
        // A top row that holds text but no date stops the update through Trap's error handling.
        if (!noLocalSet && !local.isValid())
            throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));

        std::optional<KanunParametreSeti> remote;
        // Only a platform::Error from opening or reading is turned into a message here. An error
        // that RemoteFailureText has no words for is rethrown to Trap.
        try {
            server->open();
            remote = UzakParametreSetiOku(*server);
        } catch (const platform::Error &e) {
            // The server's refusal in the program's words, beside its
            // "not connected".
            const QString told = core::RemoteFailureText(QStringLiteral("Parametre"), e);
            if (told.isEmpty())
                throw;
            ui::MsgBox(told, ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
            return;
        }
        server->close();
        // An empty result returns silently. So does an equal date, so a set already held locally
        // is not taken again.
        if (!remote || (!noLocalSet && remote->GecerlilikTarihi <= local))
            return;
        if (ui::MsgBox(tarihYazisi(remote->GecerlilikTarihi)
                           + QStringLiteral(" tarihine ait parametrik değerler mevcut. Güncellemek ister misiniz ?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1, QStringLiteral("DİKKAT"))
            != ui::vbYes)
            return;
        // Unsaved edits of the shown set are settled first. İptal, or a failed save, stops the
        // update before the list changes.
        if (!setiBirak())
            return;

        // With a local set, a new first row is inserted; with none, the single blank row is
        // reused.
        if (!noLocalSet) {
            sprTarihler->setMaxRows(sprTarihler->MaxRows() + 1);
            sprTarihler->InsertRows(1, 1);
        }
        sprTarihler->SetText(1, 1, tarihYazisi(remote->GecerlilikTarihi));
        sprTarihler->SetActiveCell(1, 1);
        EkraniTemizle();
        for (std::size_t i = 0; i < kParametreSayisi; ++i)
            kutusu(kKanunParametreleri[i])->SetFloat(1, 1, deger(*remote, i));
        txtCalismaSaati->setText(core::CStr(remote->gunlukCalismaSaati));
        if (remote->sskTabanSecimi == QLatin1String("S"))
            optSSK->setChecked(true);
        else
            optAsgari->setChecked(true);
        // From this point on, an error caught by Trap still leads to the save below.
        takenOver = true;
        // Sizing the grid to the remote count also drops any bracket rows left over from the set
        // shown before.
        sprMatrahlar->setMaxRows(int(remote->matrahlar.size()));
        for (int i = 0; i < remote->matrahlar.size(); ++i) {
            sprMatrahlar->SetFloat(1, i + 1, remote->matrahlar[i].vergimatrahi);
            sprMatrahlar->SetFloat(2, i + 1, remote->matrahlar[i].Orani);
        }
    });
    // Closed again here because a return or an exception inside Trap skips the close above.
    if (server)
        server->close();
    // Row 1 now holds the remote date. The save runs outside this Trap, with its own error
    // handling.
    if (takenOver)
        AyrintiKaydet(1);
}

// Opens the communiqué page from the program's folder through the shell. When the file is missing,
// the button does nothing.
void frm_kanunParametreleri::btnTeblig_Click()
{
    const QString page = core::programFile(QStringLiteral("teblig_29871.html"));
    if (core::PathExists(page))
        core::ShellOpen(page);
}

void frm_kanunParametreleri::valueCellKeyDown(Grid *cell, int keyCode)
{
    if (keyCode == keys::vbKeyDelete) {
        // Set directly, since the clearing is the user's act whether or not the grid raises Change
        // for SetText.
        m_degisti = true;
        cell->SetText(1, 1, QString());
        // Only a focused line editor inside this very cell is cleared.
        if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); editor && cell->isAncestorOf(editor))
            editor->clear();
    }
    core::EnterAsTab(keyCode, cell);
}

// The row's kutu value indexes the amount array for Tutar rows and the rate array otherwise. For
// example, a rate row with kutu 2 gives sprSingleS[2].
Grid *frm_kanunParametreleri::kutusu(const KanunParametresi &p) const
{
    return p.tur == KutuTuru::Tutar ? sprDoubleS[std::size_t(p.kutu)] : sprSingleS[std::size_t(p.kutu)];
}

QString frm_kanunParametreleri::tarihMetniAt(int row) { return core::GetSprTxt(sprTarihler, row, 1); }

// Rebuilds the date list in the order GecerlilikTarihleri returns and then shows row 1's set. An
// empty result leaves one blank row to type a new date into.
void frm_kanunParametreleri::TarihleriGetir()
{
    core::SetBusyCursor();
    // Emptied first, so a reload after a delete leaves no stale rows.
    sprTarihler->setMaxRows(0);
    core::Database db;
    // done is false only when Trap caught an error. A database that did not open still counts as
    // done and ends with the blank row.
    const bool done = core::Trap(QStringLiteral("TarihleriGetir"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        const QList<QDate> dates = GecerlilikTarihleri(db);
        for (const QDate &date : dates) {
            sprTarihler->setMaxRows(sprTarihler->MaxRows() + 1);
            sprTarihler->SetText(1, sprTarihler->MaxRows(), tarihYazisi(date));
        }
    });
    core::CloseDatabase(db);
    core::SetDefaultCursor();
    // After an error, the list keeps whatever was filled and no set is shown.
    if (!done)
        return;
    if (sprTarihler->MaxRows() > 0) {
        sprTarihler->SetActiveCell(1, 1);
        TarihOku(1);
    } else {
        sprTarihler->setMaxRows(1);
        sprTarihler->SetActiveCell(1, 1);
    }
}

void frm_kanunParametreleri::tarihSecildi(int row)
{
    // Moving off the shown row first settles its unsaved edits; if that is refused, the selection
    // returns to the shown row. Choosing the shown row again reloads it without asking.
    if (row != m_gosterilenSatir && !setiBirak()) {
        sprTarihler->SetActiveCell(1, m_gosterilenSatir);
        return;
    }
    TarihOku(row);
}

bool frm_kanunParametreleri::setiBirak()
{
    if (!m_degisti)
        return true;
    const int cevap = ui::MsgBox(QStringLiteral("Yaptığınız değişiklikleri kaydetmemişsiniz.\r\nŞimdi kaydetmek istermisiniz ?"),
                                 ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("Dikkat"));
    // No discards the edits, and m_degisti is cleared so a later check does not ask again.
    if (cevap == ui::vbNo) {
        m_degisti = false;
        return true;
    }
    // Cancel, a dismissed box, or a missing write right keeps the set on the screen.
    if (cevap != ui::vbYes || !core::CheckYazmaHakki())
        return false;
    // A set cannot be stored without a valid date in its row, so focus goes back to that date
    // cell.
    if (!core::ReadDate(tarihMetniAt(m_gosterilenSatir))) {
        ui::MsgBox(QStringLiteral("Geçerlilik Tarihi girilmemiş ya da geçersiz."), ui::vbCritical,
                   QStringLiteral("DİKKAT"));
        sprTarihler->SetActiveCell(1, m_gosterilenSatir);
        sprTarihler->setFocus();
        return false;
    }
    return AyrintiKaydet(m_gosterilenSatir);
}

// Every close, whether from the window or from XPButton2_Click, passes through setiBirak. An
// ignored event keeps the form open and, with WA_DeleteOnClose, alive.
void frm_kanunParametreleri::closeEvent(QCloseEvent *event)
{
    core::RunAction(this, [&] {
        if (!setiBirak()) {
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
    });
}

void frm_kanunParametreleri::TarihOku(int row)
{
    // These are set before the date is checked, so even a row without a valid date becomes the
    // shown one, with empty boxes.
    m_gosterilenSatir = row;
    m_degisti = false;
    EkraniTemizle();
    const std::optional<QDate> date = core::ReadDate(tarihMetniAt(row));
    // A blank or invalid row stays cleared; the bracket grid keeps its row count but its cells are
    // empty.
    if (!date)
        return;
    core::SetBusyCursor();
    core::Database db;
    const bool done = core::Trap(QStringLiteral("TarihOku"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        const auto set = ParametreSetiOku(db, *date);
        // A date with no stored set leaves the boxes empty, yet done stays true, so its brackets
        // are still read.
        if (!set)
            return;
        for (std::size_t i = 0; i < kParametreSayisi; ++i)
            kutusu(kKanunParametreleri[i])->SetFloat(1, 1, deger(*set, i));
        txtCalismaSaati->setText(core::CStr(set->gunlukCalismaSaati));
        if (set->sskTabanSecimi == QLatin1String("S"))
            optSSK->setChecked(true);
        else
            optAsgari->setChecked(true);
    });
    core::CloseDatabase(db);
    core::SetDefaultCursor();
    // Brackets are read over their own connection, and only after the set was read without error.
    if (done)
        MatrahlariOku(row);
}

// Empties the bracket grid and then fills one grid row per stored bracket. At least one row is
// kept so that a bracket can be typed in.
void frm_kanunParametreleri::MatrahlariOku(int row)
{
    sprMatrahlar->setMaxRows(0);
    const std::optional<QDate> date = core::ReadDate(tarihMetniAt(row));
    if (!date)
        return;
    core::SetBusyCursor();
    core::Database db;
    core::Trap(QStringLiteral("TarihOku"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        const QVector<VergiMatrahi> brackets = VergiMatrahlariOku(db, *date);
        // Bracket i goes to grid row i + 1, with its limit in column 1 and its rate in column 2.
        sprMatrahlar->setMaxRows(int(brackets.size()));
        for (int i = 0; i < brackets.size(); ++i) {
            sprMatrahlar->SetFloat(1, i + 1, brackets[i].vergimatrahi);
            sprMatrahlar->SetFloat(2, i + 1, brackets[i].Orani);
        }
    });
    core::CloseDatabase(db);
    if (sprMatrahlar->MaxRows() == 0)
        sprMatrahlar->setMaxRows(1);
    core::SetDefaultCursor();
}

// Reads the screen into a set without its validity date, which AyrintiKaydet adds after the fit
// check.
KanunParametreSeti frm_kanunParametreleri::ekrandakiSet() const
{
    KanunParametreSeti set;
    // deger gives an assignable value of the set for table row i, so the same index order is used
    // to fill and to read.
    for (std::size_t i = 0; i < kParametreSayisi; ++i)
        deger(set, i) = cellNumber(kutusu(kKanunParametreleri[i]));
    // Hours that are not a whole number in range are kept out of range, so
    // that the fit check names them.
    set.gunlukCalismaSaati = tamSaat(txtCalismaSaati->text()).value_or(-1);
    // Any state other than optSSK being checked, including both unchecked, is stored as an empty
    // choice; loading checks optAsgari for anything but "S".
    set.sskTabanSecimi = optSSK->isChecked() ? QStringLiteral("S") : QString();
    const int rows = sprMatrahlar->MaxRows();
    // Every grid row becomes a bracket, empty rows included, holding whatever cellNumber reads
    // from them.
    for (int i = 1; i <= rows; ++i)
        set.matrahlar.append({cellNumber(sprMatrahlar, i, 1), cellNumber(sprMatrahlar, i, 2)});
    return set;
}

// Asks sigmayanDeger for the first value the set cannot store and maps it back to the widget
// showing it. The refusal names that box and focus moves there. Amounts and bracket limits offer
// the amount range, rates and bracket rates the rate range, and hours only whole hours.
bool frm_kanunParametreleri::degerlerSigiyor(const KanunParametreSeti &set)
{
    const std::optional<SigmayanDeger> sigmayan = sigmayanDeger(set);
    if (!sigmayan)
        return true;
    // sira counts within the value's own kind: within amounts, within rates, or within the bracket
    // list.
    const int i = sigmayan->sira;
    Grid *grid = nullptr;
    int row = 1;
    int col = 1;
    QString kutu;
    QString alir = tutarAraligi();
    switch (sigmayan->alan) {
    case SigmayanDeger::Tutar:
    case SigmayanDeger::Oran: {
        const bool tutar = sigmayan->alan == SigmayanDeger::Tutar;
        // turSatiri turns that per-kind index back into the table row, for example the rate box at
        // index 2 back into its kKanunParametreleri entry.
        const KanunParametresi &p =
            kKanunParametreleri[turSatiri(tutar ? KutuTuru::Tutar : KutuTuru::Oran, std::size_t(i))];
        grid = kutusu(p);
        kutu = kutuAdi(p);
        if (!tutar)
            alir = oranAraligi();
        break;
    }
    case SigmayanDeger::CalismaSaati:
        // The hours box is a text box, not a grid, so it is named and focused here and the shared
        // tail below is skipped.
        sigmiyor(QStringLiteral("Günlük Çalışma Saati"), txtCalismaSaati->text(), QStringLiteral("tam saat"));
        txtCalismaSaati->setFocus();
        return false;
    case SigmayanDeger::MatrahSiniri:
    case SigmayanDeger::MatrahOrani:
        grid = sprMatrahlar;
        // Bracket index 0 is grid row 1.
        row = i + 1;
        if (sigmayan->alan == SigmayanDeger::MatrahOrani) {
            col = 2;
            alir = oranAraligi();
        }
        kutu = matrahKutusu(col, row);
        break;
    }
    // The refused text is read back from the grid as it is shown.
    sigmiyor(kutu, grid->GetText(col, row), alir);
    grid->SetActiveCell(col, row);
    grid->setFocus();
    return false;
}

bool frm_kanunParametreleri::AyrintiKaydet(int row)
{
    const std::optional<QDate> date = core::ReadDate(tarihMetniAt(row));
    // A row without a valid date stores nothing, yet returns true.
    if (!date)
        return true;
    KanunParametreSeti set = ekrandakiSet();
    // A value that does not fit is refused before the date is set and before the database is
    // opened.
    if (!degerlerSigiyor(set))
        return false;
    set.GecerlilikTarihi = *date;
    // The bracket count is checked after the fit check, so a refused value is named before a
    // too-long bracket list is.
    if (saklanacakMatrahSayisi(set.matrahlar) > kEnFazlaMatrah) {
        ui::MsgBox(fazlaMatrahMetni(), ui::vbCritical, QStringLiteral("DİKKAT"));
        return false;
    }

    core::SetBusyCursor();
    core::Database db;
    bool saved = false;
    core::Trap(QStringLiteral("AyrintiKaydet"), [&] {
        db = core::OpenDataDb(core::dbSabit); // reports its own failure
        if (!db.isOpen())
            return;
        ParametreSetiKaydet(db, set);
        saved = true;
    });
    core::CloseDatabase(db);
    core::SetDefaultCursor();
    // Only a stored set clears m_degisti and gets the success message.
    if (saved)
        m_degisti = false;
    if (saved)
        ui::MsgBox(QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."), ui::vbInformation,
                   QStringLiteral("Korvan Vuridavuru"));
    // True also after a failure caught by Trap; false is kept for a refused value.
    return true;
}

// Empties every parameter box, the bracket cells, the hours and the base options. The bracket grid
// keeps its row count.
void frm_kanunParametreleri::EkraniTemizle()
{
    for (const KanunParametresi &p : kKanunParametreleri)
        kutusu(p)->SetText(1, 1, QString());
    for (int row = 1; row <= sprMatrahlar->MaxRows(); ++row) {
        sprMatrahlar->SetText(1, row, QString());
        sprMatrahlar->SetText(2, row, QString());
    }
    txtCalismaSaati->clear();
    clearOptions({optSSK, optAsgari});
}

// Deletes the set of the active date row after a confirmation whose default button is No, then
// reloads the whole list, which shows row 1's set. A row without a valid date cannot be deleted
// here.
void frm_kanunParametreleri::TarihSil()
{
    const QString text = tarihMetniAt(sprTarihler->ActiveRow());
    const std::optional<QDate> date = core::ReadDate(text);
    if (!date)
        return;
    if (ui::MsgBox(text + QStringLiteral(" tarihine ait parametrik bilgileri silmek mi istiyorsunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
        != ui::vbYes)
        return;
    core::SetBusyCursor();
    core::Database db;
    bool done = false;
    core::Trap(QStringLiteral("TarihOku"), [&] {
        db = core::OpenDataDb(core::dbSabit);
        if (!db.isOpen())
            return;
        ParametreSetiSil(db, *date);
        done = true;
    });
    core::CloseDatabase(db);
    core::SetDefaultCursor();
    // The reload happens only after a delete went through; otherwise the list and the boxes stay
    // as they are.
    if (done)
        TarihleriGetir();
}

void frm_kanunParametreleri::XPButton1_Click()
{
    if (!core::CheckYazmaHakki())
        return;
    // A refused set stays on the screen to be put right; after a save, or
    // a failure that has had its error box, the screen closes unasked.
    if (AyrintiKaydet(sprTarihler->ActiveRow())) {
        // Cleared here because AyrintiKaydet leaves it set after a failure, and setiBirak in
        // XPButton2_Click would otherwise ask again.
        m_degisti = false;
        XPButton2_Click();
    }
}

// Closes only after setiBirak agrees. core::CloseChildForm runs before close(), and closeEvent
// then checks setiBirak once more.
void frm_kanunParametreleri::XPButton2_Click()
{
    if (!setiBirak())
        return;
    core::CloseChildForm();
    close();
}

// Adds a blank date row on top and makes it the shown row with empty boxes; the bracket rows stay
// but are emptied. The new set is stored only once a date is typed and the set is saved.
void frm_kanunParametreleri::XPButton3_Click()
{
    if (!core::CheckYazmaHakki() || !setiBirak())
        return;
    sprTarihler->setMaxRows(sprTarihler->MaxRows() + 1);
    sprTarihler->InsertRows(1, 1);
    sprTarihler->SetActiveCell(1, 1);
    m_gosterilenSatir = 1;
    m_degisti = false;
    EkraniTemizle();
}

// Appends one empty bracket row at the end and moves to its limit cell. The row is stored with the
// set on the next save.
void frm_kanunParametreleri::XPButton4_Click()
{
    if (!core::CheckYazmaHakki())
        return;
    sprMatrahlar->setMaxRows(sprMatrahlar->MaxRows() + 1);
    sprMatrahlar->SetActiveCell(1, sprMatrahlar->MaxRows());
    sprMatrahlar->setFocus();
}

void frm_kanunParametreleri::XPButton5_Click()
{
    // The write right is checked before TarihSil asks for confirmation.
    if (!core::CheckYazmaHakki())
        return;
    TarihSil();
}

} // namespace parameters
