// The day's first backup killed at each of its file steps.
#include "testregistry.h"
#include "tests/transfer/backup_kills.h"

#include <QTest>

class TestBackupKills : public QObject {
    Q_OBJECT
private slots:
    void killedAtEachStep_data() { testing::addKillRows(false); }
    void killedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(int, steps);
        testing::killedAt(false, step, steps);
    }
};

PERSONEL_TEST(TestBackupKills);
#include "tst_backup_kills.moc"
