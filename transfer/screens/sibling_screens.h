#pragma once
// The screens and pages of the links with the sibling programs.
class QWidget;

namespace transfer {

// The two pages of the parameters screen and frm_Merla, under their names.
void registerSiblingScreens();

} // namespace transfer
