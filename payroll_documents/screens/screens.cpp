/*
 * Registers a factory under "frm_bordro" that makes a new payroll screen each time it runs.
 */
#include "payroll_documents/screens/screens.h"

#include "payroll_documents/screens/frm_bordro.h"

#include "core/ui/child_forms.h"

namespace payroll_documents {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_bordro"), [] { return new frm_bordro; });
}

} // namespace payroll_documents
