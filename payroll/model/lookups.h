#pragma once
// Small look-ups of the calculation: a stored month, the subject flags of
// an income code and the description of a deduction code. Failures throw
// platform::Error.
#include <QString>
#include <cstdint>

namespace payroll {

// True when the active institution holds the month of that identity number.
bool PuantajVar(const QString &tcno, std::int16_t year, std::int16_t month);

// The SGK and income-tax flags of an income code: "10", "01", "11" or "00".
QString SigortaVergiGetir(std::uint8_t code);

// The description of a deduction code, "" when none.
QString GiderAciklamasi(std::uint8_t code);

} // namespace payroll
