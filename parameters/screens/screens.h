#pragma once

namespace parameters {

// Registers the parameter screens under their class names, so the menu can
// open them by name.
void registerScreens();

} // namespace parameters
