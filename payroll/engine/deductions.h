#pragma once
// Each premium and tax of a month, once: the SGK ceiling and employee
// premium, unemployment insurance (employee and employer shares), stamp
// tax, tax reductions, the income-tax base, the cumulative income tax by the
// brackets, AGİ and the net. Gross to net takes them all from here, and net
// to gross runs gross to net.
#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "payroll/engine/calc_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace payroll {

// --- money ---------------------------------------------------------------------
//
// Every amount a month stores is the kuruş paid: each premium, share, tax and
// reduction below is brought to whole kuruş once, where it is computed, by the
// program's one rule (half away from zero). Sums of them are made in kuruş.

using core::kurus;
using core::tl;

// The share rate / per of a base (per 100 for a percent, 1000 for per
// mille): the base in whole kuruş times the decimal rate, exactly, rounded
// once. Every premium, share and tax worked out from a rate is this.
inline double oranPayi(double base, core::Oran rate, int per) { return tl(core::payKurus(kurus(base), rate, per)); }

// Hours priced at a daily wage of `ucretKurus` / `ucretGunu` (a monthly
// wage / 30, a daily one / 1), `gunlukSaat` hours a day, times `oran`: in
// whole kuruş, exactly, rounded once.
std::int64_t saatTutariKurus(double saat, std::int64_t ucretKurus, int ucretGunu, int gunlukSaat, core::Oran oran);

// --- SGK ---------------------------------------------------------------------

// A premium base held to the SGK ceiling (a base equal to it stays).
inline double sgkCapped(const CalcState &st, double base) { return base > st.KanunSskTavan ? st.KanunSskTavan : base; }

// The employee's SGK premium on a capped base, in kuruş.
inline std::int64_t sgkEmployeePremium(const CalcState &st, std::int64_t cappedBase)
{
    return core::payKurus(cappedBase, st.PerSskKesOrani, 100);
}

// --- unemployment insurance ----------------------------------------------------

// The employee's and the employer's share on a (capped) base, in kuruş.
inline std::int64_t unemploymentEmployeeShare(const CalcState &st, std::int64_t base)
{
    return core::payKurus(base, st.KanunIsciIssizlikOrani, 100);
}
inline std::int64_t unemploymentEmployerShare(const CalcState &st, std::int64_t base)
{
    return core::payKurus(base, st.KanunIsverenIssizlikOrani, 100);
}

// --- stamp tax -----------------------------------------------------------------

// Stamp tax on a gross, the rate per mille, in kuruş.
inline std::int64_t stampTax(const CalcState &st, std::int64_t gross)
{
    return core::payKurus(gross, st.KanunDamgaVergisiOrani, 1000);
}

// --- income tax ----------------------------------------------------------------

// The month's tax reductions of the person: the special reduction and, on
// top of it, the immigrant and disability ones, each / 30 x SskGunu (the
// disability one as SskGunu x amount / 30), each in whole kuruş. None when
// PerOzelIndirim is "2".
struct TaxReductions {
    bool apply = false;
    double special = 0; // the special reduction alone
    double total = 0;
};
TaxReductions taxReductions(const CalcState &st);

// The month's income-tax base: the taxable amount less the reductions, the
// SGK premium, the employee's unemployment share and the union dues; never
// below zero (premiums above the gross give no tax base).
inline std::int64_t incomeTaxBase(std::int64_t taxable, std::int64_t reductions, std::int64_t sgkPremium,
                                  std::int64_t unemploymentEmployee, std::int64_t unionDues)
{
    const std::int64_t base = taxable - (reductions + sgkPremium + unemploymentEmployee) - unionDues;
    return base > 0 ? base : 0;
}

// The income-tax brackets of the state.
class TaxBrackets {
public:
    explicit TaxBrackets(const CalcState &st)
        : m_d(st.VergiDilimleri)
    {
    }
    explicit TaxBrackets(const VergiTarifesi &dilimler)
        : m_d(dilimler)
    {
    }
    // The cumulative income tax of an amount of whole kuruş, in whole
    // kuruş: each bracket's part times its rate exactly, the sum rounded
    // once.
    std::int64_t taxKurus(std::int64_t amount) const
    {
        __int128 sum = 0; // kuruş x hundredths of a percent
        for (int i = 0; i < kVergiDilimiSayisi; ++i) {
            const std::int64_t upper = m_d[std::size_t(i)].limitKurus;
            const std::int64_t lower = i == 0 ? 0 : m_d[std::size_t(i - 1)].limitKurus;
            if (!(upper > 0))
                continue;
            const std::int64_t rate = m_d[std::size_t(i)].oran.yuzdeBir();
            if (amount <= upper) {
                sum += __int128(amount - lower) * rate;
                break;
            }
            sum += __int128(upper - lower) * rate;
        }
        if (sum >= INT64_MIN && sum <= INT64_MAX)
            return core::bolYuvarla(std::int64_t(sum), 10000);
        return core::bolYuvarla(sum, 10000);
    }
    // The same unrounded, to bound a search by.
    double tax(double amount) const
    {
        double sum = 0;
        for (int i = 0; i < kVergiDilimiSayisi; ++i) {
            const double upper = tl(m_d[std::size_t(i)].limitKurus);
            const double lower = i == 0 ? 0 : tl(m_d[std::size_t(i - 1)].limitKurus);
            if (!(upper > 0))
                continue;
            const double rate = m_d[std::size_t(i)].oran.deger();
            if (amount <= upper) {
                sum += (amount - lower) * rate / 100;
                break;
            }
            sum += (upper - lower) * rate / 100;
        }
        return sum;
    }

private:
    const VergiTarifesi &m_d;
};

// The cumulative income tax of an amount by the state's brackets.
double bracketTax(const CalcState &state, double amount);

// The income tax of the month by the cumulative method: the tax of the
// cumulative base after the month less the tax of the base before it, each
// cumulative tax in whole kuruş, so that a year's monthly taxes add up to
// its cumulative tax. Sets KumVergiMatrahi and KumVergi.
inline std::int64_t cumulativeIncomeTax(CalcState &st, const TaxBrackets &brackets, std::int64_t before,
                                        std::int64_t monthBase)
{
    const std::int64_t kum = before + monthBase;
    st.KumVergiMatrahi = tl(kum);
    const std::int64_t after = brackets.taxKurus(kum);
    st.KumVergi = tl(after);
    return after - brackets.taxKurus(before);
}

// --- minimum living allowance (AGİ) ---------------------------------------------

// Whether the person gets AGİ (PerAgi "1").
bool agiApplies(const CalcState &state);
// The AGİ rate of the person, in percent: 0 unless PerAgi is "1"; otherwise
// 50, 10 more for a spouse who does not work, and the children's share.
// PerCocuk above the family's child limit is lowered to it in place.
struct AgiOrani {
    core::Oran oran;
    int cocukSiniri = 5;
};
AgiOrani agiOrani(CalcState &state);
// The monthly AGİ of a rate: rate x (annual base / 12 x 15 %), two decimals.
double agiTutari(const CalcState &state, core::Oran oran);

// The AGİ paid: never more than the month's income tax, never below zero.
inline std::int64_t agiPaid(std::int64_t agi, std::int64_t incomeTax)
{
    const std::int64_t paid = agi > incomeTax ? incomeTax : agi;
    return paid < 0 ? 0 : paid;
}

// --- net -----------------------------------------------------------------------

// The deductions a net is taken from.
struct Deductions {
    std::int64_t stampTax = 0;
    std::int64_t sgkPremium = 0;
    std::int64_t unemploymentEmployee = 0;
    std::int64_t incomeTax = 0;
};

// The gross plus AGİ less the deductions and the extra deductions, in kuruş.
inline std::int64_t netPay(std::int64_t gross, std::int64_t agi, const Deductions &d, std::int64_t extraDeductions)
{
    return gross + agi - (d.sgkPremium + d.stampTax + d.incomeTax + extraDeductions + d.unemploymentEmployee);
}

} // namespace payroll
