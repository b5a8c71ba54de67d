/*
 * Data-driven Qt tests for preparing a net-to-gross payroll run. They cover the AGİ rate and its
 * child cap, the tax reductions, how nettenBruteHazirla turns one month's NetGirdisi boxes into
 * NetInputs while writing some values back into CalcState, and how brutuDagit spreads a gross
 * amount over five day kinds. Each test slot reads rows from its matching _data slot through
 * QFETCH and builds a fresh CalcState for every row, so no row depends on an earlier one. Two
 * local helpers expand compact "description|amount|flags" strings into EkGelir values.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll/model/timesheet_calc.h"

#include <QTest>

using namespace payroll;

// Registers UcretTipi as a metatype so it can be a QTest column and be read back with QFETCH in
// netAndDayDivisor.
Q_DECLARE_METATYPE(payroll::UcretTipi)

namespace {

// Expected values below are written in this two-decimal form, such as "209,99". Comparing the
// formatted strings avoids exact floating-point equality.
QString money(double v) { return core::Format(v, "##0.00"); }

// An income row written "description|amount|flags", flags as SGK and tax.
EkGelir gelir(const QString &row)
{
    // QStringList::value returns an empty string for a missing field, so "Yemek|100" gets amount
    // 100 with both flags false, and a non-numeric amount becomes 0.
    const QStringList p = row.split(u'|');
    const QString flags = p.value(2);
    // The first flag character sets the SGK flag and the last sets the tax flag, so "10" is SGK
    // only. A single "1" sets both, because it both starts and ends with '1'.
    return {p.value(0), p.value(1).toDouble(), flags.startsWith(u'1'), flags.endsWith(u'1')};
}

std::array<EkGelir, 6> gelirler(const QStringList &rows)
{
    // Value-initialised, so slots with no row stay default EkGelir. Rows beyond the sixth are
    // silently dropped.
    std::array<EkGelir, 6> a{};
    for (int k = 0; k < rows.size() && k < 6; ++k)
        a[size_t(k)] = gelir(rows[k]);
    return a;
}

} // namespace

class TestNetPreparation : public QObject {
    Q_OBJECT
private slots:
    void agiRateAndChildLimit_data()
    {
        QTest::addColumn<QString>("agi");
        QTest::addColumn<QString>("medeni");
        QTest::addColumn<QString>("esi");
        QTest::addColumn<int>("cocuk");
        QTest::addColumn<QString>("tutar"); // the rate's share of the monthly base 247,05
        QTest::addColumn<int>("cocukSonra");
        // With the monthly base 247,05, rate 85 gives 209,9925, shown as 209,99. Rows that reach
        // 85 expect PerCocuk lowered (4→3, 6→5, 7→5); rows below 85 keep the count.
        QTest::newRow("married, spouse at home, 4 children: 85") << "1" << "1" << "2" << 4 << "209,99" << 3;
        QTest::newRow("single, 6 children: 85") << "1" << "2" << "" << 6 << "209,99" << 5;
        QTest::newRow("single, 2 children: 65") << "1" << "2" << "" << 2 << "160,58" << 2;
        // An empty marital code is expected to behave like the single rows.
        QTest::newRow("single, 3 children: 75") << "1" << "" << "" << 3 << "185,29" << 3;
        QTest::newRow("single, 4 children: 80") << "1" << "" << "" << 4 << "197,64" << 4;
        QTest::newRow("married, spouse works, 1 child: 57,5") << "1" << "1" << "1" << 1 << "142,05" << 1;
        QTest::newRow("married, spouse works, 7 children: 85") << "1" << "1" << "1" << 7 << "209,99" << 5;
        QTest::newRow("married, spouse at home, none: 60") << "1" << "1" << "2" << 0 << "148,23" << 0;
        QTest::newRow("codes read trimmed") << " 1 " << "1 " << " 2" << 3 << "209,99" << 3;
        // With AGİ code "0" the amount is 0,00 and the child count is left alone.
        QTest::newRow("no AGİ keeps the children") << "0" << "1" << "2" << 6 << "0,00" << 6;
    }
    void agiRateAndChildLimit()
    {
        QFETCH(QString, agi);
        QFETCH(QString, medeni);
        QFETCH(QString, esi);
        QFETCH(int, cocuk);
        QFETCH(QString, tutar);
        QFETCH(int, cocukSonra);
        CalcState st;
        st.KanunAgiYillik = 19764;
        st.PerAgi = agi;
        st.PerMedeniDurum = medeni;
        st.PerEsiCalisiyor = esi;
        st.PerCocuk = std::uint8_t(cocuk);
        // PerCocuk is checked after these two calls, because the child cap is written back into st
        // by them.
        const double aylik = agiTutari(st, agiOrani(st).oran);
        QCOMPARE(int(st.PerCocuk), cocukSonra);
        QCOMPARE(money(aylik), tutar);
    }

    void taxReductions_data()
    {
        QTest::addColumn<QString>("ozel");
        QTest::addColumn<QString>("gocmen");
        QTest::addColumn<QString>("sakat");
        QTest::addColumn<double>("gun");
        QTest::addColumn<double>("indirim");
        // Law amounts are set in the slot: special 300, immigrant 150, disability degrees
        // 900/450/200. "by the SGK days" expects 300 × 15/30 = 150.
        QTest::newRow("special alone") << "" << "" << "" << 30.0 << 300.0;
        QTest::newRow("by the SGK days") << "1" << "" << "" << 15.0 << 150.0;
        QTest::newRow("immigrant") << "" << "1" << "" << 30.0 << 450.0;
        QTest::newRow("disability degree 1") << "" << "" << "2" << 30.0 << 1200.0;
        QTest::newRow("disability degree 2") << "" << "" << "3" << 30.0 << 750.0;
        // (300 + 200) × 15/30 = 250: the disability amount is prorated by days together with the
        // special reduction.
        QTest::newRow("disability degree 3, half month") << "" << "" << "4" << 15.0 << 250.0;
        QTest::newRow("no degree") << "" << "" << "1" << 30.0 << 300.0;
        // Codes "1" and "5" add no disability amount, leaving only the 300.
        QTest::newRow("unknown degree") << "" << "" << "5" << 30.0 << 300.0;
        QTest::newRow("immigrant and disabled") << "" << "1" << "2" << 30.0 << 1350.0;
        // An employee special-reduction code of "2" is expected to zero every reduction, even when
        // immigrant and disability codes are set.
        QTest::newRow("\"2\" switches all off") << "2" << "1" << "2" << 30.0 << 0.0;
        QTest::newRow("\"2\" read trimmed") << " 2 " << "1" << "4" << 30.0 << 0.0;
    }
    void taxReductions()
    {
        QFETCH(QString, ozel);
        QFETCH(QString, gocmen);
        QFETCH(QString, sakat);
        QFETCH(double, gun);
        QFETCH(double, indirim);
        CalcState st;
        st.KanunOzelIndirim = 300;
        st.KanunGocmenIndirimi = 150;
        st.KanunSakatIndirimi = 900;
        st.KanunSakatIndirimi2 = 450;
        st.KanunSakatIndirimi3 = 200;
        st.PerOzelIndirim = ozel;
        st.PerGocmenStatu = gocmen;
        st.PerSakatlikDerecesi = sakat;
        // The day counts in the table are whole, so the cast to int16 loses nothing.
        st.SskGunu = std::int16_t(gun);
        QCOMPARE(money(payroll::taxReductions(st).total), money(indirim));
    }

    void netAndDayDivisor_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<double>("ucret");
        QTest::addColumn<double>("ikramiye");
        QTest::addColumn<double>("sskGunu");
        QTest::addColumn<double>("net");
        QTest::addColumn<int>("gunBazi");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk, Y = UcretTipi::Yok;
        // Daily wage: net is (100 + 50) × 20 = 3000 and the day divisor is the SGK days. Monthly
        // rows expect wage plus bonus whatever the days, with a divisor of 30.
        QTest::newRow("daily 100, 20 days, bonus 50") << G << 100.0 << 50.0 << 20.0 << 3000.0 << 20;
        QTest::newRow("daily without bonus") << G << 100.0 << 0.0 << 22.0 << 2200.0 << 22;
        QTest::newRow("monthly with bonus, half month") << A << 3000.0 << 500.0 << 15.0 << 3500.0 << 30;
        QTest::newRow("monthly, no bonus") << A << 3000.0 << 0.0 << 30.0 << 3000.0 << 30;
        QTest::newRow("no wage type as monthly") << Y << 3000.0 << 100.0 << 30.0 << 3100.0 << 30;
        // nearbyint under the default rounding mode rounds 20.5 to the even 20, so net is 100 × 20
        // = 2000.
        QTest::newRow("SGK days rounded to even") << G << 100.0 << 0.0 << 20.5 << 2000.0 << 20;
    }
    void netAndDayDivisor()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(double, ucret);
        QFETCH(double, ikramiye);
        QFETCH(double, sskGunu);
        QFETCH(double, net);
        QFETCH(int, gunBazi);
        CalcState st;
        NetGirdisi g;
        g.tip = tip;
        g.ucret = ucret;
        g.ikramiye = ikramiye;
        g.sskGunu = sskGunu;
        const NetInputs in = nettenBruteHazirla(st, g);
        QCOMPARE(in.net, net);
        QCOMPARE(int(in.gunBazi), gunBazi);
        // The SGK days box is expected to be copied into st.SskGunu, rounded the same way.
        QCOMPARE(int(st.SskGunu), int(std::nearbyint(sskGunu)));
    }

    void extraIncomesByKind_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("kinds"); // M meal, D other, - nothing
        QTest::addColumn<double>("exemption");
        // 20 working days exempt 3,00 each: 60.
        QTest::newRow("meal") << QStringList{"Yemek|100|01"} << "M-----" << 60.0;
        // Only the first positive meal row is typed M. Any later meal row gets '-' and adds no
        // exemption.
        QTest::newRow("second meal counts nowhere") << QStringList{"Yemek|100|11", "yemek 2|70|11"} << "M-----" << 60.0;
        // A meal row of 0 is not counted, so the later "YEMEK" row becomes the meal despite its
        // different letter case.
        QTest::newRow("meal of 0 lets a later one count")
            << QStringList{"Yemek|0|11", "Prim|200|10", "YEMEK|50|00"} << "-DM---" << 60.0;
        QTest::newRow("others, no exemption") << QStringList{"Prim|300|10", "Yol|200|01", "Giyim|50|00"} << "DDD---" << 0.0;
        // A negative row is typed '-', while the following positive row still becomes D.
        QTest::newRow("negative ignored") << QStringList{"Prim|-50|11", "Yol|20|11"} << "-D----" << 0.0;
    }
    void extraIncomesByKind()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, kinds);
        QFETCH(double, exemption);
        CalcState st;
        // The exemption is checked against calismaGunu (20 days), not sskGunu (30).
        st.KanunAsgariUcret = 1500;
        NetGirdisi g;
        g.ucret = 1000;
        g.sskGunu = 30;
        g.calismaGunu = 20;
        g.ekGelirler = gelirler(rows);
        const NetInputs in = nettenBruteHazirla(st, g);
        QString got;
        for (const EkKalem &e : in.ekler)
            got += e.tur == EkTuru::Yemek ? u'M' : e.tur == EkTuru::Diger ? u'D' : u'-';
        QCOMPARE(got, kinds);
        QCOMPARE(in.yemekIstisnasi, exemption);
        // Amounts and flags are expected to pass through to ekler for every row, including rows
        // typed '-'.
        for (int k = 0; k < rows.size(); ++k) {
            const EkGelir e = gelir(rows[k]);
            QCOMPARE(in.ekler[size_t(k)].tutar, e.tutar);
            QCOMPARE(in.ekler[size_t(k)].sigorta, e.sigorta);
            QCOMPARE(in.ekler[size_t(k)].vergi, e.vergi);
        }
    }

    // Everything the engine is handed, from one month's boxes.
    void argumentsForTheEngine()
    {
        // One month's inputs checked field by field. The expected values are traced in the
        // comments beside each comparison.
        CalcState st;
        st.KanunAgiYillik = 19764;
        st.KanunOzelIndirim = 300;
        st.KanunAsgariUcret = 1500;
        st.PerAgi = "1";
        st.PerMedeniDurum = "1";
        st.PerEsiCalisiyor = "2";
        st.PerCocuk = 4;
        st.SendikaVergiIndirimi = "1";
        st.SskGunu = 7;                // overwritten from the box
        st.OncekiKumVergiMatrahi = 99; // likewise
        NetGirdisi g;
        g.tip = UcretTipi::Gunluk;
        g.ucret = 80;
        g.ikramiye = 20;
        g.calismaGunu = 18;
        g.sskGunu = 24;
        g.oncekiKumVergiMatrahi = 12345.67;
        // Only the first two EkGelir slots are filled; the other four stay default.
        g.ekGelirler = gelirler({"Prim|150|11", "Yemek|90|10"});
        // Six description and amount boxes pair by index. The two empty trailing rows carry 0.
        g.giderAciklamalari = {"BES %3", "Avans", "Sendika Aidatı", "sendika 2", "", ""};
        g.giderTutarlari = {25, 100, 40, 15, 0, 0};
        // This call also writes the SGK days and the prior cumulative tax base from g into st,
        // which the first two checks confirm.
        const NetInputs in = nettenBruteHazirla(st, g);

        QCOMPARE(int(st.SskGunu), 24);
        QCOMPARE(st.OncekiKumVergiMatrahi, 12345.67);
        QCOMPARE(in.net, 2400.0);             // (80 + 20) x 24
        QCOMPARE(int(in.gunBazi), 24);
        QCOMPARE(in.ucretNeti, 2400.0);       // a whole month of the wage alone: 80 x 30
        // 155 = 100 + 40 + 15: both union rows count here, but the BES row does not.
        QCOMPARE(in.ekGider, 155.0);          // the BES row is its percent of the gross, not its 25
        // The percentage is read from the description text "BES %3".
        QCOMPARE(in.besOrani, 3);
        QCOMPARE(in.sendika, 40.0);           // the first union row only
        QCOMPARE(in.yemekIstisnasi, 54.0);    // 18 meal days of 3,00
        // A "Prim" row with both flags set is typed as other income, and the "Yemek" row as meal.
        QCOMPARE(in.ekler[0].tur, EkTuru::Diger);
        QCOMPARE(in.ekler[1].tur, EkTuru::Yemek);

        // Union dues lower the tax base only with the setting "1".
        st.SendikaVergiIndirimi = "E";
        // The second call reuses the same g, so only the union setting differs.
        QCOMPARE(nettenBruteHazirla(st, g).sendika, 0.0);
    }

    void spreadBack_data()
    {
        QTest::addColumn<double>("brut");
        QTest::addColumn<QList<double>>("gunler");
        QTest::addColumn<QStringList>("tutarlar");
        // Shares follow each kind's days over the total days. For 10/10/10 over 1000.01 each share
        // is 333,3367, and the last positive kind takes the remainder, 333,33.
        QTest::newRow("a whole month")
            << 30000.0 << QList<double>{30, 0, 0, 0, 0} << QStringList{"30000,00", "0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("residue off the last positive amount")
            << 1000.01 << QList<double>{10, 10, 10, 0, 0} << QStringList{"333,34", "333,34", "333,33", "0,00", "0,00"};
        QTest::newRow("leave first")
            << 1000.01 << QList<double>{10, 10, 0, 0, 10} << QStringList{"333,34", "333,34", "0,00", "0,00", "333,33"};
        // The gross is the days' gross, whatever their count.
        QTest::newRow("short of 30 days")
            << 3000.0 << QList<double>{15, 0, 0, 0, 0} << QStringList{"3000,00", "0,00", "0,00", "0,00", "0,00"};
        // 21/27 of 3852,23 gives 2996,18 and 4/27 gives 570,70. The last kind takes 3852,23 −
        // 3566,88 = 285,35.
        QTest::newRow("27 days of April")
            << 3852.23 << QList<double>{21, 4, 2, 0, 0} << QStringList{"2996,18", "570,70", "285,35", "0,00", "0,00"};
        // The divisor is the 31 days actually given, not 30: 27/31 × 3162 = 2754.
        QTest::newRow("31 days")
            << 3162.0 << QList<double>{27, 4, 0, 0, 0} << QStringList{"2754,00", "408,00", "0,00", "0,00", "0,00"};
        // Half days are kept as fractions: 10,5/11 × 1000 = 954,545 gives 954,55, and the
        // remaining kind gets 45,45.
        QTest::newRow("half days")
            << 1000.0 << QList<double>{10.5, 0, 0, 0.5, 0} << QStringList{"954,55", "0,00", "0,00", "45,45", "0,00"};
        // Four kinds rounded down would leave the last 766,69 for 766,674.
        QTest::newRow("five kinds, the rest within a kuruş")
            << 1000.01 << QList<double>{1, 1, 1, 4, 23}
            << QStringList{"33,33", "33,33", "33,33", "133,34", "766,68"};
        // Rounding each share would leave the last -0,01.
        QTest::newRow("0,02 over five kinds, none below 0")
            << 0.02 << QList<double>{1, 11, 9, 8, 1} << QStringList{"0,00", "0,01", "0,01", "0,00", "0,00"};
        // With no days at all, every amount is expected to be 0,00 rather than the gross being
        // placed anywhere.
        QTest::newRow("no days") << 1000.0 << QList<double>{0, 0, 0, 0, 0}
                                 << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
    }
    void spreadBack()
    {
        QFETCH(double, brut);
        QFETCH(QList<double>, gunler);
        QFETCH(QStringList, tutarlar);
        // Copies the table list into the fixed five-slot array that brutuDagit takes. Every row
        // supplies exactly five day counts.
        std::array<double, 5> g{};
        for (int j = 0; j < 5; ++j)
            g[size_t(j)] = gunler[j];
        QStringList got;
        for (double t : brutuDagit(brut, g))
            got << money(t);
        QCOMPARE(got, tutarlar);
    }
};

// Passes the class to the macro from testregistry.h. The moc include after it is required because
// a Q_OBJECT class is declared inside this .cpp file.
PERSONEL_TEST(TestNetPreparation);
#include "tst_net_preparation.moc"
