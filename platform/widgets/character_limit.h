#pragma once
// The rules of what a text box takes, checked on every change however it
// comes (typed, pasted, dropped): the characters it accepts and its length
// limit counted in characters. A character outside the basic plane (an
// emoji) counts as one, and no limit keeps half of one; QLineEdit's own limit
// counts UTF-16 units and cuts a pair in two.
//
// No box with a rule takes a control character from the user: typing never
// puts one in, and a paste or a drop loses them as typing does, so that none
// reaches a paper or an export unseen. A line break or a tab pasted or
// dropped into a one-line box stands between words: it becomes one blank.
#include <QPlainTextEdit>
#include <QValidator>

#include <functional>
#include <optional>

class QLineEdit;

namespace platform::widgets {

// A character no box takes from the user: a control character (NUL, BEL,
// ESC, CR, LF, DEL, the C1 set), a line or paragraph separator, one that
// turns the writing direction (the bidi marks, embeddings, overrides and
// isolates), or a format character that shows nothing (the zero-width
// space, joiner and non-joiner, the word joiner and the invisible
// operators, the byte-order mark, the soft hyphen).
bool isControlCharacter(QChar c);
// The text without its control characters; with `keepLineBreaks` a line
// break (CR LF, CR, LF or a separator) stays as one LF and a tab between two
// words becomes a blank.
QString withoutControlCharacters(const QString &text, bool keepLineBreaks = false);

// Gives a box the rule that keeps control characters out; a box with a limit
// or a filter of this file has it already.
void keepControlsOut(QLineEdit *box);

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

// What the user puts in at once (a typed key, a paste, a drop) is judged
// whole by `rule`: it gives what stays in its place, or nothing when the box
// refuses the change whole. It stands in for the control characters' rule,
// the character filter and the line breaks' blank; the length limit follows.
void judgeInput(QLineEdit *box, std::function<std::optional<QString>(const QString &)> rule);

// A box for a whole number of up to `digits` digits. It takes digits and
// one decimal mark ("," or ".") with up to as many digits after it, so that
// a decimal shows as it was typed (never cut back to its mark) and the
// reader of the box refuses or rounds the number the user sees. Letters and
// a second mark are not taken; a paste or a drop goes in as typing the same
// characters does. A text set by the program is kept as it is.
void limitWholeNumber(QLineEdit *box, int digits);

// A text box of several lines that takes no control characters from the
// user either: a line break stays, as Enter makes one.
class TextArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform::widgets
