#include "core/model/restore_staging.h"

#include "core/model/file_helpers.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace fs = platform::fs;

namespace {

const QString kPrefix = QStringLiteral("geri-");

QString lockPathIn(const QString &folder) { return fs::join(folder, QStringLiteral("kilit")); }

const QString kStagingLock = QStringLiteral(".islem.kilit");

// The same file at the path and behind the descriptor: a holder that went
// removes the file, and a lock on the removed file holds nothing.
bool stillThere(int fd, const QString &path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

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

StagingLock::StagingLock(const QString &appDir, Kind kind) : m_path(fs::join(stagingFolder(appDir), kStagingLock))
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        m_tried = true;
        int locked;
        do
            locked = ::flock(fd, (kind == Backup ? LOCK_EX : LOCK_SH) | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        // A file system without locks cannot tell; the run goes on.
        if (locked != 0 && errno != EWOULDBLOCK) {
            m_fd = fd;
            return;
        }
        if (locked != 0) {
            ::close(fd);
            return;
        }
        if (stillThere(fd, m_path)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

// The last holder removes the file while it holds it alone.
StagingLock::~StagingLock()
{
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && stillThere(m_fd, m_path))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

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
        if (entry.fileName() == kStagingLock)
            return true;
        return entry.isDir() && !entry.isSymLink() && entry.fileName().startsWith(kPrefix);
    });
    removeAbandonedRestoreFolders(appDir);
}

} // namespace core
