#pragma once
// The SGK document screens the menu opens.

namespace sgk_documents {

void registerScreens();

} // namespace sgk_documents
