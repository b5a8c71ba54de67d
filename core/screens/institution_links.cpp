/*
 * Thin wrappers that give the main window the institution selection and firm values through a few
 * plain calls.
 */
#include "core/screens/institution_links.h"

#include "core/model/firm_values.h"
#include "core/screens/frm_kurumSec.h"
#include "core/model/institutions.h"

#include "platform/ui/messages.h"
#include "core/ui/data_access.h"

namespace core {

void runInstitutionSelection(QWidget *owner, const QString &sorma)
{
    frm_kurumSec screen(owner);
    screen.Sorma = sorma;
    // Blocks until the stack screen closes.
    platform::ui::runModal(&screen);
}

QString institutionName(int kurumNo) { return KurumAdiOku(QString::number(kurumNo)); }

QString institutionLabelText() { return institution().KurumLabelText; }

QString loadWorkplaceName()
{
    AktifKurumBilgileriOku();
    return firmValues().IsyeriAdi;
}

int countPersonnel()
{
    personelSayisi();
    return firmValues().KayitliPersonelSayisi;
}

// Reads the stored count only; it changes only after countPersonnel or another recount.
int personnelCount() { return firmValues().KayitliPersonelSayisi; }

} // namespace core
