#include "payroll/screens/screens.h"

#include "payroll/screens/frm_puantaj.h"
#include "payroll/screens/frm_puantajTOPLU.h"

#include "core/ui/child_forms.h"

namespace payroll {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_puantaj"), [] { return new frm_puantaj; });
    core::registerScreen(QStringLiteral("frm_puantajTOPLU"), [] { return new frm_puantajTOPLU; });
}

} // namespace payroll
