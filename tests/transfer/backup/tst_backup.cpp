/*
 * Tests the backup, which writes the day's two password-protected zip archives: one "P" archive
 * with the institution databases under the data folder and one "i" archive with the settings
 * files. Each test builds its own Backup fixture around a program folder, runs the backup into a
 * destination and inspects the archives, their modes, the staging folder tmpydk and the returned
 * ZipOutcome. Cases that need a separately mounted small or noexec file system, or two real users,
 * call QSKIP when not run as root. Child processes started through BackupChild cover locking,
 * kills mid-run and the finishing of a journalled run at the next start. PERSONEL_TEST registers
 * the class with the shared main().
 */
#include "modelenv.h"
#include "testregistry.h"
#include "tests/support/mount_fixture.h"
#include "tests/transfer/backup_fixture.h"
#include "tests/transfer/program_fixture.h"

#include "core/model/database.h"
#include "platform/db/database.h"
#include "tests/transfer/takeover/jet_fixture.h"
#include "core/model/restore_staging.h"
#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"
#include "platform/fs/files.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTest>

#include <memory>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::Backup;
using testing::BackupChild;
using testing::kPassword;
using testing::ProgramFolder;
using testing::digest;
using testing::unsettled;

namespace {

// Builds the settings archive's expected entries from the fixed settings files plus the fixture's
// help texts, sorted because QStringList comparison depends on order.
QStringList expectedSettingsArchive()
{
    QStringList names{"Ent.ini", "Fotolar/ayarlar.ini", "Kurum.ini", "eBildirge.ini", "sabit.mdb"};
    names << ProgramFolder::helpTexts();
    names.sort();
    return names;
}

// Reads only the nine permission bits through stat(). It returns -1 when stat fails, so a missing
// archive never matches an expected mode such as 0660.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Two users of one group, and the folder of the child and the control
// library that both may run.
constexpr gid_t kGroup = 47301;
constexpr uid_t kFirstUser = 47311, kSecondUser = 47312;
// The shared folder for the child program and the control library. shareWithTheGroup() gives both
// files and the folder mode 0755, so either test user can run them.
QString sharedBin(const Backup &b) { return b.env.root() + QStringLiteral("/bin"); }

// Makes the program folder its group's (group-writable, set-group-id
// folders) and copies the child and the control library into sharedBin().
// False at the first step that failed.
bool shareWithTheGroup(Backup &b)
{
    // Everyone may pass down to the program folder, which is the group's.
    if (::chmod(QFile::encodeName(b.env.root()).constData(), 0755) != 0
        || ::chmod(QFile::encodeName(b.program.root("tmp")).constData(), 01777) != 0)
        return false;
    // Yedek is created before the walk so that it too becomes the group's, with the set-group-id
    // mode.
    QDir().mkpath(b.program.app("Yedek"));
    // The iterator yields only what lies below appDir, hidden entries included, so appDir itself
    // is put first in the list by hand.
    QDirIterator it(b.env.appDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{b.env.appDir()};
    while (it.hasNext())
        paths << it.next();
    // Each entry is given to owner 0 and kGroup. Folders get 02770 so that files created in them
    // later inherit the group, and files get 0660; the first failing call ends the function with
    // false.
    for (const QString &path : std::as_const(paths)) {
        const QByteArray p = QFile::encodeName(path);
        if (::chown(p.constData(), 0, kGroup) != 0 || ::chmod(p.constData(), QFileInfo(path).isDir() ? 02770 : 0660) != 0)
            return false;
    }
    // The child comes from this test's own binary folder and the library from ModelEnv::binDir().
    // QFile::copy returns false when the target already exists, so this setup runs once per
    // fixture.
    const QString shared = sharedBin(b);
    if (!QDir().mkpath(shared)
        || !QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/backup_child"),
                        shared + QStringLiteral("/backup_child"))
        || !QFile::copy(testing::ModelEnv::binDir() + QStringLiteral("/libzandrel.so"),
                        shared + QStringLiteral("/libzandrel.so")))
        return false;
    // The empty name in this list makes the loop chmod the shared folder itself, so both users can
    // enter it as well as run the two files in it.
    for (const char *f : {"/backup_child", "/libzandrel.so", ""})
        if (::chmod(QFile::encodeName(shared + QLatin1String(f)).constData(), 0755) != 0)
            return false;
    return true;
}

// Each slot builds a fresh Backup fixture. The archive names are fixed ones that carry the
// fixture's day, so b.yedek() and the destination paths point at that day's pair.
class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // The first run into an empty Yedek must produce both archives. The P archive holds only the
    // two institution databases under their number folders, and the i archive holds exactly
    // expectedSettingsArchive().
    void writesTheDaysTwoArchives()
    {
        Backup b;
        QDir().mkpath(b.program.app("Yedek"));
        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        QVERIFY2(out.ok, qPrintable(out.message));
        const QString p = b.yedek(QStringLiteral("P20261211.zip"));
        const QString i = b.yedek(QStringLiteral("i20261211.zip"));
        QCOMPARE(testing::archiveEntries(p), QStringList({"1/Personel.mdb", "2/Personel.mdb"}));
        // Neither user.mdb, IL.mdb, the relative file nor personel.ini.
        QCOMPARE(testing::archiveEntries(i), expectedSettingsArchive());
        // Both archives open with kPassword and not with a wrong one, and Kurum.ini is stored byte
        // for byte.
        QVERIFY(testing::opensWith(p, kPassword));
        QVERIFY(testing::opensWith(i, kPassword));
        QVERIFY(!testing::opensWith(p, QStringLiteral("yanlis")));
        QCOMPARE(testing::entryContent(i, "Kurum.ini", kPassword), testing::fileContent(b.program.app("Kurum.ini")));
        // Nothing is left in the staging folder.
        QCOMPARE(QDir(b.program.app("tmpydk")).entryList(QDir::Files), QStringList());
    }

    // An archive is readable by no more users than the databases it holds,
    // whatever the process's file-creation mask.
    void archivesAreNoMoreOpenThanTheirDatabases_data()
    {
        // pMode and iMode are the expected archive modes. In the "owner" row one database in the P
        // archive is 0600, so only the P archive narrows to 0600, while the i archive, which holds
        // no such file, stays 0660.
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("pMode");
        QTest::addColumn<int>("iMode");
        QTest::newRow("new archives") << "new" << 0660 << 0660;
        QTest::newRow("open archives of the day updated") << "update" << 0660 << 0660;
        QTest::newRow("one database for its owner only") << "owner" << 0600 << 0660;
    }
    void archivesAreNoMoreOpenThanTheirDatabases()
    {
        QFETCH(QString, case_);
        QFETCH(int, pMode);
        QFETCH(int, iMode);
        Backup b;
        // All three databases are first set to core::kDatabasePermissions, so the expected modes
        // follow from that constant and not from the fixture's defaults.
        for (const char *db : {"data/1/Personel.mdb", "data/2/Personel.mdb", "sabit.mdb"})
            QFile::setPermissions(b.program.app(db), core::kDatabasePermissions);
        if (case_ == "owner")
            QFile::setPermissions(b.program.app("data/2/Personel.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(b.program.app("Yedek"));
        // The mask 0022 would turn a plainly created 0666 file into 0644. Expecting 0660 therefore
        // shows that the run sets the archive modes itself. The old mask is kept so it can be
        // restored.
        const mode_t saved = ::umask(0022);
        // In the update case, a first run creates the pair and then both archives are widened to
        // 0644. The second run must narrow archives that already exist, not only new ones.
        if (case_ == "update") {
            QVERIFY(b.run(b.program.app("Yedek")).ok);
            for (const char *name : {"P20261211.zip", "i20261211.zip"})
                QVERIFY(::chmod(QFile::encodeName(b.yedek(name)).constData(), 0644) == 0);
        }
        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        // umask() returns the mask that was in effect during the run and restores the saved one in
        // the same call. This happens before any QVERIFY can return early and leave 0022 set for
        // later tests.
        const mode_t during = ::umask(saved);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(int(during), 0022); // the run gives the mask back
        QCOMPARE(modeOf(b.yedek("P20261211.zip")), pMode);
        QCOMPARE(modeOf(b.yedek("i20261211.zip")), iMode);
    }

    // A SIFRE value under [YEDEK] in personel.ini replaces the default password. Both archives
    // must open with it, and the i archive must no longer open with kPassword.
    void passwordComesFromTheSetting()
    {
        Backup b;
        b.program.write(QStringLiteral("personel.ini"), "[YEDEK]\nSIFRE=Baska-2026\n");
        QDir().mkpath(b.program.app("Yedek"));
        QVERIFY(b.run(b.program.app("Yedek")).ok);
        QVERIFY(testing::opensWith(b.yedek("P20261211.zip"), QStringLiteral("Baska-2026")));
        QVERIFY(testing::opensWith(b.yedek("i20261211.zip"), QStringLiteral("Baska-2026")));
        QVERIFY(!testing::opensWith(b.yedek("i20261211.zip"), kPassword));
    }

    // A second backup the same day adds and replaces entries; files deleted
    // since stay in the archive.
    void secondBackupUpdatesTheArchives()
    {
        Backup b;
        QDir().mkpath(b.program.app("Yedek"));
        QVERIFY(b.run(b.program.app("Yedek")).ok);
        // Between the two runs, database 2 is removed, a database 3 is added from the MDQ template
        // and Kurum.ini is rewritten.
        QFile::remove(b.program.app("data/2/Personel.mdb"));
        QDir().mkpath(b.program.app("data/3"));
        QFile::copy(b.program.app("MDQ/personel.mdq"), b.program.app("data/3/Personel.mdb"));
        b.program.write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Birinci Ltd\n3=Ucuncu Ltd\n");

        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // The second run adds 3/Personel.mdb and keeps 2/Personel.mdb even though its file is
        // gone. Kurum.ini is replaced with the new content.
        QCOMPARE(testing::archiveEntries(b.yedek("P20261211.zip")),
                 QStringList({"1/Personel.mdb", "2/Personel.mdb", "3/Personel.mdb"}));
        QCOMPARE(testing::entryContent(b.yedek("i20261211.zip"), "Kurum.ini", kPassword),
                 QByteArray("[KURUMLAR]\n1=Birinci Ltd\n3=Ucuncu Ltd\n"));
    }

    // A destination outside Yedek receives both archives, and Yedek is left without them.
    void anotherFolder()
    {
        Backup b;
        const QString folder = b.program.root(QStringLiteral("disk/yedekler"));
        QDir().mkpath(folder);
        QVERIFY(b.run(folder).ok);
        QVERIFY(testing::opensWith(folder + "/P20261211.zip", kPassword));
        QVERIFY(testing::opensWith(folder + "/i20261211.zip", kPassword));
        QVERIFY(!QFile::exists(b.yedek("P20261211.zip")));
    }

    // To another disk the archives are copied, and their staged copies go.
    void anotherDiskKeepsNoStagedCopies()
    {
        Backup b;
        const QString folder = b.program.root(QStringLiteral("disk"));
        // A 16 MB file system mounted on the destination makes it a separate disk, so the archives
        // must be copied there rather than moved. unsettled() must then list no leftover copies.
        testing::SmallFileSystem disk(folder, "size=16m");
        if (!disk.isMounted())
            QSKIP("a small file system can be mounted by root only");
        const transfer::ZipOutcome out = b.run(folder);
        QVERIFY2(out.ok, qPrintable(out.message));
        QVERIFY(testing::opensWith(folder + "/P20261211.zip", kPassword));
        QVERIFY(testing::opensWith(folder + "/i20261211.zip", kPassword));
        QCOMPARE(unsettled(b, folder), QStringList());
    }

    // The archive copies of a backup are written whole: the day's earlier
    // archive copied into the staging folder, and the new archive copied to
    // another disk. A copy cut short refuses the backup and leaves the
    // earlier pair as it was, with no part of a copy anywhere.
    void archiveCopiesAreWhole_data()
    {
        // otherDisk chooses which copy is cut short. said is the message expected for that copy.
        QTest::addColumn<bool>("otherDisk");
        QTest::addColumn<QString>("said");
        QTest::newRow("earlier archive into the staging folder")
            << false << QStringLiteral("Yedek dosyasının önceki hali geçici klasöre kopyalanamadı: ");
        QTest::newRow("new archive onto another disk") << true << QStringLiteral("Yedek dosyası hedef klasöre yazılamadı: ");
    }
    void archiveCopiesAreWhole()
    {
        QFETCH(bool, otherDisk);
        QFETCH(QString, said);
        Backup b;
        const QString destination = otherDisk ? b.program.root("disk") : b.program.app("Yedek");
        QDir().mkpath(destination);
        std::unique_ptr<testing::SmallFileSystem> disk;
        if (otherDisk) {
            disk = std::make_unique<testing::SmallFileSystem>(destination, "size=16m");
            if (!disk->isMounted())
                QSKIP("a small file system can be mounted by root only");
        }
        // The first run leaves the earlier pair, whose digests are the baseline. touchDatabase
        // then changes database 1 so that the second run has new content to write.
        QVERIFY(b.run(destination).ok);
        const QByteArray oldP = digest(destination + "/P20261211.zip");
        const QByteArray oldI = digest(destination + "/i20261211.zip");
        b.program.touchDatabase("data/1/Personel.mdb", "Sonra");

        // A cut copy's temporary file lives in the staging folder when the earlier archive is
        // copied in, and in the destination when the new archive is copied out to the other disk.
        const QString cutIn = otherDisk ? destination : b.program.app("tmpydk");
        QStringList cut;
        // The hook is asked at each step of a whole-file write, with the temporary's path. Only
        // the Written step of a P archive temporary inside cutIn gets false, which makes that copy
        // fail; every other write goes on. The name is recorded so the test can count the cuts.
        platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &temporary) {
            const QFileInfo file(temporary);
            if (step != platform::fs::WholeStep::Written || file.absolutePath() != cutIn
                || !file.fileName().startsWith(QStringLiteral("P20261211.zip")))
                return true;
            cut << file.fileName();
            return false;
        });
        const transfer::ZipOutcome out = b.run(destination);
        // The hook is cleared right after the run. Otherwise later whole-file writes would still
        // call a lambda that refers to this function's locals.
        platform::fs::setWholeStepHook({});
        // Exactly one copy was cut. The run fails with the expected message, both old archives
        // keep their digests, and no file matching *.yaz, hidden ones included, is left in cutIn.
        QCOMPARE(cut.size(), 1);
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(said), qPrintable(out.message));
        QCOMPARE(digest(destination + "/P20261211.zip"), oldP);
        QCOMPARE(digest(destination + "/i20261211.zip"), oldI);
        QCOMPARE(unsettled(b, destination), QStringList());
        QCOMPARE(QDir(cutIn).entryList({"*.yaz"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A killed archive program's temporary files and archives in the
    // staging folder go at the next start.
    void startRemovesWhatAKilledRunLeft()
    {
        Backup b;
        // Two files directly in tmpydk stand for a killed run's leftovers. A subfolder with a file
        // in it is also created.
        b.program.write("tmpydk/zi7Xq2Lm", "yarım");
        b.program.write("tmpydk/P20261211.zip", "yarım");
        b.program.write("tmpydk/geri-kalir/kilit", "");
        // The start-up repair must remove the files lying directly in tmpydk and leave the
        // subfolder in place.
        core::repairInterruptedBackupAtStart(b.env.appDir());
        QCOMPARE(QDir(b.program.app("tmpydk")).entryList(QDir::Files), QStringList());
        QVERIFY(QFileInfo::exists(b.program.app("tmpydk/geri-kalir")));
    }

    // The true reason of a full disk, and where: the staging folder the
    // archives are built in, or the destination they are copied to.
    void fullDiskIsNamed_data()
    {
        // full names the folder that gets a 64 KB file system. left is the number of bytes left
        // free after filling it: 0 fills the folder before the run, and 8192 leaves room so that
        // the failure comes during the archive program's own writing.
        QTest::addColumn<QString>("full");
        QTest::addColumn<int>("left");
        QTest::newRow("staging folder") << "tmpydk" << 0;
        QTest::newRow("staging folder filled by the runs") << "tmpydk" << 8192;
        QTest::newRow("destination on another disk") << "disk" << 0;
    }
    void fullDiskIsNamed()
    {
        QFETCH(QString, full);
        QFETCH(int, left);
        Backup b;
        const QString destination = full == "disk" ? b.program.root("disk") : b.program.app("Yedek");
        QDir().mkpath(destination);
        const QString folder = full == "disk" ? destination : b.program.app("tmpydk");
        testing::SmallFileSystem small(folder, "size=64k");
        if (!small.isMounted())
            QSKIP("a small file system can be mounted by root only");
        QVERIFY(small.fill(QStringLiteral("dolu"), left));
        const transfer::ZipOutcome out = b.run(destination);
        QVERIFY(!out.ok);
        // The message must name the folder that is actually full, whether that is the staging
        // folder or the destination on the other disk.
        QVERIFY2(out.message.contains(QStringLiteral("Diskte yer kalmadı: ") + folder), qPrintable(out.message));
        if (left > 0) // the archive program's own write failed
            QVERIFY2(out.message.contains(QStringLiteral("(Arşiv programının çıkış kodu: ")), qPrintable(out.message));
        // Neither archive may appear in the destination, and no staged or partial copy may be
        // left.
        QVERIFY(!QFile::exists(destination + "/P20261211.zip"));
        QVERIFY(!QFile::exists(destination + "/i20261211.zip"));
        QCOMPARE(unsettled(b, destination), QStringList());
    }

    // A full temporary folder takes none of the control's archive
    // programs: a program starting its first backup is told so, in Turkish.
    void fullTemporaryFolderIsNamed()
    {
        Backup b;
        const QString yedek = b.program.app("Yedek");
        QDir().mkpath(yedek);
        const QString temp = b.program.root("tmp");
        // The program's temporary folder is a 64 KB file system, filled completely before the
        // child starts.
        testing::SmallFileSystem full(temp, "size=64k");
        if (!full.isMounted())
            QSKIP("a small file system can be mounted by root only");
        QVERIFY(full.fill(QStringLiteral("dolu")));
        BackupChild child;
        // The child must end on its own, not be killed, with exit code 3. Its message must say in
        // Turkish that the temporary folder is full, naming it in quotes.
        child.start(yedek, 1000);
        QVERIFY(!child.killed());
        QCOMPARE(child.exitCode(), 3);
        const QString message = child.message();
        QVERIFY2(message.contains(QStringLiteral("geçici klasör dolu")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Diskte yer kalmadı: \"") + temp + '"'), qPrintable(message));
        QVERIFY(!QFile::exists(b.yedek("P20261211.zip")));
    }

    // Archive programs that cannot run from a noexec temporary folder: said
    // so, in Turkish, for a backup and for a restore of a sound archive.
    void noexecTemporaryFolderIsNamed()
    {
        Backup b;
        const QString yedek = b.program.app("Yedek");
        QDir().mkpath(yedek);
        // A first run with the normal temporary folder produces the i archive that the restore
        // below reads.
        QVERIFY(b.run(yedek).ok);
        const QString temp = b.program.root("tmp");
        // MS_NOEXEC forbids running programs from the mounted temporary folder. This covers both
        // the backup into another folder and the restore of a sound archive.
        testing::SmallFileSystem noexec(temp, "size=16m", MS_NOEXEC);
        if (!noexec.isMounted())
            QSKIP("a noexec file system can be mounted by root only");
        const transfer::ZipOutcome backup = b.run(b.program.root("baska"));
        const transfer::ZipOutcome restore = transfer::restoreBackup(
            b.zip, b.yedek("i20261211.zip"), b.env.appDir(), kPassword, transfer::defaultBackupPassword());
        // Both outcomes must fail with the Turkish wording that names the temporary folder and
        // "(noexec)". Neither may carry the "Unable" text or the "şifresi farklı" wording.
        for (const transfer::ZipOutcome &out : {backup, restore}) {
            QVERIFY(!out.ok);
            QVERIFY2(out.message.contains(QStringLiteral("Arşiv programı geçici klasörde (") + temp
                                          + QStringLiteral(") çalıştırılamıyor")),
                     qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("(noexec)")), qPrintable(out.message));
            QVERIFY2(!out.message.contains(QStringLiteral("Unable")), qPrintable(out.message));
            QVERIFY2(!out.message.contains(QStringLiteral("şifresi farklı")), qPrintable(out.message));
        }
    }

    // Two users of one shared program folder: while one backs up the other
    // is told so; a copy of one killed mid-backup shuts the other out of
    // nothing.
    void twoUsersShareTheFolder()
    {
        // chown and running processes as other users need root, so the test skips otherwise.
        if (::geteuid() != 0)
            QSKIP("running copies as two users needs root");
        Backup b;
        QVERIFY(shareWithTheGroup(b));
        const QString shared = sharedBin(b);
        const QString yedek = b.program.app("Yedek");
        const gid_t group = kGroup;
        const uid_t first = kFirstUser, second = kSecondUser;
        BackupChild holder;
        holder.binDir = holder.libDir = shared;
        // The first user's child, started with 0, must print "held\n" before the second user
        // starts. A second user's child started then must exit with 1 and the Turkish "being
        // backed up" message.
        holder.start(yedek, 0, first, group);
        QVERIFY2(holder.process.waitForReadyRead(60000),
                 qPrintable(QStringLiteral("%1 %2").arg(holder.process.exitCode()).arg(holder.message())));
        QCOMPARE(holder.process.readAllStandardOutput(), QByteArray("held\n"));
        BackupChild other;
        other.binDir = other.libDir = shared;
        other.start(yedek, 1000, second, group);
        QVERIFY(!other.killed());
        QCOMPARE(other.exitCode(), 1);
        QVERIFY2(other.message().contains(QStringLiteral("başka bir kopyası şu anda yedek alıyor")),
                 qPrintable(other.message()));
        // After its standard input is closed, the holder is expected to finish without being
        // killed and with exit code 0.
        holder.process.closeWriteChannel();
        QVERIFY(!holder.killed());
        QCOMPARE(holder.exitCode(), 0);

        // The first user's copy dies holding the lock in the middle of its runs.
        BackupChild dying;
        dying.binDir = dying.libDir = shared;
        // A child started with 2 is expected to be killed mid-run while holding the lock. The
        // second user's later run must still succeed and write both archives.
        dying.start(yedek, 2, first, group);
        QVERIFY(dying.killed());
        BackupChild after;
        after.binDir = after.libDir = shared;
        after.start(yedek, 1000, second, group);
        QVERIFY(!after.killed());
        QVERIFY2(after.exitCode() == 0, qPrintable(after.message()));
        QVERIFY(testing::opensWith(b.yedek("P20261211.zip"), kPassword));
        QVERIFY(testing::opensWith(b.yedek("i20261211.zip"), kPassword));
        // The lock file must belong to the group and be group-writable, which is what lets a user
        // other than its creator take it.
        QFileInfo lock(b.program.app("tmpydk/.islem.kilit"));
        QCOMPARE(int(lock.groupId()), int(group));
        QVERIFY(lock.permissions() & QFile::WriteGroup);
    }

    // A backup of one user killed once its journal says "TAMAM" is finished
    // by the other user's start: the journal is the group's to read.
    void killedAfterItsJournalIsDoneTheOtherUsersStartFinishes()
    {
        if (::geteuid() != 0)
            QSKIP("running copies as two users needs root");
        Backup b;
        QVERIFY(shareWithTheGroup(b));
        const QString yedek = b.program.app("Yedek");
        const QString journal = b.program.app("tmpydk/yedek.gunluk");
        BackupChild earlier;
        earlier.binDir = earlier.libDir = sharedBin(b);
        earlier.start(yedek, 1000, kFirstUser, kGroup);
        QVERIFY(!earlier.killed());
        QVERIFY2(earlier.exitCode() == 0, qPrintable(earlier.message()));
        // Kurum.ini is changed and given mode 0660, so the second user's later start can read it
        // and its new content shows up in the archive.
        b.program.write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Yeni\n");
        QVERIFY(::chmod(QFile::encodeName(b.program.app("Kurum.ini")).constData(), 0660) == 0);

        // The first step after the journal was marked done.
        bool done = false;
        // The first user's child is killed at steps 1 to 39 in turn, until the journal starts with
        // "TAMAM". The loop stops at the first step that gets that far, and every run must have
        // been killed.
        for (int step = 1; !done && step < 40; ++step) {
            BackupChild dying;
            dying.binDir = dying.libDir = sharedBin(b);
            dying.start(yedek, step, kFirstUser, kGroup);
            QVERIFY(dying.killed());
            done = QFile::exists(journal) && testing::fileContent(journal).startsWith("TAMAM");
        }
        QVERIFY(done);
        // The journal must be readable and writable by the group, or the second user could not
        // finish the run it records.
        QCOMPARE(modeOf(journal) & 0060, 0060);

        BackupChild start;
        start.binDir = start.libDir = sharedBin(b);
        // The second user's child, started with "start", must exit with 0 and leave nothing
        // unsettled. The i archive must hold the changed Kurum.ini.
        start.start(yedek, QStringLiteral("start"), kSecondUser, kGroup);
        QVERIFY(!start.killed());
        QCOMPARE(start.exitCode(), 0);
        QCOMPARE(unsettled(b, yedek), QStringList());
        QCOMPARE(testing::entryContent(b.yedek("i20261211.zip"), "Kurum.ini", kPassword), QByteArray("[KURUMLAR]\n1=Yeni\n"));
    }

    // No archive reported as taken when none was written.
    void failedRunIsReported_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("destination cannot be written") << "destination";
        QTest::newRow("staging folder refused by the control") << "staging";
        QTest::newRow("nothing to back up") << "databases";
        QTest::newRow("the day's archive is damaged") << "archive";
    }
    void failedRunIsReported()
    {
        QFETCH(QString, blocked);
        Backup b;
        const QString destination = b.program.app("Yedek");
        // Each row blocks one thing. Yedek is replaced by a plain file, a junk P archive is placed
        // in Yedek, tmpydk is replaced by a plain file, or both institution databases are removed.
        if (blocked != "destination")
            QDir().mkpath(destination);
        if (blocked == "destination") {
            b.program.write(QStringLiteral("Yedek"), "bir dosya");
        } else if (blocked == "archive") {
            b.program.write(QStringLiteral("Yedek/P20261211.zip"), "bozuk arşiv");
        } else if (blocked == "staging") {
            b.program.write(QStringLiteral("tmpydk"), "bir dosya");
        } else {
            QFile::remove(b.program.app("data/1/Personel.mdb"));
            QFile::remove(b.program.app("data/2/Personel.mdb"));
        }
        const transfer::ZipOutcome out = b.run(destination);
        QVERIFY(!out.ok);
        // Even a failed run reports the P archive's path and an error text, and the message
        // carries both.
        QCOMPARE(out.archive, destination + QStringLiteral("/P20261211.zip"));
        QVERIFY(!out.errorText.isEmpty());
        QVERIFY(out.message.contains(out.archive));
        QVERIFY(out.message.contains(out.errorText));
        // A damaged archive already in place is left byte for byte as it was. In the other cases
        // no archive file exists at all.
        if (blocked == "archive")
            QCOMPARE(testing::fileContent(out.archive), QByteArray("bozuk arşiv"));
        else
            QVERIFY(!QFileInfo(out.archive).isFile());
    }

    // A damaged database of the program refuses the whole backup, naming
    // it: no archive is written and the day's archives stay as they were.
    void refusesADamagedDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged pages") << "data/2/Personel.mdb" << "P20261211.zip" << "bozuk";
        QTest::newRow("empty file") << "data/1/Personel.mdb" << "P20261211.zip" << "bozuk veya bir veritabanı değil";
        QTest::newRow("settings database lacking a table") << "sabit.mdb" << "i20261211.zip" << "eksik tablolar: kullanicilar";
        QTest::newRow("unreadable Jet file") << "data/1/Personel.mdb" << "P20261211.zip" << "bozuk";
        QTest::newRow("database held busy") << "data/2/Personel.mdb" << "P20261211.zip" << "kullanılıyor";
    }
    void refusesADamagedDatabase()
    {
        QFETCH(QString, file);
        QFETCH(QString, archive);
        QFETCH(QString, reason);
        // The data tag chooses how the file is damaged, because several rows share the same file.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Backup b;
        QDir().mkpath(b.program.app("Yedek"));
        // A successful first run gives the pair that must survive unchanged. Touching database 1
        // makes the refused run one that would otherwise have written new content.
        QVERIFY(b.run(b.program.app("Yedek")).ok);
        const QByteArray pBefore = testing::fileContent(b.yedek("P20261211.zip"));
        const QByteArray iBefore = testing::fileContent(b.yedek("i20261211.zip"));
        b.program.touchDatabase("data/1/Personel.mdb", "Sonra");

        std::unique_ptr<platform::db::Database> holder;
        if (tag == "damaged pages") {
            QByteArray db = testing::fileContent(b.program.app(file));
            // Every byte from offset 4096 to the end is overwritten with one fixed byte, and the
            // first 4096 bytes are kept.
            for (qsizetype at = 4096; at < db.size(); ++at)
                db[at] = char(0xA5);
            b.program.write(file, db);
        } else if (tag == "empty file") {
            b.program.write(file, QByteArray());
        } else if (tag == "settings database lacking a table") {
            platform::db::Database(b.program.app(file)).execute(QStringLiteral("DROP TABLE kullanicilar"));
        } else if (tag == "unreadable Jet file") {
            // A 20-byte header followed by 4096 zero bytes.
            QByteArray db("\x00\x01\x00\x00Standard Jet DB\x00", 20);
            db.append(4096, '\0');
            b.program.write(file, db);
        } else {
            // Another copy in the middle of writing it.
            holder = std::make_unique<platform::db::Database>(b.program.app(file));
            holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        // The snapshot is taken after the damage, so comparing it after the run shows that the run
        // changed nothing in the program folder.
        const QMap<QString, QByteArray> before = b.program.snapshot();

        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        holder.reset();
        QVERIFY(!out.ok);
        QCOMPARE(out.archive, b.yedek(archive));
        QVERIFY2(out.message.contains(QStringLiteral("Yedek alınamadı: ") + b.yedek(archive)), qPrintable(out.message));
        QVERIFY2(out.message.contains(b.program.app(file)), qPrintable(out.message));
        QVERIFY2(out.message.contains(reason), qPrintable(out.message));
        QCOMPARE(testing::fileContent(b.yedek("P20261211.zip")), pBefore);
        QCOMPARE(testing::fileContent(b.yedek("i20261211.zip")), iBefore);
        QCOMPARE(b.program.snapshot(), before);
    }

    // A file whose name a restore refuses (another script, a level ending
    // in a dot or a blank) would make the archive unrestorable: it is named
    // and nothing is written; a Turkish name goes in.
    void refusesANameARestoreRefuses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("archive");
        QTest::newRow("Cyrillic letters") << QStringLiteral("data/1/Копия.mdb") << "P20261211.zip";
        QTest::newRow("folder ending in a dot") << "data/eski./Personel.mdb" << "P20261211.zip";
        QTest::newRow("settings folder ending in a blank") << "Ayarlar /Kurum.ini" << "i20261211.zip";
    }
    void refusesANameARestoreRefuses()
    {
        QFETCH(QString, file);
        QFETCH(QString, archive);
        Backup b;
        // A file with Turkish letters in its name is written first and must go into the first
        // run's P archive, so only the names written afterwards are refused.
        b.program.write("data/1/Şirket ğüçö.mdb", "başka bir programın dosyası");
        QDir().mkpath(b.program.app("Yedek"));
        QVERIFY(b.run(b.program.app("Yedek")).ok);
        QVERIFY(testing::archiveEntries(b.yedek("P20261211.zip")).contains(QStringLiteral("1/Şirket ğüçö.mdb")));
        const QByteArray pBefore = testing::fileContent(b.yedek("P20261211.zip"));
        const QByteArray iBefore = testing::fileContent(b.yedek("i20261211.zip"));
        // The refused name is written only after the baseline pair exists. The failed run must
        // name it, write neither archive and change nothing in the program folder.
        b.program.write(file, "x");
        const QMap<QString, QByteArray> before = b.program.snapshot();

        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        QVERIFY(!out.ok);
        QCOMPARE(out.archive, b.yedek(archive));
        QVERIFY2(out.message.contains(QStringLiteral("yedek geri alınamaz")), qPrintable(out.message));
        QVERIFY2(out.message.contains(b.program.app(file)), qPrintable(out.message));
        QCOMPARE(testing::fileContent(b.yedek("P20261211.zip")), pBefore);
        QCOMPARE(testing::fileContent(b.yedek("i20261211.zip")), iBefore);
        QCOMPARE(b.program.snapshot(), before);
    }

    // Only the program's own databases are checked: files of other
    // programs, and databases of known names in other places, go into
    // the archives as they are, as does a Jet file of the earlier program
    // that can be read.
    void backsUpFilesItDoesNotOwnAsTheyAre()
    {
        Backup b;
        // None of these paths is one of the program's own databases by ownedDatabaseKind(),
        // including the empty file below an institution's folder. They go into the archives
        // unchecked.
        b.program.write("data/ek.mdb", "başka bir programın dosyası");
        b.program.write("data/1/ek.mdb", testing::jetfixture::il());
        b.program.write("data/1/eski/Personel.mdb", QByteArray());
        b.program.write("data/arsiv/Personel.mdb", "eski kopya");
        b.program.write("Eski/sabit.mdb", "eski ayarlar");
        // A readable Jet file replaces database 2 and must be stored unchanged.
        b.program.write("data/2/Personel.mdb", testing::jetfixture::personel());
        QDir().mkpath(b.program.app("Yedek"));
        const transfer::ZipOutcome out = b.run(b.program.app("Yedek"));
        QVERIFY2(out.ok, qPrintable(out.message));
        // Every file under data goes into the P archive at its path relative to data. The settings
        // copy in a subfolder goes into the i archive.
        QCOMPARE(testing::archiveEntries(b.yedek("P20261211.zip")),
                 QStringList({"1/Personel.mdb", "1/ek.mdb", "1/eski/Personel.mdb", "2/Personel.mdb",
                              "arsiv/Personel.mdb", "ek.mdb"}));
        QVERIFY(testing::archiveEntries(b.yedek("i20261211.zip")).contains("Eski/sabit.mdb"));
        QCOMPARE(testing::entryContent(b.yedek("P20261211.zip"), "2/Personel.mdb", kPassword),
                 testing::jetfixture::personel());
    }

    void ownedDatabases_data()
    {
        // kind is the expected core database kind, or 0 for a path that is not one of the
        // program's own. The rows show that letter case is ignored, that an institution database
        // counts only directly in a numbered folder under data, and that settings databases count
        // only at the top of the program folder.
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("kind");
        QTest::newRow("institution") << "data/12/Personel.mdb" << int(core::dbPersonel);
        QTest::newRow("institution, other letter case") << "Data/3/PERSONEL.MDB" << int(core::dbPersonel);
        QTest::newRow("settings") << "sabit.mdb" << int(core::dbSabit);
        QTest::newRow("users") << "user.mdb" << int(core::dbUser);
        QTest::newRow("provinces") << "il.mdb" << int(core::dbIl);
        QTest::newRow("another program's file") << "data/1/ek.mdb" << 0;
        QTest::newRow("institution database below its folder") << "data/1/eski/Personel.mdb" << 0;
        QTest::newRow("folder that is no institution number") << "data/arsiv/Personel.mdb" << 0;
        QTest::newRow("institution database in the data folder") << "data/Personel.mdb" << 0;
        QTest::newRow("institution database in the program folder") << "Personel.mdb" << 0;
        QTest::newRow("settings database in a subfolder") << "Eski/sabit.mdb" << 0;
        QTest::newRow("settings database in an institution's folder") << "data/1/sabit.mdb" << 0;
        QTest::newRow("settings database kept from a take-over") << "sabit.mdb.jet" << 0;
    }
    void ownedDatabases()
    {
        QFETCH(QString, relative);
        QFETCH(int, kind);
        QCOMPARE(transfer::ownedDatabaseKind(relative), kind);
    }
};

// Registers a factory at static initialisation, so the shared main() runs this class with the
// folder's other tests.
PERSONEL_TEST(TestBackup);
#include "tst_backup.moc"
