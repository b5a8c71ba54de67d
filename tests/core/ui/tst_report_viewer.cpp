/*
 * Tests the report viewer built by MarginLayout: the toolbar set up by Run, the print-quality and
 * stop/close tools, and the Word, Excel and Pdf exports with their file names, dialogs, messages
 * and failures. Each test builds a ViewerEnv, which installs a printer probe and an export opener
 * that records paths, then drives the report through Run, Restart and clickTool and checks the
 * responder's messages and file requests. SmallDisk mounts a small tmpfs, only as root, and
 * leave() fills it so that exports run out of room at a chosen point. The full-disk export rows
 * are split over three slots.
 */
#include "db_files.h"
#include "../report_test_layout.h"
#include "testenv.h"
#include "table_parts.h"
#include "testregistry.h"

#include "run_tool.h"
#include "shown_messages.h"

#include "core/model/startup_values.h"
#include "platform/report/exporters.h"
#include "platform/report/viewer.h"
#include "platform/ui/program.h"

#include <QAction>
#include <QToolBar>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTest>

#include <unistd.h>

#include <tuple>

using namespace platform::report;
using namespace platform::ui;
using core::ToolDurdur;
using core::ToolExcel;
using core::ToolKalite;
using core::ToolPdf;
using core::ToolWord;

namespace {
// A machine with a printer, and the exported files' opener recorded.
struct ViewerEnv {
    // Members are built before the constructor body runs, so the test folders this env provides
    // already exist when machineDir() is used below.
    testing::TestEnv env;
    // Every path handed to the export opener, in order; tests compare it with the expected path or
    // with an empty list.
    QStringList opened;
    ViewerEnv()
    {
        // Starts from reset values; the destructor resets the active report settings again, so
        // SeciliDosya read by the tests reflects only this test's clicks.
        core::resetStartupValues();
        core::resetActiveReportAyar();
        // Reports a printer as present; noPrinterIsSaidWhenPrinting installs a probe answering
        // false after this constructor has run.
        Printer::setAvailabilityProbe([] { return true; });
        // The opener captures this object, records the path and reports success. Tests that need a
        // failing opener replace it after construction.
        core::setExportOpener([this](const QString &file) {
            opened << file;
            return true;
        });
        QDir().mkpath(env.machineDir() + QStringLiteral("/Bosluk"));
    }
    // The probe and opener are process-wide. Clearing them matters because the opener's lambda
    // captures `this`, which would dangle once this object is gone.
    ~ViewerEnv()
    {
        Printer::setAvailabilityProbe({});
        core::setExportOpener({});
        core::resetActiveReportAyar();
    }
    // exportFileNames creates this folder so that it is proposed.
    // withoutDocumentsTheProgramFolderIsProposed leaves it absent, and appDir() is proposed
    // instead.
    QString documents() const { return env.home() + QStringLiteral("/Documents"); }
};

// A small tmpfs mounted in a folder of the test, unmounted when it goes;
// `reason` says why there is none.
struct SmallDisk {
    // Mount point. It is created even when nothing can be mounted, so the path is valid in both
    // cases.
    QString folder;
    // Empty when mounted; otherwise it is the text passed to QSKIP.
    QString reason;
    // Only a successful mount sets this, and only then does the destructor unmount.
    bool mounted = false;
    // Three outcomes: not root, so no mount is tried; mount fails or times out, so its stderr goes
    // into reason; or success. Example: exportsOntoAFullDisk asks for 4 × size + 65536 bytes.
    SmallDisk(const QString &dir, qint64 bytes) : folder(dir)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0) {
            reason = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                         QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), folder});
        // Rejects a mount that did not finish within 30 seconds, one that crashed, and one that
        // exited with a non-zero code.
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            reason = QStringLiteral("mount is not permitted here: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        mounted = true;
    }
    ~SmallDisk()
    {
        // `-l` detaches lazily, so the unmount does not fail while a file on the disk is still
        // open.
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
    }
    // refresh() is called before reading, so the value includes writes made since the QStorageInfo
    // was built.
    qint64 free() const
    {
        QStorageInfo disk(folder);
        disk.refresh();
        return disk.bytesAvailable();
    }
    // Fills the disk with a file of its own until `left` bytes stay free.
    bool leave(qint64 left)
    {
        // The filler is named "dolgu". Tests remove that name to give the room back, and
        // excelWithAFullTemporaryFolder expects it to be the only entry left.
        QFile filler(folder + QStringLiteral("/dolgu"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        // Example: with 300000 bytes free and left = 4096, it writes 295904 zero bytes. If less is
        // free than asked to leave, fill is negative and the call fails.
        const qint64 fill = free() - left;
        if (fill < 0 || filler.write(QByteArray(fill, '\0')) != fill || !filler.flush())
            return false;
        filler.close();
        // Succeeds only if exactly `left` bytes remain. If the file system accounts differently,
        // the caller's QVERIFY fails rather than the test running with the wrong room.
        return free() == left;
    }
};

// A landscape list of many pages.
void manyPages(MarginLayout &r)
{
    // 600 rows with Turkish letters in each name. The last one, "Çalışan 600 …", is looked for in
    // the PDF text and in the RTF escapes to prove every page was written.
    QList<QVariantMap> rows;
    for (int i = 0; i < 600; ++i)
        rows.append({{QStringLiteral("ad"), QStringLiteral("Çalışan %1 Şükrü Öztürk").arg(i + 1)}});
    r.setRows(rows);
}

// These read the report's own tool list, not the window's actions; the window side is checked
// through toolAction().
QString tool(Report &r, int position) { return r.toolbar.tools().Item(position).Caption; }
QString tip(Report &r, int position) { return r.toolbar.tools().Item(position).Tooltip; }
} // namespace

class TestReportViewer : public QObject {
    Q_OBJECT
private slots:
    // Run builds 27 tools. Positions 21–26 are the program's own tools and the others come from
    // the engine. Run also sets zoom, font, print quality, render mode and paper size.
    void setupBuildsTheToolbar()
    {
        ViewerEnv e;
        MarginLayout r;
        // A5 is set before Run so that the later comparison with A4 shows that Run replaces the
        // paper size.
        r.pageSettings.PaperSize = PaperA5;
        r.Run();
        Tools &tools = r.toolbar.tools();
        QCOMPARE(tools.Count(), 27);
        // Each position is visible exactly when it is not in this list; the QVERIFY2 message names
        // the failing position.
        const QList<int> hidden{0, 1, 5, 7, 8, 9, 10, 13, 19, 20};
        for (int i = 0; i < 27; ++i)
            QVERIFY2(tools.Item(i).Visible == !hidden.contains(i), qPrintable(QString::number(i)));
        QCOMPARE(tool(r, 2), QStringLiteral("&Yazdır"));
        const QStringList captions{"&Kapat", "&Word", "&Excel", "Pd&f", "KOYU", "&Sayfa Ayarları"};
        const QStringList tips{"Active Reports'tan çık", "Word'e aktar", "Excel'e aktar", "PDF'ye aktar",
                               "YAZICI KALİTESİ: Koyu", "Listenin boşluk ayarları"};
        // Positions 21 to 26 line up with the two lists in order: 21 is "&Kapat", 24 is "Pd&f", 25
        // is "KOYU".
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tool(r, 21 + i), captions.at(i));
            QCOMPARE(tip(r, 21 + i), tips.at(i));
        }
        const QList<QPair<int, QString>> engineTips{{2, "Yazıcı'ya Gönder"}, {4, "Kopyala"}, {6, "Bul"},
                                                    {11, "Uzaklaştır"},      {12, "Yakınlaştır"},
                                                    {15, "Sayfa Geri"},      {16, "Sayfa İleri"},
                                                    {17, "Sayfa No"}};
        for (const auto &[position, text] : engineTips)
            QCOMPARE(tip(r, position), text);
        QCOMPARE(tools.Item(26).Id, 26);
        QCOMPARE(r.Zoom, -1);
        QCOMPARE(r.toolbar.Font.family(), QStringLiteral("TAHOMA"));
        QCOMPARE(r.toolbar.Font.pointSize(), 8);
        // High quality goes with the "KOYU" caption set at position 25.
        QCOMPARE(r.printer.PrintQuality(), int(QualityHigh));
        QCOMPARE(r.printer.RenderMode, 1);
        QCOMPARE(r.pageSettings.PaperSize, int(PaperA4));
        QVERIFY(e.env.responder.messages.isEmpty());
        // The window shows the tools as set.
        ReportViewer *v = r.viewer();
        // The window's actions mirror the tool list: the same caption, visibility and tooltip at
        // the same position.
        QCOMPARE(v->toolAction(24)->text(), QStringLiteral("Pd&f"));
        QVERIFY(!v->toolAction(0)->isVisible());
        QCOMPARE(v->toolAction(25)->toolTip(), QStringLiteral("YAZICI KALİTESİ: Koyu"));
    }

    // Restart runs the layout again (starts becomes 2) without adding a second set of tools. The
    // toggled quality, its NORMAL caption and the zoom set between runs all stay; the toolbar
    // still has 27 actions.
    void restartKeepsOneSetOfToolsAndTheQuality()
    {
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        r.clickTool(ToolKalite);
        r.Zoom = 150;
        r.Restart();
        QCOMPARE(r.starts, 2);
        QCOMPARE(r.toolbar.tools().Count(), 27);
        QCOMPARE(tool(r, 25), QStringLiteral("NORMAL"));
        QCOMPARE(r.printer.PrintQuality(), int(QualityMedium));
        QCOMPARE(r.Zoom, 150);
        QCOMPARE(tool(r, 21), QStringLiteral("&Kapat"));
        QCOMPARE(r.viewer()->toolBar()->actions().size(), 27);
    }

    // Columns: the caption placed on the tool before clicking, the number of clicks, and the
    // caption, checked state, tooltip and print quality expected afterwards. -3 pairs with NORMAL
    // and -4 with KOYU. The "koyu" and "Normal" rows show the toggle reads the caption regardless
    // of case.
    void qualityToolToggles_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("state");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("quality");
        QTest::newRow("KOYU once") << "KOYU" << 1 << "NORMAL" << false << "YAZICI KALİTESİ: Normal" << -3;
        QTest::newRow("KOYU twice") << "KOYU" << 2 << "KOYU" << true << "YAZICI KALİTESİ: Koyu" << -4;
        QTest::newRow("koyu") << "koyu" << 1 << "NORMAL" << false << "YAZICI KALİTESİ: Normal" << -3;
        QTest::newRow("Normal") << "Normal" << 1 << "KOYU" << true << "YAZICI KALİTESİ: Koyu" << -4;
    }
    void qualityToolToggles()
    {
        QFETCH(QString, caption);
        QFETCH(int, clicks);
        QFETCH(QString, after);
        QFETCH(bool, state);
        QFETCH(QString, tooltip);
        QFETCH(int, quality);
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        // Draft is set first, so the expected quality can only come from the click, not from a
        // value left by Run.
        r.printer.setPrintQuality(QualityDraft);
        // The caption is written directly, so the toggle's direction depends on the caption alone.
        r.toolbar.tools().Item(ToolKalite).Caption = caption;
        for (int i = 0; i < clicks; ++i)
            r.clickTool(ToolKalite);
        QCOMPARE(tool(r, ToolKalite), after);
        QCOMPARE(r.toolbar.tools().Item(ToolKalite).State, state);
        QCOMPARE(tip(r, ToolKalite), tooltip);
        QCOMPARE(r.printer.PrintQuality(), quality);
        QCOMPARE(r.viewer()->toolAction(ToolKalite)->isChecked(), state);
    }

    // Run is not called. "normal" in lower case gives Medium. "ORTA" matches neither word and
    // leaves Medium in place. "Koyu" gives High.
    void setPrintQualityIgnoresOtherTexts()
    {
        ViewerEnv e;
        MarginLayout r;
        core::SetPrintQuality(QStringLiteral("normal"), r);
        QCOMPARE(r.printer.PrintQuality(), int(QualityMedium));
        core::SetPrintQuality(QStringLiteral("ORTA"), r);
        QCOMPARE(r.printer.PrintQuality(), int(QualityMedium));
        core::SetPrintQuality(QStringLiteral("Koyu"), r);
        QCOMPARE(r.printer.PrintQuality(), int(QualityHigh));
    }

    // Stopped by the user or at the end of the run, the stop tool becomes
    // the close tool, its tooltip with it, and closes the window.
    void stopTurnsIntoCloseAndCloses_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped during the run") << true;
        QTest::newRow("run to its end") << false;
    }
    void stopTurnsIntoCloseAndCloses()
    {
        QFETCH(bool, stopped);
        ViewerEnv e;
        MarginLayout r;
        QString captionDuringRun, tipDuringRun;
        // Called as each row is fetched. At row 1 it records the stop tool's caption and the
        // window tooltip while the run is in progress, and in the stopped case clicks stop there.
        r.duringFetch = [&](int row) {
            if (row != 1)
                return;
            captionDuringRun = tool(r, ToolDurdur);
            tipDuringRun = r.viewer()->toolAction(ToolDurdur)->toolTip();
            if (stopped)
                r.clickTool(ToolDurdur);
        };
        // The window is shown before Run, so the final close can be seen to hide it.
        r.viewer()->show();
        r.Run();
        QCOMPARE(captionDuringRun, QStringLiteral("&Durdur"));
        QCOMPARE(tipDuringRun, QStringLiteral("İşlemi Durdur"));
        // When stopped, no row after the first is fetched. When not stopped, the count differs
        // from 1.
        QCOMPARE(r.fetched == 1, stopped); // a stop ends the run
        QCOMPARE(tool(r, ToolDurdur), QStringLiteral("&Kapat"));
        QCOMPARE(tip(r, ToolDurdur), QStringLiteral("Active Reports'tan çık"));
        QCOMPARE(r.viewer()->toolAction(ToolDurdur)->toolTip(), QStringLiteral("Active Reports'tan çık"));
        // The same position, now captioned "&Kapat", unloads the report and hides the window.
        r.clickTool(ToolDurdur);
        QVERIFY(r.isUnloaded());
        QVERIFY(!r.viewer()->isVisible());
    }

    // A click on the window's toolbar runs as an action of the report:
    // whatever its handler throws is told in the program's words, and the
    // window stays and answers the next click.
    void toolbarClickRunsAsAnAction()
    {
        ViewerEnv e;
        // Throws a plain int on the first click only, so the second click shows the window still
        // works after the failure.
        struct Failing : MarginLayout {
            int clicks = 0;
            void ToolbarClick(Tool &) override
            {
                if (++clicks == 1)
                    throw 42; // neither a program error nor a standard exception
            }
        } r;
        r.Run();
        r.viewer()->show();
        QVERIFY(e.env.responder.messages.isEmpty());
        // trigger() goes through the window's action rather than clickTool, so the path from the
        // window to ToolbarClick is what is tested.
        r.viewer()->toolAction(ToolKalite)->trigger();
        QCOMPARE(r.clicks, 1);
        // The first throw is reported once. The second click throws nothing, so the message count
        // stays at 1.
        QCOMPARE(testing::errorSections(e.env).size(), 1);
        r.viewer()->toolAction(ToolKalite)->trigger();
        QCOMPARE(r.clicks, 2);
        QCOMPARE(e.env.responder.messages.size(), 1);
        QVERIFY(r.viewer()->isVisible());
    }

    // Without a printer the report is shown and exported without a word;
    // printing on paper says that there is none.
    void noPrinterIsSaidWhenPrinting()
    {
        ViewerEnv e;
        // Replaces the probe set by ViewerEnv, so from here on no printer is found.
        Printer::setAvailabilityProbe([] { return false; });
        MarginLayout r;
        r.Run();
        QVERIFY(e.env.responder.messages.isEmpty());
        // The set-up goes on after the failing step.
        QCOMPARE(r.printer.RenderMode, 1);
        QCOMPARE(r.toolbar.tools().Count(), 27);
        QCOMPARE(r.Pages().size(), 1);
        // A restart without a printer is also silent.
        r.Restart();
        QVERIFY(e.env.responder.messages.isEmpty());
        // The quality tool still toggles, and says why the printer did not follow.
        r.clickTool(ToolKalite);
        QCOMPARE(tool(r, ToolKalite), QStringLiteral("NORMAL"));
        QCOMPARE(e.env.responder.messages.size(), 1);
        QCOMPARE(e.env.responder.last().text, Report::noPrinterMessage());
        // Position 2 is the print tool. It reports the missing printer as a critical message with
        // an OK button only.
        r.clickTool(2); // "&Yazdır"
        QCOMPARE(e.env.responder.messages.size(), 2);
        const Message &m = e.env.responder.last();
        QCOMPARE(m.text, QStringLiteral("Bilgisayarınızda tanımlı bir YAZICI bulunamadı."));
        QCOMPARE(m.title, QStringLiteral("DİKKAT !"));
        QCOMPARE(m.icon(), Icon::Critical);
        QCOMPARE(m.buttons(), int(vbOKOnly));
    }

    // Each blank, dash, slash and backslash becomes one underscore, and Turkish letters stay.
    // Example: " - " in the first title becomes "___"; "01/2024\A" becomes "01_2024_A".
    void exportFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks and dash") << "AYLIK PRİM VE HİZMET BELGESİ - ÖN SAYFA"
                                         << "AYLIK_PRİM_VE_HİZMET_BELGESİ___ÖN_SAYFA";
        QTest::newRow("slashes") << "ÜCRET BORDROSU 01/2024\\A" << "ÜCRET_BORDROSU_01_2024_A";
        QTest::newRow("plain") << "PERSONEL" << "PERSONEL";
    }
    void exportFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        ViewerEnv e;
        // With Documents present, the dialog proposes Documents/<name>, with no extension, and a
        // Pdf filter.
        QDir().mkpath(e.documents());
        MarginLayout r;
        r.Run();
        // The title is changed after Run, so the name is taken from the title at click time.
        r.Title = title;
        r.clickTool(ToolPdf);
        // No answer is queued for the dialog, so it returns no file and nothing is written or
        // said.
        QCOMPARE(e.env.responder.fileRequests.size(), 1);
        const FileRequest &req = e.env.responder.fileRequests.last();
        QCOMPARE(req.kind, FileDialogKind::Save);
        QCOMPARE(req.caption, QStringLiteral("Rapor Kayıt"));
        QCOMPARE(req.dir, e.documents() + QLatin1Char('/') + name);
        QCOMPARE(req.filter, QStringLiteral("Pdf (*.pdf)"));
        QVERIFY(e.env.responder.messages.isEmpty());
    }

    // No Documents folder is made, so the program folder is proposed. The name is the one
    // exportFileNames derives from the "AYLIK PRİM…" title, which is the layout's title when none
    // is set.
    void withoutDocumentsTheProgramFolderIsProposed()
    {
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        r.clickTool(ToolWord);
        QCOMPARE(e.env.responder.fileRequests.size(), 1);
        QCOMPARE(e.env.responder.fileRequests.last().dir,
                 e.env.appDir() + QStringLiteral("/AYLIK_PRİM_VE_HİZMET_BELGESİ___ÖN_SAYFA"));
        QCOMPARE(e.env.responder.fileRequests.last().filter, QStringLiteral("Word (*.doc)"));
        // Cancelled: nothing written, opened or said.
        QVERIFY(e.opened.isEmpty());
        QVERIFY(e.env.responder.messages.isEmpty());
    }

    // Columns: the tool position, the file picked in the dialog, the file expected on disk, its
    // first bytes, and whether the opener is called. A missing extension gets ".xlsx" added. Pdf
    // files are written but not opened.
    void exportsWriteAndOpen_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Word") << int(ToolWord) << "liste.doc" << "liste.doc" << QByteArray("{\\rtf1") << true;
        QTest::newRow("Excel") << int(ToolExcel) << "liste.xlsx" << "liste.xlsx" << QByteArray("PK") << true;
        QTest::newRow("Excel, no extension") << int(ToolExcel) << "liste" << "liste.xlsx" << QByteArray("PK") << true;
        QTest::newRow("Pdf") << int(ToolPdf) << "liste.pdf" << "liste.pdf" << QByteArray("%PDF") << false;
    }
    void exportsWriteAndOpen()
    {
        QFETCH(int, position);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, head);
        QFETCH(bool, opens);
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        // The queued path is what the save dialog returns on the next click.
        e.env.responder.files.enqueue(e.env.root() + QLatin1Char('/') + chosen);
        r.clickTool(position);
        const QString path = e.env.root() + QLatin1Char('/') + written;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(head));
        // SeciliDosya holds the path actually written, including an added extension.
        QCOMPARE(core::activeReportAyar().SeciliDosya, path);
        QCOMPARE(e.opened, opens ? QStringList{path} : QStringList());
        // The file written is named.
        QCOMPARE(e.env.responder.messages.size(), 1);
        // Lines are separated with "\r\n".
        QCOMPARE(e.env.responder.last().text, QStringLiteral("Rapor şu dosyaya kaydedildi:\r\n") + path);
        QCOMPARE(e.env.responder.last().icon(), Icon::Information);
        // A success, under the program's title.
        QCOMPARE(e.env.responder.last().title, QStringLiteral("Korvan Vuridavuru"));
    }

    // No program takes the Word or Excel file: it stays, and the message
    // names it and says that it was not opened.
    void withoutAProgramToOpenTheFileItIsSaid_data()
    {
        // A false return from the opener and an exception from it give the same message.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("throws");
        QTest::newRow("Word, no program") << int(ToolWord) << "liste.doc" << false;
        QTest::newRow("Excel, no program") << int(ToolExcel) << "liste.xlsx" << false;
        QTest::newRow("Word, the opener fails") << int(ToolWord) << "liste.doc" << true;
    }
    void withoutAProgramToOpenTheFileItIsSaid()
    {
        QFETCH(int, position);
        QFETCH(QString, chosen);
        QFETCH(bool, throws);
        ViewerEnv e;
        // Replaces the recording opener, so e.opened stays empty here.
        core::setExportOpener([throws](const QString &) -> bool {
            if (throws)
                throw std::runtime_error("no word processor");
            return false;
        });
        MarginLayout r;
        r.Run();
        const QString path = e.env.root() + QLatin1Char('/') + chosen;
        e.env.responder.files.enqueue(path);
        r.clickTool(position);
        // The file is kept even though it could not be opened.
        QVERIFY(QFile::exists(path));
        QCOMPARE(e.env.responder.messages.size(), 1);
        QCOMPARE(e.env.responder.last().text, QStringLiteral("Rapor şu dosyaya kaydedildi:\r\n") + path
                                                   + QStringLiteral("\r\n\r\nDosyayı açacak bir program bulunamadı; "
                                                                    "dosyayı kendiniz açınız."));
        QCOMPARE(e.env.responder.last().icon(), Icon::Exclamation);
        // A warning: the file is not opened.
        QCOMPARE(e.env.responder.last().title, QStringLiteral("DİKKAT"));
    }

    // A file that cannot be written is not: the message names it and why,
    // nothing is left and nothing opened.
    void exportsThatCannotWriteSayWhy_data()
    {
        // For each of the three kinds: a missing folder with and without an extension, and a name
        // that is already a folder. One more row puts a plain file where a folder is expected. %1
        // in reason is replaced by the test's root.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("chosen"); // under the test's folder
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("yok/liste");
        for (const auto &[name, position, ext] : {std::tuple{"Word", int(ToolWord), ".doc"},
                                                  std::tuple{"Excel", int(ToolExcel), ".xlsx"},
                                                  std::tuple{"Pdf", int(ToolPdf), ".pdf"}}) {
            // Example: "yok/liste.doc" under a root with no "yok" folder expects "\"<root>/yok\"
            // klasörü yok.".
            QTest::addRow("%s into a missing folder", name) << position << missing + ext << "\"%1/yok\" klasörü yok.";
            QTest::addRow("%s, no extension, missing folder", name) << position << missing << "\"%1/yok\" klasörü yok.";
            QTest::addRow("%s onto a folder", name) << position << QStringLiteral("klasor") + ext
                                                   << "Bu adda bir klasör var.";
        }
        QTest::newRow("a file in place of the folder") << int(ToolPdf) << "dosya/liste.pdf"
                                                       << "\"%1/dosya\" bir klasör değil.";
    }
    void exportsThatCannotWriteSayWhy()
    {
        QFETCH(int, position);
        QFETCH(QString, chosen);
        QFETCH(QString, reason);
        ViewerEnv e;
        const QString root = e.env.root();
        // Folders named like the export files, so the "onto a folder" rows hit a directory.
        QVERIFY(QDir(root).mkpath(QStringLiteral("klasor.doc")) && QDir(root).mkpath(QStringLiteral("klasor.xlsx"))
                && QDir(root).mkpath(QStringLiteral("klasor.pdf")));
        // An empty plain file named "dosya", so "dosya/liste.pdf" has a file as its parent.
        QFile plain(root + QStringLiteral("/dosya"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        MarginLayout r;
        r.Run();
        // Snapshot taken after Run, so any file or leftover created by the export shows up in the
        // comparison.
        const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        e.env.responder.files.enqueue(root + QLatin1Char('/') + chosen);
        r.clickTool(position);
        QCOMPARE(e.env.responder.messages.size(), 1);
        const Message &m = e.env.responder.last();
        const QString file = core::activeReportAyar().SeciliDosya;
        // For the rows without an extension, the stored name may carry an added extension, so only
        // its start is compared.
        QVERIFY2(file.startsWith(root + QLatin1Char('/') + chosen), qPrintable(file));
        QCOMPARE(m.text, QStringLiteral("Rapor kaydedilemedi:\r\n") + file + QStringLiteral("\r\n\r\n") + reason.arg(root));
        QCOMPARE(m.icon(), Icon::Exclamation);
        QCOMPARE(m.title, QStringLiteral("DİKKAT"));
        // Nothing is added at the root, and nothing is written inside the folder that stood in for
        // the file.
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(root + QStringLiteral("/klasor.pdf")).isEmpty());
        QVERIFY(e.opened.isEmpty());
    }

private:
    // On a full disk an export is refused with the reason: the old file stays
    // as it was and no part of the new one is left. With room it is written
    // whole and opens.
    // Each function takes every third row: an export onto a small disk takes
    // long on a busy machine.
    void exportsOntoAFullDiskRows(testing::TablePart part)
    {
        // 12 combinations: 3 kinds × old file or not × room running out early or late.
        // part.takes() decides which rows this part keeps.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overOld");
        QTest::addColumn<bool>("atTheEnd"); // the room runs out in the last block, else at the start
        for (const auto &[kind, position, name] : {std::tuple{"Word", int(ToolWord), "liste.doc"},
                                                   std::tuple{"Excel", int(ToolExcel), "liste.xlsx"},
                                                   std::tuple{"Pdf", int(ToolPdf), "liste.pdf"}})
            for (const bool overOld : {false, true})
                for (const bool atTheEnd : {false, true})
                    if (part.takes())
                        QTest::addRow("%s, %s, full at the %s", kind, overOld ? "over an old file" : "new file",
                                      atTheEnd ? "last page" : "first page")
                            << position << QString::fromLatin1(name) << overOld << atTheEnd;
    }
    // The same document is built first to learn its size. A disk four times that size is mounted,
    // optionally holding an old file, and filled to `left`. The export must be refused with
    // nothing changed. The filler is then removed and the same export must be written whole;
    // external tools check the result.
    void exportsOntoAFullDisk()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(bool, overOld);
        QFETCH(bool, atTheEnd);
        ViewerEnv e;
        MarginLayout r;
        manyPages(r);
        r.Run();
        QVERIFY(r.Pages().size() > 3);
        // Built only for its size; the export builds its own copy.
        const QByteArray made = position == ToolWord    ? rtfDocument(r.Pages())
                                : position == ToolExcel ? xlsxDocument(r.Pages())
                                                        : pdfDocument(r.Pages(), r.Title);
        const qint64 size = made.size();
        // More than two 4096-byte blocks, so "room for the first block only" and "room for all but
        // the last" are different amounts.
        QVERIFY2(size > 2 * 4096, qPrintable(QString::number(size)));

        SmallDisk disk(e.env.root() + QStringLiteral("/disk"), 4 * size + 65536);
        if (!disk.mounted)
            QSKIP(qPrintable(disk.reason));
        const QString path = disk.folder + QLatin1Char('/') + name;
        const QByteArray old(3000, 'x');
        if (overOld) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        // Room for all blocks but the last one, or for the first one only.
        constexpr qint64 block = 4096;
        // Example: size 20000 gives (19800 / 4096) × 4096 = 16384 bytes left. Subtracting 200
        // keeps left below size even when size is a multiple of 4096: 16384 would give 12288, not
        // 16384.
        const qint64 left = atTheEnd ? (size - 200) / block * block : block;
        QVERIFY(disk.leave(left));
        // Hidden is included so that a leftover temporary file whose name starts with a dot is
        // also caught.
        const QStringList before = QDir(disk.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        e.env.responder.files.enqueue(path);
        r.clickTool(position);
        QCOMPARE(e.env.responder.messages.size(), 1);
        const Message &m = e.env.responder.last();
        // Only the start is compared; more text may follow the folder name.
        QVERIFY2(m.text.startsWith(QStringLiteral("Rapor kaydedilemedi:\r\n") + path
                                   + QStringLiteral("\r\n\r\nDiskte yeterli boş yer yok: \"") + disk.folder + '"'),
                 qPrintable(m.text));
        QCOMPARE(m.icon(), Icon::Exclamation);
        QVERIFY(e.opened.isEmpty());
        // No temporary or partial file is left beside the target.
        QCOMPARE(QDir(disk.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (overOld)
            QCOMPARE(testing::bytesOf(path), old);
        else
            QVERIFY(!QFile::exists(path));

        // With room again the same export is written whole.
        QVERIFY(QFile::remove(disk.folder + QStringLiteral("/dolgu")));
        // A second answer is queued, because the first one was consumed.
        e.env.responder.files.enqueue(path);
        r.clickTool(position);
        QCOMPARE(e.env.responder.last().text, QStringLiteral("Rapor şu dosyaya kaydedildi:\r\n") + path);
        // Only the export remains: the filler is gone and no temporary file stayed.
        QCOMPARE(QDir(disk.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
        const QByteArray written = testing::bytesOf(path);
        if (position == ToolPdf) {
            // pdfinfo and pdftotext must read the file, and the text must include the last row,
            // which is on the last page.
            const QString info = testing::runTool(QStringLiteral("pdfinfo"), {path});
            QVERIFY2(info.contains(QStringLiteral("Pages:")), "pdfinfo reads the file");
            const QString text = testing::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Çalışan 600 Şükrü Öztürk")), qPrintable(text.right(300)));
        } else if (position == ToolExcel) {
            // `unzip -t` tests the archive; the check is only that it printed something.
            QVERIFY(!testing::runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), path}).isEmpty());
        } else {
            QVERIFY(written.startsWith("{\\rtf1") && written.trimmed().endsWith('}'));
            QVERIFY(written.contains("\\u199?al\\u305?\\u351?an 600"));
        }
    }

private slots:
    // Each line makes one slot for one part of exportsOntoAFullDisk's rows, out of three, so each
    // run is shorter.
    PERSONEL_TABLE_PART(exportsOntoAFullDisk, 1, 3)
    PERSONEL_TABLE_PART(exportsOntoAFullDisk, 2, 3)
    PERSONEL_TABLE_PART(exportsOntoAFullDisk, 3, 3)

    // An Excel export whose temporary folder is full says so, naming that
    // folder, and makes nothing.
    void excelWithAFullTemporaryFolder()
    {
        ViewerEnv e;
        MarginLayout r;
        manyPages(r);
        r.Run();
        // A 256 KiB tmpfs that is filled completely and used as TMPDIR while the Excel export
        // runs.
        SmallDisk disk(e.env.root() + QStringLiteral("/gecici"), 256 * 1024);
        if (!disk.mounted)
            QSKIP(qPrintable(disk.reason));
        QVERIFY(disk.leave(0));
        // The old TMPDIR is saved. The guard puts it back, or unsets it when there was none,
        // whenever the function returns.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(disk.folder));
        const auto restore = qScopeGuard([&] {
            if (tmpdir.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
        });
        const QString path = e.env.root() + QStringLiteral("/liste.xlsx");
        e.env.responder.files.enqueue(path);
        r.clickTool(ToolExcel);
        QCOMPARE(e.env.responder.messages.size(), 1);
        const QString text = e.env.responder.last().text;
        QVERIFY2(text.contains(QStringLiteral("Geçici klasör dolu. Diskte yer kalmadı: \"") + disk.folder + '"'),
                 qPrintable(text));
        // Nothing is made at the target, and the only entry on the temporary disk is the filler.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(disk.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("dolgu")});
    }

    // A folder that takes no new file refuses the export, even over a file
    // that could be written in place: the new file is made beside it first.
    void aFolderWithoutWriteRightIsSaid()
    {
        // Permission bits do not stop root, so the refusal could not be observed.
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        const QString folder = e.env.root() + QStringLiteral("/kilitli");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/liste.pdf");
        const QByteArray old(3000, 'x');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        // The folder loses its write right while the file inside stays writable. The export must
        // still fail, because the new file is made beside the old one first.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        e.env.responder.files.enqueue(path);
        r.clickTool(ToolPdf);
        // Write right is restored before the checks, so the folder can still be cleaned up if a
        // comparison fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(e.env.responder.last().text, QStringLiteral("Rapor kaydedilemedi:\r\n") + path
                                                   + QStringLiteral("\r\n\r\n\"") + folder
                                                   + QStringLiteral("\" klasörüne yazma izniniz yok."));
        // The old file's content is unchanged.
        QCOMPARE(testing::bytesOf(path), old);
    }

    // Each caption differs from "&Word", "Pd&f" or "&Excel" only in case or in the '&', and none
    // of them opens a dialog.
    void onlyExactExportCaptionsExport_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("&word") << "&word";
        QTest::newRow("PDF") << "PDF";
        QTest::newRow("Excel") << "Excel";
    }
    void onlyExactExportCaptionsExport()
    {
        QFETCH(QString, caption);
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        r.toolbar.tools().Item(ToolWord).Caption = caption;
        r.clickTool(ToolWord);
        QVERIFY(e.env.responder.fileRequests.isEmpty());
    }

    // A 256-character name is refused without showing a dialog, while 255 characters are accepted.
    // The queued answer then becomes SeciliDosya. The filter is given in the "text|pattern" form.
    void overlongNamesShowNoDialog()
    {
        ViewerEnv e;
        QVERIFY(!core::ShowSaveDialog(QString(256, QLatin1Char('a')), QStringLiteral("Pdf (*.pdf)|*.pdf")));
        QVERIFY(e.env.responder.fileRequests.isEmpty());
        e.env.responder.files.enqueue(QStringLiteral("/tmp/x.pdf"));
        QVERIFY(core::ShowSaveDialog(QString(255, QLatin1Char('a')), QStringLiteral("Pdf (*.pdf)|*.pdf")));
        QCOMPARE(core::activeReportAyar().SeciliDosya, QStringLiteral("/tmp/x.pdf"));
    }

    // The busy cursor is set by hand before a tool click and before a restart, and each of them
    // restores the default pointer.
    void clicksRestoreTheDefaultPointer()
    {
        ViewerEnv e;
        MarginLayout r;
        r.Run();
        setBusyCursor(true);
        r.clickTool(ToolNextPage);
        QVERIFY(!isBusyCursor());
        setBusyCursor(true);
        r.Restart();
        QVERIFY(!isBusyCursor()); // the end of the run restores it
    }
};

PERSONEL_TEST(TestReportViewer);
#include "tst_report_viewer.moc"
