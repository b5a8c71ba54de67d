#pragma once
// The data routines as the screens call them: each runs its model routine
// under its own error-box section and answers a failure with the program's
// message. Bulk runs call the model routines directly.
#include "core/model/database.h"
#include "core/ui/jet_takeover.h"

#include <QString>

namespace core {

// Opens the database of that kind, making a missing one from its template
// (an institution's database through DataKontrolEt). A closed Database
// when nothing could be opened; the user has been told why.
Database OpenDataDb(int kind, int kurumNo = 0);

// Makes sure the institution's folder and database exist (the active
// institution unless a number is given). A blank flag announces a newly
// made folder; a missing database is always announced.
void DataKontrolEt(const QString &flag = QString(), int kurumNo = 0);

// Compacts the file in place and keeps its previous state under the name
// with "x" appended. A file in use is left as it was, with a message; so is
// a damaged file, whose last copy is kept as it was.
void CompactDb(const QString &path);

// Tests sabit.mdb, user.mdb and IL.mdb at start-up. A damaged sabit.mdb or
// user.mdb is named to the user and the program ends; false then. A damaged
// IL.mdb is named once and the program goes on without its lists. A missing
// one whose compaction copy exists is offered back first. The earlier
// program's files in `notTaken` (declined or refused at the take-over) are
// named with their reasons instead, in one box with what follows from them.
bool CheckSharedDatabases(const QList<JetNotTaken> &notTaken = {});
// True while IL.mdb is the damaged file that CheckSharedDatabases named,
// unchanged since: it is not opened then.
bool IlDataBozuk();

// Tests the active institution's database with SQLite's quick check when it
// is chosen. A damaged one is named to the user once, with its last copy,
// and false is the result; the routines that run by themselves on the
// chosen institution then stay silent about it.
bool KurumDataKontrol();
// True while the active institution's database is the damaged file that
// KurumDataKontrol named, unchanged since.
bool AktifKurumDataBozuk();

// Shows the busy pointer while a statement waits for another copy's lock.
void installBusyPointerForWaits();

// A database a screen opens for one piece of work: open under the trap,
// closed when the scope ends whatever happened.
class ScopedDb {
public:
    explicit ScopedDb(int kind, int kurumNo = 0) : m_db(OpenDataDb(kind, kurumNo)) {}
    ~ScopedDb() { CloseDatabase(m_db); }
    ScopedDb(const ScopedDb &) = delete;
    ScopedDb &operator=(const ScopedDb &) = delete;
    bool isOpen() const { return m_db.isOpen(); }
    Database &operator*() { return m_db; }
    Database *operator->() { return &m_db; }

private:
    Database m_db;
};

// Loads the logged-in user's two rights for a screen code.
void HakkontroL(const QString &code);
// True with the write right; otherwise tells the user and gives false.
bool CheckYazmaHakki();

// Loads the firm values from the active institution's Firma record. Without
// a row nothing changes; a failure keeps what was set before it.
void AktifKurumBilgileriOku();
// Counts the personnel cards of the active institution into
// KayitliPersonelSayisi (0 while none is active or on a failure).
void personelSayisi();
// The description of a code of that kind's table in sabit.mdb; the empty
// text for code 0, an unknown code or kind, or a failure.
QString ParametreAciklamasiOku(quint8 code, qint32 kind);

// True when some machine's row holds the card (the user has then been
// told), and when the lock could not be read (after the error box).
bool KullaniciKontrol(qint32 perId);
// Records that this copy now holds the card.
void KullaniciKaydet(qint32 perId);
// What the card lock answered for a card about to be loaded.
enum class KartKilidi {
    Alindi,     // this copy's row now holds the card
    Tutuluyor,  // another copy's row holds it (the user has been told)
    Okunamadi,  // the lock could not be read or written (after the error box)
};
// Releases this copy's row, tests and registers in one transaction.
KartKilidi KullaniciKontrolKaydet(qint32 perId);
// Tells that a card whose lock could not be read is not changed now.
void KartKilidiOkunamadiUyarisi();
// Releases this copy's row. Mode "E" (blanks around it ignored) returns
// then; any other mode compacts the active institution's database and
// user.mdb and ends the program.
void ExitProgram(const QString &mode = QString());
// At start: releases the rows that ended copies of this machine left behind.
void KartKilitleriniBirak();

} // namespace core
