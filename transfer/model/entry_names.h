#pragma once
// The rules for the names of archive entries that the backup and the
// restore share: the backup names a file whose name a restore would refuse
// before it writes anything.
#include <QRegularExpression>
#include <QString>

namespace transfer {

// "/" and "\", the separators of an entry's levels.
const QRegularExpression &entrySeparators();

// True when an entry name stays inside the folder it is extracted into: not
// absolute (no leading "/" or "\", no drive) and no ".." level.
bool isSafeEntryName(const QString &name);

// True when an entry name is spelled as the program spells its own files:
// Latin letters (Turkish ones included), digits, blanks and signs of the
// ASCII set, no level ending in "." or a blank. A letter of another script,
// a full-width or other compatibility form, a combining mark, a zero-width
// or control character is not plain.
bool isPlainEntryName(const QString &name);

// What makes a name not plain, as the clerk is told it: "(başka alfabeden,
// ...)".
QString unplainNameHint();

} // namespace transfer
