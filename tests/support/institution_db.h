#pragma once
// An institution's own database made from the shipped template, and rows
// written straight into the program's databases.
#include "core/model/database.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

namespace testing {

// The institution's data folder and its Personel.mdb, writable.
inline void addInstitution(int kurumNo)
{
    QDir().mkpath(core::kurumFolder(kurumNo));
    QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(kurumNo));
    QFile(core::personelDbPath(kurumNo)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Institution n's file as an earlier version of the program left it: at
// schema version `version` (0 to 3), without the columns of the steps above
// it; with `stepOneColumns` false a file of version 0 lacks step 1's too.
// Its rows stay.
inline void makeEarlierVersion(int kurumNo, int version, bool stepOneColumns)
{
    QStringList drop;
    for (const char *c : {"PUA_ORAN_SGK", "PUA_ORAN_KISAVADE", "PUA_ORAN_MALULYASLILIK", "PUA_ORAN_MALULYASLILIK_ISCI",
                          "PUA_ORAN_GENELSAGLIK", "PUA_ORAN_GENELSAGLIK_ISCI", "PUA_ORAN_EMEKLI_KISAVADE",
                          "PUA_ORAN_DESTEK", "PUA_ISSIZLIK", "PUA_ORAN_ISSIZLIKISVEREN", "PUA_ORAN_ISSIZLIKISCI"})
        drop << QStringLiteral("PersonelPuantaj.") + QLatin1String(c);
    if (version < 3)
        drop << "PersonelPuantaj.PUA_SSKSTATU";
    if (version < 2)
        drop << "PersonelPuantaj.PUA_UCRET";
    if (version == 0 && !stepOneColumns)
        drop << "PersonelPuantaj.YemekMuaf" << "Firma.analikSigortasi_isci" << "Firma.hastalikSigortasi_isci";
    platform::db::Database db(core::personelDbPath(kurumNo));
    for (const QString &c : std::as_const(drop))
        db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(c.section('.', 0, 0), c.section('.', 1)));
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The files of the previous versions as data rows: columns "version",
// "stepOne" (version 0 with step 1's columns) and "readOnly".
inline void previousVersionRows()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("stepOne");
    QTest::addColumn<bool>("readOnly");
    for (const bool readOnly : {false, true}) {
        const QString tail = readOnly ? QStringLiteral(", read-only") : QString();
        QTest::newRow(qPrintable("version 0" + tail)) << 0 << true << readOnly;
        QTest::newRow(qPrintable("version 0 without the step 1 columns" + tail)) << 0 << false << readOnly;
        QTest::newRow(qPrintable("version 1" + tail)) << 1 << true << readOnly;
        QTest::newRow(qPrintable("version 2" + tail)) << 2 << true << readOnly;
        QTest::newRow(qPrintable("version 3" + tail)) << 3 << true << readOnly;
    }
}

// Why a read-only file of an earlier version is refused.
inline QString upgradeRefusal(const QString &path)
{
    return path + QStringLiteral(" dosyası salt okunur; veritabanı programın bu sürümüne getirilemiyor. Bu sürüme "
                                 "getirilmesi için dosyaya yazma izni verilmelidir.");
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

// Changes the schema of a database of the program and of the template it is
// checked against alike (the test's own copy in AppDir/MDQ), so that the
// file still matches its template.
inline void changedWithTemplate(const QString &file, const QString &statement)
{
    const QString templatePath = core::templateFor(core::mdqFolder(), file);
    QVERIFY2(core::mdqFolder().startsWith(core::appDirPath() + "/"), "the template is not the test's own");
    for (const QString &path : {file, templatePath})
        platform::db::Database(path).execute(statement);
    // A template read before is read again: its time moves on whatever the
    // clock's grain.
    QFile t(templatePath);
    QVERIFY(t.open(QIODevice::ReadWrite));
    QVERIFY(t.setFileTime(t.fileTime(QFileDevice::FileModificationTime).addSecs(1), QFileDevice::FileModificationTime));
}

// The same for institution n's file: a trigger that makes a write fail in
// the middle, or a table dropped, without the file being refused for its
// shape.
inline void changedWithTemplate(int kurumNo, const QString &statement)
{
    changedWithTemplate(core::personelDbPath(kurumNo), statement);
}

} // namespace testing
