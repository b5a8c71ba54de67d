/*
 * Tests the network-share routines on a mount table read from a file chosen with
 * setMountTablePath. It covers networkResult's numbers and texts, the listing of mounted network
 * file systems, refusals to cancel or connect shares, and the answers for an empty or missing
 * table. At the end the path is set back to an empty string so later tests do not read this test's
 * file.
 */
#include "testenv.h"
#include "testregistry.h"

#include "network.h"
#include "paths.h"

#include <QTest>

using namespace zandrel;

class TestNetworkShares : public QObject {
    Q_OBJECT
private slots:
    void resultTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("success") << 0 << 0 << "Normal , no system or error returneds";
        QTest::newRow("prompted") << 2108 << 2108
                                  << "The network connection was made successfully, but the user had to be prompted  "
                                     "for a password other than the one originally specified.";
        // A code outside the table comes back as number -1 with a generic text; listed codes keep
        // their own number.
        QTest::newRow("not in the table") << 53 << -1 << "Unexpected Network error";
        QTest::newRow("device name") << 1200 << 1200 << "The specified device name is invalid , try 'x:' .";
    }
    void resultTable()
    {
        QFETCH(int, code);
        QFETCH(int, number);
        QFETCH(QString, description);
        // n starts at 99 so each row proves that networkResult wrote it.
        int n = 99;
        QString d;
        networkResult(code, n, d);
        QCOMPARE(n, number);
        QCOMPARE(d, description);
    }

    void listsMountedNetworkFileSystems()
    {
        testing::TestEnv env;
        // Only the cifs, nfs4 and smb3 lines count; ext4 and proc are skipped. The \040 escape for
        // a space in the last mount point must come out as a blank in the drive list.
        const QString table = env.writeFile(QStringLiteral("mounts"),
                                            "/dev/sda1 / ext4 rw 0 0\n"
                                            "//srv/a /mnt/a cifs rw 0 0\n"
                                            "proc /proc proc rw 0 0\n"
                                            "nas:/b /mnt/b nfs4 rw 0 0\n"
                                            "//srv/c /media/c\\040x smb3 rw 0 0\n");
        setMountTablePath(table);
        // network starts with a stale entry to show the list is replaced, not appended to.
        QStringList network{QStringLiteral("old")}, drives;
        int count = -1;
        QVERIFY(EnumerateConnectedResources(network, drives, count));
        QCOMPARE(count, 3);
        QCOMPARE(network, (QStringList{"//srv/a", "nas:/b", "//srv/c"}));
        QCOMPARE(drives, (QStringList{"/mnt/a", "/mnt/b", "/media/c x"}));

        // A mounted share cannot be let go without mount rights; others are not connected.
        int number = 0;
        QString text;
        // The backslash, upper-case form with a trailing separator still matches //srv/a from the
        // table, so it gets 5 rather than the number for an unknown share.
        QVERIFY(!CancelNetworkConnection(QStringLiteral("\\\\SRV\\a\\"), true, number, text));
        QCOMPARE(number, 5);
        QVERIFY(!CancelNetworkConnection(QStringLiteral("//srv/zz"), false, number, text));
        QCOMPARE(number, 2250);
        QVERIFY(!ConnectNetworkShare(QStringLiteral("pw"), QStringLiteral("u"), QStringLiteral("//srv/a"), number, text));
        QCOMPARE(number, 1222);

        env.writeFile(QStringLiteral("mounts"), "/dev/sda1 / ext4 rw 0 0\n");
        QVERIFY(EnumerateConnectedResources(network, drives, count));
        QCOMPARE(count, 0);
        // An empty result is a list holding one empty string, not an empty list, and count is 0.
        QCOMPARE(network, QStringList{QString()});
        QCOMPARE(drives, QStringList{QString()});

        setMountTablePath(env.root() + QStringLiteral("/missing"));
        count = 7;
        // A table that cannot be read makes the call fail, but count and the lists are still
        // reset.
        QVERIFY(!EnumerateConnectedResources(network, drives, count));
        QCOMPARE(count, 0);
        QCOMPARE(network, QStringList{QString()});
        setMountTablePath(QString());
    }
};

PERSONEL_TEST(TestNetworkShares);
#include "tst_network.moc"
