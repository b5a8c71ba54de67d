/*
 * Works out the month's tax reductions, the bracket tax, the AGİ rate and amount, and hour-priced
 * amounts, each as an exact 128-bit product divided and rounded once by core::bolYuvarla.
 */
#include "payroll/engine/deductions.h"

#include "core/base/numbers.h"

namespace payroll {

namespace {

// Trims before comparing, so " 2" matches "2".
bool is(const QString &value, const char *what) { return value.trimmed() == QLatin1String(what); }

} // namespace

TaxReductions taxReductions(const CalcState &st)
{
    // Each reduction of the month in whole kuruş: the monthly amount x
    // SskGunu / 30 exactly, rounded once.
    const auto ofDays = [&](double monthly) { return core::bolYuvarla(__int128(kurus(monthly)) * st.SskGunu, 30); };
    const auto daysOf = ofDays;
    TaxReductions r;
    // No reductions at all: apply stays false and both amounts stay 0.
    if (is(st.PerOzelIndirim, "2"))
        return r;
    r.apply = true;
    // Kept apart from the total because the engine writes the special reduction alone to
    // MthVergiIndirimi.
    const std::int64_t special = ofDays(st.KanunOzelIndirim);
    std::int64_t total = special;
    if (is(st.PerGocmenStatu, "1"))
        total += ofDays(st.KanunGocmenIndirimi);
    // Only degrees 2, 3 and 4 add a disability reduction; any other value adds none.
    const double derece = core::Val(st.PerSakatlikDerecesi);
    if (derece == 2)
        total += daysOf(st.KanunSakatIndirimi);
    else if (derece == 3)
        total += daysOf(st.KanunSakatIndirimi2);
    else if (derece == 4)
        total += daysOf(st.KanunSakatIndirimi3);
    r.special = tl(special);
    r.total = tl(total);
    return r;
}

double bracketTax(const CalcState &state, double amount) { return TaxBrackets(state).tax(amount); }

bool agiApplies(const CalcState &st) { return is(st.PerAgi, "1"); }

AgiOrani agiOrani(CalcState &st)
{
    AgiOrani a;
    if (!agiApplies(st))
        return a;
    const bool evli = is(st.PerMedeniDurum, "1");
    std::int64_t oran = 50;
    // Married with a spouse who does not work: 60 % and at most 3 children. Married with a working
    // spouse: limit 5. Anyone else keeps the struct's default limit of 5.
    if (evli && is(st.PerEsiCalisiyor, "2")) {
        oran += 10;
        a.cocukSiniri = 3;
    } else if (evli && is(st.PerEsiCalisiyor, "1")) {
        a.cocukSiniri = 5;
    }
    if (st.PerCocuk > a.cocukSiniri)
        st.PerCocuk = std::uint8_t(a.cocukSiniri);
    // In hundredths of a percent from here: a child is 7,5.
    oran *= 100;
    // For example, 2 children give 5000 + 1500 = 6500 (65 %), and 4 children with no spouse give
    // 5000 + 2500 + 500 = 8000 (80 %). The result is capped at 10 000.
    const int n = st.PerCocuk;
    if (n == 1 || n == 2)
        oran += 750 * n;
    else if (n == 3)
        oran += 2500;
    else if (n > 3)
        oran += 2500 + 500 * (n - 3);
    a.oran = core::Oran::yuzdeBirle(std::min<std::int64_t>(oran, 10'000));
    return a;
}

// The divisor covers the 15 %, the twelve months, the rate's percent and its hundredths: a rate of
// 50 % on 12 000,00 a year gives 75,00.
double agiTutari(const CalcState &st, core::Oran oran)
{
    // rate % x annual base / 12 x 15 %, exactly, rounded once.
    return tl(core::bolYuvarla(__int128(kurus(st.KanunAgiYillik)) * oran.yuzdeBir() * 15, 100 * 12 * 100 * 100));
}

std::int64_t saatTutariKurus(double saat, std::int64_t ucretKurus, int ucretGunu, int gunlukSaat, core::Oran oran)
{
    // Zero or negative days or hours give 0, so the division never runs on a zero divisor.
    if (ucretGunu <= 0 || gunlukSaat <= 0)
        return 0;
    // Hours in hundredths: hours x wage x rate / (days x daily hours).
    const __int128 n = __int128(kurus(saat)) * ucretKurus * oran.yuzdeBir();
    return core::bolYuvarla(n, std::int64_t(100) * ucretGunu * gunlukSaat * 100);
}

} // namespace payroll
