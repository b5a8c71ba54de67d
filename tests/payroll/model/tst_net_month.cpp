#include "modelenv.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll/engine/engine.h"
#include "payroll/model/month_calc.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

using namespace payroll;

namespace {

QString money(double v) { return core::Format(v, "##0.00"); }

// The 2016 law set: ceiling 12.312, minimum wage 1.647, disability 900 / 470 / 210.
CalcState law2016(int ay)
{
    CalcState st;
    st.KanunSskTavan = 12312;
    st.KanunAsgariUcret = 1647;
    st.KanunAgiYillik = 19764;
    st.KanunSakatIndirimi = 900;
    st.KanunSakatIndirimi2 = 470;
    st.KanunSakatIndirimi3 = 210;
    st.KanunIsverenIssizlikOrani = core::Oran::of(2);
    st.KanunIsciIssizlikOrani = core::Oran::of(1);
    st.KanunDamgaVergisiOrani = core::Oran::of(7.59);
    st.KanunGunlukCalismaSaati = 8;
    st.KanunGenelMesaiOrani = core::Oran::of(2);
    st.KanunFazlaMesaiOrani = core::Oran::of(1.5);
    const QList<double> limits{12600, 30000, 69000, 999999999}, rates{15, 20, 27, 35};
    for (int i = 0; i < kVergiDilimiSayisi; ++i)
        st.VergiDilimleri[size_t(i)] = payroll::VergiDilimi::of(limits.value(i), rates.value(i));
    st.PerHesaplamaTipi = "N";
    st.PerSskKesOrani = core::Oran::of(14);
    st.PerAgi = "1";
    st.FirmaIssizlikSigortasi = "E";
    st.FirmaVergi = "E";
    st.FirmaDamgaPulu = "E";
    st.SendikaVergiIndirimi = "1";
    st.HesapYil = 2016;
    st.HesapAy = std::int16_t(ay);
    return st;
}

// A net-paid month as the timesheet holds it.
struct NetAy {
    UcretTipi tip = UcretTipi::Aylik;
    double ucret = 0;
    std::array<double, 5> gunler{30, 0, 0, 0, 0};
    int girisGunu = 0;
    int cikisGunu = 0;
    double ikramiye = 0;
    double genelMesai = 0; // hours
    double fazlaMesai = 0;
    double eksikSaat = 0;
    double oncekiMatrah = 0;
    // "description|net|flags" (SGK then tax), and the deductions "description|amount".
    QStringList gelirler;
    QStringList giderler;

    AyDegerleri degerler() const
    {
        AyDegerleri d;
        d.yaz(KUcret, ucret);
        d.yaz(KGirisGunu, girisGunu);
        d.yaz(KCikisGunu, cikisGunu);
        for (int j = 0; j < 5; ++j)
            d.yaz(KGun + j, gunler[size_t(j)]);
        d.yaz(KIkramiye, ikramiye);
        d.yaz(KGenelMesaiSaat, genelMesai);
        d.yaz(KFazlaMesaiSaat, fazlaMesai);
        d.yaz(KEksikSaat, eksikSaat);
        d.yaz(KOncekiKumMatrah, oncekiMatrah);
        for (int k = 0; k < gelirler.size(); ++k) {
            const QStringList p = gelirler[k].split(u'|');
            d.gelirler[size_t(k)] = {p[0], 0, p[2].startsWith(u'1'), p[2].endsWith(u'1')};
            d.yaz(KEkGelirTutar + k, p[1].toDouble());
        }
        for (int k = 0; k < giderler.size(); ++k) {
            const QStringList p = giderler[k].split(u'|');
            d.giderAciklamalari[size_t(k)] = p[0];
            d.yaz(KEkGiderTutar + k, p[1].toDouble());
        }
        return d;
    }
};

// Random months from a fixed start value: persons, days, bonus, overtime,
// extras of every kind, union dues and other deductions, earlier bases near
// a bracket's limit, the net floor.
class Cekilis {
public:
    explicit Cekilis(std::uint64_t start) : m_rng(start) {}
    int below(int n) { return int(m_rng() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    double cents(double lo, double hi)
    {
        const auto a = std::int64_t(lo * 100), b = std::int64_t(hi * 100);
        return double(a + std::int64_t(m_rng() % std::uint64_t(b - a + 1))) / 100;
    }
    // The person into `st`, the month's entries returned.
    NetAy ay(CalcState &st, int ay)
    {
        static const char *kinds[] = {"Prim|%1|11", "Harcırah|%1|10", "Yol|%1|01", "Giyim|%1|00", "Yemek|%1|01",
                                      "Yemek Kartı|%1|11", "Yemek|%1|10"};
        st.PerAgi = chance(80) ? "1" : "";
        st.PerMedeniDurum = chance(50) ? "1" : "2";
        st.PerEsiCalisiyor = chance(50) ? "2" : "1";
        st.PerCocuk = std::uint8_t(below(6));
        static const char *sakat[] = {"", "2", "3", "4"};
        st.PerSakatlikDerecesi = sakat[below(4)];
        st.SendikaVergiIndirimi = chance(70) ? "1" : "";
        if (chance(20)) {
            st.TebligKontrol = "1";
            st.TebligNetTaban = 1300.99;
        }
        NetAy a;
        const int ayGunu = ay == 2 ? 29 : (ay == 4 || ay == 6 || ay == 9 || ay == 11 ? 30 : 31);
        if (chance(25)) {
            a.tip = UcretTipi::Gunluk;
            a.ucret = cents(20, 400);
            const double gun = 1 + below(ayGunu);
            a.gunler = {gun, 0, 0, 0, 0};
        } else {
            a.ucret = chance(15) ? 1177.46 : (chance(10) ? cents(300, 1177) : cents(1000, chance(15) ? 25000 : 6000));
            if (chance(20)) {
                a.girisGunu = 2 + below(ayGunu - 1);
                a.gunler = {double(ayGunu - a.girisGunu + 1), 0, 0, 0, 0};
            } else if (chance(30)) {
                a.gunler = {22, 8, 0, 0, 0};
            }
        }
        if (chance(20))
            a.ikramiye = cents(0, 2000);
        if (chance(20)) {
            a.genelMesai = below(3) == 0 ? below(20) : 0;
            a.fazlaMesai = below(30);
        }
        if (chance(15))
            a.eksikSaat = 1 + below(20);
        if (chance(25)) // near a bracket's limit
            a.oncekiMatrah = 12600 - cents(0, 2500);
        else if (ay > 1 && chance(50))
            a.oncekiMatrah = cents(0, 60000);
        const int ekSayisi = chance(30) ? 0 : 1 + below(4);
        for (int k = 0; k < ekSayisi; ++k)
            a.gelirler << QString::fromUtf8(kinds[below(7)]).arg(QString::number(cents(-20, 3000), 'f', 2));
        if (chance(40))
            a.giderler << QStringLiteral("Sendika Aidatı|") + QString::number(cents(0, 100), 'f', 2);
        if (chance(30))
            a.giderler << QStringLiteral("Avans|") + QString::number(cents(chance(20) ? -300 : 0, 800), 'f', 2);
        if (chance(15)) // the typed amount gives way to the percent
            a.giderler << QStringLiteral("BES %%1|").arg(1 + below(5)) + QString::number(cents(0, 100), 'f', 2);
        return a;
    }

private:
    std::mt19937_64 m_rng;
};

// The same month paid by gross: the grosses found in the wage, overtime and
// extra-income boxes, everything else as it was, through gross to net.
CalcState brutAyi(const CalcState &basta, const AyDegerleri &netAy, const NetBrutleri &b)
{
    CalcState g = basta;
    g.PerHesaplamaTipi = "B";
    ClearHesapSonuc(g);
    AyDegerleri d = netAy;
    d.kutudakiGibi = false;
    for (int j = 0; j < 5; ++j)
        d.yaz(KGunTutar + j, 0);
    d.yaz(KGunTutar, b.ucret);
    d.yaz(KGenelMesaiTutar, b.mesai[0]);
    d.yaz(KFazlaMesaiTutar, b.mesai[1]);
    d.yaz(KIkramiye, 0);
    d.yaz(KEksikSaatTutar, b.eksik);
    for (int k = 0; k < kEkSlotSayisi; ++k)
        d.yaz(KEkGelirTutar + k, b.ekler[size_t(k)]);
    bruttenNete(g, d);
    return g;
}

// What the month promises before AGİ, without its overtime: the agreed net
// of the wage and bonus over the SGK days, and each extra income's net.
double soz(const NetAy &a, const AyDegerleri &d, int sskGunu)
{
    double gunler = 0;
    for (double g : a.gunler)
        gunler += g;
    const double ucret = a.ucret + (a.ikramiye > 0 ? a.ikramiye : 0);
    double t = a.tip == UcretTipi::Gunluk ? std::max(gunler, double(sskGunu)) * ucret : ucret / 30 * sskGunu;
    t = core::roundCents(t);
    for (const EkKalem &e : ekKalemleri(d.ekGelirler()))
        if (e.tur != EkTuru::Yok)
            t += e.tutar;
    return t;
}

// The slot of the last extra income the month grossed up, -1 for none:
// the last gross its search found.
int sonEk(const AyDegerleri &d)
{
    const auto ekler = ekKalemleri(d.ekGelirler());
    for (int k = kEkSlotSayisi - 1; k >= 0; --k)
        if (ekler[size_t(k)].tur != EkTuru::Yok)
            return k;
    return -1;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whole kuruş: the double nearest to a two-decimal amount.
bool wholeKurus(double v) { return sameBits(v, double(std::llround(v * 100)) / 100); }

// A rate of a base in kuruş, half away from zero, in integers: `perMille`
// thousandths of a percent (14 % is 14000).
std::int64_t shareKurus(double base, std::int64_t perMille)
{
    const std::int64_t b = std::llround(base * 100);
    const std::int64_t n = b * perMille;
    return (n + (n >= 0 ? 50000 : -50000)) / 100000;
}

// The cumulative tax of the 2016 brackets, in kuruş, worked in integers.
std::int64_t tax2016(double base)
{
    const std::int64_t b = std::llround(base * 100);
    const std::int64_t limits[] = {1260000, 3000000, 6900000}, rates[] = {15, 20, 27, 35};
    std::int64_t sum100 = 0, lower = 0; // kuruş x 100
    for (int i = 0; i < 4; ++i) {
        const std::int64_t upper = i < 3 ? limits[i] : b;
        const std::int64_t part = std::min(b, upper) - lower;
        if (part <= 0)
            break;
        sum100 += part * rates[i];
        lower = upper;
    }
    return (sum100 + 50) / 100;
}

// What every stored month holds, whatever its kind: each amount whole kuruş,
// each premium and tax its base x rate rounded once, and the parts make the
// net exactly. Returns an empty text, or what failed.
QString storedMonthFaults(const CalcState &st)
{
    const HesapSonuc &s = st.sonuc;
    const double amounts[] = {s.PuaSigorta, s.PuaVergi, s.PuaDamgaVergisi, s.PuaVergiIndirimi, s.PuaAgi,
                              s.PuaIssizlikIsci, s.PuaIssizlikIsveren, s.PuaNetUcret, s.MthBrut, s.MthSigorta,
                              s.MthVergi, s.MthDamgaVergisi, s.MthVergiIndirimi, s.MthIssizlik,
                              s.MthIssizlikIsci, st.KumVergi, st.KumVergiMatrahi, st.EkGiderToplam};
    for (double v : amounts)
        if (!wholeKurus(v))
            return QStringLiteral("not whole kuruş: %1").arg(v, 0, 'g', 17);
    const auto k = [](double v) { return std::llround(v * 100); };
    if (k(s.MthBrut) + k(s.PuaAgi) - k(s.PuaSigorta) - k(s.PuaIssizlikIsci) - k(s.PuaVergi) - k(s.PuaDamgaVergisi)
            - k(st.EkGiderToplam)
        != k(s.PuaNetUcret))
        return QStringLiteral("parts do not make the net");
    if (k(s.PuaSigorta) != shareKurus(s.MthSigorta, 14000))
        return QStringLiteral("SGK premium");
    if (k(s.PuaIssizlikIsci) != shareKurus(s.MthIssizlikIsci, 1000)
        || k(s.PuaIssizlikIsveren) != shareKurus(s.MthIssizlik, 2000))
        return QStringLiteral("unemployment");
    if (k(s.PuaDamgaVergisi) != shareKurus(s.MthDamgaVergisi, 759))
        return QStringLiteral("stamp tax");
    if (k(st.KumVergi) != tax2016(st.KumVergiMatrahi)
        || k(s.PuaVergi) != tax2016(st.KumVergiMatrahi) - tax2016(st.KumVergiMatrahi - s.MthVergi))
        return QStringLiteral("income tax");
    if (s.PuaAgi > s.PuaVergi && !(st.AsgariNetTaban > 0))
        return QStringLiteral("AGİ above the tax");
    return {};
}

} // namespace

class TestNetMonth : public QObject {
    Q_OBJECT
private slots:
    // The months of a net-paid person worked out by hand for the 2016 set:
    // March, single with AGİ (50 %), no earlier base, union dues off the
    // tax base. Each grosses up to the gross whose gross-to-net month gives
    // the agreed nets before AGİ, every premium and tax its own.
    void workedMonths_data()
    {
        QTest::addColumn<double>("ucret");
        QTest::addColumn<double>("ikramiye");
        QTest::addColumn<double>("fazlaMesai");
        QTest::addColumn<QString>("medeni");
        QTest::addColumn<int>("cocuk");
        QTest::addColumn<QString>("sakat");
        QTest::addColumn<QList<double>>("gunler");
        QTest::addColumn<QStringList>("gelirler");
        QTest::addColumn<QStringList>("giderler");
        // wage gross, overtime, extras' grosses; then MthBrut, SGK base, SGK
        // premium, unemployment employee and employer, stamp, income tax,
        // AGİ, net.
        QTest::addColumn<QStringList>("brutler");
        QTest::addColumn<QStringList>("ay");
        const QList<double> otuz{30, 0, 0, 0, 0};
        QTest::newRow("bonus extra subject to both: unemployment on it too")
            << 2000.0 << 0.0 << 0.0 << "2" << 0 << "2" << otuz << QStringList{"Prim|500|11"}
            << QStringList{"Sendika Aidatı|40"} << QStringList{"2656,27", "0,00", "699,40"}
            << QStringList{"3355,67", "3355,67", "469,79", "33,56", "67,11", "25,47", "286,85", "123,53", "2623,53"};
        QTest::newRow("SGK only: its premium off the tax base")
            << 2000.0 << 0.0 << 0.0 << "2" << 0 << "2" << otuz << QStringList{"Harcırah|500|10"}
            << QStringList{"Sendika Aidatı|40"} << QStringList{"2656,27", "0,00", "578,10"}
            << QStringList{"3234,37", "3234,37", "452,81", "32,34", "64,69", "24,55", "184,67", "123,53", "2623,53"};
        QTest::newRow("minimum wage: AGİ capped at the month's tax")
            << 1177.46 << 0.0 << 0.0 << "2" << 0 << "2" << otuz << QStringList{"Yol|150|01"}
            << QStringList{"Sendika Aidatı|20"} << QStringList{"1481,95", "0,00", "178,06"}
            << QStringList{"1660,01", "1481,95", "207,47", "14,82", "29,64", "12,60", "77,66", "77,66", "1405,12"};
        QTest::newRow("married, two children, bonus, overtime, two kinds of extras")
            << 1500.0 << 300.0 << 10.0 << "1" << 2 << "3" << otuz << QStringList{"Prim|500|11", "Yol|200|01"}
            << QStringList{"Sendika Aidatı|30"} << QStringList{"2454,85", "124,97", "699,39", "237,41"}
            << QStringList{"3516,62", "3279,21", "459,09", "32,79", "65,58", "26,69", "378,71", "185,29", "2774,63"};
        QTest::newRow("meal: the exemption of 26 working days")
            << 2000.0 << 0.0 << 0.0 << "2" << 0 << "2" << QList<double>{26, 4, 0, 0, 0}
            << QStringList{"Yemek|200|01"} << QStringList{"Sendika Aidatı|20"}
            << QStringList{"2632,49", "0,00", "224,47"}
            << QStringList{"2856,96", "2546,95", "356,57", "25,47", "50,94", "21,68", "233,24", "123,53", "2323,53"};
        QTest::newRow("reductions beyond the wage's base come off the extra's")
            << 800.0 << 0.0 << 0.0 << "2" << 0 << "2" << otuz << QStringList{"Yol|300|01"}
            << QStringList{"Sendika Aidatı|20"} << QStringList{"973,39", "0,00", "339,63"}
            << QStringList{"1313,02", "973,39", "136,27", "9,73", "19,47", "9,97", "37,05", "37,05", "1137,05"};
    }
    void workedMonths()
    {
        QFETCH(double, ucret);
        QFETCH(double, ikramiye);
        QFETCH(double, fazlaMesai);
        QFETCH(QString, medeni);
        QFETCH(int, cocuk);
        QFETCH(QString, sakat);
        QFETCH(QList<double>, gunler);
        QFETCH(QStringList, gelirler);
        QFETCH(QStringList, giderler);
        QFETCH(QStringList, brutler);
        QFETCH(QStringList, ay);
        CalcState st = law2016(3);
        st.PerMedeniDurum = medeni;
        st.PerEsiCalisiyor = "2";
        st.PerCocuk = std::uint8_t(cocuk);
        st.PerSakatlikDerecesi = sakat;
        NetAy a;
        a.ucret = ucret;
        a.ikramiye = ikramiye;
        a.fazlaMesai = fazlaMesai;
        for (int j = 0; j < 5; ++j)
            a.gunler[size_t(j)] = gunler[j];
        a.gelirler = gelirler;
        a.giderler = giderler;
        AyDegerleri d = a.degerler();
        const AyHesabi h = ayiHesapla(st, d, a.tip, 2016, 3);
        QVERIFY(h.hesaplandi);
        QVERIFY(h.brutler);
        QStringList got{money(h.brutler->ucret), money(h.brutler->mesai[1])};
        for (int k = 0; k < gelirler.size(); ++k)
            got << money(h.brutler->ekler[size_t(k)]);
        const auto &s = st.sonuc;
        QCOMPARE(got, brutler);
        QCOMPARE((QStringList{money(s.MthBrut), money(s.MthSigorta), money(s.PuaSigorta), money(s.PuaIssizlikIsci),
                              money(s.PuaIssizlikIsveren), money(s.PuaDamgaVergisi), money(s.PuaVergi),
                              money(s.PuaAgi), money(s.PuaNetUcret)}),
                 ay);
        // The overtime paid is what its box shows; with 30 days the day
        // amounts carry the rest of the gross.
        QCOMPARE(money(d[KFazlaMesaiTutar]), brutler[1]);
        double parcalar = d[KGenelMesaiTutar] + d[KFazlaMesaiTutar];
        for (int j = 0; j < 5; ++j)
            parcalar += d[KGunTutar + j];
        QCOMPARE(money(parcalar), money(s.MthBrut));
    }

    // The four inputs a net-paid month once took by a rule of its own, each
    // now as a gross-paid month takes it (2016 set, single, net 2.000, "Prim"
    // 500 subject to SGK and tax, days 22 + 8 unless said): paid by gross,
    // the grosses found give the same month.
    void netPaidFollowsGrossPaid_data()
    {
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("giris");
        QTest::addColumn<QString>("gider");
        QTest::addColumn<double>("eksikSaat");
        QTest::addColumn<double>("genelMesai");
        QTest::addColumn<double>("fazlaMesai");
        QTest::newRow("BES %3 typed 60") << 3 << 0 << "BES %3|60" << 0.0 << 0.0 << 0.0;
        QTest::newRow("deductions total below 0") << 3 << 0 << "Avans|-50" << 0.0 << 0.0 << 0.0;
        QTest::newRow("8 missing hours") << 3 << 0 << "" << 8.0 << 0.0 << 0.0;
        QTest::newRow("part month with overtime") << 11 << 24 << "" << 0.0 << 4.0 << 9.0;
    }
    void netPaidFollowsGrossPaid()
    {
        QFETCH(int, ay);
        QFETCH(int, giris);
        QFETCH(QString, gider);
        QFETCH(double, eksikSaat);
        QFETCH(double, genelMesai);
        QFETCH(double, fazlaMesai);
        NetAy a;
        a.ucret = 2000;
        a.gelirler = QStringList{"Prim|500|11"};
        if (!gider.isEmpty())
            a.giderler << gider;
        a.eksikSaat = eksikSaat;
        a.genelMesai = genelMesai;
        a.fazlaMesai = fazlaMesai;
        a.girisGunu = giris;
        a.gunler = giris ? std::array<double, 5>{7, 0, 0, 0, 0} : std::array<double, 5>{22, 8, 0, 0, 0};
        CalcState st = law2016(ay);
        const CalcState basta = st;
        AyDegerleri d = a.degerler();
        const AyHesabi h = ayiHesapla(st, d, a.tip, 2016, ay);
        QVERIFY(h.hesaplandi && h.brutler);
        const NetBrutleri &b = *h.brutler;
        const CalcState g = brutAyi(basta, d, b);
        QVERIFY(std::memcmp(&g.sonuc, &st.sonuc, sizeof st.sonuc) == 0);
        QCOMPARE(kurus(d[KKesintiToplami]), kurus(st.EkGiderToplam));

        // The daily gross of the agreed wage: the gross of a whole month of
        // 2.000 net, / 30.
        CalcState tam = law2016(ay);
        NetAy butun;
        butun.ucret = 2000;
        AyDegerleri dt = butun.degerler();
        QVERIFY(ayiHesapla(tam, dt, butun.tip, 2016, ay).hesaplandi);
        const double gunluk = tam.sonuc.MthBrut / 30;
        const double saatlik = gunluk / 8;
        if (gider.startsWith(u'B')) {
            // 3 % of the wage's gross, the gross covering it as any deduction.
            QCOMPARE(kurus(d[KEkGiderTutar]), kurus(b.ucret * 3 / 100));
            QCOMPARE(kurus(agiOncesiNet(st)), kurus(2500.0));
        } else if (gider.startsWith(u'A')) {
            QCOMPARE(kurus(st.EkGiderToplam), kurus(-50.0));
            QCOMPARE(kurus(agiOncesiNet(st)), kurus(2500.0));
        } else if (eksikSaat > 0) {
            // Taken off the gross at the hourly gross: the net falls with it.
            QCOMPARE(kurus(d[KEksikSaatTutar]), kurus(8 * saatlik));
            QCOMPARE(kurus(b.eksik), kurus(8 * saatlik));
            QVERIFY(agiOncesiNet(st) < 2500);
        } else {
            // Overtime of 7 days worked at the whole month's daily gross.
            QCOMPARE(kurus(b.mesai[0]), kurus(4 * (saatlik * 2)));
            QCOMPARE(kurus(b.mesai[1]), kurus(9 * (saatlik * 1.5)));
            QCOMPARE(kurus(d[KFazlaMesaiTutar]), kurus(b.mesai[1]));
        }
    }

    // Daily net 908,50 with 10 overtime and 3 missing hours in July 2016:
    // the hour amounts come out the same for a full month, for leaving on
    // the 5th or 15th and for joining on the 20th, and equal those of a
    // monthly net of 30 x 908,50.
    void dailyWageHourAmounts_data()
    {
        QTest::addColumn<int>("giris");
        QTest::addColumn<int>("cikis");
        QTest::addColumn<double>("gun");
        QTest::newRow("whole month") << 0 << 0 << 31.0;
        QTest::newRow("left on the 5th") << 0 << 5 << 5.0;
        QTest::newRow("left on the 15th") << 0 << 15 << 15.0;
        QTest::newRow("hired on the 20th") << 20 << 0 << 12.0;
    }
    void dailyWageHourAmounts()
    {
        QFETCH(int, giris);
        QFETCH(int, cikis);
        QFETCH(double, gun);
        NetAy aylik;
        aylik.ucret = 30 * 908.5;
        aylik.fazlaMesai = 10;
        aylik.eksikSaat = 3;
        CalcState sa = law2016(7);
        AyDegerleri da = aylik.degerler();
        const AyHesabi ha = ayiHesapla(sa, da, aylik.tip, 2016, 7);
        QVERIFY(ha.hesaplandi && ha.brutler);

        NetAy a;
        a.tip = UcretTipi::Gunluk;
        a.ucret = 908.5;
        a.girisGunu = giris;
        a.cikisGunu = cikis;
        a.gunler = {gun, 0, 0, 0, 0};
        a.fazlaMesai = 10;
        a.eksikSaat = 3;
        CalcState st = law2016(7);
        AyDegerleri d = a.degerler();
        const AyHesabi h = ayiHesapla(st, d, a.tip, 2016, 7);
        QVERIFY(h.hesaplandi && h.brutler);
        QCOMPARE(money(h.brutler->mesai[1]), money(ha.brutler->mesai[1]));
        QCOMPARE(money(h.brutler->eksik), money(ha.brutler->eksik));
        // An hour's price of that month's gross, in integers: gross x 10 x
        // 1,5 / (30 x 8), gross x 3 / (30 x 8), halves up.
        const std::int64_t brut = kurus(ha.brutler->ucret);
        QCOMPARE(kurus(h.brutler->mesai[1]), (brut * 15 * 2 + 240) / 480);
        QCOMPARE(kurus(h.brutler->eksik), (brut * 3 * 2 + 240) / 480);
        QCOMPARE(kurus(d[KFazlaMesaiTutar]), kurus(h.brutler->mesai[1]));
        QCOMPARE(kurus(d[KEksikSaatTutar]), kurus(h.brutler->eksik));
    }

    // Inputs that give no month throw a refusal whose text names the box
    // to correct; nothing is calculated.
    void inputsThatCannotMakeAMonth_data()
    {
        QTest::addColumn<QString>("tipi");
        QTest::addColumn<bool>("gunluk");
        QTest::addColumn<double>("gun");
        QTest::addColumn<double>("eksikSaat");
        QTest::addColumn<QString>("gider");
        QTest::addColumn<QString>("mesaj"); // empty: the month is calculated
        const QString eksik = QStringLiteral("\"Eksik Saat\" kutusundaki saatlerin tutarı");
        QTest::newRow("gross-paid, 1 day, 30 missing hours") << "B" << true << 1.0 << 30.0 << "BES %9|0" << eksik;
        QTest::newRow("net-paid, 1 day, 30 missing hours") << "N" << true << 1.0 << 30.0 << "BES %9|0" << eksik;
        QTest::newRow("gross-paid, 1 day, 8 missing hours") << "B" << true << 1.0 << 8.0 << "" << "";
        QTest::newRow("net-paid, 1 day, 7 missing hours") << "N" << true << 1.0 << 7.0 << "" << "";
        QTest::newRow("net-paid, BES %68") << "N" << false << 30.0 << 0.0 << "BES %68|0"
                                           << "BES kesintisi %68 alınamadı: net ücretle çalışan personelde BES oranı "
                                              "%1 ile %54 arasında olabilir";
        QTest::newRow("net-paid, BES %70") << "N" << false << 30.0 << 0.0 << "BES %70|0" << "%1 ile %54";
        QTest::newRow("net-paid, BES %54 at the top of the range") << "N" << false << 30.0 << 0.0 << "BES %54|0"
                                                                    << "";
        QTest::newRow("gross-paid, BES %68 is a deduction") << "B" << false << 30.0 << 0.0 << "BES %68|0" << "";
    }
    void inputsThatCannotMakeAMonth()
    {
        QFETCH(QString, tipi);
        QFETCH(bool, gunluk);
        QFETCH(double, gun);
        QFETCH(double, eksikSaat);
        QFETCH(QString, gider);
        QFETCH(QString, mesaj);
        NetAy a;
        a.tip = gunluk ? UcretTipi::Gunluk : UcretTipi::Aylik;
        a.ucret = gunluk ? 100 : 4000;
        a.gunler = {gun, 0, 0, 0, 0};
        a.eksikSaat = eksikSaat;
        if (!gider.isEmpty())
            a.giderler << gider;
        CalcState st = law2016(3);
        st.PerHesaplamaTipi = tipi;
        const CalcState basta = st;
        AyDegerleri d = a.degerler();
        if (tipi == "B" && eksikSaat > 0)
            saatTutariHesapla(st, d, a.tip, KEksikSaat);
        QString reddi;
        AyHesabi h;
        try {
            h = ayiHesapla(st, d, a.tip, 2016, 3);
        } catch (const AyReddi &e) {
            reddi = e.description();
        }
        if (!mesaj.isEmpty()) {
            QVERIFY2(reddi.contains(mesaj), qPrintable(reddi));
            return;
        }
        QVERIFY2(reddi.isEmpty(), qPrintable(reddi));
        QVERIFY(h.hesaplandi);
        QVERIFY(st.sonuc.MthBrut >= 0);
        QVERIFY2(storedMonthFaults(st).isEmpty(), qPrintable(storedMonthFaults(st)));
        if (tipi == "N" && h.brutler) {
            // The smallest gross: a kuruş less of the wage's falls short.
            NetBrutleri az = *h.brutler;
            az.ucret = tl(kurus(az.ucret) - 1);
            QVERIFY(kurus(agiOncesiNet(brutAyi(basta, d, az))) < kurus(h.brutler->hedef));
            QVERIFY(kurus(agiOncesiNet(st)) >= kurus(h.brutler->hedef));
        }
    }

    // 2.500 net-paid months drawn from a fixed start value, each run through
    // ayiHesapla: paid by gross, the grosses it found give the same month bit
    // for bit; the net before AGİ is the agreed one, or the least above it a
    // whole kuruş of gross gives; each premium is its base x rate.
    void grossesGiveTheStoredMonth()
    {
        Cekilis c(20261214);
        int months = 0, withExtras = 0, daily = 0, part = 0, overtime = 0, aboveCeiling = 0, refused = 0;
        for (int i = 0; i < 2500; ++i) {
            const int ay = c.chance(15) ? 1 : 1 + c.below(12);
            CalcState st = law2016(ay);
            const NetAy a = c.ay(st, ay);
            const int ekSayisi = int(a.gelirler.size());
            daily += a.tip == UcretTipi::Gunluk;
            part += a.girisGunu > 0;
            overtime += a.genelMesai != 0 || a.fazlaMesai != 0;

            const CalcState basta = st;
            AyDegerleri d = a.degerler();
            const QString what = QStringLiteral("month %1").arg(i);
            AyHesabi h;
            try {
                h = ayiHesapla(st, d, a.tip, 2016, ay);
            } catch (const AyReddi &e) {
                // Only missing hours above the wage's gross are refused.
                QVERIFY2(a.eksikSaat > 0 && e.description().startsWith(QStringLiteral("\"Eksik Saat\"")),
                         qPrintable(what));
                ++refused;
                continue;
            }
            QVERIFY2(h.kontrol.uygun(), qPrintable(what));
            QVERIFY2(h.hesaplandi && h.brutler, qPrintable(what));
            const NetBrutleri &b = *h.brutler;
            ++months;
            if (ekSayisi > 0)
                ++withExtras;
            if (st.sonuc.MthSigorta >= st.KanunSskTavan)
                ++aboveCeiling;

            // Paid as a gross-paid month, the grosses give the stored month.
            const CalcState g = brutAyi(basta, d, b);
            const auto &s = st.sonuc;
            QVERIFY2(std::memcmp(&g.sonuc, &s, sizeof s) == 0, qPrintable(what));
            QVERIFY2(sameBits(g.KumVergiMatrahi, st.KumVergiMatrahi) && sameBits(g.KumVergi, st.KumVergi),
                     qPrintable(what));

            // Before AGİ: the promise kept, by the least a kuruş of gross gives.
            const double sozu = soz(a, d, st.SskGunu);
            // Missing hours take their gross's net off the promise.
            if (a.eksikSaat == 0)
                QVERIFY2(kurus(b.hedef) >= kurus(sozu), qPrintable(what));
            else
                QVERIFY2(b.eksik > 0 && kurus(b.hedef) < kurus(sozu) + kurus(b.mesai[0] + b.mesai[1]), qPrintable(what + QStringLiteral(" %1 %2 %3 %4 %5").arg(b.eksik).arg(b.hedef).arg(sozu).arg(b.mesai[0]).arg(b.mesai[1])));
            if (a.fazlaMesai == 0 && a.genelMesai == 0 && a.eksikSaat == 0)
                QCOMPARE(kurus(b.hedef), kurus(sozu));
            QVERIFY2(kurus(agiOncesiNet(st)) >= kurus(b.hedef), qPrintable(what));
            // Every kuruş below the last gross searched, down to well past
            // where the rounded shares could lift the net back, falls short
            // (overtime follows the wage's gross, and no gross goes below a
            // kuruş).
            const int son = sonEk(d);
            const bool mesaiIle = son < 0 && (a.fazlaMesai != 0 || a.genelMesai != 0 || a.eksikSaat != 0);
            NetBrutleri az = b;
            double &sonBrut = son < 0 ? az.ucret : az.ekler[size_t(son)];
            const std::int64_t bulunan = kurus(sonBrut);
            for (std::int64_t c = bulunan - 1; !mesaiIle && c >= 1 && c >= bulunan - 40; --c) {
                sonBrut = double(c) / 100;
                QVERIFY2(kurus(agiOncesiNet(brutAyi(basta, d, az))) < kurus(b.hedef),
                         qPrintable(what + QStringLiteral(" at %1 kuruş below").arg(bulunan - c)));
            }
            QVERIFY2(storedMonthFaults(st).isEmpty(), qPrintable(what + u' ' + storedMonthFaults(st)));

            // Each premium is its base times its rate; the unemployment base
            // is the SGK base, as the premium document and the payroll take it.
            QVERIFY2(s.MthIssizlikIsci == s.MthSigorta && s.MthIssizlik == s.MthSigorta, qPrintable(what));
            // (each by the decimal rule in integers: 14 %, 1 %, 2 %, 7,59 per mille)
            QCOMPARE(kurus(s.PuaSigorta), shareKurus(s.MthSigorta, 14000));
            QCOMPARE(kurus(s.PuaIssizlikIsci), shareKurus(s.MthIssizlikIsci, 1000));
            QCOMPARE(kurus(s.PuaIssizlikIsveren), shareKurus(s.MthIssizlik, 2000));
            QCOMPARE(kurus(s.PuaDamgaVergisi), shareKurus(s.MthDamgaVergisi, 759));
            QVERIFY2(s.MthSigorta <= st.KanunSskTavan, qPrintable(what));
            // The stored net: the net before AGİ with the AGİ earned on top.
            QVERIFY2(kurus(s.PuaNetUcret) == kurus(agiOncesiNet(st)) + kurus(s.PuaAgi), qPrintable(what));
        }
        // The draws reach every kind of month.
        QVERIFY(withExtras > 1000 && daily > 300 && part > 200 && overtime > 300 && aboveCeiling > 20);
        QCOMPARE(months + refused, 2500);
        QVERIFY(refused < 50);
    }

    // The same spread of months paid by gross, with BES rows and missing
    // hours on top: every stored amount is whole kuruş, each premium and tax
    // its base x rate rounded once, and the parts make the net exactly.
    void grossPaidMonthsAddUp()
    {
        Cekilis c(20261215);
        int bes = 0, eksik = 0, floor = 0, refused = 0;
        for (int i = 0; i < 2500; ++i) {
            const int ay = c.chance(15) ? 1 : 1 + c.below(12);
            CalcState st = law2016(ay);
            NetAy a = c.ay(st, ay);
            st.PerHesaplamaTipi = "B";
            if (a.tip == UcretTipi::Aylik)
                a.ucret = c.cents(1000, c.chance(15) ? 30000 : 6000);
            bes += a.giderler.join(u' ').contains(QStringLiteral("BES %"));
            eksik += a.eksikSaat > 0;
            AyDegerleri d = a.degerler();
            for (int hucre : {int(KEksikSaat), int(KGenelMesaiSaat), int(KFazlaMesaiSaat)})
                saatTutariHesapla(st, d, a.tip, hucre);
            const QString what = QStringLiteral("month %1").arg(i);
            AyHesabi h;
            try {
                h = ayiHesapla(st, d, a.tip, 2016, ay);
            } catch (const AyReddi &e) {
                // Missing hours above the wage's gross: its amount is above
                // the day, overtime and bonus amounts.
                QVERIFY2(a.eksikSaat > 0, qPrintable(what));
                double ucret = d[KGenelMesaiTutar] + d[KFazlaMesaiTutar] + d[KIkramiye];
                for (int j = 0; j < 5; ++j)
                    ucret += d[KGunTutar + j];
                QVERIFY2(kurus(d[KEksikSaatTutar]) > kurus(ucret), qPrintable(what + u' ' + e.description()));
                ++refused;
                continue;
            }
            QVERIFY2(h.hesaplandi, qPrintable(what));
            floor += st.AsgariNetTaban > 0 && st.sonuc.PuaNetUcret == st.AsgariNetTaban;
            QVERIFY2(storedMonthFaults(st).isEmpty(), qPrintable(what + u' ' + storedMonthFaults(st)));
            // The boxes hold what the month was computed from.
            double brut = d[KGenelMesaiTutar] + d[KFazlaMesaiTutar] + d[KIkramiye] - d[KEksikSaatTutar];
            for (int j = 0; j < 5; ++j)
                brut += d[KGunTutar + j];
            for (const EkKalem &e : ekKalemleri(d.ekGelirler()))
                if (e.tur != EkTuru::Yok)
                    brut += e.tutar;
            QCOMPARE(kurus(brut), kurus(st.sonuc.MthBrut));
            QCOMPARE(kurus(d[KKesintiToplami]), kurus(st.EkGiderToplam));
        }
        QVERIFY(bes > 250 && eksik > 250 && floor > 0 && refused < 50);
    }

    // 20.000 consecutive monthly wages from 1.000,00 paid by gross over a
    // whole March in several splits of its 30 days over the kinds of day:
    // every gross is the wage to the kuruş. So is every March of 30 days paid
    // that is not whole: an entry on the 2nd, an exit on the 30th, a missing
    // day (and an entry on the 1st, an exit on the 31st, whole after all).
    void wholeMonthPaysItsWage()
    {
        const std::array<std::array<double, 5>, 6> bolusler{{{30, 0, 0, 0, 0},
                                                              {21, 8, 1, 0, 0},
                                                              {10, 7, 4, 9, 0},
                                                              {27, 2, 1, 0, 0},
                                                              {6, 6, 6, 6, 6},
                                                              {20.5, 4, 1, 3, 1.5}}};
        CalcState bas = law2016(3);
        bas.PerHesaplamaTipi = "B";
        for (std::int64_t ucret = 100000; ucret < 120000; ++ucret) {
            for (const std::array<double, 5> &gunler : bolusler) {
                NetAy a;
                a.ucret = tl(ucret);
                a.gunler = gunler;
                CalcState st = bas;
                AyDegerleri d = a.degerler();
                const AyHesabi h = ayiHesapla(st, d, UcretTipi::Aylik, 2016, 3);
                QVERIFY(h.hesaplandi);
                if (kurus(st.sonuc.MthBrut) != ucret)
                    QFAIL(qPrintable(money(a.ucret) + " over " + money(gunler[0]) + " + " + money(gunler[1]) + " + "
                                     + money(gunler[2]) + " + " + money(gunler[3]) + " + " + money(gunler[4])
                                     + ": gross " + money(st.sonuc.MthBrut)));
            }
            struct Aralik {
                int giris, cikis, eksik;
            };
            for (const Aralik &k : {Aralik{2, 0, 0}, Aralik{0, 30, 0}, Aralik{0, 0, 1}, Aralik{1, 0, 0}, Aralik{0, 31, 0}}) {
                NetAy a;
                a.ucret = tl(ucret);
                a.gunler = bolusler[size_t(ucret + k.giris + k.cikis) % bolusler.size()];
                a.girisGunu = k.giris;
                a.cikisGunu = k.cikis;
                CalcState st = bas;
                AyDegerleri d = a.degerler();
                d.yaz(KEksikGun, k.eksik);
                QVERIFY(ayiHesapla(st, d, UcretTipi::Aylik, 2016, 3).hesaplandi);
                if (kurus(st.sonuc.MthBrut) != ucret)
                    QFAIL(qPrintable(money(a.ucret) + QStringLiteral(" entry %1 exit %2 missing %3: gross ")
                                                          .arg(k.giris)
                                                          .arg(k.cikis)
                                                          .arg(k.eksik)
                                     + money(st.sonuc.MthBrut)));
            }
        }
    }
};

PERSONEL_TEST(TestNetMonth);
#include "tst_net_month.moc"
