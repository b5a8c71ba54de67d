#include "institution.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

namespace {

struct StepEnv {
    testing::ModelEnv env;
    QString path;

    StepEnv()
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        path = core::personelDbPath(1);
    }
    ~StepEnv()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }

    int version() const { return platform::db::Database(path).scalar("PRAGMA user_version").toInt(); }
    QStringList columns(const QString &table) const { return platform::db::Database(path).columnNames(table); }
};

// The columns the steps add, as "table.column".
const QStringList kStepColumns{"PersonelPuantaj.YemekMuaf", "Firma.analikSigortasi_isci",
                               "Firma.hastalikSigortasi_isci", "PersonelPuantaj.PUA_UCRET"};

} // namespace

class TestSchemaSteps : public QObject {
    Q_OBJECT
private slots:
    // A new institution's file is the template: at the last step, with
    // every column a step adds.
    void templateIsAtTheLastStep()
    {
        StepEnv e;
        QCOMPARE(e.version(), core::kPersonelSemaSurumu);
        for (const QString &c : kStepColumns)
            QVERIFY2(e.columns(c.section('.', 0, 0)).contains(c.section('.', 1)), qPrintable(c));
        // Opening it changes nothing.
        const QByteArray before = [&] {
            QFile f(e.path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        core::openDatabase(core::dbPersonel);
        QFile f(e.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A file of an earlier version, with or without the columns an earlier
    // version of the program added on the institution choice, is brought to
    // the last step when it is opened; its rows stay, a month stored before
    // has no wage of its own, the Firma row's new rates read 0.
    void olderFileIsBroughtUpWhenOpened_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("the first schema, nothing added") << 0 << kStepColumns;
        QTest::newRow("the first schema, the choice's columns added") << 0 << QStringList{"PersonelPuantaj.PUA_UCRET"};
        QTest::newRow("step 1 done") << 1 << QStringList{"PersonelPuantaj.PUA_UCRET"};
    }
    void olderFileIsBroughtUpWhenOpened()
    {
        QFETCH(int, from);
        QFETCH(QStringList, dropped);
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NETUCRET) VALUES ('1', 2016, 3, 1000)");
            for (const QString &c : dropped)
                db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(c.section('.', 0, 0), c.section('.', 1)));
            db.execute(QStringLiteral("PRAGMA user_version = %1").arg(from));
        }
        core::Database db = core::openDatabase(core::dbPersonel);
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
        for (const QString &c : kStepColumns)
            QVERIFY2(db.columnNames(c.section('.', 0, 0)).contains(c.section('.', 1)), qPrintable(c));
        QCOMPARE(db.scalar("SELECT PUA_NETUCRET FROM PersonelPuantaj").toDouble(), 1000.0);
        QVERIFY(db.scalar("SELECT PUA_UCRET FROM PersonelPuantaj").isNull());
        if (dropped.contains("Firma.analikSigortasi_isci"))
            QCOMPARE(db.scalar("SELECT analikSigortasi_isci FROM Firma").toDouble(), 0.0);
        // The shape check accepted the older file, and accepts the new one.
        core::checkDatabaseFile(core::dbPersonel);
    }

    // A file that is no institution database is left as it is.
    void foreignFileIsLeftAlone()
    {
        StepEnv e;
        QVERIFY(QFile::remove(e.path));
        QFile(e.path).open(QIODevice::WriteOnly);
        platform::db::Database(e.path).execute("CREATE TABLE Musteri (Ad TEXT)");
        core::openDatabase(core::dbPersonel);
        QCOMPARE(e.version(), 0);
        QCOMPARE(platform::db::Database(e.path).tableNames(), QStringList{"Musteri"});
    }

    // A step that fails leaves the file at the version before it, nothing
    // of the step written.
    void failedStepIsUndone()
    {
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
            db.execute("PRAGMA user_version = 1");
        }
        // Another copy holds the file under a write lock past the wait.
        platform::db::Database other(e.path);
        other.begin(true);
        try {
            platform::db::Database db(e.path, 100);
            core::personelSemaAdimlari(db);
            QFAIL("the step ran under another copy's lock");
        } catch (const platform::Error &) {
        }
        other.rollback();
        QCOMPARE(e.version(), 1);
        QVERIFY(!e.columns("PersonelPuantaj").contains("PUA_UCRET"));
    }

    void columnsAStepAdds_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("added");
        QTest::newRow("meal, first schema") << "PersonelPuantaj" << "YemekMuaf" << 0 << true;
        QTest::newRow("meal, any case") << "personelpuantaj" << "yemekmuaf" << 0 << true;
        QTest::newRow("meal after step 1") << "PersonelPuantaj" << "YemekMuaf" << 1 << false;
        QTest::newRow("wage after step 1") << "PersonelPuantaj" << "PUA_UCRET" << 1 << true;
        QTest::newRow("wage after step 2") << "PersonelPuantaj" << "PUA_UCRET" << 2 << false;
        QTest::newRow("a template column") << "PersonelPuantaj" << "PUA_NETUCRET" << 0 << false;
        QTest::newRow("another table") << "PersonelBilgi" << "PUA_UCRET" << 0 << false;
    }
    void columnsAStepAdds()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, version);
        QFETCH(bool, added);
        QCOMPARE(core::adimlaEklenir(table, column, version), added);
    }
};

PERSONEL_TEST(TestSchemaSteps);
#include "tst_schema_steps.moc"
