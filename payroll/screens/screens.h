#pragma once

namespace payroll {

// Registers the timesheet screens under their class names, so the menu can
// open them by name.
void registerScreens();

} // namespace payroll
