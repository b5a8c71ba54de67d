#pragma once
// The users table and the rights rows of sabit.mdb. Each function works on
// an open database; the ones that change several rows do so in one
// transaction.
#include "core/model/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace core {

struct UserRow {
    qint32 id = 0;
    QString name;     // as stored
    QString password; // stored form
};

// Names match as whole texts without regard to letter case; the Turkish
// dotted and dotless i count as the same letter.
bool SameUserName(const QString &a, const QString &b);
// The first user (lowest ID) whose name matches.
std::optional<UserRow> FindUser(Database &db, const QString &name);
// Adds a user with the password hashed; the new ID.
qint32 AddUser(Database &db, const QString &name, const QString &password);
void SetUserPassword(Database &db, qint32 id, const QString &password);

struct ScreenRight {
    QString code; // "1".."15"
    bool write = false;
    bool read = false;
};
// Replaces every rights row of the user by the given ones.
void WriteRights(Database &db, qint32 userId, const QList<ScreenRight> &rights);
// Removes the user with all rights rows.
void DeleteUser(Database &db, qint32 userId);

} // namespace core
