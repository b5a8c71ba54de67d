#pragma once

namespace app {

// Registers the screens of every folder built into the program, so the menu
// opens them by name.
void registerAllScreens();

} // namespace app
