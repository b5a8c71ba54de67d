#pragma once
// The maker's remote SQL server and web site, as configured in personel.ini.
// A missing entry switches the feature off: no address, no request.
#include "core/model/settings.h"
#include "platform/net/remote_db.h"

#include <QString>
#include <QUrl>
#include <memory>

namespace core {

// [UZAKSUNUCU]: SUNUCU is the server's address; without it the server is
// off. SURUCU is the ODBC driver name (FreeTDS when empty), or "SQLITE" for
// a local SQLite file (VERITABANI, relative to the program folder) that
// stands in for the server; PORT, VERITABANI, KULLANICI, SIFRE the login.
inline constexpr char kRemoteSection[] = "UZAKSUNUCU";
inline constexpr char kRemoteDriverKey[] = "SURUCU";
inline constexpr char kRemoteServerKey[] = "SUNUCU";
inline constexpr char kRemotePortKey[] = "PORT";
inline constexpr char kRemoteDatabaseKey[] = "VERITABANI";
inline constexpr char kRemoteUserKey[] = "KULLANICI";
inline constexpr char kRemotePasswordKey[] = "SIFRE";
inline constexpr char kRemoteSqliteDriver[] = "SQLITE";

// [WEB] (kWebSection, settings.h): SITE is the maker's home page; DESTEK the
// download address of the remote-support program.
inline constexpr char kWebSiteKey[] = "SITE";
inline constexpr char kWebSupportKey[] = "DESTEK";

// The schema of the maker's tables on the remote server.
inline constexpr char kRemoteSchema[] = "korvan";

// A new, not yet opened connection to the maker's server; none when no
// server is configured.
std::unique_ptr<platform::net::RemoteDatabase> RemoteServer();

// A failure of the maker's server in the program's words, `sunucu` naming
// it ("Versiyon", "Parametre"): one that cannot be reached or refuses the
// login, and one that answers otherwise than the program asks (a table or
// column it lacks, a statement it refuses). The server's own text, in its
// language, is not shown.
QString RemoteUnreachableText(const QString &sunucu);
QString RemoteRefusedText(const QString &sunucu);
// The text above of a failure of the server's connection
// (platform::net::ErrRemoteUnavailable, ErrRemoteFailed); empty for any
// other failure.
QString RemoteFailureText(const QString &sunucu, const platform::Error &e);

// What the user is told when an entry of personel.ini that a feature needs
// is empty: that the address is not set, and where it is set.
QString AddressNotSetText(const char *section, const char *key);

// The maker's home page, and an address on the maker's site ("/haber/..."):
// empty when no site is configured.
QUrl MakerSite();
QUrl MakerAddress(const QString &path);

} // namespace core
