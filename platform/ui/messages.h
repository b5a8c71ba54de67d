#pragma once
// Message boxes, input boxes, file dialogs and modal runs. In the program they
// show real Qt dialogs; a test installs a Responder that records every request
// and answers from its queues, so nothing ever blocks.
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace platform::ui {

// Message box styles and answers, with the values the program's screens use.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class Icon { None, Critical, Question, Exclamation, Information };

struct Message {
    QString text;
    QString title;
    int style = vbOKOnly;

    int buttons() const { return style & 7; }
    Icon icon() const;
    int defaultButton() const; // the answer of the default button
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString dir;
    QString filter;
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual int message(const Message &m) = 0;
    // An empty optional stands for a cancelled box.
    virtual std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    virtual QString fileDialog(const FileRequest &request) = 0;
    virtual int modal(QWidget *screen) = 0;
};

// nullptr brings back the real dialogs.
void setResponder(Responder *responder);
Responder *responder();

// The real box stays on the screen: a text too tall for it scrolls inside
// the box, above its buttons.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());
// The typed text, or the empty text when the box is cancelled.
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
std::optional<QString> inputText(const QString &prompt, const QString &title, const QString &defaultText);
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir);
// The three above show Qt's own file dialog, set up here: the file types
// in Turkish ("Klasör", "PDF Dosyası"; Qt's Turkish texts lack them), sizes
// and dates as a Turkish machine shows them whatever the system's language
// ("65,43 KiB", "15.12.2026 16:05"), and the details, each column as wide
// as its texts and header.
void setUpFileDialog(QFileDialog &dialog);

// Shows a screen modally and returns when it is closed (a QDialog's result,
// else 0). A screen that closes itself while it loads returns at once.
int runModal(QWidget *screen);

// A responder for tests: records every request and answers from queues.
// A message without a queued answer gets its default button; an input box
// without one is cancelled; a file dialog without one is cancelled; a modal
// run calls onModal when set and otherwise returns 0 at once.
class ScriptedResponder : public Responder {
public:
    QList<Message> messages;
    QQueue<int> answers;
    QList<QString> prompts;
    QQueue<std::optional<QString>> inputs;
    QList<FileRequest> fileRequests;
    QQueue<QString> files;
    QList<QWidget *> modalScreens;
    std::function<int(QWidget *)> onModal;

    int message(const Message &m) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString fileDialog(const FileRequest &request) override;
    int modal(QWidget *screen) override;

    const Message &last() const { return messages.last(); }
};

} // namespace platform::ui
