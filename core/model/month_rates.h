#pragma once
// The rates a stored month was priced at, kept with it in PersonelPuantaj:
// the person's own SGK rate, the firm's premium rates, whether unemployment
// insurance applied to it, and the law's unemployment rates. A month's
// papers, its ledger lines and its declaration read them from the month, so
// a card or a firm changed later changes later months only.
#include "core/base/premium_rates.h"
#include "core/model/sgk_statu.h"
#include "platform/db/database.h"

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

// Gives every month row that keeps no rates (PUA_ISSIZLIK empty) the rates
// of its card and of the firm as they are stored now, and the status of
// its card ("0" without) when it keeps none either; the law's rates stay
// empty. One reading of the cards and one statement over the rows, inside
// the caller's transaction.
void ayOranlariniTamamla(platform::db::Database &db);

} // namespace core
