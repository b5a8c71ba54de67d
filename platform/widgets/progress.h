#pragma once
// How far a run is, shown while it runs: drawn at most every 50 ms of a
// monotonic clock, always at the run's first step and at its end, each
// drawing made afresh and shown at once (a run keeps the event loop waiting).
#include "platform/widgets/picture_box.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform::widgets {

// Milliseconds of a monotonic clock; a test hands in its own.
using MonotonicClock = std::function<qint64()>;

// When a run's progress is drawn: at the first step after restart(), at the
// last one, and otherwise once the interval has passed since the last drawing.
class ProgressPacer {
public:
    static constexpr qint64 kInterval = 50; // ms

    // Without a clock, QElapsedTimer's monotonic one.
    explicit ProgressPacer(MonotonicClock clock = {});
    void setInterval(qint64 ms) { m_interval = ms; }
    void restart() { m_drawnAt.reset(); }
    // Whether a step is drawn now; a step drawn starts the interval again.
    bool due(bool last);

private:
    MonotonicClock m_clock;
    qint64 m_interval = kInterval;
    std::optional<qint64> m_drawnAt;
};

// Controls showing a run's progress, drawn at the pacer's pace: `draw` brings
// them to the run's state as it stands, then each is repainted at once.
class PacedProgress {
public:
    PacedProgress(QList<QWidget *> controls, std::function<void()> draw, MonotonicClock clock = {});
    PacedProgress(const PacedProgress &) = delete;
    PacedProgress &operator=(const PacedProgress &) = delete;

    void setInterval(qint64 ms) { m_pacer.setInterval(ms); }
    // A run starts: its first step is drawn, nothing of the last run's is.
    void restart()
    {
        m_pacer.restart();
        m_pending = false;
    }
    // The run moved on: drawn now when due, with `last` always.
    void update(bool last = false);
    // The run ended: a step not drawn yet is drawn now.
    void finish();

private:
    void show();

    ProgressPacer m_pacer;
    QList<QPointer<QWidget>> m_controls;
    std::function<void()> m_draw;
    bool m_pending = false;
};

// A run's percentage bar (DrawPercentBar) on a picture box, drawn at the
// pacer's pace on the picture cleared to the back colour, so that it shows
// the run as it stands, and repainted at once with the controls given.
class PercentProgress {
public:
    PercentProgress(PictureBox *picture, const QColor &fore, const QColor &back, bool keepZero = false,
                    QList<QWidget *> with = {}, MonotonicClock clock = {});
    PercentProgress(const PercentProgress &) = delete;
    PercentProgress &operator=(const PercentProgress &) = delete;

    // A run starts: its first step is drawn; the picture stays until then.
    void restart() { m_paced.restart(); }
    // `value` of `maximum` under `caption`; a value of 0 draws nothing, as the
    // bar does, and the maximum (or more) is drawn at once.
    void step(int value, int maximum, const QString &caption);
    // The controls shown with the bar changed: the bar and they are shown
    // when due, with `last` always.
    void update(bool last = false) { m_paced.update(last); }
    // The run ended: a step not drawn yet is drawn now.
    void finish() { m_paced.finish(); }
    // The picture cleared to the back colour and shown; a new run follows.
    void clear();

private:
    void draw();

    QPointer<PictureBox> m_picture;
    QColor m_fore, m_back;
    bool m_keepZero;
    int m_value = 0, m_maximum = 0;
    QString m_caption;
    PacedProgress m_paced;
};

} // namespace platform::widgets
