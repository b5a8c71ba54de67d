// The day's first backup killed at each of its file steps.
// Each function takes every sixth step: a killed backup and the next one
// take long on a busy machine.
#include "table_parts.h"
#include "testregistry.h"
#include "tests/transfer/backup_kills.h"

#include <QTest>

class TestBackupKills : public QObject {
    Q_OBJECT
    void killedAtEachStepRows(testing::TablePart part) { testing::addKillRows(false, part); }
    void killedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(int, steps);
        testing::killedAt(false, step, steps);
    }
private slots:
    PERSONEL_TABLE_PART(killedAtEachStep, 1, 6)
    PERSONEL_TABLE_PART(killedAtEachStep, 2, 6)
    PERSONEL_TABLE_PART(killedAtEachStep, 3, 6)
    PERSONEL_TABLE_PART(killedAtEachStep, 4, 6)
    PERSONEL_TABLE_PART(killedAtEachStep, 5, 6)
    PERSONEL_TABLE_PART(killedAtEachStep, 6, 6)
};

PERSONEL_TEST(TestBackupKills);
#include "tst_backup_kills.moc"
