#include "db_files.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/base/value_utils.h"
#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

using testing::bytesOf;

struct ShapeEnv {
    testing::ModelEnv env;
    QString path;

    ShapeEnv()
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        core::data().AktifKurumNo = 1;
        core::createKurumData(1);
        path = core::personelDbPath(1);
    }
    ~ShapeEnv()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }

    // Makes the institution's file of the given shape.
    void shape(const QString &kind) const
    {
        if (kind == "zero bytes") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            return;
        }
        if (kind == "foreign database") {
            QVERIFY(QFile::remove(path));
            QFile(path).open(QIODevice::WriteOnly);
            platform::db::Database(path).execute("CREATE TABLE Musteri (Ad TEXT)");
            return;
        }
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
            db.execute("PRAGMA user_version = 0");
        } else if (kind == "lacks a step's column at its version") {
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
        }
    }
};

} // namespace

class TestDatabaseShape : public QObject {
    Q_OBJECT
private slots:
    // A column read straight as text gives what NzText gives of its value,
    // a null text and an empty one apart.
    void rowTextAsItsValue()
    {
        ShapeEnv e;
        platform::db::Database db(e.path);
        db.execute("CREATE TABLE Ornek (A)");
        const QVariantList values{QVariant(QMetaType::fromType<QString>()), QString(""), QString("  Şule  "),
                                  QString("   "), 12.5, qint64(7), QString("İ ı")};
        for (const QVariant &v : values)
            db.execute("INSERT INTO Ornek (A) VALUES (?)", {v});
        QStringList straight, byValue, kept;
        const auto shown = [](const QString &t) { return t.isNull() ? QStringLiteral("<null>") : t; };
        db.forEachRow("SELECT A FROM Ornek ORDER BY rowid", {}, [&](const platform::db::Row &row) {
            straight << shown(core::NzText(row, 0));
            byValue << shown(core::NzText(row.value(0)));
            kept << shown(core::NzText(platform::db::SavedRow(row), 0));
        });
        QCOMPARE(straight, byValue);
        QCOMPARE(kept, byValue);
        QCOMPARE(straight.mid(0, 4), QStringList({"<null>", "", "Şule", ""}));
    }

    void templateByFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("model");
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
            << " bu programın veritabanına uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelNufus, PersonelPuantaj.";
        QTest::newRow("lacks three tables")
            << "lacks three tables" << " bu programın veritabanına uymuyor; eksik tablolar: Firma, PersonelBilgi, PersonelPuantaj.";
        QTest::newRow("lacks a column") << "lacks a column"
                                        << " bu programın veritabanına uymuyor; eksik sütunlar: PersonelBilgi.Per_Soyad.";
        // The file says it has had the step that adds the column.
        QTest::newRow("lacks a step's column at its version")
            << "lacks a step's column at its version"
            << " bu programın veritabanına uymuyor; eksik sütunlar: PersonelPuantaj.PUA_UCRET.";
    }
    void compactionRefusesTheWrongShape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        ShapeEnv e;
        platform::db::Database(e.path).execute("INSERT INTO PersonelBilgi (Per_Ad) VALUES ('Ali')");
        core::compactDatabase(e.path);
        const QByteArray copy = bytesOf(core::backupPathOf(e.path));
        QVERIFY(!copy.isEmpty());
        e.shape(kind);
        const QByteArray wrong = bytesOf(e.path);
        try {
            core::compactDatabase(e.path);
            QFAIL("compacted");
        } catch (const platform::Error &error) {
            QVERIFY(platform::db::isDamage(error.number()));
            QCOMPARE(error.description(), e.path + told);
        }
        QCOMPARE(bytesOf(e.path), wrong);
        QCOMPARE(bytesOf(core::backupPathOf(e.path)), copy);
    }

    // The columns a schema step above the file's version adds may be
    // missing: opening the file adds them.
    void fileWithoutAnUpgradeColumnIsCompacted()
    {
        ShapeEnv e;
        e.shape("lacks an upgrade column");
        core::compactDatabase(e.path);
        QVERIFY(QFile::exists(core::backupPathOf(e.path)));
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
        const mode_t saved = ::umask(0022);
        QVERIFY(::chmod(QFile::encodeName(e.path).constData(), mode) == 0);
        core::compactDatabase(e.path);
        core::compactDatabase(e.path); // over an existing copy too
        ::umask(saved);
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(core::backupPathOf(e.path)).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), mode);
    }
};

PERSONEL_TEST(TestDatabaseShape);
#include "tst_database_shape.moc"
