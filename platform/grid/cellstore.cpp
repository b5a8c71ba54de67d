#include "cellstore.h"

#include <bit>
#include <cmath>
#include <limits>

namespace platform::grid {

static_assert(sizeof(CellStore::Cell) == 8);

QVariant CellStore::value(size_t i) const
{
    const quint64 bits = m_cells[i].bits;
    if (!tagged(bits))
        return std::bit_cast<double>(bits);
    if (isText(bits))
        return m_texts[slotOf(bits)];
    return QVariant();
}

void CellStore::set(size_t i, const QVariant &value)
{
    if (!value.isValid())
        setEmpty(i);
    else if (value.typeId() == QMetaType::Double)
        setNumber(i, value.toDouble());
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
    m_cells[i].bits = std::isnan(value) ? kNaN : std::bit_cast<quint64>(value);
}

void CellStore::setText(size_t i, const QString &text)
{
    if (isText(m_cells[i].bits)) {
        m_texts[slotOf(m_cells[i].bits)] = text;
        return;
    }
    quint32 slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_texts[slot] = text;
    } else {
        Q_ASSERT(m_texts.size() < std::numeric_limits<quint32>::max());
        slot = quint32(m_texts.size());
        m_texts.push_back(text);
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
    sweep();
}

void CellStore::shiftRows(int rows, int cols, int from, int count, bool insert)
{
    shiftCells(m_cells, rows, cols, from, count, insert);
    sweep();
}

void CellStore::sweep()
{
    if (m_texts.empty())
        return;
    constexpr quint32 none = std::numeric_limits<quint32>::max();
    std::vector<quint32> moved(m_texts.size(), none);
    std::vector<QString> kept;
    for (Cell &c : m_cells) {
        if (!isText(c.bits))
            continue;
        quint32 &to = moved[slotOf(c.bits)];
        if (to == none) {
            to = quint32(kept.size());
            kept.push_back(std::move(m_texts[slotOf(c.bits)]));
        }
        c.bits = kText | to;
    }
    m_texts = std::move(kept);
    m_free.clear();
}

} // namespace platform::grid
