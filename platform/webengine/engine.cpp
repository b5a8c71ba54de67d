// The web engine module: the browser control's view on Qt WebEngine.
#include "platform/web/page_engine.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

using platform::web::PageEngine;

QWebEngineProfile *sharedProfile()
{
    // One profile for every browser of the program, so that a picture shown
    // in a second browser belongs to the session of the first. No cache.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    }
    return profile;
}

class EnginePage final : public PageEngine {
public:
    EnginePage(QWidget *parent, std::function<void()> started, std::function<void(bool)> finished)
        : m_view(new QWebEngineView(parent))
    {
        m_view->setPage(new QWebEnginePage(sharedProfile(), m_view));
        m_started = QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, std::move(started));
        m_finished = QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, std::move(finished));
    }

    // The view belongs to its parent and may outlive this object; it reports
    // nothing more.
    ~EnginePage() override
    {
        QObject::disconnect(m_started);
        QObject::disconnect(m_finished);
    }

    QWidget *widget() const override { return m_view; }

    void load(const QUrl &url, bool noCache) override
    {
        QWebEngineHttpRequest request{url};
        if (noCache) {
            request.setHeader("Cache-Control", "no-cache");
            request.setHeader("Pragma", "no-cache");
        }
        m_view->page()->load(request);
    }

    void setHtml(const QString &html, const QUrl &baseUrl) override { m_view->setHtml(html, baseUrl); }

    QUrl url() const override { return m_view->url(); }

    void runScript(const QString &script, const std::function<void(const QVariant &)> &done) override
    {
        m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
    }

private:
    QWebEngineView *m_view;
    QMetaObject::Connection m_started, m_finished;
};

} // namespace

class WebEngineModule : public QObject, public platform::web::PageEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PERSONEL_PAGE_ENGINE_IID)
    Q_INTERFACES(platform::web::PageEngineFactory)
public:
    PageEngine *create(QWidget *parent, std::function<void()> started, std::function<void(bool)> finished) override
    {
        return new EnginePage(parent, std::move(started), std::move(finished));
    }
};

#include "engine.moc"
