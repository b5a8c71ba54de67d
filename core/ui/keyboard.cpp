/*
 * Gives every screen the same keyboard and focus rules. EnterAsTab walks the window's focus chain
 * from the field the key came to, treating a grid and its cell editor as one field. The install
 * functions put these rules onto a widget: a grid through its own KeyDown, GotFocus and LostFocus
 * signals, a text box's numeric rule through a character filter, and any other widget through an
 * event filter parented to it, so the filter is deleted with the widget. The Enter and tint
 * filters always let the event go on to the widget; only the numeric filter swallows keys.
 */
#include "core/ui/keyboard.h"

#include "core/ui/actions.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/program.h"
#include "platform/ui/units.h"
#include "platform/widgets/character_limit.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace core {

using platform::grid::Grid;

namespace {

// A cell editor counts as its grid.
QWidget *fieldOf(QWidget *w)
{
    // Returns the first grid found from w upward, w itself included, so a key that comes to a
    // grid's cell editor moves the focus on from the whole grid; with no grid above it, w is the
    // field.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *grid = qobject_cast<Grid *>(p))
            return grid;
    return w;
}

bool insideGrid(const QWidget *w)
{
    // Starts at the parent, so a grid itself is not inside a grid and can still take the focus;
    // only the widgets within it are skipped.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const Grid *>(p))
            return true;
    return false;
}

bool takesTabFocus(QWidget *w, QWidget *window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)
           && !w->focusProxy() && !insideGrid(w);
}

void moveFocus(QWidget *from, bool forward)
{
    QWidget *window = from->window();
    QWidget *w = from;
    // Steps through the focus chain one widget at a time and stops when the chain ends or comes
    // back round to from, so a window with no other eligible field leaves the focus where it is
    // instead of looping.
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (takesTabFocus(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void setBoxTint(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

void setCellTint(Grid *grid, const QColor &color)
{
    // The grid's back colour is set on its current cell, so cell 1,1 is made current for the call
    // and the user's row and column are put back afterwards.
    const int row = grid->Row(), col = grid->Col();
    grid->setRow(1);
    grid->setCol(1);
    grid->setBackColor(color);
    grid->setRow(row);
    grid->setCol(col);
}

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only KeyPress is acted on; returning false lets every key, Enter and the arrows
        // included, reach the widget as well.
        RunAction(o, [&] {
            if (e->type() == QEvent::KeyPress)
                EnterAsTab(platform::grid::keyCode(static_cast<QKeyEvent *>(e)), qobject_cast<QWidget *>(o));
        });
        return false;
    }
};

class NumericFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        return RunAction(o, false, [&] {
            if (e->type() != QEvent::KeyPress)
                return false;
            const int ascii = platform::grid::keyAscii(static_cast<QKeyEvent *>(e));
            // Control keys (Enter, Tab, copy and paste) pass; so do keys without a character.
            if (ascii < 32 || ascii == 127)
                return false;
            // A key that FilterNumericKey maps to 0 is swallowed by returning true: 'a' (97) gives
            // 0 and is eaten, while '5' (53) comes back as 53 and passes.
            return FilterNumericKey(ascii) == 0;
        });
    }
};

class FocusTintFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        RunAction(o, [&] {
            // On focus in, a text box also gets its whole text selected, so the first key typed
            // replaces the old value.
            if (e->type() == QEvent::FocusIn) {
                setBoxTint(w, focusTint());
                if (auto *box = qobject_cast<QLineEdit *>(w))
                    SelectAllText(box);
            } else if (e->type() == QEvent::FocusOut) {
                setBoxTint(w, leftTint());
            }
        });
        return false;
    }
};

} // namespace

QColor focusTint() { return platform::ui::vbColor(0xEED5B5); }
QColor leftTint() { return platform::ui::vbColor(0xFFFFFF); }

void EnterAsTab(int keyCode, QWidget *from)
{
    try {
        // Return and Down step forward and Up steps back; any other code returns before the focus
        // widget is looked up.
        const bool forward = keyCode == platform::grid::vbKeyReturn || keyCode == platform::grid::vbKeyDown;
        if (!forward && keyCode != platform::grid::vbKeyUp)
            return;
        // With from null the application's focus widget is used; when nothing has the focus,
        // fieldOf gives null and nothing moves.
        QWidget *start = fieldOf(from ? from : QApplication::focusWidget());
        if (start)
            moveFocus(start, forward);
    } catch (...) {
    }
}

void SelectAllText(QLineEdit *box)
{
    box->setSelection(0, int(box->text().size()));
}

int FilterNumericKey(int keyAscii)
{
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == ',' || keyAscii == '.')
        return keyAscii;
    return 0;
}

void CenterForm(QWidget *form)
{
    // Uses the form's own screen and falls back to the primary screen; with neither, the form
    // stays where it is.
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The frame size includes the window frame, so the whole window is centred: an 800 px frame on
    // a 1920 px screen at x 0 goes to x 560.
    const QSize size = form->frameGeometry().size();
    form->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void SetBusyCursor() { platform::ui::setBusyCursor(true); }
void SetDefaultCursor() { platform::ui::restoreDefaultCursor(); }

void installEnterAsTab(QWidget *field)
{
    if (auto *grid = qobject_cast<Grid *>(field)) {
        // A grid reports key codes through its KeyDown signal, so it gets no event filter; the
        // grid is passed as the field to move from.
        core::connectAction(grid, &Grid::KeyDown, grid, [grid](int code, int) { EnterAsTab(code, grid); });
        return;
    }
    field->installEventFilter(new EnterAsTabFilter(field));
}

void installNumericFilter(QWidget *field)
{
    if (qobject_cast<Grid *>(field))
        return; // number cells check their own keys
    // For a text box, the character test drops codes 8 and below, because Backspace edits the text
    // and is never part of it, and it keeps digits, ',' and '.' through FilterNumericKey.
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        // Typed, pasted and dropped text alike.
        platform::widgets::filterCharacters(box, [](QChar c) { return c.unicode() > 8 && FilterNumericKey(c.unicode()) != 0; });
        return;
    }
    field->installEventFilter(new NumericFilter(field));
}

void installFocusTint(QWidget *field)
{
    if (auto *grid = qobject_cast<Grid *>(field)) {
        core::connectAction(grid, &Grid::GotFocus, grid, [grid] { setCellTint(grid, focusTint()); });
        core::connectAction(grid, &Grid::LostFocus, grid, [grid] { setCellTint(grid, leftTint()); });
        return;
    }
    field->installEventFilter(new FocusTintFilter(field));
}

} // namespace core
