#include "core/model/restore_staging.h"

#include "core/model/file_helpers.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace fs = platform::fs;

namespace {

const QString kPrefix = QStringLiteral("geri-");

QString lockPathIn(const QString &folder) { return fs::join(folder, QStringLiteral("kilit")); }

} // namespace

QString stagingFolder(const QString &appDir) { return fs::resolve(fs::join(appDir, QStringLiteral("tmpydk"))); }

RestoreWorkFolder::RestoreWorkFolder(const QString &staging) : m_dir(fs::join(staging, kPrefix + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid())
        return;
    auto lock = std::make_unique<QLockFile>(lockPathIn(m_dir.path()));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        m_lock = std::move(lock);
}

// The lock goes before the folder, which takes the lock file with it.
RestoreWorkFolder::~RestoreWorkFolder() { m_lock.reset(); }

bool RestoreWorkFolder::isValid() const { return m_dir.isValid() && m_lock; }

QString RestoreWorkFolder::filePath(const QString &name) const { return m_dir.filePath(name); }

void removeAbandonedRestoreFolders(const QString &appDir)
{
    const QDir staging(stagingFolder(appDir));
    const QStringList folders =
        staging.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : folders) {
        const QString folder = staging.filePath(name);
        // Only a holder that has died (or none: a folder made before its
        // lock) leaves the folder to be removed.
        QLockFile lock(lockPathIn(folder));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        // Emptied under the lock; the lock file goes with its release.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (entry.fileName() == QFileInfo(lockPathIn(folder)).fileName())
                continue;
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        lock.unlock();
        staging.rmdir(name);
    }
}

void clearStagingForRestore(const QString &appDir)
{
    EmptyFolder(stagingFolder(appDir), [](const QFileInfo &entry) {
        return entry.isDir() && !entry.isSymLink() && entry.fileName().startsWith(kPrefix);
    });
    removeAbandonedRestoreFolders(appDir);
}

} // namespace core
