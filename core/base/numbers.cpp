/*
 * Converts between doubles and the program's texts. CStr and Str write up to 15 significant digits
 * through DecimalDigits, in fixed or exponent form, and Val and CDbl read texts back. Format reads
 * a pattern with splitSections and then parseSection, one Section each, and keeps the result per
 * thread in patternOf. It hands the chosen section to formatSection, which rounds with
 * DecimalDigits and pads to the section's minimums. paraMetni writes whole kuruş straight from
 * integer digits, and roundCents and FormatAndRead bring amounts to two decimals.
 */
#include "core/base/numbers.h"

#include "platform/error.h"
#include "platform/grid/decimal.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace core {

using platform::grid::DecimalDigits;

namespace {

constexpr int ErrInvalidUseOfNull = 94;

// An invalid QVariant and a valid but null one both count as null, so CDbl and CStr throw error 94
// for either.
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Fixed form for exponents -4..14, otherwise d,dddE+XX.
QString general(double value, QChar separator, bool leadingZero)
{
    const DecimalDigits d = DecimalDigits::of(value);
    if (d.isZero())
        return QStringLiteral("0");
    const int x = d.exponent - 1;
    if (x >= -4 && x < 15)
        return d.plain(separator, leadingZero);
    // Exponent form: the first digit, the separator and the other digits, then E with the sign of
    // x and at least two digits, so an x of -5 ends in "E-05" and 15 in "E+15".
    QString out = d.negative ? QStringLiteral("-") : QString();
    out += d.digits.left(1);
    if (d.digits.size() > 1)
        out += separator + d.digits.mid(1);
    out += QString(x < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(x)).rightJustified(2, u'0');
    return out;
}

struct Section {
    QString prefix, suffix;
    int intPlaces = 0;     // "0" and "#" before the point
    int minInt = 0;        // digits always shown before the point
    int decimals = 0;      // places after the point
    int minDecimals = 0;   // decimals always shown
    bool point = false;
    bool grouping = false;
    bool percent = false;
    bool hasPlaces() const { return intPlaces > 0 || decimals > 0 || point; }
};

// A backslash outside quotes is kept together with the next character, so "\;" does not split.
// Quote characters stay in the section for parseSection to read. An empty pattern gives one empty
// section, and "0;(0)" gives "0" and "(0)".
QStringList splitSections(const QString &pattern)
{
    QStringList out{QString()};
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            out.last() += c;
            out.last() += pattern[++i];
            continue;
        }
        if (!quoted && c == u';') {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    return out;
}

// Literals before the first digit place or point go to the prefix, and literals after it go to the
// suffix. minInt counts the places from the first "0" on, so "#0#" gives three places and two
// digits always shown. minDecimals is the position of the last "0" after the point, so ".#0" keeps
// two decimals.
Section parseSection(const QString &s)
{
    Section sec;
    bool seenPlace = false;
    bool seenZero = false;
    bool quoted = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        QString literal;
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                literal = c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal = s[++i];
        } else if (c == u'0' || c == u'#') {
            seenPlace = true;
            if (sec.point) {
                ++sec.decimals;
                if (c == u'0')
                    sec.minDecimals = sec.decimals;
            } else {
                ++sec.intPlaces;
                if (c == u'0')
                    seenZero = true;
                if (seenZero)
                    ++sec.minInt;
            }
        } else if (c == u'.' && !sec.point) {
            sec.point = true;
            seenPlace = true;
        } else if (c == u',' && !sec.point) {
            if (seenPlace)
                sec.grouping = true;
        } else if (c == u'%') {
            sec.percent = true;
            literal = c;
        } else {
            literal = c;
        }
        if (!literal.isEmpty())
            (seenPlace ? sec.suffix : sec.prefix) += literal;
    }
    return sec;
}

QString formatSection(double value, const Section &sec, bool withSign)
{
    if (sec.percent)
        value *= 100;
    // The places before the point never cut digits: every integer digit is written, and minInt
    // only pads with zeros on the left.
    const DecimalDigits d = DecimalDigits::of(value).rounded(sec.decimals);
    QString intPart = d.integerDigits();
    if (intPart.size() < sec.minInt)
        intPart = intPart.rightJustified(sec.minInt, u'0');
    if (sec.grouping)
        intPart = platform::grid::groupThousands(intPart);
    QString frac = d.fractionDigits();
    if (frac.size() < sec.minDecimals)
        frac = frac.leftJustified(sec.minDecimals, u'0');
    // Only the first section writes a sign, and not when the rounded digits are zero, so -0.001
    // through "0.00" gives "0,00".
    QString out = withSign && d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    out += sec.prefix + intPart;
    if (sec.point)
        out += QChar(platform::grid::kDecimalSep) + frac;
    return out + sec.suffix;
}

} // namespace

bool isRegionalNumber(const QString &text) { return platform::grid::readRegional(text).has_value(); }

double readRegionalOrZero(const QString &text) { return platform::grid::readRegional(text).value_or(0.0); }

double CDbl(const QVariant &value)
{
    if (isNull(value))
        throw platform::Error(ErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (platform::grid::isNumberValue(value))
        return value.toDouble();
    const auto n = platform::grid::readRegional(value.toString());
    if (!n)
        throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    return *n;
}

QString CStr(double value) { return general(value, QChar(platform::grid::kDecimalSep), true); }

QString CStr(float value)
{
    if (!std::isfinite(value))
        return CStr(double(value));
    // The shortest decimal of 7 significant digits, read back as a double.
    char buf[32];
    // Scientific notation with precision 6 means seven significant digits. Reading them back gives
    // the double nearest that decimal, so 1.1f (1.10000002384...) becomes 1.1 and prints "1,1".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    double shortest = 0;
    std::from_chars(buf, res.ptr, shortest, std::chars_format::scientific);
    return CStr(shortest);
}

QString CStr(const QVariant &value)
{
    if (isNull(value))
        throw platform::Error(ErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date and time at midnight prints as the date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    default:
        break;
    }
    if (platform::grid::isNumberValue(value))
        return CStr(value.toDouble());
    return value.toString();
}

QString Str(double value)
{
    const QString s = general(value, u'.', false);
    // Zero also gets the blank, since general returns "0": Str(0) is " 0".
    return s.startsWith(u'-') ? s : QLatin1Char(' ') + s;
}

double Val(const QString &text)
{
    // Blanks are removed before reading, so "1 2 3" reads as 123. A non-ASCII character becomes
    // '\x01', which matches no digit and so ends the number.
    QByteArray plain;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            plain += c.unicode() < 128 ? char(c.unicode()) : '\x01';
    int i = 0;
    const int n = plain.size();
    QByteArray number;
    if (i < n && (plain[i] == '-' || plain[i] == '+'))
        number += plain[i++];
    int digits = 0;
    for (; i < n && plain[i] >= '0' && plain[i] <= '9'; ++i, ++digits)
        number += plain[i];
    if (i < n && plain[i] == '.') {
        number += plain[i++];
        for (; i < n && plain[i] >= '0' && plain[i] <= '9'; ++i, ++digits)
            number += plain[i];
    }
    // digits counts both integer and fraction digits, so "." or "-" alone gives 0 while ".5" gives
    // 0.5.
    if (digits == 0)
        return 0.0;
    if (i < n && (plain[i] == 'E' || plain[i] == 'e' || plain[i] == 'D' || plain[i] == 'd')) {
        QByteArray exp("e");
        int j = i + 1;
        if (j < n && (plain[j] == '-' || plain[j] == '+'))
            exp += plain[j++];
        int expDigits = 0;
        for (; j < n && plain[j] >= '0' && plain[j] <= '9'; ++j, ++expDigits)
            exp += plain[j];
        // An exponent without digits is ignored, so "1.5E" gives 1.5. D is written as e so that
        // from_chars reads it.
        if (expDigits > 0)
            number += exp;
    }
    // std::from_chars does not accept a leading plus.
    if (number.startsWith('+'))
        number.remove(0, 1);
    if (number.endsWith('.'))
        number.chop(1);
    // On an out-of-range text such as "1e999", from_chars leaves value untouched, so the result is
    // 0.
    double value = 0;
    std::from_chars(number.constData(), number.constData() + number.size(), value);
    return value;
}

namespace {

// A pattern split into its sections and each section read.
struct Pattern {
    QString text;
    QList<Section> sections;
    QList<bool> given; // the section is written (not empty)
};

// The last pattern read by this thread: a list or a paper formats many
// values with one pattern.
const Pattern &patternOf(const QString &text)
{
    // One cache per thread, so threads never share it. The returned reference holds only until the
    // next call on this thread with another pattern. sections is empty only before the first read,
    // since splitSections always gives at least one section.
    thread_local Pattern last;
    if (last.sections.isEmpty() || last.text != text) {
        last.text = text;
        last.sections.clear();
        last.given.clear();
        for (const QString &section : splitSections(text)) {
            last.sections.append(parseSection(section));
            last.given.append(!section.isEmpty());
        }
    }
    return last;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    const Pattern &p = patternOf(pattern);
    // The negative section gets the magnitude and no sign. If it is empty, as in "0;;-", the first
    // section writes the value with its minus. Format(-5, "0;(0)") gives "(5)".
    if (value < 0 && p.sections.size() >= 2 && p.given[1])
        return formatSection(-value, p.sections[1], false);
    // The zero test is on the raw value, so 0.001 takes the first section even when it rounds to
    // zero.
    if (value == 0 && p.sections.size() >= 3 && p.given[2])
        return formatSection(value, p.sections[2], false);
    const Section &sec = p.sections[0];
    if (!sec.hasPlaces())
        return sec.prefix + sec.suffix;
    return formatSection(value, sec, true);
}

QString paraMetni(std::int64_t kurus, bool gruplu)
{
    // Up to 15 digits the kuruş are the digits the pattern shows: written
    // straight from them. Larger amounts go through the pattern's rounding.
    constexpr std::int64_t kTamBasamak = 1000000000000000;
    // The bounds also keep INT64_MIN out of the negation below.
    if (kurus <= -kTamBasamak || kurus >= kTamBasamak)
        return Format(double(kurus) / 100, gruplu ? QStringLiteral("#,##0.00") : QStringLiteral("##0.00"));
    const std::int64_t mutlak = kurus < 0 ? -kurus : kurus;
    const QString lira = QString::number(mutlak / 100);
    QString metin = kurus < 0 ? QStringLiteral("-") : QString();
    metin += gruplu ? platform::grid::groupThousands(lira) : lira;
    metin += QChar(platform::grid::kDecimalSep);
    // The last two digits of the magnitude are the kuruş. For -5, lira is "0" and the text is
    // "-0,05".
    metin += QChar(u'0' + int(mutlak % 100 / 10));
    metin += QChar(u'0' + int(mutlak % 10));
    return metin;
}

QString Fixed(double value, int decimals, bool grouping) { return platform::grid::formatFixed(value, decimals, grouping); }


// Format writes "," before decimals and "." between thousands, which readRegional reads back. A
// result it cannot read gives 0.
double FormatAndRead(double value, const QString &pattern) { return readRegionalOrZero(Format(value, pattern)); }

double roundCents(double value)
{
    // The negated comparison also sends NaN and infinities down the pattern path.
    if (!(std::fabs(value) < 1e9))
        return FormatAndRead(value, QStringLiteral("###.00"));
    return platform::grid::roundedValue(value, 2);
}

} // namespace core
