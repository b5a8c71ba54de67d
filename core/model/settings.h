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

} // namespace core
