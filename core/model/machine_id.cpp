/*
 * Gives this machine its identifier, startup().MakineId, which keys its login-state rows.
 * MacAdresi takes a hand-set override when there is one. Otherwise it finds the first IPv4 address
 * of an interface that is up and not loopback, looks up that address's hardware address through
 * systemArpLookup (the machine's own interfaces first, then /proc/net/arp), and writes the six
 * bytes as hex without separators. A failure on that path is trapped silently, and an empty result
 * falls back to a SHA-256 of the machine's unique id and host name.
 */
#include "core/model/machine_id.h"

#include "core/base/traps.h"
#include "core/model/startup_values.h"
#include "platform/fs/files.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>

#include <arpa/inet.h>

namespace core {

// Splits on ":" or "-" and reads each part as hex. Any part that is not hex or is above 255 makes
// the whole result empty, so "aa:bb:zz" gives nothing.
static QByteArray parseHardwareAddress(const QString &text)
{
    QByteArray bytes;
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[:-]")), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        bool ok = false;
        const uint v = p.toUInt(&ok, 16);
        if (!ok || v > 255)
            return QByteArray();
        bytes.append(char(v));
    }
    return bytes;
}

QByteArray systemArpLookup(const QString &ip)
{
    const QHostAddress wanted(ip);
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip() == wanted)
                return parseHardwareAddress(iface.hardwareAddress());
        }
    }
    // A neighbour on the local network: the kernel's ARP table.
    QFile arp(QStringLiteral("/proc/net/arp"));
    if (arp.open(QIODevice::ReadOnly)) {
        // Skips the header line; in each later line, the fourth whitespace-separated column holds
        // the hardware address.
        arp.readLine();
        while (!arp.atEnd()) {
            const QStringList cols = QString::fromLatin1(arp.readLine()).simplified().split(' ');
            if (cols.size() >= 4 && cols.at(0) == ip)
                return parseHardwareAddress(cols.at(3));
        }
    }
    return QByteArray();
}

QString MacToText(const QByteArray &bytes, const QString &separator)
{
    if (bytes.size() != 6)
        return QString();
    QStringList pairs;
    for (char b : bytes)
        pairs << QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(separator);
}

bool GetMacAddress(const QString &ip, QString &macAddress, const QString &separator, const ArpLookup &lookup)
{
    const QByteArray ascii = ip.toLatin1();
    // An address that inet_addr reads as 0 gives false and leaves macAddress as it was, so
    // makineIdFrom keeps an empty id.
    if (::inet_addr(ascii.constData()) == 0)
        return false;
    const QByteArray bytes = lookup ? lookup(ip) : QByteArray();
    // An empty result, or one whose first four bytes are zero, counts as no address, and the ip
    // itself is given instead. A result that is not six bytes long gives empty text from
    // MacToText.
    const bool firstFourZero = bytes.size() >= 4 && bytes.left(4) == QByteArray(4, '\0');
    if (!bytes.isEmpty() && !firstFourZero)
        macAddress = MacToText(bytes, separator);
    else
        macAddress = ip;
    return true;
}

QString localIpAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
        }
    }
    return QString();
}

QString makineIdFrom(const QString &localIp, const ArpLookup &lookup)
{
    QString id;
    if (!localIp.isEmpty()) {
        QString mac;
        if (GetMacAddress(localIp, mac, QStringLiteral("-"), lookup))
            id = mac;
    }
    // Example: "00-1A-2B-3C-4D-5E" becomes "001A2B3C4D5E"; an ip given back in place of an address
    // keeps its dots.
    id.remove('-');
    return id;
}

QString fallbackMachineId()
{
    QByteArray seed = QSysInfo::machineUniqueId();
    seed += '\n';
    seed += platform::fs::hostName().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
    // The first six bytes of the digest become twelve upper-case hex digits, the same length as an
    // address without separators.
    return QString::fromLatin1(digest.left(6).toHex()).toUpper();
}

void MacAdresi()
{
    auto &s = startup();
    // Cleared first, so a lookup that throws before assigning leaves it empty and the fallback
    // below is taken.
    s.MakineId.clear();
    const QString fixed = platform::fs::machineIdOverride();
    if (!fixed.isEmpty()) {
        s.MakineId = fixed;
        return;
    }
    TrapSilently([&] { s.MakineId = makineIdFrom(localIpAddress(), systemArpLookup); });
    // Without an identifier every such machine would share one login-state row.
    if (s.MakineId.isEmpty())
        s.MakineId = fallbackMachineId();
}

} // namespace core
