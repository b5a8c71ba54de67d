#pragma once
// Opening a page of one site in a screen's browser and waiting for it, as
// the government page screens do. Every wait lets events run, ends by
// itself, and ends at once when the screen closes.
#include <QObject>
#include <QString>

namespace platform::web {
class WebBrowser;
}

namespace core {

// Shared by the web screens.
struct WebDegerleri {
    // Set when a settle wait cannot open its page again; ends any running
    // settle wait.
    bool WebWaitAbort = false;
};
WebDegerleri &webValues();
void resetWebValues();

class WebPage : public QObject {
    Q_OBJECT
public:
    // site: "scheme://host[:port]" (core::WebSite); only documents from it
    // count as loaded. The page lives as long as its parent (the screen).
    WebPage(platform::web::WebBrowser *browser, const QString &site, QObject *parent);

    bool SayfaYuklendi = false; // a document from the site has completed
    QString YuklenenAdres;      // its address
    bool BeklemeIptal = false;  // ends the page wait with "IPTAL"

    // How long Web_Conn waits for the page before it gives "IPTAL".
    int beklemeSiniriMs = 30000;
    // How long SayfaBekle waits for a further document.
    int yerlesmeSiniriMs = 10000;
    // How WebSayfasi_Ac compares the loaded address with the page address.
    Qt::CaseSensitivity karsilastirma = Qt::CaseInsensitive;

    const QString &site() const { return m_site; }
    // True when the address has the site's scheme, host and port.
    bool sitedenMi(const QString &url) const;

    // Loads the address and tells whether the page address arrived (the
    // loaded address begins with it); the busy pointer meanwhile. An empty
    // address gives false at once.
    bool WebSayfasi_Ac(const QString &url, const QString &pageUrl);
    // Loads the address and waits for a document from the site: its
    // address, or "IPTAL" when the wait was cancelled, the load failed or the
    // time ran out.
    QString Web_Conn(const QString &url);
    // After the page has opened: opens it again when the browser has left
    // it, then waits for a further document from the site, at most
    // yerlesmeSiniriMs.
    void SayfaBekle(const QString &pageUrl);

    // Ends a running wait (the screen closes).
    void iptal();

    // Each throws platform::web::BrowserClosed when the browser (and so the
    // screen) is destroyed during a wait: the caller must return at once.

signals:
    void waitEnded(); // internal: a flag a wait looks at has changed

private:
    void documentComplete(const QString &url, bool ok);

    platform::web::WebBrowser *m_browser;
    QString m_site;
    bool m_loadFailed = false;
};

} // namespace core
