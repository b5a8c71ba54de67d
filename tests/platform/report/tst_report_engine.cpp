/*
 * Tests the report engine through SampleLayout and small inline layouts. It covers event order,
 * group framing and sums, and page breaks by row limit and by height. It covers paper size and
 * margins, stopping, lookup of items regardless of case, and toolbar tools. It covers the viewer's
 * paging, zoom, find, printing and modal showing, and how texts are fitted into their boxes by
 * breaking at blanks and by shrinking type. Each run fills Pages(), whose elements are read back
 * by name and section; the window tests compare the viewer's pixels with the places the paper
 * gives.
 */
#include "sample_layout.h"
#include "testenv.h"
#include "testregistry.h"

#include "platform/error.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"

#include <QAction>
#include <QtMath>
#include <QScrollArea>
#include <QTest>

using namespace platform::report;

namespace {
// The section names of a page's texts and pictures, top to bottom, one per
// section placement.
QStringList sectionOrder(const Page &page)
{
    // Keyed by top and section, so several texts of one placement count once, while the same
    // section placed lower down counts again.
    QList<QPair<int, QString>> starts;
    for (const PageElement &e : page.elements) {
        const QPair<int, QString> entry{e.rect.top(), e.section()};
        if (e.kind == PageElement::Text && !starts.contains(entry))
            starts.append(entry);
    }
    // A stable sort keeps the order in which elements were met among placements that share a top.
    std::stable_sort(starts.begin(), starts.end(), [](auto a, auto b) { return a.first < b.first; });
    QStringList out;
    // Neighbouring repeats of a section are merged, since a tall section's texts can start at
    // different tops, but every Detail is kept so that rows in a row show as separate entries.
    for (const auto &s : starts)
        if (out.isEmpty() || out.last() != s.second || s.second == QLatin1String("Detail"))
            out.append(s.second);
    return out;
}

// Each detail row draws one fldAd, so their number is the page's row count.
int detailRows(const Page &page) { return int(page.byName(QStringLiteral("fldAd")).size()); }
} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void eventsRunInOrderAndInitialiseOnce()
    {
        SampleLayout r;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 2}}));
        r.Run();
        // Two rows give two Detail events, and the third fetch reports eof; Initialize comes
        // before ReportStart.
        QCOMPARE(r.events, (QStringList{"Initialize", "ReportStart", "FetchData", "Detail", "FetchData", "Detail",
                                        "FetchData:eof", "ReportEnd"}));
        r.events.clear();
        // Restart rebuilds the pages rather than adding to them, so there is still one page.
        r.Restart();
        QCOMPARE(r.events.first(), QStringLiteral("ReportStart"));
        QVERIFY(!r.events.contains(QStringLiteral("Initialize")));
        QCOMPARE(r.Pages().size(), 1);
    }

    void groupsFrameTheirRows()
    {
        SampleLayout r;
        r.setRows(SampleLayout::rows({{QStringLiteral("Merkez"), 2}, {QStringLiteral("Şube"), 1}}));
        r.Run();
        QCOMPARE(r.Pages().size(), 1);
        const Page &page = r.Pages().first();
        // The page header stands above the report header on the first page, and the report footer
        // ends the rows before the page footer.
        QCOMPARE(sectionOrder(page),
                 (QStringList{"PageHeader", "ReportHeader", "GrupSube", "Detail", "Detail", "GrupSubeFooter",
                              "GrupSube", "Detail", "GrupSubeFooter", "ReportFooter", "PageFooter"}));
        const QList<PageElement> heads = page.byName(QStringLiteral("fldSube"));
        QCOMPARE(heads.size(), 2);
        QCOMPARE(heads.at(0).text, QStringLiteral("Merkez"));
        QCOMPARE(heads.at(1).text, QStringLiteral("Şube"));
        // Each footer carries the sum of its own group, drawn as formatted.
        const QList<PageElement> sums = page.byName(QStringLiteral("fldGrupToplam"));
        // Merkez holds Çalışan 1 and 2 (100 + 200) and Şube holds Çalışan 3 (300), so the grand
        // total is 600.
        QCOMPARE(sums.at(0).text, QStringLiteral("300"));
        QCOMPARE(sums.at(1).text, QStringLiteral("300"));
        QCOMPARE(page.textOf(QStringLiteral("fldGenelToplam")), QStringLiteral("600"));
        // Bound fields show the row each detail was formatted with.
        const QList<PageElement> names = page.byName(QStringLiteral("fldAd"));
        QCOMPARE(names.at(2).text, QStringLiteral("Çalışan 3"));
        QCOMPARE(page.byName(QStringLiteral("Image1")).size(), 1);
        QVERIFY(!page.byName(QStringLiteral("Image1")).first().image().isNull());
        QCOMPARE(page.byName(QStringLiteral("Line1")).first().kind, PageElement::Line);
        QCOMPARE(page.byName(QStringLiteral("chkEmekli")).first().kind, PageElement::CheckBox);
    }

    void detailRowLimitBreaksPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("12 by 5") << 12 << 5 << QList<int>{5, 5, 2};
        // A last page that would hold no rows is not started.
        QTest::newRow("exactly full: no empty page") << 10 << 5 << QList<int>{5, 5};
        QTest::newRow("one row") << 1 << 25 << QList<int>{1};
        // With no rows, one page is still made, carrying the headers and footers.
        QTest::newRow("no rows") << 0 << 5 << QList<int>{0};
    }
    void detailRowLimitBreaksPages()
    {
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(QList<int>, perPage);
        SampleLayout r;
        r.detailRowsPerPage = limit;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), rows}}));
        r.Run();
        QCOMPARE(r.Pages().size(), perPage.size());
        for (int i = 0; i < perPage.size(); ++i) {
            const Page &page = r.Pages().at(i);
            QCOMPARE(detailRows(page), perPage.at(i));
            // Set in the footer event, before the next row is fetched, and
            // shown on the page it belongs to, header included.
            QCOMPARE(page.textOf(QStringLiteral("fldSatir")), QString::number(perPage.at(i)));
            QCOMPARE(page.textOf(QStringLiteral("fldSayfa")), QStringLiteral("Sayfa %1").arg(i + 1));
            QCOMPARE(page.textOf(QStringLiteral("fldSayfaBas")), QStringLiteral("Sayfa %1").arg(i + 1));
            QCOMPARE(page.byName(QStringLiteral("Image1")).size(), 1);
            QCOMPARE(page.number, i + 1);
        }
        // The report footer follows the last row on the last page.
        QCOMPARE(r.Pages().last().byName(QStringLiteral("lblGenel")).size(), 1);
    }

    void sectionsThatDoNotFitGoToTheNextPage()
    {
        SampleLayout r;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 100}}));
        r.Run();
        QVERIFY(r.Pages().size() > 2);
        int total = 0;
        for (const Page &page : r.Pages()) {
            total += detailRows(page);
            const int footerTop = page.byName(QStringLiteral("fldSayfa")).first().rect.top();
            // The detail rows must lie between the bottom of the page header and the top of the
            // page footer, which sits against the bottom margin.
            const int headerBottom = int(r.pageSettings.TopMargin) + r.pageHeader().height;
            QCOMPARE(footerTop, page.size.height() - int(r.pageSettings.BottomMargin) - r.pageFooter().height);
            for (const PageElement &e : page.bySection(QStringLiteral("Detail"))) {
                QVERIFY(e.rect.top() >= headerBottom);
                QVERIFY(e.rect.bottom() < footerTop);
            }
        }
        QCOMPARE(total, 100);
        QCOMPARE(r.Pages().last().textOf(QStringLiteral("fldSayfa")),
                 QStringLiteral("Sayfa %1").arg(r.Pages().size()));
    }

    void pageSettingsShapeThePage_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        // Landscape swaps the portrait width and height; at the 1440 units per inch used for the
        // window scale below, 11906 by 16838 is the A4 sheet.
        QTest::newRow("A4") << int(PaperA4) << int(OrientPortrait) << QSize(11906, 16838);
        QTest::newRow("A4 landscape") << int(PaperA4) << int(OrientLandscape) << QSize(16838, 11906);
        QTest::newRow("A5") << int(PaperA5) << int(OrientPortrait) << QSize(8391, 11906);
    }
    void pageSettingsShapeThePage()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        SampleLayout r;
        r.pageSettings.PaperSize = paper;
        r.pageSettings.Orientation = orientation;
        r.pageSettings.LeftMargin = 567;
        r.pageSettings.TopMargin = 283;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 1}}));
        r.Run();
        const Page &page = r.Pages().first();
        QCOMPARE(page.size, size);
        // The page header's picture at (0, 0) lands at the left and top margins.
        QCOMPARE(page.byName(QStringLiteral("Image1")).first().rect.topLeft(), QPoint(567, 283));
    }

    void newPageGroupsStartOnTheirOwnPage()
    {
        SampleLayout r;
        // Each branch then begins on its own page, so A, B and C give three pages.
        r.groupHeader(0).newPage = true;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 2}, {QStringLiteral("B"), 2}, {QStringLiteral("C"), 1}}));
        r.Run();
        QCOMPARE(r.Pages().size(), 3);
        QCOMPARE(r.Pages().at(1).textOf(QStringLiteral("fldSube")), QStringLiteral("B"));
        // The group footer closes its group on the group's own page.
        QCOMPARE(r.Pages().at(0).byName(QStringLiteral("fldGrupToplam")).size(), 1);
    }

    void stopEndsTheRunWithoutTheReportFooter()
    {
        SampleLayout r;
        // FetchData stops the run once the third row is fetched; that row is still formatted, the
        // report footer is not, and ReportEnd still runs.
        r.stopAfter = 3;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 10}}));
        r.Run();
        QCOMPARE(detailRows(r.Pages().first()), 3);
        QVERIFY(r.Pages().first().byName(QStringLiteral("lblGenel")).isEmpty());
        QCOMPARE(r.events.last(), QStringLiteral("ReportEnd"));
        QVERIFY(!r.isRunning());
    }

    void itemsAreFoundWithoutRegardToCase()
    {
        SampleLayout r;
        // Both lookups return the same object, one through the report and one through its detail
        // section.
        QCOMPARE(&r.item(QStringLiteral("FLDAD")), &r.detail().item(QStringLiteral("fldad")));
        // findItem returns null for an unknown name, while item throws ErrItemNotFound.
        QVERIFY(r.findItem(QStringLiteral("yok")) == nullptr);
        try {
            r.item(QStringLiteral("yok"));
            QFAIL("no failure");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrItemNotFound));
        }
    }

    void toolsHoldTheEngineToolsAndGrow()
    {
        SampleLayout r;
        Tools &tools = r.toolbar.tools();
        // The engine's own 21 tools are there before any is added, so an added tool takes the next
        // Id, 21, and Item(22) does not exist.
        QCOMPARE(tools.Count(), 21);
        Tool &added = tools.Add(QStringLiteral("&Durdur"));
        QCOMPARE(added.Id, 21);
        QCOMPARE(tools.Item(21).Caption, QStringLiteral("&Durdur"));
        QVERIFY_THROWS_EXCEPTION(platform::Error, tools.Item(22));
    }

    void viewerPagesAndZooms()
    {
        testing::TestEnv env;
        SampleLayout r;
        r.detailRowsPerPage = 4;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 10}}));
        r.Run();
        ReportViewer *v = r.viewer();
        v->show();
        QCOMPARE(v->pageCount(), 3);
        QCOMPARE(v->toolAction(ToolPageNumber)->text(), QStringLiteral("1 / 3"));
        // Three presses from the first page stop at the last; currentPage counts from 0, while the
        // label counts from 1.
        r.clickTool(ToolNextPage);
        r.clickTool(ToolNextPage);
        r.clickTool(ToolNextPage);
        QCOMPARE(v->currentPage(), 2);
        QCOMPARE(v->toolAction(ToolPageNumber)->text(), QStringLiteral("3 / 3"));
        r.clickTool(ToolPreviousPage);
        QCOMPARE(v->currentPage(), 1);
        // The responder answers the page-number prompt with 3, a number counted from 1 that lands
        // on index 2.
        env.responder.inputs.enqueue(QStringLiteral("3"));
        r.clickTool(ToolPageNumber);
        QCOMPARE(v->currentPage(), 2);
        const double before = v->zoomPercent();
        r.clickTool(ToolZoomIn);
        // Each press moves the zoom by 25 points, so two presses out from before + 25 give before
        // - 25.
        QCOMPARE(v->zoomPercent(), before + 25);
        r.clickTool(ToolZoomOut);
        r.clickTool(ToolZoomOut);
        QCOMPARE(v->zoomPercent(), before - 25);
        // Find goes to the page of the text and marks it.
        env.responder.inputs.enqueue(QStringLiteral("çalışan 2"));
        r.clickTool(ToolFind);
        QCOMPARE(v->currentPage(), 0);
        QVERIFY(v->foundElement() >= 0);
        QVERIFY(!v->grab().isNull());
        // A triggered toolbar button announces the click; the program's
        // set-up runs it (here directly).
        QList<int> announced;
        QObject::connect(&r, &Report::toolClicked, &r, [&](int position) {
            announced << position;
            r.clickTool(position);
        });
        // Triggering only emits toolClicked; the page moves because the handler above calls
        // clickTool.
        v->toolAction(ToolNextPage)->trigger();
        QCOMPARE(announced, QList<int>{ToolNextPage});
        QCOMPARE(v->currentPage(), 1);
    }

    // The page-width zoom is worked out from the room the window gives the
    // page once shown, and again when the window changes size.
    void pageWidthZoomFitsTheShownWindow()
    {
        testing::TestEnv env;
        SampleLayout r;
        // -1 asks for the page-width zoom.
        r.Zoom = -1;
        r.Run();
        ReportViewer *v = r.viewer();
        v->resize(900, 600);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        auto *scroll = v->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // The page widget's width matches the viewport's to within a pixel of rounding.
        const auto fills = [scroll] { return qAbs(scroll->widget()->width() - scroll->viewport()->width()) <= 1; };
        QTRY_VERIFY(fills());
        QVERIFY(scroll->viewport()->width() > 800);
        QVERIFY(v->zoomPercent() > 50);
        // Widening the window must fit the page again rather than keep the first zoom.
        v->resize(1200, 600);
        QTRY_VERIFY(scroll->viewport()->width() > 1100);
        QTRY_VERIFY(fills());
    }

    void showModalRunsThenHoldsTheWindow()
    {
        testing::TestEnv env;
        SampleLayout r;
        r.setRows(SampleLayout::rows({{QStringLiteral("A"), 2}}));
        int pagesWhenShown = -1;
        // The responder takes the place of the modal loop; the page count it records when the
        // viewer is shown proves that the run ended first.
        env.responder.onModal = [&](QWidget *w) {
            if (w == r.viewer())
                pagesWhenShown = int(r.Pages().size());
            return 0;
        };
        r.ShowModal();
        QCOMPARE(pagesWhenShown, 1);
        // The report's Title becomes the window title.
        QCOMPARE(r.viewer()->windowTitle(), QStringLiteral("ŞUBE LİSTESİ"));
    }

    void printingGoesThroughThePrintDialog()
    {
        testing::TestEnv env;
        // The probe claims a printer exists, so the click reaches the print dialog; it is cleared
        // afterwards so that later tests see the real check.
        Printer::setAvailabilityProbe([] { return true; });
        SampleLayout r;
        r.Run();
        QString dialogClass;
        env.responder.onModal = [&](QWidget *w) {
            dialogClass = QString::fromLatin1(w->metaObject()->className());
            return 0; // cancelled
        };
        r.clickTool(ToolPrint);
        Printer::setAvailabilityProbe({});
        QCOMPARE(dialogClass, QStringLiteral("QPrintDialog"));
        // With a printer present, no message is shown.
        QVERIFY(env.responder.messages.isEmpty());
    }

    void printingWithoutAPrinterSaysSo()
    {
        testing::TestEnv env;
        Printer::setAvailabilityProbe([] { return false; });
        SampleLayout r;
        r.Run();
        r.clickTool(ToolPrint);
        Printer::setAvailabilityProbe({});
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Bilgisayarınızda tanımlı bir YAZICI bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        // Setting the quality with no printer throws; the Reset guard clears the probe even as the
        // exception leaves the lambda.
        QVERIFY_THROWS_EXCEPTION(platform::Error, [] {
            Printer::setAvailabilityProbe([] { return false; });
            Printer p;
            struct Reset { ~Reset() { Printer::setAvailabilityProbe({}); } } reset;
            p.setPrintQuality(QualityHigh);
        }());
    }

    // Each text on the page carries its room and the size it takes there in
    // the type it is drawn with.
    void textsKnowWhetherTheyFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("checkBox");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("shrunk");

        const QString amount = QStringLiteral("99.999.999,99");
        QTest::newRow("amount in a wide box") << amount << 8.0 << QSize(2000, 250) << false << false << false << true << false;
        QTest::newRow("amount wider than its column") << amount << 6.0 << QSize(590, 200) << false << false << false << false << false;
        // At 20 units a point, 10-point type is 200 units tall, more than a 150-unit box.
        QTest::newRow("type taller than the box") << QStringLiteral("İĞ") << 10.0 << QSize(2000, 150) << false << false << false << false << false;
        QTest::newRow("words wrap into two lines") << QStringLiteral("Ek Gider + BES") << 7.0 << QSize(700, 400) << true << false << false << true << false;
        QTest::newRow("two lines taller than the box") << QStringLiteral("Ek Gider + BES") << 7.0 << QSize(700, 200) << true << false << false << false << false;
        // A single word has no place to break, so wrapping alone leaves it too wide for 400.
        QTest::newRow("one word cannot wrap") << QStringLiteral("İkramiye") << 7.0 << QSize(400, 1000) << true << false << false << false << false;
        QTest::newRow("shrunk to its column") << amount << 6.0 << QSize(590, 200) << false << false << true << true << true;
        QTest::newRow("shrink leaves a fitting text") << amount << 6.0 << QSize(2000, 200) << false << false << true << true << false;
        QTest::newRow("caption beside the tick square") << QStringLiteral("SİGORTALIYI") << 7.0 << QSize(1500, 200) << false << true << false << true << false;
        QTest::newRow("caption under the tick square") << QStringLiteral("SİGORTALIYI") << 7.0 << QSize(950, 200) << false << true << false << false << false;
    }
    void textsKnowWhetherTheyFit()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(QSize, box);
        QFETCH(bool, wrap);
        QFETCH(bool, checkBox);
        QFETCH(bool, shrink);
        QFETCH(bool, fits);
        QFETCH(bool, shrunk);

        Report r;
        // A tall detail, so every test box fits on the page.
        r.detail().height = 2000;
        Item &it = checkBox ? r.detail().addCheckBox(QStringLiteral("chk"), 100, 100, box.width(), box.height(), text)
                            : r.detail().addField(QStringLiteral("fld"), 100, 100, box.width(), box.height());
        it.text = text;
        it.font.setPointSizeF(points);
        it.wordWrap = wrap;
        it.shrinkToFit = shrink;
        // One empty row, so the detail is formatted once, using the texts set above.
        r.setRows({QVariantMap()});
        r.Run();
        // The field is the first element on the page, as it is the layout's only item.
        const PageElement &e = r.Pages().first().elements.first();
        QVERIFY(e.textSize().isValid());
        // A check box's text room is its width less 1.5 times the tick square, whose side is the
        // box height capped at 180: 1500 - 200 capped to 180 × 1.5 = 1230, and 950 gives 680.
        const double room = checkBox ? box.width() - qMin(box.height(), 180) * 1.5 : box.width();
        QCOMPARE(e.textRoom().width(), room);
        QCOMPARE(e.textRoom().height(), double(box.height()));
        QCOMPARE(e.textFits(), fits);
        QCOMPARE(e.font().pointSizeF() < points, shrunk);
        // One line of p points is about p × 20 × 1.5 units high, so a taller text means two lines.
        if (wrap && fits)
            QVERIFY(e.textSize().height() > e.font().pointSizeF() * 20 * 1.5); // two lines
    }

    // A long name breaks at its words before its type gets smaller; an
    // amount has no words to break at.
    void shrinkingBreaksAtWordsFirst()
    {
        Report r;
        r.detail().height = 2000;
        for (const char *name : {"name", "amount"}) {
            Item &it = r.detail().addField(QString::fromLatin1(name), 100, name[0] == 'n' ? 100 : 1000, 900, 500);
            it.font.setPointSizeF(7);
            it.wordWrap = false;
            // Both start unwrapped; fitting may turn wrapping on.
            it.shrinkToFit = true;
        }
        r.item("name").text = QStringLiteral("Ali Rıza Şükrü Mehmet Can");
        r.item("amount").text = QStringLiteral("99.999.999,99");
        r.setRows({QVariantMap()});
        r.Run();
        const Page &page = r.Pages().first();
        const PageElement name = page.byName("name").first();
        QVERIFY(name.textFits());
        // The name fits by breaking at its blanks, so it keeps 7 points.
        QVERIFY(name.wordWrap());
        QCOMPARE(name.font().pointSizeF(), 7.0);
        const PageElement amount = page.byName("amount").first();
        QVERIFY(amount.textFits());
        QVERIFY(amount.font().pointSizeF() < 7.0);
        // The amount has no blank, so it fits only with smaller type, on one line.
        QVERIFY(amount.textSize().height() < 7 * 20 * 1.5); // one line
    }

    // Fitting breaks a text into lines only at its blanks: a number, a date
    // or a code is drawn smaller, never split at a point, a dash or a slash.
    void fittingBreaksOnlyAtBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("shrunk");

        const QString total = QStringLiteral("1.799.999.999,82");
        // An amount without blanks shrinks whether or not wrapping is allowed.
        QTest::newRow("total, one-line field") << total << QSize(700, 500) << false << QStringList{total} << true;
        QTest::newRow("total, wrapping field") << total << QSize(700, 500) << true << QStringList{total} << true;
        QTest::newRow("date") << QStringLiteral("31.12.2016") << QSize(300, 600) << false
                              << QStringList{QStringLiteral("31.12.2016")} << true;
        QTest::newRow("dashed name") << QStringLiteral("AYŞE-NURCAN") << QSize(500, 600) << false
                                     << QStringList{QStringLiteral("AYŞE-NURCAN")} << true;
        // The break falls at the blank, not the dash, and the blank stays with the first line.
        QTest::newRow("name breaks at its blank") << QStringLiteral("ALİ-RIZA KAYAOĞLU") << QSize(1100, 500) << false
                                                  << QStringList{QStringLiteral("ALİ-RIZA "), QStringLiteral("KAYAOĞLU")}
                                                  << false;
        QTest::newRow("address breaks at its blanks")
            << QStringLiteral("Atatürk Cad. No:12/4") << QSize(1000, 500) << true
            << QStringList{QStringLiteral("Atatürk Cad. "), QStringLiteral("No:12/4")} << false;
    }
    void fittingBreaksOnlyAtBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        QFETCH(bool, shrunk);

        Report r;
        r.detail().height = 2000;
        Item &it = r.detail().addField(QStringLiteral("fld"), 100, 100, box.width(), box.height());
        it.text = text;
        it.font.setPointSizeF(7);
        it.wordWrap = wrap;
        it.shrinkToFit = true;
        r.setRows({QVariantMap()});
        r.Run();
        const PageElement &e = r.Pages().first().elements.first();
        QVERIFY(e.textFits());
        // The text is wrapped again with the fitted font and room to get the lines as drawn; an
        // unwrapped text is one line.
        const QStringList drawn = e.wordWrap() ? wrappedLines(e.font(), e.text, e.textRoom().width()) : QStringList{e.text};
        QCOMPARE(drawn, lines);
        // Type shrinks only when no break at a blank makes the text fit.
        QCOMPARE(e.font().pointSizeF() < 7.0, shrunk);
    }

    // Full pages are fitted on other threads while the next one is made:
    // every text ends as it does fitted alone, on the pages as they are
    // read at the end of the run and after it.
    void fullPagesFitAsTextsAlone()
    {
        const auto amount = [](int i) {
            // 37 amounts, from 1,00 up to 68719476736,72, growing wider so that some need smaller
            // type.
            return QStringLiteral("%1,%2").arg(qint64(1) << (i % 37)).arg(i % 37 * 2, 2, 10, QLatin1Char('0'));
        };
        const auto layout = [](Report &r) {
            r.detail().height = 200;
            for (int c = 0; c < 3; ++c) {
                // Three columns, 600, 750 and 900 wide.
                Item &it = r.detail().addField(QStringLiteral("f%1").arg(c), 100 + c * 1000, 0, 600 + c * 150, 190);
                it.dataField = QStringLiteral("v%1").arg(c);
                it.font.setPointSizeF(8);
                it.shrinkToFit = true;
            }
        };
        QHash<QString, double> alone;
        // Each amount is first fitted in a one-row report to learn its size when fitted alone,
        // keyed by item name and text.
        for (int i = 0; i < 37; ++i) {
            Report r;
            layout(r);
            r.setRows({QVariantMap{{QStringLiteral("v0"), amount(i)}, {QStringLiteral("v1"), amount(i)},
                                   {QStringLiteral("v2"), amount(i)}}});
            r.Run();
            for (const PageElement &e : r.Pages().first().elements)
                alone.insert(e.name() + e.text, e.font().pointSizeF());
        }
        struct Counting : Report {
            int fittedAtEnd = 0;
            // Counted inside ReportEnd, so pages fitted on other threads must be finished before
            // it runs.
            void ReportEnd() override
            {
                for (const Page &page : Pages())
                    for (const PageElement &e : page.elements)
                        fittedAtEnd += e.textFits() ? 1 : 0;
            }
        } r;
        layout(r);
        QList<QVariantMap> rows;
        // Each row shifts the amounts one step across the columns, and i % 37 repeats them, so
        // every text is one already fitted alone.
        for (int i = 0; i < 400; ++i)
            rows.append({{QStringLiteral("v0"), amount(i)}, {QStringLiteral("v1"), amount(i + 1)},
                         {QStringLiteral("v2"), amount(i + 2)}});
        r.setRows(rows);
        r.Run();
        // More than three pages, so several full pages go through fitting.
        QVERIFY(r.Pages().size() > 3);
        int texts = 0, shrunk = 0;
        // Texts of one item fitted alike share one style, whichever page and thread fitted them.
        QHash<QPair<QString, double>, const ElementStyle *> styles;
        for (const Page &page : r.Pages())
            for (const PageElement &e : page.elements) {
                QCOMPARE(e.font().pointSizeF(), alone.value(e.name() + e.text));
                QVERIFY(e.textFits());
                // The first element seen for a name and size sets the style; every later one must
                // point to that same style.
                QCOMPARE(styles.value({e.name(), e.font().pointSizeF()}, e.style.data()), e.style.data());
                styles.insert({e.name(), e.font().pointSizeF()}, e.style.data());
                ++texts;
                shrunk += e.font().pointSizeF() < 8 ? 1 : 0;
            }
        // 400 rows × 3 fields.
        QCOMPARE(texts, 1200);
        // Many amounts are too wide at 8 points, so the shrinking path is exercised.
        QVERIFY(shrunk > 100);
        QCOMPARE(r.fittedAtEnd, 1200);
    }

    // The window shows each text where the paper has it, at every zoom:
    // its ink stands within a pixel or two of the paper's place (its box,
    // its alignment and the width the paper's type gives it), so that
    // figures side by side keep the gap they have on paper. Type set at a
    // screen's few pixels takes whole-pixel widths of its own and ran a
    // 13-digit SGK number into the identity number beside it.
    void windowShowsTextsWhereThePaperHasThem_data()
    {
        QTest::addColumn<int>("zoom");
        for (int zoom : {50, 56, 75, 100, 125, 200})
            QTest::addRow("%d %%", zoom) << zoom;
    }
    void windowShowsTextsWhereThePaperHasThem()
    {
        QFETCH(int, zoom);
        testing::TestEnv env;
        Report r;
        r.Zoom = zoom;
        // The payroll's line: an SGK number, an identity number and a name
        // side by side, an amount and a day count; each on a line of its
        // own here, so that its ink is told apart.
        const struct {
            const char *text;
            int left, width, alignment;
        } fields[] = {
            {"1234567890123", 15, 920, Qt::AlignLeft | Qt::AlignVCenter},
            {"12345678950", 965, 780, Qt::AlignLeft | Qt::AlignVCenter},
            {"ALİ YILMAZ", 1775, 1070, Qt::AlignLeft | Qt::AlignVCenter},
            {"99.999,99", 2875, 580, Qt::AlignRight | Qt::AlignVCenter},
            {"22,5", 3485, 260, Qt::AlignHCenter | Qt::AlignVCenter},
        };
        // One 400-unit line per field plus 200 above, so each field's ink can be told apart.
        r.detail().height = 400 * int(std::size(fields)) + 200;
        int top = 200;
        for (const auto &f : fields) {
            Item &it = r.detail().addField(QString::fromLatin1(f.text), f.left, top, f.width, 200);
            it.text = QString::fromUtf8(f.text);
            // A named face, so the paper's widths and the screen's widths come from the same font.
            it.font = QFont(QStringLiteral("Arial"));
            // Small type of 5.5 points, where whole-pixel widths on screen would drift furthest
            // from the paper's widths.
            it.font.setPointSizeF(5.5);
            it.alignment = f.alignment;
            it.wordWrap = false;
            top += 400;
        }
        r.shrinkFieldsToFit();
        r.setRows({QVariantMap()});
        r.Run();
        ReportViewer *v = r.viewer();
        v->show();
        QWidget *view = v->findChild<QScrollArea *>()->widget();
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels per layout unit: the screen's dots per inch over 1440 units per inch, times the
        // zoom; at 96 dpi and 100 % that is 1/15.
        const double scale = view->logicalDpiX() / 1440.0 * v->zoomPercent() / 100.0;
        QCOMPARE(v->zoomPercent(), double(zoom));

        // The paper's corner: its first white pixels on a blank line and
        // column of it.
        const Page &page = r.Pages().first();
        const auto white = [&shot](int x, int y) { return shot.pixel(x, y) == qRgb(255, 255, 255); };
        // A row and a column at nine tenths of the paper's size, taken to cross only blank paper.
        const int blankY = int(page.size.height() * scale * 0.9), blankX = int(page.size.width() * scale * 0.9);
        int paperX = 0, paperY = 0;
        // Scanning in from the window's edge, the first white pixel marks where the paper begins.
        while (paperX < shot.width() && !white(paperX, blankY))
            ++paperX;
        while (paperY < shot.height() && !white(blankX, paperY))
            ++paperY;
        // Both edges must be found before those lines; otherwise the scan ran past the paper.
        QVERIFY(paperX < blankX && paperY < blankY);

        // Ink: any pixel of the text's lines darker than a light grey.
        int texts = 0;
        for (const PageElement &e : page.elements) {
            if (e.kind != PageElement::Text)
                continue;
            ++texts;
            QVERIFY2(e.textFits(), qPrintable(e.text));
            const double width = e.textSize().width();
            double left = e.rect.left();
            // Where the paper puts the text: right-aligned text ends at the box's right edge, and
            // centred text has equal room on both sides.
            if (e.alignment() & Qt::AlignRight)
                left = e.rect.left() + e.rect.width() - width;
            else if (e.alignment() & Qt::AlignHCenter)
                left = e.rect.left() + (e.rect.width() - width) / 2;
            const double paperLeft = paperX + left * scale, paperRight = paperX + (left + width) * scale;
            int inkLeft = shot.width(), inkRight = -1;
            // Only the pixel rows of this field's box, rounded inward, so the ink of neighbouring
            // lines is not counted.
            for (int y = paperY + qCeil(e.rect.top() * scale); y < paperY + int((e.rect.bottom() + 1) * scale); ++y)
                for (int x = paperX; x < paperX + int(page.size.width() * scale); ++x)
                    if (qGray(shot.pixel(x, y)) < 200) {
                        inkLeft = qMin(inkLeft, x);
                        inkRight = qMax(inkRight, x + 1);
                    }
            // A glyph's ink stands a little inside its advance: up to a
            // tenth of the type's size at either end.
            const double bearing = e.font().pointSizeF() * 20 * 0.12 * scale;
            const double slack = 1.5;
            QVERIFY2(inkLeft >= paperLeft - slack && inkLeft <= paperLeft + bearing + slack
                         && inkRight <= paperRight + slack && inkRight >= paperRight - bearing - slack,
                     qPrintable(QStringLiteral("%1: ink %2 to %3 px, on paper %4 to %5 px")
                                    .arg(e.text)
                                    .arg(inkLeft)
                                    .arg(inkRight)
                                    .arg(paperLeft, 0, 'f', 1)
                                    .arg(paperRight, 0, 'f', 1)));
        }
        // Exactly one text per field, so every field was checked.
        QCOMPARE(texts, int(std::size(fields)));
    }

    // A page keeps its elements packed: each reads back as it was drawn,
    // and a copy of the page changes apart from the page it came from.
    void pageElementsReadBackAsDrawn()
    {
        QExplicitlySharedDataPointer<ElementStyle> a(new ElementStyle), b(new ElementStyle);
        a->name = QStringLiteral("fldAd");
        b->name = QStringLiteral("lblToplam");
        // 70000 characters, more than 16 bits can count, must read back whole.
        const QString longText(70000, u'ş');
        // The elements mix every kind, an empty text, a rect given by corners out of order
        // (negative width and height), an element with no style and a rect at a negative x, and
        // each must read back unchanged.
        const QList<PageElement> drawn{
            {PageElement::Text, QRect(10, 20, 300, 200), QStringLiteral("Ayşe Işık"), a},
            {PageElement::Text, QRect(10, 220, 300, 200), QString(), a},
            {PageElement::Line, QRect(QPoint(500, 900), QPoint(20, 40)), QString(), b},
            {PageElement::CheckBox, QRect(0, 0, 100, 100), QStringLiteral("Evet"), {}},
            {PageElement::Text, QRect(-5, 7, 1, 1), longText, b},
            {PageElement::Box, QRect(1, 2, 3, 4), QString(), a},
            {PageElement::Text, QRect(10, 420, 300, 200), QStringLiteral("1.234,56"), b},
        };
        Page page;
        for (const PageElement &e : drawn)
            page.elements.append(e);
        page.elements.squeeze();
        const auto same = [](const PageElement &x, const PageElement &y) {
            return x.kind == y.kind && x.rect == y.rect && x.text == y.text && x.style == y.style;
        };
        QCOMPARE(page.elements.size(), drawn.size());
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(same(page.elements.at(i), drawn.at(i)), qPrintable(QString::number(i)));
        QCOMPARE(page.textOf(QStringLiteral("FLDAD")), QStringLiteral("Ayşe Işık"));
        // Name lookup ignores case, and lblToplam's style is on three elements.
        QCOMPARE(page.byName(QStringLiteral("lbltoplam")).size(), 3);
        // texts() lists only Text elements, here ordered by top: 7, 20, 220, 420.
        QCOMPARE(page.texts(), (QStringList{longText, QStringLiteral("Ayşe Işık"), QString(), QStringLiteral("1.234,56")}));

        Page copy = page;
        QExplicitlySharedDataPointer<ElementStyle> c(new ElementStyle);
        // Element 0 gets a new style and element 6 gets a in place of b; their neighbours must
        // keep theirs, and the original page must keep all of its styles.
        copy.elements.setStyle(0, c);
        copy.elements.setStyle(6, a);
        QVERIFY(copy.elements.at(0).style == c && copy.elements.at(6).style == a);
        QVERIFY(copy.elements.at(1).style == a && copy.elements.at(4).style == b);
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(same(page.elements.at(i), drawn.at(i)), qPrintable(QString::number(i)));
    }

    void picturesKeepTheirProportions()
    {
        // A 200×100 picture in a 1000 square scales to 1000×500 and is centred: (1000 - 500) / 2 =
        // 250 from the top.
        QCOMPARE(fittedPictureRect(QRectF(0, 0, 1000, 1000), QSizeF(200, 100)), QRectF(0, 250, 1000, 500));
        // A 300×400 picture in 1000×600 is limited by height, giving 450×600, placed at 100 +
        // (1000 - 450) / 2 = 375.
        QCOMPARE(fittedPictureRect(QRectF(100, 0, 1000, 600), QSizeF(300, 400)), QRectF(375, 0, 450, 600));
    }
};

PERSONEL_TEST(TestReportEngine);
#include "tst_report_engine.moc"
