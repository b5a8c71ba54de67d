// The backup that updates the day's pair killed at each of its file steps.
#include "testregistry.h"
#include "tests/transfer/backup_kills.h"

#include <QTest>

class TestBackupKillsUpdate : public QObject {
    Q_OBJECT
private slots:
    void killedAtEachStep_data() { testing::addKillRows(true); }
    void killedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(int, steps);
        testing::killedAt(true, step, steps);
    }
};

PERSONEL_TEST(TestBackupKillsUpdate);
#include "tst_backup_kills_update.moc"
