/*
 * Registers the frm_formlar screen under its name, with a factory that makes a new instance.
 */
#include "screens.h"

#include "child_forms.h"
#include "frm_formlar.h"

namespace core {

void registerScreens()
{
    registerScreen(QStringLiteral("frm_formlar"), [] { return new frm_formlar; });
}

} // namespace core
