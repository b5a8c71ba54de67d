/*
 * Four groups of helpers share one file. changeCase serves TrUpper, TrLower and TrCapitalize.
 * IsValidDate and YmdToTarih both turn a value into text through dateText and read it with
 * ReadDate. TutarYaziyla splits the number's text at its point and sends each side through
 * groupWords, which builds words three digits at a time.
 */
#include "core/base/text_utils.h"

#include "core/base/numbers.h"

#include <QDate>
#include <array>

namespace core {

namespace {

constexpr std::array<std::pair<char16_t, char16_t>, 7> kPairs{{
    {u'ü', u'Ü'}, {u'ş', u'Ş'}, {u'ğ', u'Ğ'}, {u'ö', u'Ö'}, {u'ç', u'Ç'}, {u'i', u'İ'}, {u'ı', u'I'},
}};

const std::array<QString, 10> kUnits{QString(),           QStringLiteral("Bir"),   QStringLiteral("İki"),
                                     QStringLiteral("Üç"), QStringLiteral("Dört"),  QStringLiteral("Beş"),
                                     QStringLiteral("Altı"), QStringLiteral("Yedi"), QStringLiteral("Sekiz"),
                                     QStringLiteral("Dokuz")};
const std::array<QString, 10> kTens{QString(),              QStringLiteral("On"),     QStringLiteral("Yirmi"),
                                    QStringLiteral("Otuz"),   QStringLiteral("Kırk"),   QStringLiteral("Elli"),
                                    QStringLiteral("Altmış"), QStringLiteral("Yetmiş"), QStringLiteral("Seksen"),
                                    QStringLiteral("Doksan")};
// Indexed by the group's place from the right: group 1 (units) has no scale word, group 2 is Bin,
// and index 0 is unused.
const std::array<QString, 6> kGroups{QString(), QString(), QStringLiteral("Bin "), QStringLiteral("Milyon "),
                                     QStringLiteral("Milyar "), QStringLiteral("Trilyon ")};

// The leading number of a text: blanks skipped, stops at the first non-digit.
int leadingNumber(QStringView text)
{
    // Skipping blanks lets a padded part such as " 5" read as 5; a part such as "2-" stops at the
    // dash and reads 2.
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

QString dateText(const QVariant &value)
{
    // Dates, numbers and booleans are turned into text by CStr; every other type is turned into
    // text by QVariant::toString.
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return CStr(value);
    default:
        return value.toString();
    }
}

int digitAt(const QString &group, int i)
{
    const QChar c = group[i];
    return c >= u'0' && c <= u'9' ? c.unicode() - '0' : 0; // "-" and " " count as 0
}

QString groupWords(const QString &digitText, bool negative)
{
    QString text = digitText;
    // The padding always adds at least one zero: "1234" becomes "001234", and "123" becomes
    // "000123", whose leading all-zero group is skipped below.
    text.prepend(QString(3 - text.size() % 3, u'0'));
    QString words;
    const int groups = int(text.size() / 3);
    for (int g = 1; g <= groups; ++g) {
        // Group g is taken from the right, so g = 1 is always the last three digits.
        const QString group = text.mid(text.size() - 3 * g, 3);
        const int h = digitAt(group, 0), t = digitAt(group, 1), u = digitAt(group, 2);
        QString w;
        // A hundreds digit of 1 gives "Yüz" alone: 215 becomes "Yüz OnBeş".
        if (h != 0)
            w = (h >= 2 ? kUnits[h] : QString()) + QStringLiteral("Yüz ");
        w += kTens[t] + kUnits[u];
        // An all-zero group adds no words and no scale word.
        if (w.isEmpty())
            continue;
        // A thousands group of exactly one is "Bin" rather than "Bir Bin": 1500 gives "Bin BeşYüz
        // ".
        if (w == QLatin1String("Bir") && g == 2)
            words.prepend(QStringLiteral("Bin "));
        else
            words.prepend(w + (g < int(kGroups.size()) ? kGroups[g] : QString()));
    }
    // TutarYaziyla calls this for both the lira and the kuruş part, so each part carries the
    // marker.
    if (negative)
        words.prepend(QStringLiteral("-Eksi-"));
    return words;
}

// Letter by letter: the Turkish pairs first, then the general rule.
QString changeCase(const QString &text, bool upper)
{
    QString out = text;
    for (QChar &c : out) {
        bool paired = false;
        // The first matching pair decides the letter. An unpaired letter falls to QChar's rule
        // below.
        for (const auto &[lowerLetter, upperLetter] : kPairs)
            if (c == (upper ? lowerLetter : upperLetter)) {
                c = upper ? upperLetter : lowerLetter;
                paired = true;
                break;
            }
        if (!paired)
            c = upper ? c.toUpper() : c.toLower();
    }
    return out;
}

} // namespace

QString TrUpper(const QString &text) { return changeCase(text, true); }
QString TrLower(const QString &text) { return changeCase(text, false); }

QString TrCapitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Only the first QChar is raised; the rest is kept as it is.
    return TrUpper(text.left(1)) + text.mid(1);
}

bool IsValidDate(const QVariant &value)
{
    // Any exception raised while converting or reading the value makes the answer false.
    try {
        if (!value.isValid() || value.isNull())
            return false;
        return ReadDate(dateText(value)).has_value();
    } catch (...) {
        return false;
    }
}

std::optional<QDate> ReadDate(const QString &text)
{
    // dd?mm?yyyy; a one-digit day or month may stand beside a blank or
    // separator inside its two places (" 1.02.2024", "01.2-.2024").
    if (text.size() != 10)
        return std::nullopt;
    const auto isSep = [](QChar c) { return c == u'/' || c == u'-' || c == u'.'; };
    if (!isSep(text[2]) || !isSep(text[5]))
        return std::nullopt;
    // Letters anywhere reject the text; "1a.02.2024" fails here.
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !isSep(c) && c != u' ')
            return std::nullopt;
    const QStringView parts(text);
    // The fixed slices are day at 0-1, month at 3-4 and year at 6-9, whatever separators stand at
    // 2 and 5.
    const int day = leadingNumber(parts.mid(0, 2));
    const int month = leadingNumber(parts.mid(3, 2));
    const int year = leadingNumber(parts.mid(6, 4));
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1900 || year > 2045)
        return std::nullopt;
    const QDate date(year, month, day);
    // The range checks above still let through days that the month lacks; QDate rejects those, for
    // example 31.04.2024.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString YmdToTarih(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString s = dateText(value);
    if (s.size() != 8)
        return QString();
    // The eight characters are read as yyyyMMdd and rebuilt with '.' separators, so the result
    // passes ReadDate's separator test.
    const QString candidate = s.mid(6, 2) + u'.' + s.mid(4, 2) + u'.' + s.left(4);
    if (!IsValidDate(candidate))
        return QString();
    // Writing the date out again normalises it: "202001 5" gives the candidate " 5.01.2020" and
    // returns "05.01.2020".
    return ReadDate(candidate)->toString(QStringLiteral("dd.MM.yyyy"));
}

QString AyAdi(int month)
{
    static const std::array<QString, 12> names{
        QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),  QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"),  QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"),  QStringLiteral("Ekim"),    QStringLiteral("Kasım"), QStringLiteral("Aralık")};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString TutarYaziyla(const QVariant &amount)
{
    const double value = CDbl(amount);
    // Only an exact zero takes this path.
    if (value == 0)
        return QStringLiteral("SIFIR");
    const bool negative = value < 0;
    const QString text = Str(value).trimmed();
    QString liraDigits = text, kurusText;
    const int point = text.indexOf(u'.');
    if (point >= 0) {
        QString kurus = text.mid(point + 1);
        // A single decimal digit means tens of kuruş: "12.5" gives "50", which reads "Elli Kr.".
        if (kurus.size() == 1)
            kurus += u'0';
        const QString words = groupWords(kurus, negative);
        if (!words.isEmpty())
            kurusText = words + QStringLiteral(" Kr.");
        liraDigits = text.left(point);
    }
    const QString liraWords = groupWords(liraDigits, negative);
    // A zero lira part yields no words, so 0.5 gives only the kuruş text.
    const QString liraText = liraWords.isEmpty() ? QString() : liraWords + QStringLiteral(" TL. ");
    return liraText + kurusText;
}

} // namespace core
