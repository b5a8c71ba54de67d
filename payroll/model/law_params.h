#pragma once
// Loads the law parameters and tax brackets in force at a date, and the net
// floor option of the communiqué, into the calculation state; reads what a
// month's calculation takes from outside the institution's file.
#include "payroll/engine/calc_state.h"
#include "payroll/model/staff_list.h"

#include <QString>

#include <optional>

namespace payroll {

// Kurum.ini's switches a month's calculation takes, in one reading of the
// file: the communiqué's option ([teblig] chkteblig and its net floor
// 29871) and the union dues' income-tax exemption ([SENDIKA] VERGI).
struct KurumAnahtarlari {
    QString tebligKontrol;
    double tebligNetTaban = 0;
    QString sendikaVergi;
};
KurumAnahtarlari kurumAnahtarlariOku();

// The Kurum.ini [teblig] option goes into TebligKontrol and TebligNetTaban.
// Then the set with the latest validity date not after `date` (a date text
// of the program, "dd.mm.yyyy") goes in: its parameters and its brackets,
// sorted by upper limit, the rest of the bracket table cleared. No set in
// force: the law parameters stay as they were.
// Throws platform::Error: a date text that is no date (13), a set with more
// brackets than the table holds (9, nothing of the set loaded), an hours
// value a byte cannot hold (6, the members before it loaded), database
// failures. A screen that calls it traps under "KanunParametreleriOKU".
void KanunParametreleriOKU(CalcState &state, const QString &date);
inline void KanunParametreleriOKU(const QString &date) { KanunParametreleriOKU(calcState(), date); }

// The law set in force at the month's end in a state of its own, as the
// month's papers and its ledger take their rates: none when no set is in
// force yet. Throws as KanunParametreleriOKU.
std::optional<CalcState> ayinKanunu(const Donem &donem);

// Kurum.ini [SENDIKA] VERGI, the union dues' income-tax exemption set on
// "Diğer Parametreler": only "1" switches it on (kurumAnahtarlariOku).
QString sendikaVergisiOku();

// What a month's calculation reads beside the institution's file: the law
// set in force at the month's end with the communiqué's option, as
// KanunParametreleriOKU leaves a fresh state (no set in force: its date
// invalid), and the union-dues switch; Kurum.ini read once.
struct AyinAyarlari {
    CalcState kanun;
    QString sendikaVergi;
};
AyinAyarlari ayinAyarlariOku(const Donem &donem);
// Into the state: the law set when one is in force (else the state keeps
// its own), the communiqué's option and the union-dues switch.
void ayinAyarlariniUygula(CalcState &state, const AyinAyarlari &ayarlar);

} // namespace payroll
