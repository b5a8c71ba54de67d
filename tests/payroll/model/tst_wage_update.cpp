/*
 * Tests the payroll wage functions against throwaway databases: turning a wage cell's text into an
 * amount, listing cards with their wages, writing a new wage to marked cards or to every card,
 * writing a minimum wage into the parameter set in force on a day, and opening another
 * institution's database only when its file exists. Each test makes a ModelEnv and a WageFixture,
 * which prepares startup values, templates and institution 1, then undoes its values when it goes
 * out of scope. The helpers create cards and read back rows, wages, stored months and parameter
 * sets, so a test can compare the state before a call with the state after it.
 */
#include "failure.h"
#include "institution_db.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/model/wage_update.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

struct WageFixture {
    explicit WageFixture(const testing::ModelEnv &env)
    {
        // Both value sets are reset first so that state left by an earlier test doesn't carry into
        // this one.
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        addInstitution(1);
    }
    ~WageFixture()
    {
        // Resets in the reverse order of the constructor, so the next test starts from reset
        // values even if this one failed.
        core::resetDataValues();
        core::resetStartupValues();
    }
    static void addInstitution(int n) { testing::addInstitution(n); }
    static core::Database db(int kurum = 1) { return core::openDatabase(core::dbPersonel, kurum); }
    static core::Database sabit() { return core::openDatabase(core::dbSabit); }

    // A card with a wage and one stored month; its Per_ID.
    static int card(const QString &ad, const QString &soyad, const QVariant &ucret, int kurum = 1)
    {
        core::Database d = db(kurum);
        // The TC number is 10000000000 plus the current card count: the first card gets
        // 10000000000 and the second 10000000001. It stays 11 digits, which personList checks.
        const QString tc = QString::number(10000000000LL + d.scalar("SELECT count(*) FROM PersonelBilgi").toLongLong());
        d.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Ucret, Per_UcretTipi, Per_SSKKes) "
                  "VALUES (?, ?, ?, ?, '1', 7.5)",
                  {tc, ad, soyad, ucret});
        // Each card gets one stored month (2023, month 6, gross 1000), so the tests can show that
        // a wage update leaves months alone.
        d.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_BRUT) VALUES (?, 2023, 6, 1000)", {tc});
        // The highest Per_ID is taken as the new card's id, which holds as long as the insert gets
        // the largest id.
        return d.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
    }
    static QVariantMap row(int perId, int kurum = 1)
    {
        core::Database d = db(kurum);
        return testing::firstRow(d, "SELECT * FROM PersonelBilgi WHERE Per_ID=?", {perId});
    }
    static double wage(int perId, int kurum = 1)
    {
        return db(kurum).scalar("SELECT Per_Ucret FROM PersonelBilgi WHERE Per_ID=?", {perId}).toDouble();
    }
    static QStringList months(int kurum = 1)
    {
        core::Database d = db(kurum);
        // Ordering by rowid means two readings compare equal only if they have the same rows in
        // the same order.
        return testing::rowTexts(d, "SELECT * FROM PersonelPuantaj ORDER BY rowid");
    }
    static void lawSet(const QString &iso, double asgari)
    {
        // sskTavan is always 5000 here, so every string from lawSets ends in "/5000".
        sabit().execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, asgariUcret, sskTavan) VALUES (?, ?, 5000)",
                        {iso, asgari});
    }
    // Validity date = minimum wage of every set, oldest first.
    static QStringList lawSets()
    {
        core::Database d = sabit();
        core::Recordset rs = d.openSnapshot("SELECT GecerlilikTarihi, asgariUcret, sskTavan FROM KanunParametreleri "
                                            "ORDER BY GecerlilikTarihi");
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.value("GecerlilikTarihi").toString() + "=" + QString::number(rs.value("asgariUcret").toDouble())
                    + "/" + QString::number(rs.value("sskTavan").toDouble());
        return l;
    }
};

} // namespace

class TestWageUpdate : public QObject {
    Q_OBJECT
private slots:
    // The wage cell's text in the program's number form; anything that is
    // no number is 0, which the screens refuse.
    void amountOfACell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::newRow("decimal comma") << "1100,50" << 1100.5;
        // A dot groups thousands and a comma marks decimals; the blanks around the text must not
        // matter.
        QTest::newRow("grouped, blanks around") << " 1.100,25 " << 1100.25;
        QTest::newRow("whole number") << "17002" << 17002.0;
        QTest::newRow("two decimals of the cell") << "99999999,99" << 99999999.99;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("zero") << "0,00" << 0.0;
        QTest::newRow("not a number") << "12a" << 0.0;
        QTest::newRow("a comma alone") << "," << 0.0;
    }
    void amountOfACell()
    {
        QFETCH(QString, text);
        QFETCH(double, amount);
        QCOMPARE(payroll::ucretTutari(text), amount);
    }

    // Every card by first name, then surname, in Turkish order; a missing
    // or textual wage reads as 0, names are trimmed.
    void personList()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        const int cem = WageFixture::card("Cem", "Zor", 1000);
        // This card has blanks around its names and a null wage; the list must show trimmed names
        // and 0.
        const int cagla = WageFixture::card("Çağla ", " Ak ", QVariant());
        const int ali2 = WageFixture::card("Ali", "Şen", 999.99);
        // A textual wage ("bin") must read as 0, not fail.
        const int ali1 = WageFixture::card("Ali", "Sar", "bin");
        core::Database d = WageFixture::db();
        const QVector<payroll::UcretSatiri> l = payroll::ucretListesi(d);
        QStringList names;
        QList<qint32> ids;
        QList<double> wages;
        for (const auto &s : l) {
            names << s.Per_Ad + "|" + s.Per_Soyad;
            ids << s.Per_ID;
            wages << s.Per_Ucret;
        }
        // In Turkish order S comes before Ş, so Sar precedes Şen, and Ç follows C, so Çağla comes
        // after Cem even though it was added earlier.
        QCOMPARE(names, (QStringList{"Ali|Sar", "Ali|Şen", "Cem|Zor", "Çağla|Ak"}));
        QCOMPARE(ids, (QList<qint32>{ali1, ali2, cem, cagla}));
        QCOMPARE(wages, (QList<double>{0, 999.99, 1000, 0}));
        // Index 2 is Cem, the first card made, so its TC is 10000000000, which is 11 characters
        // long.
        QCOMPARE(l.at(2).Per_Tcno.size(), 11);
    }

    // The marked cards get the amount, nothing else of them changes; an id
    // without a card is not counted; other cards and months stay.
    void markedCards()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        const int a = WageFixture::card("Ali", "Kaya", 1000);
        const int b = WageFixture::card("Veli", "Er", 1000);
        const int c = WageFixture::card("Can", "Öz", 2500);
        const QVariantMap onceA = WageFixture::row(a), onceB = WageFixture::row(b);
        const QStringList aylar = WageFixture::months();
        core::Database d = WageFixture::db();
        // Of a, 9999, c and 0, only a and c have cards, so the call returns 2, not 4.
        QCOMPARE(payroll::kartUcretleriniGuncelle(d, {a, 9999, c, 0}, 1100.5), 2);
        QVariantMap beklenen = onceA;
        beklenen["Per_Ucret"] = 1100.5;
        // Comparing the whole row, with only Per_Ucret changed, shows that no other column was
        // touched.
        QCOMPARE(WageFixture::row(a), beklenen);
        QCOMPARE(WageFixture::wage(c), 1100.5);
        QCOMPARE(WageFixture::row(b), onceB);
        QCOMPARE(WageFixture::months(), aylar);
        // An empty list and a list of unknown ids both return 0.
        QCOMPARE(payroll::kartUcretleriniGuncelle(d, {}, 1200), 0);
        QCOMPARE(payroll::kartUcretleriniGuncelle(d, {9999}, 1200), 0);
    }

    // A failure on a later card leaves the earlier ones as they were.
    void markedCardsAllOrNothing()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        const int a = WageFixture::card("Ali", "Kaya", 1000);
        const int b = WageFixture::card("Veli", "Er", 1000);
        core::Database d = WageFixture::db();
        // The trigger aborts any update of b's row. Because a comes first in the list, a's update
        // has already run when b's fails.
        d.execute(QStringLiteral("CREATE TRIGGER engel BEFORE UPDATE ON PersonelBilgi WHEN NEW.Per_ID=%1 "
                                 "BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                      .arg(b));
        QVERIFY(testing::failureOf([&] { payroll::kartUcretleriniGuncelle(d, {a, b}, 1100); }) != 0);
        // a still holding 1000 shows that the whole call is undone, not just the failing card.
        QCOMPARE(WageFixture::wage(a), 1000.0);
        QCOMPARE(WageFixture::wage(b), 1000.0);
    }

    // Every card of the database, whatever its wage type; the count is the
    // number of cards, 0 for an institution without any.
    void everyCard()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        WageFixture::addInstitution(2);
        const int a = WageFixture::card("Ali", "Kaya", 1000);
        const int b = WageFixture::card("Veli", "Er", QVariant());
        // b gets wage type '2' and a null wage, to show that the bulk update ignores the wage
        // type.
        WageFixture::db().execute("UPDATE PersonelBilgi SET Per_UcretTipi='2' WHERE Per_ID=?", {b});
        const int other = WageFixture::card("Can", "Öz", 1000, 2);
        const QStringList aylar = WageFixture::months();
        core::Database d = WageFixture::db();
        // Only institution 1's two cards count; the card in institution 2 keeps its 1000.
        QCOMPARE(payroll::tumKartUcretleriniGuncelle(d, 1250), 2);
        QCOMPARE(WageFixture::wage(a), 1250.0);
        QCOMPARE(WageFixture::wage(b), 1250.0);
        QCOMPARE(WageFixture::wage(other, 2), 1000.0);
        QCOMPARE(WageFixture::months(), aylar);
        // Emptying institution 2 checks that a database with no cards returns 0.
        WageFixture::db(2).execute("DELETE FROM PersonelBilgi");
        core::Database bos = WageFixture::db(2);
        QCOMPARE(payroll::tumKartUcretleriniGuncelle(bos, 1250), 0);
    }

    // The set in force on the day is the one written, looked up when the
    // write happens; no set in force writes nothing.
    void minimumWageOfTheSetInForce_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("written");
        QTest::addColumn<QStringList>("sets");
        // On 2023-08-15 the set in force is the 2023-07-01 one, since the next set starts in 2024.
        // Only that set's minimum wage becomes 1100.5.
        QTest::newRow("between two sets") << QDate(2023, 8, 15) << QDate(2023, 7, 1)
                                          << QStringList{"2023-01-01=800/5000", "2023-07-01=1100,5/5000",
                                                         "2024-01-01=1500/5000"};
        // A set is already in force on its own validity date, so on 2024-01-01 the 2024 set is the
        // one written.
        QTest::newRow("on a validity date") << QDate(2024, 1, 1) << QDate(2024, 1, 1)
                                            << QStringList{"2023-01-01=800/5000", "2023-07-01=1000/5000",
                                                           "2024-01-01=1100,5/5000"};
        // No set is in force before 2023-01-01, so nullopt is expected (shown as a null QDate) and
        // every set stays as it was.
        QTest::newRow("before every set") << QDate(2022, 12, 31) << QDate()
                                          << QStringList{"2023-01-01=800/5000", "2023-07-01=1000/5000",
                                                         "2024-01-01=1500/5000"};
    }
    void minimumWageOfTheSetInForce()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, written);
        QFETCH(QStringList, sets);
        testing::ModelEnv env;
        WageFixture fx(env);
        WageFixture::lawSet("2023-01-01", 800);
        WageFixture::lawSet("2023-07-01", 1000);
        WageFixture::lawSet("2024-01-01", 1500);
        core::Database s = WageFixture::sabit();
        const std::optional<QDate> at = payroll::asgariUcretGuncelle(s, today, 1100.5);
        // value_or(QDate()) turns nullopt into a null date, so the "before every set" row can be
        // compared.
        QCOMPARE(at.value_or(QDate()), written);
        // The expected strings are written with a decimal comma; lawSets formats with a dot, so
        // commas become dots before comparing.
        for (QString &set : sets)
            set.replace(',', '.');
        QCOMPARE(WageFixture::lawSets(), sets);
    }

    void noSetAtAll()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        core::Database s = WageFixture::sabit();
        // With no sets at all the call returns nullopt and must not insert a set.
        QVERIFY(!payroll::asgariUcretGuncelle(s, QDate(2023, 8, 15), 1100));
        QCOMPARE(WageFixture::lawSets(), QStringList());
    }

    // Another institution's database is opened only when its file is there;
    // nothing is made for one that is missing.
    void institutionDatabase()
    {
        testing::ModelEnv env;
        WageFixture fx(env);
        WageFixture::addInstitution(3);
        const int c = WageFixture::card("Can", "Öz", 1000, 3);
        // Institution 4 has a folder but no database file, and institution 5 has neither. Both
        // must fail the same way.
        QDir().mkpath(core::kurumFolder(4)); // a folder without its database

        core::Database d = core::openKurumDatabase(3, core::KurumAcilisi::Yazma);
        QVERIFY(d.isOpen());
        QCOMPARE(d.scalar("SELECT Per_Ucret FROM PersonelBilgi WHERE Per_ID=?", {c}).toDouble(), 1000.0);
        d.close();
        for (int n : {4, 5}) {
            try {
                // Opening must throw with ErrDataNotCreated. If it opens instead, QFAIL reports
                // which institution did.
                core::openKurumDatabase(n, core::KurumAcilisi::Yazma);
                QFAIL(qPrintable(QString::number(n)));
            } catch (const platform::Error &e) {
                QCOMPARE(e.number(), core::ErrDataNotCreated);
            }
            // Both spellings of the file name are checked, so no database was created under either
            // one.
            QVERIFY(!QFile::exists(core::kurumFolder(n) + "/Personel.mdb"));
            QVERIFY(!QFile::exists(core::kurumFolder(n) + "/personel.mdb"));
        }
        // For institution 5, not even the folder may be created by the failed open.
        QVERIFY(!QDir(core::kurumFolder(5)).exists());
    }
};

PERSONEL_TEST(TestWageUpdate);
#include "tst_wage_update.moc"
