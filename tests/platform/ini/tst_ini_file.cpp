#include "testenv.h"
#include "testregistry.h"

#include "platform/error.h"
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QTest>

using namespace platform::ini;

namespace {
QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsWithProfileRules_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" for a missing key
        QTest::newRow("plain") << "KURUMLAR" << "1" << "ABC İNŞAAT";
        QTest::newRow("section case") << "kurumlar" << "2" << "Örnek Ltd";
        QTest::newRow("dotted capital I") << "AKTİF" << "Kurum" << "2";
        QTest::newRow("key case") << "AKTİF" << "KURUM" << "2";
        QTest::newRow("blanks trimmed") << "Bosluk" << "Sol" << "10";
        QTest::newRow("quotes removed") << "Bosluk" << "Ust" << " 5 ";
        QTest::newRow("empty value") << "KURUMLAR" << "3" << "";
        QTest::newRow("first of two keys") << "KURUMLAR" << "4" << "ilk";
        QTest::newRow("missing key") << "KURUMLAR" << "9" << "<none>";
        QTest::newRow("missing section") << "YOK" << "1" << "<none>";
        QTest::newRow("later section of same name not read") << "TEKRAR" << "b" << "<none>";
    }
    void readsWithProfileRules()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini",
                                           "[KURUMLAR]\r\n1=ABC İNŞAAT\r\n2 = Örnek Ltd  \r\n3=\r\n4=ilk\r\n4=ikinci\r\n"
                                           "[AKTİF]\r\nKurum=2\r\n"
                                           "[Bosluk]\r\n  Sol =  10 \r\nUst=\" 5 \"\r\n"
                                           "[TEKRAR]\r\na=1\r\n[TEKRAR]\r\nb=2\r\n");
        const auto value = readValue(file, section, key);
        QCOMPARE(value ? *value : QStringLiteral("<none>"), expected);
    }

    void missingFileReadsNothing()
    {
        testing::TestEnv env;
        QVERIFY(!readValue(env.appDir() + "/yok.ini", "A", "b"));
        QVERIFY(readLines(env.appDir() + "/yok.ini").isEmpty());
    }

    void writesKeepEveryOtherLine()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini",
                                           "; not\r\n[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n\r\n[AKTİF]\r\nKurum=1\r\n");
        QVERIFY(writeValue(file, "kurumlar", "3", "Üç"));   // new key after the section's last key
        QVERIFY(writeValue(file, "AKTİF", "KURUM", "3"));   // replaced in place, spelling kept from the call
        QVERIFY(writeValue(file, "vKONTROL", "BUGUN", "12.12.2026")); // new section at the end
        QCOMPARE(contents(file), QByteArray("; not\r\n[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n3=Üç\r\n\r\n[AKTİF]\r\nKURUM=3\r\n"
                                            "[vKONTROL]\r\nBUGUN=12.12.2026\r\n"));
        QCOMPARE(readValue(file, "AKTİF", "kurum").value(), QStringLiteral("3"));
    }

    void firstWriteMakesTheFileAndAMissingFolderNothing()
    {
        testing::TestEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "1"));
        QCOMPARE(contents(file), QByteArray("[AKTİF]\r\nKurum=1\r\n"));
        QVERIFY(!writeValue(env.appDir() + "/yok/klasor/Kurum.ini", "A", "b", "c"));
        QVERIFY(!QFile::exists(env.appDir() + "/yok"));
    }

    void fileNameMatchesWithoutCase()
    {
        testing::TestEnv env;
        env.writeFile("app/Kurum.ini", "[A]\nb=1\n");
        QCOMPARE(readValue(env.appDir() + "/kurum.ini", "a", "B").value(), QStringLiteral("1"));
        QVERIFY(writeValue(env.appDir() + "/KURUM.INI", "A", "c", "2"));
        QVERIFY(!QFile::exists(env.appDir() + "/KURUM.INI") || QFile::exists(env.appDir() + "/Kurum.ini"));
        QCOMPARE(contents(env.appDir() + "/Kurum.ini"), QByteArray("[A]\nb=1\nc=2\n")); // LF file stays LF
    }

    void windows1254FilesAreRead()
    {
        testing::TestEnv env;
        // "[KURUMLAR]" "1=ŞEKER ĞIDA İÇ" in Windows-1254.
        const QByteArray cp = "[KURUMLAR]\r\n1=\xDE" "EKER \xD0" "IDA \xDD\xC7 \xFD\xFE\xF0\r\n";
        const QString file = env.writeFile("app/Kurum.ini", cp);
        QCOMPARE(readValue(file, "KURUMLAR", "1").value(), QStringLiteral("ŞEKER ĞIDA İÇ ışğ"));
        QCOMPARE(toWindows1254(QStringLiteral("ŞEKER ĞIDA İÇ ışğ")), QByteArray("\xDE" "EKER \xD0" "IDA \xDD\xC7 \xFD\xFE\xF0"));
        // A write turns the file into UTF-8 and keeps the other lines.
        QVERIFY(writeValue(file, "KURUMLAR", "2", "Çay"));
        QCOMPARE(contents(file), QString("[KURUMLAR]\r\n1=ŞEKER ĞIDA İÇ ışğ\r\n2=Çay\r\n").toUtf8());
    }

    void oneWindows1254LineGarblesNothingElse()
    {
        testing::TestEnv env;
        // UTF-8 lines around one line written in Windows-1254 ("2=ŞEKER ĞIDA").
        const QByteArray mixed = QString("[KURUMLAR]\r\n1=Çağrı Şişe\r\n").toUtf8() + "2=\xDE" "EKER \xD0" "IDA\r\n"
                                 + QString("3=Ğüneş İnşaat\r\n[AKTİF]\r\nKurum=1\r\n").toUtf8();
        const QString file = env.writeFile("app/Kurum.ini", mixed);
        QCOMPARE(readValue(file, "KURUMLAR", "1").value(), QStringLiteral("Çağrı Şişe"));
        QCOMPARE(readValue(file, "KURUMLAR", "2").value(), QStringLiteral("ŞEKER ĞIDA"));
        QCOMPARE(readValue(file, "KURUMLAR", "3").value(), QStringLiteral("Ğüneş İnşaat"));
        // Choosing an institution rewrites the file: every name stays whole.
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "3"));
        QCOMPARE(contents(file), QString("[KURUMLAR]\r\n1=Çağrı Şişe\r\n2=ŞEKER ĞIDA\r\n3=Ğüneş İnşaat\r\n"
                                         "[AKTİF]\r\nKurum=3\r\n")
                                     .toUtf8());
    }

    void lineBreaksAndNulAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("section made in a value") << "KURUMLAR" << "3" << "Ad\r\n[AKTİF]\r\nKurum=2";
        QTest::newRow("line feed in a value") << "KURUMLAR" << "3" << "Ad\nKurum=2";
        QTest::newRow("carriage return in a value") << "KURUMLAR" << "3" << "Ad\rKurum=2";
        QTest::newRow("NUL in a value") << "KURUMLAR" << "3" << QString("Ad") + QChar(0) + "x";
        QTest::newRow("line break in a key") << "KURUMLAR" << "3\r\n4" << "Ad";
        QTest::newRow("line break in a section") << "KURUMLAR]\r\n[AKTİF" << "Kurum" << "2";
    }
    void lineBreaksAndNulAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        testing::TestEnv env;
        const QByteArray before("[KURUMLAR]\r\n1=Bir\r\n[AKTİF]\r\nKurum=1\r\n");
        const QString file = env.writeFile("app/Kurum.ini", before);
        try {
            writeValue(file, section, key, value);
            QFAIL("the entry was written");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrInvalidCall));
        }
        QCOMPARE(contents(file), before);
        // Nor is a file made by it.
        QVERIFY_THROWS_EXCEPTION(platform::Error, writeValue(env.appDir() + "/yeni.ini", section, key, value));
        QVERIFY(!QFile::exists(env.appDir() + "/yeni.ini"));
    }

    void keysInFileOrder()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini", "[KURUMLAR]\n2=b\n1=a\n10=\n[X]\n3=c\n");
        QCOMPARE(keys(file, "kurumlar"), QStringList({"2", "1", "10"}));
    }
};

PERSONEL_TEST(TestIniFile);
#include "tst_ini_file.moc"
