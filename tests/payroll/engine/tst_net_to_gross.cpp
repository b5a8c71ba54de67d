#include "fixtures.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll/engine/engine.h"

#include <QRandomGenerator>
#include <QTest>
#include <cstring>
#include <limits>

using payroll::CalcState;
using payroll::NetInputs;

namespace {

QString money(double v) { return core::Format(v, "##0.00"); }

// The example month of a net-paid person: one bracket of 15 percent.
CalcState exampleState()
{
    CalcState st = fixtures::law2016();
    st.KanunSskTavan = 100000;
    fixtures::setBrackets(st, {"999999999"}, {"15"});
    st.HesapAy = 5;
    payroll::ClearHesapSonuc(st);
    return st;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

class TestNetToGross : public QObject {
    Q_OBJECT
private slots:
    void workedExample()
    {
        CalcState st = exampleState();
        NetInputs in;
        in.net = 1000;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        const auto &s = st.sonuc;
        QCOMPARE(money(s.MthBrut), QStringLiteral("1398,78"));
        QCOMPARE(money(s.PuaDamgaVergisi), QStringLiteral("10,62"));
        QCOMPARE(money(s.PuaSigorta), QStringLiteral("195,83"));
        QCOMPARE(money(s.PuaIssizlikIsci), QStringLiteral("13,99"));
        QCOMPARE(money(s.PuaVergi), QStringLiteral("178,34"));
        QCOMPARE(money(s.PuaNetUcret), QStringLiteral("1000,00"));
        QCOMPARE(s.MthIssizlikIsci, s.MthSigorta);
        QCOMPARE(st.KumVergi, payroll::bracketTax(st, st.KumVergiMatrahi));
    }

    void minimumWageBackFromItsNet()
    {
        // 2016: net 1300,99 with AGİ 123,53 on top comes from the gross 1647,00.
        CalcState st = fixtures::law2016();
        payroll::ClearHesapSonuc(st);
        NetInputs in;
        in.net = 1177.46;
        in.agi = 123.53;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        QCOMPARE(money(st.sonuc.MthBrut), QStringLiteral("1647,00"));
        QCOMPARE(money(st.sonuc.PuaAgi), QStringLiteral("123,53"));
        QCOMPARE(money(st.sonuc.PuaNetUcret), QStringLiteral("1300,99"));
    }

    void dailyWage()
    {
        CalcState st = exampleState();
        st.SskGunu = 20;
        NetInputs in;
        in.net = 40 * 20;
        in.gunBazi = 20;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        QCOMPARE(money(st.sonuc.PuaNetUcret), QStringLiteral("800,00"));
        QVERIFY(st.sonuc.MthBrut > 800);
    }

    // Both directions read the firm's switches alike: only "H" switches an
    // amount off, so the same firm record gives the same month either way.
    void switchesReadAlikeBothWays_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("brut");
        QTest::addColumn<bool>("taxed");
        QTest::newRow("empty switches take their amounts") << "" << "1398,78" << true;
        QTest::newRow("\"E\"") << "E" << "1398,78" << true;
        QTest::newRow("\"H\" leaves only the SGK premium") << "H" << "1162,79" << false;
    }
    void switchesReadAlikeBothWays()
    {
        QFETCH(QString, switches);
        QFETCH(QString, brut);
        QFETCH(bool, taxed);
        CalcState net = exampleState();
        net.FirmaDamgaPulu = net.FirmaIssizlikSigortasi = net.FirmaVergi = switches;
        CalcState gross = net;

        NetInputs in;
        in.net = 1000;
        QVERIFY(payroll::CalcBrutFromNet(net, in));
        QCOMPARE(money(net.sonuc.MthBrut), brut);

        fixtures::setGross(gross, net.sonuc.MthBrut);
        payroll::CalcNetUcret(gross);
        QCOMPARE(money(gross.sonuc.PuaNetUcret), QStringLiteral("1000,00"));
        for (auto amount : {&payroll::HesapSonuc::PuaVergi, &payroll::HesapSonuc::PuaDamgaVergisi,
                            &payroll::HesapSonuc::PuaIssizlikIsci, &payroll::HesapSonuc::PuaSigorta})
            QCOMPARE(money(net.sonuc.*amount), money(gross.sonuc.*amount));
        QCOMPARE(net.sonuc.PuaVergi > 0, taxed);
        QCOMPARE(net.sonuc.PuaDamgaVergisi > 0, taxed);
        QCOMPARE(net.sonuc.PuaIssizlikIsci > 0, taxed);
        QCOMPARE(money(net.KumVergi), money(gross.KumVergi));
    }

    void agiAboveTheTaxIsTheTax()
    {
        CalcState st = exampleState();
        NetInputs in;
        in.net = 1000;
        in.agi = 500;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        QCOMPARE(st.sonuc.PuaAgi, st.sonuc.PuaVergi);
        QCOMPARE(money(st.sonuc.PuaNetUcret), money(1000 + st.sonuc.PuaVergi));
    }

    void extraIncomes()
    {
        CalcState st = fixtures::law2016();
        st.KanunSskTavan = 2000; // the wage leaves 353 below the ceiling
        st.HesapAy = 4;
        st.OncekiKumVergiMatrahi = 12000;
        payroll::ClearHesapSonuc(st);
        NetInputs in;
        in.net = 1177.46;
        in.indirim = 50;
        in.ekNet = 500;
        in.ekSigorta = 1;
        in.ekVergi = 1;
        in.sendika = 20;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        const auto &s = st.sonuc;
        // The SGK base never passes the ceiling.
        QCOMPARE(money(s.MthSigorta), QStringLiteral("2000,00"));
        // Reductions are shown once.
        QCOMPARE(s.PuaVergiIndirimi, 50.0);
        // The cumulative tax is the bracket tax of the cumulative base.
        QCOMPARE(st.KumVergi, payroll::bracketTax(st, st.KumVergiMatrahi));
        QCOMPARE(money(st.KumVergiMatrahi - st.OncekiKumVergiMatrahi), money(s.MthVergi));
        QCOMPARE(money(s.PuaVergi), money(st.KumVergi - payroll::bracketTax(st, 12000)));
        QCOMPARE(money(s.PuaNetUcret), QStringLiteral("1677,46"));
        // What the person gets: gross less everything taken equals the agreed nets.
        QCOMPARE(money(s.MthBrut - (s.PuaSigorta + s.PuaDamgaVergisi + s.PuaVergi + s.PuaIssizlikIsci)),
                 QStringLiteral("1677,46"));
    }

    void noAnswerStoresNothing_data()
    {
        QTest::addColumn<double>("ekGider");
        QTest::addColumn<int>("gunBazi");
        QTest::newRow("no day base") << 0.0 << 0;
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 30;
    }
    void noAnswerStoresNothing()
    {
        QFETCH(double, ekGider);
        QFETCH(int, gunBazi);
        CalcState st = exampleState();
        st.sonuc.PuaNetUcret = 123.45;
        st.sonuc.PuaSigorta = 6.78;
        NetInputs in;
        in.net = 1000;
        in.ekGider = ekGider;
        in.gunBazi = std::int16_t(gunBazi);
        QVERIFY(!payroll::CalcBrutFromNet(st, in));
        QCOMPARE(st.sonuc.PuaNetUcret, 123.45);
        QCOMPARE(st.sonuc.PuaSigorta, 6.78);
    }

    // The quick search returns the very candidate the walk over every
    // candidate returns, and leaves the same state.
    void sameAsTheWalk_data()
    {
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("agi");
        QTest::addColumn<double>("ekNet");
        QTest::addColumn<double>("onceki");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("found");
        QTest::newRow("small") << 1000.0 << 0.0 << 0.0 << 0.0 << "E" << true;
        QTest::newRow("minimum with AGİ") << 1177.46 << 123.53 << 0.0 << 0.0 << "E" << true;
        QTest::newRow("large over ceiling and brackets") << 15000.0 << 150.0 << 0.0 << 60000.0 << "E" << true;
        QTest::newRow("gross over 10000 above the net") << 25000.0 << 150.0 << 0.0 << 60000.0 << "E" << true;
        QTest::newRow("extras") << 1500.0 << 100.0 << 750.0 << 14000.0 << "E" << true;
        QTest::newRow("empty switches with extras") << 3000.0 << 0.0 << 400.0 << 0.0 << "" << true;
        QTest::newRow("binade edge") << 1023.99 << 0.0 << 0.0 << 0.0 << "" << true;
    }
    void sameAsTheWalk()
    {
        QFETCH(double, net);
        QFETCH(double, agi);
        QFETCH(double, ekNet);
        QFETCH(double, onceki);
        QFETCH(QString, switches);
        QFETCH(bool, found);
        CalcState a = fixtures::law2016();
        a.HesapAy = 6;
        a.OncekiKumVergiMatrahi = onceki;
        a.FirmaDamgaPulu = a.FirmaIssizlikSigortasi = a.FirmaVergi = switches;
        payroll::ClearHesapSonuc(a);
        CalcState b = a;
        NetInputs in;
        in.net = net;
        in.agi = agi;
        in.ekNet = ekNet;
        in.ekSigorta = 1;
        in.ekVergi = 1;
        QCOMPARE(payroll::CalcBrutFromNet(a, in), found);
        QCOMPARE(payroll::detail::CalcBrutFromNetLiteral(b, in), found);
        QVERIFY(sameBits(a.sonuc.MthBrut, b.sonuc.MthBrut));
        QVERIFY(std::memcmp(&a.sonuc, &b.sonuc, sizeof a.sonuc) == 0);
        QVERIFY(sameBits(a.KumVergiMatrahi, b.KumVergiMatrahi));
        QVERIFY(sameBits(a.KumVergi, b.KumVergi));
    }

    // Every agreed net has its gross, however far above the net it lies.
    void highNetsFound_data()
    {
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("ekGider");
        QTest::addColumn<double>("ekNet");
        QTest::newRow("15.845") << 15845.0 << 0.0 << 0.0;
        QTest::newRow("20.000") << 20000.0 << 0.0 << 0.0;
        QTest::newRow("250.000") << 250000.0 << 0.0 << 0.0;
        QTest::newRow("deductions of 20.000") << 1000.0 << 20000.0 << 0.0;
        QTest::newRow("extras of 30.000") << 3000.0 << 0.0 << 30000.0;
    }
    void highNetsFound()
    {
        QFETCH(double, net);
        QFETCH(double, ekGider);
        QFETCH(double, ekNet);
        // Mid-year on a cumulative base in the top bracket.
        CalcState st = fixtures::law2016();
        st.HesapAy = 6;
        st.OncekiKumVergiMatrahi = 70000;
        payroll::ClearHesapSonuc(st);
        NetInputs in;
        in.net = net;
        in.agi = 123.53;
        in.ekGider = ekGider;
        in.ekNet = ekNet;
        in.ekSigorta = 1;
        in.ekVergi = 1;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        const auto &s = st.sonuc;
        QCOMPARE(money(s.PuaNetUcret), money(net + s.PuaAgi + ekNet));
        QVERIFY(s.MthBrut > net + ekNet + 10000);
        // Gross to net on the found gross gives the agreed net back.
        if (ekNet == 0) {
            CalcState back = fixtures::law2016();
            back.HesapAy = 6;
            back.OncekiKumVergiMatrahi = 70000;
            fixtures::setGross(back, s.MthBrut);
            back.PerAgi = QStringLiteral("1");
            back.EkGiderToplam = ekGider;
            payroll::CalcNetUcret(back);
            QCOMPARE(money(back.sonuc.PuaNetUcret - back.sonuc.PuaAgi), money(net));
        }
    }

    void candidatesMatchRepeatedAddition()
    {
        for (double start : {0.0, 0.005, 0.99, 1000.0, 1023.99, 2047.995, 8191.5, 1398.78}) {
            const double limit = start + 10000;
            const payroll::detail::Candidates c(start, limit);
            std::size_t k = 0;
            for (double g = start; g <= limit; g += 0.01, ++k) {
                if (!sameBits(c.at(k), g))
                    QFAIL(qPrintable(QStringLiteral("start %1, candidate %2").arg(start).arg(k)));
            }
            QCOMPARE(c.count(), k);
        }
    }
};

PERSONEL_TEST(TestNetToGross);
#include "tst_net_to_gross.moc"
