/*
 * Registers the three parameter screens with core::registerScreen, each under its object name and
 * with a lambda that builds a new instance of the form whenever called.
 */
#include "screens.h"

#include "frm_kanunParametreleri.h"
#include "frm_parametreler.h"
#include "frm_sabitler.h"

#include "core/child_forms.h"

namespace parameters {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_kanunParametreleri"), [] { return new frm_kanunParametreleri; });
    core::registerScreen(QStringLiteral("frm_sabitler"), [] { return new frm_sabitler; });
    core::registerScreen(QStringLiteral("frm_parametreler"), [] { return new frm_parametreler; });
}

} // namespace parameters
