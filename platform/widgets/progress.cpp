/*
 * Paces progress drawing. ProgressPacer uses a clock to decide whether a step is drawn now.
 * PacedProgress remembers a step that was not drawn and, when one is due, runs its draw callback
 * and then repaints its controls. PercentProgress puts its picture box first among those controls
 * and feeds the percentage bar through a PacedProgress.
 */
#include "platform/widgets/progress.h"

#include <QElapsedTimer>

namespace platform::widgets {

namespace {

// The bar's picture first, then the controls shown with it.
QList<QWidget *> withPicture(PictureBox *picture, QList<QWidget *> with)
{
    with.prepend(picture);
    return with;
}

qint64 monotonicMs()
{
    // The timer starts on the first call, so times count from then and only the differences
    // between them matter.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

ProgressPacer::ProgressPacer(MonotonicClock clock) : m_clock(clock ? std::move(clock) : MonotonicClock(monotonicMs)) {}

bool ProgressPacer::due(bool last)
{
    const qint64 now = m_clock();
    // The time is recorded only when a drawing happens. With an interval of 50 and a drawing at
    // 100, a step at 130 is skipped and one at 150 is drawn and becomes the new start.
    if (!last && m_drawnAt && now - *m_drawnAt < m_interval)
        return false;
    m_drawnAt = now;
    return true;
}

PacedProgress::PacedProgress(QList<QWidget *> controls, std::function<void()> draw, MonotonicClock clock)
    : m_pacer(std::move(clock)), m_draw(std::move(draw))
{
    for (QWidget *w : controls)
        m_controls.append(w);
}

void PacedProgress::update(bool last)
{
    // Marked before asking the pacer, so that a skipped step is still drawn by finish.
    m_pending = true;
    if (m_pacer.due(last))
        show();
}

void PacedProgress::finish()
{
    if (m_pending && m_pacer.due(true))
        show();
}

void PacedProgress::show()
{
    m_pending = false;
    if (m_draw)
        m_draw();
    for (const QPointer<QWidget> &w : std::as_const(m_controls))
        if (w)
            w->repaint();
}

PercentProgress::PercentProgress(PictureBox *picture, const QColor &fore, const QColor &back, bool keepZero,
                                 QList<QWidget *> with, MonotonicClock clock)
    : m_picture(picture), m_fore(fore), m_back(back), m_keepZero(keepZero),
      m_paced(withPicture(picture, std::move(with)), [this] { draw(); }, std::move(clock))
{
}

void PercentProgress::step(int value, int maximum, const QString &caption)
{
    if (value == 0)
        return;
    m_value = value;
    m_maximum = maximum;
    m_caption = caption;
    // Only a positive maximum that is reached or passed counts as the last step, so step(10, 10)
    // draws at once.
    m_paced.update(maximum > 0 && value >= maximum);
}

void PercentProgress::draw()
{
    if (!m_picture || m_value == 0)
        return;
    m_picture->image().fill(m_back);
    DrawPercentBar(m_picture->image(), m_value, m_maximum, m_caption, m_fore, m_back, m_keepZero);
}

void PercentProgress::clear()
{
    m_value = 0;
    m_paced.restart();
    if (!m_picture)
        return;
    m_picture->image().fill(m_back);
    m_picture->repaint();
}

} // namespace platform::widgets
