#pragma once
// The personnel card: the columns of PersonelBilgi and PersonelNufus, the
// lists of the coded columns, and how each kind of column travels between a
// control of the card and the database, both ways. Every reader and writer
// of the two tables goes through these.
#include "core/model/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace personnel {

// How a column's value is kept and shown.
enum class KolonTuru {
    Kimlik,        // Per_ID, N_ID: given by the database or the link, never typed
    Metin,         // text as typed
    Cocuk,         // number of children
    Kod,           // position of the chosen item of a list, as text
    HesaplamaTipi, // "B" paid gross, "N" paid net
    SskKes,        // percent, two decimals
    Ucret,         // amount, two decimals; an empty box keeps the stored value
    Tarih,         // date; Null unless valid
    AyrilisNedeni, // a code of IstenAyrilmaNedenleri
    Il,            // a province or district name of IL.mdb
    Cinsiyet,      // "E" male, "K" female
};

struct KartKolonu {
    const char *kolon;
    KolonTuru tur;
    int uzunluk;         // characters the control takes; 0 for no limit of its own
    const char *kontrol; // objectName of the card's control, "" for none
};

// PersonelBilgi in the order the card writes it (Per_ID first, never written).
inline constexpr int kPersonelBilgiKolonSayisi = 41;
const std::array<KartKolonu, kPersonelBilgiKolonSayisi> &personelBilgiKolonlari();
// PersonelNufus; N_ID is written only when the row is added.
inline constexpr int kPersonelNufusKolonSayisi = 13;
const std::array<KartKolonu, kPersonelNufusKolonSayisi> &personelNufusKolonlari();

// The ten lists xpCombo(0) to xpCombo(9): the coded column of each, and its
// items with the empty item at position 0.
inline constexpr int kKodListesiSayisi = 10;
QString kodKolonu(int liste);
const QStringList &kodListesi(int liste);

// A stored value that its control cannot show.
inline constexpr int ErrInvalidPropertyValue = 380;

// Text: loaded null-safe and trimmed; saved as typed, an empty box as empty
// text (never Null).
QString metinYukle(const QVariant &stored);
QVariant metinKaydet(const QString &typed);

// Number of children: loaded as its number's text, "0" for Null or no
// number. A box holds a whole number from 0 to kEnFazlaCocuk (an empty box
// is 0); cocukSayisi gives nothing for any other text (a decimal, a sign, a
// letter), and cocukKaydet refuses it with ErrInvalidPropertyValue.
constexpr int kEnFazlaCocuk = 999; // as many as the box shows
std::optional<int> cocukSayisi(const QString &typed);
QString cocukYukle(const QVariant &stored);
int cocukKaydet(const QString &typed);

// Codes: empty, Null or no number loads as position 0; a number loads as
// that position (-1: nothing chosen) and fails with ErrInvalidPropertyValue
// past the list's last item. The position is saved as text, the empty text
// when nothing is chosen.
int kodYukle(const QVariant &stored, int ogeSayisi);
QString kodKaydet(int sira);

// The SGK status list xpCombo(0) reads a stored status as the calculation
// and the papers read it (core::sgkStatusu): whatever the column holds, the
// card opens, on the status's position, or on the empty item for no status;
// saved, the position is stored as the program writes a status ("0" to "3").
// The apprentice's status, which no choice of the list makes, is shown as
// one more item in the timesheet's words while a card holding it is shown.
inline constexpr int kSskStatuListesi = 0;
int sskStatuSirasi(const QVariant &stored);
// The items of the status list for a card on that position: the list's own,
// and the apprentice's caption on its position for that status.
QStringList sskStatuOgeleri(int sira);

// Calculation type: "N" loads as "NET", anything else as "BRÜT".
bool netMi(const QVariant &stored);
QString hesaplamaTipiKaydet(bool net);

// Premium percent and wage: loaded as their number, 0 for Null or no
// number. The percent saves 0 unless the box holds a number above 0, which
// is brought to two decimals; the wage saves only such a number, otherwise
// the column keeps its value (nullopt).
double tutarYukle(const QVariant &stored);
double sskKesKaydet(double kutu);
std::optional<double> ucretKaydet(double kutu);

// Dates travel as "dd.mm.yyyy" and are stored as ISO text. A stored value
// loads as its date text when that passes the program's date test, else as
// the empty text; a date text saves as its ISO form when it passes the test,
// else as Null.
QString tarihYukle(const QVariant &stored);
QVariant tarihKaydet(const QString &typed);
// The date of a text that passes the date test; an invalid date otherwise.
QDate tarihOku(const QString &text);
// The date of a stored value as tarihOku(tarihYukle(stored)) gives it.
QDate tarihDegeri(const QVariant &stored);

// Province and district: the chosen item's text, the empty text when none
// is chosen; a stored name chooses its item, and an empty or unknown name
// leaves the choice as it was.
QString ilKaydet(const QStringList &ogeler, int sira);
int ilSec(const QStringList &ogeler, const QVariant &stored, int onceki);

// Gender: "K" loads as "Kadın", anything else as "Erkek".
bool kadinMi(const QVariant &stored);
QString cinsiyetKaydet(bool kadin);

// The gender a stored value states, as the papers tick it: "E" a man, "K" a
// woman (blanks around them ignored); anything else states none.
enum class Cinsiyet { Yok, Erkek, Kadin };
Cinsiyet cinsiyetOku(const QVariant &stored);

// How the calculation reads the wage type: blank or "0" none, "1" monthly,
// "2" daily; any other value fails with ErrInvalidPropertyValue.
int ucretTipiSirasi(const QVariant &stored);
// The status caption of the timesheet: "1-NORMAL", "2-EMEKLİ", "3-ÇIRAK" for
// the statuses core::sgkStatusu reads, the empty text for none.
QString sskStatuEtiketi(const QVariant &stored);
// True when a status caption is the apprentice's ("3-..."): an apprentice
// pays neither unemployment insurance nor income tax.
bool cirakEtiketi(const QString &statuEtiketi);
// The same for the stored status: true for the apprentice's code.
bool cirakStatusu(const QVariant &stored);

// The card of an identity number, updatable; the first row is the card (eof
// when there is none). A card stored with blanks around the number is found
// by the number alone.
core::Recordset kartAc(core::Database &db, const QString &tcno);

// The photo file of an identity number, FotoDir/P<number>.bmp, in the
// spelling found on disk when it exists. Only an identity number of exactly
// 11 digits has one; any other text gives the empty text.
QString fotoDosyasi(const QString &tcno);

} // namespace personnel
