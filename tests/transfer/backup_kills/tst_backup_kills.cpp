// A backup killed at each of its file steps, one step a row.
#include "modelenv.h"
#include "testregistry.h"
#include "tests/transfer/backup_fixture.h"

#include "core/model/restore_staging.h"
#include "transfer/model/backup.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using testing::Backup;
using testing::BackupChild;
using testing::kPassword;
using testing::digest;
using testing::unsettled;

namespace {

// The day's pair of the first backup, or none; then a database and the
// institution list changed, as before each killed backup.
void prepare(Backup &b, bool earlierPair, const QString &yedek)
{
    QDir().mkpath(yedek);
    if (earlierPair)
        QVERIFY(b.run(yedek).ok);
    b.program.touchDatabase("data/1/Personel.mdb", "Sonra");
    b.program.write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Yeni\n");
}

// The file steps of that backup, counted in this process as the child
// counts them; 0 when it failed.
int backupSteps(bool earlierPair)
{
    Backup b;
    const QString yedek = b.program.app("Yedek");
    prepare(b, earlierPair, yedek);
    int steps = 0;
    transfer::setBackupStepHook([&steps](int step) { steps = std::max(steps, step); });
    const bool ok = b.run(yedek).ok;
    transfer::setBackupStepHook({});
    return ok ? steps : 0;
}

} // namespace

class TestBackupKills : public QObject {
    Q_OBJECT
private slots:
    // A backup killed before any of its file steps leaves, once the next
    // start has settled it, the earlier pair or the new pair, never one of
    // each; and the lock the killed copy held shuts nobody out. A row for
    // each step, and one past the last: the backup that runs to its end.
    void killedAtEachStep_data()
    {
        QTest::addColumn<bool>("earlierPair");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        for (const bool earlierPair : {true, false}) {
            const int steps = backupSteps(earlierPair);
            for (int step = 1; step <= steps + 1; ++step)
                QTest::addRow("%s, step %d", earlierPair ? "the day's pair updated" : "the day's first pair", step)
                    << earlierPair << step << steps;
        }
    }
    void killedAtEachStep()
    {
        QFETCH(bool, earlierPair);
        QFETCH(int, step);
        QFETCH(int, steps);
        QVERIFY(steps > 5 && steps < 40);
        Backup b;
        const QString yedek = b.program.app("Yedek");
        prepare(b, earlierPair, yedek);
        if (QTest::currentTestFailed())
            return;
        const QByteArray oldP = earlierPair ? digest(b.yedek("P20261211.zip")) : QByteArray();
        const QByteArray oldI = earlierPair ? digest(b.yedek("i20261211.zip")) : QByteArray();

        BackupChild child;
        child.start(yedek, step);
        const bool killed = child.killed();
        QCOMPARE(killed, step <= steps);
        if (!killed)
            QCOMPARE(child.exitCode(), 0);
        core::repairInterruptedBackupAtStart(b.env.appDir());

        const QString p = b.yedek("P20261211.zip");
        const QString i = b.yedek("i20261211.zip");
        const bool newP = QFile::exists(p)
                          && testing::entryContent(p, "1/Personel.mdb", kPassword)
                                 == testing::fileContent(b.program.app("data/1/Personel.mdb"));
        const bool newI = QFile::exists(i) && testing::entryContent(i, "Kurum.ini", kPassword) == "[KURUMLAR]\n1=Yeni\n";
        const bool oldPair = earlierPair ? digest(p) == oldP && digest(i) == oldI : !QFile::exists(p) && !QFile::exists(i);
        QVERIFY(oldPair != (newP && newI));
        if (!killed)
            QVERIFY(newP && newI);
        QCOMPARE(unsettled(b, yedek), QStringList());

        // The next backup goes ahead.
        const transfer::ZipOutcome next = b.run(yedek);
        QVERIFY2(next.ok, qPrintable(next.message));
    }
};

PERSONEL_TEST(TestBackupKills);
#include "tst_backup_kills.moc"
