#pragma once
// Passwords of program users are kept as salted PBKDF2-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in Base64.
#include <QString>

namespace core {

// The stored form of a password; the empty text for an empty or blank one,
// so that such a user logs in with an empty password box.
QString HashPassword(const QString &plain);
// True when the typed password matches the stored form. An empty stored
// form matches only the empty text; an unreadable one matches nothing.
bool VerifyPassword(const QString &typed, const QString &stored);

} // namespace core
