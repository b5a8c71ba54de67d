#pragma once
// The Turkish alphabetical order (A B C Ç D ... Z) without regard to case,
// registered on every connection as the collation TURKCE: name it in a
// query ("ORDER BY KullaniciAdi COLLATE TURKCE"), never in the schema, so
// the files stay readable by the sqlite3 tool.
#include <QString>

class QSqlDatabase;

namespace platform::db {

inline constexpr char kTurkishCollation[] = "TURKCE";

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int compareTurkish(const QString &a, const QString &b);
// The same order over UTF-8 texts, as SQLite keeps them. Texts of plain
// letters, Turkish letters, digits and blanks are compared as they are;
// any other text goes through compareTurkish.
int compareTurkishUtf8(const char *a, qsizetype lengthA, const char *b, qsizetype lengthB);

// The text form the collation is handed its texts in. The program's files
// keep UTF-8: a collation for UTF-16 makes SQLite convert both texts of
// every comparison.
enum class CollationText { Utf8, Utf16 };

// Registers TURKCE on an open SQLite connection; false when the driver does
// not hand out its handle.
bool registerTurkishCollation(const QSqlDatabase &db, CollationText form = CollationText::Utf8);

} // namespace platform::db
