#include "personnel/model/pick_lists.h"

#include "core/base/value_utils.h"

namespace personnel {

QStringList iller(core::Database &ilDb)
{
    QStringList names;
    core::Recordset rs =
        ilDb.openSnapshot(QStringLiteral("SELECT IlAdi FROM IllerIlceler GROUP BY IlPlaka, IlAdi ORDER BY IlPlaka"));
    for (; !rs.eof(); rs.moveNext())
        names << core::NzText(rs.value(QStringLiteral("IlAdi")));
    return names;
}

QStringList ilceler(core::Database &ilDb, const QString &il)
{
    QStringList names;
    core::Recordset rs =
        ilDb.openSnapshot(QStringLiteral("SELECT IlceAdi FROM IllerIlceler WHERE IlAdi = ? ORDER BY rowid"), {il});
    for (; !rs.eof(); rs.moveNext())
        names << core::NzText(rs.value(QStringLiteral("IlceAdi")));
    return names;
}

QStringList kodListesi(core::Database &sabitDb, const QString &tablo)
{
    QStringList rows;
    core::Recordset rs =
        sabitDb.openSnapshot(QStringLiteral("SELECT TanimKodu, TanimAciklamasi FROM %1 ORDER BY TanimKodu").arg(tablo));
    for (; !rs.eof(); rs.moveNext())
        rows << core::NzText(rs.value(QStringLiteral("TanimKodu"))) + u'-'
                    + core::NzText(rs.value(QStringLiteral("TanimAciklamasi")));
    return rows;
}

} // namespace personnel
