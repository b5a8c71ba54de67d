#pragma once
// The rules of what a text box takes, checked on every change however it
// comes (typed, pasted, dropped): the characters it accepts and its length
// limit counted in characters. A character outside the basic plane (an
// emoji) counts as one, and no limit keeps half of one; QLineEdit's own limit
// counts UTF-16 units and cuts a pair in two.
#include <QValidator>

#include <functional>

class QLineEdit;

namespace platform::widgets {

// Limits a box to `limit` characters. What is typed or pasted beyond it is
// dropped, as a plain length limit does; a text set by the program is cut.
// A validator the box already has still judges the text first.
void limitCharacters(QLineEdit *box, int limit);
// The box's limit in characters; its own QLineEdit limit when none was set.
int characterLimit(const QLineEdit *box);

// The box takes only characters `allowed` accepts: the others are dropped
// from what is typed, pasted or dropped in, so a paste gives what typing the
// same characters one by one gives; a change that brings none of them is
// refused whole. Filtering comes before the length limit. A text set by the
// program is kept as it is.
void filterCharacters(QLineEdit *box, std::function<bool(QChar)> allowed);

} // namespace platform::widgets
