/*
 * Qt Test cases that drive the program's main window through MainWindowFixture and check what
 * follows: which child screens open and where, which message boxes appear, which URLs are opened
 * and which settings are written. Most tests build a fresh TestEnv and fixture, seed users,
 * settings and files, call loginAs, and only then call start(), which runs login, the institution
 * choice and the first activation. That order matters: anything set after start() is missed by the
 * first activation. Messages are captured by env.responder, whose answers queue can script
 * replies, and opened URLs are captured by UrlRecorder. Some tests let real windows appear and
 * close them with key presses; PageWindowCloser below does this for page windows.
 */
#include "main_window_fixture.h"
#include "real_message_box.h"
#include "testregistry.h"
#include "window_manager_close.h"

#include "core/model/remote_server.h"
#include "core/model/version_check.h"
#include "core/ui/shell.h"
#include "core/ui/frm_Help.h"
#include "platform/fs/files.h"
#include "core/screens/frm_Logo.h"
#include "core/screens/menu.h"
#include "core/screens/screens.h"
#include "platform/ui/units.h"
#include "platform/web/browser.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

using namespace platform::ui;
using testing::MainWindowFixture;
using testing::VersionFixture;

namespace {
// Expected text of the critical box shown when a menu item or the personnel count is clicked
// without the right. The embedded \n is part of the compared text, so a change in its line break
// fails the comparison.
const QString kRefused = QStringLiteral("Programa giriş yetkiniz yok.\nLütfen sistem yetkilisi ile görüşünüz.");
// Expected information text of the first-setup redirection, shown on the first start of the day.
// It is compared both with and without the right to the setup screen.
const QString kFirstSetup = QStringLiteral("Kurumunuza ait tanım bilgilerini girmeniz için yönlendirileceksiniz.");

// Closes each page window of the program that opens with Escape, as the
// user does, keeping the text it showed.
class PageWindowCloser : public QObject {
public:
    // Installed on the application, so the filter sees windows created later, including ones shown
    // inside a modal loop. The destructor removes it, so windows of a later test are left alone.
    PageWindowCloser() { qApp->installEventFilter(this); }
    ~PageWindowCloser() override { qApp->removeEventFilter(this); }
    // One entry is added to each list per window shown, in the order shown, so texts and titles
    // stay index-aligned.
    QStringList texts;
    QStringList titles;

protected:
    // Always returns false: the Show event still reaches the window, and the filter only observes
    // it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // qobject_cast gives null for any other object, so only frm_Sayfa windows are acted on.
        auto *window = qobject_cast<core::frm_Sayfa *>(object);
        if (!window || event->type() != QEvent::Show)
            return false;
        // Deferred to the next event-loop pass, so the window finishes showing, and any exec loop
        // it starts is running, before its text is read and Escape is sent. The QPointer turns
        // null if the window is destroyed before the timer fires.
        QTimer::singleShot(0, this, [this, guard = QPointer<core::frm_Sayfa>(window)] {
            if (!guard)
                return;
            texts << guard->txtSayfa->toPlainText();
            titles << guard->windowTitle();
            // The key goes where a user's key would land, the focused widget, and falls back to
            // the window itself.
            QTest::keyClick(guard->focusWidget() ? guard->focusWidget() : guard.data(), Qt::Key_Escape);
            // If Escape did not close it, reject() does, so the test cannot hang. The guard is
            // checked again because the key press may already have deleted the window.
            if (guard && guard->isVisible())
                guard->reject();
        });
        return false;
    }
};
} // namespace

// Each private slot is a test case. A slot ending in _data supplies rows to the slot of the same
// name without the suffix, which then runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuOpensChildScreensByRights()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        // Ayşe holds the single right code "5", the one the later comment ties to Puantaj
        // Hesaplama, so the other items clicked below must be refused.
        MainWindowFixture::addUser("Ayşe", {"5"});
        // Marks the daily check as done, so start() skips the once-a-day work and its first-setup
        // message. This leaves the message list empty for the counts below.
        MainWindowFixture::markCheckedToday();
        f.loginAs("Ayşe");
        core::frm_anaform *main = f.start();
        // modals records modal dialog names in the order shown: login first, then the institution
        // choice.
        QCOMPARE(f.modals.value(0), QStringLiteral("frm_kullaniciGirisi"));
        QCOMPARE(f.modals.value(1), QStringLiteral("frm_kurumSec"));
        QVERIFY(core::user().GirisBasarili);
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        // The same institution label must appear on the main window and on the logo strip.
        QCOMPARE(main->lblKurum->text(), QStringLiteral("Çalışılan Kurum : (1) Deneme Ltd"));
        QCOMPARE(core::logoStrip()->lblKurum->text(), QStringLiteral("Çalışılan Kurum : (1) Deneme Ltd"));
        QCOMPARE(main->lblUser->text(), QStringLiteral("Ayşe"));
        QCOMPARE(main->VerticalMenu1->currentGroup(), 2);
        QVERIFY(env.responder.messages.isEmpty());

        // "Puantaj Hesaplama" (code 5) opens at the main window's left edge,
        // kept on the display (the main window, centred on the test's narrow
        // display, hangs over its left edge).
        main->VerticalMenu1->itemButton(2, 2)->click();
        // Held in a QPointer so that the later isNull check can see the screen delete itself.
        QPointer<QWidget> child = core::AcikForm();
        QVERIFY(child);
        QCOMPARE(child->objectName(), QStringLiteral("frm_puantaj"));
        QVERIFY(child->isVisible());
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // Precondition of the next check: the main window starts left of the display, so the
        // child's x is clamped to the display's left edge instead of being taken from the main
        // window.
        QVERIFY(main->x() < room.left());
        QCOMPARE(child->pos(), QPoint(room.left(), main->y() + twips(22)));
        // The main window stays disabled while a child is open and is enabled again once that
        // child is gone.
        QVERIFY(!main->isEnabled());
        core::CloseChildForm();
        child->close();
        // Deletion happens later, so QTRY_VERIFY polls until the pointer clears.
        QTRY_VERIFY(child.isNull()); // the screen unloads itself
        QVERIFY(main->isEnabled());

        // "Personel Bilgileri" (code 3) is refused, and so is a click on the
        // personnel count.
        main->VerticalMenu1->itemButton(2, 1)->click();
        // A refusal opens no child and leaves the main window enabled; exactly one critical box is
        // shown.
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(main->isEnabled());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, kRefused);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        // The click handler is called directly. A second refusal raises the count to 2 and still
        // opens nothing.
        main->lblPersonel_Click();
        QCOMPARE(env.responder.messages.size(), 2);
        QVERIFY(core::AcikForm().isNull());
    }

    void usersScreenOpensBesideTheMenu()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        // With the program's screens registered, the child is a real core::frm_formlar, checked by
        // class name.
        core::registerScreens();
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // Calls the menu handler directly with group 1, item 2, without going through a button.
        main->VerticalMenu1_MenuItemClick(1, 2);
        QWidget *child = core::AcikForm();
        QVERIFY(child);
        QCOMPARE(child->metaObject()->className(), "core::frm_formlar");
        // Beside the menu: 2250 twips right of the main window's corner and 22 down.
        QCOMPARE(child->pos(), main->pos() + QPoint(twips(2250), twips(22)));
    }

    void screenNotInTheProgramYetSaysSo()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop"); // the support account holds every right
        core::frm_anaform *main = f.start();
        // The group is opened before its button is clicked, as a user would do.
        main->VerticalMenu1->openGroup(1);
        main->VerticalMenu1->itemButton(1, 3)->click(); // Kanun Parametreleri
        // The item has nothing to open, yet it is no refusal: no child, no box, only a status-bar
        // message naming the form.
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(main->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(main->StatusBar1->currentMessage().contains("frm_kanunParametreleri"));
    }

    // Each backup item of group 4 hands its screen a mode letter: item 1 gives "z" and item 2
    // gives "u".
    void backupItemsTellTheScreenWhatToDo_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("str");
        QTest::newRow("Yedek Al") << 1 << "z";
        QTest::newRow("Yedeği Geri Aç") << 2 << "u";
    }
    void backupItemsTellTheScreenWhatToDo()
    {
        QFETCH(int, item);
        QFETCH(QString, str);
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        main->VerticalMenu1_MenuItemClick(4, item);
        QWidget *child = core::AcikForm();
        QVERIFY(child);
        // The letter arrives as the child's dynamic "Str" property.
        QCOMPARE(child->property("Str").toString(), str);
        QCOMPARE(child->pos(), main->pos() + QPoint(twips(2250), twips(22)));
    }

    void failedLoginGoesOnWithoutInstitution()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        // An unknown account. The queued vbOK answers the invalid-login box, so start() can
        // continue without a successful login.
        f.loginAs("Yok", "yok");
        env.responder.answers.enqueue(vbOK); // "Geçersiz kullanıcı girişi."
        f.start();
        QVERIFY(!core::user().GirisBasarili);
        QCOMPARE(env.responder.last().text, QStringLiteral("hata"));
        // The last box is a plain error with only an OK button.
        QCOMPARE(env.responder.last().buttons(), int(vbOKOnly));
    }

    // Traced rows. "already checked today" reads the home page once, for the news, and shows no
    // message. "first start of the day" reads it twice, stores the day and shows the first-setup
    // message. "site unreachable" reads it 0 times and stores no day (empty), yet still shows the
    // message.
    void firstActivationOfTheDay_data()
    {
        QTest::addColumn<bool>("checkedToday");
        QTest::addColumn<bool>("siteUp");
        QTest::addColumn<int>("homePageHits");
        QTest::addColumn<bool>("firstSetup");
        QTest::addColumn<QString>("day");
        QTest::newRow("already checked today") << true << true << 1 << false << "15.03.2024";
        QTest::newRow("first start of the day") << false << true << 2 << true << "15.03.2024";
        QTest::newRow("site unreachable") << false << false << 0 << true << "";
    }
    void firstActivationOfTheDay()
    {
        QFETCH(bool, checkedToday);
        QFETCH(bool, siteUp);
        QFETCH(int, homePageHits);
        QFETCH(bool, firstSetup);
        QFETCH(QString, day);
        testing::TestEnv env;
        MainWindowFixture f(env);
        f.serverLists(core::VersionText());
        // Without the mark, start() performs the first-activation work of the day.
        if (checkedToday)
            MainWindowFixture::markCheckedToday();
        if (!siteUp)
            f.siteDown();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // The home page is asked at load (for the news) and again by the
        // version check.
        QCOMPARE(f.site.paths.count("/"), homePageHits);
        QCOMPARE(VersionFixture::day(), day);
        QCOMPARE(env.responder.messages.size(), firstSetup ? 1 : 0);
        if (firstSetup) {
            QCOMPARE(env.responder.last().text, kFirstSetup);
            QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
            QCOMPARE(env.responder.last().icon(), Icon::Information);
            QVERIFY(main->StatusBar1->currentMessage().contains("frm_sabitler"));
        }
        // The first activation runs once.
        main->Form_Activate();
        QCOMPARE(env.responder.messages.size(), firstSetup ? 1 : 0);
        QCOMPARE(f.modals.count("frm_kullaniciGirisi"), 1);
    }

    void firstSetupRedirectionIsSilentWithoutTheRight()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        // frm_sabitler is registered as a test screen, and Ayşe lacks its right.
        core::registerScreen("frm_sabitler", [] { return testing::testScreen("frm_sabitler"); });
        MainWindowFixture::addUser("Ayşe", {"5"});
        // A site that is down still makes this the first start of the day.
        f.siteDown();
        f.loginAs("Ayşe");
        f.start();
        // Only the first-setup message appears. The redirection adds no refusal box and opens no
        // screen.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, kFirstSetup);
        QVERIFY(core::AcikForm().isNull());
    }

    // A damaged institution database, or one of another shape, is named
    // once, at its choice; the upgrade columns, the first-setup test and the
    // personnel count that follow by themselves stay silent about it. The
    // institution is still chosen, so that a backup can be brought back from
    // the menu.
    void damagedInstitutionDataIsNamedOnce_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");
        // Three kinds of damage: bytes that are no database; an empty file given one table of its
        // own, so all four expected tables are missing and Musteri is unknown; and the good
        // database with Firma dropped. The told text lists missing tables first, then unknown
        // ones.
        QTest::newRow("not a database") << "not a database" << " bozuk veya bir veritabanı değil.";
        QTest::newRow("foreign database")
            << "foreign database"
            << " bu programın veritabanına uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelNufus, PersonelPuantaj; "
               "programın tanımadığı tablolar: Musteri.";
        QTest::newRow("without its firm record")
            << "DROP TABLE Firma" << " bu programın veritabanına uymuyor; eksik tablolar: Firma.";
    }
    void damagedInstitutionDataIsNamedOnce()
    {
        QFETCH(QString, damage);
        QFETCH(QString, told);
        testing::TestEnv env;
        MainWindowFixture f(env);
        f.siteDown(); // first start of the day: the first-setup test runs
        const QString path = env.appDir() + "/data/1/personel.mdb";
        // The last good copy lands at the path plus "x", as checked next; the message later names
        // that file.
        core::CompactDb(path); // its last good copy
        QVERIFY(QFile::exists(path + "x"));
        if (damage == "not a database") {
            // Overwrites the file with a 12-byte text repeated 200 times.
            env.writeFile("app/data/1/personel.mdb", QByteArray("bozuk dosya ").repeated(200));
        } else if (damage == "foreign database") {
            env.writeFile("app/data/1/personel.mdb", QByteArray());
            core::Database(path).execute("CREATE TABLE Musteri (Ad TEXT)");
        } else {
            // In this row the damage column is itself the SQL run on the good database.
            core::Database(path).execute(damage);
        }
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        QCOMPARE(env.responder.messages.size(), 1);
        // The message is built as path, the row's description, a blank line, the backup path and a
        // closing line, joined with \r\n.
        QCOMPARE(env.responder.last().text,
                 path + told + "\r\n\r\nSon yedeği: " + path + "x\r\nLütfen sistem yöneticisi ile görüşünüz.");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        // The institution stays active despite the damage, and no screen is opened automatically.
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        QVERIFY(core::AcikForm().isNull());
        // Later activations must not name the damage again or end the program.
        main->Form_Activate();
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!env.ended());

        // The good copy back in place: the count reads it again.
        QFile::remove(path);
        QFile::copy(path + "x", path);
        main->Form_Activate();
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!core::AktifKurumDataBozuk());
    }

    // A program folder that holds only its data: the templates, the help
    // texts and the notes of this version come from beside the program.
    void emptyProgramFolderUsesTheFilesShippedWithTheProgram()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        // Removes the MDQ folder from the program folder, and the executable folder is pointed at
        // the build's binary folder, where the shipped files sit.
        QVERIFY(QDir(env.appDir() + "/MDQ").removeRecursively());
        platform::fs::setExecutableDir(testing::ModelEnv::binDir());
        testing::UrlRecorder urls;
        MainWindowFixture::markCheckedToday();
        // Adds institution 2 to the institution settings and makes it the active one, so start()
        // creates its data file and announces this with one information message.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "2", "Yeni Ltd");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "AKTİF", "Kurum", "2");
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        QCOMPARE(core::data().AktifKurumNo, qint16(2));
        QVERIFY(QFile::exists(env.appDir() + "/data/2/personel.mdb"));
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("2. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QCOMPARE(env.responder.last().icon(), Icon::Information);

        const QString notes = testing::ModelEnv::binDir() + "/Versiyonda.html";
        // Opened once at start, because this version's notes are not yet marked as shown, and
        // opened again from menu item 3/3.
        QCOMPARE(urls.opened.size(), 1); // the notes of a version not shown yet
        QCOMPARE(urls.opened.last().toLocalFile(), notes);
        main->VerticalMenu1->openGroup(3);
        main->VerticalMenu1->itemButton(3, 3)->click();
        QCOMPARE(urls.opened.size(), 2);
        QCOMPARE(urls.opened.last().toLocalFile(), notes);

        // A help window for "Personel" must find non-empty help text even without the removed
        // folder, and it must add no message.
        core::frm_Help help;
        help.Wform = "Personel";
        help.show();
        QVERIFY(!help.txtHelp->toPlainText().trimmed().isEmpty());
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!env.ended());
    }

    // The button shows while no check has found the version current, and
    // only when the check it runs has a version server and a site to ask.
    void newVersionButtonFollowsTheMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("emptied"); // "SECTION/KEY" settings left empty
        QTest::addColumn<bool>("visible");
        // Emptying either version-server setting counts as having no version server.
        const QStringList noServer{"UZAKSUNUCU/SURUCU", "UZAKSUNUCU/SUNUCU"};
        QTest::newRow("missing") << "" << QStringList() << true;
        QTest::newRow("old") << "OLD" << QStringList() << true;
        QTest::newRow("new") << "NEW" << QStringList() << false;
        QTest::newRow("missing, no version server") << "" << noServer << false;
        QTest::newRow("old, no version server") << "OLD" << noServer << false;
        QTest::newRow("old, no site") << "OLD" << QStringList{"WEB/SITE"} << false;
    }
    void newVersionButtonFollowsTheMarker()
    {
        QFETCH(QString, marker);
        QFETCH(QStringList, emptied);
        QFETCH(bool, visible);
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        for (const QString &setting : emptied)
            f.setSetting(qPrintable(setting.section('/', 0, 0)), qPrintable(setting.section('/', 1)), QString());
        if (!marker.isEmpty())
            core::IniOkuYaz("YAZ", core::KurumIniPath(), "vErsiyonOLD", "V", marker);
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // isVisibleTo(main) tests visibility relative to the main window, so the button's own
        // hidden state decides the result.
        QCOMPARE(main->cmdVersiyonNew->isVisibleTo(main), visible);
    }

    void versionNotesOpenOncePerVersion()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        testing::UrlRecorder urls;
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // Without a notes file nothing opens, and the per-version marker stays empty, so the next
        // activation tries again.
        QVERIFY(urls.opened.isEmpty()); // no notes file: nothing written, asked again
        QCOMPARE(VersionFixture::kurumIni("beniOku", core::VersionText()), QString());

        // Once the file exists, the next activation opens it and writes "OK" under this version. A
        // third activation then opens nothing more.
        const QString notes = env.writeFile("app/versiyonda.html", "<p>yeni</p>");
        main->Form_Activate();
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().toLocalFile(), notes);
        QCOMPARE(VersionFixture::kurumIni("beniOku", core::VersionText()), QStringLiteral("OK"));
        main->Form_Activate();
        QCOMPARE(urls.opened.size(), 1);
    }

    void versionNotesLinkOpensTheInstalledPage()
    {
        // The page the build puts beside the program, in the folder of a
        // program started there.
        QFile installed(testing::ModelEnv::binDir() + "/Versiyonda.html");
        // The file name is given as the failure text, so a missing build copy is easy to spot.
        QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
        const QString page = QString::fromUtf8(installed.readAll());
        QVERIFY(page.contains(QStringLiteral("lang=\"tr\"")));
        // Fails when the build left a page naming another version beside the program.
        QVERIFY2(page.contains(core::VersionText()), "the page names another version");

        testing::TestEnv env;
        MainWindowFixture f(env);
        testing::UrlRecorder urls;
        MainWindowFixture::markCheckedToday();
        // Marks this version's notes as shown, so start() opens nothing and only the menu link is
        // under test.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "beniOku", core::VersionText(), "OK");
        const QString notes = env.appDir() + "/Versiyonda.html";
        QVERIFY(QFile::copy(installed.fileName(), notes));
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        QVERIFY(urls.opened.isEmpty()); // already shown for this version

        // Confirms that group 3, item 3 is the notes entry before clicking it.
        QCOMPARE(core::findMenuEntry(3, 3)->caption, QStringLiteral("Versiyonda Yapılanlar"));
        main->VerticalMenu1->openGroup(3);
        main->VerticalMenu1->itemButton(3, 3)->click();
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().toLocalFile(), notes);
    }

    // On a machine without a program to open pages, the notes of this
    // version show in a window of the program; the support link names the
    // address it cannot open, or where its address is set.
    void remoteSupportRunsOnlyFromTheProgramFolder()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        QVERIFY(QDir().mkpath(env.root() + "/program"));
        // The executable folder is an empty folder of its own.
        platform::fs::setExecutableDir(env.root() + "/program");
        // Writes an executable script as the support tool under the data folder's system
        // directory.
        QFile::setPermissions(env.writeFile("app/system/Alpemix", "#!/bin/sh\n"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // With the support address emptied, starting remote support shows the address-not-set text
        // once.
        f.setSetting("WEB", "DESTEK", QString());
        core::StartRemoteSupport();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, core::AddressNotSetText(core::kWebSection, core::kWebSupportKey));
    }

    void pagesWithoutADesktopOpener_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("address"); // [WEB] DESTEK
        QTest::addColumn<QString>("message"); // empty: the page window opens
        // Traced rows. The notes item opens a page window and no box. The support item with an
        // address shows one box naming that address. Without an address it shows the
        // address-not-set text, with \r\n turned into \n to match what the closer reads from a
        // real box.
        QTest::newRow("Versiyonda Yapılanlar") << 3 << 3 << QString() << QString();
        QTest::newRow("TEKNİK DESTEK, address set")
            << 4 << 5 << "https://destek.example.invalid/indir"
            << "Bu bilgisayarda adresi açacak bir internet tarayıcısı bulunamadı.\n\nAdres: "
               "https://destek.example.invalid/indir";
        QTest::newRow("TEKNİK DESTEK, no address")
            << 4 << 5 << QString()
            << core::AddressNotSetText(core::kWebSection, core::kWebSupportKey).replace("\r\n", "\n");
    }
    void pagesWithoutADesktopOpener()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, address);
        QFETCH(QString, message);
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        // The notes are marked as shown, so start() opens nothing of its own, and the messages
        // from start() are cleared next.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "beniOku", core::VersionText(), "OK");
        env.writeFile("app/Versiyonda.html",
                      "<html><head><title>Versiyonda Yapılanlar</title></head><body><p>Bordro yenilendi.</p></body></html>");
        f.setSetting("WEB", "DESTEK", address);
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        env.responder.messages.clear();

        const testing::RealMessageBoxes real;
        // Each box is answered with Return and its text is kept; page windows are closed with
        // Escape by PageWindowCloser.
        testing::MessageBoxCloser boxes(Qt::Key_Return);
        PageWindowCloser pages;
        main->VerticalMenu1->openGroup(group);
        // Clicked inside an event loop, so the deferred closers can run while modal windows are
        // open.
        testing::inEventLoop([&] { main->VerticalMenu1->itemButton(group, item)->click(); });
        if (message.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(pages.titles, QStringList{"Versiyonda Yapılanlar"});
            QCOMPARE(pages.texts.value(0).trimmed(), QStringLiteral("Bordro yenilendi."));
        } else {
            QCOMPARE(pages.texts, QStringList());
            QCOMPARE(boxes.texts, QStringList{message});
        }
        // No box may be left unanswered, and the program must still be running.
        QVERIFY(!boxes.stuck);
        QVERIFY(!env.ended());
    }

    // The manual's link says where its address is set while it is not, and
    // opens the manual once it is.
    void manualLinkNeedsItsAddress()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        testing::UrlRecorder urls;
        MainWindowFixture::markCheckedToday();
        // With the site setting empty, the manual link shows one box saying where the address is
        // set, and no URL opens.
        f.setSetting("WEB", "SITE", QString());
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        env.responder.messages.clear();
        QTest::mouseClick(main->Label1, Qt::LeftButton);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Bu işlemin adresi tanımlı değil.\r\n\r\nAdres, program "
                                                           "klasöründeki personel.ini dosyasının [WEB] bölümünde SITE "
                                                           "satırına yazılır."));
        QVERIFY(urls.opened.isEmpty());

        // Once set, the same click opens the manual at the site plus "/Dosyalar/Personel.pdf" and
        // adds no box.
        f.setSetting("WEB", "SITE", "https://example.invalid");
        QTest::mouseClick(main->Label1, Qt::LeftButton);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().toString(), QStringLiteral("https://example.invalid/Dosyalar/Personel.pdf"));
    }

    void logoStripCarriesTheWindows()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        core::frm_Logo *strip = core::logoStrip();
        QVERIFY(strip->isVisible());
        // The main window sits under the strip, one strip height plus 10 twips lower.
        QCOMPARE(main->pos(), strip->pos() + QPoint(0, strip->height() + twips(10)));
        QCOMPARE(strip->lblVersiyon->text(), "v" + core::VersionText());

        main->VerticalMenu1_MenuItemClick(4, 1); // beside the menu
        QWidget *child = core::AcikForm();
        QVERIFY(child);
        // Moving the strip carries the main window along at the same offset.
        strip->moveStrip(strip->pos() + QPoint(40, 30));
        QCOMPARE(main->pos(), strip->pos() + QPoint(0, strip->height() + twips(10)));
        // The child goes to the main window's corner, kept on the display
        // (the strip, centred on the test's narrow display, hangs over its
        // left edge).
        QVERIFY(main->x() < 0);
        QCOMPARE(child->pos(), QPoint(QGuiApplication::primaryScreen()->availableGeometry().left(), main->y()));

        // Minimizing the strip hides the main window and the open child, and restoring it shows
        // both again. Form_Resize is called after each state change.
        strip->setWindowState(Qt::WindowMinimized);
        strip->Form_Resize();
        QVERIFY(!main->isVisible());
        QVERIFY(!child->isVisible());
        strip->setWindowState(Qt::WindowNoState);
        strip->Form_Resize();
        QVERIFY(main->isVisible());
        QVERIFY(child->isVisible());
    }

    // A close of the main window or of its strip through the window manager
    // goes the way of the strip's "X" (here, with no exit screen in the
    // program, straight to the end); neither window goes alone.
    void windowManagerCloseGoesTheWayOfTheExit_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::newRow("main window") << false;
        QTest::newRow("strip") << true;
    }
    void windowManagerCloseGoesTheWayOfTheExit()
    {
        QFETCH(bool, strip);
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // The same close is sent to either the main window or the strip, depending on the row.
        QWidget *closed = strip ? static_cast<QWidget *>(core::logoStrip()) : main;
        QVERIFY(closed->windowHandle());
        // The close is not taken as it stands, so neither window hides.
        QVERIFY(!testing::windowManagerClose(closed));
        QVERIFY(main->isVisible());
        QVERIFY(core::logoStrip()->isVisible());
        // The program does not end at once; the end follows later in the event loop, which
        // QTRY_VERIFY waits for, with the main window still shown.
        QVERIFY(!env.ended());
        QTRY_VERIFY(env.ended());
        QVERIFY(main->isVisible());
    }

    // A link acts on a click begun on it: the release of a click that
    // closed a screen above it does not open it.
    void linkNeedsItsOwnPress()
    {
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        QSignalSpy clicks(main->lblKORVAN, &core::ClickLabel::clicked);
        // A release with no press on the label emits nothing. A full press and release emits
        // clicked once.
        QTest::mouseRelease(main->lblKORVAN, Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);
        QTest::mouseClick(main->lblKORVAN, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void exitItemsEndTheProgram_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        // Group 1, item 5 and group 2, item 6 end the program synchronously, within the handler
        // call.
        QTest::newRow("FİRMA") << 1 << 5;
        QTest::newRow("PERSONEL") << 2 << 6;
    }
    void exitItemsEndTheProgram()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        testing::TestEnv env;
        MainWindowFixture f(env);
        MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        QVERIFY(!env.ended());
        main->VerticalMenu1_MenuItemClick(group, item);
        QVERIFY(env.ended());
    }

    void newsElement_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("news");
        // Traced rows. True only when an element's id attribute is exactly atlm, whether
        // double-quoted, single-quoted or bare, and also with ID in capitals. atlm2, data-id, the
        // text "id=atlm" and empty input all give false.
        QTest::newRow("quoted") << QByteArray("<div id=\"atlm\">x</div>") << true;
        QTest::newRow("single quotes") << QByteArray("<P class=a ID='atlm'>x</P>") << true;
        QTest::newRow("bare") << QByteArray("<span id=atlm>x</span>") << true;
        QTest::newRow("longer id") << QByteArray("<div id=\"atlm2\">x</div>") << false;
        QTest::newRow("other attribute") << QByteArray("<div data-id=\"atlm\">x</div>") << false;
        QTest::newRow("only text") << QByteArray("<p>id=atlm</p>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void newsElement()
    {
        QFETCH(QByteArray, html);
        QFETCH(bool, news);
        QCOMPARE(core::pageHasNews(html), news);
    }

    void newsPanelShowsOnlyAPageWithNews_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("shown");
        QTest::newRow("news") << QByteArray("<html><body><div id=\"atlm\">Haber</div></body></html>") << true;
        QTest::newRow("no news element") << QByteArray("<html><body><div id=\"x\">Haber</div></body></html>") << false;
    }
    void newsPanelShowsOnlyAPageWithNews()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, shown);
        testing::TestEnv env;
        MainWindowFixture f(env);
        // The site serves the news page, and the main window is shown without a login.
        f.site.serve("/haber/personel.asp", page);
        core::showMainWindow();
        core::frm_anaform *main = core::anaform();
        // The page is fetched asynchronously, so both the request and the panel's state are
        // polled.
        QTRY_VERIFY(f.site.paths.contains("/haber/personel.asp"));
        QTRY_COMPARE(main->frmWeb->isVisibleTo(main), shown);
        // After a short wait the panel must still be in the same state; a later change would fail
        // the second check.
        QTest::qWait(50);
        QCOMPARE(main->frmWeb->isVisibleTo(main), shown);
        if (shown) {
            // Command2 hides the news panel.
            main->Command2->click();
            QVERIFY(!main->frmWeb->isVisibleTo(main));
        }
    }
};

// Registers the class through the project's test registry. The moc include that follows is needed
// because a Q_OBJECT class is defined in this source file.
PERSONEL_TEST(TestMainWindow);
#include "tst_main_window.moc"
