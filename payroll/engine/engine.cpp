#include "payroll/engine/engine.h"

#include "core/base/numbers.h"

#include <algorithm>
#include <cmath>

namespace payroll {

using core::roundCents;
using core::Val;

namespace {

// The brackets as numbers, read once per law load.
struct Brackets {
    const BracketNumbers::Numbers &n;

    explicit Brackets(const CalcState &st)
        : n(st.VergiDilimiSayilari.of(st.VergiDilimleri))
    {
    }

    double tax(double x) const
    {
        double sum = 0;
        for (int i = 0; i < kVergiDilimiSayisi; ++i) {
            const double u = n.limit[i];
            const double lower = i == 0 ? 0 : n.limit[i - 1];
            if (!(u > 0))
                continue;
            if (x <= u) {
                sum += (x - lower) * n.rate[i] / 100;
                break;
            }
            sum += (u - lower) * n.rate[i] / 100;
        }
        return sum;
    }
};

bool is(const QString &value, const char *what) { return value.trimmed() == QLatin1String(what); }

// A firm switch takes its amount unless it is "H", in both directions.
bool applies(const QString &firmSwitch) { return firmSwitch != QLatin1String("H"); }

// --- net to gross -----------------------------------------------------------

struct WageResult {
    double S = 0, P = 0, Ui = 0, Ue = 0, X = 0, A = 0, N = 0, target = 0;
};

// One candidate gross of the wage search; writes the state as the search does.
WageResult evalWage(CalcState &st, const Brackets &br, const NetInputs &in, double T, double G)
{
    WageResult r;
    auto &s = st.sonuc;
    s.MthBrut = G;
    if (applies(st.FirmaDamgaPulu))
        r.S = st.KanunDamgaVergisiOrani / 1000 * G;
    s.MthSigorta = G > st.KanunSskTavan ? st.KanunSskTavan : G;
    r.P = st.PerSskKesOrani / 100 * s.MthSigorta;
    if (applies(st.FirmaIssizlikSigortasi)) {
        r.Ui = st.KanunIsciIssizlikOrani / 100 * s.MthSigorta;
        r.Ue = st.KanunIsverenIssizlikOrani / 100 * s.MthSigorta;
    }
    if (applies(st.FirmaVergi)) {
        // A base below zero would give a negative tax.
        const double B = std::max(0.0, G - (r.P + in.indirim + r.Ui) - in.sendika);
        s.MthVergi = B;
        st.KumVergiMatrahi = st.OncekiKumVergiMatrahi + B;
        st.KumVergi = br.tax(st.KumVergiMatrahi);
        r.X = st.KumVergi - br.tax(st.OncekiKumVergiMatrahi);
    }
    r.A = std::max(0.0, in.agi <= r.X ? in.agi : r.X);
    r.N = G + r.A - (r.S + r.P + r.X + r.Ui + in.ekGider);
    r.target = T + r.A;
    return r;
}

struct ExtraResult {
    double S2 = 0, Q = 0, P2 = 0, Y = 0, X2 = 0, N2 = 0;
};

// One candidate gross of the extra incomes. `room` is what the wage left
// below the SGK ceiling; `base` the cumulative tax base after the wage.
ExtraResult evalExtra(CalcState &st, const Brackets &br, const NetInputs &in, double room, double base, double E)
{
    ExtraResult r;
    if (applies(st.FirmaDamgaPulu))
        r.S2 = st.KanunDamgaVergisiOrani / 1000 * E;
    if (in.ekSigorta > 0) {
        r.Q = E > room ? room : E;
        r.P2 = st.PerSskKesOrani / 100 * r.Q;
    }
    if (applies(st.FirmaVergi)) {
        if (in.ekVergi > 0)
            r.Y = std::max(0.0, E - r.P2);
        st.KumVergiMatrahi = base + r.Y;
        st.KumVergi = br.tax(st.KumVergiMatrahi);
        r.X2 = st.KumVergi - br.tax(base);
    }
    r.N2 = E - (r.S2 + r.P2 + r.X2);
    return r;
}

// Equal to two decimals, as their texts would be.
bool sameMoney(double a, double b) { return roundCents(a) == roundCents(b); }

// Below this difference no candidate can format like its target.
constexpr double kBelow = -0.0100001;
constexpr double kAbove = 0.0100001;

// The first candidate whose result formats like its target, as a walk over
// every candidate would find it. `eval` gives (difference, equal) for an index.
template <class Eval>
std::ptrdiff_t firstMatch(const detail::Candidates &c, Eval eval)
{
    const std::size_t n = c.count();
    if (n == 0)
        return -1;
    // The difference grows with the candidate: skip the ones far below.
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (eval(mid).first < kBelow)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::size_t k = lo; k < n; ++k) {
        const auto [diff, equal] = eval(k);
        if (equal)
            return std::ptrdiff_t(k);
        if (diff > kAbove)
            break;
    }
    return -1;
}

template <class Eval>
std::ptrdiff_t firstMatchLiteral(double start, double limit, Eval eval, double *last)
{
    std::ptrdiff_t k = 0;
    for (double g = start; g <= limit; g += 0.01, ++k) {
        *last = g;
        if (eval(g))
            return k;
    }
    return -1;
}

void storeWage(CalcState &st, const NetInputs &in, const WageResult &w, double T)
{
    auto &s = st.sonuc;
    s.MthIssizlik = s.MthBrut;
    s.MthDamgaVergisi = s.MthBrut;
    s.MthIssizlikIsci = s.MthSigorta;
    s.PuaDamgaVergisi = w.S;
    s.PuaIssizlikIsci = w.Ui;
    s.PuaSigorta = w.P;
    s.PuaIssizlikIsveren = w.Ue;
    s.PuaVergiIndirimi = in.indirim;
    s.PuaVergi = w.X;
    s.PuaAgi = w.A > w.X ? w.X : w.A;
    s.PuaNetUcret = roundCents(T + w.A);
}

void storeExtra(CalcState &st, const NetInputs &in, const ExtraResult &x, double E, double T, double A)
{
    auto &s = st.sonuc;
    s.MthBrut += E;
    s.MthDamgaVergisi += E;
    s.MthSigorta += x.Q;
    s.MthIssizlik += x.Q;
    s.MthIssizlikIsci += x.Q;
    s.MthVergi += x.Y;
    s.PuaDamgaVergisi += x.S2;
    s.PuaSigorta += x.P2;
    s.PuaVergi += x.X2;
    s.PuaNetUcret = roundCents(T + A + in.ekNet);
}

// The cumulative base the extras are taxed on top of.
double baseAfterWage(const CalcState &st)
{
    return applies(st.FirmaVergi) ? st.KumVergiMatrahi : st.OncekiKumVergiMatrahi;
}

double roomBelowCeiling(const CalcState &st) { return std::max(0.0, st.KanunSskTavan - st.sonuc.MthSigorta); }

// The first window of the search above its start, and the widest it grows to.
constexpr double kWindow = 10000;
constexpr double kWidest = 1e10;

// The end of the search from `start`: the first window, doubled while the
// result at its end still falls short of the target, so that every net the
// law set can produce is found. A wider search walks the same candidates
// first, so a gross inside the first window is the same in either.
template <class Diff>
double searchLimit(double start, Diff diffAt)
{
    double span = kWindow;
    while (span < kWidest && diffAt(start + span) <= kAbove)
        span *= 2;
    return start + span;
}

template <bool Literal>
bool brutFromNet(CalcState &st, const NetInputs &in)
{
    if (st.HesapAy == 1)
        st.OncekiKumVergiMatrahi = 0;
    st.sonuc.MthBrut = 0;
    if (in.gunBazi == 0)
        return false; // no day base, no target
    const Brackets br(st);
    const double T = in.net / in.gunBazi * st.SskGunu;
    const double wageLimit = searchLimit(T, [&](double g) {
        const WageResult w = evalWage(st, br, in, T, g);
        return w.N - w.target;
    });

    WageResult wage;
    bool found = false;
    if constexpr (Literal) {
        double last = T;
        found = firstMatchLiteral(T, wageLimit, [&](double g) {
            wage = evalWage(st, br, in, T, g);
            return sameMoney(wage.N, wage.target);
        }, &last) >= 0;
    } else {
        const detail::Candidates cands(T, wageLimit);
        const auto k = firstMatch(cands, [&](std::size_t i) {
            const WageResult w = evalWage(st, br, in, T, cands.at(i));
            return std::make_pair(w.N - w.target, sameMoney(w.N, w.target));
        });
        found = k >= 0;
        // Leave the state as the last candidate tried left it.
        if (found)
            wage = evalWage(st, br, in, T, cands.at(std::size_t(k)));
        else if (cands.count() > 0)
            wage = evalWage(st, br, in, T, cands.at(cands.count() - 1));
    }
    if (!found)
        return false;
    storeWage(st, in, wage, T);

    if (!(in.ekNet > 0))
        return true;

    const double room = roomBelowCeiling(st);
    const double base = baseAfterWage(st);
    const double extraLimit = searchLimit(in.ekNet, [&](double e) {
        return evalExtra(st, br, in, room, base, e).N2 - in.ekNet;
    });
    ExtraResult extra;
    double E = 0;
    bool extraFound = false;
    if constexpr (Literal) {
        double last = in.ekNet;
        extraFound = firstMatchLiteral(in.ekNet, extraLimit, [&](double e) {
            extra = evalExtra(st, br, in, room, base, e);
            E = e;
            return sameMoney(extra.N2, in.ekNet);
        }, &last) >= 0;
    } else {
        const detail::Candidates cands(in.ekNet, extraLimit);
        const auto k = firstMatch(cands, [&](std::size_t i) {
            const ExtraResult x = evalExtra(st, br, in, room, base, cands.at(i));
            return std::make_pair(x.N2 - in.ekNet, sameMoney(x.N2, in.ekNet));
        });
        extraFound = k >= 0;
        if (extraFound) {
            E = cands.at(std::size_t(k));
            extra = evalExtra(st, br, in, room, base, E);
        } else if (cands.count() > 0) {
            evalExtra(st, br, in, room, base, cands.at(cands.count() - 1));
        }
    }
    if (!extraFound)
        return false;
    storeExtra(st, in, extra, E, T, wage.A);
    return true;
}

} // namespace

double bracketTax(const CalcState &state, double amount) { return Brackets(state).tax(amount); }

AgiOrani agiOrani(CalcState &st)
{
    AgiOrani a;
    if (!is(st.PerAgi, "1"))
        return a;
    const bool evli = is(st.PerMedeniDurum, "1");
    if (evli && is(st.PerEsiCalisiyor, "2")) {
        a.oran = 10;
        a.cocukSiniri = 3;
    } else if (evli && is(st.PerEsiCalisiyor, "1")) {
        a.oran = 0;
        a.cocukSiniri = 5;
    }
    a.oran += 50;
    if (st.PerCocuk > a.cocukSiniri)
        st.PerCocuk = std::uint8_t(a.cocukSiniri);
    const int n = st.PerCocuk;
    if (n == 1 || n == 2)
        a.oran += 7.5 * n;
    else if (n == 3)
        a.oran += 25;
    else if (n > 3)
        a.oran += 25 + 5 * (n - 3);
    if (a.oran > 100)
        a.oran = 100;
    return a;
}

double agiTutari(const CalcState &st, double oran)
{
    return roundCents(oran * (st.KanunAgiYillik / 12 * 15 / 100) / 100);
}

void CalcNetUcret(CalcState &st)
{
    auto &s = st.sonuc;

    // 1. The net floor of the communiqué, from 2016 on and when switched on.
    st.AsgariNetTaban = 0;
    if (st.HesapYil > 2015 && Val(st.TebligKontrol) == 1)
        st.AsgariNetTaban = st.TebligNetTaban;

    // 2. Stamp tax on the gross.
    if (applies(st.FirmaDamgaPulu))
        s.PuaDamgaVergisi = st.KanunDamgaVergisiOrani * s.MthBrut / 1000;

    // 3. SGK premium on the capped base.
    if (s.MthSigorta > st.KanunSskTavan)
        s.MthSigorta = st.KanunSskTavan;
    s.PuaSigorta = st.PerSskKesOrani * s.MthSigorta / 100;

    // 4. Unemployment insurance on the same capped base, as net to gross takes it.
    s.MthIssizlik = std::min(s.MthIssizlik, st.KanunSskTavan);
    s.MthIssizlikIsci = std::min(s.MthIssizlikIsci, st.KanunSskTavan);
    if (applies(st.FirmaIssizlikSigortasi)) {
        s.PuaIssizlikIsveren = st.KanunIsverenIssizlikOrani * s.MthIssizlik / 100;
        s.PuaIssizlikIsci = s.MthIssizlik * st.KanunIsciIssizlikOrani / 100;
    }

    // 5. Tax reductions.
    if (is(st.PerOzelIndirim, "2")) {
        s.PuaVergiIndirimi = 0;
    } else {
        s.MthVergiIndirimi = st.KanunOzelIndirim / 30 * st.SskGunu;
        s.PuaVergiIndirimi = s.MthVergiIndirimi;
        if (is(st.PerGocmenStatu, "1"))
            s.PuaVergiIndirimi += st.KanunGocmenIndirimi / 30 * st.SskGunu;
        const double derece = Val(st.PerSakatlikDerecesi);
        if (derece > 1) {
            if (derece == 2)
                s.PuaVergiIndirimi += st.SskGunu * st.KanunSakatIndirimi / 30;
            else if (derece == 3)
                s.PuaVergiIndirimi += st.SskGunu * st.KanunSakatIndirimi2 / 30;
            else if (derece == 4)
                s.PuaVergiIndirimi += st.SskGunu * st.KanunSakatIndirimi3 / 30;
        }
    }

    // 6. Income tax by the cumulative brackets.
    if (applies(st.FirmaVergi)) {
        const Brackets br(st);
        // A month whose reductions and premiums exceed its gross has no tax base.
        const double B = std::max(0.0, s.MthVergi - (s.PuaVergiIndirimi + s.PuaSigorta + s.PuaIssizlikIsci));
        s.MthVergi = B;
        if (st.HesapAy == 1)
            st.OncekiKumVergiMatrahi = 0;
        const double t0 = br.tax(st.OncekiKumVergiMatrahi);
        st.KumVergiMatrahi = st.OncekiKumVergiMatrahi + B;
        st.KumVergi = br.tax(st.KumVergiMatrahi);
        s.PuaVergi = st.KumVergi - t0;
    }

    // 7. The minimum living allowance.
    s.PuaAgi = 0;
    if (is(st.PerAgi, "1")) {
        s.PuaAgi = agiTutari(st, agiOrani(st).oran);
        if (s.PuaAgi > s.PuaVergi)
            s.PuaAgi = s.PuaVergi;
        if (s.PuaAgi < 0)
            s.PuaAgi = 0;
    }

    // 8. Net, 9. raised to the floor, 10. two decimals.
    auto net = [&] {
        return s.MthBrut + s.PuaAgi - (s.PuaSigorta + s.PuaDamgaVergisi + s.PuaVergi + st.EkGiderToplam + s.PuaIssizlikIsci);
    };
    s.PuaNetUcret = net();
    if (st.AsgariNetTaban > 0 && s.PuaNetUcret < st.AsgariNetTaban) {
        s.PuaAgi += st.AsgariNetTaban - s.PuaNetUcret;
        s.PuaNetUcret = net();
    }
    s.PuaNetUcret = roundCents(s.PuaNetUcret);
}

bool CalcBrutFromNet(CalcState &state, const NetInputs &in) { return brutFromNet<false>(state, in); }

double CalcYemekIstisnasi(const CalcState &state, std::int16_t days)
{
    const double daily = roundCents(state.KanunAsgariUcret / 30 * 6 / 100);
    return days * daily;
}

namespace detail {

bool CalcBrutFromNetLiteral(CalcState &state, const NetInputs &in) { return brutFromNet<true>(state, in); }

Candidates::Candidates(double start, double limit)
{
    const double step = 0.01;
    double g = start;
    std::size_t k = 0;
    auto addLiteral = [&](double value) {
        if (m_segments.empty() || !m_segments.back().literal)
            m_segments.push_back(Segment{k, 0, 0, 0, true, {}});
        m_segments.back().values.push_back(value);
        ++m_segments.back().size;
        ++k;
    };
    while (g <= limit) {
        if (!(g >= 1.0) || !std::isfinite(g)) {
            addLiteral(g);
            g += step;
            continue;
        }
        int e = 0;
        std::frexp(g, &e); // g in [2^(e-1), 2^e)
        const double top = std::ldexp(1.0, e);
        const double g1 = g + step;
        if (g1 >= top) { // the next one leaves this binade
            addLiteral(g);
            g = g1;
            continue;
        }
        const double r = g1 - g;
        const double g2 = g1 + step;
        if (g2 < top && g2 - g1 != r) { // rounding depends on the candidate: go one by one
            addLiteral(g);
            g = g1;
            continue;
        }
        // In this binade every addition adds exactly r.
        const double unit = std::ldexp(1.0, e - 53);
        const auto gu = static_cast<long long>(g / unit);
        const auto ru = static_cast<long long>(r / unit);
        const long long topUnits = 1LL << 53;
        long long n = (topUnits - 1 - gu) / ru; // last index inside the binade
        if (limit < top) {
            const auto limitUnits = static_cast<long long>(std::floor(limit / unit));
            n = std::min(n, (limitUnits - gu) / ru);
        }
        m_segments.push_back(Segment{k, std::size_t(n + 1), g, r, false, {}});
        k += std::size_t(n + 1);
        g = g + double(n) * r + step;
    }
    m_count = k;
}

double Candidates::at(std::size_t k) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), k,
                               [](std::size_t v, const Segment &s) { return v < s.first; });
    const Segment &seg = *(it - 1);
    const std::size_t i = k - seg.first;
    if (seg.literal)
        return seg.values[i];
    return seg.base + double(i) * seg.step;
}

} // namespace detail

} // namespace payroll
