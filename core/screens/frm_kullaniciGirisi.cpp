/*
 * Runs a modal login dialog with two panels in one stacked layout: the login panel and a new-user
 * panel, switched by XPButton3 and XPButton5. An event filter on the text boxes and the login
 * button handles focus moves, highlighting and Enter or Escape, and passes key presses to
 * loginKeyDown and newUserKeyDown. A login looks up the typed name in the users table and verifies
 * the password; success fills the shared user() state and accepts the dialog, while failure clears
 * the boxes. Creating a user tests for the name and adds it inside one transaction. Escape, the
 * Çıkış button and reject all lead to endByExit, which ends the program.
 */
#include "core/screens/frm_kullaniciGirisi.h"

#include "core/ui/actions.h"
#include "core/ui/screen_parts.h"

#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/model/login_state.h"
#include "core/base/passwords.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/users.h"

#include "platform/ui/messages.h"
#include "platform/ui/program.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace core {

namespace ui = platform::ui;

namespace {



// Colours the Base role, the area behind a box's text. The palette is copied, changed and set back
// because palette() returns a read-only reference.
void setBackground(QWidget *w, unsigned int bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ui::vbColor(bgr));
    w->setPalette(p);
}

} // namespace

// Both panels are children of one stacked layout, so only one of them shows at a time. The login
// panel is added first and made current.
frm_kullaniciGirisi::frm_kullaniciGirisi(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm_kullaniciGirisi"));
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    setModal(true);

    auto *stack = new QStackedLayout(this);

    frm1 = new QFrame(this);
    frm1->setObjectName(QStringLiteral("frm1"));
    auto *loginGrid = new QGridLayout(frm1);
    XPText1[0] = makeBox(frm1, QStringLiteral("XPText1_0"), 13);
    XPText1[1] = makeBox(frm1, QStringLiteral("XPText1_1"), 7);
    XPText1[1]->setEchoMode(QLineEdit::Password);
    loginGrid->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı"), frm1), 0, 0);
    loginGrid->addWidget(XPText1[0], 0, 1);
    loginGrid->addWidget(new QLabel(QStringLiteral("Kullanıcı Şifresi"), frm1), 1, 0);
    loginGrid->addWidget(XPText1[1], 1, 1);
    auto *loginButtons = new QHBoxLayout;
    XPButton2 = makeButton(frm1, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    XPButton3 = makeButton(frm1, QStringLiteral("XPButton3"), QStringLiteral("Yeni Kullanıcı"));
    XPButton1 = makeButton(frm1, QStringLiteral("XPButton1"), QStringLiteral("Giriş"));
    loginButtons->addWidget(XPButton2);
    loginButtons->addWidget(XPButton3);
    loginButtons->addWidget(XPButton1);
    loginGrid->addLayout(loginButtons, 2, 0, 1, 2);

    newUser = new QFrame(this);
    newUser->setObjectName(QStringLiteral("newUser"));
    auto *newGrid = new QGridLayout(newUser);
    lblBaslik = new QLabel(QStringLiteral("YENİ KULLANICI TANIMILAMA"), newUser);
    lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    lblBaslik->setAlignment(Qt::AlignCenter);
    lblBaslik->setAutoFillBackground(true);
    {
        QPalette p = lblBaslik->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        lblBaslik->setPalette(p);
    }
    XPText2[0] = makeBox(newUser, QStringLiteral("XPText2_0"), 13);
    XPText2[1] = makeBox(newUser, QStringLiteral("XPText2_1"), 7);
    XPText2[2] = makeBox(newUser, QStringLiteral("XPText2_2"), 7);
    // Only the two password boxes of the new-user panel get the coloured background and masked
    // echo; the name box keeps the default look.
    for (QLineEdit *sifre : {XPText2[1], XPText2[2]}) {
        setBackground(sifre, 0xC0FFFF);
        sifre->setEchoMode(QLineEdit::Password);
    }
    newGrid->addWidget(lblBaslik, 0, 0, 1, 2);
    newGrid->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı"), newUser), 1, 0);
    newGrid->addWidget(XPText2[0], 1, 1);
    newGrid->addWidget(new QLabel(QStringLiteral("Kullanıcı Şifresi"), newUser), 2, 0);
    newGrid->addWidget(XPText2[1], 2, 1);
    newGrid->addWidget(new QLabel(QStringLiteral("Şifre Tekrarı"), newUser), 3, 0);
    newGrid->addWidget(XPText2[2], 3, 1);
    auto *newButtons = new QHBoxLayout;
    XPButton5 = makeButton(newUser, QStringLiteral("XPButton5"), QStringLiteral("Vazgeç"));
    XPButton4 = makeButton(newUser, QStringLiteral("XPButton4"), QStringLiteral("Kaydet"));
    newButtons->addWidget(XPButton5);
    newButtons->addWidget(XPButton4);
    newGrid->addLayout(newButtons, 4, 0, 1, 2);

    stack->addWidget(frm1);
    stack->addWidget(newUser);
    stack->setCurrentWidget(frm1);

    // The filter must be installed on every box and on the login button, because eventFilter
    // reacts only to objects it can match against XPText1, XPText2 and XPButton1.
    for (QLineEdit *box : XPText1)
        box->installEventFilter(this);
    for (QLineEdit *box : XPText2)
        box->installEventFilter(this);
    XPButton1->installEventFilter(this);

    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_kullaniciGirisi::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_kullaniciGirisi::XPButton2_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_kullaniciGirisi::XPButton3_Click);
    core::connectAction(XPButton4, &QPushButton::clicked, this, &frm_kullaniciGirisi::XPButton4_Click);
    core::connectAction(XPButton5, &QPushButton::clicked, this, &frm_kullaniciGirisi::XPButton5_Click);

    // This must come after every widget has been added, or the size hint would not cover both
    // panels.
    setFixedSize(sizeHint());
    // Form_Load runs here, before the first show. Its centring uses rect(), so the fixed size
    // above must already be set.
    Form_Load();
}

// Login success is reset to false, so the dialog ending any way other than a successful login
// leaves GirisBasarili false. Both login boxes are cleared.
void frm_kullaniciGirisi::Form_Load()
{
    user().GirisBasarili = false;
    XPText1[0]->clear();
    XPText1[1]->clear();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Runs on every show: focus goes to the user name box so typing starts there.
void frm_kullaniciGirisi::Form_Activate()
{
    XPText1[0]->setFocus();
    ui::restoreDefaultCursor();
}

void frm_kullaniciGirisi::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        Form_Activate();
    });
}

// At most one of the three checks matches a given widget. In the login boxes, focus-in highlights
// the box and selects its text, focus-out restores the background, and key presses go to
// loginKeyDown, whose result decides whether the key is swallowed. In the new-user boxes, focus-in
// selects the text, and only the repeat box runs the password check on focus-out. Everything else
// goes to QDialog's handler.
bool frm_kullaniciGirisi::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        for (int i = 0; i < 2; ++i) {
            if (watched != XPText1[i])
                continue;
            if (event->type() == QEvent::FocusIn) {
                setBackground(XPText1[i], 0xEED5B5);
                XPText1[i]->selectAll();
            } else if (event->type() == QEvent::FocusOut) {
                setBackground(XPText1[i], 0xFFFFFF);
            } else if (event->type() == QEvent::KeyPress) {
                const auto *key = static_cast<QKeyEvent *>(event);
                return loginKeyDown(i, key->key(), key->modifiers().testFlag(Qt::ControlModifier));
            }
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (watched != XPText2[i])
                continue;
            if (event->type() == QEvent::FocusIn) {
                XPText2[i]->selectAll();
            } else if (event->type() == QEvent::FocusOut && i == 2) {
                // Focus that is lost because the window deactivated or a popup opened is ignored.
                // This includes the message box raised by the check itself, so the check does not
                // fire again.
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    XPText2_2_LostFocus();
            } else if (event->type() == QEvent::KeyPress) {
                return newUserKeyDown(i, static_cast<QKeyEvent *>(event)->key());
            }
            return false;
        }
        if (watched == XPButton1 && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter on the focused login button logs in directly, without depending on
            // default-button handling.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                XPButton1_Click();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}

// Returns true when the key has been handled and must not reach the box. Ctrl+A fills the box with
// the support account value from the settings: index 0 reads the user key and index 1 the password
// key, and then focus moves on. An empty setting changes nothing, but Ctrl+A is still swallowed,
// so the box's own Ctrl+A does not run.
bool frm_kullaniciGirisi::loginKeyDown(int index, int key, bool control)
{
    if (control && key == Qt::Key_A) {
        // The support account's values come from the settings file.
        const QString value = index == 0 ? Setting(QString::fromUtf8(kSupportSection), QString::fromUtf8(kSupportUserKey))
                                         : Setting(QString::fromUtf8(kSupportSection), QString::fromUtf8(kSupportPasswordKey));
        if (value.isEmpty())
            return true;
        XPText1[index]->setText(value);
        if (index == 0)
            XPText1[1]->setFocus();
        else
            XPButton1->setFocus();
        return true;
    }
    // Enter and Down move forward, from the name box to the password box and from the password box
    // to the login button. Up moves back only from the password box; in the name box Up is left to
    // the box.
    switch (key) {
    case Qt::Key_Escape:
        endByExit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (index == 0)
            XPText1[1]->setFocus();
        else
            XPButton1->setFocus();
        return true;
    case Qt::Key_Up:
        if (index == 1) {
            XPText1[0]->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Enter and Down step through the three boxes and then on to Kaydet. For example, index 1 moves to
// the repeat box at index 2, and index 2 moves to XPButton4. Up in the name box returns false, so
// the key reaches the box itself.
bool frm_kullaniciGirisi::newUserKeyDown(int index, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (index < 2)
            XPText2[index + 1]->setFocus();
        else
            XPButton4->setFocus();
        return true;
    case Qt::Key_Up:
        if (index == 1) {
            XPText2[0]->setFocus();
            return true;
        }
        return index == 2; // nothing from the repeat box
    default:
        return false;
    }
}

// m_checkingRepeat blocks re-entry while the message box is open and focus is being put back. The
// visibility test skips the check once Vazgeç or a save has hidden the panel. Equal texts pass,
// including two empty boxes.
void frm_kullaniciGirisi::XPText2_2_LostFocus()
{
    if (m_checkingRepeat || !newUser->isVisible())
        return;
    if (XPText2[2]->text() == XPText2[1]->text())
        return;
    m_checkingRepeat = true;
    ui::MsgBox(QStringLiteral("Şifreler aynı olmak zorundadır."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
    // Focus goes back to the repeat box so the password can be typed again.
    XPText2[2]->setFocus();
    m_checkingRepeat = false;
}

// The current user is cleared first, so a failed or unanswered attempt never keeps an earlier
// login's id and name. answered is set only after the lookup has run. If the database did not
// open, or Trap caught a failure before that point, the method returns without the invalid-login
// message. GirisBasarili is true only when a row was found and its stored password verifies.
void frm_kullaniciGirisi::XPButton1_Click()
{
    UserValues &u = user();
    u.KullaniciAdi.clear();
    u.KullaniciId = 0;
    const QString name = XPText1[0]->text();
    const QString password = XPText1[1]->text();
    bool answered = false;
    Trap(QStringLiteral("Giriş"), [&] {
        Database db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        const std::optional<UserRow> row = FindUser(db, name);
        // The database is closed before the password check, which needs only the row that was
        // read.
        db.close();
        answered = true;
        u.GirisBasarili = row && VerifyPassword(password, row->password);
        if (u.GirisBasarili) {
            u.KullaniciId = row->id;
            u.KullaniciAdi = name;
        }
    });
    if (!answered)
        return;
    if (u.GirisBasarili) {
        accept();
        return;
    }
    ui::MsgBox(QStringLiteral("Geçersiz kullanıcı girişi."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
    XPText1[0]->clear();
    XPText1[1]->clear();
    XPText1[0]->setFocus();
}

void frm_kullaniciGirisi::XPButton2_Click() { endByExit(); }

// Switches to the new-user panel and clears all three boxes, so values from an earlier attempt are
// not reused. The panels are hidden and shown explicitly as well as switched in the stack, which
// keeps isVisible in step for XPText2_2_LostFocus.
void frm_kullaniciGirisi::XPButton3_Click()
{
    frm1->hide();
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(newUser);
    newUser->show();
    newUser->raise();
    for (QLineEdit *box : XPText2)
        box->clear();
    XPText2[0]->setFocus();
}

// When the name already exists, the transaction ends without a commit and the duplicate message is
// shown. A database that did not open, or a failure caught by Trap, leaves both flags false, and
// the method returns with no message. After a successful save, XPButton5_Click returns to the
// login panel.
void frm_kullaniciGirisi::XPButton4_Click()
{
    const QString name = XPText2[0]->text();
    const QString password = XPText2[1]->text();
    bool duplicate = false;
    bool created = false;
    Trap(QStringLiteral("Kaydet"), [&] {
        Database db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        // The test and the addition under one write lock.
        platform::db::Transaction tx(db);
        if (FindUser(db, name)) {
            duplicate = true;
            return;
        }
        AddUser(db, name, password);
        // The commit is the last step, so a failure thrown by AddUser skips it and created stays
        // false.
        tx.commit();
        created = true;
    });
    if (duplicate) {
        ui::MsgBox(QStringLiteral("Bu kullanıcı adı ile daha önce bir kayıt yapılmış.\r\n"
                                  "Lütfen farklı bir kullanıcı adı tanımlayınız."),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        return;
    }
    if (!created)
        return;
    ui::MsgBox(QStringLiteral("Kullanıcı kaydı başarıyla oluşturuldu.\r\n"
                              "Lütfen sistem yetkilisi ile görüşüp kullanım haklarınızın düzenlenmesini isteyiniz."),
               ui::vbInformation | ui::vbOKOnly, QStringLiteral("Korvan Vuridavuru"));
    XPButton5_Click();
}

// Returns to the login panel. It is also the last step after a successful save, and the login
// boxes keep whatever they held.
void frm_kullaniciGirisi::XPButton5_Click()
{
    newUser->hide();
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(frm1);
    frm1->show();
}

// Qt calls reject for Esc and for the close button. Overriding it means the dialog never returns
// Rejected without going through endByExit.
void frm_kullaniciGirisi::reject()
{
    // Esc anywhere and the window's close button end the program as well.
    core::RunAction(this, [this] { endByExit(); });
}

// m_leaving makes the body run only once, so Escape, Çıkış and reject together ask ExitProgram
// only once. The qualified QDialog::reject call that follows goes to the base class and does not
// re-enter the override.
void frm_kullaniciGirisi::endByExit()
{
    if (m_leaving)
        return;
    m_leaving = true;
    ExitProgram(QString());
    // Reached only where the end of the program returns (tests).
    QDialog::reject();
}

} // namespace core
