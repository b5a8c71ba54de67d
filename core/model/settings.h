#pragma once
// personel.ini in the program folder: settings that stand in for values the
// program must not carry in its code (support account, server addresses,
// passwords). The file is readable by its owner only. When it does not
// exist yet, it is made with the default entries; an entry missing from an
// existing file reads as empty (the feature it serves is off).
#include <QString>

namespace core {

QString PersonelIniPath();
// The value of an entry, trimmed; empty when missing.
QString Setting(const QString &section, const QString &key);
// The value of an entry, or its default when the entry is missing or empty
// (an older file made before the entry existed).
QString SettingOrDefault(const QString &section, const QString &key);
// The value a new file is made with; empty for an entry without a default.
QString DefaultSetting(const QString &section, const QString &key);

// Sections and keys of the entries this part of the program reads.
inline constexpr char kSupportSection[] = "DESTEK";
inline constexpr char kSupportUserKey[] = "KULLANICI";
inline constexpr char kSupportPasswordKey[] = "SIFRE";
inline constexpr char kBackupSection[] = "YEDEK";      // the backup archives' password
inline constexpr char kBackupPasswordKey[] = "SIFRE";

// The addresses of web pages and sites.
inline constexpr char kWebSection[] = "WEB";

// The government pages, in [WEB]: each entry is a scheme and host, a port
// allowed ("https://tckimlik.nvi.gov.tr"); the page's own path is fixed in
// its screen. A missing or empty entry turns its page off.
inline constexpr char kWebTcKimlikKey[] = "TCKIMLIK";   // identity-number verification
inline constexpr char kWebSgkSicilKey[] = "SGKSICIL";   // SGK registry-number query (no default)
inline constexpr char kWebEBildirgeKey[] = "EBILDIRGE"; // e-declaration login

// The site of a [WEB] entry as "scheme://host[:port]" (http or https, the
// scheme and host in lower case); empty when the entry is missing, empty,
// or more than a scheme and host (a user, a path, a query).
QString WebSite(const QString &key);
// The site of the entry joined to the page's path; empty when the site is.
QString WebPageAddress(const QString &key, const QString &path);

} // namespace core
