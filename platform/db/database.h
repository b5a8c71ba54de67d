#pragma once
// The database layer: SQLite files through Qt SQL. One connection per
// opening; recordsets hold their rows in memory, so no statement stays open
// on the file between calls. Values from outside reach SQL only as bound
// parameters; names of tables, columns and indexes are checked identifiers.
#include "platform/error.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QSqlDatabase;

namespace platform::db {

// Error numbers of the database engine that callers test for. A file that
// is not a database fails with ErrUnrecognizedFormat, a damaged one with
// platform::ErrDatabaseDamaged, a missing table with platform::ErrTableNotFound,
// a write on a full disk with platform::ErrDiskFull (fullText); their
// descriptions name the file.
enum DbErrorNumber : int {
    ErrDbEngine = 3146,         // the engine refused a statement
    ErrUnrecognizedFormat = 3343, // not a database file
    ErrNoCurrentRecord = 3021,
    ErrDbLocked = 3260,         // the file is locked by another user
    ErrDbReadOnly = 3027,       // the file or its folder may not be written
};

// True for the numbers of a file that is damaged or not a database.
bool isDamage(int errorNumber);
// "<file> başka bir kullanıcı tarafından kullanılıyor.": the description of
// ErrDbLocked.
QString lockedText(const QString &path);
// The file an ErrDbLocked failure names; empty for any other failure.
QString lockedFile(const Error &error);
// "<file> bozuk veya bir veritabanı değil."
QString damagedText(const QString &path);
// "<file> dosyasına yazılamıyor: ...": the description of ErrDbReadOnly.
QString readOnlyText(const QString &path);
// That the file could not be written for a full disk, and the room of its
// folder: the description of platform::ErrDiskFull from a statement.
QString fullText(const QString &path);

// How long a statement waits for a file that another connection holds
// busy before it fails with ErrDbLocked; connections take it when opened.
inline constexpr int kDefaultBusyTimeoutMs = 30000;
int busyTimeout();
void setBusyTimeout(int ms);

// Called with true when a statement starts waiting for another connection's
// lock and with false when that statement has finished, on the thread that
// runs it. Empty: nothing is called.
using BusyWaitHook = std::function<void(bool waiting)>;
void setBusyWaitHook(BusyWaitHook hook);
BusyWaitHook busyWaitHook();
// The file the statement of this thread waits for, while it waits (the hook
// may ask); the empty text otherwise.
QString busyWaitFile();

// True for a plain identifier (letters, digits, "_", not starting with a digit).
bool isIdentifier(const QString &name);
// The value as SQLite keeps it: dates as ISO text "yyyy-MM-dd", date-times
// as "yyyy-MM-dd hh:mm:ss", booleans as 0/1; everything else unchanged.
QVariant toStored(const QVariant &value);

class Database;
class Statement;
struct PreparedQuery;

// The row a query stands on while Database::forEachRow reads it, its columns
// by position; valid only during that call.
class Row {
public:
    int size() const;
    // The value as openSnapshot gives it.
    QVariant value(int column) const;
    // True when the column holds a text (not NULL, a number or bytes).
    bool isText(int column) const;
    // True when the column holds NULL.
    bool isNull(int column) const;
    // The column's text, a stored text made straight from the row; other
    // values as value(column).toString().
    QString text(int column) const;
    // The column's text when it holds a text; nothing for any other value.
    std::optional<QString> storedText(int column) const;

private:
    friend class Database;
    friend class SavedRow;
    explicit Row(const PreparedQuery &q) : m_q(q) {}
    const PreparedQuery &m_q;
};

// A row's values kept after the query has moved on, in one buffer: numbers
// as numbers, texts and bytes as SQLite stored them. Each accessor gives
// what Row's gave for the row it was made from.
class SavedRow {
public:
    SavedRow() = default;
    explicit SavedRow(const Row &row);

    int size() const;
    QVariant value(int column) const;
    bool isText(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    std::optional<QString> storedText(int column) const;

private:
    struct Cell {
        int type = 0; // SQLite's
        const char *data = nullptr;
        qint32 bytes = 0; // of a text or blob
    };
    // The column's cell; none out of range.
    std::optional<Cell> cell(int column) const;

    // The column count (16 bits), the 16-bit place of each column's cell
    // when they fit, then the cells: a type byte, then 8 bytes of a number,
    // or 4 bytes of length and the bytes of a text or blob; NULL has
    // nothing more.
    QByteArray m_data;
};

// Rows of a query or a table, read into memory. A snapshot is read-only;
// a table or dynaset recordset can add and edit rows of its one table.
class Recordset {
public:
    Recordset() = default;

    bool isOpen() const { return m_open; }
    void close() noexcept;

    bool eof() const { return !m_open || m_pos >= m_rows.size(); }
    bool bof() const { return !m_open || m_pos < 0 || m_rows.isEmpty(); }
    int recordCount() const { return m_rows.size(); }
    void moveFirst() { m_pos = 0; }
    void moveNext();
    void moveLast() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    int position() const { return m_pos; }

    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The value of a column of the current row (null for SQL NULL). An
    // unknown column fails with ErrItemNotFound; no current row with
    // ErrNoCurrentRecord. While a row is being added or edited, the pending
    // value.
    QVariant value(const QString &name) const;
    // The same by position in fieldNames(), from 0; for rows read in bulk.
    QVariant value(int column) const;
    QString text(const QString &name) const;     // null reads as ""
    double number(const QString &name) const;    // null or text reads as 0
    QDate date(const QString &name) const;       // ISO text; invalid when null

    // Updatable recordsets only (ErrInvalidCall otherwise).
    bool isUpdatable() const { return !m_table.isEmpty(); }
    void addNew();
    void edit();
    void setValue(const QString &name, const QVariant &value);
    // Writes the pending row; the current row is then the written one.
    void update();
    void cancelUpdate() { m_editMode = None; m_pending.clear(); }
    // Deletes the current row.
    void deleteRow();

    // Table recordsets: choose an index by name and seek an equal key.
    // The rows are then in index order. noMatch() tells the seek's outcome.
    void setIndex(const QString &indexName);
    QStringList indexColumns() const { return m_indexColumns; }
    bool seek(const QVariantList &key);
    bool noMatch() const { return m_noMatch; }

private:
    friend class Database;
    friend class Statement;
    // The rows of a query that has just run, read into a snapshot.
    static Recordset readAll(const QString &connection, PreparedQuery &q);
    int fieldIndex(const QString &name) const;
    int checkedField(const QString &name) const;
    void requireUpdatable() const;
    void reload(const QString &orderBy);
    const QVariantList &currentRow() const;
    // The position of the row with this row id, or -1.
    int rowIndex(qint64 rowId) const;

    enum EditMode { None, Adding, Editing };
    QString m_connection;
    QString m_table;
    QString m_where;
    QVariantList m_whereParams;
    QStringList m_columns;
    // Column of each name spelling looked up so far (-1: none); cleared with m_columns.
    mutable QHash<QString, int> m_fieldOf;
    QVector<QVariantList> m_rows;
    QVector<qint64> m_rowIds;
    // Position of each row id, made when first asked; cleared when rows go.
    mutable QHash<qint64, int> m_rowAt;
    QStringList m_indexColumns;
    QString m_seekSql; // made for m_seekKeys columns of the index
    qsizetype m_seekKeys = 0;
    int m_pos = 0;
    bool m_open = false;
    bool m_noMatch = false;
    EditMode m_editMode = None;
    QVariantList m_pending;
};

// One open database file. Closing never fails; the destructor closes.
class Database {
public:
    Database();
    // Opens an existing file shared for reading and writing; fails with
    // ErrFileNotFound when it is missing and ErrUnrecognizedFormat when it
    // is not a database. A zero-byte file opens as an empty database.
    // busyTimeoutMs below 0: busyTimeout(). The connection trusts nothing
    // in the file's schema (trusted_schema off) and loads no extension.
    explicit Database(const QString &path, int busyTimeoutMs = -1);
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isOpen() const { return !m_connection.isEmpty(); }
    QString path() const { return m_path; }
    void close() noexcept;

    // Runs a statement with bound parameters; the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // A read-only recordset of a query.
    Recordset openSnapshot(const QString &sql, const QVariantList &params = {});
    // Runs a query and hands each row to `row` as it is read; no rows are
    // kept.
    void forEachRow(const QString &sql, const QVariantList &params, const std::function<void(const Row &row)> &row);
    // An updatable recordset of the rows of `table` that match `where`
    // (an SQL condition with "?" placeholders, or empty for every row).
    Recordset openDynaset(const QString &table, const QString &where = QString(),
                          const QVariantList &params = {});
    // The whole table, updatable, ready for setIndex/seek.
    Recordset openTable(const QString &table) { return openDynaset(table); }
    // The first column of the first row, or a null value.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Look-ups: the existing spelling of a table or column; a missing one
    // fails with ErrItemNotFound.
    QStringList tableNames();
    bool hasTable(const QString &table);
    QString table(const QString &table);
    QStringList columnNames(const QString &table);
    QString column(const QString &table, const QString &column);

    // Transactions: immediate takes the write lock at once, so a reader
    // that goes on to write cannot be overtaken by another copy.
    void begin(bool immediate = true);
    void commit();
    void rollback() noexcept;
    // True while a transaction is open on this connection (begun here or by
    // a statement of the caller's).
    bool inTransaction() const;

    QString connectionName() const { return m_connection; }

    // A check of the file asked before it is written on this connection:
    // once per transaction, before its first write. An immediate transaction
    // is checked as soon as it holds the write lock, a deferred one before
    // its first write; a write outside a transaction runs in an immediate
    // transaction of its own, checked under its lock (one that returns rows,
    // or VACUUM, is checked just before it runs). A check that throws
    // leaves nothing written: the transaction it was asked for is rolled
    // back and its error thrown on. The check's own statements are never
    // checked; it follows the connection when the Database moves. Empty:
    // no check. A read that fails as a picture of the schema another
    // connection has changed since fails (the change's stamp given back, so
    // that SQLite plans by the old picture: a dropped index's pages read as
    // damage) runs again on the schema read anew; when that fails too, the
    // check is asked, and throws its refusal where the schema is why.
    using WriteCheck = std::function<void(Database &db)>;
    void setWriteCheck(WriteCheck check);

    struct BusyState;

private:
    friend class Recordset;
    friend class SchemaCheck;
    QString m_connection;
    QString m_path;
    std::unique_ptr<BusyState> m_busy;
};

// A statement parsed once and run many times with values bound in order to
// its "?" placeholders, on one open database; between runs it holds no lock
// on the file. The database keeps its statements parsed per connection, by
// SQL text: statements of one text share the parse, and execute, openSnapshot
// and scalar of that text use it too. Running a statement after its database
// has closed fails with ErrObjectRequired.
class Statement {
public:
    Statement() = default;
    // Parses `sql` now: an error in it fails here, not at the first run.
    Statement(Database &db, const QString &sql);

    QString sql() const { return m_sql; }
    // The number of rows changed.
    int execute(const QVariantList &params = {});
    // The first column of the first row, or a null value.
    QVariant scalar(const QVariantList &params = {});
    // The rows, as a read-only recordset.
    Recordset snapshot(const QVariantList &params = {});
    // The row id of the last row inserted by this connection, as of the last
    // execute; 0 before any.
    qint64 lastInsertId() const { return m_lastInsertId; }

private:
    QString m_connection;
    QString m_sql;
    std::weak_ptr<PreparedQuery> m_prepared;
    qint64 m_lastInsertId = 0;
};

// Commits only when told; otherwise rolls back when it goes out of scope.
class Transaction {
public:
    explicit Transaction(Database &db, bool immediate = true) : m_db(db) { m_db.begin(immediate); }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// A write check (Database::setWriteCheck) that compares the file's schema
// itself, every row of sqlite_master, with the schema it last passed, and
// asks `compare` (which throws to refuse) whenever the two differ, its
// first time included; a refused schema is compared again at every write.
// The schema is read only when another connection has committed since the
// last check or the schema's stamp moved, so a change another program made
// is seen even when it gave the stamp its old value back. When another
// connection has committed since this one last read its schema, this one
// reads its picture of the schema anew from the file, so that it writes by
// the schema just compared, never by one it kept from before. Called
// outside a transaction (a check at opening), it reads in a read
// transaction of its own. It serves one connection: its copies share what
// was last passed.
class SchemaCheck {
public:
    explicit SchemaCheck(std::function<void(Database &db)> compare);
    void operator()(Database &db);

private:
    struct Passed;
    std::function<void(Database &db)> m_compare;
    std::shared_ptr<Passed> m_passed;
};

// Refuses a file that cannot be one of the program's databases: one without
// a single table (a zero-byte file included) fails with
// ErrUnrecognizedFormat; with `quickCheck`, one whose pages fail SQLite's
// quick check fails with platform::ErrDatabaseDamaged.
void checkIntact(Database &db, bool quickCheck);

// Writes a copy of `source` under a temporary name beside `target`, syncs
// it, and renames it over `target` only when it is whole; the folder is
// synced after. A failure leaves `target` as it was; a disk without room
// for the copy fails with platform::ErrDiskFull.
void copyDurably(const QString &source, const QString &target);

// Compacts the file in place after copying it to `backupPath`. It takes the
// file's exclusive lock, waiting at most `lockWaitMs`, and checks the file
// with `check` (empty: checkIntact with the quick check) before anything is
// written: a file the check refuses fails with the check's error and neither
// it nor the old copy is touched. The copy gets no more permissions than the
// file has. The copy is written under a temporary name beside `backupPath`,
// synced, and renamed over the old copy only when whole. When another
// connection holds the file busy it fails with ErrPathFileAccess. Any
// failure leaves the original file as it was; `step`, when given, tells
// the step it reached. The compaction itself needs room beside the file
// for its journal (about the file's size), none in the temporary folder;
// a full disk fails with platform::ErrDiskFull at either writing step.
enum class CompactStep { Check, Copy, Compact };
void compact(const QString &path, const QString &backupPath, int lockWaitMs = 1000,
             const std::function<void(Database &)> &check = {}, CompactStep *step = nullptr);

} // namespace platform::db
