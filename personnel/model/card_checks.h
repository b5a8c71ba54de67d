#pragma once
// The checks a personnel card passes before it is stored: the card screen's
// save, the DOS register import and the bulk card changes all ask here, so
// none of them stores a card that the others would refuse.
#include "personnel/model/card_io.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace personnel {

// What the checks look at, as the card's controls hold it.
struct DenetlenenKart {
    QString tcno;       // "TC KİMLİK NO" as typed
    QString ad, soyad;  // "ADI", "SOYADI" as typed
    int ucretTipi = -1; // position chosen in "Ücret Tipi"; 0 the empty item, -1 none
    QString iseGiris;   // "İşe İlk Giriş Tarihi" as typed
};

// The card on the screen.
DenetlenenKart denetlenenKart(const KartDegerleri &kart);
// A stored card (or one about to be stored) as the card screen would show
// it: the stored columns through the card's load rules. A wage type that
// the list cannot show counts as none chosen.
DenetlenenKart kayitliKart(const QVariant &tcno, const QVariant &ad, const QVariant &soyad, const QVariant &ucretTipi,
                           const QVariant &iseGiris);

enum class KartDenetimi {
    Gecti,
    IseGirisTarihi, // no valid hire date: the screen asks, and stores the card without one on "No"
    UcretTipi,      // no wage type chosen
    Kimlik,         // identity number, first name or surname blank
    TcNo,           // the identity number is not 11 digits (tcHatasi says why)
};

// The check a card fails, with the card screen's message and its title.
struct KartHatasi {
    KartDenetimi denetim = KartDenetimi::Gecti;
    QString mesaj;
    QString baslik;
    explicit operator bool() const { return denetim != KartDenetimi::Gecti; }
};

// The first check the card fails, in the screen's order: the hire date, the
// wage type, the identity number and names, the identity number's digits.
// With `tarihsizKabul` a card without a hire date passes that check (the
// screen's "No"; the import and the bulk changes never ask).
KartHatasi kartDenetle(const DenetlenenKart &kart, bool tarihsizKabul);

// Why the text is not an identity number of 11 digits: the first character
// that is not a digit (a blank named as such), else its length; the empty
// text when it is one.
QString tcHatasi(const QString &tcno);

// The remark on an identity number of 11 digits whose last two digits do not
// follow from the others by the number's rule, or whose first digit is 0;
// the empty text for any other text. The card screen makes it when the
// number is typed and when the card is saved.
QString tcKuralHatasi(const QString &tcno);

// What an identity-number box takes of a paste: its digits, when it holds
// nothing but digits with blanks and the separators ". , - /" between or
// around them; nothing when it holds anything else (a letter, a control
// character), so the paste is refused whole.
std::optional<QString> yapistirilanTc(const QString &text);

} // namespace personnel
