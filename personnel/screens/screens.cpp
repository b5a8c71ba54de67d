#include "personnel/screens/screens.h"

#include "personnel/screens/frm_Personel.h"

#include "core/ui/child_forms.h"

namespace personnel {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_Personel"), [] { return new frm_Personel; });
}

} // namespace personnel
