#pragma once
// What a command-line tool prints; empty when it fails or does not finish.
#include <QProcess>
#include <QStringList>

namespace testing {

inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing
