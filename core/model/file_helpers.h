#pragma once
// File, folder and shell helpers shared by the whole program.
#include <QString>

#include <functional>

class QFileInfo;

namespace core {

// The existing path (in its existing spelling), or the empty text.
QString ShortPath(const QString &path);
// The computer's name, "????" when the system gives none.
QString ComputerName();
// Removes everything inside the folder, keeping the folder. Symbolic links
// are removed as links, never followed. Stops quietly at the first entry that
// cannot be removed. An entry of the folder itself for which `keep` is true
// stays with all it holds.
void EmptyFolder(const QString &folder, const std::function<bool(const QFileInfo &)> &keep = {});
// Without the folder flag: an ordinary file that can be opened for reading,
// or any other existing path. With it: any existing file or folder.
bool PathExists(const QString &path);
bool PathExists(const QString &path, bool folderFlag);
// Creates every missing folder of the path; always true.
bool MakePath(const QString &folder);

// At start: removes the temporaries that whole writes cut short left in
// the program's own folders (programFolders), never one another running
// copy is writing. The number removed.
int removeOwnAbandonedTemporaries();

} // namespace core
