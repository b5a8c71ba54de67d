/*
 * Checks MsgBox, InputBox, getSaveFileName, runModal, endProgram and the busy cursor against the
 * responder that TestEnv puts in place of real dialogs. MsgBox decodes its style into an icon and
 * a default answer; queued answers, inputs and file names are taken in order, and an empty queue
 * gives the default button or an empty string. The responder records each message, prompt, file
 * request and modal run it sees, so each test reads back what was asked.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

using namespace platform::ui;

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void styleDecoding_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultAnswer");
        QTest::newRow("ok only") << int(vbOKOnly) << int(Icon::None) << int(vbOK);
        QTest::newRow("ok cancel critical") << int(vbOKCancel | vbCritical) << int(Icon::Critical) << int(vbOK);
        QTest::newRow("yes no question, 2nd default")
            << int(vbYesNo | vbQuestion | vbDefaultButton2) << int(Icon::Question) << int(vbNo);
        QTest::newRow("yes no cancel, 3rd default")
            << int(vbYesNoCancel | vbExclamation | vbDefaultButton3) << int(Icon::Exclamation) << int(vbCancel);
        QTest::newRow("information") << int(vbInformation) << int(Icon::Information) << int(vbOK);
        // A default button past the last button falls back to the first one: OK-only with the
        // third as default still answers OK.
        QTest::newRow("default past the buttons") << int(vbOKOnly | vbDefaultButton3) << int(Icon::None) << int(vbOK);
    }
    void styleDecoding()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(int, defaultAnswer);
        testing::TestEnv env;
        // With no answer queued, MsgBox returns the default answer its style picks; the responder
        // keeps title, text and icon of the one message it saw.
        QCOMPARE(MsgBox(QStringLiteral("metin"), style, QStringLiteral("başlık")), defaultAnswer);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(int(env.responder.last().icon()), icon);
        QCOMPARE(env.responder.last().title, QStringLiteral("başlık"));
        QCOMPARE(env.responder.last().text, QStringLiteral("metin"));
    }

    void queuedAnswersComeInOrder()
    {
        testing::TestEnv env;
        // Answers are used front first, one per MsgBox call; once both are used the third call
        // gets the default, here Yes.
        env.responder.answers << vbNo << vbYes;
        QCOMPARE(MsgBox(QStringLiteral("a"), vbYesNo), int(vbNo));
        QCOMPARE(MsgBox(QStringLiteral("b"), vbYesNo), int(vbYes));
        QCOMPARE(MsgBox(QStringLiteral("c"), vbYesNo), int(vbYes)); // queue empty: default
    }

    void inputAndFileDialogsNeverBlock()
    {
        testing::TestEnv env;
        // An empty input queue means the prompt was cancelled, giving an empty string; every call,
        // answered or not, is recorded as a prompt, hence two.
        QCOMPARE(InputBox(QStringLiteral("Şifre")), QString()); // cancelled
        env.responder.inputs.enqueue(QStringLiteral("1234"));
        QCOMPARE(InputBox(QStringLiteral("Şifre")), QStringLiteral("1234"));
        QCOMPARE(env.responder.prompts.size(), 2);

        QCOMPARE(getSaveFileName(nullptr, QStringLiteral("Kaydet"), QStringLiteral("/tmp"), QStringLiteral("PDF (*.pdf)")),
                 QString());
        env.responder.files.enqueue(QStringLiteral("/tmp/a.pdf"));
        QCOMPARE(getSaveFileName(nullptr, QStringLiteral("Kaydet"), QStringLiteral("/tmp"), QString()),
                 QStringLiteral("/tmp/a.pdf"));
        // fileRequests keeps every request in order, so the first one is the cancelled request
        // made with the PDF filter.
        QCOMPARE(env.responder.fileRequests.first().kind, FileDialogKind::Save);
        QCOMPARE(env.responder.fileRequests.first().filter, QStringLiteral("PDF (*.pdf)"));
    }

    void modalRunGoesThroughTheResponder()
    {
        testing::TestEnv env;
        QDialog dialog;
        // onModal takes the place of the real modal run; done(5) sets the dialog's result, and
        // that value comes back from runModal.
        env.responder.onModal = [](QWidget *w) {
            static_cast<QDialog *>(w)->done(5);
            return static_cast<QDialog *>(w)->result();
        };
        QCOMPARE(runModal(&dialog), 5);
        QCOMPARE(env.responder.modalScreens.size(), 1);
    }

    void realModalRunReturnsWhenTheScreenCloses()
    {
        // With no responder, runModal shows the widget for real; the zero timer closes it once its
        // loop runs, and a plain widget with no dialog result gives 0.
        setResponder(nullptr);
        QWidget screen;
        QTimer::singleShot(0, &screen, &QWidget::close);
        QCOMPARE(runModal(&screen), 0);
        QVERIFY(!screen.isVisible());
    }

    void endProgramIsCapturedInTests()
    {
        testing::TestEnv env;
        // TestEnv counts the request and keeps its exit code, and the test process goes on
        // running.
        endProgram(3);
        QCOMPARE(env.endRequests, 1);
        QCOMPARE(env.lastExitCode, 3);
    }

    void busyCursorIsAStateNotAStack()
    {
        testing::TestEnv env;
        // Setting the busy cursor twice does not stack it: one restoreDefaultCursor clears it,
        // leaving no override cursor at all.
        setBusyCursor(true);
        setBusyCursor(true);
        QVERIFY(isBusyCursor());
        QVERIFY(QGuiApplication::overrideCursor());
        restoreDefaultCursor();
        QVERIFY(!isBusyCursor());
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

PERSONEL_TEST(TestMessages);
#include "tst_messages.moc"
