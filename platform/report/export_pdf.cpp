/*
 * Renders a page model into an in-memory PDF, one PDF page per model page, each with that page's
 * own size and orientation. exportPdf writes the result to a file with writeWhole.
 */
#include "exporters.h"
#include "render.h"

#include "platform/fs/files.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace platform::report {

namespace {
QPageLayout layoutOf(const Page &page)
{
    // Page sizes are kept in twips; 20 twips a point.
    const QSizeF points(page.size.width() / 20.0, page.size.height() / 20.0);
    // A wider-than-tall page is stored as its portrait size marked Landscape: 15840 by 12240 twips
    // gives 792 by 612 points, turned to 612 by 792.
    const bool landscape = points.width() > points.height();
    const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(),
                         QPageSize::FuzzyOrientationMatch);
    // No margins, so the whole page is drawable.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}
} // namespace

QByteArray pdfDocument(const PageModel &pages, const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // 1440 dots per inch equals twips per inch, so one device unit is one twip.
        writer.setResolution(1440);
        writer.setCreator(QStringLiteral("personel"));
        writer.setTitle(title);
        // Set before begin, because begin starts the first page.
        if (!pages.isEmpty())
            writer.setPageLayout(layoutOf(pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            return QByteArray();
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                // Each later page sets its layout before newPage, which starts the page with it.
                writer.setPageLayout(layoutOf(pages.at(i)));
                if (!writer.newPage())
                    return QByteArray();
            }
            renderPage(painter, pages.at(i), 1.0);
        }
        if (!painter.end()) // writes the trailer
            return QByteArray();
    }
    // The writer has gone out of scope by now, so the buffer holds the finished document; every
    // failure above returns an empty array instead.
    return buffer.data();
}

bool exportPdf(const PageModel &pages, const QString &fileName, const QString &title, QString *error)
{
    const QByteArray pdf = pdfDocument(pages, title);
    // An empty result is the only failure signal from pdfDocument.
    if (pdf.isEmpty()) {
        if (error)
            *error = QStringLiteral("The PDF document could not be made");
        return false;
    }
    return platform::fs::writeWhole(fileName, pdf, error);
}

} // namespace platform::report
