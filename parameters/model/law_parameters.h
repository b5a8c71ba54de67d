#pragma once
// The law-parameter sets of sabit.mdb: one row of values per validity date
// in KanunParametreleri and that date's income-tax brackets in
// VergiMatrahlari, kept in the order they were written; and the loader of
// the set in force at a date, which the payroll calculation uses.
#include "core/model/database.h"
#include "parameters/model/law_table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace parameters {

// A set holds at most this many brackets: the calculation has room for no
// more. A set with more is neither stored nor loaded.
inline constexpr int kEnFazlaMatrah = 11;
// Why such a set is refused.
QString fazlaMatrahMetni();

// The largest values a set keeps: amounts to the program's 15 digits with
// two decimals (the top bracket is often entered far above any base), rates
// in percent, daily hours a whole number that fits the byte column.
inline constexpr double kParametreTutarSiniri = 9999999999999.99;
inline constexpr double kParametreOranSiniri = 100;
inline constexpr int kEnFazlaCalismaSaati = 255;

// The hours a box holds: empty is 0; anything but a whole number up to
// kEnFazlaCalismaSaati is none.
std::optional<int> tamSaat(const QString &text);

struct VergiMatrahi {
    double vergimatrahi = 0; // upper limit on the cumulative annual base
    double Orani = 0;        // percent
};

struct KanunParametreSeti {
    QDate GecerlilikTarihi;
    // The amounts and the rates of kKanunParametreleri, each kind in table
    // order (turSirasi); deger() reaches them by the table's row.
    std::array<double, kTutarSayisi> tutarlar{};
    std::array<double, kOranSayisi> oranlar{};
    double gunlukCalismaSaati = 0; // whole hours as the screen stores them
    QString sskTabanSecimi; // "S" or empty
    QVector<VergiMatrahi> matrahlar;
};

// The value of row `satir` of kKanunParametreleri.
inline double &deger(KanunParametreSeti &set, std::size_t satir)
{
    const std::size_t sira = turSirasi(satir);
    return kKanunParametreleri[satir].tur == KutuTuru::Tutar ? set.tutarlar[sira] : set.oranlar[sira];
}
inline double deger(const KanunParametreSeti &set, std::size_t satir)
{
    const std::size_t sira = turSirasi(satir);
    return kKanunParametreleri[satir].tur == KutuTuru::Tutar ? set.tutarlar[sira] : set.oranlar[sira];
}

// A date as the screens show it: dd.MM.yyyy.
QString tarihYazisi(const QDate &date);

// The stored validity dates, newest first.
QList<QDate> GecerlilikTarihleri(core::Database &db);
// The set of exactly that date, with its brackets in stored order.
std::optional<KanunParametreSeti> ParametreSetiOku(core::Database &db, const QDate &date);
// The brackets of exactly that date, in stored order.
QVector<VergiMatrahi> VergiMatrahlariOku(core::Database &db, const QDate &date);
// The latest validity date not after `at`; none when every date is later,
// or when the latest is not stored as a plain date (a time of day with it).
std::optional<QDate> YururlukTarihi(core::Database &db, const QDate &at);
// The set in force at `at`: the set of YururlukTarihi with its brackets
// sorted by upper limit, so that each bracket starts where the one before
// ends. None when no set is in force. More than kEnFazlaMatrah brackets fail
// with ErrSubscriptOutOfRange and fazlaMatrahMetni in the description.
std::optional<KanunParametreSeti> YururluktekiSet(core::Database &db, const QDate &at);

// The brackets a save keeps: those with a limit above 0.
int saklanacakMatrahSayisi(const QVector<VergiMatrahi> &matrahlar);

// The first value of a set that cannot be stored, in the screen's order:
// the amounts, the rates, the daily hours, then the limit and the rate of
// each bracket a save keeps. `sira` is the index in `tutarlar` or `oranlar`
// (turSatiri gives its row), or the bracket's index in `matrahlar`.
struct SigmayanDeger {
    enum Alan { Tutar, Oran, CalismaSaati, MatrahSiniri, MatrahOrani };
    Alan alan = Tutar;
    int sira = 0;
};
std::optional<SigmayanDeger> sigmayanDeger(const KanunParametreSeti &set);

// Stores the set under its date in one transaction: the parameter row is
// changed or added, the date's brackets are replaced by those with a limit
// above 0, in the given order. More than kEnFazlaMatrah of them fail with
// ErrSubscriptOutOfRange before anything is written. Any failure rolls
// everything back and is thrown on.
void ParametreSetiKaydet(core::Database &db, const KanunParametreSeti &set);
// Deletes the parameter row and the brackets of the date, in one transaction.
void ParametreSetiSil(core::Database &db, const QDate &date);

} // namespace parameters
