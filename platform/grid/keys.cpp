/*
 * Translates Qt key events into the key codes and shift states the screens' key events report, and
 * gives the character a key press delivers; keyCode(event) and keyAscii give 0 for a null event or
 * a key without a code.
 */
#include "keys.h"

#include <QKeyEvent>

namespace platform::grid {

int keyCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key; // 48..57
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 65..90
    // F keys run in one unbroken sequence in both numberings, so F3 gives 112 + 2 = 114.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    // Shift+Tab reports as Tab; the Shift bit comes through shiftState.
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int keyCode(const QKeyEvent *event) { return event ? keyCode(event->key()) : 0; }

int shiftState(Qt::KeyboardModifiers m)
{
    // Each modifier sets its own bit, so Ctrl+Shift gives 2 | 1 = 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int keyAscii(const QKeyEvent *event)
{
    if (!event)
        return 0;
    switch (event->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    // Keys outside the switch, Backtab included, give the first UTF-16 unit of their text, or 0
    // when there is none.
    const QString t = event->text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

} // namespace platform::grid
