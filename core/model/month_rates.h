#pragma once
// The rates a stored month was priced at, kept with it in PersonelPuantaj:
// the person's own SGK rate, the firm's premium rates, whether unemployment
// insurance applied to it, and the law's unemployment rates. A month's
// papers, its ledger lines and its declaration read them from the month, so
// a card or a firm changed later changes later months only.
#include "core/base/premium_rates.h"
#include "core/model/sgk_statu.h"
#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace core {

struct Firma;

struct AyinOranlari {
    Oran sgk;             // the employee's SGK premium rate the month deducted (the card's)
    PrimOranlari prim;    // the firm's premium rates
    bool issizlik = true; // unemployment insurance applied to the month
    // The law's unemployment rates; none for a month priced before they were
    // kept, which the law in force at its end prices.
    std::optional<Oran> isverenIssizlik;
    std::optional<Oran> isciIssizlik;

    bool operator==(const AyinOranlari &) const = default;
};

// The columns that keep them, in this order: PUA_ORAN_SGK, the seven of the
// firm's rates (PUA_ORAN_KISAVADE .. PUA_ORAN_DESTEK), PUA_ISSIZLIK ("E" or
// "H"), PUA_ORAN_ISSIZLIKISVEREN, PUA_ORAN_ISSIZLIKISCI.
inline constexpr int kAyOranKolonSayisi = 11;
const QStringList &ayOranKolonlari();

// The values as the columns store them, in that order: each rate its two
// decimals as a number (it reads back the same), none of the law's rates
// NULL.
QVariantList ayOranDegerleri(const AyinOranlari &oranlar);

// The rates of today's card and firm: the card's SGK rate, the firm's
// premium rates and unemployment switch (without a firm record: 0 and no
// unemployment insurance, as the papers priced such a month).
AyinOranlari bugunkuOranlar(Oran kartOrani, const std::optional<Firma> &firma);

// A month row's rates from its stored columns, `kolon(i)` the value of the
// i-th of ayOranKolonlari(). A column that keeps nothing (a month brought in
// from outside the program) takes `yedek`'s, today's card and firm; without
// a kept switch an apprentice's or a pensioner's month (`statu`) had no
// unemployment insurance.
AyinOranlari ayinOranlari(const std::function<QVariant(int)> &kolon, SgkStatu statu, const AyinOranlari &yedek);

// The amounts a month row stored that tell the rates it was priced at; none
// for a column that holds nothing.
struct AyinTutarlari {
    std::optional<double> sgkMatrahi;      // PUA_MTH_SIGORTA, the SGK premium base
    std::optional<double> sgkPrimi;        // PUA_SIGORTA, the employee's premium on it
    std::optional<double> issizlikMatrahi; // PUA_MTH_ISSIZLIKISCI, the unemployment base
    std::optional<double> isciIssizlik;    // PUA_ISSIZLIKISCI
    std::optional<double> isverenIssizlik; // PUA_ISSIZLIKISVEREN
};
// The columns that hold them, in that order.
const QStringList &ayTutarKolonlari();
// Those of a row, `kolon(i)` the value of the i-th of ayTutarKolonlari().
AyinTutarlari ayinTutarlari(const std::function<QVariant(int)> &kolon);

// The rates of a month row stored without them, read from its own amounts
// where they tell them; `yedek` (today's card and firm) for the rest, as
// ayinOranlari takes it for a month that keeps nothing:
// - unemployment insurance applied when either unemployment share is above
//   0, not when both are 0 on an SGK base above 0;
// - the law's unemployment rates each share / the unemployment base (the SGK
//   base where the month stored none), kept where a rate of two decimals of
//   at most 100 % gives the share again to the kuruş (payKurus), else none;
// - the person's SGK rate `yedek`'s when it gives the month's premium on its
//   base, else premium / base when such a rate gives it, else `yedek`'s;
// - the firm's rates `yedek`'s: a month does not tell them.
// The one reading of a month's rates from its amounts: the fill below and
// the DOS import use it.
AyinOranlari tutarlardanOranlar(const AyinTutarlari &tutarlar, SgkStatu statu, const AyinOranlari &yedek);

// Gives every month row that keeps no rates (PUA_ISSIZLIK empty) the rates
// its amounts tell (tutarlardanOranlar), its card's SGK rate and the firm's
// rates as they are stored now for the rest, and the status of its card
// ("0" without) when it keeps none either. One statement reading the rows
// with their cards and one writing them, inside the caller's transaction.
void ayOranlariniTamamla(platform::db::Database &db);

// The SGK rate and status of today's card of a month stored under each
// identity number a card holds (trimmed), found as every reader of a month
// finds its card; no status for a card without one.
struct AyinKarti {
    Oran sgkOrani;
    QVariant statu;
};
QHash<QString, AyinKarti> aylarinKartlari(platform::db::Database &db);

} // namespace core
