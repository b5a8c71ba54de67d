/*
 * Names the program's fixed folders: the staging folder under the program folder, and the list of
 * every folder holding the program's own files, from the program, data, swap and machine folders.
 */
#include "core/model/program_folders.h"

#include "core/model/database.h"
#include "core/model/file_swap.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFileInfo>

namespace core {

namespace fs = platform::fs;

QString stagingFolder(const QString &appDir) { return fs::resolve(fs::join(appDir, QStringLiteral("tmpydk"))); }

QStringList programFolders()
{
    const QString app = appDirPath();
    QStringList folders{app,
                        fs::join(app, QStringLiteral("Fotolar")),
                        dataFolder(),
                        stagingFolder(app),
                        swapFolder(app),
                        fs::machineDir(),
                        fs::join(fs::machineDir(), QStringLiteral("Bosluk"))};
    // Each real subfolder of the data folder is an institution folder; symbolic links, "." and
    // ".." are skipped.
    for (const QFileInfo &kurum : QDir(dataFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        folders << kurum.filePath();
    return folders;
}

} // namespace core
