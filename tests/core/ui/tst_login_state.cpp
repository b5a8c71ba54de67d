/*
 * Tests the card locks kept as rows of the kullanicilar table in user.mdb. Each running copy
 * registers the card it opens (UsingPersonel) under a key made of machine, user and process.
 * Another copy asking for that card gets Tutuluyor and a DİKKAT message naming the holder, and
 * ExitProgram and KartKilitleriniBirak release rows. becomeMachine switches identity through
 * environment variables, so one process plays several machines and users in turn, and StateReset
 * resets the startup and data state around each test and points AppDir at the test directory.
 * Further tests cover how parseLockKey splits keys, which exit modes end the program, and how a
 * failing release is reported.
 */
#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/database.h"
#include "core/model/login_state.h"
#include "core/model/machine_id.h"
#include "core/model/startup_values.h"
#include "platform/fs/files.h"
#include "platform/ui/program.h"

#include <QFile>
#include <QTest>
#include <QSemaphore>
#include <QThread>

using namespace platform::ui;

namespace {
struct StateReset {
    explicit StateReset(const testing::TestEnv &env)
    {
        // Resets first and then sets AppDir, because the reset would otherwise clear it.
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
    }
    ~StateReset()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
};

// Switches the running copy to another machine, or to another user.
void becomeMachine(testing::TestEnv &env, const QString &id, const QString &name, const QString &user = "ali")
{
    env.setEnv("PERSONEL_MACHINE_ID", id);
    env.setEnv("PERSONEL_COMPUTER_NAME", name);
    env.setEnv("PERSONEL_USER_NAME", user);
    // MacAdresi is called after the variables change, and the tests rely on the next lock call
    // using the new identity.
    core::MacAdresi();
}

// A process number that no process holds (numbers stay below the limit).
QString endedProcess()
{
    // pid_max is the limit that process numbers stay below, so a number equal to it belongs to no
    // process. For example, 4194304 gives "4194304.7". The result is empty where the file cannot
    // be read.
    QFile file("/proc/sys/kernel/pid_max");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) + ".7" : QString();
}

QStringList keys(const testing::TestEnv &env)
{
    // Opens user.mdb directly, so the check goes through neither OpenDataDb nor the lock code.
    core::Database db(env.appDir() + "/user.mdb");
    core::Recordset rs = db.openSnapshot("SELECT UserID FROM kullanicilar ORDER BY UserID");
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text("UserID");
    return out;
}

QStringList rows(const testing::TestEnv &env)
{
    core::Database db(env.appDir() + "/user.mdb");
    core::Recordset rs = db.openSnapshot("SELECT UserID, UsingPersonel FROM kullanicilar ORDER BY UserID");
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << core::parseLockKey(rs.text("UserID")).machine + '=' + rs.text("UsingPersonel");
    return out;
}
} // namespace

class TestLoginState : public QObject {
    Q_OBJECT
private slots:
    void cardHeldAgainstSecondMachine()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Alindi);
        // Sets a fixed time, so the refusal text is predictable. The message shows it as
        // day.month.year and hours:minutes, with the seconds dropped.
        core::Database(env.appDir() + "/user.mdb").execute("UPDATE kullanicilar SET UsingTime='2024-03-15 09:05:41'");
        becomeMachine(env, "BBBBBBBBBBBB", "MUHASEBE-2");
        // In mode E the program does not end, so the same copy can go on to the checks below.
        core::ExitProgram("E");
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Tutuluyor);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("MUHASEBE-1 bilgisayarındaki ali kullanıcısında personeliniz açık durumda "
                                "(15.03.2024 09:05 tarihinden beri). "
                                "Şu anda bu personel üzerinde değişiklik yapamazsınız."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        // A refused check registers nothing for B.
        QCOMPARE(rows(env), QStringList{"AAAAAAAAAAAA=7"}); // B registered nothing
        // Another card is still free to B while A holds 7.
        QCOMPARE(core::KullaniciKontrolKaydet(8), core::KartKilidi::Alindi);
        QCOMPARE(rows(env), (QStringList{"AAAAAAAAAAAA=7", "BBBBBBBBBBBB=8"}));

        // A moves to card 9: its one row now holds 9 and card 7 is free.
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        core::ExitProgram(" E ");
        // KullaniciKontrol only tests the card. It returns false for a card that is not held and
        // writes no row, so KullaniciKaydet registers the card next.
        QVERIFY(!core::KullaniciKontrol(9));
        core::KullaniciKaydet(9);
        QCOMPARE(rows(env), (QStringList{"AAAAAAAAAAAA=9", "BBBBBBBBBBBB=8"}));
        becomeMachine(env, "BBBBBBBBBBBB", "MUHASEBE-2");
        // Card 7 is free again, and no new message appears: the only message in the test is the
        // earlier refusal.
        QVERIFY(!core::KullaniciKontrol(7));
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!env.ended());

        core::Database db(env.appDir() + "/user.mdb");
        // The pattern picks out A's row in the machine/user/process form of the key.
        core::Recordset rs = db.openSnapshot("SELECT * FROM kullanicilar WHERE UserID LIKE 'AAAAAAAAAAAA/%'");
        QCOMPARE(rs.text("UserName"), QStringLiteral("MUHASEBE-1"));
        QCOMPARE(rs.text("UserType"), QStringLiteral("F"));
        QVERIFY(!rs.text("UsingTime").isEmpty());
    }

    void checkWaitsForAnotherMachinesRegistration()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "CCCCCCCCCCCC", "KASA");
        // Opening and closing the user database makes sure the file exists before the other thread
        // writes to it.
        core::OpenDataDb(core::dbUser).close();
        // Another machine is between its test and its registration.
        QSemaphore locked;
        const QString path = env.appDir() + "/user.mdb";
        // The thread inserts a row for card 7 inside an open transaction, signals, holds the
        // transaction for 300 ms and then commits.
        QThread *other = QThread::create([&] {
            core::Database db(path);
            db.begin();
            db.execute("INSERT INTO kullanicilar (UserID, UserName, UsingPersonel) VALUES ('DDDDDDDDDDDD', 'OFIS', 7)");
            locked.release();
            QThread::msleep(300);
            db.commit();
        });
        other->start();
        locked.acquire();
        // The check starts while the insert is not yet committed, yet it still sees card 7 as
        // held.
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Tutuluyor);
        other->wait();
        delete other;
        // The refused check left only the other machine's row.
        QCOMPARE(rows(env), QStringList{"DDDDDDDDDDDD=7"});
        QCOMPARE(env.responder.messages.size(), 1);
        // A row without a time names the machine only.
        QVERIFY(env.responder.last().text.startsWith(QStringLiteral("OFIS kullanıcısında personeliniz açık durumda. ")));
    }

    // A copy killed with a card open left its row. At the next start this
    // machine's row goes; another machine's row keeps its card.
    void rowLeftByAKilledCopyIsReleasedAtStart()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        core::KullaniciKaydet(7);
        core::Database(env.appDir() + "/user.mdb")
            .execute("UPDATE kullanicilar SET UserID=? WHERE UserID=?", {"AAAAAAAAAAAA/ali/" + endedProcess(), core::lockKey()});
        becomeMachine(env, "BBBBBBBBBBBB", "MUHASEBE-2");
        core::KullaniciKaydet(8);
        core::Database(env.appDir() + "/user.mdb")
            .execute("UPDATE kullanicilar SET UsingTime='2024-03-14 17:30:00' WHERE UsingPersonel=8");

        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        // Release at the start drops A's dead row and keeps B's, even though no B copy runs in
        // this process.
        core::KartKilitleriniBirak();
        QCOMPARE(rows(env), QStringList{"BBBBBBBBBBBB=8"});
        // Card 7 was freed, while card 8 is still held by B.
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Alindi);
        QCOMPARE(core::KullaniciKontrolKaydet(8), core::KartKilidi::Tutuluyor);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("MUHASEBE-2 bilgisayarındaki ali kullanıcısında personeliniz açık durumda "
                                "(14.03.2024 17:30 tarihinden beri). "
                                "Şu anda bu personel üzerinde değişiklik yapamazsınız."));
        QCOMPARE(rows(env), QStringList{"BBBBBBBBBBBB=8"});
    }

    // Two users run the program on one machine: each copy has its own row,
    // the second gets the first one's card read-only, and neither releases
    // the other's row.
    void twoUsersOfOneMachine()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1", "ali");
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Alindi);
        core::Database(env.appDir() + "/user.mdb").execute("UPDATE kullanicilar SET UsingTime='2024-03-15 09:05:41'");

        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1", "ayse");
        // ayse's start keeps ali's row, because ali's key carries this running process.
        core::KartKilitleriniBirak(); // the second copy starts
        core::ExitProgram("E");
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Tutuluyor);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("MUHASEBE-1 bilgisayarındaki ali kullanıcısında personeliniz açık durumda "
                                "(15.03.2024 09:05 tarihinden beri). "
                                "Şu anda bu personel üzerinde değişiklik yapamazsınız."));
        QCOMPARE(core::KullaniciKontrolKaydet(8), core::KartKilidi::Alindi);
        // Both rows show machine A, because rows() drops the user part of the key.
        QCOMPARE(rows(env), (QStringList{"AAAAAAAAAAAA=7", "AAAAAAAAAAAA=8"}));
        const QString ayse = core::lockKey();

        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1", "ali");
        // ali is refused card 8, which ayse holds, and the message names ayse.
        QCOMPARE(core::KullaniciKontrolKaydet(8), core::KartKilidi::Tutuluyor);
        QVERIFY(env.responder.last().text.startsWith(QStringLiteral("MUHASEBE-1 bilgisayarındaki ayse kullanıcısında")));
        core::ExitProgram("E");
        // ali's exit removes only ali's row, so ayse's key is the only one left.
        QCOMPARE(keys(env), QStringList{ayse});
    }

    // At start a copy releases the rows of this machine whose process has
    // ended and those of earlier versions; a running copy's row, even of
    // another user, and every row of other machines stay.
    void startReleasesOnlyEndedCopiesOfThisMachine()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1", "ali");
        const QString running = platform::fs::processToken();
        // Same process number with another suffix: it stands for a row left by an ended process
        // whose number a later process now holds.
        const QString reused = running.section('.', 0, 0) + ".1";
        const QStringList made{
            "AAAAAAAAAAAA",                          // an earlier version's row
            "AAAAAAAAAAAA/ali/" + endedProcess(),    // this user's copy, killed
            "AAAAAAAAAAAA/ayse/" + endedProcess(),   // another user's copy, killed
            "AAAAAAAAAAAA/ayse/" + reused,           // its number now a later process's
            "AAAAAAAAAAAA/ayse/" + running,          // another user's copy, running
            "AAAAAAAAAAAA/veli/" + running.section('.', 0, 0), // running, number only
            "BBBBBBBBBBBB",                          // another machine's, earlier version
            "BBBBBBBBBBBB/ali/" + endedProcess(),    // another machine's, whatever runs here
        };
        {
            core::Database db = core::OpenDataDb(core::dbUser);
            for (int i = 0; i < made.size(); ++i)
                db.execute("INSERT INTO kullanicilar (UserID, UserName, UsingPersonel) VALUES (?, 'X', ?)", {made.at(i), i + 1});
        }
        core::KartKilitleriniBirak();
        // Kept are the running copy's row of another user, the number-only row of this running
        // process, and both rows of machine B. Released are the earlier-version row of this
        // machine, the two ended copies and the row whose suffix no longer matches.
        QStringList kept{made.at(4), made.at(5), made.at(6), made.at(7)};
        kept.sort();
        QCOMPARE(keys(env), kept);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void lockKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("process");
        // A key splits into user and process only when its last part is digits, optionally
        // followed by a point and more digits, and the user part before it is not empty. Otherwise
        // the whole key is the machine.
        QTest::newRow("this version") << "001A2B3C4D5E/ali/4242.987654" << "001A2B3C4D5E" << "ali" << "4242.987654";
        QTest::newRow("number only") << "001A2B3C4D5E/ali/4242" << "001A2B3C4D5E" << "ali" << "4242";
        QTest::newRow("earlier version") << "001A2B3C4D5E" << "001A2B3C4D5E" << "" << "";
        QTest::newRow("address for a machine") << "192.168.1.20" << "192.168.1.20" << "" << "";
        // The machine may itself contain slashes: only the last two parts are taken as user and
        // process.
        QTest::newRow("machine with slashes") << "A/B/ali/12.3" << "A/B" << "ali" << "12.3";
        QTest::newRow("no process at the end") << "A/ali/x12" << "A/ali/x12" << "" << "";
        QTest::newRow("no user") << "A//12" << "A//12" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void lockKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, machine);
        QFETCH(QString, user);
        QFETCH(QString, process);
        const core::LockKey parsed = core::parseLockKey(key);
        QCOMPARE(parsed.machine, machine);
        QCOMPARE(parsed.user, user);
        QCOMPARE(parsed.process, process);
    }

    void startWithoutUserFileMakesNone()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        core::KartKilitleriniBirak();
        // Releasing at start with no user file does not create one.
        QVERIFY(!QFile::exists(env.appDir() + "/user.mdb"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void exitModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("ends");
        QTest::newRow("E") << "E" << false;
        // The mode is trimmed but not case-folded, so only "E" keeps the program running.
        QTest::newRow("E with blanks") << "  E " << false;
        QTest::newRow("lower-case e") << "e" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("other") << "X" << true;
    }
    void exitModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, ends);
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        core::data().AktifKurumNo = 2;
        // Opens the data of institution 2, whose personel.mdbx is checked on exit.
        core::DataKontrolEt("H");
        core::KullaniciKaydet(3);
        becomeMachine(env, "BBBBBBBBBBBB", "MUHASEBE-2");
        core::KullaniciKaydet(4);
        core::ExitProgram(mode);
        // In every mode the exit releases B's row for card 4 and leaves A's row for card 3.
        QCOMPARE(rows(env), QStringList{"AAAAAAAAAAAA=3"});
        QCOMPARE(env.ended(), ends);
        // The .mdbx files exist only when the exit ended the program.
        QCOMPARE(QFile::exists(env.appDir() + "/data/2/personel.mdbx"), ends);
        QCOMPARE(QFile::exists(env.appDir() + "/user.mdbx"), ends);
        // The busy cursor is back to normal after the exit, whichever mode ran.
        QVERIFY(!isBusyCursor());
        QVERIFY(env.responder.messages.isEmpty());
    }

    void endFromLoginWithoutInstitution()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        // A null mode ends the program and writes user.mdbx, even though no institution was
        // opened.
        core::ExitProgram(QString());
        QVERIFY(env.ended());
        QVERIFY(QFile::exists(env.appDir() + "/user.mdbx"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void releaseFailureIsReportedInModeE()
    {
        testing::TestEnv env;
        StateReset reset(env);
        becomeMachine(env, "AAAAAAAAAAAA", "MUHASEBE-1");
        // Replaces user.mdb with 1800 bytes of text, so the release fails.
        env.writeFile("app/user.mdb", QByteArray("bozuk ").repeated(300));
        // Two vbOK answers are queued for the error messages.
        env.responder.answers << vbOK << vbOK;
        core::ExitProgram("E");
        QVERIFY(!env.ended());
        QVERIFY(!env.responder.messages.isEmpty());
        // In mode E the failure is shown as GENEL HATA naming ExitProgram, and the program keeps
        // running.
        QCOMPARE(env.responder.last().title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("ExitProgram")));
        QVERIFY(!isBusyCursor());
    }
};

PERSONEL_TEST(TestLoginState);
#include "tst_login_state.moc"
