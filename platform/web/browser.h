#pragma once
// The web browser control: a page view on Qt WebEngine whose document is
// reached element by element through scripts. The engine comes from its
// own module (page_engine.h), loaded with the first browser. Script answers arrive
// asynchronously; every call here waits for its answer while the user
// interface keeps running, up to a time-out.
#include "platform/error.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

class QImage;

namespace platform::web {

class PageEngine;

// Failure numbers of the control.
enum WebErrorNumber : int {
    ErrObjectNotSet = 91,             // no document loaded, or the element is gone
    ErrNoSuchMember = 438,            // the name stands for several elements
    ErrOperationAborted = -2147467260, // no answer within the time-out
    ErrScriptFailed = -2147467259,    // the page refused the operation
};

// Thrown when the browser was destroyed (its screen closed) while a call
// waited for the page. The caller must leave at once without touching the
// screen that held the browser.
class BrowserClosed : public Error {
public:
    BrowserClosed();
};

// Navigation flags of navigate().
enum NavigateFlag : int {
    navNoReadFromCache = 4,
    navNoWriteToCache = 8,
};

class WebBrowser;

struct Option {
    QString Text;
    QString Value;
    bool Selected = false;
};

// One element of the loaded document. Its members are read when the element
// is fetched (tags(), item()); the setters and actions work on the live
// element and throw ErrObjectNotSet when it has left the document.
class Element {
public:
    QString tagName() const { return m_tag; }
    QString Name() const { return m_name; }
    QString ID() const { return m_id; }
    QString Value() const { return m_value; }
    int TabIndex() const { return m_tabIndex; }
    bool Checked() const { return m_checked; }
    // An option's text for OPTION, the rendered text otherwise.
    QString Text() const { return m_text; }
    QString src() const { return m_src; }
    // The options of a list (SELECT).
    int Length() const { return int(m_options.size()); }
    const QVector<Option> &Options() const { return m_options; }
    // The cell texts of a table (TABLE), row by row.
    const QVector<QStringList> &rows() const { return m_rows; }

    void setValue(const QString &value) const;
    void setChecked(bool checked) const;
    void setSelected(int optionIndex) const;
    void Click() const;
    void submit() const;
    // A copy of the picture a loaded IMG element shows; a picture from
    // another site than the page cannot be copied (ErrScriptFailed).
    QImage picture() const;

private:
    friend class WebBrowser;
    QVariant act(const QString &body, const QVariant &argument = QVariant()) const;

    QPointer<WebBrowser> m_browser;
    int m_handle = -1;
    QString m_tag, m_name, m_id, m_value, m_text, m_src;
    int m_tabIndex = 0;
    bool m_checked = false;
    QVector<Option> m_options;
    QVector<QStringList> m_rows;
};

class WebBrowser : public QWidget {
    Q_OBJECT
public:
    enum class Wait { Complete, TimedOut, Closed };

    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // Loads an address; flags are NavigateFlag values. The control keeps no
    // cache, so nothing is ever read from or written to one; a request
    // without reading from the cache also asks the server side not to.
    void navigate(const QString &url, int flags = 0);
    void setHtml(const QString &html, const QUrl &baseUrl = QUrl());
    // The address of the current document.
    QString locationUrl() const;
    // True once a document has finished loading (successfully or not).
    bool hasDocument() const { return m_hasDocument; }

    // The document's elements of one tag, in document order.
    QList<Element> tags(const QString &tagName);
    // The element whose name or identifier is `name`; none when there is no
    // such element; throws ErrNoSuchMember when several carry it.
    std::optional<Element> item(const QString &name);

    // Runs a script body in the control's own script world and returns its
    // result. The body sees its arguments as the array `A`; they travel as
    // data, never as script text. Throws ErrObjectNotSet without a document,
    // ErrOperationAborted after the time-out, ErrScriptFailed when the script
    // throws, BrowserClosed when the browser is destroyed meanwhile.
    QVariant evaluate(const QString &body, const QVariantList &args = {});

    int scriptTimeout() const { return m_scriptTimeout; }
    void setScriptTimeout(int milliseconds) { m_scriptTimeout = milliseconds; }

    // Waits for the next document to complete, letting events run. On
    // Closed the browser is gone.
    static Wait waitForDocumentComplete(WebBrowser *browser, int timeoutMs);

    // Starts the engine: its flags for a run as root, the OpenGL context it
    // shares with the program's windows, and its module. The engine is not
    // started with the application object but here, before the first view;
    // every browser calls it, and further calls do nothing. The module is
    // looked for beside the executable only. False when it cannot be loaded
    // there: browsers then say so in their place and load nothing.
    static bool prepareEngine();

signals:
    void downloadBegin();
    // Every finished load, the failed ones too (ok false).
    void documentComplete(const QString &url, bool ok);

private:
    Element elementFrom(const QVariantMap &map);

    std::unique_ptr<PageEngine> m_engine;
    bool m_hasDocument = false;
    int m_scriptTimeout = 5000;
};

} // namespace platform::web
