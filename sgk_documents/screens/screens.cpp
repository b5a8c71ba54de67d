/*
 * Registers the frm_belgeler and frm_Ebildirge screens under their own names, each with a factory
 * lambda that makes a new screen whenever one is asked for.
 */
#include "sgk_documents/screens/screens.h"

#include "sgk_documents/screens/frm_belgeler.h"
#include "sgk_documents/screens/frm_Ebildirge.h"

#include "core/ui/child_forms.h"

namespace sgk_documents {

void registerScreens()
{
    core::registerScreen(QStringLiteral("frm_belgeler"), [] { return new frm_belgeler; });
    core::registerScreen(QStringLiteral("frm_Ebildirge"), [] { return new frm_Ebildirge; });
}

} // namespace sgk_documents
