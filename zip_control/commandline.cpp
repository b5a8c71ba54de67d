#include "commandline.h"

namespace zandrel {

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
    return name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name;
}

} // namespace

CommandLine zipCommandLine(const ZipCommand &c)
{
    CommandLine out;
    const QString optionsPiece = c.usePassword
                                     ? (QStringLiteral("-P ") + c.password + QLatin1Char(' ') + c.options).trimmed()
                                     : c.options;
    const QString archivePiece = c.quoteArchive ? QLatin1Char('"') + c.archive + QLatin1Char('"') : c.archive;
    const QString namesPiece = c.listLine ? QLatin1Char('"') + c.names + QLatin1Char('"') : c.names;
    out.text = c.program + QLatin1Char(' ') + optionsPiece + QLatin1Char(' ') + archivePiece + QLatin1Char(' ')
               + namesPiece;
    if (c.exclude)
        out.text += QLatin1Char(' ') + archivePiece + QStringLiteral(" -x ") + c.excludeValue;

    out.argv << c.program;
    if (c.usePassword)
        out.argv << QStringLiteral("-P") << c.password;
    out.argv << splitWords(c.options) << c.archive;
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
    const QString passwordText = (QStringLiteral("-P ") + password + QLatin1Char(' ') + options).trimmed();
    QString archivePiece = QLatin1Char('"') + archive + QLatin1Char('"');
    if (!entries.isEmpty())
        archivePiece += QStringLiteral(" \"") + entries + QLatin1Char('"');
    out.text = program + QLatin1Char(' ') + QLatin1Char(' ') + passwordText + QLatin1Char(' ') + QLatin1Char(' ')
               + archivePiece;
    out.argv << program << QStringLiteral("-P") << password << splitWords(options) << archive;
    if (!entries.isEmpty())
        out.argv << entries;
    return out;
}

} // namespace zandrel
