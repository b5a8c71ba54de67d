#pragma once
// Key codes as the screens' key events report them: 13 Enter, 38 Up, 40 Down,
// 46 Delete, ... and the shift state 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>

class QKeyEvent;

namespace platform::grid {

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};

// The key code of a key event; 0 for a key without one.
int keyCode(const QKeyEvent *event);
int keyCode(int qtKey);
// The shift state of a key event's modifiers.
int shiftState(Qt::KeyboardModifiers modifiers);
// The character code a key-press event delivers (0 when it has none).
int keyAscii(const QKeyEvent *event);

} // namespace platform::grid
