#pragma once
// Read-only access to the database files of the sibling programs. Their
// tables are small: a reader hands out a table's rows whole, and callers
// filter and order them in C++. One opener hands out the readers; tests
// put an opener of their own files in its place.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace platform::db {

// One row of a table: column names as the file spells them and their
// values (numbers, QDate/QDateTime for dates, text; null for an empty cell).
class SiblingRow {
public:
    SiblingRow() = default;
    SiblingRow(QStringList columns, QVariantList values) : m_columns(std::move(columns)), m_values(std::move(values)) {}

    QStringList columns() const { return m_columns; }
    bool has(const QString &column) const { return index(column) >= 0; }
    // The value of a column found without regard to letter case; null for
    // a column the row lacks.
    QVariant value(const QString &column) const;
    // The value as text, the empty text for null.
    QString text(const QString &column) const;

private:
    int index(const QString &column) const;
    QStringList m_columns;
    QVariantList m_values;
};

class SiblingFile {
public:
    virtual ~SiblingFile() = default;
    virtual QString path() const = 0;
    virtual QStringList tableNames() = 0;
    // Every row of the table, in the order stored; a missing table fails
    // with ErrTableNotFound.
    virtual QVector<SiblingRow> rows(const QString &table) = 0;
};

// The rows ordered by a column as the Jet engine orders it: numbers by
// value, text by its characters; rows with equal keys keep their order.
QVector<SiblingRow> orderedBy(QVector<SiblingRow> rows, const QString &column);

using SiblingOpener = std::function<std::unique_ptr<SiblingFile>(const QString &path)>;

// Opens a sibling file through the installed opener (the Jet reader unless
// a test installed another). Fails with ErrFileNotFound when it is missing.
std::unique_ptr<SiblingFile> openSiblingFile(const QString &path);
// An empty opener puts the Jet reader back.
void setSiblingOpener(SiblingOpener opener);

} // namespace platform::db
