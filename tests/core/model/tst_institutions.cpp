#include "modelenv.h"
#include "testregistry.h"
#include "mount_fixture.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "platform/error.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
struct InstitutionReset {
    explicit InstitutionReset(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetInstitutionValues();
        core::startup().AppDir = env.appDir();
    }
    ~InstitutionReset()
    {
        core::resetInstitutionValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

QString listed(const QVector<core::Kurum> &list)
{
    QStringList parts;
    for (const core::Kurum &k : list)
        parts << QString::number(k.No) + ':' + k.Ad;
    return parts.join(',');
}
} // namespace

class TestInstitutions : public QObject {
    Q_OBJECT
private slots:
    void allNamedInstitutionsInNumberOrder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("plain") << QByteArray("[KURUMLAR]\n1=A\n2=B\n") << "1:A,2:B";
        QTest::newRow("deleted one leaves no gap") << QByteArray("[KURUMLAR]\n1=A\n2=\n3=C\n") << "1:A,3:C";
        QTest::newRow("blank name") << QByteArray("[KURUMLAR]\n1=   \n2=B\n") << "2:B";
        QTest::newRow("number order") << QByteArray("[KURUMLAR]\n10=J\n2=B\n1=A\n") << "1:A,2:B,10:J";
        QTest::newRow("key not a number")
            << QByteArray("[KURUMLAR]\nx=X\n0=Z\n-1=M\n3a=Q\n40000=O\n1=A\n") << "1:A";
        QTest::newRow("name with bracket does not stop it") << QByteArray("[KURUMLAR]\n1=A[x\n2=B\n")
                                                            << "1:A[x,2:B";
        QTest::newRow("blanks around key and name") << QByteArray("[KURUMLAR]\n 4 =  Dört  \n") << "4:Dört";
        QTest::newRow("other sections") << QByteArray("[AKTİF]\nKurum=1\n[KURUMLAR]\n1=A\n[X]\n2=B\n") << "1:A";
        QTest::newRow("Windows-1254 file") << QByteArray("[KURUMLAR]\n1=\xDE\xFD\x72\x6B\x65t\n") << "1:Şırket";
    }
    void allNamedInstitutionsInNumberOrder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        testing::ModelEnv env;
        InstitutionReset reset(env);
        if (!ini.isEmpty())
            env.writeFile("app/Kurum.ini", ini);
        QCOMPARE(listed(core::KurumListesi()), expected);
    }

    void nextNumber_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("scanned");
        QTest::newRow("no file") << QByteArray() << 1;
        QTest::newRow("no section") << QByteArray("[AKTİF]\nKurum=1\n") << 1;
        QTest::newRow("empty section") << QByteArray("[KURUMLAR]\n[AKTİF]\nKurum=1\n") << 1;
        QTest::newRow("last section") << QByteArray("[KURUMLAR]\n1=A\n2=B\n") << 3;
        QTest::newRow("section followed") << QByteArray("[KURUMLAR]\n1=A\n2=B\n[AKTİF]\nKurum=1\n") << 3;
        QTest::newRow("deleted counts") << QByteArray("[KURUMLAR]\n1=A\n2=\n3=C\n") << 4;
        QTest::newRow("deleted last counts") << QByteArray("[KURUMLAR]\n1=A\n5=\n") << 6;
        QTest::newRow("line without sign skipped") << QByteArray("[KURUMLAR]\n1=A\nbozuk\n2=B\n") << 3;
        QTest::newRow("blank lines") << QByteArray("\n[KURUMLAR]\n\n1=A\n\n7=B\n") << 8;
        QTest::newRow("keys that are no institution number")
            << QByteArray("[KURUMLAR]\n99999=X\n-1=Y\n../../etc=Z\n3a=Q\n3=C\n") << 4;
    }
    void nextNumber()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, scanned);
        testing::ModelEnv env;
        InstitutionReset reset(env);
        if (!ini.isEmpty())
            env.writeFile("app/Kurum.ini", ini);
        QCOMPARE(core::SonrakiKurumNo(), scanned);
        QCOMPARE(core::YeniKurumNo(), scanned);
    }

    void newNumberIsNeverOneInUse()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        // The scan stops at the bracket, but key 3 is still taken.
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n2=B[x\n3=C\n");
        QCOMPARE(core::SonrakiKurumNo(), 2);
        QCOMPARE(core::YeniKurumNo(), 4);
        // A data folder left without an entry is not handed out again.
        QVERIFY(QDir().mkpath(env.appDir() + "/data/4"));
        QVERIFY(QDir().mkpath(env.appDir() + "/data/5"));
        QCOMPARE(core::YeniKurumNo(), 6);
    }

    void addingTakesTheNumberAtThatMoment()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        QCOMPARE(core::KurumEkle("İlk Kurum"), 1);
        // Another copy wrote entry 2 in the meantime.
        platform::ini::writeValue(env.appDir() + "/Kurum.ini", "KURUMLAR", "2", "Öteki");
        QCOMPARE(core::KurumEkle("  Üçüncü  "), 3);
        QCOMPARE(listed(core::KurumListesi()), QStringLiteral("1:İlk Kurum,2:Öteki,3:Üçüncü"));
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini.lock"));
    }

    void addingRefusesANameThatBreaksTheFile()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        const QByteArray before("[KURUMLAR]\r\n1=Bir\r\n");
        env.writeFile("app/Kurum.ini", before);
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::KurumEkle("Sahte\r\n[AKTİF]\r\nKurum=2"));
        QFile f(env.appDir() + "/Kurum.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // On a full disk, whether the lock or the list cannot be written, the
    // clerk is told that the disk is full, no number is handed out and
    // every institution stays listed.
    void addingOnAFullDisk_data()
    {
        QTest::addColumn<int>("leave");
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for the lock only") << 4096;
    }
    void addingOnAFullDisk()
    {
        QFETCH(int, leave);
        testing::ModelEnv env;
        testing::SmallFileSystem disk(env.appDir(), "size=128k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        InstitutionReset reset(env);
        QByteArray before("[KURUMLAR]\r\n");
        for (int n = 1; n <= 12; ++n)
            before += QByteArray::number(n) + "=Kurum " + QByteArray::number(n) + "\r\n";
        env.writeFile("app/Kurum.ini", before);
        QVERIFY(disk.fill(QStringLiteral("dolgu"), leave));
        try {
            core::KurumEkle(QStringLiteral("On Üçüncü"));
            QFAIL("added on a full disk");
        } catch (const platform::Error &e) {
            QVERIFY2(e.description().contains(QStringLiteral("Diskte yeterli boş yer yok")), qPrintable(e.description()));
            QVERIFY(e.description().contains(env.appDir()));
        }
        QFile f(env.appDir() + "/Kurum.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(core::KurumListesi().size(), 12);
        QCOMPARE(QDir(env.appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("dolgu"), QStringLiteral("Kurum.ini")}));
    }

    void dataFoldersWithADatabase()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        QCOMPARE(core::KurumDataKlasorleri(), QStringList());
        env.writeFile("app/data/10/personel.mdb", "x");
        env.writeFile("app/data/2/PERSONEL.MDB", "x");
        env.writeFile("app/data/3/not.txt", "x");       // no database
        env.writeFile("app/data/yedek/personel.mdb", "x"); // not an institution number
        env.writeFile("app/data/04/personel.mdb", "x");  // not a folder the program names
        QCOMPARE(core::KurumDataKlasorleri(), (QStringList{env.appDir() + "/data/2", env.appDir() + "/data/10"}));
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Korvan Ltd. Şti." << true;
        QTest::newRow("blanks inside") << " A  B " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("open bracket") << "A[B" << false;
        QTest::newRow("close bracket") << "A]" << false;
        QTest::newRow("equals") << "A=B" << false;
        QTest::newRow("tab") << "A\tB" << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(core::IsValidKurumAdi(name), valid);
    }

    void nameLookUp()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        QCOMPARE(core::KurumAdiOku("1"), QString());
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=  Birinci  \n2=\n");
        QCOMPARE(core::KurumAdiOku("1"), QStringLiteral("Birinci"));
        QCOMPARE(core::KurumAdiOku("2"), QString());
        QCOMPARE(core::KurumAdiOku("3"), QString());
    }
};

PERSONEL_TEST(TestInstitutions);
#include "tst_institutions.moc"
