#pragma once
// Clean text and numbers out of values that may be null, padded or not a
// number, and the split of a full name.
#include <QString>
#include <QVariant>
#include <optional>

namespace core {

// Null gives the empty text; otherwise the value's text with the blanks
// around it removed, or, when keepBlanks is given (any value), the value
// unchanged. When blankAsSpace is given and the result is the empty text, it
// is one blank. Never fails: a value without a text form gives "".
QVariant Nz(const QVariant &value, std::optional<bool> keepBlanks = std::nullopt,
            std::optional<bool> blankAsSpace = std::nullopt);
// Nz(value) as a QString.
QString NzText(const QVariant &value);
// The text with the blanks (spaces) around it removed, as Nz removes them.
QString TrimBlanks(QString text);

// The trimmed text of the value when it reads as a number in the program's
// form ("," decimal, "." thousands), otherwise the number 0. Never fails.
QVariant NumOrZero(const QVariant &value);
// NumOrZero as a double.
double NumOrZeroValue(const QVariant &value);
// As NumOrZero, but the empty text for anything that equals 0.
QVariant NumOrBlank(const QVariant &value);

// The first name and surname of the last name split.
struct AdSoyad {
    QString Ad = QStringLiteral("ad");
    QString Soyad = QStringLiteral("soyad");
};
AdSoyad &adSoyad();

// Splits a full name at every blank: the first part is Ad, the others make
// Soyad; "ad" and "soyad" stand for a missing part.
void SplitAdSoyad(const QString &fullName);
// The same split for printed forms, returned instead of kept: the first word
// and the other words joined by one blank, each empty when missing (no "ad"
// or "soyad" stands in). Runs of blanks count as one.
AdSoyad AdSoyadAyir(const QString &fullName);
// A month's stored full name split as the person's card divides it: where
// the name is the card's first name and surname (compared word by word in
// Turkish upper case, runs of blanks as one), its first words as many as the
// card's first name has, the others the surname; any other name (no card,
// or renamed since) at its first blank, as above. The words are the name's.
AdSoyad AdSoyadAyir(const QString &fullName, const QString &kartAdi, const QString &kartSoyadi);

} // namespace core
