#include "core/model/restore_staging.h"

#include "core/model/file_helpers.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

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
const QString kJournal = QStringLiteral("yedek.gunluk");
const QString kPending = QStringLiteral(".yeni");

} // namespace

RestoreWorkFolder::RestoreWorkFolder(const QString &staging) : m_dir(fs::join(staging, kPrefix + QStringLiteral("XXXXXX")))
{
    if (!m_dir.isValid()) {
        m_error = fs::lockFileError(fs::join(staging, kPrefix + QStringLiteral("deneme")), 0);
        return;
    }
    auto lock = std::make_unique<QLockFile>(lockPathIn(m_dir.path()));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        m_lock = std::move(lock);
    else
        m_error = fs::lockFileError(lockPathIn(m_dir.path()));
}

// The lock goes before the folder, which takes the lock file with it.
RestoreWorkFolder::~RestoreWorkFolder() { m_lock.reset(); }

bool RestoreWorkFolder::isValid() const { return m_dir.isValid() && m_lock; }

QString RestoreWorkFolder::filePath(const QString &name) const { return m_dir.filePath(name); }

bool makeStagingFolder(const QString &appDir)
{
    const QString staging = stagingFolder(appDir);
    MakePath(staging);
    if (!fs::isDir(staging))
        return false;
    // A program folder its group may write is shared: so is its staging folder.
    struct stat app, st;
    const QByteArray path = QFile::encodeName(staging);
    if (::stat(QFile::encodeName(appDir).constData(), &app) == 0 && (app.st_mode & S_IWGRP)
        && ::stat(path.constData(), &st) == 0 && st.st_uid == ::geteuid()) {
        const mode_t wanted = (st.st_mode & 07777) | S_IRWXG | (app.st_mode & S_ISGID);
        if (wanted != (st.st_mode & 07777))
            ::chmod(path.constData(), wanted);
    }
    return true;
}

StagingLock::StagingLock(const QString &appDir, Kind kind) : m_path(fs::join(stagingFolder(appDir), kStagingLock))
{
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file of another user that its group may only read still locks.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    m_tried = true;
    // The file is open to the folder's group when the folder is.
    struct stat held, folder;
    if (::fstat(fd, &held) == 0 && held.st_uid == ::geteuid()
        && ::stat(QFile::encodeName(stagingFolder(appDir)).constData(), &folder) == 0) {
        const mode_t wanted = (folder.st_mode & S_IWGRP) ? mode_t(0660) : mode_t(0600);
        if ((held.st_mode & 0777) != wanted)
            ::fchmod(fd, wanted);
    }
    int locked;
    do
        locked = ::flock(fd, (kind == Backup ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    // A file system without locks cannot tell; the run goes on.
    if (locked == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
        m_fd = fd;
        return;
    }
    // Held by another copy, or a lock that could not be tried at all.
    m_tried = errno == EWOULDBLOCK;
    ::close(fd);
}

// The file stays: another copy may be waiting on it, and removing it would
// part its lock from this one.
StagingLock::~StagingLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString backupJournalPath(const QString &appDir) { return fs::join(stagingFolder(appDir), kJournal); }

QString pendingArchiveName(const QString &name) { return name + kPending; }

bool writeBackupJournal(const QString &appDir, const BackupJournal &journal)
{
    QStringList lines{journal.done ? QStringLiteral("TAMAM") : QStringLiteral("YAZILIYOR"), journal.destination};
    lines << journal.names;
    // Open to the group of a shared staging folder, as its lock is, so that
    // any of its users' next start settles a backup cut short.
    struct stat folder;
    const bool shared = ::stat(QFile::encodeName(stagingFolder(appDir)).constData(), &folder) == 0
                        && (folder.st_mode & S_IWGRP);
    return fs::writeWhole(backupJournalPath(appDir), lines.join(QLatin1Char('\n')).toUtf8() + '\n', nullptr,
                          shared ? 0660 : 0600);
}

void removeBackupJournal(const QString &appDir)
{
    QFile::remove(backupJournalPath(appDir));
    fs::syncFolder(stagingFolder(appDir));
}

void repairInterruptedBackup(const QString &appDir)
{
    const QString journalPath = backupJournalPath(appDir);
    QFile f(journalPath);
    bool settled = true;
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.close();
        if (lines.size() >= 2) {
            const bool done = lines.at(0) == QLatin1String("TAMAM");
            const QString destination = lines.at(1);
            for (const QString &name : lines.mid(2)) {
                // Only plain names inside the journal's folder.
                if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
                    continue;
                const QByteArray pending = QFile::encodeName(fs::join(destination, pendingArchiveName(name)));
                if (::access(pending.constData(), F_OK) != 0)
                    continue;
                const bool ok = done ? std::rename(pending.constData(),
                                                   QFile::encodeName(fs::join(destination, name)).constData())
                                           == 0
                                     : ::unlink(pending.constData()) == 0;
                settled = settled && ok;
            }
            fs::syncFolder(destination);
        }
        if (settled)
            removeBackupJournal(appDir);
    }
    // An earlier version kept the day's archives as "onceki-<name>" while it
    // backed up into the program's backup folder: they go back there.
    const QDir staging(stagingFolder(appDir));
    const QString backups = fs::findExisting(fs::join(appDir, QStringLiteral("Yedek")));
    const QStringList kept = staging.entryList({QStringLiteral("onceki-*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : kept)
        if (!backups.isEmpty())
            std::rename(QFile::encodeName(staging.filePath(name)).constData(),
                        QFile::encodeName(fs::join(backups, name.mid(7))).constData());
    // What the runs of a backup cut short left in the staging folder.
    const QStringList leftovers = staging.entryList(
        {QStringLiteral("*.zip"), QStringLiteral("zi*"), QLatin1Char('*') + kPending}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers) {
        if (name == kStagingLock || name == kJournal)
            continue;
        QFile::remove(staging.filePath(name));
    }
}

void repairInterruptedBackupAtStart(const QString &appDir)
{
    if (!fs::isDir(stagingFolder(appDir)))
        return;
    const StagingLock hold(appDir, StagingLock::Backup);
    if (hold.isHeld())
        repairInterruptedBackup(appDir);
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
                platform::fs::removeTree(entry.filePath());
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
        if (entry.fileName() == kStagingLock || entry.fileName() == kJournal)
            return true;
        return entry.isDir() && !entry.isSymLink() && entry.fileName().startsWith(kPrefix);
    });
    removeAbandonedRestoreFolders(appDir);
}

} // namespace core
