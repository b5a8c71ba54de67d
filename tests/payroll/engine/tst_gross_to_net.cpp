/*
 * Checks the gross-to-net engine against worked months and against its helpers. Each months row
 * carries a Setup lambda that edits a law2016() state before CalcNetUcret runs, and the six
 * results are compared as two-decimal text with a decimal comma. The other slots call bracketTax,
 * CalcYemekIstisnasi and the narrowing helpers directly. They also check what CalcNetUcret writes
 * back into the state: the lowered child count, the cumulative tax and the communiqué floor.
 */
#include "fixtures.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll/engine/engine.h"
#include "platform/error.h"

#include <QTest>
#include <functional>

using payroll::CalcState;
using Setup = std::function<void(CalcState &)>;
// Lets QTest columns and QFETCH carry the std::function setups.
Q_DECLARE_METATYPE(Setup)

namespace {
// Comparing formatted text holds the checks to whole cents rather than to exact doubles.
QString money(double v) { return core::Format(v, "##0.00"); }
} // namespace

class TestGrossToNet : public QObject {
    Q_OBJECT
private slots:
    void months_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("sgk");
        QTest::addColumn<QString>("issizlik");
        QTest::addColumn<QString>("damga");
        QTest::addColumn<QString>("vergi");
        QTest::addColumn<QString>("agi");
        QTest::addColumn<QString>("net");

        // Gross 1647 under 2016 law gives SGK 1647 × 14% = 230.58, unemployment 1% = 16.47 and
        // stamp 1647 × 7.59 / 1000 = 12.50. Tax is (1647 − 230.58 − 16.47) × 15% = 209.99 and AGİ
        // is 1647 × 50% × 15% = 123.53, so the net is 1647 minus the four deductions plus AGİ,
        // 1300.99.
        QTest::newRow("2016 minimum wage, single")
            << Setup([](CalcState &st) { st.PerAgi = "1"; st.PerMedeniDurum = "2"; fixtures::setGross(st, 1647); })
            << "230,58" << "16,47" << "12,50" << "209,99" << "123,53" << "1300,99";
        // A married person with a non-working spouse and two children gets an AGİ share of 75%:
        // 1647 × 75% × 15% = 185.29, and the net rises by the same amount.
        QTest::newRow("married, spouse not working, two children")
            << Setup([](CalcState &st) {
                   st.PerAgi = "1"; st.PerMedeniDurum = "1"; st.PerEsiCalisiyor = "2"; st.PerCocuk = 2;
                   fixtures::setGross(st, 1647);
               })
            << "230,58" << "16,47" << "12,50" << "209,99" << "185,29" << "1362,75";
        // The 3400 base is added to 10000 from earlier months. The bracket tax of 13400 (2050)
        // minus that of 10000 (1500) gives 550.
        QTest::newRow("bracket crossed in March")
            << Setup([](CalcState &st) {
                   st.HesapAy = 3; st.OncekiKumVergiMatrahi = 10000; fixtures::setGross(st, 4000);
               })
            << "560,00" << "40,00" << "30,36" << "550,00" << "0,00" << "2819,64";
        // In January OncekiKumVergiMatrahi is ignored, so the same 3400 base is taxed from zero:
        // 3400 × 15% = 510.
        QTest::newRow("January ignores the earlier base")
            << Setup([](CalcState &st) { st.OncekiKumVergiMatrahi = 50000; fixtures::setGross(st, 4000); })
            << "560,00" << "40,00" << "30,36" << "510,00" << "0,00" << "2859,64";
        // Above the 12312 ceiling, SGK and unemployment both use 12312. The tax base of 13153.20
        // gives 1890 + 553.20 × 20% = 2000.64.
        QTest::newRow("SGK ceiling, unemployment on the capped base too")
            << Setup([](CalcState &st) { fixtures::setGross(st, 15000); })
            << "1723,68" << "123,12" << "113,85" << "2000,64" << "0,00" << "11038,71";
        // With the tax switch off, AGİ is zero too, even though PerAgi is set.
        QTest::newRow("switches off")
            << Setup([](CalcState &st) {
                   st.FirmaDamgaPulu = "H"; st.FirmaIssizlikSigortasi = "H"; st.FirmaVergi = "H"; st.PerAgi = "1";
                   fixtures::setGross(st, 1647);
               })
            << "230,58" << "0,00" << "0,00" << "0,00" << "0,00" << "1416,42";
        // The 300 + 900 reductions come off the tax base: (1399.95 − 1200) × 15% = 29.99. A status
        // text with a leading space still counts.
        QTest::newRow("immigrant and disability reductions")
            << Setup([](CalcState &st) {
                   st.KanunGocmenIndirimi = 300; st.KanunSakatIndirimi = 900;
                   st.PerGocmenStatu = " 1"; st.PerSakatlikDerecesi = "2";
                   fixtures::setGross(st, 1647);
               })
            << "230,58" << "16,47" << "12,50" << "29,99" << "0,00" << "1357,46";
        // PerOzelIndirim of 2 with spaces around it still switches the reductions off, so the tax
        // stays at 209.99.
        QTest::newRow("no reductions with \" 2 \"")
            << Setup([](CalcState &st) {
                   st.KanunGocmenIndirimi = 300; st.PerGocmenStatu = "1"; st.PerOzelIndirim = " 2 ";
                   fixtures::setGross(st, 1647);
               })
            << "230,58" << "16,47" << "12,50" << "209,99" << "0,00" << "1177,46";
        QTest::newRow("disability degree text 1 gives nothing")
            << Setup([](CalcState &st) {
                   st.KanunSakatIndirimi = 900; st.PerSakatlikDerecesi = "1"; fixtures::setGross(st, 1647);
               })
            << "230,58" << "16,47" << "12,50" << "209,99" << "0,00" << "1177,46";
        // Degree 4 takes KanunSakatIndirimi3. The 3000 reduction is larger than the base, so both
        // tax and AGİ are floored at zero.
        QTest::newRow("reductions above the gross: no negative tax or AGİ")
            << Setup([](CalcState &st) {
                   st.KanunSakatIndirimi3 = 3000; st.PerSakatlikDerecesi = "4"; st.PerAgi = "1";
                   fixtures::setGross(st, 1647);
               })
            << "230,58" << "16,47" << "12,50" << "0,00" << "0,00" << "1387,45";
        QTest::newRow("deductions come off the net")
            << Setup([](CalcState &st) { st.EkGiderToplam = 77.5; fixtures::setGross(st, 1647); })
            << "230,58" << "16,47" << "12,50" << "209,99" << "0,00" << "1099,96";
        // Assigning an empty CalcState drops every law parameter, so nothing is deducted and the
        // net equals the gross.
        QTest::newRow("no parameters loaded")
            << Setup([](CalcState &st) { st = CalcState{}; fixtures::setGross(st, 1647); })
            << "0,00" << "0,00" << "0,00" << "0,00" << "0,00" << "1647,00";
    }
    void months()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, sgk);
        QFETCH(QString, issizlik);
        QFETCH(QString, damga);
        QFETCH(QString, vergi);
        QFETCH(QString, agi);
        QFETCH(QString, net);
        // Every row starts from the 2016 law set. The setup then overrides fields and may replace
        // the whole state.
        CalcState st = fixtures::law2016();
        setup(st);
        payroll::CalcNetUcret(st);
        const auto &s = st.sonuc;
        QCOMPARE(money(s.PuaSigorta), sgk);
        QCOMPARE(money(s.PuaIssizlikIsci), issizlik);
        QCOMPARE(money(s.PuaDamgaVergisi), damga);
        QCOMPARE(money(s.PuaVergi), vergi);
        QCOMPARE(money(s.PuaAgi), agi);
        QCOMPARE(money(s.PuaNetUcret), net);
        // The stored cumulative tax is always the bracket tax of the stored base.
        if (st.FirmaVergi != "H")
            QCOMPARE(st.KumVergi, core::roundCents(payroll::bracketTax(st, st.KumVergiMatrahi)));
        QVERIFY(s.PuaVergi >= 0 && s.PuaAgi >= 0);
    }

    void bracketWalk_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::newRow("inside the first") << 10000.0 << 1500.0;
        QTest::newRow("at the first limit") << 12600.0 << 1890.0;
        QTest::newRow("into the second") << 13400.0 << 2050.0;
        // The zero third row is skipped but makes 0 the lower limit of the 69000 row, so that row
        // taxes all 69000 at 27% (18630). The top row adds 30 × 35% = 10.5, and nothing above
        // 69030 is taxed.
        QTest::newRow("above every limit adds nothing") << 2000000.0 << 1890.0 + 3480.0 + 18630.0 + 10.5;
    }
    void bracketWalk()
    {
        QFETCH(double, amount);
        QFETCH(double, tax);
        CalcState st;
        // A zero row is skipped but still gives the next row its lower limit.
        fixtures::setBrackets(st, {12600, 30000, 0, 69000, 69030}, {15, 20, 99, 27, 35});
        QCOMPARE(core::Format(payroll::bracketTax(st, amount), "0.00"), core::Format(tax, "0.00"));
    }

    // The tax follows the brackets of the state however they change.
    void bracketsFollowTheState()
    {
        CalcState st;
        fixtures::setBrackets(st, {10000, 999999999}, {10, 20});
        // 20000 splits as 10000 × 10% + 10000 × 20% = 3000. Setting limitKurus to 1500000 means a
        // 15000 limit, as the result 1500 + 1000 = 2500 shows.
        QCOMPARE(payroll::bracketTax(st, 20000), 3000.0);
        st.VergiDilimleri[0].limitKurus = 1500000;
        QCOMPARE(payroll::bracketTax(st, 20000), 2500.0);
        // Changing the rate in a copy does not change the original's result.
        CalcState copy = st;
        copy.VergiDilimleri[1].oran = core::Oran::tam(30);
        QCOMPARE(payroll::bracketTax(copy, 20000), 3000.0);
        QCOMPARE(payroll::bracketTax(st, 20000), 2500.0);
        // Clearing the first row leaves the second row with lower limit 0: 20000 × 20% = 4000.
        st.VergiDilimleri[0] = {};
        QCOMPARE(payroll::bracketTax(st, 20000), 4000.0);
    }

    void childLimitStaysLowered()
    {
        CalcState st = fixtures::law2016();
        st.PerAgi = "1"; st.PerMedeniDurum = "1"; st.PerEsiCalisiyor = "2"; st.PerCocuk = 7;
        fixtures::setGross(st, 5000);
        payroll::CalcNetUcret(st);
        // Seven children are written back as three. The AGİ share is 85% of the 1647 monthly
        // amount at 15%, not of the 5000 gross.
        QCOMPARE(int(st.PerCocuk), 3);
        QCOMPARE(money(st.sonuc.PuaAgi), money(19764.0 / 12 * 15 / 100 * 85 / 100));
    }

    // The floor comes from the state as the law-parameter loader left it;
    // the engine reads no settings file.
    void communiqueFloor_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("chk");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("agi");
        QTest::addColumn<QString>("net");
        // The floor is reached by raising AGİ: 123.53 + 99.01 = 222.54 lifts the 1300.99 net to
        // 1400.
        QTest::newRow("raised to the floor") << 2016 << "1" << 1400.0 << "222,54" << "1400,00";
        QTest::newRow("2015: no floor") << 2015 << "1" << 1400.0 << "123,53" << "1300,99";
        QTest::newRow("switched off") << 2016 << "0" << 1400.0 << "123,53" << "1300,99";
        QTest::newRow("never set") << 2016 << "" << 1400.0 << "123,53" << "1300,99";
        // A text with a space before the 1 and letters after it still switches the floor on.
        QTest::newRow("leading 1 of the text") << 2016 << " 1x" << 1400.0 << "222,54" << "1400,00";
        QTest::newRow("no amount") << 2016 << "1" << 0.0 << "123,53" << "1300,99";
        // A floor below the computed net leaves the net unchanged.
        QTest::newRow("net already above") << 2016 << "1" << 1200.0 << "123,53" << "1300,99";
    }
    void communiqueFloor()
    {
        QFETCH(int, year);
        QFETCH(QString, chk);
        QFETCH(double, floor);
        QFETCH(QString, agi);
        QFETCH(QString, net);
        CalcState st = fixtures::law2016();
        st.HesapYil = std::int16_t(year);
        st.TebligKontrol = chk;
        st.TebligNetTaban = floor;
        st.AsgariNetTaban = 99999; // recomputed by every call
        st.PerAgi = "1";
        fixtures::setGross(st, 1647);
        payroll::CalcNetUcret(st);
        QCOMPARE(money(st.sonuc.PuaAgi), agi);
        QCOMPARE(money(st.sonuc.PuaNetUcret), net);
        // The call leaves TebligKontrol as it was given.
        QCOMPARE(st.TebligKontrol, chk);
    }

    void mealExemption()
    {
        CalcState st;
        st.KanunAsgariUcret = 1301;
        // 22 days at a 1301 minimum wage give 57.20, which is 2.60 a day. Zero days give zero.
        QCOMPARE(money(payroll::CalcYemekIstisnasi(st, 22)), QStringLiteral("57,20"));
        QCOMPARE(payroll::CalcYemekIstisnasi(st, 0), 0.0);
    }

    void narrowMembersOverflow()
    {
        // toByte truncates fractions and accepts 0 to 255. Values outside that range throw
        // platform::Error, as toInteger does for 40000.
        QCOMPARE(int(payroll::toByte(255)), 255);
        QCOMPARE(int(payroll::toByte(2.5)), 2);
        QVERIFY_THROWS_EXCEPTION(platform::Error, payroll::toByte(256));
        QVERIFY_THROWS_EXCEPTION(platform::Error, payroll::toByte(-1));
        QVERIFY_THROWS_EXCEPTION(platform::Error, payroll::toInteger(40000));
    }
};

PERSONEL_TEST(TestGrossToNet);
#include "tst_gross_to_net.moc"
