#include "modelenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "platform/ini/ini_file.h"
#include "sgk_documents/model/prim_rows.h"

#include <QTest>

using namespace sgk_documents;

namespace {

struct KurumIniEnv {
    testing::ModelEnv env;
    KurumIniEnv()
    {
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
    }
    ~KurumIniEnv() { core::resetStartupValues(); }
};

// A front page of nine rows of December 2009, NORMAL, institution 1.
bildirge::IlkSayfaKaydi aFrontPage()
{
    BelgeSatiri satir;
    satir.tcNo = QStringLiteral("12345678901");
    satir.sgkGunu = 30;
    satir.primMatrahi = 1000;
    return bildirge::ilkSayfaKaydi({2009, 12, "1", 1}, QList<BelgeSatiri>(9, satir));
}

QString listed(const QVector<core::Kurum> &kurumlar)
{
    QStringList out;
    for (const core::Kurum &k : kurumlar)
        out << QString::number(k.No) + u':' + k.Ad;
    return out.join(u',');
}

// The [BILDIRGE] keys "1" to "6" in the file, in order.
QStringList numberedKeys()
{
    QStringList out;
    for (const QString &key : platform::ini::keys(core::KurumIniPath(), QStringLiteral("BILDIRGE")))
        if (key.size() == 1 && key.front() >= u'1' && key.front() <= u'6')
            out << key;
    return out;
}

} // namespace

class TestBildirgeKurumIni : public QObject {
    Q_OBJECT
private slots:
    // What the premium document keeps in Kurum.ini, its section written
    // right below the institution list, is taken by the list's reader as
    // that section's own keys: no line named, no institution added.
    void keptTotalsAreTheirSectionsKeys()
    {
        KurumIniEnv e;
        e.env.writeFile("app/Kurum.ini", "[KURUMLAR]\r\n1=Bir\r\n");
        bildirge::ilkSayfaKaydet(aFrontPage());
        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.uyarilar, QStringList());
        QCOMPARE(listed(ini.kurumlar), QStringLiteral("1:Bir"));
        QCOMPARE(int(bildirge::devamSayfalariDevri(aFrontPage()).durum), int(bildirge::DevirDurumu::Hazir));
    }

    // The numbered keys earlier versions kept in [BILDIRGE] ("1" to "6")
    // are no key of the section: each is named until the front page's next
    // write takes them out, in that one write. Inside the institution list
    // they are the list's lines (typed there by hand): listed, named, and
    // kept by the write.
    void numberedKeysOfEarlierVersions_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("listedBefore");
        QTest::addColumn<int>("namedBefore");
        QTest::addColumn<QStringList>("keysAfter");
        QTest::addColumn<QString>("listedAfter");
        QTest::addColumn<int>("namedAfter");
        const QByteArray eski = "[BILDIRGE]\r\nT=2\r\n1=7\r\n2=210\r\n3=7000,5\r\n4=14\r\n5=420\r\n6=14001\r\n";
        QTest::newRow("after another section")
            << QByteArray("[KURUMLAR]\r\n1=Bir\r\n[AKTİF]\r\nKurum=1\r\n") + eski << "1:Bir" << 6 << QStringList{}
            << "1:Bir" << 0;
        QTest::newRow("before the list") << eski + "[KURUMLAR]\r\n1=Bir\r\n" << "1:Bir" << 6 << QStringList{} << "1:Bir"
                                         << 0;
        QTest::newRow("typed inside the list")
            << QByteArray("[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n[BILDIRGE]\r\n4=Dört\r\n5=Beş\r\n3=Üç\r\n")
            << "1:Bir,2:İki,4:Dört,5:Beş,3:Üç" << 3 << QStringList{"4", "5", "3"} << "1:Bir,2:İki,4:Dört,5:Beş,3:Üç"
            << 3;
        QTest::newRow("an earlier version's, inside the list")
            << QByteArray("[KURUMLAR]\r\n1=Bir\r\n") + eski << "1:Bir,2:210,3:7000,5,4:14,5:420,6:14001" << 6
            << QStringList{"1", "2", "3", "4", "5", "6"} << "1:Bir,2:210,3:7000,5,4:14,5:420,6:14001" << 6;
    }
    void numberedKeysOfEarlierVersions()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, listedBefore);
        QFETCH(int, namedBefore);
        QFETCH(QStringList, keysAfter);
        QFETCH(QString, listedAfter);
        QFETCH(int, namedAfter);
        KurumIniEnv e;
        e.env.writeFile("app/Kurum.ini", ini);
        const core::KurumIni before = core::KurumIniOku();
        QCOMPARE(listed(before.kurumlar), listedBefore);
        QCOMPARE(before.uyarilar.size(), namedBefore);
        for (const QString &told : std::as_const(before.uyarilar))
            QVERIFY2(told.contains(QStringLiteral("([BILDIRGE] bölümünün anahtarı değil")), qPrintable(told));

        bildirge::ilkSayfaKaydet(aFrontPage());
        QCOMPARE(numberedKeys(), keysAfter);
        const core::KurumIni after = core::KurumIniOku();
        QCOMPARE(listed(after.kurumlar), listedAfter);
        QCOMPARE(after.uyarilar.size(), namedAfter);
        QCOMPARE(int(bildirge::devamSayfalariDevri(aFrontPage()).durum), int(bildirge::DevirDurumu::Hazir));
    }

    // A front page an earlier version kept, its totals under the numbered
    // keys: the continuation pages cannot carry it and ask for the front
    // page again, which then keeps them under its own keys.
    void aFrontPageKeptByAnEarlierVersionIsTakenAgain()
    {
        KurumIniEnv e;
        const bildirge::IlkSayfaKaydi kayit = aFrontPage();
        bildirge::ilkSayfaKaydet(kayit);
        const QString path = core::KurumIniPath();
        QByteArray eski = "[KURUMLAR]\r\n1=Bir\r\n[AKTİF]\r\nKurum=1\r\n[BILDIRGE]\r\n";
        for (const auto &[key, value] : bildirge::ilkSayfaDegerleri(kayit)) {
            const QString stored = key == bildirge::kIlkKisi    ? QStringLiteral("1")
                                   : key == bildirge::kIlkGun    ? QStringLiteral("2")
                                   : key == bildirge::kIlkMatrah ? QStringLiteral("3")
                                                                 : key;
            eski += (stored + u'=' + value + QStringLiteral("\r\n")).toUtf8();
        }
        e.env.writeFile("app/Kurum.ini", eski);
        QCOMPARE(int(bildirge::devamSayfalariDevri(kayit).durum), int(bildirge::DevirDurumu::Okunamadi));
        bildirge::ilkSayfaKaydet(kayit);
        QCOMPARE(int(bildirge::devamSayfalariDevri(kayit).durum), int(bildirge::DevirDurumu::Hazir));
        QCOMPARE(numberedKeys(), QStringList());
        QCOMPARE(core::KurumIniUyarilari(), QStringList());
        QCOMPARE(platform::ini::readValue(path, "AKTİF", "Kurum").value_or("?"), QStringLiteral("1"));
    }
};

PERSONEL_TEST(TestBildirgeKurumIni);
#include "tst_bildirge_kurum_ini.moc"
