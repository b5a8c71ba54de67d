/*
 * Tests that the zip and unzip programs built into this binary are written to a private work
 * folder, rewritten when damaged, left alone when intact, and that a read failure sticks for the
 * rest of a thread. Each deployment runs through deployOnce on a new thread, so every call starts
 * with a clear CRC failure flag. The file helpers compare bytes and inode numbers, and a changed
 * inode shows that a file was written anew.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include "crc16.h"
#include "deploy.h"
#include "embedded_programs.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace zandrel;

namespace {

// Deploys on a thread of its own (fresh CRC failure flag); the error number or 0.
int deployOnce()
{
    // This stays 0 when DeployArchivePrograms returns normally. Only a RaisedError replaces it;
    // any other exception is not caught here.
    int number = 0;
    // The caller reads the result after runInThread returns, so the lambda writes it through the
    // reference capture.
    testing::runInThread([&] {
        try {
            DeployArchivePrograms();
        } catch (const RaisedError &e) {
            number = e.number;
        }
    });
    return number;
}

QByteArray carried(int id)
{
    const EmbeddedProgram &p = embeddedProgram(id);
    // This is exactly p.length bytes of the built-in program, ready to compare with a file on
    // disk.
    return QByteArray(reinterpret_cast<const char *>(p.data), qsizetype(p.length));
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array rather than an error, so comparing it with
    // the built-in bytes simply fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeContent(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // If this fails, QVERIFY records the failure and returns from this helper only. The calling
    // test keeps running and later reports a content mismatch.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    // lstat reports a symbolic link's own inode, not its target's. The value 0 marks a path that
    // could not be examined.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestDeployment : public QObject {
    Q_OBJECT
private slots:
    // The checksums are taken on a worker thread so the failure flag it reads belongs to that
    // thread alone. A 100000-byte file must match one crc16Update over the whole buffer, started
    // from 0.
    void crcOfFiles()
    {
        testing::TestEnv env;
        // The flag starts true, so the test passes only if the thread really stored
        // crcFailureFlag's answer.
        bool failedFlag = true;
        int check = 0, empty = -1, noPath = -1, large = -1;
        QByteArray big(100000, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 + i / 300);
        const QString checkFile = env.writeFile(QStringLiteral("check"), "123456789");
        const QString emptyFile = env.writeFile(QStringLiteral("empty"), QByteArray());
        const QString bigFile = env.writeFile(QStringLiteral("big"), big);
        bool missingSetsFlag = false;
        testing::runInThread([&] {
            check = Crc16OfFile(checkFile);
            empty = Crc16OfFile(emptyFile);
            noPath = Crc16OfFile(QString());
            large = Crc16OfFile(bigFile);
            failedFlag = crcFailureFlag();
            // A missing file answers 0 just like an empty file, so only the raised flag tells the
            // two apart.
            missingSetsFlag = Crc16OfFile(env.root() + QStringLiteral("/none")) == 0 && crcFailureFlag();
        });
        QCOMPARE(check, 0x31C3);
        QCOMPARE(empty, 0);
        QCOMPARE(noPath, 0);
        QCOMPARE(large, int(crc16Update(0, reinterpret_cast<const unsigned char *>(big.constData()), big.size())));
        QVERIFY(!failedFlag);
        QVERIFY(missingSetsFlag);
    }

    void carriesTheSystemPrograms()
    {
        // Both system programs must be installed. A missing one reads as empty and the comparison
        // fails.
        QCOMPARE(carried(ZipProgram), contentOf(QStringLiteral("/usr/bin/zip")));
        QCOMPARE(carried(UnzipProgram), contentOf(QStringLiteral("/usr/bin/unzip")));
    }

    void writesBothIntoAPrivateFolder()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        QCOMPARE(deployOnce(), 0);
        QCOMPARE(contentOf(programPath(ZipProgram)), carried(ZipProgram));
        QCOMPARE(contentOf(programPath(UnzipProgram)), carried(UnzipProgram));
        // Masking with 0x7777 keeps all four Qt permission groups, so any group or other bit left
        // set would fail this comparison.
        QCOMPARE(QFileInfo(programPath(ZipProgram)).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(workFolder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        // The work folder must be mode 0700 and owned by the effective user.
        QCOMPARE(int(st.st_uid), int(::geteuid()));
    }

    void rewritesWrongFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("shorter zip") << "short zip";
        QTest::newRow("same length, other content") << "patched unzip";
        QTest::newRow("zip missing, longer unzip") << "no zip, long unzip";
        QTest::newRow("only unzip missing") << "no unzip";
        QTest::newRow("a link in place of zip") << "zip link";
    }
    void rewritesWrongFiles()
    {
        QFETCH(QString, damage);
        testing::TestEnv env;
        testing::useTempFolder(env);
        QCOMPARE(deployOnce(), 0);
        const QString zip = programPath(ZipProgram);
        const QString unzip = programPath(UnzipProgram);
        const QString outside = env.writeFile(QStringLiteral("outside"), "not a program");
        if (damage == QLatin1String("short zip")) {
            writeContent(zip, carried(ZipProgram).left(1000));
        } else if (damage == QLatin1String("patched unzip")) {
            QByteArray bytes = carried(UnzipProgram);
            // One flipped byte keeps the file length, so only a content check can detect it. This
            // assumes the built-in unzip is longer than 5000 bytes.
            bytes[5000] = char(bytes[5000] ^ 0x55);
            writeContent(unzip, bytes);
        } else if (damage == QLatin1String("no zip, long unzip")) {
            QFile::remove(zip);
            // The built-in bytes stay as a prefix here, so the whole file must be checked, not
            // just its first bytes.
            writeContent(unzip, carried(UnzipProgram) + QByteArray(5000, 'x'));
        } else if (damage == QLatin1String("no unzip")) {
            QFile::remove(unzip);
        } else {
            QFile::remove(zip);
            // A link to a file outside the work folder: deployment must replace the link itself,
            // and the outside file must not be written through it.
            QVERIFY(QFile::link(outside, zip));
        }
        const ino_t zipBefore = inodeOf(zip);
        QCOMPARE(deployOnce(), 0);
        QCOMPARE(contentOf(zip), carried(ZipProgram));
        QCOMPARE(contentOf(unzip), carried(UnzipProgram));
        // isFile follows links, so isSymLink is checked as well to rule out a link to a correct
        // file.
        QVERIFY(QFileInfo(zip).isFile() && !QFileInfo(zip).isSymLink());
        if (damage == QLatin1String("no unzip"))
            QVERIFY(inodeOf(zip) != zipBefore); // the one that was there is written again too
        QCOMPARE(contentOf(outside), QByteArray("not a program"));
    }

    // A second deployment over intact files must not rewrite them, so both inode numbers stay the
    // same.
    void rightFilesAreLeftAlone()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        QCOMPARE(deployOnce(), 0);
        const ino_t zip = inodeOf(programPath(ZipProgram));
        const ino_t unzip = inodeOf(programPath(UnzipProgram));
        QCOMPARE(deployOnce(), 0);
        QCOMPARE(inodeOf(programPath(ZipProgram)), zip);
        QCOMPARE(inodeOf(programPath(UnzipProgram)), unzip);
    }

    // A folder sits where zip belongs. The first call on the thread fails with 50084. After the
    // folder is removed, the next two calls still fail with 50085 even though zip ends up correct.
    // So the failure stays with the thread and not with its cause.
    void unreadableProgramFailsForTheRestOfTheThread()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        QCOMPARE(deployOnce(), 0);
        const QString zip = programPath(ZipProgram);
        QFile::remove(zip);
        QDir().mkpath(zip); // a folder where the program belongs: it can neither be read nor written
        int first = 0, afterRepair = 0, third = 0;
        testing::runInThread([&] {
            try {
                DeployArchivePrograms();
            } catch (const RaisedError &e) {
                first = e.number;
            }
            QDir().rmdir(zip);
            try {
                DeployArchivePrograms();
            } catch (const RaisedError &e) {
                afterRepair = e.number;
            }
            try {
                DeployArchivePrograms();
            } catch (const RaisedError &e) {
                third = e.number;
            }
        });
        QCOMPARE(first, 50084);
        QCOMPARE(afterRepair, 50085);
        QCOMPARE(third, 50085);
        QCOMPARE(contentOf(zip), carried(ZipProgram)); // written all the same
        QCOMPARE(deployOnce(), 0); // another thread starts afresh
    }

    // The first three rows leave the work folder path unusable as a private folder and expect
    // 50030. The last row gives an existing folder we own with wide permissions, which must be
    // accepted and reduced to 0700.
    void workFolderMustBePrivate_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("error");
        QTest::newRow("a link to another folder") << "link" << 50030;
        QTest::newRow("a file in its place") << "file" << 50030;
        QTest::newRow("temporary folder under a file") << "tmp under file" << 50030;
        QTest::newRow("open to everyone, but ours") << "wide" << 0;
    }
    void workFolderMustBePrivate()
    {
        QFETCH(QString, setup);
        QFETCH(int, error);
        testing::TestEnv env;
        const QString tmp = testing::useTempFolder(env);
        const QString other = env.root() + QStringLiteral("/other");
        QDir().mkpath(other);
        QString folder = workFolder();
        // Drops the last character of workFolder so the path names the folder itself, which is
        // needed for creating the link or the file.
        folder.chop(1);
        if (setup == QLatin1String("link")) {
            QVERIFY(QFile::link(other, folder));
        } else if (setup == QLatin1String("file")) {
            env.writeFile(QStringLiteral("tmp/") + QFileInfo(folder).fileName(), "x");
        } else if (setup == QLatin1String("tmp under file")) {
            const QString file = env.writeFile(QStringLiteral("plain"), "x");
            // A temporary folder below a plain file can never exist, so no work folder can be made
            // there.
            env.setEnv("TMPDIR", file + QStringLiteral("/tmp"));
        } else {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        }
        QCOMPARE(deployOnce(), error);
        // In every row the link target stays empty, so nothing was written through a link.
        QVERIFY(QDir(other).isEmpty());
        if (error == 0) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
        }
        // tmp is kept only for the side effect of useTempFolder.
        Q_UNUSED(tmp);
    }

    void removingTheWorkFolderNeverFollowsALink()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        const QString kept = env.writeFile(QStringLiteral("other/keep.txt"), "keep");
        QString folder = workFolder();
        folder.chop(1);
        QVERIFY(QFile::link(env.root() + QStringLiteral("/other"), folder));
        // The work folder path is a link to a folder holding a file. Removing it must leave the
        // link in place and the target's file untouched.
        removeWorkFolder();
        QVERIFY(QFileInfo(folder).isSymLink());
        QCOMPARE(contentOf(kept), QByteArray("keep"));
    }
};

PERSONEL_TEST(TestDeployment);
#include "tst_deploy.moc"
