#include "core/model/login_state.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/startup_values.h"

#include "platform/fs/files.h"

#include <QDateTime>
#include <optional>

namespace core {

namespace {

std::optional<CardHolder> holderOf(Database &db, qint32 perId)
{
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT UserName, UsingTime FROM kullanicilar WHERE UsingPersonel=?"), {perId});
    if (rs.eof())
        return std::nullopt;
    return CardHolder{rs.text(QStringLiteral("UserName")),
                      QDateTime::fromString(rs.text(QStringLiteral("UsingTime")), QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
}

void registerIn(Database &db, qint32 perId)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const int changed = db.execute(
        QStringLiteral("UPDATE kullanicilar SET UsingTime=?, UsingPersonel=? WHERE UserID=?"),
        {now, perId, startup().MakineId});
    if (changed == 0)
        db.execute(QStringLiteral("INSERT INTO kullanicilar (UserID, UserName, UserType, UsingTime, UsingPersonel) "
                                  "VALUES (?,?,?,?,?)"),
                   {startup().MakineId, ComputerName(), QStringLiteral("F"), now, perId});
}

Database openUserDb()
{
    Database db = openDatabase(dbUser);
    if (!db.isOpen())
        throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("user.mdb could not be opened"));
    return db;
}

} // namespace

std::optional<CardHolder> cardHolder(qint32 perId)
{
    Database db = openUserDb();
    return holderOf(db, perId);
}

void registerCard(qint32 perId)
{
    Database db = openUserDb();
    platform::db::Transaction tx(db);
    registerIn(db, perId);
    tx.commit();
}

std::optional<CardHolder> checkAndRegisterCard(qint32 perId)
{
    Database db = openUserDb();
    // The write lock is taken before the test.
    platform::db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {startup().MakineId});
    std::optional<CardHolder> holder = holderOf(db, perId);
    if (!holder)
        registerIn(db, perId);
    tx.commit();
    return holder;
}

void releaseCard()
{
    Database db = openUserDb();
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {startup().MakineId});
}

void releaseCardLeftByThisMachine()
{
    if (!platform::fs::isFile(dbPath(dbUser)))
        return;
    releaseCard();
}

} // namespace core
