#pragma once
// The one way the program reads and writes its settings files.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace core {

// action "OKU" reads, "YAZ" writes (any letter case). Reading gives the
// value (at most 254 characters) or the empty text; writing gives the empty
// text. A missing action, section or key gives "Tip Hatası",
// "Secname Hatası" or "Keyname Hatası". A write into a missing folder
// writes and says nothing. A file that cannot be written otherwise throws
// platform::Error naming the reason, the file left as it was: ErrDiskFull
// on a full disk, else ErrPathFileAccess; so does a write whose section,
// key or value holds a line break or NUL.
QString IniOkuYaz(const QString &action, const QString &file, const QString &section, const QString &key,
                  const QString &value = QString());

// "OKU" of several keys, of one section or several, in one reading of the
// file: each value as IniOkuYaz reads it, in the order asked.
QStringList IniOku(const QString &file, const QList<std::pair<QString, QString>> &keys);

// "YAZ" of several keys of one section in one write of the file: all of
// them are stored or none, and the keys `removed` taken out of the section
// in that same write. The same failures as IniOkuYaz.
void IniYaz(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
            const QStringList &removed = {});

// The clerk's words for a settings file that could not be written (its
// old content kept) and the reason.
QString iniWriteFailure(const QString &file, const QString &reason);

// AppDir + "/Kurum.ini".
QString KurumIniPath();

} // namespace core
