/*
 * Registers each parameter screen with core::registerScreen under its class name, with a lambda
 * that builds a new screen with no parent each time it runs.
 */
#include "parameters/screens/screens.h"

#include "parameters/screens/frm_kanunParametreleri.h"
#include "parameters/screens/frm_parametreler.h"
#include "parameters/screens/frm_sabitler.h"

#include "core/ui/child_forms.h"

namespace parameters {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_kanunParametreleri"), [] { return new frm_kanunParametreleri; });
    core::registerScreen(QStringLiteral("frm_sabitler"), [] { return new frm_sabitler; });
    core::registerScreen(QStringLiteral("frm_parametreler"), [] { return new frm_parametreler; });
}

} // namespace parameters
