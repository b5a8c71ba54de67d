/*
 * Measures and paints report pages in twips. Texts are measured and drawn in one registered family
 * on a device of 1440 dots an inch, so sizes and wraps come out alike on every device; without a
 * GUI application, measuring gives an invalid size or the text unbroken. renderPage scales the
 * painter to twips and sets the font and pen only when the look changes. PageElements packs its
 * elements with running text ends into one page buffer and keeps each style once in a table, and
 * Page's lookups read through it.
 */
#include "render.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <optional>

#include <vector>

namespace platform::report {

QString reportFontFamily()
{
    // Made once, on the first call: each file is registered with the font database and the family
    // of the first one registered is kept; when none can be registered, the name alone is
    // returned.
    static const QString family = [] {
        QString found;
        const QStringList files{QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};
        for (const QString &file : files) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0 && found.isEmpty())
                found = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return found.isEmpty() ? QStringLiteral("DejaVu Sans") : found;
    }();
    return family;
}

QFont paperFont(const QFont &font)
{
    QFont f = font;
    f.setFamily(reportFontFamily());
    f.setPointSizeF(qMax(1.0, font.pointSizeF() > 0 ? font.pointSizeF() : 10.0));
    return f;
}

namespace {

// A device of 1440 dots an inch measures in twips.
QPaintDevice *twipDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 1440 dots an inch over 0.0254 metres an inch gives about 56693 dots a metre, so one
        // device unit is a twip.
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

bool guiRuns() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

const QFontMetricsF &PaperMetrics::of(const QFont &font)
{
    // A hit needs the same font and the same resolve mask, the set of properties the font sets
    // itself.
    for (const Entry &e : m_recent)
        if (e.font == font && e.font.resolveMask() == font.resolveMask())
            return e.metrics;
    // At most eight fonts are kept, the oldest dropped first; the reference returned stays valid
    // only until a later call adds an entry.
    if (m_recent.size() >= 8)
        m_recent.erase(m_recent.begin());
    m_recent.push_back({font, QFontMetricsF(paperFont(font), twipDevice())});
    return m_recent.back().metrics;
}

QSizeF measureText(const QFont &font, const QString &text, double width, bool wordWrap, PaperMetrics *metrics)
{
    if (!guiRuns())
        return {};
    std::optional<PaperMetrics> own;
    if (!metrics) {
        // The application thread shares one cache for the process; another thread without metrics
        // of its own gets a fresh one that ends with this call.
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            static PaperMetrics application;
            // Let go of the fonts before the application that made them goes.
            static const bool cleared = [] {
                qAddPostRoutine([] { application.clear(); });
                return true;
            }();
            Q_UNUSED(cleared);
            metrics = &application;
        } else {
            metrics = &own.emplace();
        }
    }
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
    // A million twips of height never limits the layout, so only the width and the wrapping decide
    // the size; the width is at least one twip.
    return metrics->of(font).boundingRect(QRectF(0, 0, qMax(1.0, width), 1e6), flags, text).size();
}

namespace {

// The lines of one paragraph, as QPainter wraps it at words.
QStringList paragraphLines(const QFont &drawn, const QString &paragraph, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout layout(paragraph, drawn, twipDevice());
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the room's width, and its text is the stretch of the paragraph it covers.
        line.setLineWidth(qMax(1.0, width));
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList wrappedLines(const QFont &font, const QString &text, double width)
{
    if (!guiRuns())
        return {text};
    const QFont drawn = paperFont(font);
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n'))
        lines << paragraphLines(drawn, paragraph, width);
    return lines;
}

bool breaksAtBlanksOnly(const QFont &font, const QString &text, double width)
{
    if (!guiRuns())
        return true;
    const QFont drawn = paperFont(font);
    for (const QString &paragraph : text.split(u'\n')) {
        // Every line but a paragraph's last ends after a blank.
        const QStringList lines = paragraphLines(drawn, paragraph, width);
        // Example: "ALİ VELİ" split as "ALİ " and "VELİ" passes; "1.250.000" split after a point
        // fails. The last line of a paragraph is not checked.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].endsWith(u' '))
                return false;
    }
    return true;
}

QRectF checkBoxCaptionRoom(const QRectF &box)
{
    // The tick square's side is the box height, at most 180 twips, and the caption begins one and
    // a half sides in: a 300-twip box gets a caption 270 twips from its left.
    const double side = qMin(box.height(), 180.0);
    return box.adjusted(side * 1.5, 0, 0, 0);
}

const ElementStyle &PageElement::look() const
{
    static const ElementStyle none;
    return style ? *style : none;
}

QRectF PageElement::textRoom() const
{
    if (text.isEmpty())
        return {};
    if (kind == Text)
        return QRectF(rect);
    if (kind == CheckBox)
        return checkBoxCaptionRoom(QRectF(rect));
    return {};
}

QSizeF PageElement::textSize() const
{
    if (text.isEmpty() || (kind != Text && kind != CheckBox))
        return {};
    // Only a text wraps, and only as its style says; a check-box caption is measured as one line
    // in the room right of its square.
    return measureText(font(), text, textRoom().width(), kind == Text && wordWrap());
}

QRectF fittedPictureRect(const QRectF &box, const QSizeF &imageSize)
{
    if (imageSize.isEmpty())
        return box;
    // Example: a 200 by 100 image in a 1000-twip square becomes 1000 by 500, placed 250 twips down
    // from the box's top.
    const QSizeF size = imageSize.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

bool textFitsRoom(const QSizeF &size, const QRectF &room)
{
    // An invalid size is what measureText gives without a GUI application; such a text counts as
    // fitting.
    if (!size.isValid())
        return true;
    // Half a twip for the rounding of the measurement.
    return size.width() <= room.width() + 0.5 && size.height() <= room.height() + 0.5;
}

bool PageElement::textFits() const { return textFitsRoom(textSize(), textRoom()); }

void renderPage(QPainter &painter, const Page &page, double pixelsPerTwip, QPointF origin)
{
    painter.save();
    painter.translate(origin);
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    // The device counts a font's points at its own resolution; the page's
    // units are twips, 20 to the paper's point.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    // Example: on a 96-dpi screen a 10-point font is set at 150 points, 200 device units, which
    // the scale to twips turns into 200 twips, the paper's 10 points.
    const double pointsOnDevice = dpi > 0 ? 1440.0 / dpi : 1.0;
    // A line at least one device pixel wide.
    const auto pen = [&](int width, const QColor &color = QColor()) {
        // Widths are pixels at 100 %, 15 twips each: width 1 gives 15 twips, and never less than
        // one device pixel; an invalid colour draws black.
        return QPen(color.isValid() ? color : QColor(Qt::black), qMax(1.0 / pixelsPerTwip, width * 15.0));
    };
    // Elements come in runs of one look: the painter's font and pen are set
    // when they change.
    QFont layoutFont;
    bool fontSet = false, textPen = false;
    const auto useFont = [&](const QFont &font) {
        if (fontSet && font == layoutFont && font.resolveMask() == layoutFont.resolveMask())
            return;
        layoutFont = font;
        QFont drawn = paperFont(font);
        drawn.setPointSizeF(drawn.pointSizeF() * pointsOnDevice);
        painter.setFont(drawn);
        fontSet = true;
    };
    // The line pen clears the flag, so the first text after a line, box or check box sets black
    // again.
    const auto useTextPen = [&] {
        if (!textPen)
            painter.setPen(Qt::black);
        textPen = true;
    };
    const auto useLinePen = [&](int width, const QColor &color = QColor()) {
        painter.setPen(pen(width, color));
        textPen = false;
    };
    // A text is drawn whole, as it was fitted to its box; one that does not
    // fit stands out of its box on every device alike.
    for (qsizetype i = 0; i < page.elements.size(); ++i) {
        // view, not at: the text is read in place, and the page is not changed while it is
        // painted.
        const PageElement e = page.elements.view(i);
        switch (e.kind) {
        case PageElement::Text:
            if (e.text.isEmpty())
                break;
            useTextPen();
            useFont(e.font());
            painter.drawText(QRectF(e.rect), e.alignment() | (e.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextDontClip,
                             e.text);
            break;
        case PageElement::Line:
            useLinePen(e.lineWidth(), e.color());
            painter.drawLine(QPointF(e.rect.topLeft()), QPointF(e.rect.bottomRight()));
            break;
        case PageElement::Box:
            useLinePen(e.lineWidth(), e.color());
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(e.rect));
            break;
        case PageElement::Picture:
            if (!e.image().isNull())
                painter.drawImage(e.keepAspectRatio() ? fittedPictureRect(QRectF(e.rect), QSizeF(e.image().size()))
                                                      : QRectF(e.rect),
                                  e.image());
            break;
        case PageElement::CheckBox: {
            const QRectF r(e.rect);
            const double side = qMin(r.height(), 180.0);
            const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
            useLinePen(1);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (e.checked()) {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.topRight(), box.bottomLeft());
            }
            if (!e.text.isEmpty()) {
                useFont(e.font());
                painter.drawText(checkBoxCaptionRoom(r), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, e.text);
            }
            break;
        }
        }
    }
    painter.restore();
}

PageElement PageElements::at(qsizetype i) const
{
    PageElement e = view(i);
    e.text = textAt(i).toString();
    return e;
}

PageElement PageElements::view(qsizetype i) const
{
    PageElement e;
    e.kind = kindAt(i);
    e.rect = rectAt(i);
    const QStringView text = textAt(i);
    // Shares the page's buffer without copying, so it is valid only while m_texts is not changed
    // or freed.
    e.text = QString::fromRawData(text.data(), text.size());
    e.style = styleAt(i);
    return e;
}

quint32 PageElements::styleIndex(const QExplicitlySharedDataPointer<ElementStyle> &style)
{
    // Rows of a page draw their items in the same order: the search starts
    // after the style found last.
    const qsizetype n = m_styles.size();
    for (qsizetype k = 1; k <= n; ++k) {
        // Example: with 5 styles and the last found at 3, indices 4, 0, 1, 2 and 3 are tried.
        // Styles are matched by pointer, not by value.
        const qsizetype i = (qsizetype(m_lastStyle) + k) % n;
        if (m_styles.at(i) == style)
            return m_lastStyle = quint32(i);
    }
    m_styles.append(style);
    return m_lastStyle = quint32(n);
}

void PageElements::append(const PageElement &e)
{
    Stored s;
    s.rect = e.rect;
    s.style = styleIndex(e.style);
    s.kind = e.kind;
    // The text is cut to the room left under kMaxTexts, so every textEnd fits its 28 bits; past
    // that point, elements keep empty texts.
    m_texts.append(QStringView(e.text).first(qMin(e.text.size(), kMaxTexts - m_texts.size())));
    // Only the end is stored: an element's text starts where the previous one's ends, so element 0
    // starts at 0.
    s.textEnd = quint32(m_texts.size());
    m_items.append(s);
}

void PageElements::setStyle(qsizetype i, QExplicitlySharedDataPointer<ElementStyle> style)
{
    m_items[i].style = styleIndex(style);
}

void PageElements::squeeze()
{
    m_items.squeeze();
    m_texts.squeeze();
    m_styles.squeeze();
}

QStringList Page::texts() const
{
    QList<qsizetype> list;
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.kindAt(i) == PageElement::Text)
            list.append(i);
    // Sorted top first, then left; texts at the same place keep their drawing order.
    std::stable_sort(list.begin(), list.end(), [this](qsizetype a, qsizetype b) {
        const QRect &ra = elements.rectAt(a), &rb = elements.rectAt(b);
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    QStringList out;
    out.reserve(list.size());
    for (qsizetype i : list)
        out.append(elements.textAt(i).toString());
    return out;
}

QList<PageElement> Page::byName(const QString &name) const
{
    QList<PageElement> out;
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.view(i).name().compare(name, Qt::CaseInsensitive) == 0)
            out.append(elements.at(i));
    return out;
}

QList<PageElement> Page::bySection(const QString &section) const
{
    QList<PageElement> out;
    // Unlike byName, the section name must match in letter case too.
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.view(i).section() == section)
            out.append(elements.at(i));
    return out;
}

QString Page::textOf(const QString &name) const
{
    const QList<PageElement> list = byName(name);
    return list.isEmpty() ? QString() : list.first().text;
}

} // namespace platform::report
