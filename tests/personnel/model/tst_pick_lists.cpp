/*
 * Tests the pick-list readers iller, ilceler and kodListesi on private copies of the template
 * databases. templateCopy installs the templates, copies one into the test root and makes the copy
 * writable by its owner, so a slot may change rows without touching the installed template. The
 * slots check province order and districts, the order, trimming and null handling of code lists,
 * and that text with quotes and SQL passed as a province name finds nothing. They also check that
 * a table outside the code tables is refused with ErrSubscriptOutOfRange.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "personnel/model/pick_lists.h"
#include "failure.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

namespace {

// A copy of a built template.
core::Database templateCopy(testing::ModelEnv &env, const QString &name)
{
    env.installTemplates();
    const QString path = env.root() + "/" + name;
    QFile::copy(env.appDir() + "/MDQ/" + name, path);
    // The copy may keep the template's read-only mode; owner read and write lets the slots delete
    // and insert rows.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return core::Database(path);
}

} // namespace

class TestPickLists : public QObject {
    Q_OBJECT
private slots:
    void provincesInPlateOrderWithTheirDistricts()
    {
        testing::ModelEnv env;
        core::Database db = templateCopy(env, "IL.mdq");
        const QStringList iller = personnel::iller(db);
        // All 81 provinces are returned, ADANA first and ahead of ANKARA.
        QCOMPARE(iller.size(), 81);
        QCOMPARE(iller.first(), QStringLiteral("ADANA"));
        QVERIFY(iller.indexOf("ADANA") < iller.indexOf("ANKARA"));
        QVERIFY(personnel::ilceler(db, "BAYBURT").contains("MERKEZ"));
        // A name carrying a quote and SQL must find no districts; the second iller call still
        // giving 81 shows the table was not dropped.
        QVERIFY(personnel::ilceler(db, "YOK'; DROP TABLE IllerIlceler; --").isEmpty());
        QCOMPARE(personnel::iller(db).size(), 81);
    }

    void codeRowsAsCodeAndDescription()
    {
        testing::ModelEnv env;
        core::Database db = templateCopy(env, "sabit.mdq");
        // Emptying the table leaves only the two inserted rows, so the expected list is exact.
        db.execute("DELETE FROM IstenAyrilmaNedenleri");
        db.execute("INSERT INTO IstenAyrilmaNedenleri (TanimKodu, TanimAciklamasi) VALUES (12, 'B'), (3, 'A')");
        // Rows are ordered by the numeric code, 3 before 12, each given as code, a hyphen and the
        // description.
        QCOMPARE(personnel::kodListesi(db, "IstenAyrilmaNedenleri"), QStringList({"3-A", "12-B"}));
    }

    // A description loses its outer blanks, a null one reads as empty, a "-"
    // inside stays.
    void codeRowsOfEachTable_data()
    {
        QTest::addColumn<QString>("table");
        // The same rule is checked on each of the three code tables.
        QTest::newRow("income") << "GelirTanimlari";
        QTest::newRow("deduction") << "GiderTanimlari";
        QTest::newRow("missing days") << "EksikGunNedenleri";
    }
    void codeRowsOfEachTable()
    {
        QFETCH(QString, table);
        testing::ModelEnv env;
        core::Database db = templateCopy(env, "sabit.mdq");
        db.execute("DELETE FROM " + table);
        db.execute("INSERT INTO " + table + " (TanimKodu, TanimAciklamasi) VALUES (7, NULL), (0, '  Yol - Yemek  ')");
        // Code 0 comes before 7; its description loses the outer blanks but keeps the inner
        // hyphen, and the null description of 7 gives "7-".
        QCOMPARE(personnel::kodListesi(db, table), QStringList({"0-Yol - Yemek", "7-"}));
    }

    void otherTableIsRefused()
    {
        testing::ModelEnv env;
        core::Database db = templateCopy(env, "sabit.mdq");
        // sqlite_master is no code table, so kodListesi refuses it with ErrSubscriptOutOfRange
        // instead of reading it.
        QCOMPARE(testing::failureOf([&] { personnel::kodListesi(db, "sqlite_master"); }),
                 int(platform::ErrSubscriptOutOfRange));
    }
};

PERSONEL_TEST(TestPickLists);
#include "tst_pick_lists.moc"
