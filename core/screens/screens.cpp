#include "core/screens/screens.h"

#include "core/screens/frm_RprAyar.h"
#include "core/screens/frm_formlar.h"
#include "core/ui/child_forms.h"

namespace core {

void registerScreens()
{
    registerScreen(QStringLiteral("frm_formlar"), [] { return new frm_formlar; });
    // Not on the menu: the report window opens it from its margin tool.
    registerScreen(QStringLiteral("frm_RprAyar"), [] { return new frm_RprAyar; });
}

} // namespace core
