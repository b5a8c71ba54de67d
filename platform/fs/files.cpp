#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::fs {

namespace {
QString g_programDir;
QString g_executableDir;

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

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting(); // the temporary file goes with the object
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    // A short write says nothing; the next one gives the reason.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    if (::fsync(file.handle()) != 0) {
        const int e = errno;
        if (error)
            *error = QString::fromLocal8Bit(strerror(e));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool syncFolder(const QString &folder)
{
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
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/personel"));
}

QString findExisting(const QString &path)
{
    const QString p = clean(path);
    if (p.isEmpty())
        return QString();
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
            return QString();
        }
    }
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
        result = result.isEmpty() || result.endsWith('/') ? result + found : result + '/' + found;
    }
    return result;
}

QString resolve(const QString &path)
{
    const QString found = findExisting(path);
    return found.isEmpty() ? toPosix(path) : found;
}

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
    return start.isEmpty() ? QString::number(pid) : QString::number(pid) + QLatin1Char('.') + start;
}

bool processRunning(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    bool ok = false;
    const qint64 pid = parts.at(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || parts.size() > 2)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    if (parts.size() == 2) {
        // The number may have passed to a later process.
        const QString start = startTimeOf(pid);
        if (!start.isEmpty() && start != parts.at(1))
            return false;
    }
    return true;
}

QDate today()
{
    const QString env = qEnvironmentVariable("PERSONEL_TODAY");
    if (!env.isEmpty()) {
        const QDate d = QDate::fromString(env, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid())
            return d;
    }
    return QDate::currentDate();
}

} // namespace platform::fs
