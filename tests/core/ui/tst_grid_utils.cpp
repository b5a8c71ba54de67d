/*
 * Tests GetSprTxt, FindSprRow and SetSprTxt on a three-row, two-column grid that fill() prepares.
 * Each test checks the text that is returned or written, and checks that the grid's current cell
 * is still where fill() left it (row 3, column 1). FindSprRow is the exception: it leaves the
 * current row on the last cell it examined. The data tables hold optional arguments as int codes,
 * where -1 means absent, and the tests turn them into std::optional. With a null grid, GetSprTxt
 * reports a message and ends the program through the test environment, while FindSprRow and
 * SetSprTxt throw platform::Error.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/grid_utils.h"
#include "platform/error.h"
#include "platform/grid/grid.h"

#include <QTest>

using platform::grid::Grid;

namespace {
// A small table: column 1 text, column 2 number with two decimals.
void fill(Grid &g)
{
    g.setMaxRows(3);
    g.setMaxCols(2);
    // Makes column 2 a number column. The rows below expect its text with two decimals and a
    // decimal comma, so 12,5 reads back as 12,50.
    g.setNumberColumn(2, 2, 0, 99999999.99);
    // SetText and GetText take the column first and then the row. This call fills row 1 of column
    // 1, and the next one fills row 2 of column 1.
    g.SetText(1, 1, QStringLiteral("  ışık  "));
    g.SetText(1, 2, QStringLiteral("IŞIK"));
    g.SetText(2, 1, QStringLiteral("12,5"));
    // Puts the current cell on row 3, column 1, so that every test can check that a call leaves it
    // unchanged.
    g.setRow(3);
    g.setCol(1);
}
} // namespace

class TestGridUtils : public QObject {
    Q_OBJECT
private slots:
    void getSprTxt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("trim");  // -1 absent, 0 false, 1 true
        QTest::addColumn<int>("comma");
        // When true, the test passes false as the last argument. The expected result is then the
        // cell's value, with a decimal point and no trailing zeros, instead of its shown text.
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text as shown") << 1 << 1 << -1 << -1 << false << "  ışık  ";
        QTest::newRow("trimmed") << 1 << 1 << 1 << -1 << false << "ışık";
        QTest::newRow("trim false keeps blanks") << 1 << 1 << 0 << -1 << false << "  ışık  ";
        QTest::newRow("number cell text") << 1 << 2 << -1 << -1 << false << "12,50";
        // With the comma flag true, the decimal comma of the shown text becomes a point: 12,50
        // gives 12.50.
        QTest::newRow("comma to point") << 1 << 2 << -1 << 1 << false << "12.50";
        QTest::newRow("comma false") << 1 << 2 << -1 << 0 << false << "12,50";
        QTest::newRow("value of number cell") << 1 << 2 << -1 << -1 << true << "12.5";
        QTest::newRow("empty cell") << 2 << 2 << -1 << -1 << false << "";
        // An empty cell reads as "0" when its value is asked for, but as "" when its text is asked
        // for.
        QTest::newRow("empty cell value") << 2 << 2 << -1 << -1 << true << "0";
        // A cell outside the three rows gives an empty string and raises no message (the message
        // check at the end covers this row too).
        QTest::newRow("outside the grid") << 9 << 9 << -1 << -1 << false << "";
    }
    void getSprTxt()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, trim);
        QFETCH(int, comma);
        QFETCH(bool, value);
        QFETCH(QString, expected);
        testing::TestEnv env;
        Grid g;
        fill(g);
        // Maps -1 to an absent optional, and maps 0 and 1 to false and true.
        const auto flag = [](int f) { return f < 0 ? std::optional<bool>() : std::optional<bool>(f == 1); };
        const QString got = core::GetSprTxt(&g, row, col, flag(trim), flag(comma), value ? std::optional<bool>(false)
                                                                                         : std::optional<bool>());
        QCOMPARE(got, expected);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 1);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void getSprTxtWithoutGridEndsTheProgram()
    {
        testing::TestEnv env;
        // A null grid gives an empty QString, one message naming the routine GetSprTxt, and the
        // end of the program.
        QCOMPARE(core::GetSprTxt(nullptr, 1, 1), QString());
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains(QStringLiteral(" Bölüm Adı      : GetSprTxt\r\n")));
        QVERIFY(env.ended());
    }

    void findSprRow()
    {
        Grid g;
        fill(g);
        // Row 1 now holds the text without blanks, so it can match as a whole.
        g.SetText(1, 1, QStringLiteral("ışık"));
        // The match ignores case, including the dotted and dotless i: "IŞIK" finds "ışık" in row
        // 1, and "ışık" searched from row 2 finds "IŞIK".
        QCOMPARE(core::FindSprRow(&g, 1, 1, QStringLiteral("IŞIK")), 1);
        QCOMPARE(core::FindSprRow(&g, 2, 1, QStringLiteral("ışık")), 2);
        QCOMPARE(core::FindSprRow(&g, 1, 1, QStringLiteral("IŞI")), 0); // whole text only
        // The failed search looked at rows 1 to 3, so the current row is left at 3.
        QCOMPARE(g.Row(), 3); // left on the last cell looked at
        g.setRow(2);
        // Starting at row 4, past the three rows, no cell is examined and the result is 0.
        QCOMPARE(core::FindSprRow(&g, 4, 1, QStringLiteral("IŞIK")), 0);
        QCOMPARE(g.Row(), 2); // no cell looked at
        // With no grid, FindSprRow throws instead of reporting the way GetSprTxt does.
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::FindSprRow(nullptr, 1, 1, QString()));
    }

    void setSprTxt_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("typed"); // -1 absent
        QTest::addColumn<QVariant>("type"); // invalid: absent
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cellValue");
        // Every row writes row 2. "text" is what the cell then shows, with a decimal comma, and
        // "cellValue" is its value, with a decimal point.
        QTest::newRow("plain text") << 1 << QVariant("abc") << -1 << QVariant() << "abc" << "abc";
        QTest::newRow("plain null") << 1 << QVariant() << -1 << QVariant() << "" << "";
        // In a number cell a plain write reads the point as a thousands separator: "1.234,5" shows
        // as 1234,50 and has the value 1234.5.
        QTest::newRow("plain into number cell") << 2 << QVariant("1.234,5") << -1 << QVariant() << "1234,50" << "1234.5";
        QTest::newRow("typed no letter is float") << 2 << QVariant("7,25") << 1 << QVariant() << "7,25" << "7.25";
        // Any flag that is present, false included, converts the value when no letter is given.
        QTest::newRow("typed flag false too") << 2 << QVariant("7,25") << 0 << QVariant() << "7,25" << "7.25";
        // A typed value that is not a number becomes 0. In the number column that shows as 0,00.
        QTest::newRow("typed not a number") << 2 << QVariant("abc") << 1 << QVariant() << "0,00" << "0";
        QTest::newRow("typed null") << 2 << QVariant() << 1 << QVariant() << "0,00" << "0";
        QTest::newRow("typed null in text cell") << 1 << QVariant() << 1 << QVariant() << "0" << "0";
        QTest::newRow("float into text cell") << 1 << QVariant(2.5) << 1 << QVariant("F") << "2,5" << "2,5";
        // Type "I" rounds half to even: 2.5 gives 2, while "3,7" on the next row gives 4.
        QTest::newRow("integer rounds to even") << 1 << QVariant(2.5) << 1 << QVariant("I") << "2" << "2";
        QTest::newRow("integer from text") << 2 << QVariant("3,7") << 1 << QVariant("I") << "4,00" << "4";
        // Only this exact spelling keeps the value as text, leading and trailing blanks included.
        // The lower-case "t" on the next row converts as a float instead.
        QTest::newRow("Text is T") << 1 << QVariant(" a ") << 1 << QVariant("Text") << " a " << " a ";
        QTest::newRow("t is a float") << 1 << QVariant("5") << 1 << QVariant("t") << "5" << "5";
        QTest::newRow("empty type is a float") << 1 << QVariant("abc") << 1 << QVariant("") << "0" << "0";
        // Type "A" writes the value through unchanged: 3.125 keeps its value but shows 3,13 in the
        // two-decimal column.
        QTest::newRow("A hands the value over") << 2 << QVariant(3.125) << 1 << QVariant("A") << "3,13" << "3.125";
    }
    void setSprTxt()
    {
        QFETCH(int, col);
        QFETCH(QVariant, value);
        QFETCH(int, typed);
        QFETCH(QVariant, type);
        QFETCH(QString, text);
        QFETCH(QString, cellValue);
        Grid g;
        fill(g);
        // Builds the flag argument: -1 leaves it absent, 1 makes it true and 0 makes it false.
        const std::optional<bool> t = typed < 0 ? std::optional<bool>() : std::optional<bool>(typed == 1);
        const std::optional<QString> letter = type.isValid() ? std::optional<QString>(type.toString()) : std::nullopt;
        // Writes row 2, which holds no text yet in column 2.
        core::SetSprTxt(&g, 2, col, value, t, letter);
        QCOMPARE(g.GetText(col, 2), text);
        QCOMPARE(g.GetValue(col, 2), cellValue);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 1);
    }

    // Row -1 writes the column in every row, typed or not, and nothing else.
    void setSprTxtWholeColumn()
    {
        Grid g;
        fill(g);
        core::SetSprTxt(&g, -1, 1, QStringLiteral("x"));
        // Typed as "I" into the number column, 7 shows as 7,00 in every row.
        core::SetSprTxt(&g, -1, 2, 7, true, QStringLiteral("I"));
        for (int row = 1; row <= 3; ++row) {
            QCOMPARE(g.GetText(1, row), QStringLiteral("x"));
            QCOMPARE(g.GetText(2, row), QStringLiteral("7,00"));
        }
        // Writing the whole column adds no rows.
        QCOMPARE(g.MaxRows(), 3);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 1);
    }

    void setSprTxtFailsToTheCaller()
    {
        Grid g;
        fill(g);
        // "abc" typed as "I" throws. With no letter, the same text would become 0 instead, as in
        // the data table.
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::SetSprTxt(&g, 1, 1, QStringLiteral("abc"), true, QStringLiteral("I")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::SetSprTxt(nullptr, 1, 1, 0));
    }
};

PERSONEL_TEST(TestGridUtils);
#include "tst_grid_utils.moc"
