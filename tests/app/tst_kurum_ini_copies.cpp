#include "copy_process.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QTest>

namespace {

// A copy of the program writing Kurum.ini of the fixture's program folder.
struct IniCopy : testing::CopyProcess {
    explicit IniCopy(const QStringList &arguments) : CopyProcess(QStringLiteral(INI_WRITER), arguments) {}
};

QString kurumIni(const QString &section, const QString &key)
{
    return platform::ini::readValue(core::KurumIniPath(), section, key).value_or(QStringLiteral("<none>"));
}

} // namespace

class TestKurumIniCopies : public QObject {
    Q_OBJECT
private slots:
    // One copy has read Kurum.ini and is about to put its new content in
    // place; a write of another copy, of any section, waits for it and is
    // made on what it wrote, so both lines stay.
    void aWriteWaitsForTheOneUnderWay_data()
    {
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("choosing an institution") << QStringList{"write", "AKTİF", "Kurum", "1"} << "AKTİF" << "Kurum"
                                                 << "1";
        QTest::newRow("its upgrade date") << QStringList{"write", "YENIALANEKLE1", "GUN2", "14.03.2024"}
                                          << "YENIALANEKLE1" << "GUN2" << "14.03.2024";
        QTest::newRow("union-dues switch") << QStringList{"write", "SENDIKA", "VERGI", "1"} << "SENDIKA" << "VERGI"
                                           << "1";
        QTest::newRow("front page's totals") << QStringList{"write", "BILDIRGE", "T", "3"} << "BILDIRGE" << "T" << "3";
        QTest::newRow("communiqué option") << QStringList{"write", "teblig", "chkteblig", "1"} << "teblig"
                                           << "chkteblig" << "1";
        QTest::newRow("deleting an institution") << QStringList{"write", "KURUMLAR", "1", ""} << "KURUMLAR" << "1"
                                                 << "";
        QTest::newRow("a new institution") << QStringList{"yeni", "Yeni Kurum"} << "KURUMLAR" << "2" << "Yeni Kurum";
    }
    void aWriteWaitsForTheOneUnderWay()
    {
        QFETCH(QStringList, second);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        testing::ModelEnv env;
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\r\n1=Bir\r\n");
        IniCopy first({"hold", "MERLA", "KURUM", "12-ÖRNEK"});
        QCOMPARE(first.nextLine(), QByteArray("held"));
        IniCopy other(second);
        QCOMPARE(other.nextLine(), QByteArray("waiting"));
        first.go();
        QCOMPARE(first.nextLine(), QByteArray("done"));
        QVERIFY2(first.succeeded(), first.failure().constData());
        QCOMPARE(other.nextLine(), QByteArray("done"));
        QVERIFY2(other.succeeded(), other.failure().constData());

        QCOMPARE(kurumIni("MERLA", "KURUM"), QStringLiteral("12-ÖRNEK"));
        QCOMPARE(kurumIni(section, key), value);
        QCOMPARE(core::KurumIniUyarilari(), QStringList());
        QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kurum.ini"});
    }

    // One copy adds institutions while the other chooses institutions,
    // keeps front pages' totals and sets the union-dues switch, all at
    // once: every line of both is kept.
    void twoCopiesAtOnceKeepEveryLine()
    {
        testing::ModelEnv env;
        constexpr int kAdded = 60;
        constexpr int kSettings = 150;
        IniCopy adder({"ekle", QString::number(kAdded), "Yeni Kurum"});
        IniCopy chooser({"ayarlar", QString::number(kSettings)});
        QCOMPARE(adder.nextLine(), QByteArray("ready"));
        QCOMPARE(chooser.nextLine(), QByteArray("ready"));
        adder.go();
        chooser.go();
        QCOMPARE(adder.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(adder.succeeded(), adder.failure().constData());
        QCOMPARE(chooser.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(chooser.succeeded(), chooser.failure().constData());

        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        QCOMPARE(ini.kurumlar.size(), kAdded);
        for (int k = 1; k <= kAdded; ++k) {
            QCOMPARE(ini.kurumlar.at(k - 1).No, k);
            QCOMPARE(ini.kurumlar.at(k - 1).Ad, QStringLiteral("Yeni Kurum %1").arg(k));
        }
        QCOMPARE(ini.aktif, kSettings);
        QCOMPARE(kurumIni("SENDIKA", "VERGI"), QString::number(kSettings % 2));
        QCOMPARE(kurumIni("BILDIRGE", "T"), QString::number(kSettings));
        QCOMPARE(kurumIni("BILDIRGE", "KURUM"), QString::number(kSettings));
        for (int i = 1; i <= kSettings; ++i)
            QCOMPARE(kurumIni(QStringLiteral("YENIALANEKLE%1").arg(i), "GUN2"), QStringLiteral("14.03.2024"));
    }
};

PERSONEL_TEST(TestKurumIniCopies);
#include "tst_kurum_ini_copies.moc"
