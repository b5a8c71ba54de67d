#include "decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::grid {

DecimalDigits DecimalDigits::of(double value)
{
    DecimalDigits d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    d.negative = value < 0;
    char buf[64];
    // d.dddddddddddddde+XX: 15 significant digits, correctly rounded.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, res.ptr - buf);
    const auto e = text.find('e');
    QString digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += QLatin1Char(text[i]);
    int exp10 = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    d.digits = digits;
    d.exponent = exp10 + 1;
    return d;
}

DecimalDigits DecimalDigits::rounded(int decimals) const
{
    const int keep = exponent + decimals; // digits that stay
    if (keep >= digits.size())
        return *this;
    DecimalDigits r;
    r.negative = negative;
    if (keep < 0)
        return r; // below half a unit of the last place
    QString kept = digits.left(keep);
    int exp10 = exponent;
    if (digits.at(keep) >= u'5') {
        int i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i < 0) {
            kept.prepend(u'1');
            ++exp10;
        } else {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        }
    }
    while (kept.endsWith(u'0'))
        kept.chop(1);
    if (kept.isEmpty())
        return r;
    r.digits = kept;
    r.exponent = exp10;
    return r;
}

QString DecimalDigits::integerDigits() const
{
    if (exponent <= 0)
        return QString();
    if (exponent >= digits.size())
        return digits + QString(exponent - digits.size(), u'0');
    return digits.left(exponent);
}

QString DecimalDigits::fractionDigits() const
{
    if (exponent >= digits.size())
        return QString();
    if (exponent >= 0)
        return digits.mid(exponent);
    return QString(-exponent, u'0') + digits;
}

QString DecimalDigits::plain(QChar separator, bool leadingZero) const
{
    QString intPart = integerDigits();
    const QString frac = fractionDigits();
    if (intPart.isEmpty() && (leadingZero || frac.isEmpty()))
        intPart = QStringLiteral("0");
    QString out = negative && !isZero() ? QStringLiteral("-") : QString();
    out += intPart;
    if (!frac.isEmpty())
        out += separator + frac;
    return out;
}

namespace {

// Below this the 15 significant digits keep at least six decimals, and
// units of the last kept place fit an integer with room to spare.
constexpr double kFastLimit = 1e9;

// Units of 10^-decimals of a non-negative value below kFastLimit from its 15
// significant digits, halves up on the first digit dropped.
std::uint64_t unitsFromDigits(double a, int decimals)
{
    char buf[32];
    // d.dddddddddddddde-XX
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    std::uint64_t digits = 0;
    const char *p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + std::uint64_t(*p - '0');
    int exp10 = 0;
    const char *e = p + 1;
    if (e < res.ptr && *e == '+')
        ++e;
    std::from_chars(e, res.ptr, exp10);
    // a = digits x 10^(exp10 - 14); the kept places drop 14 - decimals - exp10 digits.
    const int drop = 14 - decimals - exp10;
    if (drop > 15)
        return 0; // below half a unit
    std::uint64_t unit = 1;
    for (int i = 0; i < drop; ++i)
        unit *= 10;
    return (digits + unit / 2) / unit;
}

} // namespace

double roundedValue(double value, int decimals)
{
    const double a = std::fabs(value);
    if (decimals < 0 || decimals > 2 || !(a < kFastLimit))
        return readRegional(DecimalDigits::of(value).rounded(decimals).plain(QChar(kDecimalSep), true)).value_or(0);
    const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    // Far from a half unit the product decides: the 15 digits and the
    // product's rounding move it by less than 1e-3 of a unit here.
    const double y = a * scale;
    // y is below 1e11 here: the integer part without a call into libm.
    const double whole = double(std::int64_t(y));
    const double frac = y - whole;
    double units;
    if (std::fabs(frac - 0.5) > 1e-3)
        units = frac < 0.5 ? whole : whole + 1;
    else
        units = double(unitsFromDigits(a, decimals));
    if (units == 0)
        return 0.0;
    // Both exact, so the quotient is the double nearest the decimal.
    const double r = units / scale;
    return value < 0 ? -r : r;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(kGroupSep);
        out += digits.at(i);
    }
    return out;
}

QString formatFixed(double value, int decimals, bool grouping)
{
    const DecimalDigits d = DecimalDigits::of(value).rounded(decimals);
    QString intPart = d.integerDigits();
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (grouping)
        intPart = groupThousands(intPart);
    QString out = d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    out += intPart;
    if (decimals > 0)
        out += QChar(kDecimalSep) + d.fractionDigits().leftJustified(decimals, u'0');
    return out;
}

std::optional<double> readRegional(const QString &text)
{
    // Most texts read are a few plain digits ("0", "300"): their value is
    // the whole number they write, exact up to 15 digits.
    if (!text.isEmpty() && text.size() <= 15) {
        qint64 whole = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                digits = false;
                break;
            }
            whole = whole * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return double(whole);
    }
    const QString s = text.trimmed();
    int i = 0;
    const int n = s.size();
    QByteArray plain; // C form for from_chars
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-')
            plain += '-';
        ++i;
    }
    int digitCount = 0;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain += char(c.unicode());
            seenDigit = true;
            ++digitCount;
        } else if (c == QChar(kGroupSep) && seenDigit) {
            continue;
        } else {
            break;
        }
    }
    if (i < n && s[i] == QChar(kDecimalSep)) {
        plain += '.';
        ++i;
        for (; i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i) {
            plain += char(s[i].unicode());
            ++digitCount;
        }
    }
    if (digitCount == 0)
        return std::nullopt;
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        plain += 'e';
        ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+'))
            plain += char(s[i++].unicode());
        int expDigits = 0;
        for (; i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9'; ++i, ++expDigits)
            plain += char(s[i].unicode());
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    if (plain.endsWith('.'))
        plain.chop(1);
    double value = 0;
    const auto res = std::from_chars(plain.constData(), plain.constData() + plain.size(), value);
    if (res.ec != std::errc() || res.ptr != plain.constData() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumberValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

} // namespace platform::grid
