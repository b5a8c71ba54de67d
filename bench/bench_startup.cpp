// From the start of the program to its first window, as a user starts it:
// the time from starting the process until the first window of the program
// is on screen, median of 12 starts on a program folder that has been
// started once before. Goal: within 1,5 times the limit.
// Limit: bench_plain_window, a QApplication showing one plain QWidget, linked with Qt Widgets alone, timed alike.
// Run the optimised build, on the display you use (an X or Wayland session,
// or Xvfb; offscreen otherwise):
//   build/bench/bench_startup
// Each start runs this program a second time as the program itself ("child",
// the same start as main() of `personel`, ending at the first window), and
// then the plain window, so that the two are timed in pairs.
#include "app/program.h"
#include "core/screens/frm_splash.h"
#include "bench_size.h"
#include "series.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

const int kStarts = bench::size(12, 1);
constexpr double kGoalRatio = 1.5;

// Ends the program at the first window that reaches the screen.
class FirstWindow : public QObject {
public:
    explicit FirstWindow(qint64 applicationMs) : m_applicationMs(applicationMs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                std::printf("shown %lld %s\n", static_cast<long long>(m_applicationMs),
                            qPrintable(window->objectName()));
                std::fflush(stdout);
                core::releaseInstanceLock();
                std::_Exit(0);
            }
        }
        return false;
    }

private:
    qint64 m_applicationMs;
};

int runChild(int argc, char **argv)
{
    app::prepareProcess();
    QElapsedTimer timer;
    timer.start();
    QApplication application(argc, argv);
    FirstWindow first(timer.elapsed());
    application.installEventFilter(&first);
    app::startProgram(application);
    return application.exec();
}

// Starts `program` with `arguments`; the seconds to its first window and
// the line it printed, or a negative time when it showed none.
std::pair<double, QList<QByteArray>> start(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.start();
    child.start(program, arguments);
    while (!child.canReadLine() && child.waitForReadyRead(60000)) {
    }
    const QByteArray line = child.readLine().trimmed();
    const double total = timer.nsecsElapsed() / 1e9;
    child.waitForFinished(60000);
    const QList<QByteArray> parts = line.split(' ');
    if (parts.value(0) != "shown")
        return {-1, parts};
    return {total, parts};
}

QString seconds(double s) { return QString::number(s, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "child") == 0)
        return runChild(argc, argv);

    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir root;
    const QString appDir = root.filePath(QStringLiteral("app"));
    QDir().mkpath(appDir + QStringLiteral("/MDQ"));
    const QDir templates(QStringLiteral(PERSONEL_BIN_DIR "/MDQ"));
    for (const QString &name : templates.entryList(QDir::Files))
        QFile::copy(templates.filePath(name), appDir + QStringLiteral("/MDQ/") + name);
    qputenv("PERSONEL_APPDIR", appDir.toLocal8Bit());
    qputenv("PERSONEL_MACHINEDIR", root.filePath(QStringLiteral("machine")).toLocal8Bit());
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    QDir().mkpath(root.filePath(QStringLiteral("home/Desktop")));

    bench::Sureler totals, applications, plains;
    for (int i = 0; i <= kStarts; ++i) {
        const auto [total, parts] = start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
        const auto [plain, plainParts] =
            start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_plain_window"), {});
        if (total < 0 || plain < 0) {
            out << "no window was shown (start " << i << ")\n";
            return 1;
        }
        if (i == 0) { // the first start on a new folder makes its files
            out << "first start on a new folder: " << seconds(total) << " s\n";
            continue;
        }
        totals << total;
        plains << plain;
        applications << parts.value(1).toDouble() / 1000;
        out << "start " << i << ": " << seconds(total) << " s (application object " << seconds(applications.last())
            << " s, first window " << parts.value(2) << "); plain window " << seconds(plain) << " s\n";
    }
    const double result = totals.ortanca();
    const double limit = plains.ortanca();
    const double ratio = result / limit;
    out << "median of " << kStarts << ": " << seconds(result) << " s to the first window (min "
        << seconds(totals.enAz()) << ", max " << seconds(totals.enCok()) << "), " << seconds(applications.ortanca())
        << " s in the application object; the limit, a plain Qt window: " << seconds(limit) << " s (min "
        << seconds(plains.enAz()) << ", max " << seconds(plains.enCok()) << "); ratio "
        << QString::number(ratio, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) << " (goal "
        << QString::number(kGoalRatio, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) << "): "
        << (ratio <= kGoalRatio ? "met" : "not met") << "\n";
    return 0;
}
