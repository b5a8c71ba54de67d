#pragma once
// Profile files with the Windows profile-function semantics: sections and
// keys match without regard to letter case, values come back trimmed, a
// file is made by its first write, and every other line keeps its place.
// Files are written in UTF-8; a line that is not valid UTF-8 is read as
// Windows-1254 (lines written by the Windows program), each line on its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace platform::ini {

// The value of a key, trimmed (a pair of enclosing quotes removed as the
// profile functions do); nothing when the file, section or key is missing.
std::optional<QString> readValue(const QString &file, const QString &section, const QString &key);

// Writes the key (made with its section when missing; a new key goes after
// the last key of its section, a new section at the end of the file).
// The file is written whole (platform::fs::writeWhole): false when it could
// not be (a missing folder, a full disk), with the reason in `error`, and
// the file stays as it was; `diskFull`, when given, tells a full disk. A
// section, key or value holding a line break or NUL is refused: it throws
// platform::Error (ErrInvalidCall) and nothing is written.
bool writeValue(const QString &file, const QString &section, const QString &key, const QString &value,
                QString *error = nullptr, bool *diskFull = nullptr);
// The same for several keys of one section, in one write of the file:
// every key or none.
bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 QString *error = nullptr, bool *diskFull = nullptr);

// The keys of a section in file order (first section of that name).
QStringList keys(const QString &file, const QString &section);

// The file's lines as text, in the encoding rules above; empty when missing.
QStringList readLines(const QString &file);

// A line as the reader above sees it: the name of the section it opens
// (trimmed, without the brackets), or nothing when it opens none.
std::optional<QString> sectionName(const QString &line);
// The text after a key's "=" as readValue gives it back: trimmed, a pair of
// enclosing quotes removed.
QString valueText(const QString &afterEquals);

// Each line UTF-8 when it is valid UTF-8, else Windows-1254.
QString decode(const QByteArray &bytes);
QString fromWindows1254(const QByteArray &bytes);
QByteArray toWindows1254(const QString &text); // unknown letters become '?'

} // namespace platform::ini
