#pragma once
// The restore of a backup archive. Every entry must be one that the
// program's own backup of that kind writes (isBackupEntry); an archive with
// any other is refused, naming it, before anything is written. The sizes the
// archive declares are checked against the free space next; then the whole archive is extracted
// into a new folder under the staging folder and checked there: its entry
// names, the kinds of the extracted files and the program's own databases
// (other files are restored as they are). The files get the modes the
// program makes its own files with, whatever the archive stored. Every
// extracted file is synced to disk; only then are the files put in place:
// each current database is locked as compaction locks it, and the swap of
// the core puts the extracted files in place under its journal (a failure
// moves everything back; a run cut short is finished at the next start).
// The running program's data is never extracted over. A restore killed
// before the swap leaves its folder in the staging folder; the next start
// removes it. No restore runs while another copy of the program backs up.
#include "transfer/model/backup.h"
#include "core/model/disk_space.h"
#include "transfer/model/entry_names.h"

#include "core/model/jet_takeover.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace transfer {

class ZipHost;

// Where an archive is restored: the data folder for a name that begins with
// "P" or "p", the program folder for any other.
QString restoreTarget(const QString &appDir, const QString &archiveName);

// An entry of the archive's central directory, the list the archive
// program extracts by.
struct ArchiveEntry {
    QString name;
    quint64 size = 0;  // uncompressed, as the archive declares it
    bool link = false; // a symbolic link (Unix mode)
};
// The entries of the archive's central directory (Zip64 included); false
// when it cannot be read.
bool readCentralDirectory(const QString &archive, QVector<ArchiveEntry> &entries);

// The first path under `folder` (relative to it) that is neither a folder nor
// a regular file (a link, a pipe, a device...); empty when there is none.
QString firstForeignEntry(const QString &folder);

// The first of the program's databases under `folder` (relative to it) that
// is no database at all, lacks a table or column of its template in
// `mdqFolder` or fails the integrity check; empty when every one passes.
// `reason` gets what is wrong with it. The files of `folder` go to
// `prefix` + their path relative to the program folder ("data/" for an
// institutions' archive); ownedDatabaseKind() tells which are the program's.
QString firstUnfitDatabase(const QString &folder, const QString &prefix, const QString &mdqFolder, QString &reason);

// Writes every file under `folder`, and the folder entries that name them,
// to disk. The first path (relative to `folder`) that cannot be synced;
// empty when all are.
QString firstUnsyncedEntry(const QString &folder);

// Test seam: called with each path before it is synced; false makes that
// sync fail. Empty: nothing is called.
void setStagedSyncHook(std::function<bool(const QString &path)> hook);

// Restores the archive over the program's files (outcome.ok), or refuses
// with nothing replaced and the reason in outcome.message. `password` is
// tried first and `fallbackPassword`, when different, after an extraction
// that failed for a wrong password. Databases of the earlier program (Jet
// files) are taken over in the staging folder after `jetPrompts` asked.
// Throws platform::Error for a failure of the host itself.
ZipOutcome restoreBackup(ZipHost &zip, const QString &archive, const QString &appDir, const QString &password,
                         const QString &fallbackPassword, const core::JetPrompts &jetPrompts = {});

} // namespace transfer
