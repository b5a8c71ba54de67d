#pragma once
// Paints a page of the page model on any paint device.
#include "page_model.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <vector>

class QPainter;

namespace platform::report {

// The family of the font that every report text falls back to, and that
// PDF files always use: DejaVu Sans, which carries the Turkish letters.
QString reportFontFamily();

// The font an element is drawn with: its own family when installed, else
// the report font; `forPdf` always takes the report font so it is embedded.
QFont drawingFont(const QFont &font, double zoom, bool forPdf = false);

// The metrics of the paper's fonts for the layout fonts one thread measures
// with. Texts come in runs of a few fonts: the last ones are kept.
class PaperMetrics {
public:
    const QFontMetricsF &of(const QFont &font);
    void clear() { m_recent.clear(); }

private:
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<Entry> m_recent;
};

// The size in twips that `text` takes drawn in `font` (as drawingFont makes
// it for the PDF) within `width` twips, wrapped at words when `wordWrap`.
// An invalid size when no GUI application runs. Another thread than the
// application's passes metrics of its own, or makes them for this text.
QSizeF measureText(const QFont &font, const QString &text, double width, bool wordWrap,
                   PaperMetrics *metrics = nullptr);
// The lines `text` takes drawn in `font` (as measureText lays it out) within
// `width` twips, wrapped at words; explicit line breaks start new lines.
QStringList wrappedLines(const QFont &font, const QString &text, double width);
// Whether every line that wrapping makes ends at a blank: no word, number or
// date is broken (at a point, a dash or a slash) to make it fit.
bool breaksAtBlanksOnly(const QFont &font, const QString &text, double width);
// The room of a check box's caption: the box less its tick square.
QRectF checkBoxCaptionRoom(const QRectF &box);
// Whether a text of `size` is whole in `room`: no wider and no taller. A
// text that could not be measured counts as whole.
bool textFitsRoom(const QSizeF &size, const QRectF &room);
// The rectangle a picture of `imageSize` takes in `box` kept in proportion and centred.
QRectF fittedPictureRect(const QRectF &box, const QSizeF &imageSize);

// Paints `page` with `pixelsPerTwip` device pixels a twip, its top left corner
// at `origin`. `zoom` scales the type (1 on paper).
void renderPage(QPainter &painter, const Page &page, double pixelsPerTwip, QPointF origin = QPointF(),
                double zoom = 1.0, bool forPdf = false);

} // namespace platform::report
