#include "program.h"

#include <QApplication>
#include <QCursor>
#include <cstdio>
#include <cstdlib>

namespace platform::ui {

namespace {
std::function<void(int)> &handler()
{
    static std::function<void(int)> h;
    return h;
}
bool g_busy = false;
} // namespace

void setEndProgramHandler(std::function<void(int)> h) { handler() = std::move(h); }

void endProgram(int exitCode)
{
    if (handler()) {
        handler()(exitCode);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setBusyCursor(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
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

} // namespace platform::ui
