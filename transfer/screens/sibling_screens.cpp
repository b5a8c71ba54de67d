#include "transfer/screens/sibling_screens.h"

#include "transfer/screens/frm_parametreler_merla.h"
#include "transfer/screens/frm_parametreler_tovra.h"

#include "core/ui/child_forms.h"

namespace transfer {

void registerSiblingScreens()
{
    core::registerScreen(QStringLiteral("frm_parametreler_tovra"), [] { return new frm_parametreler_tovra; });
    core::registerScreen(QStringLiteral("frm_parametreler_merla"), [] { return new frm_parametreler_merla; });
}

} // namespace transfer
