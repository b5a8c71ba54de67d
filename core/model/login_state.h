#pragma once
// The login-state table of user.mdb: one row per machine that holds a
// personnel card open, so that a second machine gets that card read-only;
// and the end of the program, which releases this machine's row.
#include <QDateTime>
#include <QString>
#include <optional>

namespace core {

// The row that holds a card: the machine's name and when it took the card
// (invalid when the row holds no readable time).
struct CardHolder {
    QString userName;
    QDateTime since;
};

// The row that holds the card, if any.
std::optional<CardHolder> cardHolder(qint32 perId);
// This machine's row now holds the card (made when missing).
void registerCard(qint32 perId);
// The release of this machine's row, the test and the registration in one
// transaction, so no other machine can register the card in between: the
// holder when another row holds it (this machine then holds nothing),
// otherwise none and this machine's row holds it.
std::optional<CardHolder> checkAndRegisterCard(qint32 perId);
// Deletes this machine's row.
void releaseCard();
// Deletes this machine's row when user.mdb exists: a copy that was killed
// left it behind, and only one copy runs per user. Makes no file.
void releaseCardLeftByThisMachine();

} // namespace core
