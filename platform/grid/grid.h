#pragma once
// The grid of every screen: a list, a number or date box of one cell, or a
// hidden work table. Cells are addressed one at a time through Row and Col
// (1-based; row 0 holds the column headings, column 0 the row headings), read
// through Text and Value and written through Text or the typed writes.
//
// Each column has a cell type:
//  - text: Text and Value are the text as written;
//  - number: a fixed count of decimals, "," before the decimals and, when
//    asked, "." between thousands ("1.234,50"); text written into it is read
//    in that form ("12,5", "1.234,5"), a text that is no number empties the
//    cell. Value is the unformatted number with "." as the decimal point
//    ("1234.5"), the empty text for an empty cell;
//  - check box: Text and Value are "1" when ticked, "0" otherwise; writing
//    "1" (or a number other than 0) ticks it;
//  - choice: a text cell whose editor is a drop-down of the column's list;
//    the program may still write any text into it;
//  - date: a text cell whose editor takes digits and "." "/" "-" only, at most
//    10 characters; eight digits typed are day, month and year (01012016
//    becomes "01.01.2016"); any other text stays as typed unless the
//    column's check refuses it.
//
// What the user types into a cell and the cell cannot hold (a number that is
// no number or lies outside the column's limits, a text the column's check
// refuses) is not stored: the cell keeps its value and Refused tells; its
// handler may show a message box, as a handler of Change may.
//
// A handler of a signal may show a message box while a cell is being edited.
// The box takes the focus, and the view closes the editor on losing it; the
// editor is then released only once the event it was handling is over, and a
// key whose editor was closed meanwhile is spent (it does not go on to the
// editor nor commit it again).
//
// Tab and Enter leave a one-cell box for the next field as from any box;
// Enter only where the screen's own handling of it keeps the focus there.
//
// MaxRows and MaxCols bound the cells: writes outside them are dropped,
// reads outside them give the empty text. InsertRows and DeleteRows move the
// rows below without changing MaxRows: rows pushed past MaxRows are lost,
// rows freed at the end are empty.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

namespace platform::grid {

class GridDelegate;
class GridModel;

enum class CellType { Text, Number, CheckBox, Date, Choice };

struct ColumnFormat {
    CellType type = CellType::Text;
    int decimals = 2;          // number cells
    double min = -99999999.99; // number cells: limits of what the user types
    double max = 99999999.99;
    bool grouping = false;     // number cells: "." between thousands
    bool locked = false;       // the user cannot change the cells
    QStringList choices;       // choice cells: the drop-down's items
    // Text and date cells: whether a text the user typed may be stored.
    std::function<bool(const QString &)> accepts;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    Grid(int maxRows, int maxCols, QWidget *parent = nullptr);
    ~Grid() override;

    int MaxRows() const;
    void setMaxRows(int rows);
    int MaxCols() const;
    void setMaxCols(int cols);

    // The addressed cell.
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    QString Text() const;
    void setText(const QString &text);
    QString Value() const;
    void setValue(const QVariant &value);
    QColor BackColor() const;
    void setBackColor(const QColor &color);

    // Reads and writes by column and row; the addressed cell does not move.
    QString GetText(int col, int row) const;
    QString GetValue(int col, int row) const;
    void SetText(int col, int row, const QString &text);
    void SetInteger(int col, int row, qint32 value);
    void SetFloat(int col, int row, double value);
    // Hands the value over as it is: a number stays a number, anything else
    // is written as its text.
    void SetValue(int col, int row, const QVariant &value);
    // Empties every cell (values and colours); sizes and formats stay.
    void ClearAll();

    // Column formats (col from 1).
    void setColumnFormat(int col, const ColumnFormat &format);
    ColumnFormat columnFormat(int col) const;
    void setNumberColumn(int col, int decimals, double min, double max, bool grouping = false);
    void setCheckBoxColumn(int col);
    void setDateColumn(int col);
    // Makes every cell of the column a drop-down of the items of a list in
    // which each item is followed by a tab ("A\tB\t").
    void setChoiceColumn(int col, const QString &tabEndedList);
    QStringList choiceItems(int col) const { return columnFormat(col).choices; }
    void setColLocked(int col, bool locked);
    void setColHidden(int col, bool hidden);
    void setColWidth(int col, int pixels);

    // The cell the user works in.
    int ActiveRow() const;
    int ActiveCol() const;
    void SetActiveCell(int col, int row);
    // Scrolls the cell into view.
    void ShowCell(int col, int row);

    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);

    // One cell filling the whole widget, without headings or lines: the
    // number and date boxes of the screens.
    void makeCellBox();
    bool isCellBox() const { return m_cellBox; }

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    // Every key that reaches the grid or its cell editor.
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    // The user changed a cell (typing, a tick); writes of the program do not.
    void Change(int col, int row);
    // The user's text for a cell was refused; the cell kept its value.
    void Refused(int col, int row, const QString &text);
    // The active cell moved.
    void LeaveCell(int col, int row, int newCol, int newRow);
    // The focus came into the grid (or its editor) or left it.
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridDelegate;
    // An editor whose event is being handled. A close asked for meanwhile
    // waits for the end of the event; so does the release of an editor the
    // view has let go.
    struct HeldEditor {
        QWidget *editor = nullptr;
        bool closeAsked = false;
        QAbstractItemDelegate::EndEditHint hint = QAbstractItemDelegate::NoHint;
        bool released = false;
    };
    void holdEditor(QWidget *editor);
    HeldEditor *heldEditor(const QWidget *editor);
    bool closeHeld(const QWidget *editor);
    // The end of an event of a held editor: at the end of the outermost one,
    // the close or release it waited for happens. True when it did.
    bool letEditorGo(QWidget *editor, const QPointer<QWidget> &alive);
    void closeNow(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void init(int rows, int cols);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool keyFromEditor() const;
    void fitCell();

    GridModel *m_model = nullptr;
    GridDelegate *m_delegate = nullptr;
    int m_row = 1;
    int m_col = 1;
    bool m_hasFocus = false;
    bool m_cellBox = false; // one cell filling the box
    const QKeyEvent *m_viewKey = nullptr; // a key the view hands on to a new editor
    const QEvent *m_editorKey = nullptr;  // the last key reported from the editor
    QList<HeldEditor> m_heldEditors;      // outermost event first
};

} // namespace platform::grid
