/*
 * Registers the two personnel screens with the core screen registry by name; each factory builds a
 * new screen on every call.
 */
#include "personnel/screens/screens.h"

#include "personnel/screens/frm_Personel.h"
#include "personnel/screens/frm_topluBilgiDegistir.h"

#include "core/ui/child_forms.h"

namespace personnel {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_Personel"), [] { return new frm_Personel; });
    core::registerScreen(QStringLiteral("frm_topluBilgiDegistir"), [] { return new frm_topluBilgiDegistir; });
}

} // namespace personnel
