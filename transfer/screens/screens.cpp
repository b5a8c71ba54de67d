/*
 * Registers the backup screen, the exit screen and then the sibling screens with the core
 * registry, each under its class name; every factory builds a new widget on each call.
 */
#include "transfer/screens/screens.h"

#include "transfer/screens/frm_Aktar.h"
#include "transfer/screens/frm_cikis.h"
#include "transfer/screens/sibling_screens.h"
#include "transfer/screens/frm_zipper.h"

#include "core/ui/child_forms.h"

namespace transfer {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_Aktar"), [] { return new frm_Aktar; });
    core::registerScreen(QStringLiteral("frm_zipper"), [] { return new frm_zipper; });
    core::registerScreen(QStringLiteral("frm_cikis"), [] { return new frm_cikis; });
    registerSiblingScreens();
}

} // namespace transfer
