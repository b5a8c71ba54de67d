// The screen walk's entries: what is typed, pasted or dropped into the boxes
// of the screens as the menu opens them on a display of 1366 x 768.
#include "../walk/walk_world.h"
#include "drop_text.h"
#include "real_message_box.h"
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

// Shows the page of every tab and stack the widget lies on.
void bringForward(QWidget *w)
{
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p))
            stack->setCurrentWidget(child);
}

// What a screen needs before its boxes take entries: a new card, the
// sick-visit paper's panel.
void prepareEntry(QWidget *screen)
{
    for (const char *button : {"BtnYeni", "cmdVizite"})
        if (auto *b = screen->findChild<QPushButton *>(QLatin1String(button)))
            b->click();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Opens the menu item's screen ready for entries, or nullptr.
QWidget *openForEntry(Walk &walk, int group, int item)
{
    QWidget *screen = openAsItOpens(walk, group, item);
    if (screen)
        prepareEntry(screen);
    return screen;
}

// Gives a grid's cell 1,1 the focus with its editor open, as a key or F2 does.
QLineEdit *openCellEditor(platform::grid::Grid *grid)
{
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetActiveCell(1, 1);
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

// Types `typed` over a cell's text in its editor as the clerk does and
// confirms with Enter; a message box the entry shows is left to the caller's
// closer. Returns when the entry is over.
void typeIntoCell(platform::grid::Grid *grid, const QString &typed)
{
    QLineEdit *editor = openCellEditor(grid);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), typed);
    const QPointer<QLineEdit> open(editor);
    testing::inEventLoop([&] { QTest::keyClick(editor, Qt::Key_Return); });
    QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
}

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

    // Text pasted into a box that filters what is typed goes in as the same
    // characters typed one by one do: text boxes and the editors of number
    // and date cells, on every screen that has them. (An identity-number box
    // refuses a paste holding anything but a number: its own tests.)
    void pastedAsTyped_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        auto rows = [](int group, int item, const QStringList &boxes) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            for (const QString &box : boxes)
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

    // An invalid date typed over a date and entered is refused with the date
    // message, and the box gets back the date it had; every date box.
    void invalidDateRefused_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        auto row = [](int group, int item, const QString &box, const QString &typed) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            QTest::addRow("%s %s %s", qPrintable(screen), qPrintable(box), qPrintable(typed))
                << group << item << box << typed;
        };
        for (int i = 0; i < 6; ++i)
            row(2, 1, QStringLiteral("pTarih_%1").arg(i), i == 0 ? "32.01.2016" : "29.02.2015");
        row(2, 1, "pTarih_5", "1.1.2016");
        row(3, 2, "pTarih", "31.02.2016");
        row(3, 2, "pTarih", "01.13.2016");
        row(1, 3, "sprTarihler", "31.04.2016");
    }
    void invalidDateRefused()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *grid = screen->findChild<platform::grid::Grid *>(box);
        QVERIFY2(grid, qPrintable(box));
        const QString before = QStringLiteral("01.01.2016");
        grid->SetText(1, 1, before);

        testing::RealMessageBoxes real;
        testing::MessageBoxCloser closer(Qt::Key_Return);
        typeIntoCell(grid, typed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(closer.texts, QStringList{QStringLiteral("Lütfen geçerli bir tarih giriniz.")});
        QVERIFY(!closer.stuck);
        QCOMPARE(grid->GetText(1, 1), before);
    }

    // A number typed beyond what its box takes and entered is refused with a
    // message naming the box and its range, and the box keeps its value;
    // the largest value the box takes is taken.
    void numberBeyondRangeRefused_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("shown");   // in the box afterwards
        auto row = [](int group, int item, const QString &box, const QString &typed, const QString &message,
                      const QString &shown) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            QTest::addRow("%s %s %s", qPrintable(screen), qPrintable(box), qPrintable(typed))
                << group << item << box << typed << message << shown;
        };
        auto refused = [](const QString &caption, const QString &typed, const QString &range) {
            return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" değeri alınmadı: bu kutuya %3 arasında bir değer "
                                  "girilebilir. Kutu önceki değerini korudu.")
                .arg(caption, typed, range);
        };
        const QString amounts = QStringLiteral("0,00 ile 99.999.999,99");
        const QString rates = QStringLiteral("0,00 ile 100,00");
        const QString kept = QStringLiteral("5,00");
        row(1, 3, "sprSingleS_0", "150", refused("İşsizlik Sigortası (İşveren %)", "150", rates), kept);
        row(1, 3, "sprSingleS_4", "100,01", refused("Damga Vergisi (BİNDE)", "100,01", rates), kept);
        row(1, 3, "sprSingleS_1", "100", QString(), "100,00");
        row(1, 3, "sprDoubleS_9", "100000000", refused("Sakatlık İndirimi 2-", "100000000", amounts), kept);
        row(1, 3, "sprDoubleS_12", "999.999.999", refused("AGİ ile telafi sınırı", "999.999.999", amounts), kept);
        row(2, 4, "sprDoubleS", "999.999.999", refused("Yeni ÜCRET", "999.999.999", amounts), kept);
        row(2, 4, "sprDoubleSS", "1,2,3", refused("Yeni ÜCRET", "1,2,3", amounts), kept);
        row(2, 4, "sprDoubleSS", "99999999,99", QString(), "99999999,99");
    }
    void numberBeyondRangeRefused()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *grid = screen->findChild<platform::grid::Grid *>(box);
        QVERIFY2(grid, qPrintable(box));
        bringForward(grid);
        grid->SetText(1, 1, QStringLiteral("5"));

        testing::RealMessageBoxes real;
        testing::MessageBoxCloser closer(Qt::Key_Return);
        typeIntoCell(grid, typed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!closer.stuck);
        QCOMPARE(closer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(grid->GetText(1, 1), shown);
    }
};

PERSONEL_TEST(TestWalkEntries);
#include "tst_walk_entries.moc"
