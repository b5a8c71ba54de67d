/*
 * Builds the connection to the maker's server and the maker's web addresses from personel.ini
 * settings, and words the failure texts shown to the user. RemoteServer picks a SQLite file or an
 * ODBC connection by the driver entry and returns none when the entry it needs is empty;
 * MakerAddress builds on MakerSite.
 */
#include "core/model/remote_server.h"

#include "core/model/database.h"
#include "core/model/settings.h"

#include "platform/fs/files.h"

#include <QDir>

namespace core {

namespace {
QString remote(const char *key)
{
    return Setting(QString::fromLatin1(kRemoteSection), QString::fromLatin1(key));
}
} // namespace

std::unique_ptr<platform::net::RemoteDatabase> RemoteServer()
{
    const QString driver = remote(kRemoteDriverKey);
    // The driver name is compared case-insensitively, so "sqlite" also selects the local file.
    if (driver.compare(QLatin1String(kRemoteSqliteDriver), Qt::CaseInsensitive) == 0) {
        QString file = remote(kRemoteDatabaseKey);
        if (file.isEmpty())
            return nullptr;
        // A relative file name is taken from the program folder.
        if (QDir::isRelativePath(platform::fs::toPosix(file)))
            file = platform::fs::join(appDirPath(), file);
        return std::make_unique<platform::net::SqliteRemoteDatabase>(platform::fs::resolve(file),
                                                                     QString::fromLatin1(kRemoteSchema));
    }
    // Any other driver, or none, means ODBC; an empty driver keeps the default of OdbcSettings.
    platform::net::OdbcSettings s;
    if (!driver.isEmpty())
        s.driver = driver;
    s.server = remote(kRemoteServerKey);
    if (s.server.isEmpty())
        return nullptr;
    bool ok = false;
    const int port = remote(kRemotePortKey).toInt(&ok);
    // A port that is not a positive number leaves the default port.
    if (ok && port > 0)
        s.port = port;
    s.database = remote(kRemoteDatabaseKey);
    s.user = remote(kRemoteUserKey);
    s.password = remote(kRemotePasswordKey);
    return std::make_unique<platform::net::OdbcRemoteDatabase>(s);
}

QString RemoteUnreachableText(const QString &sunucu)
{
    return sunucu + QStringLiteral(" sunucusuna ulaşılamadı. Lütfen daha sonra tekrar deneyiniz.");
}

QString RemoteRefusedText(const QString &sunucu)
{
    return sunucu + QStringLiteral(" sunucusundaki bilgiler okunamadı: sunucu, programın sorgusunu yerine getirmedi. "
                                   "Lütfen daha sonra tekrar deneyiniz.");
}

QString RemoteFailureText(const QString &sunucu, const platform::Error &e)
{
    switch (e.number()) {
    case platform::net::ErrRemoteUnavailable: return RemoteUnreachableText(sunucu);
    case platform::net::ErrRemoteFailed: return RemoteRefusedText(sunucu);
    }
    // Error numbers other than those two give the empty text.
    return QString();
}

QString AddressNotSetText(const char *section, const char *key)
{
    return QStringLiteral("Bu işlemin adresi tanımlı değil.\r\n\r\nAdres, program klasöründeki personel.ini "
                          "dosyasının [%1] bölümünde %2 satırına yazılır.")
        .arg(QLatin1String(section), QLatin1String(key));
}

QUrl MakerSite()
{
    const QString site = Setting(QString::fromLatin1(kWebSection), QString::fromLatin1(kWebSiteKey));
    if (site.isEmpty())
        return {};
    // fromUserInput also accepts a bare host name; an invalid result counts as no site.
    QUrl url = QUrl::fromUserInput(site);
    return url.isValid() ? url : QUrl();
}

QUrl MakerAddress(const QString &path)
{
    QUrl site = MakerSite();
    if (site.isEmpty())
        return {};
    QString base = site.path();
    // Trailing slashes are dropped from the site's path and a leading slash is ensured on the
    // tail, so a site path "/a/" and the path "haber/x" give "/a/haber/x".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString tail = platform::fs::toPosix(path);
    if (!tail.startsWith(QLatin1Char('/')))
        tail.prepend(QLatin1Char('/'));
    site.setPath(base + tail);
    return site;
}

} // namespace core
