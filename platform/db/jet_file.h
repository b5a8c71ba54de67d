#pragma once
// A read-only reader of Jet 3 and Jet 4 database files (the format of the
// sibling programs) on mdbtools' libmdb. Jet database passwords only guard
// the file in the engine that wrote it; the reader does not need them.
// Values are read from their stored bytes, so the process locale never
// changes a number or a date; memo and OLE values are read whole.
#include "platform/db/sibling_file.h"

#include <functional>

namespace platform::db {

// True for a file whose header names the Jet (or ACE) engine; false for a
// missing file and for every other kind.
bool isJetFile(const QString &path);

class JetFile : public SiblingFile {
public:
    // Fails with ErrFileNotFound for a missing file, with
    // ErrUnrecognizedFormat for one that is not a Jet database and with
    // ErrDatabaseDamaged when its list of objects cannot be read whole.
    explicit JetFile(const QString &path);
    ~JetFile() override;
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString path() const override { return m_path; }
    // The user tables (system tables left out).
    QStringList tableNames() override;
    QVector<SiblingRow> rows(const QString &table) override;

    // The columns of a table as the file spells them, in their order.
    QStringList columnNames(const QString &table);
    // The number of rows the table's definition declares.
    qint64 declaredRows(const QString &table);
    // Hands each row of the table to `take` as it is read, in the order
    // stored, keeping none. Fails with ErrDatabaseDamaged, naming the table
    // (and the column of a long value), when the rows read are not the rows
    // the table declares or a long value cannot be read whole; the rows
    // handed out before stay handed out. An exception from `take` ends the
    // reading and passes through.
    void forEachRow(const QString &table, const std::function<void(const SiblingRow &row)> &take);

private:
    QString m_path;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform::db
