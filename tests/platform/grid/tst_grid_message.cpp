/*
 * Tests that the grid keeps working when a handler of one of its signals shows a real modal
 * message box in the middle of an edit, or moves the focus away. Each data row connects KeyDown,
 * Change, LostFocus or LeaveCell to a one-shot handler, types 30 into cell (1, 1) and ends the
 * entry with a key, a click or a focus move. A closer answers the box with the row's key. The test
 * then checks that exactly one box appeared, that the value was committed and that a new keystroke
 * opens a fresh editor. The second test checks the key that follows an Enter whose handler moved
 * the focus on.
 */
#include "real_message_box.h"
#include "testenv.h"
#include "testregistry.h"

#include "platform/grid/grid.h"
#include "platform/grid/keys.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace platform::grid;

// A handler of the grid shows a real message box while a cell is being
// edited; the box takes the focus from the cell editor and is closed with a
// key. The grid, its value and its editor survive, and the grid takes the
// next entry.
class TestGridMessage : public QObject {
    Q_OBJECT
private slots:
    void messageWhileEditing_data()
    {
        QTest::addColumn<QString>("signal");  // the grid signal whose handler shows the box
        QTest::addColumn<QString>("trigger"); // what ends the entry
        QTest::addColumn<bool>("cellBox");
        QTest::addColumn<int>("closeKey");
        const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
        QTest::newRow("Enter, message on the key") << "KeyDown" << "Enter" << false << enter;
        QTest::newRow("Enter, message on the key, closed with Escape") << "KeyDown" << "Enter" << false << escape;
        QTest::newRow("one-cell box, Enter, message on the key") << "KeyDown" << "Enter" << true << enter;
        QTest::newRow("Tab, message on the key") << "KeyDown" << "Tab" << false << enter;
        QTest::newRow("Enter, message on the change") << "Change" << "Enter" << false << enter;
        QTest::newRow("one-cell box, Enter, message on the change") << "Change" << "Enter" << true << enter;
        QTest::newRow("Tab, message on the change") << "Change" << "Tab" << false << enter;
        QTest::newRow("click on another field, message on the change") << "Change" << "field" << false << enter;
        QTest::newRow("click on another cell, message on the change") << "Change" << "cell" << false << enter;
        QTest::newRow("click on another field, message on leaving") << "LostFocus" << "field" << false << enter;
        QTest::newRow("one-cell box, focus moved on, message on leaving")
            << "LostFocus" << "focus" << true << enter;
        QTest::newRow("Tab, message on the cell move") << "LeaveCell" << "Tab" << false << enter;
        QTest::newRow("click on another cell, message on the cell move") << "LeaveCell" << "cell" << false << escape;
    }
    void messageWhileEditing()
    {
        QFETCH(QString, signal);
        QFETCH(QString, trigger);
        QFETCH(bool, cellBox);
        QFETCH(int, closeKey);
        // Qt warns of an editor that does not belong to the view when a stale editor is closed;
        // any such warning fails the row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong")));
        testing::TestEnv env;
        testing::RealMessageBoxes realBoxes;
        // The closer answers each box with closeKey and keeps its text in texts; stuck is checked
        // below.
        testing::MessageBoxCloser closer{Qt::Key(closeKey)};

        QWidget w;
        auto *grid = new Grid(&w);
        // cellBox rows use the grid turned into a single cell by makeCellBox, the others a 2 x 2
        // grid.
        if (cellBox) {
            grid->makeCellBox();
            grid->setFixedSize(82, 22);
        } else {
            grid->setMaxRows(2);
            grid->setMaxCols(2);
            grid->resize(300, 100);
        }
        // Makes column 1 a number column; the checks below show 30 coming back as "30,00", with
        // two decimals and a comma.
        grid->setNumberColumn(1, 2, 0, 99999999.99);
        auto *next = new QLineEdit(&w);
        next->move(0, 120);
        w.resize(320, 160);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // armed keeps the handler silent while the digits are typed, since KeyDown fires for them
        // as well. The handler clears it before showing the box, so a signal raised while the box
        // is open cannot show a second one.
        bool armed = false;
        const auto message = [&armed] {
            if (!armed)
                return;
            armed = false;
            platform::ui::MsgBox(QStringLiteral("Girilen değer tutmuyor."), platform::ui::vbCritical);
        };
        if (signal == "KeyDown")
            connect(grid, &Grid::KeyDown, &w, message);
        else if (signal == "Change")
            connect(grid, &Grid::Change, &w, message);
        else if (signal == "LostFocus")
            connect(grid, &Grid::LostFocus, &w, message);
        else
            connect(grid, &Grid::LeaveCell, &w, message);

        grid->setFocus();
        grid->SetActiveCell(1, 1);
        // The first key to the focused grid opens the cell editor, which takes the focus, so the
        // second key goes into that editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
        QWidget *editor = QApplication::focusWidget();
        // The editor must be a child of the grid and not the grid itself, so the trigger below
        // acts on a live editor.
        QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));

        armed = true;
        testing::inEventLoop([&] {
            // Enter and Tab go to the editor. "field" clicks the line edit. "focus" moves the
            // focus with no click. Any other trigger clicks model index (1, 1), which is grid cell
            // (2, 2), a cell other than the one being edited.
            if (trigger == "Enter")
                QTest::keyClick(editor, Qt::Key_Return);
            else if (trigger == "Tab")
                QTest::keyClick(editor, Qt::Key_Tab);
            else if (trigger == "field")
                QTest::mouseClick(next, Qt::LeftButton);
            else if (trigger == "focus")
                next->setFocus(Qt::TabFocusReason);
            else
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->model()->index(1, 1)).center());
        });
        // QTRY_COMPARE spins the event loop until the closer has answered one box.
        QTRY_COMPARE(closer.texts.size(), 1);
        // Whatever the entry left queued (a commit, a deletion) runs now.
        QCoreApplication::processEvents();
        // Deferred deletes are delivered explicitly because processEvents does not run them here,
        // so any editor scheduled for deletion is gone before the grid is used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QCOMPARE(closer.texts, QStringList{QStringLiteral("Girilen değer tutmuyor.")});
        QVERIFY(!closer.stuck);
        // The entry was committed in spite of the box.
        QCOMPARE(grid->GetText(1, 1), QStringLiteral("30,00"));

        // The grid takes the next entry (the window need not be active again).
        grid->SetActiveCell(1, 1);
        // The key goes to the grid itself, which must open a new editor and pass the 7 on to it.
        QTest::keyClick(grid, Qt::Key_7);
        QLineEdit *again = nullptr;
        // Editors hidden in the viewport are skipped; the last visible one is taken as the new
        // editor.
        for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (e->isVisibleTo(grid))
                again = e;
        QVERIFY(again);
        QCOMPARE(again->text(), QStringLiteral("7"));
        QTest::keyClick(again, Qt::Key_Return);
        QTRY_COMPARE(grid->GetText(1, 1), QStringLiteral("7,00"));
        // armed stayed false, so the signals of the second entry showed no further box.
        QCOMPARE(closer.texts.size(), 1);
    }

    // A handler of Enter moves the focus on, which closes the editor: the
    // key ends there, and the next key the grid gets is reported, even
    // before any event has run.
    void keyAfterEnterMovedTheFocusOn()
    {
        testing::TestEnv env;
        QWidget w;
        auto *box = new Grid(&w);
        box->makeCellBox();
        box->setFixedSize(82, 22);
        box->setNumberColumn(1, 2, 0, 99999999.99);
        auto *next = new QLineEdit(&w);
        next->move(0, 60);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Enter in the box sends the focus to the line edit, and that focus move ends the edit.
        connect(box, &Grid::KeyDown, next, [next](int code, int) {
            if (code == vbKeyReturn)
                next->setFocus(Qt::TabFocusReason);
        });
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // By the time the Return click returns, the handler has moved the focus and the entry has
        // been committed.
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(box->GetText(1, 1), QStringLiteral("5,00"));
        // The spy is made after Enter, so it counts only the Delete below.
        QSignalSpy keys(box, &Grid::KeyDown);
        box->setFocus();
        // The key comes straight after setFocus, with no events processed in between, and must
        // still be reported exactly once, as vbKeyDelete.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first().at(0).toInt(), int(vbKeyDelete));
    }
};

PERSONEL_TEST(TestGridMessage);
#include "tst_grid_message.moc"
