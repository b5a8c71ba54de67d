/*
 * Gives each remote connection its own Qt SQL connection name, opens it through the subclass's
 * connect, and turns query rows into maps from column name to value. open must succeed before
 * select. close, also run by the destructor, unregisters the name so a later open can register it
 * again. Failure texts pass through scrub, which hides the subclass's secrets.
 */
#include "remote_db.h"

#include "platform/db/connection_hardening.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::net {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    // Atomic, so connections made on different threads still get distinct names: remote_0,
    // remote_1, and so on.
    return QStringLiteral("remote_%1").arg(counter.fetchAndAddRelaxed(1));
}

QString braced(const QString &value)
{
    QString v = value;
    // Each '}' is doubled inside the braces: "a}b" becomes "{a}}b}".
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

} // namespace

QString odbcConnectionString(const OdbcSettings &s)
{
    // The port is braced too: 1433 gives PORT={1433}.
    return QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;ClientCharset={UTF-8};")
        .arg(braced(s.driver), braced(s.server), braced(QString::number(s.port)), braced(s.database), braced(s.user),
             braced(s.password));
}

RemoteDatabase::RemoteDatabase() : m_connection(nextConnectionName()) {}

RemoteDatabase::~RemoteDatabase() { close(); }

QString RemoteDatabase::scrub(QString text) const
{
    for (const QString &secret : secrets()) {
        // Empty secrets are skipped. With password "pw", "login failed for pw" becomes "login
        // failed for ***".
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    }
    return text;
}

void RemoteDatabase::open()
{
    if (m_open)
        return;
    try {
        connect(m_connection);
    } catch (...) {
        // Removes whatever connect registered, so the next open can add a connection under the
        // same name.
        close();
        throw;
    }
    m_open = true;
}

bool RemoteDatabase::isOpen() const { return m_open; }

QList<QVariantMap> RemoteDatabase::select(const QString &sql, const QVariantList &params)
{
    if (!m_open)
        throw Error(ErrRemoteFailed, QStringLiteral("The remote connection is not open."));
    // Passing false fetches the connection without opening it again.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(ErrRemoteFailed, scrub(query.lastError().text()));
    // Positional binding, in the order of `params`.
    for (const QVariant &p : params)
        query.addBindValue(p);
    if (!query.exec())
        throw Error(ErrRemoteFailed, scrub(query.lastError().text()));
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord rec = query.record();
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), rec.value(i));
        rows.append(row);
    }
    return rows;
}

void RemoteDatabase::close() noexcept
{
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

OdbcRemoteDatabase::OdbcRemoteDatabase(OdbcSettings settings, int loginTimeoutSeconds)
    : m_settings(std::move(settings)), m_loginTimeout(loginTimeoutSeconds)
{
}

QStringList OdbcRemoteDatabase::secrets() const { return {m_settings.password}; }

void OdbcRemoteDatabase::connect(const QString &connectionName)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw Error(ErrRemoteFailed, QStringLiteral("The ODBC driver of Qt SQL is not installed."));
    if (m_settings.driver.isEmpty() || m_settings.server.isEmpty())
        throw RemoteUnavailable(QStringLiteral("No remote server is configured."));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    db.setDatabaseName(odbcConnectionString(m_settings));
    // One time-out in seconds serves both the login and the connection.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(m_loginTimeout));
    if (!db.open()) {
        // Scrubbed so that the password never reaches the exception text.
        const QString text = scrub(db.lastError().text());
        throw RemoteUnavailable(text);
    }
}

SqliteRemoteDatabase::SqliteRemoteDatabase(QString path, QString schema)
    : m_path(std::move(path)), m_schema(std::move(schema))
{
}

void SqliteRemoteDatabase::connect(const QString &connectionName)
{
    if (!QFileInfo(m_path).isFile())
        throw RemoteUnavailable(QStringLiteral("The server file does not exist: %1").arg(m_path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // The main database is empty and in memory. The server file is attached under the schema name,
    // so "schema.Table" names its tables.
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw RemoteUnavailable(db.lastError().text());
    // The server's file is trusted no more than the program's own files.
    if (!platform::db::hardenConnection(db))
        throw Error(ErrRemoteFailed, QStringLiteral("The SQLite connection could not be restricted."));
    // The attach comes after the restrictions, so they already apply to the server file.
    QSqlQuery attach(db);
    // Quotes are removed so the name cannot leave its quoted identifier: d"bo becomes "dbo". The
    // path is bound, not pasted.
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(QString(m_schema).remove(QLatin1Char('"'))));
    attach.addBindValue(m_path);
    if (!attach.exec())
        throw RemoteUnavailable(attach.lastError().text());
}

} // namespace platform::net
