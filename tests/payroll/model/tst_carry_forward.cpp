/*
 * Tests the carry of one person's stored monthly timesheet row into the following month. Each test
 * builds a fresh model environment through CarryFixture, which makes institution 1 active, stores
 * one card, two law parameter sets and the income and deduction codes, then writes source rows
 * into PersonelPuantaj. The tests call PuantajAKTAR, okunduguGibiyseAktar or the bulk
 * kisileriAktar and read the target row back column by column. Some tests reopen the carried row
 * with the timesheet's own calculation (timesheetSave) and require the same values, so the carry
 * and the timesheet are held to one result.
 */
#include "modelenv.h"
#include "failure.h"
#include "row_differences.h"
#include "testregistry.h"
#include "institution.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "core/model/firm_values.h"

#include <QTest>

using payroll::AktarimSonucu;
using payroll::CalcState;

namespace {

// Identity number used for the single card and every stored month; the fixture's queries and the
// carries all key on it.
const QString kTc = QStringLiteral("12345678901");

// Institution 1 active, with a card, a law set of each year and the codes.
struct CarryFixture {
    // The fixture expects a fresh ModelEnv. It stores institution 1, marks it active, and only
    // then opens that institution's personnel database, because the open takes the institution
    // number. It also sets the firm flags and the premium rate that the expected amounts in the
    // tests are computed from.
    explicit CarryFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        core::Database sabit = core::openDatabase(core::dbSabit);
        // The ceilings tell the sets apart.
        for (const auto &[iso, ceiling] : {std::pair{"2015-01-01", 2000.0}, std::pair{"2016-01-01", 100000.0}}) {
            // One law set per year. A carry chooses its set by the law date it is given: 2016
            // dates get the 100000 ceiling, which no test gross reaches, and 2015 dates get 2000.
            // The other parameters are the same in both sets, so the ceiling is the only thing
            // that can show which set was read.
            sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                          "isverenIssizlikSigorta, isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati, AGIyillik) "
                          "VALUES (?, ?, 1647, 2, 1, 7.59, 8, 19764)",
                          {iso, ceiling});
            // Two tax brackets per year: 15 up to 12600 and 20 above it. Every yearly base in
            // these tests stays under 12600, so the expected tax is base × 0.15.
            sabit.execute("INSERT INTO VergiMatrahlari VALUES (?, 12600, 15), (?, 999999999, 20)", {iso, iso});
        }
        // Code 6 has '1' in the third column and code 5 has '0'. The tests expect only code 6's
        // amount to enter the SGK base. In copiedAndCalculated the SGK base is 3000 + 200 and does
        // not include code 5's 100.
        sabit.execute("INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1'), (6, 'Prim', '1', '1')");
        // Codes 3 and 4 both contain "sendika". unionDuesAndTaxOff counts all three codes in the
        // deduction total, but only code 3, the first such slot, comes off the tax base.
        sabit.execute("INSERT INTO GiderTanimlari VALUES (3, 'Sendika Aidatı'), (4, 'sendika farkı'), (7, 'Avans')");
        // Default card: type "B", wage 3000, wage type "1". Tests that need another kind or wage
        // call card() again, which replaces this one.
        card("B", 3000, "1");
        st.FirmaIssizlikSigortasi = "E";
        st.FirmaVergi = "E";
        st.FirmaDamgaPulu = "E";
        // The 14 percent employee premium. On a 3000 base it gives the 420 subtracted in the
        // expected tax bases.
        st.PerSskKesOrani = core::Oran::of(14);
    }
    // Closes the connection, then resets the global data and startup values. Without the reset,
    // the active institution and settings written by the constructor would carry into the next
    // test.
    ~CarryFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // Deletes every card before inserting, so PersonelBilgi always holds exactly one card, keyed
    // on kTc.
    void card(const QString &hesaplama, const QVariant &ucret, const QString &ucretTipi)
    {
        db.execute("DELETE FROM PersonelBilgi");
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_HesaplamaTipi, Per_Ucret, "
                   "Per_UcretTipi) VALUES (?, 'ALİ', 'KAYA', ?, ?, ?)",
                   {kTc, hesaplama, ucret, ucretTipi});
    }

    // The card's first entry and exit dates (ISO, empty for none).
    void dates(const QString &giris, const QString &cikis)
    {
        // An empty string is stored as NULL rather than as ''. daysOfTheTargetMonth relies on this
        // when it tests a card without an entry date.
        db.execute("UPDATE PersonelBilgi SET Per_IseIlkGirisTarihi = ?, Per_IstenCikisTarihi = ?",
                   {giris.isEmpty() ? QVariant() : giris, cikis.isEmpty() ? QVariant() : cikis});
    }

    // A stored month of the given values, the others 0; with `distinct`
    // every other column a value of its own. Its status and rates are
    // those of a month stored before they were kept (none), which its
    // papers read as today's, unless given.
    void month(int yil, int ay, const QVariantMap &values = {}, bool distinct = false)
    {
        QStringList names;
        QVariantList params;
        // With distinct set, each remaining column gets a value of its own: 10.5, 20.5, 30.5 and
        // so on, never an integer. A column copied into the wrong place, or truncated, then shows
        // up when the rows are compared.
        double v = 0.5;
        // Loops over the table's actual columns rather than a fixed list. Columns that the month
        // row type does not hold, such as YemekMuaf, still get a value and are part of row()
        // comparisons.
        for (const QString &c : db.columnNames("PersonelPuantaj")) {
            names << c;
            if (values.contains(c))
                params << values.value(c);
            else if (c == "TCNO")
                params << kTc;
            else if (c == "PUA_YIL")
                params << yil;
            else if (c == "PUA_AY")
                params << ay;
            else if (c.startsWith("PUA_EKGELIR") || c.startsWith("PUA_EKGIDER") || c == "PUA_EKSIKGUNNEDENI")
                params << 0; // empty slots
            else if (c == "PUA_PER_ADSOYAD" || c == "PUA_PER_SGKNO")
                params << c.toLower();
            else if (c == "PUA_SSKSTATU" || core::ayOranKolonlari().contains(c))
                params << QVariant();
            else
                params << (distinct ? v += 10 : 0);
        }
        // One placeholder per column, in the same order as names and params. The three lists must
        // stay the same length.
        QStringList marks(names.size(), "?");
        db.execute("INSERT INTO PersonelPuantaj (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", params);
    }
    // Returns an empty map when the month is not stored. Tests compare against this to check that
    // nothing was written. Otherwise it returns every column of the table, under its column name.
    QVariantMap row(int yil, int ay)
    {
        QVariantMap m;
        core::Recordset rs = payroll::ayKaydi(db, payroll::AyAnahtari{kTc, yil, ay});
        if (rs.eof())
            return m;
        for (const QString &c : db.columnNames("PersonelPuantaj"))
            m.insert(c, rs.value(c));
        return m;
    }
    // Counts every stored month of every person. Because the fixture holds a single card, this
    // counts the months written.
    int count() { return db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt(); }

    // Loads the law set in force on lawDate (given as dd.MM.yyyy) and the union-dues tax setting
    // into st. Then it carries the given month. The identity number is passed padded with spaces,
    // and the tests using this helper expect the carry to succeed, so surrounding spaces are
    // tolerated.
    AktarimSonucu carry(int yil, int ay, const QString &lawDate)
    {
        payroll::KanunParametreleriOKU(st, lawDate);
        st.SendikaVergiIndirimi = payroll::sendikaVergisiOku();
        return payroll::PuantajAKTAR(st, db, " " + kTc + " ", yil, ay);
    }

    // The personnel database of institution 1, opened in the constructor. Its path is also used to
    // open a second connection.
    core::Database db;
    // Calculation state shared by the fixture's setup, each carry and the assertions. After a
    // carry, the tests read the calculated month from it, including HesapAy, HesapYil and sonuc.
    CalcState st;
};

// Columns the carry computes again instead of copying. copiedAndCalculated skips them when it
// requires every other column to equal the source.
const QStringList kResults = {"PUA_SIGORTA", "PUA_VERGI", "PUA_DAMGAVERGISI", "PUA_VERGIINDIRIMI", "PUA_AGI",
                              "PUA_ISSIZLIKISCI", "PUA_ISSIZLIKISVEREN", "PUA_MTH_BRUT", "PUA_MTH_SIGORTA",
                              "PUA_MTH_VERGI", "PUA_MTH_DAMGAVERGISI", "PUA_MTH_VERGIINDIRIMI", "PUA_MTH_AGI",
                              "PUA_MTH_ISSIZLIKISCI", "PUA_MTH_ISSIZLIKISVEREN", "PUA_ONCEKI_KUMVERGIMATRAHI",
                              "PUA_ONCEKI_KUMVERGI", "PUA_KUMVERGIMATRAHI", "PUA_KUMVERGI", "PUA_NETUCRET"};

// The timesheet's calculation of a stored month, as the screen makes it
// after "Maaş Düzelt": the month reopened with the cumulative values
// carried into it and the card's wage, calculated, and written back as
// "Kaydet" writes it.
void timesheetSave(CalcState st, core::Database &db, int yil, int ay, double ucret, payroll::UcretTipi tip)
{
    const payroll::AyAnahtari key{kTc, yil, ay};
    // The month must already be stored, as it is when the screen reopens it. If it is missing,
    // QVERIFY fails the test and returns from this helper.
    const std::optional<payroll::PuantajSatiri> stored = payroll::ayOku(db, key);
    QVERIFY(stored);
    // st is a copy, so clearing its results and recalculating here leaves the fixture's state as
    // the carry left it.
    payroll::ClearHesapSonuc(st);
    payroll::AyDegerleri d;
    d.yaz(payroll::KUcret, ucret);
    core::Database sabit = core::openDatabase(core::dbSabit);
    payroll::KodOnbellegi kodlar(sabit);
    // Rebuilds the screen's values from the stored row, using the cumulative totals of the months
    // before the key and the wage written into d. This is the same order the carry has to follow
    // for the two results to match.
    payroll::kayitliAyiAc(d, *stored, payroll::oncekiKumulatif(db, key), kodlar);
    const payroll::AyHesabi h = payroll::ayiHesapla(st, d, tip, yil, ay);
    QVERIFY(h.hesaplandi);
    // A ceiling message would mean the timesheet refuses the month. The month being saved must
    // pass without one.
    QVERIFY(!h.tavanMesaji);
    // Writes the recalculated month over the stored one. The caller then compares this row with
    // the carried row, column by column.
    payroll::ayYaz(db, payroll::ayinSatiri(d, key, stored->adSoyad, stored->sgkNo, st));
}

} // namespace

// Each test and each data row builds its own ModelEnv and CarryFixture, so no stored month,
// setting or calculation state passes from one test to the next.
class TestCarryForward : public QObject {
    Q_OBJECT
private slots:
    // A carry checks under its lock that the month carried and the next are
    // stored as the screen read them; otherwise nothing is written and it
    // tells how they are now.
    void carryComparesWhatWasRead_data()
    {
        // The SQL another user runs between the screen's read and the carry. An empty string means
        // nobody else touched the rows.
        QTest::addColumn<QString>("baskasi");
        QTest::newRow("unchanged") << "";
        QTest::newRow("month carried changed") << "UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 100 WHERE PUA_AY = 5";
        QTest::newRow("month carried deleted") << "DELETE FROM PersonelPuantaj WHERE PUA_AY = 5";
        QTest::newRow("next month stored since")
            << "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_IKRAMIYE) VALUES ('" + kTc + "', 2016, 6, 100)";
    }
    void carryComparesWhatWasRead()
    {
        QFETCH(QString, baskasi);
        testing::ModelEnv env;
        CarryFixture f(env);
        f.month(2016, 5, {{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 2600},
                          {"PUA_HAFTATATILIGELIR", 400}, {"PUA_SSKGUNU", 30}});
        // The traces of May and June as the screen reads them before the user confirms.
        const payroll::AktarimIzleri okunan = payroll::aktarimIzleri(f.db, kTc, 2016, 5);
        if (!baskasi.isEmpty())
            core::Database(f.db.path()).execute(baskasi);
        // The traces after the other user's change. A refused carry has to report exactly these
        // traces.
        const payroll::AktarimIzleri baskasininki = payroll::aktarimIzleri(f.db, kTc, 2016, 5);
        const QVariantMap haziran = f.row(2016, 6);
        payroll::KanunParametreleriOKU(f.st, "30.06.2016");
        payroll::AktarimIzleri simdiki;
        // Compares okunan with what is stored now. When they differ, the carry writes nothing,
        // returns an empty optional and fills simdiki with the current traces.
        const std::optional<AktarimSonucu> sonuc =
            payroll::okunduguGibiyseAktar(f.st, f.db, kTc, 2016, 5, okunan, &simdiki);
        if (baskasi.isEmpty()) {
            QCOMPARE(sonuc, std::optional<AktarimSonucu>(AktarimSonucu::Aktarildi));
            // The June row did not exist before, so a June with 26 normal days shows that the
            // carry wrote it.
            QCOMPARE(f.row(2016, 6).value("PUA_NORMALGUN").toDouble(), 26.0);
            return;
        }
        QVERIFY(!sonuc);
        QVERIFY(simdiki == baskasininki);
        // June is exactly as it was after the other user's change, including the case where that
        // change was an insert of June itself.
        QCOMPARE(f.row(2016, 6), haziran);
    }

    // A month of 30 days carried pays the card's monthly wage to the kuruş,
    // whatever the split of its days over the kinds of day: a whole March,
    // or one the card leaves on the 30th.
    void thirtyDaysCarriedPayTheWage_data()
    {
        QTest::addColumn<double>("ucret");
        QTest::addColumn<QVariantMap>("gunler");
        QTest::addColumn<QString>("cikis");
        // Each wage is tried twice: with no exit date, and with the card leaving on 30 March. Both
        // cases have to pay the full wage.
        for (const QString &cikis : {QString(), QStringLiteral("2016-03-30")}) {
            const QString ay = cikis.isEmpty() ? QStringLiteral(", whole March") : QStringLiteral(", leaving on the 30th");
            QTest::newRow(qPrintable("1.000,02 over 21 + 8 + 1" + ay))
                << 1000.02 << QVariantMap{{"PUA_NORMALGUN", 21}, {"PUA_HAFTATATILI", 8}, {"PUA_GENELTATIL", 1}} << cikis;
            QTest::newRow(qPrintable("1.926,91 over 10 + 7 + 4 + 9" + ay))
                << 1926.91
                << QVariantMap{{"PUA_NORMALGUN", 10}, {"PUA_HAFTATATILI", 7}, {"PUA_GENELTATIL", 4}, {"PUA_YILLIKIZIN", 9}}
                << cikis;
            QTest::newRow(qPrintable("1.519,35 over 27 + 2 + 1" + ay))
                << 1519.35 << QVariantMap{{"PUA_NORMALGUN", 27}, {"PUA_HAFTATATILI", 2}, {"PUA_GENELTATIL", 1}} << cikis;
        }
    }
    void thirtyDaysCarriedPayTheWage()
    {
        QFETCH(double, ucret);
        QFETCH(QVariantMap, gunler);
        QFETCH(QString, cikis);
        testing::ModelEnv env;
        CarryFixture f(env);
        // Sets the wage under test. "1" is the wage type the other tests use for a monthly wage.
        f.card("B", ucret, "1");
        if (!cikis.isEmpty())
            f.dates("2015-01-01", cikis);
        // All three splits are stored as a full month of 30 SGK days.
        gunler.insert("PUA_SSKGUNU", 30);
        f.month(2016, 2, gunler);
        QCOMPARE(f.carry(2016, 2, "31.03.2016"), AktarimSonucu::Aktarildi);
        const QVariantMap mart = f.row(2016, 3);
        QCOMPARE(mart.value("PUA_SSKGUNU").toInt(), 30);
        // Summed in whole kuruş (integers) so that floating-point error cannot hide, or invent, a
        // difference of one kuruş.
        std::int64_t gunTutarlari = 0;
        for (const char *c : {"PUA_NORMALGELIR", "PUA_HAFTATATILIGELIR", "PUA_GENELTATILGELIR", "PUA_YILLIKIZINGELIRI",
                              "PUA_MAZERETIZINGELIRI"})
            gunTutarlari += core::kurus(mart.value(c).toDouble());
        QCOMPARE(gunTutarlari, core::kurus(ucret));
        QCOMPARE(core::kurus(mart.value("PUA_MTH_BRUT").toDouble()), core::kurus(ucret));
    }

    // Checks the next-month arithmetic, including December of 2016 rolling over to January of
    // 2017.
    void nextMonth()
    {
        QCOMPARE(payroll::sonrakiAy(2016, 5).ay, 6);
        QCOMPARE(payroll::sonrakiAy(2016, 12).yil, 2017);
        QCOMPARE(payroll::sonrakiAy(2016, 12).ay, 1);
    }

    void copiedAndCalculated()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        // distinct is true, so every column not listed here holds a unique fractional value. The
        // loop below can then tell which columns were copied faithfully.
        f.month(2016, 5,
                {{"PUA_NORMALGELIR", 2600}, {"PUA_HAFTATATILIGELIR", 400}, {"PUA_GENELTATILGELIR", 0},
                 {"PUA_YILLIKIZINGELIRI", 0}, {"PUA_MAZERETIZINGELIRI", 0}, {"PUA_GENELMESAI", 4},
                 {"PUA_GENELMESAIGELIRI", 55}, {"PUA_FAZLAMESAI", 2.4}, {"PUA_FAZLAMESAIGELIRI", 33},
                 {"PUA_EKSIKSAAT", 6.4}, {"PUA_EKSIKSAATGIDERI", 88}, {"PUA_IKRAMIYE", 500},
                 {"PUA_SSKGUNU", 30}, {"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 100}, {"PUA_EKGELIR2", 6},
                 {"PUA_EKGELIRTUTAR2", 200}, {"PUA_KUMVERGIMATRAHI", 10000}, {"PUA_KUMVERGI", 1500},
                 {"PUA_VERGIINDIRIMI", 0}, {"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_GENELTATIL", 0},
                 {"PUA_YILLIKIZIN", 0}, {"PUA_MAZERETIZINGUNU", 0}, {"PUA_EKSIKGUN", 0}},
                true);
        // June already holds its own distinct values. The carry has to replace them; it must not
        // merge them, and it must not add a third row.
        f.month(2016, 6, {}, true); // stored already: replaced
        const QVariantMap source = f.row(2016, 5);
        QCOMPARE(f.carry(2016, 5, "30.06.2016"), AktarimSonucu::Aktarildi);
        QCOMPARE(f.count(), 2);
        // The carry leaves the state pointing at the target month, June 2016.
        QCOMPARE(f.st.HesapAy, qint16(6));
        QCOMPARE(f.st.HesapYil, qint16(2016));

        const QVariantMap target = f.row(2016, 6);
        // The status and the rates are the card's, the firm's and the law's.
        const QStringList afresh = QStringList{"PUA_AY", "PUA_IKRAMIYE", "PUA_UCRET", "PUA_SSKSTATU",
                                               "PUA_GENELMESAIGELIRI", "PUA_FAZLAMESAIGELIRI", "PUA_EKSIKSAATGIDERI"}
                                   + core::ayOranKolonlari();
        // Every column not in afresh or kResults has to reach June unchanged. Values are compared
        // as strings, so 10.5 and 10.50 count as equal, but a swapped column does not.
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            if (afresh.contains(it.key()) || kResults.contains(it.key()))
                continue;
            QVERIFY2(target.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
        }
        // The bonus is not repeated; the wage and the status (none) are the card's.
        QCOMPARE(target.value("PUA_IKRAMIYE").toDouble(), 0.0);
        QCOMPARE(target.value("PUA_SSKSTATU").toString(), "0");
        QCOMPARE(target.value("PUA_UCRET").toDouble(), 3000.0);
        // The hour amounts worked out afresh from the hours at the card's
        // wage (3.000 / 30 / 8 an hour, the law's overtime rates 0 taken
        // as 1), not the month's stored ones.
        QCOMPARE(target.value("PUA_GENELMESAIGELIRI").toDouble(), 50.0);
        QCOMPARE(target.value("PUA_FAZLAMESAIGELIRI").toDouble(), 30.0);
        QCOMPARE(target.value("PUA_EKSIKSAATGIDERI").toDouble(), 80.0);
        // The bases: the seven incomes less the missing hours, the bonus left
        // out, the extras by their flags.
        const payroll::HesapSonuc &r = f.st.sonuc;
        // 2600 + 400 + 50 + 30 − 80 = 3000, plus both extras (100 and 200) makes 3300. The stored
        // bonus of 500 is not included.
        QCOMPARE(r.MthBrut, 2600 + 400 + 50 + 30 - 80 + 100 + 200.0);
        // The 3000 of wage amounts, plus only code 6's 200: 3200. Code 5's 100 is in the gross but
        // not in the SGK base.
        QCOMPARE(r.MthSigorta, 3000 + 200.0);
        // Unemployment insurance on the SGK base, as the timesheet takes it.
        QCOMPARE(r.MthIssizlikIsci, r.MthSigorta);
        // The carry reads May's stored cumulative tax base of 10000 as June's previous total.
        QCOMPARE(f.st.OncekiKumVergiMatrahi, 10000.0);
        QCOMPARE(f.st.SskGunu, qint16(30));
        QVERIFY(r.PuaNetUcret > 0);
        QCOMPARE(target.value("PUA_MTH_BRUT").toDouble(), r.MthBrut);
        QCOMPARE(target.value("PUA_MTH_SIGORTA").toDouble(), r.MthSigorta);
        QCOMPARE(target.value("PUA_SIGORTA").toDouble(), r.PuaSigorta);
        QCOMPARE(target.value("PUA_VERGI").toDouble(), r.PuaVergi);
        QCOMPARE(target.value("PUA_NETUCRET").toDouble(), r.PuaNetUcret);
        QCOMPARE(target.value("PUA_ONCEKI_KUMVERGIMATRAHI").toDouble(), 10000.0);
        QCOMPARE(target.value("PUA_ONCEKI_KUMVERGI").toDouble(), 1500.0);
        QCOMPARE(target.value("PUA_KUMVERGIMATRAHI").toDouble(), f.st.KumVergiMatrahi);
        QCOMPARE(target.value("PUA_KUMVERGI").toDouble(), f.st.KumVergi);
        // The carry does not change the source month.
        QCOMPARE(f.row(2016, 5), source);
    }

    void decemberIntoJanuary()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        // December's cumulative totals are set high on purpose, so that any of them carried across
        // the new year would show in January.
        f.month(2015, 12, {{"PUA_NORMALGUN", 30}, {"PUA_NORMALGELIR", 3000}, {"PUA_SSKGUNU", 30}, {"PUA_KUMVERGIMATRAHI", 30000},
                           {"PUA_KUMVERGI", 4500}});
        // A January law date, so the carry takes the 2016 set with the 100000 ceiling. The 2015
        // set's ceiling of 2000 would cap the base below 3000.
        QCOMPARE(f.carry(2015, 12, "31.01.2016"), AktarimSonucu::Aktarildi);
        QCOMPARE(f.st.HesapAy, qint16(1));
        QCOMPARE(f.st.HesapYil, qint16(2016));
        const QVariantMap target = f.row(2016, 1);
        // A new year starts the cumulative tax totals from zero, whatever December held.
        QCOMPARE(target.value("PUA_ONCEKI_KUMVERGIMATRAHI").toDouble(), 0.0);
        QCOMPARE(target.value("PUA_ONCEKI_KUMVERGI").toDouble(), 0.0);
        // The 2016 set: no ceiling below the gross, the year's base afresh.
        QCOMPARE(target.value("PUA_MTH_SIGORTA").toDouble(), 3000.0);
        const double base = target.value("PUA_MTH_VERGI").toDouble();
        // January is the first month of the year, so the yearly base is the same as the month's
        // base.
        QCOMPARE(target.value("PUA_KUMVERGIMATRAHI").toDouble(), base);
        // The base is 3000 − 420 − 30 = 2550, which is under the 12600 bracket, so the tax is 15
        // percent of it.
        QCOMPARE(target.value("PUA_KUMVERGI").toDouble(), base * 0.15);
    }

    void nothingCarried_data()
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<QVariant>("ucret");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("result");
        // Without a stored May there is nothing to carry.
        QTest::newRow("no stored month") << "B" << QVariant(3000) << false << int(AktarimSonucu::KaynakYok);
        // A card of type "N" with no wage, or with a wage of 0, is refused as UcretYok, both times
        // after May is stored.
        QTest::newRow("net-paid without wage") << "N" << QVariant() << true << int(AktarimSonucu::UcretYok);
        QTest::newRow("net-paid with wage 0") << "N" << QVariant(0) << true << int(AktarimSonucu::UcretYok);
    }
    void nothingCarried()
    {
        QFETCH(QString, hesaplama);
        QFETCH(QVariant, ucret);
        QFETCH(bool, stored);
        QFETCH(int, result);
        testing::ModelEnv env;
        CarryFixture f(env);
        f.card(hesaplama, ucret, "1");
        if (stored)
            f.month(2016, 5);
        // June is stored with a value of its own, so that any write by a refused carry would show.
        f.month(2016, 6, {{"PUA_NETUCRET", 1234}});
        const QVariantMap before = f.row(2016, 6);
        QCOMPARE(int(f.carry(2016, 5, "30.06.2016")), result);
        QCOMPARE(f.row(2016, 6), before);
        // The refusal does not leave a transaction open on the fixture's connection.
        QVERIFY(!f.db.inTransaction());
    }

    void failureRollsBack_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // A code above 255 in an extra slot, in the income table and in the deduction table. The
        // test expects the carry to fail with platform::ErrOverflow.
        QTest::newRow("income code above 255") << "PUA_EKGELIR2" << QVariant(300); // amount 50
        QTest::newRow("deduction code above 255") << "PUA_EKGIDER4" << QVariant(256);
    }
    void failureRollsBack()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        testing::ModelEnv env;
        CarryFixture f(env);
        // Turns on the union-dues tax setting in the institution's ini file before the carry reads
        // it, so the deductions are processed on this path.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        f.month(2016, 5, {{"PUA_NORMALGELIR", 3000}, {"PUA_SSKGUNU", 30}, {"PUA_EKGELIRTUTAR2", 50}, {column, value}});
        f.month(2016, 6, {{"PUA_NETUCRET", 1234}});
        const QVariantMap before = f.row(2016, 6);
        // failureOf returns the error code raised inside the lambda. Here the carry fails instead
        // of returning a result.
        QCOMPARE(testing::failureOf([&] { f.carry(2016, 5, "30.06.2016"); }), int(platform::ErrOverflow));
        // The failure has to undo everything. June keeps its value, no third row appears, and no
        // transaction is left open.
        QCOMPARE(f.row(2016, 6), before);
        QCOMPARE(f.count(), 2);
        QVERIFY(!f.db.inTransaction());
    }

    // What the month row does not hold (the name, the SGK number, the
    // columns of an earlier program) follows the month carried, in the one
    // write of the row; a write that fails leaves the stored month as it was.
    void carriedIdentityAndEarlierColumns_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("into a stored month") << true << false;
        QTest::newRow("into a new month") << false << false;
        QTest::newRow("into a stored month, write refused") << true << true;
    }
    void carriedIdentityAndEarlierColumns()
    {
        QFETCH(bool, stored);
        QFETCH(bool, refused);
        testing::ModelEnv env;
        CarryFixture f(env);
        f.month(2016, 5, {{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 2600},
                          {"PUA_HAFTATATILIGELIR", 400}, {"PUA_SSKGUNU", 30}, {"PUA_PER_ADSOYAD", "ALİ KAYA"},
                          {"PUA_PER_SGKNO", "1234567"}, {"YemekMuaf", 75.5}, {"PUA_BRUT", 3000}});
        if (stored)
            f.month(2016, 6, {{"PUA_PER_ADSOYAD", "ESKİ AD"}, {"PUA_PER_SGKNO", "999"}, {"YemekMuaf", 10},
                              {"PUA_BRUT", QVariant()}, {"PUA_NETUCRET", 1234}});
        const QVariantMap before = f.row(2016, 6);
        // Every row written counted, on this connection alone.
        f.db.execute("CREATE TEMP TABLE yazilan (n INTEGER)");
        for (const char *event : {"INSERT", "UPDATE"})
            f.db.execute(QStringLiteral("CREATE TEMP TRIGGER say_%1 AFTER %1 ON main.PersonelPuantaj "
                                        "BEGIN INSERT INTO yazilan VALUES (1); END")
                             .arg(QLatin1String(event)));
        if (refused)
            f.db.execute("CREATE TEMP TRIGGER reddet BEFORE UPDATE OF YemekMuaf ON main.PersonelPuantaj "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        if (refused) {
            // Any nonzero error will do here. What matters is that June, the row count and the
            // transaction state are all unchanged afterwards.
            QVERIFY(testing::failureOf([&] { f.carry(2016, 5, "30.06.2016"); }) != 0);
            QCOMPARE(f.row(2016, 6), before);
            QCOMPARE(f.count(), 2);
            QVERIFY(!f.db.inTransaction());
            return;
        }
        QCOMPARE(f.carry(2016, 5, "30.06.2016"), AktarimSonucu::Aktarildi);
        // Exactly one insert or update happened. The identity fields and the earlier columns went
        // in with the month's own write, not in a second statement.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM yazilan").toInt(), 1);
        const QVariantMap target = f.row(2016, 6);
        QCOMPARE(target.value("TCNO").toString(), kTc);
        QCOMPARE(target.value("PUA_AY").toInt(), 6);
        QCOMPARE(target.value("PUA_PER_ADSOYAD").toString(), QString("ALİ KAYA"));
        QCOMPARE(target.value("PUA_PER_SGKNO").toString(), QString("1234567"));
        QCOMPARE(target.value("YemekMuaf").toDouble(), 75.5);
        QCOMPARE(target.value("PUA_BRUT").toDouble(), 3000.0);
        QCOMPARE(target.value("PUA_NORMALGUN").toDouble(), 26.0);
        QCOMPARE(f.count(), 2);
    }

    void unionDuesAndTaxOff()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        f.month(2016, 5, {{"PUA_NORMALGUN", 30}, {"PUA_NORMALGELIR", 3000}, {"PUA_SSKGUNU", 30}, {"PUA_EKGIDER1", 3},
                          {"PUA_EKGIDERTUTAR1", 40}, {"PUA_EKGIDER2", 7}, {"PUA_EKGIDERTUTAR2", 25},
                          {"PUA_EKGIDER3", 4}, {"PUA_EKGIDERTUTAR3", 15}});
        // Firm tax is switched off for the first carry only.
        f.st.FirmaVergi = "H";
        // Stale totals in the state. With tax off, the carry has to write zeros and must not reuse
        // these values.
        f.st.KumVergiMatrahi = 777; // left by somebody else's calculation
        f.st.KumVergi = 77;
        QCOMPARE(f.carry(2016, 5, "30.06.2016"), AktarimSonucu::Aktarildi);
        // The first "sendika" slot is the dues, as on the timesheet.
        QCOMPARE(f.st.EkGiderToplam, 80.0);
        const QVariantMap target = f.row(2016, 6);
        QCOMPARE(target.value("PUA_KUMVERGIMATRAHI").toDouble(), 0.0);
        QCOMPARE(target.value("PUA_KUMVERGI").toDouble(), 0.0);
        QCOMPARE(target.value("PUA_VERGI").toDouble(), 0.0);
        // With the tax on, the base is the gross less premium, unemployment and the dues.
        f.st.FirmaVergi = "E";
        QCOMPARE(f.carry(2016, 5, "30.06.2016"), AktarimSonucu::Aktarildi);
        // 3000 − 40 (code 3's dues) − 420 (14 percent premium) − 30 (1 percent unemployment) =
        // 2510. Codes 7 and 4 do not reduce the base.
        QCOMPARE(f.row(2016, 6).value("PUA_MTH_VERGI").toDouble(), 3000 - 40 - 420 - 30.0);
    }

    // A month that held the days the timesheet expected of it gives the
    // next month the days expected there from the card's entry and exit
    // dates: a monthly wage its whole month of 30 or the days up to the exit,
    // a daily wage the month's calendar days. Any other month, and the month
    // of a person not at work in the next one (left before it, or a card
    // without an entry date), keeps its days within the next month's limit;
    // no month declares more than 30 SGK days.
    void daysOfTheTargetMonth_data()
    {
        QTest::addColumn<QString>("ucretTipi");
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("ssk");
        QTest::addColumn<QString>("giris");
        QTest::addColumn<QString>("cikis");
        QTest::addColumn<int>("normalSonra");
        QTest::addColumn<int>("sskSonra");
        // Expected values after the carry. A gelirSonra of 0 marks a row where the carry is
        // refused with GunUyusmuyor.
        QTest::addColumn<double>("gelirSonra"); // 0: refused, nothing written
        // Days 'normal' + 4 weekly rest; the wage 100 a day, 3000 a month.
        QTest::newRow("monthly January 31 into February") << "1" << 1 << 27 << 31 << "" << "" << 26 << 30 << 2600.0;
        QTest::newRow("monthly January 30 into February") << "1" << 1 << 26 << 30 << "" << "" << 26 << 30 << 2600.0;
        QTest::newRow("monthly February into March") << "1" << 2 << 26 << 30 << "" << "" << 26 << 30 << 2600.0;
        // The timesheet expects a whole month of a card without dates.
        QTest::newRow("monthly half month without an entry date") << "1" << 1 << 12 << 16 << "" << "" << 0 << 0 << 0.0;
        QTest::newRow("monthly hired on 16 January") << "1" << 1 << 12 << 16 << "2016-01-16" << "" << 26 << 30 << 2600.0;
        // Leaving on 10 February gives 10 SGK days: 6 normal days plus the 4 weekly rest days,
        // paid 6 × 100 = 600.
        QTest::newRow("monthly leaving on 10 February") << "1" << 1 << 26 << 30 << "2015-01-01" << "2016-02-10" << 6 << 10 << 600.0;
        QTest::newRow("daily January 31 into February") << "2" << 1 << 27 << 30 << "" << "" << 25 << 29 << 2500.0;
        QTest::newRow("daily February 29 into March") << "2" << 2 << 25 << 29 << "" << "" << 25 << 29 << 2500.0;
        // A daily wage with a known entry date in February, carried into March, gets 31 calendar
        // days. No month declares more than 30 SGK days, so this becomes 27 + 4 = 31, capped at
        // 30.
        QTest::newRow("daily whole February into March") << "2" << 2 << 25 << 29 << "2015-01-01" << "" << 27 << 30 << 2700.0;
        QTest::newRow("daily hired on 16 January") << "2" << 1 << 12 << 16 << "2016-01-16" << "" << 25 << 29 << 2500.0;
        // 20 days that match no expected count are kept as they are, within the next month's
        // limit.
        QTest::newRow("daily part month kept") << "2" << 1 << 16 << 20 << "" << "" << 16 << 20 << 1600.0;
    }
    void daysOfTheTargetMonth()
    {
        QFETCH(QString, ucretTipi);
        QFETCH(int, ay);
        QFETCH(int, normal);
        QFETCH(int, ssk);
        QFETCH(QString, giris);
        QFETCH(QString, cikis);
        QFETCH(int, normalSonra);
        QFETCH(int, sskSonra);
        QFETCH(double, gelirSonra);
        testing::ModelEnv env;
        CarryFixture f(env);
        // A daily wage of 100 or a monthly wage of 3000, so one normal day is worth 100 in both
        // cases and gelirSonra can be expressed in days.
        f.card("B", ucretTipi == "2" ? 100 : 3000, ucretTipi);
        f.dates(giris, cikis);
        f.month(2016, ay, {{"PUA_NORMALGUN", normal}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", normal * 100},
                           {"PUA_SSKGUNU", ssk}});
        if (gelirSonra == 0) {
            // A refused carry writes no row, so only the source month is counted.
            QCOMPARE(f.carry(2016, ay, "31.12.2016"), AktarimSonucu::GunUyusmuyor);
            QCOMPARE(f.count(), 1);
            return;
        }
        QCOMPARE(f.carry(2016, ay, "31.12.2016"), AktarimSonucu::Aktarildi);
        const QVariantMap target = f.row(2016, ay + 1);
        QCOMPARE(target.value("PUA_NORMALGUN").toInt(), normalSonra);
        QCOMPARE(target.value("PUA_HAFTATATILI").toInt(), 4);
        QCOMPARE(target.value("PUA_SSKGUNU").toInt(), sskSonra);
        QCOMPARE(f.st.SskGunu, qint16(sskSonra));
        QCOMPARE(target.value("PUA_NORMALGELIR").toDouble(), gelirSonra);
    }

    // Hired on 16 January at the minimum wage: 16 days and 878,40 carried
    // into February become the whole month and the whole wage, the month
    // the timesheet itself would take.
    void hiredMidMonthCarriedWhole()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        // 1647 is the minimum wage in both law sets.
        f.card("B", 1647, "1");
        f.dates("2016-01-16", "");
        // 12 + 4 = 16 days. 1647 / 30 = 54.90 a day, and 54.90 × 16 = 878.40, which equals 658.80
        // + 219.60.
        f.month(2016, 1, {{"PUA_NORMALGUN", 12}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 658.80},
                          {"PUA_HAFTATATILIGELIR", 219.60}, {"PUA_SSKGUNU", 16}});
        QCOMPARE(f.carry(2016, 1, "29.02.2016"), AktarimSonucu::Aktarildi);
        const QVariantMap target = f.row(2016, 2);
        // The target month is the full 30 days because the entry date lies before February.
        QCOMPARE(target.value("PUA_NORMALGUN").toDouble() + target.value("PUA_HAFTATATILI").toDouble(), 30.0);
        QCOMPARE(target.value("PUA_SSKGUNU").toInt(), 30);
        const double gelir = target.value("PUA_NORMALGELIR").toDouble() + target.value("PUA_HAFTATATILIGELIR").toDouble();
        // The amounts are compared as formatted to two decimals, so the test checks the kuruş
        // without depending on exact equality of doubles.
        QCOMPARE(core::Format(gelir, "0.00"), QStringLiteral("1647,00"));
        QCOMPARE(core::Format(target.value("PUA_MTH_BRUT").toDouble(), "0.00"), QStringLiteral("1647,00"));
    }

    // A net-paid month carried from January into February pays the agreed
    // net and the AGİ, whatever days January held.
    void netPaidKeepsItsNet_data()
    {
        QTest::addColumn<int>("ssk");
        QTest::newRow("30 SGK days") << 30;
        QTest::newRow("31 SGK days stored") << 31;
    }
    void netPaidKeepsItsNet()
    {
        QFETCH(int, ssk);
        testing::ModelEnv env;
        CarryFixture f(env);
        f.card("N", 3000, "1");
        // The card's AGI setting and family details, set on the state the carry calculates with,
        // so that AGI is paid.
        f.st.PerAgi = "1";
        f.st.PerMedeniDurum = "1";
        f.st.PerEsiCalisiyor = "2";
        f.st.PerCocuk = 2;
        // The weekly rest is 4 days and the normal days are whatever is left of the SGK days, so a
        // stored 31 does not change the 4 rest days.
        f.month(2016, 1, {{"PUA_NORMALGUN", ssk - 4}, {"PUA_HAFTATATILI", 4}, {"PUA_SSKGUNU", ssk}});
        QCOMPARE(f.carry(2016, 1, "29.02.2016"), AktarimSonucu::Aktarildi);
        const QVariantMap target = f.row(2016, 2);
        // Even when 31 SGK days were stored, February is written with 30.
        QCOMPARE(target.value("PUA_SSKGUNU").toInt(), 30);
        QCOMPARE(core::Format(target.value("PUA_AGI").toDouble(), "#,###.00"), QStringLiteral("185,29"));
        // The agreed net of 3000 plus the AGI paid.
        QCOMPARE(core::Format(target.value("PUA_NETUCRET").toDouble(), "#,###.00"), QStringLiteral("3.185,29"));
        // The gross spread over the days as the timesheet spreads it.
        const double brut = target.value("PUA_MTH_BRUT").toDouble();
        QCOMPARE(core::Format(target.value("PUA_NORMALGELIR").toDouble() + target.value("PUA_HAFTATATILIGELIR").toDouble(), "0.00"),
                 core::Format(brut, "0.00"));
    }

    // A person who left before the next month is not carried into it: the
    // refusal names the exit date, and nothing is written.
    void leaverNotCarried()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        f.card("N", 2000, "1");
        f.dates("2010-01-01", "2016-01-20");
        f.month(2016, 1, {{"PUA_NORMALGUN", 20}, {"PUA_NORMALGELIR", 1553.35}, {"PUA_SSKGUNU", 20}});
        payroll::KanunParametreleriOKU(f.st, "29.02.2016");
        QString cikis;
        // The card left on 20 January, before February. The exit date comes back through cikis so
        // the caller can build its message.
        QCOMPARE(payroll::PuantajAKTAR(f.st, f.db, kTc, 2016, 1, &cikis), AktarimSonucu::Calismiyor);
        QCOMPARE(f.count(), 1);
        QCOMPARE(payroll::calismiyorMesaji(cikis, 2016, 2),
                 QStringLiteral("Personel 20.01.2016 tarihinde işten ayrıldığından Şubat 2016 ayına aktarım yapılmadı."));
        // Back on 1 February: carried.
        f.db.execute("UPDATE PersonelBilgi SET Per_SonGirisTarihi = '2016-02-01'");
        QCOMPARE(f.carry(2016, 1, "29.02.2016"), AktarimSonucu::Aktarildi);
        QCOMPARE(f.count(), 2);
    }

    // A net-paid month with extras carried forward is the month the
    // timesheet calculates from the same values: the carried row, reopened
    // and calculated again, gives the same results; a gross above the SGK
    // ceiling is refused with the ceiling message.
    void netPaidCarriedAsCalculated()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        f.card("N", 2500, "1");
        f.dates("2010-01-01", "");
        f.st.PerAgi = "1";
        f.month(2016, 5, {{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_SSKGUNU", 30},
                          {"PUA_FAZLAMESAI", 6}, {"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 150},
                          {"PUA_EKGELIR2", 6}, {"PUA_EKGELIRTUTAR2", 400}, {"PUA_EKGIDER1", 7},
                          {"PUA_EKGIDERTUTAR1", 60}, {"PUA_KUMVERGIMATRAHI", 11000}});
        // The June row is built from May's extras, its 6 overtime hours and its cumulative base of
        // 11000.
        QCOMPARE(f.carry(2016, 5, "30.06.2016"), AktarimSonucu::Aktarildi);
        const std::optional<payroll::PuantajSatiri> june = payroll::ayOku(f.db, payroll::AyAnahtari{kTc, 2016, 6});
        QVERIFY(june);

        // The timesheet's calculation of the same June.
        CalcState st = f.st;
        payroll::ClearHesapSonuc(st);
        payroll::AyDegerleri d;
        d.yaz(payroll::KUcret, 2500);
        core::Database kodTablolari = core::openDatabase(core::dbSabit);
        payroll::KodOnbellegi kodlar(kodTablolari);
        // May's stored cumulative values, given by hand: a base of 11000 and tax 0, since May's
        // tax was left 0.
        payroll::kayitliAyiAc(d, *june, payroll::Kumulatif{5, 11000, 0}, kodlar);
        const payroll::AyHesabi h = payroll::ayiHesapla(st, d, payroll::UcretTipi::Aylik, 2016, 6);
        QVERIFY(h.hesaplandi);
        const payroll::HesapSonuc &a = june->sonuc, &b = st.sonuc;
        for (auto m : {&payroll::HesapSonuc::PuaSigorta, &payroll::HesapSonuc::PuaVergi,
                       &payroll::HesapSonuc::PuaDamgaVergisi, &payroll::HesapSonuc::PuaAgi,
                       &payroll::HesapSonuc::PuaIssizlikIsci, &payroll::HesapSonuc::PuaIssizlikIsveren,
                       &payroll::HesapSonuc::PuaNetUcret, &payroll::HesapSonuc::MthBrut,
                       &payroll::HesapSonuc::MthSigorta, &payroll::HesapSonuc::MthIssizlikIsci})
            QCOMPARE(core::Format(a.*m, "0.000000"), core::Format(b.*m, "0.000000"));
        // A card of type "N" pays the net wage plus the net extras, so the net has to exceed 2500
        // + 150 + 400.
        QVERIFY(june->sonuc.PuaNetUcret > 2500 + 150 + 400);
        QVERIFY(june->gunler[15] > 0); // the overtime paid

        // Above the ceiling: nothing written.
        f.db.execute("DELETE FROM PersonelPuantaj WHERE PUA_AY = 6");
        core::Database sabit = core::openDatabase(core::dbSabit);
        // Lowers the 2016 ceiling to 3000. The gross of this month then exceeds it, and the state
        // is reloaded so that the carry sees the new ceiling.
        sabit.execute("UPDATE KanunParametreleri SET sskTavan = 3000 WHERE GecerlilikTarihi = '2016-01-01'");
        payroll::KanunParametreleriOKU(f.st, "30.06.2016");
        QString tavan;
        // Passes a null pointer for the exit date and asks only for the ceiling message.
        QCOMPARE(payroll::PuantajAKTAR(f.st, f.db, kTc, 2016, 5, nullptr, &tavan), AktarimSonucu::TavanAsildi);
        QVERIFY(tavan.startsWith("SGK TAVAN ÜCRETİ hesaplama sonucu aşılmış durumda."));
        QCOMPARE(f.count(), 1);
    }

    // Unemployment insurance is taken on the SGK base: an income not
    // subject to SGK premium adds nothing to it.
    void unemploymentOnTheSgkBase()
    {
        testing::ModelEnv env;
        CarryFixture f(env);
        f.card("B", 1647, "1");
        f.month(2016, 1, {{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 1647},
                          {"PUA_SSKGUNU", 30}, {"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 100}});
        QCOMPARE(f.carry(2016, 1, "29.02.2016"), AktarimSonucu::Aktarildi);
        const QVariantMap target = f.row(2016, 2);
        // 1647 + 100 from code 5. Code 5 is not in the SGK base.
        QCOMPARE(target.value("PUA_MTH_BRUT").toDouble(), 1747.0);
        QCOMPARE(target.value("PUA_MTH_SIGORTA").toDouble(), 1647.0);
        // The unemployment base follows the SGK base (1647), not the gross.
        QCOMPARE(target.value("PUA_MTH_ISSIZLIKISCI").toDouble(), 1647.0);
        // 1 percent of 1647.
        QCOMPARE(core::Format(target.value("PUA_ISSIZLIKISCI").toDouble(), "0.00"), QStringLiteral("16,47"));
    }

    void questionNamesAStoredMonth_data()
    {
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("kayitli");
        QTest::addColumn<int>("kisi");
        QTest::addColumn<QString>("orta");
        QTest::newRow("nothing stored") << 1 << 0 << 1 << QString();
        QTest::newRow("one person's month stored")
            << 1 << 1 << 1
            << "DİKKAT : Personelin 2016 - Şubat puantajı kayıtlıdır. Kayıtlı puantaj silinecek ve yerine "
               "aktarılan puantaj yazılacaktır.\r\n\r\n";
        // December is carried into January of 2017, and the question names that month. With
        // several people, the wording changes to the plural and states the counts.
        QTest::newRow("two of five stored, December")
            << 12 << 2 << 5
            << "DİKKAT : Seçilen 5 personelden 2 personelin 2017 - Ocak puantajı kayıtlıdır. Kayıtlı puantajlar "
               "silinecek ve yerine aktarılan puantajlar yazılacaktır.\r\n\r\n";
    }
    void questionNamesAStoredMonth()
    {
        QFETCH(int, ay);
        QFETCH(int, kayitli);
        QFETCH(int, kisi);
        QFETCH(QString, orta);
        QCOMPARE(payroll::aktarimSorusu(2016, ay, kayitli, kisi),
                 QString::number(ay) + ". aya ait puantaj hesabı birsonraki ay'a aktarılacak ve hesaplanacaktır.\r\n\r\n"
                     + orta + "İşleme devam etmek istiyor musunuz?");
    }

    // A carried month is the month the timesheet calculates from it: the
    // row each carry writes, reopened on the timesheet and saved again, is
    // the same on every column; the bonus is not repeated, and the amounts
    // are stored as the boxes show them. Both carries, both kinds.
    void carriedMonthIsTheTimesheetsMonth_data()
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<bool>("toplu");
        QTest::addColumn<QVariantMap>("ekler");
        const QVariantMap ikramiye{{"PUA_IKRAMIYE", 100}};
        const QVariantMap mesai{{"PUA_FAZLAMESAI", 4}, {"PUA_FAZLAMESAIGELIRI", 75}, {"PUA_GENELMESAI", 2},
                                {"PUA_GENELMESAIGELIRI", 25}};
        const QVariantMap gelirler{{"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 150}, {"PUA_EKGELIR2", 6},
                                   {"PUA_EKGELIRTUTAR2", 200}};
        const QVariantMap sendika{{"PUA_EKGIDER1", 3}, {"PUA_EKGIDERTUTAR1", 40}, {"PUA_EKGIDER2", 7},
                                  {"PUA_EKGIDERTUTAR2", 25}};
        QVariantMap hepsi;
        for (const QVariantMap &m : {ikramiye, mesai, gelirler, sendika})
            hepsi.insert(m);
        const QList<std::pair<const char *, QVariantMap>> durumlar{{"plain", {}},         {"bonus", ikramiye},
                                                                   {"overtime", mesai},   {"extras", gelirler},
                                                                   {"union dues", sendika}, {"all", hepsi}};
        // 2 kinds × 2 carries × 6 cases makes 24 data rows.
        for (const char *tip : {"B", "N"})
            for (const bool toplu : {false, true})
                for (const auto &[ad, ekler] : durumlar)
                    QTest::newRow(qPrintable(QString("%1, %2, %3").arg(tip, toplu ? "bulk" : "single", ad)))
                        << QString(tip) << toplu << ekler;
    }
    void carriedMonthIsTheTimesheetsMonth()
    {
        QFETCH(QString, hesaplama);
        QFETCH(bool, toplu);
        QFETCH(QVariantMap, ekler);
        testing::ModelEnv env;
        CarryFixture f(env);
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        const double ucret = hesaplama == "B" ? 3000 : 2500;
        f.card(hesaplama, ucret, "1");
        f.dates("2010-01-01", "");
        // Sets the card's own premium rate to match the fixture's 14, so both calculation paths
        // use the same rate.
        f.db.execute("UPDATE PersonelBilgi SET Per_SSKKes = 14");
        // Cumulative values as an import may leave them, not whole kuruş.
        QVariantMap ocak{{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 2600.004},
                         {"PUA_HAFTATATILIGELIR", 400}, {"PUA_SSKGUNU", 30}, {"PUA_KUMVERGIMATRAHI", 2603.255225},
                         {"PUA_KUMVERGI", 390.488284}, {"PUA_NETUCRET", 2300}};
        // The case's extras are merged over the base January values. For the keys it contains, the
        // case's values win.
        ocak.insert(ekler);
        f.month(2016, 1, ocak);

        // Applies February's settings to the state before either carry, as the screen does.
        payroll::ayinAyarlariniUygula(f.st, payroll::ayinAyarlariOku(payroll::Donem{2016, 2}));
        if (toplu) {
            // The bulk carry needs this preparation, unlike PuantajAKTAR. The callback records one
            // result per person.
            payroll::aktarimaHazirla(f.st, 2016, 1);
            QList<payroll::KisiSonucu> sonuclar;
            payroll::kisileriAktar(f.st, f.db, {kTc}, 2016, 1, payroll::aktifKurumBolumleri(), {}, {},
                                   [&](int, payroll::KisiSonucu s, const auto &, const QString &, int) { sonuclar << s; });
            QCOMPARE(sonuclar, QList<payroll::KisiSonucu>{payroll::KisiSonucu::Aktarildi});
        } else {
            QCOMPARE(payroll::PuantajAKTAR(f.st, f.db, kTc, 2016, 1), AktarimSonucu::Aktarildi);
        }
        // Nothing of the carried month is left for the timesheet's "Kaydet".
        QVERIFY(!f.st.PuantajHesaplandi);
        const QVariantMap tasinan = f.row(2016, 2);
        QCOMPARE(tasinan.value("PUA_IKRAMIYE").toDouble(), 0.0);
        QVERIFY(tasinan.value("PUA_NETUCRET").toDouble() > 0);
        // These amounts have to be stored rounded to whole kuruş, even though January's cumulative
        // values were not.
        for (const char *kolon : {"PUA_NORMALGELIR", "PUA_HAFTATATILIGELIR", "PUA_FAZLAMESAIGELIRI",
                                  "PUA_ONCEKI_KUMVERGIMATRAHI", "PUA_ONCEKI_KUMVERGI"}) {
            const double v = tasinan.value(kolon).toDouble();
            QVERIFY2(v == core::roundCents(v), kolon);
        }

        // Reopens February as the timesheet would and saves it. Every column of the saved row then
        // has to equal the carried row.
        timesheetSave(f.st, f.db, 2016, 2, ucret, payroll::UcretTipi::Aylik);
        QCOMPARE(testing::rowDifferences(tasinan, f.row(2016, 2)), QStringList());
    }

    // A month the timesheet would refuse is refused by both carries for both
    // kinds: a gross above the next month's SGK ceiling (the ceiling message
    // for the single carry), and 20 days of a person at work all month. The
    // bulk carry passes the person over and names him.
    void refusedAsTheTimesheetRefuses_data()
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<double>("ucret");
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("gross-paid above the ceiling") << "B" << 13000.0 << 26 << int(AktarimSonucu::TavanAsildi);
        QTest::newRow("net-paid above the ceiling") << "N" << 10000.0 << 26 << int(AktarimSonucu::TavanAsildi);
        QTest::newRow("gross-paid 20 days") << "B" << 3000.0 << 16 << int(AktarimSonucu::GunUyusmuyor);
        QTest::newRow("net-paid 20 days") << "N" << 2500.0 << 16 << int(AktarimSonucu::GunUyusmuyor);
    }
    void refusedAsTheTimesheetRefuses()
    {
        QFETCH(QString, hesaplama);
        QFETCH(double, ucret);
        QFETCH(int, normal);
        QFETCH(int, sonuc);
        testing::ModelEnv env;
        CarryFixture f(env);
        core::Database sabit = core::openDatabase(core::dbSabit);
        // A March set with a ceiling of 12352.5. A March law date picks it instead of the 2016
        // set's 100000.
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                      "isverenIssizlikSigorta, isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati, AGIyillik) "
                      "VALUES ('2016-03-01', 12352.5, 1647, 2, 1, 7.59, 8, 19764)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-03-01', 12600, 15), ('2016-03-01', 999999999, 20)");
        f.card(hesaplama, ucret, "1");
        f.dates("2010-01-01", "");
        f.db.execute("UPDATE PersonelBilgi SET Per_SSKKes = 14");
        // 16 + 4 = 20 SGK days, against a card with an entry date in 2010, which is expected to
        // work the whole month. Rows with 26 days reach 30 and fail only on the ceiling.
        f.month(2016, 2, {{"PUA_NORMALGUN", normal}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", ucret},
                          {"PUA_SSKGUNU", normal + 4}});
        f.month(2016, 3, {{"PUA_NETUCRET", 1234}});
        const QVariantMap mart = f.row(2016, 3);

        payroll::KanunParametreleriOKU(f.st, "31.03.2016");
        QString tavan;
        // The single carry returns the expected refusal. The ceiling message is filled only for
        // TavanAsildi.
        QCOMPARE(int(payroll::PuantajAKTAR(f.st, f.db, kTc, 2016, 2, nullptr, &tavan)), sonuc);
        QCOMPARE(tavan.startsWith("SGK TAVAN ÜCRETİ hesaplama sonucu aşılmış durumda.\r\n"),
                 sonuc == int(AktarimSonucu::TavanAsildi));
        if (hesaplama == "B" && sonuc == int(AktarimSonucu::TavanAsildi))
            QVERIFY(tavan.contains("SGK TAVAN = 12352,50\r\nPRİME ESAS KAZANÇ = 13000,00\r\n"
                                   "Devretmesi gereken fark = 647,50"));
        QCOMPARE(f.row(2016, 3), mart);

        // The bulk path is checked on the same month. It carries nobody and leaves March
        // untouched.
        payroll::aktarimaHazirla(f.st, 2016, 2);
        payroll::AtlananKisiler atlanan;
        const int aktarilan = payroll::kisileriAktar(f.st, f.db, {kTc}, 2016, 2, payroll::aktifKurumBolumleri(), {},
                                                     {}, [&](int, payroll::KisiSonucu s, const auto &, const QString &, int) {
                                                         atlanan.ekle(s, "ALİ KAYA");
                                                     });
        QCOMPARE(aktarilan, 0);
        QCOMPARE(f.row(2016, 3), mart);
        const QString baslik = sonuc == int(AktarimSonucu::TavanAsildi)
            ? "Brüt ücreti SGK tavanını aşan personel:"
            : "SGK gün sayısı aktarılan aya uymayan personel:";
        // The summary groups skipped people under a heading for each reason and lists the person's
        // name under it.
        QVERIFY(payroll::atlananlarMesaji(atlanan).contains(baslik + "\r\nALİ KAYA\r\n"));
    }
};

PERSONEL_TEST(TestCarryForward);
#include "tst_carry_forward.moc"
