#include "core/model/file_swap.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace fs = platform::fs;
using platform::Error;

namespace {

std::function<void(int)> &moveHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void reachedMove(int n)
{
    if (moveHook())
        moveHook()(n);
}

QString journalPath(const QString &appDir) { return fs::join(swapFolder(appDir), QStringLiteral("gunluk.json")); }
QString heldFolder(const QString &appDir) { return fs::join(swapFolder(appDir), QStringLiteral("eski")); }
QString lockPath(const QString &appDir) { return fs::join(swapFolder(appDir), QStringLiteral("kilit")); }

// Anything at the path, a dangling link included.
bool present(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// One rename, with both folders synced after it. Never copies: a move that
// cannot be one atomic rename fails.
bool moveFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    fs::syncFolder(QFileInfo(to).absolutePath());
    fs::syncFolder(QFileInfo(from).absolutePath());
    return true;
}

// Missing folders of a path, outermost first.
QStringList missingFolders(const QString &folder)
{
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !present(f); f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    return missing;
}

struct Entry {
    QString relative;
    QString target;
    bool hadOld = false;
    QString fresh; // the new file in the swap folder
    QString held;  // the place of the current file in the swap folder
};

struct Journal {
    QString label;
    QVector<Entry> entries;
    QStringList folders; // made by the run, outermost first
};

void fillPlaces(const QString &appDir, Entry &e)
{
    e.fresh = fs::join(swapNewFolder(appDir), e.relative);
    e.held = fs::join(heldFolder(appDir), e.relative);
}

QByteArray toJson(const Journal &j)
{
    QJsonArray entries;
    for (const Entry &e : j.entries)
        entries.append(QJsonObject{{QStringLiteral("relative"), e.relative},
                                   {QStringLiteral("target"), e.target},
                                   {QStringLiteral("old"), e.hadOld}});
    return QJsonDocument(QJsonObject{{QStringLiteral("label"), j.label},
                                     {QStringLiteral("files"), entries},
                                     {QStringLiteral("folders"), QJsonArray::fromStringList(j.folders)}})
        .toJson();
}

bool readJournal(const QString &appDir, Journal &j)
{
    QFile f(journalPath(appDir));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    j.label = root.value(QStringLiteral("label")).toString();
    for (const QJsonValue &v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        Entry e;
        e.relative = o.value(QStringLiteral("relative")).toString();
        e.target = o.value(QStringLiteral("target")).toString();
        e.hadOld = o.value(QStringLiteral("old")).toBool();
        if (e.relative.isEmpty() || e.target.isEmpty())
            return false;
        fillPlaces(appDir, e);
        j.entries.push_back(e);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("folders")).toArray())
        j.folders << v.toString();
    return true;
}

// Written whole (platform::fs::writeWhole): the journal is either there
// whole or not at all.
void writeJournal(const QString &appDir, const Journal &j)
{
    const QString path = journalPath(appDir);
    QString reason;
    bool diskFull = false;
    if (!fs::writeWhole(path, toJson(j), &reason, -1, &diskFull))
        throw Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                    QStringLiteral("Geri alma günlüğü yazılamadı: ") + path + QLatin1Char('\n') + reason);
}

// The run is over (done or undone): the journal goes first, then the rest.
void finish(const QString &appDir)
{
    QFile::remove(journalPath(appDir));
    fs::syncFolder(swapFolder(appDir));
    QDir(swapNewFolder(appDir)).removeRecursively();
    QDir(heldFolder(appDir)).removeRecursively();
}

// Removes the swap folder once its lock is released; the system's number
// of what could not be removed, else 0.
int removeSwapFolder(const QString &appDir, std::unique_ptr<QLockFile> &lock)
{
    lock.reset();
    int why = 0;
    fs::removeTree(swapFolder(appDir), &why);
    return why;
}

// The lock of the swap folder; null while another copy holds it. A lock
// file that cannot be written at all throws, naming a full disk as such:
// it is no sign of another run.
std::unique_ptr<QLockFile> takeLock(const QString &appDir)
{
    auto lock = std::make_unique<QLockFile>(lockPath(appDir));
    // Only a holder that has died leaves the run to someone else.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        return nullptr;
    const QString what = QStringLiteral("Geri alma işlemi başlatılamadı.");
    if (const int why = fs::lockFileError(lockPath(appDir)); why != 0)
        throw fs::failure(why, what, lockPath(appDir), 0);
    throw Error(platform::ErrPathFileAccess, what + QStringLiteral("\nKilit dosyası yazılamadı: ") + lockPath(appDir)
                                                 + QStringLiteral(". Yeniden deneyiniz."));
}

// Puts every new file in place, from whatever point a run reached. False
// with `failed` naming the target that could not be moved.
bool forward(Journal &j, int &move, QString &failed)
{
    for (const Entry &e : std::as_const(j.entries)) {
        const bool fresh = present(e.fresh);
        const bool there = present(e.target);
        if (!fresh) {
            // In place when it is there and the file it replaced is held.
            if (!there || (e.hadOld && !present(e.held))) {
                failed = e.target;
                return false;
            }
            continue;
        }
        for (const QString &folder : missingFolders(QFileInfo(e.target).absolutePath()))
            if (!QDir().mkdir(folder)) {
                failed = e.target;
                return false;
            }
        if (there) {
            reachedMove(++move);
            if (!e.hadOld || present(e.held) || !moveFile(e.target, e.held)) {
                failed = e.target;
                return false;
            }
        }
        reachedMove(++move);
        if (!moveFile(e.fresh, e.target)) {
            failed = e.target;
            return false;
        }
    }
    return true;
}

// Puts every current file back, from whatever point a run reached.
bool backward(const Journal &j, QString &failed)
{
    bool whole = true;
    for (auto it = j.entries.crbegin(); it != j.entries.crend(); ++it) {
        const Entry &e = *it;
        if (!present(e.fresh) && present(e.target) && (!e.hadOld || present(e.held))) {
            if (!moveFile(e.target, e.fresh)) {
                failed = e.target;
                whole = false;
                continue;
            }
        }
        if (e.hadOld && present(e.held)) {
            if (present(e.target) || !moveFile(e.held, e.target)) {
                failed = e.target;
                whole = false;
            }
        }
    }
    for (auto it = j.folders.crbegin(); it != j.folders.crend(); ++it)
        QDir().rmdir(*it);
    return whole;
}

} // namespace

QString swapFolder(const QString &appDir) { return fs::resolve(fs::join(appDir, QStringLiteral("geriyukle"))); }

QString swapNewFolder(const QString &appDir) { return fs::join(swapFolder(appDir), QStringLiteral("yeni")); }

void setSwapMoveHook(std::function<void(int)> hook) { moveHook() = std::move(hook); }

void clearSwapFolder(const QString &appDir)
{
    const QString folder = swapFolder(appDir);
    if (!present(folder))
        return;
    const QString busy = QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi var: ") + folder;
    auto lock = takeLock(appDir);
    if (!lock || present(journalPath(appDir)))
        throw Error(ErrSwapPending, busy);
    if (const int why = removeSwapFolder(appDir, lock); present(folder))
        throw fs::failure(why != 0 ? why : ENOTEMPTY, folder + QStringLiteral(" klasörü silinemedi."), folder);
}

void swapFiles(const QString &appDir, const QVector<SwapFile> &files, const QString &label)
{
    fs::makePath(swapFolder(appDir));
    auto lock = takeLock(appDir);
    if (!lock || present(journalPath(appDir)))
        throw Error(ErrSwapPending, QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi var: ") + swapFolder(appDir));

    Journal j;
    j.label = label;
    for (const SwapFile &f : files) {
        Entry e;
        e.relative = f.relative;
        e.target = f.target;
        e.hadOld = present(f.target);
        fillPlaces(appDir, e);
        for (const QString &folder : missingFolders(QFileInfo(e.target).absolutePath()))
            if (!j.folders.contains(folder))
                j.folders << folder;
        try {
            fs::makePath(QFileInfo(e.held).absolutePath());
        } catch (...) {
            removeSwapFolder(appDir, lock);
            throw;
        }
        j.entries.push_back(e);
    }
    fs::syncFolder(swapFolder(appDir));
    writeJournal(appDir, j);

    int move = 0;
    QString failed;
    if (forward(j, move, failed)) {
        reachedMove(++move);
        finish(appDir);
        removeSwapFolder(appDir, lock);
        return;
    }
    QString notBack;
    if (!backward(j, notBack))
        throw Error(ErrSwapStuck, QStringLiteral("Dosyalar yerine konamadı: ") + failed
                                      + QStringLiteral("\nEski dosyalarınızın bir kısmı yerine geri konamadı; şu klasörde "
                                                       "duruyor: ")
                                      + heldFolder(appDir)
                                      + QStringLiteral("\nProgram yeniden başlatıldığında işlem tamamlanacaktır."));
    finish(appDir);
    removeSwapFolder(appDir, lock);
    throw Error(ErrSwapFailed, QStringLiteral("Dosyalar yerine konamadı: ") + failed);
}

SwapRecovery recoverUnfinishedSwap(const QString &appDir)
{
    SwapRecovery out;
    if (!present(swapFolder(appDir)))
        return out;
    std::unique_ptr<QLockFile> lock;
    try {
        lock = takeLock(appDir);
    } catch (const Error &e) {
        // No lock can be made: a journal waits for room, a folder without one
        // for the next start.
        if (present(journalPath(appDir))) {
            out.result = SwapRecovery::Failed;
            out.detail = e.description();
        }
        return out;
    }
    if (!lock) {
        out.result = SwapRecovery::Busy;
        return out;
    }
    if (!present(journalPath(appDir))) {
        // Cut short before its journal was written or after it was removed:
        // the files in place are a whole set.
        removeSwapFolder(appDir, lock);
        return out;
    }
    Journal j;
    if (!readJournal(appDir, j)) {
        out.result = SwapRecovery::Failed;
        out.detail = QStringLiteral("Günlük dosyası okunamadı: ") + journalPath(appDir);
        return out;
    }
    out.label = j.label;
    int move = 0;
    QString failed;
    if (forward(j, move, failed)) {
        out.result = SwapRecovery::Completed;
    } else if (backward(j, failed)) {
        out.result = SwapRecovery::Undone;
    } else {
        out.result = SwapRecovery::Failed;
        out.detail = QStringLiteral("Yerine konamayan dosya: ") + failed;
        return out;
    }
    // The locks of the settings files the cut-short run held while it
    // replaced them.
    for (const Entry &e : std::as_const(j.entries))
        if (e.target.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            platform::ini::removeAbandonedLock(e.target);
    finish(appDir);
    removeSwapFolder(appDir, lock);
    return out;
}

} // namespace core
