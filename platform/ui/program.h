#pragma once
// The end of the program and the busy pointer.
#include <functional>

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

} // namespace platform::ui
