#include "render.h"

#include <QFontDatabase>
#include <QPainter>

namespace platform::report {

QString reportFontFamily()
{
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

QFont drawingFont(const QFont &font, double zoom, bool forPdf)
{
    QFont f = font;
    if (forPdf || !QFontDatabase::hasFamily(font.family()))
        f.setFamily(reportFontFamily());
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    f.setPointSizeF(qMax(1.0, size * zoom));
    return f;
}

void renderPage(QPainter &painter, const Page &page, double pixelsPerTwip, QPointF origin, double zoom, bool forPdf)
{
    const auto toDevice = [&](const QRect &r) {
        return QRectF(origin.x() + r.x() * pixelsPerTwip, origin.y() + r.y() * pixelsPerTwip,
                      r.width() * pixelsPerTwip, r.height() * pixelsPerTwip);
    };
    const auto pen = [&](int width, const QColor &color = QColor()) {
        const double w = qMax(1.0, width * pixelsPerTwip * 15.0);
        return QPen(color.isValid() ? color : QColor(Qt::black), w);
    };
    painter.save();
    for (const PageElement &e : page.elements) {
        switch (e.kind) {
        case PageElement::Text: {
            painter.setPen(Qt::black);
            painter.setFont(drawingFont(e.font, zoom, forPdf));
            const int flags = e.alignment | (e.wordWrap ? Qt::TextWordWrap : 0);
            painter.drawText(toDevice(e.rect), flags, e.text);
            break;
        }
        case PageElement::Line: {
            painter.setPen(pen(e.lineWidth, e.color));
            const QPointF a(origin.x() + e.rect.left() * pixelsPerTwip, origin.y() + e.rect.top() * pixelsPerTwip);
            const QPointF b(origin.x() + e.rect.right() * pixelsPerTwip, origin.y() + e.rect.bottom() * pixelsPerTwip);
            painter.drawLine(a, b);
            break;
        }
        case PageElement::Box:
            painter.setPen(pen(e.lineWidth, e.color));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(toDevice(e.rect));
            break;
        case PageElement::Picture:
            if (!e.image.isNull())
                painter.drawImage(toDevice(e.rect), e.image);
            break;
        case PageElement::CheckBox: {
            const QRectF r = toDevice(e.rect);
            const double side = qMin(r.height(), 180 * pixelsPerTwip);
            const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
            painter.setPen(pen(1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (e.checked) {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.topRight(), box.bottomLeft());
            }
            if (!e.text.isEmpty()) {
                painter.setFont(drawingFont(e.font, zoom, forPdf));
                painter.drawText(r.adjusted(side * 1.5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, e.text);
            }
            break;
        }
        }
    }
    painter.restore();
}

QStringList Page::texts() const
{
    QList<const PageElement *> list;
    for (const PageElement &e : elements)
        if (e.kind == PageElement::Text)
            list.append(&e);
    std::stable_sort(list.begin(), list.end(), [](const PageElement *a, const PageElement *b) {
        return a->rect.top() != b->rect.top() ? a->rect.top() < b->rect.top() : a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageElement *e : list)
        out.append(e->text);
    return out;
}

QList<PageElement> Page::byName(const QString &name) const
{
    QList<PageElement> out;
    for (const PageElement &e : elements)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            out.append(e);
    return out;
}

QList<PageElement> Page::bySection(const QString &section) const
{
    QList<PageElement> out;
    for (const PageElement &e : elements)
        if (e.section == section)
            out.append(e);
    return out;
}

QString Page::textOf(const QString &name) const
{
    const QList<PageElement> list = byName(name);
    return list.isEmpty() ? QString() : list.first().text;
}

} // namespace platform::report
