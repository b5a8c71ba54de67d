/*
 * Checks errorCodeText against pairs of code and expected text. QCOMPARE matches exactly, so every
 * stray space and spelling in the texts is part of the expected result.
 */
#include "testenv.h"
#include "testregistry.h"

#include "errors.h"

#include <QTest>

class TestErrorTable : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << " Normal; no errors or warnings detected.";
        QTest::newRow("4") << 4 << " Zip OCX  was unable to allocate memory for one or  more buffers during program  initialization.";
        QTest::newRow("7") << 7 << "  Invalid comment format";
        QTest::newRow("11") << 11 << "  Read or Seek error ( verify the file that you want to compress or decompress ) ";
        QTest::newRow("39") << 39 << "Invalid temporary folder ( ZipTempFolder ) ";
        QTest::newRow("42") << 42 << "The drive passed isnot valid , you need to pass drives as x:\\  , where x is the drive";
        QTest::newRow("49") << 49 << "The first file to join isnot available in the folder , this is an example of a first file  'c:\\test\\myzip.zip.1'  ";
        QTest::newRow("57") << 57 << "Error in the ZipCompress function , check the SystemErrorCode event ";
        // Unlisted codes, whether between listed ones, far above them or negative, all give the
        // same fallback text, including its trailing space.
        for (int code : {6, 17, 28, 29, 40, 41, 58, 259, 300, -1})
            QTest::newRow(qPrintable(QString::number(code))) << code << "Unexpected error ";
    }
    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(zandrel::errorCodeText(code), text);
    }
};

PERSONEL_TEST(TestErrorTable);
#include "tst_errors.moc"
