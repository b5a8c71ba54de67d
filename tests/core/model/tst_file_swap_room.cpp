/*
 * Checks that, with the disk holding the swap folder full, both clearing the swap folder and
 * swapping files fail with a disk-full message that names the swap folder rather than with
 * ErrSwapPending. It also checks that no file moves into place and that recoverUnfinishedSwap
 * finds nothing to do afterwards.
 */
#include "modelenv.h"
#include "mount_fixture.h"
#include "testregistry.h"

#include "core/model/file_swap.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The swap's lock file on a disk that cannot take it: a full disk, never a
// restore "cut short" that is not there.
class TestFileSwapRoom : public QObject {
    Q_OBJECT
private slots:
    void lockOnAFullDisk()
    {
        testing::ModelEnv env;
        // A 64k file system is mounted over the app folder; mounting needs root, and without it
        // the slot is skipped.
        testing::SmallFileSystem disk(env.appDir(), "size=64k");
        if (!disk.isMounted())
            QSKIP("a small file system can be mounted by root only");
        const QString swap = core::swapFolder(env.appDir());
        QVERIFY(QDir().mkpath(core::swapNewFolder(env.appDir())));
        // The new Kurum.ini is staged before the disk is filled, so only the swap's own lock lacks
        // room.
        QFile fresh(core::swapNewFolder(env.appDir()) + "/Kurum.ini");
        QVERIFY(fresh.open(QIODevice::WriteOnly) && fresh.write("[KURUMLAR]\n") > 0);
        fresh.close();
        QVERIFY(disk.fill("dolu"));
        // Clearing is tried first and swapping second; each must throw, and QFAIL is reached only
        // if one of them returns.
        for (const bool swapping : {false, true}) {
            try {
                if (swapping)
                    core::swapFiles(env.appDir(), {{"Kurum.ini", env.appDir() + "/Kurum.ini"}}, "i20261211.zip");
                else
                    core::clearSwapFolder(env.appDir());
                QFAIL("a lock made on a full disk");
            } catch (const platform::Error &e) {
                QVERIFY2(e.number() != core::ErrSwapPending, qPrintable(e.description()));
                QVERIFY2(e.description().contains(QStringLiteral("Diskte yeterli boş yer yok: \"") + swap + '"'),
                         qPrintable(e.description()));
            }
        }
        // The failed swap must not have moved the staged file into place.
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini"));
        // At the start nothing is pending: nothing to say.
        QCOMPARE(core::recoverUnfinishedSwap(env.appDir()).result, core::SwapRecovery::Nothing);
    }
};

PERSONEL_TEST(TestFileSwapRoom);
#include "tst_file_swap_room.moc"
