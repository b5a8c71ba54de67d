/*
 * Holds three process-wide services: a replaceable way to end the program, the busy pointer as a
 * flag mirrored onto Qt's override cursor stack, and a bounded wait for a window's first expose.
 * endProgram runs the handler if one is set, otherwise flushes C streams and exits at once.
 * setBusyCursor keeps g_busy as the state isBusyCursor reports, and touches the cursor only when a
 * GUI application exists.
 */
#include "program.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace platform::ui {

namespace {
// A function-local static, so the handler exists on first use whatever order static objects are
// built in.
std::function<void(int)> &handler()
{
    static std::function<void(int)> h;
    return h;
}
bool g_busy = false;

// Ends a wait at the window's first expose; the window paints on it right
// after.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, QEventLoop *loop) : m_window(window), m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop->quit();
        return false;
    }

private:
    QWindow *m_window;
    QEventLoop *m_loop;
};
} // namespace

void setEndProgramHandler(std::function<void(int)> h) { handler() = std::move(h); }

void endProgram(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        return;
    }
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so streams are flushed by hand first.
    std::_Exit(exitCode);
}

void setBusyCursor(bool busy)
{
    // A repeated call with the same state returns here, so it cannot push a second override
    // cursor.
    if (busy == g_busy)
        return;
    g_busy = busy;
    // Without a QGuiApplication only the flag changes, and isBusyCursor still reports it.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

bool isBusyCursor() { return g_busy; }

void restoreDefaultCursor() { setBusyCursor(false); }

void waitUntilOnScreen(QWidget *window)
{
    // A QPointer, so removeEventFilter is skipped when the window is destroyed during the loop.
    QPointer<QWindow> handle = window ? window->windowHandle() : nullptr;
    if (!handle || !handle->isVisible() || handle->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(handle, &loop);
    handle->installEventFilter(&watch);
    QObject::connect(handle, &QWindow::visibleChanged, &loop, &QEventLoop::quit);
    QObject::connect(handle, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop ends at the first of four events: the expose, a visibility change, destruction, or
    // 1000 ms.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (handle)
        handle->removeEventFilter(&watch);
}

} // namespace platform::ui
