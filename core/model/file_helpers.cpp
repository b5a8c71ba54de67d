/*
 * Path and folder helpers on top of platform::fs: existence checks, making and emptying folders,
 * the host name, and clearing abandoned temporaries in the program's folders. Most work runs
 * inside TrapSilently, and each result is the value set before that call unless the work reaches
 * the line that changes it.
 */
#include "core/model/file_helpers.h"

#include "core/base/traps.h"
#include "core/model/program_folders.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fs = platform::fs;

namespace core {

QString ShortPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return fs::findExisting(path);
}

QString ComputerName()
{
    QString name;
    TrapSilently([&] {
        name = fs::hostName().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("????");
    });
    return name;
}

// Recurses without `keep`, so `keep` spares only entries directly inside the top folder. It
// returns false at the first entry that cannot be removed, leaving the later entries untouched.
static bool emptyLevel(const QString &folder, const std::function<bool(const QFileInfo &)> &keep = {})
{
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (keep && keep(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink()) {
            if (!QFile::remove(path))
                return false;
        } else if (entry.isDir()) {
            // Owner read, write and execute are added before descending, so the folder's entries
            // can be listed and removed; files get read and write only.
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner
                                            | QFileDevice::ExeOwner);
            if (!emptyLevel(path) || !dir.rmdir(entry.fileName()))
                return false;
        } else {
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            if (!QFile::remove(path))
                return false;
        }
    }
    return true;
}

void EmptyFolder(const QString &folder, const std::function<bool(const QFileInfo &)> &keep)
{
    if (!PathExists(folder, true))
        return;
    const QString existing = fs::findExisting(folder);
    // A path that is not a folder, or a symbolic link to one, is left alone, so a link's target is
    // never emptied.
    if (!QFileInfo(existing).isDir() || QFileInfo(existing).isSymLink())
        return;
    // The false from emptyLevel is dropped, so the caller cannot tell a partial emptying from a
    // full one.
    TrapSilently([&] { emptyLevel(existing, keep); });
}

bool PathExists(const QString &path)
{
    bool result = false;
    TrapSilently([&] {
        const QString existing = fs::findExisting(path);
        if (existing.isEmpty())
            return;
        const QFileInfo info(existing);
        if (info.isFile()) {
            QFile f(existing);
            // An existing file that cannot be opened returns here, before the ShortPath check, so
            // it never counts as present.
            if (!f.open(QIODevice::ReadOnly))
                return; // locked against reading: false, no second look
            f.close();
            result = true;
        }
        // This check decides for folders and other non-file paths; a readable file is already
        // true.
        if (!ShortPath(path).isEmpty())
            result = true;
    });
    return result;
}

bool PathExists(const QString &path, bool)
{
    return !path.isEmpty() && fs::exists(path);
}

bool MakePath(const QString &folder)
{
    TrapSilently([&] {
        const QString p = fs::toPosix(folder);
        if (!p.isEmpty())
            QDir().mkpath(fs::resolve(p));
    });
    // True whatever mkpath or the resolution did.
    return true;
}

int removeOwnAbandonedTemporaries()
{
    int removed = 0;
    // Adds up the removals over every folder programFolders lists, each resolved first.
    for (const QString &folder : programFolders())
        removed += fs::removeAbandonedTemporaries(fs::resolve(folder));
    return removed;
}

} // namespace core
