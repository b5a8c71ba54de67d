#pragma once
// What a grid shows, read the way the user reads it.
#include "platform/grid/grid.h"

#include <QStringList>

namespace testing {

// The texts of a column, top row first.
inline QStringList column(const platform::grid::Grid *grid, int col)
{
    QStringList list;
    for (int row = 1; row <= grid->MaxRows(); ++row)
        list << grid->GetText(col, row);
    return list;
}

// The identity numbers of a screen's staff list, in list order (the screen
// by pointer or QPointer).
template <class ScreenPointer>
QStringList listed(const ScreenPointer &screen)
{
    return column(screen->sprPersonel, 4);
}

} // namespace testing
