#pragma once
// The three notifications a person list gives when its row changes (a click,
// an arrow key, the change of the active row), reduced to one load a row: a
// row the active-row change has just loaded is not loaded again by the click
// or key that caused it, and the program's own choice of a row loads nothing.
#include <functional>

namespace platform::grid {
class Grid;
}

namespace core {

class ListRowLoads {
public:
    explicit ListRowLoads(std::function<void(int row)> load) : m_load(std::move(load)) {}

    // Makes the row active without loading it.
    void select(platform::grid::Grid *grid, int row);
    // While on, changes of the active row load nothing (the list is refilled).
    void setProgramSelecting(bool on) { m_programSelecting = on; }

    void click(int row);
    void keyUp(int keyCode, int activeRow);
    void leaveCell(int row, int newRow);

private:
    std::function<void(int)> m_load;
    bool m_programSelecting = false;
    int m_loadedByChange = 0; // a row the active-row change has just loaded
};

} // namespace core
