/*
 * Drives each shell screen that writes a settings or text file, and the database copies, against a
 * disk from testing::FullDisks, mounted as tmpfs or with 1 KB blocks; a row is skipped when that
 * disk cannot be mounted. Each test first builds the program's state with ProgramValues or
 * MainWindowFixture and records the target file's bytes and whether it exists. It then fills the
 * disk and triggers the write through the screen's own button or a posted action. The checks
 * compare the file with what was recorded, read the messages the program gave through
 * env.responder, and confirm the program and its screens still run as the row expects.
 */
#include "db_files.h"
#include "../report_test_layout.h"
#include "full_disk.h"
#include "main_window_fixture.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_RprAyar.h"
#include "core/screens/frm_kurumSec.h"
#include "core/screens/frm_newVersion.h"
#include "core/screens/screens.h"
#include "core/ui/actions.h"
#include "core/ui/data_access.h"
#include "core/ui/frm_Help.h"
#include "platform/grid/grid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The program folder with its templates, institution 1 and nothing chosen.
struct ProgramValues {
    // Every core value group is reset before AppDir is set, so a row never inherits the previous
    // row's institution or report settings. The Bosluk folder is made because the margins row
    // expects its file under machineDir()/Bosluk. The printer probe always answers true, so the
    // report code sees a printer as available.
    explicit ProgramValues(testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetInstitutionValues();
        core::resetActiveReportAyar();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        QDir().mkpath(env.machineDir() + QStringLiteral("/Bosluk"));
        platform::report::Printer::setAvailabilityProbe([] { return true; });
    }
    // Undoes the constructor in reverse order and clears the probe with an empty function, so
    // later tests do not see a probe that always answers true.
    ~ProgramValues()
    {
        platform::report::Printer::setAvailabilityProbe({});
        core::resetActiveReportAyar();
        core::resetInstitutionValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

} // namespace

class TestCoreFullDisk : public QObject {
    Q_OBJECT
private slots:
    // Every settings file and text a screen of the shell writes, on a full
    // disk: one message naming the full disk and its folder, the file as it
    // was, the program running and the screen open (a choice that is made
    // all the same closes its screen as it always does).
    void writersOnAFullDisk_data()
    {
        // Each of the five writers runs on both disk kinds, giving ten rows; kind is stored as an
        // int and cast back to testing::DiskKind in the test.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("kind");
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            QTest::addRow("margins, Kaydet ve Çık (%s)", name) << "margins" << int(kind);
            QTest::addRow("version notice, Daha Sonra Hatırlat (%s)", name) << "notice" << int(kind);
            QTest::addRow("institution chosen (%s)", name) << "choice" << int(kind);
            QTest::addRow("new institution (%s)", name) << "new" << int(kind);
            QTest::addRow("help text saved (%s)", name) << "help" << int(kind);
        }
    }
    void writersOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ProgramValues program(env);
        core::registerScreens();

        // By default the written file is Kurum.ini in the program folder; the margins and help
        // rows change file and folder below, since the message must name the folder the write went
        // to.
        QString file = core::KurumIniPath();
        QString folder = env.appDir();
        std::unique_ptr<QWidget> screen;
        std::function<void()> act;
        std::function<void()> check;
        bool stays = false; // the margins dialog, its report not run again
        int starts = 0;
        if (writer == "margins") {
            file = core::MarginsFilePath();
            folder = env.machineDir() + "/Bosluk";
            auto report = std::make_shared<MarginLayout>();
            report->Run();
            // The margins dialog opens modally, so the responder's onModal hook drives it. It
            // types 25 into the first margin field, records the report's start count and presses
            // Kaydet. stays ends up true only if the dialog is still open and the failed save did
            // not start the report again.
            env.responder.onModal = [&stays, &starts, report](QWidget *w) {
                auto *dialog = qobject_cast<frm_RprAyar *>(w);
                dialog->show();
                dialog->findChild<QLineEdit *>("XPText1_0")->setText("25");
                starts = report->starts;
                QTest::mouseClick(dialog->findChild<QPushButton *>("btnKatdet"), Qt::LeftButton);
                stays = dialog->isVisible() && report->starts == starts;
                return 0;
            };
            // The toolbar click is posted with core::postAction and run below through
            // testing::runInTheProgram, unlike the other writers, whose act is called directly.
            act = [report] { core::postAction(qApp, [report] { report->clickTool(core::ToolSayfaAyar); }); };
            check = [&stays, &env] {
                QCOMPARE(env.responder.modalScreens.size(), 1);
                QVERIFY(stays);
            };
        } else if (writer == "notice") {
            auto *notice = new core::frm_newVersion;
            screen.reset(notice);
            notice->show();
            // XPButton1[1] is the notice's second button, the one named in the row; after the
            // failed write the notice must still close, as checked near the end.
            act = [notice] { testing::clickInTheProgram({notice->XPButton1[1]}); };
        } else if (writer == "choice" || writer == "new") {
            // The choice and new rows need institution 1 listed with its data created, so the list
            // has a row to select and Kurum.ini already exists before the disk is filled.
            core::KurumEkle(QStringLiteral("Deneme Ltd"));
            core::DataKontrolEt(QStringLiteral("H"), 1);
            auto *choice = new core::frm_kurumSec;
            screen.reset(choice);
            choice->show();
            if (writer == "choice") {
                choice->spRX->SetActiveCell(1, 1);
                act = [choice] { testing::clickInTheProgram({choice->btn_Sec}); };
                check = [choice] {
                    // The choice holds for this run.
                    QCOMPARE(core::data().AktifKurumNo, qint16(1));
                    QCOMPARE(choice->result(), int(QDialog::Accepted));
                };
            } else {
                // The second option opens the creation panel; saving the new name must fail on the
                // full disk and leave the screen open on it.
                choice->XPOption1[1]->click();
                choice->xpKurum->setText(QStringLiteral("Yeni Ltd"));
                act = [choice] { testing::clickInTheProgram({choice->XPButton1}); };
                check = [choice] { QVERIFY(choice->isVisible()); };
            }
        } else {
            // The help text is written to Sabitler.sys under the key in Wform, so file points
            // there while folder stays appDir.
            file = env.appDir() + "/Sabitler.sys";
            auto *help = new core::frm_Help;
            screen.reset(help);
            help->Wform = QStringLiteral("Sabitler");
            help->show();
            help->txtHelp->setPlainText(QStringLiteral("Firma bilgileri burada girilir."));
            act = [help] { testing::clickInTheProgram({help->XPButton1}); };
            check = [help] { QVERIFY(help->isVisible()); };
        }
        // Bytes and existence are read before the disk is filled: every writer must leave the file
        // exactly as it was, or absent if it did not exist.
        const QByteArray before = testing::bytesOf(file);
        const bool existed = QFile::exists(file);
        QVERIFY(disks.fill());

        if (writer == "margins")
            testing::runInTheProgram(act);
        else
            act();

        // A non-empty result from testing::fullDiskFault for this folder fails the row and is
        // printed as the reason.
        const QString fault = testing::fullDiskFault(env, folder);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QFile::exists(file), existed);
        QCOMPARE(testing::bytesOf(file), before);
        // Only the notice closes after its failed write; the other screens are checked by their
        // own check functions.
        if (writer == "notice")
            QVERIFY(!screen->isVisible()); // closed as the clerk asked
        if (check)
            check();
    }

    // A new institution's database, or the last copy put back in place of a
    // missing one, on a disk with room for Kurum.ini but not for the
    // database: one "DİKKAT" in Turkish alone naming the full disk and the
    // institution's folder, no database and no temporary left there.
    void databaseCopiesOnAFullDisk_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<int>("kind");
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            QTest::addRow("Yeni Kurum (%s)", name) << "new" << int(kind);
            QTest::addRow("Yedek yerine konulsun mu, Evet (%s)", name) << "backup" << int(kind);
        }
    }
    void databaseCopiesOnAFullDisk()
    {
        QFETCH(QString, copy);
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ProgramValues program(env);
        core::registerScreens();
        core::KurumEkle(QStringLiteral("Deneme Ltd"));
        core::DataKontrolEt(QStringLiteral("H"), 1);
        std::unique_ptr<core::frm_kurumSec> choice;
        // folder is the institution whose database is written: 2 for a new institution, 1 when its
        // removed database is put back.
        QString folder = core::kurumFolder(1);
        QStringList left; // the institution's files after the refusal
        if (copy == "new") {
            folder = core::kurumFolder(2);
            choice = std::make_unique<core::frm_kurumSec>();
            choice->show();
            choice->XPOption1[1]->click();
            choice->xpKurum->setText(QStringLiteral("Yeni Ltd"));
        } else {
            // After compaction and removal, the backup file named by backupPathOf is the one file
            // the folder should still hold. The queued vbYes answers the question about putting
            // the backup in place.
            core::compactDatabase(core::personelDbPath(1));
            QVERIFY(QFile::remove(core::personelDbPath(1)));
            left << QFileInfo(core::backupPathOf(core::personelDbPath(1))).fileName();
            env.responder.answers.enqueue(platform::ui::vbYes);
        }
        // Cleared so that the last message, and the loop over all messages, see only what the copy
        // attempt said.
        env.responder.messages.clear();
        // Room for the list and its lock, not for the database.
        QVERIFY(disks.fill());
        // The room named in the comment above comes from shrinking appDir's dolgu file by 16 *
        // 1024 = 16384 bytes after the fill.
        QVERIFY(QFile::resize(env.appDir() + "/dolgu", QFileInfo(env.appDir() + "/dolgu").size() - 16 * 1024));

        // A new institution is saved through the panel's button; the backup case posts
        // DataKontrolEt with an empty first argument for institution 1.
        if (copy == "new")
            testing::clickInTheProgram({choice->XPButton1});
        else
            testing::runInTheProgram([] { core::postAction(qApp, [] { core::DataKontrolEt(QString(), 1); }); });

        QVERIFY(!env.ended());
        QVERIFY(!env.responder.messages.isEmpty());
        const platform::ui::Message told = env.responder.last();
        QCOMPARE(told.title, QStringLiteral("DİKKAT"));
        // The message must start with the fixed Turkish text and the folder followed by a slash,
        // and contain Diskte and the quoted folder. It must hold no English error text, and no
        // GENEL HATA box may appear among all the messages.
        QVERIFY2(told.text.startsWith(QStringLiteral("Veritabanının kopyası yazılamadı: ") + folder + "/"),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(QStringLiteral("Diskte")) && told.text.contains('"' + folder + '"'),
                 qPrintable(told.text));
        QVERIFY2(!told.text.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(told.text));
        for (const platform::ui::Message &m : std::as_const(env.responder.messages))
            QVERIFY2(m.title != QStringLiteral("GENEL HATA"), qPrintable(m.text));
        // Hidden files are listed too, so a leftover dot-named temporary fails the row; for new
        // the folder must be empty, for backup it must hold only the backup.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), left);
        // The new institution stays listed, since the disk had room for Kurum.ini, even though its
        // database was refused.
        if (copy == "new")
            QCOMPARE(core::KurumListesi().size(), 2);
    }

    // The version notes are opened once a run when their mark cannot be
    // kept: the main window does not open them at every activation, and
    // says once why the mark was not kept.
    void versionNotesOnAFullDisk()
    {
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind::Tmpfs);
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        testing::MainWindowFixture f(env);
        testing::UrlRecorder urls;
        testing::MainWindowFixture::markCheckedToday();
        f.loginAs("KORVAN", "qop");
        core::frm_anaform *main = f.start();
        // The notes file is written after start, so the one opening counted below comes from the
        // two activations.
        const QString notes = env.writeFile("app/versiyonda.html", "<p>yeni</p>");
        env.responder.messages.clear();
        const QByteArray before = testing::bytesOf(core::KurumIniPath());
        QVERIFY(disks.fill());

        // Two activations on a full disk must still open the notes only once, recorded as a single
        // URL pointing at the notes file.
        for (int activation = 0; activation < 2; ++activation)
            testing::runInTheProgram([main] { core::postAction(main, &core::frm_anaform::Form_Activate); });

        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().toLocalFile(), notes);
        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Kurum.ini must be byte for byte as it was before the fill, and the main window still
        // shown.
        QCOMPARE(testing::bytesOf(core::KurumIniPath()), before);
        QVERIFY(main->isVisible());
    }
};

PERSONEL_TEST(TestCoreFullDisk);
#include "tst_full_disk.moc"
