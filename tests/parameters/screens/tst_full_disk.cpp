/*
 * Checks that the two parameter screens that write Kurum.ini survive a full program folder. Each
 * data row picks a writer screen and a small file system kind, and skips when that kind cannot be
 * mounted. The test opens the screen, records the bytes of Kurum.ini, fills the disk and then
 * clicks the control that triggers the write. It then requires that testing::fullDiskFault reports
 * nothing, that the file is byte for byte as it was and that the screen is still open. For the law
 * screen it also requires that the tick box shows the stored state again.
 */
#include "db_files.h"
#include "fixture.h"
#include "full_disk.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "parameters/screens/frm_kanunParametreleri.h"
#include "parameters/screens/frm_parametreler.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace parameters;

class TestParametersFullDisk : public QObject {
    Q_OBJECT
private slots:
    // The settings these screens keep in Kurum.ini, on a full program
    // folder: one message naming the full disk, Kurum.ini as it was, the
    // screen open and showing what the file holds.
    void settingsOnAFullDisk_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("kind");
        // Every writer runs on both disk kinds, giving four rows; the kind goes through an int
        // column and is cast back with testing::DiskKind(kind).
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            QTest::addRow("union dues, Çıkış (%s)", name) << "sendika" << int(kind);
            QTest::addRow("communiqué option ticked (%s)", name) << "teblig" << int(kind);
        }
    }
    void settingsOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ParametersFixture fixture(env);
        // Stores "0" under SENDIKA/VERGI before the screen opens, so the union box ticked below
        // differs from what the file holds.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "0");
        const QString ini = core::KurumIniPath();

        std::unique_ptr<QWidget> screen;
        QWidget *click = nullptr;
        std::function<bool()> showsTheFile;
        if (writer == "sendika") {
            auto *s = new frm_parametreler;
            screen.reset(s);
            // With delete-on-close off, the unique_ptr stays the only owner, so the isVisible
            // check after the click reads a live widget.
            s->setAttribute(Qt::WA_DeleteOnClose, false);
            s->show();
            s->chkSendika->setChecked(true);
            click = s->BtnExit;
        } else {
            auto *s = new frm_kanunParametreleri;
            screen.reset(s);
            s->setAttribute(Qt::WA_DeleteOnClose, false);
            s->show();
            QVERIFY(typeCell(s->sprDoubleS[12], 1, 1, "1400,5"));
            click = s->chkTeblig;
            // After the refused write the communiqué box must be unticked again, matching the
            // file.
            showsTheFile = [s] { return !s->chkTeblig->isChecked(); };
        }
        // The bytes are taken before the disk is filled, so any partial write made during the
        // click shows up in the comparison.
        const QByteArray before = testing::bytesOf(ini);
        // The fill must succeed, or the click would not meet a full disk at all.
        QVERIFY(disks.fill());

        testing::clickInTheProgram({click});

        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(ini), before);
        QVERIFY(screen->isVisible());
        if (showsTheFile)
            QVERIFY(showsTheFile());
    }
};

PERSONEL_TEST(TestParametersFullDisk);
#include "tst_full_disk.moc"
