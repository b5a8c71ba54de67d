#pragma once
// The cells of a grid, 8 bytes each: a number is kept as its bits, an empty
// cell and a text cell as quiet NaN patterns no stored number has (every NaN
// is kept as one NaN pattern); a text cell holds the index of its text in
// the store's list of texts.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::grid {

// One value per cell, rows x cols, row by row (both from 1). Cells of rows
// or columns that go are dropped; new ones are default cells.
template <typename T>
void resizeCells(std::vector<T> &cells, int rows, int cols, int newRows, int newCols)
{
    if (newCols == cols) {
        cells.resize(size_t(newRows) * size_t(newCols));
        return;
    }
    std::vector<T> kept(size_t(newRows) * size_t(newCols));
    for (int row = 1; row <= qMin(rows, newRows); ++row)
        for (int col = 1; col <= qMin(cols, newCols); ++col)
            kept[size_t(row - 1) * size_t(newCols) + size_t(col - 1)] =
                std::move(cells[size_t(row - 1) * size_t(cols) + size_t(col - 1)]);
    cells = std::move(kept);
}

// Moves rows from `from` on by `count` (down when inserting, else up); rows
// leaving 1..rows or landing in the removed range are dropped.
template <typename T>
void shiftCells(std::vector<T> &cells, int rows, int cols, int from, int count, bool insert)
{
    std::vector<T> moved(cells.size());
    for (int row = 1; row <= rows; ++row) {
        int target = row;
        if (insert) {
            if (row >= from)
                target += count;
        } else if (row >= from) {
            if (row < from + count)
                continue;
            target -= count;
        }
        if (target >= 1 && target <= rows)
            std::move(cells.begin() + qsizetype(row - 1) * cols, cells.begin() + qsizetype(row) * cols,
                      moved.begin() + qsizetype(target - 1) * cols);
    }
    cells = std::move(moved);
}

class CellStore {
public:
    struct Cell {
        quint64 bits = kEmpty;
    };

    size_t size() const { return m_cells.size(); }

    // QVariant() when empty, a double, or the cell's QString (shared).
    QVariant value(size_t i) const;
    bool isNumber(size_t i) const { return !tagged(m_cells[i].bits); }

    // A double is kept as a number, an invalid variant empties the cell,
    // anything else is kept as its text.
    void set(size_t i, QVariant value);
    void setEmpty(size_t i);
    void setNumber(size_t i, double value);
    void setText(size_t i, QString text);

    // Empties every cell; the size stays.
    void clear();
    void resize(int rows, int cols, int newRows, int newCols);
    void shiftRows(int rows, int cols, int from, int count, bool insert);

    // Slots of the list of texts, in use or free.
    size_t textSlots() const { return m_texts.size(); }

private:
    static constexpr quint64 kTagMask = 0xFFFF'0000'0000'0000ull;
    static constexpr quint64 kEmpty = 0x7FFC'0000'0000'0000ull;
    static constexpr quint64 kText = 0x7FFD'0000'0000'0000ull;
    static constexpr quint64 kNaN = 0x7FF8'0000'0000'0000ull;

    static bool tagged(quint64 bits) { return (bits & kTagMask) == kEmpty || (bits & kTagMask) == kText; }
    static bool isText(quint64 bits) { return (bits & kTagMask) == kText; }
    static quint32 slotOf(quint64 bits) { return quint32(bits); }

    void release(size_t i);
    // Drops the texts no cell uses any more and packs the rest.
    void sweep();

    std::vector<Cell> m_cells;
    std::vector<QString> m_texts;
    std::vector<quint32> m_free;
};

} // namespace platform::grid
