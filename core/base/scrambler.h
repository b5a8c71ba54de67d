#pragma once
// The reversible character substitution for stored values (the rights values
// of the rights table). Seven fixed orders of a 74-letter alphabet: a stored
// form is the substituted text followed by the digit of the table used.
#include <QString>

namespace core {

// The stored form of a value; the empty text for an empty or blank value.
// The substitution table is drawn at random on every call.
QString Scramble(const QString &plain);
// The same with a chosen table 0..5 (tests and fixed data).
QString ScrambleWith(const QString &plain, int table);
// The plain value of a stored form; never fails: characters without a
// mapping pass through, and a last character 6..9 leaves the rest unchanged.
QString Descramble(const QString &stored);

} // namespace core
