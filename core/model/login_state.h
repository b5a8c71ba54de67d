#pragma once
// The login-state table of user.mdb: one row per running copy that holds a
// personnel card open, so that another copy, on this machine or another,
// gets that card read-only; and the end of the program, which releases this
// copy's row.
#include <QDateTime>
#include <QString>
#include <optional>

namespace core {

// The row that holds a card: the machine's name, the user who runs that
// copy (empty in rows of earlier versions) and when it took the card
// (invalid when the row holds no readable time).
struct CardHolder {
    QString userName;
    QDateTime since;
    QString user;
};

// The key (UserID) of a copy's row: the machine identifier, the user and the
// process, joined by "/". Rows of earlier versions hold the machine only.
struct LockKey {
    QString machine;
    QString user;
    QString process; // empty in a row of an earlier version
};
QString lockKey(); // this copy's
LockKey parseLockKey(const QString &userId);

// The row that holds the card, if any.
std::optional<CardHolder> cardHolder(qint32 perId);
// This copy's row now holds the card (made when missing).
void registerCard(qint32 perId);
// The release of this copy's row, the test and the registration in one
// transaction, so no other copy can register the card in between: the
// holder when another row holds it (this copy then holds nothing),
// otherwise none and this copy's row holds it.
std::optional<CardHolder> checkAndRegisterCard(qint32 perId);
// Deletes this copy's row.
void releaseCard();
// Deletes, when user.mdb exists, the rows of this machine whose process has
// ended (a copy that was killed left them behind) and this machine's rows
// of earlier versions; rows of running copies and of other machines stay.
// Makes no file.
void releaseCardLeftByThisMachine();

} // namespace core
