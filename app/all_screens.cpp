/*
 * Registers the web page view, the core's screens and then each optional folder's screens, in this
 * fixed order. A folder takes part only when the build defines its PERSONEL_HAS_ macro. Without
 * the macro, both its include and its call drop out, so nothing here names it.
 */
#include "app/all_screens.h"

#include "core/screens/screens.h"
#include "core/ui/web_view.h"
#ifdef PERSONEL_HAS_parameters
#include "parameters/screens/screens.h"
#endif
#ifdef PERSONEL_HAS_personnel
#include "personnel/screens/screens.h"
#endif
#ifdef PERSONEL_HAS_payroll
#include "payroll/screens/screens.h"
#endif
#ifdef PERSONEL_HAS_payroll_documents
#include "payroll_documents/screens/screens.h"
#endif
#ifdef PERSONEL_HAS_sgk_documents
#include "sgk_documents/screens/screens.h"
#endif
#ifdef PERSONEL_HAS_transfer
#include "transfer/screens/screens.h"
#endif

namespace app {

void registerAllScreens()
{
    core::installWebPageView();
    core::registerScreens();
#ifdef PERSONEL_HAS_parameters
    // Each guarded call compiles only when its folder's macro is defined, matching the guarded
    // include above.
    parameters::registerScreens();
#endif
#ifdef PERSONEL_HAS_personnel
    personnel::registerScreens();
#endif
#ifdef PERSONEL_HAS_payroll
    payroll::registerScreens();
#endif
#ifdef PERSONEL_HAS_payroll_documents
    payroll_documents::registerScreens();
#endif
#ifdef PERSONEL_HAS_sgk_documents
    sgk_documents::registerScreens();
#endif
#ifdef PERSONEL_HAS_transfer
    transfer::registerScreens();
#endif
}

} // namespace app
