/*
 * Exercises the Database wrapper over SQLite from end to end. It covers opening and copying
 * failures, bound values and the kinds they are stored as, name lookups, snapshot, dynaset and
 * table recordsets with index seeks, row-by-row reads and saved rows, and reusable Statement and
 * ValueStatement objects. It also covers transactions, the write check and SchemaCheck against
 * changes made by other connections, compaction into a backup file, damaged files and the
 * busy-wait hook. Each test builds its files in its own TestEnv. The helpers make fixture
 * databases, turn a thrown Error into its number and count rows through a fresh connection, so
 * that only what reached the file is counted.
 */
#include "db_files.h"
#include "testenv.h"
#include "testregistry.h"
#include "mount_fixture.h"

#include "platform/db/database.h"
#include "platform/fs/files.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

#include <unistd.h>

using platform::Error;
using namespace platform::db;

namespace {

using testing::bytesOf;
using testing::damagePage;

// An empty file is an empty database; the statements make the fixture.
QString makeDb(const testing::TestEnv &env, const QString &name, const QStringList &statements)
{
    const QString path = env.writeFile(name, QByteArray());
    // The Database opened here is a local, gone by the time the path is returned, so callers open
    // their own connection.
    Database db(path);
    for (const QString &s : statements)
        db.execute(s);
    return path;
}

QString people(const testing::TestEnv &env)
{
    // Kisi gets IDs 1 to 4 in insertion order, and with AUTOINCREMENT the next row gets 5, which
    // later tests expect. In Kisi_indexim order the rows read a/2020/1, a/2020/12, a/2021/1,
    // b/2020/2. Ucret defaults to 0.
    return makeDb(env, QStringLiteral("p.db"),
                  {QStringLiteral("CREATE TABLE Kisi (ID INTEGER PRIMARY KEY AUTOINCREMENT, Ad TEXT, Yil INTEGER, Ay INTEGER, "
                                  "Tarih TEXT, Ucret REAL DEFAULT 0)"),
                   QStringLiteral("CREATE INDEX Kisi_indexim ON Kisi (Ad, Yil, Ay)"),
                   QStringLiteral("INSERT INTO Kisi (Ad, Yil, Ay) VALUES ('b', 2020, 2), ('a', 2021, 1), ('a', 2020, 12), "
                                  "('a', 2020, 1)")});
}

int failureNumber(const std::function<void()> &f)
{
    // Returns the number of a thrown platform Error, or 0 when f returns normally; any other
    // exception passes through. Callers compare against nonzero error numbers, so 0 reads as
    // success.
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

int count(const QString &path, const QString &table)
{
    // A fresh connection on each call sees what was committed to the file, not a transaction
    // another connection still has open.
    Database db(path);
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// A file that is not a sound database, made from the people fixture.
QString damagedFixture(const testing::TestEnv &env, const QString &kind)
{
    // Every kind writes p.db in the environment root (garbage page does so through people()),
    // which the damage tests rely on when they list files. Any kind not named below gets the
    // table-less database.
    if (kind == "garbage page") {
        const QString path = people(env);
        damagePage(path, "Kisi");
        return path;
    }
    if (kind == "zero bytes")
        return env.writeFile("p.db", QByteArray());
    if (kind == "not a database")
        return env.writeFile("p.db", QByteArray("MSISAM Database, not SQLite ").repeated(300));
    // What a compaction of a zero-byte file used to leave: a database without tables.
    const QString path = makeDb(env, "p.db", {"CREATE TABLE t (a)"});
    // Creating and then dropping a table leaves a sound SQLite file whose schema holds nothing.
    Database(path).execute("DROP TABLE t");
    return path;
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void openingFailures()
    {
        testing::TestEnv env;
        // The Database lives only inside the lambda, so its constructor alone raises the error.
        QCOMPARE(failureNumber([&] { Database db(env.appDir() + "/yok.mdb"); }), int(platform::ErrFileNotFound));
        const QString junk = env.writeFile("junk.mdb", QByteArray("Standard Jet DB, not SQLite").repeated(100));
        QCOMPARE(failureNumber([&] { Database db(junk); }), int(ErrUnrecognizedFormat));
        // A failed opening leaves no file behind where there was none.
        QVERIFY(!QFile::exists(env.appDir() + "/yok.mdb"));
    }

    // A copy the disk cannot take (the compaction's copy on a nearly full
    // disk) is said as a full disk; the file it was to replace stays and no
    // partial copy is left.
    void copyOntoAFullDisk()
    {
        testing::TestEnv env;
        const QString folder = env.root() + "/disk";
        testing::SmallFileSystem disk(folder, "size=128k");
        // Mounting needs root; without it the test is skipped rather than failed.
        if (!disk.isMounted())
            QSKIP("a small file system can be mounted by root only");
        const QString source = env.writeFile("kaynak.mdb", QByteArray(96 * 1024, 'k'));
        const QString target = folder + "/personel.mdb";
        QFile old(target);
        // The old target holds four bytes, which must survive the failed copy.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("eski") == 4);
        old.close();
        // 128k less the 40k filler leaves at most 88k, less than the 96k source, so the copy must
        // run out of space.
        QVERIFY(disk.fill("dolgu", 40 * 1024));
        try {
            copyDurably(source, target);
            QFAIL("copied onto a full disk");
        } catch (const platform::Error &e) {
            // The description names the folder in double quotes.
            QVERIFY2(e.description().contains(QStringLiteral("Diskte yeterli boş yer yok: \"") + folder + '"'),
                     qPrintable(e.description()));
        }
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("eski"));
        // QDir::Hidden lists hidden names too, so a hidden partial copy left behind would show up
        // here.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"dolgu", "personel.mdb"}));
    }

    // A source that cannot be read is named with the reason; nothing is made.
    void copyOfASourceNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << " bulunamadı.";
        QTest::newRow("a folder") << "folder" << " bir dosya değil.";
        QTest::newRow("unreadable") << "unreadable" << " okunamıyor; okuma izni yok.";
    }
    void copyOfASourceNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        testing::TestEnv env;
        QString source = env.appDir() + "/kaynak.mdb";
        // For missing neither branch runs, so the source path names nothing.
        if (kind == "folder")
            QVERIFY(QDir().mkpath(source));
        if (kind == "unreadable") {
            // Root reads a file whatever its permissions, so the unreadable case cannot be made.
            if (::geteuid() == 0)
                QSKIP("the superuser reads every file");
            env.writeFile("app/kaynak.mdb", "kaynak");
            // Owner write only, with no read bit, so opening the source for reading fails.
            QVERIFY(QFile::setPermissions(source, QFile::WriteOwner));
        }
        const QString target = env.appDir() + "/hedef.mdb";
        try {
            copyDurably(source, target);
            QFAIL("copied");
        } catch (const platform::Error &e) {
            // The description is the fixed first line ending in the source path, then a newline,
            // then the source path again followed by this row's reason.
            QVERIFY2(e.description().startsWith(QStringLiteral("Dosya kopyalanamadı: ") + source + '\n' + source + reason),
                     qPrintable(e.description()));
        }
        // No target may be created when the source could not be read.
        QVERIFY(!QFile::exists(target));
    }

    // A connection trusts nothing its file's schema holds and loads no code.
    void connectionTrustsNoSchemaAndLoadsNoCode()
    {
        testing::TestEnv env;
        Database db(people(env));
        // trusted_schema must read 0 on the connection, and calling load_extension must fail with
        // the engine error number.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA trusted_schema")).toInt(), 0);
        QCOMPARE(failureNumber([&] { db.scalar(QStringLiteral("SELECT load_extension(?)"), {env.appDir() + "/x.so"}); }),
                 int(ErrDbEngine));
    }

    void boundValuesStayValues()
    {
        testing::TestEnv env;
        Database db(people(env));
        // Quotes that would change the WHERE clause if pasted into the SQL; bound as a value, the
        // text matches no row.
        const QString hostile = QStringLiteral("x' OR '1'='1");
        QCOMPARE(db.openSnapshot(QStringLiteral("SELECT * FROM Kisi WHERE Ad=?"), {hostile}).recordCount(), 0);
        // A QDate is bound as ISO text, here a leap day.
        db.execute(QStringLiteral("INSERT INTO Kisi (Ad, Tarih) VALUES (?, ?)"), {hostile, QDate(2024, 2, 29)});
        Recordset rs = db.openSnapshot(QStringLiteral("SELECT Ad, Tarih FROM Kisi WHERE Ad=?"), {hostile});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("Ad"), hostile);
        QCOMPARE(rs.text("Tarih"), QStringLiteral("2024-02-29"));
        // Column names match without regard to case, and date() turns the stored text back into
        // the same QDate.
        QCOMPARE(rs.date("tarih"), QDate(2024, 2, 29));
    }

    void lookUpsFailWithItemNotFound()
    {
        testing::TestEnv env;
        Database db(people(env));
        // Names resolve without regard to case and come back as stored: kisi gives Kisi, ucret
        // gives Ucret.
        QCOMPARE(db.table("kisi"), QStringLiteral("Kisi"));
        QCOMPARE(db.column("KISI", "ucret"), QStringLiteral("Ucret"));
        QCOMPARE(failureNumber([&] { db.table("Yok"); }), int(platform::ErrItemNotFound));
        QCOMPARE(failureNumber([&] { db.column("Kisi", "Yok"); }), int(platform::ErrItemNotFound));
        Recordset rs = db.openSnapshot(QStringLiteral("SELECT Ad FROM Kisi"));
        // Yil is in the table but not in this SELECT, so this recordset does not know it.
        QCOMPARE(failureNumber([&] { rs.value("Yil"); }), int(platform::ErrItemNotFound));
        QCOMPARE(failureNumber([&] { rs.addNew(); }), int(platform::ErrInvalidCall)); // a snapshot is read-only
        // The whole text is looked up as one table name rather than run as SQL, and no table has
        // that name.
        QCOMPARE(failureNumber([&] { db.openDynaset("Kisi; DROP TABLE Kisi"); }), int(platform::ErrItemNotFound));
    }

    void dynasetAddsEditsAndDeletes()
    {
        testing::TestEnv env;
        const QString path = people(env);
        Database db(path);
        // The filter Ad=? with a selects the three a rows.
        Recordset rs = db.openDynaset("Kisi", QStringLiteral("Ad=?"), {QStringLiteral("a")});
        QCOMPARE(rs.recordCount(), 3);
        rs.addNew();
        rs.setValue("Ad", QStringLiteral("c"));
        rs.update();
        // The new row is current, with its assigned key and defaults.
        QCOMPARE(rs.text("Ad"), QStringLiteral("c"));
        // After the four fixture rows AUTOINCREMENT assigns 5, and Ucret takes its default of 0.
        QCOMPARE(rs.value("ID").toInt(), 5);
        QCOMPARE(rs.number("Ucret"), 0.0);

        rs.moveFirst();
        // The stored Yil of the first filtered row is kept to prove that the cancelled edit below
        // wrote nothing.
        const int storedYear = rs.value("Yil").toInt();
        rs.edit();
        rs.setValue("Yil", 1999);
        QCOMPARE(rs.value("Yil").toInt(), 1999); // the pending value
        // cancelUpdate drops the pending Yil, so the next edit starts from the stored row.
        rs.cancelUpdate();
        rs.edit();
        rs.setValue("Ucret", 1234.5);
        rs.update();
        const int editedId = rs.value("ID").toInt();
        // Reading through SQL by ID shows what reached the table: the new Ucret, and Yil as it
        // was.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ucret FROM Kisi WHERE ID=?"), {editedId}).toDouble(), 1234.5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Yil FROM Kisi WHERE ID=?"), {editedId}).toInt(), storedYear);

        rs.deleteRow();
        // Five rows less the deleted one leave 4, counted through a separate connection.
        QCOMPARE(count(path, "Kisi"), 4);
        // Past the last row there is no current record, so reading a field fails.
        QCOMPARE(failureNumber([&] {
                     rs.moveLast();
                     rs.moveNext();
                     rs.value("Ad");
                 }),
                 int(ErrNoCurrentRecord));
    }

    void seekOnNamedIndex_data()
    {
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("month");
        QTest::newRow("whole key") << QVariantList{"a", 2020, 12} << true << 12;
        // Key parts given as text still match the integer columns.
        QTest::newRow("number given as text") << QVariantList{"a", "2020", "1"} << true << 1;
        // Of a/2020/1, a/2020/12 and a/2021/1, the first in index order has month 1.
        QTest::newRow("leading part: first in index order") << QVariantList{"a"} << true << 1;
        QTest::newRow("no such month") << QVariantList{"a", 2020, 5} << false << 0;
        QTest::newRow("no such name") << QVariantList{"z"} << false << 0;
    }
    void seekOnNamedIndex()
    {
        QFETCH(QVariantList, key);
        QFETCH(bool, found);
        QFETCH(int, month);
        testing::TestEnv env;
        Database db(people(env));
        Recordset rs = db.openTable("Kisi");
        // The index is named without the table's prefix: Kisi_indexim is reached as indexim.
        rs.setIndex("indexim");
        // The index columns come back in index order.
        QCOMPARE(rs.indexColumns(), (QStringList{"Ad", "Yil", "Ay"}));
        QCOMPARE(rs.seek(key), found);
        // noMatch is always the opposite of what seek returned.
        QCOMPARE(rs.noMatch(), !found);
        if (found)
            QCOMPARE(rs.value("Ay").toInt(), month);
    }

    // One recordset seeks again and again, with keys of every length.
    void seeksInTurnOnOneRecordset()
    {
        testing::TestEnv env;
        Database db(people(env));
        Recordset rs = db.openTable("Kisi");
        rs.setIndex("indexim");
        // Month 0 marks a key that must not be found. Found, partial and missing keys alternate,
        // so each seek follows one of another kind; {"b", 2020} is a leading part that matches
        // b/2020/2.
        const QList<QPair<QVariantList, int>> seeks = {
            {{"a", 2020, 12}, 12}, {{"a"}, 1}, {{"a", 2020, 5}, 0}, {{"b", 2020}, 2}, {{"a", 2021, 1}, 1}, {{"c"}, 0}};
        for (const auto &[key, month] : seeks) {
            QCOMPARE(rs.seek(key), month != 0);
            if (month != 0)
                QCOMPARE(rs.value("Ay").toInt(), month);
        }
    }

    // Seeks find rows added and the rows behind a deleted one at their new places.
    void seekAfterRowsAddedAndDeleted()
    {
        testing::TestEnv env;
        Database db(people(env));
        Recordset rs = db.openTable("Kisi");
        rs.setIndex("indexim");
        // The seek makes a/2020/12 current before the new row is added.
        QVERIFY(rs.seek({"a", 2020, 12}));
        rs.addNew();
        rs.setValue("Ad", QStringLiteral("d"));
        rs.setValue("Yil", 2022);
        rs.setValue("Ay", 3);
        rs.update();
        QVERIFY(rs.seek({"a", 2020, 1}));
        // d sorts after every other name, so the new row is last in index order: with five rows,
        // position 4.
        QVERIFY(rs.seek({"d", 2022}));
        QCOMPARE(rs.value("Ay").toInt(), 3);
        QCOMPARE(rs.position(), rs.recordCount() - 1);
        QVERIFY(rs.seek({"a", 2020, 1}));
        // Deleting a/2020/1 makes a/2020/12 the first a row, which the leading-part seek below
        // must then find.
        rs.deleteRow();
        QVERIFY(!rs.seek({"a", 2020, 1}));
        // Each leading-part seek must land on the first remaining row of that name.
        for (const auto &[name, month] : {QPair<QString, int>{"a", 12}, {"b", 2}, {"d", 3}}) {
            QVERIFY(rs.seek({name}));
            QCOMPARE(rs.text("Ad"), name);
            QCOMPARE(rs.value("Ay").toInt(), month);
        }
    }

    // Each kind of value is stored as the kind SQLite keeps it as, and read back the same.
    void boundValueKinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("read");
        // A null QString is stored as NULL, while the empty one in the next row is stored as empty
        // text.
        QTest::newRow("null text") << QVariant(QString()) << "null" << QVariant();
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text" << QVariant(QStringLiteral(""));
        QTest::newRow("Turkish text") << QVariant(QStringLiteral("Işık Ğ")) << "text" << QVariant(QStringLiteral("Işık Ğ"));
        QTest::newRow("invalid variant") << QVariant() << "null" << QVariant();
        // Integers read back as qint64 whatever their bound width, and a bool is stored as 1.
        QTest::newRow("int") << QVariant(7) << "integer" << QVariant(qint64(7));
        QTest::newRow("long long") << QVariant(qint64(1) << 40) << "integer" << QVariant(qint64(1) << 40);
        QTest::newRow("bool") << QVariant(true) << "integer" << QVariant(qint64(1));
        QTest::newRow("double") << QVariant(1234.5) << "real" << QVariant(1234.5);
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "text" << QVariant(QStringLiteral("2024-02-29"));
        QTest::newRow("invalid date") << QVariant(QDate()) << "null" << QVariant();
        // A QDateTime becomes text with a blank between date and time, in whole seconds.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7))) << "text"
                                       << QVariant(QStringLiteral("2024-02-29 13:45:07"));
        // Three bytes with a zero in the middle must be kept whole as a blob.
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << "blob" << QVariant(QByteArray("a\0b", 3));
    }
    void boundValueKinds()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(QVariant, read);
        testing::TestEnv env;
        Database db(makeDb(env, "k.db", {"CREATE TABLE k (v)"}));
        // execute returns the number of rows changed, one here.
        QCOMPARE(db.execute(QStringLiteral("INSERT INTO k VALUES (?)"), {value}), 1);
        // typeof reports the kind SQLite stored the value as.
        QCOMPARE(db.scalar(QStringLiteral("SELECT typeof(v) FROM k")).toString(), stored);
        // v IS ? matches a NULL where v = ? cannot, so the one row is found for null and non-null
        // values alike.
        Recordset rs = db.openSnapshot(QStringLiteral("SELECT v FROM k WHERE v IS ? OR v = ?"), {value, value});
        QCOMPARE(rs.recordCount(), 1);
        const QVariant got = rs.value("v");
        // An invalid read value marks rows expected to be NULL: value() is then null and text() a
        // null QString.
        if (!read.isValid()) {
            QVERIFY(got.isNull());
            QCOMPARE(rs.text("v"), QString());
        } else {
            QCOMPARE(got.typeId(), read.typeId());
            QCOMPARE(got, read);
            // A value read back as a QString is never a null QString, so empty text stays apart
            // from NULL.
            QVERIFY(!got.toString().isNull() || got.typeId() != QMetaType::QString);
        }
        // Read row by row, the same value, and as a text the same text.
        int rows = 0;
        // forEachRow must hand over the same value, type, nullness and text as the recordset did.
        db.forEachRow(QStringLiteral("SELECT v FROM k WHERE v IS ? OR v = ?"), {value, value}, [&](const Row &row) {
            ++rows;
            QCOMPARE(row.size(), 1);
            QCOMPARE(row.value(0).typeId(), got.typeId());
            QCOMPARE(row.value(0).isNull(), got.isNull());
            QCOMPARE(row.value(0), got);
            QCOMPARE(row.isText(0), stored == QLatin1String("text"));
            QCOMPARE(row.text(0), got.toString());
            QCOMPARE(row.text(0).isNull(), got.toString().isNull());
            // storedText has a value exactly when the column holds text, and that value is the
            // text itself.
            QCOMPARE(row.storedText(0).has_value(), row.isText(0));
            QCOMPARE(row.storedText(0).value_or(QString()), row.isText(0) ? got.toString() : QString());
        });
        QCOMPARE(rows, 1);
    }

    // Rows handed over one by one are the snapshot's rows. A run of the same
    // text inside the walk, and a failure in it, leave the statement usable.
    void rowsOneByOne()
    {
        testing::TestEnv env;
        Database db(people(env));
        const QString sql =
            QStringLiteral("SELECT Ad, Yil, Ay, Tarih, Ucret FROM Kisi WHERE Yil >= ? ORDER BY Ad, Yil, Ay");
        QList<QVariantList> kept;
        int inner = 0;
        // For each of the four outer rows, the same SQL text runs again inside the callback with
        // Yil >= 2021, which matches one row (a/2021/1), so inner ends at 4 × 1 = 4.
        db.forEachRow(sql, {2020}, [&](const Row &row) {
            QVariantList values;
            for (int c = 0; c < row.size(); ++c)
                values << row.value(c);
            kept << values;
            db.forEachRow(sql, {2021}, [&inner](const Row &) { ++inner; });
        });
        QCOMPARE(inner, 4);
        // The same text and value with ORDER BY, so the kept rows and the snapshot rows line up
        // one to one.
        Recordset rs = db.openSnapshot(sql, {2020});
        QCOMPARE(kept.size(), rs.recordCount());
        for (const QVariantList &row : kept) {
            QCOMPARE(row.size(), 5);
            for (int c = 0; c < row.size(); ++c) {
                QCOMPARE(row.at(c).typeId(), rs.value(c).typeId());
                QCOMPARE(row.at(c).isNull(), rs.value(c).isNull());
                QCOMPARE(row.at(c), rs.value(c));
            }
            rs.moveNext();
        }
        QCOMPARE(failureNumber([&] {
                     // Columns run from 0 to 4, so value(5) throws inside the callback and the
                     // error comes out of forEachRow.
                     db.forEachRow(sql, {2020}, [](const Row &row) { row.value(5); });
                 }),
                 platform::ErrItemNotFound);
        int again = 0;
        // After that failure the same text still runs and yields all four rows.
        db.forEachRow(sql, {2020}, [&again](const Row &) { ++again; });
        QCOMPARE(again, 4);
    }

    // A row kept after the walk has moved on reads as the row did: every
    // kind of value, texts with blanks and Turkish letters, empty ones,
    // bytes, a long row, and a column past its end.
    void savedRowReadsAsTheRow()
    {
        testing::TestEnv env;
        Database db(people(env));
        // The columns have no declared type, so each value keeps the kind it was written as.
        db.execute("CREATE TABLE Tur (a, b, c, d, e, f, g, h)");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it must come back
        // as an integer; '12345678901' is digits stored as text.
        db.execute("INSERT INTO Tur VALUES (NULL, 7, -2.5, '', '  Şule İı  ', X'00FF10', 9007199254740993, "
                   "'12345678901')");
        db.execute("INSERT INTO Tur VALUES ('x', NULL, 0.1, ' ', NULL, X'', 0, '')");
        // Longer than the table of places can point into.
        db.execute("INSERT INTO Tur VALUES (1, 2, 3, ?, 'x', NULL, 5, 'y')", {QString(70000, u'ş')});
        QList<platform::db::SavedRow> kept;
        QList<QList<QVariant>> values, texts;
        QList<QList<bool>> flags;
        // Each row is saved, and also read in full while it is current, for comparison once the
        // walk has moved on.
        db.forEachRow("SELECT * FROM Tur ORDER BY rowid", {}, [&](const Row &row) {
            kept << platform::db::SavedRow(row);
            QList<QVariant> v, t;
            QList<bool> f;
            for (int c = 0; c < row.size(); ++c) {
                v << row.value(c);
                t << row.text(c) << QVariant::fromValue(row.storedText(c).value_or(QStringLiteral("<none>")));
                f << row.isText(c) << row.isNull(c);
            }
            values << v;
            texts << t;
            flags << f;
        });
        QCOMPARE(kept.size(), 3);
        for (qsizetype r = 0; r < kept.size(); ++r) {
            const platform::db::SavedRow &row = kept[r];
            QCOMPARE(row.size(), 8);
            for (int c = 0; c < row.size(); ++c) {
                const QVariant v = row.value(c);
                QCOMPARE(v.typeId(), values[r][c].typeId());
                QCOMPARE(v.isNull(), values[r][c].isNull());
                QCOMPARE(v, values[r][c]);
                QCOMPARE(row.text(c), texts[r][2 * c].toString());
                QCOMPARE(row.storedText(c).value_or(QStringLiteral("<none>")), texts[r][2 * c + 1].toString());
                QCOMPARE(row.isText(c), flags[r][2 * c]);
                QCOMPARE(row.isNull(c), flags[r][2 * c + 1]);
            }
            // Column 8 lies past columns 0 to 7: value() throws, while isText and isNull answer
            // false for columns out of range.
            QCOMPARE(failureNumber([&] { row.value(8); }), platform::ErrItemNotFound);
            QVERIFY(!row.isText(-1) && !row.isNull(8));
        }
        QCOMPARE(platform::db::SavedRow().size(), 0);
    }

    void statementRunsAgainWithNewValues()
    {
        testing::TestEnv env;
        Database db(people(env));
        // Each Statement is prepared once and then run again with new values.
        Statement months(db, QStringLiteral("SELECT Ay FROM Kisi WHERE Ad=? AND Yil=? ORDER BY Ay"));
        Statement add(db, QStringLiteral("INSERT INTO Kisi (Ad, Yil, Ay) VALUES (?, ?, ?)"));
        Statement highest(db, QStringLiteral("SELECT max(Ay) FROM Kisi WHERE Ad=?"));
        const auto monthsOf = [&](const QString &name, int year) {
            QList<int> out;
            // Each call takes a fresh snapshot from the same Statement.
            for (Recordset rs = months.snapshot({name, year}); !rs.eof(); rs.moveNext())
                out << rs.value("Ay").toInt();
            return out;
        };
        QCOMPARE(monthsOf("a", 2020), (QList<int>{1, 12}));
        QCOMPARE(monthsOf("b", 2020), (QList<int>{2}));
        QCOMPARE(monthsOf("a", 1999), (QList<int>{}));
        QCOMPARE(add.execute({"c", 2022, 3}), 1);
        // lastInsertId follows the rows added: 5 after the four fixture rows, then 6.
        QCOMPARE(add.lastInsertId(), 5);
        QCOMPARE(add.execute({"c", 2022, 7}), 1);
        QCOMPARE(add.lastInsertId(), 6);
        QCOMPARE(highest.scalar({"c"}).toInt(), 7);
        // max() over no matching rows still returns one row, which holds NULL.
        QVERIFY(highest.scalar({"z"}).isNull());
        // The same text through the database's own calls, and many other
        // texts after it, leave the statements right.
        QCOMPARE(db.scalar(QStringLiteral("SELECT max(Ay) FROM Kisi WHERE Ad=?"), {"a"}).toInt(), 12);
        // Three hundred distinct texts run through db.scalar, and with two c rows added each gives
        // i + 2, such as 5 + 2 = 7 for i = 5. The statements made earlier must still answer right
        // afterwards.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1 + count(*) FROM Kisi WHERE Ad=?").arg(i), {"c"}).toInt(), i + 2);
        QCOMPARE(monthsOf("c", 2022), (QList<int>{3, 7}));
        QCOMPARE(highest.scalar({"b"}).toInt(), 2);
    }

    // Values bound as they are store what the same values in a list store:
    // a null text NULL, an empty one '', numbers as numbers.
    void valuesBindAsAListDoes()
    {
        testing::TestEnv env;
        Database db(people(env));
        const QString sql = QStringLiteral("INSERT INTO Kisi (Ad, Yil, Ay, Tarih, Ucret) VALUES (?, ?, ?, ?, ?)");
        // The same INSERT is bound two ways: from a QVariantList, and from a Values filled with
        // add().
        Statement byList(db, sql);
        ValueStatement byValues(db, sql);
        Values v;
        // Each call inserts the same row through both, so rows come in pairs of consecutive IDs.
        const auto both = [&](const QString &ad, int yil, int ay, const QString &tarih, double ucret) {
            QCOMPARE(byList.execute({ad, yil, ay, tarih, ucret}), 1);
            v.clear();
            v.add(ad);
            v.add(yil);
            v.add(ay);
            v.add(tarih);
            v.add(ucret);
            QCOMPARE(byValues.execute(v), 1);
        };
        both(QStringLiteral("ĞÜŞİÖÇ ığüşöç"), 2020, 3, QString(), 1.5);
        // 0.1 + 0.2 is not exactly 0.3 as a double; stored and quoted, both rows must still agree.
        both(QStringLiteral(""), -2147483647, 0, QStringLiteral("x"), 0.1 + 0.2);
        // A null QString for Ad beside an empty one for Tarih, and a negative zero.
        both(QString(), 7, 12, QStringLiteral(""), -0.0);
        // Broken surrogate pairs, a whole one, every width of a character,
        // and a text long beside the others.
        both(QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00), 1, 1, QString(5000, u'ğ'), 2);
        both(QStringLiteral("a\u00e9\u20ac\U0001F600\uFFFF") + QChar(0xDBFF), 1, 2, QString(QChar(0xDFFF)), 3);
        QStringList rows;
        // quote and typeof show the stored form, so two rows agree only if they were bound alike;
        // ID > 4 skips the four fixture rows.
        db.forEachRow(QStringLiteral("SELECT quote(Ad), typeof(Ad), quote(Yil), typeof(Yil), quote(Ay), quote(Tarih), "
                                     "typeof(Tarih), quote(Ucret), typeof(Ucret) FROM Kisi WHERE ID > 4 ORDER BY ID"),
                      {}, [&rows](const Row &row) {
                          QStringList cells;
                          for (int i = 0; i < row.size(); ++i)
                              cells << row.text(i);
                          rows << cells.join(u'|');
                      });
        // Five calls of both, each adding two rows.
        QCOMPARE(rows.size(), 10);
        for (int i = 0; i < rows.size(); i += 2)
            QCOMPARE(rows.at(i + 1), rows.at(i));
        // Row 4 is the first of the third pair, whose Ad was a null QString, so it is stored as
        // NULL.
        QCOMPARE(rows.at(4).section(u'|', 0, 1), QStringLiteral("NULL|null"));
        // Row 2 is the first of the second pair; sections 5 and 6 are quote(Tarih) and
        // typeof(Tarih), the text x.
        QCOMPARE(rows.at(2).section(u'|', 5, 6), QStringLiteral("'x'|text"));

        // The first integer of a lookup: a large one whole, none without a row.
        ValueStatement lookup(db, QStringLiteral("SELECT ID + ? FROM Kisi WHERE Ay = ? ORDER BY ID LIMIT 1"));
        v.clear();
        v.add(qint64(1) << 40);
        v.add(12);
        // Ay = 12 first matches ID 3 (a/2020/12), so the result is 2^40 + 3, kept whole as a
        // 64-bit integer.
        QCOMPARE(lookup.firstInteger(v), std::optional<qint64>((qint64(1) << 40) + 3));
        v.clear();
        v.add(0);
        v.add(13);
        // No row has month 13, so no integer comes back at all.
        QCOMPARE(lookup.firstInteger(v), std::nullopt);

        // A value short is refused; a closed database fails as a statement's does.
        v.clear();
        v.add(1);
        // One value for five placeholders.
        QCOMPARE(failureNumber([&] { byValues.execute(v); }), int(ErrDbEngine));
        // A missing table is reported when the statement is made.
        QCOMPARE(failureNumber([&] { (void)ValueStatement(db, QStringLiteral("INSERT INTO Yok VALUES (?)")); }),
                 int(platform::ErrTableNotFound));
        db.close();
        // Once the database is closed, a statement made on it fails just as one without a database
        // does.
        QCOMPARE(failureNumber([&] { byValues.execute(v); }), int(platform::ErrObjectRequired));
        QCOMPARE(failureNumber([&] { ValueStatement().execute(v); }), int(platform::ErrObjectRequired));
    }

    // The column names a statement hands out follow the table when it
    // changes between two runs; values read by position match by name.
    void columnsFollowTheTable()
    {
        testing::TestEnv env;
        Database db(people(env));
        Statement all(db, QStringLiteral("SELECT * FROM Kisi WHERE Ad=? ORDER BY rowid"));
        Recordset before = all.snapshot({"b"});
        const QStringList columns{"ID", "Ad", "Yil", "Ay", "Tarih", "Ucret"};
        QCOMPARE(before.fieldNames(), columns);
        // Position 3 and the name Ay read the same field.
        QCOMPARE(before.value(3), before.value("Ay"));
        // Positions past the six columns and below zero are both unknown items.
        QCOMPARE(failureNumber([&] { (void)before.value(6); }), int(platform::ErrItemNotFound));
        QCOMPARE(failureNumber([&] { (void)before.value(-1); }), int(platform::ErrItemNotFound));
        db.execute(QStringLiteral("ALTER TABLE Kisi RENAME COLUMN Ay TO Donem"));
        db.execute(QStringLiteral("ALTER TABLE Kisi ADD COLUMN Not1 TEXT"));
        // The same Statement, run after the ALTERs, hands out the renamed and the added columns.
        const Recordset after = all.snapshot({"b"});
        QCOMPARE(after.fieldNames(), (QStringList{"ID", "Ad", "Yil", "Donem", "Tarih", "Ucret", "Not1"}));
        QCOMPARE(after.value("Donem").toInt(), 2);
        // The earlier snapshot keeps the names it was read with.
        QCOMPARE(before.fieldNames(), columns);
    }

    void statementFailures()
    {
        testing::TestEnv env;
        Database db(people(env));
        // A syntax error is an engine error, while a missing table has its own number.
        QCOMPARE(failureNumber([&] { (void)Statement(db, QStringLiteral("SELEC Ad FROM Kisi")); }), int(ErrDbEngine));
        QCOMPARE(failureNumber([&] { (void)Statement(db, QStringLiteral("SELECT * FROM Yok")); }), int(platform::ErrTableNotFound));
        QCOMPARE(failureNumber([&] { Statement().execute(); }), int(platform::ErrObjectRequired));

        // A value short is refused on a statement run before with all of
        // them, never filled in from that run.
        const QString add = QStringLiteral("INSERT INTO Kisi (Ad, Yil) VALUES (?, ?)");
        // After a run with both values, a run with one is refused, through db.execute and a kept
        // Statement alike.
        db.execute(add, {"c", 2022});
        QCOMPARE(failureNumber([&] { db.execute(add, {"d"}); }), int(ErrDbEngine));
        Statement adding(db, add);
        adding.execute({"e", 2023});
        QCOMPARE(failureNumber([&] { adding.execute({"f"}); }), int(ErrDbEngine));
        // Only c and e were inserted; a short run filled in from the previous values would have
        // added d or f as well.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(Ad) FROM Kisi WHERE Yil >= 2022")).toString(),
                 QStringLiteral("c,e"));

        // A table given a column between runs: the rows come in its new
        // shape (a dynaset's also when another connection added it).
        const QString all = QStringLiteral("SELECT * FROM Kisi WHERE Ad=?");
        Statement held(db, all);
        // The fixture table has six columns before the ALTER.
        QCOMPARE(db.openSnapshot(all, {"b"}).fieldNames().size(), 6);
        QCOMPARE(held.snapshot({"b"}).fieldNames().size(), 6);
        QCOMPARE(db.openDynaset("Kisi", "Ad=?", {"b"}).fieldNames().size(), 6);
        db.execute(QStringLiteral("ALTER TABLE Kisi ADD COLUMN Not_ TEXT(20)"));
        QCOMPARE(db.openSnapshot(all, {"b"}).fieldNames().last(), QStringLiteral("Not_"));
        QCOMPARE(held.snapshot({"b"}).fieldNames().last(), QStringLiteral("Not_"));
        // A second connection adds Not2, so this connection learns of it only by reading the file
        // again.
        Database(db.path()).execute(QStringLiteral("ALTER TABLE Kisi ADD COLUMN Not2 TEXT(20)"));
        Recordset rs = db.openDynaset("Kisi", "Ad=?", {"b"});
        // Columns 0 to 5 are the fixture's, and the two added ones follow.
        QCOMPARE(rs.fieldNames().mid(6), (QStringList{"Not_", "Not2"}));
        rs.edit();
        rs.setValue("Not2", "x");
        rs.update();
        QCOMPARE(rs.text("Not2"), QStringLiteral("x"));

        db.close();
        // After close, the kept Statement fails as one without a database.
        QCOMPARE(failureNumber([&] { adding.execute({"g", 2024}); }), int(platform::ErrObjectRequired));
    }

    // Statements kept parsed hold no lock: after reading only part of the
    // rows, another copy can still write and compact the file.
    void parsedStatementsHoldNoLock()
    {
        testing::TestEnv env;
        const QString path = people(env);
        Database reader(path);
        Statement names(reader, QStringLiteral("SELECT Ad FROM Kisi ORDER BY ID"));
        // scalar reads only the first of the rows, leaving the rest unread.
        QCOMPARE(names.scalar().toString(), QStringLiteral("b"));
        QCOMPARE(reader.scalar(QStringLiteral("SELECT Ad FROM Kisi ORDER BY Ad")).toString(), QStringLiteral("a"));
        Recordset rs = reader.openTable("Kisi");
        rs.setIndex("indexim");
        // A table recordset stays open on the index, with a current row.
        QVERIFY(rs.seek({"a"}));
        {
            // The writer must get the write lock and commit while the reader still holds all of
            // the above.
            Database writer(path, 50);
            writer.begin();
            writer.execute(QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('yeni')"));
            writer.commit();
        }
        // Compaction must also succeed with the reader still open.
        compact(path, path + "x", 50);
        // Four fixture rows plus yeni, read through the parsed statement after compaction.
        QCOMPARE(names.snapshot().recordCount(), 5);
    }

    void tableWalksInIndexOrder()
    {
        testing::TestEnv env;
        Database db(people(env));
        Recordset rs = db.openTable("Kisi");
        // PrimaryKey is not one of Kisi's indexes.
        QCOMPARE(failureNumber([&] { rs.setIndex("PrimaryKey"); }), int(platform::ErrItemNotFound));
        rs.setIndex("indexim");
        QStringList order;
        for (; !rs.eof(); rs.moveNext())
            order << rs.text("Ad") + rs.text("Yil") + '/' + rs.text("Ay");
        QCOMPARE(order, (QStringList{"a2020/1", "a2020/12", "a2021/1", "b2020/2"}));
    }

    void transactionRollsBackUnlessCommitted()
    {
        testing::TestEnv env;
        const QString path = people(env);
        {
            Database db(path);
            // The Transaction is destroyed without a commit, so the DELETE is rolled back and all
            // four rows remain.
            Transaction tx(db);
            db.execute(QStringLiteral("DELETE FROM Kisi"));
        }
        QCOMPARE(count(path, "Kisi"), 4);
        {
            Database db(path);
            Transaction tx(db);
            db.execute(QStringLiteral("DELETE FROM Kisi WHERE Ad='b'"));
            // Committed, so only b's row is gone, leaving 3.
            tx.commit();
        }
        QCOMPARE(count(path, "Kisi"), 3);
        // Closing with a transaction open gives it up.
        Database db(path);
        db.begin();
        db.execute(QStringLiteral("DELETE FROM Kisi"));
        // Closing with the transaction open discards the DELETE.
        db.close();
        QCOMPARE(count(path, "Kisi"), 3);
        db.close(); // closing twice is fine
    }

    // The write check is asked once per transaction that writes, before
    // its first write, and while it runs no other connection can change
    // the file; a write outside a transaction is checked under its lock.
    void writeCheckAskedBeforeWrites_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("checks");
        const QString add = QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('c')");
        const QString read = QStringLiteral("SELECT count(*) FROM Kisi");
        QTest::newRow("reads only") << QStringList{read, read} << 0;
        QTest::newRow("two writes on their own") << QStringList{add, read, add} << 2;
        // BEGIN IMMEDIATE counts as writing from the start, so it is checked once even when it
        // only reads, as the next row shows.
        QTest::newRow("immediate transaction") << QStringList{"BEGIN IMMEDIATE", read, add, add, "COMMIT"} << 1;
        QTest::newRow("immediate transaction that only reads") << QStringList{"BEGIN IMMEDIATE", read, "COMMIT"} << 1;
        // A deferred transaction is checked once, at its first write; one that only reads is never
        // checked.
        QTest::newRow("deferred transaction") << QStringList{"BEGIN", read, add, "UPDATE Kisi SET Yil = 1", "COMMIT"}
                                              << 1;
        QTest::newRow("deferred transaction that only reads") << QStringList{"BEGIN", read, "COMMIT"} << 0;
        QTest::newRow("savepoint") << QStringList{"SAVEPOINT s", add, "RELEASE s"} << 1;
        QTest::newRow("one after another") << QStringList{"BEGIN IMMEDIATE", add, "COMMIT", "BEGIN", add, "COMMIT"}
                                           << 2;
        // The rolled-back transaction's write was checked, and the write after it is checked
        // again, giving 2.
        QTest::newRow("after a rollback") << QStringList{"BEGIN", add, "ROLLBACK", add} << 2;
    }

    void writeCheckAskedBeforeWrites()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, checks);
        testing::TestEnv env;
        const QString path = people(env);
        Database db(path);
        // A second connection to the same file, used by the check to try a change of its own.
        Database other(path, 0);
        int asked = 0;
        QStringList unlocked;
        // Inside the check the other connection tries to commit a table, which must fail with
        // ErrDbLocked because db already holds the write lock. Any check in which it succeeds is
        // recorded in unlocked.
        db.setWriteCheck([&](Database &d) {
            ++asked;
            QCOMPARE(&d, &db);
            // The check can read through the Database it is handed.
            QCOMPARE(d.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Kisi'").toInt(), 1);
            try {
                Transaction t(other);
                other.execute("CREATE TABLE Baska (a)");
                t.commit();
                unlocked << QString::number(asked);
            } catch (const Error &e) {
                QCOMPARE(e.number(), int(ErrDbLocked));
            }
        });
        for (const QString &s : std::as_const(statements))
            db.execute(s);
        QCOMPARE(asked, checks);
        QVERIFY2(unlocked.isEmpty(), qPrintable("changed during check " + unlocked.join(',')));
        // Every row ends with its transaction closed.
        QVERIFY(!db.inTransaction());
    }

    // A refused write writes nothing and leaves no transaction open; the
    // check follows a moved Database and can be taken off.
    void refusedWriteWritesNothing()
    {
        testing::TestEnv env;
        const QString path = people(env);
        Database first(path);
        Database *asked = nullptr;
        // The check refuses every write and remembers which Database asked it.
        first.setWriteCheck([&](Database &d) {
            asked = &d;
            throw Error(ErrUnrecognizedFormat, QStringLiteral("biçimi değişti"));
        });
        // The check was set before the move, and asked must then point at db, the moved-to object.
        Database db = std::move(first);
        const QString add = QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('c')");
        // Each run has exactly one refused statement: the lone write, BEGIN IMMEDIATE itself, the
        // first write of a deferred transaction, or the write after a savepoint.
        const QList<QStringList> runs{{add},
                                      {"BEGIN IMMEDIATE"},
                                      {"BEGIN", "SELECT count(*) FROM Kisi", add},
                                      {"SAVEPOINT s", add}};
        for (const QStringList &run : runs) {
            int refused = 0;
            for (const QString &s : run) {
                try {
                    db.execute(s);
                } catch (const Error &e) {
                    QCOMPARE(e.number(), int(ErrUnrecognizedFormat));
                    QCOMPARE(e.description(), QStringLiteral("biçimi değişti"));
                    ++refused;
                }
            }
            QVERIFY2(refused == 1, qPrintable(run.join("; ")));
            QCOMPARE(asked, &db);
            // A refusal leaves no transaction open, even where the run had opened one, and the
            // count through a fresh connection stays at 4.
            QVERIFY2(!db.inTransaction(), qPrintable(run.join("; ")));
            QCOMPARE(count(path, "Kisi"), 4);
        }
        // Read-only statements pass.
        QCOMPARE(db.scalar("SELECT count(*) FROM Kisi").toInt(), 4);
        // An empty function takes the check off, so the same write now goes through.
        db.setWriteCheck({});
        db.execute(add);
        QCOMPARE(count(path, "Kisi"), 5);
    }

    // The schema check compares the schema itself: what another connection
    // does between two writes is compared when it changed the schema,
    // whatever the stamp says afterwards, and only then. A refused change
    // writes nothing and runs nothing of its own; one undone passes again.
    void schemaCheckComparesTheSchemaItself_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<bool>("stampPutBack");
        QTest::addColumn<bool>("refused");
        // On an insert into Kisi this trigger writes into Iz, so a count of Iz shows whether it
        // ever fired.
        const QString trigger = QStringLiteral("CREATE TRIGGER Yaz AFTER INSERT ON Kisi BEGIN INSERT INTO Iz VALUES (1); END");
        // Changes that leave the schema text as it was are never refused: rows written, VACUUM,
        // REINDEX, and a table made and dropped again.
        QTest::newRow("rows written") << QStringList{"INSERT INTO Kisi (Ad) VALUES ('x')"} << false << false;
        QTest::newRow("compacted") << QStringList{"VACUUM"} << false << false;
        QTest::newRow("reindexed") << QStringList{"REINDEX"} << false << false;
        QTest::newRow("a table made and dropped") << QStringList{"CREATE TABLE Gecici (a)", "DROP TABLE Gecici"} << false
                                                  << false;
        // Each real schema change appears twice, once with the stamp left advanced and once set
        // back to its old value; both must be refused.
        for (const bool putBack : {false, true}) {
            const QString tail = putBack ? QStringLiteral(", the stamp put back") : QString();
            QTest::newRow(qPrintable("a table" + tail)) << QStringList{"CREATE TABLE Gecici (a)"} << putBack << true;
            QTest::newRow(qPrintable("a trigger" + tail)) << QStringList{trigger} << putBack << true;
            QTest::newRow(qPrintable("a column" + tail))
                << QStringList{"ALTER TABLE Kisi ADD COLUMN Fazla TEXT"} << putBack << true;
            QTest::newRow(qPrintable("an index dropped" + tail)) << QStringList{"DROP INDEX Kisi_indexim"} << putBack << true;
            QTest::newRow(qPrintable("a view" + tail))
                << QStringList{"CREATE VIEW Liste AS SELECT Ad FROM Kisi"} << putBack << true;
        }
    }

    void schemaCheckComparesTheSchemaItself()
    {
        QFETCH(QStringList, change);
        QFETCH(bool, stampPutBack);
        QFETCH(bool, refused);
        testing::TestEnv env;
        const QString path = people(env);
        // Iz exists before kept is read, so it belongs to the schema compared against.
        Database(path).execute("CREATE TABLE Iz (a)");
        // The schema text is every sqlite_master entry's SQL in name order, joined with
        // semicolons.
        const QString schemaOf = QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)");
        const QString kept = Database(path).scalar(schemaOf).toString();
        Database db(path);
        int asked = 0;
        // The test's comparison: the schema it started with.
        db.setWriteCheck(SchemaCheck([&](Database &d) {
            ++asked;
            if (d.scalar(schemaOf).toString() != kept)
                throw Error(ErrUnrecognizedFormat, QStringLiteral("başka"));
        }));
        const QString add = QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('c')");
        // The first write asks the check; the second, with nothing changed, does not ask again.
        db.execute(add);
        QCOMPARE(asked, 1);
        db.execute(add);
        QCOMPARE(asked, 1);
        {
            Database other(path);
            // The stamp as it stood, so schema_version can be set back after the change.
            const QVariant stamp = other.scalar("PRAGMA schema_version");
            for (const QString &s : std::as_const(change))
                other.execute(s);
            if (stampPutBack)
                other.execute("PRAGMA schema_version = " + stamp.toString());
        }
        // Counted after the change, which for rows written has already added one.
        const int rows = count(path, "Kisi");
        // A refused schema is compared at every write; one passed is not
        // compared again.
        for (int write = 1; write <= 2; ++write) {
            const int before = asked;
            try {
                Transaction tx(db);
                db.execute(add);
                tx.commit();
                QVERIFY2(!refused, "written");
            } catch (const Error &e) {
                QVERIFY2(refused, qPrintable(e.description()));
                QCOMPARE(e.number(), int(ErrUnrecognizedFormat));
            }
            // A refused schema asks the check at each of the two writes, while a passed one asks
            // nothing.
            QCOMPARE(asked - before, refused ? 1 : 0);
            QVERIFY(!db.inTransaction());
        }
        // Two rows are added when passed, none when refused.
        QCOMPARE(count(path, "Kisi"), refused ? rows : rows + 2);
        // Iz stays empty because a refused write ran nothing, so the trigger never fired.
        QCOMPARE(count(path, "Iz"), 0);
        if (!refused)
            return;
        Database other(path);
        // Undoes every change in the data; IF EXISTS and IF NOT EXISTS leave alone what this row
        // never changed. The index is made with its first text, so the schema text matches again.
        for (const char *undo : {"DROP TRIGGER IF EXISTS Yaz", "DROP TABLE IF EXISTS Gecici", "DROP VIEW IF EXISTS Liste",
                                    "CREATE INDEX IF NOT EXISTS Kisi_indexim ON Kisi (Ad, Yil, Ay)"})
            other.execute(QLatin1String(undo));
        // Only the column row added Fazla.
        if (change.first().contains("Fazla"))
            other.execute("ALTER TABLE Kisi DROP COLUMN Fazla");
        other.close();
        // With the schema as kept, the write passes and adds one row.
        db.execute(add);
        QCOMPARE(count(path, "Kisi"), rows + 1);
        QCOMPARE(Database(path).scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // A connection that read the file while another connection's schema
    // stood in it, that schema since undone and the stamp put back each
    // time, writes by the schema the check passed: the trigger it once saw
    // fires no more, and the index it once lost is written again.
    void schemaCheckWritesByTheSchemaItPassed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        QTest::newRow("a trigger made and dropped")
            << "CREATE TRIGGER Yaz AFTER INSERT ON Kisi BEGIN INSERT INTO Iz VALUES (1); END"
            << "DROP TRIGGER Yaz";
        QTest::newRow("an index dropped and made again")
            << "DROP INDEX Kisi_indexim" << "CREATE INDEX Kisi_indexim ON Kisi (Ad, Yil, Ay)";
    }

    void schemaCheckWritesByTheSchemaItPassed()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        testing::TestEnv env;
        const QString path = people(env);
        Database(path).execute("CREATE TABLE Iz (a)");
        Database db(path);
        // A check that always passes; the test only looks at which schema the writes follow.
        db.setWriteCheck(SchemaCheck([](Database &) {}));
        const QString add = QStringLiteral("INSERT INTO Kisi (Ad, Yil, Ay) VALUES ('c', 2022, 1)");
        // The first write passes the check under the original schema.
        db.execute(add);
        const QVariant stamp = db.scalar("PRAGMA schema_version");
        Database other(path);
        const auto stampPutBack = [&] { other.execute("PRAGMA schema_version = " + stamp.toString()); };
        other.execute(change);
        // Four fixture rows plus c, read while the change stands, both before and after the stamp
        // is put back.
        QCOMPARE(db.scalar("SELECT count(*) FROM Kisi").toInt(), 5);
        stampPutBack();
        QCOMPARE(db.scalar("SELECT count(*) FROM Kisi").toInt(), 5);
        // The change is undone and the stamp put back again, so the stamp does not show either
        // step.
        other.execute(undo);
        stampPutBack();
        other.close();
        db.execute(add);
        // Iz is empty, so the trigger db once saw did not fire on this write.
        QCOMPARE(count(path, "Iz"), 0);
        QCOMPARE(Database(path).scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // INDEXED BY makes the count go through the index, which must hold both c rows, including
        // the one written after the index was made again.
        QCOMPARE(Database(path).scalar("SELECT count(*) FROM Kisi INDEXED BY Kisi_indexim WHERE Ad = 'c'").toInt(), 2);
    }

    // A connection whose picture of the schema another connection changed
    // behind it, the stamp put back: a read it plans on the old picture
    // (an index dropped, a table dropped) is run again on the schema read
    // anew. It reads the rows, or, where the schema read anew cannot serve
    // it, fails with the check's refusal that names the change (with no
    // check, with its own error), never as damage; the next write is
    // refused by the check all the same. Nothing is written.
    void aReadOnAnOldPictureOfTheSchema_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("rows");  // read; -1: refused
        QTest::addColumn<int>("number"); // of the read's failure
        const QString byIndex = QStringLiteral("SELECT count(*) FROM Kisi WHERE Ad = 'a' AND Yil = 2020");
        const QString ofIz = QStringLiteral("SELECT count(*) FROM Iz");
        // Without the index the count can still be read from the table, giving 2 rows whether
        // checked or not.
        QTest::newRow("an index dropped") << "DROP INDEX Kisi_indexim" << byIndex << true << 2 << 0;
        QTest::newRow("an index dropped, no check") << "DROP INDEX Kisi_indexim" << byIndex << false << 2 << 0;
        // Without Iz the read cannot be served: the check's refusal when a check is set, table not
        // found otherwise.
        QTest::newRow("a table dropped") << "DROP TABLE Iz" << ofIz << true << -1 << int(ErrUnrecognizedFormat);
        QTest::newRow("a table dropped, no check") << "DROP TABLE Iz" << ofIz << false << -1 << int(platform::ErrTableNotFound);
    }
    void aReadOnAnOldPictureOfTheSchema()
    {
        QFETCH(QString, change);
        QFETCH(QString, read);
        QFETCH(bool, checked);
        QFETCH(int, rows);
        QFETCH(int, number);
        testing::TestEnv env;
        const QString path = people(env);
        {
            Database made(path);
            made.execute("CREATE TABLE Iz (a)");
            made.execute("INSERT INTO Iz VALUES (1), (2), (3)");
            // Two hundred more rows for 2019 bring Kisi to 204, while the index read still matches
            // only the 2 a/2020 rows.
            for (int i = 0; i < 200; ++i)
                made.execute("INSERT INTO Kisi (Ad, Yil, Ay) VALUES (?, 2019, 1)", {QString::number(i)});
        }
        const QString schemaOf = QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)");
        const QString kept = Database(path).scalar(schemaOf).toString();
        Database db(path);
        if (checked)
            db.setWriteCheck(SchemaCheck([&](Database &d) {
                if (d.scalar(schemaOf).toString() != kept)
                    throw Error(ErrUnrecognizedFormat, QStringLiteral("başka"));
            }));
        // The first read takes in the schema while the index and Iz still exist: 3 rows of Iz, or
        // 2 a/2020 rows.
        QCOMPARE(db.scalar(read).toInt(), read.contains("Iz") ? 3 : 2);
        {
            Database other(path);
            const QVariant stamp = other.scalar("PRAGMA schema_version");
            other.execute(change);
            // Setting the stamp back keeps db from seeing the change by its version number.
            other.execute("PRAGMA schema_version = " + stamp.toString());
        }
        // The file's bytes are kept to prove that the checked connection writes nothing from here
        // on.
        const QByteArray before = bytesOf(path);
        if (rows >= 0) {
            QCOMPARE(db.scalar(read).toInt(), rows);
        } else {
            try {
                db.scalar(read);
                QFAIL("read");
            } catch (const Error &e) {
                QCOMPARE(e.number(), number);
                // Only a set check gives the description it threw.
                if (checked)
                    QCOMPARE(e.description(), QStringLiteral("başka"));
            }
        }
        QVERIFY(!db.inTransaction());
        const int written = failureNumber([&] { db.execute("INSERT INTO Kisi (Ad) VALUES ('c')"); });
        // Without a check the write goes through and returns normally.
        QCOMPARE(written, checked ? int(ErrUnrecognizedFormat) : 0);
        // Only with a check is the file left byte for byte as it was.
        if (checked)
            QCOMPARE(bytesOf(path), before);
        QCOMPARE(Database(path).scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // A first write that fails for itself, the check passed, undoes that
    // statement alone: the caller's transaction stays open with its locks.
    void failedFirstWriteKeepsTheTransaction()
    {
        testing::TestEnv env;
        Database db(people(env));
        db.setWriteCheck([](Database &) {});
        db.begin(false);
        QCOMPARE(db.scalar("SELECT count(*) FROM Kisi").toInt(), 4);
        // ID 1 already exists, so this insert fails on its own account after the check has passed.
        QVERIFY(failureNumber([&] { db.execute("INSERT INTO Kisi (ID, Ad) VALUES (1, 'ayni')"); }) != 0);
        // Only that statement is undone: the transaction stays open, and the next insert and
        // commit give 4 + 1 = 5.
        QVERIFY(db.inTransaction());
        db.execute("INSERT INTO Kisi (Ad) VALUES ('c')");
        db.commit();
        QCOMPARE(db.scalar("SELECT count(*) FROM Kisi").toInt(), 5);
    }

    void compactKeepsPreviousStateAndLosesNoWrite()
    {
        testing::TestEnv env;
        const QString path = people(env);
        // Another running copy has the file open before and after.
        Database other(path);
        // other keeps its connection open across the compaction; after deleting b the file holds 3
        // rows.
        other.execute(QStringLiteral("DELETE FROM Kisi WHERE Ad='b'"));
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        compact(path, path + "x");
        QFile backup(path + "x");
        QVERIFY(backup.open(QIODevice::ReadOnly));
        // The backup is byte for byte the file as it was before compaction.
        QCOMPARE(backup.readAll(), before);
        // other writes after compaction, and its row must land in the compacted file at path,
        // giving 4 there while the backup keeps 3.
        other.execute(QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('sonra')"));
        other.close();
        QCOMPARE(count(path, "Kisi"), 4);
        QCOMPARE(count(path + "x", "Kisi"), 3);
        // A second run replaces the copy.
        compact(path, path + "x");
        // A second compaction overwrites the backup with the current 4 rows.
        QCOMPARE(count(path + "x", "Kisi"), 4);
    }

    void damagedFileIsNeitherCompactedNorCopied_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        // A damaged page has its own number, while files that are not a database, or that hold no
        // tables, are unrecognised formats.
        QTest::newRow("garbage page") << "garbage page" << int(platform::ErrDatabaseDamaged);
        QTest::newRow("zero bytes") << "zero bytes" << int(ErrUnrecognizedFormat);
        QTest::newRow("not a database") << "not a database" << int(ErrUnrecognizedFormat);
        QTest::newRow("no tables") << "no tables" << int(ErrUnrecognizedFormat);
    }
    void damagedFileIsNeitherCompactedNorCopied()
    {
        QFETCH(QString, kind);
        QFETCH(int, number);
        testing::TestEnv env;
        const QString good = people(env);
        QVERIFY(QFile::rename(good, good + "x")); // the last good copy
        const QByteArray backup = bytesOf(good + "x");
        // damagedFixture writes a fresh p.db beside the renamed good copy.
        const QString path = damagedFixture(env, kind);
        const QByteArray damaged = bytesOf(path);
        try {
            compact(path, path + "x");
            QFAIL("a damaged file was compacted");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            // Each of these numbers counts as damage for isDamage.
            QVERIFY(isDamage(e.number()));
            QCOMPARE(e.description(), path + QStringLiteral(" bozuk veya bir veritabanı değil."));
        }
        // Both files must be untouched, and no other file may be left in the root.
        QCOMPARE(bytesOf(path + "x"), backup);
        QCOMPARE(bytesOf(path), damaged);
        QCOMPARE(QDir(env.root()).entryList(QDir::Files), (QStringList{"p.db", "p.dbx"}));
    }

    void readingADamagedFileNamesIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("more");
        QTest::newRow("garbage page") << "garbage page" << "SELECT * FROM Kisi" << int(platform::ErrDatabaseDamaged) << "";
        QTest::newRow("not a database") << "not a database" << "SELECT 1" << int(ErrUnrecognizedFormat) << "";
        // A table-less file is named as damaged too, with table not found and a second line after
        // \r\n that names the table.
        QTest::newRow("missing table") << "no tables" << "SELECT * FROM Kisi" << int(platform::ErrTableNotFound)
                                       << "\r\nTablo bulunamadı: Kisi";
    }
    void readingADamagedFileNamesIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(QString, more);
        testing::TestEnv env;
        const QString path = damagedFixture(env, kind);
        try {
            // Either the constructor or openSnapshot may throw; the test only needs the error to
            // come out of this block.
            Database db(path);
            db.openSnapshot(sql);
            QFAIL("the damage went unnoticed");
        } catch (const Error &e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), path + QStringLiteral(" bozuk veya bir veritabanı değil.") + more);
        }
    }

    void oldCopyStaysUntilTheNewOneIsWhole()
    {
        testing::TestEnv env;
        const QString path = people(env);
        // A previous backup that the failed compaction must not touch.
        const QString old = env.writeFile("p.dbx", "önceki kopya");
        const QStringList entries = QDir(env.root()).entryList(QDir::Files);
        // The copy cannot be synced where it is written first.
        platform::fs::setWholeStepHook([](platform::fs::WholeStep step, const QString &) {
            // Returning false for the Synced step makes that step fail, while every other step
            // proceeds.
            return step != platform::fs::WholeStep::Synced;
        });
        try {
            compact(path, path + "x");
            // The hook is cleared on both paths before QFAIL or QCOMPARE can return from the test,
            // so it never outlives the test.
            platform::fs::setWholeStepHook({});
            QFAIL("the copy could not have been written");
        } catch (const Error &e) {
            platform::fs::setWholeStepHook({});
            // The refused sync is reported as permission denied.
            QCOMPARE(e.number(), int(platform::ErrPermissionDenied));
        }
        QCOMPARE(bytesOf(old), QByteArray("önceki kopya"));
        QCOMPARE(count(path, "Kisi"), 4);
        // No temporary file is left: the root lists the same names as before.
        QCOMPARE(QDir(env.root()).entryList(QDir::Files), entries);
        // Once it can, the copy replaces the old one whole.
        compact(path, path + "x");
        QCOMPARE(count(path + "x", "Kisi"), 4);
        QCOMPARE(QDir(env.root()).entryList(QDir::Files), entries);
    }

    // A statement that waits for another connection's lock is told to have
    // stopped waiting however the wait ends: given up while its text is
    // parsed (a new connection reads the schema) or while it runs.
    void waitEndIsToldWhenTheWaitIsGivenUp_data()
    {
        QTest::addColumn<bool>("parsed"); // the schema read before the other connection locks
        QTest::newRow("while parsing") << false;
        QTest::newRow("while running") << true;
    }
    void waitEndIsToldWhenTheWaitIsGivenUp()
    {
        QFETCH(bool, parsed);
        testing::TestEnv env;
        const QString path = people(env);
        QList<bool> told;
        // The hook is told true when a wait starts and false when it ends.
        setBusyWaitHook([&told](bool waiting) { told << waiting; });
        std::optional<Database> mine;
        if (parsed)
            mine.emplace(path, 0);
        Database other(path);
        // The other connection's exclusive transaction makes the insert wait and then give up.
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        const int failure = failureNumber([&] {
            if (!mine)
                mine.emplace(path, 0);
            mine->execute(QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('bekleyen')"));
        });
        // Cleared before any QCOMPARE can return, because the hook refers to the local told; the
        // rollback then frees the file.
        setBusyWaitHook({});
        other.rollback();
        QCOMPARE(failure, int(ErrDbLocked));
        // Exactly one start and one end of waiting, whichever way the wait was given up.
        QCOMPARE(told, (QList<bool>{true, false}));
    }

    void compactRefusesABusyFile()
    {
        testing::TestEnv env;
        const QString path = people(env);
        // A stale backup that must survive the refused compaction.
        const QString stale = env.writeFile("p.dbx", "eski kopya");
        Database writer(path);
        // The writer's open transaction keeps the file busy.
        writer.begin();
        writer.execute(QStringLiteral("INSERT INTO Kisi (Ad) VALUES ('yazılıyor')"));
        // Compaction refuses the busy file with ErrPathFileAccess.
        QCOMPARE(failureNumber([&] { compact(path, path + "x", 50); }), int(platform::ErrPathFileAccess));
        QFile f(stale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("eski kopya"));
        writer.commit();
        writer.close();
        // Committed after the refusal, the pending row lands, giving 4 + 1 = 5.
        QCOMPARE(count(path, "Kisi"), 5);
    }
};

PERSONEL_TEST(TestDatabase);
#include "tst_database.moc"
