#include "modelenv.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_row.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using payroll::TopluDurum;
using payroll::TopluCalisma;
using payroll::TopluKisiSonucu;
using payroll::TopluKurum;
using payroll::TopluListeler;

namespace {

// Institutions made from the template; the run's callbacks are the test's.
struct BulkFixture {
    explicit BulkFixture(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
    }
    ~BulkFixture()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
    static void institution(int n) { core::createKurumData(n); }

    static int rows(int n, const QString &tcno = QString())
    {
        core::Database db = core::openDatabase(core::dbPersonel, n);
        return tcno.isEmpty() ? db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt()
                              : db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ?", {tcno}).toInt();
    }
};

// A person's turn that stores the month of an identity number.
TopluKisiSonucu stored(const QString &tcno, double net = 1000)
{
    TopluKisiSonucu s;
    s.durum = TopluDurum::Kaydet;
    s.adSoyad = "AD " + tcno;
    s.satir.anahtar = payroll::AyAnahtari{tcno, 2016, 7};
    s.satir.adSoyad = s.adSoyad;
    s.satir.sonuc.PuaNetUcret = net;
    return s;
}

TopluKisiSonucu left(TopluDurum durum, const QString &name)
{
    TopluKisiSonucu s;
    s.durum = durum;
    s.adSoyad = name;
    return s;
}

} // namespace

class TestBulkCalc : public QObject {
    Q_OBJECT
private slots:
    // Institutions in order, each person's month in his own institution's
    // database; the missing database, the failed list and the persons that
    // were not stored end up in their lists in processing order.
    void institutionsInOrderAndTheRestListed()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        for (int n : {1, 3, 4})
            BulkFixture::institution(n);

        QStringList calls, paths;
        TopluCalisma run(
            [&](core::Database &db, const TopluKurum &k) {
                paths << QFileInfo(db.path()).canonicalFilePath();
                if (k.no == 4)
                    throw platform::Error(3078, "list failed");
                return k.no == 1 ? 4 : 3;
            },
            [&](core::Database &, const TopluKurum &k, int sira) -> TopluKisiSonucu {
                calls << QString("%1/%2").arg(k.no).arg(sira);
                const QString id = QString("%1%2").arg(k.no).arg(sira);
                if (k.no == 1 && sira == 2)
                    return left(TopluDurum::GunUyusmuyor, "GÜN " + id);
                if (k.no == 1 && sira == 3)
                    return left(TopluDurum::UcretTipiYok, "TİP " + id);
                if (k.no == 3 && sira == 1)
                    throw platform::Error(3265, "load failed");
                if (k.no == 3 && sira == 2)
                    return left(TopluDurum::Hesaplanamadi, "HESAP " + id);
                if (k.no == 3 && sira == 3)
                    return left(TopluDurum::GunUyusmuyor, "GÜN " + id);
                return stored(id);
            });
        const TopluListeler l = run.calistir({{1, "BİR"}, {2, " İKİ LTD "}, {3, "ÜÇ"}, {4, "DÖRT"}});

        QStringList expectedPaths;
        for (int n : {1, 3, 4})
            expectedPaths << QFileInfo(core::personelDbPath(n)).canonicalFilePath();
        QCOMPARE(paths, expectedPaths);
        QCOMPARE(calls, QStringList({"1/1", "1/2", "1/3", "1/4", "3/1", "3/2", "3/3"}));
        QCOMPARE(l.kaydedilen, 2);
        QCOMPARE(l.gunUyusmayan, QStringList({"GÜN 12", "GÜN 33"}));
        QCOMPARE(l.ucretTipiYok, QStringList({"TİP 13"}));
        // A person whose turn threw has no name to give.
        QCOMPARE(l.hesaplanamayan, QStringList({"", "HESAP 32"}));
        QCOMPARE(l.kurumYok, QStringList({"2 - İKİ LTD"}));
        QCOMPARE(BulkFixture::rows(1), 2);
        QCOMPARE(BulkFixture::rows(1, "11"), 1);
        QCOMPARE(BulkFixture::rows(1, "14"), 1);
        QCOMPARE(BulkFixture::rows(3), 0);
        // No institution database was made from the template.
        QVERIFY(!QFile::exists(core::personelDbPath(2)));
    }

    // A save the database refuses undoes that person alone; the others of
    // the same transaction stay stored.
    void failedSaveRollsBackItsPersonAlone()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        {
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            db.execute("CREATE TRIGGER refuse AFTER INSERT ON PersonelPuantaj WHEN NEW.TCNO = '2' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        const QStringList ids = {"1", "2", "3"};
        TopluCalisma run([&](core::Database &, const TopluKurum &) { return 3; },
                       [&](core::Database &, const TopluKurum &, int sira) { return stored(ids[sira - 1]); });
        run.setKayitAraligi(60000);
        const TopluListeler l = run.calistir({{1, "BİR"}});
        QCOMPARE(l.kaydedilen, 2);
        QCOMPARE(l.hesaplanamayan, QStringList({"AD 2"}));
        QCOMPARE(BulkFixture::rows(1, "1"), 1);
        QCOMPARE(BulkFixture::rows(1, "2"), 0);
        QCOMPARE(BulkFixture::rows(1, "3"), 1);
    }

    // What another connection sees while the run goes on: saves wait for
    // the interval, a commit before a message, or the institution's end.
    void commitsByIntervalRequestAndInstitutionEnd_data()
    {
        QTest::addColumn<int>("aralik");
        QTest::addColumn<bool>("mesajOncesi");
        QTest::addColumn<QList<int>>("seen"); // rows committed when persons 2, 3 and 4 begin
        QTest::newRow("long interval") << 60000 << false << QList<int>{0, 0, 0};
        QTest::newRow("every save") << 0 << false << QList<int>{1, 2, 3};
        QTest::newRow("before a message at person 3") << 60000 << true << QList<int>{0, 2, 2};
    }
    void commitsByIntervalRequestAndInstitutionEnd()
    {
        QFETCH(int, aralik);
        QFETCH(bool, mesajOncesi);
        QFETCH(QList<int>, seen);
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        BulkFixture::institution(2);

        QList<int> gorulen;
        TopluCalisma *self = nullptr;
        TopluCalisma run([&](core::Database &, const TopluKurum &k) { return k.no == 1 ? 4 : 1; },
                       [&](core::Database &, const TopluKurum &k, int sira) {
                           if (k.no == 1 && sira > 1) {
                               if (mesajOncesi && sira == 3)
                                   self->bekleyenleriYaz();
                               gorulen << BulkFixture::rows(1);
                           }
                           if (k.no == 2) // institution 1 is done: all of it committed
                               gorulen << BulkFixture::rows(1);
                           return stored(QString::number(k.no * 10 + sira));
                       });
        self = &run;
        run.setKayitAraligi(aralik);
        run.calistir({{1, "BİR"}, {2, "İKİ"}});
        QCOMPARE(gorulen, seen + QList<int>{4});
        QCOMPARE(BulkFixture::rows(2), 1);
    }

    // A person's message waits for the run's next commit and comes right
    // after it, in order: it costs no commit of its own, and another
    // connection sees the month it is about.
    void messagesWaitForTheNextCommit_data()
    {
        QTest::addColumn<int>("aralik");
        QTest::addColumn<QList<int>>("seen"); // rows committed as the messages of persons 2 and 3 show
        QTest::newRow("long interval: at the institution's end") << 60000 << QList<int>{4, 4};
        QTest::newRow("every save: after its own") << 0 << QList<int>{2, 3};
    }
    void messagesWaitForTheNextCommit()
    {
        QFETCH(int, aralik);
        QFETCH(QList<int>, seen);
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        QStringList mesajlar;
        QList<int> gorulen;
        TopluCalisma run([&](core::Database &, const TopluKurum &) { return 4; },
                         [&](core::Database &, const TopluKurum &, int sira) {
                             TopluKisiSonucu s = stored(QString::number(10 + sira));
                             if (sira == 2 || sira == 3)
                                 s.mesaj = "TAVAN " + QString::number(sira);
                             return s;
                         });
        run.setKayitAraligi(aralik);
        run.setMesajGosterici([&](const QString &m) {
            mesajlar << m;
            gorulen << BulkFixture::rows(1);
        });
        const TopluListeler l = run.calistir({{1, "BİR"}});
        QCOMPARE(l.kaydedilen, 4);
        QCOMPARE(mesajlar, QStringList({"TAVAN 2", "TAVAN 3"}));
        QCOMPARE(gorulen, seen);
    }

    void endMessage_data()
    {
        QTest::addColumn<QStringList>("gun");
        QTest::addColumn<QStringList>("tip");
        QTest::addColumn<QStringList>("hesap");
        QTest::addColumn<QStringList>("kurum");
        QTest::addColumn<QString>("text");
        const QString gunMetni = "Aşağıdaki 3 personelin belirtilen ay'daki çalışma günleri ile sizin girdiğiniz "
                                 "sabit günler uyuşmadığı için hesaplama yapılmamıştır. Bu personelleri manuel "
                                 "olarak hesaplamanız gerekecektir.\r\n\r\n";
        QTest::newRow("nothing to say") << QStringList() << QStringList() << QStringList() << QStringList()
                                        << QString();
        QTest::newRow("days only") << QStringList{"ALİ KAYA", "AYŞE SU", "CAN ÖZ"} << QStringList() << QStringList()
                                   << QStringList() << gunMetni + "ALİ KAYA\r\nAYŞE SU\r\nCAN ÖZ\r\n";
        QTest::newRow("a database only")
            << QStringList() << QStringList() << QStringList() << QStringList{"2 - İKİ LTD"}
            << "Veritabanı bulunamayan kurum:\r\n2 - İKİ LTD\r\n";
        QTest::newRow("every list")
            << QStringList{"ALİ KAYA", "AYŞE SU", "CAN ÖZ"} << QStringList{"DEFNE AK"} << QStringList{"EFE ER", "FUAT"}
            << QStringList{"2 - İKİ", "5 - BEŞ"}
            << gunMetni + "ALİ KAYA\r\nAYŞE SU\r\nCAN ÖZ\r\n\r\nÜcret tipi belirlenmemiş personel:\r\nDEFNE AK\r\n"
                   "\r\nHesaplanamayan personel:\r\nEFE ER\r\nFUAT\r\n"
                   "\r\nVeritabanı bulunamayan kurum:\r\n2 - İKİ\r\n5 - BEŞ\r\n";
    }
    // An institution whose Personel.mdb is still the earlier program's file
    // is passed over untouched and named as such, not as missing; the
    // others are calculated.
    void earlierProgramFileIsNamed()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        const QString path = env.writeFile("app/data/2/personel.mdb", testing::jetfixture::personel());
        QStringList calls;
        TopluCalisma run([](core::Database &, const TopluKurum &) { return 1; },
                         [&](core::Database &, const TopluKurum &k, int sira) {
                             calls << QString("%1/%2").arg(k.no).arg(sira);
                             return stored(QString::number(k.no));
                         });
        const TopluListeler l = run.calistir({{1, "BİR"}, {2, "İKİ"}});
        QCOMPARE(calls, QStringList{"1/1"});
        QCOMPARE(l.kaydedilen, 1);
        QVERIFY(l.kurumYok.isEmpty());
        QCOMPARE(l.eskiProgramin, QStringList{"2 - İKİ"});
        QCOMPARE(payroll::topluSonMesaji(l), "Eski programın dosyası aktarılmadığı için hesaplanmayan kurum (kurum "
                                             "seçildiğinde aktarılır):\r\n2 - İKİ\r\n");
        QFile jet(path);
        QVERIFY(jet.open(QIODevice::ReadOnly));
        QCOMPARE(jet.readAll(), testing::jetfixture::personel());
    }

    void endMessage()
    {
        QFETCH(QStringList, gun);
        QFETCH(QStringList, tip);
        QFETCH(QStringList, hesap);
        QFETCH(QStringList, kurum);
        QFETCH(QString, text);
        TopluListeler l;
        l.gunUyusmayan = gun;
        l.ucretTipiYok = tip;
        l.hesaplanamayan = hesap;
        l.kurumYok = kurum;
        QCOMPARE(l.bos(), text.isEmpty());
        QCOMPARE(payroll::topluSonMesaji(l), text);
    }

    // The look-ups on databases handed in: a month by its key in another
    // institution than the active one, and the code tables of sabit.mdb.
    void lookupsOnOpenDatabases()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        BulkFixture::institution(2);
        core::data().AktifKurumNo = 1;
        core::Database db = core::openDatabase(core::dbPersonel, 2);
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('12345678901', 2016, 3)");
        QVERIFY(payroll::PuantajVar(db, " 12345678901 ", 2016, 3));
        QVERIFY(!payroll::PuantajVar(db, "12345678901", 2016, 4));
        QVERIFY(!payroll::PuantajVar(db, "12345678901", 2015, 3));
        QVERIFY(!payroll::PuantajVar(db, "10987654321", 2016, 3));
        QVERIFY(!payroll::PuantajVar("12345678901", 2016, 3)); // the active institution has none

        core::Database sabit = core::openDatabase(core::dbSabit);
        sabit.execute("DELETE FROM GelirTanimlari");
        sabit.execute("INSERT INTO GelirTanimlari (TanimKodu, TanimAciklamasi, Sigorta, Vergi) VALUES "
                      "(1, ' PRİM ', '1', NULL), (2, 'YOL', '0', '1'), (3, 'İKRAMİYE', '1', '1')");
        payroll::KodOnbellegi kodlar(sabit);
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(kodlar.bayraklar(1), QStringLiteral("10"));
            QCOMPARE(kodlar.bayraklar(2), QStringLiteral("01"));
            QCOMPARE(kodlar.bayraklar(3), QStringLiteral("11"));
            QCOMPARE(kodlar.bayraklar(9), QStringLiteral("00"));
            QCOMPARE(kodlar.bayraklar(0), QStringLiteral("00"));
            QCOMPARE(kodlar.aciklama(1, core::kodGelir), QStringLiteral("PRİM"));
            QCOMPARE(kodlar.aciklama(9, core::kodGelir), QString());
            QCOMPARE(kodlar.aciklama(0, core::kodGelir), QString());
        }
    }
};

PERSONEL_TEST(TestBulkCalc);
#include "tst_bulk_calc.moc"
