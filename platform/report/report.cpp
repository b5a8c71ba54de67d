/*
 * Runs a banded report into pages of the page model. Run repeats runOnce while restarts are asked
 * for. runOnce fetches rows, closes and opens groups when keys change, and places sections; place
 * pushes and starts pages as room runs out, and draw turns each visible item into an element. The
 * page header and footer are drawn last, by completePage. Texts marked to shrink are fitted as
 * their page is pushed, either here or, above 64 texts, on pool threads whose styles
 * waitForFitting applies later.
 */
#include "report.h"

#include "platform/error.h"
#include "platform/ui/messages.h"
#include "render.h"
#include "viewer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPainter>
#include <QMutex>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace platform::report {

namespace {
// Field names are kept lower-cased, so setField, field and a field item's dataField meet whatever
// their letter case.
QString key(const QString &name) { return name.toLower(); }

Item makeItem(Item::Kind kind, const QString &name, QRect geometry, const QFont &font)
{
    Item it;
    it.kind = kind;
    it.name = name;
    it.geometry = geometry;
    it.font = font;
    return it;
}

std::function<bool()> &probe()
{
    // Empty until setAvailabilityProbe sets it; while set, it answers Printer::available in place
    // of the printer list.
    static std::function<bool()> p;
    return p;
}

} // namespace

// The styles of fitted texts: one for each style, size and wrapping, made
// by whichever thread fits first and shared by the texts fitted alike.
class FittedStyles {
public:
    QExplicitlySharedDataPointer<ElementStyle> of(const QExplicitlySharedDataPointer<ElementStyle> &base,
                                                  double points, const QFont &font, bool wordWrap)
    {
        const QMutexLocker locked(&m_lock);
        // A fitted style is found by the address of the style it was made from, its size and its
        // wrapping. The font is not compared, because it is always that base font at that size.
        for (const Fitted &f : m_made.value(base.data()))
            if (f.points == points && f.wordWrap == wordWrap)
                return f.style;
        // A copy of the base with the new font and wrapping; styles already handed out are never
        // changed.
        Fitted f{points, wordWrap, QExplicitlySharedDataPointer<ElementStyle>(new ElementStyle(*base))};
        f.style->font = font;
        f.style->wordWrap = wordWrap;
        if (!m_made.contains(base.data()))
            m_bases.append(base); // kept, so that its address names no other style
        m_made[base.data()].append(f);
        return f.style;
    }
    // runOnce calls this only after waiting for the fitting of the last run.
    void clear()
    {
        const QMutexLocker locked(&m_lock);
        m_made.clear();
        m_bases.clear();
    }

private:
    struct Fitted {
        double points;
        bool wordWrap;
        QExplicitlySharedDataPointer<ElementStyle> style;
    };
    QMutex m_lock;
    QHash<const ElementStyle *, QList<Fitted>> m_made;
    QList<QExplicitlySharedDataPointer<ElementStyle>> m_bases;
};

namespace {

// Whether `text`, laid out in `font` as it stands, is whole in its room; a
// wrapped text only when every line it makes ends at a blank.
bool fitsAsLaidOut(const PageElement &e, const QRectF &room, const QFont &font, bool wordWrap, PaperMetrics *metrics)
{
    const bool wraps = e.kind == PageElement::Text && wordWrap;
    if (!textFitsRoom(measureText(font, e.text, room.width(), wraps, metrics), room))
        return false;
    return !wraps || breaksAtBlanksOnly(font, e.text, room.width());
}

// Takes the type down a quarter point at a time until the text fits its
// room. A text breaks into lines only at its blanks, so a number, a date or
// a code never wraps: it is drawn smaller. A text with blanks (a name, an
// address) takes more lines where the room holds them before it is drawn
// smaller, a one-line field too. The element gets a style of its own only
// when its font or wrapping changes.
void shrinkToFit(PageElement &e, PaperMetrics *metrics, FittedStyles &styles)
{
    if (e.text.isEmpty())
        return;
    const QRectF room = e.textRoom();
    const bool designedWrap = e.wordWrap();
    // Only a text with a blank may wrap; a check-box caption never does.
    const bool words = e.kind == PageElement::Text && e.text.contains(u' ');
    QFont font = e.font();
    bool wordWrap = designedWrap;
    // An element with no size counts as 10 points, as paperFont draws it.
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const auto settle = [&] {
        // The style stays shared when nothing changed; otherwise a fitted style for this size and
        // wrapping is taken from styles.
        if (font == e.font() && font.resolveMask() == e.font().resolveMask() && wordWrap == e.wordWrap())
            return;
        e.style = styles.of(e.style, size, font, wordWrap);
    };
    for (;;) {
        font.setPointSizeF(size);
        // Example: a one-line field holding "ALİ VELİ" is tried on one line, then wrapped, at each
        // size before going a quarter point down; "1.250.000" is only ever tried unwrapped.
        if (!designedWrap || !words) {
            wordWrap = false;
            if (fitsAsLaidOut(e, room, font, wordWrap, metrics))
                return settle();
        }
        if (words) {
            wordWrap = true;
            if (fitsAsLaidOut(e, room, font, wordWrap, metrics))
                return settle();
        }
        if (size <= 1.0)
            break;
        // From 10 points that is at most 37 sizes, 10 down to 1.
        size = qMax(1.0, size - 0.25);
    }
    // Nothing fits: the smallest type, broken at blanks where it has any.
    wordWrap = words && (designedWrap || breaksAtBlanksOnly(font, e.text, room.width()));
    settle();
}

// A text met before while fitting a page: its style, kind, room and words.
// Texts alike in all four fit alike (a column's day counts, a signature
// line), so each is measured once a page.
struct FitKey {
    // Compared by address: while a page is fitted, its elements keep their item styles alive.
    const ElementStyle *style;
    int kind;
    QSize room;
    QString text;
    bool operator==(const FitKey &) const = default;
};
size_t qHash(const FitKey &k, size_t start = 0)
{
    return qHashMulti(start, k.style, k.kind, k.room.width(), k.room.height(), k.text);
}
using FitMemo = QHash<FitKey, QExplicitlySharedDataPointer<ElementStyle>>;

// The style element `i` takes fitted to its room; none when it keeps its own.
QExplicitlySharedDataPointer<ElementStyle> fittedStyle(const PageElements &elements, qsizetype i,
                                                       PaperMetrics *metrics, FittedStyles &styles, FitMemo &memo)
{
    const QExplicitlySharedDataPointer<ElementStyle> &own = elements.styleAt(i);
    // The memo lives for one pass over a page, or one part of it, so equal texts are fitted once
    // there.
    FitKey key{own.data(), int(elements.kindAt(i)), elements.rectAt(i).size(), elements.textAt(i).toString()};
    if (const auto met = memo.constFind(key); met != memo.cend())
        return *met;
    PageElement e = elements.view(i);
    shrinkToFit(e, metrics, styles);
    QExplicitlySharedDataPointer<ElementStyle> fitted;
    // Empty when fitting left the style as it was, so setStyle is called only for texts that
    // change.
    if (e.style != own)
        fitted = e.style;
    memo.insert(std::move(key), fitted);
    return fitted;
}

// What of an item its elements show: a tick only on a check box, a
// picture only on a picture.
bool tickOf(const Item &item) { return item.kind == Item::CheckBox && item.checked; }
QImage pictureOf(const Item &item) { return item.kind == Item::Picture ? item.picture : QImage(); }
bool keepsAspectRatio(const Item &item) { return item.kind == Item::Picture && item.keepAspectRatio; }

// Whether `style` is how `item` of `section` draws now.
bool drawsAs(const ElementStyle &style, const QString &section, const Item &item)
{
    // Every property a style carries is compared, the picture by its cache key; any difference
    // makes draw start a new style.
    return style.alignment == item.alignment && style.wordWrap == item.wordWrap && style.checked == tickOf(item)
        && style.lineWidth == item.lineWidth && style.keepAspectRatio == keepsAspectRatio(item)
        && style.color == item.color && style.image.cacheKey() == pictureOf(item).cacheKey() && style.font == item.font
        && style.font.resolveMask() == item.font.resolveMask() && style.name == item.name && style.section == section;
}
} // namespace

QSize paperTwips(int paperSize)
{
    // Any other paper size gets the larger sheet.
    if (paperSize == PaperA5)
        return {8391, 11906};
    return {11906, 16838};
}

// ---- Section ----

Item &Section::add(const Item &item)
{
    // Items are held by pointer, so the references returned and the keys of m_styles stay valid as
    // the section grows.
    m_items.push_back(std::make_unique<Item>(item));
    return *m_items.back();
}

Item &Section::addLabel(const QString &name, int left, int top, int width, int height, const QString &caption)
{
    // Takes the section's default font at the time of adding; changing that font later does not
    // touch items already added.
    Item it = makeItem(Item::Label, name, {left, top, width, height}, defaultFont);
    it.text = caption;
    return add(it);
}

Item &Section::addField(const QString &name, int left, int top, int width, int height, const QString &dataField)
{
    Item it = makeItem(Item::Field, name, {left, top, width, height}, defaultFont);
    it.dataField = dataField;
    return add(it);
}

Item &Section::addLine(const QString &name, int x1, int y1, int x2, int y2)
{
    // A line's rectangle runs from its first point to its second, which renderPage joins.
    return add(makeItem(Item::Line, name, QRect(QPoint(x1, y1), QPoint(x2, y2)), defaultFont));
}

Item &Section::addBox(const QString &name, int left, int top, int width, int height)
{
    return add(makeItem(Item::Box, name, {left, top, width, height}, defaultFont));
}

Item &Section::addPicture(const QString &name, int left, int top, int width, int height, const QImage &picture)
{
    Item it = makeItem(Item::Picture, name, {left, top, width, height}, defaultFont);
    it.picture = picture;
    return add(it);
}

Item &Section::addCheckBox(const QString &name, int left, int top, int width, int height, const QString &caption)
{
    Item it = makeItem(Item::CheckBox, name, {left, top, width, height}, defaultFont);
    it.text = caption;
    return add(it);
}

Item *Section::findItem(const QString &name)
{
    for (auto &it : m_items)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return it.get();
    return nullptr;
}

Item &Section::item(const QString &name)
{
    if (Item *it = findItem(name))
        return *it;
    throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection."));
}

// ---- Printer ----

bool Printer::available()
{
    if (probe())
        return probe()();
    // The installed printers are looked up once a process; printers installed later are not seen.
    static const bool installed = !QPrinterInfo::availablePrinterNames().isEmpty();
    return installed;
}

void Printer::setAvailabilityProbe(std::function<bool()> p) { probe() = std::move(p); }

void Printer::setPrintQuality(int quality)
{
    if (!available())
        throw Error(E_FAIL, QStringLiteral("No printer is installed."));
    m_quality = quality;
}

// ---- Tools ----

Tool &Tools::Item(int position)
{
    if (position < 0 || position >= Count())
        throw Error(ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return *m_tools.at(size_t(position));
}

Tool &Tools::Add(const QString &caption)
{
    auto tool = std::make_unique<Tool>();
    // The id is the tool's position when it was added.
    tool->Id = Count();
    tool->Caption = caption;
    m_tools.push_back(std::move(tool));
    return *m_tools.back();
}

// ---- Report ----

Report::Report(QObject *parent)
    : QObject(parent),
      m_reportHeader(std::make_unique<Section>(SectionKind::ReportHeader, QStringLiteral("ReportHeader"))),
      m_pageHeader(std::make_unique<Section>(SectionKind::PageHeader, QStringLiteral("PageHeader"))),
      m_detail(std::make_unique<Section>(SectionKind::Detail, QStringLiteral("Detail"))),
      m_pageFooter(std::make_unique<Section>(SectionKind::PageFooter, QStringLiteral("PageFooter"))),
      m_reportFooter(std::make_unique<Section>(SectionKind::ReportFooter, QStringLiteral("ReportFooter"))),
      m_fitted(std::make_unique<FittedStyles>())
{
    // The five fixed sections start with this font; groups added later take the detail's.
    const QFont font(QStringLiteral("Arial"), 10);
    for (Section *s : sections())
        s->defaultFont = font;
    toolbar.Font = QFont(QStringLiteral("Arial"), 8);
    buildEngineTools();
}

Report::~Report()
{
    // Fitting parts take styles from m_fitted, so they finish before it goes.
    waitForFitting();
    delete m_viewer.data();
}

void Report::buildEngineTools()
{
    // Position, caption and tooltip of the engine's own tools; an empty
    // caption is a separator.
    static const struct {
        const char *caption;
        const char *tooltip;
    } tools[EngineToolCount] = {
        {"İçindekiler", "İçindekiler"}, {"", ""},
        {"Yazdır", "Yazdır"}, {"", ""},
        {"Kopyala", "Sayfayı kopyala"}, {"", ""},
        {"Bul", "Metin bul"}, {"Tek Sayfa", "Bütün sayfa"},
        {"Sayfa Genişliği", "Sayfa genişliği"}, {"", ""},
        {"%100", "Gerçek boyut"}, {"Küçült", "Küçült"},
        {"Büyüt", "Büyüt"}, {"İlk Sayfa", "İlk sayfa"},
        {"", ""}, {"Önceki", "Önceki sayfa"},
        {"Sonraki", "Sonraki sayfa"}, {"Sayfa", "Sayfaya git"},
        {"", ""}, {"Son Sayfa", "Son sayfa"},
        {"Yenile", "Raporu yeniden çalıştır"},
    };
    Tools &t = toolbar.tools();
    t.clear();
    // Each entry becomes a tool in order, so its position and id match the engine's tool numbers
    // below EngineToolCount.
    for (const auto &d : tools) {
        Tool &tool = t.Add(QString::fromUtf8(d.caption));
        tool.Tooltip = QString::fromUtf8(d.tooltip);
        tool.separator = tool.Caption.isEmpty();
    }
}

Section &Report::addGroup(const QString &name, const QString &keyField)
{
    Group g;
    g.header = std::make_unique<Section>(SectionKind::GroupHeader, name);
    g.footer = std::make_unique<Section>(SectionKind::GroupFooter, name + QStringLiteral("Footer"));
    g.header->groupKeyField = keyField;
    g.header->defaultFont = g.footer->defaultFont = m_detail->defaultFont;
    m_groups.push_back(std::move(g));
    return *m_groups.back().header;
}

QList<Section *> Report::sections()
{
    // Page order: report header, page header, group headers outermost first, detail, group footers
    // innermost first, page footer, report footer.
    QList<Section *> list{m_reportHeader.get(), m_pageHeader.get()};
    for (auto &g : m_groups)
        list.append(g.header.get());
    list.append(m_detail.get());
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        list.append(it->footer.get());
    list << m_pageFooter.get() << m_reportFooter.get();
    return list;
}

void Report::shrinkFieldsToFit()
{
    for (Section *s : sections())
        for (auto &it : s->items())
            if (it->kind == Item::Field)
                it->shrinkToFit = true;
}

Item *Report::findItem(const QString &name)
{
    for (Section *s : sections())
        if (Item *it = s->findItem(name))
            return it;
    return nullptr;
}

Item &Report::item(const QString &name)
{
    if (Item *it = findItem(name))
        return *it;
    throw Error(ErrItemNotFound, QStringLiteral("Item not found in this collection."));
}

void Report::setField(const QString &name, const QVariant &value) { m_fields.insert(key(name), value); }

QVariant Report::field(const QString &name) const { return m_fields.value(key(name)); }

void Report::FetchData(bool &eof)
{
    // Rows are read once a run; their values overwrite fields of the same name, and fields a row
    // lacks keep their last values.
    if (m_rowIndex >= m_rows.size()) {
        eof = true;
        return;
    }
    const QVariantMap &row = m_rows.at(m_rowIndex++);
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        setField(it.key(), it.value());
    eof = false;
}

// ---- the run ----

int Report::bodyTop() const
{
    // A hidden page header or footer takes no room from the body.
    const int header = m_pageHeader->visible ? m_pageHeader->height : 0;
    return int(pageSettings.TopMargin) + header;
}

int Report::bodyBottom() const
{
    const int footer = m_pageFooter->visible ? m_pageFooter->height : 0;
    return m_current.size.height() - int(pageSettings.BottomMargin) - footer;
}

bool Report::fits(int height) const { return m_y + height <= bodyBottom(); }

void Report::startPage()
{
    m_current = Page();
    m_current.number = int(m_pages.size()) + 1;
    QSize size = paperTwips(pageSettings.PaperSize);
    if (pageSettings.Orientation == OrientLandscape)
        size.transpose();
    m_current.size = size;
    m_y = bodyTop();
    m_detailsOnPage = 0;
    m_rowsPlaced = false;
    m_pageOpen = true;
    m_footerDone = false;
    // The page header's event runs as the page opens; its drawing waits for completePage.
    if (m_pageHeader->onFormat)
        m_pageHeader->onFormat();
}

// The page header and footer are drawn when the page is full, so what the
// footer's event sets shows on this page.
void Report::completePage()
{
    if (m_pageFooter->onFormat)
        m_pageFooter->onFormat();
    // The header goes in at the top margin, and the footer right under the body's bottom.
    if (m_pageHeader->visible)
        draw(*m_pageHeader, int(pageSettings.TopMargin), m_fields, m_current);
    if (m_pageFooter->visible)
        draw(*m_pageFooter, bodyBottom(), m_fields, m_current);
    m_footerDone = true;
}

void Report::pushPage()
{
    if (!m_footerDone)
        completePage();
    // A finished page keeps no room to grow; its elements stay where they
    // are while their texts are fitted.
    m_current.elements.squeeze();
    // Texts are fitted before the page moves to m_pages, whose coming index fitTexts records for
    // its parts.
    fitTexts(m_current);
    m_pages.append(std::move(m_current));
    m_pageOpen = false;
    pageFinished();
}

void Report::place(Section &section, const QHash<QString, QVariant> &fields)
{
    if (section.onFormat)
        section.onFormat();
    if (!section.visible)
        return;
    const bool bodyStart = section.kind() == SectionKind::Detail || section.kind() == SectionKind::GroupHeader;
    // On a completed page, a detail or a group header, or any section that does not fit, starts a
    // new page; a footer that fits still goes on it.
    if (m_pageOpen && m_footerDone && (bodyStart || !fits(section.height)))
        pushPage();
    // A section too tall for the room left goes on a new page, unless the page has nothing in its
    // body yet; then it is drawn there anyway.
    if (m_pageOpen && !fits(section.height) && m_y > bodyTop())
        pushPage();
    if (!m_pageOpen)
        startPage();
    draw(section, m_y, fields, m_current);
    m_y += section.height;
    // Only the report header leaves a page counted as empty, for a group header's newPage.
    if (section.kind() != SectionKind::ReportHeader)
        m_rowsPlaced = true;
}

void Report::draw(Section &section, int top, const QHash<QString, QVariant> &fields, Page &page)
{
    const int left = int(pageSettings.LeftMargin);
    for (auto &ptr : section.items()) {
        const Item &it = *ptr;
        if (!it.visible)
            continue;
        // The elements of one item share its style while it stays the same.
        QExplicitlySharedDataPointer<ElementStyle> &style = m_styles[&it];
        // m_styles is keyed by the item's address. A changed item gets a new style, and elements
        // already drawn keep the old one, so earlier rows keep their look.
        if (!style || !drawsAs(*style, section.name(), it)) {
            style = new ElementStyle;
            style->section = section.name();
            style->name = it.name;
            style->font = it.font;
            style->alignment = it.alignment;
            style->wordWrap = it.wordWrap;
            style->lineWidth = it.lineWidth;
            style->color = it.color;
            style->checked = tickOf(it);
            style->keepAspectRatio = keepsAspectRatio(it);
            style->image = pictureOf(it);
        }
        PageElement e;
        e.style = style;
        // Item geometry is relative to the section: it is moved right by the left margin and down
        // to the section's top.
        e.rect = it.geometry.translated(left, top);
        switch (it.kind) {
        case Item::Label:
            e.kind = PageElement::Text;
            e.text = it.text;
            break;
        case Item::Field:
            e.kind = PageElement::Text;
            // A field without a data field shows its own text; a field missing from fields gives
            // an empty text.
            e.text = it.dataField.isEmpty() ? it.text : fields.value(key(it.dataField)).toString();
            break;
        case Item::Line: e.kind = PageElement::Line; break;
        case Item::Box: e.kind = PageElement::Box; break;
        case Item::Picture: e.kind = PageElement::Picture; break;
        case Item::CheckBox:
            e.kind = PageElement::CheckBox;
            e.text = it.text;
            break;
        }
        // Fitted with the rest of the page when it is complete.
        if (it.shrinkToFit && !e.text.isEmpty())
            m_toFit.append(int(page.elements.size()));
        // A text to shrink was recorded above under the index this append gives it.
        page.elements.append(std::move(e));
    }
}

void Report::fitTexts(Page &page)
{
    // Each text is fitted on its own, so the order cannot matter.
    constexpr int kAlone = 64;
    // Up to 64 texts are fitted here at once; more go to pool threads.
    if (m_toFit.size() <= kAlone) {
        FitMemo memo;
        for (int i : std::as_const(m_toFit))
            if (auto style = fittedStyle(page.elements, i, nullptr, *m_fitted, memo))
                page.elements.setStyle(i, std::move(style));
        m_toFit.clear();
        return;
    }
    const QList<int> toFit = std::exchange(m_toFit, {});
    // The page goes to m_pages next; its elements are only read until the
    // parts are done, so each part reads its own shallow copy.
    const qsizetype pageIndex = m_pages.size();
    // Example: 300 texts with 8 threads make min(8, 300 / 64) = 4 parts; with more than 64 texts
    // there is always at least one part.
    const int parts = qBound(1, QThread::idealThreadCount(), int(toFit.size() / kAlone));
    for (int p = 0; p < parts; ++p) {
        // Part p takes texts size*p/parts up to size*(p+1)/parts: 300 texts in 4 parts gives 0–75,
        // 75–150, 150–225 and 225–300.
        const int from = int(toFit.size() * p / parts), to = int(toFit.size() * (p + 1) / parts);
        m_fitting.append({pageIndex, QtConcurrent::run([elements = page.elements, toFit, from, to,
                                                        styles = m_fitted.get()]() mutable {
                              Restyled restyled;
                              {
                                  // Each part has metrics of its own, because it runs off the
                                  // application thread.
                                  PaperMetrics metrics;
                                  FitMemo memo;
                                  for (int i = from; i < to; ++i)
                                      if (auto style = fittedStyle(elements, toFit.at(i), &metrics, *styles, memo))
                                          restyled.append({toFit.at(i), std::move(style)});
                              }
                              // The copy goes before the page takes the styles, which
                              // then changes it in place.
                              elements = PageElements();
                              return restyled;
                          })});
    }
}

void Report::waitForFitting() const
{
    // All parts first: a page changed while a part still reads it would be copied.
    for (Fitting &f : m_fitting)
        f.restyled.waitForFinished();
    for (Fitting &f : m_fitting) {
        const Restyled restyled = f.restyled.result();
        // A part whose page is no longer in m_pages has its styles dropped.
        if (f.page < m_pages.size()) {
            PageElements &elements = m_pages[f.page].elements;
            for (const auto &[i, style] : restyled)
                elements.setStyle(i, style);
        }
    }
    m_fitting.clear();
}

void Report::runOnce()
{
    // The report font is registered by this thread before any other measures.
    reportFontFamily();
    waitForFitting();
    // Fitted styles are dropped only after all parts are done, since the parts take styles from
    // it.
    m_fitted->clear();
    m_pages.clear();
    m_toFit.clear();
    m_stopRequested = false;
    m_rowIndex = 0;
    m_pageOpen = false;
    for (auto &g : m_groups)
        g.open = false;
    // Initialize runs on the first run only; ReportStart runs on every one.
    if (!m_initialized) {
        m_initialized = true;
        Initialize();
    }
    ReportStart();
    emit toolsChanged();

    // The first page opens before the report header, so the page header's event has already run.
    startPage();
    place(*m_reportHeader, m_fields);
    // previous keeps the last row's values, so a group or report footer placed after a key change
    // shows the rows it closes.
    QHash<QString, QVariant> previous = m_fields;
    while (!m_stopRequested) {
        bool eof = false;
        FetchData(eof);
        if (eof)
            break;
        int changed = -1;
        // Finds the first group, outermost first, that is closed or whose key differs; every group
        // inside it changes with it.
        for (int i = 0; i < int(m_groups.size()); ++i) {
            const QVariant k = field(m_groups[size_t(i)].header->groupKeyField);
            if (!m_groups[size_t(i)].open || k != m_groups[size_t(i)].key) {
                changed = i;
                break;
            }
        }
        if (changed >= 0) {
            // Example: with groups A, B and C and B's key changed, footers C then B are placed,
            // then headers B then C.
            for (int j = int(m_groups.size()) - 1; j >= changed; --j) {
                Group &g = m_groups[size_t(j)];
                if (g.open)
                    place(*g.footer, previous);
                g.open = false;
            }
            for (int j = changed; j < int(m_groups.size()); ++j) {
                Group &g = m_groups[size_t(j)];
                g.key = field(g.header->groupKeyField);
                g.open = true;
                // A group header asking for a new page pushes the open one only when something
                // besides the report header was placed on it or the page is complete.
                if (g.header->newPage && m_pageOpen && (m_rowsPlaced || m_footerDone))
                    pushPage();
                place(*g.header, m_fields);
            }
        }
        place(*m_detail, m_fields);
        ++m_detailsOnPage;
        previous = m_fields;
        // A full page is closed at once, before the next row is fetched, so
        // that its footer shows the values of its own rows.
        if (detailRowsPerPage > 0 && m_detailsOnPage >= detailRowsPerPage && m_pageOpen && !m_footerDone)
            completePage();
    }
    // A stopped run places no closing footers, but the open page is still pushed.
    if (!m_stopRequested) {
        for (int j = int(m_groups.size()) - 1; j >= 0; --j)
            if (m_groups[size_t(j)].open)
                place(*m_groups[size_t(j)].footer, previous);
        place(*m_reportFooter, previous);
    }
    if (m_pageOpen)
        pushPage();
    // Styles fitted off the thread are applied before ReportEnd and the viewer see the pages.
    waitForFitting();
    ReportEnd();
    emit pagesChanged();
    emit toolsChanged();
}

void Report::Run()
{
    // A Run called while running, from events processed between pages, becomes a restart of the
    // running one.
    if (m_running) {
        Restart();
        return;
    }
    m_running = true;
    m_unloaded = false;
    try {
        do {
            m_restartRequested = false;
            // runOnce is repeated while a restart was asked for and the report was not unloaded.
            runOnce();
        } while (m_restartRequested && !m_unloaded);
    } catch (...) {
        // The flag is cleared on an exception too, so a later Run starts afresh.
        m_running = false;
        throw;
    }
    m_running = false;
}

void Report::Restart()
{
    if (m_running) {
        // Stops the current pass; Run's loop then starts the next.
        m_restartRequested = true;
        m_stopRequested = true;
        return;
    }
    Run();
}

void Report::Stop() { m_stopRequested = true; }

void Report::pageFinished()
{
    // Only a visible viewer sees pages as they come; the events processed here are where Stop,
    // Restart and Unload can arrive mid-run.
    if (m_viewer && m_viewer->isVisible()) {
        waitForFitting();
        emit pagesChanged();
        QCoreApplication::processEvents();
    }
}

ReportViewer *Report::viewer()
{
    if (!m_viewer)
        m_viewer = new ReportViewer(this);
    return m_viewer;
}

void Report::Show()
{
    viewer()->show();
    Run();
}

void Report::ShowModal()
{
    ReportViewer *v = viewer();
    Run();
    // No modal loop is run when the viewer was unloaded during the run.
    if (!m_unloaded)
        ui::runModal(v);
}

void Report::Unload()
{
    m_unloaded = true;
    m_stopRequested = true;
    if (m_viewer)
        m_viewer->close();
}

void Report::clickTool(int position)
{
    // The tools show their state afterwards, whether the click failed or not.
    const auto refresh = qScopeGuard([this] { emit toolsChanged(); });
    Tool &tool = toolbar.tools().Item(position);
    // Engine tools also act in the viewer; every tool then reaches ToolbarClick.
    if (tool.Id < EngineToolCount)
        viewer()->engineAction(tool.Id);
    ToolbarClick(tool);
}

QString Report::noPrinterMessage() { return QStringLiteral("Bilgisayarınızda tanımlı bir YAZICI bulunamadı."); }

void Report::printPages()
{
    waitForFitting();
    if (!Printer::available()) {
        ui::MsgBox(noPrinterMessage(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
        return;
    }
    if (m_pages.isEmpty())
        return;
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setPageSize(pageSettings.PaperSize == PaperA5 ? QPageSize(QPageSize::A5) : QPageSize(QPageSize::A4));
    qprinter.setPageOrientation(pageSettings.Orientation == OrientLandscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    // Full page: the painter's origin is the paper's corner, where the page's twips start.
    qprinter.setFullPage(true);
    qprinter.setDocName(Title.isEmpty() ? Name : Title);
    qprinter.setFromTo(1, int(m_pages.size()));
    QPrintDialog dialog(&qprinter, m_viewer);
    if (ui::runModal(&dialog) != QDialog::Accepted)
        return;
    // A page number of 0 from the dialog means no bound on that side.
    int from = qprinter.fromPage() > 0 ? qprinter.fromPage() : 1;
    int to = qprinter.toPage() > 0 ? qprinter.toPage() : int(m_pages.size());
    QPainter painter(&qprinter);
    // Pages past the report's last are not printed, whatever the dialog said.
    for (int i = from; i <= to && i <= m_pages.size(); ++i) {
        if (i > from)
            qprinter.newPage();
        // Device pixels a twip: at 1200 dpi, 1200 / 1440 ≈ 0.83.
        renderPage(painter, m_pages.at(i - 1), qprinter.resolution() / 1440.0);
    }
}

} // namespace platform::report
