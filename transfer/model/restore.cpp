#include "transfer/model/restore.h"

#include "transfer/model/zip_host.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/file_swap.h"
#include "core/model/jet_takeover.h"
#include "core/model/restore_staging.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace transfer {

namespace fs = platform::fs;
using platform::Error;
using platform::db::Database;

namespace {

// How long a database held by someone else is waited for, as compaction waits.
constexpr int kLockWaitMs = 1000;

const QString kUnchanged = QStringLiteral("Mevcut dosyalarınız değiştirilmedi.");

ZipOutcome refusal(const QString &archive, const QString &reason, const QString &errorText = QString(),
                   const QString &closing = kUnchanged)
{
    ZipOutcome out;
    out.ok = false;
    out.archive = archive;
    out.errorText = errorText;
    out.message = QStringLiteral("Yedek geri alınamadı: ") + archive + QStringLiteral("\n\n") + reason;
    if (!errorText.isEmpty())
        out.message += QLatin1Char('\n') + errorText;
    if (!closing.isEmpty())
        out.message += QStringLiteral("\n\n") + closing;
    return out;
}

QString linkReason(const QString &entry)
{
    return QStringLiteral("Yedek dosyası bir bağlantı (sembolik link) içerdiği için reddedildi: ") + entry;
}

// Why an extracted entry that is neither a folder nor a regular file is refused.
QString foreignEntryReason(const QString &path, const QString &entry)
{
    if (QFileInfo(path).isSymLink())
        return linkReason(entry);
    return QStringLiteral("Yedek dosyası olağan dışı bir dosya (aygıt ya da boru) içerdiği için reddedildi: ") + entry;
}

bool isDatabaseName(const QString &name) { return name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

// The place of a relative path under root: every level that exists in its
// existing spelling, the rest as the archive spells it.
QString placeUnder(const QString &root, const QString &relative)
{
    QString path = root;
    for (const QString &level : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path = fs::resolve(fs::join(path, level));
    return path;
}

std::function<bool(const QString &)> &syncHook()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}

// The regular files under a folder, relative to it, folders before the files
// inside them.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

QString restoreTarget(const QString &appDir, const QString &archiveName)
{
    if (archiveName.left(1).toUpper() == QLatin1String("P"))
        return fs::resolve(fs::join(appDir, QStringLiteral("data")));
    return appDir;
}

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString &level : name.split(separators))
        if (level == QLatin1String(".."))
            return false;
    return true;
}

QString firstLinkEntry(const QString &archive)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const auto u16 = [](const QByteArray &b, qsizetype at) {
        return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8;
    };
    const auto u32 = [&u16](const QByteArray &b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; };
    // The end record lies in the last 22 bytes plus a comment of at most 64 KiB.
    const qint64 tailSize = std::min<qint64>(f.size(), 22 + 0xFFFF);
    f.seek(f.size() - tailSize);
    const QByteArray tail = f.read(tailSize);
    const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || end + 22 > tail.size())
        return QString();
    const quint32 directorySize = u32(tail, end + 12);
    if (!f.seek(u32(tail, end + 16)))
        return QString();
    const QByteArray directory = f.read(directorySize);
    constexpr quint32 unixHost = 3;
    constexpr quint32 typeMask = 0170000;
    constexpr quint32 linkType = 0120000;
    for (qsizetype at = 0; at + 46 <= directory.size() && directory.mid(at, 4) == QByteArrayLiteral("PK\x01\x02");) {
        const quint32 nameLength = u16(directory, at + 28);
        const quint32 length = 46 + nameLength + u16(directory, at + 30) + u16(directory, at + 32);
        const quint32 mode = u32(directory, at + 38) >> 16;
        if (u16(directory, at + 4) >> 8 == unixHost && (mode & typeMask) == linkType)
            return QString::fromUtf8(directory.mid(at + 46, nameLength));
        at += length;
    }
    return QString();
}

QString firstForeignEntry(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile()))
            return base.relativeFilePath(entry.filePath());
    }
    return QString();
}

QString firstUnfitDatabase(const QString &folder, const QString &prefix, const QString &mdqFolder, QString &reason)
{
    for (const QString &relative : filesUnder(folder)) {
        if (ownedDatabaseKind(prefix + relative) == 0)
            continue;
        try {
            core::checkDatabaseFileShape(QDir(folder).filePath(relative), core::templateFor(mdqFolder, relative),
                                         relative);
        } catch (const Error &e) {
            reason = e.description();
            return relative;
        }
    }
    return QString();
}

void setStagedSyncHook(std::function<bool(const QString &)> hook) { syncHook() = std::move(hook); }

QString firstUnsyncedEntry(const QString &folder)
{
    const auto sync = [](const QString &path, bool isFolder) {
        if (syncHook() && !syncHook()(path))
            return false;
        if (isFolder)
            return fs::syncFolder(path);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    };
    // The files first, then each folder after what it names.
    QStringList folders;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isDir())
            folders << entry.filePath();
        else if (!sync(entry.filePath(), false))
            return base.relativeFilePath(entry.filePath());
    }
    std::sort(folders.begin(), folders.end(), std::greater<>());
    folders << folder;
    for (const QString &f : std::as_const(folders))
        if (!sync(f, true))
            return base.relativeFilePath(f);
    return QString();
}

ZipOutcome restoreBackup(ZipHost &zip, const QString &archive, const QString &appDir, const QString &password,
                         const QString &fallbackPassword, const core::JetPrompts &jetPrompts)
{
    const QString staging = stagingFolder(appDir);
    try {
        core::clearSwapFolder(appDir);
    } catch (const Error &e) {
        if (e.number() != core::ErrSwapPending)
            throw;
        return refusal(archive, e.description() + QStringLiteral("\nProgramı yeniden başlattığınızda tamamlanacaktır."));
    }
    core::clearStagingForRestore(appDir);
    core::MakePath(staging);

    zip.UnZipPassword(password);
    zip.setZipTempFolder(staging);
    if (QDir::cleanPath(zip.ZipTempFolder()) != QDir::cleanPath(staging))
        return refusal(archive, QStringLiteral("Geçici klasör kullanılamıyor: ") + staging, zip.errorText());

    // Every entry must stay inside the folder it is extracted into.
    QStringList names;
    if (!zip.GetZipInfo(archive, names))
        return refusal(archive, QStringLiteral("Yedek dosyası okunamadı; dosya bozuk ya da bir yedek dosyası değil."),
                       zip.errorText());
    if (names.isEmpty())
        return refusal(archive, QStringLiteral("Yedek dosyasında geri alınacak dosya yok."));
    for (const QString &name : std::as_const(names))
        if (!isSafeEntryName(name))
            return refusal(archive, QStringLiteral("Yedek dosyasında klasörünün dışına çıkan bir dosya adı var: ") + name);
    if (const QString link = firstLinkEntry(archive); !link.isEmpty())
        return refusal(archive, linkReason(link));

    const core::RestoreWorkFolder work(staging);
    if (!work.isValid())
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + staging);
    const QString extracted = work.filePath(QStringLiteral("acilan"));
    QDir().mkpath(extracted);

    // The whole archive, into the new folder. The archive program's code
    // does not tell a wrong password apart (82 when nothing came out, 1 when
    // folders did, 2 when a wrong password passes its one-byte check and the
    // data then fails), so any failed extraction is tried once more with the
    // default password of archives made before the password became a
    // setting.
    const auto extract = [&] {
        const bool ran = zip.ZipUncompress(archive, QStringLiteral("*"), extracted, QStringLiteral("-o"));
        const int code = zip.LastError();
        // The control's table text names the program's codes wrongly; only
        // a failure of the control itself is told in its words.
        const QString text = ran ? QStringLiteral("Arşiv programının çıkış kodu: %1").arg(code) : zip.errorText();
        return std::make_tuple(ran && code == 0, text);
    };
    auto [extractedOk, text] = extract();
    QString foreign = firstForeignEntry(extracted);
    if (!extractedOk && foreign.isEmpty() && !fallbackPassword.isEmpty() && fallbackPassword != password) {
        core::EmptyFolder(extracted);
        zip.UnZipPassword(fallbackPassword);
        std::tie(extractedOk, text) = extract();
        foreign = firstForeignEntry(extracted);
    }
    if (!foreign.isEmpty())
        return refusal(archive, foreignEntryReason(QDir(extracted).filePath(foreign), foreign));
    if (!extractedOk)
        return refusal(archive, QStringLiteral("Yedek dosyası açılamadı; dosya bozuk ya da şifresi farklı."), text);

    // The earlier program's Jet databases are taken over in the staging
    // folder, so that the checks and the moves see the program's own files.
    const QString root = restoreTarget(appDir, QFileInfo(archive).fileName());
    const QString prefix = QDir::cleanPath(root) == QDir::cleanPath(appDir) ? QString() : QStringLiteral("data/");
    if (const QString refused = core::takeOverStagedJetDatabases(extracted, jetPrompts, prefix); !refused.isEmpty())
        return refusal(archive, refused);
    QString unfit;
    if (const QString damaged =
            firstUnfitDatabase(extracted, prefix, fs::resolve(fs::join(appDir, QStringLiteral("MDQ"))), unfit);
        !damaged.isEmpty())
        return refusal(archive, QStringLiteral("Yedekteki veritabanı bozuk ya da bu programın veritabanı değil: ")
                                    + damaged,
                       unfit);

    // On disk before the journal names them: a power cut after the swap
    // must find whole files.
    if (const QString unsynced = firstUnsyncedEntry(extracted); !unsynced.isEmpty())
        return refusal(archive, QStringLiteral("Yedekteki dosya diske yazılamadı: ") + unsynced);

    const QString swap = core::swapFolder(appDir);
    QVector<core::SwapFile> swaps;
    for (const QString &relative : filesUnder(extracted)) {
        const QString target = placeUnder(root, relative);
        if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            return refusal(archive, QStringLiteral("Yedekteki bir dosyanın yerinde bir klasör var: ") + target);
        if (QDir::cleanPath(target).startsWith(QDir::cleanPath(swap) + QLatin1Char('/'), Qt::CaseInsensitive))
            return refusal(archive, QStringLiteral("Yedek dosyasında programın çalışma klasörüne yazan bir dosya var: ")
                                        + relative);
        swaps.push_back(core::SwapFile{relative, target});
    }

    // Each current database locked as compaction locks it: one that another
    // copy of the program holds busy stops the restore. A current file that
    // is no readable database cannot be in use; it is replaced as it is.
    std::vector<Database> locks;
    for (const core::SwapFile &s : std::as_const(swaps)) {
        if (!isDatabaseName(s.target) || !QFileInfo(s.target).isFile())
            continue;
        try {
            Database db(s.target, kLockWaitMs);
            db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            locks.push_back(std::move(db));
        } catch (const Error &e) {
            if (e.number() == platform::db::ErrDbLocked)
                return refusal(archive, QStringLiteral("Veritabanı şu anda kullanılıyor: ") + s.target
                                            + QStringLiteral("\nProgramı kullanan başka bir bilgisayar ya da program "
                                                             "varsa kapatıp yeniden deneyiniz."));
        }
    }

    // The checked files move into the swap folder in one rename; from there
    // the swap puts them in place under its journal.
    if (!QDir().mkpath(swap) || std::rename(QFile::encodeName(extracted).constData(),
                                            QFile::encodeName(core::swapNewFolder(appDir)).constData())
            != 0) {
        QDir(swap).removeRecursively();
        return refusal(archive, QStringLiteral("Dosyalar yerine konamadı: ") + swap);
    }
    try {
        core::swapFiles(appDir, swaps, archive);
    } catch (const Error &e) {
        if (e.number() == core::ErrSwapFailed)
            return refusal(archive, e.description());
        if (e.number() == core::ErrSwapStuck)
            return refusal(archive, e.description(), QString(), QString());
        QDir(swap).removeRecursively();
        throw;
    }
    locks.clear();
    return ZipOutcome{true, archive, QString(), QString()};
}

} // namespace transfer
