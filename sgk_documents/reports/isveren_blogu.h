#pragma once
// The employer block of the SGK papers: registry number boxes, address and
// the employer's names from the active institution's Firma row.
#include "platform/report/report.h"

#include <QString>

namespace sgk_documents {

// Fills the employer block of `section` from the active institution's Firma
// row: the registry boxes Field22 to Field30 (Eski and Aracı Kodu stay
// empty), the address Field32 to Field36, the employer's name into
// `isverenAlani` and the three name lines (workplace name, employer, title;
// CR LF between them) into `unvanAlani`. Without a row nothing is filled. A
// failure goes to the error box under "BilgiOku" with the go-on flag; what
// was filled before it stays. False when it failed.
bool BilgiOku(platform::report::Section &section, const QString &unvanAlani, const QString &isverenAlani,
              bool goOn = true);

} // namespace sgk_documents
