/*
 * Factory functions that create a control as a child of the parent, give it its object name, and
 * apply the input rules of character_limit.h. The parent owns every control returned.
 */
#include "platform/widgets/builders.h"

#include "platform/widgets/character_limit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace platform::widgets {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With neither autoDefault nor default set, Enter in a dialog does not press this button
    // unless it has focus.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit *makeBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    limitCharacters(box, maxLength);
    return box;
}

QLineEdit *makeWholeNumberBox(QWidget *parent, const QString &name, int digits)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    limitWholeNumber(box, digits);
    return box;
}

QRadioButton *makeOption(QWidget *parent, const QString &name, const QString &caption)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

} // namespace platform::widgets
