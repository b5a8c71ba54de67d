#pragma once

namespace transfer {

// Registers the backup screen and the exit screen under their class names:
// the menu opens the backup screen, and the "Çıkış" items and the logo
// strip's close button show the exit screen.
void registerScreens();

} // namespace transfer
