/*
 * Reads and writes the wage on the person cards of PersonelBilgi and the minimum wage of the law
 * parameters. ucretListesi lists every card with its wage, and ucretTutari reads a typed amount.
 * The update functions write one amount to chosen cards, to all cards, or to the law parameter row
 * in force, each returning what the database reports as changed.
 */
#include "payroll/model/wage_update.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "parameters/model/law_parameters.h"

namespace payroll {

QVector<UcretSatiri> ucretListesi(core::Database &db)
{
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT Per_Ad, Per_Soyad, Per_ID, Per_Tcno, Per_Ucret FROM PersonelBilgi "
                       "ORDER BY Per_Ad COLLATE TURKCE, Per_Soyad COLLATE TURKCE, Per_ID"));
    QVector<UcretSatiri> liste;
    liste.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        UcretSatiri s;
        s.Per_Ad = core::NzText(rs.value(QStringLiteral("Per_Ad"))).trimmed();
        s.Per_Soyad = core::NzText(rs.value(QStringLiteral("Per_Soyad"))).trimmed();
        s.Per_ID = qint32(rs.value(QStringLiteral("Per_ID")).toLongLong());
        s.Per_Tcno = core::NzText(rs.value(QStringLiteral("Per_Tcno"))).trimmed();
        s.Per_Ucret = core::NumOrZeroValue(rs.value(QStringLiteral("Per_Ucret")));
        liste.append(s);
    }
    return liste;
}

double ucretTutari(const QString &text)
{
    const QString t = text.trimmed();
    // Text that is not a number in the regional format gives 0.
    if (!core::isRegionalNumber(t))
        return 0;
    return core::CDbl(t);
}

int kartUcretleriniGuncelle(core::Database &db, const QVector<qint32> &perIds, double amount)
{
    if (perIds.isEmpty())
        return 0;
    // The chosen cards are updated inside one transaction, committed only after every update has
    // run; the result is the sum of the rows each update reports.
    platform::db::Transaction tx(db);
    int degisen = 0;
    for (const qint32 id : perIds)
        degisen += db.execute(QStringLiteral("UPDATE PersonelBilgi SET Per_Ucret=? WHERE Per_ID=?"), {amount, id});
    tx.commit();
    return degisen;
}

int tumKartUcretleriniGuncelle(core::Database &db, double amount)
{
    return db.execute(QStringLiteral("UPDATE PersonelBilgi SET Per_Ucret=?"), {amount});
}

std::optional<QDate> asgariUcretGuncelle(core::Database &sabit, const QDate &today, double amount)
{
    platform::db::Transaction tx(sabit);
    const std::optional<QDate> tarih = parameters::YururlukTarihi(sabit, today);
    if (!tarih)
        return std::nullopt;
    // The row is found by its in-force date as ISO text; when no date is found or no row matches,
    // the transaction is not committed and nullopt comes back.
    const int n = sabit.execute(QStringLiteral("UPDATE KanunParametreleri SET asgariUcret=? WHERE GecerlilikTarihi=?"),
                                {amount, tarih->toString(Qt::ISODate)});
    if (n == 0)
        return std::nullopt;
    tx.commit();
    return tarih;
}

} // namespace payroll
