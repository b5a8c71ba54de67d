#pragma once
// Another copy of the program: a helper process started on the fixture's
// folders, read line by line as it reports its steps.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing {

class CopyProcess {
public:
    CopyProcess(const QString &program, const QStringList &arguments)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
    }
    ~CopyProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    CopyProcess(const CopyProcess &) = delete;
    CopyProcess &operator=(const CopyProcess &) = delete;

    // Lets a copy waiting for a line on its input go on, at once.
    void go()
    {
        process.write("\n");
        process.waitForBytesWritten(kLimit);
    }
    // The next line the copy says; empty when it ends first.
    QByteArray nextLine()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(kLimit))
                return {};
        return process.readLine().trimmed();
    }
    // The next line past any "waiting": a commit may also wait a moment for
    // the other copy, whose retries take the file's lock for an instant.
    QByteArray nextLinePastWaits()
    {
        QByteArray line = nextLine();
        while (line == "waiting")
            line = nextLine();
        return line;
    }
    bool succeeded()
    {
        return process.waitForFinished(kLimit) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }
    QByteArray failure() { return process.readAllStandardError(); }

    QProcess process;

private:
    // Only a copy that hangs meets it.
    static constexpr int kLimit = 120000;
};

} // namespace testing
