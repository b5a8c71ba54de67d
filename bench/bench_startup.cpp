// From the start of the program to its first window, as a user starts it:
// the time from starting the process until the first window of the program
// is on screen, median of 12 starts on a program folder that has been
// started once before. Goal: below 0,25 s. Run the optimised build, on the
// display you use (an X or Wayland session; offscreen otherwise):
//   build/bench/bench_startup
// Each start runs this program a second time as the program itself ("child"):
// the same start as main() of `personel`, ending at the first window.
#include "app/program.h"
#include "core/screens/frm_splash.h"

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

namespace {

constexpr int kStarts = 12;
constexpr double kGoalSeconds = 0.25;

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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

    QList<double> totals, applications;
    for (int i = 0; i <= kStarts; ++i) {
        QElapsedTimer timer;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
        QByteArray line;
        while (!child.canReadLine() && child.waitForReadyRead(60000)) {
        }
        line = child.readLine().trimmed();
        const double total = timer.nsecsElapsed() / 1e9;
        child.waitForFinished(60000);
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(0) != "shown") {
            out << "the program showed no window (start " << i << ")\n";
            return 1;
        }
        if (i == 0) { // the first start on a new folder makes its files
            out << "first start on a new folder: " << seconds(total) << " s\n";
            continue;
        }
        totals << total;
        applications << parts.value(1).toDouble() / 1000;
        out << "start " << i << ": " << seconds(total) << " s (application object " << seconds(applications.last())
            << " s, first window " << parts.value(2) << ")\n";
    }
    const double result = median(totals);
    out << "median of " << kStarts << ": " << seconds(result) << " s to the first window, "
        << seconds(median(applications)) << " s in the application object; goal below " << seconds(kGoalSeconds)
        << " s: " << (result < kGoalSeconds ? "met" : "not met") << "\n";
    return 0;
}
