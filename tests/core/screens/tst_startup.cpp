/*
 * Checks what startProgram does on a machine prepared by TestEnv: folders, startup values,
 * regional settings, the desktop entry, the instance lock, clean-up after interrupted restores and
 * temporaries, and the take-over of files left by the earlier program. Each test builds its
 * environment, then a StartupReset, and only then starts the program. Messages are either caught
 * by the environment's responder or, in the take-over cases, shown as real boxes and answered by
 * key, and env.ended() tells whether the program chose to end.
 */
#include "box_answerer.h"
#include "real_message_box.h"
#include "testenv.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include "core/screens/frm_anaform.h"
#include "core/screens/frm_firstRun.h"
#include "core/screens/frm_splash.h"
#include "core/model/database.h"
#include "core/model/file_swap.h"
#include "core/model/startup_values.h"
#include "core/ui/jet_takeover.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QTest>

#include <stdexcept>

namespace {
// Declared after the fixture, so the program's state goes before its folders.
struct StartupReset {
    // Ends the main window, drops the instance lock and clears the startup values, so the next
    // test can start the program again from nothing.
    ~StartupReset()
    {
        core::destroyMainWindow();
        core::releaseInstanceLock();
        core::resetStartupValues();
    }
};
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:

    // On an empty machine the start creates Bosluk and Fotolar, fills in the startup values
    // including a non-empty machine id, and writes a desktop entry whose Exec line points into the
    // program folder, then shows the main window with no message.
    void firstStartPreparesTheMachine()
    {
        testing::TestEnv env;
        StartupReset reset;
        core::startProgram();

        QVERIFY(QDir(env.machineDir() + "/Bosluk").exists());
        QVERIFY(QDir(env.appDir() + "/Fotolar").exists());
        QCOMPARE(core::startup().AppDir, env.appDir());
        QCOMPARE(core::startup().FotoDir, env.appDir() + "/Fotolar");
        QVERIFY(!core::startup().MakineId.isEmpty());

        QFile link(env.desktop() + "/personel.desktop");
        QVERIFY(link.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(link.readAll());
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(entry.contains(QStringLiteral("Comment=Kısayolu\n")));
        QVERIFY(entry.contains(QStringLiteral("Exec=\"") + env.appDir() + '/'));

        QVERIFY(core::anaform()->isVisible());
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!env.ended());
    }

    // With the shortcut, margin file and a photo already present, each must survive the start; the
    // shortcut's own text shows it was not rewritten.
    void laterStartsLeaveWhatExists()
    {
        testing::TestEnv env;
        StartupReset reset;
        const QString link = env.writeFile("home/Desktop/personel.desktop", "kullanıcının kısayolu");
        env.writeFile("machine/Bosluk/Bosluklar.sys", "[ar_personelListesi]\nSol=10\n");
        env.writeFile("app/Fotolar/P12345678901.bmp", "BM");
        core::startProgram();

        QFile f(link);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kullanıcının kısayolu"));
        QVERIFY(QFile::exists(env.machineDir() + "/Bosluk/Bosluklar.sys"));
        QVERIFY(QFile::exists(env.appDir() + "/Fotolar/P12345678901.bmp"));
    }

    // The decimal mark, thousands separator and short date form are overwritten on each start,
    // whatever they held before.
    void regionalSettingsAreForcedEveryStart()
    {
        testing::TestEnv env;
        StartupReset reset;
        core::regional().decimal = QStringLiteral(".");
        core::regional().shortDate = QStringLiteral("M/d/yyyy");
        core::startProgram();
        QCOMPARE(core::regional().decimal, QStringLiteral(","));
        QCOMPARE(core::regional().thousands, QStringLiteral("."));
        QCOMPARE(core::regional().shortDate, QStringLiteral("dd.MM.yyyy"));
    }

    // The set-up window paints before its slower steps run (the regional
    // settings, the machine identifier) and before the main window.
    void setupWindowIsOnScreenBeforeItsSteps()
    {
        testing::TestEnv env;
        StartupReset reset;
        core::regional().decimal = QStringLiteral(".");
        // Records each top-level window's object name on its first paint, in order, and on the
        // first paint of frm_firstRun copies the decimal mark and machine id as they stand then;
        // returning false lets every paint go on.
        struct FirstPaints : QObject {
            QStringList windows;
            QString decimal = QStringLiteral("unpainted");
            QString machineId = QStringLiteral("unpainted");
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (event->type() != QEvent::Paint || !widget || !widget->isWindow()
                    || windows.contains(widget->objectName()))
                    return false;
                windows << widget->objectName();
                if (widget->objectName() == QLatin1String("frm_firstRun")) {
                    decimal = core::regional().decimal;
                    machineId = core::startup().MakineId;
                }
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        core::startProgram();
        qApp->removeEventFilter(&paints);

        QVERIFY(!paints.windows.isEmpty());
        QCOMPARE(paints.windows.first(), QStringLiteral("frm_firstRun"));
        QCOMPARE(paints.decimal, QStringLiteral("."));
        // At that first paint the decimal is still the dot set above and no machine id exists yet;
        // the checks below show both were set only after it.
        QCOMPARE(paints.machineId, QString());
        QCOMPARE(core::regional().decimal, QStringLiteral(","));
        QVERIFY(!core::startup().MakineId.isEmpty());
        QVERIFY(core::anaform()->isVisible());
    }

    // Form_Load alone, without startProgram, must not fail and must show every tick label with a
    // picture beside the two step captions.
    void setupShowsBothTicks()
    {
        testing::TestEnv env;
        StartupReset reset;
        core::frm_firstRun setup;
        setup.Form_Load();
        QVERIFY(!setup.failed());
        for (QLabel *tick : setup.imgX) {
            QVERIFY(!tick->isHidden());
            QVERIFY(!tick->pixmap().isNull());
        }
        QCOMPARE(setup.Label1[0]->text(), QStringLiteral("Bölgesel Ayarlar"));
        QCOMPARE(setup.Label1[1]->text(), QStringLiteral("Adres Bilgileri"));
    }

    // A copy killed with a card open left this machine's lock row; the next
    // start releases it and leaves the rows of other machines.
    void startReleasesTheRowOfAKilledCopy()
    {
        testing::TestEnv env;
        StartupReset reset;
        env.installTemplates();
        env.setEnv("PERSONEL_MACHINE_ID", "AAAAAAAAAAAA");
        const QString path = env.appDir() + "/user.mdb";
        QVERIFY(QFile::copy(env.appDir() + "/MDQ/user.mdq", path));
        // Owner read and write are set on the copy before rows are inserted, so the database can
        // be written whatever permissions the template carried.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            core::Database db(path);
            db.execute("INSERT INTO kullanicilar (UserID, UserName, UsingPersonel) VALUES ('AAAAAAAAAAAA', 'BU', 7), "
                       "('BBBBBBBBBBBB', 'OFIS', 8)");
        }
        core::startProgram();
        QCOMPARE(core::startup().MakineId, QStringLiteral("AAAAAAAAAAAA"));
        core::Database db(path);
        // Only the other machine's id remains, so the row whose UserID matches the machine id set
        // above was deleted and the other kept.
        QCOMPARE(db.scalar("SELECT group_concat(UserID) FROM kullanicilar").toString(), QStringLiteral("BBBBBBBBBBBB"));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::anaform()->isVisible());
    }

    // A held lock file in the machine folder stands for a running copy; the start must show one
    // critical OK-only message and end before creating any folder, shortcut or startup value.
    void secondCopyIsRefusedBeforeTouchingAnything()
    {
        testing::TestEnv env;
        StartupReset reset;
        QLockFile running(env.machineDir() + "/personel.lock");
        QVERIFY(running.tryLock(0));

        core::startProgram();

        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Program zaten çalışıyor..."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QCOMPARE(env.responder.last().buttons(), int(platform::ui::vbOKOnly));
        QVERIFY(env.ended());
        QVERIFY(!QDir(env.machineDir() + "/Bosluk").exists());
        QVERIFY(!QDir(env.appDir() + "/Fotolar").exists());
        QVERIFY(!QFile::exists(env.desktop() + "/personel.desktop"));
        QVERIFY(core::startup().AppDir.isEmpty());
    }

    // A restore cut short (here after its first file was moved aside) is
    // finished before any database is opened, and the user is told so.
    void unfinishedRestoreIsFinishedFirst()
    {
        testing::TestEnv env;
        StartupReset reset;
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Eski\n");
        env.writeFile("app/geriyukle/yeni/Kurum.ini", "[KURUMLAR]\n1=Yeni\n");
        // Throwing when the hook sees move 2 aborts swapFiles part-way; the hook is cleared before
        // startProgram so the finishing run is not stopped as well.
        core::setSwapMoveHook([](int move) {
            if (move == 2)
                throw std::runtime_error("stopped");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 core::swapFiles(env.appDir(), {{"Kurum.ini", env.appDir() + "/Kurum.ini"}},
                                                 QStringLiteral("/yedek/i20261211.zip")));
        core::setSwapMoveHook({});
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini"));

        // The start completes the swap: the Kurum.ini from geriyukle/yeni is in place, geriyukle
        // is gone, and one information message names the backup the swap came from.
        core::startProgram();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi bulundu ve tamamlandı: /yedek/i20261211.zip"
                                "\r\n\r\nYedekteki dosyaların hepsi yerine konuldu."));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Information);
        QFile f(env.appDir() + "/Kurum.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[KURUMLAR]\n1=Yeni\n"));
        QVERIFY(!QDir(env.appDir() + "/geriyukle").exists());
        QVERIFY(core::anaform()->isVisible());
        QVERIFY(!env.ended());
    }

    // What a restore killed before its swap extracted (a folder no running
    // restore holds) is removed at start, without a word.
    void abandonedRestoreFolderIsRemovedAtStart()
    {
        testing::TestEnv env;
        StartupReset reset;
        env.writeFile("app/tmpydk/geri-Xy12Zq/acilan/1/Personel.mdb", QByteArray(4096, 'x'));

        core::startProgram();
        QVERIFY(!QFileInfo::exists(env.appDir() + "/tmpydk/geri-Xy12Zq"));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::anaform()->isVisible());
    }

    // The whole writer's temporaries a kill left in the program's own
    // folders are removed at start, without a word; a file of another name
    // there, and a temporary in a folder that is not the program's, stay.
    void abandonedTemporariesAreRemovedAtStart()
    {
        testing::TestEnv env;
        StartupReset reset;
        // Each name is a file name, a dot, six digits and .yaz, placed in the program folder, its
        // Fotolar folder, a data/3 folder, the machine folder or its Bosluk folder.
        const QStringList abandoned{"app/Kurum.ini.104233.yaz", "app/eBildirge.key.000017.yaz",
                                    "app/Fotolar/P10000000146.bmp.551200.yaz", "app/data/3/personel.mdbx.870001.yaz",
                                    "machine/Bosluk/Bosluklar.sys.123456.yaz", "machine/personel.ini.123456.yaz"};
        // Kept: a .yaz without the digits, one under Yedek, and one a level deeper in data/3/alt.
        const QStringList kept{"app/Kurum.ini.yaz", "app/Yedek/P20261211.zip.123456.yaz",
                               "app/data/3/alt/personel.mdb.123456.yaz"};
        for (const QString &f : abandoned + kept)
            env.writeFile(f, "yarım");

        core::startProgram();
        for (const QString &f : abandoned)
            QVERIFY2(!QFileInfo::exists(env.root() + '/' + f), qPrintable(f));
        for (const QString &f : kept)
            QVERIFY2(QFileInfo::exists(env.root() + '/' + f), qPrintable(f));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::anaform()->isVisible());
    }

    // A shared file of the earlier program that is not taken over is named
    // once with the true reason and what follows: without sabit.mdb the
    // program ends, without IL.mdb it goes on with empty lists.
    void earlierProgramFileNotTakenOverIsNamedOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("answer"); // to the take-over question
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("ends");
        // The damaged file is a 20-byte header padded with 4096 zero bytes; its row expects the
        // wording for an unreadable file.
        QByteArray unreadable("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        unreadable.append(4096, '\0');
        QTest::newRow("sabit.mdb, Hayır")
            << "sabit.mdb" << testing::jetfixture::sabit() << "Escape"
            << QStringList{"aktarılması onaylanmadığı için", "aktarılmadan program çalışamaz",
                           "Program sonlandırılacaktır."}
            << true;
        QTest::newRow("sabit.mdb with a code twice")
            << "sabit.mdb" << testing::jetfixture::sabitWithCodeTwice() << "Enter"
            << QStringList{"\"1\" değeri birden çok satırda var", "Program sonlandırılacaktır."} << true;
        QTest::newRow("damaged IL.mdb") << "IL.mdb" << unreadable << "Enter"
                                        << QStringList{"okunamadı", "il ve ilçe listeleri boş kalacaktır."} << false;
        QTest::newRow("IL.mdb, Hayır") << "IL.mdb" << testing::jetfixture::il() << "Escape"
                                       << QStringList{"aktarılması onaylanmadığı için",
                                                      "il ve ilçe listeleri boş kalacaktır."}
                                       << false;
    }
    // Two boxes are expected: the take-over question naming the file's path, then one box that
    // starts with the path and says why the file was not taken over and what follows. The row's
    // key answers the question, Escape declining it; afterwards the program has ended for
    // sabit.mdb and shows its main window for IL.mdb.
    void earlierProgramFileNotTakenOverIsNamedOnce()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, answer);
        QFETCH(QStringList, said);
        QFETCH(bool, ends);
        testing::TestEnv env;
        StartupReset reset;
        // The take-over state is cleared before and after, so one row's answers do not carry into
        // the next.
        core::resetJetTakeOverState();
        env.installTemplates();
        const QString path = env.writeFile("app/" + file, bytes);
        {
            const testing::RealMessageBoxes real;
            testing::BoxAnswerer boxes({answer});
            testing::inEventLoop([] { core::startProgram(); });
            QCOMPARE(boxes.texts.size(), 2);
            QVERIFY2(boxes.texts.first().contains(path) && boxes.texts.first().contains("Devam edilsin mi?"),
                     qPrintable(boxes.texts.first()));
            const QString &told = boxes.texts.last();
            // Only the damaged file is called damaged, in the one box.
            QVERIFY2(told.startsWith(path + " ") && told.contains("bozuk") == (file == "IL.mdb" && answer == "Enter"),
                     qPrintable(told));
            for (const QString &words : said)
                QVERIFY2(told.contains(words), qPrintable(told));
            QVERIFY(!boxes.stuck);
        }
        core::resetJetTakeOverState();
        QCOMPARE(env.ended(), ends);
        QCOMPARE(core::anaform()->isVisible(), !ends);
        // Whatever was answered, the earlier program's file keeps exactly its bytes.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }
};

PERSONEL_TEST(TestStartup);
#include "tst_startup.moc"
