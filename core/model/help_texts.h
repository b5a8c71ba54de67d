#pragma once
// The help text of each screen: one file per help key in the program folder,
// AppDir/<key>.sys, holding the text as one quoted field followed by a line
// break. Read in UTF-8, or Windows-1254 when the file is not valid UTF-8.
#include <QByteArray>
#include <QString>

namespace core {

// AppDir/<key>.sys, where a save writes, in the spelling found on disk when
// it exists; the empty text for a key that is empty, starts with "." or holds a path separator.
QString HelpFilePath(const QString &key);

// The first field of the text as a sequential read takes it: leading blanks
// skipped; a field in double quotes runs to the closing quote (line breaks
// inside belong to it); any other field ends at the first comma or line end.
// Line breaks come back as "\n".
QString ReadField(const QString &content);

// The help text of the key: AppDir's file, else the one shipped beside the
// executable; the empty text when neither exists.
QString ReadHelpText(const QString &key);

// The field in the written form: a double quote, the text, a double quote
// and a line break.
QByteArray WrittenField(const QString &text);

// Replaces the key's help file with the text, whole. False when it cannot
// be written, with the reason in `error`; the old file stays as it was.
bool WriteHelpText(const QString &key, const QString &text, QString *error = nullptr, bool *diskFull = nullptr);

} // namespace core
