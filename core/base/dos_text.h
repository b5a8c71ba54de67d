#pragma once
// Turkish letters of the DOS export files (code page 857).
#include <QByteArray>
#include <QString>

namespace core {

// One character for each byte of the line: the twelve Turkish letters of
// code page 857 become their letters; every other byte is read as the
// Windows code page (Windows-1254) reads it, as the lines always were.
QString DosToTurkce(const QByteArray &line);

} // namespace core
