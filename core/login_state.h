#pragma once
// The login-state table of user.mdb: one row per machine that holds a
// personnel card open, so that a second machine gets that card read-only;
// and the end of the program, which releases this machine's row.
#include <QString>

namespace core {

// True when some machine's row holds the card (the user has then been told).
bool KullaniciKontrol(qint32 perId);
// Records that this machine now holds the card.
void KullaniciKaydet(qint32 perId);
// The test and the registration in one transaction: true when another row
// holds the card (the user is told, nothing is written); otherwise this
// machine's row now holds it and the result is false.
bool KullaniciKontrolKaydet(qint32 perId);

// Releases this machine's row. Mode "E" (blanks around it ignored) returns
// then; any other mode compacts the active institution's database and
// user.mdb and ends the program.
void ExitProgram(const QString &mode = QString());

} // namespace core
