#include "database.h"

#include "connection_hardening.h"
#include "collation.h"
#include "values.h"
#include "platform/fs/files.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform::db {

namespace fs = platform::fs;

// The write check of a connection, shared by its statements, and what
// the connection knows of its picture of the schema.
struct WriteGuard {
    Database::WriteCheck check;
    Database *owner = nullptr;
    bool checked = false;  // in the transaction now open
    bool checking = false; // the check's own statements run
    bool renewing = false; // the statements that read the schema anew run
    // PRAGMA data_version when the connection last read the schema (at its
    // opening, or anew): what it keeps of the schema is the file's as long
    // as no other connection has committed since.
    qint64 schemaReadAt = 0;
};

struct Database::BusyState {
    int timeoutMs = 0;
    QElapsedTimer waited;
    QString path;
    sqlite3 *handle = nullptr; // the connection's, while it is open
    std::shared_ptr<WriteGuard> guard = std::make_shared<WriteGuard>();
};

namespace {

const QString kRowId = QStringLiteral("__rowid");

std::atomic<int> g_busyTimeoutMs{kDefaultBusyTimeoutMs};

QMutex g_hookLock;
BusyWaitHook g_hook;

// A copy, so that a hook replaced meanwhile is never called half-replaced.
BusyWaitHook currentHook()
{
    const QMutexLocker lock(&g_hookLock);
    return g_hook;
}

// Set while a statement of this thread waits, so that its end is told once,
// with the file it waits for.
thread_local bool t_waiting = false;
thread_local QString t_waitingFile;

// Tells the hook that the waiting statement has finished, however it ended.
struct WaitEnd {
    ~WaitEnd()
    {
        if (!t_waiting)
            return;
        t_waiting = false;
        if (const BusyWaitHook hook = currentHook())
            hook(false);
        t_waitingFile.clear();
    }
};

// SQLite's own busy handler, but with the wait made known.
int onBusy(void *state, int count)
{
    auto *busy = static_cast<Database::BusyState *>(state);
    if (count == 0) {
        busy->waited.start();
        if (!t_waiting) {
            t_waiting = true;
            t_waitingFile = busy->path;
            if (const BusyWaitHook hook = currentHook())
                hook(true);
        }
    }
    const qint64 left = busy->timeoutMs - busy->waited.elapsed();
    if (left <= 0)
        return 0;
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int delay = count < int(std::size(kDelays)) ? kDelays[count] : 100;
    sqlite3_sleep(int(std::min<qint64>(delay, left)));
    return 1;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

QString quoted(const QString &name)
{
    if (!isIdentifier(name))
        throw Error(ErrInvalidCall, QStringLiteral("Invalid name: ") + name);
    return '"' + name + '"';
}

QString pathOf(const QString &connection)
{
    return QSqlDatabase::database(connection, false).databaseName();
}

// `code` is SQLite's result code of the failure (extended codes carry the
// primary one in their low byte), `text` its message.
[[noreturn]] void failCode(int code, const QString &text, const QString &connection)
{
    code &= 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw Error(ErrDbLocked, lockedText(pathOf(connection)));
    if (code == SQLITE_NOTADB || text.contains(QLatin1String("not a database")))
        throw Error(ErrUnrecognizedFormat, damagedText(pathOf(connection)));
    if (code == SQLITE_CORRUPT)
        throw Error(ErrDatabaseDamaged, damagedText(pathOf(connection)));
    if (code == SQLITE_READONLY)
        throw Error(ErrDbReadOnly, readOnlyText(pathOf(connection)));
    if (code == SQLITE_FULL)
        throw Error(ErrDiskFull, fullText(pathOf(connection)));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (\\S+)"));
    const QRegularExpressionMatch missing = noTable.match(text);
    if (missing.hasMatch())
        throw Error(ErrTableNotFound, damagedText(pathOf(connection)) + QStringLiteral("\r\nTablo bulunamadı: ")
                                          + missing.captured(1));
    throw Error(ErrDbEngine, text);
}

QSqlDatabase connectionOf(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (name.isEmpty() || !db.isValid() || !db.isOpen())
        throw Error(ErrObjectRequired, QStringLiteral("The database is not open"));
    return db;
}

// Statements parsed once per connection and run again with new values,
// keyed by their SQL text. A connection's statements go before it closes.
constexpr int kCachedStatements = 100;

struct StatementCache {
    QHash<QString, std::shared_ptr<PreparedQuery>> bySql;
    std::shared_ptr<WriteGuard> guard;
};

QMutex g_cacheLock;
QHash<QString, std::shared_ptr<StatementCache>> g_caches; // by connection name
std::atomic<quint64> g_uses{0};

std::shared_ptr<StatementCache> cacheOf(const QString &connection)
{
    const QMutexLocker lock(&g_cacheLock);
    return g_caches.value(connection);
}

} // namespace

// A statement of SQLite's own, parsed once. Values are bound and rows read
// here, straight from SQLite: Qt's query layer names every bound value and
// copies every row, which a bulk run pays for per value.
struct PreparedQuery {
    explicit PreparedQuery(QString c) : connection(std::move(c)) {}
    ~PreparedQuery() { sqlite3_finalize(stmt); }
    PreparedQuery(const PreparedQuery &) = delete;
    PreparedQuery &operator=(const PreparedQuery &) = delete;

    QString connection;
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    std::shared_ptr<WriteGuard> guard; // the connection's
    QVarLengthArray<QByteArray, 8> texts; // the bound texts, alive while bound
    QByteArray utf8;                      // bound Values' texts, one after another
    qsizetype bound = -1; // values bound by the last run
    quint64 lastUse = 0;
    bool inUse = false;
    int step = SQLITE_DONE; // the outcome of the last step
    bool firstRead = false; // the first step's row is not yet handed out

    void bind(const QVariantList &params);
    void bind(const Values &values);
    void exec();
    // One step; false when it failed, its code in `step`.
    bool stepped();
    // The failure of a step (`code`, SQLite's `text` of it) as the layer's
    // error; `renewed`: the connection read its schema anew after it.
    [[noreturn]] void fail(int code, const QString &text, bool renewed);
    bool next();
    QVariant value(int column) const;
    int columnCount() const { return stmt ? sqlite3_column_count(stmt) : 0; }
    QString columnName(int column) const;
    // The names of the result's columns, made once while SQLite's names stay
    // the same (a change of schema may prepare the statement anew).
    QStringList columnNames();

private:
    QStringList m_names;
    QList<QByteArray> m_rawNames;
};

namespace {

// Defined with the runners of statements below.
bool renewStaleSchema(PreparedQuery &p, int code);
void askWhyReadFailed(PreparedQuery &p);

// A failure of SQLite's, told as the layer's error.
[[noreturn]] void failWith(sqlite3 *db, int code, const QString &connection)
{
    failCode(code, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), connection);
}

// True for the values Qt's SQLite driver binds as NULL.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

// Binds each value in order, by the types Qt's SQLite driver binds them.
void PreparedQuery::bind(const QVariantList &params)
{
    texts.clear();
    const int count = stmt ? sqlite3_bind_parameter_count(stmt) : 0;
    if (count != params.size())
        throw Error(ErrDbEngine, QStringLiteral("Parameter count mismatch"));
    const auto bindText = [&](int at, QByteArray utf8) {
        texts.append(std::move(utf8));
        return sqlite3_bind_text(stmt, at, texts.last().constData(), int(texts.last().size()), SQLITE_STATIC);
    };
    for (int i = 0; i < count; ++i) {
        // Dates, date-times and booleans as SQLite keeps them; others as they are.
        const QVariant &given = params.at(i);
        const int kind = given.typeId();
        const bool convert = kind == QMetaType::QDate || kind == QMetaType::QDateTime || kind == QMetaType::Bool;
        const QVariant stored = convert ? toStored(given) : QVariant();
        const QVariant &v = convert ? stored : given;
        const int at = i + 1;
        int res = SQLITE_OK;
        if (isNullValue(v)) {
            res = sqlite3_bind_null(stmt, at);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray *bytes = static_cast<const QByteArray *>(v.constData());
                res = sqlite3_bind_blob(stmt, at, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                res = sqlite3_bind_int(stmt, at, v.toInt());
                break;
            case QMetaType::Double:
                res = sqlite3_bind_double(stmt, at, v.toDouble());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                res = sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::QDateTime:
                res = bindText(at, v.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
                break;
            case QMetaType::QTime:
                res = bindText(at, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8());
                break;
            case QMetaType::QString:
                res = bindText(at, static_cast<const QString *>(v.constData())->toUtf8());
                break;
            default:
                res = bindText(at, v.toString().toUtf8());
                break;
            }
        }
        if (res != SQLITE_OK)
            failWith(db, res, connection);
    }
    bound = params.size();
}

namespace {

// The text in UTF-8 at `out` as QString::toUtf8 gives it (a surrogate
// without its pair as '?'); past its end.
char *appendUtf8(char *out, const QString &text)
{
    const auto *c = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = c + text.size();
    while (c < end) {
        const char32_t u = *c++;
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c < end && QChar::isLowSurrogate(*c)) {
            const char32_t v = QChar::surrogateToUcs4(char16_t(u), *c++);
            *out++ = char(0xF0 | (v >> 18));
            *out++ = char(0x80 | ((v >> 12) & 0x3F));
            *out++ = char(0x80 | ((v >> 6) & 0x3F));
            *out++ = char(0x80 | (v & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            *out++ = '?';
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

// Binds each value in order, as bind() binds the same values in a list.
void PreparedQuery::bind(const Values &values)
{
    texts.clear();
    const int count = stmt ? sqlite3_bind_parameter_count(stmt) : 0;
    if (count != values.size())
        throw Error(ErrDbEngine, QStringLiteral("Parameter count mismatch"));
    // The texts in UTF-8 in one buffer, its room kept from run to run: made
    // large enough first, so that no bound text moves.
    qsizetype room = 0;
    for (const Values::Cell &v : values.cells())
        if (v.kind == Values::Cell::Text && !v.text.isNull())
            room += 3 * v.text.size();
    utf8.resize(room);
    char *out = utf8.data();
    int at = 0;
    for (const Values::Cell &v : values.cells()) {
        ++at;
        int res = SQLITE_OK;
        switch (v.kind) {
        case Values::Cell::Integer:
            res = sqlite3_bind_int64(stmt, at, v.integer);
            break;
        case Values::Cell::Real:
            res = sqlite3_bind_double(stmt, at, v.real);
            break;
        case Values::Cell::Text:
            if (v.text.isNull()) {
                res = sqlite3_bind_null(stmt, at);
            } else {
                char *const start = out;
                out = appendUtf8(out, v.text);
                res = sqlite3_bind_text(stmt, at, start, int(out - start), SQLITE_STATIC);
            }
            break;
        }
        if (res != SQLITE_OK)
            failWith(db, res, connection);
    }
    bound = values.size();
}

bool PreparedQuery::stepped()
{
    step = sqlite3_step(stmt);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

// Runs the statement to its first row (or to its end). A read that fails
// on the connection's picture of the schema, which another connection has
// changed since (its stamp given back, so that SQLite goes on with the
// picture), runs again on the schema read anew.
void PreparedQuery::exec()
{
    firstRead = false;
    if (!stmt) { // nothing but blanks or comments
        step = SQLITE_DONE;
        return;
    }
    if (!stepped()) {
        int code = step;
        QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
        const bool renewed = sqlite3_stmt_readonly(stmt) && renewStaleSchema(*this, code);
        if (renewed && !stepped()) {
            code = step;
            text = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_reset(stmt);
        }
        if (!renewed || (step != SQLITE_ROW && step != SQLITE_DONE))
            fail(code, text, renewed);
    }
    firstRead = step == SQLITE_ROW;
}

void PreparedQuery::fail(int code, const QString &text, bool renewed)
{
    step = SQLITE_DONE;
    firstRead = false;
    // What the schema read anew gives: the connection's check says what
    // changed in it, when that is why.
    if (renewed)
        askWhyReadFailed(*this);
    failCode(code, text, connection);
}

bool PreparedQuery::next()
{
    if (firstRead) {
        firstRead = false;
        return true;
    }
    if (step != SQLITE_ROW)
        return false;
    if (stepped())
        return step == SQLITE_ROW;
    const int code = step;
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_reset(stmt);
    fail(code, text, sqlite3_stmt_readonly(stmt) && renewStaleSchema(*this, code));
}

// A column of the current row as Qt's SQLite driver gives it: integers as
// qint64, reals as double, NULL as a null text.
QVariant PreparedQuery::value(int column) const
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        if (size == 0)
            return QVariant(QStringLiteral(""));
        return QVariant(QString::fromUtf8(data, size));
    }
    }
}

QString PreparedQuery::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt, column)).remove(u'"');
}

QStringList PreparedQuery::columnNames()
{
    const int count = columnCount();
    bool same = count == m_rawNames.size();
    for (int i = 0; same && i < count; ++i)
        same = qstrcmp(m_rawNames.at(i), sqlite3_column_name(stmt, i)) == 0;
    if (!same) {
        m_names.clear();
        m_rawNames.clear();
        for (int i = 0; i < count; ++i) {
            m_rawNames << QByteArray(sqlite3_column_name(stmt, i));
            m_names << columnName(i);
        }
    }
    return m_names;
}

namespace {

// A statement taken for one run: the caller reads its rows, then it is
// reset, so that it holds no lock on the file, and given back.
class Lease {
public:
    explicit Lease(std::shared_ptr<PreparedQuery> p) : m_p(std::move(p)) { m_p->inUse = true; }
    Lease(Lease &&other) noexcept = default;
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Lease &operator=(Lease &&) = delete;
    ~Lease()
    {
        if (!m_p)
            return;
        if (m_p->stmt)
            sqlite3_reset(m_p->stmt);
        m_p->step = SQLITE_DONE;
        m_p->firstRead = false;
        m_p->inUse = false;
    }
    PreparedQuery *operator->() const { return m_p.get(); }
    PreparedQuery &operator*() const { return *m_p; }
    // Rows changed by the run, and the row id of the connection's last insert.
    int numRowsAffected() const { return sqlite3_changes(m_p->db); }
    qint64 lastInsertId() const { return sqlite3_last_insert_rowid(m_p->db); }

private:
    std::shared_ptr<PreparedQuery> m_p;
};

// True when the result columns of `sql` follow its tables ("*"). Such a
// statement is parsed for each run: the driver keeps the column count of
// the parse, and a table given new columns since would overrun it.
bool columnsMayChange(const QString &sql)
{
    return QString(sql).remove(QLatin1String("(*)")).contains(u'*');
}

// A column name as the schema spells it, quoted for SQL.
QString quotedColumn(const QString &name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

// Makes room for one more statement: the one used longest ago goes.
void evictOne(StatementCache &cache)
{
    auto oldest = cache.bySql.end();
    for (auto it = cache.bySql.begin(); it != cache.bySql.end(); ++it)
        if (!(*it)->inUse && (oldest == cache.bySql.end() || (*it)->lastUse < (*oldest)->lastUse))
            oldest = it;
    if (oldest != cache.bySql.end())
        cache.bySql.erase(oldest);
}

// The connection's parsed statement for `sql`, parsed now when it has none;
// `values` below 0: for any number of values.
// A statement still in use (a run inside a run) or one bound with another
// number of values is parsed afresh, outside the cache, so that no value
// of an earlier run is ever used; so is one whose columns may change.
std::shared_ptr<PreparedQuery> preparedFor(const QString &connection, const QString &sql, qsizetype values)
{
    const std::shared_ptr<StatementCache> cache = cacheOf(connection);
    if (!cache)
        throw Error(ErrObjectRequired, QStringLiteral("The database is not open"));
    const auto found = cache->bySql.constFind(sql);
    const bool cached = found != cache->bySql.constEnd();
    if (cached && !(*found)->inUse && (values < 0 || (*found)->bound < 0 || (*found)->bound == values)) {
        (*found)->lastUse = ++g_uses;
        return *found;
    }
    auto p = std::make_shared<PreparedQuery>(connection);
    p->guard = cache->guard;
    p->db = handleOf(connectionOf(connection));
    if (!p->db)
        throw Error(ErrObjectRequired, QStringLiteral("The database is not open"));
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    int res = SQLITE_OK;
    {
        // Parsing reads the schema, and so may wait for another copy too.
        const WaitEnd waitEnd;
        res = sqlite3_prepare_v2(p->db, text.constData(), int(text.size()) + 1, &p->stmt, &tail);
    }
    if (res != SQLITE_OK)
        failWith(p->db, res, connection);
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        throw Error(ErrDbEngine, QStringLiteral("Unable to execute multiple statements at a time"));
    p->lastUse = ++g_uses;
    if (!cached && !columnsMayChange(sql)) {
        if (cache->bySql.size() >= kCachedStatements)
            evictOne(*cache);
        cache->bySql.insert(sql, p);
    }
    return p;
}

// Runs a parsed statement with `params` bound in order; the query is
// positioned before its first row.
template <class Params>
Lease runUnchecked(std::shared_ptr<PreparedQuery> p, const Params &params)
{
    const WaitEnd waitEnd;
    Lease lease(p);
    p->bind(params);
    p->exec();
    return lease;
}

// A statement of the layer's own on the connection of `p`, never checked.
void runOwn(const PreparedQuery &p, const QString &sql)
{
    runUnchecked(preparedFor(p.connection, sql, 0), QVariantList());
}

void rollbackQuietly(const PreparedQuery &p) noexcept
{
    try {
        if (!sqlite3_get_autocommit(p.db))
            runOwn(p, QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

// The statement's first word, in capitals.
QByteArray firstWord(sqlite3_stmt *stmt)
{
    const QByteArray sql = QByteArray(sqlite3_sql(stmt)).trimmed();
    qsizetype end = 0;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql.at(end))))
        ++end;
    return sql.left(end).toUpper();
}

// A failure SQLite gives a statement planned on a picture of the schema
// the file no longer holds: pages of a dropped index or table read as
// damage, a name the schema no longer has.
bool mayBeOfAnOldSchema(int code)
{
    code &= 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_SCHEMA || code == SQLITE_ERROR;
}

// Reads the connection's schema anew when another connection has
// committed since it was last read; true when it did. The check's own
// statements read it themselves.
bool renewStaleSchema(PreparedQuery &p, int code)
{
    if (!mayBeOfAnOldSchema(code) || !p.guard || p.guard->checking || p.guard->renewing)
        return false;
    WriteGuard &g = *p.guard;
    g.renewing = true;
    try {
        const qint64 now = runUnchecked(preparedFor(p.connection, QStringLiteral("PRAGMA data_version"), 0),
                                        QVariantList())
                               ->value(0)
                               .toLongLong();
        if (now != g.schemaReadAt) {
            runOwn(p, QStringLiteral("PRAGMA writable_schema = RESET"));
            g.schemaReadAt = now;
            g.renewing = false;
            return true;
        }
    } catch (const Error &) {
    }
    g.renewing = false;
    return false;
}

void askCheck(WriteGuard &g)
{
    g.checking = true;
    try {
        g.check(*g.owner);
    } catch (...) {
        g.checking = false;
        throw;
    }
    g.checking = false;
    g.checked = true;
}

// A read that failed on the schema read anew: the connection's check,
// which compares that schema, throws its refusal when it refuses it.
void askWhyReadFailed(PreparedQuery &p)
{
    if (WriteGuard *g = p.guard.get(); g && g->check && !g->checking && g->owner)
        askCheck(*g);
}

// The check, the transaction it was asked for given up when it refuses.
void askCheckOrRollBack(WriteGuard &g, const PreparedQuery &p)
{
    try {
        askCheck(g);
    } catch (...) {
        rollbackQuietly(p);
        throw;
    }
}

// A statement that writes, on a connection with a write check not yet
// asked in this transaction. A failure of the statement itself inside the
// caller's transaction undoes that statement alone, as without a check.
template <class Params>
Lease runChecked(std::shared_ptr<PreparedQuery> p, const Params &params)
{
    WriteGuard &g = *p->guard;
    if (!sqlite3_get_autocommit(p->db)) {
        // Inside a transaction: its locks keep the file as the check saw it.
        askCheckOrRollBack(g, *p);
        return runUnchecked(std::move(p), params);
    }
    const QByteArray word = firstWord(p->stmt);
    if (word == "BEGIN") {
        Lease lease = runUnchecked(p, params);
        askCheckOrRollBack(g, *p);
        return lease;
    }
    if (word == "VACUUM" || sqlite3_column_count(p->stmt) > 0) {
        askCheck(g);
        return runUnchecked(std::move(p), params);
    }
    // A write on its own: in a transaction of its own, checked under its lock.
    runOwn(*p, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        askCheck(g);
        Lease lease = runUnchecked(p, params);
        runOwn(*p, QStringLiteral("COMMIT"));
        return lease;
    } catch (...) {
        rollbackQuietly(*p);
        throw;
    }
}

template <class Params>
Lease runPrepared(std::shared_ptr<PreparedQuery> p, const Params &params)
{
    if (WriteGuard *g = p->guard.get(); g && g->check && !g->checking && p->stmt) {
        // A new transaction is a new round, however the last one ended.
        if (sqlite3_get_autocommit(p->db))
            g->checked = false;
        if (!g->checked && !sqlite3_stmt_readonly(p->stmt))
            return runChecked(std::move(p), params);
    }
    return runUnchecked(std::move(p), params);
}

// Runs a statement of a Statement, parsing it again when its parse has
// gone (dropped from the cache, or the database closed: that fails).
template <class Params>
Lease runHeld(const QString &connection, const QString &sql, std::weak_ptr<PreparedQuery> &held, const Params &params)
{
    std::shared_ptr<PreparedQuery> p = held.lock();
    if (!p || p->inUse || (p->bound >= 0 && p->bound != params.size())) {
        p = preparedFor(connection, sql, params.size());
        held = p;
    }
    return runPrepared(std::move(p), params);
}

// Runs a statement through the connection's cache.
Lease run(const QString &connection, const QString &sql, const QVariantList &params)
{
    return runPrepared(preparedFor(connection, sql, params.size()), params);
}

QStringList firstColumn(const QString &connection, const QString &sql, const QVariantList &params)
{
    const Lease q = run(connection, sql, params);
    QStringList out;
    while (q->next())
        out << q->value(0).toString();
    return out;
}

} // namespace

// Writes a copy of `source` under a temporary name beside `target`, syncs
// it, and renames it over `target` only when it is whole.
void copyDurably(const QString &source, const QString &target)
{
    const int readable = ::access(QFile::encodeName(source).constData(), R_OK) == 0 ? 0 : errno;
    if (readable != 0 || !QFileInfo(source).isFile()) {
        const QString where = QDir::toNativeSeparators(source);
        QString reason;
        if (readable == EACCES || readable == EPERM)
            reason = where + QStringLiteral(" okunamıyor; okuma izni yok.");
        else if (readable == 0)
            reason = where + QStringLiteral(" bir dosya değil.");
        else
            reason = fs::failureReason(readable, source);
        throw Error(ErrPathFileAccess, QStringLiteral("Dosya kopyalanamadı: ") + where + QLatin1Char('\n') + reason);
    }
    // Written whole by the file layer's writer: a temporary that takes the
    // name only when synced, found by the next start when a kill cuts it.
    // A full disk is said as such, its room measured once the temporary is gone.
    bool full = false;
    if (QString reason; !fs::copyWhole(source, target, &reason, &full))
        throw Error(full ? ErrDiskFull : ErrPermissionDenied,
                    QStringLiteral("Veritabanının kopyası yazılamadı: ") + target + QLatin1Char('\n') + reason);
}

bool hardenConnection(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    // What a file's schema holds runs no function with side effects, and no
    // statement loads code.
    return sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK
           && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr) == SQLITE_OK;
}

bool isDamage(int errorNumber)
{
    return errorNumber == ErrUnrecognizedFormat || errorNumber == ErrDatabaseDamaged;
}

QString damagedText(const QString &path) { return path + QStringLiteral(" bozuk veya bir veritabanı değil."); }

QString readOnlyText(const QString &path)
{
    return path + QStringLiteral(" dosyasına yazılamıyor: dosya ya da bulunduğu klasör salt okunur (yazma izni yok).");
}

QString fullText(const QString &path)
{
    return path + QStringLiteral(" dosyasına yazılamadı.\n") + fs::diskFullText(QFileInfo(path).absolutePath(), -1);
}

namespace {
const QString kLockedTail = QStringLiteral(" başka bir kullanıcı tarafından kullanılıyor.");
}

QString lockedText(const QString &path) { return path + kLockedTail; }

QString lockedFile(const Error &error)
{
    if (error.number() != ErrDbLocked || !error.description().endsWith(kLockedTail))
        return QString();
    return error.description().chopped(kLockedTail.size());
}

int busyTimeout() { return g_busyTimeoutMs.load(); }

void setBusyTimeout(int ms) { g_busyTimeoutMs.store(std::max(0, ms)); }

void setBusyWaitHook(BusyWaitHook hook)
{
    const QMutexLocker lock(&g_hookLock);
    g_hook = std::move(hook);
}

BusyWaitHook busyWaitHook() { return currentHook(); }

QString busyWaitFile() { return t_waiting ? t_waitingFile : QString(); }

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QVariant toStored(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                           : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// ---------------------------------------------------------------- Recordset

void Recordset::close() noexcept
{
    m_open = false;
    m_rows.clear();
    m_rowIds.clear();
    m_rowAt.clear();
    m_columns.clear();
    m_fieldOf.clear();
    m_pending.clear();
    m_editMode = None;
    m_pos = 0;
}

void Recordset::moveNext()
{
    if (m_pos < m_rows.size())
        ++m_pos;
}

int Recordset::fieldIndex(const QString &name) const
{
    // A bulk run reads the same names for every row: each spelling is matched
    // against the columns once.
    if (const auto it = m_fieldOf.constFind(name); it != m_fieldOf.cend())
        return *it;
    int found = -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    m_fieldOf.insert(name, found);
    return found;
}

int Recordset::checkedField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + name);
    return i;
}

int Recordset::rowIndex(qint64 rowId) const
{
    // A bulk run seeks each of its rows once: a linear search would make it
    // quadratic in the rows of the table.
    if (m_rowAt.isEmpty() && !m_rowIds.isEmpty()) {
        m_rowAt.reserve(m_rowIds.size());
        for (int i = 0; i < m_rowIds.size(); ++i)
            m_rowAt.insert(m_rowIds.at(i), i);
    }
    return m_rowAt.value(rowId, -1);
}

const QVariantList &Recordset::currentRow() const
{
    if (eof() || m_pos < 0)
        throw Error(ErrNoCurrentRecord, QStringLiteral("No current record."));
    return m_rows.at(m_pos);
}

QVariant Recordset::value(const QString &name) const { return value(checkedField(name)); }

QVariant Recordset::value(int i) const
{
    if (i < 0 || i >= m_columns.size())
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + QString::number(i));
    if (m_editMode != None) {
        if (i < m_pending.size() && m_pending.at(i).isValid())
            return m_pending.at(i).value<QVariantList>().value(0);
        if (m_editMode == Adding)
            return QVariant();
    }
    return currentRow().at(i);
}

QString Recordset::text(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

double Recordset::number(const QString &name) const
{
    bool ok = false;
    const double d = value(name).toDouble(&ok);
    return ok ? d : 0.0;
}

QDate Recordset::date(const QString &name) const
{
    const QString t = text(name);
    return QDate::fromString(t.left(10), Qt::ISODate);
}

void Recordset::requireUpdatable() const
{
    if (!m_open || m_table.isEmpty())
        throw Error(ErrInvalidCall, QStringLiteral("The recordset cannot be updated."));
}

void Recordset::addNew()
{
    requireUpdatable();
    m_editMode = Adding;
    m_pending = QVariantList(m_columns.size());
}

void Recordset::edit()
{
    requireUpdatable();
    currentRow();
    m_editMode = Editing;
    m_pending = QVariantList(m_columns.size());
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    if (m_editMode == None)
        throw Error(ErrInvalidCall, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int i = checkedField(name);
    // Wrapped, so that an invalid pending slot means "not set".
    m_pending[i] = QVariantList{toStored(value)};
}

void Recordset::update()
{
    requireUpdatable();
    if (m_editMode == None)
        throw Error(ErrInvalidCall, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_pending.size(); ++i) {
        if (!m_pending.at(i).isValid())
            continue;
        names << quoted(m_columns.at(i));
        values << m_pending.at(i).value<QVariantList>().value(0);
    }
    qint64 rowId = 0;
    if (m_editMode == Adding) {
        QString sql = QStringLiteral("INSERT INTO ") + quoted(m_table);
        if (names.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql += " (" + names.join(',') + ") VALUES (" + marks.join(',') + ')';
        }
        const Lease q = run(m_connection, sql, values);
        rowId = q.lastInsertId();
    } else {
        rowId = m_rowIds.at(m_pos);
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names)
                sets << n + QStringLiteral("=?");
            values << rowId;
            run(m_connection, QStringLiteral("UPDATE ") + quoted(m_table) + " SET " + sets.join(',')
                                  + QStringLiteral(" WHERE rowid=?"),
                values);
        }
    }
    m_editMode = None;
    m_pending.clear();

    // Read the written row back, defaults and assigned keys included.
    QStringList columns;
    for (const QString &c : m_columns)
        columns << quotedColumn(c);
    const Lease q = run(m_connection,
                        QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") + quoted(m_table)
                            + QStringLiteral(" WHERE rowid=?"),
                        {rowId});
    QVariantList row;
    if (q->next()) {
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row << q->value(i);
    }
    const int at = rowIndex(rowId);
    if (at >= 0) {
        m_rows[at] = row;
        m_pos = at;
    } else {
        m_rows.append(row);
        m_rowIds.append(rowId);
        m_pos = m_rows.size() - 1;
        if (!m_rowAt.isEmpty())
            m_rowAt.insert(rowId, m_pos);
    }
}

void Recordset::deleteRow()
{
    requireUpdatable();
    currentRow();
    run(m_connection, QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE rowid=?"),
        {m_rowIds.at(m_pos)});
    m_rows.removeAt(m_pos);
    m_rowIds.removeAt(m_pos);
    m_rowAt.clear(); // the rows after it moved up
}

void Recordset::reload(const QString &orderBy)
{
    // The columns that "*" gives (generated ones too, hidden ones not),
    // named: so the statement stays parsed, and a column added later comes
    // with the next reading.
    QStringList columns;
    for (const QString &c : firstColumn(
             m_connection, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden <> 1 ORDER BY cid"), {m_table}))
        columns << quotedColumn(c);
    QString sql = QStringLiteral("SELECT rowid AS ") + kRowId + QStringLiteral(", ") + columns.join(u',')
        + QStringLiteral(" FROM ") + quoted(m_table);
    if (!m_where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    const Lease q = run(m_connection, sql, m_whereParams);
    const int count = q->columnCount();
    m_columns.clear();
    m_fieldOf.clear();
    for (int i = 1; i < count; ++i)
        m_columns << q->columnName(i);
    m_rows.clear();
    m_rowIds.clear();
    m_rowAt.clear();
    while (q->next()) {
        m_rowIds << q->value(0).toLongLong();
        QVariantList row;
        row.reserve(count - 1);
        for (int i = 1; i < count; ++i)
            row << q->value(i);
        m_rows << row;
    }
    m_pos = 0;
    m_open = true;
}

void Recordset::setIndex(const QString &indexName)
{
    requireUpdatable();
    // Index names are unique per file, so a table's "indexim" is kept as
    // "<table>_indexim"; both spellings are accepted.
    const QStringList indexes = firstColumn(m_connection, QStringLiteral("SELECT name FROM pragma_index_list(?)"), {m_table});
    QString found;
    for (const QString &name : indexes) {
        if (name.compare(indexName, Qt::CaseInsensitive) == 0
            || name.compare(m_table + '_' + indexName, Qt::CaseInsensitive) == 0) {
            found = name;
            break;
        }
    }
    if (found.isEmpty())
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + indexName);
    m_indexColumns = firstColumn(m_connection, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {found});
    m_seekSql.clear();
    QStringList order;
    for (const QString &c : m_indexColumns)
        order << quoted(c);
    reload(order.join(','));
}

bool Recordset::seek(const QVariantList &key)
{
    requireUpdatable();
    if (m_indexColumns.isEmpty())
        throw Error(ErrInvalidCall, QStringLiteral("Operation is not supported without a current index."));
    if (key.isEmpty() || key.size() > m_indexColumns.size())
        throw Error(ErrInvalidCall, QStringLiteral("Invalid seek key."));
    if (m_seekSql.isEmpty() || m_seekKeys != key.size()) {
        QStringList conditions;
        QStringList order;
        for (int i = 0; i < m_indexColumns.size(); ++i) {
            if (i < key.size())
                conditions << quoted(m_indexColumns.at(i)) + QStringLiteral("=?");
            order << quoted(m_indexColumns.at(i));
        }
        QString where = conditions.join(QStringLiteral(" AND "));
        if (!m_where.trimmed().isEmpty())
            where = '(' + m_where + QStringLiteral(") AND ") + where;
        m_seekSql = QStringLiteral("SELECT rowid FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") + where
            + QStringLiteral(" ORDER BY ") + order.join(',') + QStringLiteral(" LIMIT 1");
        m_seekKeys = key.size();
    }
    QVariantList params = m_whereParams;
    params << key;
    const Lease q = run(m_connection, m_seekSql, params);
    const int at = q->next() ? rowIndex(q->value(0).toLongLong()) : -1;
    m_noMatch = at < 0;
    if (!m_noMatch)
        m_pos = at;
    return !m_noMatch;
}

// ----------------------------------------------------------------- Database

Database::Database() = default;

Database::Database(const QString &path, int busyTimeoutMs)
{
    static QAtomicInteger<quint64> counter;
    if (!QFileInfo(path).isFile())
        throw Error(ErrFileNotFound, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
    const QString name = QStringLiteral("personel_db_%1").arg(++counter);
    auto busy = std::make_unique<BusyState>();
    busy->timeoutMs = busyTimeoutMs < 0 ? busyTimeout() : busyTimeoutMs;
    busy->path = path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Error(ErrPathFileAccess, QStringLiteral("Could not open '") + path + QStringLiteral("': ") + e.text());
        }
        if (sqlite3 *handle = handleOf(db)) {
            sqlite3_busy_handler(handle, onBusy, busy.get());
            busy->handle = handle;
        }
        hardenConnection(db);
        registerTurkishCollation(db);
    }
    m_connection = name;
    m_path = path;
    busy->guard->owner = this;
    auto cache = std::make_shared<StatementCache>();
    cache->guard = busy->guard;
    m_busy = std::move(busy);
    {
        const QMutexLocker lock(&g_cacheLock);
        g_caches.insert(name, std::move(cache));
    }
    try {
        // The file is read only now: a file that is not a database fails here.
        m_busy->guard->schemaReadAt = scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
        run(m_connection, QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
    } catch (...) {
        close();
        throw;
    }
}

Database::~Database() { close(); }

Database::Database(Database &&other) noexcept
    : m_connection(std::exchange(other.m_connection, QString())), m_path(std::exchange(other.m_path, QString())),
      m_busy(std::move(other.m_busy))
{
    if (m_busy)
        m_busy->guard->owner = this;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        m_connection = std::exchange(other.m_connection, QString());
        m_path = std::exchange(other.m_path, QString());
        m_busy = std::move(other.m_busy);
        if (m_busy)
            m_busy->guard->owner = this;
    }
    return *this;
}

void Database::close() noexcept
{
    if (m_connection.isEmpty())
        return;
    try {
        {
            // The parsed statements go first: none may outlive the connection.
            std::shared_ptr<StatementCache> statements;
            {
                const QMutexLocker lock(&g_cacheLock);
                statements = g_caches.take(m_connection);
            }
        }
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (db.isOpen()) {
                // A transaction left open is given up, never half-committed.
                QSqlQuery(QStringLiteral("ROLLBACK"), db);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connection);
    } catch (...) {
    }
    m_connection.clear();
    m_path.clear();
    m_busy.reset(); // the connection that used it is gone
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    const Lease q = run(m_connection, sql, params);
    return q.numRowsAffected();
}

Recordset Recordset::readAll(const QString &connection, PreparedQuery &q)
{
    Recordset rs;
    rs.m_connection = connection;
    rs.m_columns = q.columnNames();
    const int count = int(rs.m_columns.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << q.value(i);
        rs.m_rows << row;
    }
    rs.m_open = true;
    return rs;
}

Recordset Database::openSnapshot(const QString &sql, const QVariantList &params)
{
    const Lease q = run(m_connection, sql, params);
    return Recordset::readAll(m_connection, *q);
}

void Database::forEachRow(const QString &sql, const QVariantList &params, const std::function<void(const Row &row)> &row)
{
    const Lease q = run(m_connection, sql, params);
    const Row current(*q);
    while (q->next())
        row(current);
}

int Row::size() const { return m_q.columnCount(); }

QVariant Row::value(int column) const
{
    if (column < 0 || column >= size())
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + QString::number(column));
    return m_q.value(column);
}

bool Row::isText(int column) const
{
    return column >= 0 && column < size() && sqlite3_column_type(m_q.stmt, column) == SQLITE_TEXT;
}

bool Row::isNull(int column) const
{
    return column >= 0 && column < size() && sqlite3_column_type(m_q.stmt, column) == SQLITE_NULL;
}

namespace {

// A stored text made straight from the row; other values as their text.
template <class Satir>
QString textOf(const Satir &row, int column)
{
    if (std::optional<QString> stored = row.storedText(column))
        return *std::move(stored);
    return row.value(column).toString();
}

// The column count's flag of a row whose cells are too long for the table
// of their places: its cells are walked instead.
constexpr quint16 kUzunSatir = 0x8000;

} // namespace

SavedRow::SavedRow(const Row &row)
{
    sqlite3_stmt *stmt = row.m_q.stmt;
    const int n = row.size();
    // Each column looked at once, the buffer made once.
    struct Okunan {
        int type;
        qint64 number; // an integer's or a float's bits
        const void *bytes;
        qint32 length;
    };
    QVarLengthArray<Okunan, 32> okunan(n);
    qsizetype size = 0;
    for (int c = 0; c < n; ++c) {
        Okunan &o = okunan[c];
        o.type = sqlite3_column_type(stmt, c);
        size += 1;
        if (o.type == SQLITE_INTEGER) {
            o.number = sqlite3_column_int64(stmt, c);
            size += 8;
        } else if (o.type == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(stmt, c);
            std::memcpy(&o.number, &v, 8);
            size += 8;
        } else if (o.type == SQLITE_TEXT || o.type == SQLITE_BLOB) {
            // The bytes first, then their length, as SQLite asks.
            o.bytes = o.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(stmt, c))
                                            : sqlite3_column_blob(stmt, c);
            o.length = sqlite3_column_bytes(stmt, c);
            size += 4 + o.length;
        }
    }
    // A table of each cell's place when the places fit in 16 bits.
    const bool tablolu = size <= 0xFFFF && n < kUzunSatir;
    const qsizetype bas = 2 + (tablolu ? 2 * qsizetype(n) : 0);
    m_data.resize(bas + size);
    const quint16 sayi = quint16(n) | (tablolu ? 0 : kUzunSatir);
    std::memcpy(m_data.data(), &sayi, 2);
    char *const cells = m_data.data() + bas;
    char *out = cells;
    for (int c = 0; c < n; ++c) {
        const Okunan &o = okunan[c];
        if (tablolu) {
            const quint16 yer = quint16(out - cells);
            std::memcpy(m_data.data() + 2 + 2 * c, &yer, 2);
        }
        *out++ = char(o.type);
        if (o.type == SQLITE_INTEGER || o.type == SQLITE_FLOAT) {
            std::memcpy(out, &o.number, 8);
            out += 8;
        } else if (o.type == SQLITE_TEXT || o.type == SQLITE_BLOB) {
            std::memcpy(out, &o.length, 4);
            out += 4;
            if (o.length > 0)
                std::memcpy(out, o.bytes, size_t(o.length));
            out += o.length;
        }
    }
}

std::optional<SavedRow::Cell> SavedRow::cell(int column) const
{
    if (column < 0 || column >= size())
        return std::nullopt;
    quint16 sayi = 0;
    std::memcpy(&sayi, m_data.constData(), 2);
    const bool tablolu = !(sayi & kUzunSatir);
    const int n = sayi & ~kUzunSatir;
    const char *at = m_data.constData() + 2 + (tablolu ? 2 * qsizetype(n) : 0);
    const auto oku = [](const char *p, Cell &cell) {
        cell.type = static_cast<unsigned char>(*p++);
        if (cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT) {
            cell.data = p;
            return p + 8;
        }
        if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB) {
            std::memcpy(&cell.bytes, p, 4);
            cell.data = p + 4;
            return p + 4 + cell.bytes;
        }
        return p;
    };
    Cell cell;
    if (tablolu) {
        quint16 yer = 0;
        std::memcpy(&yer, m_data.constData() + 2 + 2 * column, 2);
        oku(at + yer, cell);
        return cell;
    }
    for (int c = 0; c <= column; ++c)
        at = oku(at, cell);
    return cell;
}

int SavedRow::size() const
{
    if (m_data.size() < 2)
        return 0;
    quint16 sayi = 0;
    std::memcpy(&sayi, m_data.constData(), 2);
    return sayi & ~kUzunSatir;
}

QVariant SavedRow::value(int column) const
{
    const std::optional<Cell> c = cell(column);
    if (!c)
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + QString::number(column));
    switch (c->type) {
    case SQLITE_INTEGER: {
        qint64 v = 0;
        std::memcpy(&v, c->data, 8);
        return QVariant(v);
    }
    case SQLITE_FLOAT: {
        double v = 0;
        std::memcpy(&v, c->data, 8);
        return QVariant(v);
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(c->data, c->bytes));
    case SQLITE_TEXT:
        if (c->bytes == 0)
            return QVariant(QStringLiteral(""));
        return QVariant(QString::fromUtf8(c->data, c->bytes));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

bool SavedRow::isText(int column) const
{
    const std::optional<Cell> c = cell(column);
    return c && c->type == SQLITE_TEXT;
}

bool SavedRow::isNull(int column) const
{
    const std::optional<Cell> c = cell(column);
    return c && c->type == SQLITE_NULL;
}

QString SavedRow::text(int column) const { return textOf(*this, column); }

std::optional<QString> SavedRow::storedText(int column) const
{
    const std::optional<Cell> c = cell(column);
    if (!c || c->type != SQLITE_TEXT)
        return std::nullopt;
    return QString::fromUtf8(c->data, c->bytes);
}

QString Row::text(int column) const { return textOf(*this, column); }

std::optional<QString> Row::storedText(int column) const
{
    if (!isText(column))
        return std::nullopt;
    // The text first, then its length, as SQLite asks.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_q.stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_q.stmt, column));
}

Recordset Database::openDynaset(const QString &tableName, const QString &where, const QVariantList &params)
{
    Recordset rs;
    rs.m_connection = m_connection;
    rs.m_table = table(tableName);
    rs.m_where = where;
    rs.m_whereParams = params;
    rs.reload(QString());
    return rs;
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    const Lease q = run(m_connection, sql, params);
    return q->next() ? q->value(0) : QVariant();
}

QStringList Database::tableNames()
{
    return firstColumn(m_connection,
                       QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
                       {});
}

bool Database::hasTable(const QString &name)
{
    return !firstColumn(m_connection,
                        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"), {name})
                .isEmpty();
}

QString Database::table(const QString &name)
{
    const QStringList found = firstColumn(
        m_connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"), {name});
    if (found.isEmpty())
        throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + name);
    return found.first();
}

QStringList Database::columnNames(const QString &tableName)
{
    return firstColumn(m_connection, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table(tableName)});
}

QString Database::column(const QString &tableName, const QString &columnName)
{
    const QStringList columns = columnNames(tableName);
    for (const QString &c : columns)
        if (c.compare(columnName, Qt::CaseInsensitive) == 0)
            return c;
    throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection: ") + columnName);
}

void Database::begin(bool immediate)
{
    run(m_connection, immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {});
}

void Database::commit() { run(m_connection, QStringLiteral("COMMIT"), {}); }

void Database::rollback() noexcept
{
    try {
        run(m_connection, QStringLiteral("ROLLBACK"), {});
    } catch (...) {
    }
}

void Database::setWriteCheck(WriteCheck check)
{
    if (!m_busy)
        throw Error(ErrObjectRequired, QStringLiteral("The database is not open"));
    m_busy->guard->check = std::move(check);
    m_busy->guard->checked = false;
}

bool Database::inTransaction() const
{
    // Asked for every row of a bulk run: the handle kept at the opening,
    // not a look-up of the connection by its name.
    return !m_connection.isEmpty() && m_busy && m_busy->handle && sqlite3_get_autocommit(m_busy->handle) == 0;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql)
    : m_connection(db.connectionName()), m_sql(sql), m_prepared(preparedFor(m_connection, sql, -1))
{
}

int Statement::execute(const QVariantList &params)
{
    const Lease q = runHeld(m_connection, m_sql, m_prepared, params);
    m_lastInsertId = q.lastInsertId();
    return q.numRowsAffected();
}

QVariant Statement::scalar(const QVariantList &params)
{
    const Lease q = runHeld(m_connection, m_sql, m_prepared, params);
    return q->next() ? q->value(0) : QVariant();
}

Recordset Statement::snapshot(const QVariantList &params)
{
    const Lease q = runHeld(m_connection, m_sql, m_prepared, params);
    return Recordset::readAll(m_connection, *q);
}

ValueStatement::ValueStatement(Database &db, const QString &sql)
    : m_connection(db.connectionName()), m_sql(sql), m_prepared(preparedFor(m_connection, sql, -1))
{
}

int ValueStatement::execute(const Values &values)
{
    const Lease q = runHeld(m_connection, m_sql, m_prepared, values);
    return q.numRowsAffected();
}

std::optional<qint64> ValueStatement::firstInteger(const Values &values)
{
    const Lease q = runHeld(m_connection, m_sql, m_prepared, values);
    if (!q->next())
        return std::nullopt;
    return sqlite3_column_int64(q->stmt, 0);
}

// -------------------------------------------------------------- SchemaCheck

struct SchemaCheck::Passed {
    // PRAGMA data_version when the schema was last compared; none: never.
    std::optional<qint64> checkedAt;
    bool passed = false;
    qint64 stamp = 0; // PRAGMA schema_version when it passed
    QString schema;   // the rows of sqlite_master, in order of kind and name
};

SchemaCheck::SchemaCheck(std::function<void(Database &db)> compare)
    : m_compare(std::move(compare)), m_passed(std::make_shared<Passed>())
{
}

void SchemaCheck::operator()(Database &db)
{
    if (!db.inTransaction()) {
        // The file stays as it is read until the check is over.
        db.begin(false);
        try {
            (*this)(db);
        } catch (...) {
            db.rollback();
            throw;
        }
        db.commit();
        return;
    }
    Passed &p = *m_passed;
    WriteGuard &g = *db.m_busy->guard;
    const qint64 dataVersion = db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    const qint64 stamp = db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    if (p.passed && p.checkedAt == dataVersion && stamp == p.stamp)
        return;
    // Another connection may have changed the schema and put its stamp
    // back: SQLite would go on with the schema it read before.
    if (dataVersion != g.schemaReadAt) {
        db.execute(QStringLiteral("PRAGMA writable_schema = RESET"));
        g.schemaReadAt = dataVersion;
    }
    const QString schema =
        db.scalar(QStringLiteral("SELECT group_concat(type || char(31) || name || char(31) || tbl_name || char(31) "
                                 "|| quote(sql), char(30)) FROM (SELECT * FROM sqlite_master ORDER BY type, name)"))
            .toString();
    if (!p.passed || schema != p.schema) {
        // A refused schema is compared again at the next write.
        p.passed = false;
        m_compare(db);
    }
    p.passed = true;
    p.stamp = stamp;
    p.schema = schema;
    p.checkedAt = dataVersion;
}

// ------------------------------------------------------------------ compact

void checkIntact(Database &db, bool quickCheck)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table'")).toInt() == 0)
        throw Error(ErrUnrecognizedFormat, damagedText(db.path()));
    if (!quickCheck)
        return;
    const QString verdict = db.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
    if (verdict != QLatin1String("ok"))
        throw Error(ErrDatabaseDamaged, damagedText(db.path()));
}

void compact(const QString &path, const QString &backupPath, int lockWaitMs,
             const std::function<void(Database &)> &check, CompactStep *step)
{
    CompactStep reached = CompactStep::Check;
    if (!step)
        step = &reached;
    *step = CompactStep::Check;
    try {
        Database db(path, lockWaitMs);
        db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        // Nobody else can write now: the bytes on disk are the whole state,
        // and they are tested before they replace the old copy.
        if (check)
            check(db);
        else
            checkIntact(db, true);
        *step = CompactStep::Copy;
        copyDurably(path, backupPath);
        db.rollback();
        // Compaction in place is itself a transaction: on failure the file
        // stays. Its work copy is kept in memory, so that it needs room only
        // beside the file (for its journal), never in the temporary folder.
        *step = CompactStep::Compact;
        db.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        db.execute(QStringLiteral("VACUUM"));
    } catch (const Error &e) {
        // Busy at any step, waiting readers or writers of other copies included.
        if (e.number() == ErrDbLocked)
            throw Error(ErrPathFileAccess, QStringLiteral("Path/File access error"));
        throw;
    }
}

} // namespace platform::db
