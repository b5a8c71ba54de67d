// The real message box on a display of 1366 x 768: whatever the length of
// its text, the box stays on the screen with its buttons, and every line of
// the text can be read in it.
#include "real_message_box.h"
#include "testenv.h"
#include "testregistry.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace platform::ui;

namespace {

// The offscreen platform gets a display of that size; set before the
// application starts.
const bool kScreenConfigured = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PERSONEL_SCREEN_1366_CONFIG);
    return true;
}();

// Height a window manager's title bar and border take above a box.
constexpr int kTitleBar = 30;

// Looks at each box once its own event loop runs, then answers it with its
// default button as the user does.
class BoxInspector : public QObject {
public:
    // The filter sits on the application, so it sees the Show event of every box, including those
    // made inside MsgBox; the destructor removes it so boxes shown after this test are not
    // answered.
    BoxInspector() { qApp->installEventFilter(this); }
    ~BoxInspector() override { qApp->removeEventFilter(this); }

    QString expected; // the text every box shows whole
    int boxes = 0;
    // One message per failed check; the test joins them into its failure text, so one run reports
    // every broken rule at once.
    QStringList faults;
    bool scrolled = false; // the text lay in a scroll area

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Only the Show event of a QMessageBox goes further, and false is returned for every
        // event, so each one still reaches its receiver.
        auto *box = qobject_cast<QMessageBox *>(object);
        if (!box || event->type() != QEvent::Show)
            return false;
        // The check waits for a zero timer, which fires once the box's own modal loop runs and the
        // box is laid out; the QPointer skips the work if the box was deleted before then.
        QTimer::singleShot(0, this, [this, guard = QPointer<QMessageBox>(box)] {
            if (!guard)
                return;
            ++boxes;
            inspect(guard);
            // Clicking the default button ends the box's loop as a user's answer does; guard is
            // read again after the click, and a box still visible is recorded and rejected so the
            // test cannot hang.
            if (QAbstractButton *answer = guard->defaultButton())
                answer->click();
            if (guard && guard->isVisible()) {
                faults << QStringLiteral("the default button did not close the box");
                guard->reject();
            }
        });
        return false;
    }

private:
    void fault(bool ok, const QString &what)
    {
        if (!ok)
            faults << what;
    }

    void inspect(QMessageBox *box)
    {
        // availableGeometry leaves out the panels of the desktop, and frameGeometry takes in the
        // window frame, so the whole box with its frame must lie in the usable area.
        const QRect area = box->screen()->availableGeometry();
        fault(area.contains(box->frameGeometry()), QStringLiteral("the box leaves the screen"));
        fault(box->height() + kTitleBar <= area.height(), QStringLiteral("no room for the title bar"));
        // Each button's rectangle is mapped to box coordinates; it must be visible and lie inside
        // box->rect().
        for (QAbstractButton *button : box->buttons())
            fault(button->isVisible() && box->rect().contains(QRect(button->mapTo(box, QPoint()), button->size())),
                  QStringLiteral("button %1 out of the box").arg(button->text()));

        // qt_msgbox_label is the object name QMessageBox gives its text label; the text must equal
        // expected, in which CR LF was made LF.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        fault(label && label->text() == expected, QStringLiteral("the text is not the message's"));
        if (!label)
            return;
        fault(label->isVisible(), QStringLiteral("the text is not shown"));
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // label lower than that hides its last lines.
        fault(label->height() >= label->heightForWidth(label->width()), QStringLiteral("the text is cut"));
        // A widget put in a QScrollArea is a child of its viewport, whose parent is the scroll
        // area, so two steps up from the label; any other nesting counts as no scroll area.
        auto *scroll = qobject_cast<QScrollArea *>(label->parentWidget() ? label->parentWidget()->parentWidget()
                                                                           : nullptr);
        scrolled = scroll != nullptr;
        if (!scroll) {
            fault(box->rect().contains(QRect(label->mapTo(box, QPoint()), label->size())),
                  QStringLiteral("the text is out of the box"));
            return;
        }
        QWidget *viewport = scroll->viewport();
        // A label no wider than the viewport needs no sideways scrolling, so no line ends beyond
        // the right edge.
        fault(label->width() <= viewport->width(), QStringLiteral("lines cut at the side"));
        fault(box->rect().contains(QRect(scroll->mapTo(box, QPoint()), scroll->size())),
              QStringLiteral("the text area is out of the box"));
        // The last line comes into sight at the bottom of the scroll bar.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // With the bar at its maximum, the label's bottom edge mapped into the viewport must be at
        // or above the viewport's height, e.g. a bottom at 480 in a 500-pixel viewport can be
        // read.
        fault(label->mapTo(viewport, QPoint(0, label->height())).y() <= viewport->height(),
              QStringLiteral("the last line cannot be reached"));
        scroll->verticalScrollBar()->setValue(0);
        fault(label->mapTo(viewport, QPoint()).y() == 0, QStringLiteral("the first line cannot be reached"));
    }
};

// Builds one line of count comma-separated entries made from i; for i = 1 the three fields are
// 12345678902, 1 (used twice) and 10000000001, so 40 entries give a paragraph that must wrap.
QString persons(const QString &rate, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("%1 ADI%2 SOYADIUZUN%2 (T.C. %3)").arg(12345678901LL + i).arg(i).arg(10000000000LL + i);
    return QStringLiteral("SGK oranı %1: ").arg(rate) + names.join(QStringLiteral(", "));
}

} // namespace

class TestMessageBoxScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Naming the variable keeps the compiler from warning that it is unused.
        Q_UNUSED(kScreenConfigured);
        // Every size rule in BoxInspector is judged against this screen, so a platform other than
        // the configured offscreen one fails here first.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    }

    void boxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("scrolls");
        const QString head = QStringLiteral("Kasım 2026 EMEKLİ sigortalılarının kartlarındaki SGK oranları farklı; "
                                            "belge basılmadı:\n\n");
        // The short text must be shown without a scroll area, and both long texts only with one.
        QTest::newRow("a short refusal") << QStringLiteral("Puantaj hesabı yapılmamış.") << int(vbCritical) << false;
        QTest::newRow("40 + 40 pensioners, wrapped")
            << head + persons("14", 40) + "\n" + persons("7,5", 40) << int(vbCritical) << true;
        QStringList lines;
        // The 120 lines are joined with CR LF, and expected has plain LF, so MsgBox must show each
        // CR LF as one line break.
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("%1. satır: 3.PXT dosyasının bu ayı kartı olmadığı için alınmadı").arg(i);
        QTest::newRow("120 lines, two buttons")
            << head + lines.join(QStringLiteral("\r\n")) << int(vbYesNo | vbQuestion) << true;
    }
    void boxFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(bool, scrolls);
        testing::TestEnv env;
        testing::RealMessageBoxes real;
        BoxInspector inspector;
        inspector.expected = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        int answer = 0;
        // The inspector answers the box with its default button while this call waits, so answer
        // holds that button's value.
        testing::inEventLoop([&] { answer = MsgBox(text, style, QStringLiteral("Dikkat")); });
        QCOMPARE(inspector.boxes, 1);
        QVERIFY2(inspector.faults.isEmpty(), qPrintable(inspector.faults.join(QStringLiteral("; "))));
        QCOMPARE(inspector.scrolled, scrolls);
        // The answer must match the default button a Message of the same text and style reports,
        // the answer a user pressing Enter gives.
        const Message asked{text, QString(), style};
        QCOMPARE(answer, asked.defaultButton());
    }
};

PERSONEL_TEST(TestMessageBoxScreen);
#include "tst_message_box_screen.moc"
