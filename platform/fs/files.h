#pragma once
// Files and folders as the program sees them: existing names are found
// without regard to letter case, new ones are written as spelled.
#include "platform/error.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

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
// The file a write of `path` replaces: `path` in its existing spelling,
// or, where that is a symbolic link, the end of its chain of links (a
// relative link read from the folder of the link that holds it), whether
// that file is there yet or not, in its folder as the system names it
// (links and ".." resolved). Empty, with the system's number in
// `systemError`, when the chain cannot be followed (a loop, a link that
// cannot be read).
QString linkTarget(const QString &path, int *systemError = nullptr);
bool exists(const QString &path);
bool isFile(const QString &path);
bool isDir(const QString &path);

// Writes a folder's entries (names made, renamed or removed in it) to
// disk; false when the folder cannot be opened or synced.
bool syncFolder(const QString &folder);

// Writes `bytes` to `path` whole: into a new temporary file beside it that
// takes the name only when every byte was written, synced and the file
// closed without error. Otherwise the file at `path` stays as it was, the
// temporary file is removed, false is returned and `error` gets the reason
// (a full disk as diskFullText says it, else the system's words). A file
// written over keeps its permissions and, where the system allows, its
// owner and group; `mode` (such as 0600), when given, is the new file's.
// A symbolic link stays and its target is replaced. `diskFull`, when
// given, tells whether the failure was a full disk (or quota).
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr, int mode = -1,
                bool *diskFull = nullptr);
// The same for a file that must not be there yet: false, with nothing
// replaced, when another file took the name meanwhile (or was there).
bool createWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr, int mode = -1,
                 bool *diskFull = nullptr);

// Copies `source` to `target` whole as writeWhole writes: the copy takes
// the name only when every byte is written and synced. It gets the
// source's permissions and the running user as its owner. `diskFull`, when
// given, tells whether it failed for want of room.
bool copyWhole(const QString &source, const QString &target, QString *error = nullptr, bool *diskFull = nullptr);

// The temporary file of a whole write is named after its target, six
// digits and ".yaz" (Kurum.ini.123456.yaz), and is locked (flock) from its
// making until it has the target's name. Removes from `folder` (not below
// it) the temporaries that no one holds locked: those a write cut short
// left. The number removed.
int removeAbandonedTemporaries(const QString &folder);

// The steps of a whole write, in order, each when it is done. A hook set
// for tests is called with the step and the temporary's name; false makes
// the write fail there as the system would.
enum class WholeStep { Opened, Written, Synced, Closed, Renamed };
using WholeStepHook = std::function<bool(WholeStep step, const QString &temporary)>;
void setWholeStepHook(WholeStepHook hook);

// True for the system's numbers of a full disk (ENOSPC) or a full quota.
bool isDiskFull(int systemError);

// The room of the disk that holds `folder`: what an ordinary user's files
// may still take (the file system's own count of usable blocks times their
// size, never the blocks kept for the system) and the size of its blocks;
// -1 and 0 when the folder cannot be asked.
struct DiskRoom {
    qint64 usable = -1;
    qint64 blockSize = 0;
};
DiskRoom diskRoom(const QString &folder);
// What a file of `bytes` takes on a disk of that block size: its whole
// blocks and one more for its entry in the folder.
qint64 roomTaken(qint64 bytes, qint64 blockSize);
// The clerk's words for a disk that could not take a file of `bytes` bytes
// in `folder`: the folder, what the file takes and the usable room, and the
// blocks when they make the difference. `bytes` below 0: a size not known,
// the folder and its room only.
QString diskFullText(const QString &folder, qint64 bytes);

// Why a step on `path` (a file or folder being written, made, moved or
// locked) failed with the system's number `systemError`, in the clerk's
// words: a full disk as diskFullText says it for the folder that holds
// `path` and `bytes`; no permission (naming the file, or the folder where
// the file may be written but not its folder, or where it is not there), a
// read-only disk, a name not found or already taken, each naming what it
// is; other numbers with `path` and the system's own words.
QString failureReason(int systemError, const QString &path, qint64 bytes = -1);
// The run-time number of such a failure: platform::ErrDiskFull,
// ErrPermissionDenied (no permission, a read-only disk), ErrPathNotFound
// (a name or folder not there), else ErrPathFileAccess.
int failureNumber(int systemError);
// The error a step throws: `what` (what could not be done, naming it) and
// the reason on a line of its own.
platform::Error failure(int systemError, const QString &what, const QString &path, qint64 bytes = -1);

// Makes `folder` and every missing folder above it. Throws failure() naming
// the first folder that could not be made.
void makePath(const QString &folder);
// Gives `from` the name `to`, in one step of the system; an existing `to`
// is replaced, or, with `replace` false, kept and the step refused
// (EEXIST). Throws failure() naming `to`.
void renamePath(const QString &from, const QString &to, bool replace = true);
// The system's number that made a lock file (QLockFile) at `lockPath` fail
// when no one holds the lock: what making a file of `bytes` bytes beside it
// gives (the file removed at once); 0 when such a file can be made now.
int lockFileError(const QString &lockPath, qint64 bytes = 128);

// Removes the folder and everything in it, however deep: each level is
// reached from the one above it, never by a whole path the system may find
// too long. Links are removed, never followed. True when nothing is left
// (also when there was nothing); else `systemError`, when given, gets the
// system's number of the first removal that failed.
bool removeTree(const QString &folder, int *systemError = nullptr);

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
