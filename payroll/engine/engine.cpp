#include "payroll/engine/engine.h"

#include "core/base/numbers.h"

#include <algorithm>
#include <cmath>

namespace payroll {

using core::roundCents;
using core::Val;

namespace {

// A firm switch takes its amount unless it is "H", in both directions.
bool applies(const QString &firmSwitch) { return firmSwitch != QLatin1String("H"); }

// --- net to gross -----------------------------------------------------------

// One candidate gross of the wage search.
struct WageResult {
    Deductions deductions;
    double unemploymentEmployer = 0;
    double agi = 0;    // the AGİ paid
    double net = 0;
    double target = 0; // the agreed net plus the AGİ paid
};

// One candidate gross of the wage search; writes the state as the search does.
WageResult evalWage(CalcState &st, const TaxBrackets &brackets, const NetInputs &in, double agreedNet, double gross)
{
    constexpr Order order = Order::NetToGross;
    WageResult r;
    Deductions &d = r.deductions;
    auto &s = st.sonuc;
    s.MthBrut = gross;
    if (applies(st.FirmaDamgaPulu))
        d.stampTax = stampTax(st, gross, order);
    s.MthSigorta = sgkCapped(st, gross);
    d.sgkPremium = sgkEmployeePremium(st, s.MthSigorta, order);
    // Unemployment insurance on the capped SGK base.
    if (applies(st.FirmaIssizlikSigortasi)) {
        d.unemploymentEmployee = unemploymentEmployeeShare(st, s.MthSigorta, order);
        r.unemploymentEmployer = unemploymentEmployerShare(st, s.MthSigorta, order);
    }
    if (applies(st.FirmaVergi)) {
        s.MthVergi = incomeTaxBase(gross, in.indirim, d.sgkPremium, d.unemploymentEmployee, in.sendika);
        d.incomeTax = cumulativeIncomeTax(st, brackets, st.OncekiKumVergiMatrahi, s.MthVergi);
    }
    r.agi = agiPaid(in.agi, d.incomeTax);
    r.net = netPay(gross, r.agi, d, in.ekGider, order);
    r.target = agreedNet + r.agi;
    return r;
}

// One candidate gross of the extra incomes.
struct ExtraResult {
    Deductions deductions;
    double sgkBase = 0;
    double taxBase = 0;
    double net = 0;
};

// One candidate gross of the extra incomes. `room` is what the wage left
// below the SGK ceiling; `baseBefore` the cumulative tax base after the wage.
// The extras carry no unemployment insurance, and their tax base is their
// gross less their SGK premium alone.
ExtraResult evalExtra(CalcState &st, const TaxBrackets &brackets, const NetInputs &in, double room,
                      double baseBefore, double gross)
{
    constexpr Order order = Order::NetToGross;
    ExtraResult r;
    Deductions &d = r.deductions;
    if (applies(st.FirmaDamgaPulu))
        d.stampTax = stampTax(st, gross, order);
    if (in.ekSigorta > 0) {
        r.sgkBase = gross > room ? room : gross;
        d.sgkPremium = sgkEmployeePremium(st, r.sgkBase, order);
    }
    if (applies(st.FirmaVergi)) {
        if (in.ekVergi > 0)
            r.taxBase = incomeTaxBase(gross, 0, d.sgkPremium, 0, 0);
        d.incomeTax = cumulativeIncomeTax(st, brackets, baseBefore, r.taxBase);
    }
    r.net = netPay(gross, 0, d, 0, order);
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

void storeWage(CalcState &st, const NetInputs &in, const WageResult &w, double agreedNet)
{
    auto &s = st.sonuc;
    const Deductions &d = w.deductions;
    s.MthIssizlik = s.MthBrut;
    s.MthDamgaVergisi = s.MthBrut;
    s.MthIssizlikIsci = s.MthSigorta;
    s.PuaDamgaVergisi = d.stampTax;
    s.PuaIssizlikIsci = d.unemploymentEmployee;
    s.PuaSigorta = d.sgkPremium;
    s.PuaIssizlikIsveren = w.unemploymentEmployer;
    s.PuaVergiIndirimi = in.indirim;
    s.PuaVergi = d.incomeTax;
    s.PuaAgi = w.agi > d.incomeTax ? d.incomeTax : w.agi;
    s.PuaNetUcret = roundCents(agreedNet + w.agi);
}

void storeExtra(CalcState &st, const NetInputs &in, const ExtraResult &x, double extraGross, double agreedNet,
                double agi)
{
    auto &s = st.sonuc;
    const Deductions &d = x.deductions;
    s.MthBrut += extraGross;
    s.MthDamgaVergisi += extraGross;
    s.MthSigorta += x.sgkBase;
    s.MthIssizlik += x.sgkBase;
    s.MthIssizlikIsci += x.sgkBase;
    s.MthVergi += x.taxBase;
    s.PuaDamgaVergisi += d.stampTax;
    s.PuaSigorta += d.sgkPremium;
    s.PuaVergi += d.incomeTax;
    s.PuaNetUcret = roundCents(agreedNet + agi + in.ekNet);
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
    const TaxBrackets brackets(st);
    const double agreedNet = in.net / in.gunBazi * st.SskGunu;
    const double wageLimit = searchLimit(agreedNet, [&](double g) {
        const WageResult w = evalWage(st, brackets, in, agreedNet, g);
        return w.net - w.target;
    });

    WageResult wage;
    bool found = false;
    if constexpr (Literal) {
        double last = agreedNet;
        found = firstMatchLiteral(agreedNet, wageLimit, [&](double g) {
            wage = evalWage(st, brackets, in, agreedNet, g);
            return sameMoney(wage.net, wage.target);
        }, &last) >= 0;
    } else {
        const detail::Candidates cands(agreedNet, wageLimit);
        const auto k = firstMatch(cands, [&](std::size_t i) {
            const WageResult w = evalWage(st, brackets, in, agreedNet, cands.at(i));
            return std::make_pair(w.net - w.target, sameMoney(w.net, w.target));
        });
        found = k >= 0;
        // Leave the state as the last candidate tried left it.
        if (found)
            wage = evalWage(st, brackets, in, agreedNet, cands.at(std::size_t(k)));
        else if (cands.count() > 0)
            wage = evalWage(st, brackets, in, agreedNet, cands.at(cands.count() - 1));
    }
    if (!found)
        return false;
    storeWage(st, in, wage, agreedNet);

    if (!(in.ekNet > 0))
        return true;

    const double room = roomBelowCeiling(st);
    const double baseBefore = baseAfterWage(st);
    const double extraLimit = searchLimit(in.ekNet, [&](double e) {
        return evalExtra(st, brackets, in, room, baseBefore, e).net - in.ekNet;
    });
    ExtraResult extra;
    double extraGross = 0;
    bool extraFound = false;
    if constexpr (Literal) {
        double last = in.ekNet;
        extraFound = firstMatchLiteral(in.ekNet, extraLimit, [&](double e) {
            extra = evalExtra(st, brackets, in, room, baseBefore, e);
            extraGross = e;
            return sameMoney(extra.net, in.ekNet);
        }, &last) >= 0;
    } else {
        const detail::Candidates cands(in.ekNet, extraLimit);
        const auto k = firstMatch(cands, [&](std::size_t i) {
            const ExtraResult x = evalExtra(st, brackets, in, room, baseBefore, cands.at(i));
            return std::make_pair(x.net - in.ekNet, sameMoney(x.net, in.ekNet));
        });
        extraFound = k >= 0;
        if (extraFound) {
            extraGross = cands.at(std::size_t(k));
            extra = evalExtra(st, brackets, in, room, baseBefore, extraGross);
        } else if (cands.count() > 0) {
            evalExtra(st, brackets, in, room, baseBefore, cands.at(cands.count() - 1));
        }
    }
    if (!extraFound)
        return false;
    storeExtra(st, in, extra, extraGross, agreedNet, wage.agi);
    return true;
}

} // namespace

void CalcNetUcret(CalcState &st)
{
    constexpr Order order = Order::GrossToNet;
    auto &s = st.sonuc;

    // The net floor of the communiqué, from 2016 on and when switched on.
    st.AsgariNetTaban = 0;
    if (st.HesapYil > 2015 && Val(st.TebligKontrol) == 1)
        st.AsgariNetTaban = st.TebligNetTaban;

    if (applies(st.FirmaDamgaPulu))
        s.PuaDamgaVergisi = stampTax(st, s.MthBrut, order);

    s.MthSigorta = sgkCapped(st, s.MthSigorta);
    s.PuaSigorta = sgkEmployeePremium(st, s.MthSigorta, order);

    // Unemployment insurance on the capped base too, as net to gross takes it.
    s.MthIssizlik = sgkCapped(st, s.MthIssizlik);
    s.MthIssizlikIsci = sgkCapped(st, s.MthIssizlikIsci);
    if (applies(st.FirmaIssizlikSigortasi)) {
        s.PuaIssizlikIsveren = unemploymentEmployerShare(st, s.MthIssizlik, order);
        s.PuaIssizlikIsci = unemploymentEmployeeShare(st, s.MthIssizlik, order);
    }

    const TaxReductions reductions = taxReductions(st, order);
    if (reductions.apply)
        s.MthVergiIndirimi = reductions.special;
    s.PuaVergiIndirimi = reductions.total;

    if (applies(st.FirmaVergi)) {
        s.MthVergi = incomeTaxBase(s.MthVergi, s.PuaVergiIndirimi, s.PuaSigorta, s.PuaIssizlikIsci, 0);
        if (st.HesapAy == 1)
            st.OncekiKumVergiMatrahi = 0;
        s.PuaVergi = cumulativeIncomeTax(st, TaxBrackets(st), st.OncekiKumVergiMatrahi, s.MthVergi);
    }

    s.PuaAgi = 0;
    if (agiApplies(st))
        s.PuaAgi = agiPaid(agiTutari(st, agiOrani(st).oran), s.PuaVergi);

    // The net, raised to the floor by more AGİ, to two decimals.
    auto net = [&] {
        const Deductions d{s.PuaDamgaVergisi, s.PuaSigorta, s.PuaIssizlikIsci, s.PuaVergi};
        return netPay(s.MthBrut, s.PuaAgi, d, st.EkGiderToplam, order);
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
