#include "testenv.h"
#include "testregistry.h"
#include "mount_fixture.h"
#include "read_only.h"

#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace platform::fs;

namespace {

// A copy of the program writing a file whole, stopped at one of the
// write's steps (whole_writer.cpp).
struct Writer {
    QProcess process;
    explicit Writer(const QStringList &arguments)
    {
        process.setProgram(QStringLiteral(WHOLE_WRITER));
        process.setArguments(arguments);
        process.start();
    }
    ~Writer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // The next line it says; empty when it ends first.
    QByteArray nextLine()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(60000))
                return {};
        return process.readLine().trimmed();
    }
};

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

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
        QCOMPARE(findExisting(app + "/data/1/yok.mdb"), QString()); // the folder is there, the file is not
        QCOMPARE(findExisting(app + "/data/1/PERSONEL.MDB/x"), QString()); // a file is no folder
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
        QVERIFY(!userName().isEmpty());
        env.setEnv("PERSONEL_USER_NAME", QStringLiteral("ayse"));
        QCOMPARE(userName(), QStringLiteral("ayse"));
    }

    // A process token stays valid while its process runs; an ended process,
    // a number now held by a later process, or a token that is not one, does not.
    void processTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("running");
        const QString own = processToken();
        const QString pid = own.section(QLatin1Char('.'), 0, 0);
        QFile maxFile(QStringLiteral("/proc/sys/kernel/pid_max"));
        QVERIFY(maxFile.open(QIODevice::ReadOnly));
        const QString never = QString::fromLatin1(maxFile.readAll().trimmed()); // numbers stay below it
        QTest::newRow("this process") << own << true;
        QTest::newRow("number only") << pid << true;
        QTest::newRow("number given again") << pid + ".1" << false;
        QTest::newRow("ended process") << never + ".5" << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("not a number") << QStringLiteral("abc.12") << false;
        QTest::newRow("zero") << QStringLiteral("0") << false;
        QTest::newRow("negative") << QStringLiteral("-1") << false;
        QTest::newRow("too many parts") << own + ".1" << false;
    }
    void processTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, running);
        QCOMPARE(processRunning(token), running);
    }

    // A file is replaced whole and keeps its permissions; a write that
    // fails leaves the old file and no temporary one.
    void writeWholeReplacesOrLeaves()
    {
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/yazi");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/liste.doc");
        QString error;
        QVERIFY(writeWhole(path, "ilk", &error));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(writeWhole(path, QByteArray(100000, 'y'), &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(100000, 'y'));
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                        | QFile::ExeOther;
        QCOMPARE(QFile::permissions(path) & mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QVERIFY(writeWhole(path, QByteArray(), &error)); // an empty file is a file

        // Into a missing folder, and onto a folder: nothing is made.
        QVERIFY(!writeWhole(folder + QStringLiteral("/yok/liste.doc"), "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/klasor")));
        QVERIFY(!writeWhole(folder + QStringLiteral("/klasor"), "x", &error));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("klasor"), QStringLiteral("liste.doc")}));
    }

    // A file made whole only where none is: one there already (another
    // copy's) stays as it was, and no temporary file is left.
    void createWholeNeverReplaces()
    {
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/yeni");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/personel.ini");
        QString error;
        QVERIFY(createWhole(path, "[A]\r\nB=1\r\n", &error, 0600));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(!createWhole(path, "baskasi", &error, 0600));
        QVERIFY(!error.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[A]\r\nB=1\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("personel.ini")});
    }

    // A file reached through symbolic links: the file at the end of the
    // links is written, made where the last link points to none yet, and
    // every link stays as it was; a file made only where none is stays
    // when the end of the links is there. A loop of links writes nothing.
    void aLinkStaysAndItsEndIsWritten_data()
    {
        QTest::addColumn<QString>("how");         // writeWhole, createWhole, copyWhole
        QTest::addColumn<QStringList>("links");   // "link>its text", in the test's folder, made in order
        QTest::addColumn<bool>("endThere");       // ortak/ayar.ini there before
        QTest::addColumn<bool>("written");
        const QStringList absolute{"program/ayar.ini>@/ortak/ayar.ini"};
        const QStringList relative{"program/ayar.ini>../ortak/ayar.ini"};
        const QStringList chain{"ara/ayar.ini>@/ortak/ayar.ini", "program/ayar.ini>../ara/ayar.ini"};
        const QStringList folder{"kisayol>ortak", "program/ayar.ini>../kisayol/ayar.ini"};
        for (const char *how : {"writeWhole", "createWhole", "copyWhole"}) {
            const bool replaces = QByteArray(how) != "createWhole";
            QTest::addRow("%s, absolute link", how) << how << absolute << true << replaces;
            QTest::addRow("%s, relative link", how) << how << relative << true << replaces;
            QTest::addRow("%s, chain of links", how) << how << chain << true << replaces;
            QTest::addRow("%s, through a linked folder", how) << how << folder << true << replaces;
            QTest::addRow("%s, link to no file yet", how) << how << relative << false << true;
            QTest::addRow("%s, chain to no file yet", how) << how << chain << false << true;
        }
    }
    void aLinkStaysAndItsEndIsWritten()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, links);
        QFETCH(bool, endThere);
        QFETCH(bool, written);
        testing::TestEnv env;
        const QString root = env.root();
        for (const char *f : {"program", "ortak", "ara"})
            QVERIFY(QDir(root).mkpath(QLatin1String(f)));
        const QString end = root + QStringLiteral("/ortak/ayar.ini");
        if (endThere)
            QVERIFY(writeFile(end, "eski"));
        for (const QString &link : std::as_const(links)) {
            const QString text = link.section(u'>', 1).replace(u'@', root);
            QVERIFY(QFile::link(text, root + u'/' + link.section(u'>', 0, 0)));
        }
        const QString path = root + QStringLiteral("/program/ayar.ini");
        const QString source = root + QStringLiteral("/kaynak");
        QVERIFY(writeFile(source, "yeni"));
        QString error;
        const bool done = how == "writeWhole"    ? writeWhole(path, "yeni", &error)
                          : how == "createWhole" ? createWhole(path, "yeni", &error)
                                                 : copyWhole(source, path, &error);
        QCOMPARE(done, written);
        QCOMPARE(contentOf(end), written ? QByteArray("yeni") : QByteArray("eski"));
        QCOMPARE(contentOf(path), contentOf(end));
        for (const QString &link : std::as_const(links)) {
            const QString at = root + u'/' + link.section(u'>', 0, 0);
            QVERIFY2(QFileInfo(at).isSymLink(), qPrintable(at));
        }
        QCOMPARE(entriesOf(root + QStringLiteral("/ortak")), QStringList{QStringLiteral("ayar.ini")});
        QCOMPARE(entriesOf(root + QStringLiteral("/program")), QStringList{QStringLiteral("ayar.ini")});
    }

    // Links in a loop: nothing is written, and the reason names the file.
    void aLoopOfLinksWritesNothing()
    {
        testing::TestEnv env;
        const QString root = env.root() + QStringLiteral("/dongu");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(QFile::link(QStringLiteral("b.ini"), root + QStringLiteral("/a.ini")));
        QVERIFY(QFile::link(QStringLiteral("a.ini"), root + QStringLiteral("/b.ini")));
        int systemError = 0;
        QVERIFY(linkTarget(root + QStringLiteral("/a.ini"), &systemError).isEmpty());
        QCOMPARE(systemError, ELOOP);
        QString error;
        QVERIFY(!writeWhole(root + QStringLiteral("/a.ini"), "x", &error));
        QVERIFY2(error.contains(root + QStringLiteral("/a.ini")), qPrintable(error));
        QCOMPARE(entriesOf(root), (QStringList{QStringLiteral("a.ini"), QStringLiteral("b.ini")}));
        QVERIFY(QFileInfo(root + QStringLiteral("/a.ini")).isSymLink());
    }

    // A disk full at the start or in its last kilobytes: the old file stays
    // byte for byte, no temporary file is left, and the reason names the
    // full disk, the folder and its usable room, and the blocks where they
    // make the difference.
    void writeWholeOnAFullDisk_data()
    {
        QTest::addColumn<int>("blockSize"); // 4096: tmpfs; 1024: ext2 of 1 KB blocks
        QTest::addColumn<int>("leave");
        QTest::addColumn<int>("size");
        QTest::newRow("full, a short file") << 4096 << 0 << 300;
        QTest::newRow("last kilobytes, a longer file") << 4096 << 3000 << 200000;
        QTest::newRow("a page of room, three pages of bytes") << 4096 << 5000 << 9000;
        QTest::newRow("1 KB blocks, full") << 1024 << 0 << 300;
        QTest::newRow("1 KB blocks, one block of room, two of bytes") << 1024 << 2000 << 1900;
    }
    void writeWholeOnAFullDisk()
    {
        QFETCH(int, blockSize);
        QFETCH(int, leave);
        QFETCH(int, size);
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/disk");
        std::optional<testing::SmallFileSystem> pages;
        std::optional<testing::BlockFileSystem> blocks;
        if (blockSize == 4096)
            pages.emplace(folder, "size=256k");
        else
            blocks.emplace(folder, 512 * 1024);
        if (!(pages ? pages->isMounted() : blocks->isMounted()))
            QSKIP("a small file system cannot be mounted here");
        const QString path = folder + QStringLiteral("/Kurum.ini");
        const QByteArray old = QByteArray("[KURUMLAR]\r\n1=Bir\r\n").repeated(50);
        QVERIFY(writeWhole(path, old));
        QVERIFY(pages ? pages->fill(QStringLiteral("dolgu"), leave) : blocks->fill(QStringLiteral("dolgu"), leave));
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString error;
        QVERIFY(!writeWhole(path, QByteArray(size, 'n'), &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
        QVERIFY2(error.startsWith(QStringLiteral("Diskte yeterli boş yer yok: \"") + folder + '"'), qPrintable(error));
        const DiskRoom room = diskRoom(folder);
        QCOMPARE(room.blockSize, blockSize);
        QVERIFY(room.usable < roomTaken(size, room.blockSize));
        QVERIFY2(error.contains(QStringLiteral("%1 baytlık bloklarla").arg(blockSize == 4096 ? "4.096" : "1.024")),
                 qPrintable(error));
    }

    // A whole write killed at each of its steps, then a start: no
    // temporary is left, and the file is the old one until the new one has
    // its name. A database copy is written the same way.
    void killedWriteLeavesNoTemporary_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("temporary made") << "opened" << false << false;
        QTest::newRow("bytes written") << "written" << false << false;
        QTest::newRow("synced") << "synced" << false << false;
        QTest::newRow("closed") << "closed" << false << false;
        QTest::newRow("renamed") << "renamed" << false << true;
        QTest::newRow("database copy, bytes written") << "written" << true << false;
    }
    void killedWriteLeavesNoTemporary()
    {
        QFETCH(QString, step);
        QFETCH(bool, copy);
        QFETCH(bool, renamed);
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/yazi");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/Kurum.ini");
        QVERIFY(writeWhole(target, "eski"));
        const QString source = env.root() + QStringLiteral("/kaynak.mdb");
        QVERIFY(writeFile(source, "yeni"));
        Writer w(copy ? QStringList{target, source, step, "kill", "copy"} : QStringList{target, "yeni", step, "kill"});
        QVERIFY(w.process.waitForFinished(60000));
        QCOMPARE(w.process.exitStatus(), QProcess::CrashExit);
        const QStringList left = entriesOf(folder);
        if (!renamed) {
            QCOMPARE(left.size(), 2);
            QVERIFY2(QRegularExpression(QStringLiteral("^Kurum\\.ini\\.[0-9]{6}\\.yaz$")).match(left.at(1)).hasMatch(),
                     qPrintable(left.join(' ')));
        }

        QCOMPARE(removeAbandonedTemporaries(folder), renamed ? 0 : 1);
        QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("Kurum.ini")});
        QCOMPARE(contentOf(target), QByteArray(renamed ? "yeni" : "eski"));
    }

    // A temporary another running copy is writing is left alone at every
    // step up to its rename, and that write then ends whole.
    void temporaryBeingWrittenStays_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("temporary made") << "opened";
        QTest::newRow("bytes written") << "written";
        QTest::newRow("closed, not yet renamed") << "closed";
    }
    void temporaryBeingWrittenStays()
    {
        QFETCH(QString, step);
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/yazi");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/eBildirge.key");
        QVERIFY(writeWhole(target, "eski"));
        Writer w({target, "yeni", step, "hold"});
        const QByteArray held = w.nextLine();
        QVERIFY2(held.startsWith("held "), held.constData());
        const QString temporary = QString::fromUtf8(held.mid(5));
        QVERIFY(QFileInfo(temporary).isFile());

        QCOMPARE(removeAbandonedTemporaries(folder), 0);
        QVERIFY(QFileInfo(temporary).isFile());
        w.process.write("\n");
        QCOMPARE(w.nextLine(), QByteArray("done"));
        QVERIFY(w.process.waitForFinished(60000));
        QCOMPARE(w.process.exitCode(), 0);
        QCOMPARE(contentOf(target), QByteArray("yeni"));
        QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("eBildirge.key")});
    }

    // Only the writer's own names go, in the folder itself: never a file of
    // another name, a folder, a link or what it points to.
    void onlyTheWritersTemporariesGo()
    {
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/yazi");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/alt")));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/klasor.123456.yaz")));
        const QString outside = env.root() + QStringLiteral("/hedef.txt");
        QVERIFY(writeFile(outside, "kalir"));
        for (const char *name : {"Kurum.ini.123456.yaz", "Kurum.ini.12345.yaz", "notlar.yaz", "a.123456.yaz.txt",
                                 "b.12345x.yaz", "alt/c.123456.yaz"})
            QVERIFY(writeFile(folder + '/' + QLatin1String(name), "x"));
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/bag.123456.yaz")));

        QCOMPARE(removeAbandonedTemporaries(folder), 1);
        QCOMPARE(entriesOf(folder), (QStringList{"Kurum.ini.12345.yaz", "a.123456.yaz.txt", "alt", "b.12345x.yaz",
                                                 "bag.123456.yaz", "klasor.123456.yaz", "notlar.yaz"}));
        QVERIFY(QFileInfo(folder + QStringLiteral("/alt/c.123456.yaz")).isFile());
        QCOMPARE(contentOf(outside), QByteArray("kalir"));
        QCOMPARE(removeAbandonedTemporaries(env.root() + QStringLiteral("/yok")), 0);
    }

    // What a file takes: whole blocks and one for its entry; the usable
    // room is what the file system gives an ordinary user.
    void roomOfADisk()
    {
        QCOMPARE(roomTaken(0, 4096), 4096);
        QCOMPARE(roomTaken(1, 4096), 8192);
        QCOMPARE(roomTaken(4096, 4096), 8192);
        QCOMPARE(roomTaken(91437, 1024), 90 * 1024 + 1024);
        QCOMPARE(roomTaken(10, 0), 10);
        testing::TestEnv env;
        const DiskRoom room = diskRoom(env.root());
        QVERIFY(room.usable >= 0 && room.blockSize > 0);
        QCOMPARE(diskRoom(env.root() + QStringLiteral("/yok")).usable, -1);
    }

    // A tree deeper than any whole path the system takes goes whole; a link
    // in it goes, never what it points to.
    // Making a folder, taking a lock file's place and writing a file say
    // why they cannot, in Turkish, naming the folder: a full disk with the
    // room, a folder that may not be written, a folder not there; a
    // writable folder makes, locks and writes.
    void folderStepsSayWhy_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("number");   // of makePath's failure; 0: it makes the folder
        QTest::addColumn<QList<int>>("lockErrors");
        QTest::addColumn<QString>("told"); // in makePath's and writeWhole's reason; {f}: the folder
        QTest::newRow("full disk of 1 KB blocks")
            << "full" << int(platform::ErrDiskFull) << QList<int>{ENOSPC}
            << "Diskte yeterli boş yer yok: \"{f}\" klasörünün bulunduğu diskte gereken yer";
        QTest::newRow("read-only folder") << "read-only" << int(platform::ErrPermissionDenied)
                                          << QList<int>{EACCES, EPERM}
                                          << "{f} klasörüne yazılamıyor; yazma izni yok. Klasöre yazma izni veriniz.";
        QTest::newRow("writable folder") << "writable" << 0 << QList<int>{0} << "";
    }
    void folderStepsSayWhy()
    {
        QFETCH(QString, state);
        QFETCH(int, number);
        QFETCH(QList<int>, lockErrors);
        QFETCH(QString, told);
        testing::TestEnv env;
        const QString folder = env.root() + QStringLiteral("/disk");
        QVERIFY(QDir().mkpath(folder));
        told.replace(QStringLiteral("{f}"), folder);
        std::optional<testing::BlockFileSystem> disk;
        std::optional<testing::ReadOnlyPath> readOnly;
        if (state == "full") {
            disk.emplace(folder, 512 * 1024);
            if (!disk->isMounted() || !disk->fill(QStringLiteral("dolgu")))
                QSKIP("a small file system cannot be mounted here");
        } else if (state == "read-only") {
            readOnly.emplace(folder);
            if (!readOnly->isReadOnly())
                QSKIP("the file system cannot make it read-only");
        }
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        QVERIFY2(lockErrors.contains(lockFileError(folder + QStringLiteral("/kilit"))),
                 qPrintable(QString::number(lockFileError(folder + QStringLiteral("/kilit")))));
        QString error;
        const bool written = writeWhole(folder + QStringLiteral("/Kurum.ini"), "[KURUMLAR]\r\n", &error);
        QCOMPARE(written, number == 0);
        try {
            makePath(folder + QStringLiteral("/a/b"));
            QCOMPARE(number, 0);
            QVERIFY(QFileInfo(folder + QStringLiteral("/a/b")).isDir());
            return;
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().startsWith(QStringLiteral("Klasör yapılamadı: ") + folder + QStringLiteral("/a\n")
                                                + told),
                     qPrintable(e.description()));
            QVERIFY2(error.startsWith(told), qPrintable(error));
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
    }

    // A rename names the name that is not there, or the one already taken.
    void renameSaysWhy()
    {
        testing::TestEnv env;
        const QString a = env.root() + QStringLiteral("/a"), b = env.root() + QStringLiteral("/b");
        QString text;
        try {
            renamePath(a, b);
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrPathNotFound));
            text = e.description();
        }
        QCOMPARE(text, a + QStringLiteral(" adı ") + b + QStringLiteral(" olarak değiştirilemedi.\n") + a
                           + QStringLiteral(" bulunamadı."));
        QVERIFY(writeWhole(a, "a") && writeWhole(b, "b"));
        text.clear();
        try {
            renamePath(a, b, false);
        } catch (const platform::Error &e) {
            text = e.description();
        }
        QVERIFY2(text.endsWith(QStringLiteral("\n") + b + QStringLiteral(" zaten var.")), qPrintable(text));
        renamePath(a, b);
        QVERIFY(!QFileInfo::exists(a));
    }

    void removeTreeOfAnyDepth()
    {
        testing::TestEnv env;
        const QString root = env.root() + QStringLiteral("/geri-abc123");
        const QString outside = env.root() + QStringLiteral("/kalir.txt");
        QVERIFY(QDir().mkpath(root));
        QFile kept(outside);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kalir") == 5);
        kept.close();
        int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        for (int level = 0; level < 2050; ++level) {
            if (level % 500 == 0) {
                const int file = ::openat(fd, "dosya", O_WRONLY | O_CREAT, 0600);
                QVERIFY(file >= 0 && ::write(file, "x", 1) == 1);
                ::close(file);
                QVERIFY(::symlinkat(QFile::encodeName(outside).constData(), fd, "bag") == 0);
            }
            QVERIFY(::mkdirat(fd, "a", 0700) == 0);
            const int down = ::openat(fd, "a", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            QVERIFY(down >= 0);
            fd = down;
        }
        ::close(fd);
        QVERIFY(removeTree(root));
        QVERIFY(!QFileInfo::exists(root));
        QVERIFY(QFileInfo(outside).isFile());
        QVERIFY(removeTree(root)); // nothing there: nothing to do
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
