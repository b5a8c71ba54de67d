#pragma once
// The staging folder of the backups and restores, AppDir/tmpydk, and the
// folders that restores extract their archives into there ("geri-...").
// A restore holds the lock of its folder while it runs; a folder whose
// holder has died (a restore killed before its files moved on into the
// swap folder) is removed at the next start.
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace core {

// AppDir/tmpydk.
QString stagingFolder(const QString &appDir);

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
    QString filePath(const QString &name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;
};

// The hold of a backup or restore run on the staging folder, for as long as
// the object lives: a backup holds it alone, restores may share it (each
// extracts into its own folder). Another copy of the program that holds it
// otherwise makes isHeld() false; nothing waits. The lock file goes with the
// last holder.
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
    // file that cannot be made), as opposed to another copy holding it.
    bool wasTried() const { return m_tried; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_tried = false;
};

// Removes the restore folders under the staging folder that no running
// restore holds. Never throws; a folder that cannot be removed stays.
void removeAbandonedRestoreFolders(const QString &appDir);

// Empties the staging folder before a restore: everything but its lock and
// the restore folders, and of those only the ones no running restore holds
// (another copy of the program may be restoring from its own). Never throws.
void clearStagingForRestore(const QString &appDir);

} // namespace core
