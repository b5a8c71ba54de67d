/*
 * Answers network share requests from the machine's mount table without mounting anything. A
 * connect request always reports the result for an absent network. A cancel request reports access
 * denied for a share that is mounted and "connection does not exist" otherwise. The listing copies
 * the network mounts into two parallel lists. Every result code goes through networkResult, which
 * turns it into the number and description handed back, and share names are compared after
 * normalising separators and trailing slashes, without regard to case.
 */
#include "network.h"

#include "paths.h"

#include <QHash>

namespace zandrel {

namespace {

constexpr int ResultNoNetwork = 1222;
constexpr int ResultAccessDenied = 5;
constexpr int ResultNotConnected = 2250;

// True when two names are equal once "\" becomes "/" and trailing slashes are dropped, ignoring
// case: "\\srv\Share\" matches "//SRV/share". The size check keeps a lone "/" intact.
bool sameShare(const QString &a, const QString &b)
{
    QString x = normalizePath(a), y = normalizePath(b);
    while (x.size() > 1 && x.endsWith(QLatin1Char('/')))
        x.chop(1);
    while (y.size() > 1 && y.endsWith(QLatin1Char('/')))
        y.chop(1);
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

} // namespace

// A known code is passed back unchanged with its table text; a code missing from the table is
// passed back as -1 with a generic text.
void networkResult(int code, int &number, QString &description)
{
    static const QHash<int, QString> table{
        {0, QStringLiteral("Normal , no system or error returneds")},
        {1, QStringLiteral("Incorrect function.")},
        {2, QStringLiteral("The system cannot find the file specified.")},
        {5, QStringLiteral("Access is denied.")},
        {59, QStringLiteral("An unexpected network error occurred.")},
        {66, QStringLiteral("The network resource type is not correct.")},
        {67, QStringLiteral("The network name cannot be found.")},
        {85, QStringLiteral("The local device name is already in use.")},
        {86, QStringLiteral("The specified network password is not correct.")},
        {87, QStringLiteral("The parameter is incorrect.")},
        {142, QStringLiteral("The system cannot perform a JOIN or SUBST at this time.")},
        {170, QStringLiteral("The requested resource is in use.")},
        {487, QStringLiteral("Attempt to access invalid address.")},
        {1200, QStringLiteral("The specified device name is invalid , try 'x:' .")},
        {1202, QStringLiteral("An attempt was made to remember a device that had previously been remembered.")},
        {1203, QStringLiteral("No network provider accepted the given network path.")},
        {1204, QStringLiteral("The specified network provider name is invalid.")},
        {1205, QStringLiteral("Unable to open the network connection profile.")},
        {1206, QStringLiteral("The network connection profile is corrupted.")},
        {1208, QStringLiteral("An extended error has occurred.")},
        {1219, QStringLiteral("The credentials supplied conflict with an existing set of credentials.")},
        {1222, QStringLiteral("The network is not present or not started.")},
        {1223, QStringLiteral("The operation was canceled by the user.")},
        {1326, QStringLiteral("Logon failure: unknown user name or bad password.")},
        {2108, QStringLiteral("The network connection was made successfully, but the user had to be prompted  "
                              "for a password other than the one originally specified.")},
        {2250, QStringLiteral("This network connection does not exist.")},
        {2401, QStringLiteral("This network connection has files open or requests pending.")},
        {2404, QStringLiteral("The device is in use by an active process and cannot be disconnected.")},
    };
    const auto it = table.constFind(code);
    if (it == table.constEnd()) {
        number = -1;
        description = QStringLiteral("Unexpected Network error");
        return;
    }
    number = code;
    description = *it;
}

bool ConnectNetworkShare(const QString &, const QString &, const QString &, int &returnErrorLong,
                         QString &returnErrorDescription)
{
    // The credentials and path are not used: every call fails with code 1222 and returns false.
    networkResult(ResultNoNetwork, returnErrorLong, returnErrorDescription);
    return false;
}

bool CancelNetworkConnection(const QString &name, bool, int &returnErrorLong, QString &returnErrorDescription)
{
    // A name matches when it equals either a network mount's source (the share) or its mount
    // folder. Both outcomes return false; only the code differs.
    bool connected = false;
    const QList<MountEntry> mounts = mountTable();
    for (const MountEntry &m : mounts) {
        if (isNetworkFileSystem(m.type) && (sameShare(m.source, name) || sameShare(m.target, name)))
            connected = true;
    }
    networkResult(connected ? ResultAccessDenied : ResultNotConnected, returnErrorLong, returnErrorDescription);
    return false;
}

bool EnumerateConnectedResources(QStringList &network, QStringList &drives, int &numberOfItems)
{
    bool ok = false;
    const QList<MountEntry> mounts = mountTable(&ok);
    network.clear();
    drives.clear();
    // When the table cannot be read both lists stay empty and false is returned, after the padding
    // below has still been added.
    if (ok) {
        for (const MountEntry &m : mounts) {
            if (isNetworkFileSystem(m.type)) {
                network.append(m.source);
                drives.append(m.target);
            }
        }
    }
    // The count is taken before padding, so an empty listing reports 0 items while each list still
    // holds one empty string.
    numberOfItems = int(network.size());
    if (network.isEmpty()) {
        network.append(QString());
        drives.append(QString());
    }
    return ok;
}

} // namespace zandrel
