/*
 * Wraps the platform ini reader and writer for the settings files. IniYaz trims the values and
 * turns a failed write into a platform::Error, unless the target folder is missing. IniOku reads
 * many keys in one pass and clips each value. IniOkuYaz checks its arguments, then passes one key
 * to either function. KurumIniPath uses startup().AppDir, or the program folder while that is
 * empty.
 */
#include "core/model/ini_store.h"

#include "core/model/startup_values.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text.h"

#include <QFileInfo>

namespace core {

namespace {
// The most characters a value read keeps; longer values are cut.
constexpr int kReadLimit = 254;
}

QString iniWriteFailure(const QString &file, const QString &reason)
{
    return QStringLiteral("Ayar dosyası kaydedilemedi; dosya eski hâliyle duruyor: ") + file + QLatin1Char('\n') + reason;
}

QString KurumIniPath()
{
    const QString dir = startup().AppDir.isEmpty() ? platform::fs::programDir() : startup().AppDir;
    return platform::fs::join(dir, QStringLiteral("Kurum.ini"));
}

void IniYaz(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
            const QStringList &removed)
{
    // Only values are trimmed; keys and the section are passed as they are.
    QList<std::pair<QString, QString>> trimmed;
    for (const auto &[key, value] : values)
        trimmed.append({key, value.trimmed()});
    QString reason;
    bool diskFull = false;
    // Into a missing folder nothing is written, and nothing said.
    if (!platform::ini::writeValues(file, section, trimmed, removed, &reason, &diskFull)
        && QFileInfo(QFileInfo(file).absolutePath()).isDir())
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                              iniWriteFailure(file, reason));
}

QStringList IniOku(const QString &file, const QList<std::pair<QString, QString>> &keys)
{
    QStringList values;
    for (const std::optional<QString> &value : platform::ini::readValues(file, keys)) {
        const QString read = platform::text::leftCharacters(value.value_or(QString()), kReadLimit);
        // A missing key gives the empty text through value_or. The value is clipped first; a value
        // starting with "Failed" is then also read as empty.
        values << (read.startsWith(QLatin1String("Failed")) ? QString() : read);
    }
    return values;
}

QString IniOkuYaz(const QString &action, const QString &file, const QString &section, const QString &key,
                  const QString &value)
{
    // Checked in order action, section, key: the first empty one decides the message. An empty
    // value is allowed.
    if (action.isEmpty())
        return QStringLiteral("Tip Hatası");
    if (section.isEmpty())
        return QStringLiteral("Secname Hatası");
    if (key.isEmpty())
        return QStringLiteral("Keyname Hatası");

    QString result;
    // A verb other than YAZ or OKU returns the empty text without touching the file.
    const QString verb = action.toUpper();
    if (verb == QLatin1String("YAZ")) {
        IniYaz(file, section, {{key, value}});
    } else if (verb == QLatin1String("OKU")) {
        result = IniOku(file, {{section, key}}).constFirst();
    }
    return result;
}

} // namespace core
