/*
 * Keeps each screen's help text in a <key>.sys file. Keys go through isHelpKey before any path is
 * built. Reading takes the path from programFile, decodes the bytes with the ini decoder and keeps
 * the first field that ReadField finds. Writing replaces the whole file at HelpFilePath with the
 * quoted form that WrittenField makes.
 */
#include "core/model/help_texts.h"

#include "core/model/database.h"

#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QFile>

namespace core {

namespace fs = platform::fs;

namespace {

// Keeps the key a plain file name: "../x" and "a/b" are refused, and so are ".x" and "".
bool isHelpKey(const QString &key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\'))
        && !key.startsWith(QLatin1Char('.'));
}

} // namespace

QString HelpFilePath(const QString &key)
{
    if (!isHelpKey(key))
        return QString();
    return fs::resolve(fs::join(appDirPath(), key + QStringLiteral(".sys")));
}

// With an opening quote, the field runs to the next quote, or to the end when no quote follows;
// there is no escape. ` "a,b" ,c` gives "a,b", and ` a ,b` gives "a".
QString ReadField(const QString &content)
{
    qsizetype i = 0;
    while (i < content.size() && (content.at(i) == QLatin1Char(' ') || content.at(i) == QLatin1Char('\t')))
        ++i;
    QString field;
    if (i < content.size() && content.at(i) == QLatin1Char('"')) {
        const qsizetype close = content.indexOf(QLatin1Char('"'), i + 1);
        field = content.mid(i + 1, close < 0 ? -1 : close - i - 1);
    } else {
        qsizetype end = i;
        while (end < content.size() && content.at(end) != QLatin1Char(',') && content.at(end) != QLatin1Char('\r')
               && content.at(end) != QLatin1Char('\n'))
            ++end;
        field = content.mid(i, end - i);
        // Trailing blanks are removed only from an unquoted field; inside quotes they are kept.
        while (field.endsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char('\t')))
            field.chop(1);
    }
    // CRLF is replaced before a lone CR, so "\r\n" becomes one "\n", not two.
    field.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    field.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return field;
}

QString ReadHelpText(const QString &key)
{
    if (!isHelpKey(key))
        return QString();
    const QString path = programFile(key + QStringLiteral(".sys"));
    QFile file(path);
    if (!fs::isFile(path) || !file.open(QIODevice::ReadOnly))
        return QString();
    return ReadField(platform::ini::decode(file.readAll()));
}

QByteArray WrittenField(const QString &text)
{
    return '"' + text.toUtf8() + "\"\n";
}

bool WriteHelpText(const QString &key, const QString &text, QString *error, bool *diskFull)
{
    // diskFull is cleared first, so a refused key leaves it false; in that case error is not set.
    if (diskFull)
        *diskFull = false;
    const QString path = HelpFilePath(key);
    return !path.isEmpty() && fs::writeWhole(path, WrittenField(text), error, -1, diskFull);
}

} // namespace core
