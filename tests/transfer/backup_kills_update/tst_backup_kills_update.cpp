// The backup that updates the day's pair killed at each of its file steps.
// Each function takes every eighth step: a killed backup and the next one
// take long on a busy machine.
#include "table_parts.h"
#include "testregistry.h"
#include "tests/transfer/backup_kills.h"

#include <QTest>

class TestBackupKillsUpdate : public QObject {
    Q_OBJECT
    void killedAtEachStepRows(testing::TablePart part) { testing::addKillRows(true, part); }
    void killedAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(int, steps);
        testing::killedAt(true, step, steps);
    }
private slots:
    PERSONEL_TABLE_PART(killedAtEachStep, 1, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 2, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 3, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 4, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 5, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 6, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 7, 8)
    PERSONEL_TABLE_PART(killedAtEachStep, 8, 8)
};

PERSONEL_TEST(TestBackupKillsUpdate);
#include "tst_backup_kills_update.moc"
