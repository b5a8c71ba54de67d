#pragma once
// The institutions of the installation: their list in Kurum.ini [KURUMLAR]
// (key = number, value = name; an empty name marks a deleted institution),
// the next free number, the creation of a new entry and the name look-up.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace core {

struct Kurum {
    int No = 0;
    QString Ad; // as stored, trimmed: quotes typed with it are part of it
    // The number and the name as they stand in their line of Kurum.ini.
    QString NoMetni;
    QString AdMetni;
};

// Kurum.ini as the program reads it, in one pass over the file. Every line
// is either taken or named in `uyarilar` ("Satır n: line (why)") as one the
// program never writes: a line without "=" or outside a section, a section
// or key met again (the settings store reads only the first), a section
// header of a name the program does not write (inside [KURUMLAR] the lines
// below it stay in the list; elsewhere they are not read), under a section
// the program writes a key it does not write there (that section met
// inside [KURUMLAR]: an institution's line stays in the list), and in
// [KURUMLAR] a key that is no institution number or holds one with leading
// zeros, a number met again, a name of blanks only or one IsValidKurumAdi
// refuses; an [AKTİF] Kurum that is no number, a [TOVRA] or [MERLA] YOL that
// is no full path (IsMerlaYol), a [MERLA] KURUM that IsMerlaKurum refuses.
struct KurumIni {
    bool dosyaVar = false;
    QVector<Kurum> kurumlar;  // the named institutions, in file order
    QSet<int> numaralar;      // every number a [KURUMLAR] line holds, deleted and named lines too
    // [AKTİF] Kurum of the first [AKTİF], wherever it stands (inside the
    // list too), as the settings store reads it and the choice writes it;
    // 0 when missing or named.
    int aktif = 0;
    QString tovraYol;         // the empty text when missing or named
    QString merlaYol;
    QString merlaKurum;
    QStringList uyarilar;
    // The sections of the program met inside the list, as their headers
    // spell them: their lines that are no key of their own are the list's.
    QStringList listedekiBolumler;
};
KurumIni KurumIniOku();

// Kurum.ini readers of the sibling-program settings, through KurumIniOku: a
// folder that is no full path, or climbs with "." or "..", reads as the
// empty text, and so does a Merla firm that names a folder.
bool KurumIniExists();
QString ReadTovraYol();
QString ReadMerlaYol(); // also sets data().MerlaKurum
// The folders the screens keep: a full path without "." or ".." levels;
// for Tovra one that holds FIRBIL.MDB.
bool IsMerlaYol(const QString &yol);
bool IsTovraYol(const QString &yol);

// The clerk's message naming the lines passed over; the empty text for none.
QString KurumIniUyariMetni(const QStringList &uyarilar);

// Values the selection sets for the rest of the program.
struct InstitutionValues {
    // "Çalışılan Kurum : (n) name", shown by the main window's logo strip.
    QString KurumLabelText;
};
InstitutionValues &institution();
void resetInstitutionValues();

// Every institution that has a name, in number order: the list for every
// run over all institutions. Lines that KurumIniOku names are passed over
// (given in `uyarilar` when asked for); nothing stops at a gap.
QVector<Kurum> KurumListesi(QStringList *uyarilar = nullptr);

// The number a [KURUMLAR] key stands for: a whole number from 1 to 32767
// with blanks around it allowed; 0 for anything else.
int KurumNoOf(const QString &keyText);

// The highest number a [KURUMLAR] line holds (deleted entries and named
// lines count), plus 1; 1 without Kurum.ini or entries.
int SonrakiKurumNo();

// The number a new institution gets now: SonrakiKurumNo, moved past every
// number whose data folder exists; when that passes the last number, the
// lowest number without an entry or a data folder. Past the last number
// only when every number is taken.
int YeniKurumNo();

// KurumIniOku().uyarilar.
QStringList KurumIniUyarilari();

// True for a name a new institution may get: not blank, and without the
// signs "[", "]" and "=" or a control character, that would break the list
// in Kurum.ini.
bool IsValidKurumAdi(const QString &name);

// What the tradesmen tab stores as [MERLA] KURUM when no firm is chosen.
inline constexpr char16_t kMerlaKurumSecilmedi[] = u"Çalışılan Kurum Seçiniz";
// True for a [MERLA] KURUM the program keeps: no control character, and a
// firm number (the text before the first "-") that names no folder.
bool IsMerlaKurum(const QString &kurum);

// The folders data/<n> (n an institution number) that hold a personel.mdb,
// in number order: institutions whose data is there whatever Kurum.ini says.
QStringList KurumDataKlasorleri();

// Writes the new institution's entry under the next free number and returns
// that number. The number is chosen and written under the lock every write
// of Kurum.ini takes (platform::ini::WriteLock), so two copies of the
// program never get the same one, and a number whose data folder already
// exists is passed over. Fails (platform::Error) for a name
// IsValidKurumAdi refuses, when the lock cannot be had or the entry cannot
// be written.
int KurumEkle(const QString &name);

// KurumEkle for a firm taken over from another program: under the same
// lock, 0 when a listed institution already has the name (both trimmed,
// compared exactly, letter case counting), otherwise the new entry's number.
int KurumEkleYoksa(const QString &name);

// Writes the name of institution `kurumNo` into [KURUMLAR], replacing an
// entry of that number. Fails
// (platform::Error) for a number outside 1-32767, a name IsValidKurumAdi
// refuses, or when the lock cannot be had or the entry cannot be written.
void KurumAdiYaz(int kurumNo, const QString &name);

// Writes keys of a section of Kurum.ini the program writes, and takes out
// of it the keys it no longer writes there (`eskiAnahtarlar`), in one write
// under the lock every write of Kurum.ini takes. Where the section stands
// inside the institution list, its lines that are no key of its own are
// the list's: nothing is taken out. The failures of IniYaz; a lock that
// cannot be had fails as KurumEkle's does.
void KurumIniBolumuYaz(const QString &bolum, const QList<std::pair<QString, QString>> &degerler,
                       const QStringList &eskiAnahtarlar);

// The name of the institution as KurumIniOku lists it; the empty text for
// a number it does not list (no Kurum.ini, no line, a deleted institution
// or a line it names).
QString KurumAdiOku(const QString &kurumNo);

} // namespace core
