#pragma once
// An institution's own database made from the shipped template, and rows
// written straight into the program's databases.
#include "core/model/database.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>

namespace testing {

// The institution's data folder and its Personel.mdb, writable.
inline void addInstitution(int kurumNo)
{
    QDir().mkpath(core::kurumFolder(kurumNo));
    QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(kurumNo));
    QFile(core::personelDbPath(kurumNo)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// One row of the given columns, values bound.
inline void insertRow(core::Database &db, const QString &table, const QVariantMap &columns)
{
    const QStringList marks(columns.size(), QStringLiteral("?"));
    db.execute("INSERT INTO " + table + " (" + columns.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
               columns.values());
}

// The same into a database of the program; institution 0 is the active one.
inline void insertRow(int kind, const QString &table, const QVariantMap &columns, int kurumNo = 0)
{
    core::Database db = core::openDatabase(kind, kurumNo);
    insertRow(db, table, columns);
}

// The first row of a query, by column name.
inline QVariantMap firstRow(core::Database &db, const QString &sql, const QVariantList &params = {})
{
    core::Recordset rs = db.openSnapshot(sql, params);
    QVariantMap m;
    for (const QString &c : rs.fieldNames())
        m.insert(c, rs.value(c));
    return m;
}

// Every row of a query as its values joined by '|'; the columns named in
// `skip` left out.
inline QStringList rowTexts(core::Database &db, const QString &sql, const QVariantList &params = {},
                            const QStringList &skip = {})
{
    core::Recordset rs = db.openSnapshot(sql, params);
    QStringList l;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList v;
        for (const QString &c : rs.fieldNames())
            if (!skip.contains(c))
                v << rs.value(c).toString();
        l << v.join('|');
    }
    return l;
}

} // namespace testing
