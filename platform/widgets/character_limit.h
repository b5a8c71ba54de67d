#pragma once
// The length limit of a text box counted in characters: a character outside
// the basic plane (an emoji) counts as one, and no limit keeps half of one.
// QLineEdit's own limit counts UTF-16 units and cuts a pair in two.
#include <QValidator>

class QLineEdit;

namespace platform::widgets {

// Limits a box to `limit` characters. What is typed or pasted beyond it is
// dropped, as a plain length limit does; a text set by the program is cut.
// A validator the box already has still judges the text first.
void limitCharacters(QLineEdit *box, int limit);
// The box's limit in characters; its own QLineEdit limit when none was set.
int characterLimit(const QLineEdit *box);

} // namespace platform::widgets
