#pragma once
// A month of a card worked out and stored by the program, as the
// timesheet's save stores it: its days entered, then calculated with the
// card, the firm and the law as they are, through the one writer.
#include "core/model/database.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QString>

namespace testing {

// 26 working days and 4 of weekly rest, 30 SGK days; false when the month
// does not calculate (days, ceiling, no law set).
inline bool ayiHesaplaYaz(core::Database &db, const QString &tcno, int yil, int ay, const QString &adSoyad,
                          const QString &sgkNo)
{
    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_PER_SGKNO, PUA_NORMALGUN, "
               "PUA_HAFTATATILI, PUA_SSKGUNU) VALUES (?, ?, ?, ?, ?, 26, 4, 30)",
               {tcno, yil, ay, adSoyad, sgkNo});
    const std::optional<payroll::PuantajSatiri> girilen = payroll::ayOku(db, {tcno, yil, ay});
    const std::optional<payroll::PuantajSatiri> hesap =
        girilen ? payroll::kayitliAyinHesabi(payroll::CalcState(), db, *girilen) : std::nullopt;
    if (!hesap)
        return false;
    payroll::ayYaz(db, *hesap);
    return true;
}

} // namespace testing
