/*
 * Drives a browser control through page loads by running nested event loops. documentComplete and
 * iptal set the public flags and emit waitEnded, which quits whichever loop is running; Web_Conn
 * and SayfaBekle then re-read the flags in their while loops. A wait also ends on a timer, or with
 * BrowserClosed thrown when the page or browser is destroyed. WebSayfasi_Ac wraps Web_Conn with a
 * prefix check of the loaded address. The shared WebDegerleri value lets a settle wait be ended
 * from outside.
 */
#include "core/ui/web_page.h"

#include "core/ui/actions.h"
#include "platform/web/browser.h"
#include "platform/widgets/busy_cursor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace core {

using platform::web::BrowserClosed;
using platform::web::WebBrowser;

// A function-local static: every WebPage shares one instance, made on first use.
WebDegerleri &webValues()
{
    static WebDegerleri values;
    return values;
}

void resetWebValues() { webValues() = WebDegerleri(); }

WebPage::WebPage(WebBrowser *browser, const QString &site, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
    , m_site(site)
{
    // Connected for the page's whole life, so documents from navigations not started here also
    // reach documentComplete.
    core::connectAction(browser, &WebBrowser::documentComplete, this, &WebPage::documentComplete);
}

bool WebPage::sitedenMi(const QString &url) const
{
    // With no site set, no address counts as from the site, so a wait ends only on failure,
    // cancel, timeout or destruction.
    if (m_site.isEmpty())
        return false;
    const QUrl a(url);
    const QUrl site(m_site);
    return a.isValid() && a.scheme().compare(site.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(site.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == u"https" ? 443 : 80) == site.port(site.scheme() == u"https" ? 443 : 80);
}

void WebPage::documentComplete(const QString &url, bool ok)
{
    // A failed load ends the wait whatever its address, so Web_Conn gives "IPTAL" at once instead
    // of after beklemeSiniriMs.
    if (!ok) {
        m_loadFailed = true;
        emit waitEnded();
        return;
    }
    // Documents from other sites leave the wait running, and waitEnded is not emitted for them.
    if (!sitedenMi(url))
        return;
    SayfaYuklendi = true;
    YuklenenAdres = url;
    emit waitEnded();
}

void WebPage::iptal()
{
    BeklemeIptal = true;
    emit waitEnded();
}

bool WebPage::WebSayfasi_Ac(const QString &url, const QString &pageUrl)
{
    const platform::widgets::BusyCursor busy;
    if (url.isEmpty())
        return false;
    const QString loaded = Web_Conn(url);
    if (loaded == u"IPTAL")
        return false;
    // Only the first pageUrl.size() characters are compared, so an address with more path or query
    // after the page address still counts.
    return loaded.left(pageUrl.size()).compare(pageUrl, karsilastirma) == 0;
}

QString WebPage::Web_Conn(const QString &url)
{
    // The flags are cleared before navigating so a result from an earlier load cannot end this
    // wait; BeklemeIptal is not cleared, so once set it ends every later wait at once.
    webValues().WebWaitAbort = false;
    SayfaYuklendi = false;
    YuklenenAdres.clear();
    m_loadFailed = false;
    // The QPointers tell whether this page or the browser was destroyed during the nested loop,
    // when the raw members would no longer be valid.
    const QPointer<WebPage> self(this);
    const QPointer<WebBrowser> browser(m_browser);
    m_browser->navigate(url, platform::web::navNoReadFromCache);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    core::connectAction(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    core::connectAction(this, &WebPage::waitEnded, &loop, &QEventLoop::quit);
    // The destroyed signals quit the loop so the check after exec runs at once.
    core::connectAction(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    core::connectAction(m_browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    limit.start(beklemeSiniriMs);
    // The flags are re-read after each quit, so the wait ends only on a flag, the timer or
    // destruction.
    while (!BeklemeIptal && !SayfaYuklendi && !m_loadFailed && limit.isActive()) {
        loop.exec();
        // Throws before any member is touched again.
        if (!self || !browser)
            throw BrowserClosed();
    }
    // A cancel wins over a completed load.
    if (SayfaYuklendi && !BeklemeIptal)
        return YuklenenAdres;
    return QStringLiteral("IPTAL");
}

void WebPage::SayfaBekle(const QString &pageUrl)
{
    // The location must equal pageUrl exactly; otherwise the page is loaded again, and a failed
    // reload sets the shared abort flag, which also ends any other running settle wait.
    if (m_browser->locationUrl() != pageUrl && !WebSayfasi_Ac(pageUrl, pageUrl)) {
        webValues().WebWaitAbort = true;
        return;
    }
    // Only SayfaYuklendi is cleared, so the wait ends on the next document from the site after
    // this point.
    SayfaYuklendi = false;
    const QPointer<WebPage> self(this);
    const QPointer<WebBrowser> browser(m_browser);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    core::connectAction(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The shared flag has no signal of its own: look at it now and then.
    QTimer poll;
    core::connectAction(&poll, &QTimer::timeout, &loop, [&loop] {
        if (webValues().WebWaitAbort)
            loop.quit();
    });
    core::connectAction(this, &WebPage::waitEnded, &loop, &QEventLoop::quit);
    core::connectAction(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    core::connectAction(m_browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    limit.start(yerlesmeSiniriMs);
    poll.start(100);
    // Nothing tells the caller which condition ended the wait; reaching the time limit returns
    // silently.
    while (!webValues().WebWaitAbort && !BeklemeIptal && !SayfaYuklendi && limit.isActive()) {
        loop.exec();
        if (!self || !browser)
            throw BrowserClosed();
    }
}

} // namespace core
