#include "collation.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::db {

namespace {

const QCollator &turkishCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// The place of a letter, digit or blank in the Turkish order without case:
// blank, 0-9, a b c ç d e f g ğ h ı i j ... z (I goes with ı, İ with i).
// 0: a character the table does not know.
constexpr char kLetters[] = "abc?defg?h?ijklmno?pqrs?tu?vwxyz";

constexpr std::array<unsigned char, 128> asciiWeights()
{
    std::array<unsigned char, 128> w{};
    w[' '] = 1;
    for (int d = 0; d < 10; ++d)
        w['0' + d] = static_cast<unsigned char>(2 + d);
    for (int i = 0; kLetters[i]; ++i) {
        if (kLetters[i] == '?')
            continue;
        w[static_cast<unsigned char>(kLetters[i])] = static_cast<unsigned char>(20 + i);
        w[static_cast<unsigned char>(kLetters[i] - 'a' + 'A')] = static_cast<unsigned char>(20 + i);
    }
    w['I'] = 20 + 10; // dotless, as ı
    return w;
}
constexpr std::array<unsigned char, 128> kAscii = asciiWeights();

// Decodes the character at `p` and gives its place; advances `p`. 0 for a
// character the table does not know.
inline int nextWeight(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return kAscii[c];
    }
    if (end - p < 2)
        return 0;
    const unsigned int u = (unsigned(c) << 8) | p[1];
    p += 2;
    switch (u) {
    case 0xC3A7: case 0xC387: return 20 + 3;  // ç Ç
    case 0xC49F: case 0xC49E: return 20 + 8;  // ğ Ğ
    case 0xC4B1: return 20 + 10;              // ı
    case 0xC4B0: return 20 + 11;              // İ
    case 0xC3B6: case 0xC396: return 20 + 18; // ö Ö
    case 0xC59F: case 0xC59E: return 20 + 23; // ş Ş
    case 0xC3BC: case 0xC39C: return 20 + 26; // ü Ü
    default: return 0;
    }
}

inline bool allKnown(const unsigned char *p, const unsigned char *end)
{
    while (p < end)
        if (nextWeight(p, end) == 0)
            return false;
    return true;
}

int compareUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString left = QString::fromRawData(static_cast<const QChar *>(a), lengthA / 2);
    const QString right = QString::fromRawData(static_cast<const QChar *>(b), lengthB / 2);
    return compareTurkish(left, right);
}

int compareUtf8(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareTurkishUtf8(static_cast<const char *>(a), lengthA, static_cast<const char *>(b), lengthB);
}

} // namespace

int compareTurkish(const QString &a, const QString &b)
{
    const int order = turkishCollator().compare(a, b);
    // Names equal but for case still come in one fixed order.
    return order != 0 ? order : QString::compare(a, b);
}

int compareTurkishUtf8(const char *a, qsizetype lengthA, const char *b, qsizetype lengthB)
{
    const auto *p = reinterpret_cast<const unsigned char *>(a);
    const auto *q = reinterpret_cast<const unsigned char *>(b);
    const unsigned char *endP = p + lengthA;
    const unsigned char *endQ = q + lengthB;
    const auto general = [&] { return compareTurkish(QString::fromUtf8(a, lengthA), QString::fromUtf8(b, lengthB)); };
    int order = 0;
    while (p < endP && q < endQ) {
        const int x = nextWeight(p, endP);
        const int y = nextWeight(q, endQ);
        if (x == 0 || y == 0)
            return general();
        if (x != y) {
            order = x < y ? -1 : 1;
            break;
        }
    }
    // A later character (an accent joining the one before) could change the
    // order found so far: the rest must be known too.
    if (!allKnown(p, endP) || !allKnown(q, endQ))
        return general();
    if (order == 0)
        order = p < endP ? 1 : (q < endQ ? -1 : 0);
    if (order == 0) {
        // Equal but for case: code point order, as QString::compare gives it.
        const int bytes = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
        order = bytes != 0 ? bytes : (lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0));
    }
    return order;
}

bool registerTurkishCollation(const QSqlDatabase &db, CollationText form)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    if (!sqlite)
        return false;
    if (form == CollationText::Utf16)
        return sqlite3_create_collation(sqlite, kTurkishCollation, SQLITE_UTF16, nullptr, compareUtf16) == SQLITE_OK;
    return sqlite3_create_collation(sqlite, kTurkishCollation, SQLITE_UTF8, nullptr, compareUtf8) == SQLITE_OK;
}

} // namespace platform::db
