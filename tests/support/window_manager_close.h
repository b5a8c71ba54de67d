#pragma once
// A close of a top-level window as the window manager asks it: a spontaneous
// close event to the window, which passes it on to its widget as the
// platform's own does.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace testing {

// True when the widget accepted the close.
inline bool windowManagerClose(QWidget *window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(window->windowHandle(), &event);
    return event.isAccepted();
}

} // namespace testing
