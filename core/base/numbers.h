#pragma once
// The program's number forms: "," before the decimals, "." between thousands,
// at most 15 significant digits, halves rounded away from zero. Nothing here
// uses the system locale or printf.
#include <QString>
#include <QVariant>

#include <cstdint>

namespace core {

// True when the text is a number in the program's form ("12,5", " 1.234,5 ",
// "-3"; "12.5" counts, as 125); "12a", "" and "," are not.
bool isRegionalNumber(const QString &text);
// The number a text in the program's form stands for; 0 when it is none.
double readRegionalOrZero(const QString &text);

// A value as a double: numbers as they are, texts read in the program's form,
// true as -1. A null value, or a text that is no number, fails with the run-
// time error 13 (type mismatch) or 94 (invalid use of null).
double CDbl(const QVariant &value);

// A number as the program writes it for the user: up to 15 significant
// digits, "," before the decimals, no grouping, "0" before the separator
// (0,5), an exponent from 1E+15 on and below 0,0001 ("1E+15", "1E-05").
QString CStr(double value);
// A single-precision number as its own text: 7 significant digits, so a
// rate stored as a single prints as typed (1.1f gives "1,1").
QString CStr(float value);
// Any value as text: texts as they are, numbers as above, dates as
// dd.MM.yyyy, true/false as "True"/"False". A null value fails (error 94).
QString CStr(const QVariant &value);

// The plain decimal text of a number: up to 15 significant digits, "." as the
// decimal point, no grouping, no "0" before the point below 1 (".5"),
// a leading blank for a number that is not negative (" 12.5", "-3").
QString Str(double value);

// The leading number of a text, "." as the decimal point whatever the
// settings: blanks anywhere are skipped, reading stops at the first other
// character ("12,5" gives 12, "1 2 3" gives 123, "" gives 0); an exponent
// "E" or "D" may follow ("1.5E3" gives 1500).
double Val(const QString &text);

// A number through a format pattern: "0" a digit always shown, "#" a digit
// shown when it counts, "." the decimal separator (written ","), "," in the
// integer digits groups the thousands (written "."), "%" multiplies by 100;
// other characters, "\x" and "quoted" texts stand as they are. Up to three
// sections "positive;negative;zero". An empty pattern writes the number as
// CStr does.
//   Format(0.125, "###.00") == ",13"     Format(1647, "#,###.00") == "1.647,00"
//   Format(5.5, "00.00") == "05,50"      Format(0, "###.00") == ",00"
QString Format(double value, const QString &pattern);

// An amount of whole kuruş as every paper prints it: two decimals, "0"
// before the separator below 1, "." between the thousands unless `gruplu`
// is false: "1.234,50", "0,46", "0,00", "-0,05" ("1234,50" ungrouped).
QString paraMetni(std::int64_t kurus, bool gruplu = true);

// A number with a fixed count of decimals under the program's form, as the
// number cells show it: Fixed(1234.5, 2, true) == "1.234,50".
QString Fixed(double value, int decimals, bool grouping = false);

// A number through a pattern and read back, as amounts are brought to two
// decimals ("###.00", "00.00").
double FormatAndRead(double value, const QString &pattern);

// Two decimals with numbers only, the same double as FormatAndRead(value,
// "###.00") or "00.00": halves away from zero on the value's 15 significant
// digits, so 54.675 (54.67499999... in binary) gives 54.68; zero is never
// negative and a value that is no number gives 0.
double roundCents(double value);

} // namespace core
