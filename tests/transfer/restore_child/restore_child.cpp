// Restores an archive as the backup screen does, in the program folder of
// PERSONEL_APPDIR, and kills itself just before file move N of putting the
// files in place (with N past the last move the restore runs to its end).
// Arguments: the folder of the zip control, the archive, N.
// Exit: 0 restored, 1 refused (the message on stderr), 2 bad arguments,
// 3 a failure of the host.
#include "core/model/file_swap.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool numeric = false;
    const int killAt = args.size() == 4 ? args.at(3).toInt(&numeric) : 0;
    if (!numeric)
        return 2;
    core::setSwapMoveHook([killAt](int move) {
        if (move == killAt)
            std::raise(SIGKILL);
    });
    try {
        transfer::ZipHost zip(args.at(1));
        const transfer::ZipOutcome out = transfer::restoreBackup(zip, args.at(2), platform::fs::programDir(),
                                                                 transfer::backupPassword(),
                                                                 transfer::defaultBackupPassword());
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
