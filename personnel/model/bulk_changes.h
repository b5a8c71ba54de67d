#pragma once
// Changes of many cards at once: seven coded fields written into chosen
// cards, and the identity number of one person moved, card and months
// together.
#include "core/model/database.h"
#include "personnel/model/card_io.h"

#include <QString>
#include <QVector>

namespace personnel {

// The fields of the bulk change are the card's first seven coded lists
// (SSK status to special deduction): kodKolonu(i) and kodListesi(i).
inline constexpr int kTopluAlanSayisi = 7;

// Every card of the institution: highest identity number first (as text),
// then first name and surname in Turkish order.
QVector<ListeSatiri> topluListe(core::Database &db);

// A field to write and the position chosen in its list; -1 when no item is
// chosen, which stores the empty text.
struct TopluAlan {
    int alan = 0;
    int sira = -1;
};

// Writes the fields into the cards of the given Per_IDs in one transaction;
// an id without a card is passed over. Nothing else of a card changes. A
// card that the change would leave failing the card's checks (card_checks.h;
// a missing hire date passes) refuses the whole change: it throws
// ErrInvalidPropertyValue naming the first such person and the check's
// message. Any failure throws with nothing written. The number of cards
// changed.
int topluAktar(core::Database &db, const QVector<qint32> &perIds, const QVector<TopluAlan> &alanlar);

// Why a new identity number cannot be given.
struct TcEngeli {
    enum Tur { Yok, KartVar, PuantajVar };
    Tur tur = Yok;
    QString ad, soyad; // KartVar: the names of the card that has it
    explicit operator bool() const { return tur != Yok; }
};

// A card already has the number (the first such card is named), or month
// rows are stored under it.
TcEngeli tcEngeli(core::Database &db, const QString &yeni);

// Gives the person the new number in one immediate transaction, after the
// tests of tcEngeli have run again inside it: every card of the old number
// and every month row of it. Without an old number only the card perId
// takes the new one and no month changes. An obstacle found is returned
// with nothing written. Any failure, or no card changed, throws with both
// tables as they were.
TcEngeli tcNoDegistir(core::Database &db, qint32 perId, const QString &eski, const QString &yeni);

} // namespace personnel
