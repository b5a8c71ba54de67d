/*
 * Data-driven Qt tests for the staff list model. They cover the month end and title of a period,
 * stepping a period by arrow index, and the rule that decides whether a person was employed in a
 * month from the first-entry, exit and re-entry dates. They also cover the two list queries, run
 * against a fresh copy of the database template. Date rules are checked straight from table rows.
 * List tests build a CardsDb, insert cards, change extra columns with raw SQL and compare the
 * returned names in order. Each list test makes its own ModelEnv and database, so no rows carry
 * over.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "payroll/model/staff_list.h"

#include <QFile>
#include <QTest>

using payroll::Donem;

namespace {

// A copy of the institution database template with a few cards.
struct CardsDb {
    // Templates are installed first so the .mdq template exists under appDir. It is then copied to
    // Personel.mdb and opened, so a test sees only the template's contents plus the cards it adds.
    explicit CardsDb(const testing::ModelEnv &env)
    {
        env.installTemplates();
        const QString path = env.appDir() + "/Personel.mdb";
        QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
        db = core::Database(path);
    }

    // Dates go in as ISO strings, while the model hands them back as dd.MM.yyyy text, as
    // listRowsCarryTheKeyAndDates expects. A missing exit or re-entry is stored as a null
    // QVariant.
    void add(const QString &tcno, const QString &ad, const QString &soyad, const QVariant &ilk,
             const QVariant &cikis = QVariant(), const QVariant &son = QVariant())
    {
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                   "Per_IstenCikisTarihi, Per_SonGirisTarihi) VALUES (?, ?, ?, ?, ?, ?)",
                   {tcno, ad, soyad, ilk, cikis, son});
    }

    // Joins each row to "first surname" so a test can compare the whole order as one string list.
    QStringList names(const QString &harf, bool soyadinaGore, const Donem &donem)
    {
        QStringList list;
        for (const payroll::PersonelSatiri &p : payroll::personelListesi(db, harf, soyadinaGore, donem))
            list << p.Per_Ad + ' ' + p.Per_Soyad;
        return list;
    }

    // Tests also run raw UPDATE statements through this handle to set columns that add does not
    // fill.
    core::Database db;
};

} // namespace

class TestStaffList : public QObject {
    Q_OBJECT
private slots:
    // The rows cover both a 30-day and a 31-day month, and a leap and a common February.
    void periodEnd_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("end");
        QTest::newRow("december") << 2009 << 12 << QDate(2009, 12, 31);
        QTest::newRow("leap february") << 2012 << 2 << QDate(2012, 2, 29);
        QTest::newRow("february") << 2011 << 2 << QDate(2011, 2, 28);
        QTest::newRow("april") << 2009 << 4 << QDate(2009, 4, 30);
    }
    void periodEnd()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, end);
        // The extra parentheses keep the comma inside the braced Donem from splitting the macro's
        // arguments.
        QCOMPARE((Donem{year, month}.sonu()), end);
    }

    // The four arrows, across both year ends, and the title of the period.
    void arrows_data()
    {
        // ok picks the arrow. 0 and 1 step a year back and on, 2 and 3 a month back and on,
        // wrapping across January and December. Any other value leaves the period as it was.
        QTest::addColumn<int>("ok");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("newYear");
        QTest::addColumn<int>("newMonth");
        QTest::newRow("year back") << 0 << 2016 << 3 << 2015 << 3;
        QTest::newRow("year on") << 1 << 2016 << 3 << 2017 << 3;
        QTest::newRow("month back") << 2 << 2016 << 3 << 2016 << 2;
        QTest::newRow("back past january") << 2 << 2016 << 1 << 2015 << 12;
        QTest::newRow("on past december") << 3 << 2015 << 12 << 2016 << 1;
        QTest::newRow("no such arrow") << 4 << 2016 << 3 << 2016 << 3;
    }
    void arrows()
    {
        QFETCH(int, ok);
        QFETCH(int, year);
        QFETCH(int, month);
        const Donem d = payroll::donemAdimi(Donem{year, month}, ok);
        QTEST(d.yil, "newYear");
        QTEST(d.ay, "newMonth");
    }
    void title()
    {
        // The year goes in as text and the month as a number, and the month comes out by its
        // Turkish name. sonuMetni gives the last day of the month as dd.MM.yyyy, which is 29 here
        // because 2016 is a leap year.
        QCOMPARE(payroll::donemBasligi("2016", 3), QStringLiteral("2016 - Mart"));
        QCOMPARE((Donem{2016, 2}.sonuMetni()), QStringLiteral("29.02.2016"));
    }

    // A person is listed exactly when he was employed on some day of the month.
    void employedInTheMonth_data()
    {
        // Dates are dd.MM.yyyy text, and empty means absent. A first entry that is missing or
        // impossible never lists the person. An impossible exit is treated as no exit at all. An
        // impossible re-entry does not bring the person back.
        QTest::addColumn<QString>("ilk");
        QTest::addColumn<QString>("cikis");
        QTest::addColumn<QString>("son");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("listed");
        QTest::newRow("no first entry") << "" << "" << "" << 2010 << 3 << false;
        QTest::newRow("impossible first entry") << "31.02.2010" << "" << "" << 2010 << 3 << false;
        QTest::newRow("first entry after the month") << "01.04.2010" << "" << "" << 2010 << 3 << false;
        QTest::newRow("first entry on the last day") << "31.03.2010" << "" << "" << 2010 << 3 << true;
        QTest::newRow("first entry on 29 february") << "29.02.2012" << "" << "" << 2012 << 2 << true;
        QTest::newRow("years later") << "15.03.2010" << "" << "" << 2016 << 7 << true;
        QTest::newRow("exit in the month") << "01.01.2010" << "20.03.2010" << "" << 2010 << 3 << true;
        QTest::newRow("exit on the 1st") << "01.01.2010" << "01.03.2010" << "" << 2010 << 3 << true;
        QTest::newRow("month after the exit") << "01.01.2010" << "31.03.2010" << "" << 2010 << 4 << false;
        QTest::newRow("year after the exit") << "01.01.2010" << "20.03.2010" << "" << 2011 << 3 << false;
        QTest::newRow("impossible exit counts as absent") << "01.01.2010" << "32.03.2010" << "" << 2011 << 3 << true;
        QTest::newRow("between exit and re-entry") << "01.01.2010" << "10.02.2010" << "15.05.2010" << 2010 << 3 << false;
        QTest::newRow("month of the re-entry") << "01.01.2010" << "10.02.2010" << "15.05.2010" << 2010 << 5 << true;
        QTest::newRow("after the re-entry") << "01.01.2010" << "10.02.2010" << "15.05.2010" << 2012 << 1 << true;
        QTest::newRow("month of the exit before re-entry") << "01.01.2010" << "10.02.2010" << "15.05.2010" << 2010 << 2 << true;
        QTest::newRow("re-entry on the exit day") << "01.01.2010" << "10.02.2010" << "10.02.2010" << 2010 << 4 << true;
        QTest::newRow("impossible re-entry") << "01.01.2010" << "10.02.2010" << "30.02.2010" << 2010 << 4 << false;
        // Here the re-entry on 05.01.2016 comes before the exit on 10.03.2016. The exit therefore
        // still ends the employment after March 2016, and December 2015 is covered by the first
        // entry.
        QTest::newRow("left again: month of the exit") << "01.02.2015" << "10.03.2016" << "05.01.2016" << 2016 << 3 << true;
        QTest::newRow("left again: month after") << "01.02.2015" << "10.03.2016" << "05.01.2016" << 2016 << 4 << false;
        QTest::newRow("left again: before the re-entry") << "01.02.2015" << "10.03.2016" << "05.01.2016" << 2015 << 12 << true;
        QTest::newRow("re-entry date without exit") << "01.02.2015" << "" << "05.01.2016" << 2015 << 6 << true;
    }
    void employedInTheMonth()
    {
        QFETCH(QString, ilk);
        QFETCH(QString, cikis);
        QFETCH(QString, son);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, listed);
        QCOMPARE(payroll::calisiyorMu(ilk, cikis, son, Donem{year, month}), listed);
    }

    void listSortsAndFiltersInTurkish()
    {
        testing::ModelEnv env;
        CardsDb f(env);
        // The names mix dotted and dotless i, Ç, Ş and Ü, a lower-case initial and a padded name.
        // This exercises Turkish collation, case-insensitive comparison and the letter filter.
        // Every card starts in January 2010, so all of them count for March.
        f.add("11111111111", "ismail", "Ak", "2010-01-01");
        f.add("22222222222", "Işık", "Bal", "2010-01-01");
        f.add("33333333333", "ılgın", "Can", "2010-01-01");
        f.add("44444444444", "Çağla", "Zengin", "2010-01-01");
        f.add("55555555555", "Ceren", "Şahin", "2010-01-01");
        f.add("66666666666", "Zeynep", "ünal", "2010-01-01");
        // The padded name comes back as "Ahmet Yılmaz" and sorts first, so the returned names are
        // trimmed.
        f.add("77777777777", " Ahmet ", "Yılmaz", "2010-01-01");
        f.add("88888888888", "Ali", "Sonra", "2010-04-01");       // enters after March
        f.add("99999999999", "Aslı", "Önce", "2009-01-01", "2010-02-15"); // left before March
        const Donem mart{2010, 3};

        const QStringList byName{"Ahmet Yılmaz", "Ceren Şahin", "Çağla Zengin", "ılgın Can",
                                 "Işık Bal",     "ismail Ak",   "Zeynep ünal"};
        // In the expected order C precedes Ç, and ılgın precedes Işık because case is ignored and
        // l sorts before ş. An empty filter, "*" and a single blank all return the full list.
        QCOMPARE(f.names("", false, mart), byName);
        QCOMPARE(f.names("*", false, mart), byName);
        QCOMPARE(f.names(" ", false, mart), byName);
        QCOMPARE(f.names("", true, mart),
                 QStringList({"ismail Ak", "Işık Bal", "ılgın Can", "Ceren Şahin", "Zeynep ünal", "Ahmet Yılmaz",
                              "Çağla Zengin"}));

        // Letters in Turkish upper case: i under İ, ı under I, C apart from Ç.
        QCOMPARE(f.names("İ", false, mart), QStringList({"ismail Ak"}));
        QCOMPARE(f.names("I", false, mart), QStringList({"ılgın Can", "Işık Bal"}));
        QCOMPARE(f.names("C", false, mart), QStringList({"Ceren Şahin"}));
        QCOMPARE(f.names("Ç", false, mart), QStringList({"Çağla Zengin"}));
        QCOMPARE(f.names("A", false, mart), QStringList({"Ahmet Yılmaz"}));
        QCOMPARE(f.names("Ü", true, mart), QStringList({"Zeynep ünal"}));
        QCOMPARE(f.names("Ş", true, mart), QStringList({"Ceren Şahin"}));
        QCOMPARE(f.names("Ş", false, mart), QStringList());
        // Ali enters in April and Aslı left in February, so each appears only in the period where
        // they were employed.
        QCOMPARE(f.names("A", false, Donem{2010, 4}), QStringList({"Ahmet Yılmaz", "Ali Sonra"}));
        QCOMPARE(f.names("A", false, Donem{2010, 2}), QStringList({"Ahmet Yılmaz", "Aslı Önce"}));
    }

    // The timesheet list goes by name alone, whatever the departments.
    void timesheetListIgnoresTheDepartment()
    {
        testing::ModelEnv env;
        CardsDb f(env);
        f.add("11111111111", "Zeki", "Ak", "2010-01-01");
        f.add("22222222222", "Can", "Öz", "2010-01-01");
        // The departments are set so that Zeki would lead in department order. Both lists still
        // follow first name or surname.
        f.db.execute("UPDATE PersonelBilgi SET Per_Bolum = '01' WHERE Per_Ad = 'Zeki'");
        f.db.execute("UPDATE PersonelBilgi SET Per_Bolum = '02' WHERE Per_Ad = 'Can'");
        QCOMPARE(f.names("*", false, Donem{2010, 3}), QStringList({"Can Öz", "Zeki Ak"}));
        QCOMPARE(f.names("*", true, Donem{2010, 3}), QStringList({"Zeki Ak", "Can Öz"}));
    }

    void listRowsCarryTheKeyAndDates()
    {
        testing::ModelEnv env;
        CardsDb f(env);
        f.add("12345678901", "Ayşe", "Kara", "2015-02-01", "2016-03-10", "2016-01-05");
        // The exit text is not a date. The card is still listed for March 2016, and its exit and
        // re-entry come back as empty strings.
        f.add("12345678902", "Ali", "Kara", "2015-02-01", "bozuk", QVariant());
        const QVector<payroll::PersonelSatiri> rows = payroll::personelListesi(f.db, "*", false, Donem{2016, 3});
        QCOMPARE(rows.size(), 2);
        // Rows sort by first name, so Ali is rows[0]. Ayşe, inserted first and expected to have
        // Per_ID 1, is rows[1].
        const payroll::PersonelSatiri &ayse = rows[1];
        QCOMPARE(ayse.Per_Tcno, QStringLiteral("12345678901"));
        QCOMPARE(ayse.Per_ID.toInt(), 1);
        QCOMPARE(ayse.Per_IseIlkGirisTarihi, QStringLiteral("01.02.2015"));
        QCOMPARE(ayse.Per_IstenCikisTarihi, QStringLiteral("10.03.2016"));
        QCOMPARE(ayse.Per_SonGirisTarihi, QStringLiteral("05.01.2016"));
        QCOMPARE(rows[0].Per_IstenCikisTarihi, QString()); // not a date
        QCOMPARE(rows[0].Per_SonGirisTarihi, QString());
    }

    // The payroll and document screens list by department, then first name
    // and surname in Turkish order; an apostrophe in a number is plain data.
    void documentListByDepartment()
    {
        testing::ModelEnv env;
        CardsDb f(env);
        f.add("11111111111", "Zeki", "Ak", "2010-01-01");
        f.add("2222'222222", "Çetin", "Bal", "2010-01-01");
        f.add("33333333333", "Can", "Öz", "2010-01-01");
        f.add("44444444444", "Can", "Oral", "2010-01-01");
        f.add("55555555555", "Ali", "Gitti", "2009-01-01", "2010-02-15");
        f.db.execute("UPDATE PersonelBilgi SET Per_Bolum = 'Üretim' WHERE Per_Ad = 'Zeki'");
        f.db.execute("UPDATE PersonelBilgi SET Per_Bolum = 'Satış', Per_SGKno = '123', Per_SSKStatu = '2' "
                     "WHERE Per_Ad = 'Çetin'");
        QStringList names;
        // Ali left in February and is absent. The two Can cards, which have no department set,
        // come first and order by surname, with O before Ö. Satış precedes Üretim in Turkish
        // order.
        const QVector<payroll::PersonelSatiri> rows = payroll::belgePersonelListesi(f.db, Donem{2010, 3});
        for (const payroll::PersonelSatiri &p : rows)
            names << p.Per_Ad + ' ' + p.Per_Soyad;
        QCOMPARE(names, QStringList({"Can Oral", "Can Öz", "Çetin Bal", "Zeki Ak"}));
        // rows[2] is Çetin. The SGK number and status set by the UPDATE come through into the row,
        // and the number with the apostrophe comes back unchanged.
        QCOMPARE(rows[2].Per_Tcno, QStringLiteral("2222'222222"));
        QCOMPARE(rows[2].Per_SGKno, QStringLiteral("123"));
        QCOMPARE(rows[2].Per_SSKStatu, QStringLiteral("2"));
    }
};

PERSONEL_TEST(TestStaffList);
#include "tst_staff_list.moc"
