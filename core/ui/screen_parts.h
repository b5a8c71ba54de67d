#pragma once
// Small builders and readers the parameter screens share.
#include "platform/widgets/builders.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform::grid {
class Grid;
}

namespace core {

using platform::widgets::makeBox;
using platform::widgets::makeButton;
using platform::widgets::makeOption;
using platform::widgets::makeWholeNumberBox;
// A grid of one cell used as a number box: two decimals, from 0 to `max`;
// tinted while it has the focus.
platform::grid::Grid *makeNumberCell(QWidget *parent, const QString &name, double max);
// A number the user types into the cell that is no number or lies beyond
// its limits is refused with a message naming the box by its caption; the
// cell keeps its value.
void nameRefusedNumbers(platform::grid::Grid *cell, const QString &caption);
// The same for the number columns of a grid of several cells: `caption`
// names the box of a column and row.
void nameRefusedNumbers(platform::grid::Grid *grid, std::function<QString(int col, int row)> caption);
// Makes the column a date column whose typed dates are checked: a text that
// is not a valid date is refused with the date message and the cell keeps the
// date it had. An emptied cell passes.
void makeDateColumn(platform::grid::Grid *grid, int col = 1);

// The help picture in a screen's corner: a click shows the help text of
// `helpKey` modally over the screen.
QLabel *makeHelpPicture(QWidget *parent, const QString &helpKey);

// The number a number cell holds; 0 when it is empty.
double cellNumber(const platform::grid::Grid *grid, int row = 1, int col = 1);

// Tab goes through the controls in this order, from where the first one
// stands in the window's chain.
void tabOrder(const QList<QWidget *> &controls);

// Leaves none of the options chosen.
void clearOptions(std::initializer_list<QRadioButton *> options);

// Amounts up to eight integer digits, rates up to 100, both with two decimals.
inline constexpr double kTutarUstSinir = 99999999.99;
inline constexpr double kOranUstSinir = 100;

} // namespace core
