/*
 * Table tests of core's number conversions: Format with patterns written with a comma decimal and
 * dot grouping, Val, CStr and the regional reader. Then sweeps check roundCents, kurus and the
 * grid's roundedValue bit for bit against the value that writing and reading back as text gives.
 */
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "platform/grid/decimal.h"

#include <QTest>
#include <cmath>
#include <cstring>

class TestNumberForms : public QObject {
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Halves round away from zero; a "###" integer part writes nothing for zero, while "##0"
        // writes 0 (compare the two zero rows).
        QTest::newRow("half away at 2nd decimal") << 0.125 << "###.00" << ",13";
        QTest::newRow("100.125") << 100.125 << "###.00" << "100,13";
        // 1.005 is stored just below 1.005 in binary, yet is expected to round up, as its 15
        // significant digits read 1.005.
        QTest::newRow("15 digits decide: 1.005") << 1.005 << "0.00" << "1,01";
        QTest::newRow("AGI 123.525") << 123.525 << "00.00" << "123,53";
        QTest::newRow("leading zeros") << 2.602 << "00.00" << "02,60";
        QTest::newRow("zero with ###.00") << 0.0 << "###.00" << ",00";
        QTest::newRow("zero with ##0.00") << 0.0 << "##0.00" << "0,00";
        QTest::newRow("grouping") << 1647.0 << "#,###.00" << "1.647,00";
        QTest::newRow("grouping millions") << 1234567.891 << "#,##0.00" << "1.234.567,89";
        QTest::newRow("no grouping without comma") << 1234567.891 << "###.00" << "1234567,89";
        QTest::newRow("negative") << -12.345 << "###.00" << "-12,35";
        // A negative value that rounds to zero is written without a sign.
        QTest::newRow("negative rounding to zero") << -0.001 << "0.00" << "0,00";
        QTest::newRow("carry into new digit") << 999.996 << "###.00" << "1000,00";
        QTest::newRow("integer pattern") << 2.5 << "0" << "3";
        QTest::newRow("optional decimals") << 5.1 << "0.0#" << "5,1";
        QTest::newRow("literal suffix") << 12.0 << "0.00 TL" << "12,00 TL";
        QTest::newRow("net example") << 1300.98677 << "###.00" << "1300,99";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(core::Format(value, pattern), expected);
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "12600" << 12600.0;
        QTest::newRow("point decimal") << "27.5" << 27.5;
        // Val takes a point as the decimal mark, skips blanks, and stops at a comma or letter; no
        // digits gives 0.
        QTest::newRow("comma ends the number") << "27,5" << 27.0;
        QTest::newRow("blanks skipped") << " 1 2 3" << 123.0;
        QTest::newRow("letters end") << "15abc" << 15.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign") << "-4.25" << -4.25;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("no digits") << "abc" << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(core::Val(text), expected);
    }

    void cstr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 1647.0 << "1647";
        QTest::newRow("fraction") << 12.5 << "12,5";
        QTest::newRow("sum shows 15 digits") << 0.1 + 0.2 << "0,3";
        QTest::newRow("small") << 0.0001 << "0,0001";
        // CStr switches to exponent form below 0.0001 and at 1e15.
        QTest::newRow("tiny") << 0.00001 << "1E-05";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("negative") << -2.75 << "-2,75";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void cstr()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(core::CStr(value), expected);
    }

    void regionalReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma decimal") << "12,5" << true << 12.5;
        QTest::newRow("grouped") << "1.647,00" << true << 1647.0;
        // The regional reader takes a dot as a thousands mark, so "12.5" reads 125.
        QTest::newRow("dot is a thousands mark") << "12.5" << true << 125.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("leading comma") << ",50" << true << 0.5;
        QTest::newRow("negative with blanks") << " -3,25 " << true << -3.25;
    }
    void regionalReader()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        QCOMPARE(core::isRegionalNumber(text), ok);
        // readRegionalOrZero gives 0 wherever isRegionalNumber rejects the text.
        QCOMPARE(core::readRegionalOrZero(text), ok ? expected : 0.0);
    }

    // Two decimals without text: the value the text round trip gives.
    void roundCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("54.675 is 54.67499.. in binary") << 54.675 << 54.68;
        QTest::newRow("73.395") << 73.395 << 73.40;
        QTest::newRow("1.005") << 1.005 << 1.01;
        QTest::newRow("123.525") << 123.525 << 123.53;
        QTest::newRow("half a cent") << 0.005 << 0.01;
        // This value has the same 15 digits as 0.125, so it rounds up to 0.13 like 0.125.
        QTest::newRow("just below 0.125, same 15 digits") << 0.12499999999999999 << 0.13;
        QTest::newRow("below a half") << 2.3449 << 2.34;
        QTest::newRow("negative half away") << -2.345 << -2.35;
        QTest::newRow("above a billion") << 1234567890.125 << 1234567890.13;
        // Past 15 significant digits the extra 2 is lost, giving 1e16.
        QTest::newRow("beyond 15 digits") << 1e16 + 2 << 1e16;
        QTest::newRow("tiny") << 1e-300 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
        QTest::newRow("infinite") << HUGE_VAL << 0.0;
    }
    void roundCents()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(core::roundCents(value), expected);
    }

    void roundCentsZeroIsPositive()
    {
        // Negative inputs that round to zero must give positive zero, not -0.
        for (const double v : {-0.004, -0.0, -1e-300})
            QVERIFY2(!std::signbit(core::roundCents(v)), qPrintable(QString::number(v)));
    }

    // Every half cent (and its binary neighbours) at a few magnitudes gives
    // the very double that the text round trip gives.
    void roundCentsAsText()
    {
        // Odd k from 1 to 3999 gives every half cent base + 0.005, 0.015, ... 19.995, each checked
        // with the doubles either side and negated; memcmp compares bits, so -0 against +0 would
        // fail too.
        for (const double base : {0.0, 1e3, 1e6, 99999999.0, 999999999.0}) {
            for (int k = 1; k < 4000; k += 2) {
                const double half = base + k / 200.0;
                for (double v : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e300)}) {
                    for (const double x : {v, -v}) {
                        const double a = core::roundCents(x);
                        const double b = core::FormatAndRead(x, QStringLiteral("###.00"));
                        if (std::memcmp(&a, &b, sizeof a) != 0)
                            QFAIL(qPrintable(QStringLiteral("%1: %2, as text %3").arg(x, 0, 'g', 17).arg(a, 0, 'g', 17).arg(b, 0, 'g', 17)));
                    }
                }
            }
        }
    }

    // An amount's kuruş are the two decimals every pattern of two places
    // writes and reads back, at every half kuruş, every whole kuruş and their
    // binary neighbours; a rate's hundredths the same.
    void kurusIsTheTwoDecimalsWritten()
    {
        const QStringList patterns{"###.00", "00.00", "000.00", "#,###.00"};
        for (const double base : {0.0, 1e3, 1e6, 99999999.0, 999999999.0, 1e12}) {
            // k from 1 to 399 in steps of 0.005 covers both half and whole kuruş up to 1.995.
            for (int k = 1; k < 400; ++k) {
                const double at = base + k / 200.0;
                for (double v : {std::nextafter(at, 0.0), at, std::nextafter(at, 1e300)}) {
                    for (const double x : {v, -v}) {
                        // The value converted to whole kuruş and back to a double.
                        const double kurusu = core::tl(core::kurus(x));
                        for (const QString &p : patterns) {
                            const double b = core::FormatAndRead(x, p);
                            if (std::memcmp(&kurusu, &b, sizeof b) != 0)
                                QFAIL(qPrintable(QStringLiteral("%1 by %2: %3, as text %4")
                                                     .arg(x, 0, 'g', 17).arg(p).arg(kurusu, 0, 'g', 17).arg(b, 0, 'g', 17)));
                        }
                        // A rate's hundredths must equal the amount's kuruş for the same value.
                        QCOMPARE(core::Oran::of(x).yuzdeBir(), core::kurus(x));
                    }
                }
            }
        }
        QCOMPARE(core::kurus(std::nan("")), std::int64_t(0));
    }

    // The boxes' rounding to 0, 1 and 2 places without text gives the very
    // double their text reads back as, at every half unit and its neighbours.
    void roundedValueAsText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::newRow("whole") << 0;
        QTest::newRow("one place") << 1;
        QTest::newRow("two places") << 2;
    }
    void roundedValueAsText()
    {
        QFETCH(int, decimals);
        namespace grid = platform::grid;
        // For decimals 1, scale is 10 and k = 1 gives the half 0.05; decimals 0 gives halves 0.5,
        // 1.5 and so on.
        const double scale = std::pow(10.0, decimals);
        for (const double base : {0.0, 1e3, 1e6, 99999999.0, 999999999.0, 1e12}) {
            for (int k = 1; k < 4000; k += 2) {
                const double half = base + k / (2 * scale);
                // Besides the tie and its neighbours, half + 0.3 / scale checks a value that is
                // not a tie.
                for (double v : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e300), half + 0.3 / scale}) {
                    for (const double x : {v, -v}) {
                        const double a = grid::roundedValue(x, decimals);
                        // The text path: the digits rounded to decimals, written plain with the
                        // grid's decimal mark, read back as regional, and 0 if the text does not
                        // read.
                        const double b = grid::readRegional(grid::DecimalDigits::of(x).rounded(decimals).plain(
                                                                QChar(grid::kDecimalSep), true))
                                             .value_or(0);
                        if (std::memcmp(&a, &b, sizeof a) != 0)
                            QFAIL(qPrintable(QStringLiteral("%1: %2, as text %3")
                                                 .arg(x, 0, 'g', 17)
                                                 .arg(a, 0, 'g', 17)
                                                 .arg(b, 0, 'g', 17)));
                    }
                }
            }
        }
        // Negative zero, tiny negatives, NaN and infinities must all give 0.
        for (const double v : {-0.0, -1e-300, std::nan(""), HUGE_VAL, -HUGE_VAL})
            QCOMPARE(grid::roundedValue(v, decimals), 0.0);
    }
};

PERSONEL_TEST(TestNumberForms);
#include "tst_number_forms.moc"
