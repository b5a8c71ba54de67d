#pragma once
// A new wage written into many cards at once, and the minimum wage of the
// law-parameter set in force. Every routine works on a database the caller
// opened, binds the amount and returns the number of rows it changed.
#include "core/model/database.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace payroll {

// A line of the person list of the wage update.
struct UcretSatiri {
    QString Per_Ad;
    QString Per_Soyad;
    qint32 Per_ID = 0;
    QString Per_Tcno;
    double Per_Ucret = 0; // 0 when empty or not a number
};

// Every card of the institution, by first name, then surname (Turkish order).
QVector<UcretSatiri> ucretListesi(core::Database &db);

// The amount of a wage cell's text: trimmed and read in the program's number
// form; 0 for an empty text or one that is not a number.
double ucretTutari(const QString &text);

// Per_Ucret := amount for the cards of the given Per_IDs, in one
// transaction; nothing else changes. An id without a card changes nothing.
// Any failure throws with nothing written. The number of cards changed.
int kartUcretleriniGuncelle(core::Database &db, const QVector<qint32> &perIds, double amount);

// Per_Ucret := amount for every card of the database. The number of cards.
int tumKartUcretleriniGuncelle(core::Database &db, double amount);

// asgariUcret := amount in the law-parameter set in force on `today` (the
// latest validity date not after it), looked up and written in one
// transaction of sabit.mdb. The validity date of the set written; none
// when no set is in force, with nothing written.
std::optional<QDate> asgariUcretGuncelle(core::Database &sabit, const QDate &today, double amount);

} // namespace payroll
