#pragma once
// What the browser control needs of a web engine: a view that loads pages
// and runs scripts. Qt WebEngine supplies it from a module of its own
// (personel_webengine, beside the program), loaded when the first browser
// is made, so that the program starts without the engine's libraries.
#include <QtPlugin>
#include <functional>

class QString;
class QUrl;
class QVariant;
class QWidget;

namespace platform::web {

class PageEngine {
public:
    virtual ~PageEngine() = default;
    // The view; a child of the widget the engine was made for.
    virtual QWidget *widget() const = 0;
    // Loads an address; without the cache the server side is asked not to
    // answer from its own either.
    virtual void load(const QUrl &url, bool noCache) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual QUrl url() const = 0;
    // Runs a script in the control's own script world; `done` gets its result.
    virtual void runScript(const QString &script, const std::function<void(const QVariant &)> &done) = 0;
};

class PageEngineFactory {
public:
    virtual ~PageEngineFactory() = default;
    // A view inside `parent`; `started` and `finished` are called as loads
    // begin and end, until the engine is destroyed.
    virtual PageEngine *create(QWidget *parent, std::function<void()> started,
                               std::function<void(bool ok)> finished) = 0;
};

} // namespace platform::web

#define PERSONEL_PAGE_ENGINE_IID "personel.PageEngineFactory/1"
Q_DECLARE_INTERFACE(platform::web::PageEngineFactory, PERSONEL_PAGE_ENGINE_IID)
