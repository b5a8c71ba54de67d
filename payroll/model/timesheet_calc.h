#pragma once
// The timesheet's arithmetic: days of the month, the expected SGK days and
// their count, day and hour amounts, the deduction rows recognised by their
// descriptions and the bases of a gross-paid month put into the calculation
// state. Failures are platform::Error (6 for a day count out of 0..255).
#include "payroll/engine/calc_state.h"
#include "payroll/engine/engine.h"
#include "platform/error.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace payroll {

// Values that cannot make a month, refused with a message naming them (as
// error 5, so that a screen's trap shows it and a bulk run passes on).
class AyReddi : public platform::Error {
public:
    explicit AyReddi(const QString &mesaj)
        : platform::Error(platform::ErrInvalidCall, mesaj)
    {
    }
};

// The wage type of the person: the position of cmbTip's item.
enum class UcretTipi { Yok = 0, Aylik = 1, Gunluk = 2 };

// Days of the month of that year (31 for December).
int ayinGunSayisi(int yil, int ay);

// SGK premium days never exceed this in a month.
inline constexpr int kAzamiSskGunu = 30;

// The SGK days a month should hold.
struct BeklenenGun {
    std::uint8_t gun = 0;   // expected SGK days, at most 30
    std::uint8_t eksik = 0; // missing days, lowered to the expected count
    std::uint8_t takvim = 0; // the most days the month pays (31 for a daily wage in a 31-day month)
};
// From the entry and exit days of the month (0 when none) and the missing
// days; error 6 when an exit lies before the entry. A monthly wage's whole
// month is 30 days whatever its length, an entry on the 1st included; a
// shorter span counts its calendar days.
BeklenenGun beklenenSskGunu(UcretTipi tip, int ayGunu, double girisGunu, double cikisGunu, double eksikGun);

// The days a whole month pays for the wage type, less the missing days:
// 30 for a monthly wage, the month's days for a daily one.
int butunAyGunu(UcretTipi tip, int ayGunu, double eksikGun);

// The five day counts made `hedef` days in all: the working days take up
// the difference; days given up come off the columns in order.
std::array<double, 5> gunleriUydur(std::array<double, 5> gunler, double hedef);

// The SGK days a carried month may hold at most: 30 for a monthly wage,
// the month's days (at most 30) for a daily one.
std::uint8_t sskGunuSiniri(UcretTipi tip, int ayGunu);

// The count of the SGK days: the days entered against the expected days.
struct SskSayimi {
    bool uygun = false;       // the entered days fit
    std::uint8_t toplam = 0;  // sum of the five day counts (the days paid)
    std::uint8_t sskGunu = 0; // the SGK days declared: toplam, at most 30
    BeklenenGun beklenen;
};
SskSayimi sskGunuSay(const std::array<double, 5> &gunler, UcretTipi tip, int ayGunu, double girisGunu,
                     double cikisGunu, double eksikGun);
QString sskSayimMesaji(const SskSayimi &sayim);

// The check: a monthly wage needs the expected days exactly, any other wage
// type at most that many.
bool sskGunuUygun(UcretTipi tip, std::uint8_t sskGunu, std::uint8_t beklenen);
QString sskUygunMesaji(std::uint8_t sskGunu, std::uint8_t beklenen);

// The daily wage from the wage box; no wage type keeps the previous value.
double gunlukUcret(UcretTipi tip, double ucret, double onceki);

// Day amounts at the daily wage. A monthly wage's month pays the wage x the
// days paid / 30 (tenths of a day), rounded once to the kuruş, so that 30
// days pay the wage whatever the month and more days never more than it; the
// kinds of day share that amount, each less than a kuruş from its own days'
// share and none below 0 (the whole kuruş of each share, the rest to the
// largest remainders).
std::array<double, 5> gunTutarlari(const std::array<double, 5> &gunler, double gunluk, UcretTipi tip, double ucret);

// Hours into an amount. hucre: 15 missing hours, 17 general overtime, 19
// overtime.
struct SaatTutari {
    enum Durum { Tamam, CalismaSaatiYok };
    Durum durum = Tamam;
    bool oranSifir = false; // the overtime rate was 0 or below (taken as 1)
    double saatlik = 0;
    double tutar = 0;
};
// The amount is worked out in whole kuruş from the wage and the days it
// pays (a monthly wage and 30, a daily one and 1): hours x wage / days /
// daily hours x rate, rounded once.
SaatTutari saatTutari(int hucre, double saat, double ucret, int ucretGunu, const CalcState &state);
// At a daily wage.
SaatTutari saatTutari(int hucre, double saat, double gunluk, const CalcState &state);
QString oranSifirMesaji(int hucre);
QString calismaSaatiYokMesaji();

// Total of the six deduction amounts.
double kesintiToplami(const std::array<double, 6> &tutarlar);

// What the calculation reads in a code's description, by its words after
// Turkish lower-casing. A BES deduction holds "bes" and a "%": its whole
// percentage after the "%" (0 when no number follows), none for another.
std::optional<std::int16_t> besOrani(const QString &aciklama);
// Union dues: "sendika".
bool sendikaAidati(const QString &aciklama);
// The meal allowance: "yemek".
bool yemekGeliri(const QString &aciklama);

// The BES row: the first deduction row with a BES description, with its
// percentage.
struct BesSatiri {
    int satir = -1;
    std::int16_t oran = 0;
};
std::optional<BesSatiri> besSatiri(const std::array<QString, 6> &aciklamalar);

// Union dues that lower the tax base: the amount of the first "sendika"
// deduction when the institution's setting is "1", otherwise 0.
double sendikaIndirimi(const QString &sendikaVergi, const std::array<QString, 6> &aciklamalar,
                       const std::array<double, 6> &tutarlar);

struct EkGelir {
    QString aciklama;
    double tutar = 0;
    bool sigorta = false; // subject to SGK premium
    bool vergi = false;   // subject to income tax
};

// What a gross-paid month's boxes hold.
struct BrutGirdisi {
    std::array<double, 5> gunTutarlari{};
    double eksikSaatTutari = 0;
    double genelMesaiTutari = 0;
    double fazlaMesaiTutari = 0;
    double ikramiye = 0;
    double calismaGunu = 0;
    double sskGunu = 0;
    double oncekiKumVergiMatrahi = 0;
    std::array<EkGelir, 6> ekGelirler{};
    std::array<QString, 6> giderAciklamalari{};
    std::array<double, 6> giderTutarlari{};
};

// Puts the month's bases into the state for CalcNetUcret. The deduction
// amounts come back with the BES amount written into its row. Missing hours
// that take the wage's gross below zero are refused (AyReddi with
// eksikSaatMesaji).
struct BrutHazirlik {
    std::array<double, 6> giderTutarlari{};
    int besSatiri = -1; // the row whose amount was written, -1 when none
};
BrutHazirlik bruttenNeteHazirla(CalcState &state, const BrutGirdisi &girdi);

// The net the search aims at and its day divisor: the wage with the bonus;
// for a daily wage both times the SGK days, which are then the divisor.
struct NetHedefi {
    double net = 0;
    std::int16_t gunBazi = 30;
};
// `odenenGun` is the days a daily wage pays, above the SGK days only in a
// 31-day month; 0 takes the SGK days.
NetHedefi netHedefi(UcretTipi tip, double ucret, double ikramiye, std::int16_t sskGunu, double odenenGun = 0);

// The six extra incomes as the month's parts, each by its kind: the first
// meal income with an amount counts as the meal row, further meal rows
// count nowhere, and a row without a positive amount adds nothing.
std::array<EkKalem, kEkKalemSayisi> ekKalemleri(const std::array<EkGelir, 6> &ekGelirler);
// The meal exemption of the working days when a meal row is there, else 0.
double yemekIstisnasi(const CalcState &state, const std::array<EkKalem, kEkKalemSayisi> &ekler, double calismaGunu);

// What a net-paid month's boxes hold.
struct NetGirdisi {
    UcretTipi tip = UcretTipi::Aylik;
    double ucret = 0; // the agreed net, monthly or daily
    double ikramiye = 0;
    double calismaGunu = 0;
    double sskGunu = 0;
    double odenenGun = 0; // sum of the five day counts; 0 when not known
    double genelMesaiSaati = 0;
    double fazlaMesaiSaati = 0;
    double eksikSaati = 0;
    double oncekiKumVergiMatrahi = 0;
    std::array<EkGelir, 6> ekGelirler{};
    std::array<QString, 6> giderAciklamalari{};
    std::array<double, 6> giderTutarlari{};
};

// Puts the month into the state (SskGunu, OncekiKumVergiMatrahi) and gives
// what CalcBrutFromNet needs: the agreed nets of the wage and of each extra
// income with its kind, the deductions (a BES row by its percent, a total
// below 0 as it is), the union dues, the meal exemption, the overtime and
// missing hours.
NetInputs nettenBruteHazirla(CalcState &state, const NetGirdisi &girdi);

// The gross of a net-paid month's days shared over the day kinds at one
// daily gross, the gross / the days paid: each kind its days' share in whole
// kuruş, less than a kuruş from its exact share and none below 0, so that
// the day amounts add up to the gross whatever the month's length and the
// days paid.
std::array<double, 5> brutuDagit(double brut, const std::array<double, 5> &gunler);

// The refusal of missing hours whose amount is above the wage's gross
// (days, overtime and bonus), naming the box.
QString eksikSaatMesaji(double eksikTutar, double brut);
// The refusal of a BES percentage a net-paid month cannot gross up, with
// the range it takes (1 to `enBuyuk`).
QString besOraniMesaji(int oran, int enBuyuk);

// The message of a net whose gross was not found.
QString brutBulunamadiMesaji();

// "[ 1.234,50 ]", "[  ]" for 0.
QString bazEtiketi(double value);
// "NET : 1.234,50", "NET : " for 0.
QString netEtiketi(double net);

// The message of a gross above the SGK ceiling, or none.
std::optional<QString> tavanMesaji(double brut, double tavan);

} // namespace payroll
