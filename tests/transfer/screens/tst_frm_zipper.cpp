/*
 * Tests for frm_zipper. In mode "z" the screen packs the program's data into a P archive and an i
 * archive in the folder chosen in Dir1. In mode "u" it restores the P archive chosen in File1,
 * extracting through the tmpydk staging folder. Each case opens the screen from menu 4, queues Yes
 * for kQuestion and clicks XPButton2, then checks the messages, the archives, the restored files
 * and their modes. Hook setters in transfer, core and platform::db let a case act at a set point
 * of a run. Through them a case can start a second copy, block the staging path, report little
 * free space or watch a database wait. Each case resets the hooks it sets, so later cases run
 * without them.
 */
#include "screen_fixture.h"
#include "testregistry.h"

#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/screens/frm_cikis.h"
#include "transfer/screens/frm_zipper.h"

#include "core/screens/frm_anaform.h"
#include "core/screens/menu.h"
#include "core/ui/data_access.h"
#include "platform/db/database.h"
#include "platform/widgets/folder_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace platform::ui;
using testing::ScreenFixture;

namespace {

const QString kQuestion = QStringLiteral(
    "Yedekleme işlemleri sırasında programın başka bir bilgisayarda kullanılmadığından emin olun.\n\n"
    "Açık olan program dataları yedekleme işlemine alınırsa fiziksel bozulmalar yaşanabilir.\n\n"
    "İşleme devam etmek istiyor musunuz ?");
// The tests pass this password to zip and to opensWith: archives the screen writes must open with
// it, and archives built here with it must be restorable.
const QString kPassword = QStringLiteral("4veknor7");

// Opens the backup screen through its menu item as the user does.
transfer::frm_zipper *openFromMenu(int item)
{
    // The screen is found through AcikForm, the main window's current screen; the cast gives null
    // if the menu item opened something else.
    core::anaform()->VerticalMenu1_MenuItemClick(4, item);
    auto *screen = qobject_cast<transfer::frm_zipper *>(core::AcikForm().data());
    if (screen)
        screen->ControlFolder = testing::ModelEnv::binDir();
    return screen;
}

QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// A screen of another copy of the program, in the given mode, shown.
transfer::frm_zipper *anotherCopy(ScreenFixture &f, const QString &mode)
{
    // A second screen built directly, not through the menu, so two runs can overlap the way two
    // copies of the program would.
    auto *screen = f.keep(new transfer::frm_zipper);
    screen->Str = mode;
    screen->ControlFolder = testing::ModelEnv::binDir();
    screen->show();
    return screen;
}

void choose(transfer::frm_zipper *screen, const QString &archive)
{
    // findItems(...).value(0) is null when the archive is not listed, which leaves nothing chosen.
    screen->File1->setCurrentItem(screen->File1->findItems(archive, Qt::MatchExactly).value(0));
}

// Every path under a folder, relative to it, but the staging lock's file.
QStringList pathsUnder(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The lock file is dropped from the list, so a staging folder that holds only the lock
    // compares equal to an empty list.
    paths.removeAll(QStringLiteral(".islem.kilit"));
    paths.sort();
    return paths;
}

// The permission bits of a path, set-id and sticky bits included.
int modeOf(const QString &path)
{
    struct stat st;
    // Masking with 07777 keeps the set-user-id, set-group-id and sticky bits along with rwx; the
    // result is -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

int processUmask()
{
    // umask can only be read by setting it, so the old mask is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(mask);
}

// The files of the archives in a folder, by name.
QMap<QString, QByteArray> archivesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // A name-to-content map makes a comparison catch any archive that was added, removed or
    // rewritten.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, testing::fileContent(folder + QLatin1Char('/') + name));
    return files;
}

} // namespace

class TestFrmZipper : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheScreenInItsMode_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("option");
        QTest::addColumn<QColor>("listColor");
        // Item 1 opens backup mode with the first option checked and a light yellow list; item 2
        // opens restore mode with the second option checked and a blue list.
        QTest::newRow("Yedek Al") << 1 << "z" << 0 << QColor(0xFF, 0xFF, 0xC0);
        QTest::newRow("Yedeği Geri Aç") << 2 << "u" << 1 << QColor(0xBB, 0xD0, 0xDB);
    }
    void menuOpensTheScreenInItsMode()
    {
        QFETCH(int, item);
        QFETCH(QString, mode);
        QFETCH(int, option);
        QFETCH(QColor, listColor);
        testing::TestEnv env;
        ScreenFixture f(env);
        f.program.write("Yedek/P20261201.zip", "x");
        f.program.write("Yedek/I20261201.ZIP", "x");
        // Only the two zip files are listed, whatever the case of their extension; the text file
        // is not.
        f.program.write("Yedek/notlar.txt", "x");

        QPointer<transfer::frm_zipper> screen = openFromMenu(item);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QVERIFY(!core::anaform()->isEnabled());
        QCOMPARE(screen->Str, mode);
        QVERIFY(screen->optYedek[option]->isChecked());
        QVERIFY(!screen->optYedek[1 - option]->isChecked());
        QVERIFY(!screen->Frame1->isVisible());
        QCOMPARE(screen->File1->palette().color(QPalette::Base), listColor);
        QCOMPARE(screen->Dir1->path(), f.program.app("Yedek"));
        QCOMPARE(listed(screen->File1), QStringList({"I20261201.ZIP", "P20261201.zip"}));
        // Opening the screen creates the tmpydk staging folder and disables the main window until
        // BtnExit.
        QVERIFY(QFileInfo(f.program.app("tmpydk")).isDir());

        // The lists follow each other.
        screen->Dir1->setPath(f.program.app("data"));
        QCOMPARE(screen->File1->path(), f.program.app("data"));
        QCOMPARE(screen->File1->count(), 0);

        screen->BtnExit->click();
        QVERIFY(testing::unloaded(screen));
        QVERIFY(core::anaform()->isEnabled());
        QVERIFY(!core::AcikForm());
    }

    // İşlemi Başlat, Yes: both archives in the folder of the lists, the
    // success message naming the P archive, the new archives listed. The
    // screen takes no second start and no exit while the run goes on, and its
    // bar follows the control.
    void backupFromTheScreen_data()
    {
        QTest::addColumn<bool>("anotherFolder");
        QTest::newRow("Yedek") << false;
        QTest::newRow("another folder chosen in the lists") << true;
    }
    void backupFromTheScreen()
    {
        QFETCH(bool, anotherFolder);
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_zipper> screen = openFromMenu(1);
        QVERIFY(screen);
        QString folder = f.program.app("Yedek");
        if (anotherFolder) {
            folder = f.program.root("usb/yedekler");
            QDir().mkpath(folder);
            screen->Dir1->setPath(f.program.root("usb"));
            QListWidgetItem *sub = screen->Dir1->findItems("yedekler", Qt::MatchExactly).value(0);
            QVERIFY(sub);
            emit screen->Dir1->itemDoubleClicked(sub);
            QCOMPARE(screen->Dir1->path(), folder);
        }

        QList<int> bar;
        connect(screen->pBar, &QProgressBar::valueChanged, screen, [&bar](int v) { bar << v; });
        int pokes = 0;
        QTimer poke;
        poke.setInterval(20);
        // While a run is going, each poke clicks start and exit again. pokes > 0 proves the run
        // keeps the event loop turning, and the two messages with a still-visible screen prove
        // both clicks were ignored.
        connect(&poke, &QTimer::timeout, screen, [&] {
            if (!screen->isRunning())
                return;
            ++pokes;
            screen->XPButton2->click();
            screen->BtnExit->click();
        });
        poke.start();
        f.responder.answers << vbYes;
        screen->XPButton2->click();
        poke.stop();

        QVERIFY(pokes > 0);
        QVERIFY(screen);
        QVERIFY(screen->isVisible() && screen->isEnabled());
        QCOMPARE(f.responder.messages.size(), 2);
        const Message &question = f.responder.messages.at(0);
        QCOMPARE(question.text, kQuestion);
        // The second button, No, is the default, so pressing Enter does not start a backup.
        QCOMPARE(question.style, vbYesNo | vbCritical | vbDefaultButton2);
        QCOMPARE(question.title, QCoreApplication::applicationName()); // no title of its own
        const Message &done = f.responder.messages.at(1);
        QCOMPARE(done.text, "Dosyalarınızın yedeği " + folder + "/P20261211.zip olarak alınmıştır.");
        QCOMPARE(done.title, QStringLiteral("Korvan Vuridavuru"));
        QCOMPARE(done.icon(), Icon::Information);
        QVERIFY(testing::opensWith(folder + "/P20261211.zip", kPassword));
        QVERIFY(testing::opensWith(folder + "/i20261211.zip", kPassword));
        // The list is refreshed after the run. The i archive comes before the P archive, so the
        // list sorts ignoring case: by character code 'P' would come first.
        QCOMPARE(listed(screen->File1), QStringList({"i20261211.zip", "P20261211.zip"}));
        QVERIFY(!bar.isEmpty());
        QCOMPARE(bar.last(), 100);
    }

    void noAtTheQuestionDoesNothing()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        f.responder.answers << vbNo;
        screen->XPButton2->click();
        QCOMPARE(f.texts(), QStringList{kQuestion});
        QCOMPARE(QDir(f.program.app("Yedek")).entryList(QDir::Files), QStringList());
    }

    // A run that writes no archive shows why and never the success message.
    void failedBackupShowsNoSuccess()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        const QString folder = f.program.root("usb");
        QDir().mkpath(folder);
        screen->Dir1->setPath(folder);
        // The medium is replaced by something that cannot take files.
        QDir().rmdir(folder);
        f.program.env.writeFile("usb", "salt okunur");

        f.responder.answers << vbYes;
        screen->XPButton2->click();
        QCOMPARE(f.responder.messages.size(), 2);
        const Message &failed = f.responder.messages.at(1);
        QCOMPARE(failed.title, QStringLiteral("Dikkat"));
        QVERIFY2(failed.text.startsWith("Yedek alınamadı: " + folder + "/P20261211.zip"), qPrintable(failed.text));
        QVERIFY(screen->isEnabled());
    }

    // A damaged database of the program stops the backup before any
    // archive is written; the message names the file.
    void damagedDatabaseStopsTheBackup()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        // An empty database file counts as damaged. The run stops before writing anything into
        // Yedek, and the message names that file.
        f.program.write("data/2/Personel.mdb", QByteArray());
        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        f.responder.answers << vbYes;
        screen->XPButton2->click();
        QCOMPARE(f.responder.messages.size(), 2);
        const Message &failed = f.responder.messages.at(1);
        QCOMPARE(failed.title, QStringLiteral("Dikkat"));
        QVERIFY2(failed.text.contains(f.program.app("data/2/Personel.mdb")), qPrintable(failed.text));
        QCOMPARE(QDir(f.program.app("Yedek")).entryList(QDir::Files), QStringList());
        QVERIFY(screen->isEnabled());
    }

    // A backup that gives up waiting for a database another copy writes
    // says so; the note of the wait has gone by then and does not come back.
    void backupGivingUpTheWaitTakesItsNoteAway()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        // The wrapped hook first calls the installed one, which shows the lblBekleniyor note, and
        // then records whether the note was visible during a wait.
        core::installBusyPointerForWaits();
        const auto noteShown = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("lblBekleniyor") && w->isVisible())
                    return true;
            return false;
        };
        bool noteWhileWaiting = false;
        const platform::db::BusyWaitHook shows = platform::db::busyWaitHook();
        platform::db::setBusyWaitHook([&](bool waiting) {
            shows(waiting);
            noteWhileWaiting = noteWhileWaiting || (waiting && noteShown());
        });
        const QString held = f.program.app("data/2/Personel.mdb");
        platform::db::Database other(held);
        // The other connection holds an exclusive transaction on firm 2's database, so the backup
        // waits and finally gives up.
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));

        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        bool noteAtTheMessage = false;
        // Checking the note as each message appears shows it is hidden before the failure message
        // is shown, not only afterwards.
        f.responder.onMessage = [&](const Message &) { noteAtTheMessage = noteAtTheMessage || noteShown(); };
        f.responder.answers << vbYes;
        screen->XPButton2->click();
        f.responder.onMessage = nullptr;
        other.rollback();
        platform::db::setBusyWaitHook({});

        QVERIFY(noteWhileWaiting);
        QCOMPARE(f.responder.messages.size(), 2);
        QVERIFY2(f.responder.last().text.contains("Veritabanı şu anda kullanılıyor: " + held),
                 qPrintable(f.responder.last().text));
        QVERIFY(!noteAtTheMessage);
        QVERIFY(!noteShown());
        QVERIFY(screen->isEnabled());
    }

    // The done message comes only when every file is back in place; a refused
    // restore says why and replaces nothing.
    void restoreFromTheScreen_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("P archive") << false;
        QTest::newRow("truncated archive") << true;
    }
    void restoreFromTheScreen()
    {
        QFETCH(bool, damaged);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString archive = f.program.app("Yedek/P20261211.zip");
        QDir().mkpath(f.program.app("Yedek"));
        QCOMPARE(testing::runProgram("zip", {"-q", "-P", kPassword, archive, "1/Personel.mdb", "2/Personel.mdb"},
                                     f.program.app("data")),
                 0);
        if (damaged) {
            QFile file(archive);
            // Cutting 200 bytes off the end damages the archive's central directory, so the
            // restore must refuse it.
            QVERIFY(file.resize(file.size() - 200));
        }
        const QMap<QString, QByteArray> backedUp = f.program.snapshot();
        f.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        QFile::remove(f.program.app("data/2/Personel.mdb"));
        // backedUp is what the restore must bring back; changed is what a refused restore must
        // leave untouched.
        const QMap<QString, QByteArray> changed = f.program.snapshot();

        transfer::frm_zipper *screen = openFromMenu(2);
        QVERIFY(screen);
        screen->File1->setCurrentItem(screen->File1->findItems("P20261211.zip", Qt::MatchExactly).value(0));
        QMap<QString, QByteArray> atDoneMessage;
        // The snapshot is taken when the done message appears, proving the files were already in
        // place by then.
        f.responder.onMessage = [&](const Message &m) {
            if (m.text == QStringLiteral("Yedeklenmiş dosyalarınız geri alınmıştır."))
                atDoneMessage = f.program.snapshot();
        };
        f.responder.answers << vbYes;
        screen->XPButton2->click();

        QCOMPARE(f.responder.messages.size(), 2);
        QCOMPARE(f.responder.messages.at(0).text, kQuestion);
        const Message &last = f.responder.messages.at(1);
        if (damaged) {
            QCOMPARE(last.title, QStringLiteral("Dikkat"));
            QVERIFY(last.text.startsWith("Yedek geri alınamadı: " + archive));
            QCOMPARE(f.program.snapshot(), changed);
            return;
        }
        QCOMPARE(last.title, QStringLiteral("Korvan Vuridavuru"));
        QCOMPARE(last.icon(), Icon::Information);
        for (const char *file : {"data/1/Personel.mdb", "data/2/Personel.mdb"})
            QCOMPARE(atDoneMessage.value(file), backedUp.value(file));
        QVERIFY(screen->isVisible());
    }

    // An archive that would inflate beyond the free space is refused from
    // the sizes it declares before anything is extracted; the message names
    // what it needs and what is free.
    void restoreBeyondTheFreeSpace_data()
    {
        QTest::addColumn<QStringList>("zipOptions");
        QTest::newRow("sizes in the headers") << QStringList();
        // -fz makes zip write Zip64 size fields, so the check must read sizes from those fields as
        // well as from the plain headers.
        QTest::newRow("sizes in Zip64 fields") << QStringList{"-fz"};
    }
    void restoreBeyondTheFreeSpace()
    {
        QFETCH(QStringList, zipOptions);
        testing::TestEnv env;
        ScreenFixture f(env);
        // 64 MiB of zeros, packed into well under a megabyte.
        const QString source = f.program.root("kaynak");
        QDir().mkpath(source + "/2");
        QFile zeros(source + "/2/personel.mdb");
        // resize on a new file fills 64 MiB with zeros, which compresses to well under 1 MiB
        // (checked below).
        QVERIFY(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64(64) << 20));
        zeros.close();
        QDir().mkpath(f.program.app("Yedek"));
        const QString archive = f.program.app("Yedek/P20261211.zip");
        QCOMPARE(testing::runProgram("zip", QStringList{"-q", "-P", kPassword} << zipOptions << archive << "2/personel.mdb",
                                     source),
                 0);
        QVERIFY(QFileInfo(archive).size() < (1 << 20));
        const QMap<QString, QByteArray> before = f.program.snapshot();

        QStringList asked;
        // The free-space hook answers 10 MiB for any folder and records which folder was asked;
        // only tmpydk may be asked.
        core::setFreeSpaceHook([&asked](const QString &folder) {
            asked << folder;
            return qint64(10) << 20;
        });
        const auto reset = qScopeGuard([] { core::setFreeSpaceHook({}); });
        QStringList stagedAtTheMessage;
        // The staging contents at the time of the message must be empty, proving nothing was
        // extracted before the refusal.
        f.responder.onMessage = [&](const Message &) { stagedAtTheMessage = pathsUnder(f.program.app("tmpydk")); };
        transfer::frm_zipper *screen = openFromMenu(2);
        QVERIFY(screen);
        choose(screen, "P20261211.zip");
        f.responder.answers << vbYes;
        screen->XPButton2->click();

        QCOMPARE(f.responder.messages.size(), 2);
        const Message &refused = f.responder.messages.at(1);
        QCOMPARE(refused.title, QStringLiteral("Dikkat"));
        QVERIFY2(refused.text.startsWith("Yedek geri alınamadı: " + archive), qPrintable(refused.text));
        // Sizes are shown in MB with a decimal comma: 64 MiB of content gives "64,0 MB" and the
        // hooked 10 MiB gives "10,0 MB".
        QVERIFY2(refused.text.contains("açıldığında 64,0 MB yer kaplayacak; geçici klasörün (" + f.program.app("tmpydk")
                                       + ") bulunduğu diskte yalnızca 10,0 MB boş yer var."),
                 qPrintable(refused.text));
        QCOMPARE(asked, QStringList{f.program.app("tmpydk")});
        QCOMPARE(stagedAtTheMessage, QStringList());
        QCOMPARE(f.program.snapshot(), before);
    }

    // Files come back with the modes the program gives its own files,
    // whatever the archive stored; the copy the exit keeps of the database
    // takes the same.
    void restoredFilesGetTheProgramsModes()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString source = f.program.root("kaynak");
        for (const char *kurum : {"1", "3"}) {
            QDir().mkpath(source + "/" + kurum);
            QVERIFY(QFile::copy(f.program.app("MDQ/personel.mdq"), source + "/" + kurum + "/Personel.mdb"));
        }
        QCOMPARE(::chmod(QFile::encodeName(source + "/1/Personel.mdb").constData(), 04777), 0);
        QCOMPARE(::chmod(QFile::encodeName(source + "/3/Personel.mdb").constData(), 02777), 0);
        // Firm 1's file gets set-user-id, firm 3's file set-group-id, and firm 3's folder
        // set-group-id plus sticky; the listing check confirms the archive stored these bits.
        QCOMPARE(::chmod(QFile::encodeName(source + "/3").constData(), 03777), 0);
        QDir().mkpath(f.program.app("Yedek"));
        const QString archive = f.program.app("Yedek/P20261211.zip");
        QCOMPARE(testing::runProgram("zip", {"-q", "-r", "-P", kPassword, archive, "1", "3"}, source), 0);
        QByteArray listing;
        testing::runProgram("unzip", {"-Z", archive}, QString(), &listing);
        QVERIFY2(listing.contains("-rwsrwxrwx") && listing.contains("drwxrwsrwt"), listing.constData());

        transfer::frm_zipper *screen = openFromMenu(2);
        QVERIFY(screen);
        choose(screen, "P20261211.zip");
        f.responder.answers << vbYes;
        screen->XPButton2->click();
        QCOMPARE(f.responder.last().text, QStringLiteral("Yedeklenmiş dosyalarınız geri alınmıştır."));

        QCOMPARE(modeOf(f.program.app("data/1/Personel.mdb")), 0660);
        QCOMPARE(modeOf(f.program.app("data/3/Personel.mdb")), 0660);
        // Restored folders get 0777 minus the process umask, so with a umask of 022 that is 0755.
        QCOMPARE(modeOf(f.program.app("data/3")), 0777 & ~processUmask());

        screen->BtnExit->click();
        QPointer<transfer::frm_cikis> exit =
            f.keep(qobject_cast<transfer::frm_cikis *>(core::createScreen(QStringLiteral("frm_cikis"))));
        QVERIFY(exit);
        exit->show();
        exit->chk1->setChecked(true);
        f.responder.answers << vbNo;
        // Leaving with chk1 ticked and No to the backup ends the program and keeps a Personel.mdbx
        // copy of the database, which must also come out 0660.
        exit->XPButton1[0]->click();
        QCOMPARE(env.endRequests, 1);
        QVERIFY(QFileInfo::exists(f.program.app("data/1/Personel.mdbx")));
        QCOMPARE(modeOf(f.program.app("data/1/Personel.mdbx")), 0660);
    }

    // Another copy of the program that starts a backup or a restore while
    // this one backs up or restores, where the two would clear each other's
    // staged files, is told so and changes nothing; this one goes through.
    void anotherCopyWaitsItsTurn_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("otherMode");
        QTest::addColumn<QString>("refusal");
        const QString backingUp = QStringLiteral("Programın başka bir kopyası şu anda yedek alıyor ya da yedek geri alıyor. "
                                                 "O işlem bittikten sonra yeniden deneyiniz.");
        QTest::newRow("backup beside a backup") << "z" << "z" << backingUp;
        QTest::newRow("restore beside a backup")
            << "z" << "u" << "Programın başka bir kopyası şu anda yedek alıyor. O işlem bittikten sonra yeniden deneyiniz.";
        QTest::newRow("backup beside a restore") << "u" << "z" << backingUp;
    }
    void anotherCopyWaitsItsTurn()
    {
        QFETCH(QString, mode);
        QFETCH(QString, otherMode);
        QFETCH(QString, refusal);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString yedek = f.program.app("Yedek");
        QDir().mkpath(yedek);
        QCOMPARE(testing::runProgram("zip", {"-q", "-P", kPassword, yedek + "/P20261210.zip", "1/Personel.mdb"},
                                     f.program.app("data")),
                 0);

        QPointer<transfer::frm_zipper> other;
        QMap<QString, QByteArray> archivesBefore, archivesAfter;
        // Whichever hook fires first starts the other copy, only once, and takes the archive map
        // before and after its attempt.
        const auto startOther = [&] {
            if (other)
                return;
            archivesBefore = archivesIn(yedek);
            other = anotherCopy(f, otherMode);
            choose(other, "P20261210.zip");
            f.responder.answers << vbYes;
            other->XPButton2->click();
            archivesAfter = archivesIn(yedek);
        };
        transfer::setBackupRunHook([&](int run) {
            // The other copy is started during this screen's second run; in restore mode the
            // staged-sync hook starts it instead.
            if (run == 2)
                startOther();
        });
        transfer::setStagedSyncHook([&](const QString &) {
            startOther();
            return true;
        });
        const auto reset = qScopeGuard([] {
            transfer::setBackupRunHook({});
            transfer::setStagedSyncHook({});
        });

        transfer::frm_zipper *screen = openFromMenu(mode == "z" ? 1 : 2);
        QVERIFY(screen);
        choose(screen, "P20261210.zip");
        f.responder.answers << vbYes;
        screen->XPButton2->click();

        QVERIFY(other);
        // Four messages: this screen's question and result around the other copy's question and
        // its refusal, which comes third.
        QCOMPARE(f.responder.messages.size(), 4);
        const Message &refused = f.responder.messages.at(2);
        QCOMPARE(refused.title, QStringLiteral("Dikkat"));
        QVERIFY2(refused.text.contains(refusal), qPrintable(refused.text));
        QCOMPARE(archivesAfter, archivesBefore);
        QVERIFY(other->isEnabled());
        if (mode == "z") {
            QCOMPARE(f.responder.last().text, "Dosyalarınızın yedeği " + yedek + "/P20261211.zip olarak alınmıştır.");
            QVERIFY(testing::opensWith(yedek + "/P20261211.zip", kPassword));
            const QStringList settings = testing::archiveEntries(yedek + "/i20261211.zip");
            // The settings archive has to contain Kurum.ini and sabit.mdb even though a second
            // copy tried to run in between.
            QVERIFY(settings.contains("Kurum.ini") && settings.contains("sabit.mdb"));
        } else {
            QCOMPARE(f.responder.last().text, QStringLiteral("Yedeklenmiş dosyalarınız geri alınmıştır."));
        }
        QCOMPARE(pathsUnder(f.program.app("tmpydk")), QStringList());
    }

    // A backup whose run breaks half way says why in Turkish and leaves the
    // day's archives as they were before it: none, or the earlier backup's.
    void brokenBackupLeavesNoHalfPair_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("first backup of the day") << false;
        QTest::newRow("second backup of the day") << true;
    }
    void brokenBackupLeavesNoHalfPair()
    {
        QFETCH(bool, earlier);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString yedek = f.program.app("Yedek");
        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        // A first backup followed by changes to the data and to Kurum.ini makes a second backup's
        // archives differ from the earlier pair.
        if (earlier) {
            f.responder.answers << vbYes;
            screen->XPButton2->click();
            QCOMPARE(f.responder.messages.size(), 2);
            f.program.touchDatabase("data/1/Personel.mdb", "Sonra");
            f.program.write("Kurum.ini", "[KURUMLAR]\n1=Birinci Ltd\n");
        }
        const QMap<QString, QByteArray> before = archivesIn(yedek);
        QCOMPARE(before.size(), earlier ? 2 : 0);

        // Something takes the place the settings archive is staged in.
        transfer::setBackupRunHook([&](int run) {
            if (run == 2) {
                QFile::remove(f.program.app("tmpydk/i20261211.zip"));
                // A folder at the staged path of the settings archive blocks writing it.
                QDir().mkpath(f.program.app("tmpydk/i20261211.zip/engel"));
            }
        });
        const auto reset = qScopeGuard([] { transfer::setBackupRunHook({}); });
        f.responder.messages.clear();
        f.responder.answers << vbYes;
        screen->XPButton2->click();

        QCOMPARE(f.responder.messages.size(), 2);
        const Message &failed = f.responder.messages.at(1);
        QCOMPARE(failed.title, QStringLiteral("Dikkat"));
        QVERIFY2(failed.text.startsWith("Yedek alınamadı: " + yedek + "/i20261211.zip\n\n"), qPrintable(failed.text));
        QVERIFY2(failed.text.endsWith("Bu yedeklemenin yazdıkları kaldırıldı; hedef klasördeki önceki yedekler olduğu "
                                      "gibi duruyor."),
                 qPrintable(failed.text));
        // The reason shown must be in Turkish, with no English error text passed through.
        QVERIFY2(!failed.text.contains("Error") && !failed.text.contains("error"), qPrintable(failed.text));
        QCOMPARE(archivesIn(yedek), before);
        // The blocking folder is left in staging as it was; the run clears only what it wrote
        // itself.
        QCOMPARE(pathsUnder(f.program.app("tmpydk")), QStringList({"i20261211.zip", "i20261211.zip/engel"}));
        QCOMPARE(screen->File1->count(), before.size());
    }

    // "İşlemi Başlat" in restore mode without a chosen archive asks first,
    // then says to choose one; nothing is extracted or emptied.
    void restoreWithoutAChosenArchive()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        f.program.write("Yedek/P20261211.zip", "x");
        // A leftover file in staging must survive, showing the staging folder is not emptied when
        // no archive is chosen.
        f.program.write("tmpydk/kalan.txt", "x");
        transfer::frm_zipper *screen = openFromMenu(2);
        QVERIFY(screen);
        QCOMPARE(screen->File1->count(), 1);
        f.responder.answers << vbYes;
        screen->XPButton2->click();
        QCOMPARE(f.texts(), QStringList({kQuestion, "Lütfen listeden bir yedek dosyası seçiniz."}));
        QCOMPARE(f.responder.messages.at(1).title, QStringLiteral("Dikkat"));
        QCOMPARE(f.responder.messages.at(1).icon(), Icon::Critical);
        QVERIFY(QFile::exists(f.program.app("tmpydk/kalan.txt")));
    }

    // A control that is not there is reported under the routine's section.
    void missingControlGoesToTheErrorBox()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        transfer::frm_zipper *screen = openFromMenu(1);
        QVERIFY(screen);
        screen->ControlFolder = f.program.root("bos");
        // The second answer closes the error box. An empty ControlFolder makes the run fail with
        // an error that names the yedekleme section and code 429, and the screen stays usable.
        f.responder.answers << vbYes << vbOK;
        screen->XPButton2->click();
        QCOMPARE(f.responder.messages.size(), 2);
        QCOMPARE(f.responder.messages.at(1).title, QStringLiteral("GENEL HATA"));
        QVERIFY(f.responder.messages.at(1).text.contains("yedekleme"));
        QVERIFY(f.responder.messages.at(1).text.contains("429"));
        QVERIFY(!env.ended());
        QVERIFY(screen->isEnabled());
    }
};

PERSONEL_TEST(TestFrmZipper);
#include "tst_frm_zipper.moc"
