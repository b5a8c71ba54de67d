/*
 * Tests the keyboard and screen helpers. It covers EnterAsTab moving focus by the key codes the
 * data rows name, and the installed helpers that move on Enter, tint the focused field and filter
 * numeric input. It also covers FilterNumericKey, CenterForm, the busy cursor and DrawPercentBar.
 * Screen builds one window of three line edits and a cell-box grid, so focus moves can be checked
 * against a known order. The percent-bar tests compare pixels: one checks the bar width along the
 * top row, and the other redraws each call by hand with QPainter and expects an identical image.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/keyboard.h"
#include "platform/widgets/picture_box.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/ui/program.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>

using platform::grid::Grid;

namespace {
// Three boxes and a number cell box in tab order: a, cell, b, c.
struct Screen {
    // The children are created in declaration order, which gives Qt's default focus chain a, cell,
    // b, c.
    QWidget w;
    QLineEdit *a = new QLineEdit(&w);
    Grid *cell = new Grid(&w);
    QLineEdit *b = new QLineEdit(&w);
    QLineEdit *c = new QLineEdit(&w);
    Screen()
    {
        cell->makeCellBox();
        cell->move(0, 30);
        b->move(0, 60);
        c->move(0, 90);
        // c is disabled, so every focus move passes over it.
        c->setEnabled(false);
    }
};
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void enterAsTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("Enter") << 13 << "a" << "cell";
        QTest::newRow("Down") << 40 << "cell" << "b";
        // From b, Down passes the disabled c and wraps to a.
        QTest::newRow("Down skips the disabled") << 40 << "b" << "a";
        QTest::newRow("Up") << 38 << "b" << "cell";
        // From a, Up wraps backwards past c to b.
        QTest::newRow("Up wraps") << 38 << "a" << "b";
        QTest::newRow("Left does nothing") << 37 << "a" << "a";
        QTest::newRow("Right does nothing") << 39 << "a" << "a";
    }
    void enterAsTab()
    {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        testing::TestEnv env;
        Screen s;
        // c is left out because focus never lands on it.
        const QHash<QString, QWidget *> named{{"a", s.a}, {"cell", s.cell}, {"b", s.b}};
        s.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        named[from]->setFocus();
        // EnterAsTab takes the code by reference, and the test checks that it comes back unchanged
        // for every key.
        int code = key;
        core::EnterAsTab(code);
        QCOMPARE(code, key);
        QCOMPARE(QApplication::focusWidget(), named[to]);
    }

    void wiredFieldsMoveTintAndFilter()
    {
        testing::TestEnv env;
        Screen s;
        // c gets none of the helpers.
        for (QWidget *f : {static_cast<QWidget *>(s.a), static_cast<QWidget *>(s.cell), static_cast<QWidget *>(s.b)}) {
            core::installEnterAsTab(f);
            core::installFocusTint(f);
        }
        // Only a filters its keys, so the letters typed below are dropped there alone.
        core::installNumericFilter(s.a);
        s.a->setText(QStringLiteral("eski"));
        s.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        s.a->setFocus();
        // Gaining focus tints the base colour and selects the old text, so the first key typed
        // replaces it.
        QCOMPARE(s.a->palette().color(QPalette::Base), core::focusTint());
        QCOMPARE(s.a->selectedText(), QStringLiteral("eski"));
        // '1', '2', ',', '5' and '.' pass, while 'a', '-' and 'x' are dropped, as in the
        // FilterNumericKey table.
        QTest::keyClicks(s.a, QStringLiteral("1a-2,5.x"));
        QCOMPARE(s.a->text(), QStringLiteral("12,5."));

        // Return moves focus to the cell, and a leaves with the leftTint colour.
        QTest::keyClick(s.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.cell);
        QCOMPARE(s.a->palette().color(QPalette::Base), core::leftTint());
        // Sets the current cell to row 1, column 1, so the key typed next edits that cell and the
        // grid's BackColor can be checked.
        s.cell->setRow(1);
        s.cell->setCol(1);
        QCOMPARE(s.cell->BackColor(), core::focusTint());

        // Typing into the cell opens its editor; Enter there still moves on.
        QTest::keyClick(s.cell, Qt::Key_7);
        // Focus now sits in the cell's editor. Return from there still moves to b and stores the
        // 7.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.b);
        QCOMPARE(s.cell->BackColor(), core::leftTint());
        QCOMPARE(s.cell->GetText(1, 1), QStringLiteral("7"));
    }

    void filterNumericKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("0") << int('0') << int('0');
        QTest::newRow("9") << int('9') << int('9');
        QTest::newRow("Backspace") << 8 << 8;
        QTest::newRow("comma") << int(',') << int(',');
        QTest::newRow("point") << int('.') << int('.');
        // Anything that is not a digit, comma, point or Backspace (code 8) gives 0.
        QTest::newRow("minus") << int('-') << 0;
        QTest::newRow("letter") << int('a') << 0;
        QTest::newRow("blank") << int(' ') << 0;
    }
    void filterNumericKey()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        QCOMPARE(core::FilterNumericKey(code), result);
    }

    void centerForm()
    {
        QWidget form;
        form.resize(300, 200);
        core::CenterForm(&form);
        const QRect screen = form.screen()->geometry();
        // Centring uses integer division of the spare space on the form's screen.
        QCOMPARE(form.x(), screen.x() + (screen.width() - 300) / 2);
        QCOMPARE(form.y(), screen.y() + (screen.height() - 200) / 2);
    }

    void busyCursor()
    {
        core::SetBusyCursor();
        QVERIFY(platform::ui::isBusyCursor());
        core::SetDefaultCursor();
        QVERIFY(!platform::ui::isBusyCursor());
    }

    void percentBar_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("keepZero");
        QTest::addColumn<int>("barWidth"); // of 200 pixels; -1: nothing drawn
        QTest::newRow("half") << 500 << 1000 << false << 100;
        // Without keepZero, a non-zero value that rounds to 0 % is shown as 1 %, which is 2 of the
        // 200 pixels.
        QTest::newRow("0,1 % shows 1 %") << 1 << 1000 << false << 2;
        // 99.9 % rounds to 100 %, so the bar fills the whole width.
        QTest::newRow("99,9 % shows 100 %") << 999 << 1000 << false << 200;
        // With keepZero, 0.1 % stays 0 %: no bar pixel turns black, but the caption is still
        // drawn.
        QTest::newRow("keep zero") << 1 << 1000 << true << 0;
        // A value of 0 leaves the picture exactly as it was.
        QTest::newRow("value 0 draws nothing") << 0 << 1000 << false << -1;
        // 150 % fills the full 200 pixels.
        QTest::newRow("above the maximum") << 1500 << 1000 << false << 200;
    }
    void percentBar()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(bool, keepZero);
        QFETCH(int, barWidth);
        QImage picture(200, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QImage before = picture;
        platform::widgets::DrawPercentBar(picture, value, maximum, QStringLiteral("Hesaplanan Personel >>> "), Qt::black, Qt::white,
                             keepZero);
        if (barWidth < 0) {
            QCOMPARE(picture, before);
            return;
        }
        // The top row lies above the caption: black where the bar is, white after it.
        for (int x = 0; x < 200; ++x)
            QCOMPARE(picture.pixelColor(x, 0) == QColor(Qt::black), x < barWidth);
        // The caption is drawn in the middle (inverted under the bar).
        bool changed = false;
        // The caption shows as a pixel on the middle row that differs from the pixel above it in
        // row 0.
        for (int x = 0; x < 200 && !changed; ++x)
            changed = picture.pixelColor(x, 20) != picture.pixelColor(x, 0);
        QVERIFY(changed);
    }

    // Runs of calls as a bulk run makes them, against the bar drawn in place
    // each time: the caption on the back colour, then the bar inverted over it.
    void percentBarIsDrawnAsInPlace()
    {
        struct Call {
            int value, maximum;
            QString caption;
            QColor fore, back;
        };
        const QString a = QStringLiteral("Listelenen Personel >>> "), b = QStringLiteral("Hesaplanan gÜn >>> ");
        QList<Call> calls;
        // 240 steps with one caption and fixed colours, as a long bulk run draws them.
        for (int v = 1; v <= 240; ++v)
            calls.append({v, 240, a, QColor(0xFF0000), Qt::white});
        // 30 steps that switch captions on every call and change the back colour from step 21 on,
        // so leftovers from the previous caption would show.
        for (int v = 1; v <= 30; ++v)
            calls.append({v, 30, v % 2 ? a : b, Qt::black, v > 20 ? QColor(0x00FFFF) : QColor(Qt::white)});
        // One size is the one used above, one has an odd width and one is smaller than the
        // caption, so the rounding and clipping of both the centre and the bar are covered.
        for (const QSize size : {QSize(200, 40), QSize(301, 17), QSize(90, 9)}) {
            // Neither image is cleared between calls, so both keep whatever earlier calls drew.
            QImage picture(size, QImage::Format_RGB32), expected(size, QImage::Format_RGB32);
            picture.fill(Qt::white);
            expected.fill(Qt::white);
            for (const Call &c : calls) {
                platform::widgets::DrawPercentBar(picture, c.value, c.maximum, c.caption, c.fore, c.back, true);
                QPainter p(&expected);
                QFont font = p.font();
                font.setPointSize(10);
                font.setBold(true);
                p.setFont(font);
                // Rounds half up: for example 3 of 240 is 1.25 % and gives 1, while 1 of 240 gives
                // 0, which keepZero leaves as 0.
                const int percent = int(std::floor(double(c.value) / c.maximum * 100 + 0.5));
                // The captions already end in a blank, so 120 of 240 reads as the caption, two
                // blanks, then 50%.
                const QString text = c.caption + u' ' + QString::number(percent) + u'%';
                const int w = p.fontMetrics().horizontalAdvance(text), h = p.fontMetrics().height();
                // nearbyint rounds ties to even under the default mode: a 301-pixel width with a
                // 200-pixel caption gives 150.5 - 100 = 50.5, so x is 50.
                const int x = int(std::nearbyint(size.width() / 2.0 - w / 2.0));
                const int y = int(std::nearbyint(size.height() / 2.0 - h / 2.0));
                p.fillRect(x, y, w, h, c.back);
                p.setPen(c.fore);
                p.drawText(QRect(x, y, w, h), Qt::AlignLeft | Qt::AlignTop, text);
                // From here on each fill combines NOT(source XOR destination) with what lies
                // beneath, so the caption under the bar stays readable in inverted colours.
                p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
                // At 0 % the whole picture gets the back colour in the same mode, instead of a
                // bar.
                if (percent > 0)
                    p.fillRect(QRect(0, 0, int(std::lround(double(size.width()) * percent / 100)), size.height()), c.fore);
                else
                    p.fillRect(QRect(QPoint(), size), c.back);
                p.end();
                // The message names the step, so a mismatch shows which call went wrong.
                QVERIFY2(picture == expected, qPrintable(QStringLiteral("%1 of %2").arg(c.value).arg(c.maximum)));
            }
        }
    }

    void percentBarOfMaximumZeroFails()
    {
        QImage picture(10, 10, QImage::Format_RGB32);
        try {
            platform::widgets::DrawPercentBar(picture, 1, 0, QString(), Qt::black, Qt::white);
            QFAIL("no failure");
        } catch (const platform::Error &e) {
            // A maximum of 0 throws ErrDivisionByZero instead of drawing.
            QCOMPARE(e.number(), int(platform::ErrDivisionByZero));
        }
    }
};

PERSONEL_TEST(TestKeyboard);
#include "tst_keyboard.moc"
