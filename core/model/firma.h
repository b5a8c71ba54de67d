#pragma once
// The employer record of an institution: the one row of Firma in its
// personel.mdb (identity, workplace, address, tax office, SGK number, hazard
// class, the three switches and the premium rates).
#include "core/base/premium_rates.h"
#include "core/base/rate.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace core {

using platform::db::Database;
using platform::db::Recordset;

struct Firma {
    int firmaID = 0; // the key; read, never written
    QString isverenTcNo;
    QString isverenAdSoyad;
    QString isyeriAdi; // empty: the institution is not set up yet
    QString isyeriUnvani;
    QString issizlikSigortasi; // "E" unemployment insurance applies, "H" not
    QString vergi;             // "E" income tax applies, "H" not
    QString damgaPulu;         // "E" stamp tax applies, "H" not
    QString ilAdi;
    QString ilceAdi;
    QString bucakKoy;
    QString semtMevki;
    QString caddeSokak;
    QString binaNO;
    QString pstaKodu;
    QString telefon;
    QString fax;
    QString ePosta;
    QString vergiDairesi;
    QString vergiNosu;
    QString kimlik;
    QString sskNo;      // the SGK workplace number, 24 digits
    QString BagliSSK;
    QString BolCalNo;
    QString ekGelirler; // five codes of two digits
    QString ekGiderler; // five codes of two digits
    QString tehlikeSinifi;
    QString tehlikeDerecesi; // "U", "A" or "N"
    // Premium rates in percent, as their boxes show them (two decimals).
    Oran isKazaMeslekHastalikSigortasi;
    Oran analikSigortasi;
    Oran analikSigortasi_isci;
    Oran hastalikSigortasi;
    Oran hastalikSigortasi_isci;
    Oran yaslilikSigortasi;
    Oran sosyalGuvenlikDestekPrimi;

    // Columns the table lacks (an institution whose upgrade columns are not
    // added yet, say); their members keep the defaults above.
    QStringList eksikKolonlar;

    // A member's value; fails with ErrItemNotFound, as reading a missing
    // field does, when the table lacks its column.
    const QString &alan(QString Firma::*member) const;
    Oran alan(Oran Firma::*member) const;
};

// The first row of Firma: texts trimmed (null reads as ""), rates as the
// two decimals their boxes show (0 when null or not a number; a rate stored
// as a single, 7,5900001, reads 7,59). None when the table is empty.
std::optional<Firma> FirmaOku(Database &db);

// The premium rates of the record, 0 for a column the table lacks.
PrimOranlari primOranlari(const Firma &firma);

// The unemployment switch as the month's calculation and the papers take it:
// both unemployment shares are deducted unless the switch is "H"; an empty
// or lower-case switch (imported or older data) counts as "E". Fails as
// `alan` does when the table lacks the column.
bool issizlikSigortasiVar(const Firma &firma);
// The same as the calculation keeps it: "E" or "H".
QString issizlikAnahtari(const Firma &firma);

// Writes every column but firmaID into the first row, or adds the row when
// the table is empty. A column the table lacks fails with ErrItemNotFound
// before anything is written.
void FirmaYaz(Database &db, const Firma &firma);

// The SGK workplace number is typed and printed in pieces of these lengths.
inline constexpr std::array<int, 7> kSskNoParcalari = {1, 5, 2, 9, 3, 2, 2};
// The pieces of a number: short or empty where it runs out; characters past
// the 24th are dropped.
QStringList SskNoParcalari(const QString &sskNo);

// The number made of the typed pieces. Each piece is a numeric code set
// right in its place, so a short piece is filled with leading zeros ("34"
// in the three places of the province is "034"); all pieces empty give the
// empty number. A piece left empty while others are filled, holding anything
// but digits, or longer than its places is refused: `parca` names it
// (0-based).
struct SskNoGirisi {
    enum Sorun { Yok, BosParca, RakamDisi, Uzun };
    QString sskNo;     // when accepted
    Sorun sorun = Yok;
    int parca = -1;
};
SskNoGirisi SskNoBirlestir(const QStringList &parcalar);

} // namespace core
