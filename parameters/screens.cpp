#include "screens.h"

#include "frm_kanunParametreleri.h"

#include "core/child_forms.h"

namespace parameters {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_kanunParametreleri"), [] { return new frm_kanunParametreleri; });
}

} // namespace parameters
