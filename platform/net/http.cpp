/*
 * Runs plain GET and HEAD requests through one shared network manager, either blocking until the
 * reply ends or calling back when it does. Both paths refuse addresses that are not http or https
 * with a host, build the request the same way in send, and turn the finished reply into an
 * HttpReply through collect.
 */
#include "http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace platform::net {

namespace {

QNetworkAccessManager &manager()
{
    // Made on the first call and never deleted, so it outlives every reply it creates.
    static QNetworkAccessManager *nam = new QNetworkAccessManager;
    return *nam;
}

bool usable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QNetworkReply *send(const QUrl &url, int timeoutMs, bool headOnly)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed, except from https to http; the cache is bypassed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return headOnly ? manager().head(request) : manager().get(request);
}

HttpReply collect(QNetworkReply *reply)
{
    HttpReply r;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A server that answered with any status, 404 included, counts as reached; an aborted or
    // failed connection has no status attribute.
    r.reached = status.isValid();
    r.status = status.toInt();
    if (r.reached)
        r.body = reply->readAll();
    else
        r.error = reply->errorString();
    return r;
}

} // namespace

HttpReply httpGet(const QUrl &url, int timeoutMs, bool headOnly)
{
    if (!usable(url)) {
        HttpReply r;
        r.error = QStringLiteral("no address");
        return r;
    }
    QNetworkReply *reply = send(url, timeoutMs, headOnly);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    // A second limit on top of the transfer time-out: with 10000 ms the reply is aborted at 11000
    // ms, and the abort emits finished, which ends the loop.
    guard.start(timeoutMs + 1000);
    // A reply that has already finished would never emit finished again, so the loop is skipped.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    HttpReply r = collect(reply);
    reply->deleteLater();
    return r;
}

bool reachable(const QUrl &url, int timeoutMs) { return httpGet(url, timeoutMs, true).reached; }

void httpGetAsync(const QUrl &url, QObject *context, std::function<void(const HttpReply &)> done, int timeoutMs)
{
    if (!usable(url)) {
        HttpReply r;
        r.error = QStringLiteral("no address");
        done(r);
        return;
    }
    QNetworkReply *reply = send(url, timeoutMs, false);
    QPointer<QNetworkReply> guard(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // `guard` is empty when the reply is already gone. The reply is disconnected from `context`
    // before the abort, so the finished signal the abort emits does not run `done` for a context
    // being destroyed.
    QObject::connect(context, &QObject::destroyed, reply, [guard, context] {
        if (!guard)
            return;
        QObject::disconnect(guard, nullptr, context, nullptr);
        guard->abort();
    });
    // The deleteLater above is only posted, so `reply` is still alive when this runs.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] { done(collect(reply)); });
}

} // namespace platform::net
