/*
 * Replays a recorded table of engine results. Each data line of the file named by
 * PERSONEL_MONTH_SWEEP holds a kind, an index into sweep::months() and one hex-encoded double for
 * each entry of sweep::outputNames(). The test runs once per kind and recomputes sweep::outputs
 * only for rows of that kind, requiring identical bits. Every row of either kind must still name
 * an existing month whose kind matches, and it marks that month as seen.
 */
#include "month_sweep.h"
#include "testregistry.h"

#include <QFile>
#include <QTest>
#include <cstring>

namespace {

// Uses memcmp rather than ==, so 0.0 and -0.0 count as different and two NaNs with the same bits
// count as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// The engine gives, bit for bit, what it gave when month_sweep.txt was
// recorded, for every random month of month_sweep.h.
class TestMonthSweep : public QObject {
    Q_OBJECT
private slots:
    void sameBitsAsRecorded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("gross to net") << "B";
        QTest::newRow("net to gross") << "N";
    }
    void sameBitsAsRecorded()
    {
        QFETCH(QString, kind);
        QFile file(QStringLiteral(PERSONEL_MONTH_SWEEP));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        const QStringList names = sweep::outputNames();
        const std::vector<sweep::Month> months = sweep::months();
        std::vector<bool> seen(months.size());
        int compared = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            // Kind and index come first, then one cell per output name, so a row with a missing or
            // extra cell fails here instead of shifting the comparison.
            QCOMPARE(cells.size(), names.size() + 2);
            bool ok = false;
            const int index = cells[1].toInt(&ok);
            QVERIFY(ok && index >= 0 && std::size_t(index) < months.size());
            const sweep::Month &m = months[std::size_t(index)];
            QCOMPARE(cells[0], QString::fromLatin1(sweep::kindName(m.kind)));
            // Marked before the kind filter, so rows of the other kind still count toward the
            // coverage check at the end.
            seen[std::size_t(index)] = true;
            if (cells[0] != kind)
                continue;
            const std::vector<double> got = sweep::outputs(m);
            for (int i = 0; i < names.size(); ++i) {
                double want = 0;
                QVERIFY(sweep::fromHex(cells[i + 2].toStdString(), &want));
                if (!sameBits(got[std::size_t(i)], want))
                    QFAIL(qPrintable(QStringLiteral("month %1, %2: %3, recorded %4")
                                         .arg(index)
                                         .arg(names[i], QString::fromStdString(sweep::hex(got[std::size_t(i)])),
                                              cells[i + 2])));
            }
            ++compared;
        }
        // Every month of sweep::months() must have at least one row in the file.
        QVERIFY(std::find(seen.begin(), seen.end(), false) == seen.end());
        // Without this, a file with no row of the fetched kind would pass vacuously.
        QVERIFY(compared > 0);
    }
};

PERSONEL_TEST(TestMonthSweep);
#include "tst_month_sweep.moc"
