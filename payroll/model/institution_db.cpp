/*
 * Checks for and opens another institution's personnel database by its number; a number below 1 or
 * a missing file gives false or no database.
 */
#include "payroll/model/institution_db.h"

#include "platform/fs/files.h"

namespace payroll {

bool kurumVeritabaniVar(int kurumNo)
{
    return kurumNo >= 1 && platform::fs::isFile(core::personelDbPath(kurumNo));
}

std::optional<core::Database> kurumVeritabani(int kurumNo)
{
    if (!kurumVeritabaniVar(kurumNo))
        return std::nullopt;
    return std::optional<core::Database>(std::in_place, core::personelDbPath(kurumNo));
}

} // namespace payroll
