#pragma once
// A rate with the two decimals of its box, kept as an integer count of
// hundredths of its unit (percent, per mille or times) so that no binary
// fraction creeps in. Shares are taken from it in whole kuruş with integer
// arithmetic and a single rounding. Beside it, the one way of an amount to
// whole kuruş.
#include <cmath>
#include <cstdint>

namespace core {

// The kuruş of the amount's two decimals as the program writes them.
std::int64_t kurusBicimden(double amount);

// An amount in whole kuruş: its two decimals as the program shows them (15
// significant digits, halves away from zero, so 54,675 is 5468), the one
// way to the kuruş. An amount already whole kuruş is taken as it is.
inline std::int64_t kurus(double amount)
{
    const double k = amount * 100;
    if (std::fabs(k) < 1e15) {
        const std::int64_t r = std::int64_t(k < 0 ? k - 0.5 : k + 0.5);
        if (std::fabs(k - double(r)) < 1e-6)
            return r;
    }
    return kurusBicimden(amount);
}
// Whole kuruş as an amount (the double nearest to it).
constexpr double tl(std::int64_t kurus) { return double(kurus) / 100; }

class Oran {
public:
    constexpr Oran() = default;
    // A rate of `hundredths` hundredths: 759 is 7,59.
    static constexpr Oran yuzdeBirle(std::int64_t hundredths)
    {
        Oran o;
        o.m_yuzdeBir = hundredths;
        return o;
    }
    // A whole rate: 14 is 14,00.
    static constexpr Oran tam(std::int64_t whole) { return yuzdeBirle(whole * 100); }
    // A stored or typed number as its box shows it: rounded to two
    // decimals, half away from zero, so that a single stored as 7,5900001
    // is 7,59. Not a number reads as 0.
    static Oran of(double value);

    constexpr std::int64_t yuzdeBir() const { return m_yuzdeBir; }
    // The number the box shows, to show or store it.
    double deger() const { return tl(m_yuzdeBir); }
    constexpr bool pozitif() const { return m_yuzdeBir > 0; }

    constexpr bool operator==(const Oran &) const = default;
    constexpr Oran operator+(Oran other) const { return yuzdeBirle(m_yuzdeBir + other.m_yuzdeBir); }

private:
    std::int64_t m_yuzdeBir = 0;
};

// n / d rounded half away from zero; d above 0.
constexpr std::int64_t bolYuvarla(std::int64_t n, std::int64_t d)
{
    const std::int64_t q = n / d, r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}
std::int64_t bolYuvarla(__int128 n, std::int64_t d);

// The share `rate` / `per` of an amount of whole kuruş (per 100 for a
// percent, 1000 for per mille), in whole kuruş: base x rate exactly,
// rounded once, half away from zero.
inline std::int64_t payKurus(std::int64_t baseKurus, Oran rate, int per)
{
    const std::int64_t d = std::int64_t(per) * 100;
    std::int64_t n = 0;
    if (!__builtin_mul_overflow(baseKurus, rate.yuzdeBir(), &n))
        return bolYuvarla(n, d);
    return bolYuvarla(__int128(baseKurus) * rate.yuzdeBir(), d);
}

} // namespace core
