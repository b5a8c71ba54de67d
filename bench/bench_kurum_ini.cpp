// Kurum.ini of 5,000, 10,000 and 20,000 institutions, with a few lines the
// program never writes among them, read once per action: the one reading of
// the file, the bulk screens' list, the next number, a new institution's
// entry (read, then written whole) and "Kurum Seçimi" filling its list.
// Each action's time a line should stay the same as the file grows (goal:
// at 20,000 within 1.5 times its time a line at 5,000), and the reading
// within 3 times its limit.
// Limit: the file's lines as the settings store decodes them (platform::ini::readLines).
// Then the timesheet's person read and its "Kaydet", which read Kurum.ini's
// switches once each: with 20,000 institutions they should cost what they
// cost with a file of one institution, their limit (goal: the median ratio
// of pairs within 1.1).
// Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_kurum_ini
#include "../tests/payroll/screens/timesheet_clerk.h"
#include "bench_size.h"
#include "series.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_kurumSec.h"
#include "platform/grid/grid.h"
#include "platform/ini/ini_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const int kPairs = bench::size(15, 1);
const QList<int> kSizes{bench::size(5000, 50), bench::size(10000, 100), bench::size(20000, 200)};
constexpr double kGoalGrowth = 1.5;
constexpr double kGoalLimit = 3;
constexpr double kGoalLevel = 1.1;

// n institutions, one in a hundred deleted, and a stray word, a repeated
// number and a name with a bracket every thousand lines.
QByteArray kurumIni(int n)
{
    QByteArray ini = "[AKTİF]\r\nKurum=1\r\n[KURUMLAR]\r\n";
    for (int k = 1; k <= n; ++k) {
        ini += QByteArray::number(k) + '=' + (k % 100 == 50 ? QByteArray() : "KURUM " + QByteArray::number(k)) + "\r\n";
        if (k % 1000 == 500)
            ini += "bozuk\r\n" + QByteArray::number(k) + "=TEKRAR\r\n" + QByteArray::number(n + k) + "=A [B]\r\n";
    }
    return ini + "[TOVRA]\r\nYOL=/srv/tovra\r\n[MERLA]\r\nYOL=/srv/merla\r\nKURUM=3-ÜÇ\r\n"
                 "[teblig]\r\nchkteblig=0\r\n29871=1300\r\n[SENDIKA]\r\nVERGI=1\r\n";
}

void write(const QByteArray &content)
{
    QFile f(core::KurumIniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        qFatal("Kurum.ini could not be written");
}

double msOf(const std::function<void()> &action)
{
    QElapsedTimer t;
    t.start();
    action();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

class BenchKurumIni : public QObject {
    Q_OBJECT
private slots:
    void readOncePerAction()
    {
        testing::TestEnv env;
        core::resetStartupValues();
        core::resetInstitutionValues();
        core::startup().AppDir = env.appDir();

        struct Action {
            const char *name;
            std::function<void(int)> run; // with the file's institutions
            QMap<int, bench::Sureler> times;
        };
        QList<Action> actions{
            {"reading Kurum.ini", [](int) { core::KurumIniOku(); }, {}},
            {"the bulk screens' list", [](int n) {
                 if (core::KurumListesi().size() < n * 98 / 100)
                     qFatal("institutions missing from the list");
             }, {}},
            {"the next number", [](int n) {
                 if (core::YeniKurumNo() <= n)
                     qFatal("a number in use handed out");
             }, {}},
            {"a new institution's entry", [](int) { core::KurumEkle(QStringLiteral("YENİ")); }, {}},
            {"Kurum Seçimi's list", [](int n) {
                 core::frm_kurumSec screen;
                 screen.Form_Activate();
                 if (screen.spRX->MaxRows() < n * 98 / 100)
                     qFatal("institutions missing from Kurum Seçimi");
             }, {}},
        };
        QMap<int, bench::Sureler> limit;
        for (const int n : kSizes) {
            const QByteArray content = kurumIni(n);
            write(content);
            for (int pair = 0; pair < kPairs; ++pair) {
                for (Action &a : actions) {
                    write(content);
                    a.times[n] << msOf([&] { a.run(n); });
                }
                limit[n] << msOf([] { platform::ini::readLines(core::KurumIniPath()); });
            }
            const int told = int(core::KurumIniUyarilari().size());
            if (told != 3 * (n / 1000 + (n % 1000 >= 500)))
                qFatal("%d lines named in a file of %d institutions", told, n);
        }

        const int first = kSizes.first(), last = kSizes.last();
        for (const Action &a : actions) {
            for (const int n : kSizes)
                qInfo("%s, %d institutions: %s, %.2f µs a line", a.name, n, a.times[n].yazi().constData(),
                      1000.0 * a.times[n].ortanca() / n);
            qInfo("%s: time a line at %d against %d institutions, ratio %.2f (goal %.1f)", a.name, last, first,
                  (a.times[last].ortanca() / last) / qMax(a.times[first].ortanca() / first, 1e-9), kGoalGrowth);
        }
        qInfo("reading Kurum.ini of %d institutions %s; its lines alone (the limit) %s; ratio %.2f (goal %.1f)", last,
              actions.first().times[last].yazi().constData(), limit[last].yazi().constData(),
              actions.first().times[last].ortanca() / qMax(limit[last].ortanca(), 1e-9), kGoalLimit);
        core::resetInstitutionValues();
        core::resetStartupValues();
    }

    void timesheetLevelWithOneInstitution()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        timesheet::card(timesheet::kAli, "ALİ", "B", "1", 3000);
        payroll::frm_puantaj *s = f.open();
        const int large = kSizes.last();
        const QMap<int, QByteArray> files{{1, kurumIni(1)}, {large, kurumIni(large)}};
        QMap<int, bench::Sureler> read, save;
        bench::Sureler readRatio, saveRatio;
        for (int pair = 0; pair < kPairs * 2; ++pair) {
            QMap<int, double> readMs, saveMs;
            for (const int n : {1, large}) {
                write(files[n]);
                // The month saved anew each time, as a first save.
                PuantajFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj");
                readMs[n] = msOf([&] { s->PersonelOKU(1); });
                timesheet::put(s->spRX[5], 26);
                timesheet::put(s->spRX[6], 4);
                s->btnPuantaj->click();
                const qsizetype told = env.responder.messages.size();
                env.responder.answers.enqueue(platform::ui::vbYes);
                saveMs[n] = msOf([&] { s->btnKaydet->click(); });
                if (env.responder.messages.size() != told + 1 || !env.responder.answers.isEmpty()
                    || !timesheet::row(timesheet::kAli, 2016, 7))
                    qFatal("the month was not saved");
                read[n] << readMs[n];
                save[n] << saveMs[n];
            }
            readRatio << readMs[large] / qMax(readMs[1], 1e-9);
            saveRatio << saveMs[large] / qMax(saveMs[1], 1e-9);
        }
        qInfo("the timesheet's person read, Kurum.ini of %d institutions %s; of one (the limit) %s; ratio %.2f "
              "(goal %.1f)",
              large, read[large].yazi().constData(), read[1].yazi().constData(), readRatio.ortanca(), kGoalLevel);
        qInfo("the timesheet's Kaydet, Kurum.ini of %d institutions %s; of one (the limit) %s; ratio %.2f (goal %.1f)",
              large, save[large].yazi().constData(), save[1].yazi().constData(), saveRatio.ortanca(), kGoalLevel);
    }
};

PERSONEL_TEST(BenchKurumIni);
#include "bench_kurum_ini.moc"
