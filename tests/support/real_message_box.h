#pragma once
// For the few tests that need the real message box instead of the scripted
// responder: RealMessageBoxes takes the responder away while it lives, and
// MessageBoxCloser closes each box that opens with a key once the box's own
// event loop runs, as the user does.
#include "platform/ui/messages.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testing {

class RealMessageBoxes {
public:
    RealMessageBoxes() : m_saved(platform::ui::responder()) { platform::ui::setResponder(nullptr); }
    ~RealMessageBoxes() { platform::ui::setResponder(m_saved); }
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

private:
    platform::ui::Responder *m_saved;
};

class MessageBoxCloser : public QObject {
public:
    explicit MessageBoxCloser(Qt::Key key) : m_key(key) { qApp->installEventFilter(this); }
    ~MessageBoxCloser() override { qApp->removeEventFilter(this); }

    QStringList texts;   // of the boxes closed, in order
    bool stuck = false;  // a box the key did not close (closed by hand so that the test goes on)

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *box = qobject_cast<QMessageBox *>(object);
        if (!box)
            return false;
        QTimer::singleShot(0, this, [this, guard = QPointer<QMessageBox>(box)] {
            if (!guard)
                return;
            texts << guard->text();
            QWidget *target = guard->focusWidget() ? guard->focusWidget() : guard.data();
            QTest::keyClick(target, m_key);
            if (guard && guard->isVisible()) {
                stuck = true;
                guard->reject();
            }
        });
        return false;
    }

private:
    Qt::Key m_key;
};

// Runs what the user does from inside a running event loop, as in the
// program: a message box then runs a nested loop, whose deferred deletions
// happen while the user's event is still being handled.
template <typename F>
void inEventLoop(F &&userAction)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        userAction();
        loop.quit();
    });
    loop.exec();
}

} // namespace testing
