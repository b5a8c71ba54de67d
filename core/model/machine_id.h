#pragma once
// The machine identifier: the MAC address of the adapter that holds the
// local IP address, as 12 upper-case hexadecimal digits.
#include <QByteArray>
#include <QString>
#include <functional>

namespace core {

// The hardware address of the adapter holding an IPv4 address; empty when
// the address has none that can be found.
using ArpLookup = std::function<QByteArray(const QString &ip)>;
QByteArray systemArpLookup(const QString &ip);

// Six bytes as upper-case hexadecimal pairs joined by `separator`; the empty
// text for any other count.
QString MacToText(const QByteArray &bytes, const QString &separator);

// False when the address text converts to 0 (the output is left alone).
// Otherwise true, with the MAC address, or the IP text itself when the
// look-up finds none.
bool GetMacAddress(const QString &ip, QString &macAddress, const QString &separator,
                   const ArpLookup &lookup = systemArpLookup);

// The first IPv4 address of an adapter that is up and not a loopback.
QString localIpAddress();

// The identifier as the look-up gives it ("-" removed), possibly empty.
QString makineIdFrom(const QString &localIp, const ArpLookup &lookup);

// A stable 12-digit stand-in from the host's machine id and name.
QString fallbackMachineId();

// Sets startup().MakineId; never leaves it empty.
void MacAdresi();

} // namespace core
