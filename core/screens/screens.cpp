#include "core/screens/screens.h"

#include "core/ui/child_forms.h"
#include "core/screens/frm_formlar.h"

namespace core {

void registerScreens()
{
    registerScreen(QStringLiteral("frm_formlar"), [] { return new frm_formlar; });
}

} // namespace core
