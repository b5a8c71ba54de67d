#include "copy_process.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A writer process on the program folder of the fixture.
struct Copy : testing::CopyProcess {
    Copy(const QString &tcno, const char *mode)
        : CopyProcess(QStringLiteral(COPY_WRITER), {tcno, QString::fromLatin1(mode)})
    {
    }
};

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT
private slots:
    // One copy holds the write lock of Personel.mdb in an open transaction;
    // the other copy's write waits for it instead of failing, and both
    // cards are stored. The databases keep the rollback journal.
    void secondWriterWaitsForTheFirst()
    {
        testing::ModelEnv env;
        env.installTemplates();
        QDir().mkpath(core::kurumFolder(1));
        QVERIFY(QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(1)));
        QFile(core::personelDbPath(1)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        Copy first("11111111110", "hold");
        QCOMPARE(first.nextLine(), QByteArray("held"));
        Copy second("22222222220", "write");
        QCOMPARE(second.nextLine(), QByteArray("waiting"));
        first.process.write("\n");
        QCOMPARE(first.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(first.succeeded(), first.process.readAllStandardError().constData());
        QCOMPARE(second.nextLinePastWaits(), QByteArray("done"));
        QVERIFY2(second.succeeded(), second.process.readAllStandardError().constData());

        core::Database db = core::openDatabase(core::dbPersonel, 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PersonelBilgi WHERE Per_Tcno IN (?, ?)",
                           {"11111111110", "22222222220"})
                     .toInt(),
                 2);
        QCOMPARE(db.scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    }
};

PERSONEL_TEST(TestTwoCopies);
#include "tst_two_copies.moc"
