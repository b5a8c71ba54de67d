/*
 * Exercises the archive control's compress, extract, pause, resume, cancel and progress behaviour.
 * Each test drives a control made by ControlHost, through dispatch ids and meta-object calls, and
 * checks what an EventLog records. Each test builds a RunFixture, which points a TestEnv at a temp
 * folder, creates the control and attaches the log. The test then writes files under the env root
 * and compares archive entries, extracted content and reported codes. Tests that must act while an
 * archive program runs hook the log's afterProgress callback and queue their work with a
 * zero-delay single shot; runningChild reads /proc to find that program's state and nice value.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include "deploy.h"
#include "embedded_programs.h"
#include "registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing::ControlHost;

namespace {

// Dispatch ids sent through RunFixture::dispatch to ControlHost::invoke as method calls;
// dispZipTempFolder is the exception, written as a property with ControlHost::put in
// stagingFolder.
constexpr int dispZipCompress = 0x60030009;
constexpr int dispZipUncompress = 0x6003000D;
constexpr int dispZipPassword = 0x6003001C;
constexpr int dispUnZipPassword = 0x6003001D;
constexpr int dispZipTempFolder = 0x68030003;
constexpr int dispLastError = 0x60030021;

// Members are built in declaration order and destroyed in reverse. The env is pointed at its temp
// folder before the control exists, and the log, which holds the control's raw pointer, is
// destroyed before the control.
struct RunFixture {
    testing::TestEnv env;
    std::unique_ptr<QObject> control;
    std::unique_ptr<testing::EventLog> log;

    RunFixture()
    {
        testing::useTempFolder(env);
        control.reset(ControlHost::create());
        log = std::make_unique<testing::EventLog>(control.get());
    }
    // Builds an absolute path under the temp root by plain concatenation; relative must not start
    // with a slash, or the result holds a doubled separator.
    QString path(const QString &relative) const { return env.root() + QLatin1Char('/') + relative; }

    QVariant dispatch(int dispId, QVariantList args)
    {
        return ControlHost::invoke(control.get(), dispId, ControlHost::Method, args);
    }
    // The seven arguments are passed in this order to the compress method. The tests pass a source
    // folder, a file pattern or ">list" file, a destination folder, an archive name, options, and
    // an optional extra option with its value (for example "-X" with "*.bak").
    bool compress(const QString &source, const QString &files, const QString &dir, const QString &file,
                  const QString &options, const QString &ext = QString(), const QString &extValue = QString())
    {
        return dispatch(dispZipCompress, {source, files, dir, file, options, ext, extValue}).toBool();
    }
    bool uncompress(const QString &archive, const QString &entries, const QString &dir, const QString &options)
    {
        return dispatch(dispZipUncompress, {archive, entries, dir, options}).toBool();
    }
    // Reads the control's last error code through its dispatch id; several tests compare it with
    // the code the events carried.
    int lastError() { return dispatch(dispLastError, {}).toInt(); }
};


// Runs the system unzip in test-only quiet mode with the given password and returns its exit code:
// 0 when every entry decrypts and checks, nonzero otherwise. The arguments go to the program
// directly, with no shell, so blanks and shell characters in the password reach it unchanged.
int systemUnzipTest(const QString &archive, const QString &password)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), password, archive});
    p.waitForFinished();
    return p.exitCode();
}

// The archive program started by this process, if any: its pid, state letter and nice value.
struct Child {
    int pid = 0;
    QChar state;
    int nice = 0;
};
// Scans /proc for a process whose parent is this test process and whose command name is ~zip, and
// returns the first found, or a zero pid. The name is cut at the last ')' because a command name
// may itself hold spaces or parentheses. After ") " the fields start at stat field 3, so index 0
// is the state, 1 the parent pid and 16 the nice value (stat field 19).
Child runningChild()
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &e : entries) {
        QFile f(QStringLiteral("/proc/") + e + QStringLiteral("/stat"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString stat = QString::fromLatin1(f.readAll());
        const int close = stat.lastIndexOf(QLatin1Char(')'));
        const QStringList fields = stat.mid(close + 2).split(QLatin1Char(' '));
        if (fields.size() > 17 && fields[1].toInt() == int(::getpid()) && stat.contains(QLatin1String("(~zip)")))
            return {e.toInt(), fields[0].at(0), fields[16].toInt()};
    }
    return {};
}

// The host's current folder as every event of the control finds it.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    // Direct connections make each slot run inside the emit, so the folder recorded is the one
    // current while the control is still in its run, not after it returns.
    explicit FolderWatch(QObject *control)
    {
        connect(control, SIGNAL(Errorcode(int&,QString&)), this, SLOT(onCode(int&,QString&)), Qt::DirectConnection);
        connect(control, SIGNAL(SystemErrorCode(int&,QString&)), this, SLOT(onCode(int&,QString&)),
                Qt::DirectConnection);
        connect(control, SIGNAL(Progress(int&)), this, SLOT(onProgress(int&)), Qt::DirectConnection);
        connect(control, SIGNAL(Finished()), this, SLOT(seen()), Qt::DirectConnection);
        connect(control, SIGNAL(CreatingDir()), this, SLOT(seen()), Qt::DirectConnection);
    }
    // One entry per event seen, in arrival order; runsLeaveTheHostsFolderAlone expects it
    // non-empty and every entry equal to the host folder.
    QStringList folders;

public slots:
    void onCode(int &, QString &) { seen(); }
    void onProgress(int &) { seen(); }
    void seen() { folders << QDir::currentPath(); }
};

// Sets the process's current folder back when the test ends.
struct CurrentFolderGuard {
    // Captured when the guard is constructed, before the test changes folders, so the destructor
    // restores the folder the test started in even when a QVERIFY returns early.
    const QString saved = QDir::currentPath();
    ~CurrentFolderGuard() { QDir::setCurrent(saved); }
};

// Returns the "<missing>" marker instead of an empty array, so a missing file never compares equal
// to an empty expected content.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestArchiveRuns : public QObject {
    Q_OBJECT
private slots:
    // Both rows carry leading and trailing blanks, and characters a shell or the programs' quoting
    // would treat specially, so the test shows the password reaches the programs intact.
    void createUpdateAndExtractWithPassword_data()
    {
        QTest::addColumn<QString>("password"); // as given; the runs trim it
        QTest::newRow("blanks and shell characters") << QStringLiteral("  pass word; $HOME 'x' ");
        QTest::newRow("quotes and backslashes") << QStringLiteral(" a\"b\\\"c\\ ");
    }
    void createUpdateAndExtractWithPassword()
    {
        QFETCH(QString, password);
        const QString trimmed = password.trimmed();
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "alpha");
        f.env.writeFile(QStringLiteral("src/sub/b.txt"), "beta");
        f.env.writeFile(QStringLiteral("src/c.bak"), "backup");
        QVariantList zipPassword{password};
        f.dispatch(dispZipPassword, zipPassword);
        // Compresses everything under src recursively with "-X" and the pattern "*.bak" as the
        // extra option pair; the expected entries show c.bak left out and the sub folder stored as
        // its own "sub/" entry.
        QVERIFY(f.compress(f.path("src"), "*", f.path("out"), "a.zip", "-r", "-X", "*.bak"));
        const QString archive = f.path("out/a.zip");
        QCOMPARE(testing::archiveEntries(archive), (QStringList{"a.txt", "sub/", "sub/b.txt"}));
        QCOMPARE(systemUnzipTest(archive, trimmed), 0); // stored trimmed
        QVERIFY(systemUnzipTest(archive, QStringLiteral("wrong")) != 0);
        // A successful run reports exactly one code, 0, with its system text, and progress runs
        // from 0 to 100.
        QCOMPARE(f.log->codes, QList<int>{0});
        QCOMPARE(f.log->systemTexts, QStringList{"Normal ,  no system error or warnings detected"});
        QCOMPARE(f.log->progress.constFirst(), 0);
        QCOMPARE(f.log->progress.constLast(), 100);
        QCOMPARE(f.control->property("LastZipFileUsed").toString(), archive);

        // Update: the archive is kept and the new file added.
        f.env.writeFile(QStringLiteral("src2/d.txt"), "delta");
        // The destination here ends in a slash and no options are given, yet the same archive is
        // updated rather than replaced: the original three entries stay and d.txt joins them.
        QVERIFY(f.compress(f.path("src2"), "d.txt", f.path("out/"), "a.zip", ""));
        QCOMPARE(testing::archiveEntries(archive), (QStringList{"a.txt", "d.txt", "sub/", "sub/b.txt"}));

        QVariantList unzipPassword{trimmed};
        f.dispatch(dispUnZipPassword, unzipPassword);
        const QString cwd = QDir::currentPath();
        // Extracts into restore/deep, which does not exist yet; the test expects it created and
        // the process's current folder unchanged afterwards.
        QVERIFY(f.uncompress(archive, "*", f.path("restore/deep"), "-o"));
        QCOMPARE(QDir::currentPath(), cwd);
        QFile b(f.path("restore/deep/sub/b.txt"));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("beta"));
        QVERIFY(QFile::exists(f.path("restore/deep/d.txt")));
        QCOMPARE(f.lastError(), 0);

        // Without the password the data does not come out, and the program's
        // code is reported. An empty password passes the one-byte header check
        // of about one archive in 256; the data then fails its check.
        QVariantList none{QString()};
        f.dispatch(dispUnZipPassword, none);
        f.log->codes.clear();
        // Only a.txt is asked for. The check at 185 passes whether the file was never written or
        // was written with wrong bytes.
        QVERIFY(f.uncompress(archive, "a.txt", f.path("nopass"), "-o"));
        QFile plain(f.path("nopass/a.txt"));
        QVERIFY(!plain.open(QIODevice::ReadOnly) || plain.readAll() != QByteArray("alpha"));
        // value(0) yields 0 on an empty list, so this also fails when no code was reported at all.
        QVERIFY(f.log->codes.value(0) != 0);
    }

    // The archive is made by the system zip, outside the control. Extracting it with empty entry
    // and option arguments is expected to bring out its one file.
    void archivesFromAnyZipExtract()
    {
        RunFixture f;
        f.env.writeFile(QStringLiteral("in/x.txt"), "x");
        QProcess zip;
        zip.setWorkingDirectory(f.path("in"));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), f.path("made.zip"), QStringLiteral("x.txt")});
        QVERIFY(zip.waitForFinished());
        QVERIFY(f.uncompress(f.path("made.zip"), "", f.path("outx"), ""));
        QVERIFY(QFile::exists(f.path("outx/x.txt")));
    }

    // Sets a staging folder, then checks that the finished archive lands in the destination, that
    // no copy remains in stage, and that LastZipFileUsed names the destination path.
    void stagingFolder()
    {
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "alpha");
        QVERIFY(ControlHost::put(f.control.get(), dispZipTempFolder, f.path("stage")));
        QVERIFY(f.compress(f.path("src"), "a.txt", f.path("dest"), "a.zip", ""));
        QCOMPARE(testing::archiveEntries(f.path("dest/a.zip")), QStringList{"a.txt"});
        QVERIFY(!QFile::exists(f.path("stage/a.zip")));
        QCOMPARE(f.control->property("LastZipFileUsed").toString(), f.path("dest/a.zip"));

        // Staging folder equal to the destination: written in place.
        f.env.writeFile(QStringLiteral("src/b.txt"), "beta");
        // With the staging folder equal to the destination, the second compress adds b.txt to the
        // existing archive, so a.txt is still present.
        QVERIFY(ControlHost::put(f.control.get(), dispZipTempFolder, f.path("dest")));
        QVERIFY(f.compress(f.path("src"), "b.txt", f.path("dest"), "a.zip", ""));
        QCOMPARE(testing::archiveEntries(f.path("dest/a.zip")), (QStringList{"a.txt", "b.txt"}));

        // A read-only archive is replaced when a new one is asked for.
        QFile::setPermissions(f.path("dest/a.zip"), QFile::ReadOwner);
        // The archive was made owner-read-only just before. With DeleteDestinationIfExisting set,
        // the test expects a fresh archive holding only b.txt rather than a failure or an update.
        f.control->setProperty("DeleteDestinationIfExisting", true);
        QVERIFY(f.compress(f.path("src"), "b.txt", f.path("dest"), "a.zip", ""));
        QCOMPARE(testing::archiveEntries(f.path("dest/a.zip")), QStringList{"b.txt"});
    }

    // The ">" prefix names a list file inside the source folder. The list mixes CRLF and LF
    // endings, an empty line, padding blanks, a backslash separator and a name starting with a
    // dash.
    void listFile()
    {
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/top.txt"), "t");
        f.env.writeFile(QStringLiteral("src/sub/in sub.txt"), "s");
        f.env.writeFile(QStringLiteral("src/sub/deeper/d.txt"), "d");
        f.env.writeFile(QStringLiteral("src/sub/deeper/-dash.txt"), "-");
        f.env.writeFile(QStringLiteral("src/list.txt"),
                        "top.txt\r\n\r\n  sub/in sub.txt  \r\ndeeper\\d.txt\n-dash.txt\n");
        QVERIFY(f.compress(f.path("src"), ">list.txt", f.path("out"), "l.zip", ""));
        // Entries are stored under bare names, and the expected set shows each line resolved from
        // the folder the line before it led into. "sub/in sub.txt" leaves the run in sub, so
        // "deeper\d.txt" is found as sub/deeper/d.txt and "-dash.txt" in sub/deeper. The dash name
        // is taken as a file, not an option.
        QCOMPARE(testing::archiveEntries(f.path("out/l.zip")), (QStringList{"-dash.txt", "d.txt", "in sub.txt", "top.txt"}));
        QCOMPARE(f.log->codes, QList<int>{0});
    }

    void refusalsAndProgramCodes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("result");
        // Each row pairs a call kind with the code the test expects in the events and in
        // LastError. The rows for codes 12 and 9 return true: the program ran and reported its own
        // code, unlike the refusals before a run.
        QTest::newRow("empty argument") << "compress empty" << 20 << false;
        QTest::newRow("missing source folder") << "compress nosource" << 19 << false;
        QTest::newRow("missing list file") << "compress nolist" << 35 << false;
        QTest::newRow("nothing to do") << "compress nothing" << 12 << true;
        QTest::newRow("empty destination") << "extract nodest" << 28 << false;
        QTest::newRow("missing archive") << "extract noarchive" << 23 << false;
        QTest::newRow("not an archive") << "extract garbage" << 9 << true;
    }
    void refusalsAndProgramCodes()
    {
        QFETCH(QString, call);
        QFETCH(int, code);
        QFETCH(bool, result);
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "a");
        f.env.writeFile(QStringLiteral("garbage.zip"), "this is no archive");
        // Starts as the opposite of the expected result, so a call kind matched by no branch would
        // fail the comparison.
        bool answer = !result;
        if (call == QLatin1String("compress empty"))
            answer = f.compress(f.path("src"), "  ", f.path("out"), "a.zip", "");
        else if (call == QLatin1String("compress nosource"))
            answer = f.compress(f.path("nosrc"), "*", f.path("out"), "a.zip", "");
        else if (call == QLatin1String("compress nolist"))
            answer = f.compress(f.path("src"), ">none.txt", f.path("out"), "a.zip", "");
        else if (call == QLatin1String("compress nothing"))
            answer = f.compress(f.path("src"), "*.none", f.path("out"), "a.zip", "");
        else if (call == QLatin1String("extract nodest"))
            answer = f.uncompress(f.path("garbage.zip"), "", "", "");
        else if (call == QLatin1String("extract noarchive"))
            answer = f.uncompress(f.path("none.zip"), "", f.path("x"), "");
        else
            answer = f.uncompress(f.path("garbage.zip"), "", f.path("x"), "");
        // Every row expects the code among the events, LastError equal to it, and Status back at
        // "The ocx is ready", so neither a refusal nor a program failure leaves the control busy.
        QCOMPARE(answer, result);
        QVERIFY(f.log->codes.contains(code));
        QCOMPARE(f.lastError(), code);
        QString status;
        QMetaObject::invokeMethod(f.control.get(), "Status", Q_RETURN_ARG(QString, status));
        QCOMPARE(status, QStringLiteral("The ocx is ready"));
        // On a refusal the last progress event is expected to be 0, never the 100 a completed run
        // ends with.
        if (!result)
            QCOMPARE(f.log->progress.constLast(), 0);
        if (call.startsWith(QLatin1String("extract")) && !result)
            QCOMPARE(f.log->systemTexts.constLast(), QStringLiteral("Error in the arguments passed to the OCX"));
    }

    // The programs run in their own folder; the host's current folder is the
    // same in every event and afterwards, whatever the run's outcome. The
    // host's folder holds decoys that a name resolved there would pick up.
    void runsLeaveTheHostsFolderAlone_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("code");
        QTest::newRow("compress a tree") << "compress" << true << 0;
        QTest::newRow("compress by wildcard in a subfolder") << "compress wildcard" << true << 0;
        QTest::newRow("compress from a list file") << "compress list" << true << 0;
        QTest::newRow("compress refused") << "compress refused" << false << 20;
        QTest::newRow("compress program cannot start") << "compress busy" << false << 22;
        QTest::newRow("extract") << "extract" << true << 0;
        QTest::newRow("extract a non-archive") << "extract garbage" << true << 9;
        QTest::newRow("extract refused") << "extract refused" << false << 23;
        QTest::newRow("extract program cannot start") << "extract busy" << false << 25;
    }
    void runsLeaveTheHostsFolderAlone()
    {
        QFETCH(QString, call);
        QFETCH(bool, result);
        QFETCH(int, code);
        // Declared before the fixture so the folder is restored only after the fixture and its
        // temp tree are gone.
        CurrentFolderGuard guard;
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "alpha");
        f.env.writeFile(QStringLiteral("src/sub/b.txt"), "beta");
        f.env.writeFile(QStringLiteral("src/sub/c.txt"), "gamma");
        f.env.writeFile(QStringLiteral("src/list.txt"), "sub/b.txt\nc.txt\n");
        f.env.writeFile(QStringLiteral("garbage.zip"), "this is no archive");
        // Both host folders get the same decoy names as the source (a.txt, c.txt, sub/). Any name
        // resolved in the host folder instead of the run's own folder would pick up "decoy"
        // content, or a wrong entry list.
        for (const QString &host : {QStringLiteral("host1"), QStringLiteral("host2")}) {
            f.env.writeFile(host + QStringLiteral("/a.txt"), "decoy");
            f.env.writeFile(host + QStringLiteral("/c.txt"), "decoy");
            f.env.writeFile(host + QStringLiteral("/sub/decoy.txt"), "decoy");
        }

        // A run from another folder first, so that nothing of it can be taken back to.
        QVERIFY(QDir::setCurrent(f.path("host1")));
        QVERIFY(f.compress(f.path("src"), "*", f.path("out"), "a.zip", "-r"));
        QVERIFY(QDir::setCurrent(f.path("host2")));
        const QString host = QDir::currentPath();

        // Attached only now, so the folders it records come from the run under test alone.
        FolderWatch watch(f.control.get());
        f.log->codes.clear();
        int fd = -1;
        // For the busy rows the programs are deployed first, so the path exists, and the file is
        // kept open for writing across the call. The exec then fails with ETXTBSY, giving code 22
        // for compress and 25 for extract.
        if (call.endsWith(QLatin1String("busy"))) {
            // A program file held open for writing cannot be started ("text file busy").
            zandrel::DeployArchivePrograms();
            const int program = call.startsWith(QLatin1String("compress")) ? zandrel::ZipProgram : zandrel::UnzipProgram;
            fd = ::open(QFile::encodeName(zandrel::programPath(program)).constData(), O_WRONLY);
            QVERIFY(fd >= 0);
        }
        bool answer = !result;
        if (call == QLatin1String("compress") || call == QLatin1String("compress busy"))
            answer = f.compress(f.path("src"), "*", f.path("new"), "n.zip", "-r");
        else if (call == QLatin1String("compress wildcard"))
            answer = f.compress(f.path("src"), "sub/*.txt", f.path("new"), "n.zip", "");
        else if (call == QLatin1String("compress list"))
            answer = f.compress(f.path("src"), ">list.txt", f.path("new"), "n.zip", "");
        else if (call == QLatin1String("compress refused"))
            answer = f.compress(f.path("src"), " ", f.path("new"), "n.zip", "");
        else if (call == QLatin1String("extract") || call == QLatin1String("extract busy"))
            answer = f.uncompress(f.path("out/a.zip"), "", f.path("restore/deep"), "");
        else if (call == QLatin1String("extract garbage"))
            answer = f.uncompress(f.path("garbage.zip"), "", f.path("restore"), "");
        else
            answer = f.uncompress(f.path("none.zip"), "", f.path("restore"), "");
        // Closed right after the call, so later runs in the same process can start the program
        // again.
        if (fd >= 0)
            ::close(fd);

        QCOMPARE(answer, result);
        // Reads the last reported code, or -1 when none was reported, so a run that emitted no
        // code fails the comparison.
        QCOMPARE(f.log->codes.value(f.log->codes.size() - 1, -1), code);
        QVERIFY(!watch.folders.isEmpty());
        // Every event, successful or failing, must have seen the host folder as current; a
        // QStringList of n copies of host is compared with the recorded list.
        QCOMPARE(watch.folders, QStringList(watch.folders.size(), host));
        QCOMPARE(QDir::currentPath(), host);

        // What the programs made, from the run's folder.
        QStringList expected;
        // The wildcard run keeps the sub/ prefix, while the list run stores bare names found by
        // following the list's folders. Rows not named here produce no archive to check.
        if (call == QLatin1String("compress"))
            expected = QStringList{"a.txt", "list.txt", "sub/", "sub/b.txt", "sub/c.txt"};
        else if (call == QLatin1String("compress wildcard"))
            expected = QStringList{"sub/b.txt", "sub/c.txt"};
        else if (call == QLatin1String("compress list"))
            expected = QStringList{"b.txt", "c.txt"};
        if (!expected.isEmpty())
            QCOMPARE(testing::archiveEntries(f.path("new/n.zip")), expected);
        if (call == QLatin1String("extract")) {
            QCOMPARE(contentOf(f.path("restore/deep/a.txt")), QByteArray("alpha"));
            QCOMPARE(contentOf(f.path("restore/deep/sub/b.txt")), QByteArray("beta"));
        }
        // Refused, unstartable and non-archive runs must leave neither a new archive nor any
        // extracted file behind.
        if (!result || call == QLatin1String("extract garbage")) {
            QVERIFY(!QFile::exists(f.path("new/n.zip")));
            QVERIFY(!QFile::exists(f.path("restore/a.txt")));
        }
        // Nothing was written beside the host's decoys.
        QCOMPARE(QDir(host).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"a.txt", "c.txt", "sub"}));
    }

    // Holding the zip program open for writing makes its start fail. The test expects code 22
    // alone in the events, errno ETXTBSY as the system code with a non-empty text, and no archive
    // written.
    void programThatCannotStart()
    {
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "a");
        // A program file held open for writing cannot be started ("text file busy").
        zandrel::DeployArchivePrograms();
        const int fd = ::open(QFile::encodeName(zandrel::programPath(zandrel::ZipProgram)).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        const bool answer = f.compress(f.path("src"), "*", f.path("out"), "a.zip", "");
        ::close(fd);
        QVERIFY(!answer);
        QCOMPARE(f.log->codes, QList<int>{22});
        QCOMPARE(f.log->systemCodes.value(0), ETXTBSY);
        QVERIFY(!f.log->systemTexts.value(0).isEmpty());
        QCOMPARE(f.lastError(), 22);
        QVERIFY(!QFile::exists(f.path("out/a.zip")));
    }

    // A named pipe as the only input keeps the program blocked on reading, so the run lasts until
    // the test ends it. Progress events drive a small state machine through the afterProgress
    // hook.
    void pauseResumeAndCancelALongRun()
    {
        RunFixture f;
        QDir().mkpath(f.path("src"));
        testing::BlockingInput input(f.path("src/pipe")); // keeps the program reading
        QVERIFY(input.ok());
        // Full-screen console is set to 1 before the run; the test expects it read as 0 during the
        // run and back at 1 afterwards.
        zandrel::SetConsoleFullScreen(1);
        // With CPUBoost 1 the started program is expected to run at nice 19.
        f.control->setProperty("CPUBoost", 1);
        // The control's progress timer, found by object name. Emitting its timeout by hand gives
        // deterministic ticks while paused.
        QTimer *timer = f.control->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);

        QStringList seen;
        QList<int> answers;
        int progressWhilePaused = -1;
        int consoleDuringRun = -1;
        Child child;
        QObject *c = f.control.get();
        // Calls a no-argument method that returns int. The -7 preset shows when the call failed to
        // run, since a failed invokeMethod leaves it untouched.
        auto invoke = [c](const char *name) {
            int r = -7;
            QMetaObject::invokeMethod(c, name, Q_RETURN_ARG(int, r));
            return r;
        };
        auto status = [c] {
            QString s;
            QMetaObject::invokeMethod(c, "Status", Q_RETURN_ARG(QString, s));
            return s;
        };
        // On the second tick of the run: pause, see the program stopped and
        // the ticks idle, resume, see it go on.
        const auto pauseAndResume = [&] {
            child = runningChild();
            consoleDuringRun = zandrel::GetConsoleFullScreen();
            seen << status();
            // Pausing twice: the first call is expected to return 1 and the second 0, since the
            // run is already paused; resume repeats the same pattern at 445.
            answers << invoke("PauseExecution") << invoke("PauseExecution");
            seen << status();
            // waitid with WNOWAIT blocks until the child has stopped, without reaping it, so the
            // /proc state read next is the stopped state "T" and the child stays available for
            // later checks.
            siginfo_t info{};
            ::waitid(P_PID, id_t(child.pid), &info, WSTOPPED | WEXITED | WNOWAIT);
            seen << QString(runningChild().state);
            const qsizetype before = f.log->progress.size();
            // Three direct timeout emissions while paused must add no progress events;
            // progressWhilePaused records the difference.
            for (int i = 0; i < 3; ++i)
                QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
            progressWhilePaused = int(f.log->progress.size() - before);
            answers << invoke("ResumeExecution") << invoke("ResumeExecution");
            seen << status();
            ::waitid(P_PID, id_t(child.pid), &info, WCONTINUED | WEXITED | WNOWAIT);
        };
        // On the next tick: the program runs again; cancel it.
        const auto cancel = [&] {
            // Records "running" for any state other than T, since a process blocked on its pipe
            // shows as sleeping rather than running.
            seen << (runningChild().state == QLatin1Char('T') ? QStringLiteral("T") : QStringLiteral("running"));
            QMetaObject::invokeMethod(c, "CancelOperation");
        };
        int step = 0;
        // Runs after each progress event is logged. Work is queued with a zero-delay single shot,
        // so it runs after the emit returns but still inside the blocking compress call, whose
        // event loop delivers it.
        f.log->afterProgress = [&] {
            // Events 1 to 3 carry the start's 0 and the first two ticks' 0 and 2.
            if (step == 0 && f.log->progress.size() == 3) {
                step = 1;
                QTimer::singleShot(0, [&] {
                    pauseAndResume();
                    step = 2;
                });
            } else if (step == 2) {
                step = 3;
                QTimer::singleShot(0, cancel);
            }
        };
        // The "-FI" option lets the program read the pipe as a file input, and the call returns
        // true even though it ends by cancel.
        QVERIFY(f.compress(f.path("src"), "pipe", f.path("out"), "p.zip", "-FI"));
        f.log->afterProgress = nullptr;

        QVERIFY(child.pid > 0);
        // Read from /proc at stat field 19 while the program was running.
        QCOMPARE(child.nice, 19);
        QCOMPARE(consoleDuringRun, 0);
        QCOMPARE(zandrel::GetConsoleFullScreen(), 1);
        QCOMPARE(seen, (QStringList{"The ocx is working", "The execution is paused", "T", "The ocx is working", "running"}));
        QCOMPARE(answers, (QList<int>{1, 0, 1, 0}));
        QCOMPARE(progressWhilePaused, 0);
        // The codes follow the order of the actions: pause, resume, then the cancel, whose text is
        // checked next. The repeated pause and resume calls that returned 0 add no codes.
        QCOMPARE(f.log->codes, (QList<int>{33, 34, 58}));
        QCOMPARE(f.log->texts.constLast(), QStringLiteral("Operation cancelled by the user"));
        QCOMPARE(f.lastError(), 58);
        // After cancel no ~zip child of this process is left.
        QCOMPARE(runningChild().pid, 0);
        // Positions from 0 on, never back after the pause, and the final 100.
        // A tick that falls between a progress event and the step it queues
        // adds a position, so only the order is fixed.
        const QList<int> &positions = f.log->progress;
        QVERIFY(positions.size() >= 5);
        QCOMPARE(positions.constFirst(), 0);
        QCOMPARE(positions.constLast(), 100);
        QVERIFY(std::is_sorted(positions.cbegin(), positions.cend()));
    }

    // Pause and resume on an idle control return 0 and still report codes 31 and 32.
    void idleControlAndPendingCancel()
    {
        RunFixture f;
        int r = -1;
        QMetaObject::invokeMethod(f.control.get(), "PauseExecution", Q_RETURN_ARG(int, r));
        QCOMPARE(r, 0);
        QMetaObject::invokeMethod(f.control.get(), "ResumeExecution", Q_RETURN_ARG(int, r));
        QCOMPARE(r, 0);
        QCOMPARE(f.log->codes, (QList<int>{31, 32}));

        // A cancel given while idle stops the next run at its first poll,
        // before the progress timer has ticked once.
        QDir().mkpath(f.path("src"));
        testing::BlockingInput input(f.path("src/pipe")); // keeps the program reading
        QVERIFY(input.ok());
        // A cancel given before the run starts is kept. The run then reports 58 and goes straight
        // from its starting 0 to the final 100 with no tick positions between.
        QMetaObject::invokeMethod(f.control.get(), "CancelOperation");
        QVERIFY(f.compress(f.path("src"), "pipe", f.path("out"), "a.zip", "-FI"));
        QCOMPARE(f.log->codes.constLast(), 58);
        QCOMPARE(f.log->progress, (QList<int>{0, 100}));
    }

    // Two controls in one process. The second control's CPUBoost is written last, and the program
    // started by the first control is expected at nice 19, the value for CPUBoost 1, not the first
    // control's own 2.
    void lastPriorityWrittenAppliesToEveryControl()
    {
        RunFixture f;
        std::unique_ptr<QObject> other(ControlHost::create());
        f.control->setProperty("CPUBoost", 2);
        other->setProperty("CPUBoost", 1);
        QDir().mkpath(f.path("src"));
        testing::BlockingInput input(f.path("src/pipe")); // keeps the program reading
        QVERIFY(input.ok());
        Child child;
        // The first tick comes while the program runs.
        f.log->afterProgress = [&] {
            if (f.log->progress.size() == 2)
                QTimer::singleShot(0, [&] {
                    child = runningChild();
                    QMetaObject::invokeMethod(f.control.get(), "CancelOperation");
                });
        };
        QVERIFY(f.compress(f.path("src"), "pipe", f.path("out"), "p.zip", "-FI"));
        f.log->afterProgress = nullptr;
        QCOMPARE(child.nice, 19);
    }

    // The password reaches the program in its option variable, which only
    // the owner can read, never among its arguments; an option variable of
    // the host's own gives way to it.
    void passwordNeverOnTheCommandLine()
    {
        RunFixture f;
        const QString password = QStringLiteral("gizli söz 42");
        // A ZIPOPT already in the environment, holding a different password, must be replaced for
        // the child, not merged with or passed beside the control's own value.
        f.env.setEnv("ZIPOPT", QStringLiteral("-P baska"));
        QDir().mkpath(f.path("src"));
        testing::BlockingInput input(f.path("src/pipe")); // keeps the program reading
        QVERIFY(input.ok());
        QVariantList pw{password};
        f.dispatch(dispZipPassword, pw);

        Child child;
        QByteArray arguments, environment;
        QFile::Permissions environmentMode;
        // On the first tick the child's command line, environment and environment file mode are
        // read from /proc; then the pipe is finished with some data so the run completes and makes
        // a real archive.
        f.log->afterProgress = [&] {
            if (f.log->progress.size() == 2)
                QTimer::singleShot(0, [&] {
                    child = runningChild();
                    const QString proc = QStringLiteral("/proc/%1/").arg(child.pid);
                    arguments = contentOf(proc + QStringLiteral("cmdline"));
                    environment = contentOf(proc + QStringLiteral("environ"));
                    environmentMode = QFileInfo(proc + QStringLiteral("environ")).permissions();
                    input.finish("veri");
                });
        };
        QVERIFY(f.compress(f.path("src"), "pipe", f.path("out"), "p.zip", "-FI"));
        f.log->afterProgress = nullptr;

        QVERIFY(child.pid > 0);
        QVERIFY(arguments.contains("p.zip"));
        QVERIFY(!arguments.contains("gizli"));
        // Word by word: the run's temporary folder may hold "-P" in its name.
        for (const QByteArray &word : arguments.split('\0'))
            QVERIFY2(!word.startsWith("-P"), word.constData());
        // The password appears in double quotes inside the variable because it holds a blank.
        QVERIFY(environment.split('\0').contains("ZIPOPT=-P \"gizli söz 42\""));
        // No group or other read permission on the child's environ file, so other users cannot
        // read the password from it.
        QCOMPARE(environmentMode & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(f.lastError(), 0);
        // The system unzip opens the archive with the untrimmed password, confirming the program
        // used the control's password, not the host's ZIPOPT value.
        QCOMPARE(systemUnzipTest(f.path("out/p.zip"), password), 0);
    }

    // A password the programs cannot read from their option variable is
    // refused, never put on the command line.
    void passwordWithoutAnOptionFormIsRefused()
    {
        RunFixture f;
        f.env.writeFile(QStringLiteral("src/a.txt"), "alpha");
        // The value holds both a blank and double quotes. The earlier data rows, with blanks but
        // no double quote or quotes but no blank, were accepted.
        QVariantList pw{QStringLiteral("iki \"söz\"")};
        f.dispatch(dispZipPassword, pw);
        // Compress refuses with 16 and writes no archive. The same password given for extraction
        // at 596 gives 16 as well and extracts nothing.
        QVERIFY(!f.compress(f.path("src"), "a.txt", f.path("out"), "a.zip", ""));
        QCOMPARE(f.lastError(), 16);
        QVERIFY(!QFile::exists(f.path("out/a.zip")));

        f.env.writeFile(QStringLiteral("in/x.txt"), "x");
        QProcess zip;
        zip.setWorkingDirectory(f.path("in"));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), f.path("made.zip"), QStringLiteral("x.txt")});
        QVERIFY(zip.waitForFinished());
        f.dispatch(dispUnZipPassword, pw);
        QVERIFY(!f.uncompress(f.path("made.zip"), "", f.path("outx"), ""));
        QCOMPARE(f.lastError(), 16);
        QVERIFY(!QFile::exists(f.path("outx/x.txt")));
    }

    // Drives the progress timer by hand without any run: it starts inactive at 500 ms, and each
    // tick lengthens its interval.
    void progressTicks()
    {
        RunFixture f;
        QTimer *timer = f.control->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 500);
        QVERIFY(!timer->isActive());
        QList<int> intervals;
        for (int i = 0; i < 40; ++i) {
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
            intervals << timer->interval();
        }
        // The listed values grow by about 4% per tick, rounded: 500×1.04 = 520, 520×1.04 = 540.8 →
        // 541, 541×1.04 = 562.64 → 563.
        QCOMPARE(intervals.mid(0, 5), (QList<int>{520, 541, 563, 586, 609}));
        // One progress event per tick: the first reports 0, the next fifteen climb by 2 up to 30,
        // and the seventeenth moves by just 1, to 31. Index 35, the thirty-sixth tick, reports 50.
        QCOMPARE(f.log->progress.mid(0, 17), (QList<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 31}));
        QCOMPARE(f.log->progress.value(35), 50);
        // DebugProgress is expected to mirror the timer's current interval.
        QCOMPARE(f.control->property("DebugProgress").toInt(), timer->interval());

        // The override applies to the forty-first tick only. The two ticks after it, at indexes 41
        // and 42, are expected to stay at 150, so later ticks carry on from the position the host
        // handed back.
        f.log->progressOverride = 150;
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        f.log->progressOverride = -1;
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCOMPARE(f.log->progress.mid(41), (QList<int>{150, 150}));
    }
};

PERSONEL_TEST(TestArchiveRuns);
#include "tst_runs.moc"
