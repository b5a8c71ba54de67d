/*
 * Tests for core's Turkish text helpers: letter case with the dotted and dotless i pairs,
 * capitalizing, checking and reading day.month.year dates, turning an eight-digit year-month-day
 * value into dotted text, month names, and spelling an amount out in words. Each data slot fills
 * columns that the matching slot fetches row by row, and no slot keeps state for another. Bad
 * input is checked two ways: the functions that return a value give an empty text, false or an
 * empty optional, while TutarYaziyla throws platform::Error.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/base/text_utils.h"
#include "platform/error.h"

#include <QDate>
#include <QTest>

class TestTextUtils : public QObject {
    Q_OBJECT
private slots:
    // Each row is checked in both directions, so TrUpper and TrLower must be inverses on these
    // texts, pairing i with İ and ı with I.
    void letterCase_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("dotted and dotless") << QStringLiteral("istanbul ılık") << QStringLiteral("İSTANBUL ILIK");
        QTest::newRow("all pairs") << QStringLiteral("üşğöçiı") << QStringLiteral("ÜŞĞÖÇİI");
        QTest::newRow("plain letters and digits") << QStringLiteral("abc 12") << QStringLiteral("ABC 12");
        QTest::newRow("empty") << QString() << QString();
    }
    void letterCase()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QCOMPARE(core::TrUpper(lower), upper);
        QCOMPARE(core::TrLower(upper), lower);
    }

    void caseNeverChangesTheLength()
    {
        // A general upper case turns ß into SS; letter by letter it stays.
        const QString s = QStringLiteral("straße ǆ");
        // Only the length is compared here, not the letters produced for ß or ǆ.
        QCOMPARE(core::TrUpper(s).size(), s.size());
        QCOMPARE(core::TrLower(QStringLiteral("IŞIK İZİ")), QStringLiteral("ışık izi"));
    }

    // Only the first letter changes, and it follows the Turkish pairs, so "ismail" becomes
    // "İsmail". The rest keeps its case, which leaves "ılgaz" in lower case.
    void capitalize()
    {
        QCOMPARE(core::TrCapitalize(QString()), QString());
        QCOMPARE(core::TrCapitalize(QStringLiteral("ömer")), QStringLiteral("Ömer"));
        QCOMPARE(core::TrCapitalize(QStringLiteral("ismail ılgaz")), QStringLiteral("İsmail ılgaz"));
    }

    // IsValidDate takes text of exactly ten characters as day, month and year in that order. Each
    // separator may be '.', '/' or '-', and a comma is rejected. The year must lie in 1900..2045,
    // and the day must exist in its month. A QDate value is checked against the same year range; a
    // null, an empty text or a number is never a date.
    void isValidDate_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dots") << QVariant("01.02.2020") << true;
        QTest::newRow("slashes") << QVariant("01/02/2020") << true;
        QTest::newRow("mixed separators") << QVariant("01-02.2020") << true;
        QTest::newRow("leap day") << QVariant("29.02.2020") << true;
        QTest::newRow("first year") << QVariant("01.01.1900") << true;
        QTest::newRow("last year") << QVariant("31.12.2045") << true;
        QTest::newRow("date value") << QVariant(QDate(2020, 2, 1)) << true;
        QTest::newRow("8 characters") << QVariant("1.2.2020") << false;
        QTest::newRow("year first") << QVariant("2020/02/01") << false;
        QTest::newRow("month 13") << QVariant("12.13.2020") << false;
        QTest::newRow("no 29 February") << QVariant("29.02.2021") << false;
        QTest::newRow("no 31 April") << QVariant("31.04.2020") << false;
        QTest::newRow("year 1899") << QVariant("01.01.1899") << false;
        QTest::newRow("year 2046") << QVariant("01.01.2046") << false;
        QTest::newRow("other separator") << QVariant("01,02,2020") << false;
        QTest::newRow("letters") << QVariant("aa.bb.cccc") << false;
        QTest::newRow("day 0") << QVariant("00.02.2020") << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("date value out of range") << QVariant(QDate(2050, 1, 1)) << false;
        QTest::newRow("number") << QVariant(1234567890) << false;
    }
    void isValidDate()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QCOMPARE(core::IsValidDate(value), valid);
    }

    // ReadDate accepts a one-digit day or month when a blank or a separator fills the other
    // position of that part, so " 1.02.2024" and "01.2-.2024" both read. A blank before a full
    // date makes eleven characters and fails, "1.2.2024" is too short, and "-1.02.2024" or
    // "1x.02.2024" are refused.
    void readDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("points") << "01.02.2024" << QDate(2024, 2, 1);
        QTest::newRow("slashes") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("mixed separators") << "31-12.2045" << QDate(2045, 12, 31);
        QTest::newRow("short day and month") << "1.2.2024" << QDate();
        QTest::newRow("blank in front") << " 01.02.2024" << QDate();
        QTest::newRow("blank beside a one-digit day") << " 1.02.2024" << QDate(2024, 2, 1);
        QTest::newRow("separator after a one-digit month") << "01.2-.2024" << QDate(2024, 2, 1);
        QTest::newRow("separator before a day digit") << "-1.02.2024" << QDate();
        QTest::newRow("letter after a day digit") << "1x.02.2024" << QDate();
        QTest::newRow("two-digit year") << "01.02.24" << QDate();
        QTest::newRow("time of day") << "01.02.2024 10:30" << QDate();
        QTest::newRow("no such day") << "29.02.2023" << QDate();
        QTest::newRow("year out of range") << "01.01.2046" << QDate();
        QTest::newRow("year first") << "2024.02.01" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // An empty optional means the text is no date; a row with an invalid expected QDate stands
        // for that case.
        const std::optional<QDate> read = core::ReadDate(text);
        QCOMPARE(read.has_value(), date.isValid());
        if (read)
            QCOMPARE(*read, date);
        // Every row also checks that IsValidDate agrees with ReadDate on the same text, so a rule
        // change in one must be made in the other.
        QCOMPARE(core::IsValidDate(text), date.isValid());
    }

    // YmdToTarih takes eight digits as year, month and day, given as text or as a number, and
    // returns dd.MM.yyyy. Seven digits, a month or day that doesn't exist, a year before 1900, or
    // a null all give an empty text.
    void ymdToTarih_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("5 January 2020") << QVariant("20200105") << QStringLiteral("05.01.2020");
        QTest::newRow("as a number") << QVariant(20201231) << QStringLiteral("31.12.2020");
        QTest::newRow("seven digits") << QVariant("2020015") << QString();
        QTest::newRow("month 13") << QVariant("20201305") << QString();
        QTest::newRow("30 February") << QVariant("20200230") << QString();
        QTest::newRow("year out of range") << QVariant("18991231") << QString();
        QTest::newRow("null") << QVariant() << QString();
    }
    void ymdToTarih()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(core::YmdToTarih(value), expected);
    }

    // Months count from 1; 0 and 13 give an empty text rather than an error.
    void ayAdi()
    {
        QCOMPARE(core::AyAdi(1), QStringLiteral("Ocak"));
        QCOMPARE(core::AyAdi(2), QStringLiteral("Şubat"));
        QCOMPARE(core::AyAdi(8), QStringLiteral("Ağustos"));
        QCOMPARE(core::AyAdi(12), QStringLiteral("Aralık"));
        QCOMPARE(core::AyAdi(0), QString());
        QCOMPARE(core::AyAdi(13), QString());
    }

    // The expected words keep the exact spacing produced. A group's words run together, as in
    // OnBir and OtuzDört, and join their scale word, as in İkiBin and BirMilyon, while groups are
    // split by a blank. A whole part ending in a hundred, thousand or million leaves a double
    // blank before "TL. ". Decimals get their own words before " Kr.", and with no whole part only
    // they appear. Zero gives SIFIR, and a negative amount puts "-Eksi-" before both the whole and
    // the decimal part.
    void tutarYaziyla_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << QVariant(0) << QStringLiteral("SIFIR");
        QTest::newRow("text 0,00") << QVariant("0,00") << QStringLiteral("SIFIR");
        QTest::newRow("1") << QVariant(1) << QStringLiteral("Bir TL. ");
        QTest::newRow("10") << QVariant(10) << QStringLiteral("On TL. ");
        QTest::newRow("11") << QVariant(11) << QStringLiteral("OnBir TL. ");
        QTest::newRow("100") << QVariant(100) << QStringLiteral("Yüz  TL. ");
        QTest::newRow("1000") << QVariant(1000) << QStringLiteral("Bin  TL. ");
        QTest::newRow("1001") << QVariant(1001) << QStringLiteral("Bin Bir TL. ");
        QTest::newRow("1100") << QVariant(1100) << QStringLiteral("Bin Yüz  TL. ");
        QTest::newRow("2000") << QVariant(2000) << QStringLiteral("İkiBin  TL. ");
        QTest::newRow("101000") << QVariant(101000) << QStringLiteral("Yüz BirBin  TL. ");
        QTest::newRow("1000000") << QVariant(1000000) << QStringLiteral("BirMilyon  TL. ");
        QTest::newRow("1234567,89") << QVariant(1234567.89)
                                    << QStringLiteral("BirMilyon İkiYüz OtuzDörtBin BeşYüz AltmışYedi TL. SeksenDokuz Kr.");
        QTest::newRow("12,05") << QVariant(12.05) << QStringLiteral("Onİki TL. Beş Kr.");
        QTest::newRow("0,50") << QVariant(0.5) << QStringLiteral("Elli Kr.");
        QTest::newRow("-12") << QVariant(-12) << QStringLiteral("-Eksi-Onİki TL. ");
        QTest::newRow("-12,50") << QVariant(-12.5) << QStringLiteral("-Eksi-Onİki TL. -Eksi-Elli Kr.");
        // Text reads the regional way, and "10,125" gives 125 for the decimal words, so the
        // decimal digits are spelt as written rather than rounded to two.
        QTest::newRow("three decimals") << QVariant("10,125") << QStringLiteral("On TL. Yüz YirmiBeş Kr.");
        QTest::newRow("text with grouping") << QVariant("2.000,10") << QStringLiteral("İkiBin  TL. On Kr.");
        QTest::newRow("billions") << QVariant(3000000000.0) << QStringLiteral("ÜçMilyar  TL. ");
    }
    void tutarYaziyla()
    {
        QFETCH(QVariant, amount);
        QFETCH(QString, words);
        QCOMPARE(core::TutarYaziyla(amount), words);
    }

    // Text with no number throws ErrTypeMismatch instead of giving words; QFAIL is reached only if
    // nothing is thrown.
    void tutarYaziylaFailsOnNoNumber()
    {
        try {
            core::TutarYaziyla(QStringLiteral("on lira"));
            QFAIL("no number");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrTypeMismatch));
        }
    }
};

PERSONEL_TEST(TestTextUtils);
#include "tst_text_utils.moc"
