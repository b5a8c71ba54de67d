/*
 * Qt Test cases for the exit screen frm_cikis. Each case builds a fresh TestEnv and ScreenFixture.
 * The fixture's responder answers message boxes from queued answers, or from an onModal callback,
 * and records each box it shows; env.endRequests and env.ended() report whether the program was
 * asked to end. A case opens the screen, shortens the two timers where needed and clicks Evet or
 * Hayır. It then checks the labels, the bar, the timers and the messages. With chk1 unticked, Evet
 * starts a timed ending; with it ticked, Evet asks the backup question first.
 */
#include "screen_fixture.h"
#include "testregistry.h"

#include "transfer/screens/frm_cikis.h"

#include "core/screens/frm_anaform.h"
#include "platform/ui/program.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace platform::ui;
using testing::ScreenFixture;

namespace {

// The exact wording the screen must show when chk1 is ticked; tickedAndNo and tickedAndYes compare
// f.texts() with it, so a wording change in the screen has to be repeated here.
const QString kBackupQuestion = QStringLiteral(
    "Yedekleme sırasında diğer kullanıcıların programdan çıkmış olması gerekmektedir.\n"
    "Bu mesaj esnasında, diğer kullanıcıların sistemden çıktıklarından emin olunuz.\n\n"
    "Yedekleme işlemine devam etmek istermisiniz ?");

// The exit screen as ShowExitScreen makes it, shown.
QPointer<transfer::frm_cikis> openExitScreen(ScreenFixture &f)
{
    // A null result from the cast, whether the name is unknown or the widget is of another type,
    // makes this helper return null, and every caller stops at QVERIFY(screen).
    auto *screen = f.keep(qobject_cast<transfer::frm_cikis *>(core::createScreen(QStringLiteral("frm_cikis"))));
    if (!screen)
        return nullptr;
    // With delete-on-close, closing the screen destroys it, so the QPointer that tests hold turns
    // null and testing::unloaded can see the close.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->ControlFolder = testing::ModelEnv::binDir();
    screen->show();
    return screen;
}

// A screen open over the main window whose close asks a question first:
// the clerk stays on it or leaves it.
class AskingScreen : public QWidget {
public:
    // Runs inside closeEvent before the close is accepted or refused, so a test can look at what
    // else is on screen at the moment the question would appear.
    std::function<void()> asked;
    bool stay = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (asked)
            asked();
        // Ignoring the event keeps the widget open, which is how stay = true plays a clerk who
        // stays.
        event->setAccepted(!stay);
    }
};

} // namespace

class TestFrmCikis : public QObject {
    Q_OBJECT
private slots:
    // The "Çıkış" items and the logo strip's close button show the exit
    // screen, each time afresh.
    void exitItemsShowTheExitScreen()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        QStringList shown;
        // The callback stands in for the modal loop. It notes whether chk1 was ticked on arrival,
        // then ticks it and presses Hayır, so a screen reused for the second opening would report
        // "ticked".
        f.responder.onModal = [&](QWidget *w) {
            auto *exit = qobject_cast<transfer::frm_cikis *>(w);
            shown << (exit ? QString::fromLatin1(exit->chk1->isChecked() ? "ticked" : "unticked") : w->objectName());
            if (exit) {
                exit->chk1->setChecked(true);
                exit->XPButton1[1]->click(); // Hayır
            }
            return 0;
        };
        // Two different menu entries are clicked; each must produce its own unticked exit screen,
        // and neither may end the program because both are answered with Hayır.
        core::anaform()->VerticalMenu1_MenuItemClick(1, 5);
        core::anaform()->VerticalMenu1_MenuItemClick(2, 6);
        QCOMPARE(shown, QStringList({"unticked", "unticked"}));
        QVERIFY(!env.ended());
    }

    void opensQuiet()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        QCOMPARE(screen->Label1[1]->text(), QStringLiteral("PROGRAMDAN ÇIKMAK İSTİYOR MUSUNUZ ?"));
        QVERIFY(screen->Label1[1]->isVisible());
        QVERIFY(!screen->Label2->isVisible());
        QVERIFY(!screen->pBar->isVisible());
        QVERIFY(!screen->chk1->isChecked());
        // These defaults fix the timing of the countdown. The bar gets 10 every 250 ms, so it is
        // full after 10 ticks (2500 ms), and the next tick at 2750 ms ends the program before the
        // 3000 ms Timer1.
        QVERIFY(!screen->Timer1->isActive() && !screen->Timer2->isActive());
        QCOMPARE(screen->Timer1->interval(), 3000);
        QCOMPARE(screen->Timer2->interval(), 250);
        QCOMPARE(screen->pBar->maximum(), 100);

        screen->XPButton1[1]->click(); // Hayır
        QVERIFY(testing::unloaded(screen));
        QVERIFY(!env.ended());
    }

    // Without the tick: the warning replaces the question and the bar grows
    // by 10 a tick; the tick after the full bar ends the program (at the
    // intervals of opensQuiet, 2750 ms: before the 3000 ms timer). With the
    // bar held back, that timer ends it.
    void evetWithoutTheTick_data()
    {
        QTest::addColumn<int>("barInterval");
        QTest::addColumn<int>("endInterval");
        QTest::addColumn<QList<int>>("steps");
        // In the first row only the bar can end the program: its ticks record 10 to 100, and the
        // next tick ends it. In the second row the bar's timer never fires, so the bar records
        // nothing and the 20 ms Timer1 ends the program.
        QTest::newRow("the full bar ends it") << 10 << 3600000 << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        QTest::newRow("the timer ends it") << 3600000 << 20 << QList<int>{};
    }
    void evetWithoutTheTick()
    {
        QFETCH(int, barInterval);
        QFETCH(int, endInterval);
        QFETCH(QList<int>, steps);
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        screen->Timer2->setInterval(barInterval);
        screen->Timer1->setInterval(endInterval);
        QList<int> bar;
        // Using the screen as the connection's context drops the lambda together with the screen.
        connect(screen->pBar, &QProgressBar::valueChanged, screen, [&bar](int v) { bar << v; });

        screen->XPButton1[0]->click(); // Evet
        QVERIFY(!env.ended());
        // The frame is disabled while the countdown runs, so a second Evet cannot start a second
        // ending.
        QVERIFY(!screen->XPFrame1->isEnabled());
        QVERIFY(screen->Label2->isVisible());
        QVERIFY(!screen->Label1[1]->isVisible());
        QVERIFY(screen->pBar->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(env.ended(), 60000);
        // Exactly one end request together with both timers stopped shows that whichever timer
        // loses the race does not end the program again.
        QCOMPARE(env.endRequests, 1);
        QCOMPARE(bar, steps);
        QVERIFY(!screen->Timer1->isActive() && !screen->Timer2->isActive());
        QVERIFY(f.responder.messages.isEmpty());
    }

    // The question of the screen open over the main window comes with the
    // exit screen out of its way; staying there closes the exit screen,
    // leaving goes on to the end.
    void openScreenAsksWithTheExitScreenAway_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("stays") << true;
        QTest::newRow("leaves") << false;
    }
    void openScreenAsksWithTheExitScreenAway()
    {
        QFETCH(bool, stay);
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        // A 10 ms end timer lets the "leaves" row reach its end quickly once the asking screen has
        // closed.
        screen->Timer1->setInterval(10);
        auto *open = f.keep(new AskingScreen);
        open->show();
        // AcikForm() returns an assignable slot; putting the asking screen there makes it the
        // screen that Evet has to close before the exit goes on.
        core::AcikForm() = open;
        bool exitShown = true;
        // exitShown is taken at the moment of the question and must be false, meaning the exit
        // screen was hidden first.
        open->asked = [&] { exitShown = screen && screen->isVisible(); };
        open->stay = stay;

        screen->XPButton1[0]->click(); // Evet
        QVERIFY(!exitShown);
        QCOMPARE(open->isVisible(), stay);
        // Staying makes the exit screen close itself without ending the program. Leaving brings it
        // back with its warning label, and the end timer then ends the program.
        if (stay) {
            QVERIFY(testing::unloaded(screen));
            QVERIFY(!env.ended());
            return;
        }
        QVERIFY(screen->isVisible());
        QVERIFY(screen->Label2->isVisible());
        QTRY_VERIFY(env.ended());
    }

    void tickedAndNo()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        screen->chk1->setChecked(true);
        // Answering No to the backup question still ends the program at once: no archive is
        // written and the countdown label never appears.
        f.responder.answers << vbNo;
        screen->XPButton1[0]->click();
        QCOMPARE(env.endRequests, 1);
        QCOMPARE(f.texts(), QStringList{kBackupQuestion});
        QCOMPARE(f.responder.messages.at(0).title, QStringLiteral("Dikkat"));
        QCOMPARE(f.responder.messages.at(0).style, vbYesNo | vbQuestion);
        QCOMPARE(QDir(f.program.app("Yedek")).entryList(QDir::Files), QStringList());
        QVERIFY(!screen->Label2->isVisible());
    }

    // Ticked, Yes: the day's archives in Yedek without a message, the bar
    // moving meanwhile, and the program ends only once the backup is over.
    void tickedAndYes()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        // A 10 ms bar timer makes the bar move while the backup runs, which the non-empty bar list
        // checks.
        screen->Timer2->setInterval(10);
        QList<int> bar;
        connect(screen->pBar, &QProgressBar::valueChanged, screen, [&bar](int v) { bar << v; });
        int ends = 0;
        bool archivesAtEnd = false;
        // The end handler checks both archives at the moment the program ends, so it proves the
        // end waits for the backup to finish.
        setEndProgramHandler([&](int) {
            ++ends;
            archivesAtEnd = QFile::exists(f.program.app("Yedek/P20261211.zip"))
                && QFile::exists(f.program.app("Yedek/i20261211.zip"));
        });
        screen->chk1->setChecked(true);
        f.responder.answers << vbYes;
        screen->XPButton1[0]->click();

        QCOMPARE(ends, 1);
        QVERIFY(archivesAtEnd);
        QCOMPARE(f.texts(), QStringList{kBackupQuestion});
        QVERIFY(!screen->Label2->isVisible());
        QVERIFY(!screen->Label1[1]->isVisible());
        QVERIFY(!bar.isEmpty());
        QVERIFY(testing::opensWith(f.program.app("Yedek/P20261211.zip"), QStringLiteral("4veknor7")));
        QVERIFY(!screen->Timer1->isActive() && !screen->Timer2->isActive());
    }

    // A backup on exit that fails asks whether to leave anyway.
    void failedBackupAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes: the program ends") << int(vbYes);
        QTest::newRow("No: the program goes on") << int(vbNo);
    }
    void failedBackupAsks()
    {
        QFETCH(int, answer);
        testing::TestEnv env;
        ScreenFixture f(env);
        // A plain file named Yedek, where the backup folder belongs, makes the archive write fail.
        f.program.write("Yedek", "yedek klasörü yerine bir dosya");
        QPointer<transfer::frm_cikis> screen = openExitScreen(f);
        QVERIFY(screen);
        screen->chk1->setChecked(true);
        // The first answer accepts the backup question; the second answers the question about
        // leaving after the failure.
        f.responder.answers << vbYes << answer;
        screen->XPButton1[0]->click();

        QCOMPARE(f.responder.messages.size(), 2);
        const Message &question = f.responder.messages.at(1);
        QCOMPARE(question.title, QStringLiteral("Dikkat"));
        QVERIFY2(question.text.contains(f.program.app("Yedek/P20261211.zip")), qPrintable(question.text));
        QCOMPARE(question.buttons(), int(vbYesNo));
        // No is the default button, so pressing Enter keeps the program running.
        QCOMPARE(question.defaultButton(), int(vbNo));
        if (answer == vbYes) {
            QCOMPARE(env.endRequests, 1);
            return;
        }
        QVERIFY(!env.ended());
        QVERIFY(testing::unloaded(screen));
    }
};

PERSONEL_TEST(TestFrmCikis);
#include "tst_frm_cikis.moc"
