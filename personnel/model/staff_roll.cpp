/*
 * Opens PersonelBilgi as a table walked along its index for the personnel list report, and copies
 * the six printed columns of the current row as text.
 */
#include "personnel/model/staff_roll.h"

#include "core/base/value_utils.h"
#include "platform/error.h"

namespace personnel {

core::Recordset openRoll(core::Database &db)
{
    // A closed database is refused with ErrObjectRequired before openTable is tried.
    if (!db.isOpen())
        throw platform::Error(platform::ErrObjectRequired, QStringLiteral("Object required"));
    core::Recordset rs = db.openTable(QStringLiteral("PersonelBilgi"));
    // The report's row order comes from this index, not from the query.
    rs.setIndex(QStringLiteral("indexim"));
    return rs;
}

RollRow rollRow(const core::Recordset &rs)
{
    // Each column is read by name and passed through NzText, so a NULL column gives text rather
    // than an error.
    const auto text = [&rs](const char *column) { return core::NzText(rs.value(QString::fromLatin1(column))); };
    return {text("Per_Tcno"), text("Per_SGKno"), text("Per_Ad"), text("Per_Soyad"), text("Per_Bolum"),
            text("Per_Gorev")};
}

} // namespace personnel
