/*
 * Fills the disk under the program folder just before a write, then checks how three paths react:
 * saving the sibling pages' settings, taking firms over from the bookkeeping program, and
 * exporting payroll lines to its ledger. Each test mounts small file systems through FullDisks and
 * skips when they cannot be mounted. It builds its screen and sibling files with ScreenFixture and
 * SqliteSiblings, and records the bytes of the files that must not change. Only then does it call
 * fill(), because the setup itself writes Kurum.ini and databases. The action runs through
 * clickInTheProgram or runInTheProgram, and the test then checks the responder's messages, the
 * recorded bytes and that the program did not end.
 */
#include "db_files.h"
#include "full_disk.h"
#include "screen_fixture.h"
#include "sibling_files.h"
#include "testregistry.h"
#include "tests/transfer/ledger_fixture.h"

#include "core/model/firm_values.h"
#include "core/ui/actions.h"
#include "parameters/screens/frm_parametreler.h"
#include "payroll/engine/calc_state.h"
#include "sgk_documents/screens/frm_belgeler.h"
#include "transfer/screens/frm_parametreler_merla.h"
#include "transfer/screens/frm_parametreler_tovra.h"
#include "transfer/screens/tovra_aktar.h"
#include "platform/grid/grid.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/picture_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>

using testing::ScreenFixture;
using testing::SqliteLedgers;
using testing::SqliteSiblings;

class TestTransferFullDisk : public QObject {
    Q_OBJECT
private slots:
    // The sibling programs' settings in Kurum.ini, saved on a full program
    // folder: one message naming the full disk, Kurum.ini as it was, the
    // screen open.
    void siblingSettingsOnAFullDisk_data()
    {
        // writer picks the page whose save button is clicked: "tovra" for the bookkeeping page,
        // anything else for the tradesmen page.
        QTest::addColumn<QString>("writer");
        // The DiskKind travels as an int and is cast back with testing::DiskKind(kind) in the
        // test.
        QTest::addColumn<int>("kind");
        // Each disk kind gives one row per writer, so the test runs four times: two writers on
        // tmpfs and two on 1 KB blocks.
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            QTest::addRow("bookkeeping program, Kaydet (%s)", name) << "tovra" << int(kind);
            QTest::addRow("tradesmen program, Kaydet (%s)", name) << "merla" << int(kind);
        }
    }
    void siblingSettingsOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        // A file system that could not be mounted skips the row instead of failing it.
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString sibling = env.root() + "/kardes";
        // The sibling folder gets both FIRBIL.MDB and FIRTAN.MDB so either page accepts it: the
        // bookkeeping save only stores a folder holding FIRBIL.MDB, and the tradesmen list is read
        // from FIRTAN.MDB.
        SqliteSiblings::table(sibling + "/FIRBIL.MDB", "FIRTABLO",
                              {"FIRMA_KOD", "FIRMA_AD", "FIRMA_CDY", "FIRMA_VNO", "FIRMA_SIRA", "FIRMA_FAAL"},
                              {{"K1", "Bir", "", "1", 1, ""}});
        SqliteSiblings::table(sibling + "/FIRTAN.MDB", "FIRTABLO", {"FIRMA_SIRA", "FIRMA_ADI"}, {{3, "Üç"}});
        auto *screen = f.keep(new parameters::frm_parametreler);
        // Closing must not delete the screen, so the final isVisible check still reaches a live
        // object.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        QPushButton *save = nullptr;
        if (writer == "tovra") {
            auto *tovra = qobject_cast<transfer::frm_parametreler_tovra *>(screen->tovraPage);
            tovra->Dir1->setPath(sibling);
            tovra->Check1->setChecked(true);
            save = tovra->btnKaydet;
        } else {
            auto *merla = qobject_cast<transfer::frm_parametreler_merla *>(screen->merlaPage);
            merla->Dir2->setPath(sibling);
            // Index 0 is the prompt, so index 1 is the single firm read from FIRTAN.MDB.
            merla->cmbKurumlar->setCurrentIndex(1);
            save = merla->btnMerlaKaydet;
        }
        // The page being saved is brought to the front before its button is clicked.
        screen->SSTab1->setCurrentWidget(writer == "tovra" ? screen->tovraPage : screen->merlaPage);
        const QString ini = f.program.app("Kurum.ini");
        // Kurum.ini is read before the disk is filled, so any partial write afterwards shows up as
        // different bytes.
        const QByteArray before = testing::bytesOf(ini);
        QVERIFY(disks.fill());

        testing::clickInTheProgram({save});

        // fullDiskFault returns an empty string when the responder's messages, the program's end
        // state and the program folder match a single full-disk report. Otherwise it returns a
        // description, which QVERIFY2 prints.
        const QString fault = testing::fullDiskFault(f.responder, env.ended(), env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(ini), before);
        QVERIFY(screen->isVisible());
    }

    // Firms taken over from the bookkeeping program on a full program
    // folder: the full disk is told once and the firms after it are not
    // tried; Kurum.ini and the data folders stay as they were.
    void firmsTakenOverOnAFullDisk()
    {
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind::Tmpfs);
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        SqliteSiblings::table(tovra + "/FIRBIL.MDB", "FIRTABLO",
                              {"FIRMA_KOD", "FIRMA_AD", "FIRMA_CDY", "FIRMA_VNO", "FIRMA_SIRA", "FIRMA_FAAL"},
                              {{"K1", "Yeni Bir", "", "", 1, ""}, {"K2", "Yeni İki", "", "", 2, ""}});
        // The folder stored: "Firmaları Aktar" is on.
        f.program.write("Kurum.ini", QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[TOVRA]\nYOL=%1\n").arg(tovra).toUtf8());
        auto *screen = f.keep(new parameters::frm_parametreler);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        auto *page = qobject_cast<transfer::frm_parametreler_tovra *>(screen->tovraPage);
        screen->SSTab1->setCurrentWidget(page);
        QCOMPARE(page->sprFirma->MaxRows(), 2);
        QVERIFY(page->XPButton1->isEnabled());
        const QByteArray before = testing::bytesOf(f.program.app("Kurum.ini"));
        // The data folder names are recorded so that a half-made institution folder left behind
        // fails the comparison.
        const QStringList folders = QDir(f.program.app("data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(disks.fill());

        // The queued Yes answers the question asked before the firms are taken over.
        f.responder.answers << platform::ui::vbYes;
        testing::clickInTheProgram({page->XPButton1});

        QCOMPARE(f.responder.messages.size(), 2); // the question, then the full disk
        // The question is dropped so that fullDiskFault sees only the full-disk report.
        f.responder.messages.removeFirst();
        const QString fault = testing::fullDiskFault(f.responder, env.ended(), env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(f.program.app("Kurum.ini")), before);
        QCOMPARE(QDir(f.program.app("data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        QVERIFY(screen->isVisible());
    }

    // The export to the bookkeeping program on a full program folder: the
    // lines of every listed person are sent, and the closing message says
    // that Ent.ini could not mark them, and why.
    void expenseExportMarksOnAFullDisk()
    {
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind::Tmpfs);
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ScreenFixture f(env);
        SqliteSiblings siblings;
        SqliteLedgers ledgers;
        const QString tovra = env.root() + "/tovra";
        // The ledger path matches the sibling row below: FRM7 for FIRMA_SIRA 7 and IDH2025 for
        // FIRMA_CDY "2025".
        const QString ledger = tovra + "/FRM7/IDH2025.mdb";
        f.program.write("Kurum.ini",
                        QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[TOVRA]\nYOL=%1\nBUC=1\nSIP=0\nIIP=0\n").arg(tovra).toUtf8());
        // The tax number 123456789 is the same in the global firm values, in FIRMA_VNO and in
        // Personel.mdb's Firma row. The scope guard resets the global values when the test leaves,
        // so later tests do not inherit them.
        core::firmValues().VergiNosu = QStringLiteral("123456789");
        const auto reset = qScopeGuard([] { core::resetFirmValues(); });
        SqliteSiblings::table(tovra + "/FIRBIL.MDB", "FIRTABLO", {"FIRMA_VNO", "FIRMA_SIRA", "FIRMA_CDY"},
                              {{"123456789", 7, "2025"}});
        SqliteLedgers::make(ledger);
        {
            platform::db::Database db(f.program.app("data/1/Personel.mdb"));
            db.execute("UPDATE Firma SET vergiNosu = '123456789'");
            // Two people are inserted for 2009/12, which is why two ledger rows are expected.
            for (const QString &tc : {QStringLiteral("11111111111"), QStringLiteral("22222222222")})
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_MTH_SIGORTA) "
                           "VALUES (?, 2009, 12, 'Ali Can', 1000)",
                           {tc});
        }
        // holder owns the check boxes and picture box that the export reads, and deletes them when
        // the test ends.
        QWidget holder;
        sgk_documents::BelgeEkrani belgeler;
        belgeler.yil = "2009";
        belgeler.ay = "12";
        belgeler.donemBasligi = "2009 - Aralık";
        belgeler.tcNolari = {"11111111111", "22222222222"};
        belgeler.chkBU = new QCheckBox(&holder);
        belgeler.chkSI = new QCheckBox(&holder);
        belgeler.chkII = new QCheckBox(&holder);
        belgeler.PicBAR = new platform::widgets::PictureBox(&holder);
        const QByteArray before = testing::bytesOf(f.program.app("Ent.ini"));
        QVERIFY(disks.fill());

        f.responder.answers << platform::ui::vbYes;
        // postAction with holder as context runs the export inside the program's event loop, the
        // way a click on the documents screen would.
        testing::runInTheProgram([&] { core::postAction(&holder, [&] { transfer::Tovra_Aktar(belgeler); }); });

        // Both people's lines reach the ledger even though the full program folder later refuses
        // Ent.ini.
        QCOMPARE(SqliteLedgers::rows(ledger).size(), 2);
        QCOMPARE(f.responder.messages.size(), 2);
        const QString closing = f.responder.last().text;
        QVERIFY2(closing.startsWith(QStringLiteral("2009 - Aralık Aktarımı tamamlanmıştır.")), qPrintable(closing));
        QVERIFY2(closing.contains(QStringLiteral("Ent.ini dosyasında işaretlenemedi")), qPrintable(closing));
        // The closing message names the disk and quotes the program folder's path.
        QVERIFY2(closing.contains(QStringLiteral("Diskte")) && closing.contains('"' + env.appDir() + '"'),
                 qPrintable(closing));
        QCOMPARE(testing::bytesOf(f.program.app("Ent.ini")), before);
        // A failed Ent.ini write must not end the program.
        QVERIFY(!env.ended());
    }
};

PERSONEL_TEST(TestTransferFullDisk);
#include "tst_full_disk.moc"
