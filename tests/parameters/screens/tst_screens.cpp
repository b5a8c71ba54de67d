/*
 * Checks that each parameter screen registered by parameters::registerScreens can be created by
 * object name. Each is opened over the main window with its rights code and closed by its exit
 * button. Opening must show the screen, disable the main window and grant the write right. Closing
 * must clear AcikForm, re-enable the main window, unload the screen and show no message.
 */
#include "fixture.h"
#include "testregistry.h"

#include "parameters/screens/screens.h"

#include <QPushButton>
#include <QTest>

class TestParameterScreens : public QObject {
    Q_OBJECT
private slots:
    void openedByNameFromTheMenu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rightsCode");
        QTest::addColumn<QString>("exitButton");
        // Each row gives the screen's name, the rights code passed to OpenChildForm, and the
        // object name of its exit button.
        QTest::newRow("law parameters") << "frm_kanunParametreleri" << "4" << "XPButton2";
        QTest::newRow("firm record") << "frm_sabitler" << "2" << "XPButton2";
        QTest::newRow("code tables") << "frm_parametreler" << "6" << "BtnExit";
    }
    void openedByNameFromTheMenu()
    {
        QFETCH(QString, name);
        QFETCH(QString, rightsCode);
        QFETCH(QString, exitButton);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        core::user().KullaniciId = 1; // the support account holds every right
        core::anaform(); // the main window the screen opens over
        parameters::registerScreens();
        QPointer<QWidget> screen = core::createScreen(name);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), name);
        // OpenChildForm opens whatever AcikForm holds, so AcikForm is set to the screen first.
        core::AcikForm() = screen;
        core::OpenChildForm(rightsCode, true);
        QVERIFY(screen->isVisible());
        QVERIFY(!core::anaform()->isEnabled());
        QVERIFY(core::user().YazmaHakki);

        screen->findChild<QPushButton *>(exitButton)->click();
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());
        QVERIFY(unloaded(screen));
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestParameterScreens);
#include "tst_screens.moc"
