/*
 * Drives the login dialog core::frm_kullaniciGirisi through its own line edits and buttons, then
 * checks the outcome in the shared core::user() state, the test environment's message responder
 * and the files in its app directory. Every test builds a testing::TestEnv first and a LoginReset
 * on it second, so the reset's destructor clears the global values before the environment is
 * destroyed. Users go straight into the dbSabit database through addUser. Rights are checked by
 * calling core::HakkontroL and reading the read and write flags it leaves on core::user(). Each
 * data-driven slot takes its rows from the _data slot of the same name, as QTest requires.
 */
#include "institution_db.h"
#include "quick_passwords.h"
#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/database.h"
#include "core/screens/frm_kullaniciGirisi.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "core/model/users.h"
#include "platform/error.h"
#include "platform/ui/units.h"
#include "platform/widgets/character_limit.h"

#include <QApplication>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;

namespace {
// Scoped reset of the global core state for one test. It must be declared after the TestEnv it
// reads, since it copies that environment's app directory into the startup values.
struct LoginReset {
    // `quickSupport`: the support account gets a quick hash instead of the
    // template's own.
    explicit LoginReset(const testing::TestEnv &env, bool quickSupport = true)
    {
        // The startup values are cleared before AppDir is set, so the reset cannot wipe the
        // directory this test just chose.
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        if (quickSupport)
            passwords.quickSupportAccount();
    }
    // Clears the same three groups again so one slot's user, data and startup values never reach
    // the next slot.
    ~LoginReset()
    {
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
    // Touched only when quickSupport is true; otherwise it is constructed and left alone.
    testing::QuickPasswords passwords;
};

// Rights are written only for a non-empty list, under the id AddUser returned, so a user added
// without rights has no rights rows at all.
void addUser(const QString &name, const QString &password, const QList<core::ScreenRight> &rights = {})
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    const qint32 id = core::AddUser(db, name, password);
    if (!rights.isEmpty())
        core::WriteRights(db, id, rights);
}

// Logs in the way a user would: it fills box 0 with the name and box 1 with the password, then
// clicks the login button. The result is the global success flag, read straight after the click.
bool login(core::frm_kullaniciGirisi &screen, const QString &name, const QString &password)
{
    screen.XPText1[0]->setText(name);
    screen.XPText1[1]->setText(password);
    screen.XPButton1->click();
    return core::user().GirisBasarili;
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // Names match regardless of case, including the dotted capital İ, but passwords match exactly.
    // A stored all-blank password acts as empty, while typed blanks are kept as typed and fail.
    void loginAttempts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("exact") << "Ayşe" << "Gizli1" << "Ayşe" << "Gizli1" << true;
        QTest::newRow("name in other case") << "AYŞE" << "Gizli1" << "ayşe" << "Gizli1" << true;
        QTest::newRow("dotted capital I") << "İSMAİL" << "x1" << "ismail" << "x1" << true;
        QTest::newRow("password in other case") << "Ayşe" << "Gizli1" << "Ayşe" << "gizli1" << false;
        QTest::newRow("unknown user") << "Ayşe" << "Gizli1" << "Fatma" << "Gizli1" << false;
        QTest::newRow("quote in name") << "O'Brien" << "p" << "O'Brien" << "p" << true;
        // Together with the apostrophe row, this row checks that the typed name is matched
        // literally: a quoted name logs in, and a clause that is always true logs no one in.
        QTest::newRow("injection") << "Ayşe" << "Gizli1" << "x' OR '1'='1" << "Gizli1" << false;
        QTest::newRow("empty password") << "Boş" << "" << "Boş" << "" << true;
        QTest::newRow("blank password stored empty") << "Boş" << "   " << "Boş" << "" << true;
        QTest::newRow("blanks typed") << "Boş" << "   " << "Boş" << "   " << false;
    }
    // On success the typed spelling, not the stored one, becomes the user name, and the id is 2,
    // the first after the template's support account at id 1. On failure a warning is shown, the
    // id stays 0 and both boxes are emptied.
    void loginAttempts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(bool, succeeds);
        testing::TestEnv env;
        LoginReset reset(env);
        addUser(stored, password);
        core::frm_kullaniciGirisi screen;
        QCOMPARE(login(screen, typedName, typedPassword), succeeds);
        // A wrong password must not end the program; only the exits in
        // everyOtherWayOutEndsTheProgram do.
        QVERIFY(!env.ended());
        if (succeeds) {
            QCOMPARE(screen.result(), int(QDialog::Accepted));
            QCOMPARE(core::user().KullaniciAdi, typedName);
            QCOMPARE(core::user().KullaniciId, 2);
            QVERIFY(env.responder.messages.isEmpty());
        } else {
            QCOMPARE(env.responder.last().text, QStringLiteral("Geçersiz kullanıcı girişi."));
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
            QCOMPARE(core::user().KullaniciId, 0);
            QVERIFY(screen.XPText1[0]->text().isEmpty());
            QVERIFY(screen.XPText1[1]->text().isEmpty());
        }
    }

    // With the template's own support account, Ctrl+A in each box fills the stored value, and
    // Return on the login button logs in as id 1.
    void supportAccountThroughShortcut()
    {
        testing::TestEnv env;
        LoginReset reset(env, false); // the account as the template ships it
        core::frm_kullaniciGirisi screen;
        // The window is shown and exposed so that the key clicks reach real widgets that can take
        // focus.
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClick(screen.XPText1[0], Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(screen.XPText1[0]->text(), QStringLiteral("KORVAN"));
        QTest::keyClick(screen.XPText1[1], Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(screen.XPText1[1]->text(), QStringLiteral("qop"));
        QTest::keyClick(screen.XPButton1, Qt::Key_Return);
        QVERIFY(core::user().GirisBasarili);
        QCOMPARE(core::user().KullaniciId, 1);
        // The values come from personel.ini, readable by its owner only.
        const QString ini = env.appDir() + "/personel.ini";
        const QFile::Permissions perms = QFile::permissions(ini);
        QVERIFY(perms.testFlag(QFile::ReadOwner) && perms.testFlag(QFile::WriteOwner));
        QCOMPARE(int(perms & 0x00FF), 0); // nothing for group and others
        // The template account holds every right.
        for (int code = 1; code <= core::kScreenCodeCount; ++code) {
            core::HakkontroL(QString::number(code));
            QVERIFY(core::user().OkumaHakki && core::user().YazmaHakki);
        }
    }

    // The shortcut reads personel.ini rather than fixed values: a file that names only a user
    // fills that name and leaves the password box empty.
    void shortcutFollowsTheSettings()
    {
        testing::TestEnv env;
        LoginReset reset(env);
        env.writeFile("app/personel.ini", "[DESTEK]\nKULLANICI=YARDIM\n");
        core::frm_kullaniciGirisi screen;
        QTest::keyClick(screen.XPText1[0], Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(screen.XPText1[0]->text(), QStringLiteral("YARDIM"));
        QTest::keyClick(screen.XPText1[1], Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(screen.XPText1[1]->text(), QString()); // no entry: nothing filled
    }

    // Codes for the four exits other than a successful login, matched by the switch in the test
    // slot.
    void everyOtherWayOutEndsTheProgram_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc in the name box") << 0;
        QTest::newRow("Çıkış") << 1;
        QTest::newRow("window closed") << 2;
        QTest::newRow("Esc on the new-user panel") << 3;
    }
    // A wrong login comes first, so each exit is taken after a failed attempt. Each exit must
    // request the end exactly once and leave the user not logged in.
    void everyOtherWayOutEndsTheProgram()
    {
        QFETCH(int, how);
        testing::TestEnv env;
        LoginReset reset(env);
        core::frm_kullaniciGirisi screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        login(screen, "KORVAN", "yanlış");
        switch (how) {
        case 0:
            QTest::keyClick(screen.XPText1[0], Qt::Key_Escape);
            break;
        case 1:
            QTest::mouseClick(screen.XPButton2, Qt::LeftButton);
            break;
        case 2:
            screen.close();
            break;
        // Opens the new-user panel with XPButton3, then presses Esc in the panel's first box.
        default:
            QTest::mouseClick(screen.XPButton3, Qt::LeftButton);
            QTest::keyClick(screen.XPText2[0], Qt::Key_Escape);
        }
        QCOMPARE(env.endRequests, 1);
        QVERIFY(!core::user().GirisBasarili);
        QVERIFY(QFile::exists(env.appDir() + "/user.mdbx")); // the full end ran
    }

    // Return and Down move focus forward and Up moves it back. The focused box takes a base colour
    // different from the other box, each box has a fixed character limit, and the password is
    // echoed hidden.
    void keyboardMovesBetweenFields()
    {
        testing::TestEnv env;
        LoginReset reset(env);
        core::frm_kullaniciGirisi screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(QApplication::focusWidget(), screen.XPText1[0]);
        QTest::keyClick(screen.XPText1[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.XPText1[1]);
        QCOMPARE(screen.XPText1[1]->palette().color(QPalette::Base), vbColor(0xEED5B5));
        QCOMPARE(screen.XPText1[0]->palette().color(QPalette::Base), vbColor(0xFFFFFF));
        QTest::keyClick(screen.XPText1[1], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), screen.XPText1[0]);
        QTest::keyClick(screen.XPText1[0], Qt::Key_Down);
        QTest::keyClick(screen.XPText1[1], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), screen.XPButton1);
        QCOMPARE(platform::widgets::characterLimit(screen.XPText1[0]), 13);
        QCOMPARE(platform::widgets::characterLimit(screen.XPText1[1]), 7);
        QCOMPARE(screen.XPText1[1]->echoMode(), QLineEdit::Password);
    }

    // Opening the panel hides frm1 and moves focus to the panel's first box. After a successful
    // save, frm1 returns with the name typed before the panel was opened still in place.
    void newUserPanel()
    {
        testing::TestEnv env;
        LoginReset reset(env);
        core::frm_kullaniciGirisi screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.XPText1[0]->setText("kalır");
        QTest::mouseClick(screen.XPButton3, Qt::LeftButton);
        QVERIFY(screen.newUser->isVisible());
        QVERIFY(!screen.frm1->isVisible());
        QCOMPARE(QApplication::focusWidget(), screen.XPText2[0]);

        // The password and its repeat are hidden as in the login box.
        for (QLineEdit *box : {screen.XPText2[1], screen.XPText2[2]}) {
            QTest::keyClicks(box, "gizli");
            QVERIFY2(!box->displayText().contains(QStringLiteral("gizli")), qPrintable(box->objectName()));
            box->clear();
        }

        // A repeat that differs is refused when the box is left.
        screen.XPText2[0]->setText("korvan");
        screen.XPText2[1]->setText("abc");
        screen.XPText2[2]->setFocus();
        screen.XPText2[2]->setText("abd");
        // The match is checked when Return leaves the repeat box, and focus stays there so the
        // user can type it again.
        QTest::keyClick(screen.XPText2[2], Qt::Key_Return);
        QCOMPARE(env.responder.last().text, QStringLiteral("Şifreler aynı olmak zorundadır."));
        QCOMPARE(QApplication::focusWidget(), screen.XPText2[2]);

        // A name differing from an existing one in case only is refused.
        QTest::mouseClick(screen.XPButton4, Qt::LeftButton);
        QCOMPARE(env.responder.last().text, QStringLiteral("Bu kullanıcı adı ile daha önce bir kayıt yapılmış.\r\nLütfen "
                                                            "farklı bir kullanıcı adı tanımlayınız."));
        QVERIFY(screen.newUser->isVisible());

        // A fresh name with a matching repeat is saved, the panel closes, and the success message
        // carries its own title.
        screen.XPText2[0]->setText("Yeni");
        screen.XPText2[2]->setText("abc");
        QTest::mouseClick(screen.XPButton4, Qt::LeftButton);
        QCOMPARE(env.responder.last().title, QStringLiteral("Korvan Vuridavuru"));
        QVERIFY(env.responder.last().text.startsWith(QStringLiteral("Kullanıcı kaydı başarıyla oluşturuldu.\r\n")));
        QVERIFY(screen.frm1->isVisible());
        QCOMPARE(screen.XPText1[0]->text(), QStringLiteral("kalır"));

        // The password is kept only as a hash; the new user has no right.
        core::Database db = core::OpenDataDb(core::dbSabit);
        // The lookup uses lower case although the user was saved as Yeni, so FindUser matches
        // names regardless of case.
        const auto row = core::FindUser(db, "yeni");
        QVERIFY(row && row->password.startsWith("pbkdf2-sha256$"));
        db.close();
        QVERIFY(login(screen, "Yeni", "abc"));
        // A user made through the panel gets no rights rows, so both flags come out false.
        core::HakkontroL("3");
        QVERIFY(!core::user().OkumaHakki && !core::user().YazmaHakki);
    }

    // The rows follow the rights Memur gets in rights(). Each initializer there gives the write
    // flag before the read flag, as codes 5 and 6 show. Code 9 has no row, and code 2 is
    // overwritten with unreadable values.
    void rights_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("write");
        QTest::newRow("read only") << "5" << true << false;
        QTest::newRow("write without read") << "6" << false << true;
        QTest::newRow("code 15") << "15" << true << true;
        QTest::newRow("no row") << "9" << false << false;
        QTest::newRow("damaged value") << "2" << false << false;
    }
    void rights()
    {
        QFETCH(QString, code);
        QFETCH(bool, read);
        QFETCH(bool, write);
        testing::TestEnv env;
        LoginReset reset(env);
        addUser("Memur", "m", {{"5", false, true}, {"6", true, false}, {"15", true, true}, {"2", true, true}});
        {
            core::Database db = core::OpenDataDb(core::dbSabit);
            // Puts a non-boolean write value and an empty read value on code 2's row; HakkontroL
            // must read both as false.
            db.execute("UPDATE Haklar SET Yazma='zz', Okuma='' WHERE ID=2 AND FormKodu='2'");
        }
        // The id is set directly rather than by logging in. Both flags start true, so a check that
        // left them untouched would fail the false cases.
        core::user().KullaniciId = 2;
        core::user().YazmaHakki = core::user().OkumaHakki = true;
        core::HakkontroL(code);
        QCOMPARE(core::user().OkumaHakki, read);
        QCOMPARE(core::user().YazmaHakki, write);
        // CheckYazmaHakki returns the write flag and shows a warning only when that flag is false.
        QCOMPARE(core::CheckYazmaHakki(), write);
        if (write) {
            QVERIFY(env.responder.messages.isEmpty());
        } else {
            QCOMPARE(env.responder.last().text, QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen "
                                                                "sistem yöneticisi ile görüşünüz."));
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        }
    }

    // WriteRights replaces a user's rights as one unit, and DeleteUser removes the user together
    // with its rights rows.
    void rightsRewriteAndDeleteAreWhole()
    {
        testing::TestEnv env;
        LoginReset reset(env);
        addUser("Memur", "m", {{"1", true, true}, {"2", true, true}});
        // A failing rewrite leaves the old rows as they were; the trigger is
        // the template's too, so that the file keeps its template's shape.
        testing::changedWithTemplate(core::dbPath(core::dbSabit), "CREATE TRIGGER stop BEFORE INSERT ON Haklar WHEN "
                                                                  "NEW.FormKodu='9' BEGIN SELECT RAISE(ABORT, 'x'); END");
        core::Database db = core::OpenDataDb(core::dbSabit);
        // Code 3 comes before the refused code 9 in the list, yet the check below finds only the
        // old codes 1 and 2, so the whole rewrite was undone.
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::WriteRights(db, 2, {{"3", true, true}, {"9", true, true}}));
        QCOMPARE(db.scalar("SELECT group_concat(FormKodu) FROM Haklar WHERE ID=2").toString(), QStringLiteral("1,2"));
        core::DeleteUser(db, 2);
        // After the delete, neither the rights rows nor the user itself can be found.
        QCOMPARE(db.scalar("SELECT count(*) FROM Haklar WHERE ID=2").toInt(), 0);
        QVERIFY(!core::FindUser(db, "memur"));
    }
};

PERSONEL_TEST(TestLogin);
#include "tst_login.moc"
