/*
 * Tests for CellStore, a flat store of cell values where the cell at one-based (row, col) of a
 * store with cols columns sits at index (row-1)*cols+(col-1). They check four things: numbers read
 * back with their exact bits (any NaN only as a NaN), texts and empty cells keep their kind,
 * repeated writes do not pile up text slots, and resizes and row shifts keep each cell in place or
 * drop it. The helpers build a store labelled "row,col", read one cell back with "-" for empty,
 * and count the cells holding text. After each change that count is compared with textSlots(), so
 * texts dropped by the change are shown not to keep slots.
 */
#include "testregistry.h"

#include "platform/grid/cellstore.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace platform::grid;

namespace {

// A rows x cols store whose cell (row, col) holds the text "row,col".
CellStore labelled(int rows, int cols)
{
    // resize takes the old rows and columns first, then the new ones, so (0, 0) grows an empty
    // store; in a 3-column store cell (2, 3) lands at index 1*3+2 = 5.
    CellStore s;
    s.resize(0, 0, rows, cols);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            s.setText(size_t(r - 1) * size_t(cols) + size_t(c - 1), QStringLiteral("%1,%2").arg(r).arg(c));
    return s;
}

// An invalid QVariant means the cell is empty, and it reads as "-" so expected lists can mark
// empty cells among the texts.
QString textAt(const CellStore &s, int cols, int row, int col)
{
    const QVariant v = s.value(size_t(row - 1) * size_t(cols) + size_t(col - 1));
    return v.isValid() ? v.toString() : QStringLiteral("-");
}

// Every cell whose value is a QString counts, empty and null texts included, which is what
// textSlots() is held to.
size_t textCells(const CellStore &s)
{
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        n += s.value(i).typeId() == QMetaType::QString;
    return n;
}

} // namespace

class TestCellStore : public QObject {
    Q_OBJECT
private slots:
    // The cell must stay as small as one double.
    void cellIsEightBytes() { QCOMPARE(sizeof(CellStore::Cell), size_t(8)); }

    // Rows carry raw bit patterns rather than doubles, because comparing doubles would call 0.0
    // and -0.0 equal and could not tell NaN payloads apart.
    void numbersReadBackAsStored_data()
    {
        QTest::addColumn<quint64>("bits");
        const auto bitsOf = [](double d) { return std::bit_cast<quint64>(d); };
        QTest::newRow("zero") << bitsOf(0.0);
        QTest::newRow("negative zero") << bitsOf(-0.0);
        QTest::newRow("large") << bitsOf(1e300);
        QTest::newRow("negative large") << bitsOf(-1e300);
        QTest::newRow("denormal") << bitsOf(std::numeric_limits<double>::denorm_min());
        QTest::newRow("+inf") << bitsOf(std::numeric_limits<double>::infinity());
        QTest::newRow("-inf") << bitsOf(-std::numeric_limits<double>::infinity());
        QTest::newRow("amount") << bitsOf(1234.56);
        QTest::newRow("quiet NaN") << bitsOf(std::numeric_limits<double>::quiet_NaN());
        // Setting bit 63 gives the quiet NaN a negative sign.
        QTest::newRow("negative NaN") << (bitsOf(std::numeric_limits<double>::quiet_NaN()) | (1ull << 63));
        QTest::newRow("signalling NaN") << bitsOf(std::numeric_limits<double>::signaling_NaN());
        // NaNs with the payloads a store may use for its own marks
        for (quint64 high = 0x7FF9; high <= 0x7FFF; ++high) {
            // Shifting by 48 fills the top 16 bits: 0x7FF9 << 48 is 0x7FF9000000000000, with all
            // exponent bits set and a nonzero mantissa, so a NaN. The second row ORs 5 into the
            // low bits. The loop makes two rows for each of 0x7FF9 to 0x7FFF.
            QTest::addRow("NaN %llx", high) << (high << 48);
            QTest::addRow("NaN %llx with payload", high) << ((high << 48) | 5);
        }
    }

    void numbersReadBackAsStored()
    {
        QFETCH(quint64, bits);
        // The data row is turned back into the double it stands for.
        const double d = std::bit_cast<double>(bits);
        CellStore s;
        s.resize(0, 0, 1, 2);
        s.setText(0, QStringLiteral("Ali")); // a text in the store beside the number
        s.set(1, QVariant(d));
        const QVariant v = s.value(1);
        QCOMPARE(v.typeId(), QMetaType::Double);
        // A NaN only has to read back as a NaN, payload and all not required; every other value
        // must match bit for bit, so -0.0 stays negative.
        if (std::isnan(d))
            QVERIFY(std::isnan(v.toDouble()));
        else
            QCOMPARE(std::bit_cast<quint64>(v.toDouble()), bits);
        QVERIFY(s.isNumber(1));
        QCOMPARE(s.value(0), QVariant(QStringLiteral("Ali")));
    }

    // A never-written cell reads as invalid, and texts read back as QString whatever their
    // content.
    void textsAndEmptyCells()
    {
        CellStore s;
        s.resize(0, 0, 1, 4);
        const QString name = QStringLiteral("Çağlar Şimşek");
        s.set(1, QVariant(name));
        // QString() is a null text and "" an empty but non-null one; both must stay texts, and the
        // null or non-null state must be kept.
        s.set(2, QVariant(QString()));
        s.set(3, QVariant(QStringLiteral("")));

        QVERIFY(!s.value(0).isValid()); // never written
        QVERIFY(!s.isNumber(0));
        QCOMPARE(s.value(1).typeId(), QMetaType::QString);
        QCOMPARE(s.value(1).toString(), name);
        QVERIFY(s.value(1).toString().constData() == name.constData()); // shared, not copied
        // an empty text stays a text, null or not
        QCOMPARE(s.value(2).typeId(), QMetaType::QString);
        QVERIFY(s.value(2).toString().isNull());
        QCOMPARE(s.value(3).typeId(), QMetaType::QString);
        QVERIFY(!s.value(3).toString().isNull());
        QVERIFY(s.value(3).toString().isEmpty());

        // Writing an invalid QVariant empties a cell that held text.
        s.set(1, QVariant());
        QVERIFY(!s.value(1).isValid());
    }

    // Each of the 100 rounds goes text, number, text, text, empty. A textSlots() of at most one at
    // the end shows that the slot is reused rather than one slot taken per write.
    void overwritesReuseTheTextSlot()
    {
        CellStore s;
        s.resize(0, 0, 1, 1);
        for (int i = 0; i < 100; ++i) {
            s.setText(0, QStringLiteral("a%1").arg(i));
            QCOMPARE(s.value(0), QVariant(QStringLiteral("a%1").arg(i)));
            s.setNumber(0, i);
            QCOMPARE(s.value(0), QVariant(double(i)));
            s.setText(0, QStringLiteral("b%1").arg(i));
            s.setText(0, QStringLiteral("c%1").arg(i)); // text over text
            QCOMPARE(s.value(0), QVariant(QStringLiteral("c%1").arg(i)));
            s.setEmpty(0);
            QVERIFY(!s.value(0).isValid());
        }
        QVERIFY(s.textSlots() <= 1);
    }

    // These are the sizes the 3x3 labelled store is resized to: shrinking, growing, mixed, and
    // down to zero rows or columns.
    void resizeKeepsTheCellsInside_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("fewer rows") << 2 << 3;
        QTest::newRow("fewer cols") << 3 << 2;
        QTest::newRow("fewer both") << 1 << 1;
        QTest::newRow("more cols, fewer rows") << 2 << 5;
        QTest::newRow("more both") << 4 << 4;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("no cols") << 3 << 0;
    }

    void resizeKeepsTheCellsInside()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        CellStore s = labelled(3, 3);
        // After a change of column count the index of a cell moves. For 3x3 to 2x5, "2,3" goes
        // from index 5 to (2-1)*5+2 = 7, and columns 4 and 5 read empty.
        s.resize(3, 3, rows, cols);
        QCOMPARE(s.size(), size_t(rows) * size_t(cols));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                QCOMPARE(textAt(s, cols, r, c), r <= 3 && c <= 3 ? QStringLiteral("%1,%2").arg(r).arg(c) : QStringLiteral("-"));
        QCOMPARE(s.textSlots(), textCells(s)); // the dropped texts are let go
    }

    // firstColumn is the expected column 1 of the 4x2 store after the shift, top to bottom.
    void shiftRowsMovesAndDrops_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("firstColumn"); // "-": empty
        // Inserting at row 1 pushes every row down one, the last row "4,1" falls off, and the size
        // stays 8 cells.
        QTest::newRow("insert at top") << true << 1 << 1 << QStringList{"-", "1,1", "2,1", "3,1"};
        QTest::newRow("insert two in the middle") << true << 2 << 2 << QStringList{"1,1", "-", "-", "2,1"};
        QTest::newRow("insert past the end") << true << 5 << 1 << QStringList{"1,1", "2,1", "3,1", "4,1"};
        QTest::newRow("delete top three") << false << 1 << 3 << QStringList{"4,1", "-", "-", "-"};
        // A deletion count running past the last row is cut at the end: rows 3 and 4 go, and the
        // two rows left behind are empty.
        QTest::newRow("delete beyond the end") << false << 3 << 5 << QStringList{"1,1", "2,1", "-", "-"};
        QTest::newRow("delete all") << false << 1 << 4 << QStringList{"-", "-", "-", "-"};
    }

    void shiftRowsMovesAndDrops()
    {
        QFETCH(bool, insert);
        QFETCH(int, from);
        QFETCH(int, count);
        QFETCH(QStringList, firstColumn);
        CellStore s = labelled(4, 2);
        // Index 1*2+1 = 3 is row 2, column 2 in a 2-column store.
        s.setNumber(1 * 2 + 1, 7.5); // row 2, col 2: a number moves with its row
        // The arguments are the current rows and columns, then the one-based first row, the count,
        // and insert or delete.
        s.shiftRows(4, 2, from, count, insert);
        QCOMPARE(s.size(), size_t(8));
        QStringList got;
        for (int r = 1; r <= 4; ++r)
            got << textAt(s, 2, r, 1);
        QCOMPARE(got, firstColumn);
        // Wherever the row labelled "2,1" ended up, its second column must still hold 7.5.
        for (int r = 1; r <= 4; ++r)
            if (got[r - 1] == QLatin1String("2,1"))
                QCOMPARE(s.value(size_t(r - 1) * 2 + 1), QVariant(7.5));
        QCOMPARE(s.textSlots(), textCells(s));
    }

    // clear keeps the 3x2 size, empties numbers and texts alike, and leaves no text slot in use.
    void clearEmptiesEveryCell()
    {
        CellStore s = labelled(3, 2);
        s.setNumber(0, 1);
        s.clear();
        QCOMPARE(s.size(), size_t(6));
        for (size_t i = 0; i < s.size(); ++i)
            QVERIFY(!s.value(i).isValid());
        QCOMPARE(s.textSlots(), size_t(0));
    }

    // A grid filled again and again does not hold more texts than cells.
    void refillsStayBounded()
    {
        // 20 x 34 = 680 cells, refilled over 30 rounds.
        constexpr int rows = 20, cols = 34;
        CellStore s;
        s.resize(0, 0, rows, cols);
        const size_t cells = s.size();
        for (int round = 0; round < 30; ++round) {
            for (size_t i = 0; i < cells; ++i)
                s.setText(i, QStringLiteral("t%1-%2").arg(round).arg(i));
            QVERIFY(s.textSlots() <= cells);
            // Every second cell becomes a number, then every third is written as text again, so
            // the overwrites mix both kinds.
            for (size_t i = 0; i < cells; i += 2)
                s.setNumber(i, double(i));
            for (size_t i = 0; i < cells; i += 3)
                s.setText(i, QStringLiteral("u%1").arg(i));
            QVERIFY(s.textSlots() <= cells);
            // Rounds alternate between inserting and deleting 4 rows from row 3. The store then
            // shrinks to 10 x 29 and grows back, so cells outside that area are dropped each
            // round.
            s.shiftRows(rows, cols, 3, 4, round % 2 == 0);
            s.resize(rows, cols, rows / 2, cols - 5);
            s.resize(rows / 2, cols - 5, rows, cols);
            QCOMPARE(s.textSlots(), textCells(s));
            // Every third round starts from an empty store, so clear is exercised between refills.
            if (round % 3 == 0)
                s.clear();
        }
        QVERIFY(s.textSlots() <= cells);
    }
};

// Registers the test class with the suite's registry.
PERSONEL_TEST(TestCellStore);
#include "tst_cellstore.moc"
