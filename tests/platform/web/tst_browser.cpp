/*
 * Drives WebBrowser against pages served by a local test server or set as HTML: navigation signals
 * and address, cache headers, elements found by tag or by name with their members, changes to live
 * elements, image pictures, failing and late scripts, and browsers closed during a wait. Every
 * wait and script call gets kNoAnswer milliseconds, so only a page that never answers ends a test.
 * Errors are compared by the number of the platform::Error they throw, read through errorNumber.
 * WaitingPage builds a page whose script blocks on a request the server holds, which makes
 * time-outs and closing during a script independent of machine speed.
 */
#include "local_server.h"
#include "testenv.h"
#include "testregistry.h"

#include "platform/web/browser.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QProcess>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using platform::web::Element;
using platform::web::WebBrowser;

namespace {

// Ends only a test whose page never answers: pages load and answer in their
// own time, however busy the machine is.
constexpr int kNoAnswer = 120000;

void loadHtml(WebBrowser &browser, const QString &html, const QUrl &base = QUrl(QStringLiteral("http://127.0.0.1/")))
{
    browser.setScriptTimeout(kNoAnswer);
    browser.setHtml(html, base);
    QCOMPARE(WebBrowser::waitForDocumentComplete(&browser, kNoAnswer), WebBrowser::Wait::Complete);
}

// /proc/self/maps lists every library mapped into this process, so finding the engine core's name
// there shows the engine was loaded; this works only where that file exists.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Gives the number of a platform::Error thrown by body, or 0 if body returns normally; exceptions
// of any other type pass through.
int errorNumber(const std::function<void()> &body)
{
    try {
        body();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

// A page of the local server whose script kWait waits for the server's
// answer to kHeld, which it holds until it is released.
class WaitingPage {
public:
    // kWait opens a synchronous request to kHeld, so the script cannot return before the server
    // releases that answer.
    static inline const QString kHeld = QStringLiteral("/bekle");
    static inline const QString kWait = QStringLiteral(
        "var x = new XMLHttpRequest(); x.open('GET', '/bekle', false); x.send(); return x.responseText;");

    // Members start in declaration order: server, then m_browser, then browser bound to the object
    // m_browser owns; after close() that reference must not be used, and the browser is always
    // destroyed before the server.
    WaitingPage() : m_browser(new WebBrowser), browser(*m_browser)
    {
        server.put(QStringLiteral("/sayfa"), "<html><body></body></html>");
        server.put(kHeld, "geç");
        // hold makes the server keep its answer to kHeld until release, so a script asking for it
        // waits as long as the test wants.
        server.hold(kHeld);
        browser.setScriptTimeout(kNoAnswer);
        browser.navigate(server.url(QStringLiteral("/sayfa")));
        // loaded reports whether the page finished loading; tests check it before using the
        // browser.
        loaded = WebBrowser::waitForDocumentComplete(&browser, kNoAnswer) == WebBrowser::Wait::Complete;
    }
    // The browser is destroyed at once.
    void close() { m_browser.reset(); }

    testing::LocalServer server;

private:
    std::unique_ptr<WebBrowser> m_browser;

public:
    WebBrowser &browser;
    bool loaded = false;
};

// A page built to test corner cases: a form holding a field named id, a checkbox with tabindex 7,
// an option text with blanks around it, a table with an empty cell, a relative image source and a
// link with tabindex 05.
const char *const kMembersPage = R"(<html><body>
<form id="f1" name="giris">
  <input id="i1" name="ad" value="Ali">
  <div><input type="checkbox" name="onay" id="c1" value="kabul" checked tabindex="7"></div>
  <input name="id" value="gölge">
</form>
<input type="button" id="b1" value="Sorgula">
<select name="il"><option value="06">Ankara</option><option value="34" selected> İstanbul </option></select>
<table id="Table4"><tr><td>Adı</td><td> AYŞE </td></tr><tr><td>Soyadı</td><td></td></tr></table>
<img name="resim" src="kod.png">
<a href="#x" tabindex="05">bağlantı</a>
</body></html>)";

} // namespace

class TestWebBrowser : public QObject {
    Q_OBJECT
private slots:
    // The application object starts without the web engine, its libraries
    // and its shared OpenGL context; the first browser starts the engine
    // with them.
    void initTestCase()
    {
        // Before the first prepareEngine the shared-context attribute, the global share context
        // and the engine library are all absent; after it all three are there, and a second call
        // keeps the same shared context.
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(!QOpenGLContext::globalShareContext());
        QVERIFY(!webEngineLoaded());
        QVERIFY(WebBrowser::prepareEngine());
        QVERIFY(webEngineLoaded());
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        QVERIFY(WebBrowser::prepareEngine());
        QCOMPARE(QOpenGLContext::globalShareContext(), shared);
    }

    void navigationSignalsAndAddress()
    {
        testing::LocalServer server;
        QVERIFY(server.isListening());
        server.put(QStringLiteral("/Web/sayfa.aspx"), "<html><body><p>merhaba</p></body></html>");
        WebBrowser browser;
        // One navigation must emit exactly one downloadBegin and one documentComplete, whose
        // arguments are the full address with its query and true.
        QSignalSpy begin(&browser, &WebBrowser::downloadBegin);
        QSignalSpy complete(&browser, &WebBrowser::documentComplete);
        browser.navigate(server.url(QStringLiteral("/Web/sayfa.aspx?a=1")));
        QCOMPARE(WebBrowser::waitForDocumentComplete(&browser, kNoAnswer), WebBrowser::Wait::Complete);
        QCOMPARE(begin.count(), 1);
        QCOMPARE(complete.count(), 1);
        QCOMPARE(complete[0][0].toString(), server.url(QStringLiteral("/Web/sayfa.aspx?a=1")));
        QCOMPARE(complete[0][1].toBool(), true);
        QCOMPARE(browser.locationUrl(), server.url(QStringLiteral("/Web/sayfa.aspx?a=1")));
        QVERIFY(browser.hasDocument());
    }

    void nothingComesFromACache()
    {
        testing::LocalServer server;
        // max-age would let a cache answer later loads, so three requests reaching the server show
        // no load came from a cache; only the load with navNoReadFromCache sends no-cache in both
        // headers.
        server.put(QStringLiteral("/p"), "<html><body>p</body></html>", "text/html",
                   "Cache-Control: max-age=3600\r\n");
        WebBrowser browser;
        for (int flags : {0, 0, int(platform::web::navNoReadFromCache)}) {
            browser.navigate(server.url(QStringLiteral("/p")), flags);
            QCOMPARE(WebBrowser::waitForDocumentComplete(&browser, kNoAnswer), WebBrowser::Wait::Complete);
        }
        const auto requests = server.requestsFor(QStringLiteral("/p"));
        QCOMPARE(requests.size(), 3);
        QVERIFY(requests[0].headers.value("cache-control") != "no-cache");
        QCOMPARE(requests[2].headers.value("cache-control"), QByteArray("no-cache"));
        QCOMPARE(requests[2].headers.value("pragma"), QByteArray("no-cache"));
    }

    void elementsByTagInDocumentOrderWithTheirMembers()
    {
        WebBrowser browser;
        loadHtml(browser, QString::fromUtf8(kMembersPage));

        // Tag names match whatever their case, as INPUT and form show, and results keep document
        // order, so the button outside the form is the fourth input; an input without tabindex
        // reads 0.
        const QList<Element> inputs = browser.tags(QStringLiteral("INPUT"));
        QCOMPARE(inputs.size(), 4);
        QCOMPARE(inputs[0].ID(), QStringLiteral("i1"));
        QCOMPARE(inputs[0].Name(), QStringLiteral("ad"));
        QCOMPARE(inputs[0].Value(), QStringLiteral("Ali"));
        QCOMPARE(inputs[0].TabIndex(), 0);
        QVERIFY(!inputs[0].Checked());
        QCOMPARE(inputs[1].Name(), QStringLiteral("onay"));
        QCOMPARE(inputs[1].Value(), QStringLiteral("kabul"));
        QCOMPARE(inputs[1].TabIndex(), 7);
        QVERIFY(inputs[1].Checked());
        QCOMPARE(inputs[2].Value(), QStringLiteral("gölge"));
        QCOMPARE(inputs[3].Value(), QStringLiteral("Sorgula"));
        QCOMPARE(inputs[3].tagName(), QStringLiteral("INPUT"));

        // A field named "id" does not hide the form's own identifier.
        const QList<Element> forms = browser.tags(QStringLiteral("form"));
        QCOMPARE(forms.size(), 1);
        QCOMPARE(forms[0].ID(), QStringLiteral("f1"));
        QCOMPARE(forms[0].Name(), QStringLiteral("giris"));
        QCOMPARE(forms[0].Value(), QString());

        // value(0) on the list gives the first match, or a default Element when none was found.
        const Element list = browser.tags(QStringLiteral("SELECT")).value(0);
        QCOMPARE(list.Length(), 2);
        QCOMPARE(list.Options()[0].Text, QStringLiteral("Ankara"));
        QCOMPARE(list.Options()[0].Value, QStringLiteral("06"));
        QVERIFY(!list.Options()[0].Selected);
        // The option's blanks are trimmed from its text, and selected marks the second option.
        QCOMPARE(list.Options()[1].Text, QStringLiteral("İstanbul"));
        QVERIFY(list.Options()[1].Selected);

        const Element table = browser.tags(QStringLiteral("TABLE")).value(0);
        QCOMPARE(table.ID(), QStringLiteral("Table4"));
        QCOMPARE(table.rows().size(), 2);
        // rows() gives each row's cell texts; the empty cell of the second row reads as an empty
        // string.
        QCOMPARE(table.rows()[0].value(1).trimmed(), QStringLiteral("AYŞE"));
        QCOMPARE(table.rows()[1].value(1), QString());

        QCOMPARE(browser.tags(QStringLiteral("IMG")).value(0).src(), QStringLiteral("http://127.0.0.1/kod.png"));
        const Element link = browser.tags(QStringLiteral("A")).value(0);
        // The tabindex written as 05 is read as the number 5.
        QCOMPARE(link.TabIndex(), 5);
        QCOMPARE(link.Text(), QStringLiteral("bağlantı"));
        QVERIFY(browser.tags(QStringLiteral("TEXTAREA")).isEmpty());
    }

    void itemByNameOrIdentifier()
    {
        WebBrowser browser;
        loadHtml(browser, QStringLiteral("<html><body><img name='a' src='x.png'><p id='b'>p</p>"
                                         "<input name='c'><input name='c'></body></html>"));
        QCOMPARE(browser.item(QStringLiteral("a"))->tagName(), QStringLiteral("IMG"));
        QCOMPARE(browser.item(QStringLiteral("b"))->tagName(), QStringLiteral("P"));
        // No match gives an empty optional, and two elements with the same name throw
        // ErrNoSuchMember instead of picking one.
        QVERIFY(!browser.item(QStringLiteral("yok")).has_value());
        QCOMPARE(errorNumber([&] { browser.item(QStringLiteral("c")); }), int(platform::web::ErrNoSuchMember));
    }

    void actionsReachTheLiveElement()
    {
        WebBrowser browser;
        loadHtml(browser, QString::fromUtf8(kMembersPage));
        const QList<Element> inputs = browser.tags(QStringLiteral("INPUT"));
        // Values travel as data: quotes, script ends and Turkish letters arrive unchanged.
        const QString odd = QStringLiteral("a'b\"c\\d</script>${x} ĞÜŞİÖÇ ığüşöç \u2028");
        // After setValue, setChecked and setSelected the elements are read again through a new
        // tags call, so the changes are checked in the page itself.
        inputs[0].setValue(odd);
        inputs[1].setChecked(false);
        const Element list = browser.tags(QStringLiteral("SELECT")).value(0);
        list.setSelected(0);

        const QList<Element> again = browser.tags(QStringLiteral("INPUT"));
        QCOMPARE(again[0].Value(), odd);
        QVERIFY(!again[1].Checked());
        QVERIFY(browser.tags(QStringLiteral("SELECT")).value(0).Options()[0].Selected);
        // Index 5 lies past the list's two options, so the page's script fails.
        QCOMPARE(errorNumber([&] { list.setSelected(5); }), int(platform::web::ErrScriptFailed));
    }

    void anElementThatLeftTheDocumentFails()
    {
        WebBrowser browser;
        loadHtml(browser, QString::fromUtf8(kMembersPage));
        const Element first = browser.tags(QStringLiteral("INPUT")).value(0);
        // Once its element is removed from the document, the earlier Element fails with
        // ErrObjectNotSet.
        browser.evaluate(QStringLiteral("document.getElementById('i1').remove();"));
        QCOMPARE(errorNumber([&] { first.setValue(QStringLiteral("x")); }), int(platform::web::ErrObjectNotSet));

        const Element button = browser.tags(QStringLiteral("INPUT")).value(2);
        // Loading the page again replaces the document, so the third input taken before the load
        // fails the same way.
        loadHtml(browser, QString::fromUtf8(kMembersPage));
        QCOMPARE(errorNumber([&] { button.Click(); }), int(platform::web::ErrObjectNotSet));
    }

    void pictureOfAnImage()
    {
        // A 24 x 10 white image with red dots at (x, x % 10) for x = 0, 3, ..., 21, e.g. (21, 1),
        // so a mirrored or shifted read differs.
        QImage code(24, 10, QImage::Format_RGB32);
        code.fill(Qt::white);
        for (int x = 0; x < 24; x += 3)
            code.setPixel(x, x % 10, qRgb(200, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        code.save(&buffer, "PNG");

        testing::LocalServer server;
        server.put(QStringLiteral("/kod.png"), png, "image/png");
        server.put(QStringLiteral("/giris"), "<html><body><p id='p'>x</p><img src='/kod.png'>"
                                            "<img src='/yok.png'></body></html>");
        WebBrowser browser;
        browser.setScriptTimeout(kNoAnswer);
        browser.navigate(server.url(QStringLiteral("/giris")));
        QCOMPARE(WebBrowser::waitForDocumentComplete(&browser, kNoAnswer), WebBrowser::Wait::Complete);
        const QList<Element> images = browser.tags(QStringLiteral("IMG"));
        QCOMPARE(images.size(), 2);
        // PNG keeps every pixel, so the picture must have the same size and each pixel equal.
        const QImage got = images[0].picture();
        QCOMPARE(got.size(), code.size());
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                QCOMPARE(got.pixel(x, y), code.pixel(x, y));
        // The second image's address was never put on the server, so it has no picture; a
        // paragraph has none either, and both fail with ErrScriptFailed.
        QCOMPARE(errorNumber([&] { images[1].picture(); }), int(platform::web::ErrScriptFailed));
        QCOMPARE(errorNumber([&] { browser.item(QStringLiteral("p"))->picture(); }),
                 int(platform::web::ErrScriptFailed));

        // A picture from another site than the page's cannot be read.
        loadHtml(browser, QStringLiteral("<html><body><img src='%1'></body></html>").arg(server.url("/kod.png")));
        QCOMPARE(errorNumber([&] { browser.tags(QStringLiteral("IMG")).value(0).picture(); }),
                 int(platform::web::ErrScriptFailed));
    }

    void withoutADocumentEverythingFails()
    {
        WebBrowser browser;
        QVERIFY(!browser.hasDocument());
        // A new browser has no document, so tags and item both fail with ErrObjectNotSet.
        QCOMPARE(errorNumber([&] { browser.tags(QStringLiteral("INPUT")); }), int(platform::web::ErrObjectNotSet));
        QCOMPARE(errorNumber([&] { browser.item(QStringLiteral("a")); }), int(platform::web::ErrObjectNotSet));
    }

    // A call gives up when the page does not answer within the time-out; the
    // late answer is dropped and the next call gets its own. The script waits
    // for a request the server holds, so it answers late however fast or
    // slow the machine is.
    void scriptFailureAndTimeOut()
    {
        WaitingPage page;
        QVERIFY(page.loaded);
        WebBrowser &browser = page.browser;
        QCOMPARE(errorNumber([&] { browser.evaluate(QStringLiteral("throw new Error('bozuk');")); }),
                 int(platform::web::ErrScriptFailed));

        // With 100 ms against a script blocked on the held request, evaluate gives up with
        // ErrOperationAborted. Releasing the request then lets the late answer arrive, and the
        // next call must get its own 42, not that answer.
        browser.setScriptTimeout(100);
        QCOMPARE(errorNumber([&] { browser.evaluate(WaitingPage::kWait); }), int(platform::web::ErrOperationAborted));
        page.server.release(WaitingPage::kHeld);
        browser.setScriptTimeout(kNoAnswer);
        // The values passed to evaluate appear in the script as A, so A[0] + 1 with 41 gives 42.
        QCOMPARE(browser.evaluate(QStringLiteral("return A[0] + 1;"), {41}).toInt(), 42);
        // One request for the held path shows the abandoned script was not run again.
        QCOMPARE(page.server.requestsFor(WaitingPage::kHeld).size(), 1);
    }

    void aBrowserClosedWhileWaitingIsLeftAlone()
    {
        {
            WaitingPage page;
            QVERIFY(page.loaded);
            auto *browser = &page.browser;
            // The QPointer turns null when the browser is deleted; page.close() runs when the
            // server sees the held request, so the browser is destroyed while evaluate waits, and
            // evaluate must throw BrowserClosed.
            QPointer<WebBrowser> guard(browser);
            // Closed while its script waits for the server.
            connect(&page.server, &testing::LocalServer::requested, &page.server, [&page](const QString &path) {
                if (path == WaitingPage::kHeld)
                    page.close();
            });
            bool closed = false;
            try {
                browser->evaluate(WaitingPage::kWait);
            } catch (const platform::web::BrowserClosed &) {
                closed = true;
            }
            QVERIFY(closed);
            QVERIFY(guard.isNull());
        }

        auto *other = new WebBrowser;
        // The browser deletes itself on a later turn of the event loop; the wait must notice that
        // and return Closed, and a null browser returns Closed at once.
        QTimer::singleShot(0, other, [other] { other->deleteLater(); });
        QCOMPARE(WebBrowser::waitForDocumentComplete(other, kNoAnswer), WebBrowser::Wait::Closed);
        QCOMPARE(WebBrowser::waitForDocumentComplete(nullptr, 10), WebBrowser::Wait::Closed);
    }

    // A program folder without the engine module: the browser says so in
    // its place, and no module from anywhere else is loaded.
    void programFolderWithoutTheModule()
    {
        testing::TestEnv env;
        const QString child = env.appDir() + "/web_child";
        // The child program runs from the test's own program folder, which has no engine module,
        // and in a process of its own, since this process has the engine loaded since
        // initTestCase.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/web_child", child));
        QProcess run;
        run.start(child, {});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        // The child's standard output is split into lines and compared line by line: the mapping
        // state, the notice shown in place of a page, and the module's path in the program folder.
        const QStringList out = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
        QCOMPARE(out.value(0), QStringLiteral("not mapped"));
        QCOMPARE(out.value(1), QStringLiteral("Web sayfaları gösterilemiyor: programın web modülü yüklenemedi."));
        QCOMPARE(out.value(2), env.appDir() + "/" + QFileInfo(PERSONEL_WEBENGINE_MODULE_NAME).fileName());
    }
};

PERSONEL_TEST(TestWebBrowser);
#include "tst_browser.moc"
