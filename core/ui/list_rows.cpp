/*
 * Reduces a grid's click, key-up and leave-cell notifications to one load per row: leaveCell loads
 * the new row and remembers it, and the click or key that follows for that same row is then
 * skipped once.
 */
#include "core/ui/list_rows.h"

#include "platform/grid/grid.h"
#include "platform/grid/keys.h"

namespace core {

void ListRowLoads::select(platform::grid::Grid *grid, int row)
{
    m_programSelecting = true;
    grid->SetActiveCell(1, row);
    m_programSelecting = false;
}

void ListRowLoads::click(int row)
{
    if (row == m_loadedByChange) {
        m_loadedByChange = 0; // the change of row has loaded it already
        return;
    }
    m_load(row);
}

void ListRowLoads::keyUp(int keyCode, int activeRow)
{
    if (keyCode != platform::grid::vbKeyUp && keyCode != platform::grid::vbKeyDown)
        return;
    click(activeRow);
}

void ListRowLoads::leaveCell(int row, int newRow)
{
    if (m_programSelecting || newRow == row)
        return;
    m_load(newRow);
    m_loadedByChange = newRow;
}

} // namespace core
