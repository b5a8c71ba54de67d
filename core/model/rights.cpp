/*
 * Per-screen rights live in the Haklar table, one scrambled value per right, granted only when it
 * unscrambles to "1"; the logged-in user is one record shared by the whole process. readRights
 * opens its own database, the other functions use the caller's, and WriteRights checks inside its
 * transaction that someone keeps both users-code rights before it replaces a user's rows.
 */
#include "core/model/rights.h"

#include "core/base/scrambler.h"
#include "core/model/database.h"
#include "platform/error.h"

#include <QSet>

namespace core {

namespace {
// Surrounding spaces are dropped before unscrambling; anything but exactly "1", including a value
// that does not unscramble, counts as not granted.
bool granted(const QString &stored) { return Descramble(stored.trimmed()) == QLatin1String("1"); }

QString stored(bool granted) { return Scramble(granted ? QStringLiteral("1") : QStringLiteral("0")); }

// The existing users who hold both rights of the users code.
QSet<qint32> userManagers(Database &db)
{
    QSet<qint32> ids;
    // The join keeps rights rows of users no longer in kullanicilar from counting as managers.
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT h.ID, h.Yazma, h.Okuma FROM Haklar h "
                                                  "JOIN kullanicilar k ON k.ID = h.ID WHERE h.FormKodu = ?"),
                                   {QString::fromLatin1(kUsersCode)});
    for (; !rs.eof(); rs.moveNext()) {
        if (granted(rs.text(QStringLiteral("Yazma"))) && granted(rs.text(QStringLiteral("Okuma"))))
            ids.insert(qint32(rs.value(QStringLiteral("ID")).toLongLong()));
    }
    return ids;
}

bool keepsManaging(const QList<ScreenRight> &rights)
{
    for (const ScreenRight &r : rights)
        if (r.code == QLatin1String(kUsersCode) && r.write && r.read)
            return true;
    return false;
}
} // namespace

UserValues &user()
{
    // Made on the first call; every caller reads and changes this same instance.
    static UserValues values;
    return values;
}

void resetUserValues() { user() = UserValues{}; }

Rights readRights(qint32 userId, const QString &code)
{
    Rights r;
    Database db = openDatabase(dbSabit);
    // A database that will not open reads as no rights, the same as a missing row.
    if (!db.isOpen())
        return r;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT Yazma, Okuma FROM Haklar WHERE ID=? AND FormKodu=?"),
                                   {userId, code});
    if (rs.eof())
        return r;
    r.yazma = granted(rs.text(QStringLiteral("Yazma")));
    r.okuma = granted(rs.text(QStringLiteral("Okuma")));
    return r;
}

QList<ScreenRight> ReadUserRights(Database &db, qint32 userId)
{
    QList<ScreenRight> rights;
    Recordset rs =
        db.openSnapshot(QStringLiteral("SELECT FormKodu, Yazma, Okuma FROM Haklar WHERE ID=? ORDER BY FormKodu"), {userId});
    for (; !rs.eof(); rs.moveNext())
        rights.append({rs.text(QStringLiteral("FormKodu")), granted(rs.text(QStringLiteral("Yazma"))),
                       granted(rs.text(QStringLiteral("Okuma")))});
    return rights;
}

bool IsLastUserManager(Database &db, qint32 userId)
{
    const QSet<qint32> managers = userManagers(db);
    // Only a set of exactly this one user counts: with no managers at all, or with two, the result
    // is false.
    return managers.size() == 1 && managers.contains(userId);
}

bool WriteRights(Database &db, qint32 userId, const QList<ScreenRight> &rights)
{
    platform::db::Transaction tx(db);
    Recordset user = db.openSnapshot(QStringLiteral("SELECT ID FROM kullanicilar WHERE ID=?"), {userId});
    if (user.eof())
        throw platform::Error(platform::ErrItemNotFound, QStringLiteral("Kullanıcı bulunamadı (ID %1).").arg(userId));
    user.close();
    // Checked on the rows as they stand, before the delete: giving up the rights is refused only
    // when no other existing user holds both.
    if (!keepsManaging(rights) && IsLastUserManager(db, userId))
        return false;
    // All rows go and the list is inserted whole, so a code left out of the list ends with no row
    // and reads as no right.
    db.execute(QStringLiteral("DELETE FROM Haklar WHERE ID=?"), {userId});
    for (const ScreenRight &r : rights)
        db.execute(QStringLiteral("INSERT INTO Haklar (ID, FormKodu, Yazma, Okuma) VALUES (?,?,?,?)"),
                   {userId, r.code, stored(r.write), stored(r.read)});
    tx.commit();
    return true;
}

} // namespace core
