#pragma once
// File, folder and system routines of the control, with the path rules it
// uses everywhere: both "/" and "\" separate levels; a path is absolute when
// it begins with "/", the drive root is "/", and a network path begins with
// "//" (or "\\"). Existing files and folders are found without regard to
// letter case. A network path reaches the file system through the network
// file system mounted for its share, if any.
#include <QList>
#include <QString>

namespace zandrel {

// Entry kinds a search admits (a mask of these).
enum EntryAttribute { AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrFolder = 16, AttrArchive = 32 };
constexpr int MaskFiles = 39;   // files of every kind, no folders
constexpr int MaskFolders = 23; // folders and files of every kind

QString normalizePath(const QString &path); // "\" becomes "/"
bool isNetworkPath(const QString &path);    // begins with "//" once normalised
bool isAbsolutePath(const QString &path);
bool isRootPath(const QString &path);

// The on-disk form of a path: levels that exist are matched without regard
// to case, the rest is kept as given; a network path is mapped onto the mount
// point of its share (empty when the share is not mounted).
QString diskPath(const QString &path);

// Existence test: the name of the first entry that matches the path (its last
// level may hold * and ?) and whose kind the mask admits; "." for the root when
// nothing else is found; empty when nothing is found.
QString TQDir(const QString &path, int mask);
// Creates the missing levels of a folder path; true when it exists afterwards.
bool CreateFolderPath(const QString &path);
// The system temporary folder, always ending with "/".
QString GetTempFolderPath();
// 0 when the file exists and opens, else a Windows-style code: 2 file not
// found, 3 path not found, 5 access denied.
int FileOpenErrorCode(const QString &path);
// Windows drive-type code of the file system that holds the path: 1 no such
// root, 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk, 0 unknown.
int DriveTypeOfRoot(const QString &path);
// Writes a trace line to standard error when flag is set and the environment
// variable ZANDREL_TRACE asks for traces.
void TraceLine(const QString &text, bool flag);

struct MountEntry {
    QString source;
    QString target;
    QString type;
};
// The mounted file systems; ok false when the table cannot be read.
QList<MountEntry> mountTable(bool *ok = nullptr);
bool isNetworkFileSystem(const QString &type);
// Reads the mount table from another file (tests); empty restores the default.
void setMountTablePath(const QString &path);

} // namespace zandrel
