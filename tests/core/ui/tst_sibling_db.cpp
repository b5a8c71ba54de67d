/*
 * Tests that core::MdbDb_ac opens a database file as the shared connection that core::AdoBaglanti
 * returns, using SQLite files made by testing::SqliteSiblings. Each case builds a TestEnv whose
 * responder records message boxes. The cases cover a name found whatever its letter case, a
 * missing file that keeps the earlier connection, and an unreadable file that drops it.
 */
#include "sibling_files.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/sibling_db.h"

#include <QFile>
#include <QTest>

using namespace platform::ui;

class TestSiblingDb : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function; closing here stops a connection opened by one case from
    // making AdoBaglanti() true in the next.
    void cleanup() { core::closeAdoBaglanti(); }

    void opensTheSharedConnection()
    {
        testing::TestEnv env;
        testing::SqliteSiblings siblings;
        const QString path = env.root() + "/tovra/FIRBIL.MDB";
        testing::SqliteSiblings::table(path, "FIRTABLO", {"FIRMA_SIRA", "FIRMA_AD"}, {{1, "A"}, {2, "B"}});
        // Found in any spelling of its name.
        QVERIFY(core::MdbDb_ac(env.root() + "/tovra/firbil.mdb"));
        QVERIFY(core::AdoBaglanti());
        // The table was made as FIRTABLO with two rows and is read back under its lower-case name.
        QCOMPARE(core::AdoBaglanti()->rows("firtablo").size(), 2);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void aMissingFileIsNamedAndLeavesTheConnection()
    {
        testing::TestEnv env;
        testing::SqliteSiblings siblings;
        const QString path = env.root() + "/FIRBIL.MDB";
        testing::SqliteSiblings::table(path, "FIRTABLO", {"FIRMA_SIRA"}, {{1}});
        QVERIFY(core::MdbDb_ac(path));
        const QString missing = env.root() + "/FRM3/IDH1.mdb";
        QVERIFY(!core::MdbDb_ac(missing));
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, missing + " dosyası bulunmadı. Lütfen kontrol ediniz");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QVERIFY(core::AdoBaglanti());
        // The failed open did not replace the connection, which still points at the first file.
        QCOMPARE(core::AdoBaglanti()->path(), path);
    }

    void aFileThatCannotBeReadGoesToTheErrorBox()
    {
        testing::TestEnv env;
        const QString path = env.writeFile("FIRBIL.MDB", "not a database at all");
        testing::SqliteSiblings siblings;
        testing::SqliteSiblings::table(env.root() + "/old.mdb", "T", {"A"}, {});
        QVERIFY(core::MdbDb_ac(env.root() + "/old.mdb"));
        platform::db::setSiblingOpener({}); // the Jet reader
        // With the opener cleared, a plain text file cannot be read; unlike a missing file, this
        // failure leaves no connection and the box names MdbDb_ac.
        QVERIFY(!core::MdbDb_ac(path));
        QVERIFY(!core::AdoBaglanti());
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains("MdbDb_ac"));
    }
};

PERSONEL_TEST(TestSiblingDb);
#include "tst_sibling_db.moc"
