/*
 * Collects text lines naming the controls of a shown top-level window that a user cannot see,
 * reach or read in full. layoutFaults checks the window frame against the screen, then
 * controlFaults walks the widget tree one level at a time. Each visible control is first placed
 * against the screen, its window and its holder; only a control that passes all three gets a
 * per-type width check and has its own children walked. The width checks compare the pixels the
 * text needs, from font metrics and style margins, with the room the style reports. Every finding
 * is appended to one list passed by reference, in the order the children are met.
 */
#include "layout_faults.h"

#include "platform/grid/grid.h"
#include "platform/widgets/character_limit.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QtMath>

namespace walk {

namespace {

using platform::grid::Grid;

QString rectText(const QRect &r)
{
    // Gives "x,y wxh"; for example QRect(10, 20, 300, 40) gives "10,20 300x40".
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The text a control shows: mnemonics taken out.
QString shown(QString text)
{
    // A doubled ampersand is first swapped for \x01 so that removing single mnemonic ampersands
    // keeps it; "&Save && Exit" becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    // Each line of a multi-line text is measured on its own and the widest one wins; empty text
    // gives 0.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget *w)
{
    QString text;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    // Falls back to the class name when the widget has no object name, then adds the caption in
    // quotes with its mnemonics removed.
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(shown(text));
    return name;
}

void buttonFaults(const QAbstractButton *b, QStringList &faults)
{
    // A button without a caption has no text to cut off, so it is not checked.
    if (b->text().isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    // The style's contents rectangle depends on the button kind; any other QAbstractButton
    // subclass returns here unchecked.
    if (qobject_cast<const QRadioButton *>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox *>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (!qobject_cast<const QPushButton *>(b))
        return;
    // The flat flag is set because it can change the contents rectangle the style reports.
    if (auto *push = qobject_cast<const QPushButton *>(b); push && push->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    int need = widestLine(b->fontMetrics(), shown(b->text()));
    // An icon adds its width and 4 more pixels to the room the caption needs.
    if (!b->icon().isNull())
        need += b->iconSize().width() + 4;
    if (need > room.width())
        faults << QStringLiteral("%1: caption cut off (needs %2 px, has %3)").arg(describe(b)).arg(need).arg(room.width());
}

void labelFaults(const QLabel *l, QStringList &faults)
{
    // Word-wrapped labels, labels without text and labels showing a pixmap are not measured.
    if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
        return;
    // AutoText counts as rich text only when Qt::mightBeRichText says the text looks like markup.
    const bool rich = l->textFormat() == Qt::RichText
                      || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    int need = 0;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        // With no document margin, idealWidth measures only the laid-out text; qCeil rounds it up,
        // so 120.3 becomes 121.
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        need = qCeil(doc.idealWidth());
    } else {
        need = widestLine(l->fontMetrics(), l->text());
    }
    // The label's margin is taken off both sides; a 200 px contents rect with margin 5 leaves 190.
    const int room = l->contentsRect().width() - 2 * l->margin();
    if (need > room)
        faults << QStringLiteral("%1: text cut off (needs %2 px, has %3)").arg(describe(l)).arg(need).arg(room);
}

void groupBoxFaults(const QGroupBox *g, QStringList &faults)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.textAlignment = g->alignment();
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    // The title is reported when the style's label rectangle does not lie wholly inside the group
    // box.
    if (!g->rect().contains(label))
        faults << QStringLiteral("%1: title cut off").arg(describe(g));
}

// A box that holds a few characters shows them all.
void lineEditFaults(const QLineEdit *e, QStringList &faults)
{
    constexpr int kShortBox = 15;
    const int limit = platform::widgets::characterLimit(e);
    // Only boxes with a limit of 15 characters or fewer, in normal echo mode, are checked.
    if (limit > kShortBox || e->echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    // The frame width comes from the style only when the box draws a frame, so the contents
    // rectangle matches what is drawn.
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins margins = e->textMargins();
    const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - margins.left()
                     - margins.right() - 4; // the box's own side margins
    // The need is the width of `limit` zeros; a limit of 11 measures "00000000000".
    const int need = e->fontMetrics().horizontalAdvance(QString(limit, QLatin1Char('0')));
    if (need > room)
        faults << QStringLiteral("%1: too narrow for %2 characters (needs %3 px, has %4)")
                      .arg(describe(e))
                      .arg(limit)
                      .arg(need)
                      .arg(room);
}

// The widest text a number cell of this format shows.
QString widestNumber(const platform::grid::ColumnFormat &format)
{
    QString widest;
    // Both ends of the range are put through a scratch one-cell grid so the text comes out in the
    // grid's own format; the longer text by character count is kept, and on a tie the minimum's
    // text stays.
    for (double limit : {format.min, format.max}) {
        Grid scratch(1, 1);
        scratch.setColumnFormat(1, format);
        scratch.SetFloat(1, 1, limit);
        const QString text = scratch.GetText(1, 1);
        if (text.size() > widest.size())
            widest = text;
    }
    return widest;
}

void gridFaults(const Grid *g, QStringList &faults)
{
    const int textMargin = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    const QHeaderView *header = g->horizontalHeader();
    // With a visible header every shown column's heading is checked, and the function returns
    // afterwards, so the one-cell check applies only to grids without a header.
    if (header->isVisible()) {
        const int headerMargin = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < g->MaxCols(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString heading = g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // A heading equal to the column's 1-based number, such as "3" for index 2, counts as
            // no heading.
            if (heading.trimmed().isEmpty() || heading == QString::number(c + 1)) {
                faults << QStringLiteral("%1: column %2 has no heading (shows \"%3\")").arg(describe(g)).arg(c + 1).arg(heading);
                continue;
            }
            const int need = header->fontMetrics().horizontalAdvance(heading) + headerMargin;
            if (need > header->sectionSize(c))
                faults << QStringLiteral("%1: heading \"%2\" cut off (needs %3 px, has %4)")
                              .arg(describe(g), heading)
                              .arg(need)
                              .arg(header->sectionSize(c));
        }
        return;
    }
    // A one-cell number box shows the largest value it takes.
    const platform::grid::ColumnFormat format = g->columnFormat(1);
    if (g->MaxRows() != 1 || g->MaxCols() != 1 || format.type != platform::grid::CellType::Number)
        return;
    const QString widest = widestNumber(format);
    const int need = g->fontMetrics().horizontalAdvance(widest) + textMargin;
    // Room is the narrower of the column and the viewport, since a column wider than the viewport
    // is clipped.
    const int room = std::min(g->columnWidth(0), g->viewport()->width());
    if (need > room)
        faults << QStringLiteral("%1: too narrow for %2 (needs %3 px, has %4)").arg(describe(g), widest).arg(need).arg(room);
}

// Looks at the visible controls under `holder`; a control that lies out of
// reach is named once, without the controls it holds.
void controlFaults(const QWidget *window, const QWidget *holder, const QRect &screen, QStringList &faults)
{
    // Only direct children are taken here; deeper levels are reached by the recursive call at the
    // end of the loop.
    const QList<QWidget *> children = holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *w : children) {
        if (w->isWindow() || !w->isVisible())
            continue;
        // Skipping a scroll area's viewport leaves everything inside it unchecked.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(holder); area && area->viewport() == w)
            continue; // what it holds scrolls into view
        const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
        // A zero-size child of a scroll area is not reported; elsewhere it is reported and not
        // descended into.
        if (w->width() <= 0 || w->height() <= 0) {
            // An empty list's row headings take no room; other controls need some.
            if (!qobject_cast<const QAbstractScrollArea *>(holder))
                faults << QStringLiteral("%1: has no room").arg(describe(w));
            continue;
        }
        // The screen, window and holder checks run in that order and the first that fails is the
        // only one reported; continue also skips the type check and the children.
        if (!screen.contains(onScreen)) {
            faults << QStringLiteral("%1 at %2 lies outside the screen").arg(describe(w), rectText(onScreen));
            continue;
        }
        if (!window->geometry().contains(onScreen)) {
            faults << QStringLiteral("%1 at %2 lies outside its window").arg(describe(w), rectText(onScreen));
            continue;
        }
        // Both rectangles are in the holder's coordinates, so this catches a child that sticks out
        // of its parent.
        if (!holder->rect().contains(w->geometry())) {
            faults << QStringLiteral("%1 is cut off by %2").arg(describe(w), describe(holder));
            continue;
        }
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            buttonFaults(b, faults);
        else if (auto *l = qobject_cast<const QLabel *>(w))
            labelFaults(l, faults);
        else if (auto *g = qobject_cast<const QGroupBox *>(w))
            groupBoxFaults(g, faults);
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            lineEditFaults(e, faults);
        else if (auto *grid = qobject_cast<const Grid *>(w))
            gridFaults(grid, faults);
        // Children are walked after the control's own check, so a control's faults come before
        // those of what it holds.
        controlFaults(window, w, screen, faults);
    }
}

} // namespace

QStringList layoutFaults(const QWidget *window, const QRect &screen)
{
    QStringList faults;
    // The frame geometry includes the title bar and borders, so the whole decorated window must
    // fit the screen.
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame))
        faults << QStringLiteral("%1 at %2 does not fit the screen %3")
                      .arg(describe(window), rectText(frame), rectText(screen));
    // The window is passed as both the window and the first holder.
    controlFaults(window, window, screen, faults);
    return faults;
}

} // namespace walk
