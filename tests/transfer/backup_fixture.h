#pragma once
// A backup of a program folder (ProgramFolder) into its Yedek folder or
// another, in this process or in a child process that can be killed at a
// file step; what a backup cut short may leave behind.
#include "modelenv.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/backup.h"
#include "transfer/model/zip_host.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>

#include <grp.h>
#include <unistd.h>

namespace testing {

inline const QString kPassword = QStringLiteral("4veknor7");

struct Backup {
    testing::ModelEnv env;
    ProgramFolder program{env};
    transfer::ZipHost zip{testing::ModelEnv::binDir()};

    transfer::ZipOutcome run(const QString &destination)
    {
        return transfer::takeBackup(zip, env.appDir(), destination, transfer::backupNames(), transfer::backupPassword());
    }
    QString yedek(const QString &name) const { return program.app(QStringLiteral("Yedek/") + name); }
};

inline QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(testing::fileContent(path), QCryptographicHash::Sha256);
}

// What a backup cut short may leave behind once settled: the destination's
// pending copies and, in the staging folder, archives, the archive
// program's temporary files and the journal.
inline QStringList unsettled(const Backup &b, const QString &destination)
{
    QStringList names = QDir(destination).entryList({"*.yeni"}, QDir::Files | QDir::Hidden);
    names << QDir(b.program.app("tmpydk")).entryList({"*.zip", "zi*", "*.yeni", "yedek.gunluk"}, QDir::Files | QDir::Hidden);
    return names;
}

// A backup in a child process: killed at file step `killAt` (0: holds the
// backup lock until its input closes), run as the user `uid` when given.
struct BackupChild {
    QProcess process;
    // Where the child and the control library are taken from: another user
    // may not be able to reach the build folder.
    QString binDir = QCoreApplication::applicationDirPath();
    QString libDir = testing::ModelEnv::binDir();

    void start(const QString &destination, int killAt, uid_t uid = 0, gid_t gid = 0)
    {
        start(destination, QString::number(killAt), uid, gid);
    }
    // `what`: the step to die at, or "start" for the start's settling.
    void start(const QString &destination, const QString &what, uid_t uid, gid_t gid)
    {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        if (uid != 0)
            process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(97);
            });
        process.start(binDir + QStringLiteral("/backup_child"), {libDir, destination, what});
    }
    // Runs to its end: true when it was killed.
    bool killed()
    {
        process.waitForFinished(300000);
        return process.exitStatus() == QProcess::CrashExit;
    }
    int exitCode() const { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }
    QString message() { return QString::fromLocal8Bit(process.readAllStandardError()); }
};

} // namespace testing
