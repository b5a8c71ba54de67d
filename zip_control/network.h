#pragma once
// Network share connections. Connecting or cancelling a share needs mount
// rights that a desktop user does not have, so a connection is refused as an
// absent network, and a cancel answers for a share that is not connected;
// the listing gives the network file systems mounted on the machine.
#include <QString>
#include <QStringList>

namespace zandrel {

// The number and description passed back for a network result code.
void networkResult(int code, int &number, QString &description);

bool ConnectNetworkShare(const QString &password, const QString &userName, const QString &networkPath,
                         int &returnErrorLong, QString &returnErrorDescription);
bool CancelNetworkConnection(const QString &name, bool force, int &returnErrorLong,
                             QString &returnErrorDescription);
// Network holds the shares, Drives the folders they are mounted on.
bool EnumerateConnectedResources(QStringList &network, QStringList &drives, int &numberOfItems);

} // namespace zandrel
