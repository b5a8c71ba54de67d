#pragma once
// What every SQLite connection of the program trusts: nothing in its files'
// schema (trusted_schema off) and no extension.
class QSqlDatabase;

namespace platform::db {

// Hardens an open SQLite connection so; false when the connection is not
// SQLite's.
bool hardenConnection(const QSqlDatabase &db);

} // namespace platform::db
