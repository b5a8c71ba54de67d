/*
 * Lets tests use real SQLite files in place of the sibling programs' database files. For as long
 * as it lives, SqliteSiblings installs a sibling opener that wraps each opened path in a
 * SqliteSiblingFile, and its destructor removes the opener, so it must outlive every read.
 * SqliteSiblingFile lists tables and reads all rows of a table in rowid order, pairing each value
 * with its column name. table() creates such files for tests to read.
 */
#pragma once
// Stand-ins for the sibling programs' database files: SQLite files with
// their tables and columns, read through the program's sibling opener
// while a SqliteSiblings lives.
#include "platform/db/database.h"
#include "platform/db/sibling_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>

namespace testing {

class SqliteSiblingFile : public platform::db::SiblingFile {
public:
    explicit SqliteSiblingFile(const QString &path) : m_db(path) {}
    QString path() const override { return m_db.path(); }
    QStringList tableNames() override { return m_db.tableNames(); }
    QVector<platform::db::SiblingRow> rows(const QString &table) override
    {
        // The name is checked as an identifier and as an existing table before it goes into SQL,
        // and either failure throws ErrTableNotFound.
        if (!platform::db::isIdentifier(table) || !m_db.hasTable(table))
            throw platform::Error(platform::ErrTableNotFound, "no table " + table);
        // Ordering by rowid returns rows in the order they were inserted.
        platform::db::Recordset rs = m_db.openSnapshot("SELECT * FROM " + m_db.table(table) + " ORDER BY rowid");
        QVector<platform::db::SiblingRow> out;
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList values;
            for (const QString &c : rs.fieldNames())
                values << rs.value(c);
            out << platform::db::SiblingRow(rs.fieldNames(), values);
        }
        return out;
    }

private:
    platform::db::Database m_db;
};

struct SqliteSiblings {
    SqliteSiblings()
    {
        platform::db::setSiblingOpener(
            [](const QString &path) { return std::make_unique<SqliteSiblingFile>(path); });
    }
    ~SqliteSiblings() { platform::db::setSiblingOpener({}); }

    // Makes (or adds to) the file with one table of text columns and its rows.
    static void table(const QString &path, const QString &name, const QStringList &columns,
                      const QList<QVariantList> &rows)
    {
        QDir().mkpath(QFileInfo(path).path());
        // When the file is missing, an empty file is made first so the database opens a file that
        // exists.
        if (!QFileInfo::exists(path)) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        platform::db::Database db(path);
        // A later call with another name adds a second table to the same file.
        db.execute("CREATE TABLE " + name + " (" + columns.join(", ") + ")");
        QStringList marks;
        // There is one placeholder per column, so each row must hold exactly columns.size()
        // values.
        for (int i = 0; i < columns.size(); ++i)
            marks << "?";
        for (const QVariantList &row : rows)
            db.execute("INSERT INTO " + name + " VALUES (" + marks.join(",") + ")", row);
    }
};

} // namespace testing
