#pragma once

namespace personnel {

// Registers the personnel screens under their class names, so the menu can
// open them by name.
void registerScreens();

} // namespace personnel
