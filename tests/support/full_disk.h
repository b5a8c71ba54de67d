#pragma once
// The program folder and the machine folder each on a small file system of
// its own (tmpfs, or ext2 of 1 KB blocks), to be filled once a screen is
// ready; and a clerk's clicks run in QApplication::exec() as app/main.cpp
// runs the program, with nothing around it to catch.
#include "modelenv.h"
#include "mount_fixture.h"
#include "testenv.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace testing {

enum class DiskKind { Tmpfs, SmallBlocks };

class FullDisks {
public:
    // Mounts before the program's files are made in the folders.
    FullDisks(const ModelEnv &env, DiskKind kind)
    {
        for (const QString &folder : {env.appDir(), env.machineDir()}) {
            if (kind == DiskKind::Tmpfs)
                m_tmpfs.push_back(std::make_unique<SmallFileSystem>(folder, "size=4m"));
            else
                m_blocks.push_back(std::make_unique<BlockFileSystem>(folder, 4 << 20));
        }
    }
    bool isMounted() const
    {
        for (const auto &fs : m_tmpfs)
            if (!fs->isMounted())
                return false;
        for (const auto &fs : m_blocks)
            if (!fs->isMounted())
                return false;
        return true;
    }
    // Takes every free byte of both.
    bool fill() const
    {
        bool filled = true;
        for (const auto &fs : m_tmpfs)
            filled = fs->fill(QStringLiteral("dolgu")) && filled;
        for (const auto &fs : m_blocks)
            filled = fs->fill(QStringLiteral("dolgu")) && filled;
        return filled;
    }

private:
    std::vector<std::unique_ptr<SmallFileSystem>> m_tmpfs;
    std::vector<std::unique_ptr<BlockFileSystem>> m_blocks;
};

// Runs the program's event loop, as app/main.cpp does, until what `post`
// posted (and what that posted at once) is handled.
inline void runInTheProgram(const std::function<void()> &post)
{
    post();
    // Posted after the work: the loop ends once it is handled (exit, not
    // quit, which would close the windows first).
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QApplication::exec();
}

// A click on each widget as the display delivers it, in the program's
// event loop. A widget gone meanwhile (a screen that closed) gets no
// click: Qt drops its events.
inline void clickInTheProgram(const QList<QWidget *> &targets)
{
    runInTheProgram([&targets] {
        for (QWidget *w : targets) {
            // Near the left edge: a check box's indicator is there.
            const QPointF at(qMin(8, w->width() / 2), w->height() / 2);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                                                               type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                : Qt::NoButton,
                                                               Qt::NoModifier));
        }
    });
}

// The one message the full disk gave: in the program's words, naming the
// folder of the file and the room; no error box, no end of the program.
// Empty when so, else what went otherwise.
inline QString fullDiskFault(const platform::ui::ScriptedResponder &responder, bool ended, const QString &folder)
{
    if (ended)
        return QStringLiteral("the program was ended");
    if (responder.messages.size() != 1)
        return QStringLiteral("%1 messages").arg(responder.messages.size());
    const platform::ui::Message &m = responder.last();
    if (m.title == QLatin1String("GENEL HATA"))
        return QStringLiteral("the error box: ") + m.text;
    if (!m.text.contains(QStringLiteral("Diskte")) || !m.text.contains(QStringLiteral("\"") + folder + '"')
        || !m.text.contains(QStringLiteral("boş yer")))
        return QStringLiteral("no full disk named: ") + m.text;
    return QString();
}

inline QString fullDiskFault(const TestEnv &env, const QString &folder)
{
    return fullDiskFault(env.responder, env.ended(), folder);
}

} // namespace testing
