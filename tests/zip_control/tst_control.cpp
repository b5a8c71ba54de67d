/*
 * Drives the loaded control end to end through ControlHost: registration metadata and type
 * library, a fresh control's defaults, properties reached both by Qt property name and by dispatch
 * identity, persistence through a PropertyBag, password and network methods with by-reference
 * results, the ZipTempFolder setter's checks and error events, and removal of the work folder on
 * teardown. Each test makes its own TestEnv and points TMPDIR into it with useTempFolder before
 * creating a control, so the control's folders land there. Where a test turns AutoUninstall on
 * only to check a value, it turns it off again before the control is destroyed.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <unistd.h>

using testing::ControlHost;

namespace {

// Dispatch identities of the members called below; they match the expected list in
// registrationAndTypeLibrary.
constexpr int dispMyInstance = 0x40030007;
constexpr int dispCPUBoost = 0x68030005;
constexpr int dispAutoUninstall = 0x68030004;
constexpr int dispZipTempFolder = 0x68030003;
constexpr int dispGetSystemTempFolder = 0x68030002;
constexpr int dispLastZipFileUsed = 0x68030001;
constexpr int dispStatus = 0x60030006;
constexpr int dispControlName = 0x6003001B;
constexpr int dispZipPassword = 0x6003001C;
constexpr int dispSetNetworkPassword = 0x6003001E;
constexpr int dispDisconnectNetwork = 0x6003001F;
constexpr int dispEnumerateNetworkSharePaths = 0x60030020;
constexpr int dispLastError = 0x60030021;

// args is taken by value, so any by-reference results are dropped and only the return value
// reaches the caller; tests that need the filled arguments call invoke themselves.
QVariant call(QObject *control, int dispId, QVariantList args = {})
{
    return ControlHost::invoke(control, dispId, ControlHost::Method, args);
}

} // namespace

class TestControlObject : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Stops the run with the loader's error text if the library did not load, since every
        // later test calls into it.
        QVERIFY2(ControlHost::library(), qPrintable(ControlHost::loadError()));
    }

    void registrationAndTypeLibrary()
    {
        // The plugin's own metadata must name the same type library and the same ProgId the host
        // uses.
        const QVariantMap meta = ControlHost::pluginMetaData();
        QCOMPARE(meta.value("TypeLibrary").toString(), QStringLiteral("Quandle3096"));
        const QVariantMap cls = meta.value("Classes").toList().value(0).toMap();
        QCOMPARE(cls.value("ProgId").toString(), QString::fromLatin1(ControlHost::ProgId));

        const QVariantMap lib = ControlHost::typeLibrary();
        QCOMPARE(lib.value("name").toString(), QStringLiteral("Quandle3096"));
        QCOMPARE(lib.value("version").toString(), QStringLiteral("7.0"));
        // The class identity in the type library must equal the Clsid in the plugin metadata,
        // tying the two descriptions together.
        QCOMPARE(lib.value("class").toMap().value("clsid"), cls.value("Clsid"));
        const QVariantList members = lib.value("interface").toMap().value("members").toList();
        const QList<QPair<QString, int>> expected{
            {"MyInstance", 0x40030007}, {"DebugProgress", 0x40030017}, {"NumberOfFiles", 0x40030019},
            {"TotalCompressedSize", 0x4003001A}, {"TotalUncompressedSize", 0x4003001B}, {"Status", 0x60030006},
            {"GetZipInfo", 0x60030007}, {"ZipCompress", 0x60030009}, {"ZipUncompress", 0x6003000D},
            {"CPUBoost", 0x68030005}, {"AutoUninstall", 0x68030004}, {"CancelOperation", 0x60030015},
            {"PauseExecution", 0x60030017}, {"ResumeExecution", 0x60030018}, {"ZipTempFolder", 0x68030003},
            {"GetSystemTempFolder", 0x68030002}, {"SplitZipFiles", 0x60030019}, {"JoinZipFiles", 0x6003001A},
            {"LastZipFileUsed", 0x68030001}, {"DeleteDestinationIfExisting", 0x68030000},
            {"ControlName", 0x6003001B}, {"ZipPassword", 0x6003001C}, {"UnZipPassword", 0x6003001D},
            {"SetNetworkPassword", 0x6003001E}, {"DisconnectNetwork", 0x6003001F},
            {"EnumerateNetworkSharePaths", 0x60030020}, {"LastError", 0x60030021}};
        // Members are checked by position, so the interface's order matters as well as each name
        // and identity.
        QCOMPARE(members.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QVariantMap m = members[i].toMap();
            QCOMPARE(m.value("name").toString(), expected[i].first);
            QCOMPARE(m.value("dispId").toInt(), expected[i].second);
        }
        // Indexes follow the expected list: 8 is ZipUncompress and 17 is JoinZipFiles; the help
        // text keeps its leading blank.
        const QVariantMap zipUncompress = members[8].toMap();
        QCOMPARE(zipUncompress.value("help").toString(), QStringLiteral(" This is the function to decompress a given Zip file"));
        const QVariantList joinParams = members[17].toMap().value("params").toList();
        // The third parameter of JoinZipFiles must carry a default of -1.
        QCOMPARE(joinParams[2].toMap().value("default").toInt(), -1);
        QCOMPARE(lib.value("events").toMap().value("members").toList().size(), 7);
        QCOMPARE(lib.value("enum").toMap().value("members").toList().size(), 4);
    }

    void firstInstanceOfAThread()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        QVariantMap seen;
        // A new thread makes this control the first instance there, with fresh per-thread state;
        // the results are gathered in seen and compared after the thread ends, and an early return
        // leaves seen empty so every check fails.
        testing::runInThread([&] {
            std::unique_ptr<QObject> control(ControlHost::create());
            if (!control)
                return;
            seen["status"] = call(control.get(), dispStatus);
            seen["cpu"] = ControlHost::get(control.get(), dispCPUBoost);
            seen["auto"] = ControlHost::get(control.get(), dispAutoUninstall);
            seen["folder"] = ControlHost::get(control.get(), dispZipTempFolder);
            seen["lastError"] = call(control.get(), dispLastError);
            seen["name"] = call(control.get(), dispControlName);
            seen["systemTemp"] = ControlHost::get(control.get(), dispGetSystemTempFolder);
        });
        QCOMPARE(seen.value("status").toString(), QStringLiteral("The ocx is ready"));
        QCOMPARE(seen.value("cpu").toInt(), 2);
        QCOMPARE(seen.value("auto").toBool(), false);
        QCOMPARE(seen.value("folder").toString(), QString());
        QCOMPARE(seen.value("lastError").toInt(), 0);
        QVERIFY(seen.value("name").toString().startsWith(QStringLiteral("Quandle OCX - 3.0.96")));
        // GetSystemTempFolder reports the folder that TMPDIR was pointed at.
        QCOMPARE(seen.value("systemTemp").toString(), env.root() + QStringLiteral("/tmp"));
    }

    void propertiesByNameAndDispatchId_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dispId");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("MyInstance") << "MyInstance" << dispMyInstance << QVariant(17);
        QTest::newRow("DebugProgress") << "DebugProgress" << 0x40030017 << QVariant(520);
        QTest::newRow("NumberOfFiles") << "NumberOfFiles" << 0x40030019 << QVariant(3);
        // A negative value must be stored and read back as given.
        QTest::newRow("TotalCompressedSize") << "TotalCompressedSize" << 0x4003001A << QVariant(-5);
        QTest::newRow("TotalUncompressedSize") << "TotalUncompressedSize" << 0x4003001B << QVariant(123456);
        // CPUBoost must take 7 although the value lies outside its enum.
        QTest::newRow("CPUBoost outside the enum") << "CPUBoost" << dispCPUBoost << QVariant(7);
        QTest::newRow("AutoUninstall") << "AutoUninstall" << dispAutoUninstall << QVariant(true);
        QTest::newRow("DeleteDestinationIfExisting") << "DeleteDestinationIfExisting" << 0x68030000 << QVariant(true);
    }
    void propertiesByNameAndDispatchId()
    {
        QFETCH(QString, name);
        QFETCH(int, dispId);
        QFETCH(QVariant, value);
        testing::TestEnv env;
        testing::useTempFolder(env);
        // Two controls keep the directions apart: a is put by dispatch identity and read by name,
        // b is set by name and got by dispatch identity.
        std::unique_ptr<QObject> a(ControlHost::create());
        std::unique_ptr<QObject> b(ControlHost::create());
        QVERIFY(a && b);
        QVERIFY(ControlHost::put(a.get(), dispId, value));
        QCOMPARE(a->property(name.toLatin1()), value);
        QVERIFY(b->setProperty(name.toLatin1(), value));
        QCOMPARE(ControlHost::get(b.get(), dispId), value);
        a->setProperty("AutoUninstall", false); // keep the work folder for the other tests
        b->setProperty("AutoUninstall", false);
    }

    void readOnlyPropertiesRefusePut()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        std::unique_ptr<QObject> control(ControlHost::create());
        // Both read-only members must reject PropertyPut, and LastZipFileUsed must still be empty
        // after the rejected put.
        QVERIFY(!ControlHost::put(control.get(), dispGetSystemTempFolder, QStringLiteral("/x")));
        QVERIFY(!ControlHost::put(control.get(), dispLastZipFileUsed, QStringLiteral("/x")));
        QCOMPARE(ControlHost::get(control.get(), dispLastZipFileUsed).toString(), QString());
        bool ok = true;
        QVariantList none;
        // An identity that no member has must fail the call; ok starts true so that the change to
        // false is seen.
        ControlHost::invoke(control.get(), 0x12345, ControlHost::Method, none, &ok);
        QVERIFY(!ok);
    }

    void persistedProperties()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        testing::PropertyBag saved;
        // The bag uses its own keys, CPUUsage and Auto, not the property names CPUBoost and
        // AutoUninstall.
        saved.values = {{"CPUUsage", 3}, {"Auto", true}};
        std::unique_ptr<QObject> loaded(ControlHost::create(&saved));
        QCOMPARE(loaded->property("CPUBoost").toInt(), 3);
        QCOMPARE(loaded->property("AutoUninstall").toBool(), true);

        testing::PropertyBag empty;
        // An empty bag gives the same defaults as a fresh control: 2 and false.
        std::unique_ptr<QObject> fromEmpty(ControlHost::create(&empty));
        QCOMPARE(fromEmpty->property("CPUBoost").toInt(), 2);
        QCOMPARE(fromEmpty->property("AutoUninstall").toBool(), false);

        testing::PropertyBag out;
        // Saving a control at its defaults writes nothing, because WriteProperty drops values
        // equal to their default; the same bag then takes the loaded control's values that differ
        // from the default.
        QVERIFY(ControlHost::save(fromEmpty.get(), &out));
        QVERIFY(out.values.isEmpty()); // defaults are not stored
        QVERIFY(ControlHost::save(loaded.get(), &out));
        QCOMPARE(out.values.value("CPUUsage").toInt(), 3);
        QCOMPARE(out.values.value("Auto").toBool(), true);
        // Turned off again so the destroyed control keeps the work folder for later tests.
        loaded->setProperty("AutoUninstall", false);
    }

    void passwordsAndNetworkThroughDispatch()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        std::unique_ptr<QObject> control(ControlHost::create());
        // The password has blanks around it and letters outside ASCII; the argument must come back
        // exactly as passed.
        QVariantList pw{QStringLiteral("  gizli şifre ")};
        bool ok = false;
        ControlHost::invoke(control.get(), dispZipPassword, ControlHost::Method, pw, &ok);
        QVERIFY(ok);
        QCOMPARE(pw.value(0).toString(), QStringLiteral("  gizli şifre ")); // neither trimmed nor changed

        QVariantList connect{QStringLiteral("pw"), QStringLiteral("user"), QStringLiteral("\\\\server\\share"), 0,
                             QString()};
        // call drops the by-reference arguments, so only the false return is checked here; the
        // repeat through invoke reads them.
        QCOMPARE(call(control.get(), dispSetNetworkPassword, connect).toBool(), false);
        // The by-reference arguments come back filled.
        QVariantList args{QStringLiteral("pw"), QStringLiteral("user"), QStringLiteral("\\\\server\\share"), 0,
                          QString()};
        ControlHost::invoke(control.get(), dispSetNetworkPassword, ControlHost::Method, args);
        // Slots 3 and 4 must hold the code and text the test expects for a share that cannot be
        // reached.
        QCOMPARE(args[3].toInt(), 1222);
        QCOMPARE(args[4].toString(), QStringLiteral("The network is not present or not started."));

        QVariantList disconnect{QStringLiteral("//nowhere/share"), true, 0, QString()};
        // The same disconnect runs twice: through call for the return value and through invoke for
        // the code and text filled into slots 2 and 3.
        const QVariant answer = call(control.get(), dispDisconnectNetwork, disconnect);
        QVariantList d{QStringLiteral("//nowhere/share"), true, 0, QString()};
        ControlHost::invoke(control.get(), dispDisconnectNetwork, ControlHost::Method, d);
        QCOMPARE(answer.toBool(), false);
        QCOMPARE(d[2].toInt(), 2250);
        QCOMPARE(d[3].toString(), QStringLiteral("This network connection does not exist."));

        // Both lists start empty and the count at -1, so a count of zero or more shows the call
        // wrote it back.
        QVariantList list{QStringList(), QStringList(), -1};
        ControlHost::invoke(control.get(), dispEnumerateNetworkSharePaths, ControlHost::Method, list, &ok);
        QVERIFY(ok);
        const int count = list[2].toInt();
        QVERIFY(count >= 0);
        // Each list holds max(1, count) items: with no shares there is still one entry.
        QCOMPARE(list[0].toStringList().size(), qMax(1, count));
        QCOMPARE(list[1].toStringList().size(), qMax(1, count));
        QCOMPARE(call(control.get(), dispLastError).toInt(), 0); // network members leave it alone
    }

    // %T stands for the test's temporary folder.
    void zipTempFolder_data()
    {
        // before is set first when it is not empty, then value is set; code is the single error
        // event expected and stored is the property afterwards.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("stored");

        // Blanks alone clear the folder and succeed with code 0.
        QTest::newRow("blanks clear it") << "%T/keep" << "   " << 0 << "";
        // A two-character value fails with 39 and the folder is cleared rather than left at
        // before.
        QTest::newRow("two characters") << "%T/keep" << "ab" << 39 << "";
        QTest::newRow("trailing separator dropped, folder made") << "" << "%T/new/sub/" << 0 << "%T/new/sub";
        QTest::newRow("backslashes accepted") << "" << "%T\\win\\style\\" << 0 << "%T/win/style";
        QTest::newRow("padded with blanks") << "" << "  %T/padded  " << 0 << "%T/padded";
        QTest::newRow("relative folder") << "%T/keep" << "rel/dir" << 54 << "";
        QTest::newRow("network share not reachable") << "%T/keep" << "\\\\server\\share\\x" << 53 << "";
        // A plain file fails with 54 but keeps the earlier folder, unlike the other failing rows,
        // which clear it.
        QTest::newRow("a file where the folder should be") << "%T/keep" << "%T/plain.txt" << 54 << "%T/keep";
        QTest::newRow("folder that cannot be written") << "%T/keep" << "/proc" << 52 << "";
        // The folder exists on disk as Existing; the property keeps the letter case the caller
        // gave.
        QTest::newRow("other letter case") << "" << "%T/EXISTING" << 0 << "%T/EXISTING";
    }
    void zipTempFolder()
    {
        QFETCH(QString, before);
        QFETCH(QString, value);
        QFETCH(int, code);
        QFETCH(QString, stored);
        testing::TestEnv env;
        const QString tmp = testing::useTempFolder(env);
        env.writeFile(QStringLiteral("tmp/plain.txt"), "x");
        QDir().mkpath(tmp + QStringLiteral("/Existing"));
        const QString cwd = QDir::currentPath();
        // The current folder is moved into the temp folder so that a relative value would be made
        // there, which the last check looks for; it is restored before the comparisons.
        QDir::setCurrent(tmp);
        std::unique_ptr<QObject> control(ControlHost::create());
        if (!before.isEmpty())
            control->setProperty("ZipTempFolder", before.replace("%T", tmp));
        // The log is attached after before is set, so only the event from the tested assignment is
        // recorded.
        testing::EventLog log(control.get());
        // QString::replace edits in place, so before, value and stored already hold the real path
        // when they are used.
        control->setProperty("ZipTempFolder", value.replace("%T", tmp));
        QDir::setCurrent(cwd);

        // Exactly one Errorcode event is raised per assignment, success included.
        QCOMPARE(log.codes, QList<int>{code});
        QCOMPARE(control->property("ZipTempFolder").toString(), stored.replace("%T", tmp));
        QCOMPARE(call(control.get(), dispLastError).toInt(), code);
        if (code == 0) {
            QCOMPARE(log.texts.value(0), QStringLiteral(" Normal; no errors or warnings detected."));
        }
        if (code == 39)
            QCOMPARE(log.texts.value(0), QStringLiteral("Invalid temporary folder ( ZipTempFolder ) "));
        if (!stored.isEmpty()) {
            // diskPath maps the stored value to the folder as found on disk for the existence
            // checks.
            const QString real = zandrel::diskPath(stored);
            QVERIFY(QFileInfo(real).isDir());
            QVERIFY(!QFileInfo::exists(real + QStringLiteral("/tqtest.www"))); // the probe is removed
        }
        // Checked for every row, not only the failing ones.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/tqtest.www")));
        QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("/rel"))); // nothing made for a relative path
    }

    void zipTempFolderKeepsAnExistingProbe()
    {
        testing::TestEnv env;
        const QString tmp = testing::useTempFolder(env);
        // A file already there under the probe's name in capitals must survive: the setter
        // succeeds and leaves its content untouched.
        const QString probe = env.writeFile(QStringLiteral("tmp/staging/TQTEST.WWW"), "mine");
        std::unique_ptr<QObject> control(ControlHost::create());
        testing::EventLog log(control.get());
        control->setProperty("ZipTempFolder", QString(tmp + QStringLiteral("/staging")));
        QCOMPARE(log.codes, QList<int>{0});
        QCOMPARE(control->property("ZipTempFolder").toString(), tmp + QStringLiteral("/staging"));
        QFile f(probe);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine"));
    }

    void zipTempFolderUnwritableForAUser()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser; /proc covers the unwritable case");
        testing::TestEnv env;
        const QString tmp = testing::useTempFolder(env);
        const QString folder = tmp + QStringLiteral("/locked");
        QDir().mkpath(folder);
        // Owner read and execute only: the folder exists but cannot be written, so the setter must
        // fail with 52 and clear the value.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        std::unique_ptr<QObject> control(ControlHost::create());
        testing::EventLog log(control.get());
        control->setProperty("ZipTempFolder", folder);
        QCOMPARE(log.codes, QList<int>{52});
        QCOMPARE(control->property("ZipTempFolder").toString(), QString());
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void autoUninstallRemovesTheWorkFolderWithoutFollowingLinks()
    {
        testing::TestEnv env;
        const QString tmp = testing::useTempFolder(env);
        const QString outside = env.writeFile(QStringLiteral("outside/keep.txt"), "keep");
        QString workFolder;
        QStringList before;
        bool gone = false;
        // Its own thread gives the control a fresh work folder, which its destruction can remove.
        testing::runInThread([&] {
            std::unique_ptr<QObject> control(ControlHost::create());
            if (!control)
                return;
            // The work folder is found under TMPDIR by its dovzip34 prefix; with none found,
            // workFolder stays empty and the check after the thread fails.
            const QStringList found = QDir(tmp).entryList(QStringList{QStringLiteral("dovzip34*")}, QDir::Dirs);
            if (found.isEmpty())
                return;
            workFolder = tmp + QLatin1Char('/') + found.first();
            // A symbolic link to a file outside the work folder: removal must delete the link, not
            // the file it points to.
            QFile::link(outside, workFolder + QStringLiteral("/link.txt"));
            before = QDir(workFolder).entryList(QDir::Files | QDir::System);
            control->setProperty("AutoUninstall", true);
            // Destroying the control with AutoUninstall on is what removes the folder, checked
            // right after.
            control.reset();
            gone = !QFileInfo::exists(workFolder);
        });
        QVERIFY(!workFolder.isEmpty());
        QCOMPARE(before.size(), 3); // both programs and the link
        QVERIFY(gone);
        QFile kept(outside);
        // The outside file keeps its content, showing the link was not followed.
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }
};

PERSONEL_TEST(TestControlObject);
#include "tst_control.moc"
