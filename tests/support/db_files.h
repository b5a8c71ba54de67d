#pragma once
// A file's bytes, and a database file damaged on purpose.
#include "platform/db/database.h"

#include <QByteArray>
#include <QFile>
#include <QTest>

namespace testing {

// The whole file; empty when it cannot be read.
inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Overwrites the root page of the table (or index) with garbage.
inline void damagePage(const QString &path, const QString &table)
{
    qint64 pageSize = 0;
    qint64 root = 0;
    {
        platform::db::Database db(path);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        root = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=?"), {table}).toLongLong();
    }
    QFile f(path);
    QVERIFY(root > 1 && f.open(QIODevice::ReadWrite));
    f.seek((root - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\xA5'));
}

} // namespace testing
