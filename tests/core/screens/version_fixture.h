/*
 * Sets up a test world for the maker's site and version server. It resets the startup, data and
 * user values and installs the templates. It fixes the day through PERSONEL_TODAY and points
 * WEB/SITE and the UZAKSUNUCU entries of personel.ini at this fixture. Tests then shape the server
 * with serverLists or brokenServer, or take the site away with siteDown. Afterwards they read back
 * what the code under test wrote to the Kurum ini through day and marker. The destructor resets
 * the same three value groups in the reverse order.
 */
#pragma once
// The maker's site and version server for tests: the site served on
// 127.0.0.1, the server a local SQLite file named in personel.ini.
#include "../../platform/net/local_http_server.h"
#include "testenv.h"
#include "url_recorder.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/remote_server.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "platform/ini/ini_file.h"

#include <QDesktopServices>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace testing {


struct VersionFixture {
    explicit VersionFixture(TestEnv &env) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        env.setEnv("PERSONEL_TODAY", QStringLiteral("15.03.2024"));
        core::Setting(QStringLiteral("WEB"), QStringLiteral("SITE")); // the default file
        // The site member is built before this body runs, so its base address is ready here.
        setSetting("WEB", "SITE", site.base());
        setSetting("UZAKSUNUCU", "SURUCU", "SQLITE");
        // A bare name: serverLists fills appDir()/sunucu.db and brokenServer writes app/sunucu.db,
        // so the tests rely on this name reaching that file.
        setSetting("UZAKSUNUCU", "VERITABANI", "sunucu.db");
    }
    ~VersionFixture()
    {
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }

    void setSetting(const char *section, const char *key, const QString &value) const
    {
        platform::ini::writeValue(core::PersonelIniPath(), QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // Only WEB/SITE is repointed, to closedBase(); the running site object is left as it is.
    void siteDown() const { setSetting("WEB", "SITE", LocalHttpServer::closedBase()); }

    // The server lists `version` for this program (a null QVariant: NULL).
    void serverLists(const QVariant &version, const QString &programCode = QStringLiteral("01")) const
    {
        {
            // A connection name of its own keeps the default connection untouched, and the inner
            // scope destroys db and q before removeDatabase below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture_server"));
            db.setDatabaseName(env.appDir() + QStringLiteral("/sunucu.db"));
            db.open();
            QSqlQuery q(db);
            // Its result is not checked, so on a second call the table already exists and the
            // insert adds a second row.
            q.exec(QStringLiteral("CREATE TABLE Versiyonlar (ProgramKodu TEXT, SonVersiyon TEXT)"));
            q.prepare(QStringLiteral("INSERT INTO Versiyonlar VALUES (?, ?)"));
            q.addBindValue(programCode);
            // A null QVariant becomes a null QString value, which binds as SQL NULL.
            q.addBindValue(version.isNull() ? QVariant(QMetaType::fromType<QString>()) : version);
            q.exec();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture_server"));
    }
    // A file that is no version server: the query fails.
    void brokenServer() const { env.writeFile(QStringLiteral("app/sunucu.db"), QByteArray()); }

    static QString kurumIni(const QString &section, const QString &key)
    {
        return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), section, key);
    }
    static QString day() { return kurumIni(QStringLiteral("vKONTROL"), QStringLiteral("BUGUN")); }
    static QString marker() { return kurumIni(QStringLiteral("vErsiyonOLD"), QStringLiteral("V")); }

    // A reference, so the fixture must not outlive the TestEnv it was built with.
    TestEnv &env;
    LocalHttpServer site;
};

} // namespace testing
