#pragma once
// The end of the program, the busy pointer, and a window's way to the screen.
#include <functional>

class QWidget;

namespace platform::ui {

// Ends the program at once: no window gets its close event. In the program
// this does not return. A test replaces the handler and sees the request;
// then the call returns, and callers leave right after it.
void endProgram(int exitCode = 0);

// Replaces what endProgram does; an empty function restores the default.
void setEndProgramHandler(std::function<void(int)> handler);

// The hourglass pointer as a state: on while long work runs, off again after.
void setBusyCursor(bool busy);
bool isBusyCursor();
void restoreDefaultCursor();

// Lets a window just shown reach the screen and paint before the caller goes
// on with slower work; keys and clicks wait meanwhile. Returns at once when
// the window is on screen already or hidden, and after a second when the
// display never shows it.
void waitUntilOnScreen(QWidget *window);

} // namespace platform::ui
