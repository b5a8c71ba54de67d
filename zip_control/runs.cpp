// The archive runs of the control: the process runner's members, the
// simulated progress, compression and extraction.
#include "dovzip.h"

#include "commandline.h"
#include "deploy.h"
#include "embedded_programs.h"
#include "errors.h"
#include "paths.h"
#include "runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cmath>
#include <csignal>

using namespace zandrel;

namespace {

const QString NormalSystemText = QStringLiteral("Normal ,  no system error or warnings detected");
const QString ArgumentsSystemText = QStringLiteral("Error in the arguments passed to the OCX");
constexpr int BadArgumentsCode = 16; // " Bad parameters arguments"

// Both checks rely only on whether TQDir finds any entry for the path under the given mask.
bool fileExists(const QString &path)
{
    return !TQDir(path, MaskFiles).isEmpty();
}

bool folderExists(const QString &path)
{
    return !TQDir(path, MaskFolders).isEmpty();
}

QString withSeparator(QString path)
{
    // A path that does not end in '/' after normalizePath gets one, so a file name can be appended
    // straight after it.
    path = normalizePath(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Only spaces are removed, not tabs or line breaks. For example "  a b  " gives "a b", and a text
// made only of spaces gives an empty string.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString onDisk(const QString &path)
{
    const QString real = diskPath(path);
    // When diskPath returns empty, the normalized path is used, so the path can still be named.
    return real.isEmpty() ? normalizePath(path) : real;
}

bool samePath(const QString &a, const QString &b)
{
    // Compares both paths after onDisk and cleanPath, ignoring case, so "/A/b.zip" and "/a/B.zip"
    // count as the same file. Callers use this to avoid copying a file onto itself or deleting the
    // final archive.
    return QDir::cleanPath(onDisk(a)).compare(QDir::cleanPath(onDisk(b)), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void fileAccessError()
{
    throw RaisedError{75, QStringLiteral("Path/File access error")};
}

// Makes a file writable and deletes it.
void clearAndDelete(const QString &path)
{
    const QString real = onDisk(path);
    // Owner read and write are added first so that a read-only file can still be removed. A failed
    // removal raises error 75.
    QFile::setPermissions(real, QFile::permissions(real) | QFile::WriteOwner | QFile::ReadOwner);
    if (!QFile::remove(real))
        fileAccessError();
}

// Copies a file over another, as a file copy of the system does.
void copyOver(const QString &from, const QString &to)
{
    const QString source = onDisk(from);
    if (!QFile::exists(source))
        throw RaisedError{53, QStringLiteral("File not found")};
    const QString target = onDisk(to);
    // QFile::copy does not overwrite an existing file, so the target is deleted first. A missing
    // source raises error 53 before the target is touched.
    if (QFile::exists(target))
        clearAndDelete(target);
    if (!QFile::copy(source, target))
        fileAccessError();
}

// The first free name <work folder><n><suffix>.
QString networkStagingFile(const QString &suffix)
{
    // Tries names in order: with suffix temp.tmp, "<work folder>1temp.tmp", then "2temp.tmp", and
    // so on, until a name is not in use. The loop has no upper bound.
    for (int n = 1;; ++n) {
        const QString name = workFolder() + QString::number(n) + suffix;
        if (!QFile::exists(name))
            return name;
    }
}

void deleteFromWorkFolder(const QStringList &patterns)
{
    QDir dir(workFolder());
    // Hidden and system files are matched as well. A removal that fails is ignored.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

bool IsValidDrive(const QString &path)
{
    // Paths of two characters or fewer are rejected without asking DriveTypeOfRoot, and only drive
    // types 1 to 6 are accepted.
    if (path.size() <= 2)
        return false;
    const int type = DriveTypeOfRoot(path);
    return type >= 1 && type <= 6;
}

// Names that a word with wildcards matches in the run's folder (or in the
// folder the word names), without regard to case; the word itself when it
// has none or matches nothing.
QStringList expandWildcards(const QString &word, const QString &runFolder)
{
    if (!word.contains(QLatin1Char('*')) && !word.contains(QLatin1Char('?')))
        return {word};
    const int slash = word.lastIndexOf(QLatin1Char('/'));
    const QString folder = word.left(slash + 1);
    QDir dir(QDir(runFolder).filePath(folder));
    const QStringList names = dir.entryList(QStringList{word.mid(slash + 1)},
                                            QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty())
        return {word};
    QStringList out;
    for (const QString &name : names)
        out << (name.startsWith(QLatin1Char('-')) && folder.isEmpty() ? QStringLiteral("./") : folder) + name;
    return out;
}

// The lines of a list file: a line ends at CR, LF or CR LF.
QStringList listLines(const QString &path)
{
    QFile f(onDisk(path));
    if (!f.open(QIODevice::ReadOnly))
        fileAccessError();
    QString text = QString::fromUtf8(f.readAll());
    // CR LF is replaced first. Otherwise each CR LF would become two breaks and produce an extra
    // empty line. Empty lines, including one after a final line break, stay in the result.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

} // namespace

bool DovZip::IsWorking()
{
    // Pending events are handled before the flag is read, so a change made by a queued event is
    // seen.
    QCoreApplication::processEvents();
    return controlState().Working;
}

void DovZip::raiseSystemError(int code, const QString &description)
{
    QString text = description;
    emit SystemErrorCode(code, text);
}

void DovZip::raiseProgress(int position)
{
    emit Progress(position);
}

void DovZip::finishRun(int exit)
{
    // Steps run in this order: the exit code is reported, the simulated progress is stopped and
    // jumps to 100, Finished is sent, and the interval is reset to its starting 500 ms. Working is
    // cleared only after all these signals, so a handler still sees the run as working.
    RaiseErrorCode(exit);
    Timer1->stop();
    m_progressPosition = 0;
    raiseProgress(100);
    emit Finished();
    Timer1->setInterval(500);
    raiseSystemError(0, NormalSystemText);
    controlState().Working = false;
}

// startCode is the error code raised when the program cannot be started: 22 for compression, 25
// for extraction. Both refusal paths raise their code before throwing, and the caller's catch
// reports the failure.
int DovZip::runProgram(const CommandLine &line, const QString &folder, int startCode)
{
    // A password that cannot be handed over unseen is never put on the command line.
    if (line.passwordRefused) {
        int code = BadArgumentsCode;
        RaiseErrorCode(code);
        throw RunFailure{RunFailure::Arguments, 0, {}};
    }
    try {
        return RunAndWait(line.argv, folder, line.options);
    } catch (const StartFailed &failed) {
        int code = startCode;
        RaiseErrorCode(code);
        throw RunFailure{RunFailure::StartFailed, failed.error, failed.reason};
    }
}

void DovZip::Timer1_Timer()
{
    // While paused, neither the position nor the interval changes, so the bar stays where it is.
    if (controlState().Paused)
        return;
    emit Progress(m_progressPosition);
    // Steps by 2 below 30 and by 1 from there on. Once the position goes past 98 it is put back,
    // so it stays at 98 until finishRun emits 100. For example 97 goes to 98, then 99 is taken
    // back to 98.
    m_progressPosition += m_progressPosition < 30 ? 2 : 1;
    if (m_progressPosition > 98)
        m_progressPosition -= 1;
    const double interval = Timer1->interval();
    // The interval grows by a 25th up to position 50 and by an 8th after that, capped at 65000 ms.
    // Starting at 500, the next interval is 500 + 20 = 520, then 520 + 20.8 = 540.8, which rounds
    // to 541.
    double next = std::nearbyint(interval + interval / (m_progressPosition <= 50 ? 25.0 : 8.0));
    if (next > 65000)
        next = 65000;
    Timer1->setInterval(int(next));
    m_debugProgress = Timer1->interval();
}

int DovZip::PauseExecution()
{
    ControlState &s = controlState();
    int code = 0;
    // Error 33 is raised when already paused. Error 31 is raised when there is no run or the child
    // has exited. Both return 0.
    if (s.Paused) {
        code = 33;
        RaiseErrorCode(code);
        return 0;
    }
    if (!IsWorking() || !childStillActive()) {
        code = 31;
        RaiseErrorCode(code);
        return 0;
    }
    // The previous suspend count, or -1 when the program could not be stopped.
    int previous = s.SuspendCount;
    // SuspendCount counts the SIGSTOPs sent. When the kill fails, Paused is left unchanged but 1
    // is still returned.
    if (::kill(pid_t(s.ChildProcess), SIGSTOP) == 0)
        ++s.SuspendCount;
    else
        previous = -1;
    if (previous >= 0)
        s.Paused = true;
    return 1;
}

int DovZip::ResumeExecution()
{
    ControlState &s = controlState();
    int code = 0;
    if (!IsWorking() || !childStillActive()) {
        code = 32;
        RaiseErrorCode(code);
        return 0;
    }
    // Returns the count before one SIGCONT, 0 when the count was already zero, or -1 when the
    // signal could not be sent.
    const auto resumeOnce = [&s]() -> int {
        const int previous = s.SuspendCount;
        if (previous == 0)
            return 0;
        if (::kill(pid_t(s.ChildProcess), SIGCONT) != 0)
            return -1;
        --s.SuspendCount;
        return previous;
    };
    // A result of 1 or -1 ends the pause. With a count of 2, the first call returns 2 and the
    // second returns 1. With a count of 0, both calls return 0, so error 34 is raised and 0 is
    // returned.
    int r = resumeOnce();
    if (r != 1 && r != -1) {
        r = resumeOnce();
        if (r != 1 && r != -1) {
            code = 34;
            RaiseErrorCode(code);
        }
    }
    if (r == 1 || r == -1) {
        s.Paused = false;
        return 1;
    }
    return 0;
}

bool DovZip::ZipCompress(const QString &PathOfTheFilesToCompress, const QString &FilesToCompress,
                         const QString &DestinationDir, const QString &DestinationFile, const QString &Options,
                         const QString &ExtendedOptions, const QString &ExtendedOptionsValue)
{
    ControlState &s = controlState();
    // Nothing is touched while another run is under way.
    if (IsWorking())
        return false;
    // Working is set before any argument is checked. Every RunFailure path in the outer catch
    // clears it again.
    s.Working = true;

    // When a temporary folder is set, the archive is built there and then copied to the
    // destination.
    const bool staging = !m_zipTempFolder.isEmpty();
    bool archiveSet = false;
    QString archivePath;
    QString finalPath;
    // Raises the code, then throws an argument failure, which the outer catch turns into a cleanup
    // and a false result.
    const auto fail = [this](int code) {
        RaiseErrorCode(code);
        throw RunFailure{RunFailure::Arguments, 0, {}};
    };
    try {
        try {
            const QString files = trimBlanks(FilesToCompress);
            const QString file = trimBlanks(DestinationFile);
            // Error 20 is raised when any of the four names is empty or made only of spaces.
            if (trimBlanks(PathOfTheFilesToCompress).isEmpty() || files.isEmpty()
                || trimBlanks(DestinationDir).isEmpty() || file.isEmpty())
                fail(20);
            const QString source = withSeparator(trimBlanks(PathOfTheFilesToCompress));
            const QString destination = withSeparator(trimBlanks(DestinationDir));
            const QString stagingFolder = staging ? withSeparator(m_zipTempFolder) : QString();
            finalPath = destination + file;

            if (m_deleteDestinationIfExisting && folderExists(destination) && fileExists(finalPath))
                clearAndDelete(finalPath);
            if (staging) {
                if (!folderExists(destination) && !isRootPath(destination)) {
                    if (!CreateFolderPath(destination))
                        fail(21);
                    emit CreatingDir();
                }
                // When staging, an existing archive that is to be kept is copied into the staging
                // folder first, so the run works on a copy of it.
                if (fileExists(finalPath)) {
                    if (m_deleteDestinationIfExisting)
                        clearAndDelete(finalPath);
                    else if (!samePath(stagingFolder + file, finalPath))
                        copyOver(finalPath, stagingFolder + file);
                }
            }
            const bool listForm = files.contains(QLatin1Char('>'));
            // A list is marked by '>', and its name is the text after the first character, read
            // from the source folder. For example ">names.txt" with source "/src/" gives
            // "/src/names.txt". Error 35 is raised when that file is missing.
            const QString listFile = source + files.mid(1);
            if (listForm && !fileExists(listFile))
                fail(35);
            const QString buildFolder = staging ? stagingFolder : destination;
            const bool networkBuild = isNetworkPath(buildFolder);

            // The drive is checked (error 28) and the source folder is checked (error 19) before
            // the progress timer starts. So an early failure leaves only a progress of 0 behind.
            if (!IsValidDrive(buildFolder))
                fail(28);
            raiseProgress(0);
            Timer1->setInterval(500);
            if (!folderExists(source))
                fail(19);
            Timer1->start();
            if (!folderExists(buildFolder) && !isRootPath(buildFolder)) {
                if (!CreateFolderPath(buildFolder))
                    fail(21);
                emit CreatingDir();
            }
            // The programs are checked against the carried bytes before every run.
            DeployArchivePrograms();

            ZipCommand command;
            command.program = programPath(ZipProgram);
            command.options = Options;
            if (!m_compressPassword.isEmpty()) {
                // The trimmed password is also stored back in the member.
                m_compressPassword = trimBlanks(m_compressPassword);
                command.usePassword = true;
                command.password = m_compressPassword;
            }
            // The program runs in the source folder, or in the folder of a list line.
            QString runFolder = onDisk(source);
            // With -R the zip program matches the patterns itself, at every level.
            if (!splitWords(Options).contains(QStringLiteral("-R")))
                command.expandName = [&runFolder](const QString &word) { return expandWildcards(word, runFolder); };
            // Exclusion is turned on only by an ExtendedOptions of "-x", in any case.
            command.exclude = ExtendedOptions.compare(QLatin1String("-x"), Qt::CaseInsensitive) == 0;
            command.excludeValue = ExtendedOptionsValue;
            archivePath = buildFolder + file;
            m_lastZipFileUsed = archivePath;
            archiveSet = true;

            QString networkFile;
            // On a network build the program works on a numbered temporary file in the work
            // folder. An existing archive is copied into it first, and the result is copied back
            // after the run.
            if (networkBuild) {
                networkFile = networkStagingFile(QStringLiteral("temp.tmp"));
                if (fileExists(archivePath))
                    copyOver(archivePath, networkFile);
                command.archive = networkFile;
                command.quoteArchive = false;
            } else {
                command.archive = onDisk(archivePath);
            }

            int exit = 0;
            if (!listForm) {
                command.names = files;
                exit = runProgram(zipCommandLine(command), runFolder, 22);
            } else {
                command.listLine = true;
                // Each non-empty line runs the program once, and exit keeps the code of the last
                // run. A file with no usable lines leaves exit at 0.
                for (const QString &raw : listLines(listFile)) {
                    const QString line = normalizePath(trimBlanks(raw));
                    if (line.isEmpty())
                        continue;
                    const int slash = line.lastIndexOf(QLatin1Char('/'));
                    // A line's folder, absolute or relative to the folder of the lines
                    // before, stays the run's folder for the lines after it.
                    if (slash >= 0) {
                        // For example, with runFolder "/src" and the line "sub/a.txt", the target
                        // is "/src/sub/". The program gets "a.txt" there, and a later line "b.txt"
                        // is also run in that folder, provided diskPath finds it as a directory.
                        const QString folder = line.left(slash + 1);
                        const QString target = isAbsolutePath(folder) ? folder : runFolder + QLatin1Char('/') + folder;
                        const QString real = diskPath(target);
                        if (!real.isEmpty() && QFileInfo(real).isDir())
                            runFolder = real;
                    }
                    command.names = line.mid(slash + 1);
                    exit = runProgram(zipCommandLine(command), runFolder, 22);
                }
            }

            bool stagingDone = false;
            // After a network build, the temporary file becomes the archive in the build folder.
            // When staging, it is then moved to the final path, and leftover temporary and zi*
            // files are removed from the work folder.
            if (networkBuild) {
                copyOver(networkFile, archivePath);
                m_lastZipFileUsed = archivePath;
                if (staging && !samePath(archivePath, finalPath)) {
                    copyOver(archivePath, finalPath);
                    m_lastZipFileUsed = finalPath;
                    clearAndDelete(archivePath);
                }
                stagingDone = true;
                deleteFromWorkFolder({QStringLiteral("*.tmp"), QStringLiteral("zia*.*"), QStringLiteral("zib*.*"),
                                      QStringLiteral("zic*.*")});
            }
            // A local staged build is moved the same way: copied to the final path, then the
            // staged copy is deleted.
            if (!stagingDone && staging && !samePath(archivePath, finalPath)) {
                copyOver(archivePath, finalPath);
                m_lastZipFileUsed = finalPath;
                clearAndDelete(archivePath);
            }

            finishRun(exit);
            return true;
        } catch (const RaisedError &e) {
            // File errors raised on the way, such as 53 or 75, become runtime failures so that one
            // handler deals with every kind.
            throw RunFailure{RunFailure::Runtime, e.number, e.description};
        }
    } catch (const RunFailure &failure) {
        // A start failure always reports the system's error. Argument and runtime failures report
        // system text only when staging, and a staged runtime failure also raises 57.
        if (failure.kind == RunFailure::StartFailed) {
            raiseSystemError(failure.number, failure.description);
        } else if (staging) {
            if (failure.kind == RunFailure::Runtime) {
                int code = 57;
                RaiseErrorCode(code);
                raiseSystemError(failure.number, failure.description);
            } else {
                raiseSystemError(0, ArgumentsSystemText);
            }
        }
        // A staged archive that was left behind is removed, unless it is the final file itself. A
        // failure to remove it is ignored, so the cleanup below still runs.
        if (staging && archiveSet && fileExists(archivePath) && !samePath(archivePath, finalPath)) {
            try {
                clearAndDelete(archivePath);
            } catch (const RaisedError &) {
            }
        }
        s.Working = false;
        Timer1->stop();
        raiseProgress(0);
        m_progressPosition = 0;
        Timer1->setInterval(500);
        return false;
    }
}

bool DovZip::ZipUncompress(const QString &ZipFileToUncompress, const QString &ZipEntriesToUncompress,
                           const QString &DestinationDir, const QString &Options)
{
    ControlState &s = controlState();
    // The arguments are trimmed before the busy check, and the destination gets a trailing '/' so
    // it can be checked as a folder.
    const QString zipFile = trimBlanks(ZipFileToUncompress);
    const QString entries = trimBlanks(ZipEntriesToUncompress);
    const QString destination = withSeparator(trimBlanks(DestinationDir));
    if (IsWorking())
        return false;
    s.Working = true;

    const auto fail = [this](int code) {
        RaiseErrorCode(code);
        throw RunFailure{RunFailure::Arguments, 0, {}};
    };
    try {
        try {
            // Error codes follow the order of checks: 28 for the destination drive, 23 for a
            // missing or empty archive name, 24 when the folder cannot be created. A start failure
            // gives 25.
            if (!IsValidDrive(destination))
                fail(28);
            raiseProgress(0);
            Timer1->setInterval(500);
            if (zipFile.isEmpty() || !fileExists(zipFile))
                fail(23);
            Timer1->start();
            if (!folderExists(destination) && !isRootPath(destination)) {
                if (!CreateFolderPath(destination))
                    fail(24);
                emit CreatingDir();
            }
            DeployArchivePrograms();

            const QString options = trimBlanks(Options);
            // The fixed placeholder is passed when no extraction password is set, and a set
            // password is trimmed and stored back.
            QString password = QString::fromLatin1(PlaceholderPassword);
            if (!m_extractPassword.isEmpty()) {
                m_extractPassword = trimBlanks(m_extractPassword);
                password = m_extractPassword;
            }
            // The program extracts into its own folder, the destination.
            const QString runFolder = onDisk(destination);

            int exit = 0;
            // Only when both the archive and the destination are network paths is the archive
            // first copied into the work folder as a numbered temp2.tmp file. The program reads
            // that copy, and the work folder's .tmp files are deleted afterwards.
            if (isNetworkPath(zipFile) && isNetworkPath(destination)) {
                const QString networkFile = networkStagingFile(QStringLiteral("temp2.tmp"));
                copyOver(zipFile, networkFile);
                exit = runProgram(unzipCommandLine(programPath(UnzipProgram), password, options, networkFile, entries),
                                  runFolder, 25);
                deleteFromWorkFolder({QStringLiteral("*.tmp")});
            } else {
                exit = runProgram(
                    unzipCommandLine(programPath(UnzipProgram), password, options, onDisk(zipFile), entries), runFolder,
                    25);
            }

            finishRun(exit);
            return true;
        } catch (const RaisedError &e) {
            throw RunFailure{RunFailure::Runtime, e.number, e.description};
        }
    } catch (const RunFailure &failure) {
        // Unlike ZipCompress, every failure here reports system text. Argument failures give the
        // generic text, and runtime and start failures give their own number and description.
        s.Working = false;
        Timer1->setInterval(500);
        Timer1->stop();
        raiseProgress(0);
        m_progressPosition = 0;
        if (failure.kind == RunFailure::Arguments)
            raiseSystemError(0, ArgumentsSystemText);
        else
            raiseSystemError(failure.number, failure.description);
        return false;
    }
}
