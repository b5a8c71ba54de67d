// Takes one Jet file over in a process of its own, so that a test can end
// it midway (PERSONEL_TAKEOVER_KILL_AFTER_ROWS). Arguments: path, kind.
#include "core/model/jet_takeover.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        const core::JetTakeOver done = core::takeOverJetDatabase(args[1], args[2].toInt());
        std::printf("%d\n", done.rows);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
