#include "core/model/users.h"

#include "core/base/passwords.h"
#include "core/base/scrambler.h"

namespace core {

namespace {
QString foldName(const QString &name)
{
    QString s = name;
    s.replace(QChar(0x0130), QLatin1Char('i')); // İ
    s.replace(QChar(0x0131), QLatin1Char('i')); // ı
    return s.toCaseFolded();
}
} // namespace

bool SameUserName(const QString &a, const QString &b) { return foldName(a) == foldName(b); }

std::optional<UserRow> FindUser(Database &db, const QString &name)
{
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
    return qint32(rs.value(QStringLiteral("ID")).toLongLong());
}

void SetUserPassword(Database &db, qint32 id, const QString &password)
{
    db.execute(QStringLiteral("UPDATE kullanicilar SET Pass=? WHERE ID=?"), {HashPassword(password), id});
}

void WriteRights(Database &db, qint32 userId, const QList<ScreenRight> &rights)
{
    auto stored = [](bool granted) { return Scramble(granted ? QStringLiteral("1") : QStringLiteral("0")); };
    platform::db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Haklar WHERE ID=?"), {userId});
    for (const ScreenRight &r : rights)
        db.execute(QStringLiteral("INSERT INTO Haklar (ID, FormKodu, Yazma, Okuma) VALUES (?,?,?,?)"),
                   {userId, r.code, stored(r.write), stored(r.read)});
    tx.commit();
}

void DeleteUser(Database &db, qint32 userId)
{
    platform::db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Haklar WHERE ID=?"), {userId});
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE ID=?"), {userId});
    tx.commit();
}

} // namespace core
