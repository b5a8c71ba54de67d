#pragma once
// Values bound as what they are: a statement run many times with numbers
// and texts bound straight, without a variant made for each value. For bulk
// writes; the values bind as the same values in a QVariantList would.
#include "platform/db/database.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

// The values of one run, in the order of the statement's "?" placeholders.
// clear() keeps the room, so that one buffer serves every run.
class Values {
public:
    void clear() { m_cells.clear(); }
    void reserve(std::size_t n) { m_cells.reserve(n); }
    qsizetype size() const { return qsizetype(m_cells.size()); }

    void add(int v) { m_cells.push_back(Cell{Cell::Integer, v, 0, {}}); }
    void add(qint64 v) { m_cells.push_back(Cell{Cell::Integer, v, 0, {}}); }
    void add(double v) { m_cells.push_back(Cell{Cell::Real, 0, v, {}}); }
    // A null text binds NULL, an empty one ''.
    void add(const QString &v) { m_cells.push_back(Cell{Cell::Text, 0, 0, v}); }

    struct Cell {
        enum Kind : unsigned char { Integer, Real, Text } kind;
        qint64 integer;
        double real;
        QString text;
    };
    const std::vector<Cell> &cells() const { return m_cells; }

private:
    std::vector<Cell> m_cells;
};

// A statement parsed once and run with Values, as Statement runs with a
// QVariantList: it shares the connection's parse of its text and holds no
// lock on the file between runs.
class ValueStatement {
public:
    ValueStatement() = default;
    // Parses `sql` now: an error in it fails here.
    ValueStatement(Database &db, const QString &sql);

    // The number of rows changed.
    int execute(const Values &values);
    // The first column of the first row as an integer; nothing without a row.
    std::optional<qint64> firstInteger(const Values &values);

private:
    QString m_connection;
    QString m_sql;
    std::weak_ptr<PreparedQuery> m_prepared;
};

} // namespace platform::db
