/*
 * Converts between doubles and the program's texts, which use "," as decimal and "." as grouping.
 * Format and CStr work on a Decimal made by toDecimal15, which holds the value's first 15
 * significant digits and the point's position. Rounding is therefore done on decimal digits, not
 * on the binary double. Val reads "." decimals from the start of a text, parseRegional and CDbl0
 * read "," decimals, and FormatAndRead chains Format into CDbl0.
 */
#include "vb_format.h"

#include <QRegularExpression>
#include <cmath>

namespace core {

namespace {

// A decimal number as digits and the position of the decimal point:
// value = 0.d1d2d3... x 10^point.
struct Decimal {
    bool negative = false;
    QString digits; // no leading zeros, empty for zero
    int point = 0;
};

Decimal toDecimal15(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // d.ddddddddddddddde±x: the value rounded correctly to 15 significant digits.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf('e');
    QString mant = e.left(ePos);
    mant.remove('.');
    const int exp = e.mid(ePos + 1).toInt();
    while (mant.endsWith('0'))
        mant.chop(1);
    d.digits = mant;
    d.point = exp + 1;
    return d;
}

// Rounds half away from zero to `decimals` places; returns the integer and
// fraction digit texts.
void roundDecimal(const Decimal &d, int decimals, QString *intPart, QString *fracPart)
{
    // Digits of the integer part and `decimals` fraction digits.
    QString all;
    // Example: digits "12345", point 4. With 2 decimals keep is 6, giving "123450" with no
    // rounding; with 0 decimals keep is 4, and digit '5' rounds "1234" up to "1235".
    const int keep = d.point + decimals; // digits to keep counting from the first
    // keep < 0 means the value is below a tenth of the last kept place, so it rounds to zero.
    if (d.digits.isEmpty() || keep < 0) {
        *intPart = QString();
        *fracPart = QString(decimals, '0');
        return;
    }
    all = d.digits.left(keep);
    while (all.size() < keep)
        all.append('0');
    // Only the magnitude's digits are rounded, and the sign is kept apart, so halves go away from
    // zero.
    const bool roundUp = keep < d.digits.size() && d.digits.at(keep) >= '5';
    if (roundUp) {
        int i = all.size() - 1;
        // Carries through nines: "999" becomes "000", then the prepended '1' makes "1000". When
        // keep is 0, all is empty and a round-up gives "1". Example: 0.006 at 2 decimals has
        // digits "6", point -2 and keep 0, so all is "1".
        while (i >= 0 && all.at(i) == '9') {
            all[i] = '0';
            --i;
        }
        if (i >= 0)
            all[i] = QChar(all.at(i).unicode() + 1);
        else
            all.prepend('1');
    }
    const int intLen = all.size() - decimals;
    *intPart = intLen > 0 ? all.left(intLen) : QString();
    // A negative intLen pads the fraction with leading zeros. In the 0.006 example intLen is -1,
    // so frac is "01", which is 0.01.
    QString frac = intLen >= 0 ? all.mid(intLen) : QString(-intLen, '0') + all;
    *fracPart = frac;
    // Leading zeros are stripped and a lone "0" is cleared, so a whole part below 1 is empty;
    // Format adds zeros back to minInt.
    while (intPart->size() > 1 && intPart->startsWith('0'))
        intPart->remove(0, 1);
    if (*intPart == QLatin1String("0"))
        intPart->clear();
}

// Puts a dot before each full group of three digits counted from the right: "1234567" becomes
// "1.234.567", and an empty text stays empty.
QString group(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append('.');
        out.append(digits.at(i));
    }
    return out;
}

} // namespace

// The placeholders are 0 # . , and the span from the first to the last is the body, so "TL
// #,##0.00 net" keeps "TL " and " net" around the number.
QString Format(double value, const QString &pattern)
{
    // Literal text before the first and after the last placeholder is kept.
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == '0' || c == '#' || c == '.' || c == ',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return pattern;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);

    const int dot = body.indexOf('.');
    const QString intPat = dot < 0 ? body : body.left(dot);
    const QString fracPat = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = intPat.contains(',');
    const int minInt = intPat.count('0');
    // For "0.0#", minDec is 1 and maxDec is 2, so 1.5 gives "1,5" and 1.256 gives "1,26". For
    // "#,##0.00", 1234.567 rounds to "123457" and gives "1.234,57".
    const int maxDec = fracPat.count('0') + fracPat.count('#');
    const int minDec = fracPat.count('0');

    const Decimal d = toDecimal15(value);
    QString intPart, fracPart;
    roundDecimal(d, maxDec, &intPart, &fracPart);
    while (fracPart.size() > minDec && fracPart.endsWith('0'))
        fracPart.chop(1);
    // For "00.00", the value 5 gives "05,00".
    while (intPart.size() < minInt)
        intPart.prepend('0');
    // Lets a negative value that rounds to zero print without "-": -0.004 with "0.00" gives
    // "0,00".
    const bool isZero = !intPart.contains(QRegularExpression(QStringLiteral("[1-9]")))
        && !fracPart.contains(QRegularExpression(QStringLiteral("[1-9]")));

    QString out = grouping ? group(intPart) : intPart;
    if (dot >= 0)
        out += ',' + fracPart;
    if (d.negative && !isZero)
        out.prepend('-');
    return prefix + out + suffix;
}

// Blanks are removed everywhere first, so "1 2" reads as 12. Only ASCII digits and one "." count.
// An e, E, d or D exponent is used only when digits follow it. Example: " -3.5e2abc" is -350, "1e"
// is 1, and "-" or "." is 0.
double Val(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s.append(c);
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+'))
        num.append(s.at(i++));
    bool dot = false, digits = false;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            num.append(c);
            digits = true;
        } else if (c == '.' && !dot) {
            num.append(c);
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits && i < s.size() && (s.at(i) == 'e' || s.at(i) == 'E' || s.at(i) == 'd' || s.at(i) == 'D')) {
        QString ex = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s.at(j) == '-' || s.at(j) == '+'))
            ex.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            ex.append(s.at(j++));
            expDigits = true;
        }
        if (expDigits)
            num += ex;
    }
    if (!digits)
        return 0;
    return num.toDouble();
}

// The exponent form is used when the decimal exponent is 15 or more, or below -4: 1e20 gives
// "1E+20" and 0.00001234 gives "1,234E-05". Otherwise 0.05 gives "0,05", 1200 gives "1200" and
// 12.5 gives "12,5".
QString CStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const Decimal d = toDecimal15(value);
    const int exp = d.point - 1;
    QString out;
    if (exp >= 15 || exp < -4) {
        out = d.digits.left(1);
        if (d.digits.size() > 1)
            out += ',' + d.digits.mid(1);
        out += (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
            + QStringLiteral("%1").arg(std::abs(exp), 2, 10, QLatin1Char('0'));
    } else if (d.point <= 0) {
        out = QStringLiteral("0,") + QString(-d.point, '0') + d.digits;
    } else if (d.point >= d.digits.size()) {
        out = d.digits + QString(d.point - d.digits.size(), '0');
    } else {
        out = d.digits.left(d.point) + ',' + d.digits.mid(d.point);
    }
    return d.negative ? '-' + out : out;
}

bool parseRegional(const QString &text, double *value)
{
    // Thousands dots may stand anywhere in the whole part, as the regional
    // reader takes them ("12.5" is 125).
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)\\s*([0-9.]*)(?:,([0-9]*))?\\s*$"));
    // Only one "," is allowed, so "1,2,3" fails. Blanks may surround the sign and the ends.
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString intDigits = m.captured(2);
    intDigits.remove('.');
    const QString frac = m.captured(3);
    // A lone sign or "," is not a number; "-,5" reads as -0.5.
    if (intDigits.isEmpty() && frac.isEmpty())
        return false;
    const double v = (m.captured(1) + (intDigits.isEmpty() ? QStringLiteral("0") : intDigits) + '.'
                      + (frac.isEmpty() ? QStringLiteral("0") : frac))
                         .toDouble();
    // A null pointer only tests whether the text is a number.
    if (value)
        *value = v;
    return true;
}

double CDbl0(const QString &text)
{
    double v = 0;
    return parseRegional(text, &v) ? v : 0;
}

// floor rounds halves toward plus infinity, unlike Format: -0.125 gives floor(-12) / 100 = -0.12,
// while Format with "0.00" gives "-0,13".
double Yuvarla(double x) { return std::floor(x * 100 + 0.5) / 100; }

// Example: 1234.567 with "#,##0.00" gives "1.234,57", read back as 1234.57. Literal text in the
// pattern makes parseRegional fail, so the result is 0.
double FormatAndRead(double value, const QString &pattern) { return CDbl0(Format(value, pattern)); }

} // namespace core
