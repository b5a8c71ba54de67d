#include "payroll/engine/calc_state.h"

#include "core/base/numbers.h"
#include "platform/error.h"

#include <cmath>

namespace payroll {

CalcState &calcState()
{
    static CalcState state;
    return state;
}

void ClearHesapSonuc(CalcState &state) { state.sonuc = HesapSonuc{}; }

namespace {

bool sameText(const QString &a, const QString &b) { return a.constData() == b.constData() && a.size() == b.size(); }

// A limit in whole kuruş, held where a sum of brackets cannot overflow.
std::int64_t limitKurusu(double limit)
{
    constexpr double kSinir = 1e13;
    if (!(std::fabs(limit) <= kSinir))
        limit = limit < 0 ? -kSinir : kSinir;
    return core::kurus(limit);
}

} // namespace

const BracketNumbers::Numbers &BracketNumbers::of(const Texts &texts) const
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!sameText(m_read[i].limit, texts[i].limit)) {
            m_read[i].limit = texts[i].limit;
            m_numbers.limit[i] = core::Val(texts[i].limit);
            m_numbers.limitKurus[i] = limitKurusu(m_numbers.limit[i]);
        }
        if (!sameText(m_read[i].rate, texts[i].rate)) {
            m_read[i].rate = texts[i].rate;
            m_numbers.rate[i] = core::Val(texts[i].rate);
            m_numbers.oran[i] = core::Oran::of(m_numbers.rate[i]);
        }
    }
    return m_numbers;
}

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
