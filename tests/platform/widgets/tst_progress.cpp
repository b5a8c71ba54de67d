#include "testregistry.h"

#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace platform::widgets;

namespace {

// Counts the paint events a widget gets.
class Painted : public QObject {
public:
    explicit Painted(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

const QColor kFore(0xFF0000), kBack(Qt::white);
const QString kCaption = QStringLiteral("Personel >>> ");

QImage blank(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kBack);
    return picture;
}

// The bar of `value` of `maximum` drawn once on a white picture.
QImage freshBar(QSize size, int value, int maximum)
{
    QImage picture = blank(size);
    DrawPercentBar(picture, value, maximum, kCaption, kFore, kBack, true);
    return picture;
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    // A script of steps at times of the clock, in ms: "30" a step at 30,
    // "30L" the last step at 30, "R" a restart; `drawn` says for each step
    // whether it is drawn.
    void pacing_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("the first step at once") << "1000" << "y";
        QTest::newRow("steps inside the interval wait") << "0 10 49" << "ynn";
        QTest::newRow("a step at the interval is drawn") << "0 50 60 100" << "yyny";
        QTest::newRow("counted from the last drawing, not the last step") << "0 30 60 90 110" << "ynyny";
        QTest::newRow("a clock standing still") << "5 5 5 5" << "ynnn";
        QTest::newRow("the last step whatever the clock") << "0 1L" << "yy";
        QTest::newRow("the last step starts the interval again") << "0 10L 40 60" << "yyny";
        QTest::newRow("a restart draws the next step") << "0 10 R 20 30" << "ynyn";
        QTest::newRow("a new run started at once") << "0 R 0 R 0" << "yyy";
    }
    void pacing()
    {
        QFETCH(QString, script);
        QFETCH(QString, drawn);
        qint64 now = 0;
        ProgressPacer pacer([&now] { return now; });
        QString seen;
        for (const QString &token : script.split(u' ')) {
            if (token == u'R') {
                pacer.restart();
                continue;
            }
            const bool last = token.endsWith(u'L');
            now = QStringView(token).left(token.size() - (last ? 1 : 0)).toLongLong();
            seen += pacer.due(last) ? u'y' : u'n';
        }
        QCOMPARE(seen, drawn);
    }

    // Each drawing brings the controls to the run's state and paints them
    // before it returns; a step not drawn waits for the next drawing or the
    // end, and a restart forgets it.
    void drawsAndShowsAtOnce()
    {
        QWidget window;
        auto *a = new QWidget(&window), *b = new QWidget(&window);
        a->setFixedSize(50, 20);
        b->setFixedSize(50, 20);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Painted paintedA(a), paintedB(b);
        qint64 now = 0;
        int draws = 0;
        PacedProgress progress({a, b}, [&draws] { ++draws; }, [&now] { return now; });
        const auto counts = [&] { return QList<int>{draws, paintedA.count, paintedB.count}; };

        progress.update();
        QCOMPARE(counts(), QList<int>({1, 1, 1}));
        now = 20;
        progress.update();
        QCOMPARE(counts(), QList<int>({1, 1, 1}));
        progress.finish();
        QCOMPARE(counts(), QList<int>({2, 2, 2}));
        progress.finish(); // nothing left to draw
        QCOMPARE(counts(), QList<int>({2, 2, 2}));
        now = 30;
        progress.update();
        progress.restart();
        progress.finish();
        QCOMPARE(counts(), QList<int>({2, 2, 2}));
        progress.update(true);
        QCOMPARE(counts(), QList<int>({3, 3, 3}));

        delete b; // a control gone is passed over
        now = 100;
        progress.update();
        QCOMPARE(counts(), QList<int>({4, 4, 3}));
    }

    // Steps as "value/maximum@ms", "R" a restart, "F" the run's end: the
    // picture shows the bar of the last step drawn as one drawing on a
    // cleared picture, however many drew before it; the control given with
    // the bar is painted with it.
    void percentBar_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("drawings");
        QTest::newRow("a lower value after a restart") << "80/100@0 R 20/100@10" << 20 << 100 << 2;
        QTest::newRow("a lower percent within a run") << "3/4@0 3/10@60" << 3 << 10 << 2;
        QString run;
        for (int v = 1; v <= 500; ++v)
            run += QStringLiteral("%1/500@%1 ").arg(v);
        QTest::newRow("500 steps in 500 ms, ending whole") << run.trimmed() << 500 << 500 << 11;
        QTest::newRow("a step inside the interval drawn at the end") << "1/10@0 2/10@20 F" << 2 << 10 << 2;
        QTest::newRow("an end with nothing waiting") << "1/10@0 2/10@50 F" << 2 << 10 << 2;
        QTest::newRow("a run ended below its maximum") << "1/40@0 2/40@10 37/40@20 F" << 37 << 40 << 2;
        QTest::newRow("a value of 0 draws nothing") << "0/10@0 F" << 0 << 10 << 0;
        QTest::newRow("a value of 0 is no first step") << "0/10@0 1/10@10" << 1 << 10 << 1;
    }
    void percentBar()
    {
        QFETCH(QString, script);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, drawings);
        QWidget window;
        auto *picture = new PictureBox(&window);
        auto *label = new QWidget(&window);
        picture->setFixedSize(240, 20);
        label->setFixedSize(240, 20);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(picture);
        layout->addWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qint64 now = 0;
        PercentProgress progress(picture, kFore, kBack, true, {label}, [&now] { return now; });
        Painted paintedPicture(picture), paintedLabel(label);
        for (const QString &token : script.split(u' ')) {
            if (token == u'R') {
                progress.restart();
            } else if (token == u'F') {
                progress.finish();
            } else {
                const QStringList parts = token.split(QRegularExpression(QStringLiteral("[/@]")));
                now = parts.at(2).toLongLong();
                progress.step(parts.at(0).toInt(), parts.at(1).toInt(), kCaption);
            }
        }
        QCOMPARE(paintedPicture.count, drawings);
        QCOMPARE(paintedLabel.count, drawings);
        QCOMPARE(picture->image(), value == 0 ? blank(picture->size()) : freshBar(picture->size(), value, maximum));
    }

    // A new run's empty bar: shown at once, and nothing of the last run's
    // steps drawn after it.
    void clearShowsAnEmptyBar()
    {
        PictureBox picture;
        picture.setFixedSize(240, 20);
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        qint64 now = 0;
        PercentProgress progress(&picture, kFore, kBack, true, {}, [&now] { return now; });
        progress.step(5, 10, kCaption);
        now = 10;
        progress.step(6, 10, kCaption);
        Painted painted(&picture);
        progress.clear();
        QCOMPARE(painted.count, 1);
        progress.finish();
        QCOMPARE(painted.count, 1);
        QCOMPARE(picture.image(), blank(picture.size()));
        progress.step(1, 10, kCaption); // the next run's first step
        QCOMPARE(picture.image(), freshBar(picture.size(), 1, 10));
    }
};

PERSONEL_TEST(TestProgress);
#include "tst_progress.moc"
