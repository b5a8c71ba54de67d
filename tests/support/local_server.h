#pragma once
// A small HTTP server on 127.0.0.1 for the web tests: serves the pages put
// into it and records the requests it saw.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpServer>

namespace testing {

class LocalServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path; // with its query
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    LocalServer();
    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const;
    void put(const QString &path, const QByteArray &body,
             const QByteArray &type = "text/html; charset=utf-8", const QByteArray &extraHeaders = {});
    // A path whose requests are not answered (the page never completes)
    // until it is released; its waiting requests are answered then.
    void hold(const QString &path) { m_held.insert(path); }
    void release(const QString &path);
    // The requests for one path (query ignored), in arrival order.
    QList<Request> requestsFor(const QString &path) const;

signals:
    // A request came in (its path without the query).
    void requested(const QString &path);

private:
    struct Page {
        QByteArray body, type, extraHeaders;
    };
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QSet<QString> m_held;
    QList<Request> m_requests;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_waiting; // held requests
};

} // namespace testing
