/*
 * Tests cRegistry, a store of keys and values kept in a file under the test's home. Each object is
 * aimed through its ClassKey, SectionKey, ValueKey, ValueType and Default fields, then read,
 * written, listed or deleted. Each test makes a TestEnv first, so the store file lands in that
 * test's home. The helper at builds an object for one value under HKEY_CURRENT_USER.
 */
#include "testenv.h"
#include "testregistry.h"

#include "errors.h"
#include "registry.h"

#include <QFile>
#include <QTest>

using namespace zandrel;

namespace {

// ValueType defaults to REG_NONE; with that type setValue writes nothing, as the end of
// numbersAndBytes shows.
cRegistry at(const QString &section, const QString &value, int type = REG_NONE)
{
    cRegistry reg;
    reg.ClassKey = HKEY_CURRENT_USER;
    reg.SectionKey = section;
    reg.ValueKey = value;
    reg.ValueType = type;
    return reg;
}

} // namespace

class TestRegistryStore : public QObject {
    Q_OBJECT
private slots:
    void consoleFullScreen()
    {
        testing::TestEnv env;
        // Reading before any write answers 0 and does not create the Console key.
        QCOMPARE(GetConsoleFullScreen(), 0);
        QVERIFY(!at(QStringLiteral("Console"), QString()).KeyExists());
        SetConsoleFullScreen(0);
        // Lower-case names find what was written, so section and value names are matched
        // regardless of case.
        cRegistry reg = at(QStringLiteral("console"), QStringLiteral("fullscreen"));
        QCOMPARE(reg.Value(), QVariant(0));
        // Reading sets ValueType to the stored type.
        QCOMPARE(reg.ValueType, int(REG_DWORD));
        SetConsoleFullScreen(1);
        QCOMPARE(GetConsoleFullScreen(), 1);
        QVERIFY(QFile::exists(env.home() + QStringLiteral("/.config/zandrel/registry.ini")));
    }

    void textTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("storedType");
        QTest::newRow("plain") << "abc" << int(REG_SZ);
        QTest::newRow("variable") << "%HOME%/x" << int(REG_EXPAND_SZ);
        QTest::newRow("one character between") << "a%b%c" << int(REG_EXPAND_SZ);
        QTest::newRow("single percent") << "100%" << int(REG_SZ);
        QTest::newRow("adjacent percents") << "a%%b" << int(REG_SZ);
        QTest::newRow("Turkish letters") << "Şirket İşçi" << int(REG_SZ);
    }
    void textTypes()
    {
        QFETCH(QString, text);
        QFETCH(int, storedType);
        testing::TestEnv env;
        // The type given does not decide between plain and expandable text.
        cRegistry writer = at(QStringLiteral("Soft\\Test"), QStringLiteral("Text"), REG_EXPAND_SZ);
        writer.setValue(text);
        cRegistry reader = at(QStringLiteral("Soft\\Test"), QStringLiteral("Text"));
        const QVariant back = reader.Value();
        // Text with at least one character between two percent signs is stored as expandable; a
        // lone percent or two adjacent percents stay plain.
        QCOMPARE(reader.ValueType, storedType);
        if (storedType == REG_SZ)
            QCOMPARE(back.toString(), text);
        else if (text.startsWith(QLatin1String("%HOME%")))
            QCOMPARE(back.toString(), env.home() + QStringLiteral("/x"));
        else
            QCOMPARE(back.toString(), text); // no such variable: left as it is
    }

    void numbersAndBytes()
    {
        testing::TestEnv env;
        cRegistry big = at(QStringLiteral("Soft"), QStringLiteral("Big"), REG_DWORD_BIG_ENDIAN);
        big.setValue(5);
        cRegistry read = at(QStringLiteral("Soft"), QStringLiteral("Big"));
        // A big-endian number reads back as a REG_DWORD with the same value.
        QCOMPARE(read.Value(), QVariant(5));
        QCOMPARE(read.ValueType, int(REG_DWORD));

        cRegistry small = at(QStringLiteral("Soft"), QStringLiteral("Short"), REG_DWORD);
        small.setValue(QVariant::fromValue<short>(-2));
        // A short -2 reads back as -2, so the sign survives the widening.
        QCOMPARE(at(QStringLiteral("Soft"), QStringLiteral("Short")).Value(), QVariant(-2));

        // Only whole numbers are written as numbers.
        cRegistry text = at(QStringLiteral("Soft"), QStringLiteral("NotNumber"), REG_DWORD);
        text.setValue(QStringLiteral("5"));
        cRegistry missing = at(QStringLiteral("Soft"), QStringLiteral("NotNumber"));
        missing.Default = QStringLiteral("none");
        // The text 5 under REG_DWORD was not stored, so the read falls back to Default.
        QCOMPARE(missing.Value(), QVariant(QStringLiteral("none")));

        // Ten bytes including a zero byte and bytes above 0x7f; all of them must come back
        // unchanged as REG_BINARY.
        const QByteArray ten = QByteArray("\x00\x01\x02\xff\x7f\x80", 6) + "abcd";
        cRegistry bytes = at(QStringLiteral("Soft"), QStringLiteral("Bytes"), REG_BINARY);
        bytes.setValue(ten);
        cRegistry back = at(QStringLiteral("Soft"), QStringLiteral("Bytes"));
        QCOMPARE(back.Value().toByteArray(), ten);
        QCOMPARE(back.ValueType, int(REG_BINARY));

        cRegistry wrong = at(QStringLiteral("Soft"), QStringLiteral("Wrong"), REG_BINARY);
        try {
            wrong.setValue(QStringLiteral("text"));
            QFAIL("a text is no byte value");
        } catch (const RaisedError &e) {
            // Text under REG_BINARY raises 26001 and stores nothing, so the read below gives a
            // null QVariant.
            QCOMPARE(e.number, 26001);
        }
        QVERIFY(at(QStringLiteral("Soft"), QStringLiteral("Wrong")).Value().isNull());

        // A new object has no type, and writes nothing.
        cRegistry none = at(QStringLiteral("Soft"), QStringLiteral("None"));
        none.setValue(3);
        QVERIFY(!at(QStringLiteral("Soft"), QStringLiteral("None")).Value().isValid());
    }

    void missingKeyAnswersTheDefault()
    {
        testing::TestEnv env;
        cRegistry reg = at(QStringLiteral("No\\Such\\Key"), QStringLiteral("v"), REG_BINARY);
        reg.Default = 42;
        // A missing key answers Default and leaves the given ValueType as it was. Listing its
        // values succeeds with count 0 and clears the stale names.
        QCOMPARE(reg.Value(), QVariant(42));
        QCOMPARE(reg.ValueType, int(REG_BINARY));
        QStringList names{QStringLiteral("stale")};
        int count = 9;
        QVERIFY(reg.EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
    }

    void keysAndListings()
    {
        testing::TestEnv env;
        cRegistry reg = at(QStringLiteral("Soft\\App\\Sub1"), QString());
        QVERIFY(reg.CreateKey());
        reg.SectionKey = QStringLiteral("Soft\\App\\Sub2");
        QVERIFY(reg.CreateKey());
        QVERIFY(reg.KeyExists());
        // SOFT\app reaches the same key as Soft\App, which already holds Sub1 and Sub2.
        cRegistry app = at(QStringLiteral("SOFT\\app"), QStringLiteral("One"), REG_SZ);
        app.setValue(QStringLiteral("1"));
        app.ValueKey = QStringLiteral("Two");
        app.setValue(QStringLiteral("2"));
        app.ValueKey.clear();
        // An empty ValueKey writes the key's unnamed value, which is listed as an empty name after
        // One and Two.
        app.setValue(QStringLiteral("default value"));
        QStringList names;
        int count = 0;
        QVERIFY(app.EnumerateValues(names, count));
        QCOMPARE(names, (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QString()}));
        // The same names list is reused, and EnumerateSections replaces its contents with the
        // subkey names.
        QVERIFY(app.EnumerateSections(names, count));
        QCOMPARE(count, 2);
        QCOMPARE(names, (QStringList{QStringLiteral("Sub1"), QStringLiteral("Sub2")}));

        QVERIFY(!app.DeleteKey()); // it still has subkeys
        // one in lower case deletes the value stored as One; a second delete fails because the
        // value is gone.
        app.ValueKey = QStringLiteral("one");
        QVERIFY(app.DeleteValue());
        QVERIFY(!app.DeleteValue());
        // reg still points at Sub2, which has no subkeys, so it can be deleted.
        QVERIFY(reg.DeleteKey());
        QVERIFY(!reg.KeyExists());

        cRegistry bad;
        bad.ClassKey = 7;
        bad.SectionKey = QStringLiteral("x");
        bad.ValueKey = QStringLiteral("v");
        bad.ValueType = REG_SZ;
        // Root 7 is not one the store knows: CreateKey fails, and setValue raises an error whose
        // number, source and exact description are all pinned.
        QVERIFY(!bad.CreateKey());
        try {
            bad.setValue(QStringLiteral("a"));
            QFAIL("an unknown root cannot be written");
        } catch (const RaisedError &e) {
            QCOMPARE(e.number, 26001);
            QCOMPARE(e.source, QStringLiteral("zandrel.cRegistry"));
            QCOMPARE(e.description, QStringLiteral("Failed to set registry value Key: '7',Section: 'x',Key: 'v' to value: ''"));
        }
    }

    void fileAssociation()
    {
        testing::TestEnv env;
        cRegistry reg;
        reg.ValueType = REG_SZ;
        reg.CreateEXEAssociation(QStringLiteral("/opt/p"), QStringLiteral("P.File"), QStringLiteral("P file"),
                                 QStringLiteral("pf"), 0);
        cRegistry read;
        read.ClassKey = HKEY_CLASSES_ROOT;
        read.SectionKey = QStringLiteral(".pf\\shell\\open\\command");
        // The open command for .pf runs the program with the file as a quoted %1, and the type's
        // icon is the program with index 0, both stored under HKEY_CLASSES_ROOT.
        QCOMPARE(read.Value().toString(), QStringLiteral("/opt/p \"%1\""));
        read.SectionKey = QStringLiteral("P.File\\DefaultIcon");
        QCOMPARE(read.Value().toString(), QStringLiteral("/opt/p,0"));
    }
};

PERSONEL_TEST(TestRegistryStore);
#include "tst_registry.moc"
