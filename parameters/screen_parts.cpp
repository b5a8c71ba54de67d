/*
 * Builds the widgets the parameter screens share: named buttons that never become the dialog
 * default, length-limited text boxes, single-cell number grids with two decimals between 0 and a
 * maximum, and a question-mark help picture. It also reads a grid cell as a number and clears a
 * group of radio options.
 */
#include "screen_parts.h"

#include "core/keyboard.h"
#include "core/numbers.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace parameters {

using platform::grid::Grid;

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *makeBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

Grid *makeNumberCell(QWidget *parent, const QString &name, double max)
{
    auto *cell = new Grid(parent);
    cell->setObjectName(name);
    cell->makeCellBox();
    cell->setNumberColumn(1, 2, 0, max);
    cell->setFixedHeight(24);
    core::installFocusTint(cell);
    return cell;
}

QLabel *makeHelpPicture(QWidget *parent)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    return picture;
}

// An empty cell reads as 0 without going through Val. GetValue takes the column before the row.
double cellNumber(const Grid *grid, int row, int col)
{
    const QString value = grid->GetValue(col, row);
    return value.isEmpty() ? 0 : core::Val(value);
}

// An auto-exclusive option that is checked cannot be unchecked directly, so exclusivity is
// switched off for every option while clearing and then restored.
void clearOptions(std::initializer_list<QRadioButton *> options)
{
    for (QRadioButton *o : options) {
        o->setAutoExclusive(false);
        o->setChecked(false);
    }
    for (QRadioButton *o : options)
        o->setAutoExclusive(true);
}

} // namespace parameters
