#pragma once
// The command lines of the archive runs: the text as the control writes it,
// and the same words as the argument vector the program is started with.
// The password is always exactly one argument and never reaches a shell.
#include <QString>
#include <QStringList>

#include <functional>

namespace zandrel {

struct CommandLine {
    QString text;
    QStringList argv;
};

// Splits options or names into words at blanks; double quotes group words.
QStringList splitWords(const QString &text);

struct ZipCommand {
    QString program;
    bool usePassword = false; // a password is set (it may be empty once trimmed)
    QString password;
    QString options;
    QString archive;
    bool quoteArchive = true;    // false for a network staging file
    QString names;               // the names as given, written unquoted
    bool listLine = false;       // names is one name from a list file, written quoted
    bool exclude = false;        // ExtendedOptions "-x"
    QString excludeValue;
    // Expands a name word of the plain form into the names it matches (the
    // zip program leaves wildcards to a shell, and no shell is used).
    std::function<QStringList(const QString &)> expandName;
};
CommandLine zipCommandLine(const ZipCommand &c);

// The password stands in place when none is set.
inline constexpr char PlaceholderPassword[] = "~!?+=;<>";

CommandLine unzipCommandLine(const QString &program, const QString &password, const QString &options,
                             const QString &archive, const QString &entries);

} // namespace zandrel
