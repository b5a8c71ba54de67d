#include "grid.h"

#include "cellstore.h"
#include "decimal.h"
#include "keys.h"
#include "platform/widgets/character_limit.h"

#include <QPointer>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace platform::grid {

class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    Grid *grid = nullptr;
    int rows = 0;
    int cols = 0;
    // rows x cols cells, row by row, both from 1: see at(). The colours are
    // kept only once a cell has one: most grids never colour a cell.
    CellStore cells;
    std::vector<QColor> backs;
    QMap<int, QString> colHeaders;
    QMap<int, QString> rowHeaders;
    QMap<int, ColumnFormat> formats;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols; }

    bool inside(int col, int row) const { return row >= 1 && row <= rows && col >= 1 && col <= cols; }
    ColumnFormat format(int col) const { return formats.value(col); }
    CellType typeOf(int col) const
    {
        const auto f = formats.constFind(col);
        return f == formats.cend() ? ColumnFormat().type : f->type;
    }

    static size_t at(int col, int row, int colCount) { return size_t(row - 1) * size_t(colCount) + size_t(col - 1); }

    QVariant content(int col, int row) const { return inside(col, row) ? cells.value(at(col, row, cols)) : QVariant(); }

    static bool ticked(const QVariant &v)
    {
        if (!v.isValid())
            return false;
        if (v.typeId() == QMetaType::Double)
            return v.toDouble() != 0;
        return v.toString() == QLatin1String("1");
    }

    QString text(int col, int row) const
    {
        if (row == 0)
            return colHeaders.value(col);
        if (col == 0)
            return rowHeaders.value(row);
        if (!inside(col, row))
            return QString();
        const QVariant v = content(col, row);
        const ColumnFormat f = format(col);
        switch (f.type) {
        case CellType::CheckBox:
            return ticked(v) ? QStringLiteral("1") : QStringLiteral("0");
        case CellType::Number:
            return v.typeId() == QMetaType::Double ? formatFixed(v.toDouble(), f.decimals, f.grouping) : QString();
        case CellType::Text:
        case CellType::Date:
        case CellType::Choice:
            if (v.typeId() == QMetaType::Double)
                return DecimalDigits::of(v.toDouble()).plain(QChar(kDecimalSep), true);
            return v.toString();
        }
        return QString();
    }

    QString value(int col, int row) const
    {
        if (!inside(col, row) || format(col).type != CellType::Number)
            return text(col, row);
        const QVariant v = content(col, row);
        return v.typeId() == QMetaType::Double ? DecimalDigits::of(v.toDouble()).plain(u'.', true) : QString();
    }

    // What a text becomes in a cell of the column.
    QVariant fromText(int col, const QString &t) const
    {
        if (typeOf(col) == CellType::Number) {
            const auto n = readRegional(t);
            return n ? QVariant(*n) : QVariant();
        }
        return t;
    }

    void changed(int col, int row)
    {
        if (signalsBlocked())
            return; // a fill that tells the view once at its end
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i);
    }

    void store(int col, int row, QVariant content)
    {
        if (row == 0 || col == 0) {
            if (row == 0 && col >= 1) {
                colHeaders[col] = content.toString();
                emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
            } else if (col == 0 && row >= 1) {
                rowHeaders[row] = content.toString();
                emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
            }
            return;
        }
        if (!inside(col, row)) {
            qWarning("grid: write outside the grid dropped (col %d, row %d; %d x %d)", col, row, cols, rows);
            return;
        }
        cells.set(at(col, row, cols), std::move(content));
        changed(col, row);
    }

    void writeText(int col, int row, const QString &t)
    {
        // A list's fill writes texts by the thousand: a text cell takes the
        // text as it is, without a variant around it.
        if (inside(col, row) && typeOf(col) != CellType::Number) {
            cells.setText(at(col, row, cols), t);
            changed(col, row);
            return;
        }
        store(col, row, fromText(col, t));
    }

    void setBack(int col, int row, const QColor &color)
    {
        if (!inside(col, row))
            return;
        if (backs.empty())
            backs.resize(cells.size());
        backs[at(col, row, cols)] = color;
        changed(col, row);
    }

    QColor back(int col, int row) const
    {
        return inside(col, row) && !backs.empty() ? backs[at(col, row, cols)] : QColor();
    }

    void resize(int newRows, int newCols)
    {
        newRows = qMax(0, newRows);
        newCols = qMax(0, newCols);
        beginResetModel();
        cells.resize(rows, cols, newRows, newCols);
        if (!backs.empty())
            resizeCells(backs, rows, cols, newRows, newCols);
        rows = newRows;
        cols = newCols;
        endResetModel();
    }

    // Moves rows from `from` on by `shift` (negative: up); rows leaving
    // 1..rows or landing in the removed range are dropped.
    void shiftRows(int from, int count, bool insert)
    {
        cells.shiftRows(rows, cols, from, count, insert);
        if (!backs.empty())
            shiftCells(backs, rows, cols, from, count, insert);
        if (rows > 0 && cols > 0)
            emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    }

    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        const int col = i.column() + 1, row = i.row() + 1;
        const ColumnFormat f = format(col);
        switch (role) {
        case Qt::DisplayRole:
            return f.type == CellType::CheckBox ? QVariant() : QVariant(text(col, row));
        case Qt::EditRole:
            if (f.type == CellType::Number) {
                const QVariant v = content(col, row);
                return v.typeId() == QMetaType::Double ? formatFixed(v.toDouble(), f.decimals, false) : QString();
            }
            return text(col, row);
        case Qt::CheckStateRole:
            if (f.type == CellType::CheckBox)
                return ticked(content(col, row)) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::BackgroundRole: {
            const QColor c = back(col, row);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::TextAlignmentRole:
            if (f.type == CellType::Number)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!i.isValid())
            return fl;
        const ColumnFormat f = format(i.column() + 1);
        if (f.locked)
            return fl;
        return fl | (f.type == CellType::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    }

    // A date typed as eight digits (01012016) is day, month and year:
    // "01.01.2016". Any other text stays as typed.
    static QString dottedDate(const QString &t)
    {
        const QString d = t.trimmed();
        if (d.size() != 8 || !std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return t;
        return d.left(2) + u'.' + d.mid(2, 2) + u'.' + d.right(4);
    }

    // The cell keeps its value, and the grid tells.
    bool refuse(int col, int row, const QString &t)
    {
        emit grid->Refused(col, row, t);
        return false;
    }

    // Only the view calls this: it is the user's edit.
    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (!i.isValid())
            return false;
        const int col = i.column() + 1, row = i.row() + 1;
        const ColumnFormat f = format(col);
        QVariant next;
        if (role == Qt::CheckStateRole && f.type == CellType::CheckBox) {
            next = QString(v.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (role == Qt::EditRole) {
            QString t = v.toString();
            if (f.type == CellType::Date)
                t = dottedDate(t);
            if (f.type == CellType::Number && !t.trimmed().isEmpty()) {
                const auto n = readRegional(t);
                if (!n || *n < f.min || *n > f.max)
                    return refuse(col, row, t);
                next = *n;
            } else if (f.accepts && !f.accepts(t)) {
                return refuse(col, row, t);
            } else {
                next = fromText(col, t);
            }
        } else {
            return false;
        }
        const QString before = text(col, row);
        store(col, row, next);
        if (text(col, row) != before || f.type == CellType::Text)
            emit grid->Change(col, row);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        if (o == Qt::Horizontal)
            return colHeaders.value(section + 1, QString::number(section + 1));
        return rowHeaders.value(section + 1, QString::number(section + 1));
    }
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // The grid's destructor has run: the editor's last events are the
    // view's alone.
    void detach() { m_grid = nullptr; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const ColumnFormat f = m_grid->columnFormat(index.column() + 1);
        if (f.type == CellType::Choice) {
            auto *choice = new QComboBox(parent);
            choice->addItems(f.choices);
            return choice;
        }
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // What is typed, pasted or dropped in is filtered alike.
        if (f.type == CellType::Number) {
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const bool negative = f.min < 0;
            widgets::filterCharacters(editor, [negative](QChar c) {
                return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || (negative && c == u'-');
            });
        } else if (f.type == CellType::Date) {
            widgets::filterCharacters(editor, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'/' || c == u'-'; });
            widgets::limitCharacters(editor, 10);
        } else {
            widgets::keepControlsOut(editor);
        }
        return editor;
    }

    // The view lets an editor go through here; a held one goes at the end
    // of its event.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (Grid::HeldEditor *h = m_grid ? m_grid->heldEditor(editor) : nullptr) {
            h->released = true;
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Every event of an editor passes here. A handler of KeyDown or KeyUp
    // may show a message box, in whose event loop the editor loses the
    // focus and is closed: the editor is held until its event is over.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (!editor || !m_grid)
            return QStyledItemDelegate::eventFilter(object, event);
        const QPointer<Grid> grid(m_grid);
        const QPointer<QWidget> alive(editor);
        const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        m_grid->holdEditor(editor);
        if (isKey && event != m_grid->m_viewKey) {
            auto *key = static_cast<QKeyEvent *>(event);
            const int code = keyCode(key), shift = shiftState(key->modifiers());
            // Remembered until this key's dispatch is over.
            m_grid->m_editorKey = event;
            QMetaObject::invokeMethod(
                m_grid, [grid] {
                    if (grid)
                        grid->m_editorKey = nullptr;
                },
                Qt::QueuedConnection);
            if (event->type() == QEvent::KeyPress)
                emit m_grid->KeyDown(code, shift);
            else
                emit m_grid->KeyUp(code, shift);
            if (!grid)
                return true; // the grid went with its screen
        }
        // A key of an editor closed meanwhile is spent.
        const bool filtered = grid->closeHeld(editor) || QStyledItemDelegate::eventFilter(object, event);
        if (!grid)
            return true;
        const bool closed = grid->letEditorGo(editor, alive);
        if (!filtered && !(closed && isKey))
            return false;
        if (isKey)
            grid->m_editorKey = nullptr; // the key ends here and does not come on to the view
        return true;
    }

private:
    Grid *m_grid;
};

Grid::Grid(QWidget *parent) : QTableView(parent) { init(0, 0); }

Grid::Grid(int maxRows, int maxCols, QWidget *parent) : QTableView(parent) { init(maxRows, maxCols); }

// QWidget's destructor, which runs after this one, hands a focus held by the
// grid or its editor back, and the application announces that change: the
// grid no longer exists to hear it, nor to hold its editor.
Grid::~Grid()
{
    disconnect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
    m_delegate->detach();
}

void Grid::init(int rows, int cols)
{
    m_model = new GridModel(this);
    m_model->grid = this;
    m_model->resize(rows, cols);
    setModel(m_model);
    m_delegate = new GridDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit Click(i.column() + 1, i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { emit DblClick(i.column() + 1, i.row() + 1); });
    connect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
}

int Grid::MaxRows() const { return m_model->rows; }
void Grid::setMaxRows(int rows)
{
    if (rows != m_model->rows)
        m_model->resize(rows, m_model->cols);
}
int Grid::MaxCols() const { return m_model->cols; }
void Grid::setMaxCols(int cols)
{
    if (cols != m_model->cols)
        m_model->resize(m_model->rows, cols);
}

QString Grid::Text() const { return m_model->text(m_col, m_row); }
void Grid::setText(const QString &text) { m_model->writeText(m_col, m_row, text); }
QString Grid::Value() const { return m_model->value(m_col, m_row); }
void Grid::setValue(const QVariant &value) { SetValue(m_col, m_row, value); }
QColor Grid::BackColor() const { return m_model->back(m_col, m_row); }
void Grid::setBackColor(const QColor &color) { m_model->setBack(m_col, m_row, color); }

QString Grid::GetText(int col, int row) const { return m_model->text(col, row); }
QString Grid::GetValue(int col, int row) const { return m_model->value(col, row); }
void Grid::SetText(int col, int row, const QString &text) { m_model->writeText(col, row, text); }
void Grid::SetInteger(int col, int row, qint32 value) { m_model->store(col, row, double(value)); }
void Grid::SetFloat(int col, int row, double value) { m_model->store(col, row, value); }

void Grid::SetValue(int col, int row, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        m_model->store(col, row, QVariant());
    else if (isNumberValue(value))
        m_model->store(col, row, value.toDouble());
    else
        m_model->writeText(col, row, value.toString());
}

void Grid::ClearAll()
{
    m_model->cells.clear();
    m_model->backs.clear();
    if (m_model->rows > 0 && m_model->cols > 0)
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(m_model->rows - 1, m_model->cols - 1));
}

void Grid::setColumnFormat(int col, const ColumnFormat &format)
{
    m_model->formats[col] = format;
    if (m_model->rows > 0 && col >= 1 && col <= m_model->cols)
        emit m_model->dataChanged(m_model->index(0, col - 1), m_model->index(m_model->rows - 1, col - 1));
}

ColumnFormat Grid::columnFormat(int col) const { return m_model->format(col); }

void Grid::setNumberColumn(int col, int decimals, double min, double max, bool grouping)
{
    ColumnFormat f = columnFormat(col);
    f.type = CellType::Number;
    f.decimals = decimals;
    f.min = min;
    f.max = max;
    f.grouping = grouping;
    setColumnFormat(col, f);
}

void Grid::setCheckBoxColumn(int col)
{
    ColumnFormat f = columnFormat(col);
    f.type = CellType::CheckBox;
    setColumnFormat(col, f);
}

void Grid::setDateColumn(int col)
{
    ColumnFormat f = columnFormat(col);
    f.type = CellType::Date;
    setColumnFormat(col, f);
}

void Grid::setChoiceColumn(int col, const QString &tabEndedList)
{
    ColumnFormat f = columnFormat(col);
    f.type = CellType::Choice;
    f.choices = tabEndedList.split(QLatin1Char('\t'));
    if (!f.choices.isEmpty() && f.choices.constLast().isEmpty())
        f.choices.removeLast();
    setColumnFormat(col, f);
}

void Grid::setColLocked(int col, bool locked)
{
    ColumnFormat f = columnFormat(col);
    f.locked = locked;
    setColumnFormat(col, f);
}

void Grid::setColHidden(int col, bool hidden) { setColumnHidden(col - 1, hidden); }
void Grid::setColWidth(int col, int pixels) { setColumnWidth(col - 1, pixels); }

int Grid::ActiveRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
int Grid::ActiveCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

void Grid::SetActiveCell(int col, int row)
{
    if (!m_model->inside(col, row))
        return;
    const QModelIndex i = m_model->index(row - 1, col - 1);
    setCurrentIndex(i);
    scrollTo(i);
}

void Grid::ShowCell(int col, int row)
{
    if (m_model->inside(col, row))
        scrollTo(m_model->index(row - 1, col - 1), QAbstractItemView::PositionAtTop);
}

void Grid::InsertRows(int row, int count)
{
    if (count > 0 && row >= 1)
        m_model->shiftRows(row, count, true);
}

void Grid::DeleteRows(int row, int count)
{
    if (count > 0 && row >= 1)
        m_model->shiftRows(row, count, false);
}

void Grid::makeCellBox()
{
    setMaxRows(1);
    setMaxCols(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A one-cell box shows its focus by its tint, not by a selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setCurrentIndex(m_model->index(0, 0));
    m_cellBox = true;
    fitCell();
}

// A hidden heading does not stretch its sections: the one cell of a box is
// sized to the view by hand.
void Grid::fitCell()
{
    setColumnWidth(0, viewport()->width());
    setRowHeight(0, viewport()->height());
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_cellBox)
        fitCell();
}

bool Grid::keyFromEditor() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && f != this && isAncestorOf(f);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // A key the editor left unhandled comes on to the view; it was reported
    // already, even when its handler has closed the editor meanwhile.
    if (!keyFromEditor() && event != m_editorKey)
        emit KeyDown(keyCode(event), shiftState(event->modifiers()));
    m_editorKey = nullptr;
    m_viewKey = event;
    QTableView::keyPressEvent(event);
    m_viewKey = nullptr;
}

void Grid::keyReleaseEvent(QKeyEvent *event)
{
    if (!keyFromEditor() && event != m_editorKey)
        emit KeyUp(keyCode(event), shiftState(event->modifiers()));
    m_editorKey = nullptr;
    QTableView::keyReleaseEvent(event);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current != previous)
        emit LeaveCell(previous.isValid() ? previous.column() + 1 : 0, previous.isValid() ? previous.row() + 1 : 0,
                       current.column() + 1, current.row() + 1);
}

void Grid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (HeldEditor *h = heldEditor(editor)) {
        h->closeAsked = true;
        h->hint = hint;
        return;
    }
    closeNow(editor, hint);
}

// Tab and Backtab in the editor of a one-cell box move on to the next field:
// the box has no other cell to go to. So does Enter, where the screen's own
// handling of the key has left the focus in the box.
void Grid::closeNow(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache;
    if (!m_cellBox || (!next && hint != QAbstractItemDelegate::EditPreviousItem)) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    const bool hadFocus = editor && editor->hasFocus();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hadFocus && hasFocus())
        focusNextPrevChild(next);
}

void Grid::holdEditor(QWidget *editor) { m_heldEditors.append(HeldEditor{editor}); }

// The outermost event of the editor keeps what waits.
Grid::HeldEditor *Grid::heldEditor(const QWidget *editor)
{
    for (HeldEditor &h : m_heldEditors)
        if (h.editor == editor)
            return &h;
    return nullptr;
}

bool Grid::closeHeld(const QWidget *editor)
{
    const HeldEditor *h = heldEditor(editor);
    return h && (h->closeAsked || h->released);
}

bool Grid::letEditorGo(QWidget *editor, const QPointer<QWidget> &alive)
{
    // Events end in the reverse order of their start.
    const HeldEditor h = m_heldEditors.takeLast();
    Q_ASSERT(h.editor == editor);
    if (heldEditor(editor))
        return false; // an outer event of the editor is still being handled
    if (!alive)
        return true;
    if (h.released) {
        editor->deleteLater();
        return true;
    }
    if (h.closeAsked) {
        closeNow(editor, h.hint);
        return true;
    }
    return false;
}

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger == AnyKeyPressed && state() != EditingState) {
        // A click on the selected cell waits for a possible double click
        // before it opens the editor, and the view drops a key typed in that
        // time: the key stops the wait and opens the editor itself.
        const EditTriggers triggers = editTriggers();
        setEditTriggers(NoEditTriggers);
        QTableView::edit(index, CurrentChanged, nullptr);
        setEditTriggers(triggers);
    }
    return QTableView::edit(index, trigger, event);
}

void Grid::onFocusChanged(QWidget *, QWidget *now)
{
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == m_hasFocus)
        return;
    m_hasFocus = inside;
    if (inside)
        emit GotFocus();
    else
        emit LostFocus();
}

} // namespace platform::grid
