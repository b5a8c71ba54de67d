// The screen walk's entries: what is typed, pasted or dropped into the boxes
// of the screens as the menu opens them on a display of 1366 x 768.
#include "../walk/walk_world.h"
#include "drop_text.h"
#include "real_message_box.h"
#include "table_parts.h"
#include "testregistry.h"

#include "app/all_screens.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>

using namespace walk;

namespace {

// Typed and pasted into every box that filters what is typed.
const QString kMixedEntry = QStringLiteral("1x%2,3.4-5/6a");

} // namespace

class TestWalkEntries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_UNUSED(kScreenConfigured);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kScreenArea);
        app::registerAllScreens();
        Walk::looksAtScreens = false;
    }

private:
    // Text pasted into a box that filters what is typed goes in as the same
    // characters typed one by one do: text boxes and the editors of number
    // and date cells, on every screen that has them. (An identity-number box
    // refuses a paste holding anything but a number: its own tests.)
    // Each function takes every eighth row: a screen opened through the menu
    // takes long on a busy machine.
    void pastedAsTypedRows(testing::TablePart part)
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        auto rows = [&part](int group, int item, const QStringList &boxes) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            for (const QString &box : boxes)
                if (part.takes())
                    QTest::addRow("%s %s", qPrintable(screen), qPrintable(box)) << group << item << box;
        };
        rows(1, 1, {"txt_0", "txt_10", "txt_11", "txt_12", "txt_17", "txt_18", "txt_19", "txt_20", "txt_21", "txt_22",
                    "txt_23", "txt_36", "spRX_0", "spRX_6"});
        rows(1, 3, {"sprTarihler", "sprDoubleS_0", "sprSingleS_0", "txtCalismaSaati"});
        rows(1, 4, {"txtParametre_0", "txtParametre_2", "txtParametre_4", "txtParametre_6"});
        rows(2, 1, {"txt_1", "txt_9", "mTxt_0", "mTxt_1", "pTarih_0", "pTarih_5"});
        rows(2, 4, {"sprDoubleS", "sprDoubleSS"});
        rows(3, 2, {"pTarih"});
    }
    void pastedAsTyped()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        QWidget *target = screen->findChild<QWidget *>(box);
        QVERIFY2(target, qPrintable(box));
        bringForward(target);
        QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(box));

        QLineEdit *edit = qobject_cast<QLineEdit *>(target);
        auto *grid = qobject_cast<platform::grid::Grid *>(target);
        if (grid)
            edit = openCellEditor(grid);
        QVERIFY2(edit && !edit->isReadOnly(), qPrintable(box));
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QTest::keyClicks(edit, kMixedEntry);
        const QString typed = edit->text();
        QVERIFY2(typed != kMixedEntry, "the box filters what is typed");
        edit->clear();
        QGuiApplication::clipboard()->setText(kMixedEntry);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), typed);
        if (grid)
            QTest::keyClick(edit, Qt::Key_Escape);
    }

private slots:
    PERSONEL_TABLE_PART(pastedAsTyped, 1, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 2, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 3, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 4, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 5, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 6, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 7, 8)
    PERSONEL_TABLE_PART(pastedAsTyped, 8, 8)

    // Control characters, direction overrides and format characters that
    // show nothing pasted or dropped into a name or address box are dropped,
    // as typing them puts nothing in; a line break between two words is one
    // blank.
    void controlCharactersPastedAreDropped_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        auto rows = [](int group, int item, const QStringList &boxes) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            for (const QString &box : boxes)
                QTest::addRow("%s %s", qPrintable(screen), qPrintable(box)) << group << item << box;
        };
        rows(1, 1, {"txt_2", "txt_3", "txt_8"});
        rows(2, 1, {"txt_2", "txt_3", "txt_8"});
    }
    void controlCharactersPastedAreDropped()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        const QString pasted =
            QStringLiteral("Ali\u001B[31m Ve\u200Bli\u0000\u0007\r\n\u202EKa\u00ADya\u2066\u200D\u2069\t\u0085\uFEFF");
        const QString kept = QStringLiteral("Ali[31m Veli Kaya");
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *edit = screen->findChild<QLineEdit *>(box);
        QVERIFY2(edit, qPrintable(box));
        bringForward(edit);
        QVERIFY2(edit->isVisible() && edit->isEnabled() && !edit->isReadOnly(), qPrintable(box));
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), kept);

        edit->clear();
        testing::dropText(edit, pasted);
        QCOMPARE(edit->text(), kept);
    }

};

PERSONEL_TEST(TestWalkEntries);
#include "tst_walk_entries.moc"
