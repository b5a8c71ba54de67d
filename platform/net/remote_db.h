#pragma once
// A connection to a remote SQL server: over an ODBC driver in the program,
// or over a local SQLite file that stands in for the server. The remote
// tables live in a schema; the SQLite file is attached under that schema's
// name, so the same SQL ("schema.Table") runs on both.
#include "platform/error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

namespace platform::net {

// The general failure a server raises when it cannot be reached or refuses
// the login.
inline constexpr int ErrRemoteUnavailable = -2147467259;
// Any other failure of the remote server (a bad query, a missing driver).
inline constexpr int ErrRemoteFailed = -2147217900;

// Thrown when the server cannot be reached or refuses the login.
class RemoteUnavailable : public Error {
public:
    explicit RemoteUnavailable(const QString &description) : Error(ErrRemoteUnavailable, description) {}
};

// The SQL Server driver installed with the program (Debian's tdsodbc,
// registered under this name in odbcinst.ini).
inline constexpr char kFreeTdsDriver[] = "FreeTDS";

struct OdbcSettings {
    QString driver = QString::fromLatin1(kFreeTdsDriver); // ODBC driver name
    QString server;   // host name or address
    int port = 1433;
    QString database;
    QString user;
    QString password;
};

// The ODBC connection string of these settings; each value is braced so
// that ";", "=" and "}" in it stay part of the value. The port travels in
// its own PORT key, and FreeTDS is told to hand text over in UTF-8.
QString odbcConnectionString(const OdbcSettings &settings);

class RemoteDatabase {
public:
    virtual ~RemoteDatabase();
    RemoteDatabase(const RemoteDatabase &) = delete;
    RemoteDatabase &operator=(const RemoteDatabase &) = delete;

    // Opens the connection; throws RemoteUnavailable when the server cannot
    // be reached or refuses, Error(ErrRemoteFailed) on other failures.
    void open();
    bool isOpen() const;
    // Rows of a query, column name to value; values are bound, never pasted.
    QList<QVariantMap> select(const QString &sql, const QVariantList &params = {});
    void close() noexcept;

protected:
    RemoteDatabase();
    // Makes the connection under `connectionName`; throws as open() does.
    virtual void connect(const QString &connectionName) = 0;
    // Secrets that must never appear in a failure text.
    virtual QStringList secrets() const { return {}; }
    QString scrub(QString text) const;

private:
    QString m_connection;
    bool m_open = false;
};

// Over the ODBC driver of Qt SQL.
class OdbcRemoteDatabase : public RemoteDatabase {
public:
    explicit OdbcRemoteDatabase(OdbcSettings settings, int loginTimeoutSeconds = 10);

protected:
    void connect(const QString &connectionName) override;
    QStringList secrets() const override;

private:
    OdbcSettings m_settings;
    int m_loginTimeout;
};

// Over a local SQLite file attached under the schema name. A missing file
// counts as a server that cannot be reached.
class SqliteRemoteDatabase : public RemoteDatabase {
public:
    SqliteRemoteDatabase(QString path, QString schema);

protected:
    void connect(const QString &connectionName) override;

private:
    QString m_path;
    QString m_schema;
};

} // namespace platform::net
