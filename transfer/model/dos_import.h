#pragma once
// The import of a DOS payroll program's exports: the collection of each firm
// file's exports into the work folder, the check of every collected file
// before anything is written, the institution of an export, and the import
// of one file in one transaction. The firm's number is the institution's.
#include "transfer/model/dos_cards.h"
#include "transfer/model/dos_formats.h"

#include "core/model/database.h"
#include "platform/error.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace transfer {

// The work folder the exports are copied into: AppDir/tmp.
QString dosIsKlasoru();

// The text of a file name before its first ".".
QString dosTabanAdi(const QString &fileName);
// The institution number of a base name: its leading number rounded to a
// whole number, 0 when it does not start with one. Not limited to 16 bits:
// the caller refuses what is no institution number.
int dosKurumNo(const QString &tabanAdi);

// True when one of the file names is of a kind the run imports: a firm
// record, a register or a timesheet file.
bool aktarilacakDosyaVar(const QStringList &adlar);
// Why the run has nothing to import: no export of a kind it imports in
// the folder; in the clerk's words, naming the folder.
QString aktarilacakDosyaYokMetni(const QString &klasor);

// The DOS folder holds nothing the run could import: no cevir folder, or
// none of the listed firm files' exports in it is a firm record, a register
// or a timesheet file. The description names the folder.
class DosDosyasiYok : public platform::Error {
public:
    using platform::Error::Error;
};

// Puts in place of the work folder's files the exports of each firm file:
// the entries of dosKlasoru/cevir named "<base>.*xt", letters in either
// case, each copied whole into a new folder beside the work folder, which
// takes its place only when every one is there. Returns the work folder's
// files "*.*xt" in name order. Throws DosDosyasiYok when there is nothing
// to import, or fails when a file cannot be copied or the folders swapped:
// the work folder then stays as it was.
QStringList dosDosyalariniTopla(const QStringList &firmaDosyalari, const QString &dosKlasoru,
                                const QString &isKlasoru);

// Makes the institution's data folder and its database from the template
// when they are missing; an existing database is kept. A folder or copy
// that cannot be made throws the reason in the clerk's words.
void DataKlasoruOlustur(int kurumNo);

// A collected file with what the run needs of it.
struct DosDosyasi {
    QString ad;          // its name in the work folder
    QString taban;       // base name
    DosTur tur = DosTur::Diger;
    int kurumNo = 0;
    QByteArray icerik;
    bool reddedildi = false; // its firm is refused: nothing of it is imported
    bool aktarildi = false;  // its rows are stored in its institution
};

struct DosPlani {
    QVector<DosDosyasi> dosyalar; // in the order given
    QStringList redler;           // one line per refused file
    // "number - name: why", one line per institution whose database the
    // import cannot write (dosKurumlariniAc).
    QStringList acilamayanKurumlar;
    // One line per record an import skipped, naming its file and why.
    QStringList atlananlar;
};

// Reads and checks the collected files. A firm (every file of one base name)
// is refused whole when one of its files is bad, when its base name gives
// no institution number (0, or above 32767), when its firm name cannot be
// listed, or when it has no firm record and its number is no institution.
DosPlani dosPlaniHazirla(const QString &isKlasoru, const QStringList &adlar);

// The "DİKKAT" text that names the refused files; "" when none is.
QString redMetni(const DosPlani &plan);

// Opens, before anything is written, the database of each institution that
// the plan's accepted files go into, as the import writes to it: made from
// the template when it is not there yet (DataKlasoruOlustur), brought to
// this version, and written: its write lock taken and a page put in its
// journal, then given up. An institution whose database cannot be is named
// once with its reason and all its files are refused.
void dosKurumlariniAc(DosPlani &plan);

// The "DİKKAT" text that names those institutions; "" when none is.
QString acilamayanKurumMetni(const DosPlani &plan);

// The files to import in their import order: every firm record, then every
// register, then every timesheet file, each in the order given; refused
// files and files of other kinds are left out.
QVector<int> aktarimSirasi(const DosPlani &plan);

// What the import of one file stored and skipped.
struct DosAktarimi {
    int yazilan = 0;     // rows stored (the firm record's row included)
    int kayitli = 0;     // months the institution held already, left as they were
    QStringList atlanan; // one line per person whose rows were skipped, with why
    // The file counts as imported when it stored a row or skipped none.
    bool aktarildi() const { return yazilan > 0 || atlanan.isEmpty(); }
};

// Imports an accepted file into its institution (whose database must exist)
// in one transaction; a firm record also writes the [KURUMLAR] entry. On a
// failure nothing of the file stays.
DosAktarimi dosDosyasiniAktar(const DosDosyasi &dosya);

// True for a failure of the institution's database rather than of the
// file: refused by its opener, missing, damaged, read-only, held by another
// copy, or a full disk. The institution's other files would fail alike.
bool dosKurumHatasi(const platform::Error &e);

// Imports the plan's file `i` and keeps in the plan what came of it: the
// file marked imported, the records it skipped. A failure of the
// institution's database (dosKurumHatasi) refuses the institution's files
// not yet imported and gives the "DİKKAT" text that names it once, with the
// reason and its files imported and not; otherwise "". Any other failure is
// the file's and is thrown as dosDosyasiniAktar throws it.
QString dosDosyasiniIsle(DosPlani &plan, int i);

// The "DİKKAT" text that names the records the run skipped; "" when none.
QString atlananMetni(const DosPlani &plan);

} // namespace transfer
