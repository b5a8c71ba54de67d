/*
 * Registers the two parameter pages as screens under their class names, and binds the documents
 * screen's two integration actions to the functions that run them.
 */
#include "transfer/screens/sibling_screens.h"

#include "transfer/screens/frm_parametreler_merla.h"
#include "transfer/screens/frm_parametreler_tovra.h"
#include "transfer/screens/frm_Merla.h"
#include "transfer/screens/tovra_aktar.h"

#include "sgk_documents/screens/frm_belgeler.h"

#include "core/ui/child_forms.h"

namespace transfer {

void registerSiblingScreens()
{
    core::registerScreen(QStringLiteral("frm_parametreler_tovra"), [] { return new frm_parametreler_tovra; });
    core::registerScreen(QStringLiteral("frm_parametreler_merla"), [] { return new frm_parametreler_merla; });
    // The documents screen's two integration buttons.
    sgk_documents::setBelgeIslemi(QStringLiteral("Tovra_Aktar"),
                                  [](sgk_documents::frm_belgeler *belgeler) { Tovra_Aktar(belgeler->ekranDegerleri()); });
    sgk_documents::setBelgeIslemi(QStringLiteral("frm_Merla"), &MerlaEntegrasyonu);
}

} // namespace transfer
