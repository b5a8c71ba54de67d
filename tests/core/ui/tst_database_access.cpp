/*
 * Tests how the program finds, makes, checks, repairs and compacts its database files. OpenDataDb
 * opens a file by kind: 1 is the institution's personel file under data/<number>, 2 sabit, 3 user
 * and 4 IL. The tests also cover DataKontrolEt, CompactDb with the copy it leaves at path + "x",
 * CheckSharedDatabases at start, the user card lock and the Kurum.ini sibling folders. Each test
 * makes a TestEnv, whose responder records every box and answers it from a queue, then a
 * DataReset; most also install the MDQ templates. OtherCopy threads hold their own connections,
 * semaphores order their steps, and WaitWatch looks in on busy waits from the main thread.
 */
#include "db_files.h"
#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/login_state.h"
#include "core/model/startup_values.h"
#include "core/ui/error_box.h"

#include "platform/db/database.h"
#include "platform/fs/files.h"
#include "platform/ui/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

using namespace platform::ui;

namespace {

using testing::bytesOf;
using testing::damagePage;

// The program's values for one test: its program folder, no institution.
struct DataReset {
    // Clears startup and data values before pointing AppDir at this test's folder, so no
    // institution number or path carries over from an earlier test.
    explicit DataReset(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
    }
    // Resets in reverse order, so nothing a test sets reaches the next one.
    ~DataReset()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
};

// Writes `file` (relative to the program folder) as a damaged database of
// the template's kind: "garbage page" (of `table`, or an index), "zero bytes", "not a
// database", or "no tables" (what a compaction of a zero-byte file left).
QString writeDamaged(const testing::TestEnv &env, const QString &file, const QString &templ, const QString &table,
                     const QString &kind)
{
    const QString path = env.appDir() + '/' + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    // Copies the template, then gives the owner write access so that damagePage can change a page
    // of the named table or index in the copy.
    if (kind == "garbage page") {
        QFile::copy(env.appDir() + "/MDQ/" + templ, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        damagePage(path, table);
    } else if (kind == "zero bytes") {
        env.writeFile("app/" + file, QByteArray());
    } else if (kind == "not a database") {
        // Sixteen bytes repeated 512 times make an 8192-byte file that does not open as a
        // database.
        env.writeFile("app/" + file, QByteArray("Standard Jet DB ").repeated(512));
    } else {
        // Creating and then dropping a table on an empty file leaves a database that opens but
        // holds no tables.
        env.writeFile("app/" + file, QByteArray());
        core::Database db(path);
        db.execute("CREATE TABLE t (a)");
        db.execute("DROP TABLE t");
    }
    return path;
}

// The wait for another copy's lock, for one test.
struct BusyTimeout {
    // Sets the wait for another connection's lock for one scope; the destructor restores
    // kDefaultBusyTimeoutMs so a short wait does not carry into later tests.
    explicit BusyTimeout(int ms) { platform::db::setBusyTimeout(ms); }
    ~BusyTimeout() { platform::db::setBusyTimeout(platform::db::kDefaultBusyTimeoutMs); }
};

// Adds `also` to what happens when a statement starts or stops waiting.
struct WaitWatch {
    // Calls the earlier hook before `also`, so a hook already installed (such as the one from
    // installBusyPointerForWaits) keeps running; the destructor puts the earlier hook back.
    explicit WaitWatch(std::function<void(bool)> also) : m_before(platform::db::busyWaitHook())
    {
        platform::db::setBusyWaitHook([before = m_before, also = std::move(also)](bool waiting) {
            if (before)
                before(waiting);
            also(waiting);
        });
    }
    ~WaitWatch() { platform::db::setBusyWaitHook(m_before); }
    // The hook in place at construction: called first on each wait and restored on destruction.
    platform::db::BusyWaitHook m_before;
};

// The wait hook fires on every waiting thread, OtherCopy threads included; the watchers use this
// to act only on the main thread's waits.
bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Another copy of the program: its own connection on its own thread. It is
// told to finish, and waited for, however the test ends; join() is true when
// its work ran to its end.
class OtherCopy {
public:
    // A platform::Error from `work` is caught on the thread, which leaves m_done false, so join()
    // returns false instead of the exception leaving the thread.
    explicit OtherCopy(std::function<void(QSemaphore &finish)> work)
        : m_thread(QThread::create([this, work = std::move(work)] {
              try {
                  work(m_finish);
                  m_done = true;
              } catch (const platform::Error &) {
              }
          }))
    {
    }
    // Joining here releases the finish semaphore, so work blocked in finish.acquire() can end
    // before the QThread is destroyed.
    ~OtherCopy() { join(); }
    void start() { m_thread->start(); }
    QThread *thread() const { return m_thread.get(); }
    // Each call adds one permit to m_finish. A later call, after one made from a wait hook, leaves
    // an unused permit and returns the same result. True only when the thread ends within 30
    // seconds and its work returned normally.
    bool join()
    {
        m_finish.release();
        return m_thread->wait(30000) && m_done;
    }

private:
    // Starts with no permits: work that calls finish.acquire() blocks until join() is called.
    QSemaphore m_finish;
    // Atomic because the worker thread writes it and join() reads it on the main thread.
    std::atomic<bool> m_done{false};
    std::unique_ptr<QThread> m_thread;
};

// Lists the rows of kullanicilar in UserID order as machine=UsingPersonel, taking the machine from
// the lock key in UserID; for example, "DDDDDDDDDDDD=8". The tests use it to see whose save
// reached the file.
QStringList userRows(const QString &path)
{
    core::Database db(path);
    core::Recordset rs = db.openSnapshot("SELECT UserID, UsingPersonel FROM kullanicilar ORDER BY UserID");
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << core::parseLockKey(rs.text("UserID")).machine + '=' + rs.text("UsingPersonel");
    return out;
}

// The tail that every damaged-file message adds after the file's path.
const QString kDamaged = QStringLiteral(" bozuk veya bir veritabanı değil.");
} // namespace

class TestDatabaseAccess : public QObject {
    Q_OBJECT
private slots:
    // Kinds 2, 3 and 4, each with the file its template is copied to and a table that file must
    // hold.
    void firstStartMakesFilesFromTemplates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("sabit") << 2 << "sabit.mdb" << "kullanicilar";
        QTest::newRow("user") << 3 << "user.mdb" << "kullanicilar";
        QTest::newRow("IL") << 4 << "IL.mdb" << "IllerIlceler";
    }
    // The first open copies the template byte for byte and shows no box; kind 7 has no file and
    // opens nothing.
    void firstStartMakesFilesFromTemplates()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, table);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::Database db = core::OpenDataDb(kind);
        QVERIFY(db.isOpen());
        QVERIFY(db.hasTable(table));
        db.close();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(bytesOf(env.appDir() + '/' + file), bytesOf(env.appDir() + "/MDQ/" + core::templateName(kind)));
        QVERIFY(!core::OpenDataDb(7).isOpen()); // no such kind
    }

    // Grouping the IL file by plate and name gives 81 provinces; the first and last by plate are
    // checked, and one province has 39 rows.
    void provincesInPlateOrder()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::Database db = core::OpenDataDb(core::dbIl);
        core::Recordset rs = db.openSnapshot("SELECT IlAdi FROM IllerIlceler GROUP BY IlPlaka, IlAdi ORDER BY IlPlaka");
        QCOMPARE(rs.recordCount(), 81);
        QCOMPARE(rs.text("IlAdi"), QStringLiteral("ADANA"));
        rs.moveLast();
        QCOMPARE(rs.text("IlAdi"), QStringLiteral("DÜZCE"));
        QCOMPARE(db.scalar("SELECT count(*) FROM IllerIlceler WHERE IlAdi=?", {QStringLiteral("İSTANBUL")}).toInt(), 39);
    }

    // With no MDQ folder, the first open shows one critical box, ends the program and makes no
    // file.
    void withoutTemplatesTheProgramEnds()
    {
        testing::TestEnv env;
        DataReset reset(env);
        QVERIFY(!core::OpenDataDb(core::dbSabit).isOpen());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Program kurulum MDQ dosyaları bulunamadı. Lütfen Korvan bilgisayarı arayınız."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QVERIFY(env.ended());
        QVERIFY(!QFile::exists(env.appDir() + "/sabit.mdb"));
    }

    // A file whose name differs only in letter case is opened where it lies; no lowercase file is
    // made from the template.
    void existingFileIsFoundInAnySpelling()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        QFile::copy(env.appDir() + "/MDQ/sabit.mdq", env.appDir() + "/SABIT.MDB");
        QVERIFY(core::OpenDataDb(core::dbSabit).isOpen());
        QVERIFY(!QFile::exists(env.appDir() + "/sabit.mdb"));
    }

    // The institution's file is made under data/<AktifKurumNo>, with one notice naming the number.
    // The new file's Firma table gives firmaID 1.
    void institutionFileMadeOnFirstUse()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 3;
        core::Database db = core::OpenDataDb(core::dbPersonel);
        QVERIFY(db.isOpen());
        QCOMPARE(db.scalar("SELECT firmaID FROM Firma").toInt(), 1);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("3. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QCOMPARE(env.responder.last().title, QStringLiteral("KORVAN VURIDAVURU"));
        QVERIFY(QFile::exists(env.appDir() + "/data/3/personel.mdb"));
    }

    // The second argument picks institution 5 over the active one: data/5 gets its file and no
    // data/1 folder is made.
    void givenInstitutionIsRepairedNotTheActiveOne()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 1;
        QVERIFY(core::OpenDataDb(core::dbPersonel, 5).isOpen());
        QVERIFY(QFile::exists(env.appDir() + "/data/5/personel.mdb"));
        QVERIFY(!QDir(env.appDir() + "/data/1").exists());
        QVERIFY(!env.ended());
    }

    // The institution folder exists without its file, so DataKontrolEt makes the file and tells of
    // it; the later OpenDataDb finds the file and adds no box.
    void missingDatabaseInExistingFolder()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        QDir().mkpath(env.appDir() + "/data/2");
        core::data().AktifKurumNo = 2;
        // Announced whatever the flag.
        core::DataKontrolEt(QStringLiteral("H"));
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 env.appDir() + QStringLiteral("/data/2/personel.mdb dosyanız bulunamadı. Yeni data oluşturulacaktır."));
        QVERIFY(core::OpenDataDb(core::dbPersonel).isOpen());
        QCOMPARE(env.responder.messages.size(), 1);
    }

    // A program folder without templates makes its files from the ones
    // shipped beside the program; its own templates come first.
    void templatesShippedWithTheProgramServeAnEmptyFolder()
    {
        testing::TestEnv env;
        DataReset reset(env);
        // Points the executable folder at the test binaries, whose MDQ folder the program folder
        // falls back to.
        platform::fs::setExecutableDir(testing::TestEnv::binDir());
        const QString shipped = testing::TestEnv::binDir() + "/MDQ/";
        QVERIFY(core::OpenDataDb(core::dbSabit).isOpen());
        core::data().AktifKurumNo = 3;
        core::DataKontrolEt("H");
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!env.ended());
        QCOMPARE(bytesOf(env.appDir() + "/sabit.mdb"), bytesOf(shipped + "sabit.mdq"));
        QCOMPARE(bytesOf(env.appDir() + "/data/3/personel.mdb"), bytesOf(shipped + "personel.mdq"));

        // The program folder's own user template gets an extra table, so its bytes differ from the
        // shipped one; user.mdb matching it shows the program folder's templates are used first.
        env.installTemplates();
        const QString own = env.appDir() + "/MDQ/user.mdq";
        core::Database(own).execute("CREATE TABLE Ayirt (a)");
        QVERIFY(core::OpenDataDb(core::dbUser).isOpen());
        QCOMPARE(bytesOf(env.appDir() + "/user.mdb"), bytesOf(own));
    }

    // DataKontrolEt with no argument and no institution number makes no data folder; with "H" and
    // institution 4, it makes the file and shows no box.
    void silentRepairAndNoInstitution()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::DataKontrolEt(); // no institution: nothing
        QVERIFY(!QDir(env.appDir() + "/data").exists());
        core::data().AktifKurumNo = 4;
        core::DataKontrolEt(QStringLiteral("H"));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(QFile::exists(env.appDir() + "/data/4/personel.mdb"));
    }

    // The MDQ folder is there but empty, so the personel file cannot be made. Three boxes follow,
    // each answered by a queued vbOK: the second is the error box naming DataKontrolEt and the
    // last says the program ends. The institution folder is made before the copy fails.
    void missingTemplateEndsTheProgram()
    {
        testing::TestEnv env;
        DataReset reset(env);
        QDir().mkpath(env.appDir() + "/MDQ"); // the folder without its files
        core::data().AktifKurumNo = 6;
        env.responder.answers << vbOK << vbOK << vbOK;
        QVERIFY(!core::OpenDataDb(core::dbPersonel).isOpen());
        QCOMPARE(env.responder.messages.size(), 3);
        QCOMPARE(env.responder.messages.at(1).title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.messages.at(1).text.contains(QStringLiteral("DataKontrolEt")));
        QVERIFY(env.responder.last().text.startsWith(QStringLiteral("Data yaratmada sorunla karşılaşıldı. Program "
                                                                     "sonlandırılacaktır.\r\n\r\nLütfen sistem")));
        QVERIFY(env.ended());
        QVERIFY(QDir(env.appDir() + "/data/6").exists());
    }

    // A file of plain text does not open: the error box shows the opening's context, one queued
    // vbOK answers it, and the program keeps running.
    void damagedFileGoesToTheErrorBox()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.writeFile("app/user.mdb", QByteArray("bozuk dosya ").repeated(200));
        env.responder.answers << vbOK;
        QVERIFY(!core::OpenDataDb(core::dbUser).isOpen());
        QCOMPARE(env.responder.last().title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("Data açılışında...")));
        QVERIFY(!env.ended());
    }

    // A compaction leaves path + "x" and shows nothing. While another connection holds an open
    // write, CompactDb refuses with one box, and after that write commits, both rows are there.
    void compactLeavesTheCopyAndRefusesWhenBusy()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::Database db = core::OpenDataDb(core::dbUser);
        db.execute("INSERT INTO kullanicilar (UserID) VALUES ('A')");
        db.close();
        const QString path = env.appDir() + "/user.mdb";
        core::CompactDb(path);
        QVERIFY(QFile::exists(path + "x"));
        QVERIFY(env.responder.messages.isEmpty());

        core::Database writer(path);
        writer.begin();
        writer.execute("INSERT INTO kullanicilar (UserID) VALUES ('B')");
        core::CompactDb(path);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Database başka bir bölümde kullanılıyor.\r\nProgram Compact "
                                                            "işlemini şu an için yapamıyor.\r\n\r\nData: ")
                                                 + path);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        writer.commit();
        writer.close();
        QCOMPARE(core::Database(path).scalar("SELECT count(*) FROM kullanicilar").toInt(), 2);
    }

    void damagedFileIsNotCompactedAndItsCopyKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage page") << "garbage page";
        QTest::newRow("zero bytes") << "zero bytes";
        QTest::newRow("not a database") << "not a database";
    }
    // Makes a sound institution file, compacts it to get a known copy, then damages the file.
    // ExitProgram must warn once and leave both the copy and the damaged file byte for byte as
    // they were.
    void damagedFileIsNotCompactedAndItsCopyKept()
    {
        QFETCH(QString, kind);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 1;
        core::DataKontrolEt("H");
        const QString path = env.appDir() + "/data/1/personel.mdb";
        core::CompactDb(path); // the last good copy
        const QByteArray good = bytesOf(path + "x");
        QVERIFY(!good.isEmpty());
        writeDamaged(env, "data/1/personel.mdb", "personel.mdq", "Firma", kind);
        const QByteArray damaged = bytesOf(path);
        core::ExitProgram(); // compacts the institution's file and user.mdb
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 path + kDamaged + "\r\nProgram Compact işlemini yapmadı, datanın son yedeği olduğu gibi korunuyor."
                                   "\r\n\r\nYedek: " + path + "x");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QCOMPARE(bytesOf(path + "x"), good);
        QCOMPARE(bytesOf(path), damaged);
        QVERIFY(QFile::exists(env.appDir() + "/user.mdbx")); // the sound file was compacted
        QVERIFY(env.ended());
    }

    void openingRefusesAnEmptyOrForeignFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::newRow("institution, zero bytes") << 1 << "data/1/personel.mdb" << "zero bytes";
        QTest::newRow("institution, not a database") << 1 << "data/1/personel.mdb" << "not a database";
        QTest::newRow("user, zero bytes") << 3 << "user.mdb" << "zero bytes";
        QTest::newRow("sabit, no tables") << 2 << "sabit.mdb" << "no tables";
    }
    // Each damage makes the open fail with exactly one box and no file made from the template. The
    // institution's file gets a plain box; the shared files get the error box with
    // ErrUnrecognizedFormat. The file's bytes stay unchanged.
    void openingRefusesAnEmptyOrForeignFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, damage);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 1;
        // The template and table are only read for "garbage page", which no row here uses, so they
        // are left empty.
        const QString path = writeDamaged(env, file, QString(), QString(), damage);
        const QByteArray before = bytesOf(path);
        QVERIFY(!core::OpenDataDb(kind).isOpen());
        QCOMPARE(env.responder.messages.size(), 1); // no "made anew" message
        // The institution's file is named as its choice names it.
        if (kind == core::dbPersonel) {
            QCOMPARE(env.responder.last().text, path + kDamaged + "\r\n\r\nLütfen sistem yöneticisi ile görüşünüz.");
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        } else {
            QCOMPARE(env.responder.last().text,
                     core::errorBoxText(platform::db::ErrUnrecognizedFormat, path + kDamaged, "Data açılışında..."));
        }
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!env.ended());
    }

    // A damaged page gives ErrDatabaseDamaged, and an empty or foreign file gives
    // ErrUnrecognizedFormat. The IL template, a sound database without kullanicilar, gives
    // ErrTableNotFound with the table's name added.
    void damagedUserFileIsReportedByTheCardLock_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("more");
        QTest::newRow("garbage page") << "garbage page" << int(platform::ErrDatabaseDamaged) << "";
        QTest::newRow("zero bytes") << "zero bytes" << int(platform::db::ErrUnrecognizedFormat) << "";
        QTest::newRow("not a database") << "not a database" << int(platform::db::ErrUnrecognizedFormat) << "";
        QTest::newRow("another database") << "IL.mdq" << int(platform::ErrTableNotFound)
                                          << "\r\nTablo bulunamadı: kullanicilar";
    }
    void damagedUserFileIsReportedByTheCardLock()
    {
        QFETCH(QString, damage);
        QFETCH(int, number);
        QFETCH(QString, more);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        const QString path = env.appDir() + "/user.mdb";
        // A name ending in .mdq puts that template in place of user.mdb; other damage goes to the
        // kullanicilar_UsingPersonel index.
        if (damage.endsWith(".mdq"))
            QFile::copy(env.appDir() + "/MDQ/" + damage, path);
        else
            writeDamaged(env, "user.mdb", "user.mdq", "kullanicilar_UsingPersonel", damage); // the index it reads
        QVERIFY(core::KullaniciKontrol(7)); // a lock that cannot be read counts as held
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, core::errorBoxText(number, path + kDamaged + more, "KullaniciKontrol"));
        // Saving the lock after the failed check returns Okunamadi and shows a second box, so each
        // failing access reports on its own.
        QCOMPARE(core::KullaniciKontrolKaydet(7), core::KartKilidi::Okunamadi);
        QCOMPARE(env.responder.messages.size(), 2);
    }

    // A missing database whose compaction copy is there: the user chooses
    // between the copy and a new, empty file. The copy stays as it was: in
    // place for "Evet", under a name that the next compaction does not write
    // over for "Hayır".
    void missingFileWithItsCopyIsOffered_data()
    {
        // Kinds 1, 2 and 3, each with both answers; addRow puts the file name into the row's name.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        for (const auto &[kind, file] : {std::pair{1, "data/2/personel.mdb"}, std::pair{2, "sabit.mdb"},
                                         std::pair{3, "user.mdb"}}) {
            QTest::addRow("%s, Evet", file) << kind << QString(file) << int(vbYes);
            QTest::addRow("%s, Hayır", file) << kind << QString(file) << int(vbNo);
        }
    }
    void missingFileWithItsCopyIsOffered()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(int, answer);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 2;
        core::DataKontrolEt("H");
        const QString path = env.appDir() + '/' + file;
        // Indexed by kind, so entry 0 is never used. Each statement gives the file rows the
        // template lacks, so the copy's bytes differ from the template's.
        const char *own[] = {"", "INSERT INTO PersonelBilgi (Per_Ad) VALUES ('Ayirt')",
                             "INSERT INTO kullanicilar (KullaniciAdi) VALUES ('Ayirt')",
                             "INSERT INTO kullanicilar (UserName) VALUES ('Ayirt')"};
        core::Database(core::OpenDataDb(kind)).execute(own[kind]); // data of its own
        // Leaves the copy where a compaction puts it, with no file at path.
        QVERIFY(QFile::rename(path, path + "x"));
        const QByteArray copy = bytesOf(path + "x");
        const QByteArray templ = bytesOf(env.appDir() + "/MDQ/" + core::templateName(kind));
        // For the shared kinds, openDatabase throws ErrBackupInstead instead of making the file
        // from the template. The institution kind is not checked here.
        if (kind != core::dbPersonel) {
            // Never made from the template unasked.
            try {
                core::openDatabase(kind);
                QFAIL("opened");
            } catch (const platform::Error &e) {
                QCOMPARE(e.number(), core::ErrBackupInstead);
            }
            QVERIFY(!QFile::exists(path));
        }
        // With path.eski already taken by a hand-kept file, the name offered for keeping the copy
        // is path.eski2.
        env.writeFile("app/" + file + ".eski", "an older copy kept by hand");
        const QString kept = path + ".eski2";
        env.responder.answers << answer;
        QVERIFY(core::OpenDataDb(kind).isOpen());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 path + " dosyanız bulunamadı.\r\nDatanın son yedeği duruyor: " + path
                     + "x\r\n\r\nYedek yerine konulsun mu?\r\n\r\nEvet: yedek yerine konulur.\r\nHayır: yeni, boş "
                       "data oluşturulacaktır; yedek " + kept + " adıyla saklanır.");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().buttons(), int(vbYesNo));
        // Evet puts the copy in place, and Hayır makes the file from the template.
        QCOMPARE(bytesOf(path), answer == vbYes ? copy : templ);
        // After Hayır, the compaction writes path + "x" but must leave the kept .eski2 and the
        // hand-kept .eski as they were.
        core::CompactDb(path); // as every exit does
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(bytesOf(answer == vbYes ? path + "x" : kept), copy);
        QCOMPARE(bytesOf(path + ".eski"), QByteArray("an older copy kept by hand"));
        QCOMPARE(QFile::exists(kept), answer != vbYes);
        QVERIFY(!env.ended());
    }

    // At start the shared files are offered back before anyone logs in.
    void startUpOffersTheCopyOfAMissingSharedFile()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::OpenDataDb(core::dbUser).close();
        const QString path = env.appDir() + "/user.mdb";
        core::CompactDb(path);
        QVERIFY(QFile::remove(path));
        env.responder.answers << vbYes;
        // Returns true once the copy is back in place. One box is shown for user.mdb, and
        // sabit.mdb, with neither file nor copy, is left alone.
        QVERIFY(core::CheckSharedDatabases());
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.startsWith(path + " dosyanız bulunamadı."));
        QCOMPARE(bytesOf(path), bytesOf(path + "x"));
        QVERIFY(!QFile::exists(env.appDir() + "/sabit.mdb")); // no copy: made on first use, silently
    }

    // A shared file of another shape (a foreign database, one without a
    // table or a column of the program) is named once at start, in the
    // program's words, before anyone logs in with it.
    void startUpNamesASharedFileOfAnotherShape_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("lacks");
        // Only the start of the list is checked, since the foreign file holds none of sabit's
        // tables.
        QTest::newRow("sabit, foreign database")
            << "sabit.mdb" << "foreign" << "eksik tablolar: ";
        QTest::newRow("sabit, without its law parameters")
            << "sabit.mdb" << "DROP TABLE KanunParametreleri" << "eksik tablolar: KanunParametreleri.";
        QTest::newRow("sabit, users without passwords")
            << "sabit.mdb" << "ALTER TABLE kullanicilar DROP COLUMN Pass" << "eksik sütunlar: kullanicilar.Pass.";
        QTest::newRow("user, foreign database")
            << "user.mdb" << "foreign" << "eksik tablolar: kullanicilar; programın tanımadığı tablolar: Musteri.";
    }
    // A shape the program does not know makes CheckSharedDatabases return false, show one box
    // naming what is missing (and, for user, the unknown tables) and end the program. "foreign"
    // replaces the file with a database holding only Musteri.
    void startUpNamesASharedFileOfAnotherShape()
    {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, lacks);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::OpenDataDb(core::dbSabit).close();
        core::OpenDataDb(core::dbUser).close();
        const QString path = env.appDir() + '/' + file;
        if (change == "foreign") {
            QFile::remove(path);
            env.writeFile("app/" + file, QByteArray());
            core::Database(path).execute("CREATE TABLE Musteri (Ad TEXT)");
        } else {
            core::Database(path).execute(change);
        }
        QVERIFY(!core::CheckSharedDatabases());
        QCOMPARE(env.responder.messages.size(), 1);
        const QString text = env.responder.last().text;
        QVERIFY2(text.startsWith(path + " bu programın veritabanına uymuyor; " + lacks), qPrintable(text));
        QVERIFY(text.endsWith(" Program sonlandırılacaktır.\r\n\r\nLütfen sistem yöneticisi ile görüşünüz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(env.ended());
    }

    // While the start waits for a shared file that another copy holds, a
    // note names the file; it goes when the wait is over.
    void startUpSaysWhichFileItWaitsFor()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        // Installs the program's wait hook, which the WaitWatch below calls before its own
        // function.
        core::installBusyPointerForWaits();
        core::OpenDataDb(core::dbSabit).close();
        core::OpenDataDb(core::dbUser).close();
        const QString path = env.appDir() + "/user.mdb";
        QSemaphore locked;
        OtherCopy other([&](QSemaphore &finish) {
            core::Database db(path);
            // Held until join(), so the start's check of user.mdb has to wait for this copy.
            db.execute("BEGIN EXCLUSIVE");
            locked.release();
            finish.acquire();
            db.rollback();
        });
        other.start();
        QVERIFY(locked.tryAcquire(1, 10000));
        QString noteWhileWaiting;
        {
            // On each wait of the main thread, gathers the text of every visible top-level label,
            // then lets the other copy roll back, so the wait ends on its own.
            WaitWatch watch([&](bool waiting) {
                if (!waiting || !onMainThread())
                    return;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *note = qobject_cast<QLabel *>(w); note && note->isVisible())
                        noteWhileWaiting += note->text();
                other.join(); // the other copy lets go while this one waits
            });
            QVERIFY(core::CheckSharedDatabases());
        }
        QVERIFY(other.join());
        QCOMPARE(noteWhileWaiting, path + " başka bir kullanıcı tarafından kullanılıyor.\nSerbest kalması bekleniyor, "
                                          "lütfen bekleyiniz...");
        // Once the wait is over, no top-level label may still be visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QLabel *>(w) || !w->isVisible(), "the note stays after the wait");
        QVERIFY(env.responder.messages.isEmpty());
        // Clears the hook that installBusyPointerForWaits left, so later tests start with none.
        platform::db::setBusyWaitHook({});
    }

    void startUpRefusesADamagedSharedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("withCopy");
        QTest::newRow("sabit, garbage page") << "sabit.mdb" << "garbage page" << true;
        QTest::newRow("user, garbage page") << "user.mdb" << "garbage page" << false;
        QTest::newRow("user, zero bytes") << "user.mdb" << "zero bytes" << true;
        QTest::newRow("user, not a database") << "user.mdb" << "not a database" << false;
    }
    // First, missing and then sound shared files pass the start without a box. Then one damaged
    // file makes it return false, show a critical box naming the file, plus its copy when path +
    // "x" exists, and end the program.
    void startUpRefusesADamagedSharedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(bool, withCopy);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        QVERIFY(core::CheckSharedDatabases()); // missing files are made on first use
        core::OpenDataDb(core::dbSabit).close();
        core::OpenDataDb(core::dbUser).close();
        QVERIFY(core::CheckSharedDatabases());
        QVERIFY(env.responder.messages.isEmpty());

        const QString path = writeDamaged(env, file, file == "user.mdb" ? "user.mdq" : "sabit.mdq", "kullanicilar", damage);
        // The template serves as the copy; the message names any file found at path + "x".
        if (withCopy)
            QFile::copy(env.appDir() + "/MDQ/" + file.chopped(3) + "mdq", path + "x");
        QVERIFY(!core::CheckSharedDatabases());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, path + kDamaged + " Program sonlandırılacaktır.\r\n\r\n"
                                                + (withCopy ? "Son yedeği: " + path + "x\r\n" : QString())
                                                + "Lütfen sistem yöneticisi ile görüşünüz.");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QVERIFY(env.ended());
    }

    void compactionBesideAWaitingWriterSaysInUse()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::OpenDataDb(core::dbUser).close();
        const QString path = env.appDir() + "/user.mdb";
        core::CompactDb(path);
        const QByteArray copy = bytesOf(path + "x");

        // One copy reads; another has written and waits for the reader to
        // finish, so no new reader may start.
        QSemaphore reading, writerWaiting;
        // Atomic because the hook reads it on the writer's thread while the main thread sets it.
        std::atomic<QThread *> writerThread{nullptr};
        // Releases writerWaiting once the writer blocks behind the reader; the compaction below
        // has to run at that moment.
        WaitWatch watch([&](bool waiting) {
            if (waiting && QThread::currentThread() == writerThread.load())
                writerWaiting.release();
        });
        OtherCopy writer([&](QSemaphore &) {
            core::Database db(path);
            db.begin();
            db.execute("INSERT INTO kullanicilar (UserID, UsingPersonel) VALUES ('DDDDDDDDDDDD', 8)");
            db.commit();
        });
        OtherCopy reader([&](QSemaphore &finish) {
            core::Database db(path);
            db.begin(false);
            db.scalar("SELECT count(*) FROM kullanicilar");
            reading.release();
            finish.acquire();
            db.rollback();
        });
        // Set before either copy starts, so the hook already knows the writer's thread when the
        // writer first waits.
        writerThread = writer.thread();
        reader.start();
        QVERIFY(reading.tryAcquire(1, 10000));
        writer.start();
        QVERIFY(writerWaiting.tryAcquire(1, 10000));

        // With a reader inside and a writer waiting, CompactDb must refuse with the in-use box and
        // leave the earlier copy as it was.
        core::CompactDb(path);
        // Joining the reader lets it roll back, which lets the writer commit; the file then holds
        // only the writer's row.
        QVERIFY(reader.join());
        QVERIFY(writer.join());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Database başka bir bölümde kullanılıyor.\r\nProgram Compact "
                                                            "işlemini şu an için yapamıyor.\r\n\r\nData: ")
                                                 + path);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(bytesOf(path + "x"), copy);
        QCOMPARE(userRows(path), QStringList{"DDDDDDDDDDDD=8"});
    }

    void saveWaitsForAnotherCopysWrite_data()
    {
        QTest::addColumn<bool>("releasedInTime");
        QTest::newRow("released while waiting") << true;
        QTest::newRow("held past the wait") << false;
    }
    // The save of user 7's lock waits for another copy's open write. Released in time: both rows
    // reach the file and no box shows. Held past a 300 ms wait: one exclamation box from
    // busyFileText, the program goes on, and only the other copy's row is there. Either way, the
    // busy pointer is on during the wait and off after it.
    void saveWaitsForAnotherCopysWrite()
    {
        QFETCH(bool, releasedInTime);
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        // Gives this copy the machine id AAAAAAAAAAAA, so its saved row reads "AAAAAAAAAAAA=7" in
        // userRows.
        env.setEnv("PERSONEL_MACHINE_ID", "AAAAAAAAAAAA");
        core::startup().MakineId = "AAAAAAAAAAAA";
        core::installBusyPointerForWaits();
        // The full wait when the other copy lets go, a short one when it does not.
        BusyTimeout wait(releasedInTime ? platform::db::kDefaultBusyTimeoutMs : 300);
        core::OpenDataDb(core::dbUser).close();
        const QString path = env.appDir() + "/user.mdb";

        QSemaphore locked;
        OtherCopy other([&](QSemaphore &finish) {
            core::Database db(path);
            db.begin();
            db.execute("INSERT INTO kullanicilar (UserID, UsingPersonel) VALUES ('DDDDDDDDDDDD', 8)");
            locked.release();
            finish.acquire();
            db.commit();
        });
        other.start();
        QVERIFY(locked.tryAcquire(1, 10000));
        bool pointerWhileWaiting = false;
        {
            // Records the pointer on the main thread's wait and, for the in-time row only, lets
            // the other copy commit while this one waits.
            WaitWatch watch([&](bool waiting) {
                if (!waiting || !onMainThread())
                    return;
                pointerWhileWaiting = platform::ui::isBusyCursor();
                if (releasedInTime)
                    other.join(); // the other copy commits while this one waits
            });
            core::KullaniciKaydet(7);
        }
        QVERIFY(other.join());

        QVERIFY(pointerWhileWaiting);
        QVERIFY(!platform::ui::isBusyCursor());
        if (releasedInTime) {
            QVERIFY(env.responder.messages.isEmpty());
            QCOMPARE(userRows(path), (QStringList{"AAAAAAAAAAAA=7", "DDDDDDDDDDDD=8"}));
        } else {
            // Said in plain words, naming the file; not the error box.
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, core::busyFileText(path));
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
            QCOMPARE(env.responder.last().icon(), Icon::Exclamation);
            QVERIFY(!env.ended());
            QCOMPARE(userRows(path), QStringList{"DDDDDDDDDDDD=8"});
        }
        platform::db::setBusyWaitHook({});
    }

    // A file that is gone but whose copy is still there: CompactDb deletes the copy and shows
    // nothing.
    void compactOfAMissingFileRemovesTheStaleCopy()
    {
        testing::TestEnv env;
        DataReset reset(env);
        const QString stale = env.writeFile("app/Data/0/personel.mdbx", "eski");
        core::CompactDb(env.appDir() + "/Data/0/personel.mdb");
        QVERIFY(!QFile::exists(stale));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Without Kurum.ini, both readers give empty results and ReadMerlaYol also clears MerlaKurum.
    // With the file, TOVRA's "YOL = /srv/tovra " reads as /srv/tovra with spaces trimmed, and
    // KURUM=07 goes into MerlaKurum.
    void siblingFolders()
    {
        testing::TestEnv env;
        DataReset reset(env);
        core::data().MerlaKurum = "eski";
        QVERIFY(!core::KurumIniExists());
        QCOMPARE(core::ReadMerlaYol(), QString());
        QCOMPARE(core::data().MerlaKurum, QString());
        env.writeFile("app/Kurum.ini", "[MERLA]\nYOL=/srv/merla\nKURUM=07\n[TOVRA]\nYOL = /srv/tovra \n");
        QVERIFY(core::KurumIniExists());
        QCOMPARE(core::ReadTovraYol(), QStringLiteral("/srv/tovra"));
        QCOMPARE(core::ReadMerlaYol(), QStringLiteral("/srv/merla"));
        QCOMPARE(core::data().MerlaKurum, QStringLiteral("07"));
    }

    // A folder the screens would not keep reads as none.
    void siblingFoldersTheScreensWouldNotKeep_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::newRow("relative") << "../..";
        QTest::newRow("climbing") << "/srv/../etc";
    }
    // A relative path or one climbing through ".." reads as empty for both sections.
    void siblingFoldersTheScreensWouldNotKeep()
    {
        QFETCH(QString, yol);
        testing::TestEnv env;
        DataReset reset(env);
        env.writeFile("app/Kurum.ini", "[MERLA]\nYOL=" + yol.toUtf8() + "\n[TOVRA]\nYOL=" + yol.toUtf8() + "\n");
        QCOMPARE(core::ReadTovraYol(), QString());
        QCOMPARE(core::ReadMerlaYol(), QString());
    }
};

PERSONEL_TEST(TestDatabaseAccess);
#include "tst_database_access.moc"
