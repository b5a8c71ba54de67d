#pragma once
// Drags a text over a widget and lets it go there, as the user drops text
// from another program.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace testing {

inline void dropText(QWidget *target, const QString &text, QPoint at)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// In the middle of the widget.
inline void dropText(QWidget *target, const QString &text)
{
    dropText(target, text, target->rect().center());
}

} // namespace testing
