/*
 * Keeps the rows of user.mdb that record which machine holds a personnel card. holderOf finds a
 * holding row, and registerCard updates this machine's row, or inserts it when there is none. The
 * check and the registration can run separately or together inside one transaction. The holder is
 * told only after the database work ends. releaseRow deletes this machine's row and signals
 * failure by throwing, so ExitProgram can decide whether to compact the databases.
 */
#include "login_state.h"

#include "database.h"
#include "error_box.h"
#include "file_helpers.h"
#include "startup_values.h"

#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QDateTime>
#include <optional>

namespace core {

namespace ui = platform::ui;

namespace {

void tellCardHeld(const QString &userName)
{
    ui::MsgBox(userName
                   + QStringLiteral(" kullanıcısında personeliniz açık durumda. Şu anda bu personel üzerinde değişiklik "
                                    "yapamazsınız."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

// The name of the machine whose row holds the card, if any.
std::optional<QString> holderOf(Database &db, qint32 perId)
{
    // Any machine's row counts, this machine's own included, since the query does not filter on
    // UserID.
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT UserName FROM kullanicilar WHERE UsingPersonel=?"), {perId});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("UserName"));
}

// This machine's row now holds the card (made when missing).
void registerCard(Database &db, qint32 perId)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const int changed = db.execute(
        QStringLiteral("UPDATE kullanicilar SET UsingTime=?, UsingPersonel=? WHERE UserID=?"),
        {now, perId, startup().MakineId});
    // execute returns the number of changed rows. A result of 0 means this machine has no row yet,
    // so a row of type "F" is inserted under the computer's name.
    if (changed == 0)
        db.execute(QStringLiteral("INSERT INTO kullanicilar (UserID, UserName, UserType, UsingTime, UsingPersonel) "
                                  "VALUES (?,?,?,?,?)"),
                   {startup().MakineId, ComputerName(), QStringLiteral("F"), now, perId});
}

void releaseRow()
{
    Database db = OpenDataDb(dbUser);
    if (!db.isOpen())
        throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("user.mdb could not be opened"));
    db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE UserID=?"), {startup().MakineId});
}

} // namespace

bool KullaniciKontrol(qint32 perId)
{
    bool held = false;
    Trap(QStringLiteral("KullaniciKontrol"), [&] {
        Database db = OpenDataDb(dbUser);
        if (!db.isOpen())
            return;
        const std::optional<QString> holder = holderOf(db, perId);
        // The database is closed before the message box opens, so the file is not held while the
        // user reads the message.
        db.close();
        if (holder) {
            tellCardHeld(*holder);
            held = true;
        }
    });
    // Also false when user.mdb cannot be opened.
    return held;
}

void KullaniciKaydet(qint32 perId)
{
    Trap(QStringLiteral("KullaniciKaydet"), [&] {
        Database db = OpenDataDb(dbUser);
        if (!db.isOpen())
            return;
        platform::db::Transaction tx(db);
        registerCard(db, perId);
        tx.commit();
    });
}

bool KullaniciKontrolKaydet(qint32 perId)
{
    std::optional<QString> holder;
    Trap(QStringLiteral("KullaniciKontrol"), [&] {
        Database db = OpenDataDb(dbUser);
        if (!db.isOpen())
            return;
        // The write lock is taken before the test, so no other machine can
        // register the same card between the test and the registration.
        platform::db::Transaction tx(db);
        holder = holderOf(db, perId);
        if (!holder)
            registerCard(db, perId);
        tx.commit();
    });
    // Told after the lock is released, never while a message is open.
    if (holder)
        tellCardHeld(*holder);
    return holder.has_value();
}

void ExitProgram(const QString &mode)
{
    // The mode is trimmed first, so " E " also counts as the release-only mode.
    const bool releaseOnly = mode.trimmed() == QLatin1String("E");
    ui::setBusyCursor(true);
    if (releaseOnly) {
        Trap(QStringLiteral("ExitProgram"), [] { releaseRow(); });
        ui::restoreDefaultCursor();
        return;
    }
    // When the release fails, the program ends at once, with no compaction and with the busy
    // cursor still set.
    if (!TrapSilently([] { releaseRow(); })) {
        ui::endProgram();
        return;
    }
    ui::restoreDefaultCursor();
    // The active institution's file is found under Data/<number>/personel.mdb beneath the program
    // folder.
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("Data/") + QString::number(data().AktifKurumNo)
                                                   + QStringLiteral("/personel.mdb")));
    CompactDb(platform::fs::join(appDirPath(), QStringLiteral("user.mdb")));
    ui::endProgram();
}

} // namespace core
