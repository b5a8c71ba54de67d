/*
 * Checks DosToTurkce byte by byte. Each table byte must become its Turkish letter, plain letters
 * must stay, and other high bytes follow the row names. An unused byte becomes U+FFFD, and whole
 * records convert letter by letter. Every row also checks that the text has as many characters as
 * the line has bytes.
 */
#include "testregistry.h"

#include "core/base/dos_text.h"

#include <QTest>

class TestDosText : public QObject {
    Q_OBJECT
private slots:
    void letters_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        const struct {
            int byte;
            const char16_t *letter;
        } table[] = {{128, u"Ç"}, {129, u"ü"}, {135, u"ç"}, {141, u"ı"}, {148, u"ö"}, {152, u"İ"},
                     {153, u"Ö"}, {154, u"Ü"}, {158, u"Ş"}, {159, u"ş"}, {166, u"Ğ"}, {167, u"ğ"}};
        // One row per table byte, named by its number.
        for (const auto &t : table)
            QTest::addRow("byte %d", t.byte) << QByteArray(1, char(t.byte)) << QString::fromUtf16(t.letter);

        QTest::newRow("plain I and i stay") << QByteArray("I i") << QStringLiteral("I i");
        QTest::newRow("e acute of 857 is not converted") << QByteArray("\x82") << QStringLiteral("\u201A");
        QTest::newRow("other high bytes read as the Windows page") << QByteArray("\xD0\xFD\xE7")
                                                                   << QStringLiteral("Ğıç");
        QTest::newRow("unused byte keeps its place") << QByteArray("a\x8Fz") << QStringLiteral("a\uFFFDz");
        QTest::newRow("empty line") << QByteArray() << QString();
        QTest::newRow("line without table bytes") << QByteArray("12345@AHMET@20240131@1.250,50")
                                                  << QStringLiteral("12345@AHMET@20240131@1.250,50");
        QTest::newRow("record with several letters")
            << QByteArray("\x98SMA\x98L \x9E" "AH\x98N@G\x9AL\x80\x98\x80" "EK@a\xA7" "a\x87l\x8D \x94\xA7\x81n")
            << QStringLiteral("İSMAİL ŞAHİN@GÜLÇİÇEK@ağaçlı öğün");
    }
    void letters()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        const QString text = core::DosToTurkce(line);
        QCOMPARE(text, expected);
        // One character per byte keeps the positions of fields in fixed records.
        QCOMPARE(text.size(), line.size());
    }
};

PERSONEL_TEST(TestDosText);
#include "tst_dos_text.moc"
