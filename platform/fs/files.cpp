/*
 * Gives the program its file system layer on Linux. Paths are taken with either slash and found
 * without regard to letter case, and system error numbers become run-time error numbers with texts
 * naming the folder or file at fault. Whole writes go to a locked temporary beside the target,
 * which is synced and then renamed over it, with links followed to the file they end at. A later
 * start removes temporaries whose lock no writer holds. The rest finds the program's folders, user
 * and host names, today's date and a token telling whether a process still runs, each open to an
 * environment override.
 */
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::fs {

namespace {
// Set through setProgramDir and setExecutableDir; empty means the accessors fall back to their
// defaults.
QString g_programDir;
QString g_executableDir;

// Backslashes become slashes and trailing slashes go, but a lone "/" stays: "a\b//" gives "a/b".
QString clean(const QString &path)
{
    QString p = toPosix(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}
} // namespace

QString toPosix(const QString &path)
{
    QString p = path;
    p.replace('\\', '/');
    return p;
}

namespace {

QString systemText(int systemError) { return QString::fromLocal8Bit(::strerror(systemError)); }

// Digits in groups of three with ".", as the clerk reads amounts.
QString grouped(qint64 n)
{
    // Example: 1234567 gives 1234.567 after the first insert and 1.234.567 after the second; the
    // sign is put back in front.
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// The name of a whole write's temporary file: the target's name, six
// digits and ".yaz".
QString temporaryName(const QString &target)
{
    // A random number below a million, padded to six digits, so isTemporaryName knows the name
    // again: "x.db" may become "x.db.004213.yaz".
    return target + QStringLiteral(".%1.yaz").arg(QRandomGenerator::global()->generate() % 1000000, 6, 10,
                                                  QLatin1Char('0'));
}

bool isTemporaryName(const QByteArray &name)
{
    static constexpr int kTail = 11; // ".NNNNNN.yaz"
    // The name must be longer than the tail, end in .yaz and have a dot eleven characters from its
    // end; the six characters between must be digits.
    if (name.size() <= kTail || !name.endsWith(".yaz") || name.at(name.size() - kTail) != '.')
        return false;
    for (qsizetype i = name.size() - kTail + 1; i < name.size() - 4; ++i)
        if (name.at(i) < '0' || name.at(i) > '9')
            return false;
    return true;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new file beside `target` that no one else opened, readable and
// writable as the umask lets it, under an exclusive lock (flock) that holds
// while a descriptor of it is open: a start that finds it locked leaves it
// alone. -1 with errno set when none could be made.
int openTemporary(const QString &target, QString *temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = temporaryName(target);
        const QByteArray name = QFile::encodeName(*temporary);
        // O_EXCL makes an existing name fail with EEXIST, which only draws a new name; 0666 is
        // narrowed by the umask.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // flock is retried when a signal interrupts it; a file that cannot be locked is removed
        // again.
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int e = errno;
            ::close(fd);
            ::unlink(name.constData());
            errno = e;
            return -1;
        }
        // A start may have taken the file for abandoned before the lock was
        // this writer's, and removed it.
        struct stat byName {}, byFd {};
        // Only a descriptor whose file still has its name is returned; otherwise it is closed and
        // a new name tried, up to 100 times, after which EEXIST stands.
        if (::fstat(fd, &byFd) == 0 && ::stat(name.constData(), &byName) == 0 && sameFile(byName, byFd))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Empty unless a test installs one; writeWholeFile asks it at each step, and a false answer fails
// the write as EIO.
WholeStepHook &stepHook()
{
    static WholeStepHook hook;
    return hook;
}

} // namespace

// A full disk and a used-up quota both count as full.
bool isDiskFull(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

DiskRoom diskRoom(const QString &folder)
{
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return {};
    // f_frsize is the unit f_bavail counts in; f_bsize stands in when it is zero. A failing
    // statvfs gives a default DiskRoom.
    const qint64 block = qint64(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
    return {qint64(fs.f_bavail) * block, block};
}

qint64 roomTaken(qint64 bytes, qint64 blockSize)
{
    // Rounded up to whole blocks plus one more block: 5000 bytes in blocks of 4096 take 8192 +
    // 4096 = 12288, and 0 bytes take 4096. Without a block size the bytes stand as they are.
    if (blockSize <= 0)
        return bytes;
    return (bytes + blockSize - 1) / blockSize * blockSize + blockSize;
}

QString diskFullText(const QString &folder, qint64 bytes)
{
    const DiskRoom room = diskRoom(folder);
    const QString where = QDir::toNativeSeparators(folder);
    QString text;
    // Negative bytes mean the size is unknown, so only the free room is named; a negative usable
    // room has no figure, so only the file's size is named.
    if (bytes < 0) {
        text = QStringLiteral("Diskte yer kalmadı: \"%1\" klasörünün bulunduğu diskte kullanılabilir boş yer %2 bayt.")
                   .arg(where, grouped(qMax<qint64>(room.usable, 0)));
    } else if (room.usable < 0) {
        text = QStringLiteral("Diskte yer kalmadı: \"%1\" klasörünün bulunduğu disk %2 baytlık dosyayı alamadı.")
                   .arg(where, grouped(bytes));
    } else {
        const qint64 taken = roomTaken(bytes, room.blockSize);
        if (room.usable < taken) {
            text = QStringLiteral("Diskte yeterli boş yer yok: \"%1\" klasörünün bulunduğu diskte gereken yer %2 bayt, "
                                  "kullanılabilir boş yer %3 bayt.")
                       .arg(where, grouped(taken), grouped(room.usable));
            // The block note is added only when the rounding changed the figure.
            if (bytes > 0 && taken != bytes)
                text += QStringLiteral(" Dosya %1 bayt; disk %2 baytlık bloklarla yazdığından dosya diskte %3 bayt "
                                       "yer tutar.")
                            .arg(grouped(bytes), grouped(room.blockSize), grouped(taken));
        } else {
            // The room is there but the file system's own records are full.
            text = QStringLiteral("Diskte yer kalmadı: \"%1\" klasörünün bulunduğu disk %2 baytlık dosyayı alamadı "
                                  "(kullanılabilir boş yer %3 bayt; dosya sistemi yeni bir dosyaya yer ayıramıyor).")
                       .arg(where, grouped(bytes), grouped(room.usable));
        }
    }
    return text + QStringLiteral("\nDiskte yer açıp yeniden deneyiniz.");
}

namespace {

QString parentOf(const QString &path) { return QFileInfo(path).absolutePath(); }

bool isFolder(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool mayWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// The folder a file would be made or renamed in, or the file itself, that
// this process may not write: a folder, or a file there that it may not.
QString notWritable(const QString &path, bool *folder)
{
    *folder = true;
    if (isFolder(path))
        return path;
    // A file is blamed only when it exists, may not be written and its folder may; otherwise the
    // folder is.
    if (QFileInfo::exists(path) && !mayWrite(path) && mayWrite(parentOf(path))) {
        *folder = false;
        return path;
    }
    return parentOf(path);
}

} // namespace

QString failureReason(int systemError, const QString &path, qint64 bytes)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        // The disk text is about the folder holding path, or path itself when it is a folder.
        return diskFullText(isFolder(path) ? path : parentOf(path), bytes);
    case EACCES:
    case EPERM: {
        bool folder = true;
        const QString what = QDir::toNativeSeparators(notWritable(path, &folder));
        if (folder)
            return what + QStringLiteral(" klasörüne yazılamıyor; yazma izni yok. Klasöre yazma izni veriniz.");
        return what + QStringLiteral(" dosyasına yazılamıyor; yazma izni yok. Dosyaya yazma izni veriniz.");
    }
    case EROFS:
        return QDir::toNativeSeparators(isFolder(path) ? path : parentOf(path))
               + QStringLiteral(" klasörüne yazılamıyor; bulunduğu disk salt okunur.");
    case ENOENT:
        return where + QStringLiteral(" bulunamadı.");
    case ENOTDIR:
        return where + QStringLiteral(" bulunamadı: yolundaki adlardan biri klasör değil.");
    case EEXIST:
    case ENOTEMPTY:
        return where + QStringLiteral(" zaten var.");
    case EISDIR:
        return where + QStringLiteral(" bir klasör; dosya olarak yazılamaz.");
    case ENAMETOOLONG:
        return where + QStringLiteral(": ad çok uzun.");
    case EIO:
        return where + QStringLiteral(" yazılırken diskte okuma/yazma hatası oluştu.");
    case EBUSY:
    case ETXTBSY:
        return where + QStringLiteral(" kullanımda.");
    case EXDEV:
        return where + QStringLiteral(" başka bir diske taşınamaz.");
    case EMFILE:
    case ENFILE:
        return where + QStringLiteral(" açılamadı: açık dosya sayısı sistemin sınırında.");
    case ENOMEM:
        return where + QStringLiteral(": bellek yetersiz.");
    default:
        return where + QStringLiteral(": sistem hatası %1 (%2).").arg(systemError).arg(systemText(systemError));
    }
}

int failureNumber(int systemError)
{
    // Maps the system number to the run-time error number callers test; anything not listed is
    // ErrPathFileAccess.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return ErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    default:
        return ErrPathFileAccess;
    }
}

platform::Error failure(int systemError, const QString &what, const QString &path, qint64 bytes)
{
    // The message is the caller's line, a line break, then the reason.
    return platform::Error(failureNumber(systemError),
                           what + QLatin1Char('\n') + failureReason(systemError, path, bytes));
}

void makePath(const QString &folder)
{
    // Walks up from the target collecting folders that are not there, stopping at the root, which
    // is its own parent; they are then made top down. Example: with /a there, /a/b/c gives /a/b
    // and then /a/b/c.
    const QString target = clean(QDir(folder).absolutePath());
    QStringList missing;
    for (QString f = target; !f.isEmpty() && !QFileInfo::exists(f); f = parentOf(f)) {
        missing.prepend(f);
        if (f == parentOf(f))
            break;
    }
    for (const QString &f : std::as_const(missing)) {
        // EEXIST for a folder made meanwhile by another process counts as made.
        if (::mkdir(QFile::encodeName(f).constData(), 0777) == 0 || (errno == EEXIST && isFolder(f)))
            continue;
        const int e = errno;
        throw failure(e, QStringLiteral("Klasör yapılamadı: ") + QDir::toNativeSeparators(f), f, 0);
    }
    // Syncing the parent of the topmost new folder keeps the entry of the whole new branch.
    if (!missing.isEmpty())
        syncFolder(parentOf(missing.first()));
}

void renamePath(const QString &from, const QString &to, bool replace)
{
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    // With replace false, RENAME_NOREPLACE makes a taken name fail with EEXIST instead of being
    // overwritten.
    const int done = replace ? ::rename(a.constData(), b.constData())
                             : ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE);
    if (done == 0)
        return;
    const int e = errno;
    // A missing name is the one moved; any other reason is the target's.
    const bool source = e == ENOENT && !QFileInfo::exists(from);
    throw failure(e,
                  QDir::toNativeSeparators(from) + QStringLiteral(" adı ") + QDir::toNativeSeparators(to)
                      + QStringLiteral(" olarak değiştirilemedi."),
                  source ? from : to, 0);
}


namespace {

// How a whole write treats the file it replaces.
struct WholeWrite {
    int mode = -1;        // the new file's permissions; -1: the old file's, else as the umask lets
    bool replace = true;  // false: never over a file that is there
    bool keepOld = true;  // a file there keeps its owner, and one that may not be written is not replaced
};

// Puts the bytes into the open temporary; false with the system's number.
using Filler = std::function<bool(int fd, int *systemError)>;

bool writeWholeFile(const QString &path, qint64 size, const Filler &fill, const WholeWrite &how, QString *error,
                    bool *diskFull = nullptr)
{
    // A link stays a link: the file at the end of its links is what is
    // replaced, or made where the last link points to none yet.
    int unfollowed = 0;
    // unfollowed receives the system error when the links cannot be followed, and the text is then
    // made against path as given.
    const QString target = linkTarget(path, &unfollowed);
    const QString folder = QFileInfo(target).absolutePath();
    QString temporary;
    int fd = -1;
    // Holds the temporary's lock from its making to its rename.
    int holder = -1;
    if (diskFull)
        *diskFull = false;
    if (target.isEmpty()) {
        if (error)
            *error = failureReason(unfollowed, path, size);
        return false;
    }
    // Undoes in order the temporary's descriptor, its name and then the lock holder, so the lock
    // lasts until the name is gone; it sets the disk-full flag and the text naming target, and
    // returns false.
    const auto fail = [&](int systemError) {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(QFile::encodeName(temporary).constData());
        if (holder >= 0)
            ::close(holder);
        if (diskFull)
            *diskFull = isDiskFull(systemError);
        if (error)
            *error = failureReason(systemError, target, size);
        return false;
    };
    // Without a hook every step passes.
    const auto step = [&](WholeStep s) { return !stepHook() || stepHook()(s, temporary); };
    struct stat old {};
    const bool hadOld = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    // A folder at the target is never replaced.
    if (hadOld && S_ISDIR(old.st_mode))
        return fail(EISDIR);
    // A file that may not be written is not replaced either.
    if (hadOld && how.keepOld && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        return fail(errno);
    fd = openTemporary(target, &temporary);
    if (fd < 0) {
        const int e = errno;
        temporary.clear();
        return fail(e);
    }
    // A flock lock belongs to the open file, which duplicates share, so holder keeps it after fd
    // is closed to check close, until the rename gives the temporary the target's name.
    holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (holder < 0)
        return fail(errno);
    if (!step(WholeStep::Opened))
        return fail(EIO);
    // Owner and group as they were where the system allows it; else at
    // least the group, so that a file a group shares stays the group's.
    if (hadOld && how.keepOld && ::fchown(fd, old.st_uid, old.st_gid) != 0
        && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
    }
    // An explicit mode wins, else the old file's permission bits; a new file without a mode keeps
    // what open and the umask gave.
    if (how.mode >= 0 || (hadOld && how.keepOld)) {
        if (::fchmod(fd, how.mode >= 0 ? mode_t(how.mode) : (old.st_mode & 07777)) != 0)
            return fail(errno);
    }
    if (int e = 0; !fill(fd, &e))
        return fail(e);
    if (!step(WholeStep::Written))
        return fail(EIO);
    // The bytes reach the disk before the name points to them, so the renamed file never stands on
    // unwritten bytes.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (!step(WholeStep::Synced))
        return fail(EIO);
    // close can report a late write error, so it is checked; fd is cleared first so fail does not
    // close it twice.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (!step(WholeStep::Closed))
        return fail(EIO);
    // rename swaps the target in one step; with replace false, RENAME_NOREPLACE fails with EEXIST
    // when a file appeared meanwhile.
    if (how.replace ? ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0
                    : ::renameat2(AT_FDCWD, QFile::encodeName(temporary).constData(), AT_FDCWD,
                                  QFile::encodeName(target).constData(), RENAME_NOREPLACE)
                          != 0)
        return fail(errno);
    // The name is the target's now, so nothing may unlink it; syncing the folder keeps the rename.
    temporary.clear();
    step(WholeStep::Renamed);
    syncFolder(folder);
    ::close(holder);
    return true;
}

bool writeAll(int fd, const char *data, qint64 size, int *systemError)
{
    for (qint64 done = 0; done < size;) {
        // Partial writes go on from where they stopped and EINTR retries; a write of zero bytes is
        // taken as a full disk.
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *systemError = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error, int mode, bool replace,
                bool *diskFull)
{
    // keepOld true: the old file's owner stays, and a file that may not be written is refused.
    return writeWholeFile(
        path, bytes.size(),
        [&bytes](int fd, int *e) { return writeAll(fd, bytes.constData(), bytes.size(), e); },
        WholeWrite{mode, replace, true}, error, diskFull);
}

} // namespace

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error, int mode, bool *diskFull)
{
    return writeBytes(path, bytes, error, mode, true, diskFull);
}

bool createWhole(const QString &path, const QByteArray &bytes, QString *error, int mode, bool *diskFull)
{
    // Never over an existing file: one there fails with EEXIST.
    return writeBytes(path, bytes, error, mode, false, diskFull);
}

bool copyWhole(const QString &source, const QString &target, QString *error, bool *diskFull)
{
    if (diskFull)
        *diskFull = false;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A source unreadable for want of permission gets its own text; other failures are described
    // against the source.
    if (in < 0 || ::fstat(in, &st) != 0) {
        const int e = errno;
        if (in >= 0)
            ::close(in);
        if (error)
            *error = e == EACCES || e == EPERM
                         ? QDir::toNativeSeparators(source) + QStringLiteral(" dosyası okunamıyor; okuma izni yok.")
                         : failureReason(e, source);
        return false;
    }
    // The copy takes the source's permission bits and, with keepOld false, neither keeps the
    // target's owner nor refuses a target that may not be written.
    const bool copied = writeWholeFile(
        target, qint64(st.st_size),
        [in](int fd, int *e) {
            // Read and written in pieces of 1 MiB until read returns 0 at the end of the source.
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            for (;;) {
                const ssize_t n = ::read(in, chunk.data(), size_t(chunk.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    *e = errno;
                    return false;
                }
                if (n == 0)
                    return true;
                if (!writeAll(fd, chunk.constData(), n, e))
                    return false;
            }
        },
        WholeWrite{int(st.st_mode & 07777), true, false}, error, diskFull);
    ::close(in);
    return copied;
}

// Finds the system error that making a lock at lockPath would meet, 0 when none: a missing or
// non-folder parent, no write or search right, then a real trial file of at least one byte, made
// and removed again, which brings out a full disk or quota.
int lockFileError(const QString &lockPath, qint64 bytes)
{
    const QString folder = parentOf(lockPath);
    if (!isFolder(folder))
        return QFileInfo::exists(folder) ? ENOTDIR : ENOENT;
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    // A file made as the lock is made: its entry, then its bytes.
    QString probe;
    const int fd = openTemporary(lockPath, &probe);
    if (fd < 0)
        return errno;
    int e = 0;
    const QByteArray content(int(qMax<qint64>(bytes, 1)), 'k');
    writeAll(fd, content.constData(), content.size(), &e);
    ::close(fd);
    ::unlink(QFile::encodeName(probe).constData());
    return e;
}

int removeAbandonedTemporaries(const QString &folder)
{
    // A folder that cannot be opened or listed removes nothing.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // closedir closes the descriptor it was given, so the listing uses a duplicate and dirFd stays
    // open for openat and unlinkat.
    const int listing = ::dup(dirFd);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        ::close(dirFd);
        return 0;
    }
    // Names are gathered before any removal, so the folder does not change under readdir.
    QByteArrayList names;
    while (const dirent *e = ::readdir(dir))
        if (isTemporaryName(QByteArray(e->d_name)))
            names << QByteArray(e->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray &name : std::as_const(names)) {
        // O_NOFOLLOW refuses a link under the name, and O_NONBLOCK keeps open from waiting on a
        // special file.
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat byFd {}, byName {};
        // A writer holds its lock until its temporary has its name: a lock
        // taken here means no one writes it any more.
        if (::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(byFd, byName)
            && ::unlinkat(dirFd, name.constData(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    // The folder is synced only when an entry went.
    if (removed > 0)
        ::fsync(dirFd);
    ::close(dirFd);
    return removed;
}

void setWholeStepHook(WholeStepHook hook) { stepHook() = std::move(hook); }

// Removes the folder and all in it holding one folder descriptor at a time: it enters a subfolder,
// empties it, climbs back by ".." and removes it by name. Example for a/b/f: unlinkat refuses b,
// so b is entered; f goes; back in a, b is removed; a is then empty and rmdir removes it. Other
// failures are noted and the work goes on; any noted failure makes the result false with the first
// number. A missing folder counts as removed.
bool removeTree(const QString &folder, int *systemError)
{
    int first = 0;
    // Keeps the first failure's number; false for the caller to return.
    const auto failed = [&](int e) {
        if (first == 0)
            first = e;
        if (systemError)
            *systemError = first;
        return false;
    };
    const QByteArray root = QFile::encodeName(folder);
    // O_NOFOLLOW: a link given as the folder is not followed.
    int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || failed(errno);
    QByteArrayList below; // the folders from `folder` down to fd
    for (;;) {
        // The files of this level go; the first folder found is gone into.
        QByteArray sub;
        int refused = 0; // why `sub` could not be removed as a file
        // The duplicate shares fd's offset, hence the rewind, and closedir closes only the
        // duplicate.
        const int listing = ::dup(fd);
        DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!dir) {
            const int e = errno;
            if (listing >= 0)
                ::close(listing);
            ::close(fd);
            return failed(e);
        }
        ::rewinddir(dir);
        while (const dirent *e = ::readdir(dir)) {
            if (::strcmp(e->d_name, ".") == 0 || ::strcmp(e->d_name, "..") == 0)
                continue;
            if (::unlinkat(fd, e->d_name, 0) == 0)
                continue;
            // unlinkat without AT_REMOVEDIR refuses a folder with EISDIR or EPERM; that entry is
            // kept and the listing stops.
            if (errno == EISDIR || errno == EPERM) {
                sub = e->d_name;
                refused = errno;
                break;
            }
            failed(errno);
        }
        ::closedir(dir);
        if (!sub.isEmpty()) {
            const int down = ::openat(fd, sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (down < 0) {
                // Not a folder: a file that may not be removed.
                const int e = errno == ENOTDIR ? refused : errno;
                ::close(fd);
                return failed(e);
            }
            ::close(fd);
            fd = down;
            below << sub;
            continue;
        }
        if (below.isEmpty())
            break;
        // This level is empty: up one, and it goes.
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int upError = errno;
        ::close(fd);
        if (up < 0)
            return failed(upError);
        fd = up;
        // The emptied folder is removed from its parent by the name it was entered by; one still
        // holding a file that failed earlier stops the walk here.
        if (::unlinkat(fd, below.takeLast().constData(), AT_REMOVEDIR) != 0) {
            const int e = errno;
            ::close(fd);
            return failed(e);
        }
    }
    ::close(fd);
    // Failures noted at the top level leave the folder in place.
    if (first != 0)
        return failed(first);
    return ::rmdir(root.constData()) == 0 || failed(errno);
}

bool syncFolder(const QString &folder)
{
    // Opening the folder and fsyncing it keeps entries made, renamed or removed in it; false when
    // either fails.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

QString join(const QString &base, const QString &name)
{
    QString b = toPosix(base);
    QString n = toPosix(name);
    // Leading slashes of name go, so it stays under base: join("a", "/b") gives "a/b"; an empty
    // base gives name alone.
    while (n.startsWith('/'))
        n.remove(0, 1);
    if (b.isEmpty())
        return n;
    if (!b.endsWith('/'))
        b += '/';
    return b + n;
}

void setProgramDir(const QString &dir) { g_programDir = dir.isEmpty() ? QString() : clean(QDir(dir).absolutePath()); }

void setProgramDirFromArguments(const QStringList &arguments)
{
    // Index 0, the program itself, is skipped; both "--appdir X" and "--appdir=X" are taken, and
    // the last one wins.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--appdir") && i + 1 < arguments.size())
            setProgramDir(arguments.at(i + 1));
        else if (a.startsWith(QLatin1String("--appdir=")))
            setProgramDir(a.mid(9));
    }
}

QString programDir()
{
    // The value set comes first, then PERSONEL_APPDIR, then the executable's folder.
    if (!g_programDir.isEmpty())
        return g_programDir;
    const QString env = qEnvironmentVariable("PERSONEL_APPDIR");
    if (!env.isEmpty())
        return clean(QDir(env).absolutePath());
    return clean(QCoreApplication::applicationDirPath());
}

QString executableDir()
{
    return g_executableDir.isEmpty() ? clean(QCoreApplication::applicationDirPath()) : g_executableDir;
}

void setExecutableDir(const QString &dir)
{
    g_executableDir = dir.isEmpty() ? QString() : clean(QDir(dir).absolutePath());
}

QString machineDir()
{
    const QString env = qEnvironmentVariable("PERSONEL_MACHINEDIR");
    if (!env.isEmpty())
        return clean(QDir(env).absolutePath());
    // Without PERSONEL_MACHINEDIR, a personel folder under the user's generic data location.
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/personel"));
}

QString findExisting(const QString &path)
{
    const QString p = clean(path);
    if (p.isEmpty())
        return QString();
    // A path that exists as written comes back without any folder being listed.
    if (QFileInfo::exists(p))
        return p;
    // Most misses differ in the last name only: when its folder is there as
    // written, that folder alone is read.
    if (const qsizetype slash = p.lastIndexOf('/'); slash > 0) {
        const QString parent = p.left(slash), last = p.mid(slash + 1);
        if (!last.isEmpty() && last != QLatin1String(".") && last != QLatin1String("..")
            && QFileInfo(parent).isDir()) {
            const QStringList entries =
                QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries)
                if (e.compare(last, Qt::CaseInsensitive) == 0)
                    return parent + '/' + e;
            // When the folder is there but holds no matching name, the full walk is not tried.
            return QString();
        }
    }
    // Otherwise each name is taken as written when it exists, else as the first entry of its
    // folder matching it without regard to case; . and .. pass unchanged. Example: /Data/Staff.mdb
    // on a disk holding /data/staff.mdb gives /data/staff.mdb.
    const bool absolute = p.startsWith('/');
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString result = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString found;
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            found = part;
        } else {
            const QDir dir(current);
            if (QFileInfo::exists(dir.filePath(part))) {
                found = part;
            } else {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString &e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        found = e;
                        break;
                    }
                }
            }
        }
        if (found.isEmpty())
            return QString();
        current = QDir(current).filePath(found);
        // A relative result carries no leading "./", though the walk lists from ".".
        result = result.isEmpty() || result.endsWith('/') ? result + found : result + '/' + found;
    }
    return result;
}

QString resolve(const QString &path)
{
    const QString found = findExisting(path);
    return found.isEmpty() ? toPosix(path) : found;
}

QString linkTarget(const QString &path, int *systemError)
{
    // As many links as the system itself follows in one path.
    constexpr int kMostLinks = 40;
    // The path is first found without regard to case and then read link by link.
    QString at = resolve(path);
    for (int links = 0;; ++links) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // Without any link the resolved path comes back as it is.
            if (links == 0)
                return at;
            // Where links were followed, the folder as the system names it.
            const QFileInfo end(at);
            // The folder is made canonical, its own links followed, while the last name stays,
            // since it may not exist yet.
            const QString folder = QFileInfo(end.absolutePath()).canonicalFilePath();
            return folder.isEmpty() ? at : QDir(folder).filePath(end.fileName());
        }
        // One byte more than the link's size, so a text that fills the buffer shows truncation and
        // fails with ENAMETOOLONG; a size of 0 gets PATH_MAX.
        QByteArray target(st.st_size > 0 ? qsizetype(st.st_size) + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t n = links < kMostLinks ? ::readlink(name.constData(), target.data(), size_t(target.size())) : -1;
        if (n < 0 || n >= target.size()) {
            if (systemError)
                *systemError = links >= kMostLinks ? ELOOP : n < 0 ? errno : ENAMETOOLONG;
            return QString();
        }
        const QString to = QFile::decodeName(target.left(n));
        // A relative link is read from the link's own folder.
        at = QDir::isAbsolutePath(to) ? to : QFileInfo(at).absolutePath() + QLatin1Char('/') + to;
    }
}

// These three find the path without regard to case.
bool exists(const QString &path) { return !findExisting(path).isEmpty(); }

bool isFile(const QString &path)
{
    const QString f = findExisting(path);
    return !f.isEmpty() && QFileInfo(f).isFile();
}

bool isDir(const QString &path)
{
    const QString f = findExisting(path);
    return !f.isEmpty() && QFileInfo(f).isDir();
}

QString machineIdOverride() { return qEnvironmentVariable("PERSONEL_MACHINE_ID"); }

QString hostName()
{
    const QString env = qEnvironmentVariable("PERSONEL_COMPUTER_NAME");
    if (!env.isEmpty())
        return env;
    return QHostInfo::localHostName();
}

QString userName()
{
    const QString env = qEnvironmentVariable("PERSONEL_USER_NAME");
    if (!env.isEmpty())
        return env;
    const uid_t uid = ::getuid();
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    // The passwd entry's name when there is a non-empty one; else the uid as a number.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

namespace {

// The start time (clock ticks after boot) of a running process, empty when
// it cannot be read.
QString startTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray line = stat.readAll();
    // The name in brackets may hold blanks; the fields after it are plain.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    constexpr int kStartTime = 19; // field 22 of the line; the state is field 3
    if (fields.size() <= kStartTime)
        return QString();
    return QString::fromLatin1(fields.at(kStartTime));
}

} // namespace

QString processToken()
{
    const qint64 pid = ::getpid();
    const QString start = startTimeOf(pid);
    // pid.start, as 4321.987654; the pid alone when the start time cannot be read.
    return start.isEmpty() ? QString::number(pid) : QString::number(pid) + QLatin1Char('.') + start;
}

bool processRunning(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    bool ok = false;
    const qint64 pid = parts.at(0).toLongLong(&ok);
    // Not a positive pid that fits pid_t, or more than one dot: not running.
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || parts.size() > 2)
        return false;
    // Signal 0 only probes; EPERM means the process exists but belongs to someone else.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    if (parts.size() == 2) {
        // The number may have passed to a later process.
        const QString start = startTimeOf(pid);
        // An unreadable start time is taken as still running.
        if (!start.isEmpty() && start != parts.at(1))
            return false;
    }
    return true;
}

QDate today()
{
    const QString env = qEnvironmentVariable("PERSONEL_TODAY");
    if (!env.isEmpty()) {
        // An override in dd.MM.yyyy form; one that does not parse falls back to the clock.
        const QDate d = QDate::fromString(env, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid())
            return d;
    }
    return QDate::currentDate();
}

} // namespace platform::fs
