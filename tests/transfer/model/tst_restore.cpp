/*
 * Exercises restoring zipped backups into a scratch copy of the program folder: a fixture builds
 * archives with the system zip tool, changes the program's files, runs transfer::restoreBackup and
 * compares snapshots of the folder. A successful restore must bring back exactly the archived
 * files and leave the others as they were changed. Every refusal must report a reason and the
 * archive path and leave the folder byte for byte as before. In both cases the staging folder must
 * be empty afterwards.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "platform/db/database.h"

#include <QFile>
#include <QTest>

#include <memory>

using testing::ProgramFolder;

namespace {

const QString kPassword = QStringLiteral("4veknor7");

// Holds one test's environment, program folder and zip host. The program folder must be built from
// env, so env has to stay the first member.
struct Restore {
    testing::ModelEnv env;
    ProgramFolder program{env};
    transfer::ZipHost zip{testing::ModelEnv::binDir()};

    // Archives go under arsiv at the root, outside the application folder that restores write
    // into.
    Restore() { QDir().mkpath(program.root("arsiv")); }

    // An archive of files under `folder`, made with the system's zip.
    QString makeArchive(const QString &name, const QString &folder, const QStringList &files,
                        const QString &password = kPassword, const QStringList &extra = {}) const
    {
        // The zip tool runs in folder, so each entry keeps the relative path given in files, for
        // example 1/Personel.mdb.
        const QString archive = program.root(QStringLiteral("arsiv/") + name);
        QStringList args{QStringLiteral("-q"), QStringLiteral("-P"), password};
        args << extra << archive << files;
        // A failed zip run returns an empty path, and every caller checks for that with QVERIFY.
        if (testing::runProgram(QStringLiteral("zip"), args, folder) != 0)
            return QString();
        return archive;
    }
    QString institutionsArchive(const QString &name = QStringLiteral("P20261211.zip"),
                                const QString &password = kPassword) const
    {
        // The entries are taken from the application's data folder, so they carry no data/ prefix;
        // the restore must put them back under data/.
        return makeArchive(name, program.app("data"), {"1/Personel.mdb", "2/Personel.mdb"}, password);
    }

    transfer::ZipOutcome restore(const QString &archive)
    {
        // Both the configured password and the default one are passed, so the restore can try each
        // of them on the archive.
        return transfer::restoreBackup(zip, archive, env.appDir(), transfer::backupPassword(),
                                       transfer::defaultBackupPassword());
    }
    // What the staging folder holds after a restore.
    QStringList leftovers() const
    {
        // Hidden entries are listed too, so a leftover dot file still fails the empty-list checks.
        return QDir(program.app("tmpydk")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

// A scratch folder of files to archive.
QString scratch(const Restore &r, const QString &relative, const QByteArray &content)
{
    // The content is written under kaynak/relative, and the kaynak folder is returned so
    // makeArchive stores the entry under exactly the relative name.
    const QString path = r.program.root(QStringLiteral("kaynak/") + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return r.program.root(QStringLiteral("kaynak"));
}

} // namespace

class TestRestore : public QObject {
    Q_OBJECT
private slots:
    // The first letter of the archive name, in either case, picks the target: P archives restore
    // into data/, and an i archive restores at the application folder's root, as the restored
    // lists below show.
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
        // Taken before the changes, this is what the restored files must match.
        const QMap<QString, QByteArray> before = r.program.snapshot();

        // The data changes after the backup.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        QFile::remove(r.program.app("data/2/Personel.mdb"));
        r.program.write("Kurum.ini", "[KURUMLAR]\n9=Yeni\n");
        QFile::remove(r.program.app("Fotolar/ayarlar.ini"));
        platform::db::Database(r.program.app("sabit.mdb"))
            .execute(QStringLiteral("INSERT INTO kullanicilar (KullaniciAdi) VALUES ('Sonra')"));
        // This snapshot is what the files outside the archive must still match after the restore.
        const QMap<QString, QByteArray> changed = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        const QMap<QString, QByteArray> after = r.program.snapshot();
        const QStringList restored = institutions
            ? QStringList{"data/1/Personel.mdb", "data/2/Personel.mdb"}
            : QStringList{"Kurum.ini", "sabit.mdb", "Fotolar/ayarlar.ini"};
        for (const QString &file : restored)
            QCOMPARE(after.value(file), before.value(file));
        // Files the archive does not hold keep their changes.
        const QStringList untouched = institutions ? QStringList{"Kurum.ini"} : QStringList{"data/1/Personel.mdb"};
        for (const QString &file : untouched)
            QCOMPARE(after.value(file), changed.value(file));
        QCOMPARE(r.leftovers(), QStringList());
    }

    // Archives made before the password became a setting open with the
    // default password.
    void olderArchiveOpensWithTheDefaultPassword()
    {
        Restore r;
        const QString archive = r.institutionsArchive();
        const QByteArray original = testing::fileContent(r.program.app("data/1/Personel.mdb"));
        // A new password in the settings file would not open this archive, so the restore succeeds
        // only by falling back to the default password.
        r.program.write(QStringLiteral("personel.ini"), "[YEDEK]\nSIFRE=Yeni-Sifre\n");
        // The database is changed after archiving, so an equal file afterwards proves it was
        // restored and not left alone.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(testing::fileContent(r.program.app("data/1/Personel.mdb")), original);
    }

    // Each refusal leaves every file of the program as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated archive") << "dosya bozuk";
        QTest::newRow("unknown password") << "şifresi farklı";
        QTest::newRow("damaged database") << "veritabanı bozuk";
        QTest::newRow("Access database") << "1/Personel.mdb dosyası eski programın veritabanı olarak okunamadı";
        QTest::newRow("entry climbing out") << "dışına çıkan";
        QTest::newRow("link entry") << "bağlantı";
        QTest::newRow("database held busy") << "kullanılıyor";
        QTest::newRow("second file cannot be put in place") << "yerine konamadı";
    }
    // Each data row builds its own faulty archive or blocking condition, then checks the same
    // outcome: failure, a message with the reason and the archive path, an unchanged snapshot, an
    // empty staging folder and no file escaping to the root.
    void refusals()
    {
        QFETCH(QString, reason);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Restore r;
        QString archive;
        // These two are declared outside the branches so the busy transaction lasts through the
        // restore call and is released only after it.
        std::unique_ptr<platform::db::Database> holder;
        std::unique_ptr<platform::db::Transaction> busy;
        if (tag == "truncated archive") {
            archive = r.institutionsArchive();
            QFile f(archive);
            // Cutting the archive to half its size damages it.
            QVERIFY(f.resize(f.size() / 2));
        } else if (tag == "unknown password") {
            archive = r.institutionsArchive(QStringLiteral("P20261211.zip"), QStringLiteral("baska"));
        } else if (tag == "damaged database") {
            QByteArray db = testing::fileContent(r.program.app("MDQ/personel.mdq"));
            // The first 4096 bytes are kept and every byte after them is overwritten, so the file
            // keeps its start but its contents are damaged.
            for (qsizetype at = 4096; at < db.size(); ++at)
                db[at] = char(0xA5);
            archive = r.makeArchive("P20261211.zip", scratch(r, "1/Personel.mdb", db), {"1/Personel.mdb"});
        } else if (tag == "Access database") {
            // Twenty header bytes followed by 4096 zero bytes make a file the restore must refuse
            // with the message that names 1/Personel.mdb.
            QByteArray db("\x00\x01\x00\x00Standard Jet DB\x00", 20);
            db.append(4096, '\0');
            archive = r.makeArchive("P20261211.zip", scratch(r, "1/Personel.mdb", db), {"1/Personel.mdb"});
        } else if (tag == "entry climbing out") {
            const QString made = r.makeArchive("i20261211.zip", scratch(r, "ZQ/evil.ini", "[X]\n"), {"ZQ/evil.ini"});
            QByteArray bytes = testing::fileContent(made);
            // Both copies of the name must be replaced, or the archive's headers would disagree.
            QVERIFY(bytes.count("ZQ/evil.ini") == 2); // local header and central directory
            // Both names are 11 bytes long, so the replacement moves no offset inside the archive.
            bytes.replace("ZQ/evil.ini", "../evil.ini");
            QFile f(made);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            archive = made;
        } else if (tag == "link entry") {
            const QString folder = scratch(r, "Kurum.ini", "[KURUMLAR]\n");
            QVERIFY(QFile::link(QStringLiteral("/etc"), folder + QStringLiteral("/Fotolar")));
            // With --symlinks, zip stores the Fotolar link itself as an entry instead of the
            // folder it points to.
            archive = r.makeArchive("i20261211.zip", folder, {"Kurum.ini", "Fotolar"}, kPassword,
                                    {QStringLiteral("--symlinks")});
            // This confirms the link really became an entry, so the refusal tested is the link
            // check and not a missing file.
            QVERIFY(testing::archiveEntries(archive).contains("Fotolar"));
        } else if (tag == "database held busy") {
            archive = r.institutionsArchive();
            holder = std::make_unique<platform::db::Database>(r.program.app("data/2/Personel.mdb"));
            busy = std::make_unique<platform::db::Transaction>(*holder, true);
        } else if (tag == "second file cannot be put in place") {
            // The first database is in place when the second one fails: it goes back.
            archive = r.institutionsArchive();
            // With a plain file where the data/2 folder was, the second database has nowhere to
            // go.
            QVERIFY(QDir(r.program.app("data/2")).removeRecursively());
            r.program.write("data/2", "klasör yerine dosya");
        }
        QVERIFY(!archive.isEmpty());
        // This change happens after archiving, so a restore that wrongly went ahead would alter
        // the snapshot.
        r.program.touchDatabase("data/1/Personel.mdb", "Sonra");
        const QMap<QString, QByteArray> before = r.program.snapshot();

        const transfer::ZipOutcome out = r.restore(archive);
        // The lock is released before the snapshot is taken, after the restore has run against it.
        busy.reset();
        holder.reset();
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(reason), qPrintable(out.message));
        QVERIFY(out.message.contains(archive));
        QCOMPARE(r.program.snapshot(), before);
        QCOMPARE(r.leftovers(), QStringList());
        // This check matters for the entry whose ../ name would climb out of the folder.
        QVERIFY(!QFile::exists(r.program.root("evil.ini")));
    }
};

PERSONEL_TEST(TestRestore);
#include "tst_restore.moc"
