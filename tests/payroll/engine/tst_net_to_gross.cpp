/*
 * Checks payroll::CalcBrutFromNet, which searches for the gross amounts that give an agreed net
 * and stores the month into CalcState::sonuc. Results are checked against fixed amounts, and many
 * are checked against the gross-to-net path CalcNetUcret run on the gross that was found. Each
 * case builds its state from fixtures::law2016, changes a few fields, and calls ClearHesapSonuc
 * last before calculating. The cases cover a worked month, AGİ, day bases, the firm switches, the
 * cap of AGİ at the tax, extra incomes, overtime, failing inputs and very high nets.
 */
#include "fixtures.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll/engine/engine.h"

#include <QTest>
#include <cstring>
#include <limits>

using payroll::CalcState;
using payroll::NetInputs;

namespace {

// Formats to two decimals; the expected strings use a comma, so comparisons through this text hold
// to the kuruş rather than to the exact double.
QString money(double v) { return core::Format(v, "##0.00"); }

// The example month of a net-paid person: one bracket of 15 percent.
CalcState exampleState()
{
    CalcState st = fixtures::law2016();
    st.KanunSskTavan = 100000;
    // One bracket whose limit is 999999999, so bracketTax is a flat 15 percent on any cumulative
    // base reached here.
    fixtures::setBrackets(st, {999999999}, {15});
    st.HesapAy = 5;
    payroll::ClearHesapSonuc(st);
    return st;
}

} // namespace

class TestNetToGross : public QObject {
    Q_OBJECT
private slots:
    void workedExample()
    {
        CalcState st = exampleState();
        NetInputs in;
        in.net = 1000;
        // Worked check: 1398,78 − (10,62 + 195,83 + 13,99 + 178,34) = 1398,78 − 398,78 = 1000,00.
        // The amounts match 14 and 1 percent of 1398,78, and 15 percent of 1398,78 − 195,83 −
        // 13,99 = 1188,96.
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        const auto &s = st.sonuc;
        QCOMPARE(money(s.MthBrut), QStringLiteral("1398,78"));
        QCOMPARE(money(s.PuaDamgaVergisi), QStringLiteral("10,62"));
        QCOMPARE(money(s.PuaSigorta), QStringLiteral("195,83"));
        QCOMPARE(money(s.PuaIssizlikIsci), QStringLiteral("13,99"));
        QCOMPARE(money(s.PuaVergi), QStringLiteral("178,34"));
        QCOMPARE(money(s.PuaNetUcret), QStringLiteral("1000,00"));
        QCOMPARE(s.MthIssizlikIsci, s.MthSigorta);
        // The stored cumulative tax is the bracket tax on the cumulative base, rounded to cents.
        QCOMPARE(st.KumVergi, core::roundCents(payroll::bracketTax(st, st.KumVergiMatrahi)));
        // One kuruş less falls short.
        CalcState less = exampleState();
        // Together with the gross found above, this shows the search returns the smallest gross in
        // kuruş that reaches the net.
        fixtures::setGross(less, 1398.77);
        payroll::CalcNetUcret(less);
        QCOMPARE(money(less.sonuc.PuaNetUcret), QStringLiteral("999,99"));
    }

    void minimumWageBackFromItsNet()
    {
        // 2016: net 1300,99 with AGİ 123,53 on top comes from the gross 1647,00.
        CalcState st = fixtures::law2016();
        st.PerAgi = "1";
        payroll::ClearHesapSonuc(st);
        NetInputs in;
        // in.net is the net before AGİ: 1177,46 + 123,53 = 1300,99, which is what PuaNetUcret
        // holds afterwards.
        in.net = 1177.46;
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
        // 40 a day over 20 days. A gunBazi of 0 makes the search fail, as noAnswerStoresNothing
        // shows.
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
        // With "H", 14 percent of 1162,79 is 162,79, and 1162,79 − 162,79 = 1000,00, so only the
        // SGK premium lies between this gross and the net.
        QTest::newRow("\"H\" leaves only the SGK premium") << "H" << "1162,79" << false;
    }
    void switchesReadAlikeBothWays()
    {
        QFETCH(QString, switches);
        QFETCH(QString, brut);
        QFETCH(bool, taxed);
        CalcState net = exampleState();
        net.FirmaDamgaPulu = net.FirmaIssizlikSigortasi = net.FirmaVergi = switches;
        // Copied before the search, so the gross-to-net run starts from the same firm switches and
        // law values.
        CalcState gross = net;

        NetInputs in;
        in.net = 1000;
        QVERIFY(payroll::CalcBrutFromNet(net, in));
        QCOMPARE(money(net.sonuc.MthBrut), brut);

        fixtures::setGross(gross, net.sonuc.MthBrut);
        payroll::CalcNetUcret(gross);
        QCOMPARE(money(gross.sonuc.PuaNetUcret), QStringLiteral("1000,00"));
        // Compares each deduction through a member pointer; both directions must give the same
        // amounts to the kuruş.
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
        st.PerAgi = "1";
        st.KanunAgiYillik = 80000; // an AGİ of 500
        NetInputs in;
        in.net = 1000;
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        // The AGİ of 500 exceeds the month's tax, so the stored AGİ is cut down to PuaVergi.
        QCOMPARE(st.sonuc.PuaAgi, st.sonuc.PuaVergi);
        QCOMPARE(money(st.sonuc.PuaNetUcret), money(payroll::agiOncesiNet(st) + st.sonuc.PuaVergi));
        QCOMPARE(money(payroll::agiOncesiNet(st)), QStringLiteral("1000,00"));
    }

    // Each extra income is grossed up by the rules of its own kind, on top of
    // the wage; the month is the gross-to-net month of the grosses.
    void extraIncomesKeepTheirKind_data()
    {
        QTest::addColumn<bool>("sigorta");
        QTest::addColumn<bool>("vergi");
        QTest::addColumn<bool>("yemek");
        QTest::newRow("SGK and tax") << true << true << false;
        QTest::newRow("SGK only") << true << false << false;
        QTest::newRow("tax only") << false << true << false;
        QTest::newRow("neither") << false << false << false;
        QTest::newRow("meal, taxed, its exemption off the SGK base") << false << true << true;
    }
    void extraIncomesKeepTheirKind()
    {
        QFETCH(bool, sigorta);
        QFETCH(bool, vergi);
        QFETCH(bool, yemek);
        CalcState st = fixtures::law2016();
        st.HesapAy = 4;
        st.OncekiKumVergiMatrahi = 12000; // the extra crosses into the second bracket
        st.PerAgi = "1";
        st.PerSakatlikDerecesi = "2";
        st.KanunSakatIndirimi = 900;
        payroll::ClearHesapSonuc(st);
        // Snapshot taken before the search so the gross-to-net side below starts from the same
        // inputs.
        const CalcState before = st;
        NetInputs in;
        in.net = 1177.46;
        in.ekGider = 20;
        in.sendika = 20;
        in.yemekIstisnasi = yemek ? 85.54 : 0;
        // Index 2 holds the extra of net 500. Its SGK and tax flags come from the row, and its
        // kind is Yemek only in the meal row.
        in.ekler[2] = {500, sigorta, vergi, yemek ? payroll::EkTuru::Yemek : payroll::EkTuru::Diger};
        payroll::NetBrutleri b;
        QVERIFY(payroll::CalcBrutFromNet(st, in, &b));
        // The target is the wage's net plus the extra's net, 1177,46 + 500 = 1677,46; ekGider and
        // sendika are not part of it.
        QCOMPARE(money(b.hedef), QStringLiteral("1677,46"));

        // The same grosses, gross to net.
        CalcState g = before;
        g.EkGiderToplam = 20;
        payroll::AyKalemleri k;
        k.ucret = b.ucret;
        k.ekler = in.ekler;
        k.ekler[2].tutar = b.ekler[2];
        k.yemekIstisnasi = in.yemekIstisnasi;
        k.sendika = 20;
        // The month's bases are filled from the found grosses with ayBazlari before CalcNetUcret
        // runs, mirroring what the net-to-gross search stored.
        payroll::ayBazlari(g, k);
        payroll::CalcNetUcret(g);
        // Every field of sonuc must match bit for bit, not just to the kuruş.
        QVERIFY(std::memcmp(&g.sonuc, &st.sonuc, sizeof g.sonuc) == 0);
        QCOMPARE(money(payroll::agiOncesiNet(st)), QStringLiteral("1677,46"));
        // The bases take the extra by its kind, and nothing else.
        const auto &s = st.sonuc;
        // The SGK base takes the extra's gross only when its SGK flag is set, and loses the meal
        // exemption in every row.
        QCOMPARE(money(s.MthSigorta), money(b.ucret + (sigorta ? b.ekler[2] : 0) - in.yemekIstisnasi));
        QCOMPARE(money(s.MthIssizlikIsci), money(s.MthSigorta));
        QCOMPARE(money(s.MthBrut), money(b.ucret + b.ekler[2]));
        // A kuruş less of the extra's gross falls short.
        k.ekler[2].tutar -= 0.01;
        g = before;
        g.EkGiderToplam = 20;
        payroll::ayBazlari(g, k);
        payroll::CalcNetUcret(g);
        // Lowering only the extra's gross by one kuruş drops the rounded net below the target, so
        // the extra's gross is the least that reaches it.
        QVERIFY(core::roundCents(payroll::agiOncesiNet(g)) < 1677.46);
    }

    // Overtime is paid at the gross daily wage of the agreed wage alone.
    void overtimeAtTheWagesDailyGross()
    {
        CalcState st = fixtures::law2016();
        st.KanunFazlaMesaiOrani = core::Oran::of(1.5);
        st.KanunGenelMesaiOrani = core::Oran::of(2);
        payroll::ClearHesapSonuc(st);
        NetInputs in;
        in.net = 1500 + 300; // with a bonus
        // 1500 of the 1800 net belongs to the agreed wage; the remaining 300 is the bonus, which
        // does not enter the overtime price.
        in.ucretNeti = 1500;
        in.mesaiSaati = {4, 10};
        payroll::NetBrutleri b;
        QVERIFY(payroll::CalcBrutFromNet(st, in, &b));
        CalcState alone = fixtures::law2016();
        payroll::ClearHesapSonuc(alone);
        NetInputs wage;
        wage.net = 1500;
        payroll::NetBrutleri w;
        // The wage alone is grossed up separately to get the daily gross that overtime is priced
        // from.
        QVERIFY(payroll::CalcBrutFromNet(alone, wage, &w));
        const double daily = w.ucret / 30;
        // mesai[0] is 4 hours at an eighth of the daily gross times KanunGenelMesaiOrani 2.
        // mesai[1] is 10 hours times KanunFazlaMesaiOrani 1,5.
        QCOMPARE(money(b.mesai[0]), money(4 * (daily / 8 * 2)));
        QCOMPARE(money(b.mesai[1]), money(10 * (daily / 8 * 1.5)));
        QCOMPARE(money(st.sonuc.MthBrut), money(b.ucret + b.mesai[0] + b.mesai[1]));
        // The overtime's net adds to the target, and the stored month reaches it.
        QVERIFY(b.hedef > 1800);
        QVERIFY(core::roundCents(payroll::agiOncesiNet(st)) >= b.hedef);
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
        // Values that a calculation would overwrite. After a false return they must still be
        // there, so a failed search writes nothing into sonuc.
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
        st.PerAgi = "1";
        NetInputs in;
        in.net = net;
        in.ekGider = ekGider;
        // The kind is Yok when there is no extra, so the zero row carries no extra income.
        in.ekler[0] = {ekNet, true, true, ekNet > 0 ? payroll::EkTuru::Diger : payroll::EkTuru::Yok};
        QVERIFY(payroll::CalcBrutFromNet(st, in));
        const auto &s = st.sonuc;
        QCOMPARE(money(s.PuaNetUcret), money(net + s.PuaAgi + ekNet));
        // The gross lies more than 10000 above the net, so the search must reach far above its
        // starting point.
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
            // AGİ is taken off because in.net is the net before AGİ.
            QCOMPARE(money(back.sonuc.PuaNetUcret - back.sonuc.PuaAgi), money(net));
        }
    }

};

PERSONEL_TEST(TestNetToGross);
#include "tst_net_to_gross.moc"
