/*
 * Checks that a cell box of the timesheet refuses a number beyond its range when Enter is pressed.
 * Each data row names a grid by object name (spRX_n on the screen, sprT_n on the bulk panel), the
 * text to type, the expected refusal and the text left in the cell. The test seeds the cell with
 * 5, edits it through its F2 line editor and presses Return with real message boxes. A closer
 * answers each box with Return and records its text. The recorded texts and the cell's final text
 * are then compared.
 */
#include "fixture.h"
#include "real_message_box.h"
#include "testregistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

// A number typed beyond what a box of the timesheet takes and entered is
// refused with a message naming the box and its range; the box keeps its value.
class TestTimesheetRefusals : public QObject {
    Q_OBJECT
private slots:
    void numberBeyondRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("shown");   // in the box afterwards
        // Builds the expected refusal from the box caption, the exact typed text and the allowed
        // range.
        auto refused = [](const QString &caption, const QString &typed, const QString &range) {
            return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" değeri alınmadı: bu kutuya %3 arasında bir değer "
                                  "girilebilir. Kutu önceki değerini korudu.")
                .arg(caption, typed, range);
        };
        const QString amounts = QStringLiteral("0,00 ile 99.999.999,99");
        // 999.999.999 is past the amount limit, so the seeded 5 stays and reads "5,00".
        QTest::newRow("wage") << "spRX_0" << "999.999.999" << refused("Ücret", "999.999.999", amounts) << "5,00";
        // 99999999,99 is exactly the largest amount, so it is taken and shown with grouping.
        QTest::newRow("wage of eight digits") << "spRX_0" << "99999999,99" << QString() << "99.999.999,99";
        QTest::newRow("SSK days") << "spRX_22" << "1000" << refused("SSK Günü", "1000", "0 ile 999") << "5";
        // "1,2,3" is not a number at all, yet the refusal has the same form and range.
        QTest::newRow("bonus no number") << "spRX_21" << "1,2,3" << refused("İkramiye", "1,2,3", amounts) << "5,00";
        QTest::newRow("second income") << "spRX_24" << "100000000"
                                       << refused("GELİRLER, 2. satır", "100000000", amounts) << "5,00";
        // Bulk working days allow one decimal, so 999,9 passes and 1000 does not.
        QTest::newRow("bulk working days") << "sprT_0" << "1000" << refused("Çalışma Günü", "1000", "0,0 ile 999,9")
                                           << "5,0";
        QTest::newRow("bulk working days in range") << "sprT_0" << "999,9" << QString() << "999,9";
    }
    void numberBeyondRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        PuantajFixture::card("12345678901", "Ayşe", "Kara", "2009-01-01");
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        // The sprT boxes live on the bulk panel, and opening it asks a question that must be
        // answered Yes first.
        if (box.startsWith(u"sprT")) {
            env.responder.answers.enqueue(ui::vbYes);
            s->btnIlkMaas->click(); // Toplu Hesaplama
            QVERIFY(s->frm_Toplu->isVisible());
        }
        auto *cell = s->findChild<Grid *>(box);
        QVERIFY2(cell && cell->isVisible() && cell->isEnabled(), qPrintable(box));
        // The cell is seeded with 5 so the kept value is known; its format depends on the box
        // ("5,00", "5" or "5,0").
        cell->SetText(1, 1, QStringLiteral("5"));

        cell->setFocus();
        // F2 opens the cell editor, which must be the focus widget and sit inside the grid.
        QTest::keyClick(cell, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && cell->isAncestorOf(editor));
        // With the old text selected, the typed text replaces it instead of being appended.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), typed);
        {
            testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(Qt::Key_Return);
            const QPointer<QLineEdit> open(editor);
            testing::inEventLoop([&] { QTest::keyClick(editor, Qt::Key_Return); });
            // Waits until the editor is deleted or hidden, so the refusal, if any, has been shown
            // and closed.
            QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
            QVERIFY(!closer.stuck);
            QCOMPARE(closer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        }
        QCOMPARE(cell->GetText(1, 1), shown);
    }
};

PERSONEL_TEST(TestTimesheetRefusals);
#include "tst_timesheet_refusals.moc"
