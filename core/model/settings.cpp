/*
 * Reads entries of personel.ini, making the file from a fixed table of defaults when it is
 * missing. Setting falls back to that table while the file cannot be made and narrows the file to
 * its owner on each read; SettingOrDefault also falls back for an empty entry. WebSite accepts
 * only a bare http or https site and rebuilds it, and WebPageAddress extends it with a page path.
 */
#include "core/model/settings.h"

#include "core/model/database.h"

#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QUrl>

namespace core {

namespace {

struct DefaultEntry {
    const char *section;
    const char *key;
    const char *value;
};

// The first content of a new personel.ini.
const DefaultEntry kDefaults[] = {
    {kSupportSection, kSupportUserKey, "KORVAN"},
    {kSupportSection, kSupportPasswordKey, "qop"},
    {kBackupSection, kBackupPasswordKey, "4veknor7"},
    {kWebSection, kWebTcKimlikKey, "https://tckimlik.nvi.gov.tr"},
    {kWebSection, kWebEBildirgeKey, "https://ebildirge.sgk.gov.tr"},
};

// Written whole, readable by its owner only, never over a file another
// copy made meanwhile; on a full disk no file is left, the defaults stand
// in and the next reading tries again.
void makeDefaultFile(const QString &path)
{
    QStringList lines;
    QString section;
    for (const DefaultEntry &e : kDefaults) {
        // A header is written only when the section changes, so entries of one section must stay
        // together in kDefaults; the first two entries share one header.
        if (section != QString::fromUtf8(e.section)) {
            section = QString::fromUtf8(e.section);
            lines << u'[' + section + u']';
        }
        lines << QString::fromUtf8(e.key) + u'=' + QString::fromUtf8(e.value);
    }
    platform::fs::createWhole(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), nullptr,
                              0600);
}

} // namespace

QString PersonelIniPath() { return platform::fs::resolve(platform::fs::join(appDirPath(), QStringLiteral("personel.ini"))); }

QString Setting(const QString &section, const QString &key)
{
    const QString path = PersonelIniPath();
    if (!platform::fs::isFile(path)) {
        makeDefaultFile(path);
        // What a new file would say, while none can be made.
        if (!platform::fs::isFile(path))
            return DefaultSetting(section, key);
    }
    // Narrowed on every read, so an existing file with wider permissions is narrowed too.
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return platform::ini::readValue(path, section, key).value_or(QString());
}

QString DefaultSetting(const QString &section, const QString &key)
{
    for (const DefaultEntry &e : kDefaults) {
        // Both names compare without letter case, and the first matching entry wins.
        if (section.compare(QString::fromUtf8(e.section), Qt::CaseInsensitive) == 0
            && key.compare(QString::fromUtf8(e.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(e.value);
    }
    return QString();
}

QString SettingOrDefault(const QString &section, const QString &key)
{
    const QString value = Setting(section, key);
    return value.isEmpty() ? DefaultSetting(section, key) : value;
}

QString WebSite(const QString &key)
{
    const QString value = Setting(QString::fromUtf8(kWebSection), key);
    if (value.isEmpty())
        return QString();
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()
        || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != u"/") || url.hasQuery()
        || url.hasFragment())
        return QString();
    QUrl site;
    site.setScheme(scheme);
    site.setHost(url.host().toLower());
    site.setPort(url.port());
    return site.toString(QUrl::FullyEncoded);
}

QString WebPageAddress(const QString &key, const QString &path)
{
    const QString site = WebSite(key);
    // The path is appended as it stands, with no separator added.
    return site.isEmpty() ? QString() : site + path;
}

} // namespace core
