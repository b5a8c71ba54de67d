/*
 * Tests how an institution's database file is checked against its template before compaction and
 * before use. ShapeEnv builds a fresh institution and makes number 1 active. It keeps that
 * institution's personnel file path and resets the shared data and startup values when it is
 * destroyed, so each slot and data row starts from the template and leaves no global state behind.
 * Its shape and rebuild helpers damage or rewrite the schema in set ways. The data-driven slots
 * then expect core::compactDatabase or core::checkDatabaseFileShape to refuse with a description
 * ending in a given list, and they compare bytes or sha256 digests to show that the refused file
 * was not written. Other slots cover which template a file name maps to, files of earlier schema
 * versions passing, checking anew after a passed file changes, and the permissions of the
 * compaction copy.
 */
#include "db_files.h"
#include "institution.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/base/value_utils.h"
#include "core/model/database.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

#include <functional>

namespace {

using testing::bytesOf;

struct ShapeEnv {
    // Declared before path, so it is constructed before the constructor body runs and the
    // institution can be created inside it.
    testing::ModelEnv env;
    QString path;

    ShapeEnv()
    {
        // Institution number 1 is made the active one and its personnel file path is kept; every
        // helper and slot below works on that one path.
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        path = core::personelDbPath(1);
    }
    ~ShapeEnv()
    {
        // Clears the global values that the constructor and the code under test set, so that
        // AktifKurumNo and the startup values of one slot are not seen by the next.
        core::resetDataValues();
        core::resetStartupValues();
    }

    // Makes the institution's file of the given shape.
    void shape(const QString &kind) const
    {
        // Truncating leaves a file that exists but holds no database at all, which gets its own
        // refusal text rather than a schema mismatch.
        if (kind == "zero bytes") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            return;
        }
        if (kind == "foreign database") {
            // The template file is removed and an empty file is created, so the database opened
            // next holds only the one foreign table and none of the template's tables.
            QVERIFY(QFile::remove(path));
            QFile(path).open(QIODevice::WriteOnly);
            platform::db::Database(path).execute("CREATE TABLE Musteri (Ad TEXT)");
            return;
        }
        // The remaining kinds change the template file in place through a single connection.
        platform::db::Database db(path);
        if (kind == "lacks three tables") {
            for (const char *table : {"PersonelBilgi", "Firma", "PersonelPuantaj"})
                db.execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
        } else if (kind == "lacks a column") {
            db.execute("ALTER TABLE PersonelBilgi DROP COLUMN Per_Soyad");
        } else if (kind == "lacks an upgrade column") {
            // A file of an earlier schema version, before the steps that add
            // these columns.
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf");
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
            // User_version 0 marks the file as older than every schema step, so the two dropped
            // step columns may be missing and the file still passes.
            db.execute("PRAGMA user_version = 0");
        } else if (kind == "lacks a step's column at its version") {
            // The same column is dropped but user_version is left at the template's value, so the
            // file claims the step while lacking its column, and it must be refused.
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
        } else if (kind == "lacks an index") {
            db.execute("DROP INDEX PersonelPuantaj_indexim");
        } else if (kind == "lacks a table and an index") {
            db.execute("DROP TABLE PersonelNufus");
            db.execute("DROP INDEX PersonelBilgi_indexim");
        }
    }

    // Makes the table again from its statement changed by `change`, with its
    // indexes and rows.
    void rebuild(const QString &table, const std::function<QString(QString)> &change) const
    {
        platform::db::Database db(path);
        // Reads the CREATE statement exactly as SQLite stored it; `change` edits this text, so the
        // search strings in the tests must match the template's spacing and line breaks.
        const QString sql = db.scalar("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", {table}).toString();
        QStringList indexes;
        // Automatic indexes have null sql and are skipped; only explicit CREATE INDEX statements
        // are kept to be replayed.
        db.forEachRow("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL", {table},
                      [&](const platform::db::Row &row) { indexes << row.text(0); });
        // The rows are kept under a temporary name while the changed statement recreates the table
        // under its own name. The indexes follow the renamed table and are dropped with it, which
        // is why they are recreated last.
        db.execute("ALTER TABLE " + table + " RENAME TO Eski");
        db.execute(change(sql));
        // SELECT * copies by column position, so after a reorder the values land in the columns of
        // the new order.
        db.execute("INSERT INTO " + table + " SELECT * FROM Eski");
        db.execute("DROP TABLE Eski");
        for (const QString &index : std::as_const(indexes))
            db.execute(index);
    }
};

// The file's sha256.
QByteArray digestOf(const QString &path)
{
    // Taken before and after a refused check to show the file was left unwritten.
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

} // namespace

// Each slot builds its own ShapeEnv, so every slot and data row starts from an unchanged template
// file.
class TestDatabaseShape : public QObject {
    Q_OBJECT
private slots:
    // A column read straight as text gives what NzText gives of its value,
    // a null text and an empty one apart.
    void rowTextAsItsValue()
    {
        ShapeEnv e;
        platform::db::Database db(e.path);
        // The column has no declared type, so each value keeps its own storage class: null, text,
        // real or integer.
        db.execute("CREATE TABLE Ornek (A)");
        const QVariantList values{QVariant(QMetaType::fromType<QString>()), QString(""), QString("  Şule  "),
                                  QString("   "), 12.5, qint64(7), QString("İ ı")};
        for (const QVariant &v : values)
            db.execute("INSERT INTO Ornek (A) VALUES (?)", {v});
        QStringList straight, byValue, kept;
        const auto shown = [](const QString &t) { return t.isNull() ? QStringLiteral("<null>") : t; };
        // The same cell is read three ways: straight from the live row, through its QVariant, and
        // from a SavedRow copy. The comparisons below require all three to agree for every value.
        db.forEachRow("SELECT A FROM Ornek ORDER BY rowid", {}, [&](const platform::db::Row &row) {
            straight << shown(core::NzText(row, 0));
            byValue << shown(core::NzText(row.value(0)));
            kept << shown(core::NzText(platform::db::SavedRow(row), 0));
        });
        QCOMPARE(straight, byValue);
        QCOMPARE(kept, byValue);
        // Only the first four results are pinned: null stays null, empty stays empty, padding is
        // trimmed and blank-only text becomes empty.
        QCOMPARE(straight.mid(0, 4), QStringList({"<null>", "", "Şule", ""}));
    }

    void templateByFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("model");
        // The template is found by the file's base name, whatever the folder or the case, and its
        // path keeps the template's own spelling; a base name with no template gives an empty
        // path.
        QTest::newRow("institution") << "/a/data/3/Personel.mdb" << "/m/personel.mdq";
        QTest::newRow("settings, other spelling") << "/a/SABIT.MDB" << "/m/sabit.mdq";
        QTest::newRow("login state") << "/a/user.mdb" << "/m/user.mdq";
        QTest::newRow("provinces") << "/a/il.mdb" << "/m/IL.mdq";
        QTest::newRow("other database") << "/a/data/3/ek.mdb" << "";
    }
    void templateByFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, model);
        QCOMPARE(core::templateFor("/m", file), model);
    }

    // A file of the wrong shape is not compacted: it and its last copy stay
    // byte for byte, and the refusal names the file and what it lacks.
    void compactionRefusesTheWrongShape_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("zero bytes") << "zero bytes" << " bozuk veya bir veritabanı değil.";
        QTest::newRow("foreign database")
            << "foreign database"
            << " bu programın veritabanına uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelNufus, PersonelPuantaj; "
               "programın tanımadığı tablolar: Musteri.";
        QTest::newRow("lacks three tables")
            << "lacks three tables" << " bu programın veritabanına uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelPuantaj.";
        QTest::newRow("lacks a column") << "lacks a column"
                                        << " bu programın veritabanına uymuyor; eksik sütunlar: PersonelBilgi.Per_Soyad.";
        // The file says it has had the step that adds the column.
        QTest::newRow("lacks a step's column at its version")
            << "lacks a step's column at its version"
            << " bu programın veritabanına uymuyor; eksik sütunlar: PersonelPuantaj.PUA_UCRET.";
        QTest::newRow("lacks an index") << "lacks an index"
                                        << " bu programın veritabanına uymuyor; eksik dizinler: PersonelPuantaj_indexim.";
        // The missing table's index goes with it.
        QTest::newRow("lacks a table and an index")
            << "lacks a table and an index"
            << " bu programın veritabanına uymuyor; eksik tablolar: PersonelNufus; eksik dizinler: PersonelBilgi_indexim.";
    }
    void compactionRefusesTheWrongShape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        ShapeEnv e;
        // One row is written and the still-good file is compacted, so a non-empty backup copy
        // exists for checking that the later refusal leaves it alone.
        platform::db::Database(e.path).execute("INSERT INTO PersonelBilgi (Per_Ad) VALUES ('Ali')");
        core::compactDatabase(e.path);
        const QByteArray copy = bytesOf(core::backupPathOf(e.path));
        QVERIFY(!copy.isEmpty());
        // Only now is the file put in the wrong shape, and its bytes are kept for comparison after
        // the refusal.
        e.shape(kind);
        const QByteArray wrong = bytesOf(e.path);
        try {
            core::compactDatabase(e.path);
            QFAIL("compacted");
        } catch (const platform::Error &error) {
            // The error number must be one that isDamage counts as damage. The description is the
            // full path followed by the row's text, which is why that text starts with a space.
            QVERIFY(platform::db::isDamage(error.number()));
            QCOMPARE(error.description(), e.path + told);
        }
        QCOMPARE(bytesOf(e.path), wrong);
        // The last good copy must not be replaced by, or mixed with, the refused file.
        QCOMPARE(bytesOf(core::backupPathOf(e.path)), copy);
    }

    // The columns a schema step above the file's version adds may be
    // missing: opening the file adds them.
    void fileWithoutAnUpgradeColumnIsCompacted()
    {
        // The file is at user_version 0 and lacks two step columns; compaction must succeed and
        // leave a backup copy.
        ShapeEnv e;
        e.shape("lacks an upgrade column");
        core::compactDatabase(e.path);
        QVERIFY(QFile::exists(core::backupPathOf(e.path)));
    }

    // A file whose schema holds anything beyond its template's (something
    // that runs on the program's writes, changes what they do or that the
    // program does not know) is refused naming it; the file stays as it was.
    void refusesWhatTheTemplateLacks_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("rebuilt");
        QTest::addColumn<QString>("told");
        // An empty `rebuilt` means that the row's SQL alone shapes the file.
        const QString none;
        // The check compares only the end of the description, so most rows start at "; ". In this
        // row the trigger list comes first after the prefix, and the trigger's own table Iz
        // follows it as an unknown table.
        QTest::newRow("trigger") << QStringList{"CREATE TABLE Iz (A)",
                                                "CREATE TRIGGER Sil AFTER INSERT ON Firma BEGIN INSERT INTO Iz VALUES (1); "
                                                "DELETE FROM PersonelBilgi; END"}
                                 << none << "tetikleyiciler: Sil; programın tanımadığı tablolar: Iz.";
        QTest::newRow("view") << QStringList{"CREATE VIEW Liste AS SELECT Per_Ad FROM PersonelBilgi"} << none
                              << "; görünümler: Liste.";
        QTest::newRow("table") << QStringList{"CREATE TABLE Gizli (A TEXT)"} << none
                               << "; programın tanımadığı tablolar: Gizli.";
        // ANALYZE creates SQLite's statistics tables, yet the expected text names only the view,
        // so those tables are not reported as unknown.
        QTest::newRow("view beside SQLite's statistics")
            << QStringList{"ANALYZE", "CREATE VIEW Liste AS SELECT Per_Ad FROM PersonelBilgi"} << none
            << "; görünümler: Liste.";
        QTest::newRow("index") << QStringList{"CREATE UNIQUE INDEX Tek ON PersonelBilgi (Per_Ad)"} << none
                               << "; programın tanımadığı dizinler: Tek.";
        // The index has the template's name but a different definition, so it is reported as
        // differing rather than as missing or unknown.
        QTest::newRow("index of the template's name made unique")
            << QStringList{"DROP INDEX PersonelBilgi_indexim",
                           "CREATE UNIQUE INDEX PersonelBilgi_indexim ON PersonelBilgi (Per_Tcno)"}
            << none << "; tanımı farklı olanlar: PersonelBilgi_indexim.";
        QTest::newRow("column") << QStringList{"ALTER TABLE PersonelBilgi ADD COLUMN Gizli TEXT"} << none
                                << "; programın tanımadığı sütunlar: PersonelBilgi.Gizli.";
        // The generated column is reported as an unknown column, and the table itself is also
        // listed under differing definitions.
        QTest::newRow("computed column") << QStringList{"ALTER TABLE PersonelBilgi ADD COLUMN Hesap GENERATED ALWAYS AS (1)"}
                                         << none << "; programın tanımadığı sütunlar: PersonelBilgi.Hesap; tanımı farklı olanlar: PersonelBilgi.";
        // These rows give no SQL; instead the slot rebuilds the named table from an edited
        // statement, chosen by the `rebuilt` word.
        QTest::newRow("check rule") << QStringList() << "check"
                                    << "; tanımı farklı olanlar: PersonelNufus.";
        QTest::newRow("conflict rule") << QStringList() << "conflict"
                                       << "; tanımı farklı olanlar: PersonelNufus.";
        // A changed default names only the column, whereas the check and conflict clauses above
        // name the whole table.
        QTest::newRow("other default") << QStringList() << "default" << "; tanımı farklı olanlar: Firma.yaslilikSigortasi.";
        // Clauses of the same count as the template's, rewritten.
        QTest::newRow("collation") << QStringList() << "collation" << "; tanımı farklı olanlar: PersonelBilgi.";
        QTest::newRow("columns in another order") << QStringList() << "order" << "; tanımı farklı olanlar: PersonelNufus.";
        // TEXT and BLOB have the same length, so the statement keeps its length and only this
        // column's type differs; the column is named.
        QTest::newRow("kind of the same length") << QStringList() << "kind"
                                                 << "; tanımı farklı olanlar: PersonelBilgi.Per_Tcno.";
        // A step's column in a form neither the step nor an earlier version
        // of the program gave it.
        QTest::newRow("step column with another default")
            << QStringList{"ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf",
                           "ALTER TABLE PersonelPuantaj ADD COLUMN YemekMuaf REAL DEFAULT 5"}
            << none << "; tanımı farklı olanlar: PersonelPuantaj.YemekMuaf.";
        // Adding a CHECK clause to a step column makes the whole table be reported, as with the
        // table-level check rule.
        QTest::newRow("step column with a check")
            << QStringList{"ALTER TABLE Firma DROP COLUMN analikSigortasi_isci",
                           "ALTER TABLE Firma ADD COLUMN analikSigortasi_isci REAL DEFAULT 0 CHECK (analikSigortasi_isci = 0)"}
            << none << "; tanımı farklı olanlar: Firma.";
    }
    void refusesWhatTheTemplateLacks()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, rebuilt);
        QFETCH(QString, told);
        ShapeEnv e;
        {
            platform::db::Database db(e.path);
            for (const QString &statement : std::as_const(sql))
                db.execute(statement);
        }
        // Inserts the clause before the statement's last ')', as a table constraint after the last
        // column; for example "...N_X TEXT)" becomes "...N_X TEXT, CHECK (N_ID > 0))".
        const auto beforeLast = [](QString text, const QString &clause) {
            return text.insert(text.lastIndexOf(QLatin1Char(')')), clause);
        };
        if (rebuilt == "check")
            e.rebuild("PersonelNufus", [&](const QString &t) { return beforeLast(t, ", CHECK (N_ID > 0)"); });
        else if (rebuilt == "conflict")
            e.rebuild("PersonelNufus", [&](const QString &t) { return beforeLast(t, ", UNIQUE (N_ID) ON CONFLICT REPLACE"); });
        else if (rebuilt == "default")
            e.rebuild("Firma", [](QString t) {
                return t.replace("yaslilikSigortasi REAL DEFAULT 0", "yaslilikSigortasi REAL DEFAULT 1");
            });
        else if (rebuilt == "collation")
            e.rebuild("PersonelBilgi", [](QString t) { return t.replace("Per_Ad TEXT(50)", "Per_Ad TEXT(50) COLLATE NOCASE"); });
        else if (rebuilt == "order")
            e.rebuild("PersonelNufus", [](QString t) {
                // Swaps the two column lines. The search text includes the newline and the
                // two-space indent of the stored statement; if it does not match, nothing changes
                // and the slot fails with "accepted".
                return t.replace("N_ID INTEGER,\n  N_DogumTarihi TEXT,", "N_DogumTarihi TEXT,\n  N_ID INTEGER,");
            });
        else if (rebuilt == "kind")
            e.rebuild("PersonelBilgi", [](QString t) { return t.replace("Per_Tcno TEXT(11)", "Per_Tcno BLOB(11)"); });
        const QByteArray digest = digestOf(e.path);
        try {
            // The third argument is the name used in the message, which is why the description
            // starts with "1/Personel.mdb" rather than the full path.
            core::checkDatabaseFileShape(e.path, core::templateFor(core::mdqFolder(), e.path), "1/Personel.mdb");
            QFAIL("accepted");
        } catch (const platform::Error &error) {
            QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
            QVERIFY2(error.description().startsWith("1/Personel.mdb bu programın veritabanına uymuyor; "),
                     qPrintable(error.description()));
            QVERIFY2(error.description().endsWith(told), qPrintable(error.description()));
        }
        // The digest must match the one taken before the check, so the refusal wrote nothing to
        // the file.
        QCOMPARE(digestOf(e.path), digest);
    }

    // The template passes, and so do the files of earlier versions: the
    // columns the steps add missing below their step, added at the end of
    // the table as the steps add them, or as an earlier version of the
    // program added them when the institution was chosen.
    void templateAndItsUpgradesPass_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("stepsRun");
        // Drops every step column and resets user_version to 0, giving a file as it was before any
        // schema step.
        const QStringList dropAll{"ALTER TABLE Firma DROP COLUMN analikSigortasi_isci",
                                  "ALTER TABLE Firma DROP COLUMN hastalikSigortasi_isci",
                                  "ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf",
                                  "ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET", "PRAGMA user_version = 0"};
        QTest::newRow("the template") << QStringList() << false;
        QTest::newRow("version 0 without the step columns") << dropAll << false;
        // Three of the step columns are added back at the tables' ends, with quoted names, plain
        // REAL and no default; PUA_UCRET stays missing and the file still passes at version 0.
        QTest::newRow("version 0, the choice's columns as an earlier version added them")
            << dropAll + QStringList{"ALTER TABLE \"Firma\" ADD COLUMN \"analikSigortasi_isci\" REAL",
                                     "ALTER TABLE \"Firma\" ADD COLUMN \"hastalikSigortasi_isci\" REAL",
                                     "ALTER TABLE \"PersonelPuantaj\" ADD COLUMN \"YemekMuaf\" REAL"}
            << false;
        // At version 1 the file keeps the other step columns and lacks only PUA_UCRET, which still
        // passes.
        QTest::newRow("version 1 without the wage")
            << QStringList{"ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET", "PRAGMA user_version = 1"} << false;
        QTest::newRow("every column as its step added it") << dropAll << true;
        // SQLite's own statistics, as a database tool's ANALYZE leaves them.
        QTest::newRow("the template with SQLite's statistics") << QStringList{"ANALYZE"} << false;
        QTest::newRow("version 0 with SQLite's statistics, its steps run") << dropAll + QStringList{"ANALYZE"} << true;
    }
    void templateAndItsUpgradesPass()
    {
        QFETCH(QStringList, sql);
        QFETCH(bool, stepsRun);
        ShapeEnv e;
        const QString model = core::templateFor(core::mdqFolder(), e.path);
        {
            platform::db::Database db(e.path);
            for (const QString &statement : std::as_const(sql))
                db.execute(statement);
        }
        QVERIFY_THROWS_NO_EXCEPTION(core::checkDatabaseFileShape(e.path, model, e.path));
        if (stepsRun) {
            // Opening through core::openDatabase runs the schema steps on the file, after which it
            // must report the current version.
            core::Database db = core::openDatabase(core::dbPersonel);
            QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
            // At the end of the table, not where the template has them.
            const QString firma = db.scalar("SELECT sql FROM sqlite_master WHERE name = 'Firma'").toString();
            QVERIFY2(firma.indexOf("hastalikSigortasi_isci") > firma.indexOf("sosyalGuvenlikDestekPrimi"), qPrintable(firma));
            db.close();
            // Closed first, then checked again: the upgraded file, with its step columns at the
            // tables' ends, must still pass.
            QVERIFY_THROWS_NO_EXCEPTION(core::checkDatabaseFileShape(e.path, model, e.path));
        }
    }

    // A file that passed the comparison is compared anew once its shape or
    // its version changes: what passed is kept for the same schema at the
    // same version only.
    void passedFileChangedIsComparedAnew_data()
    {
        QTest::addColumn<bool>("upgraded"); // else version 1 without the wage
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("told");
        QTest::newRow("upgraded, then an index of its own")
            << true << QStringList{"CREATE INDEX Tek ON PersonelBilgi (Per_Ad)"} << "; programın tanımadığı dizinler: Tek.";
        QTest::newRow("upgraded, then an index dropped")
            << true << QStringList{"DROP INDEX PersonelPuantaj_indexim"} << "; eksik dizinler: PersonelPuantaj_indexim.";
        QTest::newRow("upgraded, then a trigger")
            << true << QStringList{"CREATE TRIGGER Sil AFTER INSERT ON Firma BEGIN DELETE FROM PersonelBilgi; END"}
            << "; tetikleyiciler: Sil.";
        // Writable_schema lets the stored CREATE statement be edited in place, so only PUA_UCRET's
        // declared default changes while the table is not rebuilt.
        QTest::newRow("upgraded, then a column's default rewritten")
            << true
            << QStringList{"PRAGMA writable_schema = ON",
                           "UPDATE sqlite_master SET sql = replace(sql, 'PUA_UCRET REAL', 'PUA_UCRET REAL DEFAULT 1') "
                           "WHERE name = 'PersonelPuantaj'",
                           "PRAGMA writable_schema = OFF"}
            << "; tanımı farklı olanlar: PersonelPuantaj.PUA_UCRET.";
        // Only the version changes: the schema that passed at version 1 now claims the step that
        // adds PUA_UCRET, so the missing column is refused.
        QTest::newRow("the same schema claiming the version that adds the wage")
            << false << QStringList{QStringLiteral("PRAGMA user_version = %1").arg(core::kPersonelSemaSurumu)}
            << "; eksik sütunlar: PersonelPuantaj.PUA_UCRET.";
    }
    void passedFileChangedIsComparedAnew()
    {
        QFETCH(bool, upgraded);
        QFETCH(QStringList, sql);
        QFETCH(QString, told);
        ShapeEnv e;
        const QString model = core::templateFor(core::mdqFolder(), e.path);
        {
            platform::db::Database db(e.path);
            // Every row starts from a file without PUA_UCRET; the upgraded rows also drop the
            // other step columns and go to version 0, while the others stay at version 1.
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
            if (upgraded) {
                for (const char *column : {"analikSigortasi_isci", "hastalikSigortasi_isci"})
                    db.execute(QStringLiteral("ALTER TABLE Firma DROP COLUMN ") + QLatin1String(column));
                db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf");
            }
            db.execute(QStringLiteral("PRAGMA user_version = %1").arg(upgraded ? 0 : 1));
        }
        if (upgraded)
            core::openDatabase(core::dbPersonel).close();
        // Checked twice, so the second check runs after a pass has already been recorded; only
        // then is the schema changed.
        for (int time = 0; time < 2; ++time)
            QVERIFY_THROWS_NO_EXCEPTION(core::checkDatabaseFileShape(e.path, model, e.path));
        {
            platform::db::Database db(e.path);
            for (const QString &statement : std::as_const(sql))
                db.execute(statement);
        }
        // The change made after the passes must still be found, so a recorded pass does not cover
        // a changed schema or version.
        try {
            core::checkDatabaseFileShape(e.path, model, e.path);
            QFAIL("accepted");
        } catch (const platform::Error &error) {
            QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
            QVERIFY2(error.description().endsWith(told), qPrintable(error.description()));
        }
    }

    // The compaction copy is readable by no more users than the file.
    void compactionCopyIsNoMoreOpenThanTheFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner and group") << 0660;
        QTest::newRow("owner only") << 0600;
    }
    void compactionCopyIsNoMoreOpenThanTheFile()
    {
        QFETCH(int, mode);
        ShapeEnv e;
        // With umask 0022, a new file made with the usual 0666 would get 0644, which matches
        // neither row, so the copy has to take its mode from the file; the old umask is restored
        // afterwards.
        const mode_t saved = ::umask(0022);
        QVERIFY(::chmod(QFile::encodeName(e.path).constData(), mode) == 0);
        core::compactDatabase(e.path);
        core::compactDatabase(e.path); // over an existing copy too
        ::umask(saved);
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(core::backupPathOf(e.path)).constData(), &st) == 0);
        // Only the permission bits are compared, not the file type bits.
        QCOMPARE(int(st.st_mode & 0777), mode);
    }
};

PERSONEL_TEST(TestDatabaseShape);
#include "tst_database_shape.moc"
