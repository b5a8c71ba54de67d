/*
 * Serves fixed HTTP replies on a loopback port and records each request. Every accepted socket
 * calls serve on readyRead, which gathers the head across reads in a socket property until the
 * blank line, then parses it. A request for a held path is parked in m_waiting; release later
 * answers it. answer writes the put page or a 404, then closes.
 */
#include "local_server.h"

#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace testing {

LocalServer::LocalServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // A socket deletes itself once it disconnects, which answer's disconnectFromHost
            // brings about.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    // No port is given, so the system picks a free one; url reads it back on each call.
    m_server.listen(QHostAddress::LocalHost);
}

QString LocalServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalServer::put(const QString &path, const QByteArray &body, const QByteArray &type,
                      const QByteArray &extraHeaders)
{
    m_pages.insert(path, {body, type, extraHeaders});
}

QList<LocalServer::Request> LocalServer::requestsFor(const QString &path) const
{
    QList<Request> found;
    for (const Request &r : m_requests)
        if (QUrl(QString::fromLatin1(r.path)).path() == path)
            found << r;
    return found;
}

void LocalServer::serve(QTcpSocket *socket)
{
    // Requests here are small GETs: wait until the head is complete.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    const QList<QByteArray> lines = head.left(end).split('\n');
    // For "GET /a?x=1 HTTP/1.1", method is "GET" and path keeps "/a?x=1" with its query.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    Request request{first.value(0), first.value(1), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // A line without a name before its colon is skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    m_requests << request;

    const QString path = QUrl(QString::fromLatin1(request.path)).path();
    if (m_held.contains(path))
        m_waiting.append({socket, path}); // the socket stays open, unanswered
    else
        answer(socket, path);
    emit requested(path);
}

void LocalServer::release(const QString &path)
{
    m_held.remove(path);
    // Swapped out first, so the requests parked for other paths go back in their order.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[socket, held] : waiting) {
        if (held != path)
            m_waiting.append({socket, held});
        else if (socket)
            answer(socket, path);
    }
}

void LocalServer::answer(QTcpSocket *socket, const QString &path)
{
    QByteArray reply;
    if (m_pages.contains(path)) {
        const Page &page = m_pages[path];
        reply = "HTTP/1.1 200 OK\r\nContent-Type: " + page.type + "\r\n" + page.extraHeaders;
        // With Connection: close, the client reads the body and then sees the socket close.
        reply += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n";
        reply += page.body;
    } else {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace testing
