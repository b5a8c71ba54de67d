// Takes a backup as the backup screen does, from the program folder of
// PERSONEL_APPDIR into a destination folder, and kills itself just before
// file step N of the backup (with N past the last step the backup runs to
// its end). With N = 0 it holds the staging lock of a backup instead, says
// "held" on stdout and waits for its standard input to close. With "start"
// in place of N it settles a backup cut short as the program's start does.
// Arguments: the folder of the zip control, the destination folder, N.
// Exit: 0 backed up (or lock given back), 1 refused (the message on stderr),
// 2 bad arguments, 3 a failure of the host.
#include "core/model/restore_staging.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "transfer/model/backup.h"
#include "transfer/model/zip_host.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString appDir = platform::fs::programDir();
    if (args.size() == 4 && args.at(3) == QLatin1String("start")) {
        core::repairInterruptedBackupAtStart(appDir);
        return 0;
    }
    bool numeric = false;
    const int killAt = args.size() == 4 ? args.at(3).toInt(&numeric) : -1;
    if (!numeric || killAt < 0)
        return 2;
    if (killAt == 0) {
        core::makeStagingFolder(appDir);
        const core::StagingLock hold(appDir, core::StagingLock::Backup);
        if (!hold.isHeld())
            return 1;
        std::printf("held\n");
        std::fflush(stdout);
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
        return 0;
    }
    transfer::setBackupStepHook([killAt](int step) {
        if (step == killAt)
            std::raise(SIGKILL);
    });
    try {
        transfer::ZipHost zip(args.at(1));
        const transfer::ZipOutcome out = transfer::takeBackup(zip, appDir, args.at(2), transfer::backupNames(),
                                                              transfer::backupPassword());
        if (!out.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(out.message));
            return 1;
        }
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%d %s\n", e.number(), qPrintable(e.description()));
        return 3;
    }
    return 0;
}
