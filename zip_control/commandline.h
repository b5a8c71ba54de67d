#pragma once
// The command lines of the archive runs: the text as the control writes it,
// and the argument vector the program is started with. The password is never
// in the argument vector, which every user of the machine can read: it goes
// to the program in its option variable (ZIPOPT for zip, UNZIP for unzip),
// which Info-ZIP reads before its arguments and which only the owner of the
// process can read. Nothing reaches a shell.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zandrel {

// An environment variable set for the program alone.
struct OptionVariable {
    QString name; // empty: none
    QString value;
};

struct CommandLine {
    QString text;
    QStringList argv;
    OptionVariable options;
    // The password cannot be written in an option variable: the run is refused.
    bool passwordRefused = false;
};

// The password option as Info-ZIP reads it from an option variable: "-P" and
// the password as one word, in double quotes when it holds blanks. The
// programs undo a backslash escape in a quoted word unreliably, so a password
// that would need one (blanks together with a double quote or a backslash, or
// a leading double quote) has no option form.
std::optional<QString> passwordOption(const QString &password);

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
