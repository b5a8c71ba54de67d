/*
 * Sets up the report viewer's toolbar and carries out its buttons. SetupReportViewer hides,
 * renames and adds tools once per viewer. HandleReportToolbar dispatches a clicked tool by its id
 * or its current caption, and FinishReportViewer turns the stop tool into a close tool when the
 * run ends. An export to Word, Excel or PDF goes through a save dialog, a write check, a document
 * built from the report's pages and a whole-file write; then every format but PDF is opened. The
 * chosen file and the report handed to the page-setup screen are kept in the shared
 * ActiveReportAyar.
 */
#include "core/ui/report_viewer.h"

#include "core/base/numbers.h"
#include "core/model/startup_values.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/report/exporters.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace rpt = platform::report;
namespace ui = platform::ui;

namespace core {

namespace {
// Holds the opener set by setExportOpener; while it is empty, the desktop's default program opens
// exported files.
std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> f;
    return f;
}

// True when a program took the file.
bool openExported(const QString &file)
{
    // An exception from either opener counts as the file not being opened, and the caller then
    // shows its note that no program was found.
    try {
        if (opener())
            return opener()(file);
        // The path is made absolute before it becomes a file URL, so a relative export path still
        // opens.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    } catch (...) {
        return false;
    }
}

// Why `file` cannot be written where it is to go; "" when nothing shows.
QString yazilamamaNedeni(const QString &file)
{
    const QFileInfo hedef(file);
    const QFileInfo klasor(hedef.absolutePath());
    // The checks run from the folder down to the file, so a missing folder is reported before a
    // read-only file.
    if (!klasor.exists())
        return QStringLiteral("\"%1\" klasörü yok.").arg(klasor.absoluteFilePath());
    if (!klasor.isDir())
        return QStringLiteral("\"%1\" bir klasör değil.").arg(klasor.absoluteFilePath());
    if (hedef.isDir())
        return QStringLiteral("Bu adda bir klasör var.");
    if (hedef.exists() && !hedef.isWritable())
        return QStringLiteral("Dosya salt okunur; üzerine yazılamıyor.");
    // The new file is written beside the old one first, so the folder must
    // take a new file even when the old one is writable.
    if (!klasor.isWritable())
        return QStringLiteral("\"%1\" klasörüne yazma izniniz yok.").arg(klasor.absoluteFilePath());
    return QString();
}

void exportBasarisiz(const QString &file, const QString &neden)
{
    // Every export failure has the same form: the file in the platform's separators, a blank line,
    // then the reason.
    ui::MsgBox(QStringLiteral("Rapor kaydedilemedi:\r\n") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n\r\n")
                   + neden,
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
}

void showNoPrinter()
{
    ui::MsgBox(rpt::Report::noPrinterMessage(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
}

// One step of the set-up: a failure is passed over and the next step
// follows. A missing printer is said when the user prints, not before every
// report: the viewer and the exports need none.
template <class F>
void setupStep(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

QString programFolder()
{
    // A start-up AppDir takes precedence over the program's own folder.
    return startup().AppDir.isEmpty() ? platform::fs::programDir() : startup().AppDir;
}

// "Word (*.doc)|*.doc" as a file-dialog filter.
QString dialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, label then pattern, and an odd last part is dropped: "Word
    // (*.doc)|*.doc" keeps its label because it already holds "*.doc", while "Excel|*.xlsx"
    // becomes "Excel (*.xlsx)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts.at(i).contains(parts.at(i + 1)) ? parts.at(i)
                                                          : parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + ')');
    // Several pairs are joined with ";;", the separator that Qt file dialogs take between filters.
    return out.join(QStringLiteral(";;"));
}

// The stop tool once the run is over, stopped by the user or at its end.
void becomesClose(rpt::Tool &tool)
{
    // HandleReportToolbar unloads the report when a tool has the caption "&Kapat", so this caption
    // is what makes the tool close the viewer.
    tool.Caption = QStringLiteral("&Kapat");
    tool.Tooltip = QStringLiteral("Active Reports'tan çık");
}
} // namespace

ActiveReportAyar &activeReportAyar()
{
    static ActiveReportAyar state;
    return state;
}

void resetActiveReportAyar() { activeReportAyar() = ActiveReportAyar(); }

void setExportOpener(std::function<bool(const QString &)> f) { opener() = std::move(f); }

void SetupReportViewer(Report &report)
{
    rpt::Tools &tools = report.toolbar.tools();
    // The six added tools take positions 21 to 26, as the tooltip table shows, so more than 21
    // tools means this set-up has already run here; running it again would add them twice.
    if (tools.Count() > 21)
        return; // set up before in this window: a restarted run
    // The connection is made outside the trapped steps, so a failure here is not passed over.
    connectAction(&report, &Report::toolClicked, &report, &Report::clickTool);
    setupStep([&] { report.Zoom = -1; });
    setupStep([&] { report.toolbar.Font = QFont(QStringLiteral("TAHOMA"), 8); });
    setupStep([&] {
        // Hidden tools keep their positions, so the positions used by the renaming and tooltip
        // steps below stay valid.
        for (int position : {0, 1, 5, 7, 8, 9, 10, 13, 19, 20})
            tools.Item(position).Visible = false;
    });
    setupStep([&] { tools.Item(2).Caption = QStringLiteral("&Yazdır"); });
    setupStep([&] {
        // Added in this order, these tools take positions 21 to 26, which is where the tooltip
        // step below expects them.
        for (const char *caption : {"&Durdur", "&Word", "&Excel", "Pd&f", "KOYU", "&Sayfa Ayarları"})
            tools.Add(QString::fromUtf8(caption));
    });
    setupStep([&] {
        static const struct {
            int position;
            const char *tooltip;
        } tips[] = {{2, "Yazıcı'ya Gönder"}, {4, "Kopyala"},           {6, "Bul"},
                    {11, "Uzaklaştır"},      {12, "Yakınlaştır"},      {15, "Sayfa Geri"},
                    {16, "Sayfa İleri"},     {17, "Sayfa No"},         {21, "İşlemi Durdur"},
                    {22, "Word'e aktar"},    {23, "Excel'e aktar"},    {24, "PDF'ye aktar"},
                    {25, "YAZICI KALİTESİ: Koyu"}, {26, "Listenin boşluk ayarları"}};
        for (const auto &t : tips)
            tools.Item(t.position).Tooltip = QString::fromUtf8(t.tooltip);
    });
    // High quality matches the quality tool's starting caption, "KOYU".
    setupStep([&] { report.printer.setPrintQuality(rpt::QualityHigh); });
    setupStep([&] { report.printer.RenderMode = 1; });
    setupStep([&] { report.pageSettings.PaperSize = rpt::PaperA4; });
}

void SetPrintQuality(const QString &quality, Report &report)
{
    // The comparison is on upper case, so "koyu" also works; any other text leaves the quality as
    // it was.
    const QString q = quality.toUpper();
    if (q == QLatin1String("NORMAL"))
        report.printer.setPrintQuality(rpt::QualityMedium);
    else if (q == QLatin1String("KOYU"))
        report.printer.setPrintQuality(rpt::QualityHigh);
}

QString ExportFileTitle(QString title)
{
    // Spaces, both slashes and hyphens become underscores: "Aylik Rapor-A/B" gives
    // "Aylik_Rapor_A_B".
    for (const QChar c : {QLatin1Char(' '), QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char('-')})
        title.replace(c, QLatin1Char('_'));
    return title;
}

void HandleReportToolbar(Report &report, Tool &tool, QString title)
{
    // The busy pointer is dropped first, so any dialog or message below shows the normal pointer.
    ui::restoreDefaultCursor();
    const QString caption = tool.Caption;
    // Page setup is matched by its id and the others by caption, because their captions change as
    // they are used: the stop tool becomes "&Kapat", and the quality tool swaps between "KOYU" and
    // "NORMAL".
    if (tool.Id == ToolSayfaAyar) {
        activeReportAyar().AktifRapor = &report;
        // The margin dialog belongs to the screens; it reads AktifRapor as it is made.
        QPointer<QWidget> dialog = createScreen(QStringLiteral("frm_RprAyar"));
        // setParent with the dialog's own flags keeps it a separate window tied to the viewer. The
        // QPointer turns null if the dialog is deleted during its modal run, and the delete below
        // then does nothing.
        if (dialog) {
            dialog->setParent(report.viewer(), dialog->windowFlags());
            ui::runModal(dialog);
            delete dialog.data();
        }
    } else if (caption == QLatin1String("&Kapat")) {
        report.Unload();
    } else if (caption == QLatin1String("&Durdur")) {
        report.Stop();
        becomesClose(tool);
    } else if (caption.toUpper() == QLatin1String("KOYU") || caption.toUpper() == QLatin1String("NORMAL")) {
        // The caption shows the quality in use: clicking "KOYU" switches to "NORMAL" and medium
        // quality, and clicking "NORMAL" switches back to "KOYU" and high quality. State is true
        // only while the caption reads "KOYU".
        const bool toNormal = caption.toUpper() == QLatin1String("KOYU");
        tool.Caption = toNormal ? QStringLiteral("NORMAL") : QStringLiteral("KOYU");
        tool.State = !toNormal;
        tool.Tooltip = toNormal ? QStringLiteral("YAZICI KALİTESİ: Normal") : QStringLiteral("YAZICI KALİTESİ: Koyu");
        try {
            SetPrintQuality(tool.Caption, report);
        } catch (const platform::Error &e) {
            // Only E_FAIL is taken to mean that there is no printer and is reported; any other
            // error is rethrown.
            if (e.number() != rpt::E_FAIL)
                throw;
            showNoPrinter();
        }
    } else if (caption == QLatin1String("Pd&f") || caption == QLatin1String("&Word")
               || caption == QLatin1String("&Excel")) {
        ExportReport(caption, report, ExportFileTitle(title));
    }
}

void FinishReportViewer(Report &report)
{
    rpt::Tools &tools = report.toolbar.tools();
    // Guards the Item lookup on a toolbar that has no tool at the stop tool's position.
    if (tools.Count() > ToolDurdur)
        becomesClose(tools.Item(ToolDurdur));
    ui::restoreDefaultCursor();
}

QString ShellFolderPath(int folderNumber)
{
    // Only folder number 5 is answered, with the user's documents folder; any other number, or a
    // documents path that is blank or not a folder, gives an empty string.
    if (folderNumber != 5)
        return QString();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).trimmed();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return path;
}

bool ShowSaveDialog(const QString &proposedName, const QString &filter)
{
    // A proposed name over 255 characters opens no dialog and counts as cancelled.
    if (proposedName.size() > 255)
        return false;
    const QString chosen = ui::getSaveFileName(nullptr, QStringLiteral("Rapor Kayıt"), proposedName, dialogFilter(filter));
    // Only the text before the first NUL character is kept; an empty result, as on cancel, leaves
    // SeciliDosya unchanged.
    const QString name = chosen.section(QChar(0), 0, 0);
    if (name.isEmpty())
        return false;
    activeReportAyar().SeciliDosya = name;
    return true;
}

void ExportReport(const QString &kind, Report &report, const QString &fileName)
{
    QString target; // the file being written, once chosen
    try {
        // The dialog starts in the documents folder, or in the program folder when there is none,
        // with the cleaned title as the name.
        QString folder = ShellFolderPath(5);
        if (folder.isEmpty())
            folder = programFolder();
        const QString proposed = folder + QLatin1Char('/') + fileName;
        QString filter, extension;
        if (kind == QLatin1String("&Word")) {
            filter = QStringLiteral("Word (*.doc)|*.doc");
            extension = QStringLiteral("doc");
        } else if (kind == QLatin1String("&Excel")) {
            filter = QStringLiteral("Excel (*.xlsx)|*.xlsx");
            extension = QStringLiteral("xlsx");
        } else if (kind == QLatin1String("Pd&f")) {
            filter = QStringLiteral("Pdf (*.pdf)|*.pdf");
            extension = QStringLiteral("pdf");
        } else {
            // Any caption other than the three export captions exports nothing.
            return;
        }
        if (!ShowSaveDialog(proposed, filter))
            return;
        // A name typed without an extension gets the filter's.
        QString &file = activeReportAyar().SeciliDosya;
        // file refers into SeciliDosya, so an added extension is stored there too: "rapor" becomes
        // "rapor.xlsx", while "rapor.v2" already has a suffix and is kept as typed.
        if (QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + extension;
        // From here on a failure can name the file, which the catch handlers below need; a failure
        // before this point ends the export with no message.
        target = file;
        // A folder or a file that cannot take the export is said before
        // anything is made.
        if (const QString neden = yazilamamaNedeni(file); !neden.isEmpty()) {
            exportBasarisiz(file, neden);
            return;
        }
        QByteArray belge;
        QString hazirlanamadi;
        // The extension decides the format; only the Excel builder gives a reason for a failure,
        // through hazirlanamadi.
        if (extension == QLatin1String("doc"))
            belge = rpt::rtfDocument(report.Pages());
        else if (extension == QLatin1String("xlsx"))
            belge = rpt::xlsxDocument(report.Pages(), &hazirlanamadi);
        else
            belge = rpt::pdfDocument(report.Pages(), report.Title);
        if (belge.isEmpty()) {
            exportBasarisiz(file, hazirlanamadi.isEmpty() ? QStringLiteral("Rapor dosyası hazırlanamadı.")
                                                          : QStringLiteral("Rapor dosyası hazırlanamadı: ") + hazirlanamadi);
            return;
        }
        // Written whole beside the old file and put in its place, or nothing
        // changes.
        QString sistem;
        if (!platform::fs::writeWhole(file, belge, &sistem)) {
            // After a failed write, the same checks are tried first for a readable reason, then
            // the system's message is used, then a fixed one.
            QString neden = yazilamamaNedeni(file);
            if (neden.isEmpty())
                neden = sistem.isEmpty() ? QStringLiteral("Dosya yazılamadı.") : sistem;
            exportBasarisiz(file, neden);
            return;
        }
        const QString yazildi = QStringLiteral("Rapor şu dosyaya kaydedildi:\r\n") + QDir::toNativeSeparators(file);
        // A PDF is not opened after saving. For Word and Excel, a failed open still counts as
        // saved and only adds a note to the message.
        if (extension != QLatin1String("pdf") && !openExported(file)) {
            ui::MsgBox(yazildi + QStringLiteral("\r\n\r\nDosyayı açacak bir program bulunamadı; dosyayı kendiniz açınız."),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            return;
        }
        // A success carries the program's title, as every other one does.
        ui::MsgBox(yazildi, ui::vbInformation | ui::vbOKOnly, QStringLiteral("Korvan Vuridavuru"));
    } catch (const std::exception &e) {
        if (!target.isEmpty())
            exportBasarisiz(target, QString::fromUtf8(e.what()));
    } catch (...) {
        if (!target.isEmpty())
            exportBasarisiz(target, QStringLiteral("Dosya yazılamadı."));
    }
}

} // namespace core
