/*
 * Seals and opens short secrets with libsodium's secretbox under a key kept in a file. Sealing
 * makes the key file when none exists but refuses a damaged or unreadable one instead of replacing
 * it; opening only reads the key and turns every failure into an empty text. The stored form is
 * the mark, then base64 of the random nonce followed by the box, MAC first.
 */
#include "core/model/sealed_text.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

namespace core {

namespace {

void startSodium()
{
    // A negative result means the library cannot be used, so nothing after the call may run;
    // calling it again after a success is allowed.
    if (sodium_init() < 0)
        throw platform::Error(platform::ErrInvalidCall, QStringLiteral("The cipher library cannot start"));
}

// The key, or an empty array when the file is missing or not a key.
QByteArray readKey(const QString &keyPath)
{
    QFile file(keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a key is read so that a longer file is told apart: a 33-byte file yields
    // 33 bytes and is refused like a short one.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

QByteArray keyForSealing(const QString &keyPath)
{
    const QByteArray key = readKey(keyPath);
    if (!key.isEmpty())
        return key;
    // A damaged file and an existing but unreadable one both throw, so sealing never writes a new
    // key over a file that may hold the old one.
    if (isKeyDamaged(keyPath))
        throw platform::Error(platform::ErrPathFileAccess, damagedKeyText(keyPath));
    if (QFile::exists(keyPath))
        throw platform::Error(platform::ErrPathFileAccess,
                              QStringLiteral("e-Bildirge anahtar dosyası okunamıyor: ") + keyPath);
    makeKeyAnew(keyPath);
    // Read back from the file just written, so the key used is the one on disk.
    return readKey(keyPath);
}

} // namespace

bool isKeyDamaged(const QString &keyPath)
{
    QFile file(keyPath);
    // A file that cannot be opened is not called damaged here: a missing one counts as absent, and
    // keyForSealing reports an unreadable one on its own.
    return file.open(QIODevice::ReadOnly) && file.size() != crypto_secretbox_KEYBYTES;
}

QString damagedKeyText(const QString &keyPath)
{
    return QStringLiteral("e-Bildirge şifrelerini saklayan anahtar dosyası boş ya da bozuk:\n") + keyPath
           + QStringLiteral("\nYeni bir anahtar oluşturulunca eski anahtarla saklanmış şifreler açılamaz; sistem "
                            "şifresini ve işyeri şifresini yeniden girmeniz gerekir.");
}

void makeKeyAnew(const QString &keyPath)
{
    startSodium();
    platform::fs::makePath(QFileInfo(keyPath).absolutePath());
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // Its owner's alone, and whole or not at all.
    QString reason;
    bool diskFull = false;
    if (!platform::fs::writeWhole(keyPath, key, &reason, 0600, &diskFull))
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                              QStringLiteral("e-Bildirge anahtar dosyası yazılamadı: ") + keyPath + QLatin1Char('\n')
                                  + reason);
}

QString eBildirgeKeyPath() { return platform::fs::join(platform::fs::machineDir(), QStringLiteral("eBildirge.key")); }

bool isSealedText(const QString &stored) { return stored.startsWith(QLatin1String(kSealedMark)); }

QString sealText(const QString &plain, const QString &keyPath)
{
    startSodium();
    const QByteArray key = keyForSealing(keyPath);
    const QByteArray message = plain.toUtf8();
    // Room for the nonce, then the MAC and cipher text that crypto_secretbox_easy writes after it:
    // sealing "abc" takes 24 + 16 + 3 = 43 bytes, 60 base64 characters after the mark.
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return QLatin1String(kSealedMark) + QString::fromLatin1(sealed.toBase64());
}

QString openSealedText(const QString &stored, const QString &keyPath)
{
    if (!isSealedText(stored))
        return stored;
    startSodium();
    const QByteArray key = readKey(keyPath);
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(kSealedMark))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Strict base64 decoding, and a length below nonce plus MAC, reject the value before the
    // library is called.
    if (key.isEmpty() || !decoded
        || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return QString();
    const QByteArray &sealed = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray message(sealed.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    // The length passed includes the MAC; a wrong key or any altered byte fails the check and
    // yields the empty text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return QString();
    return QString::fromUtf8(message);
}

} // namespace core
