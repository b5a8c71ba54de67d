#pragma once
// The timesheet's save. Under the write lock the month is calculated from
// its boxes and the file as it is then (card, firm switches, the law in
// force at the month's end, Kurum.ini's switches, the month before's
// cumulative values) and written only when those are what the screen read.
// kayitliAyinHesabi recalculates a written row from its own columns the
// same way, with the answer given for a month whose kept status or rates
// differ from today's.
#include "core/model/database.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/rate_choice.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace payroll {

// What a month is calculated with besides its own values, as stored.
struct AyinDayanaklari {
    std::optional<AyKarti> kart; // with the entry and exit days of the month
    std::optional<FirmaAnahtarlari> firma;
    std::optional<Kumulatif> onceki; // the latest earlier month of the year
    // The stored month's own wage; none when the month is not stored or was
    // stored before its wage was kept.
    std::optional<double> ayUcreti;
    // The stored month itself, whose kept rates are set beside today's;
    // none when it is not stored.
    std::optional<PuantajSatiri> kayitliAy;
    // The law in force at the month's end and Kurum.ini's switches.
    AyinAyarlari ayarlar;
    // The wage the month is calculated with: its own, else the card's.
    std::optional<double> ucret() const;
};
// The one reader of what a month's calculation takes besides its own values
// and codes (those through kodlariOku): the save, the carry and a stored
// month's recalculation read them here; the bulk run reads the same things
// through the same readers, the cards, months and firm switches once for
// each institution, the law and Kurum.ini's switches once for the run.
AyinDayanaklari dayanaklariOku(core::Database &db, const AyAnahtari &key);

// The law and Kurum.ini's switches, the card's attributes and the firm's
// switches into the state; what is missing keeps the state's own.
void dayanaklariUygula(CalcState &state, const AyinDayanaklari &g);

// True when the two states hold the same law set (values and brackets) and
// the same net floor of the communiqué.
bool ayniKanun(const CalcState &a, const CalcState &b);
// True when the union-dues switch is on in both or in neither.
bool ayniSendikaAnahtari(const CalcState &a, const CalcState &b);
// True when the two cards give a month the same calculation.
bool ayniHesapKarti(const AyKarti &a, const AyKarti &b);

// The month's values of two rows are the same, column by column (the
// identity columns aside); `farklar` names those that are not.
bool ayniAy(const PuantajSatiri &a, const PuantajSatiri &b, QStringList *farklar = nullptr);

// A calculation of a month's values with the state given.
struct TazeHesap {
    AyDegerleri d;
    CalcState st;
    AyHesabi h;
    // The row the save writes; only when the month calculated and its gross
    // is within the ceiling.
    std::optional<PuantajSatiri> satir;
    // The stored month's own status and rates it was calculated with; none
    // for the state's.
    std::optional<StatuVeOranlar> ayin;
};
// With `ayin`, at that status and those rates of a stored month
// (oranlarla): the row keeps them, the state handed back holds the state's
// own again.
TazeHesap tazeHesapla(const CalcState &state, AyDegerleri d, UcretTipi tip, const AyAnahtari &key,
                      const QString &adSoyad, const QString &sgkNo,
                      const std::optional<StatuVeOranlar> &ayin = std::nullopt);

// A row calculated afresh from its own values (its previous cumulative
// values as it stores them) with the card, the firm's switches and the law
// as stored, and, where the month stored under its key keeps a status or
// rates other than today's, with those `secim` answers the question with:
// today's ("Hayır", also for a month not stored), its own ("Evet"), or none
// unanswered. It is the row a save of those values with that answer
// writes; none when the month does not calculate, its gross is above the
// ceiling or, unanswered, its status or rates differ. `hesap` gets the
// calculation itself.
std::optional<PuantajSatiri> kayitliAyinHesabi(const CalcState &state, core::Database &db, const PuantajSatiri &ay,
                                               TazeHesap *hesap = nullptr, OranSecimi secim = OranSecimi::Bugunku);

// The month as the screen holds it, to be saved: its boxes as they stand,
// the state the screen read (the law, the card and the firm's switches).
struct EkrandakiAy {
    AyDegerleri d;
    CalcState st;
    UcretTipi tip = UcretTipi::Aylik;
    AyAnahtari anahtar;
    QString adSoyad;
    QString sgkNo;
    AyinDayanaklari okunan; // the card, switches and month before as the screen read them
    // The clerk's answer for a stored month whose kept rates differ from
    // today's (the question at "Maaş Hesapla" or at the save).
    OranCevabi oranCevabi;
};

// The outcome of a save under the lock.
struct AyKaydi {
    enum Durum {
        Yazildi,
        AyDegisti,    // the month itself was stored or deleted elsewhere: nothing written
        HesapDegisti, // the stored card, switches (the firm's, Kurum.ini's), law, month before or codes are not what the screen read
        Reddedildi,   // the month does not calculate (days, no gross, the ceiling, a refusal): nothing written
        OranSorusu,   // the stored month's kept rates differ from today's and the answer is not for them: nothing written
    };
    Durum durum = Yazildi;
    AyIzi simdiki; // AyDegisti: the month as it is now
    // HesapDegisti: what changed elsewhere.
    bool oncekiDegisti = false;
    bool kartDegisti = false;
    bool kanunDegisti = false;
    bool firmaDegisti = false;
    bool kodDegisti = false; // the flags or descriptions of the month's income and deduction codes
    bool sendikaDegisti = false; // the union-dues switch of "Diğer Parametreler", for a month with union dues
    // The month's own rates were chosen and it keeps others now (stored
    // again elsewhere): calculated at those it keeps, nothing written.
    bool oranDegisti = false;
    // OranSorusu: the month's kept rates and today's, for the question.
    std::optional<OranKarsilastirmasi> oranlar;
    AyinDayanaklari dayanaklar; // what the month was calculated with
    // The calculation, for the screen to show: what was written, or why not.
    std::optional<TazeHesap> hesap;
};

// The save: in one write transaction, the month compared with `okunan`
// (what the screen read of it; none for no comparison), then calculated
// once from the boxes with the stored card, switches, law, month before
// and the descriptions and flags of its codes (kodlariOku), and written
// when those are still what the screen read (for the codes: what the
// calculation reads of them, kodOkunusu; for the law and Kurum.ini's
// switches: what the screen's state holds, the union-dues switch only for a
// month with a union-dues deduction). The wage
// box (the month's own wage, else the card's) and the cumulative boxes take
// the stored values when they still hold what the screen read; typed over,
// they stay. A stored month whose kept rates (as stored now) differ from
// today's is calculated at the rates `ekran.oranCevabi` chose, when it
// answers them; otherwise nothing is written (OranSorusu). At its own
// status and rates, a change elsewhere of what they replace (the card's SGK
// status and rate, the firm's unemployment switch, the law's unemployment
// rates the month keeps) changes nothing.
AyKaydi ayiHesaplayipYaz(core::Database &db, const EkrandakiAy &ekran, const std::optional<AyIzi> &okunan);

// The word before the new figures: what changed elsewhere since the month
// was opened, and that nothing was stored.
QString hesapDegistiMesaji(const AyKaydi &k);

} // namespace payroll
