#include "modelenv.h"
#include "institution.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_checks.h"

#include <QTest>

using payroll::AyDegerleri;
using payroll::SigmayanDeger;
using payroll::SigmayanOkuma;

namespace {

const QString kTc = QStringLiteral("12345678901");

QStringList named(const QVector<SigmayanDeger> &degerler)
{
    QStringList list;
    for (const SigmayanDeger &d : degerler)
        list << d.alan + " = " + d.deger;
    return list;
}

} // namespace

// What a month may hold, asked alike by the load, the calculation and the
// carries.
class TestMonthChecks : public QObject {
    Q_OBJECT
private slots:
    // The exit reason counts in the month of the exit: for a month's load
    // that month, for a carry the month it writes.
    void exitReasonCountsInTheMonthOfTheExit_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("reading"); // SigmayanOkuma
        QTest::addColumn<QStringList>("named");
        const int ay = int(SigmayanOkuma::Ay), aktarim = int(SigmayanOkuma::Aktarim);
        QTest::newRow("load, exit in the month") << "2016-05-20" << ay << QStringList{"Çıkış Nedeni = 999"};
        QTest::newRow("load, exit in the next month") << "2016-06-15" << ay << QStringList();
        QTest::newRow("carry, exit in the month carried into")
            << "2016-06-15" << aktarim << QStringList{"Çıkış Nedeni = 999"};
        QTest::newRow("carry, exit in the month carried") << "2016-05-20" << aktarim << QStringList();
        QTest::newRow("carry, exit later") << "2016-07-01" << aktarim << QStringList();
    }
    void exitReasonCountsInTheMonthOfTheExit()
    {
        QFETCH(QString, exit);
        QFETCH(int, reading);
        QFETCH(QStringList, named);
        testing::ModelEnv env;
        fixtures::yeniKurum(env);
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                   "Per_IstenCikisTarihi, Per_AyrilisNedeni) VALUES (?, 'ALİ', 'KAYA', '2010-01-01', ?, '999')",
                   {kTc, exit});
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN) VALUES (?, 2016, 5, 20)", {kTc});
        QCOMPARE(::named(payroll::sigmayanDegerler(db, kTc, 2016, 5, SigmayanOkuma(reading))), named);
    }

    // The month as a screen holds it: days, the paid days' total, codes.
    void valuesOfAScreensMonth_data()
    {
        QTest::addColumn<int>("box"); // -1: a code
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("working"); // the working days beside it
        QTest::addColumn<QStringList>("named");
        QTest::newRow("working days 300") << int(payroll::KGun) << 300.0 << 300.0 << QStringList{"Çalışma Günü = 300"};
        QTest::newRow("leave days 255") << int(payroll::KGun + 3) << 255.0 << 0.0 << QStringList();
        QTest::newRow("leave days rounding to 256")
            << int(payroll::KGun + 3) << 255.5 << 0.0 << QStringList{"Yıllık İzin = 255,5"};
        QTest::newRow("missing days 999,9") << int(payroll::KEksikGun) << 999.9 << 26.0 << QStringList{"Eksik Gün = 999,9"};
        QTest::newRow("days adding up past 255")
            << int(payroll::KGun + 1) << 230.0 << 26.0 << QStringList{"Girdiğiniz Günlerin Toplamı = 256"};
        QTest::newRow("income code 256") << -1 << 256.0 << 26.0 << QStringList{"Ek Gelir 2 Kodu = 256"};
        QTest::newRow("income code 255") << -1 << 255.0 << 26.0 << QStringList();
    }
    void valuesOfAScreensMonth()
    {
        QFETCH(int, box);
        QFETCH(double, value);
        QFETCH(double, working);
        QFETCH(QStringList, named);
        AyDegerleri d;
        d.kutudakiGibi = false;
        d.yaz(payroll::KGun, working);
        if (box < 0)
            d.gelirKodu[1] = int(value);
        else
            d.yaz(box, value);
        QCOMPARE(::named(payroll::sigmayanDegerler(d)), named);
    }

    // An income or a deduction counts only with its code; a code without an
    // amount, an empty row and an amount of 0 or below are fine. The
    // incomes are named first.
    void amountsWithoutACode()
    {
        AyDegerleri d;
        d.yaz(payroll::KEkGiderTutar + 1, 15);   // no code
        d.yaz(payroll::KEkGelirTutar, 110);      // no code
        d.gelirKodu[1] = 1;                       // a code, no amount
        d.gelirKodu[2] = 1;
        d.yaz(payroll::KEkGelirTutar + 2, 50);   // both
        d.giderKodu[2] = 7;
        d.yaz(payroll::KEkGiderTutar + 2, 30);   // both
        d.giderKodu[3] = 7;                       // a code, no amount
        d.yaz(payroll::KEkGiderTutar + 4, -20);  // no code, below 0
        d.yaz(payroll::KEkGiderTutar + 5, 0.01); // no code
        QCOMPARE(payroll::kodsuzTutarlar(d),
                 (QStringList{"GELİRLER, 1. satır", "GİDERLER, 2. satır", "GİDERLER, 6. satır"}));
        QVERIFY(payroll::kodsuzTutarlar(AyDegerleri{}).isEmpty());
        QCOMPARE(payroll::kodsuzTutarMesaji({"GELİRLER, 1. satır", "GİDERLER, 2. satır"}),
                 QStringLiteral("Kodu seçilmemiş gelir veya gider satırına tutar girilmiş. Lütfen kodunu seçiniz "
                                "veya tutarı siliniz:\r\n\r\nGELİRLER, 1. satır, GİDERLER, 2. satır"));
    }
};

PERSONEL_TEST(TestMonthChecks);
#include "tst_month_checks.moc"
