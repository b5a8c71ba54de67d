// The screen walk's refusals: a date or a number typed into a box of a
// screen as the menu opens it, on a display of 1366 x 768, that the box does
// not take.
#include "../walk/walk_world.h"
#include "real_message_box.h"
#include "table_parts.h"
#include "testregistry.h"

#include "app/all_screens.h"
#include "platform/grid/grid.h"

#include <QScreen>

using namespace walk;

class TestWalkRefusals : public QObject {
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
    // An invalid date typed over a date and entered is refused with the date
    // message, and the box gets back the date it had; every date box.
    // Each function takes every third row: a screen opened through the menu
    // takes long on a busy machine.
    void invalidDateRefusedRows(testing::TablePart part)
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        auto row = [&part](int group, int item, const QString &box, const QString &typed) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            if (part.takes())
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

private slots:
    PERSONEL_TABLE_PART(invalidDateRefused, 1, 3)
    PERSONEL_TABLE_PART(invalidDateRefused, 2, 3)
    PERSONEL_TABLE_PART(invalidDateRefused, 3, 3)

private:
    // A number typed beyond what its box takes and entered is refused with a
    // message naming the box and its range, and the box keeps its value;
    // the largest value the box takes is taken.
    // Each function takes every third row: a screen opened through the menu
    // takes long on a busy machine.
    void numberBeyondRangeRefusedRows(testing::TablePart part)
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("shown");   // in the box afterwards
        auto row = [&part](int group, int item, const QString &box, const QString &typed, const QString &message,
                          const QString &shown) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            if (part.takes())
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

private slots:
    PERSONEL_TABLE_PART(numberBeyondRangeRefused, 1, 3)
    PERSONEL_TABLE_PART(numberBeyondRangeRefused, 2, 3)
    PERSONEL_TABLE_PART(numberBeyondRangeRefused, 3, 3)
};

PERSONEL_TEST(TestWalkRefusals);
#include "tst_walk_refusals.moc"
