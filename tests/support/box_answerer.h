#pragma once
// Answers each real message box with keys once the box's own event loop
// runs, as the clerk does: Escape, Enter on the default button, or Tab to
// a named button and Enter on it. Used with RealMessageBoxes.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace testing {

class BoxAnswerer : public QObject {
public:
    // One answer a box, in order; boxes beyond them get Enter. An answer is
    // "Escape", "Enter" or the standard button to Tab to ("No", "Cancel").
    explicit BoxAnswerer(QStringList answers) : m_answers(std::move(answers)) { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    QStringList texts;   // of the boxes answered, in order
    bool stuck = false;  // a box the keys did not close (closed by hand so that the test goes on)

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(object) : nullptr;
        if (box)
            QTimer::singleShot(0, this, [this, guard = QPointer<QMessageBox>(box)] {
                if (guard)
                    answer(guard);
            });
        return false;
    }

private:
    void answer(QMessageBox *box)
    {
        texts << box->text();
        const QString how = m_answers.isEmpty() ? QStringLiteral("Enter") : m_answers.takeFirst();
        if (how != QLatin1String("Escape") && how != QLatin1String("Enter")) {
            const QMessageBox::StandardButton named =
                how == QLatin1String("No") ? QMessageBox::No : how == QLatin1String("Yes") ? QMessageBox::Yes
                                                                                            : QMessageBox::Cancel;
            QAbstractButton *target = box->button(named);
            for (int i = 0; i < 8 && target && box->focusWidget() && box->focusWidget() != target; ++i)
                QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        }
        QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(focus, how == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        if (box->isVisible()) {
            stuck = true;
            box->reject();
        }
    }

    QStringList m_answers;
};

} // namespace testing
