/*
 * Keeps the user.mdb table kullanicilar as the record of which running copy holds which personnel
 * card, each copy's row keyed by lockKey(): the machine identifier, the user name and the process
 * token joined by "/". Every public function opens user.mdb anew through openUserDb, which throws
 * ErrPathFileAccess when the database does not open. holderOf reads a card's row, and registerIn
 * updates this copy's row or inserts it. checkAndRegisterCard deletes, tests and registers inside
 * one transaction, and releaseCardLeftByThisMachine parses each key with parseLockKey to find rows
 * left by ended copies of this machine.
 */
#include "core/model/login_state.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/startup_values.h"

#include "platform/fs/files.h"

#include <QDateTime>
#include <QRegularExpression>
#include <optional>

namespace core {

namespace {

const QChar kKeySeparator = QLatin1Char('/');

// Takes the first row whose UsingPersonel is the card. A UsingTime not in the yyyy-MM-dd hh:mm:ss
// form gives an invalid time, and the user comes from parsing the row's key, so a machine-only key
// of an earlier version gives an empty user.
std::optional<CardHolder> holderOf(Database &db, qint32 perId)
{
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT UserID, UserName, UsingTime FROM kullanicilar WHERE UsingPersonel=?"), {perId});
    if (rs.eof())
        return std::nullopt;
    return CardHolder{rs.text(QStringLiteral("UserName")),
                      QDateTime::fromString(rs.text(QStringLiteral("UsingTime")), QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                      parseLockKey(rs.text(QStringLiteral("UserID"))).user};
}

void registerIn(Database &db, qint32 perId)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const int changed = db.execute(
        QStringLiteral("UPDATE kullanicilar SET UsingTime=?, UsingPersonel=? WHERE UserID=?"),
        {now, perId, lockKey()});
    // No row had this copy's key, so one is made with the computer name and type F.
    if (changed == 0)
        db.execute(QStringLiteral("INSERT INTO kullanicilar (UserID, UserName, UserType, UsingTime, UsingPersonel) "
                                  "VALUES (?,?,?,?,?)"),
                   {lockKey(), ComputerName(), QStringLiteral("F"), now, perId});
}

Database openUserDb()
{
    Database db = openDatabase(dbUser);
    if (!db.isOpen())
        throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("user.mdb could not be opened"));
    return db;
}

} // namespace

QString lockKey()
{
    QString user = platform::fs::userName();
    // A "/" in the user name would shift the fields that parseLockKey takes from the end, so it
    // becomes "_".
    user.replace(kKeySeparator, QLatin1Char('_'));
    return startup().MakineId + kKeySeparator + user + kKeySeparator + platform::fs::processToken();
}

LockKey parseLockKey(const QString &userId)
{
    // The machine identifier may itself hold "/" (one fixed by hand); the
    // user and the process, taken from the end, never do.
    const qsizetype last = userId.lastIndexOf(kKeySeparator);
    // Example: "PC/1/ali/4711" gives last 8 and middle 4, so machine "PC/1", user "ali" and
    // process "4711". A key with no second separator, an empty user, or a process that is not
    // digits with at most one ".digits" is taken whole as the machine.
    const qsizetype middle = last > 0 ? userId.lastIndexOf(kKeySeparator, last - 1) : -1;
    const QString process = userId.mid(last + 1);
    static const QRegularExpression processForm(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (middle <= 0 || last == middle + 1 || !processForm.match(process).hasMatch())
        return LockKey{userId, QString(), QString()};
    return LockKey{userId.left(middle), userId.mid(middle + 1, last - middle - 1), process};
}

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
    // Dropping this copy's row first also drops any card it held before, so when another row holds
    // the card this copy ends up holding none.
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {lockKey()});
    std::optional<CardHolder> holder = holderOf(db, perId);
    if (!holder)
        registerIn(db, perId);
    tx.commit();
    return holder;
}

void releaseCard()
{
    Database db = openUserDb();
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {lockKey()});
}

void releaseCardLeftByThisMachine()
{
    if (!platform::fs::isFile(dbPath(dbUser)))
        return;
    Database db = openUserDb();
    platform::db::Transaction tx(db);
    // The keys are gathered first and deleted after the loop, so no row is deleted while the
    // snapshot still walks the table.
    QStringList ended;
    for (Recordset rs = db.openSnapshot(QStringLiteral("SELECT UserID FROM kullanicilar")); !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(QStringLiteral("UserID"));
        const LockKey key = parseLockKey(id);
        // A row without a process is an earlier version's, which ran one copy a machine.
        if (key.machine == startup().MakineId && (key.process.isEmpty() || !platform::fs::processRunning(key.process)))
            ended << id;
    }
    for (const QString &id : std::as_const(ended))
        db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {id});
    tx.commit();
}

} // namespace core
