#include "platform/widgets/picture_box.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace platform::widgets {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    m_image = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    if (m_image.size() == size())
        return;
    QImage next(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    next.fill(Qt::white);
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = next;
}

void DrawPercentBar(QImage &picture, int value, int maximum, const QString &caption, const QColor &fore,
                    const QColor &back, bool keepZero)
{
    if (value == 0)
        return;
    if (maximum == 0)
        throw platform::Error(platform::ErrDivisionByZero, QStringLiteral("Division by zero"));
    int percent = int(std::floor(double(value) / maximum * 100 + 0.5));
    if (percent == 0 && !keepZero)
        percent = 1;
    if (picture.isNull())
        return;
    const QString text = caption + u' ' + QString::number(percent) + u'%';
    QPainter p(&picture);
    // Bulk runs draw the bar after every person, where the text changes with
    // the percent only: its font, its size and its box, drawn on the back
    // colour, are made once until then and copied as they are.
    static QFont base, barFont, measuredIn;
    static QString measured;
    static QImage box;
    static QColor boxFore, boxBack;
    static int w = 0, h = 0, dpmX = 0, dpmY = 0;
    static bool made = false;
    static const bool released = [] {
        // Let go of the fonts before the application that made them goes.
        qAddPostRoutine([] {
            base = barFont = measuredIn = QFont();
            box = QImage();
            made = false;
        });
        return true;
    }();
    Q_UNUSED(released);
    if (!made || !(p.font() == base) || p.font().resolveMask() != base.resolveMask()) {
        made = true;
        base = p.font();
        barFont = base;
        barFont.setPointSize(10);
        barFont.setBold(true);
    }
    p.setFont(barFont);
    if (text != measured || !(measuredIn == barFont) || measuredIn.resolveMask() != barFont.resolveMask()
        || dpmX != picture.dotsPerMeterX() || dpmY != picture.dotsPerMeterY()) {
        const QFontMetrics metrics = p.fontMetrics();
        measured = text;
        measuredIn = barFont;
        dpmX = picture.dotsPerMeterX();
        dpmY = picture.dotsPerMeterY();
        w = metrics.horizontalAdvance(text);
        h = metrics.height();
        box = QImage();
    }
    const int width = picture.width(), height = picture.height();
    const int x = int(std::nearbyint(width / 2.0 - w / 2.0));
    const int y = int(std::nearbyint(height / 2.0 - h / 2.0));
    if (back.alpha() != 255 || picture.devicePixelRatio() != 1.0) {
        // A see-through back colour blends with what lies below: drawn in place.
        p.fillRect(x, y, w, h, back);
        p.setPen(fore);
        p.drawText(QRect(x, y, w, h), Qt::AlignLeft | Qt::AlignTop, text);
    } else if (w > 0 && h > 0) {
        if (box.isNull() || box.format() != picture.format() || boxFore != fore || boxBack != back) {
            // Drawn as on the picture: same format, resolution and whole-pixel
            // origin, so the copy is the same pixel for pixel.
            box = QImage(w, h, picture.format());
            box.setDotsPerMeterX(dpmX);
            box.setDotsPerMeterY(dpmY);
            boxFore = fore;
            boxBack = back;
            QPainter b(&box);
            b.setFont(barFont);
            b.fillRect(0, 0, w, h, back);
            b.setPen(fore);
            b.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, text);
        }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(x, y, box);
    }
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (percent > 0)
        p.fillRect(QRect(0, 0, int(std::lround(double(width) * percent / 100)), height), fore);
    else
        p.fillRect(QRect(0, 0, width, height), back);
}

} // namespace platform::widgets
