#pragma once

namespace core {

// Registers the screens of this folder that the menu opens, under their
// class names.
void registerScreens();

} // namespace core
