#pragma once

namespace sgk_documents {

// Registers the documents screen under its class name, so the menu can open
// it by name.
void registerScreens();

} // namespace sgk_documents
