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

// Registers TURKCE on an open SQLite connection; false when the driver does
// not hand out its handle.
bool registerTurkishCollation(const QSqlDatabase &db);

} // namespace platform::db
