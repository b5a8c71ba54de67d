/*
 * Keeps the single child screen and the main window as guarded pointers in function-local statics,
 * so a destroyed widget reads as null instead of dangling. Opening a child checks the read right
 * first, places the child relative to the main window and disables the main window. CloseChildForm
 * and AcikFormuKapat clear the child and enable the main window again. Screens are made by name
 * through a registry of factories that createScreen and ShowExitScreen consult. A close that comes
 * from the window manager is ignored, and the exit screen is queued in its place.
 */
#include "core/ui/child_forms.h"

#include "core/model/rights.h"
#include "core/ui/actions.h"
#include "core/ui/data_access.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace core {

namespace ui = platform::ui;

QPointer<QWidget> &AcikForm()
{
    static QPointer<QWidget> form;
    return form;
}

static QPointer<QWidget> &mainWindowHolder()
{
    static QPointer<QWidget> main;
    return main;
}

void setMainWindow(QWidget *main) { mainWindowHolder() = main; }

QWidget *mainWindow() { return mainWindowHolder(); }

void moveChildForm(QWidget *child, const QPoint &topLeft)
{
    QPoint p = topLeft;
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    // A point that is on no display falls back to the child's own screen, then to the primary one.
    if (!screen)
        screen = child->screen() ? child->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // Keeps the frame inside the available area. Example: room 0..1919, frame 800 wide, asked
        // x 1500 gives min(1500, 1120) = 1120. A frame wider than the room is pinned to the left
        // edge by the max.
        p.setX(std::max(room.left(), std::min(p.x(), room.right() + 1 - child->frameGeometry().width())));
        p.setY(std::max(room.top(), std::min(p.y(), room.bottom() + 1 - child->frameGeometry().height())));
    }
    child->move(p);
}

void OpenChildForm(const QString &rightsCode, bool atLeftEdge, const QString &silent)
{
    HakkontroL(rightsCode);
    if (!user().OkumaHakki) {
        if (silent.trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Programa giriş yetkiniz yok.\nLütfen sistem yetkilisi ile görüşünüz."),
                       ui::vbCritical, QStringLiteral("DİKKAT !"));
        // The form is forgotten here, so a later CloseChildForm or AcikFormuKapat finds nothing to
        // close.
        AcikForm() = nullptr;
        return;
    }
    QWidget *child = AcikForm();
    if (!child)
        return;
    QWidget *main = mainWindow();
    if (main)
        moveChildForm(child, main->pos() + QPoint(atLeftEdge ? 0 : ui::twips(2250), ui::twips(22)));
    child->show();
    child->raise();
    child->repaint();
    if (main)
        main->setEnabled(false);
}

void CloseChildForm()
{
    AcikForm() = nullptr;
    if (QWidget *main = mainWindow())
        main->setEnabled(true);
}

bool AcikFormuKapat()
{
    const QPointer<QWidget> child = AcikForm();
    // A child that is missing or hidden counts as already closed.
    if (!child || !child->isVisible())
        return true;
    if (!child->close())
        return false;
    CloseChildForm();
    return true;
}

void ShowExitScreen(QWidget *owner)
{
    QWidget *screen = createScreen(QStringLiteral("frm_cikis"));
    if (!screen) {
        // With no exit screen registered, the program ends straight away, but only if the open
        // child agrees to close.
        if (AcikFormuKapat())
            ExitProgram(QString());
        return;
    }
    screen->setParent(owner, screen->windowFlags() | Qt::Dialog);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    ui::runModal(screen);
    // Still running: the screen that stayed open comes back in front of the
    // main window, which a window manager raised with the exit screen.
    if (QWidget *acik = AcikForm(); acik && acik->isVisible()) {
        acik->raise();
        acik->activateWindow();
    }
}

bool refuseWindowManagerClose(QWidget *owner, QCloseEvent *event)
{
    // Closes made by the program's own close() calls are not spontaneous, so they pass.
    if (!event->spontaneous())
        return false;
    event->ignore();
    // Queued so that the modal exit screen does not run inside the close event handler.
    postAction(owner, [owner] { ShowExitScreen(owner); });
    return true;
}

static QHash<QString, ScreenFactory> &factories()
{
    static QHash<QString, ScreenFactory> map;
    return map;
}

void registerScreen(const QString &name, ScreenFactory factory)
{
    if (factory)
        factories().insert(name, std::move(factory));
    else
        factories().remove(name);
}

QWidget *createScreen(const QString &name)
{
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

bool screenRegistered(const QString &name) { return factories().contains(name); }

void BolumYok(const QString &name)
{
    QWidget *main = mainWindow();
    if (auto *bar = main ? main->findChild<QStatusBar *>(QStringLiteral("StatusBar1")) : nullptr)
        bar->showMessage(QStringLiteral("Bu bölüm henüz programda yok: %1").arg(name));
}

} // namespace core
