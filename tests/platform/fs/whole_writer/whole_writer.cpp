// One copy of the program writing a file whole, stopped at a step of the
// write:
//   whole_writer <target> <text> <step> kill          killed at the step
//   whole_writer <target> <text> <step> hold          says "held <temporary>"
//                                                     at the step, goes on
//                                                     after a line on stdin
//   whole_writer <target> <source> <step> kill copy   the same for a copy
// Steps: opened, written, synced, closed, renamed. Says "done" when the
// write succeeded; exits 1 when it failed.
#include "platform/fs/files.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString target = args.at(1);
    const QString text = args.at(2);
    const QString at = args.at(3);
    const bool hold = args.at(4) == QLatin1String("hold");
    const bool copy = args.size() > 5 && args.at(5) == QLatin1String("copy");
    const QStringList steps{"opened", "written", "synced", "closed", "renamed"};
    const int stop = int(steps.indexOf(at));
    if (stop < 0)
        return 2;
    QTextStream out(stdout);
    platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &temporary) {
        if (int(step) != stop)
            return true;
        if (!hold)
            ::kill(::getpid(), SIGKILL);
        out << "held " << temporary << '\n';
        out.flush();
        QTextStream(stdin).readLine();
        return true;
    });
    const bool written = copy ? platform::fs::copyWhole(text, target) : platform::fs::writeWhole(target, text.toUtf8());
    if (!written)
        return 1;
    out << "done\n";
    out.flush();
    return 0;
}
