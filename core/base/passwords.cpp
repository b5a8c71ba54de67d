/*
 * Hashes and checks user passwords with PBKDF2-SHA256 through QPasswordDigestor. HashPassword
 * draws a 16-byte salt from the system generator and writes scheme, iteration count, salt and key
 * joined by "$". VerifyPassword splits such a text, checks each part, derives again with the
 * stored count and salt, and compares the keys over their full length. testIterations is shared by
 * all threads and lowers only the count of new hashes.
 */
#include "core/base/passwords.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

namespace core {

namespace {
constexpr int kKeyLength = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations, kKeyLength);
}

// Equal length compared in full, so the time does not tell where they differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

std::atomic<int> testIterations{0};
} // namespace

// A negative count is stored as 0, which puts kPasswordIterations back.
void setTestPasswordIterations(int iterations) { testIterations = qMax(iterations, 0); }

QString HashPassword(const QString &plain)
{
    // The atomic is read once, so the test and the use see the same count.
    const int lowered = testIterations;
    return HashPassword(plain, lowered > 0 ? lowered : kPasswordIterations);
}

QString HashPassword(const QString &plain, int iterations)
{
    // A blank password is stored as the empty text, which VerifyPassword matches only with an
    // empty typed text.
    if (plain.trimmed().isEmpty())
        return QString();
    iterations = qMax(iterations, 1);
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit values fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return kScheme + '$' + QString::number(iterations) + '$' + QString::fromLatin1(salt.toBase64()) + '$'
        + QString::fromLatin1(derive(plain, salt, iterations).toBase64());
}

bool VerifyPassword(const QString &typed, const QString &stored)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Counts outside 1 to 10,000,000 are refused before any derivation runs.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A key must have the 32 bytes that derive produces, or the comparison could never succeed.
    if (salt.isEmpty() || key.size() != kKeyLength)
        return false;
    return sameBytes(derive(typed, salt, iterations), key);
}

} // namespace core
