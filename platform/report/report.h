#pragma once
// The report engine. A layout derives from Report, builds its sections and
// items in its constructor and handles the events; Run() walks the data and
// produces the page model that the viewer paints and the exporters write.
#include "page_model.h"

#include <QColor>
#include <QFont>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

namespace platform::report {

class FittedStyles;
class ReportViewer;

// The general failure code the printer settings raise when no printer exists.
constexpr int E_FAIL = int(0x80004005);

enum PaperSize : int { PaperA4 = 9, PaperA5 = 11 };
enum Orientation : int { OrientPortrait = 1, OrientLandscape = 2 };
enum PrintQuality : int { QualityDraft = -1, QualityLow = -2, QualityMedium = -3, QualityHigh = -4 };

// Paper width and height in twips, portrait.
QSize paperTwips(int paperSize);

struct Item {
    enum Kind { Label, Field, Line, Box, Picture, CheckBox };
    Kind kind = Label;
    QString name;
    QRect geometry;              // left, top, width, height in twips within the section
    QString text;                // caption of a label or check box, text of a field
    QString dataField;           // a field bound to a data field takes its value at formatting
    QFont font;
    int alignment = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignTop
    bool wordWrap = true;
    // A text wider or taller than its box breaks at its words where the box
    // holds the lines, else is drawn in a smaller type, down to what fits, as
    // a printed form shrinks a long value.
    bool shrinkToFit = false;
    bool visible = true;
    bool checked = false;
    int lineWidth = 1;
    QColor color;                // lines and boxes; black when not set
    QImage picture;
    // Pictures: drawn whole in the box, keeping their proportions, centred.
    bool keepAspectRatio = false;

    QString Text() const { return text; }
    void setText(const QString &t) { text = t; }
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

class Section {
public:
    Section(SectionKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    SectionKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }

    int height = 0;              // twips
    bool visible = true;
    // Group headers: the data field whose change starts a group, and whether
    // each group starts on a new page.
    QString groupKeyField;
    bool newPage = false;
    // Runs just before the section is drawn; items set here are drawn.
    std::function<void()> onFormat;

    Item &addLabel(const QString &name, int left, int top, int width, int height, const QString &caption);
    Item &addField(const QString &name, int left, int top, int width, int height, const QString &dataField = QString());
    Item &addLine(const QString &name, int x1, int y1, int x2, int y2);
    Item &addBox(const QString &name, int left, int top, int width, int height);
    Item &addPicture(const QString &name, int left, int top, int width, int height, const QImage &picture = QImage());
    Item &addCheckBox(const QString &name, int left, int top, int width, int height, const QString &caption);
    Item &add(const Item &item);

    // Looked up without regard to letter case; item() throws 3265 when missing.
    Item *findItem(const QString &name);
    Item &item(const QString &name);
    std::vector<std::unique_ptr<Item>> &items() { return m_items; }

    QFont defaultFont;

private:
    SectionKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<Item>> m_items;
};

struct PageSettings {
    int PaperSize = PaperA4;
    int Orientation = OrientPortrait;
    double LeftMargin = 1440;
    double TopMargin = 1440;
    double RightMargin = 1440;
    double BottomMargin = 1440;
};

// The printer settings of a report. PrintQuality reaches the printer driver,
// so setting it fails with E_FAIL when the machine has no printer.
class Printer {
public:
    int PrintQuality() const { return m_quality; }
    void setPrintQuality(int quality);
    int RenderMode = 0;

    // Whether a printer is installed; tests replace the probe.
    static bool available();
    static void setAvailabilityProbe(std::function<bool()> probe);

private:
    int m_quality = QualityMedium;
};

struct Tool {
    int Id = 0;
    QString Caption;
    QString Tooltip;
    bool Visible = true;
    bool Enabled = true;
    bool State = false;      // a pressed look
    bool separator = false;
};

class Tools {
public:
    int Count() const { return int(m_tools.size()); }
    Tool &Item(int position);   // throws 9 outside 0 .. Count()-1
    Tool &Add(const QString &caption);
    void clear() { m_tools.clear(); }

private:
    friend class Report;
    std::vector<std::unique_ptr<Tool>> m_tools;
};

// The positions of the engine's own tools.
enum EngineTool : int {
    ToolContents = 0, ToolPrint = 2, ToolCopy = 4, ToolFind = 6, ToolSinglePage = 7, ToolPageWidth = 8,
    ToolActualSize = 10, ToolZoomOut = 11, ToolZoomIn = 12, ToolFirstPage = 13, ToolPreviousPage = 15,
    ToolNextPage = 16, ToolPageNumber = 17, ToolLastPage = 19, ToolRefresh = 20, EngineToolCount = 21
};

class Toolbar {
public:
    QFont Font;
    Tools &tools() { return m_tools; }

private:
    Tools m_tools;
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // The layout's name (keys its margins) and its title (names its exports).
    QString Name;
    QString Title;
    QString Tag;
    int PrintWidth = 0;     // twips
    int Zoom = 100;         // percent; -1 fits the page width
    PageSettings pageSettings;
    Printer printer;
    Toolbar toolbar;
    // At most this many detail rows on a page; 0 for no limit.
    int detailRowsPerPage = 0;

    Section &reportHeader() { return *m_reportHeader; }
    Section &pageHeader() { return *m_pageHeader; }
    Section &detail() { return *m_detail; }
    Section &pageFooter() { return *m_pageFooter; }
    Section &reportFooter() { return *m_reportFooter; }
    // Adds a group (outermost first); returns its header, the footer is groupFooter(i).
    Section &addGroup(const QString &name, const QString &keyField);
    Section &groupHeader(int index) { return *m_groups.at(index).header; }
    Section &groupFooter(int index) { return *m_groups.at(index).footer; }
    int groupCount() const { return int(m_groups.size()); }
    QList<Section *> sections();

    // Lets every field made so far shrink to fit; captions are laid out to
    // fit at their own size.
    void shrinkFieldsToFit();

    // Any item of any section by name, without regard to letter case.
    Item *findItem(const QString &name);
    Item &item(const QString &name); // throws 3265 when missing

    // The values of the current row for bound items and group keys.
    void setField(const QString &name, const QVariant &value);
    QVariant field(const QString &name) const;
    void clearFields() { m_fields.clear(); }
    // Rows for the default data fetch (a layout may fetch its own instead).
    void setRows(const QList<QVariantMap> &rows) { m_rows = rows; }

    // Runs the report to its end (or to Stop); the pages stay in Pages.
    void Run();
    void Restart();
    void Stop();
    bool isRunning() const { return m_running; }
    // The pages made so far; their texts are fitted to their boxes.
    const PageModel &Pages() const
    {
        waitForFitting();
        return m_pages;
    }
    // The number of the page being filled, from 1, during a run.
    int pageNumber() const { return int(m_pages.size()) + 1; }

    // The viewer window of this report; made on first use.
    ReportViewer *viewer();
    // Runs the report in its window: Show() beside the caller, ShowModal()
    // until the window closes.
    void Show();
    void ShowModal();
    // Closes the window.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

    // A click on a tool: the engine's own action for its tools, then the
    // layout's ToolbarClick. The window's toolbar only announces the click
    // (toolClicked); the program's report set-up runs it as an action.
    void clickTool(int position);

    // Printing of the current pages on the default printer through the print
    // dialog; shows the no-printer message when none is installed.
    void printPages();
    static QString noPrinterMessage();

    // Events of the layout.
    virtual void Initialize() {}
    virtual void ReportStart() {}
    // Sets eof when there is no further row; the default walks the rows.
    virtual void FetchData(bool &eof);
    virtual void ReportEnd() {}
    virtual void ToolbarClick(Tool &) {}

signals:
    void pagesChanged();
    void toolsChanged();
    void toolClicked(int position);

protected:
    // Between pages of a run; the viewer lets the window breathe here.
    void pageFinished();

private:
    struct Group {
        std::unique_ptr<Section> header;
        std::unique_ptr<Section> footer;
        QVariant key;
        bool open = false;
    };
    void buildEngineTools();
    void runOnce();
    void startPage();
    void completePage();
    void pushPage();
    // Fits the texts of the page that shrink to fit (m_toFit): a few at
    // once, a full page's on other threads while the next page is made.
    void fitTexts(Page &page);
    void waitForFitting() const;
    bool fits(int height) const;
    void place(Section &section, const QHash<QString, QVariant> &fields);
    void draw(Section &section, int top, const QHash<QString, QVariant> &fields, Page &page);
    int bodyBottom() const;
    int bodyTop() const;

    std::unique_ptr<Section> m_reportHeader, m_pageHeader, m_detail, m_pageFooter, m_reportFooter;
    std::vector<Group> m_groups;
    QHash<QString, QVariant> m_fields; // keys in lower case
    QList<QVariantMap> m_rows;
    int m_rowIndex = 0;

    // Finished pages take the styles of their fitted texts when they are
    // next read, also through a const reader.
    mutable PageModel m_pages;
    // The style each item's elements share, while the item stays the same.
    std::unordered_map<const Item *, QExplicitlySharedDataPointer<ElementStyle>> m_styles;
    Page m_current;
    QList<int> m_toFit; // elements of m_current still to fit
    // Texts of finished pages being fitted: each part gives the elements of
    // its page (an index into m_pages) that take another style.
    using Restyled = QList<std::pair<qsizetype, QExplicitlySharedDataPointer<ElementStyle>>>;
    struct Fitting {
        qsizetype page;
        QFuture<Restyled> restyled;
    };
    mutable QList<Fitting> m_fitting;
    // The styles the fitted texts take, shared by the texts of one item
    // fitted alike.
    std::unique_ptr<FittedStyles> m_fitted;
    int m_y = 0;
    int m_detailsOnPage = 0;
    bool m_pageOpen = false;
    bool m_footerDone = false;
    bool m_rowsPlaced = false; // a group or detail is on the page
    bool m_initialized = false;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_restartRequested = false;
    bool m_unloaded = false;
    QPointer<ReportViewer> m_viewer;
};

} // namespace platform::report
