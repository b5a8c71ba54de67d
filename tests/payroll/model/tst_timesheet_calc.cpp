/*
 * Data-driven Qt tests for the timesheet calculation functions. They cover month lengths, expected
 * and counted SGK days, the daily wage, and how a wage is split into kuruş amounts over five kinds
 * of day. They also cover hour amounts from overtime rates, the BES and union-dues deduction rows,
 * preparing the gross, SGK and tax bases, and the label and ceiling-message texts. Calls that may
 * fail are wrapped in failureOf, and each row compares its result with an expected code, 0 meaning
 * no failure. A seeded random sweep checks the day split against exact integer arithmetic over
 * tens of thousands of wages.
 */
#include "modelenv.h"
#include "failure.h"
#include "testregistry.h"

#include "core/base/rate.h"
#include "payroll/model/timesheet_calc.h"
#include "platform/error.h"

#include <QTest>
#include <cstdlib>
#include <random>

using namespace payroll;

// Registering the enum with the meta-type system lets it serve as a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(payroll::UcretTipi)

namespace {

using testing::failureOf;

using Gunler = std::array<double, 5>;
using Alti = std::array<QString, 6>;
using Tutarlar = std::array<double, 6>;

// The first union dues and BES rows of a deduction list written as "a|b|c".
Alti aciklamalar(const QString &list)
{
    // Splits on "|" and fills at most six slots. Slots without a part stay empty strings, and
    // parts beyond the sixth are dropped.
    Alti a;
    const QStringList parts = list.split(u'|');
    for (int k = 0; k < parts.size() && k < 6; ++k)
        a[size_t(k)] = parts[k];
    return a;
}

} // namespace

class TestTimesheetCalc : public QObject {
    Q_OBJECT
private slots:
    void daysOfTheMonth_data()
    {
        QTest::addColumn<int>("yil");
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("gun");
        QTest::newRow("January") << 2017 << 1 << 31;
        QTest::newRow("leap February") << 2016 << 2 << 29;
        QTest::newRow("February after") << 2017 << 2 << 28;
        // 1900 is divisible by 4 but is a century not divisible by 400, so February has 28 days.
        QTest::newRow("century not leap") << 1900 << 2 << 28;
        QTest::newRow("April") << 2016 << 4 << 30;
        QTest::newRow("December") << 2016 << 12 << 31;
    }
    void daysOfTheMonth()
    {
        QFETCH(int, yil);
        QFETCH(int, ay);
        QFETCH(int, gun);
        QCOMPARE(ayinGunSayisi(yil, ay), gun);
    }

    void expectedDays_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<int>("ayGunu");
        QTest::addColumn<double>("giris");
        QTest::addColumn<double>("cikis");
        QTest::addColumn<double>("eksik");
        QTest::addColumn<int>("gun");
        QTest::addColumn<int>("eksikSonra");
        QTest::addColumn<int>("hata");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk, Y = UcretTipi::Yok;
        // giris and cikis are the days of the month of entry and exit, with 0 meaning none, and
        // eksik is the number of missing days. A full month gives a monthly wage 30 days whatever
        // the month's length, but gives a daily wage only 29 in a leap February. A span keeps its
        // calendar days. Entry on the 16th of a 31-day month gives 31 − 16 + 1 = 16, and entry on
        // the 10th with exit on the 20th gives 11 for every wage type.
        QTest::newRow("monthly full month of 31") << A << 31 << 0.0 << 0.0 << 0.0 << 30 << 0 << 0;
        QTest::newRow("daily full month of 31") << G << 31 << 0.0 << 0.0 << 0.0 << 30 << 0 << 0;
        QTest::newRow("no wage type full month") << Y << 31 << 0.0 << 0.0 << 0.0 << 30 << 0 << 0;
        QTest::newRow("daily leap February") << G << 29 << 0.0 << 0.0 << 0.0 << 29 << 0 << 0;
        QTest::newRow("monthly February") << A << 28 << 0.0 << 0.0 << 0.0 << 30 << 0 << 0;
        QTest::newRow("monthly entry on the 16th of 31") << A << 31 << 16.0 << 0.0 << 0.0 << 16 << 0 << 0;
        QTest::newRow("monthly entry 10 exit 20") << A << 30 << 10.0 << 20.0 << 0.0 << 11 << 0 << 0;
        QTest::newRow("daily entry 10 exit 20") << G << 31 << 10.0 << 20.0 << 0.0 << 11 << 0 << 0;
        QTest::newRow("none entry 10 exit 20") << Y << 31 << 10.0 << 20.0 << 0.0 << 11 << 0 << 0;
        QTest::newRow("exit without entry counts from the 1st") << A << 31 << 0.0 << 20.0 << 0.0 << 20 << 0 << 0;
        QTest::newRow("entry and exit on one day") << A << 31 << 7.0 << 7.0 << 0.0 << 1 << 0 << 0;
        // Missing days come off the calendar length, not off 30. Five missing in 31 days leaves
        // 26. Entry on the 16th leaves 16 − 6 = 10. When the missing days exceed the span they are
        // lowered to it: 40 in 30 days leaves 0 days and 30 missing, and entry on the 21st of 30
        // spans 10, so 12 missing becomes 10. A count of 2.5 rounds to 2, which leaves 29.
        QTest::newRow("monthly missing 5 in 31 days") << A << 31 << 0.0 << 0.0 << 5.0 << 26 << 5 << 0;
        QTest::newRow("missing below the span") << A << 31 << 16.0 << 0.0 << 6.0 << 10 << 6 << 0;
        QTest::newRow("missing 40 in 30 days lowered") << A << 30 << 0.0 << 0.0 << 40.0 << 0 << 30 << 0;
        QTest::newRow("missing above an entry span") << G << 30 << 21.0 << 0.0 << 12.0 << 0 << 10 << 0;
        QTest::newRow("missing half rounds to even") << A << 31 << 0.0 << 0.0 << 2.5 << 29 << 2 << 0;
        // An exit before the entry, an entry past the month's end and 256 missing days all make
        // the call fail with the code the rows expect.
        QTest::newRow("exit before entry") << A << 31 << 10.0 << 5.0 << 0.0 << 0 << 0 << 6;
        QTest::newRow("exit one day before entry") << A << 31 << 10.0 << 9.0 << 0.0 << 0 << 0 << 6;
        QTest::newRow("entry after the month's end") << G << 30 << 31.0 << 0.0 << 0.0 << 0 << 0 << 6;
        QTest::newRow("missing days beyond a byte") << A << 31 << 0.0 << 0.0 << 256.0 << 0 << 0 << 6;
    }
    void expectedDays()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(int, ayGunu);
        QFETCH(double, giris);
        QFETCH(double, cikis);
        QFETCH(double, eksik);
        QFETCH(int, gun);
        QFETCH(int, eksikSonra);
        QFETCH(int, hata);
        BeklenenGun b;
        // b is assigned only if the call returns. A failing row returns before reading b.
        QCOMPARE(failureOf([&] { b = beklenenSskGunu(tip, ayGunu, giris, cikis, eksik); }), hata);
        if (hata)
            return;
        QCOMPARE(int(b.gun), gun);
        QCOMPARE(int(b.eksik), eksikSonra);
    }

    void count_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<int>("ayGunu");
        QTest::addColumn<Gunler>("gunler");
        QTest::addColumn<double>("eksik");
        QTest::addColumn<bool>("uygun");
        QTest::addColumn<int>("toplam");
        QTest::addColumn<int>("hata");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk, Y = UcretTipi::Yok;
        // The five cells are day counts by kind, and toplam is their sum. A monthly wage fits at
        // 30 (22 + 4 + 1 + 2 + 1) but not at 31. A daily wage fits up to the month's length. No
        // wage type refuses 31. Five missing days in 31 allow 26, so 27 is refused. A total of 4.5
        // in halves is expected as 4, and a total of 256 fails.
        QTest::newRow("monthly 30 over five cells") << A << 31 << Gunler{22, 4, 1, 2, 1} << 0.0 << true << 30 << 0;
        QTest::newRow("monthly 31") << A << 31 << Gunler{23, 4, 1, 2, 1} << 0.0 << false << 31 << 0;
        QTest::newRow("monthly fewer") << A << 31 << Gunler{20, 0, 0, 0, 0} << 0.0 << true << 20 << 0;
        QTest::newRow("daily 32 in 30 days") << G << 30 << Gunler{20, 12, 0, 0, 0} << 0.0 << false << 32 << 0;
        QTest::newRow("daily 31 in 31 days") << G << 31 << Gunler{27, 4, 0, 0, 0} << 0.0 << true << 31 << 0;
        QTest::newRow("none 31") << Y << 31 << Gunler{31, 0, 0, 0, 0} << 0.0 << false << 31 << 0;
        QTest::newRow("missing days lower the count") << A << 31 << Gunler{27, 0, 0, 0, 0} << 5.0 << false << 27 << 0;
        QTest::newRow("halves added as whole days") << A << 30 << Gunler{0.5, 1.5, 2.5, 0, 0} << 0.0 << true << 4 << 0;
        QTest::newRow("sum above 255") << G << 31 << Gunler{200, 56, 0, 0, 0} << 0.0 << false << 0 << 6;
    }
    void count()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(int, ayGunu);
        QFETCH(Gunler, gunler);
        QFETCH(double, eksik);
        QFETCH(bool, uygun);
        QFETCH(int, toplam);
        QFETCH(int, hata);
        SskSayimi s;
        // giris is passed as 0 here, so the count covers the whole month.
        QCOMPARE(failureOf([&] { s = sskGunuSay(gunler, tip, ayGunu, 0, 0, eksik); }), hata);
        if (hata)
            return;
        QCOMPARE(s.uygun, uygun);
        QCOMPARE(int(s.toplam), toplam);
    }

    // SGK days are never above 30: a monthly wage's whole month is 30 days
    // whatever its length, a shorter span keeps its calendar days, and a
    // daily wage may pay 31 days but declares 30.
    void sgkDaysOfTheMonth_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<int>("yil");
        QTest::addColumn<int>("ay");
        QTest::addColumn<double>("giris");
        QTest::addColumn<double>("eksik");
        QTest::addColumn<Gunler>("gunler");
        QTest::addColumn<bool>("sayimUygun");
        QTest::addColumn<int>("sskGunu");
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<bool>("kontrol");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk;
        // beklenen is the expected count. sskGunu is the declared SGK count when the days fit, and
        // kontrol is the verdict of sskGunuUygun. A monthly wage that enters 31 days fails the
        // count even in a 31-day month. Entry on the 2nd of a 28-day February expects 28 − 2 + 1 =
        // 27, while entry on the 2nd of January still expects 31 − 2 + 1 = 30.
        QTest::newRow("monthly, entry on the 1st of January") << A << 2016 << 1 << 1.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, entry on the 1st, 31 entered") << A << 2016 << 1 << 1.0 << 0.0 << Gunler{27, 4, 0, 0, 0} << false << 0 << 30 << false;
        QTest::newRow("monthly, entry on the 2nd of January") << A << 2016 << 1 << 2.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, entry on the 16th of March") << A << 2016 << 3 << 16.0 << 0.0 << Gunler{14, 2, 0, 0, 0} << true << 16 << 16 << true;
        // Entering 15 days against the 16 expected passes the count, but sskGunuUygun rejects it
        // for a monthly wage.
        QTest::newRow("monthly, entry on the 16th, 15 entered") << A << 2016 << 3 << 16.0 << 0.0 << Gunler{15, 0, 0, 0, 0} << true << 15 << 16 << false;
        QTest::newRow("monthly, February 2016") << A << 2016 << 2 << 0.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, entry on the 1st of February 2016") << A << 2016 << 2 << 1.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, entry on the 1st of February 2017") << A << 2017 << 2 << 1.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, entry on the 2nd of February 2017") << A << 2017 << 2 << 2.0 << 0.0 << Gunler{23, 4, 0, 0, 0} << true << 27 << 27 << true;
        QTest::newRow("monthly, 1 missing in January") << A << 2016 << 1 << 0.0 << 1.0 << Gunler{26, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("monthly, 5 missing in January") << A << 2016 << 1 << 0.0 << 5.0 << Gunler{22, 4, 0, 0, 0} << true << 26 << 26 << true;
        QTest::newRow("monthly, 2 missing in February 2016") << A << 2016 << 2 << 0.0 << 2.0 << Gunler{23, 4, 0, 0, 0} << true << 27 << 27 << true;
        // A daily wage with 31 days in January declares 30. In February the entered days may not
        // exceed the month: 29 in 2016 and 28 in 2017.
        QTest::newRow("daily, 31 days of January") << G << 2016 << 1 << 0.0 << 0.0 << Gunler{27, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("daily, entry on the 1st of January") << G << 2016 << 1 << 1.0 << 0.0 << Gunler{27, 4, 0, 0, 0} << true << 30 << 30 << true;
        QTest::newRow("daily, 30 in February 2016") << G << 2016 << 2 << 0.0 << 0.0 << Gunler{26, 4, 0, 0, 0} << false << 0 << 29 << false;
        QTest::newRow("daily, 29 in February 2016") << G << 2016 << 2 << 0.0 << 0.0 << Gunler{25, 4, 0, 0, 0} << true << 29 << 29 << true;
        QTest::newRow("daily, 29 in February 2017") << G << 2017 << 2 << 0.0 << 0.0 << Gunler{25, 4, 0, 0, 0} << false << 0 << 28 << false;
        QTest::newRow("daily, 28 in February 2017") << G << 2017 << 2 << 0.0 << 0.0 << Gunler{24, 4, 0, 0, 0} << true << 28 << 28 << true;
        QTest::newRow("daily, 2 missing in January") << G << 2016 << 1 << 0.0 << 2.0 << Gunler{25, 4, 0, 0, 0} << true << 29 << 29 << true;
    }
    void sgkDaysOfTheMonth()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(int, yil);
        QFETCH(int, ay);
        QFETCH(double, giris);
        QFETCH(double, eksik);
        QFETCH(Gunler, gunler);
        QFETCH(bool, sayimUygun);
        QFETCH(int, sskGunu);
        QFETCH(int, beklenen);
        QFETCH(bool, kontrol);
        const int ayGunu = payroll::ayinGunSayisi(yil, ay);
        const SskSayimi s = sskGunuSay(gunler, tip, ayGunu, giris, 0, eksik);
        QCOMPARE(s.uygun, sayimUygun);
        QCOMPARE(int(s.beklenen.gun), beklenen);
        // Whatever the row, the expected count stays at or below 30.
        QVERIFY(s.beklenen.gun <= 30);
        if (!sayimUygun)
            return;
        QCOMPARE(int(s.sskGunu), sskGunu);
        QCOMPARE(payroll::sskGunuUygun(tip, s.sskGunu, s.beklenen.gun), kontrol);
    }

    void countMessage()
    {
        // 20 + 12 = 32 entered days in a 30-day month with 3 missing. The message reports 30 − 3 =
        // 27 worked days, the missing days and the entered sum, on lines separated by CRLF.
        const SskSayimi s = sskGunuSay(Gunler{20, 12, 0, 0, 0}, UcretTipi::Gunluk, 30, 0, 0, 3);
        QCOMPARE(sskSayimMesaji(s),
                 QStringLiteral("Çalışılan gün sayısı ile girilen değerler tutmuyor. Lütfen düzeltiniz.\r\n"
                                "Çalışılan gün : 27\r\nEksik Gün : 3\r\nGirdiğiniz Günlerin Toplamı : 32"));
    }

    void check_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<int>("sskGunu");
        QTest::addColumn<int>("beklenen");
        QTest::addColumn<bool>("uygun");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk, Y = UcretTipi::Yok;
        // A monthly wage must match the expected count exactly. Daily and no wage type may fall
        // short of it but not exceed it, and 0 of 0 is accepted.
        QTest::newRow("monthly equal") << A << 16 << 16 << true;
        QTest::newRow("monthly fewer") << A << 15 << 16 << false;
        QTest::newRow("monthly more") << A << 31 << 30 << false;
        QTest::newRow("daily fewer") << G << 20 << 30 << true;
        QTest::newRow("daily more") << G << 31 << 30 << false;
        QTest::newRow("none fewer") << Y << 20 << 30 << true;
        QTest::newRow("none more") << Y << 31 << 30 << false;
        QTest::newRow("none of none") << Y << 0 << 0 << true;
    }
    void check()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(int, sskGunu);
        QFETCH(int, beklenen);
        QFETCH(bool, uygun);
        QCOMPARE(sskGunuUygun(tip, std::uint8_t(sskGunu), std::uint8_t(beklenen)), uygun);
    }

    void checkMessage()
    {
        QCOMPARE(sskUygunMesaji(15, 16), QStringLiteral("SSK prim ödeme gün sayısını lütfen kontrol ediniz.\r\n"
                                                        "Personel bu ay 15 gün çalışmış olarak görülüyor.\r\n"
                                                        "16 gün girilmesi gerekli."));
    }

    void dailyWage()
    {
        // A monthly wage is divided by 30, so 3000 gives 100. A daily wage comes back as it is.
        // With no wage type the third argument comes back.
        QCOMPARE(gunlukUcret(UcretTipi::Aylik, 3000, 7), 100.0);
        QCOMPARE(gunlukUcret(UcretTipi::Gunluk, 120, 7), 120.0);
        QCOMPARE(gunlukUcret(UcretTipi::Yok, 3000, 7), 7.0);
    }

    // Amounts as their boxes keep them, in kuruş.
    void dayAmounts_data()
    {
        QTest::addColumn<UcretTipi>("tip");
        QTest::addColumn<double>("ucret");
        QTest::addColumn<Gunler>("gunler");
        QTest::addColumn<Gunler>("tutarlar");
        const auto A = UcretTipi::Aylik, G = UcretTipi::Gunluk;
        // 200 over 10 days is 66,666… kuruş-wise, so each share floors to 66,66 and 2 kuruş
        // remain. In the rows that use it, the last kind with days is expected one kuruş lower.
        const double third = 200.0 / 30 * 10;
        QTest::newRow("monthly 1000 in 30 working days") << A << 1000.0 << Gunler{30, 0, 0, 0, 0}
                                                         << Gunler{1000, 0, 0, 0, 0};
        QTest::newRow("rounded one kuruş above: last with days loses it")
            << A << 200.0 << Gunler{10, 10, 10, 0, 0} << Gunler{third, third, third - 0.01, 0, 0};
        QTest::newRow("leave first") << A << 200.0 << Gunler{10, 0, 0, 10, 10} << Gunler{third, 0, 0, third, third - 0.01};
        // The daily wage gives 10 × 200/30 for each kind with no kuruş taken back. 100 a day over
        // 31 days pays 3100, beyond a monthly 30.
        QTest::newRow("daily wage never trimmed")
            << G << 200.0 / 30 << Gunler{10, 10, 10, 0, 0} << Gunler{third, third, third, 0, 0};
        QTest::newRow("daily wage over 31 days") << G << 100.0 << Gunler{31, 0, 0, 0, 0} << Gunler{3100, 0, 0, 0, 0};
        // 3000 a month is 100 a day, so 15 days give 1500 and 2 days give 200. With no days every
        // amount is 0.
        QTest::newRow("fewer days") << A << 3000.0 << Gunler{15, 2, 0, 0, 0} << Gunler{1500, 200, 0, 0, 0};
        QTest::newRow("no days") << A << 3000.0 << Gunler{0, 0, 0, 0, 0} << Gunler{0, 0, 0, 0, 0};
        // 700,014 + 266,672 + 33,334: the kuruş left goes to the largest
        // remainder, the earlier of two equal ones.
        QTest::newRow("1.000,02 over 21 + 8 + 1")
            << A << 1000.02 << Gunler{21, 8, 1, 0, 0} << Gunler{700.02, 266.67, 33.33, 0, 0};
        // 642,303 against 578,073: the last kind does not take the rest.
        QTest::newRow("1.926,91 over 10 + 7 + 4 + 9")
            << A << 1926.91 << Gunler{10, 7, 4, 9, 0} << Gunler{642.31, 449.61, 256.92, 578.07, 0};
        // In kuruş, the shares are 136.741,5, 10.129,0 and 5.064,5. Flooring leaves one kuruş,
        // which goes to the 27-day share.
        QTest::newRow("1.519,35 over 27 + 2 + 1")
            << A << 1519.35 << Gunler{27, 2, 1, 0, 0} << Gunler{1367.42, 101.29, 50.64, 0, 0};
        // 816,683 + 33,334 + 150,003: the rest to the 33,334, not to the
        // leave 0,7 kuruş off.
        QTest::newRow("halves of days, the rest to the largest remainder")
            << A << 1000.02 << Gunler{24.5, 1, 0, 0, 4.5} << Gunler{816.68, 33.34, 0, 0, 150.00};
        // 29 days pay 1.000,02 x 29 / 30 = 966,686: 966,69.
        QTest::newRow("29 days") << A << 1000.02 << Gunler{20, 8, 1, 0, 0} << Gunler{666.68, 266.67, 33.34, 0, 0};
        // 33,3337 three times, 133,3347 and 766,6743: the one kuruş left to
        // the 4 days' largest remainder.
        QTest::newRow("five kinds, the rest within a kuruş")
            << A << 1000.01 << Gunler{1, 1, 1, 4, 23} << Gunler{33.33, 33.33, 33.33, 133.34, 766.68};
        // Three equal remainders (33,335): two kuruş left, to the first two.
        QTest::newRow("five kinds, equal remainders in order")
            << A << 1000.05 << Gunler{1, 1, 1, 4, 23} << Gunler{33.34, 33.34, 33.33, 133.34, 766.70};
        // 0,067 + 0,733 + 0,600 + 0,533 + 0,067 of a kuruş: rounding each
        // would leave the last -0,01.
        QTest::newRow("0,02 over 1 + 11 + 9 + 8 + 1, none below 0")
            << A << 0.02 << Gunler{1, 11, 9, 8, 1} << Gunler{0, 0.01, 0.01, 0, 0};
        // Days beyond 30 (the SGK count refuses them first) share the wage.
        QTest::newRow("31 days share the wage")
            << A << 1000.0 << Gunler{25, 6, 0, 0, 0} << Gunler{806.45, 193.55, 0, 0, 0};
    }
    void dayAmounts()
    {
        QFETCH(UcretTipi, tip);
        QFETCH(double, ucret);
        QFETCH(Gunler, gunler);
        QFETCH(Gunler, tutarlar);
        // The daily wage argument uses 0 as its third value, which the monthly and daily types
        // ignore according to dailyWage. Both sides go through core::kurus before comparing. A
        // failure prints the index and the amount to ten decimal places.
        const Gunler got = gunTutarlari(gunler, gunlukUcret(tip, ucret, 0), tip, ucret);
        for (size_t j = 0; j < 5; ++j)
            QVERIFY2(core::kurus(got[j]) == core::kurus(tutarlar[j]),
                     qPrintable(QString::number(j) + ": " + QString::number(got[j], 'f', 10)));
    }

    // 30.000 monthly wages in a row, and every wage below 1,50 a hundred
    // times, each with random day counts of up to 30 days (half days too)
    // over the five kinds of day: the month pays wage x days / 30 rounded
    // once, and 30 days pay the wage itself; every amount is whole kuruş, not
    // below 0, and less than a kuruş from its own days x the daily wage.
    void dayAmountsShareTheMonth()
    {
        // A fixed seed makes the random day counts the same on every run, so any failure can be
        // reproduced.
        std::mt19937_64 rng(20160731);
        // Counts the amounts that differ from their own half-up share, that is, the ones that took
        // a leftover kuruş.
        int yakin = 0;
        auto bak = [&](std::int64_t ucret) {
            // `hedef` tenths of a day in whole or half days over up to five kinds.
            std::array<std::int64_t, 5> onda{};
            // Day counts are kept in tenths, so 300 means 30 days. One call in three picks 1 to 30
            // whole days, and the rest pick a full 30.
            const std::int64_t hedef = rng() % 3 == 0 ? 10 * std::int64_t(1 + rng() % 30) : 300;
            // One call in four splits into half days (5 tenths), and the rest split into whole
            // days.
            const std::int64_t birim = rng() % 4 == 0 ? 5 : 10;
            const int tane = 1 + int(rng() % 5);
            // kalan counts the units still to place. Each of the tane draws takes a random part of
            // it and the last draw takes all that is left, so the units always add up to hedef.
            // Two draws may land on the same kind and add together.
            std::int64_t kalan = hedef / birim;
            for (int n = 0; n < tane; ++n) {
                const std::int64_t o = n + 1 == tane ? kalan : std::int64_t(rng() % std::uint64_t(kalan + 1));
                onda[rng() % 5] += o * birim;
                kalan -= o;
            }
            Gunler gunler{};
            std::int64_t toplamOnda = 0;
            for (size_t j = 0; j < 5; ++j) {
                gunler[j] = double(onda[j]) / 10;
                toplamOnda += onda[j];
            }
            // The loop variable is the wage in kuruş, and the function takes lira.
            const double tl = double(ucret) / 100;
            const Gunler got = gunTutarlari(gunler, gunlukUcret(UcretTipi::Aylik, tl, 0), UcretTipi::Aylik, tl);
            std::int64_t toplam = 0;
            QString what = QString::number(tl, 'f', 2) + " over";
            for (size_t j = 0; j < 5; ++j)
                what += u' ' + QString::number(gunler[j]);
            for (size_t j = 0; j < 5; ++j) {
                // If k / 100 is not exactly the returned double, the amount was not a whole kuruş.
                const std::int64_t k = std::llround(got[j] * 100);
                const QString amount = what + ": " + QString::number(got[j], 'f', 2);
                // Besides the whole-kuruş and non-negative checks, each share must be within one
                // kuruş of exact. For a wage of 100000 kuruş and 100 tenths, 300k must fall within
                // 300 of 10.000.000, so k may only be 33333 or 33334.
                if (double(k) / 100 != got[j] || k < 0)
                    return amount;
                toplam += k;
                // Its exact share is wage x tenths / 300 kuruş.
                if (std::abs(300 * k - ucret * onda[j]) >= 300)
                    return amount;
                // Its own share in kuruş, half up: (2 x wage x tenths + 300) / 600.
                yakin += onda[j] > 0 && k != (2 * ucret * onda[j] + 300) / 600;
            }
            // The sum must be the month's share rounded once, half up. A full 30 days must pay the
            // wage itself. For a wage of 100001 over 300 tenths: (2 × 100001 × 300 + 300) / 600 =
            // 100001 with integer division.
            if (toplam != (2 * ucret * toplamOnda + 300) / 600 || (toplamOnda == 300 && toplam != ucret))
                return what + ": " + QString::number(toplam) + " kuruş in all";
            return QString();
        };
        // Each monthly wage from 1.000,00 to 1.299,99 once, then each wage from 0,00 to 1,49 a
        // hundred times.
        for (std::int64_t ucret = 100000; ucret < 130000; ++ucret) {
            const QString fault = bak(ucret);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        for (std::int64_t ucret = 0; ucret < 150; ++ucret)
            for (int n = 0; n < 100; ++n) {
                const QString fault = bak(ucret);
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            }
        QVERIFY(yakin > 0); // the rest did have to be taken somewhere
    }

    void hourAmounts_data()
    {
        // hucre picks the kind of hour by the row names: 15 for missing hours, 17 for general
        // overtime and 19 for overtime. The cases trace as follows. 80 / 8 hours is 10 an hour, so
        // 10 hours make 100. A general rate of 1.5 gives 150 and an overtime rate of 2 gives 200.
        // A rate of 0 or below counts as 1 and sets oranSifir. With 0 daily hours the status is
        // CalismaSaatiYok and the amount is 0.
        QTest::addColumn<int>("hucre");
        QTest::addColumn<int>("calismaSaati");
        QTest::addColumn<float>("genel");
        QTest::addColumn<float>("fazla");
        QTest::addColumn<bool>("saatYok");
        QTest::addColumn<bool>("oranSifir");
        QTest::addColumn<double>("tutar");
        // 10 hours at a daily wage of 80.
        QTest::newRow("missing hours take no rate") << 15 << 8 << 0.0f << 0.0f << false << false << 100.0;
        QTest::newRow("general overtime") << 17 << 8 << 1.5f << 2.0f << false << false << 150.0;
        QTest::newRow("overtime") << 19 << 8 << 1.5f << 2.0f << false << false << 200.0;
        QTest::newRow("general rate 0 counts as 1") << 17 << 8 << 0.0f << 2.0f << false << true << 100.0;
        QTest::newRow("overtime rate below 0 counts as 1") << 19 << 8 << 1.5f << -1.0f << false << true << 100.0;
        QTest::newRow("no daily hours") << 17 << 0 << 1.5f << 2.0f << true << false << 0.0;
        QTest::newRow("no daily hours, missing hours") << 15 << 0 << 1.5f << 2.0f << true << false << 0.0;
    }
    void hourAmounts()
    {
        QFETCH(int, hucre);
        QFETCH(int, calismaSaati);
        QFETCH(float, genel);
        QFETCH(float, fazla);
        QFETCH(bool, saatYok);
        QFETCH(bool, oranSifir);
        QFETCH(double, tutar);
        CalcState st;
        st.KanunGunlukCalismaSaati = std::uint8_t(calismaSaati);
        st.KanunGenelMesaiOrani = core::Oran::of(genel);
        st.KanunFazlaMesaiOrani = core::Oran::of(fazla);
        const SaatTutari t = saatTutari(hucre, 10, 80, st);
        QCOMPARE(t.durum == SaatTutari::CalismaSaatiYok, saatYok);
        QCOMPARE(t.oranSifir, oranSifir);
        QCOMPARE(t.tutar, tutar);
        // Without daily hours there is no hourly figure to check. Otherwise the hourly rate is the
        // amount over the 10 hours.
        if (!saatYok)
            QCOMPARE(t.saatlik, tutar / 10);
    }

    void deductionsTotal()
    {
        // 10 + 20.5 + 0.25 = 30.75. An all-zero list sums to 0.
        QCOMPARE(kesintiToplami(Tutarlar{10, 20.5, 0, 0, 0, 0.25}), 30.75);
        QCOMPARE(kesintiToplami(Tutarlar{}), 0.0);
    }

    void besRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("satir"); // -1: none
        QTest::addColumn<int>("oran");
        // satir is the first row whose text holds BES in any case, including inside words such as
        // Beslenme, together with a percent. Rows holding BES without a percent are passed over.
        // %0 or an unreadable number after the percent stops the search at that row with rate 0.
        // Half rates round to even: 2,5 gives 2 and 3,5 gives 4.
        QTest::newRow("BES %3") << "BES %3" << 0 << 3;
        QTest::newRow("no percent passed over") << "BES Kesintisi|BES %2" << 1 << 2;
        QTest::newRow("%0 ends the walk") << "BES %0|BES %2" << 0 << 0;
        QTest::newRow("2,5 to even") << "BES %2,5" << 0 << 2;
        QTest::newRow("3,5 to even") << "BES %3,5" << 0 << 4;
        QTest::newRow("word anywhere") << "Sendika|Beslenme %5" << 1 << 5;
        QTest::newRow("between two percents") << "BES % 4 %kesinti" << 0 << 4;
        QTest::newRow("no number after the percent") << "BES %abc|BES %2" << 0 << 0;
        QTest::newRow("number and text") << "BES %3 puan" << 0 << 0;
        QTest::newRow("empty rows skipped") << "|  |bes %1" << 2 << 1;
        QTest::newRow("upper case with dotted I") << "BİREYSEL BES %6" << 0 << 6;
        QTest::newRow("none") << "Sendika|Avans %5" << -1 << 0;
    }
    void besRow()
    {
        QFETCH(QString, list);
        QFETCH(int, satir);
        QFETCH(int, oran);
        const auto bes = besSatiri(aciklamalar(list));
        QCOMPARE(bes.has_value(), satir >= 0);
        if (!bes)
            return;
        QCOMPARE(bes->satir, satir);
        QCOMPARE(int(bes->oran), oran);
    }

    void unionDues_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("indirim");
        QTest::newRow("setting 1") << "1" << "Avans|Sendika Aidatı|Sendika 2" << 20.0;
        QTest::newRow("setting other") << "0" << "Avans|Sendika Aidatı" << 0.0;
        QTest::newRow("setting empty") << "" << "Sendika Aidatı" << 0.0;
        QTest::newRow("setting with blank") << " 1" << "Sendika Aidatı" << 0.0;
        QTest::newRow("dotted capital") << "1" << "SENDİKA AİDATI" << 10.0;
        QTest::newRow("undotted capital not recognised") << "1" << "SENDIKA AİDATI" << 0.0;
    }
    void unionDues()
    {
        QFETCH(QString, ayar);
        QFETCH(QString, list);
        QFETCH(double, indirim);
        QCOMPARE(sendikaIndirimi(ayar, aciklamalar(list), Tutarlar{10, 20, 30, 40, 50, 60}), indirim);
    }

    // Meal allowance and other extra incomes into the bases: day amounts of
    // 1000, the minimum wage 1500 (3,00 exempt a day), 20 working days.
    void extraIncomes_data()
    {
        // The flags are two characters, the first for SGK and the last for tax. The day amounts
        // sum to 1000. A minimum wage of 1500 exempts 3,00 a day, and 3750 exempts 7,50, over 20
        // days, giving 60 and 150. The exemption comes off the SGK base even when the meal is not
        // SGK-subject: 1000 − 60 = 940. Only the first meal with an amount counts. Negative
        // incomes and a zero minimum wage add nothing.
        QTest::addColumn<QString>("aciklama1");
        QTest::addColumn<double>("tutar1");
        QTest::addColumn<QString>("bayrak1"); // SGK and tax flags
        QTest::addColumn<QString>("aciklama2");
        QTest::addColumn<double>("tutar2");
        QTest::addColumn<QString>("bayrak2");
        QTest::addColumn<double>("asgari");
        QTest::addColumn<double>("brut");
        QTest::addColumn<double>("sigorta");
        QTest::addColumn<double>("vergi");
        QTest::addColumn<double>("istisna");
        QTest::newRow("meal subject to both") << "Yemek" << 100.0 << "11" << "" << 0.0 << "" << 1500.0 << 1100.0
                                              << 1040.0 << 1100.0 << 60.0;
        QTest::newRow("meal not SGK-subject still exempts") << "Yemek Yardımı" << 100.0 << "00" << "" << 0.0 << ""
                                                            << 1500.0 << 1100.0 << 940.0 << 1000.0 << 60.0;
        QTest::newRow("exemption above the meal") << "yemek" << 100.0 << "10" << "" << 0.0 << "" << 3750.0
                                                  << 1100.0 << 950.0 << 1000.0 << 150.0;
        QTest::newRow("second meal counts nowhere") << "Yemek" << 100.0 << "11" << "Yemek 2" << 70.0 << "11"
                                                    << 1500.0 << 1100.0 << 1040.0 << 1100.0 << 60.0;
        QTest::newRow("meal of 0 lets a later meal count") << "Yemek" << 0.0 << "11" << "YEMEK" << 50.0 << "01"
                                                           << 1500.0 << 1050.0 << 940.0 << 1050.0 << 60.0;
        QTest::newRow("no meal, no exemption") << "Prim" << 300.0 << "10" << "Yol" << 200.0 << "01" << 1500.0
                                               << 1500.0 << 1300.0 << 1200.0 << 0.0;
        QTest::newRow("negative income ignored") << "Prim" << -50.0 << "11" << "" << 0.0 << "" << 1500.0 << 1000.0
                                                 << 1000.0 << 1000.0 << 0.0;
        QTest::newRow("no law parameters") << "Yemek" << 100.0 << "11" << "" << 0.0 << "" << 0.0 << 1100.0
                                           << 1100.0 << 1100.0 << 0.0;
    }
    void extraIncomes()
    {
        QFETCH(QString, aciklama1);
        QFETCH(double, tutar1);
        QFETCH(QString, bayrak1);
        QFETCH(QString, aciklama2);
        QFETCH(double, tutar2);
        QFETCH(QString, bayrak2);
        QFETCH(double, asgari);
        QFETCH(double, brut);
        QFETCH(double, sigorta);
        QFETCH(double, vergi);
        QFETCH(double, istisna);
        CalcState st;
        st.KanunAsgariUcret = asgari;
        BrutGirdisi g;
        g.gunTutarlari = {800, 200, 0, 0, 0};
        g.calismaGunu = 20;
        // startsWith and endsWith read the SGK and tax flags from the two-character string.
        g.ekGelirler[1] = {aciklama1, tutar1, bayrak1.startsWith('1'), bayrak1.endsWith('1')};
        g.ekGelirler[3] = {aciklama2, tutar2, bayrak2.startsWith('1'), bayrak2.endsWith('1')};
        bruttenNeteHazirla(st, g);
        QCOMPARE(st.sonuc.MthBrut, brut);
        QCOMPARE(st.sonuc.MthSigorta, sigorta);
        QCOMPARE(st.sonuc.MthVergi, vergi);
        // The stamp-duty base equals the gross in every row.
        QCOMPARE(st.sonuc.MthDamgaVergisi, brut);
        // The unemployment bases are the SGK base before any ceiling.
        QCOMPARE(st.sonuc.MthIssizlik, sigorta);
        QCOMPARE(st.sonuc.MthIssizlikIsci, sigorta);
        QCOMPARE(st.YemekIstisnasi, istisna);
    }

    void grossBesAndUnion()
    {
        // Gross: day amounts of 10000, plus 300 + 200 overtime and 100 bonus, less 600 missing
        // hours, is 10000, and the 400 Prim brings it to 10400. BES at 3% of that 10000 is 300, so
        // the deductions total 50 + 300 + 80 = 430. The 80 union dues lower the tax base to 10320.
        // The tax allowance of 55 comes back as 0, and 29.5 SGK days come back as 30.
        CalcState st;
        st.SendikaVergiIndirimi = QStringLiteral("1");
        st.sonuc.MthVergiIndirimi = 55;
        st.KanunSskTavan = 5000; // the engine caps, not the preparation
        BrutGirdisi g;
        g.gunTutarlari = {6000, 2000, 1000, 500, 500};
        g.genelMesaiTutari = 300;
        g.fazlaMesaiTutari = 200;
        g.ikramiye = 100;
        g.eksikSaatTutari = 600;
        g.ekGelirler[0] = {QStringLiteral("Prim"), 400, true, true};
        g.giderAciklamalari = aciklamalar(QStringLiteral("Avans|BES %3|Sendika Aidatı"));
        g.giderTutarlari = {50, 999, 80, 0, 0, 0};
        g.sskGunu = 29.5;
        g.oncekiKumVergiMatrahi = 12345.5;
        const BrutHazirlik h = bruttenNeteHazirla(st, g);
        // BES on the gross of days, overtime and bonus less missing hours.
        QCOMPARE(h.besSatiri, 1);
        QCOMPARE(h.giderTutarlari[1], 300.0);
        QCOMPARE(st.EkGiderToplam, 430.0);
        QCOMPARE(st.sonuc.MthBrut, 10400.0);
        QCOMPARE(st.sonuc.MthSigorta, 10400.0);
        QCOMPARE(st.sonuc.MthVergi, 10320.0);
        QCOMPARE(st.sonuc.MthVergiIndirimi, 0.0);
        QCOMPARE(st.sonuc.MthIssizlik, 10400.0);
        QCOMPARE(int(st.SskGunu), 30);
        QCOMPARE(st.OncekiKumVergiMatrahi, 12345.5);

        // Without the setting the dues lower the net only.
        st.SendikaVergiIndirimi = QStringLiteral("0");
        // The same input is prepared again on the same state, with only the setting changed.
        bruttenNeteHazirla(st, g);
        QCOMPARE(st.sonuc.MthVergi, 10400.0);
        QCOMPARE(st.EkGiderToplam, 430.0);

        // A BES %0 row writes nothing; the typed amount stays.
        g.giderAciklamalari = aciklamalar(QStringLiteral("Avans|BES %0|BES %2"));
        const BrutHazirlik h0 = bruttenNeteHazirla(st, g);
        // besSatiri alone would stop at the %0 row with rate 0. The preparation reports -1, keeps
        // the typed 999, and the total becomes 50 + 999 + 80.
        QCOMPARE(h0.besSatiri, -1);
        QCOMPARE(h0.giderTutarlari[1], 999.0);
        QCOMPARE(st.EkGiderToplam, 1129.0);
    }

    void labels_data()
    {
        // Zero prints as blank. Thousands are grouped with "." and decimals with ",". Values below
        // 1 drop the leading 0, as in ",50". 1647.005 is expected as 1.647,01.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("baz");
        QTest::addColumn<QString>("net");
        QTest::newRow("zero") << 0.0 << "[  ]" << "NET : ";
        QTest::newRow("grouped") << 1234567.5 << "[ 1.234.567,50 ]" << "NET : 1.234.567,50";
        QTest::newRow("below one") << 0.5 << "[ ,50 ]" << "NET : ,50";
        QTest::newRow("rounded") << 1647.005 << "[ 1.647,01 ]" << "NET : 1.647,01";
        QTest::newRow("negative") << -12.5 << "[ -12,50 ]" << "NET : -12,50";
    }
    void labels()
    {
        QFETCH(double, value);
        QFETCH(QString, baz);
        QFETCH(QString, net);
        QCOMPARE(bazEtiketi(value), baz);
        QCOMPARE(netEtiketi(value), net);
    }

    void ceiling_data()
    {
        QTest::addColumn<double>("brut");
        QTest::addColumn<double>("tavan");
        QTest::addColumn<QString>("fark"); // empty: no message
        // A message appears only when the gross passes the ceiling. The difference prints with two
        // integer digits, as "00,01". With a ceiling of 0, any positive gross gives a message and
        // a zero gross does not.
        QTest::newRow("at the ceiling") << 6000.0 << 6000.0 << "";
        QTest::newRow("below") << 5999.99 << 6000.0 << "";
        QTest::newRow("one kuruş above") << 6000.01 << 6000.0 << "00,01";
        QTest::newRow("no parameters") << 0.01 << 0.0 << "00,01";
        QTest::newRow("zero gross without parameters") << 0.0 << 0.0 << "";
    }
    void ceiling()
    {
        QFETCH(double, brut);
        QFETCH(double, tavan);
        QFETCH(QString, fark);
        const auto mesaj = tavanMesaji(brut, tavan);
        QCOMPARE(mesaj.has_value(), !fark.isEmpty());
        if (mesaj)
            QVERIFY(mesaj->contains("\r\nDevretmesi gereken fark = " + fark + "\r\n"));
    }

    void ceilingMessage()
    {
        // 600,50 against a ceiling of 500 leaves 100,50 to carry. The whole text, CRLF line breaks
        // included, must match.
        QCOMPARE(tavanMesaji(600.5, 500).value_or(QString()),
                 QStringLiteral("SGK TAVAN ÜCRETİ hesaplama sonucu aşılmış durumda.\r\n"
                                "\r\n"
                                "01.10.2008 tarihli 5510 sayılı Kanuna göre üst sınırın aşılması nedeniyle prime "
                                "tabi tutulamayan kısmı,ödemenin yapıldığı ayı takip eden aydan başlanarak iki ayı "
                                "geçmemek üzere üst sınırın altında kalan sonraki ayların prime esas kazançlarına "
                                "ilâve edilir. \r\n"
                                "\r\n"
                                "SGK TAVAN = 500,00\r\n"
                                "PRİME ESAS KAZANÇ = 600,50\r\n"
                                "Devretmesi gereken fark = 100,50\r\n"
                                "\r\n"
                                "Girdiğiniz gelir ve ikramiyeleri kontrol ederek düzeltmeniz gerekmektedir."));
    }
};

PERSONEL_TEST(TestTimesheetCalc);
#include "tst_timesheet_calc.moc"
