#pragma once
// The one child screen open over the main window, and the screens that the
// menu can open by name (higher folders register theirs at start-up).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace core {

// The child screen currently open over the main window, or none. The opener
// sets it before calling OpenChildForm.
QPointer<QWidget> &AcikForm();

// The main window the child screens open over; it registers itself when it
// is made and is forgotten when it is destroyed. None until then.
void setMainWindow(QWidget *main);
QWidget *mainWindow();

// Moves a child screen to topLeft, or as far left and up of it as keeps the
// screen whole on its display (a screen wider than the main window).
void moveChildForm(QWidget *child, const QPoint &topLeft);

// Shows AcikForm over the main window when the user has the read right of
// `rightsCode`: 22 twips below the main window's top, at its left edge
// (`atLeftEdge`) or 2250 twips right of it, kept on the display; the main
// window is disabled while the child is open. Without the right it says so (unless `silent` is
// not blank), forgets AcikForm and shows nothing.
void OpenChildForm(const QString &rightsCode, bool atLeftEdge, const QString &silent = QString());

// Called by every child screen from its exit button before it unloads.
void CloseChildForm();

// Before the program ends: closes the child screen open over the main window
// as its own exit does, so that a screen with unsaved work asks first (and
// saves through its own save). False when it stays open.
bool AcikFormuKapat();

// The exit screen, modal over `owner`; the end routine while no exit screen
// is part of the program. When the program goes on, the child screen still
// open comes back in front.
void ShowExitScreen(QWidget *owner);
// A close of a window of the main screen that comes from the window manager
// (a spontaneous event) is refused and goes the way of the strip's "X":
// the exit screen, from the event loop. True when it refused the close;
// the program's own closes pass.
bool refuseWindowManagerClose(QWidget *owner, QCloseEvent *event);

using ScreenFactory = std::function<QWidget *()>;
// An empty factory takes the name off again.
void registerScreen(const QString &name, ScreenFactory factory);
// A new screen of that name, or nullptr when no folder registered one.
// Besides the menu's screens, the report window's margin dialog is found
// here under "frm_RprAyar".
QWidget *createScreen(const QString &name);
bool screenRegistered(const QString &name);
// Says in the main window's status bar that a screen is not in the program.
void BolumYok(const QString &name);

} // namespace core
