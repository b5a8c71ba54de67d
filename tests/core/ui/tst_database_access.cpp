#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace platform::ui;

namespace {
// The program's values for one test: its program folder, no institution.
struct DataReset {
    explicit DataReset(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
    }
    ~DataReset()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class TestDatabaseAccess : public QObject {
    Q_OBJECT
private slots:
    void firstStartMakesFilesFromTemplates_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("sabit") << 2 << "sabit.mdb" << "kullanicilar";
        QTest::newRow("user") << 3 << "user.mdb" << "kullanicilar";
        QTest::newRow("IL") << 4 << "IL.mdb" << "IllerIlceler";
    }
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

    void existingFileIsFoundInAnySpelling()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        QFile::copy(env.appDir() + "/MDQ/sabit.mdq", env.appDir() + "/SABIT.MDB");
        QVERIFY(core::OpenDataDb(core::dbSabit).isOpen());
        QVERIFY(!QFile::exists(env.appDir() + "/sabit.mdb"));
    }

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

    void compactOfAMissingFileRemovesTheStaleCopy()
    {
        testing::TestEnv env;
        DataReset reset(env);
        const QString stale = env.writeFile("app/Data/0/personel.mdbx", "eski");
        core::CompactDb(env.appDir() + "/Data/0/personel.mdb");
        QVERIFY(!QFile::exists(stale));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void addFieldToTable()
    {
        testing::TestEnv env;
        DataReset reset(env);
        env.installTemplates();
        core::data().AktifKurumNo = 1;
        core::DataKontrolEt(QStringLiteral("H"));
        core::addFieldToTbl("Firma", "yeniOran", 0, 4, false, true);
        core::addFieldToTbl("Firma", "YENIORAN", 10, 1, true, false); // exists: unchanged
        core::addFieldToTbl("PersonelBilgi", "Per_Not", 30, 1, false, true);
        core::Database db = core::OpenDataDb(core::dbPersonel);
        QCOMPARE(db.columnNames("Firma").filter("yeniOran", Qt::CaseInsensitive), QStringList{"yeniOran"});
        QVERIFY(db.columnNames("PersonelBilgi").contains("Per_Not"));
        db.close();
        QVERIFY(env.responder.messages.isEmpty());
        env.responder.answers << vbOK;
        core::addFieldToTbl("Yok", "X", 5, 1, false, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains(QStringLiteral("addFieldToTbl")));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("3265")));
    }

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
};

PERSONEL_TEST(TestDatabaseAccess);
#include "tst_database_access.moc"
