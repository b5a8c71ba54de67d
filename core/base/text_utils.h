#pragma once
// Turkish letter case, the date test, dates of eight digits, month names and
// amounts written out in Turkish words.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace core {

// Upper and lower case letter by letter through the Turkish pairs (i-İ, ı-I,
// ü, ş, ğ, ö, ç); the length never changes.
QString TrUpper(const QString &text);
QString TrLower(const QString &text);
// The first character in Turkish upper case, the rest unchanged.
QString TrCapitalize(const QString &text);

// True for a date text of the program: 10 characters, a real calendar date
// read as day, month, year, one of "/" "-" "." at positions 3 and 6, day
// 1-31, month 1-12, year 1900-2045. A date value is tested as its text.
// Never fails.
bool IsValidDate(const QVariant &value);

// The date of a text that IsValidDate accepts ("01.02.2024", "01/02/2024");
// none for any other text ("1.2.2024" included).
std::optional<QDate> ReadDate(const QString &text);

// "20200105" gives "05.01.2020"; anything that is not a valid date of eight
// characters year, month, day gives the empty text.
QString YmdToTarih(const QVariant &value);

// "Ocak" .. "Aralık" for 1 .. 12, the empty text for any other number.
QString AyAdi(int month);

// The amount in Turkish words: lira words + " TL. " + kuruş words + " Kr.",
// "SIFIR" for zero. A text is read as a number in the program's form; a
// value that is no number fails with error 13 (94 for null).
QString TutarYaziyla(const QVariant &amount);

} // namespace core
