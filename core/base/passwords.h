#pragma once
// Passwords of program users are kept as salted PBKDF2-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in Base64.
#include <QString>

namespace core {

// The iteration count of new hashes.
inline constexpr int kPasswordIterations = 100000;

// Tests lower the count of new hashes so that their logins are quick; 0
// puts the program's count back. The program never calls it.
void setTestPasswordIterations(int iterations);

// The stored form of a password; the empty text for an empty or blank one,
// so that such a user logs in with an empty password box. Verifying reads the
// iteration count from the stored form, so any count stays readable.
QString HashPassword(const QString &plain);
// The same with the given iteration count (1 or more).
QString HashPassword(const QString &plain, int iterations);
// True when the typed password matches the stored form. An empty stored
// form matches only the empty text; an unreadable one matches nothing.
bool VerifyPassword(const QString &typed, const QString &stored);

} // namespace core
