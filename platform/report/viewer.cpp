/*
 * Shows a report's pages one at a time in a scrolling area under a toolbar built from the report's
 * tools. ReportViewer holds the current page, the find position and the zoom state, and PageView,
 * its friend, reads them back to size itself and to paint. Page, find and zoom changes end in
 * updateView, which resizes the view and redoes the toolbar captions. Toolbar clicks emit the
 * report's toolClicked with the button's position, engineAction carries out the built-in tools by
 * id, and the report's pagesChanged and toolsChanged signals keep the window current.
 */
#include "viewer.h"

#include "platform/ui/messages.h"
#include "render.h"
#include "report.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform::report {

// The page being shown, painted at the viewer's zoom.
class PageView : public QWidget {
public:
    explicit PageView(ReportViewer *viewer) : QWidget(viewer), m_viewer(viewer) {}

    // Pages are measured in twips, 1440 to the inch. At 96 logical dpi and 150% zoom a twip is 96
    // / 1440 * 1.5 = 0.1 pixel.
    double pixelsPerTwip() const { return logicalDpiX() / 1440.0 * m_viewer->zoomPercent() / 100.0; }

    // The view is as big as the scaled page plus a margin on each side, so the scroll area scrolls
    // once the page outgrows it. Without a page it falls back to a fixed 400 by 300.
    void updateSize()
    {
        const PageModel &pages = m_viewer->report()->Pages();
        QSize size(400, 300);
        if (m_viewer->currentPage() < pages.size()) {
            const QSize twips = pages.at(m_viewer->currentPage()).size;
            size = QSize(int(twips.width() * pixelsPerTwip()) + 2 * kMargin,
                         int(twips.height() * pixelsPerTwip()) + 2 * kMargin);
        }
        setFixedSize(size);
        update();
    }

protected:
    // Paints the dark backdrop, then the white paper at the margin, then the page's elements. A
    // find hit is drawn last as a translucent yellow box, so the text under it stays readable.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const PageModel &pages = m_viewer->report()->Pages();
        if (m_viewer->currentPage() >= pages.size())
            return;
        const Page &page = pages.at(m_viewer->currentPage());
        const double scale = pixelsPerTwip();
        const QRectF paper(kMargin, kMargin, page.size.width() * scale, page.size.height() * scale);
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        renderPage(p, page, scale, paper.topLeft());
        const int found = m_viewer->foundElement();
        // The index is checked against this page's elements, as m_found can be left over from a
        // search on another page.
        if (found >= 0 && found < page.elements.size()) {
            const QRect r = page.elements.rectAt(found);
            p.fillRect(QRectF(paper.left() + r.x() * scale, paper.top() + r.y() * scale, r.width() * scale,
                              r.height() * scale),
                       QColor(255, 255, 0, 90));
        }
    }

private:
    static constexpr int kMargin = 12;
    ReportViewer *m_viewer;
};

ReportViewer::ReportViewer(Report *report) : QWidget(nullptr), m_report(report)
{
    setObjectName(QStringLiteral("ReportViewer"));
    // An empty Title falls back to the report's Name. refreshToolbar can still replace it later
    // with a non-empty Title.
    setWindowTitle(report->Title.isEmpty() ? report->Name : report->Title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);
    // A fitted zoom follows the room the page has, known only once the
    // window is laid out and shown.
    m_scroll->viewport()->installEventFilter(this);
    // The stretch factor 1 gives the scroll area all the height the toolbar leaves.
    layout->addWidget(m_scroll, 1);
    resize(1000, 750);
    connect(report, &Report::pagesChanged, this, &ReportViewer::pagesChanged);
    connect(report, &Report::toolsChanged, this, &ReportViewer::refreshToolbar);
    refreshToolbar();
    updateView();
}

ReportViewer::~ReportViewer() = default;

int ReportViewer::pageCount() const { return int(m_report->Pages().size()); }

// The index is clamped, so -1 or a number past the end lands on the first or last page. With no
// pages it stays 0. Leaving the page drops the find mark.
void ReportViewer::setCurrentPage(int index)
{
    m_page = qBound(0, index, qMax(0, pageCount() - 1));
    m_found = -1;
    updateView();
}

// A fit mode or a negative report Zoom fits the page to the viewport, by width alone unless
// single-page fit also bounds it by height. The 24 pixels keep room for PageView's two 12-pixel
// margins. For example, a 12000-twip page at 96 dpi is 800 pixels at 100%, so an 824-pixel
// viewport gives (824 - 24) / 800 * 100 = 100%. A fitted zoom never drops below 10%.
double ReportViewer::zoomPercent() const
{
    if ((m_fitWidth || m_fitPage || m_report->Zoom < 0) && m_page < pageCount()) {
        const QSize twips = m_report->Pages().at(m_page).size;
        const double dpi = m_view->logicalDpiX() / 1440.0;
        const double byWidth = (m_scroll->viewport()->width() - 24) / (twips.width() * dpi) * 100.0;
        const double byHeight = (m_scroll->viewport()->height() - 24) / (twips.height() * dpi) * 100.0;
        return qMax(10.0, m_fitPage ? qMin(byWidth, byHeight) : byWidth);
    }
    return m_zoom;
}

QAction *ReportViewer::toolAction(int position) const { return m_actions.value(position); }

// Actions are kept by position and reused. Surplus ones are deleted from the end and missing ones
// appended, so each action's captured index always matches its tool's position.
void ReportViewer::refreshToolbar()
{
    Tools &tools = m_report->toolbar.tools();
    m_toolBar->setFont(m_report->toolbar.Font);
    while (m_actions.size() > tools.Count())
        delete m_actions.takeLast();
    for (int i = 0; i < tools.Count(); ++i) {
        const Tool &tool = tools.Item(i);
        if (i >= m_actions.size()) {
            QAction *a = m_toolBar->addAction(QString());
            // The click is only forwarded to the report, with the tool's position, not its Id.
            connect(a, &QAction::triggered, this, [this, i] { emit m_report->toolClicked(i); });
            m_actions.append(a);
        }
        QAction *a = m_actions.at(i);
        a->setSeparator(tool.separator);
        QString caption = tool.Caption;
        // The page-number tool shows "current / total" counted from 1, or "0 / 0" for a report
        // without pages.
        if (tool.Id == ToolPageNumber)
            caption = QStringLiteral("%1 / %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount());
        a->setText(caption);
        a->setToolTip(tool.Tooltip);
        a->setVisible(tool.Visible);
        a->setEnabled(tool.Enabled);
        // Only tools with Ids from EngineToolCount up can show a checked state.
        a->setCheckable(tool.Id >= EngineToolCount);
        a->setChecked(tool.State);
    }
    if (!m_report->Title.isEmpty())
        setWindowTitle(m_report->Title);
}

// A shrunken page list pulls the current page back to the new last page. The find mark is dropped
// because element indexes may no longer match.
void ReportViewer::pagesChanged()
{
    if (m_page >= pageCount())
        m_page = qMax(0, pageCount() - 1);
    m_found = -1;
    updateView();
}

void ReportViewer::updateView()
{
    // A positive report Zoom is taken as the fixed zoom unless a fit mode is on. Zoom 0 or less
    // leaves m_zoom as it was.
    if (m_report->Zoom > 0 && !m_fitWidth && !m_fitPage)
        m_zoom = m_report->Zoom;
    m_view->updateSize();
    refreshToolbar();
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    // A fitted zoom depends on the viewport's size, so each resize redoes the page size. The event
    // is never consumed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_view->updateSize();
    return QWidget::eventFilter(watched, event);
}

void ReportViewer::engineAction(int id)
{
    // Any explicit zoom ends the fit modes and is clamped to 10..800%. It is written back to the
    // report as an int, which updateView then copies into m_zoom, so 62.5% becomes 62.
    const auto setZoom = [this](double percent) {
        m_fitWidth = m_fitPage = false;
        m_zoom = qBound(10.0, percent, 800.0);
        m_report->Zoom = int(m_zoom);
        updateView();
    };
    switch (id) {
    case ToolPrint: m_report->printPages(); break;
    case ToolCopy: copyPage(); break;
    case ToolFind: find(); break;
    case ToolSinglePage:
        m_fitPage = true;
        m_fitWidth = false;
        updateView();
        break;
    case ToolPageWidth:
        m_fitWidth = true;
        m_fitPage = false;
        updateView();
        break;
    case ToolActualSize: setZoom(100); break;
    // Stepping starts from the zoom in force, so zooming out of a fitted 87.5% gives 62.5%, stored
    // as 62.
    case ToolZoomOut: setZoom(zoomPercent() - 25); break;
    case ToolZoomIn: setZoom(zoomPercent() + 25); break;
    case ToolFirstPage: setCurrentPage(0); break;
    case ToolPreviousPage: setCurrentPage(m_page - 1); break;
    case ToolNextPage: setCurrentPage(m_page + 1); break;
    case ToolPageNumber: askPage(); break;
    case ToolLastPage: setCurrentPage(pageCount() - 1); break;
    case ToolRefresh: m_report->Restart(); break;
    case ToolContents: setCurrentPage(0); break;
    default: break;
    }
}

// Copies the current page's texts to the clipboard, one per line. Without pages, nothing is
// copied.
void ReportViewer::copyPage()
{
    if (m_page >= pageCount())
        return;
    QApplication::clipboard()->setText(m_report->Pages().at(m_page).texts().join(QLatin1Char('\n')));
}

// The box starts at the current page counted from 1. A cancelled box, empty text or a non-number
// fails toInt and changes nothing. Numbers out of range are clamped by setCurrentPage.
void ReportViewer::askPage()
{
    const QString answer = ui::InputBox(QStringLiteral("Sayfa No"), windowTitle(), QString::number(m_page + 1));
    bool ok = false;
    const int number = answer.trimmed().toInt(&ok);
    if (ok)
        setCurrentPage(number - 1);
}

void ReportViewer::find()
{
    const QString text = ui::InputBox(QStringLiteral("Bul"), windowTitle(), m_lastFind);
    if (text.isEmpty())
        return;
    // Searching again for the same text resumes after the last hit. New text starts at the first
    // element of the current page.
    const bool again = text == m_lastFind;
    m_lastFind = text;
    const PageModel &pages = m_report->Pages();
    // From the element after the last find, through the pages, wrapping.
    int startPage = m_page;
    int startElement = again ? m_found + 1 : 0;
    // There are pages.size() + 1 passes, so the starting page is visited a second time from
    // element 0, catching hits before the start. For 3 pages from page 1, the order is 1, 2, 0, 1.
    // qMax avoids a modulo by zero, and the break ends the search for a report without pages.
    for (int n = 0; n <= pages.size(); ++n) {
        const int p = (startPage + n) % qMax(1, int(pages.size()));
        if (p >= pages.size())
            break;
        const PageElements &elements = pages.at(p).elements;
        for (int i = (n == 0 ? startElement : 0); i < elements.size(); ++i) {
            if (elements.textAt(i).contains(text, Qt::CaseInsensitive)) {
                // The page is set directly, not through setCurrentPage, which would clear the
                // m_found set next.
                m_page = p;
                m_found = i;
                updateView();
                return;
            }
        }
    }
    // Nothing found leaves the page as it is and removes the highlight.
    m_found = -1;
    updateView();
}

} // namespace platform::report
