#pragma once
// The program's number forms: the Format patterns, Val, CStr, the regional
// reader and Yuvarla. Decimals are "," and grouping "." as the program's
// regional settings fix them; the system locale is never used.
#include <QString>

namespace core {

// Format(value, pattern) for numeric patterns such as "###.00", "00.00",
// "##0.00", "#,###.00", "#,##0.00", "0", "0.0#": the value's decimal form at
// 15 significant digits, rounded half away from zero to the pattern's
// decimals; "," decimal; "." grouping only where the pattern has ",".
QString Format(double value, const QString &pattern);

// Val: the number at the start of the text with "." as the only decimal
// separator; blanks are skipped, anything else ends the number.
double Val(const QString &text);

// CStr of a double: up to 15 significant digits, "," decimal, no grouping.
QString CStr(double value);

// The regional reader (CDbl): "12,5" is 12.5, "1.647,00" is 1647. False when
// the text is not a number ("12a", "", "1,2,3").
bool parseRegional(const QString &text, double *value);
// Like parseRegional, 0 for a text that is not a number.
double CDbl0(const QString &text);

// Int(x * 100 + 0.5) / 100 in double precision.
double Yuvarla(double x);

// Formats with the pattern and reads the text back (two decimals as the
// program stores amounts).
double FormatAndRead(double value, const QString &pattern);

} // namespace core
