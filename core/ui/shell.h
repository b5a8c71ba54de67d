#pragma once
#include <QString>

namespace core {

// Opens a file or web address with the desktop's opener. A missing file
// opens nothing; a failure of the opener itself is reported in the error box.
void ShellOpen(const QString &fileOrAddress);

} // namespace core
