#pragma once
// Where each database file lives, how a missing one is made from its
// template, and the routines that open, close, repair and compact them.
// A procedure opens its database, works, and closes it before it returns.
#include "platform/db/database.h"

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
QString mdqFolder();                  // AppDir/MDQ
QString dataFolder();                 // AppDir/data
QString kurumFolder(int kurumNo);     // AppDir/data/<n>
QString personelDbPath(int kurumNo);  // AppDir/data/<n>/Personel.mdb
QString dbPath(int kind, int kurumNo = 0);
QString templateName(int kind);       // personel.mdq, sabit.mdq, user.mdq, IL.mdq

// Opens the database of that kind (kind 1: the given institution, or the
// active one for 0 or less), making a missing file from its template.
// A closed Database when nothing could be opened.
Database OpenDataDb(int kind, int kurumNo = 0);
// Never fail; an empty or closed reference is fine.
void CloseRecordset(Recordset &rs) noexcept;
void CloseDatabase(Database &db) noexcept;

// Makes sure the institution's folder and database exist (the active
// institution unless a number is given). A blank flag announces a newly
// made folder; a missing database is always announced.
void DataKontrolEt(const QString &flag = QString(), int kurumNo = 0);

// Compacts the file in place and keeps its previous state under the name
// with "x" appended. A file in use is left as it was, with a message.
void CompactDb(const QString &path);

// Adds the column to the table of the active institution's database when
// the table has no column of that name. kind: 1 text, 2 integer, 4 double.
void addFieldToTbl(const QString &table, const QString &column, int size, int kind, bool required,
                   bool allowZeroLength);

// Kurum.ini readers of the sibling-program settings.
bool KurumIniExists();
QString ReadTovraYol();
QString ReadMerlaYol(); // also sets data().MerlaKurum

} // namespace core
