#include "changed_while_waited.h"
#include "db_files.h"
#include "institution_db.h"
#include "modelenv.h"
#include "read_only.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_row.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

#include <sys/fsuid.h>
#include <unistd.h>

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
        // A person whose turn threw has no name to give: the reason stands alone.
        QCOMPARE(l.hesaplanamayan, QStringList({"load failed", "HESAP 32"}));
        QCOMPARE(l.kurumYok, QStringList({"2 - İKİ LTD"}));
        QCOMPARE(BulkFixture::rows(1), 2);
        QCOMPARE(BulkFixture::rows(1, "11"), 1);
        QCOMPARE(BulkFixture::rows(1, "14"), 1);
        QCOMPARE(BulkFixture::rows(3), 0);
        // No institution database was made from the template.
        QVERIFY(!QFile::exists(core::personelDbPath(2)));
    }

    // Institution 2's file made by a previous version is brought to this
    // version before the run reads it, and its months are stored; a
    // read-only one is named with its reason and left as it is, the
    // others calculated.
    void previousVersionsAcrossInstitutions_data() { testing::previousVersionRows(); }
    void previousVersionsAcrossInstitutions()
    {
        QFETCH(int, version);
        QFETCH(bool, stepOne);
        QFETCH(bool, readOnly);
        testing::ModelEnv env;
        BulkFixture f(env);
        for (int n : {1, 2, 3})
            BulkFixture::institution(n);
        testing::makeEarlierVersion(2, version, stepOne);
        const QString path = core::personelDbPath(2);
        const QByteArray file = testing::bytesOf(path);
        std::optional<testing::ReadOnlyPath> fixed;
        if (readOnly && !fixed.emplace(path).isReadOnly())
            QSKIP("the file system cannot make the file read-only");
        TopluCalisma run([](core::Database &, const TopluKurum &) { return 1; },
                         [](core::Database &, const TopluKurum &k, int) { return stored(QString::number(k.no) + "1"); });
        const TopluListeler l = run.calistir({{1, "BİR"}, {2, "İKİ"}, {3, "ÜÇ"}});
        fixed.reset();

        QCOMPARE(BulkFixture::rows(1), 1);
        QCOMPARE(BulkFixture::rows(3), 1);
        QVERIFY(l.kurumYok.isEmpty());
        if (readOnly) {
            QCOMPARE(l.kaydedilen, 2);
            QCOMPARE(l.acilamayan, QStringList{"2 - İKİ: " + testing::upgradeRefusal(path)});
            QCOMPARE(payroll::topluSonMesaji(l), "Veritabanı açılamadığı için hesaplanmayan kurum:\r\n2 - İKİ: "
                                                     + testing::upgradeRefusal(path) + "\r\n");
            QCOMPARE(testing::bytesOf(path), file);
            return;
        }
        QCOMPARE(l.kaydedilen, 3);
        QVERIFY(l.acilamayan.isEmpty());
        QCOMPARE(BulkFixture::rows(2, "21"), 1);
        core::Database db = core::openDatabase(core::dbPersonel, 2);
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
    }

    // A file that gains a column the template lacks while the run waits
    // for another copy's lock is named with the opener's reason; nothing is
    // stored in it and the others are calculated.
    void fileChangedBeforeTheLockIsNamed()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        for (int n : {1, 2, 3})
            BulkFixture::institution(n);
        const QString path = core::personelDbPath(2);
        TopluCalisma run([](core::Database &, const TopluKurum &) { return 1; },
                         [](core::Database &, const TopluKurum &k, int) { return stored(QString::number(k.no) + "1"); });
        TopluListeler l;
        {
            testing::ChangedWhileWaited other(path, "ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT");
            l = run.calistir({{1, "BİR"}, {2, "İKİ"}, {3, "ÜÇ"}});
            QCOMPARE(other.changes(), 1);
        }
        QCOMPARE(l.kaydedilen, 2);
        QCOMPARE(l.acilamayan.size(), 1);
        QVERIFY2(l.acilamayan.first().startsWith("2 - İKİ: " + path + " "), qPrintable(l.acilamayan.first()));
        QVERIFY2(l.acilamayan.first().endsWith("programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."),
                 qPrintable(l.acilamayan.first()));
        QCOMPARE(BulkFixture::rows(1), 1);
        QCOMPARE(BulkFixture::rows(2), 0);
        QCOMPARE(BulkFixture::rows(3), 1);
    }

    // A save the database refuses undoes that person alone; the others of
    // the same transaction stay stored.
    void failedSaveRollsBackItsPersonAlone()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        const QStringList ids = {"1", "2", "3"};
        // Made once the run has opened the file: a file that holds a trigger
        // is not opened for a run.
        TopluCalisma run(
            [&](core::Database &db, const TopluKurum &) {
                db.execute("CREATE TEMP TRIGGER refuse AFTER INSERT ON PersonelPuantaj WHEN NEW.TCNO = '2' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
                return 3;
            },
            [&](core::Database &, const TopluKurum &, int sira) { return stored(ids[sira - 1]); });
        const TopluListeler l = run.calistir({{1, "BİR"}});
        QCOMPARE(l.kaydedilen, 2);
        QCOMPARE(l.hesaplanamayan, QStringList({"AD 2: refused"}));
        QCOMPARE(BulkFixture::rows(1, "1"), 1);
        QCOMPARE(BulkFixture::rows(1, "2"), 0);
        QCOMPARE(BulkFixture::rows(1, "3"), 1);
    }

    // What another connection sees while the run goes on: the saves of an
    // institution come at its end, or at a commit before a message.
    void commitsAtRequestAndInstitutionEnd_data()
    {
        QTest::addColumn<bool>("mesajOncesi");
        // Rows committed at the turns of persons 2, 3 and 4 and of the next
        // institution; the turn during which the lock was let go is done
        // again under the new one.
        QTest::addColumn<QList<int>>("seen");
        QTest::newRow("no message") << false << QList<int>{0, 0, 0, 4};
        QTest::newRow("before a message at person 3") << true << QList<int>{0, 2, 2, 2, 4};
    }
    void commitsAtRequestAndInstitutionEnd()
    {
        QFETCH(bool, mesajOncesi);
        QFETCH(QList<int>, seen);
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        BulkFixture::institution(2);

        QList<int> gorulen;
        bool soruldu = false;
        TopluCalisma *self = nullptr;
        TopluCalisma run([&](core::Database &, const TopluKurum &k) { return k.no == 1 ? 4 : 1; },
                       [&](core::Database &, const TopluKurum &k, int sira) {
                           if (k.no == 1 && sira > 1) {
                               if (mesajOncesi && sira == 3 && !soruldu) {
                                   soruldu = true;
                                   self->bekleyenleriYaz();
                               }
                               gorulen << BulkFixture::rows(1);
                           }
                           if (k.no == 2) // institution 1 is done: all of it committed
                               gorulen << BulkFixture::rows(1);
                           return stored(QString::number(k.no * 10 + sira));
                       });
        self = &run;
        run.calistir({{1, "BİR"}, {2, "İKİ"}});
        QCOMPARE(gorulen, seen);
        QCOMPARE(BulkFixture::rows(1), 4);
        QCOMPARE(BulkFixture::rows(2), 1);
    }

    // A person's message waits for the institution's commit and comes right
    // after it, in order: it costs no commit of its own, and another
    // connection sees the month it is about.
    void messagesWaitForTheCommit()
    {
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
        run.setMesajGosterici([&](const QString &m) {
            mesajlar << m;
            gorulen << BulkFixture::rows(1);
        });
        const TopluListeler l = run.calistir({{1, "BİR"}});
        QCOMPARE(l.kaydedilen, 4);
        QCOMPARE(mesajlar, QStringList({"TAVAN 2", "TAVAN 3"}));
        QCOMPARE(gorulen, QList<int>({4, 4}));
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
    // is passed over untouched and named, not as missing: as not taken over
    // yet when choosing it would take it over, otherwise with the reason the
    // take-over would refuse it for. The others are calculated.
    void earlierProgramFileIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason"); // empty: taken over when chosen
        QTest::newRow("not taken over yet") << "whole" << "";
        QTest::newRow("cut") << "cut" << " dosyası eski programın veritabanı olarak okunamadı; aktarılmadı";
        QTest::newRow("another program's") << "address book"
                                           << " dosyası bu programın tablolarından hiçbirini içermiyor";
        QTest::newRow("duplicate value") << "duplicate" << " dosyası aktarılmadı ve olduğu gibi bırakıldı: PersonelBilgi "
                                                           "tablosunun Per_ID sütununda \"3\" değeri birden çok satırda var";
        QTest::newRow("read-only folder") << "read-only" << " klasörüne yazılamıyor; ";
    }
    void earlierProgramFileIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        testing::ModelEnv env;
        BulkFixture f(env);
        BulkFixture::institution(1);
        namespace fx = testing::jetfixture;
        const QByteArray months = fx::personelWithMonths(600);
        const QByteArray bytes =
            file == "cut"            ? months.left(months.size() / 2 / 4096 * 4096)
            : file == "address book" ? fx::addressBook()
            : file == "duplicate"
                ? testing::jet::file("PersonelBilgi", {{"Per_ID", testing::jet::Long}, {"Per_Tcno", testing::jet::Text, 22}},
                                     {{3, QStringLiteral("1")}, {3, QStringLiteral("2")}})
                : fx::personel();
        const QString path = env.writeFile("app/data/2/personel.mdb", bytes);
        const QString folder = QFileInfo(path).absolutePath();
        QStringList calls;
        TopluCalisma run([](core::Database &, const TopluKurum &) { return 1; },
                         [&](core::Database &, const TopluKurum &k, int sira) {
                             calls << QString("%1/%2").arg(k.no).arg(sira);
                             return stored(QString::number(k.no));
                         });
        TopluListeler l;
        if (file == "read-only") {
            // Root may write anywhere: the folder is read-only to this
            // thread's file access only, as to a user without the right.
            const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            for (QString d = folder; d.startsWith(env.root()); d = QFileInfo(d).absolutePath())
                QFile::setPermissions(d, open);
            QFile::setPermissions(env.root(), open);
            const bool root = ::geteuid() == 0;
            if (!root)
                QFile::setPermissions(folder, open & ~QFile::WriteOwner);
            const int was = root ? ::setfsuid(65534) : 0;
            l = run.calistir({{2, "İKİ"}});
            if (root)
                ::setfsuid(uid_t(was));
            else
                QFile::setPermissions(folder, open);
        } else {
            l = run.calistir({{1, "BİR"}, {2, "İKİ"}});
            QCOMPARE(calls, QStringList{"1/1"});
            QCOMPARE(l.kaydedilen, 1);
        }
        QVERIFY(l.kurumYok.isEmpty());
        if (reason.isEmpty()) {
            QCOMPARE(l.eskiProgramin, QStringList{"2 - İKİ"});
            QVERIFY(l.aktarilamayan.isEmpty());
            QCOMPARE(payroll::topluSonMesaji(l), "Eski programın dosyası aktarılmadığı için hesaplanmayan kurum (kurum "
                                                 "seçildiğinde aktarılır):\r\n2 - İKİ\r\n");
        } else {
            QVERIFY(l.eskiProgramin.isEmpty());
            QCOMPARE(l.aktarilamayan.size(), 1);
            const QString named = l.aktarilamayan.first();
            const QString head = file == "read-only"
                                     ? "2 - İKİ: " + path + " dosyası bu programın biçimine aktarılamadı.\n" + folder
                                     : "2 - İKİ: " + path;
            QVERIFY2(named.startsWith(head + reason), qPrintable(named));
            QCOMPARE(payroll::topluSonMesaji(l), "Eski programın dosyası bu programın biçimine aktarılamadığı için "
                                                 "hesaplanmayan kurum (kurum seçildiğinde de aktarılamaz):\r\n"
                                                     + named + "\r\n");
        }
        // Nothing beside the file: the same bytes, no new file in its folder.
        QFile jet(path);
        QVERIFY(jet.open(QIODevice::ReadOnly));
        QCOMPARE(jet.readAll(), bytes);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"personel.mdb"});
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
