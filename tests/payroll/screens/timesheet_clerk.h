#pragma once
// What the timesheet's tests do through the screen and check on disk: the
// law and firm of 2016, the cards, boxes typed and read, and a stored month
// against a calculation of its inputs alone.
#include "fixture.h"

#include "core/base/value_utils.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QTest>
#include <QVariantMap>
#include <optional>

namespace timesheet {

inline const QString kAli = QStringLiteral("11111111110");
inline const QString kVeli = QStringLiteral("22222222220");

// The 2016 law set with its brackets, the SGK ceiling as given, the firm's
// unemployment, tax and stamp-tax switches on, and a deduction code.
inline void lawAndFirm(double tavan)
{
    PuantajFixture::law2016(tavan);
    PuantajFixture::firm("E", "E", "E");
    PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), "
                                        "('2016-01-01', 30000, 20), ('2016-01-01', 999999999, 27)");
    PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
}

// A card listed from 2010 on: "B" gross-paid or "N" net-paid, "1" monthly or
// "2" daily, premium rate 14; `diger` sets further columns.
inline void card(const QString &tc, const QString &ad, const QString &hesap, const QString &tip, double ucret,
                 const QVariantMap &diger = {})
{
    QVariantMap kart{{"Per_Tcno", tc},
                     {"Per_Ad", ad},
                     {"Per_Soyad", "KAYA"},
                     {"Per_SGKno", "SGK-" + tc.left(3)},
                     {"Per_IseIlkGirisTarihi", "2010-01-01"},
                     {"Per_UcretTipi", tip},
                     {"Per_HesaplamaTipi", hesap},
                     {"Per_SSKKes", 14},
                     {"Per_Ucret", ucret}};
    kart.insert(diger);
    PuantajFixture::card(kart);
}

inline void put(platform::grid::Grid *box, const QVariant &value) { core::SetSprTxt(box, 1, 1, value); }

// A number box as the clerk reads it.
inline double boxValue(platform::grid::Grid *box) { return core::NumOrZeroValue(box->GetText(1, 1)); }

inline void clickRow(payroll::frm_puantaj *s, int row)
{
    platform::grid::Grid *grid = s->sprPersonel;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

inline bool activate(payroll::frm_puantaj *s)
{
    s->activateWindow();
    return QTest::qWaitForWindowActive(s);
}

inline std::optional<payroll::PuantajSatiri> row(const QString &tc, int yil, int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return payroll::ayOku(db, payroll::AyAnahtari{tc, yil, ay});
}

// The row with every result the calculation works out made something else:
// the day and hour amounts, the SGK days, the results, the cumulative
// values after the month. What is left are the month's inputs.
inline payroll::PuantajSatiri inputsAlone(payroll::PuantajSatiri r)
{
    for (int i : {1, 3, 5, 7, 9, 11, 13, 15})
        r.gunler[size_t(i)] = 4321.09;
    r.gunler[17] = 7; // the SGK days
    payroll::HesapSonuc &s = r.sonuc;
    for (double *v : {&s.PuaSigorta, &s.PuaVergi, &s.PuaDamgaVergisi, &s.PuaVergiIndirimi, &s.PuaAgi,
                      &s.PuaIssizlikIsci, &s.PuaIssizlikIsveren, &s.PuaNetUcret, &s.MthBrut, &s.MthSigorta, &s.MthVergi,
                      &s.MthDamgaVergisi, &s.MthVergiIndirimi, &s.MthAgi, &s.MthIssizlikIsci, &s.MthIssizlikIsveren})
        *v = 987.65;
    r.kumVergiMatrahi = 55555;
    r.kumVergi = 5555;
    return r;
}

// The columns of the stored month that differ from a calculation of its
// inputs alone on the card, switches and law in the file; "not stored" or
// "not calculated" when there is nothing to compare.
inline QStringList notItsCalculation(const QString &tc, int yil, int ay)
{
    const std::optional<payroll::PuantajSatiri> r = row(tc, yil, ay);
    if (!r)
        return {"not stored"};
    core::Database db = core::openDatabase(core::dbPersonel);
    const std::optional<payroll::PuantajSatiri> fresh = payroll::kayitliAyinHesabi(payroll::CalcState{}, db, inputsAlone(*r));
    if (!fresh)
        return {"not calculated"};
    QStringList farklar;
    payroll::ayniAy(*fresh, *r, &farklar);
    return farklar;
}

} // namespace timesheet
