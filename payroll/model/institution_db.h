#pragma once
// Another institution's database for the runs over many institutions:
// opened by its path, never made from the template.
#include "core/model/database.h"

#include <optional>

namespace payroll {

// Whether institution n's Personel.mdb exists (n from 1).
bool kurumVeritabaniVar(int kurumNo);
// Institution n's Personel.mdb opened by its path when the file exists; none
// when it does not.
std::optional<core::Database> kurumVeritabani(int kurumNo);

} // namespace payroll
