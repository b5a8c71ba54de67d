#include "gov_pages.h"
#include "local_server.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "core/ui/web_page.h"
#include "personnel/screens/frm_Ssk.h"
#include "personnel/screens/frm_TcNo.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/program.h"
#include "platform/web/browser.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using personnel::frm_Ssk;
using personnel::frm_TcNo;
using namespace testpages;

namespace {

// Both pages on a local server, the settings pointing at it.
struct Pages {
    explicit Pages(testing::TestEnv &env)
    {
        platform::web::WebBrowser::prepareEngine();
        core::resetStartupValues();
        core::resetWebValues();
        core::startup().AppDir = env.appDir();
        server.put("/kod.png", png(60, 20), "image/png", "Access-Control-Allow-Origin: *\r\n");
        server.put(kTcPath, tcPage("/kod.png"));
        server.put(kSskPath, kSskPage);
        setSite(core::kWebTcKimlikKey, server.url(""));
        setSite(core::kWebSgkSicilKey, server.url(""));
    }
    ~Pages() { core::resetStartupValues(); }
    static void setSite(const char *key, const QString &site)
    {
        core::Setting("WEB", key); // the file with its defaults
        platform::ini::writeValue(core::PersonelIniPath(), "WEB", key, site);
    }
    // The opener's values; a value already set stays.
    template <class Screen>
    Screen *open(Screen *s)
    {
        auto set = [](QString &v, const char *text) {
            if (v.isEmpty())
                v = QString::fromUtf8(text);
        };
        set(s->tcno, "12345678901");
        set(s->Adi, "Ali");
        set(s->Soyadi, "Kaya");
        set(s->DogumYili, "1980");
        s->web->yerlesmeSiniriMs = 200; // the settle wait, shortened
        s->show();
        return s;
    }
    testing::LocalServer server;
};

// Waits for the opening to end (page loaded, settled or given up).
bool opened(const frm_TcNo *s) { return !s->IlkAcilis; }

} // namespace

class TestWebPages : public QObject {
    Q_OBJECT
private slots:
    void verification_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("leading zero kept") << " 0471 1" << "Bu TC Kimlik Numarası girilen bilgilerle uyuşmaktadır."
                                           << "KORVAN Vuridavuru";
        QTest::newRow("wrong code") << "4711"
                                    << "Bu TC Kimlik Numarası girilen bilgilerle doğrulanamamıştır.\r\nLütfen kontrol ediniz."
                                    << "DİKKAT !";
    }
    // The page's picture is shown, the form filled and verified; the
    // verdict follows the table and the screen closes.
    void verification()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::TestEnv env;
        Pages pages(env);
        frm_TcNo *s = pages.open(new frm_TcNo);
        std::unique_ptr<frm_TcNo> owner(s);
        QCOMPARE(s->windowTitle(), "T.C. Kimlik Numarası Doğrulama");
        QCOMPARE(s->LBLbilgi[0]->text(), "Ali Kaya");
        QTRY_VERIFY_WITH_TIMEOUT(opened(s), kPageTimeout);
        QVERIFY(!platform::ui::isBusyCursor());
        QCOMPARE(s->vBrowser2->pixmap().size(), QSize(60, 20));
        QTest::keyClicks(s->txtResim, typed);
        s->command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!env.responder.messages.isEmpty(), kPageTimeout);
        QCOMPARE(env.responder.last().text, message);
        QCOMPARE(env.responder.last().title, title);
        QVERIFY(!s->isVisible());
        QCOMPARE(env.responder.messages.size(), 1);
    }

    // A picture from another host than the page's is not shown, even one
    // the page could hand over.
    void pictureFromAnotherHost()
    {
        testing::TestEnv env;
        Pages pages(env);
        QString elsewhere = pages.server.url("/kod.png");
        elsewhere.replace("127.0.0.1", "localhost");
        pages.server.put(kTcPath, tcPage(elsewhere));
        frm_TcNo *s = pages.open(new frm_TcNo);
        std::unique_ptr<frm_TcNo> owner(s);
        QTRY_VERIFY_WITH_TIMEOUT(opened(s), kPageTimeout);
        QCOMPARE(s->GuvenlikResmiAdresi, elsewhere);
        QVERIFY(s->vBrowser2->pixmap().isNull());
    }

    // A page that never completes ends the wait within its limit; the
    // screen stays open, without a picture, and a verification then says
    // "doğrulanamamıştır".
    void pageThatNeverCompletes()
    {
        testing::TestEnv env;
        Pages pages(env);
        pages.server.hold(kTcPath);
        auto *s = new frm_TcNo;
        std::unique_ptr<frm_TcNo> owner(s);
        s->web->beklemeSiniriMs = 500;
        pages.open(s);
        QTRY_VERIFY_WITH_TIMEOUT(opened(s), kPageTimeout);
        QVERIFY(!platform::ui::isBusyCursor());
        QVERIFY(s->isVisible());
        QVERIFY(s->vBrowser2->pixmap().isNull());
        QVERIFY(env.responder.messages.isEmpty());
        s->command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!env.responder.messages.isEmpty(), kPageTimeout);
        QVERIFY(env.responder.last().text.startsWith("Bu TC Kimlik Numarası girilen bilgilerle doğrulanamamıştır."));
    }

    // Closing or destroying the screen during the page wait ends it at
    // once; nothing of the screen is touched afterwards.
    void closedDuringTheWait_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void closedDuringTheWait()
    {
        QFETCH(bool, destroy);
        testing::TestEnv env;
        Pages pages(env);
        pages.server.hold(kTcPath);
        auto *screen = new frm_TcNo;
        QPointer<frm_TcNo> s = screen;
        // The wait runs inside the screen's opening: the user's action comes
        // as an event during it, once the page has been asked for.
        bool waiting = false;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, &user, [&] {
            if (pages.server.requestsFor(kTcPath).size() != 1)
                return;
            user.stop();
            waiting = s->IlkAcilis && platform::ui::isBusyCursor();
            if (destroy)
                delete s.data();
            else
                s->close();
        });
        user.start();
        pages.open(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!user.isActive(), kPageTimeout);
        QVERIFY(waiting);
        // The wait is left well before its own 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!platform::ui::isBusyCursor(), 5000);
        QCOMPARE(s.isNull(), destroy);
        if (!destroy) {
            QVERIFY(s->web->BeklemeIptal);
            QVERIFY(!s->IlkAcilis);
            delete s.data();
        }
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The verdict timer does not fire into a screen closed meanwhile.
    void closedWhileTheTimerRuns()
    {
        testing::TestEnv env;
        Pages pages(env);
        frm_TcNo *s = pages.open(new frm_TcNo);
        std::unique_ptr<frm_TcNo> owner(s);
        QTRY_VERIFY_WITH_TIMEOUT(opened(s), kPageTimeout);
        s->command1->click();
        QVERIFY(s->Timer1->isActive());
        s->close();
        QVERIFY(!s->Timer1->isActive());
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The registry page: the number found is handed over; without one the
    // "bulunamadı" message lists the six values.
    void registryQuery_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<QString>("found");
        QTest::newRow("found") << "12345678901" << "0612345678901";
        QTest::newRow("not found") << "99999999999" << "";
    }
    void registryQuery()
    {
        QFETCH(QString, tcno);
        QFETCH(QString, found);
        testing::TestEnv env;
        Pages pages(env);
        auto *s = new frm_Ssk;
        std::unique_ptr<frm_Ssk> owner(s);
        QStringList handed;
        connect(s, &frm_Ssk::sicilNoBulundu, s, [&handed](const QString &no) { handed << no; });
        s->tcno = tcno;
        s->BabaAdi = "Veli";
        s->IlkSoyad = "Kara";
        pages.open(s);
        QVERIFY(!s->command1->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(s->command1->isEnabled(), kPageTimeout);
        QCOMPARE(s->windowTitle(), "SSK Numarası Okuma");
        const QString details = "TC NO     : " + tcno + "\nADI       : Ali\nSOYADI    : Kaya\nBABA ADI  : Veli\n"
                                "DOĞUM YILI: 1980\nILK SOYADI: Kara";
        QCOMPARE(s->Label1->text(), details);
        s->command1->click();
        QVERIFY(!s->command1->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!s->isVisible(), kPageTimeout);
        if (found.isEmpty()) {
            QCOMPARE(handed, QStringList());
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().title, "!!! Dikkat !!!");
            QCOMPARE(env.responder.last().text,
                     "Girilen bilgiere ait bir SSK Sicil numarası bulunamadı. Lütfen bilgilerin doğruluğunu kontrol "
                     "edin.\r\n"
                         + QString(details).replace("\n", "\r\n"));
        } else {
            QCOMPARE(handed, QStringList{found});
            QVERIFY(env.responder.messages.isEmpty());
        }
    }

    // Without its address the registry page loads nothing; the button
    // still comes on and a query finds nothing.
    void registryPageNotConfigured()
    {
        testing::TestEnv env;
        Pages pages(env);
        Pages::setSite(core::kWebSgkSicilKey, "");
        auto *s = new frm_Ssk;
        std::unique_ptr<frm_Ssk> owner(s);
        pages.open(s);
        QTRY_VERIFY_WITH_TIMEOUT(s->command1->isEnabled(), kPageTimeout);
        s->command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!env.responder.messages.isEmpty(), kPageTimeout);
        QCOMPARE(env.responder.last().title, "!!! Dikkat !!!");
        QVERIFY(pages.server.requestsFor(kSskPath).isEmpty());
    }
};

PERSONEL_TEST(TestWebPages);
#include "tst_web_pages.moc"
