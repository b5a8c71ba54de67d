#pragma once
// The law-parameter sets of sabit.mdb: one row of values per validity date
// in KanunParametreleri and that date's income-tax brackets in
// VergiMatrahlari, kept in the order they were written.
#include "core/model/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace parameters {

// Amount columns, in the order of the screen's amount cells.
inline constexpr std::array<const char *, 12> kTutarKolonlari = {
    "sskTaban",    "sskTavan",       "sskTabanCirak",  "asgariUcret",   "asgariUcretCirak", "ozelIndirim",
    "AGIyillik",   "gocmenIndirimi", "sakatIndirimi",  "sakatIndirimi2", "sakatIndirimi3",  "kidemTazminatTavan"};
// Rate columns, in the order of the screen's rate cells.
inline constexpr std::array<const char *, 5> kOranKolonlari = {
    "isverenIssizlikSigorta", "isciIssizlikSigorta", "genelMesaiOrani", "fazlaMesaiOrani", "damgaVergisi"};

// The loader of the calculation reads at most this many brackets of a date.
inline constexpr int kEnFazlaMatrah = 11;

struct VergiMatrahi {
    double vergimatrahi = 0; // upper limit on the cumulative annual base
    double Orani = 0;        // percent
};

struct KanunParametreSeti {
    QDate GecerlilikTarihi;
    std::array<double, 12> tutarlar{};
    std::array<double, 5> oranlar{};
    int gunlukCalismaSaati = 0;
    QString sskTabanSecimi; // "S" or empty
    QVector<VergiMatrahi> matrahlar;
};

// A valid date text of the program ("dd.mm.yyyy", also with "/" or "-") as a
// date; an invalid date otherwise.
QDate tarihMetni(const QString &text);
// A date as the screens show it: dd.MM.yyyy.
QString tarihYazisi(const QDate &date);

// The stored validity dates, newest first.
QList<QDate> GecerlilikTarihleri(core::Database &db);
// The set of exactly that date, with its brackets in stored order.
std::optional<KanunParametreSeti> ParametreSetiOku(core::Database &db, const QDate &date);
// The brackets of exactly that date, in stored order.
QVector<VergiMatrahi> VergiMatrahlariOku(core::Database &db, const QDate &date);
// The latest validity date not after `at`; none when every date is later.
std::optional<QDate> YururlukTarihi(core::Database &db, const QDate &at);
// The set in force at `at`, with at most kEnFazlaMatrah brackets.
std::optional<KanunParametreSeti> YururluktekiSet(core::Database &db, const QDate &at);

// Stores the set under its date in one transaction: the parameter row is
// changed or added, the date's brackets are replaced by those with a limit
// above 0, in the given order. Any failure rolls everything back and is
// thrown on.
void ParametreSetiKaydet(core::Database &db, const KanunParametreSeti &set);
// Deletes the parameter row and the brackets of the date, in one transaction.
void ParametreSetiSil(core::Database &db, const QDate &date);

} // namespace parameters
