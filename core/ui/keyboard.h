#pragma once
// The keyboard behaviour every screen shares and a few screen helpers: Enter
// and the arrows move between fields, number fields take digits and
// separators only, a focused field is tinted, a screen centres itself.
#include <QColor>
#include <QWidget>

class QLineEdit;

namespace core {

// The tint of the field that has the focus (&HEED5B5) and of one that has not.
QColor focusTint();
QColor leftTint();

// Enter (13) and Down (40) move the focus to the next field in tab order, Up
// (38) to the previous one; other key codes do nothing. `from` is the widget
// the key came to (the focus widget when null); a cell editor counts as its
// grid. Failures are ignored.
void EnterAsTab(int keyCode, QWidget *from = nullptr);

// Selects the whole text of a text box.
void SelectAllText(QLineEdit *box);

// The key character code when it is a digit, Backspace (8), "," or ".",
// otherwise 0 (the key is swallowed).
int FilterNumericKey(int keyAscii);

// Puts the screen in the middle of its screen.
void CenterForm(QWidget *form);

// The hourglass pointer, and the default pointer again.
void SetBusyCursor();
void SetDefaultCursor();

// Wiring of the key and focus rules onto widgets (event filters owned by the
// widget): Enter/Down/Up movement, the numeric key filter, and the focus tint
// (a text box's background, or the back colour of a grid's cell 1,1) together
// with the select-all of a text box on focus.
void installEnterAsTab(QWidget *field);
void installNumericFilter(QWidget *field);
void installFocusTint(QWidget *field);

} // namespace core
