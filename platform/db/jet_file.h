#pragma once
// A read-only reader of Jet 3 and Jet 4 database files (the format of the
// sibling programs) on mdbtools' libmdb. Jet database passwords only guard
// the file in the engine that wrote it; the reader does not need them.
#include "platform/db/sibling_file.h"

namespace platform::db {

// True for a file whose header names the Jet (or ACE) engine; false for a
// missing file and for every other kind.
bool isJetFile(const QString &path);

class JetFile : public SiblingFile {
public:
    // Fails with ErrFileNotFound for a missing file and with
    // ErrUnrecognizedFormat for one that is not a Jet database.
    explicit JetFile(const QString &path);
    ~JetFile() override;
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    QString path() const override { return m_path; }
    // The user tables (system tables left out).
    QStringList tableNames() override;
    QVector<SiblingRow> rows(const QString &table) override;

private:
    QString m_path;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform::db
