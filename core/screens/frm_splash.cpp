/*
 * Stops a second copy of the program with a lock file in the machine folder, then runs the
 * first-run set-up and closes the start-up form. The lock sits in a function-local static, so it
 * is held until releaseInstanceLock or program exit. startProgram drives Form_Load on a stack form
 * without ever showing it.
 */
#include "core/screens/frm_splash.h"

#include "core/screens/frm_firstRun.h"
#include "core/ui/data_access.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QVBoxLayout>
#include <memory>

namespace core {

namespace ui = platform::ui;

namespace {
std::unique_ptr<QLockFile> &instanceLock()
{
    // The lock is created on first use and owned here; resetting the pointer destroys the
    // QLockFile, which unlocks it.
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
} // namespace

bool previousInstanceRunning()
{
    const QString dir = platform::fs::machineDir();
    const QString path = dir + QStringLiteral("/personel.lock");
    auto &lock = instanceLock();
    // This process already holds the lock on the same path, so there is no other copy and the lock
    // is not taken again; a second call in one run also returns false.
    if (lock && lock->fileName() == path && lock->isLocked())
        return false;
    // A lock held on a different path is dropped before the current path is tried.
    lock.reset();
    // The folder is created first so the lock file can be written on the first run.
    QDir().mkpath(dir);
    auto candidate = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a dead holder makes the lock stale.
    candidate->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting for the holder.
    if (!candidate->tryLock(0))
        return true;
    lock = std::move(candidate);
    return false;
}

void releaseInstanceLock() { instanceLock().reset(); }

frm_splash::frm_splash(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_splash"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1 = new QLabel(QStringLiteral("KORVAN VURIDAVURU"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Image1);
    layout->addWidget(Label1);
}

void frm_splash::Form_Load()
{
    if (previousInstanceRunning()) {
        ui::MsgBox(QStringLiteral("Program zaten çalışıyor..."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        ui::endProgram(0);
        // The return keeps the set-up from running if endProgram comes back.
        return;
    }
    try {
        auto *setup = new frm_firstRun;
        // The set-up deletes itself when it closes; catch(...) lets the splash still close when
        // the set-up throws.
        setup->setAttribute(Qt::WA_DeleteOnClose);
        setup->Form_Load();
    } catch (...) {
        // the set-up reports its own failures
    }
    // Lets queued events run before the splash closes.
    QCoreApplication::processEvents();
    close();
}

void startProgram()
{
    installBusyPointerForWaits();
    frm_splash splash;
    splash.Form_Load();
}

} // namespace core
