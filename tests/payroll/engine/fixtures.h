/*
 * Builds calculation states for the engine tests. law2016 gives a January 2016 state with 30 SGK
 * days, every firm switch set to "E" and four tax brackets. setGross then clears the results block
 * and sets every base to one gross amount, so it has to run after any field edits that the results
 * depend on.
 */
#pragma once
// Calculation states for the engine tests: the 2016 law parameters and a
// minimum-wage month.
#include "payroll/engine/calc_state.h"

#include <QStringList>

namespace fixtures {

inline void setBrackets(payroll::CalcState &st, const QList<double> &limits, const QList<double> &rates)
{
    // QList::value gives 0 past the end of a list, so rows beyond the given lists get a zero limit
    // and a zero rate.
    for (int i = 0; i < payroll::kVergiDilimiSayisi; ++i)
        st.VergiDilimleri[std::size_t(i)] = payroll::VergiDilimi::of(limits.value(i), rates.value(i));
}

inline payroll::CalcState law2016()
{
    payroll::CalcState st;
    st.KanunSskTavan = 12312;
    st.KanunAsgariUcret = 1647;
    st.KanunOzelIndirim = 0;
    st.KanunAgiYillik = 19764;
    st.KanunIsverenIssizlikOrani = core::Oran::of(2);
    st.KanunIsciIssizlikOrani = core::Oran::of(1);
    st.KanunDamgaVergisiOrani = core::Oran::of(7.59);
    st.KanunGunlukCalismaSaati = 8;
    setBrackets(st, {12600, 30000, 69000, 999999999}, {15, 20, 27, 35});
    st.PerSskKesOrani = core::Oran::of(14);
    st.FirmaIssizlikSigortasi = "E";
    st.FirmaVergi = "E";
    st.FirmaDamgaPulu = "E";
    st.HesapAy = 1;
    st.HesapYil = 2016;
    st.SskGunu = 30;
    return st;
}

// A gross-paid month: the bases as the timesheet puts them in.
inline void setGross(payroll::CalcState &st, double gross)
{
    payroll::ClearHesapSonuc(st);
    auto &s = st.sonuc;
    s.MthBrut = gross;
    s.MthSigorta = gross;
    s.MthVergi = gross;
    s.MthIssizlik = gross;
    s.MthDamgaVergisi = gross;
    s.MthIssizlikIsci = gross;
    s.MthVergiIndirimi = 0;
}

} // namespace fixtures
