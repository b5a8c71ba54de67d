#pragma once
// A backup killed before one of its file steps, in the child backup_child:
// once the next start has settled it, the earlier pair or the new pair is
// left, never one of each; and the lock the killed copy held shuts nobody
// out. One data row a step, and one past the last: the backup that runs to
// its end. The steps are counted in this process as the child counts them.
#include "table_parts.h"
#include "tests/transfer/backup_fixture.h"

#include "core/model/restore_staging.h"
#include "transfer/model/backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace testing {

// The day's pair of a first backup of a program folder as Backup makes
// it, taken once in this process: every row starts from a copy of it rather
// than a backup of its own. Asked before the row's own Backup is made.
inline QString earlierPairFolder()
{
    static QTemporaryDir kept;
    static const bool made = [] {
        Backup b;
        const QString yedek = b.program.app("Yedek");
        QDir().mkpath(yedek);
        if (!b.run(yedek).ok)
            return false;
        for (const char *name : {"P20261211.zip", "i20261211.zip"})
            if (!QFile::copy(yedek + QLatin1Char('/') + QLatin1String(name), kept.filePath(QLatin1String(name))))
                return false;
        return true;
    }();
    return made ? kept.path() : QString();
}

// The day's pair of the first backup, or none; then a database and the
// institution list changed, as before each killed backup.
inline void prepare(Backup &b, const QString &earlierPair, const QString &yedek)
{
    QDir().mkpath(yedek);
    for (const char *name : {"P20261211.zip", "i20261211.zip"})
        if (!earlierPair.isEmpty())
            QVERIFY(QFile::copy(earlierPair + QLatin1Char('/') + QLatin1String(name),
                                yedek + QLatin1Char('/') + QLatin1String(name)));
    b.program.touchDatabase("data/1/Personel.mdb", "Sonra");
    b.program.write(QStringLiteral("Kurum.ini"), "[KURUMLAR]\n1=Yeni\n");
}

// The earlier pair when the backup updates one, else none; empty and
// failed when it could not be made.
inline QString earlierPairFor(bool update)
{
    if (!update)
        return QString();
    const QString folder = earlierPairFolder();
    if (folder.isEmpty())
        QTest::qFail("the day's first backup failed", __FILE__, __LINE__);
    return folder;
}

// The file steps of that backup, counted in this process as the child
// counts them; 0 when it failed. Counted once in this process.
inline int backupSteps(bool earlierPair)
{
    static int counted[2] = {-1, -1};
    int &steps = counted[earlierPair ? 1 : 0];
    if (steps >= 0)
        return steps;
    const QString pair = earlierPairFor(earlierPair);
    Backup b;
    const QString yedek = b.program.app("Yedek");
    prepare(b, pair, yedek);
    int reached = 0;
    transfer::setBackupStepHook([&reached](int step) { reached = std::max(reached, step); });
    const bool ok = b.run(yedek).ok;
    transfer::setBackupStepHook({});
    steps = ok ? reached : 0;
    return steps;
}

// The rows of killedAt that `part` takes, for the backup after the day's
// earlier pair, or without one.
inline void addKillRows(bool earlierPair, TablePart part)
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("steps");
    const int steps = backupSteps(earlierPair);
    for (int step = 1; step <= steps + 1; ++step)
        if (part.takes())
            QTest::addRow("step %d", step) << step << steps;
}

// The backup killed before file step `step` of its `steps` (one past the
// last: run to its end).
inline void killedAt(bool earlierPair, int step, int steps)
{
    QVERIFY(steps > 5 && steps < 40);
    const QString pair = earlierPairFor(earlierPair);
    if (QTest::currentTestFailed())
        return;
    Backup b;
    const QString yedek = b.program.app("Yedek");
    prepare(b, pair, yedek);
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
