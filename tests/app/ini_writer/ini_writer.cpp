// One copy of the program writing Kurum.ini in the program folder of
// PERSONEL_APPDIR through the program's own writers.
//   ini_writer hold SECTION KEY VALUE   writes the key; once the file is read and
//                                       its new content about to be written,
//                                       says "held" and goes on after a line on stdin
//   ini_writer write SECTION KEY VALUE  writes the key
//   ini_writer yeni NAME                adds the institution NAME
//   ini_writer ekle COUNT NAME          adds COUNT institutions "NAME 1", "NAME 2", ...
//   ini_writer kurumAc COUNT NAME       the same, each with its data folder made
//                                       as the creation of an institution makes it
//   ini_writer ayarlar COUNT            COUNT times, i = 1 ... COUNT: chooses
//                                       institution i ([AKTİF], [YENIALANEKLE<i>]),
//                                       keeps a front page's totals ([BILDIRGE]) and
//                                       sets the union-dues switch ([SENDIKA] VERGI = i % 2)
// "ekle", "kurumAc" and "ayarlar" say "ready" and begin after a line on stdin. Each says
// "waiting" when its write waits for another copy, and "done" at the end;
// exits 1 with the failure on stderr.
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    QTextStream out(stdout);
    auto say = [&out](const QString &line) {
        out << line << '\n';
        out.flush();
    };
    auto waitForLine = [] { QTextStream(stdin).readLine(); };
    platform::ini::setLockWaitHook([&] { say(QStringLiteral("waiting")); });
    const QString ini = core::KurumIniPath();
    try {
        if (mode == QLatin1String("hold") || mode == QLatin1String("write")) {
            if (args.size() != 5)
                return 2;
            if (mode == QLatin1String("hold"))
                platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &) {
                    if (step == platform::fs::WholeStep::Opened) {
                        say(QStringLiteral("held"));
                        waitForLine();
                    }
                    return true;
                });
            core::IniOkuYaz(QStringLiteral("YAZ"), ini, args.at(2), args.at(3), args.at(4));
        } else if (mode == QLatin1String("yeni")) {
            core::KurumEkle(args.at(2));
        } else if ((mode == QLatin1String("ekle") || mode == QLatin1String("kurumAc")) && args.size() == 4) {
            say(QStringLiteral("ready"));
            waitForLine();
            for (int i = 1; i <= args.at(2).toInt(); ++i) {
                const int n = core::KurumEkle(args.at(3) + QLatin1Char(' ') + QString::number(i));
                if (mode == QLatin1String("kurumAc"))
                    platform::fs::makePath(platform::fs::join(core::dataFolder(), QString::number(n)));
            }
        } else if (mode == QLatin1String("ayarlar")) {
            say(QStringLiteral("ready"));
            waitForLine();
            for (int i = 1; i <= args.at(2).toInt(); ++i) {
                const QString n = QString::number(i);
                core::IniOkuYaz(QStringLiteral("YAZ"), ini, QStringLiteral("AKTİF"), QStringLiteral("Kurum"), n);
                core::IniOkuYaz(QStringLiteral("YAZ"), ini, QStringLiteral("YENIALANEKLE") + n, QStringLiteral("GUN2"),
                                QStringLiteral("14.03.2024"));
                core::IniYaz(ini, QStringLiteral("BILDIRGE"),
                             {{QStringLiteral("T"), n},
                              {QStringLiteral("ILKKISI"), n},
                              {QStringLiteral("YIL"), QStringLiteral("2024")},
                              {QStringLiteral("AY"), QStringLiteral("3")},
                              {QStringLiteral("STATU"), QStringLiteral("1")},
                              {QStringLiteral("KURUM"), n}});
                core::IniOkuYaz(QStringLiteral("YAZ"), ini, QStringLiteral("SENDIKA"), QStringLiteral("VERGI"),
                                QString::number(i % 2));
            }
        } else {
            return 2;
        }
    } catch (const platform::Error &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
    say(QStringLiteral("done"));
    return 0;
}
