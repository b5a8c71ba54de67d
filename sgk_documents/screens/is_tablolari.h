#pragma once
// The documents screen's hidden work tables as the papers receive them.
#include "core/ui/grid_utils.h"
#include "platform/grid/grid.h"

#include <QStringList>

namespace sgk_documents {

// The texts of the row's cells 1 to MaxCols.
inline QStringList isTablosuSatiri(platform::grid::Grid *grid, int row)
{
    QStringList texts;
    for (int col = 1; col <= grid->MaxCols(); ++col)
        texts << core::GetSprTxt(grid, row, col);
    return texts;
}

// Every row of the table, from row 1.
inline QList<QStringList> isTablosuSatirlari(platform::grid::Grid *grid)
{
    QList<QStringList> rows;
    for (int row = 1; row <= grid->MaxRows(); ++row)
        rows << isTablosuSatiri(grid, row);
    return rows;
}

} // namespace sgk_documents
