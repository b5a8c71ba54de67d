/*
 * Gives short entry points over the firm and institution readers. loadWorkplaceName and
 * countPersonnel first run a database read and then return the stored field. personnelCount
 * returns the last stored count without reading anything.
 */
#include "institution_links.h"

#include "firm_values.h"
#include "frm_kurumSec.h"
#include "institutions.h"

#include "platform/ui/messages.h"

namespace core {

void runInstitutionSelection(QWidget *owner, const QString &sorma)
{
    // The selection screen lives on the stack and runs modally, so it is destroyed once runModal
    // returns.
    frm_kurumSec screen(owner);
    screen.Sorma = sorma;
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

int personnelCount() { return firmValues().KayitliPersonelSayisi; }

} // namespace core
