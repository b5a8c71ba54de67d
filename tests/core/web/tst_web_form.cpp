/*
 * Tests core::FillWebElement and core::GetWebElementSrc against a WebBrowser showing a fixed form
 * page from a LocalServer. Page loads the page and offers probes that run scripts in it; every
 * handler on the page adds a mark to the body's data-hit attribute, so a test can see which
 * element was pressed or submitted. FillWebElement's integer action picks the job, as the rows
 * expect: 0 clicks a link by tab index, 1 and 2 set an input, 3 clicks by value or name, 4 ticks a
 * check box, 5 chooses list options, 6 fills a text area, 7 submits a form, and other numbers do
 * nothing.
 */
#include "local_server.h"
#include "testregistry.h"

#include "core/ui/web_form.h"
#include "platform/error.h"
#include "platform/web/browser.h"

#include <QTest>
#include <memory>

using platform::web::WebBrowser;

namespace {

// A form page whose links, buttons and forms note each press in the body's
// data-hit attribute.
const char *const kFormPage = R"HTML(<html><head><script>
function hit(x) { var b = document.body; b.setAttribute('data-hit', (b.getAttribute('data-hit') || '') + x + ';'); return false; }
</script></head><body>
<a href="#" tabindex="3" onclick="return hit('a3')">üç</a>
<a href="#" tabindex="5" onclick="return hit('a5')">beş</a>
<a href="#" tabindex="5" onclick="return hit('a5b')">beş bir daha</a>
<form id="f1" name="giris" target="sink" action="about:blank" onformdata="hit('f1')">
  <input id="i1" name="kutu" value="ad">
  <input id="i2" name="ad" value="">
  <input type="checkbox" id="c1" name="onay" value="kabul" onclick="hit('c1')">
  <input type="button" name="btn" value="Sorgula" onclick="hit('Sorgula')">
  <input type="submit" name="submit" value="Gönder">
</form>
<form id="f2" target="sink" action="about:blank" onformdata="hit('f2')"><input name="id" value="x"></form>
<select name="il" id="l1"><option value="06">Ankara</option><option value="34" selected>İstanbul</option></select>
<select name="il"><option value="35">İzmir</option><option value="06">Ankara</option><option value="01" selected>Adana</option></select>
<select name="ilce"><option value="Keçiören">Çankaya</option><option selected>Keçiören</option><option>Etimesgut</option></select>
<textarea id="t1" name="adres"></textarea>
<img name="mimgSecurityCode" src="/kod.aspx?r=1">
<img id="resim2" src="iki.png">
<img name="cift" src="a.png"><img name="cift" src="b.png">
<div id="kutu"></div>
<iframe name="sink"></iframe>
</body></html>)HTML";

// Ends only a test whose page never answers: the page loads and answers in
// its own time, however busy the machine is.
constexpr int kNoAnswer = 120000;

// The form page on the test's own server, which answers its pictures at once
// (with "not found"), so its load waits for nothing outside the test.
class Page {
public:
    Page()
    {
        browser = std::make_unique<WebBrowser>();
        browser->setScriptTimeout(kNoAnswer);
        // The base is /Web/ on the server, so "iki.png" becomes /Web/iki.png while "/kod.aspx?r=1"
        // stays at the root, as pictureAddress expects.
        browser->setHtml(QString::fromUtf8(kFormPage), QUrl(server.url(QStringLiteral("/Web/"))));
        // Every test checks loaded before it probes, so a page that never finished fails at once.
        loaded = WebBrowser::waitForDocumentComplete(browser.get(), kNoAnswer) == WebBrowser::Wait::Complete;
    }
    QString run(const QString &body, const QVariantList &args = {})
    {
        // Scripts read the passed values as A, so A[0] is the first of args.
        return browser->evaluate(body, args).toString();
    }
    // Gives an empty string when nothing on the page was pressed.
    QString hits() { return run(QStringLiteral("return document.body.getAttribute('data-hit') || '';")); }
    QString value(const QString &id) { return run(QStringLiteral("return document.getElementById(A[0]).value;"), {id}); }
    bool checked() { return browser->evaluate(QStringLiteral("return document.getElementById('c1').checked;")).toBool(); }
    // The chosen option of each of the three lists, as "i,j,k".
    QString choices()
    {
        // At first this is "1,2,1": İstanbul, Adana and the option whose text is Keçiören.
        return run(QStringLiteral("return Array.prototype.map.call(document.getElementsByTagName('select'),"
                                  " function (s) { return s.selectedIndex; }).join(',');"));
    }

    testing::LocalServer server;
    std::unique_ptr<WebBrowser> browser;
    bool loaded = false;
};

} // namespace

class TestWebForm : public QObject {
    Q_OBJECT
private slots:
    // Prepares the engine once, before any Page builds a browser.
    void initTestCase() { WebBrowser::prepareEngine(); }

    void setsValues_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filled"); // identifier of the field that changes, or empty
        QTest::newRow("1 by identifier") << 1 << "i2" << "i2";
        QTest::newRow("1 by name") << 1 << "kutu" << "i1";
        // i1's value "ad" comes before i2, whose name is "ad", so i1 is the one filled.
        QTest::newRow("1 value of an earlier input beats a later name") << 1 << "ad" << "i1";
        QTest::newRow("2 works as 1") << 2 << "ad" << "i1";
        QTest::newRow("1 letter case counts") << 1 << "AD" << "";
        QTest::newRow("1 unknown key") << 1 << "yok" << "";
        QTest::newRow("6 text area by identifier") << 6 << "t1" << "t1";
        QTest::newRow("6 text area by name") << 6 << "adres" << "t1";
        // kutu is the name of input i1, but action 6 only looks at text areas.
        QTest::newRow("6 looks at text areas only") << 6 << "kutu" << "";
    }
    void setsValues()
    {
        QFETCH(int, action);
        QFETCH(QString, key);
        QFETCH(QString, filled);
        Page page;
        QVERIFY(page.loaded);
        // Turkish letters and double quotes must arrive unchanged in the field.
        const QString value = QStringLiteral("Çağlar Şükrü \"İĞDİR\"");
        core::FillWebElement(key, value, *page.browser, action);
        const QHash<QString, QString> before{{"i1", "ad"}, {"i2", ""}, {"t1", ""}};
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(page.value(it.key()), it.key() == filled ? value : it.value());
        // Setting values fires no handler and submits nothing.
        QCOMPARE(page.hits(), QString());
    }

    void pressesAndSubmits_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hits");
        // Two links have tab index 5; only the first, a5, is clicked.
        QTest::newRow("0 first link of the tab index") << 0 << "5" << "a5;";
        // The key must equal the number, so "05" matches no tab index of 5.
        QTest::newRow("0 tab index as written does not count") << 0 << "05" << "";
        QTest::newRow("0 links only by tab index") << 0 << "btn" << "";
        QTest::newRow("3 button by its value") << 3 << "Sorgula" << "Sorgula;";
        QTest::newRow("3 button by its name") << 3 << "btn" << "Sorgula;";
        QTest::newRow("3 letter case counts") << 3 << "sorgula" << "";
        QTest::newRow("3 check box by its value") << 3 << "kabul" << "c1;";
        // A field named submit hides the form's submit method in the DOM; the form must still be
        // submitted.
        QTest::newRow("7 form by name, a field named submit") << 7 << "giris" << "f1;";
        // Likewise a field named id hides the form's id, yet f2 is still found by its identifier.
        QTest::newRow("7 form by identifier, a field named id") << 7 << "f2" << "f2;";
        QTest::newRow("7 no such form") << 7 << "yok" << "";
        QTest::newRow("8 does nothing") << 8 << "Sorgula" << "";
        QTest::newRow("negative does nothing") << -1 << "Sorgula" << "";
    }
    void pressesAndSubmits()
    {
        QFETCH(int, action);
        QFETCH(QString, key);
        QFETCH(QString, hits);
        Page page;
        QVERIFY(page.loaded);
        core::FillWebElement(key, QStringLiteral("1"), *page.browser, action);
        QCOMPARE(page.hits(), hits);
        // A press never changes i1, and the box is ticked only by the check-box row.
        QCOMPARE(page.value(QStringLiteral("i1")), QStringLiteral("ad"));
        QVERIFY(!page.checked() || hits == u"c1;");
    }

    void onlyOneTicks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1 by identifier ticks") << "c1" << "1" << false << true;
        QTest::newRow("1 by name ticks") << "onay" << "1" << false << true;
        QTest::newRow("1 keeps a tick") << "c1" << "1" << true << true;
        // Only exactly "1" ticks; "True", "0", an empty value and " 1" all clear the box.
        QTest::newRow("True clears") << "c1" << "True" << true << false;
        QTest::newRow("0 clears") << "c1" << "0" << true << false;
        QTest::newRow("empty clears") << "onay" << "" << true << false;
        QTest::newRow("blank and 1 clears") << "c1" << " 1" << true << false;
        // kabul is the box's value, not its name or identifier, so action 4 finds nothing, unlike
        // action 3.
        QTest::newRow("the value is no key") << "kabul" << "1" << false << false;
    }
    void onlyOneTicks()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, start);
        QFETCH(bool, expected);
        Page page;
        QVERIFY(page.loaded);
        // Sets the box's starting state by script, passing start as A[0].
        page.browser->evaluate(QStringLiteral("document.getElementById('c1').checked = A[0];"), {start});
        core::FillWebElement(key, value, *page.browser, 4);
        QCOMPARE(page.checked(), expected);
        QCOMPARE(page.hits(), QString()); // ticked without a click
    }

    void choosesInEveryList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("choices");
        // Ankara is in both lists named il, at indexes 0 and 1; the ilce list stays at 1.
        QTest::newRow("both lists of the name, by text") << "il" << "Ankara" << "0,1,1";
        QTest::newRow("both lists of the name, by value") << "il" << "06" << "0,1,1";
        // 35 is only in the second list, at index 0; the first list keeps İstanbul.
        QTest::newRow("only the list that has it") << "il" << "35" << "1,0,1";
        QTest::newRow("no such option changes nothing") << "il" << "Bursa" << "1,2,1";
        QTest::newRow("by identifier, one list") << "l1" << "Ankara" << "0,2,1";
        // Etimesgut has no value attribute, so the DOM gives its text as its value.
        QTest::newRow("option text without a value") << "ilce" << "Etimesgut" << "1,2,2";
        // Çankaya's value is Keçiören, so index 0 wins before the option whose text is Keçiören.
        QTest::newRow("first option whose text or value fits") << "ilce" << "Keçiören" << "1,2,0";
        QTest::newRow("letter case counts") << "il" << "ankara" << "1,2,1";
    }
    void choosesInEveryList()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, choices);
        Page page;
        QVERIFY(page.loaded);
        QCOMPARE(page.choices(), QStringLiteral("1,2,1"));
        core::FillWebElement(key, value, *page.browser, 5);
        QCOMPARE(page.choices(), choices);
    }

    void withoutAPageTheFailureGoesToTheCaller()
    {
        WebBrowser browser;
        // Action 8 needs no page and does not throw; action 1 on a browser with no page must throw
        // platform::Error.
        core::FillWebElement(QStringLiteral("a"), QStringLiteral("b"), browser, 8); // nothing to do, nothing asked
        bool failed = false;
        try {
            core::FillWebElement(QStringLiteral("a"), QStringLiteral("b"), browser, 1);
        } catch (const platform::Error &) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void pictureAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("src"); // on the page's server
        QTest::newRow("by name") << "mimgSecurityCode" << "/kod.aspx?r=1";
        // The relative src is resolved against the page's /Web/ base.
        QTest::newRow("by identifier") << "resim2" << "/Web/iki.png";
        QTest::newRow("missing") << "yok" << "";
        // Two pictures share the name cift, so no single address is given.
        QTest::newRow("several of the name") << "cift" << "";
        QTest::newRow("element without a picture") << "kutu" << "";
        QTest::newRow("empty name") << "" << "";
    }
    void pictureAddress()
    {
        QFETCH(QString, name);
        QFETCH(QString, src);
        Page page;
        QVERIFY(page.loaded);
        // A non-empty expected path is turned into a full address on the test's server before
        // comparing.
        QCOMPARE(core::GetWebElementSrc(*page.browser, name), src.isEmpty() ? src : page.server.url(src));
    }

    void pictureAddressWithoutAPage()
    {
        WebBrowser browser;
        // With no page the answer is an empty string rather than an exception.
        QCOMPARE(core::GetWebElementSrc(browser, QStringLiteral("mimgSecurityCode")), QString());
    }
};

PERSONEL_TEST(TestWebForm);
#include "tst_web_form.moc"
