#pragma once
// Where each database file lives, how a missing one is made from its
// template, and the routines that open, close, repair and compact them.
// A procedure opens its database, works, and closes it before it returns.
#include "platform/db/database.h"

#include <QFile>
#include <QString>

namespace core {

using platform::db::Database;
using platform::db::Recordset;

// Database kinds of the opener.
enum DbKind : int { dbPersonel = 1, dbSabit = 2, dbUser = 3, dbIl = 4 };

// Shared values of the data layer.
struct DataValues {
    qint16 AktifKurumNo = 0; // the active institution, 0 while none is chosen
    QString MerlaKurum;      // the sibling tradesmen program's firm code, as last read
};
DataValues &data();
void resetDataValues();

// File names, each in one place. The institution folder and file are
// given in the spelling found on disk when they exist.
QString appDirPath();                 // AppDir, else the program folder
// A file or folder that ships with the program (a template folder, a help
// text, a page): AppDir's own when it has one, else the one beside the
// executable, else AppDir's path where it would be.
QString programFile(const QString &name);
QString mdqFolder();                  // programFile("MDQ")
QString dataFolder();                 // AppDir/data
QString kurumFolder(int kurumNo);     // AppDir/data/<n>
QString personelDbPath(int kurumNo);  // AppDir/data/<n>/Personel.mdb
QString dbPath(int kind, int kurumNo = 0);
QString templateName(int kind);       // personel.mdq, sabit.mdq, user.mdq, IL.mdq
QString viziteYakinDosyasi();         // AppDir/vizite.ky<AktifKurumNo>: the sick-visit relatives

// Error numbers of the data layer that the screens answer with their own
// messages.
inline constexpr int ErrMdqMissing = 30001;      // the MDQ template folder is missing
inline constexpr int ErrDataNotCreated = 30002;  // an institution's database could not be made
inline constexpr int ErrDatabaseInUse = 30003;   // compaction found the file in use
inline constexpr int ErrBackupInstead = 30004;   // a missing file whose compaction copy exists
inline constexpr int ErrKurumAcilamadi = 30005;  // an institution's database cannot be brought up or written

// The permissions a database is made with: owner and group read and write.
inline constexpr QFile::Permissions kDatabasePermissions{QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                         | QFile::WriteGroup};

// The institution number a routine works on: the given one, else the active one.
int kurumOrActive(int kurumNo);

// What an institution's data folder lacks.
enum class KurumDataState { Present, NoFolder, NoFile };
KurumDataState kurumDataState(int kurumNo);
// Makes the missing folder and database of the institution from the
// template. Throws ErrMdqMissing without the template folder.
void createKurumData(int kurumNo);

// A missing database whose compaction copy exists: the copy's path, else
// the empty text.
QString backupOfMissing(const QString &path);
// Puts the compaction copy in place of the missing file; the copy stays.
void putBackupInPlace(const QString &path);
// Where the compaction copy of a missing file is kept when a new, empty file
// takes its place: the file's name with ".eski" appended, or ".eski2",
// ".eski3", ... when that name is taken. No compaction touches it.
QString keptBackupPath(const QString &path);
// Moves the compaction copy of the missing file to `kept` (keptBackupPath).
void keepBackupAside(const QString &path, const QString &kept);
// Makes the missing shared database of that kind (2, 3, 4) from its
// template, also when its compaction copy exists. Throws ErrMdqMissing
// without the template folder.
void createFromTemplate(int kind);

// Opens the database of that kind (kind 1: the given institution, or the
// active one for 0 or less, as openKurumDatabase opens it for a routine of
// the chosen institution). A missing shared file is made from its
// template, unless its compaction copy exists (ErrBackupInstead: the
// caller chooses). A file that exists but is empty or not a database is
// refused as damaged (platform::db::isDamage), never replaced. An unknown
// kind gives a closed Database. Every connection to a shared file checks
// its schema against the template before each transaction that writes
// (platform::db::SchemaCheck): a file whose shape the template does not
// describe is refused for writing with checkDatabaseSchema's words as a
// VeritabaniReddi, nothing written and nothing of its schema run; reading
// goes on.
Database openDatabase(int kind, int kurumNo = 0);

// What an institution's database is opened for.
enum class KurumAcilisi {
    // A routine of the chosen institution, whose file was checked when it
    // was chosen; a read-only file at this version opens for reading.
    Gunluk,
    // Choosing it, or a run or import that writes to it: its schema is
    // checked against the template, and it must be writable.
    Yazma,
};
// The one opener of an institution's Personel.mdb (0: the active one's);
// no other code makes a connection to it. A missing file throws
// ErrDataNotCreated (the caller makes it first). A file of an earlier
// version is checked against the template (checkDatabaseShape) and brought
// to this version by the steps of schema_steps.h; one that cannot be (a
// read-only file or folder, a full disk, another copy holding it) is
// refused with that reason before anything is written, as is, for Yazma,
// a file that may not be written: ErrKurumAcilamadi, its description in
// the clerk's words. A file of another schema is refused as damaged.
// Every connection it gives checks the file's schema again before each
// transaction that writes (platform::db::SchemaCheck, comparing the schema
// itself): a file whose shape changed since it was opened is refused for
// writing with the same KurumReddi, nothing written; reading goes on by
// the file's schema, and a read that schema cannot serve (its table gone)
// is refused with that KurumReddi too, never as a damaged file.
Database openKurumDatabase(int kurumNo, KurumAcilisi acilis);
// The same for an institution database at a path of its own.
Database openPersonelFile(const QString &path, KurumAcilisi acilis);

// NzText of a column of a row being read or kept: a stored text straight
// from the row, without a variant.
QString NzText(const platform::db::Row &row, int column);
QString NzText(const platform::db::SavedRow &row, int column);
// Checks an existing file of that kind with checkDatabaseFileShape against
// its template, waiting for another copy's lock as any statement does;
// throws its damage number when it fails. A missing file passes (it is made
// on first use).
void checkDatabaseFile(int kind);
// Never fail; an empty or closed reference is fine.
void CloseRecordset(Recordset &rs) noexcept;
void CloseDatabase(Database &db) noexcept;

// The template of a database file by its name (personel.mdb, sabit.mdb,
// user.mdb, IL.mdb in any letter case) in the template folder; empty for a
// file of any other name.
QString templateFor(const QString &mdqFolder, const QString &databaseFile);
// Checks an open database against its template: every table, column and
// index of the template present (a column a schema step above the file's
// version adds may be missing: schema_steps.h), and nothing more: no
// trigger, view, table, index or column the template lacks (SQLite's own
// statistics tables, sqlite_stat1 to sqlite_stat4, aside), no table, column
// or index defined otherwise: each statement is compared with the
// template's clause by clause, spacing, quotes and the letter case of
// names and words aside (a column a step adds may also stand as the step or
// an earlier version of the program added it); then SQLite's integrity check. An empty
// template path checks the integrity only. `name` is how the message names
// the file. Throws ErrUnrecognizedFormat naming the file and what it lacks or
// holds beyond its template (an empty file or one without the template's
// tables included) or platform::ErrDatabaseDamaged.
void checkDatabaseShape(Database &db, const QString &templatePath, const QString &name);
// The same without SQLite's integrity check: the schema only.
void checkDatabaseSchema(Database &db, const QString &templatePath, const QString &name);
// Opens the file and checks it as above; a file that is no database at all
// throws ErrUnrecognizedFormat naming it. A file another connection holds
// busy past busyTimeoutMs throws platform::db::ErrDbLocked.
void checkDatabaseFileShape(const QString &path, const QString &templatePath, const QString &name,
                            int busyTimeoutMs = 0);

// The name of a file's compaction copy: the name with "x" appended.
QString backupPathOf(const QString &path);
// Compacts the file in place and keeps its previous state under the name
// with "x" appended. A file in use throws ErrDatabaseInUse, nothing changed.
// A damaged file, or one that fails checkDatabaseShape against its
// template, is not compacted and its copy is kept as it was: the damage
// number (platform::db::isDamage) is thrown. A disk without room for the
// copy or the compaction throws platform::ErrDiskFull saying which, the
// folder, the room needed and the room there is, the file unchanged.
void compactDatabase(const QString &path);

} // namespace core
