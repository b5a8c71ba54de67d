/*
 * Reads the card screen's pick lists: province and district names from the province database, and
 * the rows of a named code table through KodSatirlari. Each call builds a new list, and a query
 * with no rows gives an empty one.
 */
#include "personnel/model/pick_lists.h"

#include "core/base/value_utils.h"
#include "parameters/model/code_tables.h"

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
    int liste = -1;
    // The loop does not stop at a match, so with a repeated name the last index wins; with no
    // match, liste stays -1 and is passed on as it is.
    for (int i = 0; i < int(parameters::kKodTablolari.size()); ++i)
        if (tablo == QLatin1String(parameters::kKodTablolari[size_t(i)].tablo))
            liste = i;
    return parameters::KodSatirlari(sabitDb, liste);
}

} // namespace personnel
