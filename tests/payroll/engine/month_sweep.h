#pragma once
// Random months for the engine: a stream of calculation states from a fixed start value
// (law sets, persons, firm switches, bases, net-paid months) and the engine's
// every output of each, written as exact hex doubles. make_month_sweep writes
// month_sweep.txt; the test recomputes the same months and compares bits.
#include "payroll/engine/engine.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace sweep {

constexpr std::uint64_t kSeed = 20260049;
constexpr int kGrossMonths = 2500;
constexpr int kNetMonths = 1200;

enum class Kind { GrossToNet, NetToGross };

struct Month {
    Kind kind = Kind::GrossToNet;
    payroll::CalcState state;
    payroll::NetInputs in;
};

// The draws are made from the raw 64-bit stream, which the standard fixes,
// so every library gives the same months. Two draws never share an
// expression: the order of operands is not fixed.
class Draw {
public:
    explicit Draw(std::uint64_t start)
        : m_rng(start)
    {
    }
    int below(int n) { return int(m_rng() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // A whole amount of cents in [lo, hi].
    double cents(double lo, double hi)
    {
        const auto a = std::int64_t(lo * 100), b = std::int64_t(hi * 100);
        return double(a + std::int64_t(m_rng() % std::uint64_t(b - a + 1))) / 100;
    }
    // Any double in [lo, hi), not a whole number of cents.
    double any(double lo, double hi) { return lo + (hi - lo) * (double(m_rng() >> 11) * 0x1p-53); }
    template <class T, std::size_t N>
    const T &of(const T (&choices)[N])
    {
        return choices[below(int(N))];
    }

private:
    std::mt19937_64 m_rng;
};

inline QString text(const char *s) { return QString::fromUtf8(s); }

inline void setBrackets(payroll::CalcState &st, const QList<double> &limits, const QList<double> &rates)
{
    for (int i = 0; i < payroll::kVergiDilimiSayisi; ++i)
        st.VergiDilimleri[std::size_t(i)] = payroll::VergiDilimi::of(limits.value(i), rates.value(i));
}

inline void drawBrackets(Draw &d, payroll::CalcState &st)
{
    switch (d.below(5)) {
    case 0:
        setBrackets(st, {12600, 30000, 69000, 999999999}, {15, 20, 27, 35});
        break;
    case 1:
        setBrackets(st, {22000, 49000, 120000, 600000, 999999999}, {15, 20, 27, 35, 40});
        break;
    case 2: // a skipped row, a decimal limit, a top without tax above it
        setBrackets(st, {9400.50, 0, 23000, 80000, 150000}, {15, 18, 20, 27, 35});
        break;
    case 3: // nothing loaded
        setBrackets(st, {}, {});
        break;
    default: { // three to seven rising limits with rates of any cents
        QList<double> limits, rates;
        double limit = 0;
        const int n = 3 + d.below(5);
        for (int i = 0; i < n; ++i) {
            limit += d.cents(2000, 60000);
            limits << limit;
            rates << d.cents(5, 45);
        }
        if (d.chance(50))
            limits.last() = 999999999;
        setBrackets(st, limits, rates);
    }
    }
}

// The law set, the person and the firm of one month.
inline void drawCommon(Draw &d, payroll::CalcState &st)
{
    static const double ceilings[] = {12312, 6093.9, 29403.75};
    st.KanunSskTavan = d.chance(65) ? d.of(ceilings) : (d.chance(10) ? 0 : d.cents(1000, 40000));
    st.KanunOzelIndirim = d.chance(60) ? 0 : d.cents(0, 400);
    st.KanunAgiYillik = d.chance(50) ? 19764 : (d.chance(20) ? 0 : d.cents(5000, 40000));
    st.KanunGocmenIndirimi = d.chance(50) ? 0 : d.cents(0, 500);
    st.KanunSakatIndirimi = d.cents(0, 1500);
    st.KanunSakatIndirimi2 = d.cents(0, 900);
    st.KanunSakatIndirimi3 = d.cents(0, 400);
    static const double employer[] = {2, 0, 2.5};
    static const double employee[] = {1, 0, 0.5};
    static const double stamp[] = {7.59, 6.6, 0, 9.48};
    st.KanunIsverenIssizlikOrani = core::Oran::of(d.chance(80) ? d.of(employer) : d.cents(0, 5));
    st.KanunIsciIssizlikOrani = core::Oran::of(d.chance(80) ? d.of(employee) : d.cents(0, 3));
    st.KanunDamgaVergisiOrani = core::Oran::of(d.chance(80) ? d.of(stamp) : d.cents(0, 12));
    drawBrackets(d, st);

    static const double sgk[] = {14, 15, 7.5, 0, 14.5};
    st.PerSskKesOrani = core::Oran::of(d.chance(85) ? d.of(sgk) : d.cents(0, 20));
    static const char *ozel[] = {"", "1", "2", " 2 ", "0"};
    static const char *gocmen[] = {"", "", "1", " 1", "0"};
    static const char *sakat[] = {"", "", "1", "2", "3", "4", "5", " 3"};
    static const char *agi[] = {"", "1", "1", "0", " 1 "};
    static const char *medeni[] = {"", "1", "2"};
    static const char *esi[] = {"", "1", "2"};
    st.PerOzelIndirim = text(d.of(ozel));
    st.PerGocmenStatu = text(d.of(gocmen));
    st.PerSakatlikDerecesi = text(d.of(sakat));
    st.PerAgi = text(d.of(agi));
    st.PerCocuk = std::uint8_t(d.below(9));
    st.PerMedeniDurum = text(d.of(medeni));
    st.PerEsiCalisiyor = text(d.of(esi));

    static const char *firm[] = {"E", "E", "E", "H", ""};
    st.FirmaIssizlikSigortasi = text(d.of(firm));
    st.FirmaVergi = text(d.of(firm));
    st.FirmaDamgaPulu = text(d.of(firm));

    st.HesapAy = std::int16_t(1 + d.below(12));
    st.HesapYil = std::int16_t(2013 + d.below(10));
    st.SskGunu = std::int16_t(d.chance(60) ? 30 : d.below(32));
    static const double limitsCrossed[] = {12600, 30000, 69000, 22000, 49000, 120000, 9400.5};
    if (d.chance(15)) { // at a bracket limit or just below it
        st.OncekiKumVergiMatrahi = d.of(limitsCrossed);
        if (d.chance(50))
            st.OncekiKumVergiMatrahi -= d.cents(0, 300);
    } else {
        st.OncekiKumVergiMatrahi = d.chance(10) ? 0 : d.cents(0, 200000);
    }
    st.OncekiKumVergi = d.cents(0, 20000);
    st.EkGiderToplam = d.chance(70) ? 0 : d.cents(0, 2500);
    static const char *teblig[] = {"", "1", "0", "1.0"};
    st.TebligKontrol = text(d.of(teblig));
    st.TebligNetTaban = d.chance(50) ? 1300.99 : d.cents(0, 3000);
}

// What a screen left in the results block: zero, or amounts of an earlier month.
inline void drawLeftovers(Draw &d, payroll::CalcState &st)
{
    payroll::ClearHesapSonuc(st);
    st.KumVergiMatrahi = 0;
    st.KumVergi = 0;
    if (d.chance(75))
        return;
    auto &s = st.sonuc;
    for (double *v : {&s.PuaSigorta, &s.PuaVergi, &s.PuaDamgaVergisi, &s.PuaVergiIndirimi, &s.PuaAgi,
                      &s.PuaIssizlikIsci, &s.PuaIssizlikIsveren, &s.PuaNetUcret, &s.MthBrut, &s.MthSigorta,
                      &s.MthVergi, &s.MthDamgaVergisi, &s.MthVergiIndirimi, &s.MthAgi, &s.MthIssizlik,
                      &s.MthIssizlikIsci, &s.MthIssizlikIsveren, &st.KumVergiMatrahi, &st.KumVergi})
        *v = d.cents(-50, 5000);
}

// A gross-paid month: a monthly or daily wage, extra incomes and the bases
// the timesheet derives from them.
inline void drawGross(Draw &d, payroll::CalcState &st)
{
    const bool daily = d.chance(30);
    double wage = daily ? d.cents(20, 900) * st.SskGunu : d.cents(0, 60000);
    if (d.chance(5))
        wage = d.any(0, 30000);
    const double extraSgk = d.chance(60) ? 0 : d.cents(0, 5000);
    const double extraFree = d.chance(80) ? 0 : d.cents(0, 1500);
    const double meal = d.chance(85) ? 0 : d.cents(0, 400);
    const double union_ = d.chance(85) ? 0 : d.cents(0, 200);
    auto &s = st.sonuc;
    s.MthBrut = wage + extraSgk + extraFree;
    s.MthSigorta = std::max(0.0, wage + extraSgk - meal);
    s.MthVergi = wage + extraSgk + (d.chance(50) ? extraFree : 0) - union_;
    s.MthIssizlik = d.chance(80) ? s.MthSigorta : wage;
    s.MthDamgaVergisi = s.MthBrut;
    s.MthIssizlikIsci = s.MthIssizlik;
    s.MthVergiIndirimi = 0;
}

// A net-paid month: the agreed net (monthly, or daily times days), extras
// of every kind, deductions, union dues and overtime.
inline void drawNet(Draw &d, payroll::NetInputs &in, const payroll::CalcState &st)
{
    const bool daily = d.chance(30);
    const double hi = d.chance(10) ? 120000 : 20000;
    in.gunBazi = daily ? st.SskGunu : 30;
    in.net = daily ? d.cents(10, hi / 30) * st.SskGunu : d.cents(0, hi);
    in.ekGider = d.chance(70) ? 0 : d.cents(0, 3000);
    in.sendika = d.chance(80) ? 0 : d.cents(0, 150);
    const int extras = d.chance(45) ? 0 : 1 + d.below(4);
    for (int k = 0; k < extras; ++k) {
        payroll::EkKalem &e = in.ekler[std::size_t(d.below(payroll::kEkKalemSayisi))];
        e.tutar = d.cents(-10, 6000);
        e.sigorta = d.chance(50);
        e.vergi = d.chance(50);
        e.tur = d.chance(15) ? payroll::EkTuru::Yemek : payroll::EkTuru::Diger;
    }
    in.yemekIstisnasi = d.chance(50) ? 0 : d.cents(0, 200);
    if (d.chance(25)) {
        in.ucretNeti = in.net / in.gunBazi * st.SskGunu * (d.chance(50) ? 1 : 0.8);
        in.mesaiSaati = {double(d.below(20)), double(d.below(40))};
    }
}

inline std::vector<Month> months()
{
    Draw d(kSeed);
    std::vector<Month> all;
    auto add = [&](Kind kind, int count) {
        for (int i = 0; i < count; ++i) {
            Month m;
            m.kind = kind;
            drawCommon(d, m.state);
            drawLeftovers(d, m.state);
            if (kind == Kind::GrossToNet)
                drawGross(d, m.state);
            else
                drawNet(d, m.in, m.state);
            all.push_back(std::move(m));
        }
    };
    add(Kind::GrossToNet, kGrossMonths);
    add(Kind::NetToGross, kNetMonths);
    return all;
}

inline const char *kindName(Kind k)
{
    switch (k) {
    case Kind::GrossToNet:
        return "B";
    case Kind::NetToGross:
        return "N";
    }
    return "?";
}

// The names of the outputs, in the order of outputs().
inline QStringList outputNames()
{
    return {"PuaSigorta", "PuaVergi", "PuaDamgaVergisi", "PuaVergiIndirimi", "PuaAgi", "PuaIssizlikIsci",
            "PuaIssizlikIsveren", "PuaNetUcret", "MthBrut", "MthSigorta", "MthVergi", "MthDamgaVergisi",
            "MthVergiIndirimi", "MthAgi", "MthIssizlik", "MthIssizlikIsci", "MthIssizlikIsveren",
            "KumVergiMatrahi", "KumVergi", "OncekiKumVergiMatrahi", "AsgariNetTaban", "PerCocuk", "found"};
}

// Runs the month's calculation and gives every output.
inline std::vector<double> outputs(Month m)
{
    double found = 1;
    payroll::CalcState &st = m.state;
    switch (m.kind) {
    case Kind::GrossToNet:
        payroll::CalcNetUcret(st);
        break;
    case Kind::NetToGross:
        found = payroll::CalcBrutFromNet(st, m.in);
        break;
    }
    const auto &s = st.sonuc;
    return {s.PuaSigorta, s.PuaVergi, s.PuaDamgaVergisi, s.PuaVergiIndirimi, s.PuaAgi, s.PuaIssizlikIsci,
            s.PuaIssizlikIsveren, s.PuaNetUcret, s.MthBrut, s.MthSigorta, s.MthVergi, s.MthDamgaVergisi,
            s.MthVergiIndirimi, s.MthAgi, s.MthIssizlik, s.MthIssizlikIsci, s.MthIssizlikIsveren,
            st.KumVergiMatrahi, st.KumVergi, st.OncekiKumVergiMatrahi, st.AsgariNetTaban, double(st.PerCocuk),
            found};
}

// Exact text of a double, as printf's %a writes it; independent of the locale.
inline std::string hex(double v)
{
    char buf[64];
    const bool negative = std::signbit(v);
    const auto r = std::to_chars(buf, buf + sizeof buf, negative ? -v : v, std::chars_format::hex);
    std::string digits(buf, r.ptr);
    if (digits == "inf" || digits == "nan")
        return (negative ? "-" : "") + digits;
    return (negative ? "-0x" : "0x") + digits;
}

// Reads what hex() wrote; false for anything else.
inline bool fromHex(const std::string &text, double *v)
{
    std::string_view t(text);
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    if (t.substr(0, 2) == "0x")
        t.remove_prefix(2);
    double x = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), x, std::chars_format::hex);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return false;
    *v = negative ? -x : x;
    return true;
}

} // namespace sweep
