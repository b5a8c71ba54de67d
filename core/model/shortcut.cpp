/*
 * Maps a few folder names, compared without regard to case, onto Qt's writable standard locations,
 * and writes an XDG desktop entry that starts a program. MakeDesktopShortcut makes the link's
 * folder, builds the entry text with the target quoted for its Exec key, writes the file whole,
 * then adds the owner's execute bit.
 */
#include "core/model/shortcut.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {

QString SpecialFolderPath(const QString &name)
{
    // Lowercasing first lets "Desktop", "DESKTOP" and "desktop" all pick the same location.
    const QString n = name.toLower();
    QStandardPaths::StandardLocation loc;
    if (n == QLatin1String("desktop") || n == QLatin1String("alluserdesktop") || n == QLatin1String("allusersdesktop"))
        loc = QStandardPaths::DesktopLocation;
    else if (n == QLatin1String("mydocuments") || n == QLatin1String("personal"))
        loc = QStandardPaths::DocumentsLocation;
    else if (n == QLatin1String("appdata"))
        loc = QStandardPaths::GenericDataLocation;
    else if (n == QLatin1String("templates"))
        loc = QStandardPaths::TemplatesLocation;
    else if (n == QLatin1String("fonts"))
        loc = QStandardPaths::FontsLocation;
    else if (n == QLatin1String("programs") || n == QLatin1String("startmenu"))
        loc = QStandardPaths::ApplicationsLocation;
    else
        return QString();
    return QStandardPaths::writableLocation(loc);
}

QString DesktopPath() { return SpecialFolderPath(QStringLiteral("Desktop")); }

static QString quoteExec(const QString &path)
{
    // Backslashes are escaped first, so the backslashes added before quote, backquote and dollar
    // are not doubled again. For example, a"b$ becomes a\"b\$ and is returned as "a\"b\$".
    QString p = path;
    p.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\"")).replace('`', QLatin1String("\\`"))
        .replace('$', QLatin1String("\\$"));
    return '"' + p + '"';
}

void MakeDesktopShortcut(const QString &linkPath, const QString &targetPath, const QString &, const QString &description)
{
    // The link's folder is made first, so a link in a folder that does not exist yet can still be
    // written.
    platform::fs::makePath(QFileInfo(linkPath).absolutePath());
    // Name is the link's file name without its last suffix: "Bordro.desktop" gives Name=Bordro.
    // Path is the target's own folder.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3\n"
                                         "Path=%4\n"
                                         "Terminal=false\n")
                              .arg(QFileInfo(linkPath).completeBaseName(), description, quoteExec(targetPath),
                                   QFileInfo(targetPath).absolutePath());
    // Whole or not at all: an old entry stays as it was when this one
    // cannot be written.
    QString error;
    bool diskFull = false;
    // A full disk throws ErrDiskFull, and any other write failure throws ErrPathFileAccess, each
    // with the writer's message.
    if (!platform::fs::writeWhole(linkPath, entry.toUtf8(), &error, -1, &diskFull))
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess, error);
    // The execute bit is added to the permissions the file already has, so the others are kept.
    QFile::setPermissions(linkPath, QFile::permissions(linkPath) | QFileDevice::ExeOwner);
}

} // namespace core
