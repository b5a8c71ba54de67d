#pragma once
// A report's pages drawn by a plain QPainter: each text in its box with its
// font, each line and box; no report engine. The limit the benchmarks set a
// report beside.
#include "platform/report/page_model.h"

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPicture>
#include <QString>

namespace bench {

// The elements of one page, in twips on the painter: texts in black with
// their fonts, lines and boxes in their colours and widths (a pixel of 15
// twips). Pen and font are set only when they change. The texts drawn.
inline int drawPlainPage(QPainter &painter, const platform::report::Page &page)
{
    const auto usePen = [&painter](const QColor &color, int pixels) {
        const QPen pen(color.isValid() ? color : QColor(Qt::black), pixels * 15.0);
        if (painter.pen() != pen)
            painter.setPen(pen);
    };
    int texts = 0;
    const platform::report::ElementStyle *font = nullptr;
    for (const platform::report::PageElement &e : page.elements) {
        switch (e.kind) {
        case platform::report::PageElement::Text:
            usePen(Qt::black, 1);
            if (e.style.data() != font) {
                painter.setFont(e.font());
                font = e.style.data();
            }
            painter.drawText(QRectF(e.rect), e.alignment() | (e.wordWrap() ? Qt::TextWordWrap : 0), e.text);
            ++texts;
            break;
        case platform::report::PageElement::Line:
            usePen(e.color(), e.lineWidth());
            painter.drawLine(e.rect.topLeft(), e.rect.bottomRight());
            break;
        case platform::report::PageElement::Box:
            usePen(e.color(), e.lineWidth());
            painter.drawRect(e.rect);
            break;
        default:
            break;
        }
    }
    return texts;
}

// The pages written into a PDF file by a QPdfWriter at one dot a twip, each
// on its own paper size. The texts drawn.
inline int plainPdf(const platform::report::PageModel &pages, const QString &file)
{
    QPdfWriter writer(file);
    writer.setResolution(1440);
    int texts = 0;
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        const platform::report::Page &page = pages.at(i);
        const QSizeF points(page.size.width() / 20.0, page.size.height() / 20.0);
        const bool landscape = points.width() > points.height();
        writer.setPageLayout(QPageLayout(QPageSize(landscape ? points.transposed() : points, QPageSize::Point),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        texts += drawPlainPage(painter, page);
    }
    painter.end();
    return texts;
}

// The pages recorded by a QPainter, one QPicture of the page's size each.
inline QList<QPicture> plainPictures(const platform::report::PageModel &pages)
{
    QList<QPicture> pictures(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        const platform::report::Page &page = pages.at(i);
        QPicture &picture = pictures[i];
        const double dots = picture.logicalDpiX() / 1440.0;
        picture.setBoundingRect(QRect(0, 0, qRound(page.size.width() * dots), qRound(page.size.height() * dots)));
        QPainter painter(&picture);
        painter.scale(dots, picture.logicalDpiY() / 1440.0);
        drawPlainPage(painter, page);
    }
    return pictures;
}

} // namespace bench
