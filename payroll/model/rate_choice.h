#pragma once
// A stored month calculated again keeps the SGK status it was worked out
// with and the rates it was priced at, or takes today's, as the clerk
// chooses: the two set side by side, the question that names them, and the
// month's own put into the calculation state. The save, the bulk calculation
// and the carries all go through here.
#include "core/model/month_rates.h"
#include "core/model/sgk_statu.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/month_row.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace payroll {

// What a month is worked out with: the SGK status (a pensioner's or an
// apprentice's rules follow it) and the rates it is priced at.
struct StatuVeOranlar {
    core::SgkStatu statu = core::SgkStatuYok;
    core::AyinOranlari oranlar;

    bool operator==(const StatuVeOranlar &) const = default;
};

// A stored month's status and rates beside today's: the card's SGK status
// and rate, the firm's premium rates, the unemployment switch as the person
// pays it and the law's unemployment rates at the month's end.
struct OranKarsilastirmasi {
    AyAnahtari anahtar;
    QString adSoyad; // as the question names the person
    StatuVeOranlar ayin;
    StatuVeOranlar bugun;

    bool farkli() const { return !(ayin == bugun); }
    bool statuFarkli() const { return ayin.statu != bugun.statu; }
    // One line for the status and for each rate that differs, under its
    // caption on the card, firm or law screen: "SSK Statü: ayın 2-EMEKLİ —
    // bugün 1-NORMAL", "… %: ayın 2,00 — bugün 3,00".
    QStringList farklar() const;
};

// The SGK status a stored month keeps; none for a month stored without one,
// which was worked out with its card's.
std::optional<core::SgkStatu> kayitliStatu(const PuantajSatiri &ay);

// The stored month's status and rates as its calculation and its papers take
// them (a month keeping no status, or a column keeping no rate, reads
// today's) beside those of `bugunku`, a state holding today's card, firm
// and law for the month.
OranKarsilastirmasi oranlariKarsilastir(const CalcState &bugunku, const PuantajSatiri &ay, const QString &adSoyad);

enum class OranSecimi {
    Sorulmadi, // not asked: a month whose status or rates differ is not stored
    Ayin,      // "Evet": the month's own kept status and rates
    Bugunku,   // "Hayır": today's
};

// The clerk's answer. Given for one month, it holds the status and rates he
// was shown and answers only them; given once for several months (a bulk
// run), it holds none and answers every month.
struct OranCevabi {
    OranSecimi secim = OranSecimi::Sorulmadi;
    std::optional<StatuVeOranlar> ayin;
    std::optional<StatuVeOranlar> bugun;

    // The answer to one month's question.
    static OranCevabi tekAy(OranSecimi secim, const OranKarsilastirmasi &k);
    // True when it answers the comparison: the month's own for the kept
    // status and rates the clerk saw, today's for the kept and today's he
    // saw.
    bool karsilar(const OranKarsilastirmasi &k) const;
    // What to calculate the month with: its own with "Evet", none (today's,
    // the state's) otherwise.
    std::optional<StatuVeOranlar> hesapOranlari(const OranKarsilastirmasi &k) const;
};

// The words the question and every message about such months use for what
// they keep apart from today's: the SGK status and rates once a status
// differs (as below), the rates alone otherwise ("bugünkü oranlardan farklı
// oranlarla", "oranlarla", "oranlarıyla", "oranları", "oran").
struct FarkSozleri {
    QString farkli;  // "bugünkülerden farklı SGK statüsü veya oranlarla"
    QString ile;     // "SGK statüsü ve oranlarla": "bugünkü …", "hangi …"
    QString kendi;   // "SGK statüsü ve oranlarıyla": "kendi kayıtlı …"
    QString degisen; // "SGK statüsü veya oranları": "… değiştiği için"
    QString tekil;   // "statü veya oran": "kayıtlı … o ay için yanlışsa"
};
FarkSozleri farkSozleri(bool statuFarkli);

// The question, asked Yes/No/Cancel before a stored month whose status or
// rates differ from today's is calculated: for one month its person, month
// and year, for several each of them (those with the same differences
// together), the status and every rate that differ with the month's value
// and today's, then what "Evet", "Hayır" and "İptal" do.
QString oranSorusu(const QVector<OranKarsilastirmasi> &aylar);

// Runs `hesap` with the month's own status and rates in the state when
// `ayin` is given: the SGK status (with the firm's income-tax switch as a
// person of that status pays it), the card's SGK rate, the firm's premium
// rates, the unemployment switch, and the law's unemployment rates where
// the month keeps them (the law at the month's end otherwise); everything
// else as the state holds it. The state's own are put back after, a
// failure included, so that it keeps today's for what comes next.
void oranlarla(CalcState &state, const std::optional<StatuVeOranlar> &ayin, const std::function<void()> &hesap);

} // namespace payroll
