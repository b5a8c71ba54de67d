/*
 * Checks how core::WebPage::sitedenMi decides whether a finished document's address belongs to the
 * configured site, and that WebSayfasi_Ac with an empty address returns false and loads nothing.
 * The data rows show that scheme, host and port must all match. The host is compared without
 * regard to case, and the port with its default filled in. Each row builds its own environment,
 * browser and page, so no state carries over between rows.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/web_page.h"
#include "platform/web/browser.h"

#include <QTest>

// Which completed documents count as the configured site's.
class TestWebPage : public QObject {
    Q_OBJECT
private slots:
    void documentsOfTheSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("counts");
        const QString local = "http://127.0.0.1:8080";
        const QString gov = "https://tckimlik.nvi.gov.tr";
        QTest::newRow("page of the site") << local << "http://127.0.0.1:8080/Web/a.aspx?x=1" << true;
        QTest::newRow("site itself") << local << "http://127.0.0.1:8080" << true;
        QTest::newRow("other scheme") << local << "https://127.0.0.1:8080/Web/a.aspx" << false;
        QTest::newRow("other port") << local << "http://127.0.0.1:9090/Web/a.aspx" << false;
        // This row and the next show that the host is matched as a whole rather than as a
        // substring. A longer host that only starts with the site's name fails, and so does the
        // site's address inside a query string.
        QTest::newRow("host inside another") << gov << "https://tckimlik.nvi.gov.tr.example.com/Web" << false;
        QTest::newRow("site in the query") << gov << "https://example.com/?u=https://tckimlik.nvi.gov.tr" << false;
        QTest::newRow("plain http of an https site") << gov << "http://tckimlik.nvi.gov.tr/Web" << false;
        // Under https, an explicit :443 equals the implied port, so the address counts.
        QTest::newRow("default port written") << gov << "https://tckimlik.nvi.gov.tr:443/Web" << true;
        QTest::newRow("host in capitals") << gov << "https://TCKIMLIK.nvi.gov.tr/Web" << true;
        QTest::newRow("empty address") << gov << "" << false;
        // An empty site matches nothing, even a real address.
        QTest::newRow("no site set") << "" << "https://tckimlik.nvi.gov.tr/Web" << false;
    }
    void documentsOfTheSite()
    {
        QFETCH(QString, site);
        QFETCH(QString, url);
        QFETCH(bool, counts);
        testing::TestEnv env;
        platform::web::WebBrowser::prepareEngine();
        platform::web::WebBrowser browser;
        core::WebPage page(&browser, site, nullptr);
        QCOMPARE(page.sitedenMi(url), counts);
    }

    // An empty address opens nothing and waits for nothing.
    void emptyAddressGivesFalse()
    {
        testing::TestEnv env;
        platform::web::WebBrowser browser;
        core::WebPage page(&browser, "http://127.0.0.1:8080", nullptr);
        QVERIFY(!page.WebSayfasi_Ac(QString(), QString()));
        QVERIFY(!browser.hasDocument());
    }
};

PERSONEL_TEST(TestWebPage);
#include "tst_web_page.moc"
