#pragma once
// Secrets kept in a settings file, sealed with a key that stays on this
// machine: "ENC1:" + base64 of the nonce and the box (libsodium's
// crypto_secretbox_easy). A copy of the settings file without the key file
// carries no readable secret.
#include <QString>

namespace core {

inline constexpr char kSealedMark[] = "ENC1:";

// The key file of the e-declaration values: the machine folder's
// "eBildirge.key".
QString eBildirgeKeyPath();

// True when the stored value carries the sealed form's mark.
bool isSealedText(const QString &stored);
// True when the key file is there but holds no key (empty, cut short, too
// long).
bool isKeyDamaged(const QString &keyPath);
// The clerk's words for such a key file and what a new key means.
QString damagedKeyText(const QString &keyPath);
// Writes a new key (32 random bytes, mode 0600) whole in place of any
// file at the path; throws platform::Error naming the reason when it cannot.
void makeKeyAnew(const QString &keyPath);

// The sealed form of a text. The key file is made on first use. Throws
// platform::Error when it cannot be made or is damaged (damagedKeyText).
QString sealText(const QString &plain, const QString &keyPath);
// The clear text of a stored value: a value without the mark as it stands
// (an older file), a sealed one opened with the key; the empty text when it
// does not open (no key, another key, an altered value).
QString openSealedText(const QString &stored, const QString &keyPath);

} // namespace core
