/*
 * Implements the browser control over an engine loaded from a plugin. prepareEngine does its work
 * once per process: it sets Chromium flags for a run as root, installs a global OpenGL share
 * context when none exists, and loads the factory. Each WebBrowser wraps one PageEngine. evaluate
 * wraps a script body between kPrelude and kEpilogue, runs it, and spins a local event loop until
 * the answer, the time-out or the browser's destruction. tags and item turn the prelude's snap
 * objects into Element values; each Element action goes back through evaluate with its handle as
 * A[0].
 */
#include "platform/web/browser.h"

#include "platform/web/page_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <unistd.h>

// Declares the setter that Qt GUI exports for the global share context, so prepareEngine can
// install one after the application object exists.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace platform::web {

namespace {

// The engine module's place: beside the executable, nowhere else.
QString enginePath()
{
    // The macro names the module file; only the executable's own folder is searched.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(PERSONEL_WEBENGINE_MODULE));
}

PageEngineFactory *loadEngine()
{
    const QString path = enginePath();
    if (!QFileInfo::exists(path)) {
        qWarning("The web engine module %s is missing", qPrintable(path));
        return nullptr;
    }
    // Kept loaded for the rest of the run.
    auto *loader = new QPluginLoader(path, QCoreApplication::instance());
    if (auto *factory = qobject_cast<PageEngineFactory *>(loader->instance()))
        return factory;
    qWarning("The web engine module %s: %s", qPrintable(path), qPrintable(loader->errorString()));
    return nullptr;
}

// Set once by prepareEngine; null means the module could not be loaded, and every later browser
// then shows the missing-module label.
PageEngineFactory *engineFactory = nullptr;

// Non-null only when prepareEngine created the share context itself.
QOpenGLContext *ownShareContext = nullptr;

// Registered with qAddPostRoutine, so it runs while the application object is destroyed. Qt's
// global pointer is cleared only when it still points at our context, and before the delete, so Qt
// is never left holding the deleted object.
void dropShareContext()
{
    if (QOpenGLContext::globalShareContext() == ownShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}

// Helpers every script of the control starts with. Elements handed to C++ are
// kept in a table of the control's own script world; a handle is an index
// into it, so an action reaches exactly the element that was read, and a
// new document (a fresh world) makes old handles fail.
const char *const kPrelude = R"JS(
(function (A) {
  var w = window.__personelWeb || (window.__personelWeb = { els: [], ids: new WeakMap() });
  function reg(e) {
    var h = w.ids.get(e);
    if (h === undefined) { h = w.els.length; w.els.push(e); w.ids.set(e, h); }
    return h;
  }
  function el(h) {
    var e = w.els[h];
    if (!e || !e.isConnected) throw { gone: true };
    return e;
  }
  function str(v) { return typeof v === 'string' ? v : ''; }
  function attr(e, n) { var v = Element.prototype.getAttribute.call(e, n); return v === null ? '' : v; }
  function text(e) { return str(e.innerText !== undefined ? e.innerText : e.textContent); }
  function snap(e) {
    var o = { h: reg(e), tag: String(e.tagName).toUpperCase(), name: attr(e, 'name'), id: attr(e, 'id'),
              value: str(e.value), tabIndex: typeof e.tabIndex === 'number' ? e.tabIndex : 0,
              checked: e.checked === true, src: str(e.src) };
    o.text = e instanceof HTMLOptionElement ? str(e.text) : text(e);
    if (e instanceof HTMLSelectElement)
      o.options = Array.prototype.map.call(e.options, function (p) {
        return { text: str(p.text), value: str(p.value), selected: p.selected === true };
      });
    if (e instanceof HTMLTableElement)
      o.rows = Array.prototype.map.call(e.rows, function (r) {
        return Array.prototype.map.call(r.cells, text);
      });
    return o;
  }
  try {
    return { ok: true, v: (function () {
)JS";

// Closes the body's inner function and the try. The whole text is a function expression that
// scriptFor calls with the argument array, so the page answers {ok, v}, {ok: false, gone: true} or
// {ok: false, err}.
const char *const kEpilogue = R"JS(
    })() };
  } catch (x) {
    if (x && x.gone) return { ok: false, gone: true };
    return { ok: false, err: String(x && x.message || x) };
  }
})
)JS";

// Used both when no document has loaded yet and when an element handle no longer resolves.
const char *const kNoDocument = "Object variable or With block variable not set";

// For example, the body "return A[0];" with args {"INPUT"} becomes prelude + body + epilogue +
// (["INPUT"]). The arguments are JSON data, so a quote inside them cannot end the script text.
QString scriptFor(const QString &body, const QVariantList &args)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    return QLatin1String(kPrelude) + body + QLatin1String(kEpilogue) + u'(' + QString::fromUtf8(json) + u')';
}

} // namespace

BrowserClosed::BrowserClosed()
    : Error(ErrObjectNotSet, QStringLiteral("The browser was closed"))
{
}

bool WebBrowser::prepareEngine()
{
    // Chromium will not start as root with its sandbox on. This runs on every call, before the
    // once-only guard, but sets the variable only when the user has not set it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    // Only the first call loads the module. Later calls report that first result, a failure too,
    // without trying again.
    static bool started = false;
    if (started)
        return engineFactory != nullptr;
    started = true;
    // The engine finds the context it shares with the program's windows in
    // place, as if it had started with the application object.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !QOpenGLContext::globalShareContext()) {
        // Created only when a GUI application exists and no share context is set yet; an existing
        // context is left alone.
        ownShareContext = new QOpenGLContext;
        // Without OpenGL the context stays invalid and the engine draws in software.
        ownShareContext->setFormat(QSurfaceFormat::defaultFormat());
        ownShareContext->create();
        qt_gl_set_global_share_context(ownShareContext);
        qAddPostRoutine(dropShareContext);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    engineFactory = loadEngine();
    return engineFactory != nullptr;
}

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // On failure the widget still exists and shows a centred label with the expected module path.
    // m_engine stays null, so navigate, setHtml and locationUrl do nothing.
    if (!prepareEngine()) {
        auto *missing = new QLabel(QStringLiteral("Web sayfaları gösterilemiyor: programın web modülü yüklenemedi.\n")
                                       + enginePath(),
                                   this);
        missing->setObjectName(QStringLiteral("webEngineMissing"));
        missing->setWordWrap(true);
        missing->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing);
        return;
    }
    // The callbacks capture this. Per the factory's contract they stop when the engine is
    // destroyed, and m_engine destroys it along with this object.
    m_engine.reset(engineFactory->create(
        this, [this] { emit downloadBegin(); },
        [this](bool ok) {
            // Set before the signal is emitted, so a slot connected to documentComplete can
            // already call evaluate. It is set for failed loads too and never cleared.
            m_hasDocument = true;
            emit documentComplete(locationUrl(), ok);
        }));
    layout->addWidget(m_engine->widget());
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::navigate(const QString &url, int flags)
{
    if (!m_engine)
        return;
    const QUrl address(url);
    const QString scheme = address.scheme();
    m_engine->load(address, (flags & navNoReadFromCache) && (scheme == u"http" || scheme == u"https"));
}

void WebBrowser::setHtml(const QString &html, const QUrl &baseUrl)
{
    if (m_engine)
        m_engine->setHtml(html, baseUrl);
}

QString WebBrowser::locationUrl() const
{
    // FullyEncoded percent-encodes the address, so a space becomes %20.
    return m_engine ? m_engine->url().toString(QUrl::FullyEncoded) : QString();
}

QVariant WebBrowser::evaluate(const QString &body, const QVariantList &args)
{
    // m_hasDocument is set only by the engine's callback, so passing this check also means
    // m_engine is non-null.
    if (!m_hasDocument)
        throw Error(ErrObjectNotSet, QLatin1String(kNoDocument));

    // Shared between this call and the engine's callback. The loop pointer is set only while the
    // loop below runs.
    struct Pending {
        bool done = false;
        QVariant result;
        QEventLoop *loop = nullptr;
    };
    // The answer may come after this call has given up, or after the
    // browser is gone: the callback touches only the shared record.
    auto pending = std::make_shared<Pending>();
    // Checked after the loop, which also quits on destroyed; after that, this object must not be
    // touched.
    const QPointer<WebBrowser> self(this);
    m_engine->runScript(scriptFor(body, args), [pending](const QVariant &result) {
        pending->done = true;
        pending->result = result;
        if (pending->loop)
            pending->loop->quit();
    });
    // An answer delivered during runScript itself needs no loop.
    if (!pending->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        // The wait is m_scriptTimeout milliseconds, 5000 by default; setScriptTimeout affects
        // later calls.
        timer.start(m_scriptTimeout);
        // Published only while the loop runs. A late callback then sets done and result but quits
        // nothing.
        pending->loop = &loop;
        // The loop runs every event, user input included, so slots and other evaluate calls can
        // nest inside it.
        loop.exec();
        pending->loop = nullptr;
    }
    // Destruction is checked before the time-out, so a browser closed during the wait always
    // yields BrowserClosed, even when the answer also arrived.
    if (!self)
        throw BrowserClosed();
    if (!pending->done)
        throw Error(ErrOperationAborted, QStringLiteral("The page did not answer in time"));

    // A result that is not a map has no "ok", "gone" or "err" key and ends as "The page gave no
    // answer".
    const QVariantMap answer = pending->result.toMap();
    if (answer.value(QStringLiteral("ok")).toBool())
        return answer.value(QStringLiteral("v"));
    if (answer.value(QStringLiteral("gone")).toBool())
        throw Error(ErrObjectNotSet, QLatin1String(kNoDocument));
    const QString why = answer.value(QStringLiteral("err")).toString();
    throw Error(ErrScriptFailed, why.isEmpty() ? QStringLiteral("The page gave no answer") : why);
}

// Copies the fields of snap. Missing keys give empty strings, 0 or false. m_browser is a QPointer,
// so after the browser is destroyed, actions find it null and throw ErrObjectNotSet.
Element WebBrowser::elementFrom(const QVariantMap &map)
{
    Element e;
    e.m_browser = this;
    e.m_handle = map.value(QStringLiteral("h")).toInt();
    e.m_tag = map.value(QStringLiteral("tag")).toString();
    e.m_name = map.value(QStringLiteral("name")).toString();
    e.m_id = map.value(QStringLiteral("id")).toString();
    e.m_value = map.value(QStringLiteral("value")).toString();
    e.m_text = map.value(QStringLiteral("text")).toString();
    e.m_src = map.value(QStringLiteral("src")).toString();
    e.m_tabIndex = map.value(QStringLiteral("tabIndex")).toInt();
    e.m_checked = map.value(QStringLiteral("checked")).toBool();
    // Only SELECT and TABLE snaps carry options and rows; for other elements both lists stay
    // empty.
    for (const QVariant &o : map.value(QStringLiteral("options")).toList()) {
        const QVariantMap om = o.toMap();
        e.m_options.append({om.value(QStringLiteral("text")).toString(), om.value(QStringLiteral("value")).toString(),
                            om.value(QStringLiteral("selected")).toBool()});
    }
    for (const QVariant &r : map.value(QStringLiteral("rows")).toList())
        e.m_rows.append(r.toStringList());
    return e;
}

QList<Element> WebBrowser::tags(const QString &tagName)
{
    // The tag name travels as A[0]; the answer is one snap per element, in document order.
    const QVariant found = evaluate(
        QStringLiteral("return Array.prototype.map.call(document.getElementsByTagName(A[0]), snap);"), {tagName});
    QList<Element> list;
    for (const QVariant &v : found.toList())
        list.append(elementFrom(v.toMap()));
    return list;
}

std::optional<Element> WebBrowser::item(const QString &name)
{
    // document.all.namedItem gives null, one element, or a collection. A collection of one is
    // unwrapped; a larger one becomes {several: n}.
    const QVariantMap found = evaluate(QStringLiteral(R"JS(
      var r = document.all.namedItem(A[0]);
      if (!r) return null;
      if (r instanceof HTMLCollection) {
        if (r.length !== 1) return { several: r.length };
        r = r[0];
      }
      return snap(r);
    )JS"), {name}).toMap();
    // A null answer yields an empty map, while every snap holds at least h, so an empty map means
    // no such element.
    if (found.isEmpty())
        return std::nullopt;
    if (found.contains(QStringLiteral("several")))
        throw Error(ErrNoSuchMember, QStringLiteral("Several elements are named %1").arg(name));
    return elementFrom(found);
}

// The signal is connected before the loop runs, so only a documentComplete emitted during this
// wait counts; one emitted earlier is not seen.
WebBrowser::Wait WebBrowser::waitForDocumentComplete(WebBrowser *browser, int timeoutMs)
{
    if (!browser)
        return Wait::Closed;
    const QPointer<WebBrowser> guard(browser);
    bool complete = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The connection's context is the local loop, so it is dropped when the function returns and
    // never reaches the locals afterwards.
    connect(browser, &WebBrowser::documentComplete, &loop, [&] {
        complete = true;
        loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    // Checked before complete: a browser destroyed during the wait yields Closed even when its
    // document completed first.
    if (!guard)
        return Wait::Closed;
    return complete ? Wait::Complete : Wait::TimedOut;
}

// Element actions

QVariant Element::act(const QString &body, const QVariant &argument) const
{
    // A default-constructed Element has no browser, and neither does one whose browser was
    // destroyed.
    if (!m_browser)
        throw Error(ErrObjectNotSet, QLatin1String(kNoDocument));
    // The handle arrives as A[0] and the argument as A[1]. The prelude's el() throws gone for an
    // unknown or disconnected element, and evaluate turns that into ErrObjectNotSet.
    return m_browser->evaluate(body, {m_handle, argument});
}

void Element::setValue(const QString &value) const
{
    act(QStringLiteral("el(A[0]).value = String(A[1]);"), value);
}

void Element::setChecked(bool checked) const
{
    act(QStringLiteral("el(A[0]).checked = A[1] === true;"), checked);
}

void Element::setSelected(int optionIndex) const
{
    // An index with no option, such as 5 in a list of 3, throws an Error whose message comes back
    // as ErrScriptFailed.
    act(QStringLiteral("var p = el(A[0]).options[A[1]];"
                       "if (!p) throw new Error('No option ' + A[1]);"
                       "p.selected = true;"),
        optionIndex);
}

void Element::Click() const
{
    // Calls click through the prototype, so a property named click on the element itself is
    // bypassed.
    act(QStringLiteral("HTMLElement.prototype.click.call(el(A[0]));"));
}

void Element::submit() const
{
    // Through the prototype: a field named "submit" hides the form's own.
    act(QStringLiteral("HTMLFormElement.prototype.submit.call(el(A[0]));"));
}

QImage Element::picture() const
{
    // Copies the image at its natural size onto a canvas and returns a PNG data URL. A throw,
    // toDataURL's included, comes back as ErrScriptFailed.
    const QString url = act(QStringLiteral(R"JS(
      var e = el(A[0]);
      if (!(e instanceof HTMLImageElement) || !e.complete || !e.naturalWidth)
        throw new Error('No picture loaded');
      var c = document.createElement('canvas');
      c.width = e.naturalWidth;
      c.height = e.naturalHeight;
      c.getContext('2d').drawImage(e, 0, 0);
      return c.toDataURL('image/png');
    )JS")).toString();
    // A data URL's base64 payload follows its first comma.
    const qsizetype comma = url.indexOf(u',');
    QImage image;
    if (comma < 0 || !image.loadFromData(QByteArray::fromBase64(url.mid(comma + 1).toLatin1()), "PNG"))
        throw Error(ErrScriptFailed, QStringLiteral("No picture loaded"));
    return image;
}

} // namespace platform::web
