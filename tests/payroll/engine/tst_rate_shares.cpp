#include "fixtures.h"
#include "testregistry.h"

#include "core/base/rate.h"
#include "payroll/engine/engine.h"

#include <QTest>
#include <cmath>

using payroll::CalcState;

namespace {

// Rates from the 2016 law tables and two-decimal firm and card rates, each
// in hundredths of its unit: of a percent (per 100) or of a per mille (per
// 1000).
struct Rate {
    const char *name;
    std::int64_t hundredths;
    int per;
};
constexpr Rate kRates[] = {
    {"stamp 6,6 per mille", 660, 1000}, {"stamp 7,59 per mille", 759, 1000}, {"SGK 14 %", 1400, 100},
    {"unemployment 1 %", 100, 100},     {"unemployment 2 %", 200, 100},      {"firm 20,55 %", 2055, 100},
    {"firm 7,75 %", 775, 100},          {"firm 0,85 %", 85, 100},            {"card 15,35 %", 1535, 100},
};

// The decimal rule worked out here on its own: base (kuruş) x rate, as the
// exact fraction of 100 x per, to the nearest kuruş, halves up (all bases
// here are positive).
std::int64_t rule(std::int64_t baseKurus, const Rate &r)
{
    const std::int64_t denominator = 100 * std::int64_t(r.per);
    return (2 * baseKurus * r.hundredths + denominator) / (2 * denominator);
}

// Where base x rate leaves exactly half a kuruş, or one unit of the
// fraction either side of it.
std::int64_t remainderOf(std::int64_t baseKurus, const Rate &r) { return baseKurus * r.hundredths % (100 * r.per); }

// The share the engine stores for a base: the premium, the unemployment
// shares and the stamp tax of a gross-to-net month whose bases are all
// `gross`, each at `rate`.
struct Stored {
    double sgk, employee, employer, stamp;
};
Stored stored(const Rate &r, double gross)
{
    CalcState st = fixtures::law2016();
    st.KanunSskTavan = 1e9;
    const core::Oran rate = core::Oran::yuzdeBirle(r.hundredths);
    st.PerSskKesOrani = rate;
    st.KanunIsciIssizlikOrani = rate;
    st.KanunIsverenIssizlikOrani = rate;
    st.KanunDamgaVergisiOrani = rate;
    fixtures::setGross(st, gross);
    payroll::CalcNetUcret(st);
    return {st.sonuc.PuaSigorta, st.sonuc.PuaIssizlikIsci, st.sonuc.PuaIssizlikIsveren, st.sonuc.PuaDamgaVergisi};
}

std::int64_t k(double amount) { return std::llround(amount * 100); }

} // namespace

// Shares checked against base x rate in integers, rounded half away from
// zero: on exact half kuruş, where a float rate (6,6 as 6,5999999...,
// 7,59 as 7,5900001...) would round the other way, and one step either side.
class TestRateShares : public QObject {
    Q_OBJECT
private slots:
    void onAndNearHalfKurus_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("base");
        // Stamp taxes a float rate put on the wrong side of the half first.
        QTest::newRow("1.075,00 at 6,6 per mille: 7,095") << 0 << qint64(107500);
        QTest::newRow("1.025,00 at 6,6 per mille: 6,765") << 0 << qint64(102500);
        QTest::newRow("24.218,05 at 7,59 per mille: 183,8149995") << 1 << qint64(2421805);
        for (int i = 0; i < int(std::size(kRates)); ++i) {
            const Rate &r = kRates[i];
            const std::int64_t half = 50 * r.per;
            int found = 0;
            // Bases from 1.000,00 up whose product ends on a half kuruş or
            // one unit either side of it, and their neighbours.
            for (std::int64_t b = 100000; found < 12 && b < 100000 + 2000000; ++b) {
                const std::int64_t rest = remainderOf(b, r);
                if (rest != half && rest != half - 1 && rest != half + 1)
                    continue;
                ++found;
                for (std::int64_t n : {b - 1, b, b + 1})
                    QTest::addRow("%s, %lld kuruş", r.name, static_cast<long long>(n)) << i << qint64(n);
            }
        }
    }
    void onAndNearHalfKurus()
    {
        QFETCH(int, rate);
        QFETCH(qint64, base);
        const Rate &r = kRates[rate];
        const Stored s = stored(r, double(base) / 100);
        const std::int64_t want = rule(base, r);
        if (r.per == 1000) {
            QCOMPARE(k(s.stamp), want);
        } else {
            QCOMPARE(k(s.sgk), want);
            QCOMPARE(k(s.employee), want);
            QCOMPARE(k(s.employer), want);
        }
    }

    // Exact halves of a kuruş and a product just below one, stored whole.
    void stampTaxesNearAHalf()
    {
        QCOMPARE(k(stored(kRates[0], 1075).stamp), 710);
        QCOMPARE(k(stored(kRates[0], 1025).stamp), 677);
        QCOMPARE(k(stored(kRates[1], 24218.05).stamp), 18381);
    }

    // Over consecutive kuruş of gross, each rate's share is the decimal rule
    // at every one of them.
    void consecutiveKurus_data()
    {
        QTest::addColumn<int>("rate");
        for (int i = 0; i < int(std::size(kRates)); ++i)
            QTest::newRow(kRates[i].name) << i;
    }
    void consecutiveKurus()
    {
        QFETCH(int, rate);
        const Rate &r = kRates[rate];
        CalcState st = fixtures::law2016();
        st.KanunSskTavan = 1e9;
        const core::Oran oran = core::Oran::yuzdeBirle(r.hundredths);
        st.PerSskKesOrani = oran;
        st.KanunIsciIssizlikOrani = oran;
        st.KanunIsverenIssizlikOrani = oran;
        st.KanunDamgaVergisiOrani = oran;
        int checked = 0;
        for (std::int64_t from : {std::int64_t(1), std::int64_t(2400000)}) {
            for (std::int64_t b = from; b < from + 100000; ++b) {
                const double gross = double(b) / 100;
                const std::int64_t want = rule(b, r);
                const std::int64_t got = r.per == 1000 ? payroll::stampTax(st, payroll::kurus(gross))
                                                       : payroll::sgkEmployeePremium(st, payroll::kurus(gross));
                if (got != want)
                    QFAIL(qPrintable(QStringLiteral("%1 kuruş: %2, the rule %3").arg(b).arg(got).arg(want)));
                if (r.per == 100 && payroll::unemploymentEmployeeShare(st, payroll::kurus(gross)) != want)
                    QFAIL(qPrintable(QStringLiteral("unemployment at %1 kuruş").arg(b)));
                ++checked;
            }
        }
        QCOMPARE(checked, 200000);
    }

    // A rate found in the file as a single-precision float is read back
    // with two decimals.
    void singleReadAsItsBox_data()
    {
        QTest::addColumn<float>("single");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("7,59") << 7.59f << qint64(759);
        QTest::newRow("6,6") << 6.6f << qint64(660);
        QTest::newRow("20,55") << 20.55f << qint64(2055);
        QTest::newRow("0,85") << 0.85f << qint64(85);
        QTest::newRow("15,35") << 15.35f << qint64(1535);
        QTest::newRow("negative") << -1.25f << qint64(-125);
    }
    void singleReadAsItsBox()
    {
        QFETCH(float, single);
        QFETCH(qint64, hundredths);
        QCOMPARE(core::Oran::of(double(single)).yuzdeBir(), hundredths);
        QCOMPARE(core::Oran::of(std::nan("")).yuzdeBir(), qint64(0));
    }
};

PERSONEL_TEST(TestRateShares);
#include "tst_rate_shares.moc"
