/*
 * Reads and changes the kullanicilar table through the Database wrapper. User names compare after
 * a fold that turns both Turkish i forms into a plain i. Deleting checks the last-manager rule,
 * then removes the rights rows and the user row, all inside one transaction.
 */
#include "core/model/users.h"

#include "core/base/passwords.h"

namespace core {

namespace {
QString foldName(const QString &name)
{
    QString s = name;
    // Case folding leaves the dotless ı as it is, so without these replacements "ışık" and "IŞIK"
    // would differ. With them, both fold to "işik".
    s.replace(QChar(0x0130), QLatin1Char('i')); // İ
    s.replace(QChar(0x0131), QLatin1Char('i')); // ı
    return s.toCaseFolded();
}
} // namespace

bool SameUserName(const QString &a, const QString &b) { return foldName(a) == foldName(b); }

QList<UserRow> ListUsers(Database &db)
{
    QList<UserRow> users;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT ID, KullaniciAdi, Pass FROM kullanicilar "
                                                  "ORDER BY KullaniciAdi COLLATE TURKCE"));
    for (; !rs.eof(); rs.moveNext()) {
        bool numeric = false;
        // An ID that does not read as a number becomes 0, and the value is cut to 32 bits.
        const qint32 id = qint32(rs.value(QStringLiteral("ID")).toLongLong(&numeric));
        users.append({numeric ? id : 0, rs.text(QStringLiteral("KullaniciAdi")).trimmed(), rs.text(QStringLiteral("Pass"))});
    }
    return users;
}

std::optional<UserRow> FindUser(Database &db, const QString &name)
{
    // Every row is read and matched here with SameUserName, not in SQL. ORDER BY ID makes the
    // first match the lowest ID.
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT ID, KullaniciAdi, Pass FROM kullanicilar ORDER BY ID"));
    for (; !rs.eof(); rs.moveNext()) {
        if (SameUserName(rs.text(QStringLiteral("KullaniciAdi")), name))
            return UserRow{qint32(rs.value(QStringLiteral("ID")).toLongLong()), rs.text(QStringLiteral("KullaniciAdi")),
                           rs.text(QStringLiteral("Pass"))};
    }
    return std::nullopt;
}

qint32 AddUser(Database &db, const QString &name, const QString &password)
{
    Recordset rs = db.openDynaset(QStringLiteral("kullanicilar"), QStringLiteral("0"));
    rs.addNew();
    rs.setValue(QStringLiteral("KullaniciAdi"), name);
    rs.setValue(QStringLiteral("Pass"), HashPassword(password));
    rs.update();
    // The ID is read from the same recordset after update().
    return qint32(rs.value(QStringLiteral("ID")).toLongLong());
}

void SetUserPassword(Database &db, qint32 id, const QString &password)
{
    db.execute(QStringLiteral("UPDATE kullanicilar SET Pass=? WHERE ID=?"), {HashPassword(password), id});
}

bool DeleteUser(Database &db, qint32 userId)
{
    // The transaction starts before the last-manager check, so the check and both deletes belong
    // to one transaction. Returning false leaves before commit().
    platform::db::Transaction tx(db);
    if (IsLastUserManager(db, userId))
        return false;
    // The rights rows are removed before the user row they belong to.
    db.execute(QStringLiteral("DELETE FROM Haklar WHERE ID=?"), {userId});
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE ID=?"), {userId});
    tx.commit();
    return true;
}

} // namespace core
