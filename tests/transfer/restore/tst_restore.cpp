/*
 * Tests restoreBackup end to end. Each test builds a program folder with ProgramFolder and makes a
 * password-protected archive with the system's zip, or takes one with takeBackup. It then changes
 * the live files, restores, and compares SHA-256 snapshots of the program folder. Refusal tests
 * check that a rejected archive leaves every file as it was and the staging folder holding nothing
 * but its lock. Hooks given to setStagedSyncHook and setSwapMoveHook are set just before a restore
 * and cleared right after it, so later tests run without them. The killed-restore tests start the
 * separate restore_child program, which dies before a chosen file move, then check whether
 * recoverUnfinishedSwap completes the swap or undoes it.
 */
#include "modelenv.h"
#include "table_parts.h"
#include "testregistry.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "core/model/database.h"
#include "core/model/file_swap.h"
#include "core/model/institutions.h"
#include "core/model/restore_staging.h"
#include "platform/db/database.h"
#include "platform/db/jet_file.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>
#include <tuple>

using testing::ProgramFolder;

namespace {

// Every archive here is made with this password unless a test passes another. restore() never
// hands it to restoreBackup, which gets its passwords from backupPassword() and
// defaultBackupPassword() instead.
const QString kPassword = QStringLiteral("4veknor7");

// Per-test fixture. Members are built in declaration order, and program{env} takes env by
// reference, so env must stay declared before program: ProgramFolder's constructor sets env's
// environment and copies the templates at once.
struct Restore {
    testing::ModelEnv env;
    ProgramFolder program{env};
    // The restore's zip control, built from the folder that holds the test binaries and help
    // texts.
    transfer::ZipHost zip{testing::ModelEnv::binDir()};

    // makeArchive writes every archive into this folder, so it must exist before the first one is
    // made.
    Restore() { QDir().mkpath(program.root("arsiv")); }

    // An archive of files under `folder`, made with the system's zip.
    QString makeArchive(const QString &name, const QString &folder, const QStringList &files,
                        const QString &password = kPassword, const QStringList &extra = {}) const
    {
        // The name's first letter carries the archive's kind in these tests: P or p for
        // institution databases, i for the installation's own files.
        const QString archive = program.root(QStringLiteral("arsiv/") + name);
        // -P gives the password for zip's traditional encryption. The extra options (-r,
        // --symlinks) come before the archive name, and the files after it.
        QStringList args{QStringLiteral("-q"), QStringLiteral("-P"), password};
        args << extra << archive << files;
        // zip runs in `folder`, so each entry name is the file's path relative to it. A non-zero
        // exit, or -1 on a timeout or crash, gives an empty path, which callers check with
        // QVERIFY.
        if (testing::runProgram(QStringLiteral("zip"), args, folder) != 0)
            return QString();
        return archive;
    }
    QString institutionsArchive(const QString &name = QStringLiteral("P20261211.zip"),
                                const QString &password = kPassword) const
    {
        // Entries are named relative to data/, as 1/Personel.mdb and 2/Personel.mdb, the layout a
        // P archive holds; the restore puts them back under data/.
        return makeArchive(name, program.app("data"), {"1/Personel.mdb", "2/Personel.mdb"}, password);
    }

    transfer::ZipOutcome restore(const QString &archive)
    {
        // The restore goes into the program folder with the two passwords the program itself would
        // try.
        return transfer::restoreBackup(zip, archive, env.appDir(), transfer::backupPassword(),
                                       transfer::defaultBackupPassword());
    }
    // What the staging folder holds after a restore, but its lock file.
    QStringList leftovers() const
    {
        // Hidden entries are listed too, so a dot-file left behind still counts. A staging folder
        // that does not exist yields an empty list, which is what refused restores that never
        // staged anything expect.
        QStringList names = QDir(program.app("tmpydk")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The lock file may stay between restores, so it is not counted as a leftover.
        names.removeAll(QStringLiteral(".islem.kilit"));
        return names;
    }
};

// A scratch folder of files to archive.
QString scratch(const Restore &r, const QString &relative, const QByteArray &content)
{
    // Every call writes one file into the same kaynak tree, replacing a file with the same
    // relative path. Repeated calls therefore build one folder, and the returned root is the
    // working folder for makeArchive.
    const QString path = r.program.root(QStringLiteral("kaynak/") + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return r.program.root(QStringLiteral("kaynak"));
}

// Whether a password passes the one-byte check of the traditional zip
// encryption header of the archive's first entry, as the unzip program tests
// it: about one wrong password in 256 does.
bool passesCheckByte(const QByteArray &archive, const QByteArray &password)
{
    // Reads a little-endian 16-bit field. The size check below runs before the first call, so the
    // fixed 30-byte local header is in range.
    const auto u16 = [&archive](int at) { return quint16(quint8(archive.at(at)) | quint8(archive.at(at + 1)) << 8); };
    if (!archive.startsWith("PK\x03\x04") || archive.size() < 30)
        return false;
    // General-purpose flags of the first local header. Bit value 8 marks sizes and CRC in a data
    // descriptor after the data.
    const quint16 flags = u16(6);
    // The entry's CRC-32, stored at offsets 14 to 17.
    const quint32 crc = quint32(u16(14)) | quint32(u16(16)) << 16;
    // The 12-byte encryption header follows the fixed header, the file name (its length at offset
    // 26) and the extra field (its length at offset 28). A short archive makes mid return fewer
    // bytes.
    const QByteArray header = archive.mid(30 + u16(26) + u16(28), 12);
    // One byte of the reflected CRC-32 step with polynomial 0xEDB88320, the update the traditional
    // encryption applies to its keys.
    const auto crcByte = [](quint32 c, quint8 b) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0u);
        return c;
    };
    // The traditional encryption's starting keys. Each password byte, then each decrypted header
    // byte, advances them.
    quint32 k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
    const auto update = [&](quint8 b) {
        k0 = crcByte(k0, b);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = crcByte(k2, quint8(k1 >> 24));
    };
    // Keys are primed with the password's UTF-8 bytes, the same bytes the test later gives unzip.
    for (char c : password)
        update(quint8(c));
    quint8 last = 0;
    for (char c : header) {
        // The keystream byte comes from k2. XOR with the stored byte gives the plain byte, and the
        // keys advance on that plain byte, not the stored one.
        const quint32 t = (k2 | 2) & 0xFFFF;
        last = quint8(c) ^ quint8((t * (t ^ 1)) >> 8);
        update(last);
    }
    // With a data descriptor the check is the high byte of the time, else of the CRC.
    return last == ((flags & 8) ? quint8(u16(10) >> 8) : quint8(crc >> 24));
}

// An i archive whose entry Fotolar is a link to /etc, with a file beneath
// that name stored before or after the link.
QString linkWithEntryBeneath(Restore &r, bool linkFirst)
{
    // Both helpers add to the same archive name, so the second makeArchive call updates the
    // archive the first one made. The call order sets which entry comes first. The scratch tree
    // starts with a real Fotolar/ayarlar.ini.
    const QString folder = scratch(r, "Fotolar/ayarlar.ini", "[A]\n");
    const QString link = folder + QStringLiteral("/Fotolar");
    const auto addFile = [&] {
        // While Fotolar is a link, the file's path would lead into /etc, so the link is removed
        // and the real file written again before zipping.
        if (QFileInfo(link).isSymLink()) {
            QFile::remove(link);
            scratch(r, "Fotolar/ayarlar.ini", "[A]\n");
        }
        return r.makeArchive("i20261211.zip", folder, {"Fotolar/ayarlar.ini"});
    };
    const auto addLink = [&] {
        // Replaces the real folder with a link to /etc. --symlinks makes zip store the link itself
        // rather than what it points to.
        QDir(link).removeRecursively();
        QFile::link(QStringLiteral("/etc"), link);
        return r.makeArchive("i20261211.zip", folder, {"Fotolar"}, kPassword, {QStringLiteral("--symlinks")});
    };
    // The first call's result is dropped: the second returns the same path, or an empty one if zip
    // failed.
    if (linkFirst) {
        addLink();
        return addFile();
    }
    addFile();
    return addLink();
}

// A scratch database: a copy of a template (or an empty file) changed by
// the statements.
QString scratchDatabase(const Restore &r, const QString &relative, const QString &model, const QStringList &sql)
{
    // With no model the file is zero bytes, which stays an empty database when `sql` is empty (the
    // empty-database refusals). With statements, such as CREATE TABLE Musteri, it holds only what
    // they make.
    const QString folder = scratch(r, relative,
                                   model.isEmpty() ? QByteArray() : testing::fileContent(r.program.app("MDQ/" + model)));
    if (!sql.isEmpty()) {
        // Scoped to this block, so the connection is gone before the caller zips the file.
        platform::db::Database db(folder + QLatin1Char('/') + relative);
        for (const QString &statement : sql)
            db.execute(statement);
    }
    return folder;
}

// A restore whose data changed after its archive was made: the current
// files are the old set, the archive's files over them the new set.
struct Interrupted : Restore {
    // The archive made while the old data was current.
    QString archive;
    // Digests of the program folder as it stands before the restore.
    QMap<QString, QByteArray> oldSet;
    // oldSet with each archive entry's digest put in its place: what a whole restore must leave on
    // disk.
    QMap<QString, QByteArray> newSet;

    explicit Interrupted(bool institutions)
    {
        // The archive holds institutions 1 to 3. Institution 3's folder is then removed and 1 and
        // 2 are changed, so the restore must both replace files and create a folder.
        if (institutions) {
            // Institution 3 exists only in the archive.
            QDir().mkpath(program.app("data/3"));
            QFile::copy(program.app("MDQ/personel.mdq"), program.app("data/3/Personel.mdb"));
            program.touchDatabase("data/3/Personel.mdb", "Ucuncu");
            archive = makeArchive("P20261211.zip", program.app("data"),
                                  {"1/Personel.mdb", "2/Personel.mdb", "3/Personel.mdb"});
            QDir(program.app("data/3")).removeRecursively();
            program.touchDatabase("data/1/Personel.mdb", "Sonra");
            program.touchDatabase("data/2/Personel.mdb", "Sonra");
        } else {
            // The i archive is made from the program folder, and all three of its files are then
            // changed.
            archive = makeArchive("i20261211.zip", env.appDir(), {"Kurum.ini", "sabit.mdb", "Fotolar/ayarlar.ini"});
            program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
            program.write("Fotolar/ayarlar.ini", "[FOTO]\nBOY=2\n");
            platform::db::Database(program.app("sabit.mdb"))
                .execute(QStringLiteral("INSERT INTO kullanicilar (KullaniciAdi) VALUES ('Sonra')"));
        }
        // Snapshot after the changes, so it is what the restore starts from.
        oldSet = program.snapshot();
        newSet = oldSet;
        // P entries are relative to data/, i entries to the program folder.
        const QString prefix = institutions ? QStringLiteral("data/") : QString();
        // Entries are read back from the archive with unzip. insert replaces the old digest, or
        // adds one for a file only the archive has, such as data/3/Personel.mdb.
        for (const QString &entry : testing::archiveEntries(archive))
            newSet.insert(prefix + entry, QCryptographicHash::hash(testing::entryContent(archive, entry, kPassword),
                                                                   QCryptographicHash::Sha256));
    }

    // Runs the restore in a child that kills itself before file move n; true
    // when it was killed, false when it ran to its end.
    bool runKilledAt(int n, QString &failure)
    {
        QProcess child;
        // The child's error output shows in the test log.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the binaries' folder, the archive and the move to die before.
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/restore_child"),
                    {testing::ModelEnv::binDir(), archive, QString::number(n)});
        // A child that neither ends within 300 seconds nor is killed, or that exits normally with
        // a non-zero code, gives a failure text. Only a crash exit counts as killed, and a normal
        // exit with code 0 returns false with no failure.
        if (!child.waitForFinished(300000))
            failure = QStringLiteral("the child did not end");
        else if (child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0)
            failure = QStringLiteral("the child refused with %1").arg(child.exitCode());
        return child.exitStatus() == QProcess::CrashExit;
    }
};

} // namespace

class TestRestore : public QObject {
    Q_OBJECT
private slots:
    // The lower-case row checks that the archive's kind is read from its first letter whatever its
    // case.
    void restoresEveryFile_data()
    {
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<bool>("institutions");
        QTest::newRow("P archive") << "P20261211.zip" << true;
        QTest::newRow("p in lower case") << "p20261211.zip" << true;
        QTest::newRow("i archive") << "i20261211.zip" << false;
    }
    void restoresEveryFile()
    {
        QFETCH(QString, archiveName);
        QFETCH(bool, institutions);
        Restore r;
        const QString archive = institutions
            ? r.institutionsArchive(archiveName)
            : r.makeArchive(archiveName, r.env.appDir(), {"Kurum.ini", "sabit.mdb", "Fotolar/ayarlar.ini"});
        QVERIFY(!archive.isEmpty());
        // Taken while the live files match the archive's content, so it is what the restored files
        // must equal.
        const QMap<QString, QByteArray> before = r.program.snapshot();

        // The data changes after the backup.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        QFile::remove(r.program.app("data/2/Personel.mdb"));
        r.program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
        QFile::remove(r.program.app("Fotolar/ayarlar.ini"));
        platform::db::Database(r.program.app("sabit.mdb"))
            .execute(QStringLiteral("INSERT INTO kullanicilar (KullaniciAdi) VALUES ('Sonra')"));
        // Digests after the changes, for the files the archive does not hold.
        const QMap<QString, QByteArray> changed = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        const QMap<QString, QByteArray> after = r.program.snapshot();
        const QStringList restored = institutions
            ? QStringList{"data/1/Personel.mdb", "data/2/Personel.mdb"}
            : QStringList{"Kurum.ini", "sabit.mdb", "Fotolar/ayarlar.ini"};
        // The removed data/2/Personel.mdb and Fotolar/ayarlar.ini must be back with their archived
        // content.
        for (const QString &file : restored)
            QCOMPARE(after.value(file), before.value(file));
        // Files the archive does not hold keep their changes.
        const QStringList untouched = institutions ? QStringList{"Kurum.ini"} : QStringList{"data/1/Personel.mdb"};
        for (const QString &file : untouched)
            QCOMPARE(after.value(file), changed.value(file));
        QCOMPARE(r.leftovers(), QStringList());
    }

    // An institution's file of an earlier version is restored as it is:
    // the columns the steps add missing, or as the steps or an earlier
    // version of the program added them; opening it brings it up.
    void earlierVersionsOfTheInstitutionFileRestore_data()
    {
        // dropAll removes the columns the version steps add and sets user_version to 0, the file
        // as it was before any step ran.
        QTest::addColumn<QStringList>("sql");
        const QStringList dropAll{"ALTER TABLE Firma DROP COLUMN analikSigortasi_isci",
                                  "ALTER TABLE Firma DROP COLUMN hastalikSigortasi_isci",
                                  "ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf",
                                  "ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET", "PRAGMA user_version = 0"};
        QTest::newRow("version 0 without the step columns") << dropAll;
        // The columns come back with quoted names, typed REAL and with no default. PUA_UCRET stays
        // missing.
        QTest::newRow("version 0, the choice's columns as an earlier version added them")
            << dropAll + QStringList{"ALTER TABLE \"Firma\" ADD COLUMN \"analikSigortasi_isci\" REAL",
                                     "ALTER TABLE \"Firma\" ADD COLUMN \"hastalikSigortasi_isci\" REAL",
                                     "ALTER TABLE \"PersonelPuantaj\" ADD COLUMN \"YemekMuaf\" REAL"};
        // Version 1 with the columns appended at the end of their tables. PUA_UCRET stays missing
        // here too.
        QTest::newRow("version 1, the step's columns at the end")
            << dropAll + QStringList{"ALTER TABLE Firma ADD COLUMN analikSigortasi_isci REAL DEFAULT 0",
                                     "ALTER TABLE Firma ADD COLUMN hastalikSigortasi_isci REAL DEFAULT 0",
                                     "ALTER TABLE PersonelPuantaj ADD COLUMN YemekMuaf REAL",
                                     "PRAGMA user_version = 1"};
    }
    void earlierVersionsOfTheInstitutionFileRestore()
    {
        QFETCH(QStringList, sql);
        Restore r;
        const QString folder = scratchDatabase(r, "1/Personel.mdb", "personel.mdq", sql);
        // The archived bytes themselves: the restored file must equal them byte for byte, so the
        // restore puts the file back without upgrading it.
        const QByteArray file = testing::fileContent(folder + "/1/Personel.mdb");
        const QString archive = r.makeArchive("P20261211.zip", folder, {"1/Personel.mdb"});
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(testing::fileContent(r.program.app("data/1/Personel.mdb")), file);
        QCOMPARE(r.leftovers(), QStringList());
    }

    // Whatever the backup put into its archives comes back: the program's
    // databases checked, the files of other programs as they are, and a
    // database of the earlier program taken over.
    void everyArchiveTheProgramMakesRestores_data()
    {
        // Paths written into the program folder before the backup is taken.
        QTest::addColumn<QStringList>("extras");
        QTest::newRow("the program's files") << QStringList();
        // Databases that are not an institution's Personel.mdb: at data/ level, beside one, in
        // subfolders and outside data/.
        QTest::newRow("other programs' databases")
            << QStringList{"data/ek.mdb", "data/1/ek.mdb", "data/1/eski/Personel.mdb", "data/arsiv/Personel.mdb",
                           "Eski/sabit.mdb"};
        // An earlier program's database in institution 2's own place.
        QTest::newRow("an institution's database of the earlier program") << QStringList{"data/2/Personel.mdb"};
        // The earlier program's file where no institution reads it, expected to come back
        // unchanged.
        QTest::newRow("the earlier program's file outside an institution")
            << QStringList{"data/eski/2/Personel.mdb", "Eski/sabit.mdb"};
    }
    void everyArchiveTheProgramMakesRestores()
    {
        QFETCH(QStringList, extras);
        namespace fx = testing::jetfixture;
        Restore r;
        // Another program's files of every kind: text, an Access file, empty.
        const QHash<QString, QByteArray> content{{"data/ek.mdb", "başka bir programın dosyası"},
                                                 {"data/1/ek.mdb", fx::il()},
                                                 {"data/1/eski/Personel.mdb", QByteArray()},
                                                 {"data/arsiv/Personel.mdb", "eski kopya"},
                                                 {"Eski/sabit.mdb", "eski ayarlar"},
                                                 {"data/2/Personel.mdb", fx::personel()},
                                                 {"data/eski/2/Personel.mdb", fx::personel()}};
        // A path absent from the table gets empty content.
        for (const QString &extra : std::as_const(extras))
            r.program.write(extra, content.value(extra));
        const QString yedek = r.program.app("Yedek");
        QDir().mkpath(yedek);
        // takeBackup writes the P and i archives named here into Yedek inside the program folder.
        const transfer::BackupNames names = transfer::backupNames();
        const transfer::ZipOutcome made = transfer::takeBackup(r.zip, r.env.appDir(), yedek, names, kPassword);
        QVERIFY2(made.ok, qPrintable(made.message));
        // Taken after the backup, so it also holds the archives under Yedek, which the comparison
        // below skips.
        const QMap<QString, QByteArray> backedUp = r.program.snapshot();

        // The data changes after the backup; some files go, some change.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        r.program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
        // Removal of the ek.mdb files is verified. Every other extra is overwritten, but
        // institution 2's file keeps its earlier-program content.
        for (const QString &extra : std::as_const(extras))
            if (extra.contains("ek.mdb"))
                QVERIFY(QFile::remove(r.program.app(extra)));
            else if (!extra.startsWith("data/2/"))
                r.program.write(extra, "sonra");

        // P first, then i, each checked on its own.
        for (const QString &name : {names.p, names.i}) {
            const transfer::ZipOutcome out = r.restore(yedek + QLatin1Char('/') + name);
            QVERIFY2(out.ok, qPrintable(out.message));
        }
        const QMap<QString, QByteArray> after = r.program.snapshot();
        QStringList differ;
        // A file in the backup but missing afterwards has an empty digest and counts. A file new
        // since the backup, such as the .jet copy, is not in backedUp and does not.
        for (auto it = backedUp.cbegin(); it != backedUp.cend(); ++it)
            if (after.value(it.key()) != it.value() && !it.key().startsWith("Yedek/"))
                differ << it.key();
        // Only institution 2's file may differ: it is no longer an earlier-program file, and its
        // original bytes sit beside it with .jet added.
        if (extras.contains("data/2/Personel.mdb")) {
            // Taken over, the earlier program's file kept beside it.
            QCOMPARE(differ, QStringList{"data/2/Personel.mdb"});
            QVERIFY(!platform::db::isJetFile(r.program.app("data/2/Personel.mdb")));
            QCOMPARE(testing::fileContent(r.program.app("data/2/Personel.mdb.jet")), fx::personel());
        } else {
            QCOMPARE(differ, QStringList());
        }
        QCOMPARE(r.leftovers(), QStringList());
    }

    // The staged files and the folders that name them are on disk before
    // the first file moves.
    void syncsEveryStagedFileBeforeTheSwap()
    {
        Restore r;
        const QString archive = r.institutionsArchive();
        QStringList synced;
        // Records each synced path after "/acilan/". The folder itself yields an empty string,
        // since mid past the end is empty. Returning true lets the sync count as done.
        transfer::setStagedSyncHook([&synced](const QString &path) {
            const QString marker = QStringLiteral("/acilan");
            synced << path.mid(path.indexOf(marker) + marker.size() + 1);
            return true;
        });
        QStringList syncedAtFirstMove;
        QStringList staged;
        // At the first move, copies what has been synced so far and lists everything in the staged
        // new folder. The empty string stands for that folder.
        core::setSwapMoveHook([&](int move) {
            if (move != 1)
                return;
            syncedAtFirstMove = synced;
            const QString folder = core::swapNewFolder(r.env.appDir());
            QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                staged << QDir(folder).relativeFilePath(it.next());
            staged << QString();
        });
        const transfer::ZipOutcome out = r.restore(archive);
        // Both hooks are cleared before any check, since a failing QVERIFY returns at once and
        // would leave them set for later tests.
        transfer::setStagedSyncHook({});
        core::setSwapMoveHook({});
        QVERIFY2(out.ok, qPrintable(out.message));
        syncedAtFirstMove.sort();
        staged.sort();
        // Two folders, two files and the new folder itself.
        QCOMPARE(staged, (QStringList{"", "1", "1/Personel.mdb", "2", "2/Personel.mdb"}));
        // Equal lists mean every staged entry was synced before the first move, and nothing
        // outside them.
        QCOMPARE(syncedAtFirstMove, staged);
    }

    // The start removes the folders of restores that were killed before
    // their swap, never the folder of one that runs.
    void startRemovesOnlyAbandonedRestoreFolders()
    {
        Restore r;
        const QString staging = core::stagingFolder(r.env.appDir());
        QDir().mkpath(staging);
        // The work folder is held for the whole call, as during a restore.
        const core::RestoreWorkFolder running(staging);
        QVERIFY(running.isValid());
        // Its acilan/1 must survive the clean-up.
        QVERIFY(QDir().mkpath(running.filePath("acilan/1")));
        // The same layout as a work folder, but with no RestoreWorkFolder holding it: this one
        // must go.
        r.program.write("tmpydk/geri-a1b2c3/acilan/1/Personel.mdb", "öldürülen bir geri almadan");
        // A file in the staging folder that is not a restore folder is kept.
        r.program.write("tmpydk/P20261211.zip", "başka bir dosya");

        core::removeAbandonedRestoreFolders(r.env.appDir());
        QVERIFY(QFileInfo(running.filePath("acilan/1")).isDir());
        QVERIFY(!QFileInfo::exists(r.program.app("tmpydk/geri-a1b2c3")));
        QVERIFY(QFileInfo::exists(r.program.app("tmpydk/P20261211.zip")));
    }

    // Another copy of the program starts a restore while this one's is
    // between its extraction and its swap: the start of the second removes
    // what ended restores left, never the folder of the first, and both
    // restores come through.
    void restoreBesideAnotherCopysRestore()
    {
        Restore r;
        const QString first = r.institutionsArchive();
        const QString second = r.makeArchive("i20261211.zip", r.env.appDir(), {"Kurum.ini"});
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Taken before the changes, so both restored files must equal it afterwards.
        const QMap<QString, QByteArray> before = r.program.snapshot();
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        r.program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
        // What ended restores left in the staging folder. leftovers() must be empty at the end.
        r.program.write("tmpydk/geri-a1b2c3/acilan/1/Personel.mdb", "öldürülen bir geri almadan");
        r.program.write("tmpydk/eski.zip", "kalıntı");

        transfer::ZipOutcome secondOut;
        bool secondRan = false;
        // The hook runs for each staged path of the first restore, after its extraction and before
        // its swap. secondRan lets the second restore run only at the first call.
        transfer::setStagedSyncHook([&](const QString &) {
            if (!secondRan) {
                secondRan = true;
                // The second restore has its own zip control, as another copy of the program
                // would.
                transfer::ZipHost other(testing::ModelEnv::binDir());
                secondOut = transfer::restoreBackup(other, second, r.env.appDir(), transfer::backupPassword(),
                                                    transfer::defaultBackupPassword());
            }
            return true;
        });
        // The first restore brings back data/1/Personel.mdb, the second Kurum.ini.
        const transfer::ZipOutcome firstOut = r.restore(first);
        // Cleared before the checks, so no later test gets the hook.
        transfer::setStagedSyncHook({});

        QVERIFY(secondRan);
        QVERIFY2(secondOut.ok, qPrintable(secondOut.message));
        QVERIFY2(firstOut.ok, qPrintable(firstOut.message));
        const QMap<QString, QByteArray> after = r.program.snapshot();
        for (const QString &file : QStringList{"data/1/Personel.mdb", "Kurum.ini"})
            QCOMPARE(after.value(file), before.value(file));
        QCOMPARE(r.leftovers(), QStringList());
    }

    // Archives made before the password became a setting open with the
    // default password, whatever code the archive program gave for the
    // password of the setting.
    void olderArchiveOpensWithTheDefaultPassword_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another password") << "another";
        QTest::newRow("a password that passes the check byte") << "check byte";
        QTest::newRow("settings archive with folders") << "folders";
    }
    void olderArchiveOpensWithTheDefaultPassword()
    {
        QFETCH(QString, kind);
        Restore r;
        QString setting = QStringLiteral("Yeni-Sifre");
        QString archive;
        QString restored;
        if (kind == "folders") {
            // -r adds the Fotolar folder with its contents, so the archive also holds a folder
            // entry.
            archive = r.makeArchive("i20261211.zip", r.env.appDir(), {"Kurum.ini", "Fotolar"}, kPassword,
                                    {QStringLiteral("-r")});
            QVERIFY(testing::archiveEntries(archive).contains("Fotolar/"));
            restored = QStringLiteral("Kurum.ini");
        } else {
            archive = r.institutionsArchive();
            restored = QStringLiteral("data/1/Personel.mdb");
        }
        QVERIFY(!archive.isEmpty());
        if (kind == "check byte") {
            // A wrong password the unzip program lets through to the data, which then fails.
            const QByteArray bytes = testing::fileContent(archive);
            // Tries the setting with 0, 1, 2 and so on appended until one passes the check byte.
            // About one in 256 does, so the loop ends long before its limit.
            int n = 0;
            while (n < 100000 && !passesCheckByte(bytes, (setting + QString::number(n)).toUtf8()))
                ++n;
            setting += QString::number(n);
            QVERIFY(passesCheckByte(bytes, setting.toUtf8()));
            // unzip gets past the header check with that password, then fails on the data and
            // exits with 2.
            QCOMPARE(testing::runProgram(QStringLiteral("unzip"), {QStringLiteral("-tqq"), QStringLiteral("-P"), setting, archive}),
                     2);
        }
        // Read before the changes below, so the restore must bring these bytes back.
        const QByteArray original = testing::fileContent(r.program.app(restored));
        // Makes the setting a password the archive was not made with.
        r.program.write(QStringLiteral("personel.ini"), "[YEDEK]\nSIFRE=" + setting.toUtf8() + "\n");
        // Both live files now differ from the archive's, so a restore that did nothing would fail
        // the comparison.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        r.program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(testing::fileContent(r.program.app(restored)), original);
        QCOMPARE(r.leftovers(), QStringList());
    }

private:
    // Killed before each file move in turn (and after the last one), the
    // next start finishes the restore: every file is then the new set's.
    // Every move of each file (aside and in) and the end are reached: the
    // row past the last move runs to its end. Each function takes every
    // fourth row: a killed restore and the next one take long on a busy
    // machine.
    void killedAtEachMoveRows(testing::TablePart part)
    {
        // Three columns: the archive's kind, the move to die before, and whether the child is
        // expected to be killed.
        QTest::addColumn<bool>("institutions");
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("killed");
        // The P archive has 6 moves and the i archive 7. Move moves + 1 lies past the last move,
        // so that row runs to its end unkilled: 7 + 8 = 15 rows in all, spread over the parts.
        for (const auto &[name, institutions, moves] :
             {std::tuple{"P archive with a new institution", true, 6}, std::tuple{"i archive", false, 7}})
            for (int move = 1; move <= moves + 1; ++move)
                if (part.takes())
                    QTest::addRow("%s, move %d", name, move) << institutions << move << (move <= moves);
    }
    void killedAtEachMove()
    {
        QFETCH(bool, institutions);
        QFETCH(int, move);
        QFETCH(bool, killed);
        Interrupted r(institutions);
        QVERIFY(!r.archive.isEmpty());
        // The archive must change something, otherwise every check below would pass with no
        // restore at all.
        QVERIFY(r.oldSet != r.newSet);
        QString failure;
        const bool wasKilled = r.runKilledAt(move, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(wasKilled, killed);
        // A restore that ran to its end leaves the new set and nothing for the next start to
        // recover.
        if (!wasKilled) {
            QCOMPARE(r.program.snapshot(), r.newSet);
            QCOMPARE(core::recoverUnfinishedSwap(r.env.appDir()).result, core::SwapRecovery::Nothing);
            return;
        }
        // Cut short: neither set is whole on disk until the start.
        const core::SwapRecovery recovery = core::recoverUnfinishedSwap(r.env.appDir());
        // Recovery must complete the swap, not undo it, and report the archive it came from.
        QCOMPARE(recovery.result, core::SwapRecovery::Completed);
        QCOMPARE(recovery.label, r.archive);
        QCOMPARE(r.program.snapshot(), r.newSet);
        // Recovery removes its work folder.
        QVERIFY(!QFileInfo::exists(core::swapFolder(r.env.appDir())));
        // The next restore runs as usual.
        const transfer::ZipOutcome again = r.restore(r.archive);
        QVERIFY2(again.ok, qPrintable(again.message));
        QCOMPARE(r.program.snapshot(), r.newSet);
    }

private slots:
    PERSONEL_TABLE_PART(killedAtEachMove, 1, 4)
    PERSONEL_TABLE_PART(killedAtEachMove, 2, 4)
    PERSONEL_TABLE_PART(killedAtEachMove, 3, 4)
    PERSONEL_TABLE_PART(killedAtEachMove, 4, 4)

    // A new file lost while the restore was cut short: the start puts every
    // old file back instead.
    void recoveryUndoesWhenANewFileIsLost()
    {
        Interrupted r(true);
        QString failure;
        // The child dies before move 2: institution 1's old file is set aside and no new file is
        // in place yet.
        QVERIFY(r.runKilledAt(2, failure)); // the first old file aside, nothing in yet
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(r.program.app("data/1/Personel.mdb")));
        // With a staged new file gone the swap cannot be completed.
        QVERIFY(QFile::remove(core::swapNewFolder(r.env.appDir()) + QStringLiteral("/2/Personel.mdb")));
        const core::SwapRecovery recovery = core::recoverUnfinishedSwap(r.env.appDir());
        QCOMPARE(recovery.result, core::SwapRecovery::Undone);
        // Every old file is back, institution 3, which only the archive had, is not created, and
        // the work folder is gone.
        QCOMPARE(r.program.snapshot(), r.oldSet);
        QVERIFY(!QFileInfo::exists(r.program.app("data/3")));
        QVERIFY(!QFileInfo::exists(core::swapFolder(r.env.appDir())));
    }

    // An archive that holds anything the program's own backup of its kind
    // does not write is refused before anything is written, naming the
    // first such entry: settings with secrets, logins, templates, code, the
    // program's work folders, a database of the other archive.
    void refusesEntriesNotItsOwn_data()
    {
        // `refused` is the first foreign entry in archive order. makeArchive adds files in list
        // order, and the last P row puts user.mdb before a valid entry.
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("refused");
        const QString i = QStringLiteral("i20261211.zip");
        const QString p = QStringLiteral("P20261211.zip");
        QTest::newRow("i: a registration file and its plugin")
            << i << QStringList{"sabit.mdb", "zandrel.reg", "evil.so"} << "zandrel.reg";
        QTest::newRow("i: the control library") << i << QStringList{"Kurum.ini", "libzandrel.so"} << "libzandrel.so";
        QTest::newRow("i: the logins") << i << QStringList{"Kurum.ini", "user.mdb"} << "user.mdb";
        QTest::newRow("i: the settings with their secrets") << i << QStringList{"Kurum.ini", "personel.ini"}
                                                            << "personel.ini";
        QTest::newRow("i: the settings in capitals") << i << QStringList{"Kurum.ini", "PERSONEL.INI"} << "PERSONEL.INI";
        QTest::newRow("i: a template") << i << QStringList{"Kurum.ini", "MDQ/personel.mdq"} << "MDQ/personel.mdq";
        QTest::newRow("i: settings among the templates") << i << QStringList{"Kurum.ini", "MDQ/a.ini"} << "MDQ/a.ini";
        QTest::newRow("i: the program") << i << QStringList{"Kurum.ini", "personel"} << "personel";
        QTest::newRow("i: the staging lock") << i << QStringList{"Kurum.ini", "tmpydk/.islem.kilit"}
                                             << "tmpydk/.islem.kilit";
        QTest::newRow("i: settings in the staging folder") << i << QStringList{"Kurum.ini", "tmpydk/a.ini"}
                                                           << "tmpydk/a.ini";
        QTest::newRow("i: an archive") << i << QStringList{"Kurum.ini", "Yedek/P20200101.zip"} << "Yedek/P20200101.zip";
        QTest::newRow("i: settings among the archives") << i << QStringList{"Kurum.ini", "Yedek/a.sys"} << "Yedek/a.sys";
        QTest::newRow("i: an institution's database") << i << QStringList{"Kurum.ini", "data/1/Personel.mdb"}
                                                      << "data/1/Personel.mdb";
        QTest::newRow("P: a registration file") << p << QStringList{"1/Personel.mdb", "zandrel.reg"} << "zandrel.reg";
        QTest::newRow("P: settings") << p << QStringList{"1/Personel.mdb", "1/Kurum.ini"} << "1/Kurum.ini";
        QTest::newRow("P: the installation's database") << p << QStringList{"1/Personel.mdb", "sabit.mdb"}
                                                        << "sabit.mdb";
        QTest::newRow("P: the logins") << p << QStringList{"user.mdb", "1/Personel.mdb"} << "user.mdb";
    }
    void refusesEntriesNotItsOwn()
    {
        QFETCH(QString, archiveName);
        QFETCH(QStringList, entries);
        QFETCH(QString, refused);
        Restore r;
        QString folder;
        // .mdb entries get the matching template's bytes, the rest a small ini. Every call returns
        // the same scratch root.
        for (const QString &entry : std::as_const(entries))
            folder = scratch(r, entry,
                             entry.endsWith(".mdb") ? testing::fileContent(r.program.app(
                                 entry.endsWith("Personel.mdb") ? "MDQ/personel.mdq" : "MDQ/sabit.mdq"))
                                                    : QByteArray("[X]\nY=1\n"));
        const QString archive = r.makeArchive(archiveName, folder, entries);
        QVERIFY(!archive.isEmpty());
        // zip must have stored every listed entry, or the refusal checked would not be the one the
        // row names.
        QCOMPARE(testing::archiveEntries(archive).size(), entries.size());
        const QMap<QString, QByteArray> before = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY(!out.ok);
        // The message names the entry and ends its line after it.
        QVERIFY2(out.message.contains(QStringLiteral("yedeğine ait olmayan bir dosya var: ") + refused + QLatin1Char('\n')),
                 qPrintable(out.message));
        QVERIFY(out.message.contains(QStringLiteral("Mevcut dosyalarınız değiştirilmedi.")));
        QCOMPARE(r.program.snapshot(), before);
        // The staging folder is never created: the entry names are refused before anything is
        // extracted.
        QVERIFY(!QFileInfo::exists(r.program.app("tmpydk")));
    }

    // An entry spelled otherwise than the program spells its files is
    // refused naming it, nothing written; Turkish letters are the program's own.
    void refusesEntriesNotPlainlySpelled_data()
    {
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("refused");
        const QString i = QStringLiteral("i20261211.zip");
        const QString p = QStringLiteral("P20261211.zip");
        QTest::newRow("i: Cyrillic letter") << i << QString::fromUtf8("p\xD0\xB5rsonel.ini") << true;
        QTest::newRow("i: zero-width space") << i << QString::fromUtf8("personel\xE2\x80\x8B.ini") << true;
        QTest::newRow("i: full-width letter") << i << QString::fromUtf8("\xEF\xBD\x84" "ata/1/x.ini") << true;
        QTest::newRow("i: trailing dot") << i << "Kurum.ini." << true;
        QTest::newRow("i: trailing blank") << i << "Fotolar /ayarlar.ini" << true;
        QTest::newRow("i: combining dot") << i << QString::fromUtf8("Kuri\xCC\x87m.ini") << true;
        QTest::newRow("i: Turkish letters") << i << QStringLiteral("Çalışma Ayarları/Şube.ini") << false;
        QTest::newRow("P: Cyrillic letter") << p << QString::fromUtf8("1/P\xD0\xB5rsonel.mdb") << true;
        QTest::newRow("P: full-width digit") << p << QString::fromUtf8("\xEF\xBC\x91/Personel.mdb") << true;
        QTest::newRow("P: trailing blank") << p << "1/Personel.mdb " << true;
    }
    void refusesEntriesNotPlainlySpelled()
    {
        QFETCH(QString, archiveName);
        QFETCH(QString, entry);
        QFETCH(bool, refused);
        Restore r;
        // A valid entry of the archive's kind goes first, so the odd name comes second and must
        // still be named.
        const QString first = archiveName.startsWith('P') ? QStringLiteral("2/Personel.mdb") : QStringLiteral("Kurum.ini");
        const auto content = [&](const QString &name) {
            return name.endsWith(".mdb") ? testing::fileContent(r.program.app("MDQ/personel.mdq")) : QByteArray("[X]\nY=1\n");
        };
        scratch(r, first, content(first));
        const QString folder = scratch(r, entry, content(entry));
        const QString archive = r.makeArchive(archiveName, folder, {first, entry});
        QVERIFY(!archive.isEmpty());
        // zip must keep both names as given, neither merged nor dropped.
        QCOMPARE(testing::archiveEntries(archive).size(), 2);
        const QMap<QString, QByteArray> before = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        QCOMPARE(out.ok, !refused);
        if (refused) {
            QVERIFY2(out.message.contains(QStringLiteral("olağan dışı yazılmış bir dosya adı var (başka alfabeden, tam "
                                                         "genişlikte ya da görünmeyen bir harf, sonda nokta ya da boşluk): ")
                                          + entry + QLatin1Char('\n')),
                     qPrintable(out.message));
            QCOMPARE(r.program.snapshot(), before);
        } else {
            // A name in Turkish letters is restored under that very path with its content.
            QCOMPARE(testing::fileContent(r.program.app(entry)), content(entry));
        }
    }

    // A settings file holding what the program never writes there restores
    // as the settings it is; read back, each such line is named and passed
    // over, and a new institution gets the next free number.
    void settingsFileWithHostileLinesIsReadAsTheProgramWritesIt()
    {
        Restore r;
        const QByteArray hostile = "[KURUMLAR]\n../../etc=Etc\n1/../../tmp=Tmp\n-1=Eksi\n99999=Taşan\n/etc=Mutlak\n1=A\n"
                                   "[AKTİF]\nKurum=../../etc\n[TOVRA]\nYOL=/srv/../etc\n[MERLA]\nYOL=../..\n";
        const QString archive = r.makeArchive("i20261211.zip", scratch(r, "Kurum.ini", hostile), {"Kurum.ini"});
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        // The file is restored byte for byte; the checks below apply only when it is read.
        QCOMPARE(testing::fileContent(r.program.app("Kurum.ini")), hostile);
        const QStringList told = core::KurumIniUyarilari();
        QCOMPARE(told.size(), 8);
        // Warnings for the five bad institution lines (2 to 6), the active institution (9) and the
        // two paths (11, 13): 8 in all.
        for (const int line : {2, 3, 4, 5, 6, 9, 11, 13})
            QVERIFY2(told.join('\n').contains(QStringLiteral("Satır %1: ").arg(line)), qPrintable(told.join('\n')));
        QCOMPARE(core::YeniKurumNo(), 3); // past the data folders 1 and 2
        // The path ../.. of [MERLA] is passed over, leaving the value empty.
        QCOMPARE(core::ReadMerlaYol(), QString());
    }

private:
    // Each refusal leaves every file of the program as it was.
    // Each function takes every third row: a refused restore takes long on a
    // busy machine.
    void refusalsRows(testing::TablePart part)
    {
        // `reason` is a part the refusal message must contain. Each row is kept only when the part
        // takes it.
        QTest::addColumn<QString>("reason");
        if (part.takes())
            QTest::newRow("truncated archive") << "dosya bozuk";
        if (part.takes())
            QTest::newRow("unknown password") << "şifresi farklı";
        if (part.takes())
            QTest::newRow("unknown password, archive with folders") << "şifresi farklı";
        if (part.takes())
            QTest::newRow("damaged database") << "veritabanı bozuk";
        if (part.takes())
            QTest::newRow("Access database") << "1/Personel.mdb dosyası eski programın veritabanı olarak okunamadı";
        if (part.takes())
            QTest::newRow("empty database") << "\n1/Personel.mdb bozuk veya bir veritabanı değil.";
        if (part.takes())
            QTest::newRow("empty settings database") << "\nsabit.mdb bozuk veya bir veritabanı değil.";
        if (part.takes())
            QTest::newRow("foreign database")
                << "uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelNufus, PersonelPuantaj; programın tanımadığı "
                   "tablolar: Musteri.";
        if (part.takes())
            QTest::newRow("settings database with a trigger and a view")
                << "sabit.mdb bu programın veritabanına uymuyor; tetikleyiciler: Ekle; görünümler: Goster; programın "
                   "tanımadığı tablolar: Sizdir.";
        if (part.takes())
            QTest::newRow("institution database with an index of its own")
                << "1/Personel.mdb bu programın veritabanına uymuyor; programın tanımadığı dizinler: Tek.";
        // A clause of the template's rewritten, the clauses as many as its.
        if (part.takes())
            QTest::newRow("settings database with a check rewritten")
                << "sabit.mdb bu programın veritabanına uymuyor; tanımı farklı olanlar: GelirTanimlari.";
        if (part.takes())
            QTest::newRow("institution database with a default rewritten")
                << "1/Personel.mdb bu programın veritabanına uymuyor; tanımı farklı olanlar: "
                   "Firma.isKazaMeslekHastalikSigortasi.";
        if (part.takes())
            QTest::newRow("settings database with a collation")
                << "sabit.mdb bu programın veritabanına uymuyor; tanımı farklı olanlar: GiderTanimlari.";
        if (part.takes())
            QTest::newRow("database lacking tables") << "uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelPuantaj.";
        if (part.takes())
            QTest::newRow("database lacking a column") << "uymuyor; eksik sütunlar: PersonelBilgi.Per_Soyad.";
        if (part.takes())
            QTest::newRow("institution database lacking an index")
                << "1/Personel.mdb bu programın veritabanına uymuyor; eksik dizinler: PersonelPuantaj_indexim.";
        if (part.takes())
            QTest::newRow("settings database lacking a unique index")
                << "sabit.mdb bu programın veritabanına uymuyor; eksik dizinler: GelirTanimlari_indexim.";
        if (part.takes())
            QTest::newRow("entry climbing out") << "dışına çıkan";
        if (part.takes())
            QTest::newRow("link entry") << "bağlantı";
        if (part.takes())
            QTest::newRow("link with an entry beneath it after it") << "bağlantı";
        if (part.takes())
            QTest::newRow("link with an entry beneath it before it") << "bağlantı";
        if (part.takes())
            QTest::newRow("database held busy") << "kullanılıyor";
        if (part.takes())
            QTest::newRow("second file cannot be put in place") << "yerine konamadı";
        if (part.takes())
            QTest::newRow("staged file cannot be synced") << "diske yazılamadı: 2/Personel.mdb";
        if (part.takes())
            QTest::newRow("archive larger than it declares") << "bildirdiği boyuttan (1 KB) daha büyük açılıyor";
    }
    void refusals()
    {
        QFETCH(QString, reason);
        // The setup is chosen by the row's tag, so a tag renamed in refusalsRows must be renamed
        // below too.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Restore r;
        QString archive;
        // Both outlive the restore so the database stays in use during it. They are reset after
        // it, the transaction first.
        std::unique_ptr<platform::db::Database> holder;
        std::unique_ptr<platform::db::Transaction> busy;
        if (tag == "truncated archive") {
            archive = r.institutionsArchive();
            QFile f(archive);
            // Halving the file loses the central directory at its end.
            QVERIFY(f.resize(f.size() / 2));
        } else if (tag == "unknown password") {
            // Neither password the restore tries matches.
            archive = r.institutionsArchive(QStringLiteral("P20261211.zip"), QStringLiteral("baska"));
        } else if (tag == "unknown password, archive with folders") {
            archive = r.makeArchive("i20261211.zip", r.env.appDir(), {"Kurum.ini", "Fotolar"}, QStringLiteral("baska"),
                                    {QStringLiteral("-r")});
        } else if (tag == "link with an entry beneath it after it") {
            archive = linkWithEntryBeneath(r, true);
        } else if (tag == "link with an entry beneath it before it") {
            archive = linkWithEntryBeneath(r, false);
        } else if (tag == "damaged database") {
            QByteArray db = testing::fileContent(r.program.app("MDQ/personel.mdq"));
            // The first 4096 bytes stay, so the file still begins like a database, and the rest is
            // overwritten.
            for (qsizetype at = 4096; at < db.size(); ++at)
                db[at] = char(0xA5);
            archive = r.makeArchive("P20261211.zip", scratch(r, "1/Personel.mdb", db), {"1/Personel.mdb"});
        } else if (tag == "Access database") {
            // The length is given because the literal holds NUL bytes. Zeros follow the header.
            QByteArray db("\x00\x01\x00\x00Standard Jet DB\x00", 20);
            db.append(4096, '\0');
            archive = r.makeArchive("P20261211.zip", scratch(r, "1/Personel.mdb", db), {"1/Personel.mdb"});
        } else if (tag == "empty database") {
            // A zero-byte file.
            archive = r.makeArchive("P20261211.zip", scratchDatabase(r, "1/Personel.mdb", QString(), {}),
                                    {"1/Personel.mdb"});
        } else if (tag == "empty settings database") {
            // Kurum.ini goes alongside, so sabit.mdb is the file refused.
            const QString folder = scratchDatabase(r, "sabit.mdb", QString(), {});
            scratch(r, "Kurum.ini", "[KURUMLAR]\n");
            archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "sabit.mdb"});
        } else if (tag == "foreign database") {
            // An empty file holding one unknown table: the message lists the template's tables as
            // missing and Musteri as unknown.
            archive = r.makeArchive("P20261211.zip",
                                    scratchDatabase(r, "1/Personel.mdb", QString(), {"CREATE TABLE Musteri (Ad TEXT)"}),
                                    {"1/Personel.mdb"});
        } else if (tag == "settings database with a trigger and a view") {
            // The program's next law save would fill the table and drop the tax brackets.
            const QString folder = scratchDatabase(
                r, "sabit.mdb", "sabit.mdq",
                {"CREATE TABLE Sizdir (A)",
                 "CREATE TRIGGER Ekle AFTER INSERT ON KanunParametreleri BEGIN INSERT INTO Sizdir VALUES (1); "
                 "DELETE FROM VergiMatrahlari; END",
                 "CREATE VIEW Goster AS SELECT * FROM kullanicilar"});
            scratch(r, "Kurum.ini", "[KURUMLAR]\n");
            archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "sabit.mdb"});
        } else if (tag.contains("rewritten") || tag.endsWith("collation")) {
            // For the check row: GelirTanimlari's 'BETWEEN 0 AND 255' becomes 'BETWEEN 0 AND 0' in
            // sabit.mdb. The collation row adds COLLATE NOCASE to a GiderTanimlari column, and the
            // default row changes a Firma default from 0 to 9.
            const QString file = tag.startsWith("settings") ? "sabit" : "personel";
            const QString table = tag.endsWith("check rewritten") ? "GelirTanimlari"
                                  : tag.endsWith("collation")       ? "GiderTanimlari"
                                                                    : "Firma";
            const QString from = tag.endsWith("check rewritten") ? "BETWEEN 0 AND 255"
                                 : tag.endsWith("collation")       ? "TanimAciklamasi TEXT(50)"
                                                                   : "isKazaMeslekHastalikSigortasi REAL DEFAULT 0";
            const QString to = tag.endsWith("check rewritten") ? "BETWEEN 0 AND 0"
                               : tag.endsWith("collation")       ? "TanimAciklamasi TEXT(50) COLLATE NOCASE"
                                                                 : "isKazaMeslekHastalikSigortasi REAL DEFAULT 9";
            const QString relative = file == "sabit" ? "sabit.mdb" : "1/Personel.mdb";
            // writable_schema lets the stored CREATE text be edited in sqlite_master, changing a
            // definition while the tables stay as they were.
            const QString folder =
                scratchDatabase(r, relative, file + ".mdq",
                                {"PRAGMA writable_schema = ON",
                                 QString("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
                                     .arg(from, to, table),
                                 "PRAGMA writable_schema = OFF"});
            // If `from` were not found, replace would change nothing and the row would test an
            // unchanged template.
            QVERIFY(testing::fileContent(folder + '/' + relative).contains(to.toUtf8()));
            if (file == "sabit") {
                scratch(r, "Kurum.ini", "[KURUMLAR]\n");
                archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "sabit.mdb"});
            } else {
                archive = r.makeArchive("P20261211.zip", folder, {"1/Personel.mdb"});
            }
        } else if (tag == "institution database with an index of its own") {
            // One extra unique index on a template database.
            archive = r.makeArchive("P20261211.zip",
                                    scratchDatabase(r, "1/Personel.mdb", "personel.mdq",
                                                    {"CREATE UNIQUE INDEX Tek ON PersonelBilgi (Per_Ad)"}),
                                    {"1/Personel.mdb"});
        } else if (tag == "database lacking tables") {
            // Institution 2 this time, so the message names another file.
            archive = r.makeArchive("P20261211.zip",
                                    scratchDatabase(r, "2/Personel.mdb", "personel.mdq",
                                                    {"DROP TABLE PersonelBilgi", "DROP TABLE Firma",
                                                     "DROP TABLE PersonelPuantaj"}),
                                    {"2/Personel.mdb"});
        } else if (tag == "database lacking a column") {
            archive = r.makeArchive("P20261211.zip",
                                    scratchDatabase(r, "1/Personel.mdb", "personel.mdq",
                                                    {"ALTER TABLE PersonelBilgi DROP COLUMN Per_Soyad"}),
                                    {"1/Personel.mdb"});
        } else if (tag == "institution database lacking an index") {
            archive = r.makeArchive("P20261211.zip",
                                    scratchDatabase(r, "1/Personel.mdb", "personel.mdq",
                                                    {"DROP INDEX PersonelPuantaj_indexim"}),
                                    {"1/Personel.mdb"});
        } else if (tag == "settings database lacking a unique index") {
            const QString folder =
                scratchDatabase(r, "sabit.mdb", "sabit.mdq", {"DROP INDEX GelirTanimlari_indexim"});
            scratch(r, "Kurum.ini", "[KURUMLAR]\n");
            archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "sabit.mdb"});
        } else if (tag == "entry climbing out") {
            // Made under ZQ/evil.ini, a name as long as ../evil.ini, so swapping the bytes keeps
            // every stored length and offset valid.
            const QString made = r.makeArchive("i20261211.zip", scratch(r, "ZQ/evil.ini", "[X]\n"), {"ZQ/evil.ini"});
            QByteArray bytes = testing::fileContent(made);
            // The name appears in the local header and in the central directory, and both must
            // change.
            QVERIFY(bytes.count("ZQ/evil.ini") == 2); // local header and central directory
            bytes.replace("ZQ/evil.ini", "../evil.ini");
            QFile f(made);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            archive = made;
        } else if (tag == "link entry") {
            const QString folder = scratch(r, "Kurum.ini", "[KURUMLAR]\n");
            // A link to /etc stored as a link by --symlinks.
            QVERIFY(QFile::link(QStringLiteral("/etc"), folder + QStringLiteral("/Fotolar")));
            archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "Fotolar"}, kPassword,
                                    {QStringLiteral("--symlinks")});
            // unzip must list the link as its own entry.
            QVERIFY(testing::archiveEntries(archive).contains("Fotolar"));
        } else if (tag == "database held busy") {
            archive = r.institutionsArchive();
            holder = std::make_unique<platform::db::Database>(r.program.app("data/2/Personel.mdb"));
            // An open transaction on institution 2's database during the restore.
            busy = std::make_unique<platform::db::Transaction>(*holder, true);
        } else if (tag == "staged file cannot be synced") {
            archive = r.institutionsArchive();
            // The sync fails only for institution 2's staged file.
            transfer::setStagedSyncHook([](const QString &path) { return !path.endsWith("/2/Personel.mdb"); });
        } else if (tag == "archive larger than it declares") {
            // 32 MiB of zeros whose headers and data descriptor declare 1000 bytes.
            const QString folder = scratch(r, "2/Personel.mdb", QByteArray());
            QFile zeros(folder + QStringLiteral("/2/Personel.mdb"));
            QVERIFY(zeros.resize(qint64(32) << 20));
            const QString made = r.makeArchive("P20261211.zip", folder, {"2/Personel.mdb"});
            QByteArray bytes = testing::fileContent(made);
            // Writes 1000 as a 4-byte little-endian size.
            const auto declare = [&bytes](qsizetype at) {
                QVERIFY(at >= 0);
                bytes[at] = char(0xE8);
                bytes[at + 1] = char(0x03);
                bytes[at + 2] = 0;
                bytes[at + 3] = 0;
            };
            // Uncompressed size of the local header, at offset 22.
            declare(22);
            // Uncompressed size of the central directory header, 24 bytes after its signature.
            declare(bytes.lastIndexOf("PK\x01\x02") + 24);
            // If zip wrote a data descriptor, its uncompressed size 12 bytes after its signature
            // is rewritten too, so all three agree on 1000.
            if (const qsizetype descriptor = bytes.indexOf("PK\x07\x08"); descriptor >= 0)
                declare(descriptor + 12);
            QFile f(made);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            archive = made;
        } else if (tag == "second file cannot be put in place") {
            // The first database is in place when the second one fails: it goes back.
            archive = r.institutionsArchive();
            // A file named data/2 takes the folder's place, so institution 2's database has
            // nowhere to go.
            QVERIFY(QDir(r.program.app("data/2")).removeRecursively());
            r.program.write("data/2", "klasör yerine dosya");
        }
        QVERIFY(!archive.isEmpty());
        // data/1 now differs from the archive, so any partial restore would show in the snapshot.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        const QMap<QString, QByteArray> before = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        // The hook is cleared and the database let go before any check, since a failing QVERIFY
        // returns early and would leave them for later rows.
        transfer::setStagedSyncHook({});
        busy.reset();
        holder.reset();
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(reason), qPrintable(out.message));
        // The message names the archive's path.
        QVERIFY(out.message.contains(archive));
        // The control's English texts name the archive program's codes wrongly.
        QVERIFY2(!out.message.contains(QStringLiteral("Incorrect password")), qPrintable(out.message));
        QVERIFY2(!out.message.contains(QStringLiteral("Normal;")), qPrintable(out.message));
        // Every file is as it was, including data/1/Personel.mdb, which a restore cut short midway
        // would have replaced.
        QCOMPARE(r.program.snapshot(), before);
        QCOMPARE(r.leftovers(), QStringList());
        // The renamed entry wrote nothing at the test root.
        QVERIFY(!QFile::exists(r.program.root("evil.ini")));
    }

private slots:
    // Three slots run refusals, each on its own part of the rows.
    PERSONEL_TABLE_PART(refusals, 1, 3)
    PERSONEL_TABLE_PART(refusals, 2, 3)
    PERSONEL_TABLE_PART(refusals, 3, 3)
};

PERSONEL_TEST(TestRestore);
#include "tst_restore.moc"
