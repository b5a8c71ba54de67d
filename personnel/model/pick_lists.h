#pragma once
// The lists the card screen offers to choose from: provinces, the districts
// of a province, and the rows of a code table.
#include "core/model/database.h"

#include <QString>
#include <QStringList>

namespace personnel {

// Province names of IL.mdb in plate order.
QStringList iller(core::Database &ilDb);
// The districts of a province in stored order.
QStringList ilceler(core::Database &ilDb, const QString &il);
// "code-description" of every row of a code table of sabit.mdb, by code. The
// table name is one of the program's own, never typed; any other name fails
// with subscript out of range.
QStringList kodListesi(core::Database &sabitDb, const QString &tablo);

} // namespace personnel
