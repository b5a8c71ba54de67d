#pragma once
// Numbers as the program writes and reads them: "," before the decimals, "."
// between thousands, at most 15 significant digits, halves rounded away from
// zero. Never the system locale, never printf.
#include <QString>
#include <QVariant>
#include <optional>

namespace platform::grid {

inline constexpr char16_t kDecimalSep = u',';
inline constexpr char16_t kGroupSep = u'.';

// A double as decimal digits: value = 0.d1 d2 ... dn x 10^exponent.
struct DecimalDigits {
    bool negative = false;
    QString digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;

    // The value rounded to 15 significant digits.
    static DecimalDigits of(double value);

    bool isZero() const { return digits.isEmpty(); }
    // Rounded to `decimals` places after the point, halves away from zero.
    DecimalDigits rounded(int decimals) const;
    // Digits before the point, without leading zeros ("" below 1).
    QString integerDigits() const;
    // Digits after the point, without trailing zeros.
    QString fractionDigits() const;
    // Plain text without grouping or exponent: sign, integer digits, the
    // separator and the decimals when there are any; "0" before the
    // separator only when `leadingZero`.
    QString plain(QChar separator, bool leadingZero) const;
};

// The number the text of `value` rounded to `decimals` places reads back as:
// readRegional(DecimalDigits::of(value).rounded(decimals).plain(...)), found
// without the text where it can be (0 to 2 places, below 1e9). Zero is never
// negative; a value that is no number gives 0.
double roundedValue(double value, int decimals);

// Fixed number of decimals: 1234.5 with 2 decimals and grouping is "1.234,50".
QString formatFixed(double value, int decimals, bool grouping);

// Groups the digits by three from the right with ".".
QString groupThousands(const QString &digits);

// Reads a number written in the program's form: blanks around it, a leading
// sign, "." anywhere between the integer digits (ignored, so "12.5" is 125),
// one "," before the decimals and an exponent ("1,5E3"). Anything else, or
// no digit at all, is not a number.
std::optional<double> readRegional(const QString &text);

// True for a value that holds a number (any integer or floating type).
bool isNumberValue(const QVariant &value);

} // namespace platform::grid
