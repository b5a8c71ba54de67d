/*
 * Tests a grid's choice columns. setChoiceColumn splits a tab-separated list into the column's
 * items and gives the column the Choice cell type, while SetText still accepts any text. In the
 * view, the editor for such a cell is a non-editable combo box; the item chosen there becomes the
 * cell text and raises one Change for that cell.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/grid/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace platform::grid;

class TestGridChoice : public QObject {
    Q_OBJECT
private slots:
    void choiceLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("tab-ended") << "MTH_BRUT\tSIGORTA\t" << QStringList{"MTH_BRUT", "SIGORTA"};
        QTest::newRow("last without tab") << "100-Kasa\t102-Banka" << QStringList{"100-Kasa", "102-Banka"};
        // A trailing tab ends the last entry without adding another, but an empty entry between
        // two tabs is kept, so "A", "" and "B" come out.
        QTest::newRow("empty entry kept") << "A\t\tB\t" << QStringList{"A", "", "B"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void choiceLists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        Grid g(2, 3);
        g.setChoiceColumn(2, list);
        QCOMPARE(g.choiceItems(2), items);
        // Column 1 was never made a choice column, so it has no items.
        QVERIFY(g.choiceItems(1).isEmpty());
        QCOMPARE(g.columnFormat(2).type, CellType::Choice);
        // The program writes any text.
        g.SetText(2, 1, "yok");
        QCOMPARE(g.GetText(2, 1), QStringLiteral("yok"));
    }

    void theUserChoosesFromTheDropDown()
    {
        testing::TestEnv env;
        Grid g(2, 2);
        g.setChoiceColumn(2, "10\t20\t30\t");
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QSignalSpy changes(&g, &Grid::Change);
        g.SetActiveCell(2, 2);
        // Grid cells count from 1, so cell (2, 2) is model index (1, 1); edit on the view opens
        // the same editor the user would get.
        static_cast<QAbstractItemView &>(g).edit(g.model()->index(1, 1));
        auto *choice = g.findChild<QComboBox *>();
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3);
        QVERIFY(!choice->isEditable());
        // Index 2 is the third item, "30", which Return then commits.
        choice->setCurrentIndex(2);
        QTest::keyClick(choice, Qt::Key_Return);
        QTRY_COMPARE(g.GetText(2, 2), QStringLiteral("30"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toInt(), 2);
        QCOMPARE(changes.first().at(1).toInt(), 2);
    }
};

PERSONEL_TEST(TestGridChoice);
#include "tst_grid_choice.moc"
