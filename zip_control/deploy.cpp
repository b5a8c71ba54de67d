/*
 * Writes the zip and unzip programs carried in the binary into a private per-user work folder and
 * checks the copies. DeployArchivePrograms creates or tightens the folder, writes both programs
 * when either is missing, then compares lengths and bytes; any mismatch removes both, rewrites
 * both and checks them again by CRC-16 and bytes. The CRC failure flag and running CRC are per
 * thread and outlive each call; nothing here clears the flag.
 */
#include "deploy.h"

#include "crc16.h"
#include "embedded_programs.h"
#include "errors.h"
#include "paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {

namespace {

thread_local bool crcFailed = false;
thread_local std::uint16_t runningCrc = 0;

// Files are read 32 KiB at a time for the CRC.
constexpr qint64 CrcChunk = 32768;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link at the path does not count as a plain file and leads to a
// rewrite.
bool isPlainFile(const QString &path)
{
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Owner-only read, write and execute.
void makeProgramFile(const QString &path)
{
    ::chmod(encoded(path).constData(), 0700);
}

// The folder must be a real folder of this user that no one else may enter.
bool ensurePrivateFolder(const QString &folder)
{
    // A trailing slash is dropped so lstat and mkdir see the folder itself. A missing folder gets
    // its parent path created first, then is made with mode 0700.
    const QString path = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    const QByteArray name = encoded(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        const QString parent = path.left(path.lastIndexOf(QLatin1Char('/')));
        if (!parent.isEmpty() && !QFileInfo(parent).isDir() && !CreateFolderPath(parent))
            return false;
        if (::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &st) != 0)
            return false;
    }
    // The path must be a real directory, not a link, owned by the effective user. Group and other
    // bits are removed, and the folder is refused when that fails.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return false;
    return true;
}

// Byte-for-byte comparison with the carried program; a size mismatch or an open failure answers
// false before reading.
bool sameAsCarried(const QString &path, int id)
{
    const EmbeddedProgram &program = embeddedProgram(id);
    QFile f(path);
    if (f.size() != qint64(program.length) || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = f.readAll();
    return content.size() == qint64(program.length)
           && std::memcmp(content.constData(), program.data, program.length) == 0;
}

// Uses stat, which follows links; a missing file throws RaisedError 53.
qint64 programLength(const QString &path)
{
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        throw RaisedError{53, QStringLiteral("File not found")};
    return st.st_size;
}

void writeBoth(const QString &zip, const QString &unzip)
{
    // ExtractRes answers 0 either way, so a failed write shows up only in the later length, CRC
    // and byte checks.
    ExtractRes(ZipProgram, zip, qint64(embeddedProgram(ZipProgram).length));
    makeProgramFile(zip);
    ExtractRes(UnzipProgram, unzip, qint64(embeddedProgram(UnzipProgram).length));
    makeProgramFile(unzip);
}

QString initialiseText()
{
    return QStringLiteral("Unable to initialize the Quandle OCX control , please , contact the developer at \r\n")
           + QLatin1String(ContactAddress);
}

} // namespace

QString workFolder()
{
    // Example: with a temporary folder of /tmp/ and effective uid 1000 this gives
    // /tmp/dovzip34-1000/; no slash is inserted between the temporary folder and the prefix.
    return GetTempFolderPath() + QStringLiteral("dovzip34-") + QString::number(::geteuid()) + QLatin1Char('/');
}

QString programPath(int id)
{
    return workFolder() + (id == ZipProgram ? QStringLiteral("~zip") : QStringLiteral("~unzip"));
}

void DeployArchivePrograms()
{
    const QString folder = workFolder();
    const QString zip = programPath(ZipProgram);
    const QString unzip = programPath(UnzipProgram);
    if (!ensurePrivateFolder(folder))
        throw RaisedError{50030, QStringLiteral("Unable to initialize, please , contact the developer")};

    // If either program is not a plain file, both are written.
    if (!isPlainFile(unzip) || !isPlainFile(zip))
        writeBoth(zip, unzip);

    // A program that vanished after the write makes programLength throw 53. The lengths are
    // compared first, so sameAsCarried reads the files only when both sizes agree.
    const bool lengthsRight = programLength(zip) == qint64(embeddedProgram(ZipProgram).length)
                              && programLength(unzip) == qint64(embeddedProgram(UnzipProgram).length);
    if (!lengthsRight || !sameAsCarried(zip, ZipProgram) || !sameAsCarried(unzip, UnzipProgram)) {
        // The CRCs of the files as found; a file that cannot be read sets the failure flag.
        Crc16OfFile(zip);
        Crc16OfFile(unzip);
        // Each old plain file is made owner-writable, then removed; a link in its place is left to
        // ExtractRes, whose rename replaces the link itself.
        for (const QString &path : {zip, unzip}) {
            if (isPlainFile(path)) {
                makeProgramFile(path);
                QFile::remove(path);
            }
        }
        writeBoth(zip, unzip);
        // After the rewrite, both CRCs must equal the carried values and the bytes must match
        // again, or 50084 is raised.
        if (Crc16OfFile(zip) != embeddedProgram(ZipProgram).crc
            || Crc16OfFile(unzip) != embeddedProgram(UnzipProgram).crc
            || !sameAsCarried(zip, ZipProgram) || !sameAsCarried(unzip, UnzipProgram))
            throw RaisedError{50084, initialiseText()};
    }
    // Checked last, so a failed read in the first CRC pass, or in any earlier call on this thread,
    // raises 50085 even when the rewrite succeeded.
    if (crcFailed)
        throw RaisedError{50085, initialiseText()};
}

int ExtractRes(int id, const QString &path, qint64 expectedLength)
{
    TraceLine(QStringLiteral("ExtractRes Function"), true);
    const EmbeddedProgram &program = embeddedProgram(id);
    // Never writes past the carried bytes; a smaller expected length cuts the file short.
    const qint64 length = qMin(qint64(program.length), expectedLength);
    // Written to a new file that then replaces the old one whole, so an old
    // longer file or a link in its place is never written through.
    const QByteArray target = encoded(path);
    // The .part name is removed first so O_EXCL can create it afresh, and O_NOFOLLOW refuses a
    // link at that name.
    const QByteArray part = target + ".part";
    ::unlink(part.constData());
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    bool ok = fd >= 0;
    // Repeats because a write may take fewer bytes than asked; a result of zero or an error stops
    // the loop with ok false.
    for (qint64 done = 0; ok && done < length;) {
        const ssize_t n = ::write(fd, program.data + done, size_t(length - done));
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    // On any failure the part file is removed and errno is traced. The answer is 0 in both cases,
    // so a caller learns of a failure only by checking the file.
    if (!ok || ::rename(part.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(part.constData());
        TraceLine(QString::number(error) + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(error)), true);
        return 0;
    }
    TraceLine(QStringLiteral("File writing :  ") + path, true);
    return 0;
}

int Crc16OfFile(const QString &path)
{
    // runningCrc is reset on every call, the failure flag never.
    runningCrc = 0;
    if (path.isEmpty())
        return 0;
    QFile f(path);
    if (!f.exists()) {
        crcFailed = true;
        return 0;
    }
    // An empty file answers 0 without setting the flag, the same value a failed read answers.
    if (f.size() == 0)
        return 0;
    if (!f.open(QIODevice::ReadOnly)) {
        crcFailed = true;
        return 0;
    }
    qint64 left = f.size();
    while (left > 0) {
        const QByteArray chunk = f.read(qMin(left, CrcChunk));
        // A read that ends before the expected size marks a failure.
        if (chunk.isEmpty()) {
            crcFailed = true;
            return 0;
        }
        runningCrc = crc16Update(runningCrc, reinterpret_cast<const unsigned char *>(chunk.constData()),
                                 std::size_t(chunk.size()));
        left -= chunk.size();
    }
    return runningCrc;
}

bool crcFailureFlag()
{
    return crcFailed;
}

void removeWorkFolder()
{
    QString folder = workFolder();
    folder.chop(1);
    const QByteArray name = encoded(folder);
    struct stat st {};
    // A path that is not a directory owned by this user is left alone. Only entries that are not
    // directories are unlinked, so a folder left inside makes rmdir fail and the work folder
    // stays.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (DIR *dir = ::opendir(name.constData())) {
        while (dirent *entry = ::readdir(dir)) {
            const QByteArray child = name + '/' + entry->d_name;
            struct stat cs {};
            if (::lstat(child.constData(), &cs) == 0 && !S_ISDIR(cs.st_mode))
                ::unlink(child.constData()); // a link is removed itself, never followed
        }
        ::closedir(dir);
    }
    ::rmdir(name.constData());
}

} // namespace zandrel
