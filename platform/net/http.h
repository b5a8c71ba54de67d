#pragma once
// Plain HTTP requests on Qt Network. A blocking call waits for its answer
// while the user interface keeps running, up to a time-out.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::net {

struct HttpReply {
    bool reached = false; // the server answered (any status)
    int status = 0;       // HTTP status, 0 when not reached
    QByteArray body;
    QString error;        // the network error text when not reached
    bool ok() const { return reached && status >= 200 && status < 300; }
};

// GET (or HEAD when headOnly) and wait for the answer. An empty or invalid
// address gives a reply that was not reached, without any request.
HttpReply httpGet(const QUrl &url, int timeoutMs = 10000, bool headOnly = false);

// True when the server at that address answers at all.
bool reachable(const QUrl &url, int timeoutMs = 10000);

// GET without waiting: `done` runs on the caller's thread with the reply.
// `context` ends the request when it is destroyed first.
void httpGetAsync(const QUrl &url, QObject *context, std::function<void(const HttpReply &)> done,
                  int timeoutMs = 10000);

} // namespace platform::net
