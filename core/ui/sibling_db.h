#pragma once
// The opener of the sibling bookkeeping program's files as the screens call it.
#include "core/model/sibling_db.h"

namespace core {

// Opens AdoBaglanti on the file. A missing file is named to the user and
// AdoBaglanti is left as it was; a failed open goes to the error box
// "MdbDb_ac". True when AdoBaglanti is open on the file. The files are read
// without their database password, so `noPassword` changes nothing.
bool MdbDb_ac(const QString &path, const QString &noPassword = QString());

} // namespace core
