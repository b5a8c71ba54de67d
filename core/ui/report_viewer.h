#pragma once
// The behaviour every report layout shares in its window: the Turkish
// toolbar with the program's own tools, print quality, export and the
// page-margin dialog.
#include <QPointer>
#include <QString>
#include <functional>

namespace platform::report {
class Report;
struct Tool;
} // namespace platform::report

namespace core {

using platform::report::Report;
using platform::report::Tool;

// Module values of the report behaviour.
struct ActiveReportAyar {
    QString SeciliDosya;          // the file chosen in the last save dialog
    QPointer<Report> AktifRapor;  // the report the margin dialog edits
    int SolBosluk = 0;            // margins in whole millimetres
    int UstBosluk = 0;
    int SagBosluk = 0;
    int AltBosluk = 0;
};
ActiveReportAyar &activeReportAyar();
void resetActiveReportAyar();

// Positions of the program's tools on the report toolbar.
enum ReportToolPosition : int { ToolDurdur = 21, ToolWord, ToolExcel, ToolPdf, ToolKalite, ToolSayfaAyar };

// At the start of every run: the toolbar, zoom, print quality and paper.
// A report already set up in its window (a restarted run) is left alone.
void SetupReportViewer(Report &report);
// A click on a toolbar tool; `title` names the export files.
void HandleReportToolbar(Report &report, Tool &tool, QString title);
// At the end of every run: the stop tool becomes the close tool.
void FinishReportViewer(Report &report);
// "NORMAL" or "KOYU" in any letter case; other texts change nothing.
void SetPrintQuality(const QString &quality, Report &report);
// kind: "&Word", "&Excel" or "Pd&f"; fileName: the proposed name without
// folder and extension. Names the file written, or why none was; says so
// when no program opens a Word or Excel file.
void ExportReport(const QString &kind, Report &report, const QString &fileName);

// The export file name of a title: blanks, back and forward slashes and
// dashes become underscores.
QString ExportFileTitle(QString title);
// A special folder of the user, empty when it does not exist; 5 is the
// documents folder.
QString ShellFolderPath(int folderNumber);
// The save dialog "Rapor Kayıt" with the proposed full name and a
// "description|pattern" filter; the choice lands in SeciliDosya.
bool ShowSaveDialog(const QString &proposedName, const QString &filter);

// What opens an exported Word or Excel file and says whether a program took
// it; the desktop's opener unless a test replaces it (an empty function
// restores it).
void setExportOpener(std::function<bool(const QString &)> opener);

} // namespace core
