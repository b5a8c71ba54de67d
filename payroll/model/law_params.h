#pragma once
// Loads the law parameters and tax brackets in force at a date.
#include "payroll/engine/calc_state.h"

#include <QString>

namespace payroll {

// The set with the latest validity date not after `date` (text dd.mm.yyyy)
// goes into the state: its parameters and its brackets, sorted by upper
// limit, the rest of the bracket table cleared. No set in force: nothing
// changes. Failures throw platform::Error.
void KanunParametreleriOKU(CalcState &state, const QString &date);
inline void KanunParametreleriOKU(const QString &date) { KanunParametreleriOKU(calcState(), date); }

} // namespace payroll
