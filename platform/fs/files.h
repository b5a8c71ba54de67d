#pragma once
// Files and folders as the program sees them: existing names are found
// without regard to letter case, new ones are written as spelled.
#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::fs {

// The program folder: --appdir DIR, else PERSONEL_APPDIR, else the folder of
// the executable. No trailing slash.
QString programDir();
// Takes --appdir DIR (or --appdir=DIR) from the command line.
void setProgramDirFromArguments(const QStringList &arguments);
void setProgramDir(const QString &dir); // empty clears it

// The folder of the executable, whatever --appdir says: the files that ship
// with the program are there. setExecutableDir stands in for it (tests);
// empty clears it. No trailing slash.
QString executableDir();
void setExecutableDir(const QString &dir);

// The machine folder for fixed machine paths: PERSONEL_MACHINEDIR, else the
// generic data location + "/personel".
QString machineDir();

// The existing path whose every part matches `path` without regard to letter
// case (the exact spelling first), or an empty text when there is none.
QString findExisting(const QString &path);
// The existing spelling when one exists, else `path` as given: use it to open
// an existing file or to make a new one.
QString resolve(const QString &path);
bool exists(const QString &path);
bool isFile(const QString &path);
bool isDir(const QString &path);

// Writes a folder's entries (names made, renamed or removed in it) to
// disk; false when the folder cannot be opened or synced.
bool syncFolder(const QString &folder);

// Writes `bytes` to `path` whole: into a new temporary file beside it that
// takes the name only when every byte was written, synced and the file
// closed without error. Otherwise the file at `path` stays as it was, the
// temporary file is removed, false is returned and `error` gets the system's
// reason. A file written over keeps its permissions.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Joins parts with "/" (a part may itself hold "\" or "/").
QString join(const QString &base, const QString &name);
// "\" becomes "/".
QString toPosix(const QString &path);

// Stand-ins for machine facts; tests fix them through the environment
// (PERSONEL_MACHINE_ID, PERSONEL_COMPUTER_NAME, PERSONEL_TODAY as dd.MM.yyyy,
// PERSONEL_USER_NAME).
QString machineIdOverride();
QString hostName();
QDate today();

// The login name of the user running the program (the user number when the
// system has no name for it).
QString userName();
// This process as "number.start": its number and its start time after boot,
// so that a number given again to a later process does not pass for it.
QString processToken();
// False when the process of a token has ended (or its number now belongs to
// a later process); true while it runs, also when it is another user's.
bool processRunning(const QString &token);

} // namespace platform::fs
