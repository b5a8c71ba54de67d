/*
 * Checks that KurumEkleYoksa returns 0 when the trimmed name is already listed, and otherwise
 * writes it to Kurum.ini under a new number and returns that number. The data rows cover where the
 * list ends, a missing file, trimming and letter case, and names under sections inside or after
 * the list. A last test shows that a number whose data folder already exists is passed over. Every
 * case also checks that no lock file is left.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "platform/ini/ini_file.h"

#include <QFile>
#include <QTest>

namespace {
// Clears both data and startup values before and after each test so nothing from an earlier case
// carries over, and points AppDir at the test folder.
struct Reset {
    explicit Reset(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
    }
    ~Reset()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
};
} // namespace

// Adding an institution for a firm taken over from another program: the
// name test, the number and the entry in one step.
class TestKurumEkleYoksa : public QObject {
    Q_OBJECT
private slots:
    void numbersAndNames_data()
    {
        QTest::addColumn<QString>("ini"); // "-": no Kurum.ini
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // With entries 1 and 4 the new number is 5, one past the highest; the gap at 2 and 3 is
        // not filled.
        QTest::newRow("list followed by a section") << "[KURUMLAR]\n1=A\n4=B\n[AKTIF]\nKurum=9\n" << "C" << 5;
        QTest::newRow("list as last section") << "[GENEL]\nX=1\n[KURUMLAR]\n1=A\n4=B\n" << "C" << 5;
        QTest::newRow("no list") << "[GENEL]\nX=7\n" << "C" << 1;
        QTest::newRow("empty list") << "[KURUMLAR]\n[AKTİF]\nKurum=8\n" << "C" << 1;
        // The entry 8=Z under [GENEL] still counts as part of the list, so the new number is 9.
        QTest::newRow("header the program does not write inside the list") << "[KURUMLAR]\n[GENEL]\n8=Z\n" << "C" << 9;
        QTest::newRow("no Kurum.ini") << "-" << "C" << 1;
        QTest::newRow("listed name") << "[KURUMLAR]\n1=Korvan Ltd\n" << "Korvan Ltd" << 0;
        QTest::newRow("listed after trimming") << "[KURUMLAR]\n1= Korvan Ltd \n" << "  Korvan Ltd" << 0;
        // The name test keeps letter case: KORVAN LTD does not match Korvan Ltd and takes number
        // 2.
        QTest::newRow("other letter case") << "[KURUMLAR]\n1=Korvan Ltd\n" << "KORVAN LTD" << 2;
        QTest::newRow("name under another section") << "[KURUMLAR]\n1=A\n[AKTİF]\nKurum=1\n[SENDIKA]\n2=C\n" << "C"
                                                    << 2;
        // Here C under [AKTİF] is found and 0 is returned, while under [SENDIKA] in the row above
        // it is neither found nor counted, giving 2.
        QTest::newRow("name under a section of the program inside the list") << "[KURUMLAR]\n1=A\n[AKTİF]\n2=C\n"
                                                                             << "C" << 0;
        QTest::newRow("name under a header the program does not write") << "[KURUMLAR]\n1=A\n[ESKI]\n2=C\n" << "C" << 0;
    }
    void numbersAndNames()
    {
        QFETCH(QString, ini);
        QFETCH(QString, name);
        QFETCH(int, number);
        testing::ModelEnv env;
        Reset reset(env);
        // The "-" row writes no file, so the call starts from no Kurum.ini at all and hands out 1.
        if (ini != "-")
            env.writeFile("app/Kurum.ini", ini.toUtf8());
        QCOMPARE(core::KurumEkleYoksa(name), number);
        const QString ini2 = env.appDir() + "/Kurum.ini";
        // Only a new entry is read back; value_or("?") makes a missing key fail instead of
        // matching an empty name.
        if (number > 0)
            QCOMPARE(platform::ini::readValue(ini2, "KURUMLAR", QString::number(number)).value_or("?"), name.trimmed());
        QVERIFY(!QFile::exists(ini2 + ".lock"));
    }

    void twoFirmsGetConsecutiveNumbersAndPassOverLeftData()
    {
        testing::ModelEnv env;
        Reset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n");
        // Data left behind by a deleted institution is never merged into.
        env.writeFile("app/data/3/personel.mdb", "x");
        // B takes 2 after A. C would take 3, but data/3 already holds a personel.mdb, so it takes
        // 4. Asking for B again returns 0 because it is now listed.
        QCOMPARE(core::KurumEkleYoksa("B"), 2);
        QCOMPARE(core::KurumEkleYoksa("C"), 4);
        QCOMPARE(core::KurumEkleYoksa("B"), 0);
    }
};

PERSONEL_TEST(TestKurumEkleYoksa);
#include "tst_kurum_ekle_yoksa.moc"
