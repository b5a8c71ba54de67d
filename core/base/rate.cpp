#include "core/base/rate.h"

#include "core/base/numbers.h"

#include <cmath>

namespace core {

Oran Oran::of(double value)
{
    if (!std::isfinite(value))
        return {};
    // Past what any box takes, the number is held at a bound that cannot
    // overflow a share.
    constexpr double kSinir = 1e13;
    if (std::fabs(value) > kSinir)
        value = value < 0 ? -kSinir : kSinir;
    return yuzdeBirle(kurus(value));
}

std::int64_t kurusBicimden(double amount) { return std::llround(roundCents(amount) * 100); }

std::int64_t bolYuvarla(__int128 n, std::int64_t d)
{
    // Most products fit 64 bits, whose division the machine does itself.
    if (n >= INT64_MIN && n <= INT64_MAX)
        return bolYuvarla(std::int64_t(n), d);
    const __int128 q = n / d, r = n % d;
    __int128 s = q;
    if (2 * (r < 0 ? -r : r) >= d)
        s = n < 0 ? q - 1 : q + 1;
    return std::int64_t(s);
}

} // namespace core
