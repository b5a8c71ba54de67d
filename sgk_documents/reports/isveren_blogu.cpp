/*
 * Fills the employer block of an SGK paper section from the company record in the personnel
 * database: the registry boxes, the title lines, the employer's name and the address fields
 * Field32 to Field36. The function returns false only when an exception was caught and reported; a
 * closed database or a missing company leaves the fields as they were and returns true.
 */
#include "sgk_documents/reports/isveren_blogu.h"

#include "core/model/firma.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "sgk_documents/reports/sgk_form.h"

namespace sgk_documents {

using platform::report::Section;

// The section must hold Field32 to Field36 under those names, whatever the two given field names
// are.
bool BilgiOku(Section &section, const QString &unvanAlani, const QString &isverenAlani, bool goOn)
{
    core::SetBusyCursor();
    bool ok = true;
    try {
        core::ScopedDb db(core::dbPersonel);
        if (db.isOpen()) {
            if (const std::optional<core::Firma> firma = core::FirmaOku(*db)) {
                // Through alan(): a column the table lacks fails here, as reading it would.
                auto deger = [&firma](QString core::Firma::*member) { return firma->alan(member); };
                auto yaz = [&section](const QString &name, const QString &text) { section.item(name).setText(text); };
                sicilKutulariDoldur(section, deger(&core::Firma::sskNo), 22);
                yaz(isverenAlani, deger(&core::Firma::isverenAdSoyad));
                const QString crLf = QStringLiteral("\r\n");
                // Three lines joined by CRLF: workplace name, employer name and workplace title.
                yaz(unvanAlani, deger(&core::Firma::isyeriAdi) + crLf + deger(&core::Firma::isverenAdSoyad) + crLf +
                                    deger(&core::Firma::isyeriUnvani));
                yaz(QStringLiteral("Field32"), deger(&core::Firma::caddeSokak) + u' ' + deger(&core::Firma::binaNO));
                yaz(QStringLiteral("Field33"), deger(&core::Firma::semtMevki) + u' ' + deger(&core::Firma::bucakKoy));
                yaz(QStringLiteral("Field34"), deger(&core::Firma::ilceAdi));
                yaz(QStringLiteral("Field35"), deger(&core::Firma::ilAdi));
                yaz(QStringLiteral("Field36"), deger(&core::Firma::pstaKodu));
            }
        }
    } catch (...) {
        ok = false;
        // The cursor is reset before the error is reported, and again after the try block.
        core::SetDefaultCursor();
        core::ReportCurrentError(QStringLiteral("BilgiOku"), goOn);
    }
    core::SetDefaultCursor();
    return ok;
}

} // namespace sgk_documents
