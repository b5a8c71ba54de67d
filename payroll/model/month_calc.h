#pragma once
// The month's calculation of the timesheet on values, not boxes: the card
// as the calculation reads it, the month's numbers by the place of their box,
// the steps from the hour amounts and the SGK-day count to gross to net or
// net to gross, and the month row with its results. The timesheet copies its
// boxes in and the results back; the save, the carries and the bulk run's
// person (bulk_month.h) call it with no widget. Failures throw platform::Error; no step shows
// a message, each gives back what happened so that the caller can.
#include "core/model/database.h"
#include "core/model/sgk_statu.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_row.h"
#include "payroll/model/timesheet_calc.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <functional>
#include <optional>

namespace payroll {

// The month's number boxes, by their index on the timesheet.
enum AyKutusu : int {
    KUcret = 0,
    KGirisGunu = 1,
    KCikisGunu = 2,
    KOncekiKumMatrah = 3,
    KOncekiKumVergi = 4,
    KGun = 5,     // the five day counts, 5 to 9: normal, weekend, holiday, leave, sick
    KGunTutar = 10, // their amounts, 10 to 14
    KEksikSaat = 15,
    KEksikSaatTutar = 16,
    KGenelMesaiSaat = 17,
    KGenelMesaiTutar = 18,
    KFazlaMesaiSaat = 19,
    KFazlaMesaiTutar = 20,
    KIkramiye = 21,
    KSskGunu = 22,
    KEkGelirTutar = 23, // 23 to 28
    KEkGiderTutar = 29, // 29 to 34
    KSonuc = 35,        // the results, 35 to 41; shown from the state, not kept here
    KKesintiToplami = 42,
    KEksikGun = 43,
    KAyKutuSayisi = 44,
};

// The decimals a box shows and keeps: 0 for the entry and exit days and the
// SGK days, 1 for days and hours, 2 for amounts.
int kutuOndaligi(int kutu);
// A value as the box shows it, read back.
double kutudaGosterilen(int kutu, double value);

// The boxes of the day, hour and amount columns, in the order of kGunKolonlari.
extern const std::array<int, kGunKolonSayisi> kGunKutulari;

// The month as the timesheet holds it: the numbers by box, the codes with
// their descriptions and the income codes' flags. A step records the boxes
// it writes, so that a screen copies back only those.
struct AyDegerleri {
    std::array<double, KAyKutuSayisi> kutu{};
    std::bitset<KAyKutuSayisi> yazilan;
    // A written value is kept as its box shows it, or whole when this is off.
    bool kutudakiGibi = true;

    // Slot i of the incomes (0..5) and of the deductions (0..5).
    std::array<int, kEkSlotSayisi> gelirKodu{};
    std::array<EkGelir, kEkSlotSayisi> gelirler{}; // description and flags; the amount is the box's
    std::array<int, kEkSlotSayisi> giderKodu{};
    std::array<QString, kEkSlotSayisi> giderAciklamalari{};
    int eksikGunNedeni = 0;

    double operator[](int i) const { return kutu[size_t(i)]; }
    // Writes a box, rounded to the decimals it shows unless kept whole.
    void yaz(int i, double value);
    // The six incomes with their amounts, the six deduction amounts.
    std::array<EkGelir, kEkSlotSayisi> ekGelirler() const;
    std::array<double, kEkSlotSayisi> giderTutarlari() const;
};

// The card as every calculation reads it (the timesheet, the bulk run, the
// carry-forward), through the card record's conversions. The day fields
// count only inside the month read for.
struct AyKarti {
    QString tcno;
    QString sgkNo;
    QString ad;
    QString soyad;
    int sgkStatu = 0;     // the status (core::SgkStatu)
    QString statu;        // the status caption ("1-NORMAL", ...)
    bool cirak = false;   // an apprentice
    bool emekli = false;  // a pensioner under the support premium ("2-EMEKLİ")
    QString hesaplamaTipi; // "B" gross-paid (also for an empty column), "N" net-paid
    int ucretTipi = 0;    // 0 none, 1 monthly, 2 daily
    double ucret = 0;
    core::Oran sskKesOrani;
    QString ozelIndirim;
    QString sakatlikDerecesi;
    QString gocmenStatu;
    QString agi;
    std::uint8_t cocuk = 0;
    QString medeniDurum;
    QString esiCalisiyor;
    int girisGunu = 0;     // day of an entry in the month, 0 for none
    int cikisGunu = 0;     // day of an exit in the month, 0 for none
    QString ayrilisNedeni; // the exit's reason code as stored, "" without an exit
    // The three dates as the card holds them ("" for none) and the exit's
    // reason whatever its month: what the day fields are worked out from.
    QString ilkGirisTarihi;
    QString cikisTarihi;
    QString sonGirisTarihi;
    QString ayrilisKodu;

    QString adSoyad() const { return ad + u' ' + soyad; }
};
// The card's columns as every calculation reads them, by their place in
// kartKolonlari(): a row read with those columns in that order (the bulk
// run's reading) is read by place.
enum KartKolonu : int {
    KkTcno, KkSgkNo, KkAd, KkSoyad, KkStatu, KkHesaplamaTipi, KkUcretTipi, KkSskKes, KkOzelIndirim,
    KkSakatlik, KkGocmen, KkAgi, KkCocuk, KkMedeni, KkEsi, KkUcret, KkCikis, KkIlkGiris, KkSonGiris,
    KkAyrilis, KkSayisi
};
const QStringList &kartKolonlari();

// The card at the recordset's current row for the month yil/ay: first the
// identity and status, which never fail, then the rest. A wage type the
// calculation cannot read fails with ErrInvalidPropertyValue, a number of
// children past a byte with error 6.
void kartKimligiOku(AyKarti &kart, const core::Recordset &rs);
void kartHesabiOku(AyKarti &kart, const core::Recordset &rs, int yil, int ay);
AyKarti ayKartiOku(const core::Recordset &rs, int yil, int ay);
// The same of a row of the card's columns kept as read, by place.
void kartKimligiOku(AyKarti &kart, const platform::db::SavedRow &satir);
void kartHesabiOku(AyKarti &kart, const platform::db::SavedRow &satir, int yil, int ay);
// The card's entry and exit days (and the exit's reason) for another month.
void kartGunleri(AyKarti &kart, int yil, int ay);
// True when the person is at work in the month, as the staff lists judge it.
bool aydaCalisiyor(const AyKarti &kart, int yil, int ay);
// True when the card's exit lies before the month and no re-entry brings
// the person back by its end.
bool aydanOnceAyrildi(const AyKarti &kart, int yil, int ay);
// The card of an identity number in the institution's database, its day
// fields empty until kartGunleri; none when it has no card.
std::optional<AyKarti> kartiOku(core::Database &db, const QString &tcno);

// The card's attributes into the state (calculation type, premium rate,
// reductions, children, marital status); the wage values start afresh.
void kartiUygula(CalcState &state, const AyKarti &kart);

// The firm's three switches ("E"/"H") as the person pays them: an apprentice
// pays neither unemployment insurance nor income tax; a pensioner under the
// support premium pays no unemployment insurance (nor the employer for
// him), whatever the firm's switch, and income tax as the firm's switch says.
struct FirmaAnahtarlari {
    QString issizlik;
    QString vergi;
    QString damga;
    // The firm's premium rates, which the month keeps.
    core::PrimOranlari oranlar;
};
// The state keeps the firm's own two switches beside them.
void firmaAnahtarlariniUygula(CalcState &state, const FirmaAnahtarlari &firma, bool cirak, bool emekli);
// Another SGK status into the state (a stored month's own), with the firm's
// own switches as a person of that status pays them.
void sgkStatusunuUygula(CalcState &state, core::SgkStatu statu);
// The switches and premium rates of the institution's Firma row; none when
// it has no row.
std::optional<FirmaAnahtarlari> firmaAnahtarlariOku(core::Database &db);

// The card's own boxes: the wage, the entry and exit days.
void kartKutulari(AyDegerleri &d, const AyKarti &kart);

// ---- The steps ----

// Box 42: the total of the six deductions, empty for none.
void ozelKesintiToplami(AyDegerleri &d);

// The wage and the daily wage into the state.
void gunlukUcretHesapla(CalcState &state, const AyDegerleri &d, UcretTipi tip);

// The amount of an hour box (15, 17 or 19) worked out afresh; nothing, and
// the amount 0, for no hours. Without a daily working time the hours and
// the amount go; otherwise the amount goes beside them.
std::optional<SaatTutari> saatTutariHesapla(CalcState &state, AyDegerleri &d, UcretTipi tip, int hucre);
// The three hour amounts, each as above.
void saatTutarlariniHesapla(CalcState &state, AyDegerleri &d, UcretTipi tip);

// The boxes a calculation works out from the others emptied: the day and
// hour amounts, the SGK days and the deductions' total.
void sonucKutulariniBosalt(AyDegerleri &d);

// The SGK-day count: the missing days lowered to the expected ones, box 22
// the SGK days when the count fits and empty when not.
SskSayimi sskGunuBul(AyDegerleri &d, UcretTipi tip, int ayGunu);

// The day amounts after a count: emptied without SGK days; 30 days of a
// monthly wage pay the wage (gunTutarlari).
void gunTutarlariniYaz(const CalcState &state, AyDegerleri &d, UcretTipi tip);

// The expected SGK days, the missing days box lowered to them.
std::uint8_t beklenenGun(AyDegerleri &d, UcretTipi tip, int ayGunu);

// Gross to net on the boxes: the BES amount written into its row, box 42
// the deductions' total, CalcNetUcret run.
void bruttenNete(CalcState &state, AyDegerleri &d);

// Net to gross: false when no gross is found (or no SGK day pays). A BES
// percentage the search cannot serve, and missing hours that take the
// wage's gross below zero, are refused (AyReddi). Found,
// the overtime amounts are the gross paid for the hours and the rest of the
// gross goes over the day amounts; `brutler` gets the grosses found.
bool nettenBrute(CalcState &state, AyDegerleri &d, UcretTipi tip, NetBrutleri *brutler = nullptr);

// ---- The month's calculation ----

// The steps of the check and the calculation that a screen traps under
// their own names; the bulk run lets a failure end the person's turn.
enum class AyAdimi {
    GunSayimi,   // counting the SGK days
    GunKontrolu, // the check as a whole
};
// Runs a step; false when it failed and the caller reported it. Without a
// runner a failure throws.
using AdimCalistirici = std::function<bool(AyAdimi adim, const std::function<void()> &govde)>;

// The SGK-day check of a month: a gross-paid month has its daily wage and
// day amounts worked out again around the count; then the days counted
// must agree with the days expected.
struct GunKontrolu {
    enum Sonuc {
        Hata,       // a step failed (reported by the runner)
        SayimReddi, // the count refused the entered days
        Uyusmuyor,  // counted and expected days differ
        Uygun,
    };
    Sonuc sonuc = Hata;
    SskSayimi sayim;
    std::uint8_t sskGunu = 0;
    std::uint8_t beklenen = 0;
    bool uygun() const { return sonuc == Uygun; }
};
GunKontrolu sskGunKontrolu(CalcState &state, AyDegerleri &d, UcretTipi tip, int yil, int ay,
                           const AdimCalistirici &calistir = {});

// What the month's calculation came to.
struct AyHesabi {
    GunKontrolu kontrol;
    bool hesaplandi = false; // gross to net ran, or net to gross found a gross
    std::optional<NetBrutleri> brutler; // what net to gross found
    // The ceiling message for the gross as its box shows it (0 when not
    // calculated).
    std::optional<QString> tavanMesaji;
    // Why values that cannot make a month were refused (ayiHesaplaYaDaReddet).
    std::optional<QString> reddi;
};

// The month's calculation, for the timesheet, the save, the bulk run and
// the carries alike: the period into the state, every result box worked out
// afresh from the month's inputs (the day and hour counts, the codes, the
// typed amounts, the wage) whatever it held, the SGK-day check, gross to
// net or net to gross by the person's calculation type, and the ceiling
// test. A refused check or a net without a gross leaves the state's results
// cleared.
AyHesabi ayiHesapla(CalcState &state, AyDegerleri &d, UcretTipi tip, int yil, int ay,
                    const AdimCalistirici &calistir = {});

// The same, with values that cannot make a month (missing hours above the
// gross, a BES percentage net to gross cannot serve) refused: the reason in
// `reddi`, nothing calculated, the state's results cleared, rather than an
// AyReddi thrown. The timesheet, its save and the bulk run refuse them as
// they refuse days that do not agree.
AyHesabi ayiHesaplaYaDaReddet(CalcState &state, AyDegerleri &d, UcretTipi tip, int yil, int ay,
                              const AdimCalistirici &calistir = {});

// The one reader of the month's codes: each income's description and SGK
// and tax flags and each deduction's description, as sabit.mdb holds them,
// into the values by their codes. A code above 255 fails (error 6).
void kodlariOku(AyDegerleri &d, KodOnbellegi &kodlar);
// What kodlariOku reads of one income code: its description and its SGK and
// tax flags (none for code 0). A code above 255 fails (error 6).
EkGelir gelirKoduOku(KodOnbellegi &kodlar, int kod);

// What the calculation reads of the month's codes, slot by slot: an
// income's flags and whether it is the meal allowance, a deduction's union
// dues mark and BES percentage. Months that read alike calculate alike.
struct KodOkunusu {
    struct Gelir {
        bool sigorta = false;
        bool vergi = false;
        bool yemek = false;
        bool operator==(const Gelir &) const = default;
    };
    struct Gider {
        bool sendika = false;
        std::optional<std::int16_t> bes;
        bool operator==(const Gider &) const = default;
    };
    std::array<Gelir, kEkSlotSayisi> gelirler{};
    std::array<Gider, kEkSlotSayisi> giderler{};
    bool operator==(const KodOkunusu &) const = default;
};
KodOkunusu kodOkunusu(const AyDegerleri &d);

// A stored month into the values, with the carried-in cumulative values
// (not the month's own) in boxes 3 and 4, and the month's own wage in box 0
// when it has one (a month stored before the wage was kept leaves box 0 as
// it is: the card's); its codes through kodlariOku.
void kayitliAyiAc(AyDegerleri &d, const PuantajSatiri &ay, const std::optional<Kumulatif> &onceki,
                  KodOnbellegi &kodlar);

// The rates a month is priced at in the state: the card's SGK rate, the
// firm's premium rates, the unemployment switch as the person pays it and
// the law's unemployment rates.
core::AyinOranlari hesabinOranlari(const CalcState &state);

// The month row of the values and the state's results (with the rates it
// was priced at), the wage box as the month's own wage.
PuantajSatiri ayinSatiri(const AyDegerleri &d, const AyAnahtari &key, const QString &adSoyad, const QString &sgkNo,
                         const CalcState &state);

} // namespace payroll
