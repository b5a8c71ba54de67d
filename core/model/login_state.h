#pragma once
// The login-state table of user.mdb: one row per machine that holds a
// personnel card open, so that a second machine gets that card read-only;
// and the end of the program, which releases this machine's row.
#include <QString>
#include <optional>

namespace core {

// The name of the machine whose row holds the card, if any.
std::optional<QString> cardHolder(qint32 perId);
// This machine's row now holds the card (made when missing).
void registerCard(qint32 perId);
// The test and the registration in one transaction, so no other machine can
// register the card in between: the holder when another row holds it
// (nothing written), otherwise none and this machine's row holds it.
std::optional<QString> checkAndRegisterCard(qint32 perId);
// Deletes this machine's row.
void releaseCard();

} // namespace core
