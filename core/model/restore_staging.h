#pragma once
// The staging folder of the backups and restores (stagingFolder), and the
// folders that restores extract their archives into there ("geri-...").
// A restore holds the lock of its folder while it runs; a folder whose
// holder has died (a restore killed before its files moved on into the
// swap folder) is removed at the next start.
#include "core/model/program_folders.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace core {

// A new folder "geri-XXXXXX" under the staging folder, locked while the
// object lives and removed with everything in it when it goes.
class RestoreWorkFolder {
public:
    explicit RestoreWorkFolder(const QString &staging);
    ~RestoreWorkFolder();
    RestoreWorkFolder(const RestoreWorkFolder &) = delete;
    RestoreWorkFolder &operator=(const RestoreWorkFolder &) = delete;

    // False when the folder could not be made or locked.
    bool isValid() const;
    // Then the system's number of why, as making a file there gives it
    // (0 when it cannot be told).
    int error() const { return m_error; }
    QString filePath(const QString &name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;
    int m_error = 0;
};

// Makes the staging folder when it is missing. In a program folder that its
// group may write (several users share it), the staging folder is opened to
// that group too. False when it cannot be made.
bool makeStagingFolder(const QString &appDir);

// The hold of a backup or restore run on the staging folder, for as long as
// the object lives: a backup holds it alone, restores may share it (each
// extracts into its own folder). It is the kernel's lock on the file
// tmpydk/.islem.kilit, which stays in place: a copy that dies lets it go
// with its process. The file is open to the folder's group when the folder
// is. Another copy of the program that holds it otherwise makes isHeld()
// false; nothing waits.
class StagingLock {
public:
    enum Kind { Backup, Restore };
    // The staging folder must exist.
    StagingLock(const QString &appDir, Kind kind);
    ~StagingLock();
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    // False when the lock could not be tried at all (no staging folder, a
    // file that cannot be made, opened or locked), as opposed to another copy
    // holding it.
    bool wasTried() const { return m_tried; }
    // The lock file.
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_tried = false;
};

// The journal of a backup putting its two archives in place. A backup
// writes both archives in the staging folder, copies them into their
// destination folder under their pending names, marks the journal done and
// only then renames both into place; so a backup cut short leaves the
// earlier pair or, once the journal says done, the new pair.
struct BackupJournal {
    QString destination;
    QStringList names; // the archives' final names
    bool done = false;
};
QString backupJournalPath(const QString &appDir);
// The name an archive has in its destination folder until it is put in place.
QString pendingArchiveName(const QString &name);
// Writes the journal whole (a new file renamed over the old) and syncs it.
bool writeBackupJournal(const QString &appDir, const BackupJournal &journal);
void removeBackupJournal(const QString &appDir);

// Settles what a backup cut short left: a journal marked done has its
// pending archives put in place, any other has them removed; then the
// archives, the archive program's temporary files ("zi...") and pending
// copies left in the staging folder are removed. The caller holds the
// staging lock for a backup. Never throws; what cannot be settled stays
// for the next time.
void repairInterruptedBackup(const QString &appDir);
// The same at start, when no other copy is backing up or restoring.
void repairInterruptedBackupAtStart(const QString &appDir);

// Removes the restore folders under the staging folder that no running
// restore holds. Never throws; a folder that cannot be removed stays.
void removeAbandonedRestoreFolders(const QString &appDir);

// Empties the staging folder before a restore: everything but its lock and
// the restore folders, and of those only the ones no running restore holds
// (another copy of the program may be restoring from its own). Never throws.
void clearStagingForRestore(const QString &appDir);

} // namespace core
