#pragma once
// Deleting and renaming a stored personnel card, and the look-up of an
// identity number that a new card is typed with.
#include "core/model/database.h"

#include <QString>

namespace personnel {

// Per_ID of the card stored under exactly this identity number (the text as
// given, not trimmed); 0 when there is none.
qint32 kayitliKartId(core::Database &db, const QString &tcno);

// Deletes the person of the card perId stored under tcno: the civil-registry
// rows of every card with that identity number, those cards and every month
// row of the number, in one transaction; any failure throws and leaves the
// three tables as they were. Nothing is deleted (false) when no card perId
// with that number is stored.
bool kartSil(core::Database &db, qint32 perId, const QString &tcno);

// Sets the first name and surname of the cards stored under tcno, as given.
// The number of cards changed.
int adSoyadDegistir(core::Database &db, const QString &tcno, const QString &ad, const QString &soyad);

} // namespace personnel
