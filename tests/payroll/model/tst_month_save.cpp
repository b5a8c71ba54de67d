#include "modelenv.h"
#include "testregistry.h"
#include "institution.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QTest>

using namespace payroll;

namespace {

const QString kTc = QStringLiteral("11111111111");
const AyAnahtari kMart{kTc, 2016, 3};

// Institution 1, the 2016 law set with its brackets and a ceiling of
// 12.352,50, one gross-paid monthly worker at 3.000.
struct SaveFixture {
    explicit SaveFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
        sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 12352.50, 1647, 2, 1, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, "
                   "Per_Ucret, Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                   "VALUES (?, 'ALİ', 'VELİ', '1', 'B', 3000, '1', 14, '2010-01-01')",
                   {kTc});
    }
    ~SaveFixture()
    {
        db.close();
        sabit.close();
        calcState() = CalcState();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The month as a screen opens it: what it read, its boxes with the
    // card's wage and 26 + 4 days, and the trace of the stored month.
    EkrandakiAy ac(double ikramiye = 0)
    {
        EkrandakiAy e;
        e.anahtar = kMart;
        e.adSoyad = QStringLiteral("ALİ VELİ");
        e.okunan = dayanaklariOku(db, kMart);
        dayanaklariUygula(e.st, e.okunan, kMart.yil, kMart.ay);
        kartKutulari(e.d, *e.okunan.kart);
        e.d.yaz(KGun, 26);
        e.d.yaz(KGun + 1, 4);
        e.d.yaz(KIkramiye, ikramiye);
        iz = ayIzi(db, kMart);
        return e;
    }

    core::Database db;
    core::Database sabit;
    AyIzi iz;
};

} // namespace

class TestMonthSave : public QObject {
    Q_OBJECT
private slots:
    // The save calculates the boxes once under the lock: written when what
    // the month is calculated with is still what the screen read, refused
    // with what changed otherwise; its calculation is what is written, or
    // the reason nothing is.
    void calculatesOnceAndWritesItsOwnResult_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<double>("ikramiye");
        QTest::addColumn<int>("durum");
        QTest::addColumn<double>("brut");
        QTest::newRow("as read") << "" << 0.0 << int(AyKaydi::Yazildi) << 3000.0;
        QTest::newRow("a bonus typed after the calculation")
            << "" << 500.0 << int(AyKaydi::Yazildi) << 3500.0;
        QTest::newRow("the card's name, no figure")
            << "UPDATE PersonelBilgi SET Per_Ad = 'ALİ RIZA'" << 0.0 << int(AyKaydi::Yazildi) << 3000.0;
        QTest::newRow("the card's wage") << "UPDATE PersonelBilgi SET Per_Ucret = 3100" << 0.0
                                         << int(AyKaydi::HesapDegisti) << 3100.0;
        QTest::newRow("the firm's switch") << "UPDATE Firma SET issizlikSigortasi = 'H'" << 0.0
                                           << int(AyKaydi::HesapDegisti) << 3000.0;
        QTest::newRow("the month stored") << "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES "
                                             "('11111111111', 2016, 3)"
                                          << 0.0 << int(AyKaydi::AyDegisti) << 0.0;
        QTest::newRow("above the ceiling") << "" << 10000.0 << int(AyKaydi::Reddedildi) << 13000.0;
    }
    void calculatesOnceAndWritesItsOwnResult()
    {
        QFETCH(QString, elsewhere);
        QFETCH(double, ikramiye);
        QFETCH(int, durum);
        QFETCH(double, brut);
        testing::ModelEnv env;
        SaveFixture f(env);
        const EkrandakiAy ekran = f.ac(ikramiye);
        if (!elsewhere.isEmpty())
            f.db.execute(elsewhere);
        const std::optional<AyIzi> once = ayIzi(f.db, kMart);

        const AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        QCOMPARE(int(k.durum), durum);
        const std::optional<PuantajSatiri> kayitli = ayOku(f.db, kMart);
        if (k.durum == AyKaydi::AyDegisti) {
            QVERIFY(!k.hesap);
            QVERIFY(k.simdiki == *once);
            return;
        }
        QVERIFY(k.hesap);
        QCOMPARE(k.hesap->st.sonuc.MthBrut, brut);
        if (k.durum != AyKaydi::Yazildi) {
            // Nothing written: the month as it was.
            QVERIFY(ayIzi(f.db, kMart) == *once);
            QCOMPARE(k.durum == AyKaydi::Reddedildi, bool(k.hesap->h.tavanMesaji));
            QCOMPARE(k.kartDegisti, elsewhere.contains("Per_Ucret"));
            QCOMPARE(k.firmaDegisti, elsewhere.contains("Firma"));
            return;
        }
        // What is written is the calculation handed back, and a fresh
        // calculation of its own stored values.
        QVERIFY(kayitli && k.hesap->satir);
        QStringList farklar;
        QVERIFY2(ayniAy(*kayitli, *k.hesap->satir, &farklar), qPrintable(farklar.join("; ")));
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, *kayitli);
        QVERIFY(taze);
        QVERIFY2(ayniAy(*taze, *kayitli, &farklar), qPrintable(farklar.join("; ")));
        QCOMPARE(kayitli->adSoyad, QStringLiteral("ALİ VELİ"));
    }

    // The save checks under its lock that the month is stored as the screen
    // read it: another copy's change, deletion or new month stops it with
    // nothing written and tells how the month is now; told, the clerk may
    // save his own over it.
    void saveComparesWhatWasRead_data()
    {
        QTest::addColumn<bool>("kayitliOkundu");
        QTest::addColumn<QString>("baskasi");
        QTest::newRow("stored, unchanged") << true << "";
        QTest::newRow("none stored, none since") << false << "";
        QTest::newRow("stored, changed since") << true << "UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 100";
        QTest::newRow("stored, deleted since") << true << "DELETE FROM PersonelPuantaj";
        QTest::newRow("stored, deleted and saved again alike")
            << true << "INSERT INTO PersonelPuantaj SELECT * FROM PersonelPuantaj; "
                       "DELETE FROM PersonelPuantaj WHERE rowid = (SELECT min(rowid) FROM PersonelPuantaj)";
        QTest::newRow("none stored, stored since")
            << false << "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_IKRAMIYE) VALUES ('" + kTc
                   + "', 2016, 3, 100)";
    }
    void saveComparesWhatWasRead()
    {
        QFETCH(bool, kayitliOkundu);
        QFETCH(QString, baskasi);
        testing::ModelEnv env;
        SaveFixture f(env);
        if (kayitliOkundu) {
            const EkrandakiAy ilk = f.ac();
            QCOMPARE(int(ayiHesaplayipYaz(f.db, ilk, f.iz).durum), int(AyKaydi::Yazildi));
        }
        const EkrandakiAy ekran = f.ac(250);
        QCOMPARE(f.iz.satirlar.size(), kayitliOkundu ? 1 : 0);
        {
            core::Database baska(f.db.path());
            for (const QString &sql : baskasi.split("; ", Qt::SkipEmptyParts))
                baska.execute(sql);
        }
        const AyIzi baskasininki = ayIzi(f.db, kMart);
        auto sayi = [&f] { return f.db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt(); };

        const AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        if (baskasi.isEmpty()) {
            QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        } else {
            QCOMPARE(int(k.durum), int(AyKaydi::AyDegisti));
            QVERIFY(k.simdiki == baskasininki);
            QVERIFY(ayIzi(f.db, kMart) == baskasininki);
            QCOMPARE(int(ayiHesaplayipYaz(f.db, ekran, k.simdiki).durum), int(AyKaydi::Yazildi));
        }
        QCOMPARE(sayi(), 1);
        QCOMPARE(ayOku(f.db, kMart)->sonuc.MthBrut, 3250.0);
    }
};

PERSONEL_TEST(TestMonthSave);
#include "tst_month_save.moc"
