#pragma once
// The text exports of the DOS payroll program: the firm record (FXT), the
// personnel register (SXT) and the timesheets (PXT). Files are read as bytes:
// CR LF or CR ends a line and a last Ctrl-Z ends the file. A record is one
// line (four lines joined for the timesheets), its letters turned from code
// page 857, then split at "@" without trimming.
#include "core/model/database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace transfer {

enum class DosTur { Diger, Firma, Sicil, Puantaj }; // other, FXT, SXT, PXT

// The kind of an export by its extension (the text between the first and
// the second "."), letters in either case.
DosTur dosTuru(const QString &fileName);

// The fields each record must have.
inline constexpr int kFirmaAlanSayisi = 35;
inline constexpr int kSicilAlanSayisi = 49;
inline constexpr int kPuantajAlanSayisi = 96;
// A record may have one field more than it must: the exports may end a
// record with a field that is not read.
inline constexpr int kFazlaAlan = 1;

// The widths of the text columns the readers write, by "table.column" in
// lower case; a column without a width is not limited.
using DosKolonGenislikleri = QHash<QString, int>;
// Read from a database of the institutions' shape.
DosKolonGenislikleri dosKolonGenislikleri(core::Database &db);
// Read from the institutions' template; empty when there is none.
DosKolonGenislikleri dosSablonGenislikleri();

// The lines of a file.
QList<QByteArray> dosSatirlari(const QByteArray &bytes);
// How many lines dosSatirlari gives, without making them.
qsizetype dosSatirSayisi(const QByteArray &bytes);

// One record: its first line's number (from 1) and its fields.
struct DosKaydi {
    int satir = 0;
    QStringList alanlar;
};
// The records of a file of that kind: the first line of a firm record, every
// line of a register, every four lines of a timesheet file (a last
// incomplete group is left out; every "." of a number field turned into
// ",", the SGK number and the name kept as they stand).
QVector<DosKaydi> dosKayitlari(DosTur tur, const QByteArray &bytes);
// The same records handed over one at a time, so that a large file is never
// held as fields whole; `kayit` returns false to stop.
void dosKayitlariniGez(DosTur tur, const QByteArray &bytes, const std::function<bool(const DosKaydi &)> &kayit);

// What keeps the file from being imported, "" when nothing does: an empty
// firm record file, a record with too few or too many fields, a NUL byte, a
// value longer than its column, an SGK workplace number whose parts the firm
// screen would refuse, a register line whose card the personnel
// card's checks refuse (with the card screen's message), a timesheet file
// whose lines do not make whole records, a firm name that cannot be listed.
// Names the line of the first bad record ("17. satır: ...").
QString dosHatasi(DosTur tur, const QByteArray &bytes, const DosKolonGenislikleri &genislikler);

// The institution name of a firm record: field 2, else field 1, else field 0,
// the first that is not blank; as it stands (not trimmed).
QString dosKurumAdi(const QStringList &alanlar);

// The readers. Each works on the open database of the institution, inside
// the caller's transaction, and throws platform::Error on a failure; none
// shows anything.
// The firm record into the employer row 1; returns the institution name.
// The SGK number's seven parts are joined as the firm screen joins them,
// short ones filled with leading zeros; parts it would refuse fail.
QString FirmatxtAcKaydet(const QByteArray &bytes, core::Database &db);
// The register: a card per line, found by identity number and replaced, or
// added with its civil-registry row; placeholder numbers for the others. A
// line whose card the card's checks refuse fails, naming the line. Returns
// the number of cards stored.
int siciltxtAcKaydet(const QByteArray &bytes, core::Database &db);
// What the timesheet reader did with the file's records.
struct DosPuantajSonucu {
    int yazilan = 0; // months stored
    int kayitli = 0; // months the institution held already, left as they were
    // One line per person whose months were skipped for want of a card:
    // the SGK number, the name and the months, and why.
    QStringList kartsiz;
    // The same for the months the file held twice: the second record of
    // each, skipped.
    QStringList ikinciKez;
};
// The timesheets: a row per person and month not yet held, written with
// its card's status and the rates it was priced at (core::tutarlardanOranlar
// over its amounts, its card and the firm); records whose SGK number no card
// of the institution has, and a second record of a month, are skipped and
// named.
DosPuantajSonucu PuantajtxtAcKaydet(const QByteArray &bytes, core::Database &db);

} // namespace transfer
