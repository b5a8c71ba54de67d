#pragma once
// The shared connection to a database of the sibling bookkeeping program.
// Its files are read through platform/db's sibling opener; the program's
// own databases are not reached this way.
#include "platform/db/sibling_file.h"

#include <QString>
#include <memory>

namespace core {

using platform::db::SiblingFile;
using platform::db::SiblingRow;

// The one shared connection: opened by MdbDb_ac, closed by its users.
// Empty while closed.
std::unique_ptr<SiblingFile> &AdoBaglanti();
void closeAdoBaglanti() noexcept;

// Opens the file into AdoBaglanti and returns it. A missing file fails with
// ErrFileNotFound and leaves AdoBaglanti as it was; a file that cannot be
// read fails with the reader's error and leaves AdoBaglanti closed.
SiblingFile &openSiblingDb(const QString &path);

} // namespace core
