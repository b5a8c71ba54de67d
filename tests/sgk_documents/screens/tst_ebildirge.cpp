/*
 * Tests the e-Bildirge login screen against a local HTTP server that serves a login page with a
 * chosen number of pictures and a script that echoes the form into a div. Service prepares the web
 * engine, resets the startup and web values, points AppDir at the test folder, publishes the
 * pictures and the page, and writes the site address into the personnel ini. Each test then opens
 * a fresh frm_Ebildirge through it. The tests wait for the page through IlkAcilis, fill the boxes
 * and press command1. They then check what eBildirge.ini and the machine key file hold, the files'
 * permissions, what the page received and which messages the responder recorded.
 */
#include "local_server.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/remote_server.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "core/ui/child_forms.h"
#include "core/ui/web_page.h"
#include "platform/ini/ini_file.h"
#include "platform/web/browser.h"
#include "sgk_documents/screens/frm_Ebildirge.h"
#include "sgk_documents/screens/screens.h"
#include "platform/widgets/character_limit.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using sgk_documents::frm_Ebildirge;

namespace {

// Upper bound in milliseconds for the QTRY waits, because the browser loads the page and runs its
// script asynchronously.
constexpr int kPageTimeout = 30000;
// The server answers the login page on this path; serviceNotConfigured checks that no request
// reached it.
const char kLoginPath[] = "/WPEB/amp/loginldap";

// Encodes a solid w by h picture as PNG bytes, so the screen's picture box can be told apart by
// size: 90 x 30 is the security code, 4 x 4 any other picture.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The login page: `images` pictures, the last the security code; the
// button writes what the form holds into "alinan".
QByteArray loginPage(int images)
{
    QString html = "<html><body>";
    // Starting at 1 gives images - 1 filler pictures before the code picture, so loginPage(15)
    // holds fourteen /bos.png and one /kod.png, fifteen in all.
    for (int i = 1; i < images; ++i)
        html += "<img src=\"/bos.png\">";
    html += "<img src=\"/kod.png\">";
    // The five input names are the ones the screen fills; gir joins their values with '|' in this
    // order, so the div shows exactly what reached the page, blanks included.
    html += R"HTML(<input name="j_username"><input name="isyeri_kod"><input name="j_password" type="password">
<input name="isyeri_sifre" type="password"><input name="isyeri_guvenlik">
<input type="button" name="buttonOK" value="Giriş" onclick="gir()"><div id="alinan"></div>
<script>
function gir() {
  var n = ['j_username', 'isyeri_kod', 'j_password', 'isyeri_sifre', 'isyeri_guvenlik'];
  document.getElementById('alinan').textContent =
    n.map(function (k) { return document.getElementsByName(k)[0].value; }).join('|');
}
</script></body></html>)HTML";
    return html.toUtf8();
}

struct Service {
    explicit Service(testing::TestEnv &env) : env(env)
    {
        platform::web::WebBrowser::prepareEngine();
        // Both value sets are reset so that nothing from an earlier test in the same process
        // carries over.
        core::resetStartupValues();
        core::resetWebValues();
        // AppDir points at the test folder, so eBildirge.ini is written where ini() reads it.
        core::startup().AppDir = env.appDir();
        server.put("/bos.png", png(4, 4), "image/png");
        server.put("/kod.png", png(90, 30), "image/png");
        server.put(kLoginPath, loginPage(15));
        setSite(server.url(""));
    }
    ~Service() { core::resetStartupValues(); }
    static void setSite(const QString &site)
    {
        core::Setting(core::kWebSection, core::kWebEBildirgeKey);
        // The address is written straight into the personnel ini; serviceNotConfigured calls this
        // again with an empty string.
        platform::ini::writeValue(core::PersonelIniPath(), core::kWebSection, core::kWebEBildirgeKey, site);
    }
    std::unique_ptr<frm_Ebildirge> open()
    {
        auto s = std::make_unique<frm_Ebildirge>();
        s->show();
        return s;
    }
    QString ini() const { return env.appDir() + "/eBildirge.ini"; }
    QString stored(const QString &key) const
    {
        return platform::ini::readValue(ini(), "eBildirge", key).value_or("<none>");
    }
    testing::TestEnv &env;
    testing::LocalServer server;
};

// Readable and writable by its owner, by nobody else.
bool ownerOnly(const QString &path)
{
    const QFile::Permissions p = QFile::permissions(path);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // True only when the owner can read and write and no group or other bit is set, execute
    // included; the owner's execute bit is not looked at.
    return p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner) && !(p & others);
}

// IlkAcilis is still set until the screen has handled its first page load, so the tests poll for
// it to clear.
bool opened(const frm_Ebildirge *s) { return !s->IlkAcilis; }

QString received(frm_Ebildirge *s)
{
    // Looks through the page's DIV tags for the one with id "alinan". An empty result lets QTRY
    // keep retrying until the script has written into it.
    for (const auto &e : s->VMBrowser1->tags("DIV"))
        if (e.ID() == "alinan")
            return e.Text();
    return QString();
}

} // namespace

class TestEbildirge : public QObject {
    Q_OBJECT
private slots:
    void registeredForTheMenu()
    {
        testing::TestEnv env;
        sgk_documents::registerScreens();
        // After registerScreens, the menu's factory builds the screen by its name; the unique_ptr
        // deletes it at the end.
        std::unique_ptr<QWidget> w(core::createScreen("frm_Ebildirge"));
        QVERIFY(qobject_cast<frm_Ebildirge *>(w.get()));
    }

    // First use: empty boxes; "GİRİŞ" stores the four values, no password
    // in clear, fills the page with the five values and presses its
    // button; the next opening brings the values back.
    void firstLoginAndTheNextOpening()
    {
        testing::TestEnv env;
        Service service(env);
        auto s = service.open();
        QVERIFY(s->Text1->text().isEmpty() && s->Text2->text().isEmpty());
        QCOMPARE(s->Text2->echoMode(), QLineEdit::Password);
        QCOMPARE(s->Text3->echoMode(), QLineEdit::Password);
        QCOMPARE(platform::widgets::characterLimit(s->Text2), 64);
        QTRY_VERIFY_WITH_TIMEOUT(opened(s.get()), kPageTimeout);
        // A 90 x 30 picture shows that the last picture on the page, the security code, was taken
        // into Image1.
        QCOMPARE(s->Image1->pixmap().size(), QSize(90, 30));

        // The blanks around the values show the trimming. The ini gets the user name and code
        // trimmed, and the page gets the user name trimmed and the other values as typed, as the
        // expected text below spells out.
        s->Text1->setText(" kullanici");
        s->Text4->setText("K-77 ");
        s->Text2->setText(" Sistem.Şifre ");
        s->Text3->setText("İşyeri#1");
        s->txtCaptcha->setText("0815");
        s->command1->click();

        QCOMPARE(service.stored("j_username"), "kullanici");
        QCOMPARE(service.stored("isyeri_kod"), "K-77");
        for (const char *key : {"j_password", "isyeri_sifre"})
            QVERIFY2(service.stored(key).startsWith("ENC1:"), key);
        QFile file(service.ini());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file text may hold no piece of either password; the stored values carry the ENC1:
        // prefix instead.
        QVERIFY(!text.contains("Şifre") && !text.contains("yeri#1"));
        QVERIFY(ownerOnly(service.ini()));
        // The key lives in the machine folder, apart from the ini, and is readable by its owner
        // only.
        QVERIFY(ownerOnly(env.machineDir() + "/eBildirge.key"));
        QVERIFY(QFile::exists(env.machineDir() + "/eBildirge.key"));
        QTRY_COMPARE_WITH_TIMEOUT(received(s.get()), "kullanici|K-77 | Sistem.Şifre |İşyeri#1|0815", kPageTimeout);

        // Destroying the first screen makes the second one read everything back from disk. The
        // passwords come back trimmed.
        s.reset();
        auto again = service.open();
        QCOMPARE(again->Text1->text(), "kullanici");
        QCOMPARE(again->Text4->text(), "K-77");
        QCOMPARE(again->Text2->text(), "Sistem.Şifre");
        QCOMPARE(again->Text3->text(), "İşyeri#1");
        QVERIFY(env.responder.messages.isEmpty());
    }

    // A password that does not open here (no key, another machine's key)
    // reads as empty; a clear one of an older file is read and sealed at
    // the next "GİRİŞ".
    void storedPasswords_data()
    {
        // "lost" stores through the screen and then deletes the key; "clear" writes an ini whose
        // password is in clear text.
        QTest::addColumn<QString>("fault");
        QTest::newRow("key file lost") << "lost";
        QTest::newRow("older clear file") << "clear";
    }
    void storedPasswords()
    {
        QFETCH(QString, fault);
        testing::TestEnv env;
        Service service(env);
        if (fault == "lost") {
            {
                auto s = service.open();
                s->Text1->setText("ali");
                s->Text2->setText("gizli");
                s->command1->click();
            }
            // Without the key the stored ENC1 value can no longer be opened, and the test expects
            // it to read as empty with no message.
            QVERIFY(QFile::remove(env.machineDir() + "/eBildirge.key"));
        } else {
            env.writeFile("app/eBildirge.ini", "[eBildirge]\nj_username=ali\nj_password=gizli\n");
        }
        auto s = service.open();
        QCOMPARE(s->Text1->text(), "ali");
        QCOMPARE(s->Text2->text(), fault == "lost" ? "" : "gizli");
        QVERIFY(env.responder.messages.isEmpty());
        if (fault == "clear") {
            s->command1->click();
            // Pressing GİRİŞ rewrites the clear password in sealed form.
            QVERIFY(service.stored("j_password").startsWith("ENC1:"));
        }
    }

    // An empty or cut-short key is said in Turkish at "GİRİŞ" and made
    // anew: what the screen holds is stored under the new key and opens at
    // the next opening, without another word.
    void damagedKey_data()
    {
        // keep is the byte count the key is cut to: 0 empties it, and 16 leaves half of the 32
        // bytes a fresh key has.
        QTest::addColumn<int>("keep");
        QTest::newRow("empty") << 0;
        QTest::newRow("cut short") << 16;
    }
    void damagedKey()
    {
        QFETCH(int, keep);
        testing::TestEnv env;
        Service service(env);
        const QString key = env.machineDir() + "/eBildirge.key";
        {
            auto s = service.open();
            s->Text1->setText("ali");
            s->Text2->setText("gizli");
            s->command1->click();
        }
        QVERIFY(QFile::resize(key, keep));
        auto s = service.open();
        // At opening, a damaged key only gives an empty password, with no message.
        QCOMPARE(s->Text2->text(), "");
        QVERIFY(env.responder.messages.isEmpty());
        s->Text2->setText("yeni");
        s->command1->click();
        // The message about the key comes only at GİRİŞ, once, and the key is then written anew at
        // 32 bytes and owner-only.
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.messages.at(0).text.contains("anahtar dosyası boş ya da bozuk"));
        QVERIFY(env.responder.messages.at(0).text.contains("yeniden giriniz"));
        QCOMPARE(QFile(key).size(), 32);
        QVERIFY(ownerOnly(key));
        s.reset();
        auto again = service.open();
        QCOMPARE(again->Text1->text(), "ali");
        QCOMPARE(again->Text2->text(), "yeni");
        // Still one message: the password stored under the new key opens at the next opening
        // without a word.
        QCOMPARE(env.responder.messages.size(), 1);
    }

    // With fewer than fifteen pictures the box stays empty, silently.
    void fewerThanFifteenPictures()
    {
        testing::TestEnv env;
        Service service(env);
        // Replaces the login page with one of fourteen pictures, one fewer than the screen looks
        // for.
        service.server.put(kLoginPath, loginPage(14));
        auto s = service.open();
        QTRY_VERIFY_WITH_TIMEOUT(opened(s.get()), kPageTimeout);
        QVERIFY(s->Image1->pixmap().isNull());
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Without its address the screen says so and loads nothing.
    void serviceNotConfigured()
    {
        testing::TestEnv env;
        Service service(env);
        // An empty address stands for a service that is not configured.
        Service::setSite("");
        auto s = service.open();
        QTRY_VERIFY_WITH_TIMEOUT(opened(s.get()), kPageTimeout);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, "e-Bildirge adresi ayarlarda tanımlı değil.");
        // The screen shows its message and never asks the server for the login page.
        QVERIFY(service.server.requestsFor(kLoginPath).isEmpty());
    }
};

PERSONEL_TEST(TestEbildirge);
#include "tst_ebildirge.moc"
