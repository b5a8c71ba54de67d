#pragma once
// A picture box that keeps what was drawn on it, and the percentage bar that
// bulk runs draw their progress with.
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace platform::widgets {

// A picture box: keeps what was drawn on it between repaints.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    QImage &image() { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
};

// The percentage bar: value 0 draws nothing; otherwise the percent
// (value / maximum x 100 + 0,5, whole part; 0 shown as 1 unless keepZero),
// the caption, a blank, the percent and "%" centred on the picture, and a bar
// of the fore colour from the left drawn in not-XOR mode over it. A maximum
// of 0 fails with error 11. A run draws it on a picture box through
// PercentProgress (progress.h), which paces it and clears the picture first.
void DrawPercentBar(QImage &picture, int value, int maximum, const QString &caption, const QColor &fore,
                    const QColor &back, bool keepZero = false);

} // namespace platform::widgets
