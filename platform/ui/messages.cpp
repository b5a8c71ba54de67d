/*
 * Carries out message boxes, input boxes, file dialogs and modal runs, sending each request to the
 * installed Responder when there is one and otherwise to real Qt dialogs. A message's style packs
 * its buttons, icon and default button into one int, and answersOf turns the button code into the
 * ordered answers that both the real box and the default-button choice use. The real box grows a
 * scroll area when its text would run past the screen. File dialogs are Qt's own, with a Turkish
 * type column and Turkish size and date formats. ScriptedResponder records each request and
 * answers from queues, so the same calls run without showing anything.
 */
#include "messages.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace platform::ui {

namespace {
// While set, every public function below hands its request here instead of opening a dialog.
Responder *g_responder = nullptr;

// Turns an answer code into Qt's standard button. Unknown codes give NoButton.
QMessageBox::StandardButton toQt(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// The answers in the order the buttons are added. This order is also what the default-button index
// counts in. Any unknown button code, vbOKOnly included, gives OK alone.
QList<int> answersOf(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// A message box that stays on the screen: a text that would take it past
// the screen's height scrolls inside it, every line of it reachable, with
// the buttons below it in sight.
class ScreenFitBox : public QMessageBox {
protected:
    void showEvent(QShowEvent *event) override
    {
        // The base call has to come first: the overflow below is measured against the size it
        // gives.
        QMessageBox::showEvent(event); // sizes the box to its text
        fitScreen();
    }

private:
    // Room kept for the window manager's title bar and border, which are not
    // known before the box is on the screen.
    static constexpr int kFrameRoom = 40;

    // Runs once per box, and only when Qt's text label is found in the grid layout. The title bar
    // is counted as at least kFrameRoom. For a box 1200 tall with a 40-pixel frame on a 1040-pixel
    // screen area, the overflow is 200. The label's scroll area then loses 200 pixels of height,
    // and the box is fixed at 1000. The scroll bar's width is added only as far as the screen has
    // room beside the box.
    void fitScreen()
    {
        const QScreen *shown = screen();
        auto *grid = qobject_cast<QGridLayout *>(layout());
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (m_scrolls || !shown || !grid || !label || grid->indexOf(label) < 0)
            return;
        const QRect area = shown->availableGeometry();
        const int frame = std::max(frameGeometry().height() - height(), kFrameRoom);
        const int overflow = height() + frame - area.height();
        if (overflow <= 0)
            return;
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int widthLeft = std::max(0, area.width() - (frameGeometry().width() - width()) - width());
        const QSize text(label->width(), label->height() - overflow);
        const int added = std::min(bar, widthLeft);

        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("metinAlani"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidgetResizable(true);
        // The label goes into the scroll area, which takes over the label's grid cell, so the icon
        // and buttons keep their places.
        grid->removeWidget(label);
        scroll->setWidget(label);
        scroll->setMinimumSize(text.width() + added, text.height());
        grid->addWidget(scroll, row, column, rows, columns);
        label->show(); // both came after the box was shown
        scroll->show();
        m_scrolls = true;
        setFixedSize(width() + added, height() - overflow);
        // Re-places the box for its new, fixed size.
        adjustPosition(parentWidget());
    }

    bool m_scrolls = false;
};

int showRealMessage(const Message &m)
{
    ScreenFitBox box;
    QString text = m.text;
    // Windows line breaks become single newlines, so each line is shown once.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    box.setWindowTitle(m.title);
    switch (m.icon()) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    for (int a : answersOf(m.buttons()))
        box.addButton(toQt(a));
    box.setDefaultButton(toQt(m.defaultButton()));
    box.exec();
    // The clicked standard button is mapped back to the answer it came from.
    const auto clicked = box.standardButton(box.clickedButton());
    for (int a : answersOf(m.buttons()))
        if (toQt(a) == clicked)
            return a;
    // Closed without a button: Cancel where there is one, else the only one.
    const QList<int> all = answersOf(m.buttons());
    return all.contains(vbCancel) ? vbCancel : all.last();
}

// The type column of the file dialog.
class TurkishFileTypes : public QFileIconProvider {
public:
    // A drive root and a folder get fixed words. A file gets its upper-cased suffix before the
    // file word, so a.pdf shows as PDF, and a file without a suffix gets the plain word.
    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Sürücü");
        if (info.isDir())
            return QStringLiteral("Klasör");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix.toUpper() + QStringLiteral(" Dosyası");
    }
};

// Keeps the types as long as the dialog that shows them.
class TurkishFileTypesOf : public QObject {
public:
    // Parented to the dialog, so the provider inside it is deleted with the dialog.
    explicit TurkishFileTypesOf(QObject *dialog) : QObject(dialog) {}
    TurkishFileTypes types;
};

// The size and date columns of the file dialog as a Turkish machine shows
// them ("65,43 KiB", "15.12.2026 16:05"): Qt's model formats them by the
// system's locale, whatever the program's.
class TurkishFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of the size and date columns is rewritten, and only over a
    // QFileSystemModel. Folders show no size, and an unknown date shows as empty.
    QVariant data(const QModelIndex &index, int role) const override
    {
        enum { SizeColumn = 1, TimeColumn = 3 };
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != TimeColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (!source.isValid())
            return QString();
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        if (index.column() == SizeColumn)
            return files->isDir(source) ? QString() : turkish.formattedDataSize(files->size(source));
        const QDateTime changed = files->lastModified(source);
        return changed.isValid() ? turkish.toString(changed, QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    }
};

QString runFileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                      QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    setUpFileDialog(dialog);
    // Returns the first selected path, or an empty string when the dialog is cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QEventLoop *loop) : m_loop(loop) {}
    // Ends the loop when the watched screen closes or hides. It returns false, so the screen still
    // gets the event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};
} // namespace

Icon Message::icon() const
{
    // The mask keeps the icon bits. A style of 292 (vbYesNo + vbQuestion + vbDefaultButton2) gives
    // 32, the question icon.
    switch (style & 0x70) {
    case vbCritical: return Icon::Critical;
    case vbQuestion: return Icon::Question;
    case vbExclamation: return Icon::Exclamation;
    case vbInformation: return Icon::Information;
    }
    return Icon::None;
}

int Message::defaultButton() const
{
    const QList<int> all = answersOf(buttons());
    // The 256s bits index the answers. For 292 that is (292 & 0x300) >> 8 = 1, so the default is
    // vbNo of {vbYes, vbNo}. An index past the list falls back to the first answer.
    const int index = (style & 0x300) >> 8;
    return all.value(index, all.first());
}

void setResponder(Responder *r) { g_responder = r; }
Responder *responder() { return g_responder; }

int MsgBox(const QString &prompt, int style, const QString &title)
{
    // Only a null title is replaced by the fixed default. An empty but non-null title is kept.
    Message m{prompt, title.isNull() ? QStringLiteral("personel") : title, style};
    if (g_responder)
        return g_responder->message(m);
    return showRealMessage(m);
}

std::optional<QString> inputText(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (g_responder)
        return g_responder->input(prompt, title, defaultText);
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled box is the empty optional, so an empty entry can still be told apart here.
    if (!ok)
        return std::nullopt;
    return text;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // Cancel and an empty entry both come back as an empty string.
    return inputText(prompt, title, defaultText).value_or(QString());
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_responder)
        return g_responder->fileDialog({FileDialogKind::Open, caption, dir, filter});
    return runFileDialog(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_responder)
        return g_responder->fileDialog({FileDialogKind::Save, caption, dir, filter});
    return runFileDialog(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    if (g_responder)
        return g_responder->fileDialog({FileDialogKind::Folder, caption, dir, QString()});
    return runFileDialog(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

void setUpFileDialog(QFileDialog &dialog)
{
    // Qt's own dialog on every desktop, so that what is set here shows.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.fileMode() == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // The provider lives in an object the dialog owns, so it lasts as long as the dialog.
    dialog.setIconProvider(&(new TurkishFileTypesOf(&dialog))->types);
    // Before the header is set up: a new model resets it.
    if (!dialog.proxyModel())
        dialog.setProxyModel(new TurkishFileDetails(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // The dialog is at least 760 by 460, or larger if its size hint asks for it.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
}

int runModal(QWidget *screen)
{
    // A QDialog runs its own exec. Any other widget gets a local event loop that ends when the
    // screen closes, hides or is destroyed.
    if (g_responder)
        return g_responder->modal(screen);
    if (auto *dialog = qobject_cast<QDialog *>(screen))
        return dialog->exec();
    QPointer<QWidget> guard(screen);
    QEventLoop loop;
    CloseWatcher watcher(&loop);
    screen->installEventFilter(&watcher);
    QObject::connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
    // A screen that closed itself while showing would already have sent its close, before the loop
    // ran. Entering the loop then would never end, so it is skipped.
    if (guard && guard->isVisible())
        loop.exec();
    // The watcher lives on the stack, so the filter is removed before it goes out of scope, if the
    // screen still exists.
    if (guard)
        guard->removeEventFilter(&watcher);
    return 0;
}

int ScriptedResponder::message(const Message &m)
{
    messages.append(m);
    // Queued answers are used in order. Once the queue is empty, each message gets its default
    // button.
    if (!answers.isEmpty())
        return answers.dequeue();
    return m.defaultButton();
}

std::optional<QString> ScriptedResponder::input(const QString &prompt, const QString &, const QString &)
{
    prompts.append(prompt);
    // An empty queue answers with an empty optional, which counts as a cancelled box.
    if (!inputs.isEmpty())
        return inputs.dequeue();
    return std::nullopt;
}

QString ScriptedResponder::fileDialog(const FileRequest &request)
{
    fileRequests.append(request);
    // An empty string stands for a cancelled file dialog.
    if (!files.isEmpty())
        return files.dequeue();
    return QString();
}

int ScriptedResponder::modal(QWidget *screen)
{
    modalScreens.append(screen);
    // Without onModal, the run returns 0 at once without showing the screen.
    if (onModal)
        return onModal(screen);
    return 0;
}

} // namespace platform::ui
