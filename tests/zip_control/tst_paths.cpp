/*
 * Tests the path routines on a scratch folder and a mount table file. It covers TQDir lookups by
 * mask, case and pattern, how share paths reach their mount point, folder creation, the temporary
 * folder's separator, file open error numbers, drive types, and the decoding of escaped blanks.
 * MountTableFixture sets the table path for the life of a test and clears it when the test leaves,
 * even after a failed comparison returns early.
 */
#include "testenv.h"
#include "testregistry.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace zandrel;

namespace {

// A mount table with a share mounted on <root>/mnt/share and a RAM disk.
QString writeMounts(testing::TestEnv &env)
{
    // Creates the share's mount point with a Folder/inner level for lookups, plus the RAM disk's
    // mount point; the nfs mount point is never created.
    QDir().mkpath(env.root() + QStringLiteral("/mnt/share/Folder/inner"));
    QDir().mkpath(env.root() + QStringLiteral("/ram"));
    const QByteArray root = env.root().toUtf8();
    return env.writeFile(QStringLiteral("mounts"),
                         "/dev/sda1 / ext4 rw 0 0\n"
                         "//Server/Share " + root + "/mnt/share cifs rw 0 0\n"
                         "tmpfs " + root + "/ram tmpfs rw 0 0\n"
                         "nas:/export/my\\040files " + root + "/mnt/nfs nfs4 rw 0 0\n");
}

struct MountTableFixture {
    explicit MountTableFixture(const QString &path) { setMountTablePath(path); }
    ~MountTableFixture() { setMountTablePath(QString()); }
};

} // namespace

class TestPathRoutines : public QObject {
    Q_OBJECT
private slots:
    // %R is the test's root folder.
    void existenceTest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("expected");
        // Rows pin the mask behaviour: 23 finds the folder and 39 does not, while a file is found
        // with either. The answer is the name on disk, so case in the query does not matter.
        QTest::newRow("folder with folder mask") << "%R/data" << 23 << "data";
        QTest::newRow("folder with trailing separators") << "%R/data//" << 23 << "data";
        QTest::newRow("folder with backslashes") << "%R\\data\\" << 23 << "data";
        QTest::newRow("folder with file mask") << "%R/data" << 39 << "";
        QTest::newRow("file with file mask") << "%R/data/Report.TXT" << 39 << "Report.TXT";
        QTest::newRow("file in other case") << "%R/DATA/report.txt" << 39 << "Report.TXT";
        QTest::newRow("file with folder mask") << "%R/data/Report.TXT" << 23 << "Report.TXT";
        // a.zip is expected although b.zip was written first, so the answer does not follow
        // creation order.
        QTest::newRow("wildcard picks the first match") << "%R/data/*.zip" << 39 << "a.zip";
        QTest::newRow("question mark") << "%R/data/?.ZIP" << 39 << "a.zip";
        // Square brackets are taken literally, so only the file of that exact name matches.
        QTest::newRow("bracket is no pattern") << "%R/data/[x].txt" << 39 << "[x].txt";
        QTest::newRow("hidden file needs the hidden bit") << "%R/data/.hidden" << 0 << "";
        QTest::newRow("hidden file with mask 39") << "%R/data/.hidden" << 39 << ".hidden";
        QTest::newRow("mask -1 finds plain files") << "%R/data/a.zip" << -1 << "a.zip";
        QTest::newRow("missing file") << "%R/data/none.txt" << 39 << "";
        QTest::newRow("relative path never found") << "data/Report.TXT" << 39 << "";
        QTest::newRow("empty path") << "" << 23 << "";
        // The expected value * stands for any non-empty answer.
        QTest::newRow("root is present") << "/" << 23 << "*";
        QTest::newRow("unmounted share") << "//nowhere/share/x" << 23 << "";
    }
    void existenceTest()
    {
        QFETCH(QString, path);
        QFETCH(int, mask);
        QFETCH(QString, expected);
        testing::TestEnv env;
        env.writeFile(QStringLiteral("data/Report.TXT"), "r");
        env.writeFile(QStringLiteral("data/b.zip"), "b");
        env.writeFile(QStringLiteral("data/a.zip"), "a");
        env.writeFile(QStringLiteral("data/[x].txt"), "x");
        env.writeFile(QStringLiteral("data/.hidden"), "h");
        const QString answer = TQDir(path.replace(QStringLiteral("%R"), env.root()), mask);
        if (expected == QLatin1String("*"))
            QVERIFY(!answer.isEmpty());
        else
            QCOMPARE(answer, expected);
    }

    void networkPathsReachTheMountedShare()
    {
        testing::TestEnv env;
        MountTableFixture mounts(writeMounts(env));
        // A folder of a share is searched inside; with the file mask it is searched as it stands.
        QCOMPARE(TQDir(QStringLiteral("\\\\server\\share\\folder"), MaskFolders), QStringLiteral("inner"));
        QCOMPARE(TQDir(QStringLiteral("//server/share/folder"), MaskFiles), QString());
        env.writeFile(QStringLiteral("mnt/share/file.zip"), "z");
        // The name comes back as stored, file.zip, although it was asked for as FILE.zip under an
        // upper-case server name.
        QCOMPARE(TQDir(QStringLiteral("//SERVER/share/FILE.zip"), MaskFiles), QStringLiteral("file.zip"));

        // The share root itself cannot be created, a path below it is made inside the mount point,
        // and an unmounted share fails.
        QVERIFY(!CreateFolderPath(QStringLiteral("//server/share")));
        QVERIFY(CreateFolderPath(QStringLiteral("\\\\server\\share\\new\\sub")));
        QVERIFY(QFileInfo(env.root() + QStringLiteral("/mnt/share/new/sub")).isDir());
        QVERIFY(!CreateFolderPath(QStringLiteral("//nowhere/share/new")));
    }

    void createFolderPath()
    {
        testing::TestEnv env;
        const QString root = env.root();
        QVERIFY(CreateFolderPath(root + QStringLiteral("/a/b/c/")));
        QVERIFY(QFileInfo(root + QStringLiteral("/a/b/c")).isDir());
        // Existing levels are found in any case and not made again.
        QVERIFY(CreateFolderPath(root + QStringLiteral("/A/B/d")));
        QVERIFY(QFileInfo(root + QStringLiteral("/a/b/d")).isDir());
        QVERIFY(!CreateFolderPath(QStringLiteral("/")));
        QVERIFY(!CreateFolderPath(QString()));
        // A file in the way stays as it is.
        const QString file = env.writeFile(QStringLiteral("f"), "keep");
        QVERIFY(!CreateFolderPath(root + QStringLiteral("/f/g")));
        QVERIFY(QFileInfo(file).isFile());
        // A relative path is never made in the current folder.
        const QString cwd = QDir::currentPath();
        // The current folder is moved into the root so a wrongly made relative folder would appear
        // where the check below looks. The previous folder is restored before that check.
        QDir::setCurrent(root);
        QVERIFY(!CreateFolderPath(QStringLiteral("rel/dir")));
        QDir::setCurrent(cwd);
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/rel")));
    }

    void tempFolderEndsWithOneSeparator_data()
    {
        QTest::addColumn<QString>("tmpdir");
        // With or without a trailing slash, the result must end in exactly one separator.
        QTest::newRow("without") << "%R/t";
        QTest::newRow("with") << "%R/t/";
    }
    void tempFolderEndsWithOneSeparator()
    {
        QFETCH(QString, tmpdir);
        testing::TestEnv env;
        QDir().mkpath(env.root() + QStringLiteral("/t"));
        env.setEnv("TMPDIR", tmpdir.replace(QStringLiteral("%R"), env.root()));
        QCOMPARE(GetTempFolderPath(), env.root() + QStringLiteral("/t/"));
    }

    void fileOpenErrorCode()
    {
        testing::TestEnv env;
        const QString file = env.writeFile(QStringLiteral("x/File.txt"), "x");
        // 0 for an existing file in any case, 2 when only the file is missing, 3 when a folder
        // level is missing or a file stands in the path, and 5 for a folder.
        QCOMPARE(FileOpenErrorCode(file), 0);
        QCOMPARE(FileOpenErrorCode(env.root() + QStringLiteral("/X/FILE.TXT")), 0);
        QCOMPARE(FileOpenErrorCode(env.root() + QStringLiteral("/x/none.txt")), 2);
        QCOMPARE(FileOpenErrorCode(env.root() + QStringLiteral("/none/none.txt")), 3);
        QCOMPARE(FileOpenErrorCode(file + QStringLiteral("/under")), 3);
        QCOMPARE(FileOpenErrorCode(env.root() + QStringLiteral("/x")), 5);
    }

    void driveTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        // A local disk, the share's mount and the tmpfs each give their own type, while share-form
        // and relative paths give 1.
        QTest::newRow("local disk") << "%R/data" << 3;
        QTest::newRow("mounted share") << "%R/mnt/share/Folder" << 4;
        QTest::newRow("ram disk") << "%R/ram/x" << 6;
        QTest::newRow("network path") << "//server/share" << 1;
        QTest::newRow("relative path") << "ab/c" << 1;
    }
    void driveTypes()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        testing::TestEnv env;
        MountTableFixture mounts(writeMounts(env));
        QCOMPARE(DriveTypeOfRoot(path.replace(QStringLiteral("%R"), env.root())), type);
        // Once the table cannot be read, even the test root answers 0.
        setMountTablePath(env.root() + QStringLiteral("/missing"));
        QCOMPARE(DriveTypeOfRoot(env.root()), 0);
    }

    void mountTableDecodesBlanks()
    {
        testing::TestEnv env;
        MountTableFixture mounts(writeMounts(env));
        bool ok = false;
        // ok reports whether the table was read. All four lines are kept, including the ones that
        // are not network mounts.
        const QList<MountEntry> table = mountTable(&ok);
        QVERIFY(ok);
        QCOMPARE(table.size(), 4);
        QCOMPARE(table[3].source, QStringLiteral("nas:/export/my files"));
    }
};

PERSONEL_TEST(TestPathRoutines);
#include "tst_paths.moc"
