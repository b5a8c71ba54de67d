#pragma once
// The staff list of an institution's database as the card, timesheet,
// payroll and document screens list it: one reader for all of them.
#include "core/model/database.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace personnel {

// One card of the list: texts null-safe and trimmed, the three dates as the
// card shows them ("" when not a valid date).
struct PersonelListeKaydi {
    QString Per_Ad;
    QString Per_Soyad;
    QVariant Per_ID;
    QString Per_Tcno;
    QString Per_IseIlkGirisTarihi;
    QString Per_IstenCikisTarihi;
    QString Per_SonGirisTarihi;
    QString Per_SGKno;
    QString Per_SSKStatu;
};

} // namespace personnel

// Its members move in memory as they are, so a growing list moves it so.
Q_DECLARE_TYPEINFO(personnel::PersonelListeKaydi, Q_RELOCATABLE_TYPE);

namespace personnel {

// Which cards and in what order.
struct ListeSecimi {
    // Everybody for "*" or blank; otherwise the cards whose first name
    // (surname with `soyadinaGore`), leading blanks skipped, begins with the
    // letter in Turkish upper case or its Turkish lower case ("I" and "İ",
    // "C" and "Ç" stay apart).
    QString harf;
    // Ordered by surname and first name rather than first name and surname.
    bool soyadinaGore = false;
    // The department code `Per_Bolum` as the first sort key.
    bool bolumOnce = false;
    // The identity number, highest first, as the first sort key.
    bool tcnoAzalanOnce = false;
};

// The query of the selection's cards reading `kolonlar` (a column list), and
// its parameters in `params`. With `hepsi`, every card in the same order, a
// last column telling a card of the selection (1) from another (0 or NULL).
QString listeSorgusu(const ListeSecimi &secim, const QString &kolonlar, QVariantList &params, bool hepsi = false);

// The cards of the selection in Turkish alphabetical order, Per_ID last.
// Failures throw platform::Error.
QVector<PersonelListeKaydi> personelListesiOku(core::Database &db, const ListeSecimi &secim);

} // namespace personnel
