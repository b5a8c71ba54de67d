#pragma once
// The room on a disk as the clerk is told it (the backup, the restore, the
// compaction).
#include <QString>

#include <functional>

namespace core {

// The bytes an ordinary user may still write in the file system of `folder`
// (its own count of usable blocks); -1 when that cannot be told.
qint64 freeSpace(const QString &folder);
// Test seam: answers freeSpace() in place of the file system. Empty: the
// file system answers.
void setFreeSpaceHook(std::function<qint64(const QString &folder)> hook);

// A count of bytes as the user reads it ("512 KB", "3,5 MB", "1,00 GB").
QString sizeText(quint64 bytes);

// That the disk of `folder` is full, where, its free space and, when
// known (above 0), what the work needs.
QString diskFullReason(const QString &folder, quint64 needed = 0);

} // namespace core
