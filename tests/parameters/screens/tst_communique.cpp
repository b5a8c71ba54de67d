/*
 * Tests the communiqué checkbox of the law-parameters screen. Ticking it needs an amount in cell
 * (1,1) of sprDoubleS[12]. When accepted, it writes chkteblig and the amount under key 29871 in
 * the teblig section of Kurum.ini, and a later opening reads both back. The write right is
 * required, and the page button opens a local html file only when it exists. A UrlRecorder catches
 * that opening so the test can check the URL.
 */
#include "fixture.h"
#include "testregistry.h"
#include "url_recorder.h"

#include "core/model/ini_store.h"
#include "core/base/value_utils.h"
#include "parameters/screens/frm_kanunParametreleri.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using parameters::frm_kanunParametreleri;

namespace {
// Reads a key from the teblig section of the Kurum.ini the screen uses.
QString teblig(const QString &key) { return core::IniOkuYaz("OKU", core::KurumIniPath(), "teblig", key); }
} // namespace

class TestCommunique : public QObject {
    Q_OBJECT
private slots:
    void tickingWithoutAnAmountIsRefused()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        frm_kanunParametreleri screen;
        screen.Form_Load();
        // With no amount typed, the click is refused: one "DİKKAT" message, the box stays unticked
        // and chkteblig reads "0".
        screen.chkTeblig->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Bir ücret sınırı girmeniz gerekmektedir"));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(!screen.chkTeblig->isChecked());
        QCOMPARE(teblig("chkteblig"), QStringLiteral("0"));
    }

    void onOffAndReopen()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        {
            frm_kanunParametreleri screen;
            screen.Form_Load();
            // The amount is typed with a decimal comma; NumOrZeroValue reads it back as 1400.5.
            QVERIFY(typeCell(screen.sprDoubleS[12], 1, 1, "1400,5"));
            screen.chkTeblig->click();
            QCOMPARE(teblig("chkteblig"), QStringLiteral("1"));
            QCOMPARE(core::NumOrZeroValue(teblig("29871")), 1400.5);
            // A new amount while the box stays ticked is not stored.
            QVERIFY(typeCell(screen.sprDoubleS[12], 1, 1, "1500"));
            QCOMPARE(core::NumOrZeroValue(teblig("29871")), 1400.5);
        }
        {
            // A new screen reads both the tick and the amount from Kurum.ini. Clicking again
            // unticks it and writes "0".
            frm_kanunParametreleri screen;
            screen.Form_Load();
            QVERIFY(screen.chkTeblig->isChecked());
            QCOMPARE(core::NumOrZeroValue(screen.sprDoubleS[12]->GetText(1, 1)), 1400.5);
            screen.chkTeblig->click();
            QCOMPARE(teblig("chkteblig"), QStringLiteral("0"));
        }
        // After unticking, the box opens unticked but the amount is still shown.
        frm_kanunParametreleri screen;
        screen.Form_Load();
        QVERIFY(!screen.chkTeblig->isChecked());
        QCOMPARE(core::NumOrZeroValue(screen.sprDoubleS[12]->GetText(1, 1)), 1400.5);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void needsTheWriteRight()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        // Without the write right, the click is refused with the title "DİKKAT !". chkteblig reads
        // back empty, so nothing was written at all.
        core::user().YazmaHakki = false;
        frm_kanunParametreleri screen;
        screen.Form_Load();
        QVERIFY(typeCell(screen.sprDoubleS[12], 1, 1, "1400"));
        screen.chkTeblig->click();
        QVERIFY(!screen.chkTeblig->isChecked());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(teblig("chkteblig"), QString());
    }

    void communiquePage()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        testing::UrlRecorder catcher;
        frm_kanunParametreleri screen;
        screen.Form_Load();
        // No page file exists yet, so the click opens nothing and shows no message.
        screen.btnTeblig->click(); // no page: nothing
        // The file goes into the app folder under the root, where the button looks for the page.
        env.writeFile("app/teblig_29871.html", "<html/>");
        screen.btnTeblig->click();
        QCOMPARE(catcher.opened.size(), 1);
        // The second click opens the file as a local URL.
        QVERIFY(catcher.opened.first().toLocalFile().endsWith("/teblig_29871.html"));
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestCommunique);
#include "tst_communique.moc"
