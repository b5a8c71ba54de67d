#pragma once
// Small look-ups of the calculation: a stored month, the subject flags of
// an income code and the description of a deduction code. Failures throw
// platform::Error; a screen that calls one traps under its name
// ("PuantajVar", "SigortaVergiGetir", "GiderAciklamasi").
#include "core/model/database.h"

#include <QHash>
#include <QString>
#include <cstdint>

namespace payroll {

// True when the active institution holds the month of that identity number
// (blanks around it ignored).
bool PuantajVar(const QString &tcno, std::int16_t year, std::int16_t month);
// The same on an open institution database.
bool PuantajVar(core::Database &db, const QString &tcno, std::int16_t year, std::int16_t month);

// The SGK and income-tax flags of an income code: "10", "01", "11" or "00".
QString SigortaVergiGetir(std::uint8_t code);
// The same on an open sabit.mdb.
QString SigortaVergiGetir(core::Database &sabit, std::uint8_t code);

// Code descriptions and income-code flags of sabit.mdb, each read once
// through the connection handed in: the one reader of what the month's
// calculation takes of its codes (kodlariOku, month_calc.h).
class KodOnbellegi {
public:
    explicit KodOnbellegi(core::Database &sabit) : m_db(sabit) {}
    // As core::codeDescription; "" for code 0.
    QString aciklama(std::uint8_t code, qint32 kind);
    // As SigortaVergiGetir: "10", "01", "11" or "00".
    QString bayraklar(std::uint8_t code);

private:
    core::Database &m_db;
    QHash<qint64, QString> m_aciklamalar;
    QHash<int, QString> m_bayraklar;
};

// The trimmed description of a deduction code, "" when none (code 0 is
// looked up like any other).
QString GiderAciklamasi(std::uint8_t code);

} // namespace payroll
