#pragma once
// Puts the two archive programs the control carries into its work folder and
// makes sure the copies there are the ones it carries.
#include <QString>

namespace zandrel {

// The user's private work folder under the temporary folder, ending with "/".
QString workFolder();
// The path of the zip (ZipProgram) or unzip (UnzipProgram) program in it.
QString programPath(int id);

// Writes the programs when they are missing, rewrites them when their length
// or content differs from the carried bytes, and checks them by CRC-16.
// Throws RaisedError 50030 (work folder unusable), 50084 (still wrong after a
// rewrite) or 50085 (a CRC computation has failed in this thread).
void DeployArchivePrograms();

// Writes a carried program to path; reports its own failures and answers 0.
int ExtractRes(int id, const QString &path, qint64 expectedLength);
// CRC-16 of a whole file; 0 for an empty path or file, and on failure (which
// also sets this thread's CRC failure flag).
int Crc16OfFile(const QString &path);
bool crcFailureFlag();

// Empties and removes the work folder; never follows a symbolic link.
void removeWorkFolder();

} // namespace zandrel
