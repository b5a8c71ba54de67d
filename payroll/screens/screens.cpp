/*
 * Registers the three timesheet screens with the core registry under their class names.
 */
#include "payroll/screens/screens.h"

#include "payroll/screens/frm_puantaj.h"
#include "payroll/screens/frm_puantajTOPLU.h"
#include "payroll/screens/frm_topluAsgariUcret.h"

#include "core/ui/child_forms.h"

namespace payroll {

void registerScreens()
{
    // Each factory creates a new, parentless form whenever it is invoked.
    core::registerScreen(QStringLiteral("frm_puantaj"), [] { return new frm_puantaj; });
    core::registerScreen(QStringLiteral("frm_puantajTOPLU"), [] { return new frm_puantajTOPLU; });
    core::registerScreen(QStringLiteral("frm_topluAsgariUcret"), [] { return new frm_topluAsgariUcret; });
}

} // namespace payroll
