/*
 * Checks how a stored SGK status, given as text or as a number, reads as one of the codes 1 to 3
 * or as 0. emekliStatusu holds only for code 2. sgkStatuMetni writes a code as text that reads
 * back as the same code. Blanks, a leading zero, a plus sign and comma decimals are accepted;
 * negatives, letters, points and numbers outside 1 to 3 read as 0.
 */
#include "testregistry.h"

#include "core/model/sgk_statu.h"

#include <QTest>

// The one reading of a stored SGK status, as the card's list reads it.
class TestSgkStatu : public QObject {
    Q_OBJECT
private slots:
    void storedTexts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("statu");
        QTest::newRow("2") << QVariant("2") << 2;
        QTest::newRow("blank before") << QVariant(" 2") << 2;
        QTest::newRow("blank after") << QVariant("2 ") << 2;
        QTest::newRow("leading zero") << QVariant("02") << 2;
        QTest::newRow("one decimal") << QVariant("2,0") << 2;
        QTest::newRow("two decimals") << QVariant("2,00") << 2;
        QTest::newRow("plus sign") << QVariant("+2") << 2;
        QTest::newRow("a number, not a text") << QVariant(2) << 2;
        QTest::newRow("a double") << QVariant(2.0) << 2;
        // The comma is the decimal mark and the value is rounded, so 1,6 gives 2 rather than being
        // cut down to 1.
        QTest::newRow("to the nearest whole, as the card shows it") << QVariant("1,6") << 2;
        QTest::newRow("1") << QVariant("1") << 1;
        QTest::newRow("3") << QVariant("3") << 3;
        QTest::newRow("the card's empty item") << QVariant("0") << 0;
        QTest::newRow("empty") << QVariant("") << 0;
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << 0;
        QTest::newRow("outside the codes") << QVariant("4") << 0;
        QTest::newRow("negative") << QVariant("-2") << 0;
        // A point is not taken as a decimal mark here, so "2.0" reads as 0 while "2,0" reads as 2.
        QTest::newRow("point groups thousands") << QVariant("2.0") << 0;
        QTest::newRow("letters after") << QVariant("2a") << 0;
        QTest::newRow("the caption") << QVariant("EMEKLİ") << 0;
    }
    void storedTexts()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, statu);
        QCOMPARE(int(core::sgkStatusu(stored)), statu);
        QCOMPARE(core::emekliStatusu(stored), statu == 2);
        // What a month stores reads back as itself.
        const QString metin = core::sgkStatuMetni(core::sgkStatusu(stored));
        // Unreadable input also round-trips, since code 0 is written as "0", the card's empty
        // item.
        QCOMPARE(metin, QString::number(statu));
        QCOMPARE(int(core::sgkStatusu(metin)), statu);
    }
};

PERSONEL_TEST(TestSgkStatu);
#include "tst_sgk_statu.moc"
