#pragma once

namespace app {

// Registers the screens of every folder built into the program, so the menu
// opens them by name, and the web view of the panels that show a page.
void registerAllScreens();

} // namespace app
