#pragma once
// A backup killed before one of its file steps, in the child backup_child:
// once the next start has settled it, the earlier pair or the new pair is
// left, never one of each; and the lock the killed copy held shuts nobody
// out. One data row a step, and one past the last: the backup that runs to
// its end. The steps are counted in this process as the child counts them.
#include "tests/transfer/backup_fixture.h"

#include "core/model/restore_staging.h"
#include "transfer/model/backup.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace testing {

// The day's pair of the first backup, or none; then a database and the
// institution list changed, as before each killed backup.
inline void prepare(Backup &b, bool earlierPair, const QString &yedek)
{
    QDir().mkpath(yedek);
    if (earlierPair)
        QVERIFY(b.run(yedek).ok);
    b.program.touchDatabase("data/1/Personel.mdb", "Sonra");
    b.program.write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Yeni\n");
}

// The file steps of that backup, counted in this process as the child
// counts them; 0 when it failed.
inline int backupSteps(bool earlierPair)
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

// The rows of killedAt for the backup after the day's earlier pair, or
// without one.
inline void addKillRows(bool earlierPair)
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("steps");
    const int steps = backupSteps(earlierPair);
    for (int step = 1; step <= steps + 1; ++step)
        QTest::addRow("step %d", step) << step << steps;
}

// The backup killed before file step `step` of its `steps` (one past the
// last: run to its end).
inline void killedAt(bool earlierPair, int step, int steps)
{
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

} // namespace testing
