#pragma once

namespace core {

// Registers the screens of this folder that the menu opens, and the report
// window's margin dialog, under their class names.
void registerScreens();

} // namespace core
