/*
 * Builds the zip and unzip command lines in two forms: a text as the control writes it and an
 * argument vector for starting the program directly. The vector gets its words from splitWords,
 * with double quotes only grouping words there, never kept. The password never enters the vector:
 * setPassword puts it in the program's option variable, or marks the line refused when it has no
 * option form.
 */
#include "commandline.h"

#include <algorithm>

namespace zandrel {

// Example: abc gives -P abc, and a b gives -P "a b". A password with blanks together with a double
// quote or backslash, or one starting with a double quote, gives none. An empty password reaches
// the quoted form -P "".
std::optional<QString> passwordOption(const QString &password)
{
    const bool blanks = std::any_of(password.cbegin(), password.cend(), [](QChar c) { return c.isSpace(); });
    if (!password.isEmpty() && !blanks && !password.startsWith(QLatin1Char('"')))
        return QStringLiteral("-P ") + password;
    if (password.contains(QLatin1Char('"')) || password.contains(QLatin1Char('\\')))
        return std::nullopt;
    return QStringLiteral("-P \"") + password + QLatin1Char('"');
}

namespace {

void setPassword(CommandLine &line, const QString &variable, const QString &password)
{
    // A refused password leaves options empty and only sets passwordRefused, so the line then
    // carries no password at all.
    if (const std::optional<QString> option = passwordOption(password))
        line.options = {variable, *option};
    else
        line.passwordRefused = true;
}

} // namespace

// Only a space splits, not a tab; quotes toggle grouping and are dropped, and a pair of quotes
// with nothing between gives an empty word. Example: a "b c"  d gives a, b c and d, with the
// repeated space giving no empty word.
QStringList splitWords(const QString &text)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (ch == QLatin1Char(' ') && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

namespace {

// A name that begins with "-" would be read as an option.
QString asName(const QString &name)
{
    // Example: -x.zip becomes ./-x.zip.
    return name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name;
}

} // namespace

CommandLine zipCommandLine(const ZipCommand &c)
{
    CommandLine out;
    // The text carries the password when one is set; the vector never does.
    const QString optionsPiece = c.usePassword
                                     ? (QStringLiteral("-P ") + c.password + QLatin1Char(' ') + c.options).trimmed()
                                     : c.options;
    const QString archivePiece = c.quoteArchive ? QLatin1Char('"') + c.archive + QLatin1Char('"') : c.archive;
    const QString namesPiece = c.listLine ? QLatin1Char('"') + c.names + QLatin1Char('"') : c.names;
    out.text = c.program + QLatin1Char(' ') + optionsPiece + QLatin1Char(' ') + archivePiece + QLatin1Char(' ')
               + namesPiece;
    // In exclude mode the archive is written a second time, followed by -x and the exclude value.
    if (c.exclude)
        out.text += QLatin1Char(' ') + archivePiece + QStringLiteral(" -x ") + c.excludeValue;

    // Vector order: program, option words, archive unquoted, names, then the exclude part; quoting
    // exists only in the text.
    out.argv << c.program << splitWords(c.options) << c.archive;
    if (c.usePassword)
        setPassword(out, QStringLiteral("ZIPOPT"), c.password);
    // A name from a list file stays one argument even with blanks; plain names are split into
    // words, each expanded by expandName when one is given.
    if (c.listLine)
        out.argv << asName(c.names);
    else if (c.expandName) {
        for (const QString &word : splitWords(c.names))
            out.argv << c.expandName(word);
    } else {
        out.argv << splitWords(c.names);
    }
    if (c.exclude)
        out.argv << c.archive << QStringLiteral("-x") << splitWords(c.excludeValue);
    return out;
}

CommandLine unzipCommandLine(const QString &program, const QString &password, const QString &options,
                             const QString &archive, const QString &entries)
{
    CommandLine out;
    // The unzip text always holds -P and the password, even when empty, with the archive and the
    // entries in quotes.
    const QString passwordText = (QStringLiteral("-P ") + password + QLatin1Char(' ') + options).trimmed();
    QString archivePiece = QLatin1Char('"') + archive + QLatin1Char('"');
    if (!entries.isEmpty())
        archivePiece += QStringLiteral(" \"") + entries + QLatin1Char('"');
    out.text = program + QLatin1Char(' ') + QLatin1Char(' ') + passwordText + QLatin1Char(' ') + QLatin1Char(' ')
               + archivePiece;
    out.argv << program << splitWords(options) << archive;
    if (!entries.isEmpty())
        out.argv << entries;
    // Called on every unzip line, so each one either sets the UNZIP variable or is refused.
    setPassword(out, QStringLiteral("UNZIP"), password);
    return out;
}

} // namespace zandrel
