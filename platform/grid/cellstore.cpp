/*
 * Keeps each grid cell in one 64-bit word: a number as its own bits, an empty cell or a text cell
 * as a tagged NaN pattern. A text cell's low 32 bits index a side list of strings. Freed slots go
 * on a free list for the next text to reuse. Resizing and shifting move cells without releasing
 * them, so both then call sweep() to drop unused texts and renumber the rest.
 */
#include "cellstore.h"

#include <bit>
#include <cmath>
#include <limits>

namespace platform::grid {

// Tag and payload share one quint64, so a cell must stay exactly 8 bytes.
static_assert(sizeof(CellStore::Cell) == 8);

QVariant CellStore::value(size_t i) const
{
    const quint64 bits = m_cells[i].bits;
    // Every stored NaN was turned into kNaN, which carries neither tag, so untagged bits are a
    // number.
    if (!tagged(bits))
        return std::bit_cast<double>(bits);
    if (isText(bits))
        return m_texts[slotOf(bits)];
    return QVariant();
}

void CellStore::set(size_t i, QVariant value)
{
    if (!value.isValid())
        setEmpty(i);
    else if (value.typeId() == QMetaType::Double)
        setNumber(i, value.toDouble());
    else if (value.typeId() == QMetaType::QString)
        setText(i, std::move(*static_cast<QString *>(value.data()))); // taken over, not copied
    else
        setText(i, value.toString());
}

void CellStore::release(size_t i)
{
    const quint64 bits = m_cells[i].bits;
    if (!isText(bits))
        return;
    const quint32 slot = slotOf(bits);
    m_texts[slot] = QString();
    m_free.push_back(slot);
}

void CellStore::setEmpty(size_t i)
{
    release(i);
    m_cells[i].bits = kEmpty;
}

void CellStore::setNumber(size_t i, double value)
{
    release(i);
    // Without this, a NaN whose bits began 0x7FFD would read back as a text cell.
    m_cells[i].bits = std::isnan(value) ? kNaN : std::bit_cast<quint64>(value);
}

void CellStore::setText(size_t i, QString text)
{
    if (isText(m_cells[i].bits)) {
        m_texts[slotOf(m_cells[i].bits)] = std::move(text);
        return;
    }
    quint32 slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_texts[slot] = std::move(text);
    } else {
        // The slot must fit the low 32 bits under the tag.
        Q_ASSERT(m_texts.size() < std::numeric_limits<quint32>::max());
        slot = quint32(m_texts.size());
        m_texts.push_back(std::move(text));
    }
    m_cells[i].bits = kText | slot;
}

void CellStore::clear()
{
    std::fill(m_cells.begin(), m_cells.end(), Cell());
    m_texts.clear();
    m_free.clear();
}

void CellStore::resize(int rows, int cols, int newRows, int newCols)
{
    resizeCells(m_cells, rows, cols, newRows, newCols);
    // Cells dropped by the resize still hold their slots; sweep() reclaims them.
    sweep();
}

void CellStore::shiftRows(int rows, int cols, int from, int count, bool insert)
{
    shiftCells(m_cells, rows, cols, from, count, insert);
    sweep();
}

// The texts kept move down to the first slots, in their order; the list
// keeps its capacity for the next fill.
void CellStore::sweep()
{
    if (m_texts.empty())
        return;
    constexpr quint32 none = std::numeric_limits<quint32>::max();
    // Example: slots 0..2 with only 0 and 2 in use give moved {0, none, 1}, so the cell at slot 2
    // now points to 1.
    std::vector<quint32> moved(m_texts.size(), none);
    for (const Cell &c : m_cells)
        if (isText(c.bits))
            moved[slotOf(c.bits)] = 0;
    quint32 kept = 0;
    for (quint32 slot = 0; slot < quint32(m_texts.size()); ++slot) {
        if (moved[slot] == none)
            continue;
        if (slot != kept)
            m_texts[kept] = std::move(m_texts[slot]);
        moved[slot] = kept++;
    }
    m_texts.resize(kept);
    for (Cell &c : m_cells)
        if (isText(c.bits))
            c.bits = kText | moved[slotOf(c.bits)];
    // The packed list has no gaps left to reuse.
    m_free.clear();
}

} // namespace platform::grid
