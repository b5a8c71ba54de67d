/*
 * Tests the HTTP helpers against the local test server. A page is fetched with its body, and an
 * error status still counts as reached. An empty, non-web, hostless or closed address is neither
 * reached nor ok. An asynchronous reply is delivered only while its context object is alive.
 */
#include "testenv.h"
#include "testregistry.h"

#include "local_http_server.h"

#include "platform/net/http.h"

#include <QTest>

using namespace platform::net;

class TestHttp : public QObject {
    Q_OBJECT
private slots:
    void getAnswers()
    {
        testing::LocalHttpServer server;
        server.serve("/haber", "<p id=atlm>Haber</p>");
        const HttpReply page = httpGet(server.url("/haber"), 5000);
        QVERIFY(page.ok());
        QCOMPARE(page.body, QByteArray("<p id=atlm>Haber</p>"));

        // A server that answers with an error is still reached.
        const HttpReply missing = httpGet(server.url("/yok"), 5000);
        QVERIFY(missing.reached);
        QVERIFY(!missing.ok());
        QCOMPARE(missing.status, 404);
        QVERIFY(reachable(server.url("/yok"), 5000));
        // Three requests are recorded, because the reachable() probe also asks for /yok.
        QCOMPARE(server.paths, (QList<QString>{"/haber", "/yok", "/yok"}));
    }

    void unreachableOrNoAddress_data()
    {
        QTest::addColumn<QString>("address");
        // A port that closedBase has just freed, so the connection is refused.
        QTest::newRow("nothing listens") << testing::LocalHttpServer::closedBase() + "/";
        QTest::newRow("empty") << QString();
        QTest::newRow("not a web address") << "file:///etc/passwd";
        QTest::newRow("no host") << "http:///x";
    }
    void unreachableOrNoAddress()
    {
        QFETCH(QString, address);
        const HttpReply r = httpGet(QUrl(address), 3000);
        QVERIFY(!r.reached);
        QVERIFY(!r.ok());
        QVERIFY(r.body.isEmpty());
        QVERIFY(!reachable(QUrl(address), 3000));
    }

    void asyncCallsBackAndStopsWithItsContext()
    {
        testing::LocalHttpServer server;
        server.serve("/a", "A");
        QObject context;
        QByteArray got;
        httpGetAsync(server.url("/a"), &context, [&](const HttpReply &r) { got = r.body; });
        QTRY_COMPARE(got, QByteArray("A"));

        bool called = false;
        {
            // This object is destroyed before the event loop runs, so its callback must never be
            // called.
            QObject shortLived;
            httpGetAsync(server.url("/a"), &shortLived, [&](const HttpReply &) { called = true; });
        }
        // The loop runs until a later request is answered.
        QByteArray later;
        // Waiting for this later reply gives the dropped request time to come back, so the !called
        // check has meaning.
        httpGetAsync(server.url("/a"), &context, [&](const HttpReply &r) { later = r.body; });
        QTRY_COMPARE(later, QByteArray("A"));
        QVERIFY(!called);
    }
};

PERSONEL_TEST(TestHttp);
#include "tst_http.moc"
