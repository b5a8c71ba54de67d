/*
 * Implements the control's path rules on the local file system and the kernel's mount table. Paths
 * are normalised to "/" separators, then diskPath maps them to real on-disk names: local levels
 * are matched case-insensitively one folder at a time, and a network path is redirected to the
 * mount point whose source equals its //server/share prefix. TQDir builds wildcard existence tests
 * on diskPath, CreateFolderPath uses both level by level, and FileOpenErrorCode and
 * DriveTypeOfRoot turn system state into Windows-style codes. The mount table is read afresh on
 * each call, from /proc/self/mounts unless setMountTablePath chose another file.
 */
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zandrel {

namespace {

// An empty value selects the default table.
QString &mountTablePath()
{
    static QString path;
    return path;
}

// A lone "/" is kept so the root never becomes empty; "/a/b//" becomes "/a/b".
QString stripTrailing(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// Finds an entry of a folder whose name equals name without regard to case.
QString findInFolder(const QString &folder, const QString &name)
{
    // The exact name is tried first; only a miss lists the folder, and when several names differ
    // only in case the first in name order wins.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// Resolves the levels of an absolute local path that exist, without regard to case.
QString resolveLocal(const QString &path)
{
    // Levels are matched from the root down; after the first missing level lookup stops and the
    // rest is appended as given, so with /etc present "/ETC/NoSuch/x" gives "/etc/NoSuch/x". "."
    // and ".." are copied literally without ending the lookup, and an empty path yields "/".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    bool found = true;
    for (const QString &part : parts) {
        QString name = part;
        if (found && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString real = findInFolder(current.isEmpty() ? QStringLiteral("/") : current, part);
            if (real.isEmpty())
                found = false;
            else
                name = real;
        }
        current += QLatin1Char('/') + name;
    }
    return current.isEmpty() ? QStringLiteral("/") : current;
}

// Maps //server/share/rest onto the mount point of //server/share.
QString resolveNetwork(const QString &path)
{
    // The server name starts at index 2: for "//srv/share/a" serverEnd is 5 and shareEnd 11, so
    // share is "//srv/share" and "/a" is appended to its mount point. No server separator, or an
    // empty share name as in "//srv/", maps to nothing.
    const int serverEnd = path.indexOf(QLatin1Char('/'), 2);
    if (serverEnd < 0)
        return {};
    int shareEnd = path.indexOf(QLatin1Char('/'), serverEnd + 1);
    if (shareEnd < 0)
        shareEnd = path.size();
    const QString share = path.left(shareEnd);
    if (share.size() <= serverEnd + 1)
        return {};
    const QList<MountEntry> mounts = mountTable();
    // Sources are normalised and stripped of trailing slashes before a case-insensitive compare;
    // the first matching network mount wins.
    for (const MountEntry &m : mounts) {
        if (isNetworkFileSystem(m.type)
            && stripTrailing(normalizePath(m.source)).compare(share, Qt::CaseInsensitive) == 0)
            return resolveLocal(m.target + path.mid(shareEnd));
    }
    return {};
}

// Folders are admitted only by the folder bit. Names beginning with "." need the hidden bit and
// anything not a regular file needs the system bit; MaskFiles (1+2+4+32) admits every file and no
// folder.
bool admitted(const QFileInfo &fi, int mask)
{
    if (fi.isDir())
        return mask & AttrFolder;
    if (fi.fileName().startsWith(QLatin1Char('.')) && !(mask & AttrHidden))
        return false;
    if (!fi.isFile() && !(mask & AttrSystem))
        return false; // sockets, devices, broken links
    return true;
}

// "*" becomes ".*", "?" becomes "." and every other character is escaped, so "a.b*" matches "A.B1"
// but not "aXb"; the pattern is anchored to the whole name.
QRegularExpression wildcard(const QString &pattern)
{
    QString rx;
    for (QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

QString decodeMountField(const QByteArray &field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        // The mount table writes characters such as space as a backslash and three octal digits
        // ("\040"); the bound requires all three digits, and a backslash without valid octal
        // digits is copied as is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

} // namespace

QString normalizePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool isNetworkPath(const QString &path)
{
    return normalizePath(path).startsWith(QLatin1String("//"));
}

bool isAbsolutePath(const QString &path)
{
    return normalizePath(path).startsWith(QLatin1Char('/'));
}

bool isRootPath(const QString &path)
{
    return normalizePath(path) == QLatin1String("/");
}

QString diskPath(const QString &path)
{
    const QString p = normalizePath(path);
    if (p.startsWith(QLatin1String("//")))
        return resolveNetwork(p);
    if (!p.startsWith(QLatin1Char('/')))
        return {};
    return resolveLocal(p);
}

QString TQDir(const QString &path, int mask)
{
    QString p = normalizePath(path);
    if (!p.startsWith(QLatin1Char('/')))
        return {}; // relative paths and bare names are never found
    // Stripping has turned a path of only slashes such as "//" into "/", so it is refused below
    // rather than read as the root.
    const bool network = p.startsWith(QLatin1String("//"));
    p = stripTrailing(p);
    if (network && !p.startsWith(QLatin1String("//")))
        return {};
    if (network && mask <= MaskFolders && mask != -1)
        p += QLatin1Char('/'); // a network folder is present when it holds an entry
    // Mask -1 becomes 0, which admits only visible regular files; a trailing slash leaves the
    // pattern empty, so "*" searches inside the folder.
    const int m = mask == -1 ? 0 : mask;

    QString folder;
    QString pattern;
    if (p == QLatin1String("/")) {
        folder = p;
    } else {
        const int slash = p.lastIndexOf(QLatin1Char('/'));
        folder = slash == 0 ? QStringLiteral("/") : p.left(slash);
        pattern = p.mid(slash + 1);
    }
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");

    const QString real = diskPath(folder);
    if (!real.isEmpty() && QFileInfo(real).isDir()) {
        const QRegularExpression rx = wildcard(pattern);
        // Entries are tried in case-insensitive name order, so with several matches the first in
        // that order is returned.
        const QFileInfoList entries = QDir(real).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : entries) {
            if (rx.match(fi.fileName()).hasMatch() && admitted(fi, m))
                return fi.fileName();
        }
        if (p.endsWith(QLatin1Char('/')) && (m & AttrFolder))
            return QStringLiteral("."); // an empty folder searched inside
    }
    // The root is reported present as "." even when it holds nothing the mask admits.
    if (p == QLatin1String("/"))
        return QStringLiteral(".");
    return {};
}

bool CreateFolderPath(const QString &path)
{
    const QString p = normalizePath(path);
    if (!p.startsWith(QLatin1Char('/')) || stripTrailing(p) == QLatin1String("/"))
        return false; // relative paths are never created in the current folder
    // The server and share levels of a network path are never created, so work starts after
    // "//server/share/" and a path with nothing below the share fails.
    int start = 1;
    if (p.startsWith(QLatin1String("//"))) {
        const int serverEnd = p.indexOf(QLatin1Char('/'), 2);
        const int shareEnd = serverEnd < 0 ? -1 : p.indexOf(QLatin1Char('/'), serverEnd + 1);
        if (serverEnd < 0 || shareEnd < 0)
            return false;
        start = shareEnd + 1;
    }
    // A level TQDir already finds is left alone; otherwise it is made under its on-disk name,
    // which fails under an unmounted share because diskPath is empty. The mode is further limited
    // by the process umask.
    const auto createLevel = [](const QString &level) {
        if (!TQDir(level, MaskFolders).isEmpty())
            return true;
        const QString real = diskPath(level);
        return !real.isEmpty() && ::mkdir(QFile::encodeName(real).constData(), 0777) == 0;
    };
    // Each prefix ending before a "/" is made in turn: "/a/b/c" creates "/a", "/a/b", then
    // "/a/b/c". Empty levels from "//" are skipped by the slash > pos test, and a trailing "/"
    // ends the loop.
    int pos = start;
    while (true) {
        const int slash = p.indexOf(QLatin1Char('/'), pos);
        if (slash < 0) {
            if (!createLevel(p))
                return false;
            break;
        }
        if (slash > pos && !createLevel(p.left(slash)))
            return false;
        pos = slash + 1;
        if (pos >= p.size())
            break;
    }
    // Success is judged by a fresh existence test, not by the mkdir results.
    return !TQDir(p, MaskFolders).isEmpty();
}

QString GetTempFolderPath()
{
    // As the system gives it, even when it does not exist (nothing is made elsewhere then).
    QString t = qEnvironmentVariable("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; cleanPath drops doubled and trailing slashes
    // before one "/" is added back.
    if (t.isEmpty())
        t = QStringLiteral("/tmp");
    t = QDir::cleanPath(t);
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

int FileOpenErrorCode(const QString &path)
{
    const QString real = diskPath(path);
    // An unmounted share gives path not found (3); a relative path, which diskPath never maps,
    // gives file not found (2).
    if (real.isEmpty())
        return isNetworkPath(path) ? 3 : 2;
    const QByteArray name = QFile::encodeName(real);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return 5;
    // The file is opened read-only and closed at once, so 0 means readable, not writable.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    switch (errno) {
    case ENOENT: {
        // A missing file in an existing folder is 2; when the folder is missing too it is 3. qMax
        // keeps "/" as the parent of "/x".
        const QString parent = real.left(qMax(1, real.lastIndexOf(QLatin1Char('/'))));
        return QFileInfo(parent).isDir() ? 2 : 3;
    }
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    default:
        return 31;
    }
}

int DriveTypeOfRoot(const QString &path)
{
    const QString p = normalizePath(path);
    if (!p.startsWith(QLatin1Char('/')) || p.startsWith(QLatin1String("//")))
        return 1;
    bool ok = false;
    const QList<MountEntry> mounts = mountTable(&ok);
    if (!ok)
        return 0;
    const QString real = resolveLocal(p);
    const MountEntry *best = nullptr;
    // The mount with the longest containing target wins, so "/home/u" takes "/home" over "/"; ">="
    // lets a later entry mounted on the same folder replace an earlier one.
    for (const MountEntry &m : mounts) {
        const QString t = stripTrailing(m.target);
        const bool under = t == QLatin1String("/") || real == t || real.startsWith(t + QLatin1Char('/'));
        if (under && (!best || t.size() >= stripTrailing(best->target).size()))
            best = &m;
    }
    if (!best)
        return 0;
    if (isNetworkFileSystem(best->type))
        return 4;
    if (best->type == QLatin1String("tmpfs") || best->type == QLatin1String("ramfs"))
        return 6;
    if (best->type == QLatin1String("iso9660") || best->type == QLatin1String("udf"))
        return 5;
    return 3;
}

void TraceLine(const QString &text, bool flag)
{
    // Any non-empty ZANDREL_TRACE value enables tracing.
    if (!flag || qEnvironmentVariableIsEmpty("ZANDREL_TRACE"))
        return;
    const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

QList<MountEntry> mountTable(bool *ok)
{
    QFile f(mountTablePath().isEmpty() ? QStringLiteral("/proc/self/mounts") : mountTablePath());
    QList<MountEntry> out;
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return out;
    }
    // simplified() collapses whitespace so fields split on single spaces; source, target and type
    // come first, and lines with fewer fields, such as the empty last line, are skipped.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        out.append({decodeMountField(fields[0]), decodeMountField(fields[1]), QString::fromUtf8(fields[2])});
    }
    if (ok)
        *ok = true;
    return out;
}

// Types match the mount table's type field exactly, with letter case.
bool isNetworkFileSystem(const QString &type)
{
    static const QStringList types{
        QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("nfs"),
        QStringLiteral("nfs4"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.glusterfs"),
        QStringLiteral("davfs"), QStringLiteral("fuse.davfs2")};
    return types.contains(type);
}

void setMountTablePath(const QString &path)
{
    mountTablePath() = path;
}

} // namespace zandrel
