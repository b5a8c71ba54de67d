#include "payroll/model/lookups.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/base/value_utils.h"

namespace payroll {

bool PuantajVar(const QString &tcno, std::int16_t year, std::int16_t month)
{
    bool found = false;
    core::Database db;
    core::Recordset rs;
    [&] {
        db = core::openDatabase(core::dbPersonel);
        if (!db.isOpen())
            return;
        rs = db.openTable(QStringLiteral("PersonelPuantaj"));
        rs.setIndex(QStringLiteral("indexim"));
        found = rs.seek({tcno.trimmed(), year, month});
    }();
    core::CloseRecordset(rs);
    core::CloseDatabase(db);
    return found;
}

QString SigortaVergiGetir(std::uint8_t code)
{
    QString result = QStringLiteral("00");
    if (code == 0)
        return result;
    core::Database db;
    core::Recordset rs;
    [&] {
        db = core::openDatabase(core::dbSabit);
        if (!db.isOpen())
            return;
        rs = db.openTable(QStringLiteral("GelirTanimlari"));
        rs.setIndex(QStringLiteral("indexim"));
        if (rs.seek({int(code)}))
            result = core::NumOrZero(rs.value(QStringLiteral("Sigorta"))).toString()
                + core::NumOrZero(rs.value(QStringLiteral("Vergi"))).toString();
    }();
    core::CloseRecordset(rs);
    core::CloseDatabase(db);
    return result;
}

QString GiderAciklamasi(std::uint8_t code)
{
    core::Database db = core::openDatabase(core::dbSabit);
    return core::codeDescription(db, code, core::kodGider);
}

} // namespace payroll
