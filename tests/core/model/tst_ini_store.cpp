/*
 * Tests IniOkuYaz, which reads or writes one key of an INI file according to an action word and
 * returns a string. Each test builds a fresh testing::ModelEnv, then writes or names a Kurum.ini
 * under its app folder, calls IniOkuYaz and checks the returned string or the bytes left on disk.
 * The cases cover the order of argument checks, which stored values a read filters or cuts,
 * matching that ignores case, CRLF output, and a write on a full mounted disk that must throw
 * platform::Error and leave the file byte for byte unchanged.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "mount_fixture.h"

#include "core/model/ini_store.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

using core::IniOkuYaz;

class TestIniStore : public QObject {
    Q_OBJECT
private slots:
    // The rows trace the order of the checks. An empty action fails first with the type error,
    // even though section and key are empty too. With an action but no section, the section error
    // comes next. The key error comes only once a section is given. An action that is neither read
    // nor write returns an empty string.
    void argumentChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all empty") << "" << "" << "" << "Tip Hatası";
        QTest::newRow("no section") << "OKU" << "" << "" << "Secname Hatası";
        QTest::newRow("no key") << "YAZ" << "A" << "" << "Keyname Hatası";
        QTest::newRow("other action") << "SIL" << "A" << "b" << "";
    }
    void argumentChecksComeInOrder()
    {
        QFETCH(QString, action);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testing::ModelEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        QCOMPARE(IniOkuYaz(action, file, section, key, "x"), expected);
        // Every row, the unknown action included, must leave no file behind, so no failing or
        // ignored call creates Kurum.ini.
        QVERIFY(!QFile::exists(file));
    }

    void readsAndWrites_data()
    {
        QTest::addColumn<QString>("stored");   // what the file holds for the key ("<none>": no key)
        QTest::addColumn<QString>("expected");
        // 254 characters is the longest value a read returns; the row storing three more
        // characters expects the same 254 back.
        const QString k254(254, QLatin1Char('k'));
        QTest::newRow("absent key") << "<none>" << "";
        QTest::newRow("empty value") << "" << "";
        // A value that is Failed or starts with it reads as empty. The check is case-sensitive, so
        // lowercase failed comes back as stored.
        QTest::newRow("Failed alone") << "Failed" << "";
        QTest::newRow("Failed and more") << "Failed to start" << "";
        QTest::newRow("failed lower case is a value") << "failed" << "failed";
        QTest::newRow("254 characters") << k254 << k254;
        QTest::newRow("longer is cut to 254") << k254 + "xyz" << k254;
        QTest::newRow("Turkish letters") << "ÇAĞLAR İŞ ÖZÜ ığş" << "ÇAĞLAR İŞ ÖZÜ ığş";
    }
    void readsAndWrites()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        testing::ModelEnv env;
        const QString file = env.writeFile("app/Kurum.ini",
                                           stored == "<none>" ? QByteArray("[A]\r\n") : ("[A]\r\nb=" + stored + "\r\n").toUtf8());
        QCOMPARE(IniOkuYaz("OKU", file, "A", "b"), expected);
        // The same read with lowercase action and section and a differently cased key must give
        // the same result.
        QCOMPARE(IniOkuYaz("oku", file, "a", "B"), expected);
    }

    void writeTrimsAndTakesAnyCase()
    {
        testing::ModelEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        // The value is trimmed, so "  7  " is stored as 7. The exact bytes below show that each
        // new section is appended in call order with CRLF endings, and that a call with no value
        // writes an empty key.
        QCOMPARE(IniOkuYaz("Yaz", file, "AKTİF", "Kurum", "  7  "), QString());
        QCOMPARE(IniOkuYaz("YAZ", file, "SENDIKA", "VERGI"), QString()); // no value: an empty key
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QString("[AKTİF]\r\nKurum=7\r\n[SENDIKA]\r\nVERGI=\r\n").toUtf8());
        QCOMPARE(IniOkuYaz("OKU", file, "AKTİF", "Kurum"), QStringLiteral("7"));
        // Reading a file that does not exist returns an empty string rather than throwing.
        QCOMPARE(IniOkuYaz("OKU", env.appDir() + "/yok.ini", "AKTİF", "Kurum"), QString());
        // A missing folder: nothing written, nothing said.
        QCOMPARE(IniOkuYaz("YAZ", env.appDir() + "/yok/Kurum.ini", "A", "b", "c"), QString());
    }

    // A write the disk cannot take throws the full disk's reason and leaves
    // every key of the file as it was.
    void writeOnAFullDisk()
    {
        testing::ModelEnv env;
        const QString folder = env.root() + "/disk";
        // The fixture mounts a 64k file system only where it can; elsewhere the test is skipped.
        testing::SmallFileSystem disk(folder, "size=64k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        const QString file = folder + "/eBildirge.ini";
        const QByteArray before("[eBildirge]\nj_username=ali\nisyeri_kod=K-77\nj_password=ENC1:x\nisyeri_sifre=ENC1:y\n");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(before) == before.size() && out.flush());
        out.close();
        // Filling the disk first leaves no room for the rewrite. The description must then carry
        // both the general save message and the disk-full reason.
        QVERIFY(disk.fill("dolgu"));
        try {
            IniOkuYaz("YAZ", file, "eBildirge", "j_username", "veli");
            QFAIL("written on a full disk");
        } catch (const platform::Error &e) {
            QVERIFY2(e.description().contains("Ayar dosyası kaydedilemedi"), qPrintable(e.description()));
            QVERIFY(e.description().contains(QStringLiteral("Diskte yeterli boş yer yok")));
        }
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The original bytes, LF endings included, must be unchanged after the failed write.
        QCOMPARE(in.readAll(), before);
    }
};

PERSONEL_TEST(TestIniStore);
#include "tst_ini_store.moc"
