#include "../report_test_layout.h"
#include "mount_fixture.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestMarginsFullDisk : public QObject {
    Q_OBJECT
private slots:
    // A paper whose margins are not stored yet, on a full machine folder:
    // it is made with the layout's own margins, says nothing, and offers
    // them to the file again at the next run.
    void paperIsMadeWithItsOwnMargins()
    {
        testing::TestEnv env;
        testing::SmallFileSystem disk(env.machineDir(), "size=64k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        core::resetActiveReportAyar();
        platform::report::Printer::setAvailabilityProbe([] { return true; });
        const auto reset = qScopeGuard([] {
            platform::report::Printer::setAvailabilityProbe({});
            core::resetActiveReportAyar();
        });
        QVERIFY(QDir().mkpath(env.machineDir() + "/Bosluk"));
        QVERIFY(disk.fill("dolgu"));

        MarginLayout r;
        r.Run();
        QCOMPARE(r.Pages().size(), 1);
        const platform::report::PageSettings &p = r.pageSettings;
        QCOMPARE((QList<double>{p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin}),
                 (QList<double>{340, 56, 396, 226}));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!QFile::exists(core::MarginsFilePath()));

        // Room again: the next run keeps them.
        QVERIFY(QFile::remove(env.machineDir() + "/dolgu"));
        r.Run();
        QCOMPARE(core::IniOkuYaz("OKU", core::MarginsFilePath(), "ar_A4YatayBordro", "sol"), QStringLiteral("5"));
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestMarginsFullDisk);
#include "tst_margins_full_disk.moc"
