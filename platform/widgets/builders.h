#pragma once
// Builders of the plain controls every screen uses, named for their tests.
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform::widgets {

// A button that Enter does not press unless it has the focus.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption);
// A text box holding at most `maxLength` characters.
QLineEdit *makeBox(QWidget *parent, const QString &name, int maxLength);
// A text box for a whole number of up to `digits` digits (limitWholeNumber):
// a decimal typed into it shows as typed, for its reader to refuse or round.
QLineEdit *makeWholeNumberBox(QWidget *parent, const QString &name, int digits);
// An option button; its group is the caller's.
QRadioButton *makeOption(QWidget *parent, const QString &name, const QString &caption);

} // namespace platform::widgets
