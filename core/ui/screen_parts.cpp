/*
 * Builds the small controls the parameter screens share and wires the messages that follow a
 * refused entry. Number cells and date columns rely on the grid's Refused signal: the column's
 * format decides what a typed text may be, and the handler connected here names the box, its
 * limits or the date rule in a message box. The help picture opens help through an event filter
 * owned by the label. The remaining functions read a cell as a number, chain the tab order and
 * clear a group of options.
 */
#include "core/ui/screen_parts.h"

#include "core/ui/actions.h"
#include "core/ui/frm_Help.h"
#include <QEvent>

#include "core/ui/keyboard.h"
#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "platform/ui/messages.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace core {

using platform::grid::Grid;

Grid *makeNumberCell(QWidget *parent, const QString &name, double max)
{
    auto *cell = new Grid(parent);
    cell->setObjectName(name);
    cell->makeCellBox();
    // Column 1 of the one-cell grid takes numbers with two decimals from 0 up to `max`, as the
    // header describes.
    cell->setNumberColumn(1, 2, 0, max);
    cell->setFixedHeight(24);
    core::installFocusTint(cell);
    return cell;
}

void nameRefusedNumbers(Grid *cell, const QString &caption)
{
    // The one-cell form wraps the caption in a function that ignores column and row, so both forms
    // share one handler.
    nameRefusedNumbers(cell, [caption](int, int) { return caption; });
}

void nameRefusedNumbers(Grid *grid, std::function<QString(int col, int row)> caption)
{
    core::connectAction(grid, &Grid::Refused, grid, [grid, caption = std::move(caption)](int col, int row, const QString &text) {
        const platform::grid::ColumnFormat f = grid->columnFormat(col);
        // Only number columns are answered here, so a refusal in a date column made by
        // makeDateColumn on the same grid does not also get this message.
        if (f.type != platform::grid::CellType::Number)
            return;
        // The limits are written with the column's own decimal count, and the typed text is shown
        // trimmed.
        platform::ui::MsgBox(QStringLiteral("\"%1\" kutusuna yazılan \"%2\" değeri alınmadı: bu kutuya %3 ile %4 arasında "
                                            "bir değer girilebilir. Kutu önceki değerini korudu.")
                                 .arg(caption(col, row), text.trimmed(), Fixed(f.min, f.decimals, true),
                                      Fixed(f.max, f.decimals, true)),
                             platform::ui::vbCritical, QStringLiteral("DİKKAT"));
    });
}

void makeDateColumn(Grid *grid, int col)
{
    platform::grid::ColumnFormat f = grid->columnFormat(col);
    f.type = platform::grid::CellType::Date;
    // A blank text passes so the user can clear the date; any other text must pass IsValidDate
    // after trimming.
    f.accepts = [](const QString &text) { return text.trimmed().isEmpty() || IsValidDate(text.trimmed()); };
    grid->setColumnFormat(col, f);
    // Each call connects its own handler that answers only its column, so two date columns on one
    // grid give one message for each refusal.
    core::connectAction(grid, &Grid::Refused, grid, [grid, col](int refusedCol, int, const QString &) {
        if (refusedCol == col)
            platform::ui::MsgBox(QStringLiteral("Lütfen geçerli bir tarih giriniz."), platform::ui::vbCritical,
                                 QStringLiteral("Dikkat"));
    });
}

namespace {
// Opens the help window when its picture is clicked.
class HelpClick : public QObject {
public:
    // The filter is parented to the picture and is deleted with it.
    HelpClick(QLabel *picture, const QString &key) : QObject(picture), m_key(key) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        core::RunAction(watched, [&] {
            if (event->type() == QEvent::MouseButtonRelease)
                core::ShowHelp(static_cast<QWidget *>(watched)->window(), m_key);
        });
        // Returning false leaves every event, the release included, to the label as well.
        return false;
    }

private:
    QString m_key;
};
} // namespace

QLabel *makeHelpPicture(QWidget *parent, const QString &helpKey)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    picture->setCursor(Qt::PointingHandCursor);
    picture->installEventFilter(new HelpClick(picture, helpKey));
    return picture;
}

double cellNumber(const Grid *grid, int row, int col)
{
    const QString value = grid->GetValue(col, row);
    // An empty cell reads as 0 without going through Val.
    return value.isEmpty() ? 0 : core::Val(value);
}

void tabOrder(const QList<QWidget *> &controls)
{
    // Each pair is linked from the previous control to the current one: for {a, b, c} this sets
    // a→b and then b→c; a list of 0 or 1 controls changes nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void clearOptions(std::initializer_list<QRadioButton *> options)
{
    for (QRadioButton *o : options) {
        // Exclusivity is turned off first because a checked auto-exclusive button ignores
        // setChecked(false); it is turned back on only after every option is cleared.
        o->setAutoExclusive(false);
        o->setChecked(false);
    }
    for (QRadioButton *o : options)
        o->setAutoExclusive(true);
}

} // namespace core
