/*
 * Tests the users and rights screen: the user list, the 15 screen rights of each user, ticking and
 * saving them, adding and deleting users, and keeping the last user who may manage users. Most
 * tests use Fixture, which resets the global startup, data and user values and acts as user 1 with
 * read and write rights, and drive the screen directly through Form_Load or UserOku. The others
 * open it from the main window menu through MainWindowFixture. Helpers read the Haklar table
 * directly, so the tests check what was stored and not only the grid; messages go to
 * env.responder, and queued answers reply to its questions.
 */
#include "main_window_fixture.h"
#include "quick_passwords.h"
#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/base/passwords.h"
#include "core/base/scrambler.h"
#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/model/users.h"
#include "core/screens/frm_formlar.h"
#include "core/screens/menu.h"
#include "core/screens/screens.h"
#include "platform/grid/grid.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace platform::ui;

namespace {

// Resets first so no values leak in from an earlier test; id 1 is the KORVAN account of the
// templates, whose rights the tests read with storedRights(1).
struct Fixture {
    explicit Fixture(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        core::user().KullaniciId = 1;
        core::user().YazmaHakki = true;
        core::user().OkumaHakki = true;
    }
    ~Fixture()
    {
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
    testing::QuickPasswords passwords;
};

// The stored rights of a user: code -> "write read", each "1" or "0".
QMap<QString, QString> storedRights(int id)
{
    QMap<QString, QString> out;
    core::Database db = core::OpenDataDb(core::dbSabit);
    // Yazma and Okuma are stored scrambled and are descrambled before joining, so a read-only
    // right reads "0 1".
    core::Recordset rs = db.openSnapshot("SELECT FormKodu, Yazma, Okuma FROM Haklar WHERE ID=?", {id});
    for (; !rs.eof(); rs.moveNext())
        out.insert(rs.text("FormKodu"), core::Descramble(rs.text("Yazma")) + " " + core::Descramble(rs.text("Okuma")));
    return out;
}

// Every user made here has the password "123".
int addUser(const QString &name, const QList<core::ScreenRight> &rights = {})
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    const int id = core::AddUser(db, name, "123");
    core::WriteRights(db, id, rights);
    return id;
}

// Counts the rows of all users, so a test can show that an action wrote nothing at all.
int haklarRows()
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    return db.scalar("SELECT count(*) FROM Haklar").toInt();
}

// Logs in as the support account and opens the users screen from the menu.
core::frm_formlar *openFromMenu(testing::MainWindowFixture &f, const std::function<void()> &beforeOpening = {})
{
    core::registerScreens();
    testing::MainWindowFixture::markCheckedToday();
    f.loginAs("KORVAN", "qop");
    core::frm_anaform *main = f.start();
    if (beforeOpening)
        beforeOpening();
    // The menu group and item are addressed by position, so moving the item in the menu breaks
    // this helper.
    main->VerticalMenu1->openGroup(1);
    main->VerticalMenu1->itemButton(1, 2)->click(); // Kullanıcı Bilgileri
    // Gives null when the open child form is not this screen, which the callers check with
    // QVERIFY.
    return qobject_cast<core::frm_formlar *>(core::AcikForm().data());
}

// Grid rows start at 1 and column 1 holds the user name; 0 means the name is not listed.
int rowOf(const platform::grid::Grid *grid, const QString &text)
{
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (grid->GetText(1, r) == text)
            return r;
    return 0;
}

} // namespace

class TestFrmFormlar : public QObject {
    Q_OBJECT
private slots:
    void loadShowsTheFirstUserAndItsRights()
    {
        testing::TestEnv env;
        Fixture f(env);
        addUser("ZEYNEP");
        addUser("Çağla");
        core::frm_formlar screen;
        screen.Form_Load();
        // Three rows: the two users added here and KORVAN from the templates.
        QCOMPARE(screen.sprUser->MaxRows(), 3);
        // Turkish alphabetical order: C < Ç < K < Z.
        QCOMPARE(screen.sprUser->GetText(1, 1), QStringLiteral("Çağla"));
        QCOMPARE(screen.sprUser->GetText(1, 2), QStringLiteral("KORVAN"));
        QCOMPARE(screen.sprUser->ActiveRow(), 1);
        // The first user has no rights rows, so each of the 15 grid rows shows "0" for write and
        // "0" for read.
        for (int r = 1; r <= 15; ++r)
            QCOMPARE(screen.sprHaklar->GetText(2, r) + screen.sprHaklar->GetText(3, r), QStringLiteral("00"));
        QTest::mouseClick(screen.sprUser, Qt::LeftButton); // keeps working without a crash
        // Choosing row 2 loads KORVAN, whose read right is set on all 15 rows.
        emit screen.sprUser->Click(1, 2);
        for (int r = 1; r <= 15; ++r)
            QCOMPARE(screen.sprHaklar->GetText(3, r), QStringLiteral("1"));
    }

    void readOnlyRightRoundTrips()
    {
        testing::TestEnv env;
        Fixture f(env);
        const int id = addUser("AHMET", {{"8", false, true}});
        core::frm_formlar screen;
        screen.UserOku("AHMET");
        // The right with code "8" shows on grid row 9, so grid rows do not follow the code
        // numbers.
        const int row = 9; // "Bordro ve Listeleri"
        QCOMPARE(screen.sprHaklar->GetText(1, row), QStringLiteral("Bordro ve Listeleri"));
        QCOMPARE(screen.sprHaklar->GetText(2, row), QStringLiteral("0"));
        QCOMPARE(screen.sprHaklar->GetText(3, row), QStringLiteral("1"));
        screen.btnKaydet->click();
        const auto rights = storedRights(id);
        // Saving writes a row for each of the 15 codes, "0 0" for the ones that are not ticked.
        QCOMPARE(rights.size(), 15);
        QCOMPARE(rights.value("8"), QStringLiteral("0 1"));
        QCOMPARE(rights.value("9"), QStringLiteral("0 0"));
    }

    void tickAllThenSaveGrantsFifteenCodes()
    {
        testing::TestEnv env;
        Fixture f(env);
        const int id = addUser("AHMET");
        core::frm_formlar screen;
        screen.UserOku("AHMET");
        // cmdIsaret[1] ticks the whole read column and flips its caption, so the next click clears
        // it again.
        screen.cmdIsaret[1]->click();
        QCOMPARE(screen.cmdIsaret[1]->text(), QStringLiteral("Tümü İşaretsiz"));
        screen.btnKaydet->click();
        const auto rights = storedRights(id);
        QCOMPARE(rights.size(), 15);
        for (const QString &v : rights)
            QCOMPARE(v, QStringLiteral("0 1"));
        QVERIFY(rights.contains("15"));
        screen.cmdIsaret[1]->click();
        QCOMPARE(screen.cmdIsaret[1]->text(), QStringLiteral("Tümü İşaretli"));
        QCOMPARE(screen.sprHaklar->GetText(3, 15), QStringLiteral("0"));
    }

    void newUser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("users");
        // Names are trimmed before use, so "  AYŞE " is stored as "AYŞE"; a name blank after
        // trimming is refused, and the clash check ignores case, so "korvan" meets KORVAN.
        QTest::newRow("added") << "  AYŞE " << "a1" << "" << 2;
        QTest::newRow("blank name") << "   " << "a1" << "Kullanıcı adı boş bırakılamaz." << 1;
        QTest::newRow("blank password") << "AYŞE" << "  " << "Şifre boş bırakılamaz." << 1;
        QTest::newRow("exists in another case")
            << "korvan" << "x" << "Bu isimde bir kullanıcı zaten kayıtlı. Lütfen bilgilerinizi kontrol ediniz." << 1;
    }
    void newUser()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, users);
        testing::TestEnv env;
        Fixture f(env);
        core::frm_formlar screen;
        screen.Form_Load();
        screen.XPButton1->click();
        // The new-user panel disables the main part of the screen while it is open.
        QVERIFY(!screen.frmANA->isEnabled());
        screen.XPText1[0]->setText(name);
        screen.XPText1[1]->setText(password);
        screen.XPButton2->click();
        QCOMPARE(screen.sprUser->MaxRows(), users);
        if (message.isEmpty()) {
            QVERIFY(env.responder.messages.isEmpty());
            QCOMPARE(screen.sprUser->GetText(1, screen.sprUser->ActiveRow()), name.trimmed());
            QVERIFY(screen.frmSifre->isHidden());
            core::Database db = core::OpenDataDb(core::dbSabit);
            const auto row = core::FindUser(db, name.trimmed());
            QVERIFY(row);
            // Never stored as typed, but as its salted hash.
            QVERIFY(row->password != password);
            // The typed password checks against the stored hash.
            QVERIFY(core::VerifyPassword(password, row->password));
        } else {
            QCOMPARE(env.responder.last().text, message);
        }
    }

    void withoutTheWriteRightNothingChanges()
    {
        testing::TestEnv env;
        Fixture f(env);
        const int id = addUser("AHMET", {{"3", true, true}});
        // Taken away after the user is added, so only the screen's own changes are refused: three
        // actions leave two messages, and the one stored row stays.
        core::user().YazmaHakki = false;
        core::frm_formlar screen;
        screen.UserOku("AHMET");
        screen.cmdIsaret[0]->click();
        screen.btnKaydet->click();
        screen.BtnSil->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz."));
        QCOMPARE(storedRights(id).size(), 1);
    }

    void deleteUser()
    {
        testing::TestEnv env;
        Fixture f(env);
        const int id = addUser("AHMET", {{"3", true, true}});
        core::frm_formlar screen;
        screen.UserOku("AHMET");
        // The queued No answers the delete question; the default button is also No, so a plain
        // Enter keeps the user.
        env.responder.answers << vbNo;
        screen.BtnSil->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("AHMET kullanıcısını silmek istiyor musunuz ?"));
        QCOMPARE(env.responder.last().defaultButton(), int(vbNo));
        QCOMPARE(screen.sprUser->MaxRows(), 2);

        env.responder.answers << vbYes;
        screen.BtnSil->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt başarıyla silindi."));
        QCOMPARE(screen.sprUser->MaxRows(), 1);
        QVERIFY(storedRights(id).isEmpty());
    }

    void theLastUserManagerStays()
    {
        testing::TestEnv env;
        Fixture f(env);
        core::frm_formlar screen;
        screen.UserOku("KORVAN");
        // Yes is queued, yet the delete is refused with a DİKKAT warning, and all 15 rights rows
        // of KORVAN stay.
        env.responder.answers << vbYes;
        screen.BtnSil->click();
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(screen.sprUser->MaxRows(), 1);
        QCOMPARE(storedRights(1).size(), 15);

        // With a second manager the first may go.
        addUser("YEDEK", {{"1", true, true}});
        screen.UserOku("KORVAN");
        env.responder.answers << vbYes;
        screen.BtnSil->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt başarıyla silindi."));
        // Row 0 means KORVAN is no longer in the list.
        QCOMPARE(rowOf(screen.sprUser, "KORVAN"), 0);
    }

    void openedFromTheMenuShowsItsLists()
    {
        testing::TestEnv env;
        testing::MainWindowFixture f(env);
        addUser("AHMET", {{"8", false, true}});
        core::frm_formlar *screen = openFromMenu(f);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        // AHMET sorts first and is chosen on opening, so the rights grid shows its code "8" read
        // right.
        QCOMPARE(screen->sprUser->MaxRows(), 2);
        QCOMPARE(screen->sprUser->GetText(1, 1), QStringLiteral("AHMET"));
        QCOMPARE(screen->sprUser->GetText(1, 2), QStringLiteral("KORVAN"));
        QCOMPARE(screen->sprUser->ActiveRow(), 1);
        QCOMPARE(screen->sprHaklar->GetText(3, 9), QStringLiteral("1")); // Bordro ve Listeleri
        QCOMPARE(screen->sprHaklar->GetText(2, 9), QStringLiteral("0"));
        QCOMPARE(screen->sprHaklar->GetText(3, 1), QStringLiteral("0"));
        QCOMPARE(screen->cmdIsaret[0]->text(), QStringLiteral("Tümü İşaretli"));
        QCOMPARE(screen->cmdIsaret[1]->text(), QStringLiteral("Tümü İşaretli"));

        // Every caption on one line, and every shown column in view.
        const QAbstractItemView *view = screen->sprHaklar;
        // Each of the three columns is at least as wide as its contents; QTRY waits for the layout
        // to settle until no horizontal scrolling is left.
        for (int c = 0; c < 3; ++c)
            QVERIFY2(screen->sprHaklar->columnWidth(c) >= view->sizeHintForColumn(c), qPrintable(QString::number(c)));
        QTRY_COMPARE(screen->sprHaklar->horizontalScrollBar()->maximum(), 0);
    }

    void newUserPanelShowsItsBoxes()
    {
        testing::TestEnv env;
        testing::MainWindowFixture f(env);
        core::frm_formlar *screen = openFromMenu(f);
        QVERIFY(screen);
        screen->XPButton1->click();
        QFrame *panel = screen->frmSifre;
        QVERIFY(panel->isVisible());
        QVERIFY(!screen->frmANA->isEnabled());
        QVERIFY(panel->isEnabled());
        // The panel is at least its size hint, lies inside the screen, and holds each of its boxes
        // and buttons at a usable size.
        QVERIFY2(panel->width() >= panel->sizeHint().width() && panel->height() >= panel->sizeHint().height(),
                 qPrintable(QStringLiteral("%1x%2").arg(panel->width()).arg(panel->height())));
        QVERIFY(screen->rect().contains(panel->geometry()));
        const QList<QWidget *> parts{screen->XPText1[0], screen->XPText1[1], screen->XPButton2, screen->XPButton3};
        for (QWidget *w : parts) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            QVERIFY2(panel->rect().contains(w->geometry()), qPrintable(w->objectName()));
            QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                     qPrintable(w->objectName()));
        }
        QTest::keyClicks(screen->XPText1[0], "AYSE");
        QTest::keyClicks(screen->XPText1[1], "a1");
        // The password is hidden as on the login screen.
        QCOMPARE(screen->XPText1[1]->text(), QStringLiteral("a1"));
        // text keeps the typed password while displayText does not show it.
        QVERIFY(!screen->XPText1[1]->displayText().contains(QStringLiteral("a1")));
        QCOMPARE(screen->XPText1[0]->displayText(), QStringLiteral("AYSE"));
        // A real mouse click saves the user, closes the panel and enables the main part again.
        QTest::mouseClick(screen->XPButton2, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(screen->frmANA->isEnabled());
        QCOMPARE(screen->sprUser->GetText(1, screen->sprUser->ActiveRow()), QStringLiteral("AYSE"));
    }

    void withoutAUserNothingIsStored()
    {
        testing::TestEnv env;
        testing::MainWindowFixture f(env);
        // The users go after the login; their rights rows stay.
        core::frm_formlar *screen = openFromMenu(f, [] {
            core::Database db = core::OpenDataDb(core::dbSabit);
            db.execute("DELETE FROM kullanicilar");
        });
        QVERIFY(screen);
        QCOMPARE(screen->sprUser->MaxRows(), 0);
        const int rows = haklarRows();
        screen->cmdIsaret[0]->click();
        screen->cmdIsaret[1]->click();
        screen->btnKaydet->click();
        screen->BtnSil->click();
        // With no user chosen, ticking, saving and deleting leave the Haklar count unchanged,
        // write no row under id 0 and show no message.
        QCOMPARE(haklarRows(), rows);
        QVERIFY(storedRights(0).isEmpty());
        QVERIFY(env.responder.messages.isEmpty());
    }

    void theLastUserManagerKeepsTheRight()
    {
        testing::TestEnv env;
        Fixture f(env);
        // AHMET reads the users screen but has no write right on it, so KORVAN stays the only user
        // manager.
        addUser("AHMET", {{"1", false, true}}); // reads the screen, manages nothing
        core::frm_formlar screen;
        screen.UserOku("KORVAN");
        screen.cmdIsaret[0]->click(); // all ticked
        screen.cmdIsaret[0]->click(); // none
        screen.btnKaydet->click();
        // Taking the write right of code "1" from the last manager is refused with one message,
        // and KORVAN's stored rights keep "1 1" for that code.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Kullanıcı işlemleri hakkı olan son kullanıcının bu hakkı kaldırılamaz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        const auto rights = storedRights(1);
        QCOMPARE(rights.size(), 15);
        QCOMPARE(rights.value("1"), QStringLiteral("1 1"));
    }
};

PERSONEL_TEST(TestFrmFormlar);
#include "tst_frm_formlar.moc"
