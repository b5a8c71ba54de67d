/*
 * Looks up, deletes and renames stored personnel cards by identity number. Each change runs inside
 * a platform::db::Transaction and is committed only after every statement has run.
 */
#include "personnel/model/card_edit.h"

#include "core/base/value_utils.h"
#include "platform/db/database.h"

namespace personnel {

qint32 kayitliKartId(core::Database &db, const QString &tcno)
{
    // With several cards under one number, the oldest row by rowid is taken. When no row exists,
    // NumOrZeroValue turns the empty result into 0.
    const QVariant id =
        db.scalar(QStringLiteral("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = ? ORDER BY rowid LIMIT 1"), {tcno});
    return qint32(core::NumOrZeroValue(id));
}

bool kartSil(core::Database &db, qint32 perId, const QString &tcno)
{
    // A non-positive id or an empty number is refused before any transaction is opened.
    if (perId <= 0 || tcno.isEmpty())
        return false;
    platform::db::Transaction islem(db);
    const QVariant var = db.scalar(
        QStringLiteral("SELECT count(*) FROM PersonelBilgi WHERE Per_ID = ? AND Per_Tcno = ?"), {perId, tcno});
    // Returns before commit, so nothing has been written when the pair perId/tcno is not stored.
    if (var.toInt() == 0)
        return false;
    // The civil-registry rows go first because they are found through the PersonelBilgi rows'
    // Per_ID. Deleting the cards before them would leave this subquery empty and the rows
    // orphaned.
    db.execute(QStringLiteral("DELETE FROM PersonelNufus WHERE N_ID IN "
                              "(SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = ?)"),
               {tcno});
    db.execute(QStringLiteral("DELETE FROM PersonelBilgi WHERE Per_Tcno = ?"), {tcno});
    // Timesheet rows are keyed by the identity number itself, not by Per_ID.
    db.execute(QStringLiteral("DELETE FROM PersonelPuantaj WHERE TCNO = ?"), {tcno});
    islem.commit();
    return true;
}

int adSoyadDegistir(core::Database &db, const QString &tcno, const QString &ad, const QString &soyad)
{
    // An empty number changes nothing and reports 0 rows.
    if (tcno.isEmpty())
        return 0;
    platform::db::Transaction islem(db);
    // n counts every card under the number, for example 2 when the number is stored twice.
    const int n = db.execute(QStringLiteral("UPDATE PersonelBilgi SET Per_Ad = ?, Per_Soyad = ? WHERE Per_Tcno = ?"),
                             {ad, soyad, tcno});
    islem.commit();
    return n;
}

} // namespace personnel
