/*
 * Exports a laid-out sample report to PDF, XLSX and RTF and checks each file, mainly that Turkish
 * letters survive. Each test fills a SampleLayout, calls Run, then passes its Pages to one
 * exporter. PDF and XLSX output is read back with the command-line tools pdftotext, pdfinfo,
 * pdffonts and unzip, and a test skips when pdftotext or unzip is absent. RTF bytes are checked
 * directly, and the last test expects every exporter to return false for a path in a folder that
 * does not exist.
 */
#include "run_tool.h"
#include "sample_layout.h"
#include "testenv.h"
#include "testregistry.h"

#include "platform/report/exporters.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace platform::report;

namespace {

using testing::runTool;

// An unreadable file gives an empty array, so the prefix checks that use it fail instead of
// erroring.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mixes the dotted capital İ, the dotless ı and the other Turkish letters in both cases, so any
// lost or wrongly encoded letter breaks a comparison.
const QString kTurkish = QStringLiteral("İŞVEREN ÇĞÖŞÜİ ığüşöç Ücret Bordrosu");
} // namespace

class TestReportExport : public QObject {
    Q_OBJECT
private slots:
    void pdfCarriesTheTurkishTexts()
    {
        testing::TestEnv env;
        SampleLayout r;
        // Four rows at three per page should give two report pages, which the Sayfa 2 text and the
        // page count of 2 below depend on.
        r.detailRowsPerPage = 3;
        r.item(QStringLiteral("lblBaslik")).setText(kTurkish);
        r.pageSettings.Orientation = OrientLandscape;
        r.setRows(SampleLayout::rows({{QStringLiteral("Şişli"), 4}}));
        r.Run();
        const QString file = env.root() + QStringLiteral("/liste.pdf");
        QVERIFY(exportPdf(r.Pages(), file, r.Title));
        QVERIFY(readAll(file).startsWith("%PDF"));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // With -layout the text keeps its line layout, and "-" sends it to standard output, which
        // runTool returns.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY2(text.contains(kTurkish), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Çalışan 4")));
        QVERIFY(text.contains(QStringLiteral("Şişli")));
        QVERIFY(text.contains(QStringLiteral("Sayfa 2")));
        // One PDF page a report page, landscape kept.
        const QString info = runTool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))), qPrintable(info));
        // Width before height, so this checks the landscape orientation set above survives into
        // the PDF.
        QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
        const QString fonts = runTool(QStringLiteral("pdffonts"), {file});
        // Every font of the file is DejaVu Sans, embedded.
        const QRegularExpression embedded(QStringLiteral("^\\S*DejaVuSans\\S*\\s.*Identity-H\\s+yes\\s"),
                                          QRegularExpression::MultilineOption);
        // The multiline pattern needs a pdffonts line with a DejaVuSans name, the Identity-H
        // encoding and yes in the column after it.
        QVERIFY2(fonts.contains(embedded), qPrintable(fonts));
    }

    void workbookHoldsTheTexts()
    {
        testing::TestEnv env;
        SampleLayout r;
        r.item(QStringLiteral("lblBaslik")).setText(kTurkish);
        r.setRows(SampleLayout::rows({{QStringLiteral("Şişli"), 2}}));
        r.Run();
        const QString file = env.root() + QStringLiteral("/liste.xlsx");
        QVERIFY(exportXlsx(r.Pages(), file));
        // An XLSX file is a ZIP archive, which begins with the bytes PK.
        QVERIFY(readAll(file).startsWith("PK"));
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        // The -p option prints the archive member to standard output, and sharedStrings.xml is
        // where the workbook keeps its cell texts.
        const QString strings = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY2(strings.contains(kTurkish), qPrintable(strings));
        QVERIFY(strings.contains(QStringLiteral("Çalışan 2")));
        // The name and the wage of a row share a spreadsheet row.
        const QString sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(!sheet.isEmpty());
        // Only a lower bound on the number of row elements is checked.
        QVERIFY2(sheet.count(QStringLiteral("<row ")) >= 6, qPrintable(sheet));
    }

    void rtfDocumentPlacesTheTexts()
    {
        testing::TestEnv env;
        SampleLayout r;
        r.detailRowsPerPage = 1;
        r.item(QStringLiteral("lblBaslik")).setText(QStringLiteral("Şube {özel}"));
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 2}}));
        r.Run();
        const QString file = env.root() + QStringLiteral("/liste.doc");
        QVERIFY(exportRtf(r.Pages(), file));
        const QByteArray rtf = readAll(file);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.trimmed().endsWith('}'));
        // With one detail row per page and two rows, the output is expected to have exactly one
        // page break.
        QCOMPARE(rtf.count("\\page"), 1);
        // Ş is code point 350 and ö is 246, written as RTF unicode escapes with a ? fallback, and
        // the braces must be escaped so they do not open groups.
        QVERIFY(rtf.contains("\\u350?ube \\{\\u246?zel\\}"));
        QVERIFY(rtf.contains("\\posx1440\\posy"));
        QVERIFY(rtf.contains("\\paperw11906\\paperh16838"));
    }

    void unwritableFilesFail()
    {
        testing::TestEnv env;
        SampleLayout r;
        r.Run();
        // The yok/yok folders are never created, so no exporter can open its file.
        const QString file = env.root() + QStringLiteral("/yok/yok/liste");
        QVERIFY(!exportRtf(r.Pages(), file + QStringLiteral(".doc")));
        QVERIFY(!exportXlsx(r.Pages(), file + QStringLiteral(".xlsx")));
        QVERIFY(!exportPdf(r.Pages(), file + QStringLiteral(".pdf")));
    }
};

PERSONEL_TEST(TestReportExport);
#include "tst_report_export.moc"
