#pragma once
// The institutions of the installation: their list in Kurum.ini [KURUMLAR]
// (key = number, value = name; an empty name marks a deleted institution),
// the next free number, the creation of a new entry and the name look-up.
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

struct Kurum {
    int No = 0;
    QString Ad;
};

// Values the selection sets for the rest of the program.
struct InstitutionValues {
    // "Çalışılan Kurum : (n) name", shown by the main window's logo strip.
    QString KurumLabelText;
};
InstitutionValues &institution();
void resetInstitutionValues();

// Every institution that has a name, in number order: the list for every
// run over all institutions. Deleted entries and keys that are not a
// number are passed over; nothing stops at a gap.
QVector<Kurum> KurumListesi();

// The number a [KURUMLAR] key stands for: a whole number from 1 to 32767
// with blanks around it allowed; 0 for anything else.
int KurumNoOf(const QString &keyText);

// The lines of the [KURUMLAR] section as the selection screen reads them:
// blank lines dropped, the section starting at the line "[KURUMLAR]" and
// ending at the first line that holds "[".
QStringList KurumSectionLines();

// The highest institution number of the [KURUMLAR] lines that hold "="
// (deleted entries count; keys that are no institution number do not),
// plus 1; 1 without Kurum.ini or entries.
int SonrakiKurumNo();

// The number a new institution gets now: above SonrakiKurumNo and above
// every [KURUMLAR] key, moved past every number whose data folder exists;
// when that passes the last number, the lowest number without an entry or
// a data folder. Past the last number only when every number is taken.
int YeniKurumNo();

// The lines of Kurum.ini that the program passes over because they hold
// what it never writes there: a [KURUMLAR] key that is no institution
// number, an [AKTİF] Kurum that is none, a [TOVRA] or [MERLA] YOL that is
// no folder those screens would keep. Each as "Satır n: line (why)".
QStringList KurumIniUyarilari();

// True for a name a new institution may get: not blank, and without the
// signs "[", "]" and "=" that would break the list in Kurum.ini.
bool IsValidKurumAdi(const QString &name);

// The folders data/<n> (n an institution number) that hold a personel.mdb,
// in number order: institutions whose data is there whatever Kurum.ini says.
QStringList KurumDataKlasorleri();

// Writes the new institution's entry under the next free number and returns
// that number. The number is taken under a lock on Kurum.ini, so two copies
// of the program never get the same one, and a number whose data folder
// already exists is passed over. Fails (platform::Error) when the lock
// cannot be had or the entry cannot be written.
int KurumEkle(const QString &name);

// KurumEkle for a firm taken over from another program: under the same
// lock, 0 when a [KURUMLAR] entry already holds the name (both trimmed,
// compared exactly, letter case counting), otherwise the new entry's number.
int KurumEkleYoksa(const QString &name);

// Writes the name of institution `kurumNo` into [KURUMLAR], replacing an
// entry of that number, under the lock KurumEkle takes. Fails
// (platform::Error) for a number outside 1-32767, a name IsValidKurumAdi
// refuses, or when the lock cannot be had or the entry cannot be written.
void KurumAdiYaz(int kurumNo, const QString &name);

// The name of the institution: [KURUMLAR] at that key, trimmed; the empty
// text without Kurum.ini or the key.
QString KurumAdiOku(const QString &kurumNo);

} // namespace core
