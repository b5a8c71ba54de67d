#pragma once
// The calculation state of the payroll engine: the law parameters in force,
// the person and firm attributes, the month's inputs, the results block and
// the cumulative tax. The screens share one instance (calcState()); the
// engine functions take the state they work on.
#include "core/base/premium_rates.h"
#include "parameters/model/law_table.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace payroll {

// The results block, seventeen amounts in their stored order.
struct HesapSonuc {
    double PuaSigorta = 0;
    double PuaVergi = 0;
    double PuaDamgaVergisi = 0;
    double PuaVergiIndirimi = 0;
    double PuaAgi = 0;
    double PuaIssizlikIsci = 0;
    double PuaIssizlikIsveren = 0;
    double PuaNetUcret = 0;
    double MthBrut = 0;
    double MthSigorta = 0;
    double MthVergi = 0;
    double MthDamgaVergisi = 0;
    double MthVergiIndirimi = 0;
    double MthAgi = 0;
    double MthIssizlik = 0;
    double MthIssizlikIsci = 0;
    double MthIssizlikIsveren = 0;
};

constexpr int kVergiDilimiSayisi = 11;

// One income-tax bracket: its upper limit in whole kuruş (a limit not above
// 0 is no bracket) and its rate.
struct VergiDilimi {
    std::int64_t limitKurus = 0;
    core::Oran oran;

    // The law table's numbers: the limit to the kuruş, held where a sum of
    // brackets cannot overflow, the rate to its two decimals.
    static VergiDilimi of(double limit, double rate);
    bool operator==(const VergiDilimi &) const = default;
};
using VergiTarifesi = std::array<VergiDilimi, kVergiDilimiSayisi>;

// The law parameters in force (KanunSskTavan, ...) are the members of its
// base, which the law-parameter table fills.
struct CalcState : parameters::KanunDegerleri {
    VergiTarifesi VergiDilimleri;

    // Person attributes.
    QString PerHesaplamaTipi;
    core::Oran PerSskKesOrani;
    QString PerOzelIndirim;
    QString PerGocmenStatu;
    QString PerSakatlikDerecesi;
    QString PerAgi;
    std::uint8_t PerCocuk = 0;
    QString PerMedeniDurum;
    QString PerEsiCalisiyor;
    // The SGK status the month is worked out with (core::SgkStatu's code).
    int PerSgkStatu = 0;
    // Working amounts of the timesheet screen.
    double PerUcret = 0;
    double GunlukUcret = 0;
    double SaatlikUcret = 0;

    // Firm switches as the person pays them: "E" applies, "H" does not.
    QString FirmaIssizlikSigortasi;
    QString FirmaVergi;
    QString FirmaDamgaPulu;
    // The firm's own unemployment and income-tax switches, before the
    // person's SGK status took them off: what a month of another status is
    // calculated with.
    QString FirmaKendiIssizlikSigortasi;
    QString FirmaKendiVergi;
    // The firm's premium rates: the calculation takes none of them, the
    // month keeps them with the rest of what it was priced at.
    core::PrimOranlari FirmaPrimOranlari;

    // Month inputs.
    std::int16_t HesapAy = 0;
    std::int16_t HesapYil = 0;
    std::int16_t SskGunu = 0;
    double OncekiKumVergiMatrahi = 0;
    double OncekiKumVergi = 0;
    double EkGiderToplam = 0;
    QString SendikaVergiIndirimi;
    double YemekIstisnasi = 0;
    bool PuantajHesaplandi = false;

    HesapSonuc sonuc;

    // Cumulative results.
    double KumVergiMatrahi = 0;
    double KumVergi = 0;

    // Net floor of the communiqué: the Kurum.ini [teblig] option as the
    // law-parameter loader last read it (chkteblig, and the amount 29871),
    // and the floor of the month that gross to net takes from them.
    QString TebligKontrol;
    double TebligNetTaban = 0;
    double AsgariNetTaban = 0;
};

// The program-wide state the screens share.
CalcState &calcState();

void ClearHesapSonuc(CalcState &state);

// Narrow members raise the overflow error (6) for values they cannot hold;
// a fraction is rounded half to even as the assignment does.
std::uint8_t toByte(double value);
std::int16_t toInteger(double value);

} // namespace payroll
