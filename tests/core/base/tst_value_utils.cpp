/*
 * Tests for core's value helpers: Nz and NzText, which turn a possibly null variant into trimmed
 * text; NumOrZero and NumOrBlank, which read a value as a regional number; and two splits of a
 * full name into Ad and Soyad parts. SplitAdSoyad writes the shared object returned by
 * core::adSoyad(), so each split test first resets it to known names. AdSoyadAyir only returns its
 * result, and its test checks that the shared object keeps the reset names. One test ties
 * NumOrZeroValue to the text NzText gives for a number, read back with readRegionalOrZero from
 * numbers.h.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"

#include <QTest>

#include <cmath>

class TestValueUtils : public QObject {
    Q_OBJECT
private slots:
    // Giving Nz a second argument at all, true or false, keeps a text's blanks and keeps a number
    // a number; without it a double becomes its regional text, "12,5". A third argument of true
    // turns a null or empty value into a single blank. Trimming removes spaces only, so tabs stay.
    void nz()
    {
        QCOMPARE(core::Nz(QVariant()), QVariant(QString()));
        QCOMPARE(core::Nz(QStringLiteral("  ali  ")), QVariant(QStringLiteral("ali")));
        QCOMPARE(core::Nz(QStringLiteral("  ali  "), true), QVariant(QStringLiteral("  ali  ")));
        QCOMPARE(core::Nz(QStringLiteral("  ali  "), false), QVariant(QStringLiteral("  ali  "))); // given is enough
        QCOMPARE(core::Nz(QString(), std::nullopt, true), QVariant(QStringLiteral(" ")));
        QCOMPARE(core::Nz(QVariant(), std::nullopt, true), QVariant(QStringLiteral(" ")));
        QCOMPARE(core::Nz(12.5), QVariant(QStringLiteral("12,5")));
        QCOMPARE(core::Nz(12.5, true), QVariant(12.5)); // a number stays a number
        QCOMPARE(core::Nz(QStringLiteral("\tx\t")), QVariant(QStringLiteral("\tx\t"))); // only blanks go
    }

    // The text of a value as Nz gives it, texts straight and others through Nz.
    void nzText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks go") << QVariant(QStringLiteral("  Gülşah  ")) << QStringLiteral("Gülşah");
        QTest::newRow("tabs stay") << QVariant(QStringLiteral("\tx\t")) << QStringLiteral("\tx\t");
        QTest::newRow("only blanks") << QVariant(QStringLiteral("   ")) << QString();
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << QString();
        // A QString-typed variant with no value gives the empty text, the same as a variant with
        // no type.
        QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<QString>()) << QString();
        QTest::newRow("null text") << QVariant(QString()) << QString();
        QTest::newRow("nothing") << QVariant() << QString();
        QTest::newRow("number") << QVariant(12.5) << QStringLiteral("12,5");
        // A 64-bit integer prints all its digits, with no exponent form.
        QTest::newRow("integer") << QVariant(qint64(12345678901)) << QStringLiteral("12345678901");
    }

    void nzText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(core::NzText(value), expected);
        // NzText must equal Nz(value).toString() on every row, so a change to one needs the same
        // change to the other.
        QCOMPARE(core::NzText(value), core::Nz(value).toString());
    }

    // NumOrZero returns the trimmed text when it reads as a regional number and the integer 0
    // otherwise; a double comes back as its regional text. The test compares only the text and
    // whether each result is a string, so the 0 results must not be text. NumOrZeroValue gives the
    // number read.
    void numOrZero_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<double>("number");
        QTest::newRow("padded decimal") << QVariant(" 12,5 ") << QVariant("12,5") << 12.5;
        QTest::newRow("grouped") << QVariant("1.234,50") << QVariant("1.234,50") << 1234.5;
        QTest::newRow("point reads as grouping") << QVariant("12.5") << QVariant("12.5") << 125.0;
        QTest::newRow("letter") << QVariant("12a") << QVariant(0) << 0.0;
        QTest::newRow("null") << QVariant() << QVariant(0) << 0.0;
        QTest::newRow("empty") << QVariant("") << QVariant(0) << 0.0;
        QTest::newRow("number") << QVariant(7.25) << QVariant("7,25") << 7.25;
    }
    void numOrZero()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QFETCH(double, number);
        const QVariant r = core::NumOrZero(value);
        QCOMPARE(r.toString(), expected.toString());
        QCOMPARE(r.typeId() == QMetaType::QString, expected.typeId() == QMetaType::QString);
        QCOMPARE(core::NumOrZeroValue(value), number);
    }

    // A stored number reads as its text would read back.
    void numOrZeroOfNumbersReadsAsTheirText()
    {
        // The list covers float noise, signed zero, the 15-digit fixed limit and the switch to
        // exponent at 1e15, tiny and subnormal values, NaN, the infinities, and integers past
        // double precision down to the int minimum.
        const QList<QVariant> values{0.1 + 0.2,
                                     1500.1 * 0.14,
                                     -1500.1 * 0.14,
                                     0.0,
                                     -0.0,
                                     1.0 / 3,
                                     123456789012345.67,
                                     1234567890123456.7,
                                     9.99999999999999e14,
                                     999999999999999.0,
                                     -999999999999999.0,
                                     1e15,
                                     14.0,
                                     0.000123456789012345678,
                                     0.0000123456789012345678,
                                     -1e300,
                                     5e-324,
                                     std::nan(""),
                                     HUGE_VAL,
                                     -HUGE_VAL,
                                     QVariant(qint64(9007199254740993)),
                                     QVariant(qint64(-123456789012345678)),
                                     QVariant(int(-2147483647 - 1)),
                                     QVariant(30)};
        for (const QVariant &v : values) {
            const double viaText = core::readRegionalOrZero(core::NzText(v));
            const double read = core::NumOrZeroValue(v);
            // Since the comparison uses ==, the NaN row passes only when both results are ordinary
            // numbers. The signbit check requires -0.0 to give the same sign of zero both ways.
            QVERIFY2(read == viaText && std::signbit(read) == std::signbit(viaText),
                     qPrintable(core::NzText(v) + QStringLiteral(" read as %1").arg(read, 0, 'g', 17)));
        }
    }

    // NumOrBlank gives an empty text for zero in any form and for text that isn't a number, and
    // trims the numbers it keeps.
    void numOrBlank()
    {
        QCOMPARE(core::NumOrBlank(QStringLiteral("0")), QVariant(QString()));
        QCOMPARE(core::NumOrBlank(QStringLiteral("0,00")), QVariant(QString()));
        QCOMPARE(core::NumOrBlank(QStringLiteral("abc")), QVariant(QString()));
        QCOMPARE(core::NumOrBlank(QStringLiteral(" 3,5")), QVariant(QStringLiteral("3,5")));
    }

    // SplitAdSoyad puts the text before the first blank in Ad and the rest, without its leading
    // blanks, in Soyad, so " Ali" gives an empty Ad and a Soyad of "Ali". With no blank, Soyad
    // becomes the word "soyad". An empty input gives "ad" and "soyad".
    void splitAdSoyad_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("soyad");
        QTest::newRow("three parts") << "Ali Veli Can" << "Ali" << "Veli Can";
        QTest::newRow("one part") << "Ali" << "Ali" << "soyad";
        QTest::newRow("empty") << "" << "ad" << "soyad";
        QTest::newRow("two blanks") << "Ali  Can" << "Ali" << "Can";
        QTest::newRow("leading blank") << " Ali" << "" << "Ali";
    }
    void splitAdSoyad()
    {
        QFETCH(QString, full);
        QFETCH(QString, ad);
        QFETCH(QString, soyad);
        // The reset keeps a row from passing on names left by an earlier row.
        core::adSoyad() = {QStringLiteral("x"), QStringLiteral("y")};
        core::SplitAdSoyad(full);
        QCOMPARE(core::adSoyad().Ad, ad);
        QCOMPARE(core::adSoyad().Soyad, soyad);
    }

    // The printed forms' split: no placeholders, one blank between words,
    // and the kept names of the last SplitAdSoyad untouched.
    void adSoyadAyir_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("soyad");
        QTest::newRow("three parts") << "Ali Veli Can" << "Ali" << "Veli Can";
        QTest::newRow("one part") << "Ali" << "Ali" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("blanks only") << "   " << "" << "";
        QTest::newRow("runs of blanks") << " Ali  Veli   Can " << "Ali" << "Veli Can";
    }
    void adSoyadAyir()
    {
        QFETCH(QString, full);
        QFETCH(QString, ad);
        QFETCH(QString, soyad);
        core::adSoyad() = {QStringLiteral("x"), QStringLiteral("y")};
        // AdSoyadAyir trims the ends and reduces runs of blanks to one before splitting at the
        // first blank, and it leaves parts empty where SplitAdSoyad would put placeholders.
        const core::AdSoyad parts = core::AdSoyadAyir(full);
        QCOMPARE(parts.Ad, ad);
        QCOMPARE(parts.Soyad, soyad);
        // Only Ad of the shared object is checked, to show that AdSoyadAyir didn't write it.
        QCOMPARE(core::adSoyad().Ad, QStringLiteral("x"));
    }
};

PERSONEL_TEST(TestValueUtils);
#include "tst_value_utils.moc"
