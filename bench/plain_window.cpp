// The start-up benchmark's limit: a program that makes a QApplication and
// shows one plain QWidget, linked with Qt Widgets alone. It prints
// "shown <ms in the application object> plain" when the window is on
// screen and ends. Started by bench_startup.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstWindow : public QObject {
public:
    explicit FirstWindow(qint64 applicationMs) : m_applicationMs(applicationMs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            std::printf("shown %lld plain\n", static_cast<long long>(m_applicationMs));
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    qint64 m_applicationMs;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer timer;
    timer.start();
    QApplication application(argc, argv);
    FirstWindow first(timer.elapsed());
    application.installEventFilter(&first);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return application.exec();
}
