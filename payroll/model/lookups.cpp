/*
 * Answers small questions during a month's calculation: whether a month is stored for a person, an
 * income code's SGK and tax flags, and code descriptions. The free functions open their own
 * database when not given one. KodOnbellegi works over a connection it borrows, and it remembers
 * each answer by code, so a bulk run queries each code only once.
 */
#include "payroll/model/lookups.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/base/value_utils.h"
#include "payroll/model/month_row.h"

namespace payroll {

bool PuantajVar(core::Database &db, const QString &tcno, std::int16_t year, std::int16_t month)
{
    // The month exists when the keyed query returns at least one row.
    return !ayKaydi(db, AyAnahtari{tcno.trimmed(), year, month}).eof();
}

bool PuantajVar(const QString &tcno, std::int16_t year, std::int16_t month)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    // A database that fails to open gives false instead of a query.
    return db.isOpen() && PuantajVar(db, tcno, year, month);
}

QString SigortaVergiGetir(core::Database &sabit, std::uint8_t code)
{
    // Code 0 means no income code and gets no flags.
    if (code == 0)
        return QStringLiteral("00");
    const core::Recordset rs = sabit.openSnapshot(
        QStringLiteral("SELECT Sigorta, Vergi FROM GelirTanimlari WHERE TanimKodu = ?"), {int(code)});
    if (rs.eof())
        return QStringLiteral("00");
    // The two columns are joined as number texts, so Sigorta 1 and Vergi 0 give "10"; empty
    // columns count as 0.
    return core::NumOrZero(rs.value(QStringLiteral("Sigorta"))).toString()
        + core::NumOrZero(rs.value(QStringLiteral("Vergi"))).toString();
}

QString SigortaVergiGetir(std::uint8_t code)
{
    if (code == 0)
        return QStringLiteral("00");
    core::Database db = core::openDatabase(core::dbSabit);
    // A database that fails to open gives "00", as an unknown code does.
    return db.isOpen() ? SigortaVergiGetir(db, code) : QStringLiteral("00");
}

QString GiderAciklamasi(std::uint8_t code)
{
    // Code 0 is not short-circuited here; it is looked up like any other code.
    core::Database db = core::openDatabase(core::dbSabit);
    return core::codeDescription(db, code, core::kodGider);
}

QString KodOnbellegi::aciklama(std::uint8_t code, qint32 kind)
{
    if (code == 0)
        return QString();
    // The kind goes above the 16 low bits that hold the byte code, so kind 1 with code 7 gives key
    // 65543.
    const qint64 key = qint64(kind) << 16 | code;
    auto it = m_aciklamalar.constFind(key);
    if (it != m_aciklamalar.constEnd())
        return *it;
    const QString text = core::codeDescription(m_db, code, kind);
    // Empty descriptions are cached too, so a missing code is not queried again.
    m_aciklamalar.insert(key, text);
    return text;
}

QString KodOnbellegi::bayraklar(std::uint8_t code)
{
    // Code 0 is answered without a lookup and is never cached.
    if (code == 0)
        return QStringLiteral("00");
    auto it = m_bayraklar.constFind(code);
    if (it != m_bayraklar.constEnd())
        return *it;
    // The query goes through the borrowed m_db, so the cache must not outlive the database it
    // refers to.
    const QString flags = SigortaVergiGetir(m_db, code);
    m_bayraklar.insert(code, flags);
    return flags;
}

} // namespace payroll
