#pragma once
// The users table and the rights rows of sabit.mdb. Each function works on
// an open database; the ones that change several rows do so in one
// transaction.
#include "core/model/database.h"
#include "core/model/rights.h"

#include <QList>
#include <QString>
#include <optional>

namespace core {

struct UserRow {
    qint32 id = 0;
    QString name;     // as stored (trimmed in ListUsers)
    QString password; // stored form
};

// Every user in Turkish alphabetical order of the name, names without the
// blanks around them.
QList<UserRow> ListUsers(Database &db);

// Names match as whole texts without regard to letter case; the Turkish
// dotted and dotless i count as the same letter.
bool SameUserName(const QString &a, const QString &b);
// The first user (lowest ID) whose name matches.
std::optional<UserRow> FindUser(Database &db, const QString &name);
// Adds a user with the password hashed; the new ID.
qint32 AddUser(Database &db, const QString &name, const QString &password);
void SetUserPassword(Database &db, qint32 id, const QString &password);

// Removes the user with all rights rows, in one transaction. The last user
// who manages the users stays: then nothing changes and the result is false.
bool DeleteUser(Database &db, qint32 userId);

} // namespace core
