/*
 * Tests how web service addresses and the remote database choice are read from personel.ini in the
 * application folder. Each test makes a fresh ModelEnv, points the startup AppDir at it through
 * AppDirSet, and then calls WebSite, WebPageAddress, Setting or RemoteServer. The data-driven
 * tests pass each entry form and each [UZAKSUNUCU] content through their _data rows. AppDirSet
 * resets the startup values on entry and on exit, so each test starts and ends without another
 * test's folder.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/remote_server.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "platform/ini/ini_file.h"
#include "mount_fixture.h"

#include <QFile>

#include <QTest>

using namespace core;

namespace {

// Scoped guard: the reset in the destructor keeps this env's folder out of the next test, even
// when a QCOMPARE returns early.
struct AppDirSet {
    explicit AppDirSet(const testing::ModelEnv &env)
    {
        resetStartupValues();
        startup().AppDir = env.appDir();
    }
    ~AppDirSet() { resetStartupValues(); }
};

} // namespace

class TestWebSettings : public QObject {
    Q_OBJECT
private slots:
    // A new personel.ini carries the two known services; the registry
    // query has no default and is off.
    void newFileDefaults()
    {
        testing::ModelEnv env;
        AppDirSet app(env);
        QCOMPARE(WebSite(kWebTcKimlikKey), QStringLiteral("https://tckimlik.nvi.gov.tr"));
        QCOMPARE(WebSite(kWebEBildirgeKey), QStringLiteral("https://ebildirge.sgk.gov.tr"));
        QCOMPARE(WebSite(kWebSgkSicilKey), QString());
        QCOMPARE(WebPageAddress(kWebTcKimlikKey, "/Web/VerifyIdentityNumber.aspx"),
                 QStringLiteral("https://tckimlik.nvi.gov.tr/Web/VerifyIdentityNumber.aspx"));
        // With no site, the page path is not appended to anything, so the whole address is empty.
        QCOMPARE(WebPageAddress(kWebSgkSicilKey, "/sicilsorgulama/hosgeldiniz.do"), QString());
    }

    // On a full disk no personel.ini is left half made: the defaults stand
    // in, and the file is made whole once there is room.
    void newFileOnAFullDisk()
    {
        testing::ModelEnv env;
        AppDirSet app(env);
        // Mounts a 64k file system over the app folder; where mounting is not possible the test is
        // skipped rather than failed.
        testing::SmallFileSystem disk(env.appDir(), "size=64k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        // Fills the disk with a file named dolgu, so that writing personel.ini cannot succeed.
        QVERIFY(disk.fill(QStringLiteral("dolgu")));
        QCOMPARE(WebSite(kWebTcKimlikKey), QStringLiteral("https://tckimlik.nvi.gov.tr"));
        QCOMPARE(SettingOrDefault(kSupportSection, kSupportUserKey), QStringLiteral("KORVAN"));
        QVERIFY(!QFile::exists(PersonelIniPath()));
        // Removing the filler makes room; the next Setting call then writes the file.
        QVERIFY(QFile::remove(env.appDir() + QStringLiteral("/dolgu")));
        QCOMPARE(Setting(kSupportSection, kSupportUserKey), QStringLiteral("KORVAN"));
        // Reading the raw entry with the ini reader shows that the defaults reached the disk and
        // were not only returned.
        QCOMPARE(platform::ini::readValue(PersonelIniPath(), kWebSection, kWebEBildirgeKey),
                 std::optional<QString>(QStringLiteral("https://ebildirge.sgk.gov.tr")));
    }

    // An older file without the entries keeps the pages off.
    void olderFileWithoutEntries()
    {
        testing::ModelEnv env;
        AppDirSet app(env);
        // The file already exists without a [WEB] section, so no defaults are added and both sites
        // stay empty.
        env.writeFile("app/personel.ini", "[DESTEK]\nKULLANICI=KORVAN\n");
        QCOMPARE(WebSite(kWebTcKimlikKey), QString());
        QCOMPARE(WebSite(kWebEBildirgeKey), QString());
    }

    void entryForms_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("site");
        // Only an http or https scheme with a host and an optional port is kept, lowercased and
        // without a trailing slash; a path, query, user part, other scheme or missing scheme gives
        // an empty site.
        QTest::newRow("https host") << "https://sgk.example.tr" << "https://sgk.example.tr";
        QTest::newRow("http with port") << "http://127.0.0.1:8081" << "http://127.0.0.1:8081";
        QTest::newRow("trailing slash") << "https://sgk.example.tr/" << "https://sgk.example.tr";
        QTest::newRow("capitals") << "HTTPS://SGK.Example.TR" << "https://sgk.example.tr";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no scheme") << "sgk.example.tr" << "";
        QTest::newRow("other scheme") << "file:///etc" << "";
        QTest::newRow("with path") << "https://sgk.example.tr/WPEB" << "";
        QTest::newRow("with query") << "https://sgk.example.tr?a=1" << "";
        QTest::newRow("with user") << "https://u:p@sgk.example.tr" << "";
    }
    void entryForms()
    {
        QFETCH(QString, entry);
        QFETCH(QString, site);
        testing::ModelEnv env;
        AppDirSet app(env);
        // Creates the file with its defaults first, so writeValue replaces an existing entry
        // instead of making a file that would count as an older one without entries.
        Setting("WEB", "EBILDIRGE"); // the file with its defaults
        platform::ini::writeValue(PersonelIniPath(), "WEB", "EBILDIRGE", entry);
        QCOMPARE(WebSite(kWebEBildirgeKey), site);
    }

    // The maker's server is on once its address is written: the driver
    // (FreeTDS) needs no entry.
    void remoteServerNeedsOnlyAnAddress_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("kind");
        // SUNUCU alone turns on the ODBC server and SURUCU alone does nothing; SURUCU=SQLITE, in
        // any case, picks SQLite, which needs VERITABANI and does not fall back to ODBC with only
        // an address.
        QTest::newRow("nothing") << "" << "none";
        QTest::newRow("address only") << "SUNUCU=sql.example.tr\n" << "odbc";
        QTest::newRow("driver without address") << "SURUCU=FreeTDS\n" << "none";
        QTest::newRow("named driver") << "SURUCU=Baska Surucu\nSUNUCU=10.0.0.5\nPORT=14330\n" << "odbc";
        QTest::newRow("stand-in file") << "SURUCU=SQLITE\nVERITABANI=sunucu.db\n" << "sqlite";
        QTest::newRow("stand-in without file") << "SURUCU=sqlite\nSUNUCU=sql.example.tr\n" << "none";
    }
    void remoteServerNeedsOnlyAnAddress()
    {
        QFETCH(QString, ini);
        QFETCH(QString, kind);
        testing::ModelEnv env;
        AppDirSet app(env);
        // The section header is prepended here, so each row holds only its keys.
        env.writeFile("app/personel.ini", ("[UZAKSUNUCU]\n" + ini).toUtf8());
        const std::unique_ptr<platform::net::RemoteDatabase> server = RemoteServer();
        // Sorts the returned object by its dynamic type; "other" would show a subclass that no row
        // expects.
        const QString found = !server ? QStringLiteral("none")
            : dynamic_cast<platform::net::OdbcRemoteDatabase *>(server.get()) ? QStringLiteral("odbc")
            : dynamic_cast<platform::net::SqliteRemoteDatabase *>(server.get()) ? QStringLiteral("sqlite")
                                                                                 : QStringLiteral("other");
        QCOMPARE(found, kind);
    }
};

PERSONEL_TEST(TestWebSettings);
#include "tst_web_settings.moc"
