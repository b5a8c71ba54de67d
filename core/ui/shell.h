#pragma once
#include <QString>

namespace core {

// Opens a file or web address with the desktop's opener. A missing file
// opens nothing, and so does one the opener does not take (a machine
// without one); neither is reported.
void ShellOpen(const QString &fileOrAddress);

} // namespace core
