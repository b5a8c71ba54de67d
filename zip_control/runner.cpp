/*
 * Starts an archive program as a child process and waits for it while the host's events keep
 * running. startProgram builds the argument and environment arrays, forks, prepares the child's
 * descriptors, signal mask and folder, and sends back an exec failure through a close-on-exec
 * pipe. RunAndWait records the child in the shared controlState, sets its priority, then polls it
 * every 200 ms until it exits or an abort is requested, in which case it kills it. The Paused,
 * SuspendCount and ChildProcess fields and the console setting are reset both after a run and
 * after a failed start.
 */
#include "runner.h"

#include "dovzip.h"
#include "registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zandrel {

namespace {

// Starting value of the exit code and the result of a cancelled run. A reaped status gives 0 to
// 255, or 128 plus a signal number, so a real exit never equals 259.
constexpr int StillActive = 259;
constexpr int PollMilliseconds = 200;

void letEventsThrough()
{
    // Without an application object there is no event loop to run, so the wait is a plain sleep of
    // the same length.
    if (!QCoreApplication::instance()) {
        ::usleep(PollMilliseconds * 1000);
        return;
    }
    // The nested loop runs for one poll period. Timer ticks and calls that pause, resume or abort
    // the run are handled here, between two checks of the child.
    QEventLoop loop;
    QTimer::singleShot(PollMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs in the child after the standard descriptors are redirected. The pipe's write end is kept so
// an exec failure can still be reported, and it closes by itself on a successful exec. With keep
// at 3 the lower range is empty and is skipped. The original /dev/null descriptor is closed here
// too, after dup2.
void closeInheritedDescriptors(int keep)
{
    // Everything above the standard three but the exec-error pipe.
    if (keep > 3)
        ::close_range(3, unsigned(keep - 1), 0);
    ::close_range(unsigned(keep + 1), ~0U, 0);
}

// The host's environment with the option variable in place of one of its name.
std::vector<QByteArray> environmentWith(const OptionVariable &options)
{
    std::vector<QByteArray> entries;
    // For example, with name X and value 5, any inherited "X=..." entry is dropped and "X=5" is
    // appended at the end. With an empty name every entry is kept and nothing is added.
    const QByteArray prefix = options.name.toLocal8Bit() + '=';
    for (char **e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        if (options.name.isEmpty() || !entry.startsWith(prefix))
            entries.push_back(entry);
    }
    if (!options.name.isEmpty())
        entries.push_back(prefix + QFile::encodeName(options.value));
    return entries;
}

// The pointers point into the QByteArrays' own buffers, so the vector passed in must outlive the
// result and must not change in the meantime. The trailing null ends the array, as execve
// requires.
std::vector<char *> pointersTo(std::vector<QByteArray> &strings)
{
    std::vector<char *> pointers;
    for (QByteArray &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t startProgram(const QStringList &argv, const QString &folder, const OptionVariable &options)
{
    // Everything the child needs is made before the fork.
    const QByteArray workingFolder = QFile::encodeName(folder);
    std::vector<QByteArray> words;
    for (const QString &a : argv)
        words.push_back(QFile::encodeName(a));
    std::vector<char *> args = pointersTo(words);
    std::vector<QByteArray> environment = environmentWith(options);
    std::vector<char *> envp = pointersTo(environment);

    // On a successful execve the close-on-exec write end closes, and the parent's read sees end of
    // file (n is 0). On failure the child writes errno first, so the parent reads a full int.
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        throw StartFailed{errno, QString::fromLocal8Bit(std::strerror(errno))};
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        throw StartFailed{e, QString::fromLocal8Bit(std::strerror(e))};
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        closeInheritedDescriptors(errPipe[1]);
        // The blocked-signal mask survives exec, so it is emptied to keep the program from
        // inheriting the host's blocked signals.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // The program's folder is entered here, in the child; the host's stays as it is.
        if (workingFolder.isEmpty() || ::chdir(workingFolder.constData()) == 0)
            ::execve(args[0], args.data(), envp.data());
        // Reached when either chdir or execve fails. Either errno reaches the parent, and the
        // child ends with 127 without running the host's exit handlers.
        const int e = errno;
        [[maybe_unused]] const ssize_t n = ::write(errPipe[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(errPipe[1]);
    int e = 0;
    ssize_t n;
    do {
        n = ::read(errPipe[0], &e, sizeof e);
    } while (n < 0 && errno == EINTR);
    ::close(errPipe[0]);
    // The failed child is reaped before the throw so no zombie is left behind.
    if (n == sizeof e) {
        ::waitpid(pid, nullptr, 0);
        throw StartFailed{e, QString::fromLocal8Bit(std::strerror(e))};
    }
    return pid;
}

int exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Follows the shell convention: a child killed by SIGKILL (9) gives 137.
    return 128 + WTERMSIG(status);
}

} // namespace

// Lower nice values mean higher priority. The negative values usually need privilege, and
// RunAndWait ignores a setpriority that fails.
bool niceForLevel(int level, int &nice)
{
    switch (level) {
    case DovZip::TQMinimum: nice = 19; return true;
    case DovZip::TQNormal: nice = 0; return true;
    case DovZip::TQHigh: nice = -5; return true;
    case DovZip::TQMaximum: nice = -10; return true; // the highest level, never real-time scheduling
    default: return false;
    }
}

bool childStillActive()
{
    const ControlState &s = controlState();
    if (s.ChildProcess <= 0)
        return false;
    siginfo_t info{};
    // WNOWAIT leaves an exited child waitable, so RunAndWait's own waitpid still gets its status.
    // With WNOHANG, an si_pid of 0 means the child has not exited yet. A failed waitid, for
    // example for a child already reaped, counts as not active.
    return ::waitid(P_PID, id_t(s.ChildProcess), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int RunAndWait(const QStringList &argv, const QString &folder, const OptionVariable &options)
{
    ControlState &s = controlState();
    // When the store cannot be read, saved stays 0, and 0 is what gets written back afterwards.
    int saved = 0;
    try {
        saved = GetConsoleFullScreen();
        SetConsoleFullScreen(0);
    } catch (...) {
        // The console setting has no effect here; a store that cannot be written does not stop a run.
    }
    // Run both after a failed start and after the wait loop, so the shared state never points to a
    // child that is gone.
    const auto restore = [&] {
        s.Paused = false;
        s.SuspendCount = 0;
        s.ChildProcess = 0;
        try {
            SetConsoleFullScreen(saved);
        } catch (...) {
        }
    };

    pid_t pid;
    try {
        pid = startProgram(argv, folder, options);
    } catch (...) {
        restore();
        throw;
    }
    s.Paused = false;
    s.SuspendCount = 0;
    s.ChildProcess = pid;
    int nice = 0;
    if (niceForLevel(s.ProcessorLevel, nice))
        ::setpriority(PRIO_PROCESS, id_t(pid), nice); // a level the user may not set is passed over

    int exit = StillActive;
    bool reaped = false;
    // Each pass checks the child once without blocking, then yields for 200 ms. An abort makes the
    // loop end early with exit still 259, unless the child had already been reaped in the same
    // pass, in which case its real code is returned.
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exit = exitCodeOf(status);
            reaped = true;
        }
        // AbortRequested and Paused are cleared here, so the next run starts without a pending
        // abort.
        if (s.AbortRequested) {
            if (!reaped) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                reaped = true;
            }
            s.Paused = false;
            s.AbortRequested = false;
            break;
        }
        letEventsThrough();
    } while (exit == StillActive);
    if (!reaped) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    restore();
    return exit;
}

} // namespace zandrel
