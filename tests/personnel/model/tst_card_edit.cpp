/*
 * Tests card lookup, deletion and renaming against a real database. Each case copies the
 * personel.mdq template to Personel.mdb and seeds two persons, each with a card, a civil-registry
 * row keyed by Per_ID, and two months keyed by number. Deletion must take the registry row, the
 * card and the months together, and only when the given Per_ID and number match the same stored
 * card. A failure part way through must leave all three tables as they were.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "personnel/model/card_edit.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

using namespace personnel;

namespace {

// Two persons, each with a card, a civil-registry row and two months.
struct EditDb {
    explicit EditDb(testing::ModelEnv &env)
    {
        env.installTemplates();
        const QString path = env.root() + "/Personel.mdb";
        QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
        // The copy is made writable by its owner before it is opened, as every test writes to it.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db = core::Database(path);
        ali = kisi("11111111110", "Ali", "Kaya");
        // The apostrophe in this surname must reach the database intact through both insert and
        // rename.
        veli = kisi("22222222220", "Veli", "O'Neil");
    }
    qint32 kisi(const QString &tc, const QString &ad, const QString &soyad)
    {
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad) VALUES (?,?,?)", {tc, ad, soyad});
        const qint32 id = db.scalar("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = ?", {tc}).toInt();
        // The registry row is tied to the card by Per_ID, not by number.
        db.execute("INSERT INTO PersonelNufus (N_ID) VALUES (?)", {id});
        for (int ay : {1, 2})
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES (?, 2024, ?)", {tc, ay});
        return id;
    }
    int count(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p).toInt(); }
    // Rows of the three tables that belong to a number.
    QList<int> rows(const QString &tc, qint32 id)
    {
        // For a seeded person the counts are registry, card and months, giving 1, 1, 2.
        return {count("SELECT count(*) FROM PersonelNufus WHERE N_ID = ?", {id}),
                count("SELECT count(*) FROM PersonelBilgi WHERE Per_Tcno = ?", {tc}),
                count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ?", {tc})};
    }
    core::Database db;
    qint32 ali = 0, veli = 0;
};

} // namespace

class TestCardEdit : public QObject {
    Q_OBJECT
private slots:
    void lookUpIsExact()
    {
        testing::ModelEnv env;
        EditDb d(env);
        QCOMPARE(kayitliKartId(d.db, "11111111110"), d.ali);
        // Only an exact match counts: a different last digit, a ten-digit prefix or an empty
        // number each give 0.
        QCOMPARE(kayitliKartId(d.db, "11111111111"), 0);
        QCOMPARE(kayitliKartId(d.db, "1111111111"), 0);
        QCOMPARE(kayitliKartId(d.db, ""), 0);
    }

    void deleteRemovesOnePersonWhole()
    {
        testing::ModelEnv env;
        EditDb d(env);
        QVERIFY(kartSil(d.db, d.ali, "11111111110"));
        QCOMPARE(d.rows("11111111110", d.ali), (QList<int>{0, 0, 0}));
        QCOMPARE(d.rows("22222222220", d.veli), (QList<int>{1, 1, 2}));
    }

    // A Per_ID and number that do not belong together, or are missing, delete nothing.
    void deleteNeedsTheStoredCard_data()
    {
        QTest::addColumn<bool>("aliId");
        QTest::addColumn<QString>("tc");
        QTest::newRow("other's number") << true << "22222222220";
        QTest::newRow("unknown number") << true << "33333333330";
        // Per_ID 0 stands for no loaded card.
        QTest::newRow("no card loaded") << false << "11111111110";
        QTest::newRow("empty number") << true << "";
    }
    void deleteNeedsTheStoredCard()
    {
        QFETCH(bool, aliId);
        QFETCH(QString, tc);
        testing::ModelEnv env;
        EditDb d(env);
        QVERIFY(!kartSil(d.db, aliId ? d.ali : 0, tc));
        QCOMPARE(d.rows("11111111110", d.ali), (QList<int>{1, 1, 2}));
        QCOMPARE(d.rows("22222222220", d.veli), (QList<int>{1, 1, 2}));
    }

    void failedMonthDeletionRollsBackAll()
    {
        testing::ModelEnv env;
        EditDb d(env);
        // The trigger makes every month deletion abort, so kartSil throws and all of Ali's rows
        // must remain.
        d.db.execute("CREATE TRIGGER stop BEFORE DELETE ON PersonelPuantaj "
                     "BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QVERIFY_THROWS_EXCEPTION(platform::Error, kartSil(d.db, d.ali, "11111111110"));
        QCOMPARE(d.rows("11111111110", d.ali), (QList<int>{1, 1, 2}));
    }

    void renameStoresNamesAsGiven()
    {
        testing::ModelEnv env;
        EditDb d(env);
        // The return value is the number of cards renamed. The names are stored as given, lower
        // case and apostrophe included, and an unknown number renames none.
        QCOMPARE(adSoyadDegistir(d.db, "22222222220", "veli", "D'Angelo"), 1);
        QCOMPARE(d.db.scalar("SELECT Per_Ad || '|' || Per_Soyad FROM PersonelBilgi WHERE Per_ID = ?", {d.veli})
                     .toString(),
                 QString("veli|D'Angelo"));
        QCOMPARE(d.db.scalar("SELECT Per_Soyad FROM PersonelBilgi WHERE Per_ID = ?", {d.ali}).toString(),
                 QString("Kaya"));
        QCOMPARE(adSoyadDegistir(d.db, "33333333330", "X", "Y"), 0);
    }
};

PERSONEL_TEST(TestCardEdit);
#include "tst_card_edit.moc"
