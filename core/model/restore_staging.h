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

// Removes the restore folders under the staging folder that no running
// restore holds. Never throws; a folder that cannot be removed stays.
void removeAbandonedRestoreFolders(const QString &appDir);

// Empties the staging folder before a restore: everything but the restore
// folders, and of those only the ones no running restore holds (another
// copy of the program may be restoring from its own). Never throws.
void clearStagingForRestore(const QString &appDir);

} // namespace core
