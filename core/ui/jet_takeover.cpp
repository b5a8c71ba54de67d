/*
 * Takes over the earlier program's database files with the user's consent, and remembers for the
 * rest of the run which files were declined or refused and why. TakeOverJetDatabases asks once
 * about all files not already declined. It then converts each one through takeOverJetDatabase
 * under Trap, while ProgressWindow shows that file's percentage. Each refusal goes into the
 * declined() table, so later calls skip the file unless askAgain is set. jetPrompts packages the
 * same question, message and progress routines as a JetPrompts value, and resetJetTakeOverState
 * empties the table.
 */
#include "core/ui/jet_takeover.h"

#include "core/ui/error_box.h"

#include "platform/error.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QHash>
#include <QVBoxLayout>

#include <memory>

namespace core {

namespace ui = platform::ui;

namespace {

// The files declined or refused in this run, each with why.
QHash<QString, QString> &declined()
{
    // A function-local static is built on first use, so every call in the run shares one table
    // keyed by the file path as passed.
    static QHash<QString, QString> reasons;
    return reasons;
}

bool ask(const QStringList &paths)
{
    // True only for Yes, which is also the default button.
    return ui::MsgBox(jetQuestionText(paths), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                      QStringLiteral("DİKKAT"))
           == ui::vbYes;
}

void tell(const QString &text) { ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, QStringLiteral("KORVAN VURIDAVURU")); }

// A small window of its own showing how far the take-over of a file is,
// with the percentage bar of the bulk runs; the screens behind it repaint
// meanwhile. Shown from a file's first report to its last.
class ProgressWindow {
public:
    ProgressWindow() = default;
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    void report(const QString &path, qint64 done, qint64 total)
    {
        // The window is built on the first report, so a take-over that never reports never creates
        // it.
        if (!m_window)
            build();
        // A new path resets the bar, caption and label, so files taken one after another share one
        // window.
        if (path != m_path) {
            m_path = path;
            m_caption = QFileInfo(path).fileName() + QStringLiteral(" >>>");
            m_bar->clear();
            lblDosya->setText(QStringLiteral("Eski programın dosyası bu programın biçimine aktarılıyor:\r\n") + path);
        }
        // 250 of 1000 rows gives 25. A done beyond total is capped at 100, and a total of 0 gives
        // 100.
        const int percent = total > 0 ? int(qMin<qint64>(done, total) * 100 / total) : 100;
        m_bar->step(percent, 100, m_caption);
        // The last report of a file hides the window, so a file whose total is 0 never shows it.
        if (done >= total) {
            m_window->hide();
        } else if (!m_window->isVisible()) {
            m_window->show();
            m_window->raise();
        }
        // Only non-input events are processed here, so the screens behind repaint while clicks and
        // keys wait until the copy is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void hide()
    {
        if (m_window)
            m_window->hide();
    }

private:
    void build()
    {
        // A top-level window without a parent, owned by the unique_ptr; the label and bar are
        // owned by it through their Qt parent.
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        m_window->setObjectName(QStringLiteral("frmJetAktarim"));
        m_window->setWindowTitle(QStringLiteral("KORVAN VURIDAVURU"));
        auto *layout = new QVBoxLayout(m_window.get());
        lblDosya = new QLabel(m_window.get());
        lblDosya->setObjectName(QStringLiteral("lblDosya"));
        PicBAR = new platform::widgets::PictureBox(m_window.get());
        PicBAR->setObjectName(QStringLiteral("PicBAR"));
        PicBAR->setFixedSize(400, 22);
        m_bar = std::make_unique<platform::widgets::PercentProgress>(PicBAR, ui::vbColor(0xFF0000),
                                                                      ui::vbColor(0xFFFFFF), true);
        layout->addWidget(lblDosya);
        layout->addWidget(PicBAR);
        m_window->adjustSize();
    }

    std::unique_ptr<QWidget> m_window;
    QLabel *lblDosya = nullptr;
    platform::widgets::PictureBox *PicBAR = nullptr;
    std::unique_ptr<platform::widgets::PercentProgress> m_bar;
    QString m_path, m_caption;
};

} // namespace

JetPrompts jetPrompts()
{
    // The window lives as long as the prompts.
    auto window = std::make_shared<ProgressWindow>();
    return {ask, tell, [window](const QString &path, qint64 done, qint64 total) { window->report(path, done, total); }};
}

bool TakeOverJetDatabases(const QList<JetDatabase> &files, bool askAgain, QList<JetNotTaken> *notTaken)
{
    QList<JetDatabase> asked;
    QStringList paths;
    for (const JetDatabase &f : files) {
        // Without askAgain, a file declined earlier in this run is not asked about again; its
        // stored reason goes to the caller instead.
        if (!askAgain && declined().contains(f.path)) {
            if (notTaken)
                notTaken->append({f.path, declined().value(f.path)});
            continue;
        }
        asked.append(f);
        paths << f.path;
    }
    const bool anyDeclined = asked.size() < files.size();
    // An empty file list gives true, while a list whose files were all declined earlier gives
    // false.
    if (asked.isEmpty())
        return !anyDeclined;
    // One question covers all the remaining files. No declines every one with the same text and
    // converts none.
    if (!ask(paths)) {
        for (const QString &p : std::as_const(paths)) {
            declined().insert(p, jetDeclinedText(p));
            if (notTaken)
                notTaken->append({p, jetDeclinedText(p)});
        }
        return false;
    }
    QList<JetTakeOver> done;
    bool allDone = true;
    ProgressWindow window;
    for (const JetDatabase &f : std::as_const(asked)) {
        bool taken = false;
        // Errors other than the two below are rethrown to Trap, which shows the error box with the
        // go-on flag; taken stays false and the loop goes on with the next file.
        Trap(QStringLiteral("Eski data aktarımı"), [&] {
            try {
                // The busy pointer covers one file's conversion and goes when the try block exits,
                // thrown or not.
                const platform::widgets::BusyCursor busy;
                done.append(takeOverJetDatabase(
                    f.path, f.kind, [&](qint64 rows, qint64 total) { window.report(f.path, rows, total); }));
                // A successful take-over erases any earlier refusal of the file, so a retry with
                // askAgain clears it.
                declined().remove(f.path);
                taken = true;
            } catch (const platform::Error &e) {
                window.hide();
                // A file refused, or a folder the program may not write to:
                // the file stays as it is, and the message says why.
                if (e.number() != ErrJetUnreadable && e.number() != platform::ErrPathFileAccess)
                    throw;
                // Remembered so that calls without askAgain skip the file. With notTaken the
                // reason is collected for the caller instead of being shown here.
                declined().insert(f.path, e.description());
                if (notTaken)
                    notTaken->append({f.path, e.description()});
                else
                    ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            }
        });
        allDone = allDone && taken;
    }
    // Shown only when jetLeftOutText has something to say about the files taken.
    if (const QString leftOut = jetLeftOutText(done); !leftOut.isEmpty())
        tell(leftOut);
    // True only when every file was asked about and converted.
    return allDone && !anyDeclined;
}

// With the table empty, the next call asks about every file again.
void resetJetTakeOverState() { declined().clear(); }

} // namespace core
