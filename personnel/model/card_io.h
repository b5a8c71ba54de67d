#pragma once
// A personnel card as the card screen holds it, read from and written to
// PersonelBilgi and PersonelNufus by the rules of the card record; and the
// personnel list of the card screen.
#include "core/model/database.h"
#include "personnel/model/staff_list.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace personnel {

// The values of the card's controls.
struct KartDegerleri {
    std::array<QString, 22> txt;   // txt(0)..txt(21); txt(12) is the exit reason's description
    QString ayrilisKodu;           // the hidden exit-reason code box
    std::array<int, 10> kod{};     // positions chosen in xpCombo(0)..xpCombo(9); -1 none
    bool net = false;              // "NET" chosen rather than "BRÜT"
    double sskKes = 0;             // mTxt(0)
    double ucret = 0;              // mTxt(1)
    std::array<QString, 6> tarih;  // pTarih(0)..pTarih(5), "dd.mm.yyyy" or anything typed
    std::array<QString, 8> nufus;  // txtNufus(0)..txtNufus(7)
    bool nufusVar = false;         // a PersonelNufus row was read
    QString il, ilce;              // chosen names; empty when none is chosen
    int cinsiyet = -1;             // -1 neither, 0 "Erkek", 1 "Kadın"
};

// Reads the card of an identity number (the first row) and the civil-registry
// row of perId into `kart`, column by column in the card's order. A card
// without a row leaves `kart` as it was; a stored code past its list throws
// ErrInvalidPropertyValue with the columns before it already in `kart`. The
// SGK status is read as sskStatuSirasi reads it, whatever it holds.
// True when a PersonelBilgi row was found.
bool kartOku(core::Database &db, const QString &tcno, qint32 perId, KartDegerleri &kart);

// The text boxes of a card read whose text is longer than the box takes
// (as taken over from an earlier program's file): the control's name
// ("txt_9") with the text, in the card's order. A box shows such a text cut.
struct SigmayanMetin {
    QString kontrol;
    QString metin;
};
QVector<SigmayanMetin> kutuyaSigmayanlar(const KartDegerleri &kart);

// The outcome of a save.
struct KayitSonucu {
    bool baskaIsim = false; // the identity number belongs to a card of another name; nothing written
    QString kayitliIsim;    // that card's name, Turkish upper case
    qint32 perId = 0;       // the stored card's Per_ID
};

// Stores the card: the row of its identity number is edited (or added), then
// its civil-registry row, all in one immediate transaction; any failure
// throws and leaves both tables as they were. A stored card of that number
// whose names differ (Turkish upper case) is not touched.
KayitSonucu kartKaydet(core::Database &db, const KartDegerleri &kart);

// True when the text is an identity number the card can store: exactly 11
// digits 0-9.
bool tcGecerli(const QString &tcno);

// One row of the card screen's list.
struct ListeSatiri {
    QString Per_Ad;
    QString Per_Soyad;
    qint32 Per_ID = 0;
    QString Per_Tcno;
};

// The staff list of the selection as rows of names and numbers.
QVector<ListeSatiri> listeSatirlari(core::Database &db, const ListeSecimi &secim);
// The same into `liste`, emptied first; the room it has is kept, so a list
// read again into it grows no more.
void listeSatirlari(core::Database &db, const ListeSecimi &secim, QVector<ListeSatiri> &liste);

// Everybody ("*" or blank), or those whose first name (surname with
// `soyadinaGore`) begins with the letter in Turkish upper case; ordered by
// department, then the chosen name and the other, in Turkish order.
QVector<ListeSatiri> kartListesi(core::Database &db, const QString &harf, bool soyadinaGore);
void kartListesi(core::Database &db, const QString &harf, bool soyadinaGore, QVector<ListeSatiri> &liste);

} // namespace personnel
