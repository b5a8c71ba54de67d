#pragma once
// Paints a page of the page model on any paint device.
#include "page_model.h"

class QPainter;

namespace platform::report {

// The family of the font that every report text falls back to, and that
// PDF files always use: DejaVu Sans, which carries the Turkish letters.
QString reportFontFamily();

// The font an element is drawn with: its own family when installed, else
// the report font; `forPdf` always takes the report font so it is embedded.
QFont drawingFont(const QFont &font, double zoom, bool forPdf = false);

// Paints `page` with `pixelsPerTwip` device pixels a twip, its top left corner
// at `origin`. `zoom` scales the type (1 on paper).
void renderPage(QPainter &painter, const Page &page, double pixelsPerTwip, QPointF origin = QPointF(),
                double zoom = 1.0, bool forPdf = false);

} // namespace platform::report
