#include "transfer/model/restore.h"

#include "core/model/disk_space.h"
#include "transfer/model/zip_host.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/file_swap.h"
#include "core/model/jet_takeover.h"
#include "core/model/restore_staging.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/held_failure.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace fs = platform::fs;
using platform::Error;
using platform::db::Database;

namespace {

// How long a database held by someone else is waited for, as compaction waits.
constexpr int kLockWaitMs = 1000;
// The archive program's exit code for a disk that filled while it wrote.
constexpr int kUnzipDiskFull = 50;
// How often a running extraction is measured.
constexpr int kGrowthCheckMs = 50;

const QString kUnchanged = QStringLiteral("Mevcut dosyalarınız değiştirilmedi.");
const QString kUnreadable = QStringLiteral("Yedek dosyası okunamadı; dosya bozuk ya da bir yedek dosyası değil.");
const QString kAnotherCopyBacksUp = QStringLiteral("Programın başka bir kopyası şu anda yedek alıyor. O işlem bittikten "
                                                   "sonra yeniden deneyiniz.");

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

QString notOwnEntryReason(ArchiveKind kind, const QString &entry)
{
    return QStringLiteral("Yedek dosyasında programın ") + (kind == ArchiveKind::Institutions ? QStringLiteral("kurum (P)")
                                                                                               : QStringLiteral("ayar (i)"))
           + QStringLiteral(" yedeğine ait olmayan bir dosya var: ") + entry;
}

// Why the file system of the program folder cannot take an entry once
// extracted under the staging folder (a name, or the whole path, longer than
// it takes); empty when it can.
QString unwritableNameReason(const QString &appDir, const QString &staging, const QString &entry)
{
    // "/geri-XXXXXX/acilan/": the restore's own folder in the staging folder.
    constexpr qsizetype kWorkFolderLength = 20;
    const QByteArray base = QFile::encodeName(appDir);
    long nameMax = ::pathconf(base.constData(), _PC_NAME_MAX);
    long pathMax = ::pathconf(base.constData(), _PC_PATH_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (pathMax <= 0)
        pathMax = PATH_MAX;
    const QString shown = entry.size() > 120 ? entry.left(120) + QStringLiteral("…") : entry;
    for (const QString &level : entry.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(level).size() > nameMax)
            return QStringLiteral("Yedek dosyasındaki bir dosya ya da klasör adı, diskin dosya sisteminin alabileceği en "
                                  "uzun addan (%1 bayt) uzun: %2")
                .arg(nameMax)
                .arg(shown);
    if (QFile::encodeName(staging).size() + kWorkFolderLength + QFile::encodeName(entry).size() >= pathMax)
        return QStringLiteral("Yedek dosyasındaki bir dosyanın yolu, diskin dosya sisteminin alabileceği en uzun yoldan "
                              "(%1 bayt) uzun: %2")
            .arg(pathMax)
            .arg(shown);
    return QString();
}

QString unplainEntryReason(const QString &entry)
{
    return QStringLiteral("Yedek dosyasında olağan dışı yazılmış bir dosya adı var ") + unplainNameHint()
           + QStringLiteral(": ") + entry;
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

// Gives each file under the folder the mode the program makes such a file
// with, and each folder its owner's alone, whatever the archive stored:
// a database as a database is made, the settings file open to its owner
// only, any other file as a new file is written. Never a set-id or sticky
// bit. False with `failed` naming the first path that kept another mode.
bool giveProgramModes(const QString &folder, QString &failed)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto modeOf = [mask](const QFileInfo &entry) -> mode_t {
        if (entry.isDir())
            return 0700;
        if (isDatabaseName(entry.fileName()))
            return mode_t(S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
        if (entry.fileName().compare(QStringLiteral("personel.ini"), Qt::CaseInsensitive) == 0)
            return mode_t(S_IRUSR | S_IWUSR);
        return mode_t(0666 & ~mask);
    };
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink())
            continue;
        if (::chmod(QFile::encodeName(entry.filePath()).constData(), modeOf(entry)) != 0) {
            failed = QDir(folder).relativeFilePath(entry.filePath());
            return false;
        }
    }
    return true;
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

// The bytes of the regular files under a folder.
quint64 bytesUnder(const QString &folder)
{
    quint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += quint64(std::max<qint64>(0, it.fileInfo().size()));
    }
    return total;
}

} // namespace

QString restoreTarget(const QString &appDir, const QString &archiveName)
{
    if (archiveName.left(1).toUpper() == QLatin1String("P"))
        return fs::resolve(fs::join(appDir, QStringLiteral("data")));
    return appDir;
}

bool readCentralDirectory(const QString &archive, QVector<ArchiveEntry> &entries)
{
    entries.clear();
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto u16 = [](const QByteArray &b, qsizetype at) {
        return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8;
    };
    const auto u32 = [&u16](const QByteArray &b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; };
    const auto u64 = [&u32](const QByteArray &b, qsizetype at) {
        return quint64(u32(b, at)) | quint64(u32(b, at + 4)) << 32;
    };
    constexpr quint32 wide32 = 0xFFFFFFFF;

    // The end record lies in the last 22 bytes plus a comment of at most 64 KiB.
    const qint64 tailSize = std::min<qint64>(f.size(), 22 + 0xFFFF);
    f.seek(f.size() - tailSize);
    const QByteArray tail = f.read(tailSize);
    const qsizetype end = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || end + 22 > tail.size())
        return false;
    quint64 count = u16(tail, end + 10);
    quint64 directorySize = u32(tail, end + 12);
    quint64 directoryStart = u32(tail, end + 16);
    // A Zip64 archive keeps the true values in its own end record, which
    // the locator just before the end record points to.
    if (count == 0xFFFF || directorySize == wide32 || directoryStart == wide32) {
        if (end < 20 || tail.mid(end - 20, 4) != QByteArrayLiteral("PK\x06\x07"))
            return false;
        if (!f.seek(qint64(u64(tail, end - 20 + 8))))
            return false;
        const QByteArray record = f.read(56);
        if (record.size() < 56 || !record.startsWith(QByteArrayLiteral("PK\x06\x06")))
            return false;
        count = u64(record, 32);
        directorySize = u64(record, 40);
        directoryStart = u64(record, 48);
    }
    if (directoryStart + directorySize > quint64(f.size()) || !f.seek(qint64(directoryStart)))
        return false;
    const QByteArray directory = f.read(qint64(directorySize));
    if (quint64(directory.size()) != directorySize)
        return false;

    constexpr quint32 unixHost = 3;
    constexpr quint32 typeMask = 0170000;
    constexpr quint32 linkType = 0120000;
    qsizetype at = 0;
    for (quint64 n = 0; n < count; ++n) {
        if (at + 46 > directory.size() || directory.mid(at, 4) != QByteArrayLiteral("PK\x01\x02"))
            return false;
        const quint32 nameLength = u16(directory, at + 28);
        const quint32 extraLength = u16(directory, at + 30);
        const qsizetype length = 46 + nameLength + extraLength + u16(directory, at + 32);
        if (at + length > directory.size())
            return false;
        ArchiveEntry entry;
        entry.name = QString::fromUtf8(directory.mid(at + 46, nameLength));
        const quint32 mode = u32(directory, at + 38) >> 16;
        entry.link = u16(directory, at + 4) >> 8 == unixHost && (mode & typeMask) == linkType;
        entry.size = u32(directory, at + 24);
        if (entry.size == wide32) {
            // The Zip64 extra field: the uncompressed size comes first.
            const QByteArray extra = directory.mid(at + 46 + nameLength, extraLength);
            bool found = false;
            for (qsizetype e = 0; e + 4 <= extra.size();) {
                const quint32 id = u16(extra, e);
                const quint32 size = u16(extra, e + 2);
                if (id == 0x0001 && size >= 8 && e + 12 <= extra.size()) {
                    entry.size = u64(extra, e + 4);
                    found = true;
                    break;
                }
                e += 4 + size;
            }
            if (!found)
                return false;
        }
        entries.push_back(entry);
        at += length;
    }
    return true;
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
    const ArchiveKind kind = archiveKindOf(QFileInfo(archive).fileName());

    // The archive program goes by the central directory: its names, links
    // and sizes are what extraction would write. Every entry must stay
    // inside the folder it is extracted into and be one that the program's
    // own backup of that kind writes; anything else refuses the archive
    // before anything is written.
    QVector<ArchiveEntry> entries;
    if (!readCentralDirectory(archive, entries))
        return refusal(archive, kUnreadable);
    quint64 declared = 0;
    bool anyFile = false;
    for (const ArchiveEntry &entry : std::as_const(entries)) {
        if (!isSafeEntryName(entry.name))
            return refusal(archive,
                           QStringLiteral("Yedek dosyasında klasörünün dışına çıkan bir dosya adı var: ") + entry.name);
        if (entry.link)
            return refusal(archive, linkReason(entry.name));
        if (!isPlainEntryName(entry.name))
            return refusal(archive, unplainEntryReason(entry.name));
        if (!isBackupEntry(kind, entry.name))
            return refusal(archive, notOwnEntryReason(kind, entry.name));
        anyFile = anyFile || !entry.name.endsWith(QLatin1Char('/'));
        declared += entry.size;
    }
    if (!anyFile)
        return refusal(archive, QStringLiteral("Yedek dosyasında geri alınacak dosya yok."));
    // A name the file system cannot take is refused before a folder is made.
    for (const ArchiveEntry &entry : std::as_const(entries))
        if (const QString why = unwritableNameReason(appDir, staging, entry.name); !why.isEmpty())
            return refusal(archive, why);

    core::makeStagingFolder(appDir);
    // A backup of another copy stages its archives in the same folder.
    const core::StagingLock hold(appDir, core::StagingLock::Restore);
    if (!hold.isHeld())
        return refusal(archive, hold.wasTried() ? kAnotherCopyBacksUp
                                                : QStringLiteral("Geçici klasör kullanılamıyor: ") + staging
                                                      + QStringLiteral("\nKilit dosyası açılamadı: ") + hold.path());
    try {
        core::clearSwapFolder(appDir);
    } catch (const Error &e) {
        if (e.number() != core::ErrSwapPending)
            return refusal(archive, e.description());
        return refusal(archive, e.description() + QStringLiteral("\nProgramı yeniden başlattığınızda tamamlanacaktır."));
    }
    core::clearStagingForRestore(appDir);

    zip.UnZipPassword(password);
    zip.setZipTempFolder(staging);
    if (const QString why = controlFailureReason(zip); QDir::cleanPath(zip.ZipTempFolder()) != QDir::cleanPath(staging))
        return core::freeSpace(staging) == 0 ? refusal(archive, core::diskFullReason(staging))
                                       : refusal(archive, QStringLiteral("Geçici klasör kullanılamıyor: ") + staging, why);

    // Extracted whole into the staging folder before anything moves.
    // Each file takes whole blocks of the disk, and each folder one.
    const qint64 block = fs::diskRoom(staging).blockSize;
    quint64 taken = 0;
    for (const ArchiveEntry &entry : std::as_const(entries))
        taken += quint64(fs::roomTaken(qint64(entry.size), block));
    if (const qint64 free = core::freeSpace(staging); free >= 0 && taken > quint64(free)) {
        QString text = QStringLiteral("Yedekteki dosyalar açıldığında %1 yer kaplayacak; geçici klasörün (%2) bulunduğu "
                                      "diskte yalnızca %3 boş yer var.")
                           .arg(core::sizeText(taken), staging, core::sizeText(quint64(free)));
        if (declared <= quint64(free))
            text += QStringLiteral(" Dosyaların kendisi %1; disk %2 baytlık bloklarla yazdığından diskte daha çok yer "
                                   "tutarlar.")
                        .arg(core::sizeText(declared))
                        .arg(block);
        return refusal(archive, text + QStringLiteral("\nDiskte yer açıp yeniden deneyiniz."));
    }

    const core::RestoreWorkFolder work(staging);
    if (!work.isValid()) {
        const QString what = QStringLiteral("Yedeğin açılacağı klasör yapılamadı: ") + staging;
        if (work.error() == 0)
            throw Error(platform::ErrPathFileAccess, what);
        throw fs::failure(work.error(), what, fs::join(staging, QStringLiteral("geri")), 0);
    }
    const QString extracted = work.filePath(QStringLiteral("acilan"));
    fs::makePath(extracted);

    // The whole archive, into the new folder. The archive program's code
    // does not tell a wrong password apart (82 when nothing came out, 1 when
    // folders did, 2 when a wrong password passes its one-byte check and the
    // data then fails), so any failed extraction is tried once more with the
    // default password of archives made before the password became a
    // setting.
    // An archive that declares less than it holds is stopped as soon as
    // the extracted files outgrow what it declared.
    bool outgrown = false;
    int exitCode = 0;
    const auto extract = [&] {
        QTimer watch;
        watch.setInterval(kGrowthCheckMs);
        platform::HeldFailure held;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            held.run([&] {
                if (!outgrown && bytesUnder(extracted) > declared) {
                    outgrown = true;
                    zip.CancelOperation();
                }
            });
        });
        watch.start();
        const bool ran = zip.ZipUncompress(archive, QStringLiteral("*"), extracted, QStringLiteral("-o"));
        watch.stop();
        held.rethrow();
        outgrown = outgrown || bytesUnder(extracted) > declared;
        const int code = zip.LastError();
        exitCode = ran ? code : 0;
        // The control's table text names the program's codes wrongly, and
        // is English: a failure of the control is told in the user's words.
        const QString text = ran ? QStringLiteral("Arşiv programının çıkış kodu: %1").arg(code) : controlFailureReason(zip);
        return std::make_tuple(ran && code == 0, text, ran);
    };
    auto [extractedOk, text, ran] = extract();
    QString foreign = firstForeignEntry(extracted);
    if (!extractedOk && ran && exitCode != kUnzipDiskFull && !outgrown && foreign.isEmpty() && !fallbackPassword.isEmpty()
        && fallbackPassword != password) {
        core::EmptyFolder(extracted);
        zip.UnZipPassword(fallbackPassword);
        std::tie(extractedOk, text, ran) = extract();
        foreign = firstForeignEntry(extracted);
    }
    if (!foreign.isEmpty())
        return refusal(archive, foreignEntryReason(QDir(extracted).filePath(foreign), foreign));
    if (outgrown)
        return refusal(archive, QStringLiteral("Yedek dosyası bildirdiği boyuttan (%1) daha büyük açılıyor; dosya bozuk ya "
                                               "da değiştirilmiş.")
                                    .arg(core::sizeText(declared)));
    // The archive program's 50: the disk filled while it wrote. Its
    // partial files go first, so the room said is the disk's own.
    if (!extractedOk && exitCode == kUnzipDiskFull) {
        core::EmptyFolder(extracted);
        return refusal(archive, core::diskFullReason(staging, taken), text);
    }
    if (!extractedOk && !ran)
        return refusal(archive, QStringLiteral("Yedek dosyası açılamadı."), text);
    if (!extractedOk)
        return refusal(archive, QStringLiteral("Yedek dosyası açılamadı; dosya bozuk ya da şifresi farklı."), text);

    // What came out, not only what the directory said, is the backup's own.
    for (const QString &relative : filesUnder(extracted)) {
        if (!isPlainEntryName(relative))
            return refusal(archive, unplainEntryReason(relative));
        if (!isBackupEntry(kind, relative))
            return refusal(archive, notOwnEntryReason(kind, relative));
    }

    // The earlier program's Jet databases are taken over in the staging
    // folder, so that the checks and the moves see the program's own files.
    const QString root = restoreTarget(appDir, QFileInfo(archive).fileName());
    const QString prefix = QDir::cleanPath(root) == QDir::cleanPath(appDir) ? QString() : QStringLiteral("data/");
    if (const QString refused = core::takeOverStagedJetDatabases(extracted, jetPrompts, prefix); !refused.isEmpty())
        return refusal(archive, refused);
    if (QString failed; !giveProgramModes(extracted, failed))
        return refusal(archive, QStringLiteral("Yedekteki dosyanın izinleri ayarlanamadı: ") + failed);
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

    // A settings file is replaced under the lock its writers hold from
    // reading to rename: a write of another copy comes before the restore
    // or after it, never over it. Where its folder is still to be made, no
    // one writes it.
    std::vector<std::unique_ptr<platform::ini::WriteLock>> iniLocks;
    for (const core::SwapFile &s : std::as_const(swaps)) {
        if (!s.target.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) || !QFileInfo(s.target).absoluteDir().exists())
            continue;
        iniLocks.push_back(std::make_unique<platform::ini::WriteLock>(s.target));
        if (QString reason; !iniLocks.back()->lock(&reason))
            return refusal(archive, QStringLiteral("Ayar dosyası yerine konamadı: ") + s.target + QLatin1Char('\n') + reason);
    }

    // The checked files move into the swap folder in one rename; from there
    // the swap puts them in place under its journal.
    try {
        fs::makePath(swap);
        fs::renamePath(extracted, core::swapNewFolder(appDir));
    } catch (const Error &e) {
        QDir(swap).removeRecursively();
        return refusal(archive, QStringLiteral("Dosyalar yerine konamadı: ") + swap + QLatin1Char('\n') + e.description());
    }
    try {
        core::swapFiles(appDir, swaps, archive);
    } catch (const Error &e) {
        if (e.number() == core::ErrSwapFailed)
            return refusal(archive, e.description());
        if (e.number() == core::ErrSwapStuck)
            return refusal(archive, e.description(), QString(), QString());
        // Nothing moved: a swap that could not start (its lock or journal
        // not written) is refused with its reason.
        QDir(swap).removeRecursively();
        return refusal(archive, e.description());
    }
    locks.clear();
    iniLocks.clear();
    return ZipOutcome{true, archive, QString(), QString()};
}

} // namespace transfer
