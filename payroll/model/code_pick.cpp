/*
 * Describes the code pick list for timesheet slots. A slot index maps to a group. The group gives
 * the slots whose codes a choice must not repeat, and the code table lines the list shows. A
 * chosen line is split back into code and description. A typed code is matched against a group's
 * codes by numeric value, not by text.
 */
#include "payroll/model/code_pick.h"

#include "core/base/numbers.h"
#include "parameters/model/code_tables.h"

namespace payroll {

KodGrubu kodGrubu(int slot)
{
    // Slots 0 to 5 are incomes and 6 to 13 deductions; 14 and anything outside these ranges gives
    // Yok.
    if (slot >= 0 && slot <= 5)
        return KodGrubu::Gelir;
    if (slot >= 6 && slot <= 13)
        return KodGrubu::Gider;
    if (slot == 15)
        return KodGrubu::EksikGun;
    return KodGrubu::Yok;
}

QVector<int> grupSlotlari(KodGrubu grup)
{
    switch (grup) {
    case KodGrubu::Gelir:
        return {0, 1, 2, 3, 4, 5};
    case KodGrubu::Gider:
        return {6, 7, 8, 9, 10, 11};
    case KodGrubu::EksikGun:
        return {15};
    case KodGrubu::Yok:
        break;
    }
    return {};
}

QStringList kodSatirlari(core::Database &sabit, KodGrubu grup)
{
    // Yok has no table and returns an empty list before the table lookup is reached.
    int liste = 0;
    switch (grup) {
    case KodGrubu::Gelir:
        liste = parameters::Gelir;
        break;
    case KodGrubu::Gider:
        liste = parameters::Gider;
        break;
    case KodGrubu::EksikGun:
        liste = parameters::EksikGun;
        break;
    case KodGrubu::Yok:
        return {};
    }
    return parameters::KodSatirlari(sabit, liste);
}

KodSecimi kodSatiriniAyir(const QString &satir)
{
    // The code has no dash; the description keeps its own.
    const qsizetype ayrac = satir.indexOf(u'-');
    // A line with no dash is all code, with an empty description.
    if (ayrac < 0)
        return {satir, QString()};
    // The split happens only at the first dash, so "5-BES-3" gives code "5" and description
    // "BES-3".
    return {satir.left(ayrac), satir.mid(ayrac + 1)};
}

bool kodSecilmis(const QString &kod, const QStringList &grupKodlari)
{
    // Values are compared rather than texts, so codes that differ only in how the number is
    // written count as the same code.
    const double deger = core::Val(kod);
    for (const QString &k : grupKodlari)
        if (core::Val(k) == deger)
            return true;
    return false;
}

} // namespace payroll
