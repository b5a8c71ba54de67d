/*
 * Holds the one shared calculation state, turns law-table numbers into tax brackets, and converts
 * doubles to narrow integers, raising the overflow error when they cannot hold them.
 */
#include "payroll/engine/calc_state.h"

#include "core/base/numbers.h"
#include "platform/error.h"

#include <cmath>

namespace payroll {

CalcState &calcState()
{
    // A function-local static, built on the first call, and the same object on every later one.
    static CalcState state;
    return state;
}

void ClearHesapSonuc(CalcState &state) { state.sonuc = HesapSonuc{}; }

VergiDilimi VergiDilimi::of(double limit, double rate)
{
    constexpr double kSinir = 1e13;
    // Limits beyond ±1e13 are held at the bound so the kuruş conversion stays in range; a NaN
    // fails the check and becomes +1e13.
    if (!(std::fabs(limit) <= kSinir))
        limit = limit < 0 ? -kSinir : kSinir;
    return {core::kurus(limit), core::Oran::of(rate)};
}

// Under the default rounding mode nearbyint rounds half to even: 2.5 gives 2, 3.5 gives 4.
static double roundHalfEven(double value) { return std::nearbyint(value); }

std::uint8_t toByte(double value)
{
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < 0 || r > 255)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    return std::uint8_t(r);
}

std::int16_t toInteger(double value)
{
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < -32768 || r > 32767)
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    return std::int16_t(r);
}

} // namespace payroll
