// Another copy of the program saving July 2016 months in one institution
// database, as the timesheet saves them: each command one immediate
// transaction. Commands on stdin, one a line:
//   gelir <tcno> <amount>   the stored month's first extra income
//   ekle <tcno> <amount>    the month saved with a deduction of the amount
//   sil <tcno>              the month deleted
// Says "waiting" when a write waits for another copy and "done" after each
// command; exits 1 with the failure on stderr.
#include "payroll/model/month_row.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    QTextStream out(stdout);
    auto say = [&out](const char *line) {
        out << line << '\n';
        out.flush();
    };
    platform::db::setBusyWaitHook([&](bool waiting) {
        if (waiting)
            say("waiting");
    });
    QTextStream in(stdin);
    try {
        platform::db::Database db(args.at(1));
        for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            if (w.size() < 2)
                break;
            const payroll::AyAnahtari key{w.at(1), 2016, 7};
            platform::db::Transaction tx(db);
            if (w.at(0) == QLatin1String("gelir")) {
                db.execute(QStringLiteral("UPDATE PersonelPuantaj SET PUA_EKGELIRTUTAR1 = ? WHERE TCNO = ? AND "
                                          "PUA_YIL = 2016 AND PUA_AY = 7"),
                           {w.value(2).toDouble(), key.tcno});
            } else if (w.at(0) == QLatin1String("ekle")) {
                payroll::PuantajSatiri ay;
                ay.anahtar = key;
                ay.gunler[0] = 26;
                ay.ekGider[0] = 3;
                ay.ekGiderTutar[0] = w.value(2).toDouble();
                // Priced as the test's July is today.
                ay.oranlar = core::AyinOranlari{core::Oran::of(14), {}, true, core::Oran::of(2), core::Oran::of(1)};
                payroll::ayYaz(db, ay);
            } else if (w.at(0) == QLatin1String("sil")) {
                payroll::aySil(db, key);
            }
            tx.commit();
            say("done");
        }
    } catch (const platform::Error &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
    return 0;
}
