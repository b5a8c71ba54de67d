#pragma once
// Paints a page of the page model on any paint device.
#include "page_model.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <vector>

class QPainter;

namespace platform::report {

// The family every report text is measured and drawn in, on paper, in a
// PDF file and on the screen alike: DejaVu Sans, which carries the Turkish
// letters.
QString reportFontFamily();

// The font an element is measured and drawn with: its size and style in the
// report family (10 points when it has no size).
QFont paperFont(const QFont &font);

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

// The size in twips that `text` takes drawn in `font` (as paperFont makes
// it) within `width` twips, wrapped at words when `wordWrap`.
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
// at `origin`. Every device gets the paper's layout: the texts are laid out
// in twips with the paper's metrics and the whole page scaled to the device,
// so that a text stands where it stands on paper at any resolution and zoom
// (type set at a screen's few pixels would take whole-pixel widths of its own).
void renderPage(QPainter &painter, const Page &page, double pixelsPerTwip, QPointF origin = QPointF());

} // namespace platform::report
