#pragma once
// Files the control writes in place of others, put in place only when
// whole. QSaveFile::commit() alone reports success after a failed buffered
// write, so the file is written unbuffered, every write checked, and the
// bytes synced before the rename.
#include <QByteArray>
#include <QSaveFile>

namespace zandrel {

// Opens the file for writing without a buffer of its own.
bool openWhole(QSaveFile &file);
// Writes every byte; false at the first failure.
bool writeAll(QSaveFile &file, const QByteArray &bytes);
// Syncs the bytes and puts the file in place; false when either fails, and
// the old file stays as it was.
bool commitWhole(QSaveFile &file);

} // namespace zandrel
