#pragma once
// A stored month calculated again keeps the rates it was priced at, or takes
// today's, as the clerk chooses: the two set side by side, the question that
// names them, and the month's own rates put into the calculation state. The
// save, the bulk calculation and the carries all go through here.
#include "core/model/month_rates.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/month_row.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace payroll {

// A stored month's rates beside today's: the card's SGK rate, the firm's
// premium rates, the unemployment switch as the person pays it and the law's
// unemployment rates at the month's end.
struct OranKarsilastirmasi {
    AyAnahtari anahtar;
    QString adSoyad; // as the question names the person
    core::AyinOranlari ayin;
    core::AyinOranlari bugun;

    bool farkli() const { return !(ayin == bugun); }
    // One line for each rate that differs, under its caption on the firm,
    // card or law screen: "… %: ayın 2,00 — bugün 3,00".
    QStringList farklar() const;
};

// The stored month's rates as its calculation and its papers take them (a
// column it keeps nothing in reads today's) beside those `bugunku`, a state
// holding today's card, firm and law for the month, prices it at.
OranKarsilastirmasi oranlariKarsilastir(const CalcState &bugunku, const PuantajSatiri &ay, const QString &adSoyad);

enum class OranSecimi {
    Sorulmadi, // not asked: a month whose rates differ is not stored
    Ayin,      // "Evet": the month's own kept rates
    Bugunku,   // "Hayır": today's
};

// The clerk's answer. Given for one month, it holds the rates he was shown
// and answers only them; given once for several months (a bulk run), it
// holds none and answers every month.
struct OranCevabi {
    OranSecimi secim = OranSecimi::Sorulmadi;
    std::optional<core::AyinOranlari> ayin;
    std::optional<core::AyinOranlari> bugun;

    // The answer to one month's question.
    static OranCevabi tekAy(OranSecimi secim, const OranKarsilastirmasi &k);
    // True when it answers the comparison: its own rates for the kept rates
    // the clerk saw, today's for the kept and today's rates he saw.
    bool karsilar(const OranKarsilastirmasi &k) const;
    // The rates to calculate the month at: its own with "Evet", none
    // (today's, the state's) otherwise.
    std::optional<core::AyinOranlari> hesapOranlari(const OranKarsilastirmasi &k) const;
};

// The question, asked Yes/No/Cancel before a stored month whose rates
// differ from today's is calculated: for one month its person, month and
// year, for several each of them (those with the same differences
// together), every rate that differs with the month's value and today's,
// then what "Evet", "Hayır" and "İptal" do.
QString oranSorusu(const QVector<OranKarsilastirmasi> &aylar);

// Runs `hesap` with the month's own rates in the state when `oranlar` is
// given: the card's SGK rate, the firm's premium rates, the unemployment
// switch, and the law's unemployment rates where the month keeps them (the
// law at the month's end otherwise); everything else as the state holds
// it. The state's own rates are put back after, a failure included, so
// that it keeps today's for what comes next.
void oranlarla(CalcState &state, const std::optional<core::AyinOranlari> &oranlar,
               const std::function<void()> &hesap);

} // namespace payroll
