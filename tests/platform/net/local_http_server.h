/*
 * Serves fixed pages to tests from a loopback port the system picks, and records every request it
 * answers. The constructor wires each accepted socket to answer. answer buffers the socket's bytes
 * until the blank line that ends the headers, then takes the method and path from the request
 * line. It counts the hit, appends the path and writes the page registered by serve for that path,
 * or a 404 page. Each socket gets one reply, is then closed and is deleted once it disconnects.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: fixed answers by path, every
// request counted. Header-only so that tests of other folders can use it.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace testing {

class LocalHttpServer : public QObject {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system choose a free port, so url() and base() must read serverPort()
        // rather than assume a number.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void serve(const QString &path, const QByteArray &body, int status = 200) { m_pages.insert(path, {status, body}); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int hits() const { return m_hits; }
    // Paths of answered requests in arrival order, duplicates kept, so tests can compare the exact
    // sequence.
    QList<QString> paths;

    // An address on which nothing listens.
    static QString closedBase()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

private:
    struct Page {
        int status;
        QByteArray body;
    };

    void answer(QTcpSocket *socket)
    {
        // A request may arrive over several readyRead calls, so its bytes build up per socket
        // until the headers are complete.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_buffers.remove(socket);
        const QByteArray method = first.value(0);
        const QString path = QString::fromLatin1(first.value(1));
        ++m_hits;
        paths.append(path);
        // An unregistered path gets status 404 with the body "not found".
        const Page page = m_pages.value(path, Page{404, QByteArray("not found")});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.status) + " X\r\n"
                         + "Content-Type: text/html; charset=utf-8\r\n"
                         + "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n"
                         + "Connection: close\r\n\r\n";
        // HEAD gets the same headers, including the page body's Content-Length, but no body.
        if (method != "HEAD")
            reply += page.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_hits = 0;
};

} // namespace testing
