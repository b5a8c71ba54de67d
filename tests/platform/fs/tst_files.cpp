#include "testenv.h"
#include "testregistry.h"

#include "platform/fs/files.h"

#include <QDir>
#include <QTest>

using namespace platform::fs;

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    void caseInsensitiveLookup()
    {
        testing::TestEnv env;
        env.writeFile(QStringLiteral("app/Kurum.ini"), "x");
        env.writeFile(QStringLiteral("app/data/1/Personel.mdb"), "y");
        const QString app = env.appDir();

        QCOMPARE(findExisting(app + "/kurum.INI"), app + "/Kurum.ini");
        QCOMPARE(findExisting(app + "/DATA/1/personel.mdb"), app + "/data/1/Personel.mdb");
        QCOMPARE(findExisting(app + "\\data\\1\\PERSONEL.MDB"), app + "/data/1/Personel.mdb");
        QCOMPARE(findExisting(app + "/data/2/personel.mdb"), QString());
        QCOMPARE(findExisting(QString()), QString());
        // A new file keeps the spelling it was given.
        QCOMPARE(resolve(app + "/data/9/Yeni.mdb"), app + "/data/9/Yeni.mdb");
        QVERIFY(isFile(app + "/KURUM.ini"));
        QVERIFY(isDir(app + "/Data"));
        QVERIFY(!isDir(app + "/kurum.ini"));
    }

    void exactSpellingWinsOverOtherCase()
    {
        testing::TestEnv env;
        env.writeFile(QStringLiteral("app/a.txt"), "lower");
        env.writeFile(QStringLiteral("app/A.txt"), "upper");
        QCOMPARE(findExisting(env.appDir() + "/A.txt"), env.appDir() + "/A.txt");
        QCOMPARE(findExisting(env.appDir() + "/a.txt"), env.appDir() + "/a.txt");
    }

    void programDirPrecedence()
    {
        testing::TestEnv env;
        QCOMPARE(programDir(), env.appDir());
        setProgramDirFromArguments({QStringLiteral("personel"), QStringLiteral("--appdir"), env.root() + "/other/"});
        QCOMPARE(programDir(), env.root() + "/other");
        setProgramDir(QString());
        env.setEnv("PERSONEL_APPDIR", QString());
        QCOMPARE(programDir(), QCoreApplication::applicationDirPath());
    }

    void machineFacts()
    {
        testing::TestEnv env;
        QCOMPARE(machineDir(), env.machineDir());
        env.setEnv("PERSONEL_TODAY", QStringLiteral("29.02.2016"));
        QCOMPARE(today(), QDate(2016, 2, 29));
        env.setEnv("PERSONEL_TODAY", QStringLiteral("31.02.2016")); // not a date: the real day
        QCOMPARE(today(), QDate::currentDate());
        env.setEnv("PERSONEL_COMPUTER_NAME", QStringLiteral("MUHASEBE-1"));
        QCOMPARE(hostName(), QStringLiteral("MUHASEBE-1"));
        env.setEnv("PERSONEL_MACHINE_ID", QStringLiteral("AABBCCDDEEFF"));
        QCOMPARE(machineIdOverride(), QStringLiteral("AABBCCDDEEFF"));
    }

    void joinAndPosix()
    {
        QCOMPARE(join(QStringLiteral("/a/b"), QStringLiteral("\\data\\1")), QStringLiteral("/a/b/data/1"));
        QCOMPARE(join(QStringLiteral("/a/b/"), QStringLiteral("c")), QStringLiteral("/a/b/c"));
        QCOMPARE(join(QString(), QStringLiteral("c")), QStringLiteral("c"));
    }
};

PERSONEL_TEST(TestFiles);
#include "tst_files.moc"
