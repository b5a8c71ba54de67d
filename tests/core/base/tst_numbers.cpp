/*
 * Table-driven Qt tests pin down core's regional number conversions: reading text where the comma
 * is the decimal mark and the point groups digits, formatting with patterns, the paraMetni amount
 * text, the CStr, Str, Val and CDbl conversions, and Fixed. Each check pairs a _data slot, which
 * fills named columns, with the slot of the same name, which fetches them, so QTest runs the
 * second once per row. The slots share no state and may run in any order. The class is handed to
 * PERSONEL_TEST from testregistry.h at the end.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "platform/error.h"

#include <QDate>
#include <QTest>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the reading rules. Blanks around the number are allowed, and a point anywhere
    // counts as grouping, so "12.5" gives 125. A comma may stand first or last, and an exponent
    // may follow the comma. A text must not start with the point, hold a blank inside, or carry a
    // second comma.
    void regionalReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "12,5" << true << 12.5;
        QTest::newRow("blanks around") << " 12,5 " << true << 12.5;
        QTest::newRow("point is grouping") << "12.5" << true << 125.0;
        QTest::newRow("grouped") << "1.234,56" << true << 1234.56;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "5," << true << 5.0;
        QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
        QTest::newRow("letter after") << "12a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("point first") << ".5" << false << 0.0;
    }
    void regionalReader()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        // Both calls are checked on every row: whenever isRegionalNumber rejects the text,
        // readRegionalOrZero gives 0, which is why the value column of every false row is 0.
        QCOMPARE(core::isRegionalNumber(text), isNumber);
        QCOMPARE(core::readRegionalOrZero(text), value);
    }

    // Rounding is half away from zero on the decimal value shown, not on the stored binary value.
    // 1.005 is held a little below 1.005 yet gives "1,01", and -2.345 gives "-2,35". A '#' place
    // with no digit prints nothing, so 0.125 under "###.00" gives ",13", while "##0.00" keeps the
    // 0.
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up below 1") << 0.125 << "###.00" << ",13";
        QTest::newRow("half up") << 100.125 << "###.00" << "100,13";
        QTest::newRow("binary just below half") << 1.005 << "0.00" << "1,01";
        QTest::newRow("negative half away") << -2.345 << "0.00" << "-2,35";
        QTest::newRow("grouped") << 1647.0 << "#,###.00" << "1.647,00";
        QTest::newRow("grouped millions") << 1234567.891 << "#,###.00" << "1.234.567,89";
        QTest::newRow("grouped below 1") << 0.5 << "#,###.00" << ",50";
        QTest::newRow("zero no digit") << 0.0 << "###.00" << ",00";
        QTest::newRow("two integer digits") << 5.5 << "00.00" << "05,50";
        QTest::newRow("more digits than places") << 12345.678 << "00.00" << "12345,68";
        QTest::newRow("three leading zeros") << 7.5 << "000.00" << "007,50";
        QTest::newRow("##0.00 zero") << 0.0 << "##0.00" << "0,00";
        // -0.001 rounds to 0,00 and loses its minus, so a result that is zero after rounding never
        // shows a sign.
        QTest::newRow("rounds to zero, no minus") << -0.001 << "0.00" << "0,00";
        QTest::newRow("optional decimals") << 2.5 << "0.##" << "2,5";
        QTest::newRow("whole") << 2.6 << "0" << "3";
        // Sections after ';' choose the negative and zero forms. Here the negative section
        // supplies the parentheses itself and the value's own minus is dropped. A quoted text in a
        // section is printed as it stands.
        QTest::newRow("sections negative") << -5.0 << "0.00;(0.00)" << "(5,00)";
        QTest::newRow("sections zero") << 0.0 << "0.00;-0.00;\"yok\"" << "yok";
        // A '%' multiplies by 100 before rounding: 0.255 becomes 25.5, which rounds up to 26.
        QTest::newRow("percent") << 0.255 << "0%" << "26%";
        QTest::newRow("literal suffix") << 3.0 << "0.00 TL" << "3,00 TL";
        // 0.1 + 0.2 is held as 0.30000000000000004; cut to 15 significant digits it prints as 0,3
        // followed by zeros rather than the binary noise.
        QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0.000000000000000000" << "0,300000000000000000";
        // With an empty pattern the value prints plainly, with the decimal comma and no padding.
        QTest::newRow("empty pattern") << 12.5 << "" << "12,5";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(core::Format(value, pattern), expected);
    }

    // Every paper's amounts: the leading zero and two decimals always,
    // grouping by choice; past 15 digits the pattern's own rounding.
    void paraMetni_data()
    {
        // kurus is a count of hundredths: 123456789 shows as 1.234.567,89 grouped and as
        // 1234567,89 plain.
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<QString>("gruplu");
        QTest::addColumn<QString>("duz");
        QTest::newRow("zero") << qint64(0) << "0,00" << "0,00";
        QTest::newRow("under a lira") << qint64(46) << "0,46" << "0,46";
        QTest::newRow("a kuruş") << qint64(1) << "0,01" << "0,01";
        QTest::newRow("negative under a lira") << qint64(-5) << "-0,05" << "-0,05";
        QTest::newRow("a lira") << qint64(100) << "1,00" << "1,00";
        QTest::newRow("thousands") << qint64(123456789) << "1.234.567,89" << "1234567,89";
        QTest::newRow("negative thousands") << qint64(-123450) << "-1.234,50" << "-1234,50";
        QTest::newRow("15 digits") << qint64(999999999999999) << "9.999.999.999.999,99" << "9999999999999,99";
        // 1234567890123456 hundredths is 12345678901234.56, which has 16 significant digits. Cut
        // to 15 it becomes 12345678901234.6, so the pattern prints ",60".
        QTest::newRow("past 15 digits") << qint64(1234567890123456) << "12.345.678.901.234,60" << "12345678901234,60";
    }
    void paraMetni()
    {
        QFETCH(qint64, kurus);
        QFETCH(QString, gruplu);
        QFETCH(QString, duz);
        // Without the second argument paraMetni groups thousands; passing false leaves the
        // grouping out.
        QCOMPARE(core::paraMetni(kurus), gruplu);
        QCOMPARE(core::paraMetni(kurus, false), duz);
        // These two checks tie paraMetni to Format, the grouped form to "#,##0.00" and the plain
        // form to "##0.00", so a change to either function must keep them equal.
        QCOMPARE(core::paraMetni(kurus), core::Format(double(kurus) / 100, "#,##0.00"));
        QCOMPARE(core::paraMetni(kurus, false), core::Format(double(kurus) / 100, "##0.00"));
    }

    // CStr gives the regional text with the decimal comma and a leading zero. Str gives the point,
    // drops a zero before the point, and writes a blank where the sign of a non-negative value
    // would be. Both switch to exponent form at 1e15 and at 0.00001, using a two-digit exponent,
    // while 0.0001 stays fixed.
    void cstrAndStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("cstr");
        QTest::addColumn<QString>("str");
        QTest::newRow("whole") << 12.0 << "12" << " 12";
        QTest::newRow("decimals") << 12.5 << "12,5" << " 12.5";
        QTest::newRow("below 1") << 0.5 << "0,5" << " .5";
        QTest::newRow("negative below 1") << -0.5 << "-0,5" << "-.5";
        QTest::newRow("zero") << 0.0 << "0" << " 0";
        // Cutting to 15 significant digits removes the noise of 0.1 + 0.2, so CStr gives 0,3 and
        // Str gives .3.
        QTest::newRow("float noise cut at 15 digits") << 0.1 + 0.2 << "0,3" << " .3";
        QTest::newRow("largest fixed") << 123456789012345.0 << "123456789012345" << " 123456789012345";
        QTest::newRow("exponent large") << 1e15 << "1E+15" << " 1E+15";
        QTest::newRow("exponent small") << 0.00001 << "1E-05" << " 1E-05";
        QTest::newRow("small fixed") << 0.0001 << "0,0001" << " .0001";
    }
    void cstrAndStr()
    {
        QFETCH(double, value);
        QFETCH(QString, cstr);
        QFETCH(QString, str);
        QCOMPARE(core::CStr(value), cstr);
        QCOMPARE(core::Str(value), str);
    }

    // A single prints with its own 7 digits, not the double it widens to.
    void cstrOfSingles_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("cstr");
        QTest::newRow("one decimal") << 1.1f << "1,1";
        QTest::newRow("below 1") << 0.7f << "0,7";
        QTest::newRow("whole") << 2.0f << "2";
        QTest::newRow("seven digits") << 1234.567f << "1234,567";
        // 12345.678f keeps seven significant digits, so it rounds to 12345,68 instead of showing
        // the digits of the double it widens to.
        QTest::newRow("rounded to seven") << 12345.678f << "12345,68";
        QTest::newRow("negative") << -12.5f << "-12,5";
        QTest::newRow("zero") << 0.0f << "0";
    }
    void cstrOfSingles()
    {
        QFETCH(float, value);
        QFETCH(QString, cstr);
        QCOMPARE(core::CStr(value), cstr);
    }

    // CStr of a QVariant follows the value's type: a date prints as day.month.year with two-digit
    // day and month, a bool as "True", an integer as its digits, and a text unchanged with its
    // blanks. A null variant must throw platform::Error with number 94; QFAIL is reached only if
    // nothing is thrown.
    void cstrOfValues()
    {
        QCOMPARE(core::CStr(QVariant(QDate(2020, 1, 5))), QStringLiteral("05.01.2020"));
        QCOMPARE(core::CStr(QVariant(true)), QStringLiteral("True"));
        QCOMPARE(core::CStr(QVariant(42)), QStringLiteral("42"));
        QCOMPARE(core::CStr(QVariant(QStringLiteral(" a "))), QStringLiteral(" a "));
        try {
            core::CStr(QVariant());
            QFAIL("null has no text");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), 94);
        }
    }

    // Val reads the point as the decimal mark, skips blanks anywhere, and stops at the first
    // character that doesn't fit. So "12,5" gives 12, "-3.5x9" gives -3.5, and text with no number
    // gives 0.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << "12.5" << 12.5;
        QTest::newRow("comma stops") << "12,5" << 12.0;
        QTest::newRow("blanks skipped") << " 1 2 3" << 123.0;
        QTest::newRow("stops at letter") << "-3.5x9" << -3.5;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("point first") << ".25" << 0.25;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(core::Val(text), value);
    }

    // CDbl reads text the regional way, so "1.234,5" is 1234.5, and it turns true into -1. Text
    // that isn't a number throws ErrTypeMismatch, where readRegionalOrZero would give 0.
    void cdbl()
    {
        QCOMPARE(core::CDbl(QStringLiteral("1.234,5")), 1234.5);
        QCOMPARE(core::CDbl(7), 7.0);
        QCOMPARE(core::CDbl(true), -1.0);
        try {
            core::CDbl(QStringLiteral("12a"));
            QFAIL("not a number");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrTypeMismatch));
        }
    }

    // Fixed rounds half away from zero to the given places, and its optional third argument turns
    // grouping on. -0.004 rounds to 0,00 with no minus, and 999.999 carries into a new thousands
    // group as 1.000,00.
    void fixedAsNumberCellsShowIt()
    {
        QCOMPARE(core::Fixed(1234.5, 2, true), QStringLiteral("1.234,50"));
        QCOMPARE(core::Fixed(0.125, 2), QStringLiteral("0,13"));
        QCOMPARE(core::Fixed(-0.004, 2), QStringLiteral("0,00"));
        QCOMPARE(core::Fixed(999.999, 2, true), QStringLiteral("1.000,00"));
        QCOMPARE(core::Fixed(31.4, 0), QStringLiteral("31"));
    }
};

PERSONEL_TEST(TestNumbers);
#include "tst_numbers.moc"
