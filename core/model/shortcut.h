#pragma once
// Special folders and the desktop shortcut (an XDG desktop entry).
#include <QString>

namespace core {

// "Desktop", "MyDocuments"/"Personal", "AppData", "Templates", "Fonts",
// "Programs"/"StartMenu"; the empty text for a name it does not know.
QString SpecialFolderPath(const QString &name);
QString DesktopPath();

// Writes a desktop entry at `linkPath` that starts `targetPath`. A global
// hot key has no portable form, so `hotKey` is not stored.
void MakeDesktopShortcut(const QString &linkPath, const QString &targetPath, const QString &hotKey,
                         const QString &description);

} // namespace core
