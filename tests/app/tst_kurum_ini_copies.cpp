/*
 * Checks that separate copies of the INI writer program, writing Kurum.ini at once, lose none of
 * each other's lines. Each test makes a fresh ModelEnv and starts IniCopy processes. It steers
 * them by the lines they print ("held", "ready", "waiting", "done") and by go(), then reads the
 * resulting file in this process. Every test also expects no warnings from reading Kurum.ini and
 * no leftover files beside it.
 */
#include "copy_process.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A copy of the program writing Kurum.ini of the fixture's program folder.
struct IniCopy : testing::CopyProcess {
    // Runs the program named by INI_WRITER with the given arguments.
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
        // Each row gives the second copy's arguments and the key and value that copy must leave in
        // the file.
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
        // The seed file already has institution 1, so the added one must get number 2.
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
        // This copy stops after reading the file and before writing its new content, which leaves
        // a write under way.
        IniCopy first({"hold", "MERLA", "KURUM", "12-ÖRNEK"});
        QCOMPARE(first.nextLine(), QByteArray("held"));
        IniCopy other(second);
        // "waiting" shows the second copy blocked on the first, not writing over the content it
        // would have read.
        QCOMPARE(other.nextLine(), QByteArray("waiting"));
        first.go();
        QCOMPARE(first.nextLine(), QByteArray("done"));
        QVERIFY2(first.succeeded(), first.failure().constData());
        QCOMPARE(other.nextLine(), QByteArray("done"));
        QVERIFY2(other.succeeded(), other.failure().constData());

        // Both keys present means the second write was made on top of the first copy's content.
        QCOMPARE(kurumIni("MERLA", "KURUM"), QStringLiteral("12-ÖRNEK"));
        QCOMPARE(kurumIni(section, key), value);
        QCOMPARE(core::KurumIniUyarilari(), QStringList());
        // Hidden files are listed too, so a lock or temporary file left behind would fail the
        // check.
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
        // Both copies stop at "ready" so their loops begin together once released.
        QCOMPARE(adder.nextLine(), QByteArray("ready"));
        QCOMPARE(chooser.nextLine(), QByteArray("ready"));
        adder.go();
        chooser.go();
        // Either copy may wait many times, so the "waiting" lines are skipped up to "done".
        QCOMPARE(adder.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(adder.succeeded(), adder.failure().constData());
        QCOMPARE(chooser.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(chooser.succeeded(), chooser.failure().constData());

        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        // Only the adder adds, so its institutions must be numbered 1 to 60 in order.
        QCOMPARE(ini.kurumlar.size(), kAdded);
        for (int k = 1; k <= kAdded; ++k) {
            QCOMPARE(ini.kurumlar.at(k - 1).No, k);
            QCOMPARE(ini.kurumlar.at(k - 1).Ad, QStringLiteral("Yeni Kurum %1").arg(k));
        }
        // Each key ends with the chooser's last write: aktif 150, VERGI 150 % 2 = 0, and T and
        // KURUM 150.
        QCOMPARE(ini.aktif, kSettings);
        QCOMPARE(kurumIni("SENDIKA", "VERGI"), QString::number(kSettings % 2));
        QCOMPARE(kurumIni("BILDIRGE", "T"), QString::number(kSettings));
        QCOMPARE(kurumIni("BILDIRGE", "KURUM"), QString::number(kSettings));
        // Every one of the 150 YENIALANEKLE sections must have survived the adder's concurrent
        // rewrites.
        for (int i = 1; i <= kSettings; ++i)
            QCOMPARE(kurumIni(QStringLiteral("YENIALANEKLE%1").arg(i), "GUN2"), QStringLiteral("14.03.2024"));
    }

    // Two program folders sharing one Kurum.ini and one data folder through
    // symbolic links (one relative, one absolute; the shared file not made
    // yet), two copies on each adding institutions and writing settings at
    // once: every line is kept, no number is given twice, and each folder
    // keeps its links.
    void twoFoldersLinkingOneFileKeepEveryLine()
    {
        testing::ModelEnv env;
        const QString shared = env.root() + "/ortak";
        const QString other = env.root() + "/app2";
        QVERIFY(QDir().mkpath(shared + "/data") && QDir().mkpath(other));
        // The first folder links by a relative path and the second by an absolute one; the shared
        // Kurum.ini does not exist yet.
        QVERIFY(QFile::link("../ortak/Kurum.ini", env.appDir() + "/Kurum.ini"));
        QVERIFY(QFile::link("../ortak/data", env.appDir() + "/data"));
        QVERIFY(QFile::link(shared + "/Kurum.ini", other + "/Kurum.ini"));
        QVERIFY(QFile::link(shared + "/data", other + "/data"));
        constexpr int kAdded = 25;
        constexpr int kSettings = 60;
        // Each copy is made while PERSONEL_APPDIR names its folder; the variable is then set back
        // so the checks below read through the first folder.
        const auto started = [&](const QString &appDir, const QStringList &arguments) {
            env.setEnv("PERSONEL_APPDIR", appDir);
            auto copy = std::make_unique<IniCopy>(arguments);
            env.setEnv("PERSONEL_APPDIR", env.appDir());
            return copy;
        };
        std::vector<std::unique_ptr<IniCopy>> copies;
        copies.push_back(started(env.appDir(), {"kurumAc", QString::number(kAdded), "Birinci"}));
        copies.push_back(started(other, {"kurumAc", QString::number(kAdded), "İkinci"}));
        copies.push_back(started(env.appDir(), {"ayarlar", QString::number(kSettings)}));
        copies.push_back(started(other, {"ayarlar", QString::number(kSettings)}));
        for (const auto &copy : copies)
            QCOMPARE(copy->nextLine(), QByteArray("ready"));
        for (const auto &copy : copies)
            copy->go();
        for (const auto &copy : copies) {
            QCOMPARE(copy->nextLinePastWaits(), QByteArray("done"));
            QVERIFY2(copy->succeeded(), copy->failure().constData());
        }

        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        QSet<int> numbers;
        QSet<QString> names;
        for (const core::Kurum &k : ini.kurumlar) {
            numbers.insert(k.No);
            names.insert(k.Ad);
        }
        QSet<int> expectedNumbers;
        QSet<QString> expectedNames;
        for (int i = 1; i <= kAdded; ++i) {
            // The two adders interleave, so order is not fixed; the sets expect numbers 1 to 50
            // each once and all names from both prefixes.
            expectedNumbers << i << kAdded + i;
            expectedNames << QStringLiteral("Birinci %1").arg(i) << QStringLiteral("İkinci %1").arg(i);
        }
        QCOMPARE(ini.kurumlar.size(), 2 * kAdded);
        QCOMPARE(numbers, expectedNumbers);
        QCOMPARE(names, expectedNames);
        // kurumAc makes one data folder per number through the links, so the shared data folder
        // must end with 50.
        QCOMPARE(QDir(shared + "/data").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2 * kAdded);
        QCOMPARE(ini.aktif, kSettings);
        for (int i = 1; i <= kSettings; ++i)
            QCOMPARE(kurumIni(QStringLiteral("YENIALANEKLE%1").arg(i), "GUN2"), QStringLiteral("14.03.2024"));
        QCOMPARE(kurumIni("SENDIKA", "VERGI"), QString::number(kSettings % 2));
        // Writes must go through the links, never replacing a link with a plain file, and leave
        // nothing else in either folder.
        for (const QString &folder : {env.appDir(), other}) {
            QVERIFY(QFileInfo(folder + "/Kurum.ini").isSymLink());
            QVERIFY(QFileInfo(folder + "/data").isSymLink());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                     (QStringList{"data", "Kurum.ini"}));
        }
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Kurum.ini"});
    }
};

PERSONEL_TEST(TestKurumIniCopies);
#include "tst_kurum_ini_copies.moc"
