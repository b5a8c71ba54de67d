/*
 * Checks the naming and setup rules around backups. Covered are turning a day.month.year date into
 * a year-month-day stamp, the dated archive names, which archive entry names are accepted, and
 * where a restored archive is unpacked. Also covered are the backup password setting, the clearing
 * of staged archives, and which control library the zip host loads. Tests that depend on the date
 * set PERSONEL_TODAY in their testing::ModelEnv before calling into transfer, so the expected
 * stamps do not follow the machine clock. Each data-driven case pairs a _data method with the
 * method of the same name that fetches its columns.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "transfer/model/backup.h"
#include "transfer/model/entry_names.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "platform/error.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestBackupNames : public QObject {
    Q_OBJECT
private slots:
    // Only a real dotted or slashed date is converted as written. A month of 13, an empty string
    // or a bare eight-digit stamp falls back to today, and tarihAfter expects the passed variable
    // itself to be rewritten to today. For example, "31.13.2026" gives 20240315, and tarih becomes
    // "15.03.2024".
    void tarihToYmd_data()
    {
        QTest::addColumn<QString>("tarih");
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("tarihAfter");
        QTest::newRow("date") << "11.12.2026" << "20261211" << "11.12.2026";
        QTest::newRow("slashes") << "01/02/2003" << "20030201" << "01/02/2003";
        QTest::newRow("no such month: today") << "31.13.2026" << "20240315" << "15.03.2024";
        QTest::newRow("empty: today") << "" << "20240315" << "15.03.2024";
        QTest::newRow("eight digits: today") << "20261211" << "20240315" << "15.03.2024";
    }
    void tarihToYmd()
    {
        QFETCH(QString, tarih);
        QFETCH(QString, ymd);
        QFETCH(QString, tarihAfter);
        testing::ModelEnv env;
        // Today is fixed before the call, so every fallback row expects 20240315.
        env.setEnv("PERSONEL_TODAY", QStringLiteral("15.03.2024"));
        QCOMPARE(transfer::TarihToYmd(tarih), ymd);
        // The argument is compared after the call because TarihToYmd is expected to write today's
        // date back into it when it falls back.
        QCOMPARE(tarih, tarihAfter);
    }

    void archiveNamesCarryToday()
    {
        testing::ModelEnv env;
        // With today at 11.12.2026 both names carry 20261211; the p name starts with an upper-case
        // P and the i name with a lower-case i.
        env.setEnv("PERSONEL_TODAY", QStringLiteral("11.12.2026"));
        const transfer::BackupNames names = transfer::backupNames();
        QCOMPARE(names.p, QStringLiteral("P20261211.zip"));
        QCOMPARE(names.i, QStringLiteral("i20261211.zip"));
    }

    // Names that stay inside the archive folder pass, even with a double dot inside one name.
    // Rooted names (slash, backslash or drive letter), names that climb out through ".." with
    // either separator, and the empty name are refused.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("institution database") << "1/Personel.mdb" << true;
        QTest::newRow("settings file") << "Kurum.ini" << true;
        QTest::newRow("two dots in a name") << "1/eski..mdb" << true;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash root") << "\\data\\x.mdb" << false;
        QTest::newRow("drive") << "C:Personel.mdb" << false;
        QTest::newRow("climbs") << "../Personel.mdb" << false;
        QTest::newRow("climbs inside") << "1/../../Personel.mdb" << false;
        QTest::newRow("climbs with backslashes") << "1\\..\\..\\x.ini" << false;
        QTest::newRow("empty") << "" << false;
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(transfer::isSafeEntryName(name), safe);
    }

    // The first letter of the archive name picks the target in either case: P or p goes to the
    // data folder, and i or any other letter goes to the application folder.
    void restoreTargetByFirstLetter_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("target");
        QTest::newRow("P") << "P20261211.zip" << "/app/data";
        QTest::newRow("p") << "p20261211.zip" << "/app/data";
        QTest::newRow("i") << "i20261211.zip" << "/app";
        QTest::newRow("other") << "yedek.zip" << "/app";
    }
    void restoreTargetByFirstLetter()
    {
        QFETCH(QString, archive);
        QFETCH(QString, target);
        testing::ModelEnv env;
        QCOMPARE(transfer::restoreTarget(env.appDir(), archive), env.root() + target);
    }

    // The password is a setting whose default also serves a settings file
    // made before the entry existed.
    void passwordSetting_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("password");
        QTest::newRow("new file") << QByteArray() << "4veknor7";
        QTest::newRow("older file without the entry") << QByteArray("[DESTEK]\nKULLANICI=KORVAN\n") << "4veknor7";
        QTest::newRow("empty entry") << QByteArray("[YEDEK]\nSIFRE=\n") << "4veknor7";
        QTest::newRow("set") << QByteArray("[YEDEK]\nSIFRE=Gizli.2026\n") << "Gizli.2026";
    }
    void passwordSetting()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, password);
        testing::ModelEnv env;
        core::resetStartupValues();
        // A null array means no settings file at all, which differs from a file that exists but
        // lacks the entry.
        if (!settings.isNull())
            env.writeFile(QStringLiteral("app/personel.ini"), settings);
        QCOMPARE(transfer::backupPassword(), password);
        QCOMPARE(transfer::defaultBackupPassword(), QStringLiteral("4veknor7"));
        // Only with no file beforehand is the ini checked: after the password is asked for, the
        // default must have been written under YEDEK/SIFRE.
        if (settings.isNull()) // a new file carries the entry
            QCOMPARE(platform::ini::readValue(env.appDir() + "/personel.ini", "YEDEK", "SIFRE").value_or(QString()),
                     QStringLiteral("4veknor7"));
    }

    void stagedArchivesAreCleared()
    {
        testing::ModelEnv env;
        env.writeFile(QStringLiteral("app/tmpydk/P20261210.zip"), "eski");
        env.writeFile(QStringLiteral("app/tmpydk/I20261210.ZIP"), "eski");
        env.writeFile(QStringLiteral("app/tmpydk/not.txt"), "kalir");
        // Both .zip and .ZIP archives are removed, and the text file must remain.
        transfer::clearStagedArchives(env.appDir());
        QCOMPARE(QDir(env.appDir() + "/tmpydk").entryList(QDir::Files), QStringList{"not.txt"});
    }

    // Only the control library of the program's folder is loaded, by its own
    // name: a registration file there (a restore or another user may have
    // put one) names nothing that is loaded.
    void controlComesOnlyFromTheProgramFolder_data()
    {
        QTest::addColumn<bool>("withLibrary");
        QTest::newRow("the library beside a registration naming another") << true;
        QTest::newRow("only a registration naming another library") << false;
    }
    void controlComesOnlyFromTheProgramFolder()
    {
        QFETCH(bool, withLibrary);
        testing::ModelEnv env;
        const QString folder = env.root() + QStringLiteral("/bin");
        // The real library is copied under the name the registration points to. When withLibrary
        // is set, it is also copied under its own name, the only one the host should load.
        const QString library = testing::ModelEnv::binDir() + QStringLiteral("/libzandrel.so");
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(library, folder + QStringLiteral("/libevil.so")));
        if (withLibrary)
            QVERIFY(QFile::copy(library, folder + QStringLiteral("/libzandrel.so")));
        env.writeFile(QStringLiteral("bin/zandrel.reg"), "[Quandle3096.DovZip]\nLibrary=libevil.so\n");
        // /proc/self/maps lists the files mapped into this process, so a loaded library's path
        // shows up there.
        const auto mapped = [](const QString &path) {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
        };
        // Constructing ZipHost either loads libzandrel.so from the folder, or, when that is
        // absent, throws ErrCannotCreateObject; in neither branch may the library named by
        // zandrel.reg be loaded.
        try {
            transfer::ZipHost host(folder);
            QVERIFY(withLibrary);
            QVERIFY(mapped(folder + QStringLiteral("/libzandrel.so")));
        } catch (const platform::Error &e) {
            QVERIFY(!withLibrary);
            QCOMPARE(e.number(), transfer::ErrCannotCreateObject);
        }
        QVERIFY(!mapped(folder + QStringLiteral("/libevil.so")));
    }
};

PERSONEL_TEST(TestBackupNames);
#include "tst_backup_names.moc"
