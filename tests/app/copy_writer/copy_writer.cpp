// One copy of the program writing a personnel card into institution 1 of the
// program folder in PERSONEL_APPDIR, as the card screen does: one
// transaction on the database the program opens.
//   copy_writer <tcno> hold   begins, writes, says "held", commits after a line on stdin
//   copy_writer <tcno> write  begins, writes, commits
// Says "waiting" when its write waits for the other copy, and "done" at the
// end; exits 1 with the failure on stderr.
#include "core/model/database.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString tcno = args.at(1);
    const bool hold = args.at(2) == QLatin1String("hold");
    QTextStream out(stdout);
    auto say = [&out](const char *line) {
        out << line << '\n';
        out.flush();
    };
    platform::db::setBusyWaitHook([&](bool waiting) {
        if (waiting)
            say("waiting");
    });
    try {
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        db.begin();
        db.execute(QStringLiteral("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad) VALUES (?, ?)"),
                   {tcno, QStringLiteral("Kopya %1").arg(tcno)});
        if (hold) {
            say("held");
            QTextStream(stdin).readLine();
        }
        db.commit();
    } catch (const platform::Error &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
    say("done");
    return 0;
}
