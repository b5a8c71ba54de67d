#pragma once
// The code pick list of the timesheet's income, deduction and missing-day
// slots: the table a slot takes its code from, the lines of the list and
// what a chosen line gives. Failures throw platform::Error.
#include "core/model/database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace payroll {

// Slot groups by the index of the code box: incomes 0-5, deductions 6-13,
// the missing-day reason 15; none for the others.
enum class KodGrubu { Yok, Gelir, Gider, EksikGun };
KodGrubu kodGrubu(int slot);
// The slots whose codes a choice must not repeat: 0-5, 6-11 or 15.
QVector<int> grupSlotlari(KodGrubu grup);

// The group's code table in code order, one line a code: the code, "-" and
// the description, both trimmed.
QStringList kodSatirlari(core::Database &sabit, KodGrubu grup);

// A list line taken apart at its first "-": the code before it, the
// description after it, whole (the calculation reads its words and its
// BES percentage as the code table holds them).
struct KodSecimi {
    QString kod;
    QString aciklama;
};
KodSecimi kodSatiriniAyir(const QString &satir);

// True when the code's value equals the value of one of the codes (an empty
// code box stands for 0).
bool kodSecilmis(const QString &kod, const QStringList &grupKodlari);

} // namespace payroll
