#pragma once

namespace payroll_documents {

// Registers the payroll screen under its class name, so the menu can open it.
void registerScreens();

} // namespace payroll_documents
