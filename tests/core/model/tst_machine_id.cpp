/*
 * Checks how the machine identifier is made. MacToText turns a six-byte hardware address into hex
 * text. makineIdFrom and GetMacAddress get the address from a look-up function passed in, so
 * results do not depend on this computer's adapters. fallbackMachineId derives twelve hex digits
 * from the computer name. MacAdresi stores the result in startup().MakineId, and uses
 * PERSONEL_MACHINE_ID exactly when it is set.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/machine_id.h"
#include "core/model/startup_values.h"

#include <QRegularExpression>
#include <QTest>

class TestMachineId : public QObject {
    Q_OBJECT
private slots:
    void macToText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dashes") << QByteArray::fromHex("001A2B3C4D5E") << "-" << "00-1A-2B-3C-4D-5E";
        QTest::newRow("no separator") << QByteArray::fromHex("0102030405FF") << "" << "0102030405FF";
        // Only exactly six bytes are formatted; five or seven bytes give empty text, not a
        // shortened or longer address.
        QTest::newRow("five bytes") << QByteArray::fromHex("0102030405") << "-" << "";
        QTest::newRow("seven bytes") << QByteArray::fromHex("01020304050607") << "-" << "";
        QTest::newRow("none") << QByteArray() << "-" << "";
    }
    void macToText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(core::MacToText(bytes, separator), expected);
    }

    void identifierFromLookup_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<QString>("expected");
        QTest::newRow("adapter found") << "192.168.1.20" << QByteArray::fromHex("001A2B3C4D5E") << "001A2B3C4D5E";
        // An empty look-up result keeps the IP text as the identifier, while a four-byte address
        // two rows below gives empty text.
        QTest::newRow("look-up fails: ip kept") << "192.168.1.20" << QByteArray() << "192.168.1.20";
        QTest::newRow("zero address returned") << "10.0.0.5" << QByteArray::fromHex("000000000001") << "10.0.0.5";
        QTest::newRow("short address") << "10.0.0.5" << QByteArray::fromHex("0A0B0C0D") << "";
        // Without a usable IP (empty, or one converting to 0) the result is empty even though the
        // look-up would return a full address.
        QTest::newRow("no ip") << "" << QByteArray::fromHex("001A2B3C4D5E") << "";
        QTest::newRow("ip converting to 0") << "0.0.0.0" << QByteArray::fromHex("001A2B3C4D5E") << "";
    }
    void identifierFromLookup()
    {
        QFETCH(QString, ip);
        QFETCH(QByteArray, hardware);
        QFETCH(QString, expected);
        // The lambda ignores the IP it receives and returns the row's bytes, so only the data row
        // decides the result.
        QCOMPARE(core::makineIdFrom(ip, [&](const QString &) { return hardware; }), expected);
    }

    void getMacAddressLeavesOutputOnFailure()
    {
        QString out = QStringLiteral("önceki");
        QVERIFY(!core::GetMacAddress(QStringLiteral("0.0.0.0"), out, QStringLiteral("-"),
                                     [](const QString &) { return QByteArray::fromHex("001A2B3C4D5E"); }));
        QCOMPARE(out, QStringLiteral("önceki"));
    }

    void fallbackIsStableTwelveHexDigits()
    {
        testing::ModelEnv env;
        // Fixing PERSONEL_COMPUTER_NAME gives a known input: the same name yields the same twelve
        // digits twice, and a different name yields a different value.
        env.setEnv("PERSONEL_COMPUTER_NAME", QStringLiteral("MAKINE-A"));
        const QString a = core::fallbackMachineId();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{12}$")).match(a).hasMatch());
        QCOMPARE(core::fallbackMachineId(), a);
        env.setEnv("PERSONEL_COMPUTER_NAME", QStringLiteral("MAKINE-B"));
        QVERIFY(core::fallbackMachineId() != a);
    }

    void macAdresiNeverLeavesTheIdentifierEmpty()
    {
        testing::ModelEnv env;
        // Without PERSONEL_MACHINE_ID set, MakineId must still be filled, and never with
        // dash-separated text.
        core::MacAdresi();
        QVERIFY(!core::startup().MakineId.isEmpty());
        QVERIFY(!core::startup().MakineId.contains('-'));
        // Once PERSONEL_MACHINE_ID is set, MacAdresi takes it as MakineId unchanged.
        env.setEnv("PERSONEL_MACHINE_ID", QStringLiteral("0A0B0C0D0E0F"));
        core::MacAdresi();
        QCOMPARE(core::startup().MakineId, QStringLiteral("0A0B0C0D0E0F"));
    }
};

PERSONEL_TEST(TestMachineId);
#include "tst_machine_id.moc"
