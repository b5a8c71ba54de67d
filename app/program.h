#pragma once
// The start of the program `personel`, shared by main() and the start-up
// benchmark so that both start the same way.
class QApplication;

namespace app {

// Before the application object exists: the web engine's flags for a run
// as root. Nothing of the web engine starts here; the first web page
// starts it.
void prepareProcess();

// Names the application, loads Qt's Turkish texts, reads the program folder
// from the command line, sets how the program ends, registers the screens
// and shows the start-up screens.
void startProgram(QApplication &app);

} // namespace app
