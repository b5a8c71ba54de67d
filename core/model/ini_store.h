#pragma once
// The one way the program reads and writes its settings files.
#include <QString>

namespace core {

// action "OKU" reads, "YAZ" writes (any letter case). Reading gives the
// value (at most 254 characters) or the empty text; writing gives the empty
// text. A missing action, section or key gives "Tip Hatası",
// "Secname Hatası" or "Keyname Hatası". A file that cannot be read or
// written throws platform::Error, and so does a write whose section, key or
// value holds a line break or NUL (nothing is written then).
QString IniOkuYaz(const QString &action, const QString &file, const QString &section, const QString &key,
                  const QString &value = QString());

// AppDir + "/Kurum.ini".
QString KurumIniPath();

} // namespace core
