/*
 * Tests for Grid, a table widget whose cell calls take a one-based column first and row second, as
 * in GetText(col, row). setRow and setCol pick a separate addressed cell used by Text, setText and
 * BackColor, and row 0 addresses the column headings. Most checks run on a hidden grid through its
 * methods and model. Program writes such as SetText raise no Change, while setData on the model
 * acts as a user's edit and is checked against the column limits. The later tests show the grid
 * under TestEnv and drive it with real clicks, keys and focus changes. These cover signals, the
 * one-cell box made by makeCellBox, typed entry into number and date cells, and refused entries.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/grid/grid.h"
#include "platform/grid/keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace platform::grid;

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // The grid is 2 by 2, so row 2, column 1 is inside and its text reads back both through
    // GetText and through the addressed cell.
    void addressedCellAndBounds()
    {
        Grid g(2, 2);
        g.setRow(2);
        g.setCol(1);
        g.setText(QStringLiteral("Ali"));
        QCOMPARE(g.GetText(1, 2), QStringLiteral("Ali"));
        QCOMPARE(g.Text(), QStringLiteral("Ali"));
        QCOMPARE(g.Value(), QStringLiteral("Ali"));
        // Column 3 is outside the 2-column grid. The write is not kept for later either: after the
        // grid grows to 3 columns the cell is still empty.
        g.SetText(3, 1, QStringLiteral("dışarı")); // dropped
        QCOMPARE(g.GetText(3, 1), QString());
        g.setMaxCols(3);
        QCOMPARE(g.GetText(3, 1), QString());
        // Row 0 addresses the headings, so column 2 here sets horizontal header section 1.
        g.setRow(0);
        g.setCol(2);
        g.setText(QStringLiteral("Kodu"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kodu"));
        g.setMaxRows(1); // shrinking drops the rows beyond
        g.setMaxRows(2);
        QCOMPARE(g.GetText(1, 2), QString());
    }

    // written is what is stored, and grouping asks for thousands separators. text is the shown
    // form with a decimal comma and two decimals; value has a decimal point and no rounding.
    void numberCells_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("decimal comma") << "12,5" << false << "12,50" << "12.5";
        QTest::newRow("grouped input") << "1.234,567" << true << "1.234,57" << "1234.567";
        // The point is taken as a group separator, so "12.5" is 125 and shows "125,00".
        QTest::newRow("point is grouping") << "12.5" << false << "125,00" << "125";
        // The shown text rounds -0.125 away from zero to -0,13, while GetValue keeps the exact
        // -0.125.
        QTest::newRow("half away from zero") << "-0,125" << false << "-0,13" << "-0.125";
        // Text that does not parse empties the cell rather than keeping the earlier "9".
        QTest::newRow("not a number empties") << "12a" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("millions") << "12345678,9" << true << "12.345.678,90" << "12345678.9";
    }
    void numberCells()
    {
        QFETCH(QString, written);
        QFETCH(bool, grouping);
        QFETCH(QString, text);
        QFETCH(QString, value);
        Grid g(1, 1);
        // This sets column 1 to two decimals with limits of plus or minus 99999999.99, and
        // grouping taken from the row.
        g.setNumberColumn(1, 2, -99999999.99, 99999999.99, grouping);
        // Writing "9" first means the empty cases show that a bad or empty write clears the old
        // value.
        g.SetText(1, 1, QStringLiteral("9"));
        g.SetText(1, 1, written);
        QCOMPARE(g.GetText(1, 1), text);
        QCOMPARE(g.GetValue(1, 1), value);
    }

    void typedWrites()
    {
        Grid g(1, 3);
        // The 0 to 100 limits of column 2 are shown not to stop SetFloat of 1647.
        g.setNumberColumn(2, 2, 0, 100);
        g.SetInteger(1, 1, 42);
        g.SetFloat(2, 1, 1647);
        // Column 3 has no number format, yet 0.5 still shows with a decimal comma, unpadded.
        g.SetFloat(3, 1, 0.5);
        QCOMPARE(g.GetText(1, 1), QStringLiteral("42"));
        QCOMPARE(g.GetText(2, 1), QStringLiteral("1647,00")); // limits bind typing only
        QCOMPARE(g.GetText(3, 1), QStringLiteral("0,5"));
        // A text value given to SetValue is parsed like typed input, and an invalid QVariant
        // empties the cell.
        g.SetValue(2, 1, QVariant(QStringLiteral("3,5")));
        QCOMPARE(g.GetValue(2, 1), QStringLiteral("3.5"));
        g.SetValue(2, 1, QVariant());
        QCOMPARE(g.GetText(2, 1), QString());
    }

    // A check box cell reads "0" until written, and only "1" reads back as ticked; "x" reads "0".
    // The model reports the tick as Qt::Checked.
    void checkBoxCells()
    {
        Grid g(2, 1);
        g.setCheckBoxColumn(1);
        QCOMPARE(g.GetText(1, 1), QStringLiteral("0"));
        g.SetText(1, 1, QStringLiteral("1"));
        g.SetText(1, 2, QStringLiteral("x"));
        QCOMPARE(g.GetText(1, 1), QStringLiteral("1"));
        QCOMPARE(g.GetText(1, 2), QStringLiteral("0"));
        QCOMPARE(g.model()->data(g.model()->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));

        QSignalSpy changes(&g, &Grid::Change);
        // setData on the model stands for a user's tick. It raises exactly one Change, whose
        // second argument is the row, 2.
        QVERIFY(g.model()->setData(g.model()->index(1, 0), Qt::Checked, Qt::CheckStateRole)); // a user's tick
        QCOMPARE(g.GetText(1, 2), QStringLiteral("1"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(1).toInt(), 2);
        g.SetText(1, 2, QStringLiteral("0")); // the program's write is no change event
        QCOMPARE(changes.size(), 1);
    }

    // Edits through the model are held to the 0 to 100 limits. Refused values return false and
    // leave "7,50", and a locked column loses Qt::ItemIsEditable.
    void userEditsOfNumberCellsKeepTheLimits()
    {
        Grid g(1, 1);
        g.setNumberColumn(1, 2, 0, 100);
        g.SetText(1, 1, QStringLiteral("7,5"));
        QVERIFY(!g.model()->setData(g.model()->index(0, 0), QStringLiteral("100,01"), Qt::EditRole));
        QVERIFY(!g.model()->setData(g.model()->index(0, 0), QStringLiteral("-1"), Qt::EditRole));
        QCOMPARE(g.GetText(1, 1), QStringLiteral("7,50"));
        QVERIFY(g.model()->setData(g.model()->index(0, 0), QStringLiteral("14,00"), Qt::EditRole));
        QCOMPARE(g.GetText(1, 1), QStringLiteral("14,00"));
        g.setColLocked(1, true);
        QVERIFY(!(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    // InsertRows and DeleteRows keep MaxRows fixed: rows pushed past the end are lost, and deleted
    // rows are made up with empty ones at the bottom. The red colour set on row 2 travels with
    // that row.
    void insertAndDeleteRowsKeepMaxRows()
    {
        Grid g(3, 1);
        for (int r = 1; r <= 3; ++r)
            g.SetText(1, r, QString::number(r));
        g.setRow(2);
        g.setCol(1);
        g.setBackColor(Qt::red);
        // One row more, then an empty row before row 1.
        g.setMaxRows(4);
        g.InsertRows(1, 1);
        QCOMPARE(g.MaxRows(), 4);
        QStringList texts;
        for (int r = 1; r <= 4; ++r)
            texts << g.GetText(1, r);
        QCOMPARE(texts, QStringList({"", "1", "2", "3"}));
        g.setRow(3);
        QCOMPARE(g.BackColor(), QColor(Qt::red)); // the colour moved with its row

        // Rows "1", "2" and "3" at rows 2 to 4 move down two, to rows 4 to 6. Only "1", now at row
        // 4, is still inside.
        g.InsertRows(2, 2); // "2" and "3" are pushed out
        QCOMPARE(g.GetText(1, 4), QStringLiteral("1"));
        // Deleting rows 1 to 3 lifts "1" from row 4 to row 1 and adds empty rows below, so MaxRows
        // stays 4.
        g.DeleteRows(1, 3);
        QCOMPARE(g.MaxRows(), 4);
        QCOMPARE(g.GetText(1, 1), QStringLiteral("1"));
        QCOMPARE(g.GetText(1, 2), QString());
    }

    // Every cell keeps its row and column when the grid grows or shrinks in
    // either direction and when rows move; what falls outside is gone.
    void cellsStayInPlaceWhenTheGridChanges()
    {
        Grid g(3, 3);
        // fill writes "row.col" into every cell of the current size.
        const auto fill = [&g] {
            for (int r = 1; r <= g.MaxRows(); ++r)
                for (int c = 1; c <= g.MaxCols(); ++c)
                    g.SetText(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
        };
        // rows joins each row's cells with spaces, so every empty cell shows as nothing between
        // spaces.
        const auto rows = [&g] {
            QStringList out;
            for (int r = 1; r <= g.MaxRows(); ++r) {
                QStringList row;
                for (int c = 1; c <= g.MaxCols(); ++c)
                    row << g.GetText(c, r);
                out << row.join(u' ');
            }
            return out;
        };
        fill();
        g.setMaxCols(2);
        g.setMaxCols(4);
        // Shrinking to 2 columns drops column 3, so growing to 4 gives two empty columns and rows
        // ending in two spaces.
        QCOMPARE(rows(), QStringList({"1.1 1.2  ", "2.1 2.2  ", "3.1 3.2  "}));
        g.setMaxRows(2);
        g.setMaxCols(3);
        g.setMaxRows(4);
        // Rows 3 and 4 were dropped by the shrink to 2 rows and come back empty. Column 3, dropped
        // earlier, is empty too.
        QCOMPARE(rows(), QStringList({"1.1 1.2 ", "2.1 2.2 ", "  ", "  "}));

        fill();
        g.setRow(2);
        g.setCol(3);
        g.setBackColor(Qt::red);
        // The new empty row goes before row 2, so the red colour set at row 2, column 3 moves to
        // row 3 with its cells.
        g.InsertRows(2, 1);
        QCOMPARE(rows(), QStringList({"1.1 1.2 1.3", "  ", "2.1 2.2 2.3", "3.1 3.2 3.3"}));
        g.setRow(3);
        QCOMPARE(g.BackColor(), QColor(Qt::red));
        // This removes the inserted empty row and row "1.x", so the "2.1" row and its colour rise
        // to row 1.
        g.DeleteRows(1, 2);
        QCOMPARE(rows(), QStringList({"2.1 2.2 2.3", "3.1 3.2 3.3", "  ", "  "}));
        g.setRow(1);
        QCOMPARE(g.BackColor(), QColor(Qt::red));

        // A colour follows its cell when the columns change too.
        g.setMaxCols(5);
        g.setRow(1);
        g.setCol(3);
        QCOMPARE(g.BackColor(), QColor(Qt::red));
        g.setCol(4);
        QCOMPARE(g.BackColor(), QColor());

        // ClearAll empties all 4 x 5 cells, so each row shows four spaces, and it also drops the
        // red colour.
        g.ClearAll();
        QCOMPARE(rows(), QStringList({"    ", "    ", "    ", "    "}));
        g.setCol(3);
        QCOMPARE(g.BackColor(), QColor());
        // Colours after a clear start afresh.
        g.setRow(4);
        g.setCol(5);
        g.setBackColor(Qt::blue);
        // The blue colour set after the clear at row 4 moves to row 5 on the insert. Row 4 then
        // has no colour, so nothing from before the clear is left behind.
        g.setMaxRows(5);
        g.InsertRows(1, 1);
        g.setRow(5);
        QCOMPARE(g.BackColor(), QColor(Qt::blue));
        g.setRow(4);
        QCOMPARE(g.BackColor(), QColor());
    }

    // SetActiveCell takes column then row. LeaveCell fires on every move, the first included, with
    // old column, old row, new column, new row: from (1, 2) to (2, 3) gives 1, 2, 2, 3.
    void activeCellAndSignals()
    {
        Grid g(3, 2);
        QSignalSpy leave(&g, &Grid::LeaveCell);
        g.SetActiveCell(1, 2);
        QCOMPARE(g.ActiveRow(), 2);
        QCOMPARE(g.ActiveCol(), 1);
        g.SetActiveCell(2, 3);
        QCOMPARE(leave.size(), 2);
        QCOMPARE(leave.last(), QVariantList({1, 2, 2, 3}));
        // A cell outside the 3 x 2 grid is ignored, so the active row stays 3.
        g.SetActiveCell(5, 5); // outside: nothing moves
        QCOMPARE(g.ActiveRow(), 3);
        QCOMPARE(g.Row(), 1); // the addressed cell is separate
    }

    // A click on model index (1, 1) reports one-based column 2, row 2. KeyDown carries the key
    // code and the shift state, 0 without Shift and 1 with it.
    void clicksAndKeys()
    {
        testing::TestEnv env;
        Grid g(2, 2);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicks(&g, &Grid::Click);
        QSignalSpy keys(&g, &Grid::KeyDown);
        const QRect cell = g.visualRect(g.model()->index(1, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first(), QVariantList({2, 2}));
        QTest::keyClick(&g, Qt::Key_Delete);
        QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(keys.first(), QVariantList({int(vbKeyDelete), 0}));
        QCOMPARE(keys.last(), QVariantList({int(vbKeyUp), 1}));
    }

    // The one cell of a box fills it, headings hidden, at any size.
    void cellBoxCellFillsTheBox()
    {
        testing::TestEnv env;
        QWidget w;
        auto *box = new Grid(&w);
        box->makeCellBox();
        box->setFixedSize(82, 22);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The single cell's width and height match the viewport. After the resize QTRY waits,
        // since the cell is fitted after the new size is laid out.
        QCOMPARE(box->columnWidth(0), box->viewport()->width());
        QCOMPARE(box->rowHeight(0), box->viewport()->height());
        box->setFixedSize(120, 30);
        QTRY_COMPARE(box->columnWidth(0), box->viewport()->width());
        QCOMPARE(box->rowHeight(0), box->viewport()->height());
        // The viewport is the widget width less the frame on both sides.
        QCOMPARE(box->viewport()->width(), 120 - 2 * box->frameWidth());
    }

    // Focus, keys and commit in a number cell box. Five typed keys plus Return give six KeyDown
    // signals even though the editor takes the keys inside the grid. The refused letter still
    // counts as a key, and the commit raises one Change.
    void cellBoxEditorReportsKeysOnceAndCommits()
    {
        testing::TestEnv env;
        QWidget w;
        auto *box = new Grid(&w);
        box->makeCellBox();
        box->setNumberColumn(1, 2, 0, 99999999.99);
        auto *next = new QLineEdit(&w);
        next->move(0, 60);
        QSignalSpy got(box, &Grid::GotFocus);
        QSignalSpy lost(box, &Grid::LostFocus);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(got.size(), 1); // the first field of the window
        QSignalSpy keys(box, &Grid::KeyDown);
        QSignalSpy changes(box, &Grid::Change);
        // Keys go to whatever has focus, so the grid opens its editor on the first key and the
        // rest reach that editor.
        for (const char c : QByteArray("12,5a")) // a letter is refused by the number editor
            QTest::keyClick(QApplication::focusWidget(), c);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor != box && box->isAncestorOf(editor));
        QCOMPARE(got.size(), 1); // the editor is inside the grid
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(box->GetText(1, 1), QStringLiteral("12,50"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(keys.size(), 6);
        QCOMPARE(keys.last().at(0).toInt(), int(vbKeyReturn));

        // Enter has moved on to the next field, as from any box.
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(lost.size(), 1);

        // Typing 7 opens the editor again. Moving focus to the line edit commits "7,00" and raises
        // a second LostFocus, and no key reaches the line edit.
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7); // editing again
        next->setFocus();
        QCOMPARE(lost.size(), 2);
        QCOMPARE(box->GetText(1, 1), QStringLiteral("7,00")); // committed on leaving
        QCOMPARE(next->text(), QString());
    }

    // A grid destroyed while it (or its cell editor) has the focus hears
    // nothing of the focus leaving: its own destructor has already run.
    void destroyedWithTheFocus_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("grid") << false;
        QTest::newRow("cell editor") << true;
    }
    // editing chooses whether the focus sits on the grid itself or on the QLineEdit opened by
    // typing 5. Either way, deleting the grid must leave the spy empty.
    void destroyedWithTheFocus()
    {
        QFETCH(bool, editing);
        testing::TestEnv env;
        QWidget w;
        auto *grid = new Grid(2, 2, &w);
        grid->resize(300, 100);
        auto *next = new QLineEdit(&w);
        next->move(0, 120);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        grid->setFocus();
        grid->SetActiveCell(1, 1);
        if (editing)
            QTest::keyClick(grid, Qt::Key_5);
        // The cell editor is found as a QLineEdit child of the grid.
        QWidget *holder = editing ? static_cast<QWidget *>(grid->findChild<QLineEdit *>()) : grid;
        QVERIFY(holder);
        QTRY_COMPARE(QApplication::focusWidget(), holder);
        QSignalSpy lost(grid, &Grid::LostFocus);
        delete grid;
        QCOMPARE(lost.size(), 0);
    }

    // Text typed into the selected cell goes whole into its editor, also
    // right after a click on that cell, while the view still waits to see
    // whether the click becomes a double click. Eight digits typed into a
    // date cell are day, month and year.
    void typingIntoTheSelectedCell_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << true << false << "01.07.2025" << "01.07.2025";
        QTest::newRow("date after a click") << true << true << "01.07.2025" << "01.07.2025";
        QTest::newRow("date of eight digits") << true << false << "01072025" << "01.07.2025";
        QTest::newRow("date of seven digits as typed") << true << false << "1072025" << "1072025";
        QTest::newRow("number after a click") << false << true << "0150" << "150,00";
    }
    // A date column turns eight digits into day.month.year and keeps seven digits as typed. A
    // number column reads "0150" as 150,00. Return commits once and leaves the active row at 1.
    void typingIntoTheSelectedCell()
    {
        QFETCH(bool, date);
        QFETCH(bool, clicked);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        testing::TestEnv env;
        Grid g(2, 1);
        if (date) {
            g.setDateColumn(1);
            g.SetText(1, 2, QStringLiteral("02.01.2024")); // what a lost key would search for
        } else {
            g.setNumberColumn(1, 2, 0, 1000);
        }
        g.resize(300, 120);
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        g.SetActiveCell(1, 1);
        // The click lands on the already selected cell, so the view may still be waiting for a
        // double click when the keys arrive.
        if (clicked)
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(0, 0)).center());
        QSignalSpy changes(&g, &Grid::Change);
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(g.GetText(1, 1), text);
        QCOMPARE(g.ActiveRow(), 1);
        QCOMPARE(changes.size(), 1);
    }

    // What the user types and the cell cannot hold is not stored: the cell
    // keeps its value, and Refused tells.
    void refusedEntry_data()
    {
        QTest::addColumn<bool>("number"); // else a text column with its own check
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("text");
        QTest::newRow("number in range") << true << "999" << false << "999,00";
        QTest::newRow("number beyond the limit") << true << "1000,01" << true << "5,00";
        QTest::newRow("no number") << true << "1,2,3" << true << "5,00";
        QTest::newRow("number emptied") << true << "" << false << "";
        QTest::newRow("text the check takes") << false << "ab" << false << "ab";
        QTest::newRow("text the check refuses") << false << "abc" << true << "x";
    }
    // F2 opens the editor, select all plus Delete clears it, and the typed text is committed with
    // Return. A refusal raises Refused with column 1, row 1 and the typed text, and the cell keeps
    // "5,00" or "x". An emptied number is accepted and empties the cell.
    void refusedEntry()
    {
        QFETCH(bool, number);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, text);
        testing::TestEnv env;
        Grid g(1, 1);
        if (number) {
            g.setNumberColumn(1, 2, 0, 1000);
            g.SetText(1, 1, QStringLiteral("5"));
        } else {
            ColumnFormat f;
            // The column's own check takes texts shorter than three characters, so "ab" passes and
            // "abc" is refused.
            f.accepts = [](const QString &t) { return t.size() < 3; };
            g.setColumnFormat(1, f);
            g.SetText(1, 1, QStringLiteral("x"));
        }
        g.resize(300, 120);
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        g.SetActiveCell(1, 1);
        QSignalSpy refusals(&g, &Grid::Refused);
        QTest::keyClick(&g, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        // The editor may be deleted when the entry ends, so a QPointer is used; the wait then
        // accepts either a deleted or a hidden editor.
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
        QCOMPARE(refusals.size(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(refusals.first(), (QVariantList{1, 1, typed}));
        QCOMPARE(g.GetText(1, 1), text);
    }
};

// Registers the test class with the suite's registry.
PERSONEL_TEST(TestGrid);
#include "tst_grid.moc"
