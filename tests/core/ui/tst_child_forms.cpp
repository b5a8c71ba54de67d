/*
 * Tests for child forms: OpenChildForm shows the widget held in AcikForm just below the main
 * window when the user holds the right it names, and disables the main window until CloseChildForm
 * clears AcikForm. Without the right, it warns, clears AcikForm and leaves the child hidden. Each
 * test makes a TestEnv first and then a ChildReset, which resets the program's global values and
 * installs a plain widget as the main window.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/ui/child_forms.h"
#include "platform/ui/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {
// Built after the TestEnv because it reads the env's program folder and installs its templates;
// the child widgets, declared after it, are destroyed before it.
struct ChildReset {
    explicit ChildReset(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        core::setMainWindow(&main);
    }
    // Clears AcikForm and the main window before resetting values, so no pointer to this test's
    // widgets is left behind for the next test.
    ~ChildReset()
    {
        core::AcikForm() = nullptr;
        core::setMainWindow(nullptr);
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
    QWidget main; // stands for the main window
};
} // namespace

class TestChildForms : public QObject {
    Q_OBJECT
private slots:
    // Runs the opening test twice: once at the left edge and once shifted right, beside the menu.
    void openedWithTheReadRight_data()
    {
        QTest::addColumn<bool>("atLeftEdge");
        QTest::newRow("at the left edge") << true;
        QTest::newRow("beside the menu") << false;
    }
    // Worked example: with the main window at (100, 50), the child lands at (100, 50 + twips(22))
    // at the left edge, or twips(2250) further right beside the menu.
    void openedWithTheReadRight()
    {
        QFETCH(bool, atLeftEdge);
        testing::TestEnv env;
        ChildReset reset(env);
        core::user().KullaniciId = 1; // the support account holds every right
        reset.main.move(100, 50);
        QWidget child;
        child.setFixedSize(200, 100); // room for it on the display
        core::AcikForm() = &child;
        core::OpenChildForm("2", atLeftEdge);
        QVERIFY(child.isVisible());
        QCOMPARE(child.pos(), QPoint(100 + (atLeftEdge ? 0 : platform::ui::twips(2250)), 50 + platform::ui::twips(22)));
        QVERIFY(!reset.main.isEnabled());
        QVERIFY(env.responder.messages.isEmpty());

        core::CloseChildForm();
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(reset.main.isEnabled());
    }

    // A child wider or taller than the room beside and below the main
    // window moves left and up until it lies whole on the display.
    void keptOnTheDisplay()
    {
        testing::TestEnv env;
        ChildReset reset(env);
        core::user().KullaniciId = 1;
        // right() and bottom() are the last pixels inside the area, hence the + 1 below: a 300 by
        // 200 child ends at x = right() + 1 - 300.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        reset.main.move(room.right() - 100, room.bottom() - 50);
        QWidget child;
        child.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        child.setFixedSize(300, 200);
        core::AcikForm() = &child;
        core::OpenChildForm("2", true);
        QCOMPARE(child.pos(), QPoint(room.right() + 1 - 300, room.bottom() + 1 - 200));
        core::CloseChildForm();

        // One that fits stays where it opens.
        reset.main.move(room.topLeft());
        // CloseChildForm cleared AcikForm, so it is set again before the same widget is reopened.
        core::AcikForm() = &child;
        core::OpenChildForm("2", true);
        QCOMPARE(child.pos(), room.topLeft() + QPoint(0, platform::ui::twips(22)));
        core::CloseChildForm();
    }

    // User 99 holds no rights: the child stays hidden, AcikForm is cleared, the main window stays
    // enabled and one warning is shown.
    void refusedWithoutTheReadRight()
    {
        testing::TestEnv env;
        ChildReset reset(env);
        core::user().KullaniciId = 99; // nobody: no rights
        QWidget child;
        core::AcikForm() = &child;
        core::OpenChildForm("3", true);
        QVERIFY(!child.isVisible());
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(reset.main.isEnabled());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Programa giriş yetkiniz yok.\nLütfen sistem yetkilisi ile görüşünüz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));

        // A silent opening says nothing.
        core::AcikForm() = &child;
        // With the third argument, the refusal adds no box, so the count from the first refusal
        // stays at one.
        core::OpenChildForm("3", true, "2");
        QCOMPARE(env.responder.messages.size(), 1);
    }

    // mainWindow() reads null once its widget is deleted, and the child must still open and close
    // without it.
    void mainWindowGoneChildStillOpens()
    {
        testing::TestEnv env;
        ChildReset reset(env);
        core::user().KullaniciId = 1;
        auto *gone = new QWidget;
        core::setMainWindow(gone);
        delete gone;
        QVERIFY(!core::mainWindow());
        QWidget child;
        core::AcikForm() = &child;
        core::OpenChildForm("2", true);
        QVERIFY(child.isVisible());
        core::CloseChildForm();
        QVERIFY(core::AcikForm().isNull());
    }

    // registerScreen ties a name to a factory; createScreen calls it and hands the new widget to
    // the caller, who owns it here through unique_ptr. An unknown name gives null.
    void screensByName()
    {
        core::registerScreen("frm_deneme", [] {
            auto *w = new QWidget;
            w->setObjectName("frm_deneme");
            return w;
        });
        std::unique_ptr<QWidget> w(core::createScreen("frm_deneme"));
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("frm_deneme"));
        QVERIFY(!core::createScreen("frm_yok"));
    }
};

PERSONEL_TEST(TestChildForms);
#include "tst_child_forms.moc"
