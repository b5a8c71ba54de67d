/*
 * Assigns each user write and read rights to each program section. sprUser lists the users read
 * from dbSabit, with hidden id and password columns. Choosing a row loads that user's ticks into
 * sprHaklar, whose fifteen rows come from rightsRows with a hidden code column. "Kaydet" writes
 * the ticks back for the chosen user, "Kullanıcı Sil" deletes the user after confirmation, and the
 * two tick buttons set or clear a whole column. The hidden frmSifre panel, shown over the disabled
 * main frame, takes a new user's name and password. Each write first passes CheckYazmaHakki, and
 * every database step opens dbSabit only for its own block.
 */
#include "core/screens/frm_formlar.h"

#include "core/model/rights.h"
#include "core/model/users.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/frm_Help.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/widgets/character_limit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {
// Grid columns are numbered from 1 and row 0 holds the headers; the underlying view's columns are
// 0-based, hence the c - 1 at resizeColumnToContents.
constexpr int kUserName = 1, kUserId = 2, kUserPass = 3;
constexpr int kCaption = 1, kWrite = 2, kRead = 3, kCode = 4;
// The button text doubles as its state: cmdIsaret_Click compares it with kTickAll.
const QString kTickAll = QStringLiteral("Tümü İşaretli");
const QString kUntickAll = QStringLiteral("Tümü İşaretsiz");
} // namespace

// The pairs are code then caption, in display order. Codes are not in row order ("11" sits after
// "7"), so rights are matched by the hidden code column, never by row number. The 15 entries match
// the 15 rows given to sprHaklar.
const std::array<std::pair<const char *, const char *>, 15> &frm_formlar::rightsRows()
{
    static const std::array<std::pair<const char *, const char *>, 15> rows{{
        {"1", "Kullanıcı Belirleme"},
        {"2", "Sabit Bilgiler"},
        {"3", "Personel Bilgileri"},
        {"4", "Kanun Parametreleri"},
        {"5", "Puantaj Hesaplama"},
        {"6", "Parametreler"},
        {"7", "Toplu Puantaj Hesaplama"},
        {"11", "Toplu Asgari Ücret Değiştirme"},
        {"8", "Bordro ve Listeleri"},
        {"9", "Belgeler"},
        {"10", "Yedekleme"},
        {"12", "Dos Aktarım"},
        {"13", "Toplu Bilgi Değiştirme"},
        {"14", "e-Bildirge"},
        {"15", "Merla Entegre Kodları"},
    }};
    return rows;
}

frm_formlar::frm_formlar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_formlar"));
    setWindowTitle(QStringLiteral("Formlar"));
    setAttribute(Qt::WA_DeleteOnClose);

    frmANA = new QFrame(this);
    frmANA->setObjectName(QStringLiteral("frmANA"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(frmANA);

    sprUser = new Grid(0, 3, frmANA);
    sprUser->setObjectName(QStringLiteral("sprUser"));
    sprUser->SetText(kUserName, 0, QStringLiteral("Kullanıcı Adı"));
    sprUser->SetText(kUserId, 0, QStringLiteral("ID"));
    sprUser->SetText(kUserPass, 0, QStringLiteral("Şifre"));
    // The ID and password stay hidden but are still read, for example by selectedUserId.
    sprUser->setColHidden(kUserId, true);
    sprUser->setColHidden(kUserPass, true);
    // All user columns are locked, so the list cannot be edited in place.
    for (int c = 1; c <= 3; ++c)
        sprUser->setColLocked(c, true);

    sprHaklar = new Grid(15, 4, frmANA);
    sprHaklar->setObjectName(QStringLiteral("sprHaklar"));
    sprHaklar->SetText(kCaption, 0, QStringLiteral("Program Adı"));
    sprHaklar->SetText(kWrite, 0, QStringLiteral("Yazma Hakkı"));
    sprHaklar->SetText(kRead, 0, QStringLiteral("Okuma Hakkı"));
    sprHaklar->SetText(kCode, 0, QStringLiteral("Kodu"));
    // These columns hold "1" for ticked and "0" for unticked; the reads and writes below compare
    // against those strings.
    sprHaklar->setCheckBoxColumn(kWrite);
    sprHaklar->setCheckBoxColumn(kRead);
    sprHaklar->setColLocked(kCaption, true);
    sprHaklar->setColHidden(kCode, true);
    for (int r = 0; r < 15; ++r) {
        sprHaklar->SetText(kCaption, r + 1, QString::fromUtf8(rightsRows()[r].second));
        sprHaklar->SetText(kCode, r + 1, QString::fromLatin1(rightsRows()[r].first));
        // Every right starts unticked until a user's rights are loaded.
        sprHaklar->SetText(kWrite, r + 1, QStringLiteral("0"));
        sprHaklar->SetText(kRead, r + 1, QStringLiteral("0"));
    }
    // Captions on one line, every column shown whole.
    sprHaklar->setWordWrap(false);
    sprHaklar->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    sprHaklar->ensurePolished();
    for (int c : {kCaption, kWrite, kRead})
        sprHaklar->resizeColumnToContents(c - 1);
    sprHaklar->setMinimumSize(sprHaklar->sizeHint()); // all rows and columns, no scroll bars

    XPButton1 = makeButton(frmANA, QStringLiteral("XPButton1"), QStringLiteral("Yeni Kullanıcı"));
    BtnSil = makeButton(frmANA, QStringLiteral("BtnSil"), QStringLiteral("Kullanıcı Sil"));
    for (int i = 0; i < 2; ++i)
        cmdIsaret[i] = makeButton(frmANA, QStringLiteral("cmdIsaret_%1").arg(i), kTickAll);
    // Both read the same; the tip tells which column each one ticks.
    cmdIsaret[0]->setToolTip(QStringLiteral("Yazma Hakkı"));
    cmdIsaret[1]->setToolTip(QStringLiteral("Okuma Hakkı"));
    btnKaydet = makeButton(frmANA, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    BtnExit = makeButton(frmANA, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    Image2 = makeButton(frmANA, QStringLiteral("Image2"), QStringLiteral("?"));

    auto *grid = new QGridLayout(frmANA);
    grid->addWidget(Image2, 0, 2, Qt::AlignRight);
    grid->addWidget(sprUser, 1, 0);
    grid->addWidget(sprHaklar, 1, 1, 1, 2);
    auto *userButtons = new QHBoxLayout;
    userButtons->addWidget(XPButton1);
    userButtons->addWidget(BtnSil);
    grid->addLayout(userButtons, 2, 0);
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(cmdIsaret[0]);
    rightButtons->addWidget(cmdIsaret[1]);
    rightButtons->addWidget(btnKaydet);
    rightButtons->addWidget(BtnExit);
    grid->addLayout(rightButtons, 2, 1, 1, 2);

    frmSifre = new QFrame(this);
    frmSifre->setObjectName(QStringLiteral("frmSifre"));
    frmSifre->setFrameShape(QFrame::Box);
    frmSifre->setAutoFillBackground(true);
    auto *panel = new QGridLayout(frmSifre);
    auto *title = new QLabel(QStringLiteral("YENİ KULLANICI TANIMI"), frmSifre);
    panel->addWidget(title, 0, 0, 1, 2);
    const QStringList labels{QStringLiteral("Kullanıcı Adı"), QStringLiteral("Şifresi")};
    for (int i = 0; i < 2; ++i) {
        XPText1[i] = new QLineEdit(frmSifre);
        XPText1[i]->setObjectName(QStringLiteral("XPText1_%1").arg(i));
        panel->addWidget(new QLabel(labels.at(i), frmSifre), i + 1, 0);
        panel->addWidget(XPText1[i], i + 1, 1);
        installFocusTint(XPText1[i]);
        installEnterAsTab(XPText1[i]);
    }
    // A name takes at most 15 characters and a password at most 6.
    platform::widgets::limitCharacters(XPText1[0], 15);
    platform::widgets::limitCharacters(XPText1[1], 6);
    XPText1[1]->setEchoMode(QLineEdit::Password);
    XPButton3 = makeButton(frmSifre, QStringLiteral("XPButton3"), QStringLiteral("Vazgeç"));
    XPButton2 = makeButton(frmSifre, QStringLiteral("XPButton2"), QStringLiteral("Kaydet"));
    panel->addWidget(XPButton3, 3, 0);
    panel->addWidget(XPButton2, 3, 1);
    // Not in the screen's layout: the panel keeps the size its boxes need.
    panel->setSizeConstraint(QLayout::SetFixedSize);
    frmSifre->hide();

    // A click on any column makes the row's name cell active, then loads that row's rights.
    core::connectAction(sprUser, &Grid::Click, this, [this](int, int row) {
        sprUser->SetActiveCell(kUserName, row);
        HaklarOku();
    });
    core::connectAction(sprUser, &Grid::KeyUp, this, [this](int key, int) {
        if (key == 38 || key == 40)
            HaklarOku();
    });
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_formlar::XPButton1_Click);
    core::connectAction(BtnSil, &QPushButton::clicked, this, &frm_formlar::BtnSil_Click);
    core::connectAction(cmdIsaret[0], &QPushButton::clicked, this, [this] { cmdIsaret_Click(0); });
    core::connectAction(cmdIsaret[1], &QPushButton::clicked, this, [this] { cmdIsaret_Click(1); });
    core::connectAction(btnKaydet, &QPushButton::clicked, this, &frm_formlar::HaklariYAZ);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_formlar::BtnExit_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_formlar::XPButton2_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_formlar::XPButton3_Click);
    core::connectAction(Image2, &QPushButton::clicked, this, [this] { ShowHelp(this, QStringLiteral("formlar")); });
}

void frm_formlar::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        // The base handler runs first. Form_Load runs only at the first show, because m_loaded
        // blocks reloading on later shows.
        QWidget::showEvent(event);
        if (!m_loaded)
            Form_Load();
    });
}

void frm_formlar::Form_Load()
{
    m_loaded = true;
    sprUser->setMaxRows(0);
    UserOku(QString());
}

int frm_formlar::selectedUserId() const
{
    const int row = sprUser->ActiveRow();
    // Gives 0 when the active row is outside 1..MaxRows, which callers treat as "no user chosen".
    return row >= 1 && row <= sprUser->MaxRows() ? sprUser->GetText(kUserId, row).toInt() : 0;
}

QString frm_formlar::selectedUserName() const
{
    const int row = sprUser->ActiveRow();
    return row >= 1 && row <= sprUser->MaxRows() ? sprUser->GetText(kUserName, row) : QString();
}

void frm_formlar::UserOku(const QString &name)
{
    Trap(QStringLiteral("UserOku"), [&] {
        // The list is cleared before the database opens, so a failed open leaves it empty. A
        // return inside the lambda only leaves the lambda.
        sprUser->setMaxRows(0);
        QList<UserRow> users;
        {
            ScopedDb db(dbSabit);
            if (!db.isOpen())
                return;
            users = ListUsers(*db);
        }
        sprUser->setMaxRows(int(users.size()));
        int chosen = 0;
        for (int i = 0; i < users.size(); ++i) {
            sprUser->SetText(kUserName, i + 1, users[i].name);
            sprUser->SetInteger(kUserId, i + 1, users[i].id);
            sprUser->SetText(kUserPass, i + 1, users[i].password);
            // The first row whose name equals the trimmed argument is chosen. With no match, or an
            // empty name, row 1 is chosen; for example, UserOku(QString()) selects the first user.
            if (chosen == 0 && users[i].name == name.trimmed())
                chosen = i + 1;
        }
        // With no users, the rights grid keeps whatever ticks it last showed.
        if (users.isEmpty())
            return;
        sprUser->SetActiveCell(kUserName, chosen > 0 ? chosen : 1);
        HaklarOku();
    });
}

void frm_formlar::HaklarOku()
{
    Trap(QStringLiteral("HaklarOku"), [&] {
        // Every row is reset to unticked first, so sections with no stored right show empty ticks.
        for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
            sprHaklar->SetText(kWrite, r, QStringLiteral("0"));
            sprHaklar->SetText(kRead, r, QStringLiteral("0"));
        }
        const int id = selectedUserId();
        QList<ScreenRight> rights;
        {
            ScopedDb db(dbSabit);
            if (!db.isOpen())
                return;
            rights = ReadUserRights(*db, id);
        }
        auto tick = [](bool granted) { return granted ? QStringLiteral("1") : QStringLiteral("0"); };
        for (const ScreenRight &right : rights) {
            // Codes that do not parse give 0, which matches no row because every row's code is at
            // least 1. Only the first matching row is set.
            const int code = right.code.trimmed().toInt();
            for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
                if (sprHaklar->GetText(kCode, r).toInt() == code) {
                    sprHaklar->SetText(kWrite, r, tick(right.write));
                    sprHaklar->SetText(kRead, r, tick(right.read));
                    break;
                }
            }
        }
    });
}

void frm_formlar::HaklariYAZ()
{
    if (!CheckYazmaHakki())
        return;
    const int id = selectedUserId();
    if (id == 0)
        return; // no user chosen
    Trap(QStringLiteral("HaklariYAZ"), [&] {
        QList<ScreenRight> rights;
        for (int r = 1; r <= sprHaklar->MaxRows(); ++r) {
            const int code = sprHaklar->GetText(kCode, r).toInt();
            // Only rows with a positive code are written; every row from rightsRows has one.
            if (code > 0)
                rights.append({QString::number(code), sprHaklar->GetText(kWrite, r) == QLatin1String("1"),
                               sprHaklar->GetText(kRead, r) == QLatin1String("1")});
        }
        bool written = false;
        {
            ScopedDb db(dbSabit);
            if (!db.isOpen())
                return;
            written = WriteRights(*db, id, rights);
        }
        // A false result is taken as the refusal that would leave no user with the user-management
        // right, as the message says.
        if (!written)
            ui::MsgBox(QStringLiteral("Kullanıcı işlemleri hakkı olan son kullanıcının bu hakkı kaldırılamaz."),
                       ui::vbCritical, QStringLiteral("DİKKAT"));
    });
}

void frm_formlar::BtnSil_Click()
{
    if (!CheckYazmaHakki())
        return;
    const int id = selectedUserId();
    if (id == 0)
        return; // no user chosen
    Trap(QStringLiteral("HaklarOku"), [&] {
        // The second button ("No") is the default, so Enter does not delete.
        if (ui::MsgBox(selectedUserName() + QStringLiteral(" kullanıcısını silmek istiyor musunuz ?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
            != ui::vbYes)
            return;
        bool deleted = false;
        {
            ScopedDb db(dbSabit);
            if (!db.isOpen())
                return;
            deleted = DeleteUser(*db, id);
        }
        // After a refused delete the list is not reloaded, and the message about the last user
        // with the user-management right is shown.
        if (!deleted) {
            ui::MsgBox(QStringLiteral("Kullanıcı işlemleri hakkı olan son kullanıcı silinemez."), ui::vbCritical,
                       QStringLiteral("DİKKAT"));
            return;
        }
        ui::MsgBox(QStringLiteral("Kayıt başarıyla silindi."), ui::vbInformation, QStringLiteral("Korvan Vuridavuru"));
        // After a successful delete the list reloads with no name, which selects the first user.
        UserOku(QString());
    });
}

void frm_formlar::cmdIsaret_Click(int index)
{
    const int col = index == 0 ? kWrite : kRead;
    // For example, when the text reads kTickAll, the whole column is set to "1" and the button
    // then reads kUntickAll; the next click clears the column.
    const bool tick = cmdIsaret[index]->text() == kTickAll;
    for (int r = 1; r <= sprHaklar->MaxRows(); ++r)
        sprHaklar->SetText(col, r, tick ? QStringLiteral("1") : QStringLiteral("0"));
    cmdIsaret[index]->setText(tick ? kUntickAll : kTickAll);
}

void frm_formlar::XPButton1_Click()
{
    // The main frame stays disabled until XPButton3_Click hides the panel again.
    frmANA->setEnabled(false);
    XPText1[0]->clear();
    XPText1[1]->clear();
    // In front of the middle of the main frame.
    frmSifre->adjustSize();
    const QPoint topLeft = frmANA->geometry().center() - frmSifre->rect().center();
    // The position is clamped to 0, so the panel never starts beyond the top or left edge.
    frmSifre->move(qMax(topLeft.x(), 0), qMax(topLeft.y(), 0));
    frmSifre->show();
    frmSifre->raise();
    XPText1[0]->setFocus();
}

void frm_formlar::XPButton3_Click()
{
    frmSifre->hide();
    frmANA->setEnabled(true);
}

void frm_formlar::XPButton2_Click()
{
    if (!CheckYazmaHakki())
        return;
    const QString name = XPText1[0]->text().trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Kullanıcı adı boş bırakılamaz."), ui::vbCritical, QStringLiteral("DİKKAT !"));
        XPText1[0]->setFocus();
        return;
    }
    // The password is checked after trimming but stored as typed.
    if (XPText1[1]->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Şifre boş bırakılamaz."), ui::vbCritical, QStringLiteral("DİKKAT !"));
        XPText1[1]->setFocus();
        return;
    }
    Trap(QStringLiteral("usr kaydet"), [&] {
        bool exists = false;
        {
            ScopedDb db(dbSabit);
            if (!db.isOpen())
                return;
            // The duplicate check and the insert share one open database.
            exists = FindUser(*db, name).has_value();
            if (!exists)
                AddUser(*db, name, XPText1[1]->text());
        }
        if (exists)
            ui::MsgBox(QStringLiteral("Bu isimde bir kullanıcı zaten kayıtlı. Lütfen bilgilerinizi kontrol ediniz."),
                       ui::vbCritical, QStringLiteral("DİKKAT !"));
        // Runs for a duplicate too, so the existing user of that name becomes the selected row.
        UserOku(name);
    });
    // The panel closes whatever happened in the database step. Only the empty-field checks above
    // return early and keep it open.
    XPButton3_Click();
}

void frm_formlar::BtnExit_Click()
{
    // The child-form slot is released before the window closes.
    CloseChildForm();
    close();
}

} // namespace core
