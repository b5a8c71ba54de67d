#pragma once
// Runs an archive program: started directly with an argument vector (never
// through a shell), standard input and output on /dev/null, no inherited
// descriptors, in the folder given (entered by the child only), with the
// host's environment and the option variable given, at the priority that the
// control's processor level selects; polled every 200 ms while events go on.
#include "commandline.h"

#include <QString>
#include <QStringList>

namespace zandrel {

// The program could not be started; error is the system's error number.
struct StartFailed {
    int error;
    QString reason;
};

// The exit code, or 259 when the run was cancelled. Throws StartFailed, also
// when the folder cannot be entered. An empty folder keeps the process's own.
// The option variable, when named, replaces one of that name in the
// program's environment.
int RunAndWait(const QStringList &argv, const QString &folder, const OptionVariable &options = {});

// Nice value for a processor level; false for a level that sets none.
bool niceForLevel(int level, int &nice);

// Whether the program last started is still running (it is not reaped here).
bool childStillActive();

} // namespace zandrel
