#include "transfer/model/backup.h"

#include "core/model/disk_space.h"
#include "transfer/model/entry_names.h"
#include "transfer/model/zip_host.h"

#include "core/base/text_utils.h"
#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/jet_takeover.h"
#include "core/model/restore_staging.h"
#include "core/model/settings.h"
#include "platform/db/database.h"
#include "platform/db/jet_file.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace fs = platform::fs;

namespace {

const QString kNoErrorText = QStringLiteral("Sıkıştırma denetimi işlemi bir hata bildirmeden yarıda bıraktı.");
const QString kNothingWritten = QStringLiteral("Yedek dosyaları yazılmadı; dosyalarınız değiştirilmedi.");
const QString kKeptEarlier = QStringLiteral("Bu yedeklemenin yazdıkları kaldırıldı; hedef klasördeki önceki yedekler "
                                            "olduğu gibi duruyor.");

QString archivePath(const QString &folder, const QString &name) { return fs::join(folder, name); }

ZipOutcome failure(const QString &archive, const QString &errorText)
{
    ZipOutcome out;
    out.ok = false;
    out.archive = archive;
    out.errorText = errorText.isEmpty() ? kNoErrorText : errorText;
    out.message = QStringLiteral("Yedek alınamadı: ") + archive + QStringLiteral("\n\n") + out.errorText;
    return out;
}

bool samePath(const QString &a, const QString &b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

std::function<void(int)> &runHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Why a compression run failed, in the user's words, with the control's
// codes after it. `ran`: the control ran the archive program, whose exit
// code `code` is; otherwise the control stopped the run itself.
QString runFailureReason(ZipHost &zip, bool ran, int code, const QString &archive)
{
    QString reason;
    if (ran) {
        switch (code) {
        case ZipStructureInvalid:
        case ZipSevereStructureError:
            reason = QStringLiteral("Güncellenecek yedek dosyası bozuk ya da bir zip dosyası değil: ") + archive;
            break;
        case ZipInterrupted:
        case ZipCancelled:
            reason = QStringLiteral("Sıkıştırma işlemi yarıda kesildi.");
            break;
        case ZipWriteError:
            reason = QStringLiteral("Yedek dosyasına yazılamadı; diskte yer kalmamış olabilir.");
            break;
        case ZipCannotCreate:
            reason = QStringLiteral("Yedek dosyası oluşturulamadı.");
            break;
        case ZipCannotRead:
            reason = QStringLiteral("Yedeklenecek dosyalardan biri okunamadı.");
            break;
        default:
            reason = QStringLiteral("Arşiv programı bir hata bildirdi.");
        }
        return reason + QStringLiteral("\n(Arşiv programının çıkış kodu: %1)").arg(code);
    }
    return controlFailureReason(zip);
}

std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Each file step of a backup, counted from 1, reaches the step hook.
class Steps {
public:
    void operator()()
    {
        ++m_step;
        if (stepHook())
            stepHook()(m_step);
    }

private:
    int m_step = 0;
};

// Puts a file under a new name in another folder: renamed when both lie in
// one file system, copied whole otherwise; synced either way. False with
// the reason, and whether the disk was full.
bool moveWhole(const QString &from, const QString &to, QString *reason, bool *diskFull)
{
    *diskFull = false;
    const auto failed = [&](int error) {
        *diskFull = fs::isDiskFull(error);
        *reason = fs::failureReason(error, to);
        return false;
    };
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY | O_CLOEXEC);
        const int error = fd < 0 || ::fsync(fd) == 0 ? 0 : errno;
        if (fd >= 0)
            ::close(fd);
        return error == 0 || failed(error);
    }
    if (errno != EXDEV)
        return failed(errno);
    // Another disk: copied whole, then the staged file goes.
    if (!fs::copyWhole(from, to, reason, diskFull))
        return false;
    ::unlink(QFile::encodeName(from).constData());
    return true;
}

QRegularExpression wildcard(const QString &pattern)
{
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The files a run takes: the rule's files under its folder, paths relative
// to it, as isBackupEntry() admits them.
QStringList ruleFiles(const QString &appDir, const ArchiveRule &rule)
{
    const QString root = rule.folder.isEmpty() ? appDir : fs::resolve(fs::join(appDir, rule.folder));
    QStringList files;
    const QDir base(root);
    QDirIterator it(root, {rule.pattern}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = base.relativeFilePath(it.next());
        if (isBackupEntry(rule.kind, relative))
            files << relative;
    }
    return files;
}

// The archive program's exclusions of a rule, as the names are spelled in
// the folder: the skipped files and everything in the skipped folders.
QString exclusionsOf(const QString &root, const ArchiveRule &rule)
{
    QStringList patterns;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        for (const QString &skip : rule.skipFiles)
            if (sameName(name, skip))
                patterns << QLatin1Char('"') + name + QLatin1Char('"');
        for (const QString &skip : rule.skipFolders)
            if (sameName(name, skip))
                patterns << QLatin1Char('"') + name + QStringLiteral("/*\"");
    }
    return patterns.join(QLatin1Char(' '));
}

quint64 bytesOf(const QString &root, const QStringList &files)
{
    quint64 total = 0;
    for (const QString &f : files)
        total += quint64(std::max<qint64>(0, QFileInfo(fs::join(root, f)).size()));
    return total;
}

// Files made while it lives (by this process and the archive programs it
// starts) are open to their owner only.
class OwnerOnlyFiles {
public:
    OwnerOnlyFiles() : m_saved(::umask(0077)) {}
    ~OwnerOnlyFiles() { ::umask(m_saved); }
    OwnerOnlyFiles(const OwnerOnlyFiles &) = delete;
    OwnerOnlyFiles &operator=(const OwnerOnlyFiles &) = delete;

private:
    mode_t m_saved;
};

// The databases of a folder and its subfolders matching the pattern.
QStringList databasesUnder(const QString &folder, const QString &pattern)
{
    QStringList found;
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// An archive is readable by no more users than the databases it holds:
// at most as open as a database is made (owner and group), and no more than
// any of them.
void limitArchiveMode(const QString &archive, const QStringList &databases)
{
    QFile::Permissions mode = core::kDatabasePermissions;
    for (const QString &db : databases)
        mode &= QFile::permissions(db) | QFile::ReadOwner | QFile::WriteOwner;
    QFile::setPermissions(archive, mode | QFile::ReadOwner | QFile::WriteOwner);
}

// Why a database of the program cannot go into an archive; empty when it
// can. A Jet file is taken over at restore, so it must be readable.
QString unfitForBackup(const QString &path, const QString &mdq)
{
    try {
        if (platform::db::isJetFile(path)) {
            platform::db::JetFile jet(path);
            jet.tableNames();
        } else {
            core::checkDatabaseFileShape(path, core::templateFor(mdq, path), path);
        }
    } catch (const platform::Error &e) {
        if (e.number() == platform::db::ErrDbLocked)
            return QStringLiteral("Veritabanı şu anda kullanılıyor: ") + path
                   + QStringLiteral("\nProgramı kullanan başka bir bilgisayar ya da program varsa kapatıp yeniden "
                                    "deneyiniz.");
        return QStringLiteral("Yedeklenecek veritabanı bozuk ya da bu programın veritabanı değil: ") + path
               + QLatin1Char('\n') + e.description();
    }
    return QString();
}

} // namespace

QString stagingFolder(const QString &appDir) { return core::stagingFolder(appDir); }


const QVector<ArchiveRule> &archiveRules()
{
    // The program's own files that no archive carries: its settings with
    // their secrets, the logins, the templates, the program's work folders
    // and the archives themselves.
    static const QStringList programFolders{QStringLiteral("data"),   QStringLiteral("tmpydk"),
                                            QStringLiteral("Yedek"),  QStringLiteral("geriyukle"),
                                            QStringLiteral("MDQ")};
    static const QVector<ArchiveRule> rules{
        {ArchiveKind::Institutions, QStringLiteral("data"), QStringLiteral("*.mdb"),
         {QStringLiteral("sabit.mdb"), QStringLiteral("user.mdb"), QStringLiteral("IL.mdb")}, {}},
        {ArchiveKind::Settings, QString(), QStringLiteral("*.ini"), {QStringLiteral("personel.ini")}, programFolders},
        {ArchiveKind::Settings, QString(), QStringLiteral("*.sys"), {}, programFolders},
        {ArchiveKind::Settings, QString(), QStringLiteral("sabit.mdb"), {}, programFolders},
    };
    return rules;
}

ArchiveKind archiveKindOf(const QString &archiveName)
{
    return archiveName.left(1).toUpper() == QLatin1String("P") ? ArchiveKind::Institutions : ArchiveKind::Settings;
}

bool isBackupEntry(ArchiveKind kind, const QString &entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool folder = name.endsWith(QLatin1Char('/'));
    QStringList levels;
    for (const QString &level : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (level != QLatin1String("."))
            levels << level;
    if (levels.isEmpty() || levels.contains(QStringLiteral("..")))
        return false;
    for (const ArchiveRule &rule : archiveRules()) {
        if (rule.kind != kind)
            continue;
        const auto skipped = [&levels](const QStringList &names, qsizetype depth) {
            return levels.size() >= depth
                   && std::any_of(names.begin(), names.end(), [&](const QString &n) { return sameName(n, levels.first()); });
        };
        if (skipped(rule.skipFolders, 2) || (folder && skipped(rule.skipFolders, 1)))
            continue;
        if (folder)
            return true;
        if (levels.size() == 1 && skipped(rule.skipFiles, 1))
            continue;
        if (wildcard(rule.pattern).match(levels.last()).hasMatch())
            return true;
    }
    return false;
}

QString backupFolder(const QString &appDir) { return fs::resolve(fs::join(appDir, QStringLiteral("Yedek"))); }

QString TarihToYmd(QString &tarih)
{
    if (!core::IsValidDate(tarih))
        tarih = todayText();
    return tarih.mid(6, 4) + tarih.mid(3, 2) + tarih.mid(0, 2);
}

QString todayText() { return fs::today().toString(QStringLiteral("dd.MM.yyyy")); }

BackupNames backupNames()
{
    BackupNames names;
    QString today = todayText();
    names.p = QStringLiteral("P") + TarihToYmd(today) + QStringLiteral(".zip");
    today = todayText();
    names.i = QStringLiteral("i") + TarihToYmd(today) + QStringLiteral(".zip");
    return names;
}

QString backupPassword()
{
    return core::SettingOrDefault(QString::fromLatin1(core::kBackupSection), QString::fromLatin1(core::kBackupPasswordKey));
}

QString defaultBackupPassword()
{
    return core::DefaultSetting(QString::fromLatin1(core::kBackupSection), QString::fromLatin1(core::kBackupPasswordKey));
}

void clearStagedArchives(const QString &appDir)
{
    const QDir staging(stagingFolder(appDir));
    const QStringList archives = staging.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : archives) {
        const QString path = staging.filePath(name);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            throw fs::failure(errno, path + QStringLiteral(" dosyası silinemedi."), path);
    }
}

ZipOutcome takeBackup(ZipHost &zip, const QString &appDir, const QString &destination, const BackupNames &names,
                      const QString &password)
{
    const QString staging = stagingFolder(appDir);
    const QString pArchive = archivePath(destination, names.p);
    const QString iArchive = archivePath(destination, names.i);
    const QString dataFolder = fs::resolve(fs::join(appDir, QStringLiteral("data")));
    const auto refused = [](const QString &archive, const QString &reason) {
        ZipOutcome out = failure(archive, reason);
        out.message += QStringLiteral("\n\n") + kNothingWritten;
        return out;
    };

    // The archives are built in the staging folder, which another copy's
    // backup or restore would clear under this one's runs.
    core::makeStagingFolder(appDir);
    const core::StagingLock hold(appDir, core::StagingLock::Backup);
    if (!hold.isHeld())
        return refused(pArchive, hold.wasTried()
                                     ? QStringLiteral("Programın başka bir kopyası şu anda yedek alıyor ya da yedek geri "
                                                      "alıyor. O işlem bittikten sonra yeniden deneyiniz.")
                                     : QStringLiteral("Geçici klasör kullanılamıyor: ") + staging
                                           + QStringLiteral("\nKilit dosyası açılamadı: ") + hold.path());
    // What a backup cut short left is settled first: its pair put in
    // place or its pending copies removed.
    core::repairInterruptedBackup(appDir);
    clearStagedArchives(appDir);

    // The program's databases are checked before anything is written: an
    // archive holding a damaged one could never be restored.
    const QString mdq = fs::resolve(fs::join(appDir, QStringLiteral("MDQ")));
    const std::pair<QStringList, QString> archived[] = {
        {databasesUnder(dataFolder, QStringLiteral("*.mdb")), pArchive},
        {databasesUnder(appDir, QStringLiteral("sabit.mdb")), iArchive},
    };
    for (const auto &[databases, archive] : archived) {
        QStringList sorted = databases;
        sorted.sort();
        for (const QString &db : std::as_const(sorted)) {
            if (ownedDatabaseKind(QDir(appDir).relativeFilePath(db)) == 0)
                continue;
            if (const QString reason = unfitForBackup(db, mdq); !reason.isEmpty())
                return refused(archive, reason);
        }
    }

    // A name a restore refuses would leave the whole archive unrestorable:
    // the file is named before anything is written.
    for (const ArchiveRule &rule : archiveRules()) {
        const QString root = rule.folder.isEmpty() ? appDir : fs::resolve(fs::join(appDir, rule.folder));
        for (const QString &file : ruleFiles(appDir, rule))
            if (!isPlainEntryName(file))
                return refused(rule.kind == ArchiveKind::Institutions ? pArchive : iArchive,
                               QStringLiteral("Adında olağan dışı yazılmış bir harf ") + unplainNameHint()
                                   + QStringLiteral(" olan dosya yedeklenirse yedek geri alınamaz. Dosyanın adını "
                                                    "değiştirip yeniden deneyiniz: ")
                                   + fs::join(root, file));
    }

    zip.ZipPassword(password);
    zip.setZipTempFolder(staging);
    if (const QString why = controlFailureReason(zip); !samePath(zip.ZipTempFolder(), staging))
        return refused(pArchive, core::freeSpace(staging) == 0 ? core::diskFullReason(staging)
                                                          : why + QStringLiteral("\n(") + staging + QLatin1Char(')'));

    if (!fs::isDir(destination))
        core::MakePath(destination);
    if (!fs::isDir(destination))
        return refused(pArchive, QStringLiteral("Hedef klasör oluşturulamadı: ") + destination);

    Steps step;
    const OwnerOnlyFiles ownerOnly;
    // Whatever fails from here leaves the destination as it was; what the
    // staging folder holds goes.
    struct Cleanup {
        QString appDir;
        bool armed = true;
        ~Cleanup()
        {
            if (armed)
                core::repairInterruptedBackup(appDir);
        }
    } cleanup{appDir};

    // The day's archives are updated in the staging folder from copies.
    for (const QString &name : {names.p, names.i}) {
        const QString existing = fs::findExisting(archivePath(destination, name));
        if (existing.isEmpty())
            continue;
        step();
        bool full = false;
        if (QString reason; !fs::copyWhole(existing, archivePath(staging, name), &reason, &full))
            return refused(archivePath(destination, name),
                           full ? core::diskFullReason(staging)
                                : QStringLiteral("Yedek dosyasının önceki hali geçici klasöre kopyalanamadı: ")
                                      + existing + QLatin1Char('\n') + reason);
    }

    const auto failed = [](const QString &archive, const QString &reason) {
        ZipOutcome out = failure(archive, reason);
        out.message += QStringLiteral("\n\n") + kKeptEarlier;
        return out;
    };

    // One run for each rule, in the order of the rules.
    bool pIdle = false, iIdle = false;
    int runNumber = 0;
    for (const ArchiveRule &rule : archiveRules()) {
        const bool institutions = rule.kind == ArchiveKind::Institutions;
        const QString name = institutions ? names.p : names.i;
        const QString root = rule.folder.isEmpty() ? appDir : fs::resolve(fs::join(appDir, rule.folder));
        const QString exclude = exclusionsOf(root, rule);
        const QString staged = archivePath(staging, name);
        const quint64 needed = bytesOf(root, ruleFiles(appDir, rule))
                               + quint64(std::max<qint64>(0, QFileInfo(staged).size()));
        const bool updating = QFileInfo::exists(staged);
        const qint64 freeBefore = core::freeSpace(staging);
        ++runNumber;
        step();
        if (runHook())
            runHook()(runNumber);
        const bool ran = exclude.isEmpty()
                             ? zip.ZipCompress(root, rule.pattern, staging, name, QStringLiteral("-R"))
                             : zip.ZipCompress(root, rule.pattern, staging, name, QStringLiteral("-R"),
                                               QStringLiteral("-x"), exclude);
        const int code = zip.LastError();
        const QString archive = archivePath(destination, name);
        if (!ran || (code != 0 && code != ZipNothingToDo)) {
            // The archive program tells no cause: a write that failed where
            // the run may have needed more than the disk had is a full disk.
            // So is a "damaged archive" when there was none to update: the
            // program read back what it could not write whole.
            const bool structure = code == ZipStructureInvalid || code == ZipSevereStructureError;
            const bool writeFailed = code == ZipTempFileError || code == ZipWriteError || code == ZipCannotCreate
                                     || (structure && !updating);
            if (ran && writeFailed && freeBefore >= 0 && quint64(freeBefore) < needed)
                return failed(archive, core::diskFullReason(staging, needed)
                                           + QStringLiteral("\n(Arşiv programının çıkış kodu: %1)").arg(code));
            return failed(archive, runFailureReason(zip, ran, code, archive));
        }
        (institutions ? pIdle : iIdle) = code == ZipNothingToDo;
    }
    // Nothing matched: no archive was written.
    const auto nothingFound = [](bool idle, const QString &where) {
        return idle ? QStringLiteral("Yedeklenecek dosya bulunamadı: ") + where : kNoErrorText;
    };
    const QString pStaged = archivePath(staging, names.p);
    const QString iStaged = archivePath(staging, names.i);
    if (!fs::isFile(pStaged))
        return failed(pArchive, nothingFound(pIdle, fs::join(dataFolder, QStringLiteral("*.mdb"))));
    if (!fs::isFile(iStaged))
        return failed(iArchive, nothingFound(iIdle, appDir));
    limitArchiveMode(pStaged, databasesUnder(dataFolder, QStringLiteral("*.mdb")));
    limitArchiveMode(iStaged, databasesUnder(appDir, QStringLiteral("sabit.mdb")));

    // Both archives go beside their places under pending names; the journal
    // names them before the first lands, so that a backup cut short is
    // finished or undone whole.
    core::BackupJournal journal{destination, {names.p, names.i}, false};
    if (!core::writeBackupJournal(appDir, journal))
        return failed(pArchive, QStringLiteral("Geçici klasöre yazılamadı: ") + core::backupJournalPath(appDir));
    for (const QString &name : {names.p, names.i}) {
        step();
        const QString pending = archivePath(destination, core::pendingArchiveName(name));
        bool full = false;
        if (QString reason; !moveWhole(archivePath(staging, name), pending, &reason, &full))
            return failed(archivePath(destination, name),
                          full ? core::diskFullReason(destination)
                               : QStringLiteral("Yedek dosyası hedef klasöre yazılamadı: ") + pending
                                     + QLatin1Char('\n') + reason);
    }
    fs::syncFolder(destination);
    step();
    journal.done = true;
    if (!core::writeBackupJournal(appDir, journal))
        return failed(pArchive, QStringLiteral("Geçici klasöre yazılamadı: ") + core::backupJournalPath(appDir));
    cleanup.armed = false;
    for (const QString &name : {names.p, names.i}) {
        step();
        const QString pending = archivePath(destination, core::pendingArchiveName(name));
        const QString target = archivePath(destination, name);
        if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(target).constData()) != 0)
            return failure(target, QStringLiteral("Yedek dosyası yerine konamadı: ") + target + QLatin1Char('\n')
                                      + fs::failureReason(errno, target)
                                      + QStringLiteral("\nProgram yeniden başladığında yerine konacaktır."));
    }
    fs::syncFolder(destination);
    step();
    core::removeBackupJournal(appDir);
    ZipOutcome done;
    done.archive = pArchive;
    return done;
}

void setBackupStepHook(std::function<void(int step)> hook) { stepHook() = std::move(hook); }

void setBackupRunHook(std::function<void(int run)> hook) { runHook() = std::move(hook); }

} // namespace transfer
