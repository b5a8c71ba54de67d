#pragma once
// The screen walk's world: the program on a display of 1366 x 768, a new
// installation on a machine without internet, the login and the institution
// choice answered as a user does, and the pictures of the screens left in a
// folder of the system's temporary folder (PERSONEL_SCREENS_DIR chooses
// another). One file of each walk program includes it.
#include "layout_faults.h"
#include "length_limits.h"
#include "real_message_box.h"
#include "testenv.h"

#include "core/model/ini_store.h"
#include "core/model/remote_server.h"
#include "core/model/settings.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kullaniciGirisi.h"
#include "core/screens/frm_kurumSec.h"
#include "core/screens/menu.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace walk {

inline const QRect kScreenArea(0, 0, 1366, 768);

// The offscreen platform gets a display of that size; set before the
// application starts.
inline const bool kScreenConfigured = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PERSONEL_WALK_SCREEN_CONFIG);
    return true;
}();

inline const QString kToday = QStringLiteral("15.03.2024");
inline const QString kInstitution = QStringLiteral("Deneme Ltd");

// Where the pictures go: PERSONEL_SCREENS_DIR, else a new folder of the
// system's temporary folder, kept after the run (the start names it).
inline QString picturesDir()
{
    static const QString dir = [] {
        const QString env = qEnvironmentVariable("PERSONEL_SCREENS_DIR");
        if (!env.isEmpty())
            return env;
        QTemporaryDir made(QDir::tempPath() + QStringLiteral("/personel-screens-XXXXXX"));
        made.setAutoRemove(false);
        return made.path();
    }();
    return dir;
}

// Leaves a picture of the window as the user sees it.
inline bool savePicture(QWidget *window, const QString &name)
{
    QDir().mkpath(picturesDir());
    return window->grab().save(picturesDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline QString faultText(const QString &what, const QStringList &faults)
{
    return what + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "));
}

// The screen's visible button with that caption, or nullptr.
inline QPushButton *buttonOf(QWidget *screen, const QString &caption)
{
    const QList<QPushButton *> buttons = screen->findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        if (b->isVisible() && b->text() == caption)
            return b;
    return nullptr;
}

// An option is clicked on its round mark, as a wide option takes no click
// beyond its caption.
inline void clickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
}

// The picture and row name of a menu item: its screen, and the value the
// item hands over when two items open the same screen.
inline QString walkName(const core::MenuEntry &e)
{
    return e.strValue.isEmpty() ? e.screen : e.screen + QLatin1Char('_') + e.strValue;
}

// A new installation on a machine without internet: the program folder with
// the database templates, today fixed.
struct Walk {
    explicit Walk(testing::TestEnv &env) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        env.setEnv("PERSONEL_TODAY", kToday);
        // No government page is reached: the e-declaration's address is off.
        core::Setting(QString::fromLatin1(core::kWebSection), QString::fromLatin1(core::kWebEBildirgeKey));
        core::IniOkuYaz(QStringLiteral("YAZ"), core::PersonelIniPath(), QString::fromLatin1(core::kWebSection),
                        QString::fromLatin1(core::kWebEBildirgeKey), QString());
        answerModals();
    }
    ~Walk()
    {
        if (QWidget *child = core::AcikForm())
            delete child;
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The daily check has run today, so no first set-up follows the login.
    static void markCheckedToday()
    {
        core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"), kToday);
    }

    // Shows the main window; its first activation runs the login and the
    // institution choice, answered below.
    core::frm_anaform *start()
    {
        core::showMainWindow();
        core::frm_anaform *main = core::anaform();
        main->Form_Activate();
        return main;
    }

    // The login and institution screens are shown and used as a user does:
    // the support account logs in; a new institution is made when the list
    // has none, then chosen. Their faults and pictures are kept.
    void answerModals()
    {
        env.responder.onModal = [this](QWidget *w) {
            modals.append(w->objectName());
            w->show();
            settle(w);
            if (auto *login = qobject_cast<core::frm_kullaniciGirisi *>(w)) {
                look(login, login->objectName());
                QTest::keyClicks(login->XPText1[0], QStringLiteral("KORVAN"));
                QTest::keyClicks(login->XPText1[1], QStringLiteral("qop"));
                QTest::mouseClick(login->XPButton1, Qt::LeftButton);
            } else if (auto *kurum = qobject_cast<core::frm_kurumSec *>(w)) {
                if (!kurum->frm2->isVisible() && kurum->spRX->MaxRows() == 0)
                    clickOption(kurum->XPOption1[1]);
                settle(kurum);
                if (kurum->frm2->isVisible()) {
                    look(kurum, QStringLiteral("frm_kurumSec_yeni"));
                    QTest::keyClicks(kurum->xpKurum, kInstitution);
                    QTest::mouseClick(kurum->XPButton1, Qt::LeftButton);
                    settle(kurum);
                }
                look(kurum, kurum->objectName());
                QTest::mouseClick(kurum->btn_Sec, Qt::LeftButton);
            }
            w->hide();
            return 0;
        };
    }

    // Lets the window lay itself out, as the event loop would while the user
    // looks at it.
    static void settle(QWidget *window)
    {
        if (QTest::qWaitForWindowExposed(window))
            QCoreApplication::processEvents();
    }

    void look(QWidget *window, const QString &name)
    {
        if (!looksAtScreens)
            return;
        faults[name] = layoutFaults(window, kScreenArea) + testing::lengthLimitFaults(window);
        pictures[name] = savePicture(window, name);
    }

    // Whether the login and institution screens are looked at and pictured;
    // a walk program that checks only entries turns it off.
    static inline bool looksAtScreens = true;

    testing::TestEnv &env;
    QStringList modals;
    QHash<QString, QStringList> faults;
    QHash<QString, bool> pictures;
};

// Opens the menu item as a user does: its group's header, then the item.
inline QWidget *openThroughMenu(core::frm_anaform *main, int group, int item)
{
    QTest::mouseClick(main->VerticalMenu1->groupButton(group), Qt::LeftButton);
    Walk::settle(main);
    QPushButton *button = main->VerticalMenu1->itemButton(group, item);
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return core::AcikForm();
}

// Opens the menu item's screen as the menu does, or nullptr.
inline QWidget *openAsItOpens(Walk &walk, int group, int item)
{
    Walk::markCheckedToday();
    return openThroughMenu(walk.start(), group, item);
}

// Shows the page of every tab and stack the widget lies on.
inline void bringForward(QWidget *w)
{
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p))
            stack->setCurrentWidget(child);
}

// What a screen needs before its boxes take entries: a new card, the
// sick-visit paper's panel.
inline void prepareEntry(QWidget *screen)
{
    for (const char *button : {"BtnYeni", "cmdVizite"})
        if (auto *b = screen->findChild<QPushButton *>(QLatin1String(button)))
            b->click();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Opens the menu item's screen ready for entries, or nullptr.
inline QWidget *openForEntry(Walk &walk, int group, int item)
{
    QWidget *screen = openAsItOpens(walk, group, item);
    if (screen)
        prepareEntry(screen);
    return screen;
}

// Gives a grid's cell 1,1 the focus with its editor open, as a key or F2 does.
inline QLineEdit *openCellEditor(platform::grid::Grid *grid)
{
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetActiveCell(1, 1);
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

// Types `typed` over a cell's text in its editor as the clerk does and
// confirms with Enter; a message box the entry shows is left to the caller's
// closer. Returns when the entry is over.
inline void typeIntoCell(platform::grid::Grid *grid, const QString &typed)
{
    QLineEdit *editor = openCellEditor(grid);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), typed);
    const QPointer<QLineEdit> open(editor);
    testing::inEventLoop([&] { QTest::keyClick(editor, Qt::Key_Return); });
    QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
}

} // namespace walk
