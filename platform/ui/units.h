#pragma once
// Screen measures as the screens are laid out: twips and &H00BBGGRR colours.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace platform::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twips(int t) { return t / kTwipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

// &H00BBGGRR as written for a colour property.
inline QColor vbColor(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A screen's back colour (&H00BBGGRR), filled behind its controls.
inline void setBackColor(QWidget *widget, unsigned int bgr)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, vbColor(bgr));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace platform::ui
