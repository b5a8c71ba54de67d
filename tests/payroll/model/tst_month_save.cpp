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
};

PERSONEL_TEST(TestMonthSave);
#include "tst_month_save.moc"
