#pragma once
// The numbered schema steps of an institution database (personel.mdb).
// `PRAGMA user_version` holds the number of the last step a file has had; a
// file made by an earlier version of the program, or taken over from the
// earlier program, has 0. Each step runs in one write transaction when the
// database is opened (openDatabase), adds only what the file lacks, and sets
// the version with it, so that a step cut short leaves the file as it was.
// The template (schema/personel.sql) is built at the last step's number,
// with every column the steps add. No screen changes a schema.
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace core {

// The last step's number: the version of a file that has had every step and
// of the template.
inline constexpr int kPersonelSemaSurumu = 4;

// The schema version of an open database.
int semaSurumu(platform::db::Database &db);

// Runs the steps above the file's version, in order, each in its own write
// transaction (another copy that ran one meanwhile is found under the lock).
// A file without the tables the steps change (not an institution database)
// is left as it is. Failures throw platform::Error and leave the step undone.
void personelSemaAdimlari(platform::db::Database &db);

// True when a step above `surum` adds the column to the table: a file at
// that version may lack it (names in any letter case).
bool adimlaEklenir(const QString &table, const QString &column, int surum);

// The definitions a column a step adds may have in a file, as CREATE TABLE
// holds them: the step's own ("YemekMuaf REAL") and the one an earlier
// version of the program gave it when the institution was chosen. Empty for
// a column no step adds.
QStringList adimKolonBicimleri(const QString &table, const QString &column);

} // namespace core
