#pragma once
// The folders the program keeps its own files in, each named in one place.
#include <QString>
#include <QStringList>

namespace core {

// AppDir/tmpydk: the staging folder of the backups and restores.
QString stagingFolder(const QString &appDir);

// The program's own folders, where a whole write may leave a temporary: the
// program folder, its photo, data, restore and swap folders, every
// institution folder, the machine folder and its margin folder.
QStringList programFolders();

} // namespace core
