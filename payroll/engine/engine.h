#pragma once
// Gross to net and net to gross on a calculation state. Each premium and
// tax they take is computed in deductions.h.
#include "payroll/engine/calc_state.h"
#include "payroll/engine/deductions.h"

#include <array>
#include <cstdint>

namespace payroll {

// Gross to net: the premiums, taxes, AGİ and net of the month from the
// bases the caller put into the results block. Reads no file: the net floor
// comes from the state (TebligKontrol, TebligNetTaban).
void CalcNetUcret(CalcState &state);

// What gross to net takes from the person, the firm and the law, the same for
// every gross of one month, worked out once where many grosses are tried.
// AGİ lowers PerCocuk to the child limit, as gross to net does.
struct AySabitleri {
    double asgariNetTaban = 0;
    bool damga = false;
    bool issizlik = false;
    bool vergi = false;
    TaxReductions indirim;
    bool agi = false;
    double agiTutari = 0;
    const VergiTarifesi *dilimler = nullptr;
};
AySabitleri aySabitleri(CalcState &state);
// Gross to net with the month's constants: the same as CalcNetUcret while
// the state's person, firm, law and SskGunu are those they were taken from.
// Returns the month's net before AGİ in kuruş.
std::int64_t CalcNetUcret(CalcState &state, const AySabitleri &sabitler);

// A month's gross as its parts, and the bases of gross to net made of them.
// Only the first meal row counts: its SGK base loses the meal exemption
// whatever its own flag.
enum class EkTuru : std::uint8_t { Yok, Yemek, Diger };
struct EkKalem {
    double tutar = 0;
    bool sigorta = false; // subject to SGK premium
    bool vergi = false;   // subject to income tax
    EkTuru tur = EkTuru::Yok;
};
constexpr int kEkKalemSayisi = 6;
struct AyKalemleri {
    double ucret = 0;          // the wage: day, overtime and bonus amounts less missing hours
    std::array<EkKalem, kEkKalemSayisi> ekler{};
    double yemekIstisnasi = 0; // taken off the SGK base when a meal row is there
    double sendika = 0;        // union dues off the income-tax base
};
// MthBrut, MthSigorta (before the ceiling), MthVergi, MthDamgaVergisi, the
// unemployment bases and MthVergiIndirimi (0) of the parts.
void ayBazlari(CalcState &state, const AyKalemleri &kalemler);

// The net of the month before the AGİ: gross less premiums, taxes and the
// extra deductions, as gross to net left them, unrounded.
double agiOncesiNet(const CalcState &state);

// The agreed amounts of a net-paid month. Each extra income's amount is its
// agreed net, grossed up by the rules of its own kind.
struct NetInputs {
    double net = 0;            // agreed net of the wage and bonus (daily net x days for a daily wage)
    std::int16_t gunBazi = 30; // the wage's net is net / gunBazi x SskGunu
    double ekGider = 0;        // extra deductions the gross must cover, a negative total too
    int besOrani = 0;          // a BES deduction of this percent of the wage's gross, 0 for none
    std::array<EkKalem, kEkKalemSayisi> ekler{}; // the extra incomes' agreed nets and kinds
    double yemekIstisnasi = 0;
    double sendika = 0;
    // Overtime is paid, and missing hours are taken off, at the daily gross
    // of the agreed wage alone (no bonus, extras or deductions), at the law's
    // daily hours and rates, as a gross-paid month's are, whatever the days
    // worked: the gross of a whole month of 30 SGK days whose net is
    // `ucretNeti` (a monthly net wage, or 30 x a daily net wage) / 30.
    double ucretNeti = 0;
    std::array<double, 2> mesaiSaati{}; // general and extra overtime hours
    double eksikSaat = 0;               // missing hours
};

// The grosses a net-paid month was found to have, each in whole kuruş.
struct NetBrutleri {
    double ucret = 0;                        // wage and bonus
    std::array<double, 2> mesai{};           // the two overtime amounts
    double eksik = 0;                        // the missing hours' amount, off the gross
    double bes = 0;                          // the BES deduction
    std::array<double, kEkKalemSayisi> ekler{}; // each extra income (0 where none)
    double hedef = 0; // the net before AGİ the month promises, two decimals
    int hesaplar = 0; // gross-to-net months the search computed
    // No month: the missing hours take more than the wage's gross (the
    // wage's, overtime and missing hours' grosses are given).
    bool eksikBrutuAsiyor = false;
};

// Net to gross: the grosses whose gross-to-net month gives, before the AGİ,
// the agreed net of the wage, then of the overtime, then of each extra
// income in turn, each the smallest in whole kuruş whose net is not below
// its share. The state is left as CalcNetUcret leaves it for those grosses,
// the AGİ the month earns on top. False (the results block as it came)
// when no gross gives the net.
bool CalcBrutFromNet(CalcState &state, const NetInputs &in, NetBrutleri *brutler = nullptr);

// The largest whole BES percentage of the wage's gross a net-paid month of
// the state's law, person and firm can gross up: below it the net rises with
// the gross, under the SGK ceiling and above it, at every bracket's rate.
// 0 when none can.
int enBuyukBesOrani(const CalcState &state);

// The SGK-exempt meal amount of a number of days.
double CalcYemekIstisnasi(const CalcState &state, std::int16_t days);

} // namespace payroll
