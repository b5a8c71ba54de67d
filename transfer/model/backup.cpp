#include "transfer/model/backup.h"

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

#include <cstdio>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace fs = platform::fs;

namespace {

const QString kNoErrorText = QStringLiteral("Sıkıştırma denetimi işlemi bir hata bildirmeden yarıda bıraktı.");
const QString kNothingWritten = QStringLiteral("Yedek dosyaları yazılmadı; dosyalarınız değiştirilmedi.");
const QString kRolledBack = QStringLiteral("Bu yedeklemenin yazdıkları kaldırıldı; hedef klasördeki önceki yedekler "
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
QString runFailureReason(const ZipHost &zip, bool ran, int code, const QString &staging, const QString &archive)
{
    QString reason;
    const int system = zip.reportedSystemCode();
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
    code = zip.reportedCode();
    if (code == ZipTrappedFailure && system == platform::ErrFileNotFound)
        reason = QStringLiteral("Sıkıştırılan yedek dosyası geçici klasörde (") + staging
                 + QStringLiteral(") bulunamadı; işlem sürerken silinmiş. Programın başka bir kopyası ya da başka bir "
                                  "program aynı klasörü kullanıyor olabilir. Diğer işlem bittikten sonra yeniden "
                                  "deneyiniz.");
    else if (code == ZipTrappedFailure && system == platform::ErrPathFileAccess)
        reason = QStringLiteral("Yedek dosyası geçici klasörden (") + staging
                 + QStringLiteral(") hedef klasöre aktarılamadı: ") + archive
                 + QStringLiteral("\nDosya ya da yeri başka bir program tarafından kullanılıyor olabilir.");
    else if (code == ZipTrappedFailure)
        reason = QStringLiteral("Sıkıştırma sırasında bir dosya işlemi başarısız oldu.");
    else if (code == ZipNoDestinationFolder)
        reason = QStringLiteral("Hedef klasör oluşturulamadı.");
    else if (code == ZipInvalidDrive)
        reason = QStringLiteral("Hedef klasör geçerli bir sürücüde değil.");
    else if (code == 0 && system != 0)
        reason = QStringLiteral("Arşiv programı çalıştırılamadı.");
    else if (code == 0)
        reason = QStringLiteral("Sıkıştırma denetimi başka bir işlemle meşgul.");
    else
        reason = QStringLiteral("Sıkıştırma denetimi işlemi başlatmadı.");
    QString codes = QStringLiteral("Hata kodu: %1").arg(code);
    if (system != 0)
        codes += QStringLiteral(", sistem hata kodu: %1").arg(system);
    return reason + QStringLiteral("\n(") + codes + QLatin1Char(')');
}

// The day's archives as they were before a backup's runs. Unless the
// backup commits, they are put back and what its runs wrote is removed, so
// a failed backup leaves no half pair in the destination.
class ArchiveRollback {
public:
    explicit ArchiveRollback(const QString &staging) : m_staging(staging) {}
    ~ArchiveRollback()
    {
        if (!m_committed)
            rollBack();
    }
    ArchiveRollback(const ArchiveRollback &) = delete;
    ArchiveRollback &operator=(const ArchiveRollback &) = delete;

    // Keeps the archive's present state: a link to it (or a copy where the
    // file system has no links) in the staging folder. False when it cannot.
    bool keep(const QString &archive)
    {
        const QString existing = fs::findExisting(archive);
        if (existing.isEmpty()) {
            m_kept.push_back({archive, QString()});
            return true;
        }
        const QString copy = fs::join(m_staging, QStringLiteral("onceki-") + QFileInfo(existing).fileName());
        QFile::remove(copy);
        if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(copy).constData()) != 0
            && !QFile::copy(existing, copy))
            return false;
        m_kept.push_back({existing, copy});
        return true;
    }
    void commit()
    {
        m_committed = true;
        for (const Kept &k : std::as_const(m_kept))
            if (!k.copy.isEmpty())
                QFile::remove(k.copy);
    }

private:
    struct Kept {
        QString archive;
        QString copy; // empty: there was none
    };
    void rollBack()
    {
        for (const Kept &k : std::as_const(m_kept)) {
            const QString now = fs::findExisting(k.archive);
            if (k.copy.isEmpty()) {
                if (!now.isEmpty())
                    QFile::remove(now);
                continue;
            }
            // Links to one file rename to nothing: the kept name goes after.
            if (std::rename(QFile::encodeName(k.copy).constData(), QFile::encodeName(k.archive).constData()) == 0) {
                QFile::remove(k.copy);
                continue;
            }
            if (!now.isEmpty())
                QFile::remove(now);
            if (QFile::copy(k.copy, k.archive))
                QFile::remove(k.copy);
        }
    }

    QString m_staging;
    QVector<Kept> m_kept;
    bool m_committed = false;
};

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
        if (!QFile::remove(path))
            throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + path);
    }
}

ZipOutcome takeBackup(ZipHost &zip, const QString &appDir, const QString &destination, const BackupNames &names,
                      const QString &password)
{
    const QString staging = stagingFolder(appDir);
    const QString pArchive = archivePath(destination, names.p);
    const QString iArchive = archivePath(destination, names.i);
    const QString dataFolder = fs::resolve(fs::join(appDir, QStringLiteral("data")));

    // The archives are staged in the staging folder, which another copy's
    // backup or restore would clear under this one's runs.
    core::MakePath(staging);
    const core::StagingLock hold(appDir, core::StagingLock::Backup);
    if (!hold.isHeld()) {
        ZipOutcome out = failure(pArchive, hold.wasTried()
                                               ? QStringLiteral("Programın başka bir kopyası şu anda yedek alıyor ya da "
                                                                "yedek geri alıyor. O işlem bittikten sonra yeniden "
                                                                "deneyiniz.")
                                               : QStringLiteral("Geçici klasör kullanılamıyor: ") + staging);
        out.message += QStringLiteral("\n\n") + kNothingWritten;
        return out;
    }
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
            if (const QString reason = unfitForBackup(db, mdq); !reason.isEmpty()) {
                ZipOutcome out = failure(archive, reason);
                out.message += QStringLiteral("\n\n") + kNothingWritten;
                return out;
            }
        }
    }

    zip.ZipPassword(password);
    zip.setZipTempFolder(staging);
    if (!samePath(zip.ZipTempFolder(), staging))
        return failure(pArchive, zip.errorText() + QStringLiteral("\n(") + staging + QLatin1Char(')'));

    ArchiveRollback rollback(staging);
    for (const QString &archive : {pArchive, iArchive})
        if (!rollback.keep(archive)) {
            ZipOutcome out = failure(archive, QStringLiteral("Yedek dosyasının önceki hali saklanamadı: ") + archive);
            out.message += QStringLiteral("\n\n") + kNothingWritten;
            return out;
        }
    const auto failed = [](const QString &archive, const QString &reason) {
        ZipOutcome out = failure(archive, reason);
        out.message += QStringLiteral("\n\n") + kRolledBack;
        return out;
    };

    struct Run {
        QString folder;
        QString files;
        QString archive;
        QString exclude;
    };
    const QString settingsFile = QFileInfo(fs::resolve(fs::join(appDir, QStringLiteral("personel.ini")))).fileName();
    const Run runs[] = {
        {dataFolder, QStringLiteral("*.mdb"), names.p, QString()},
        {appDir, QStringLiteral("*.ini"), names.i, settingsFile},
        {appDir, QStringLiteral("*.sys"), names.i, QString()},
        {appDir, QStringLiteral("sabit.mdb"), names.i, QString()},
    };
    // Whether the last run of each archive found nothing to do.
    bool pIdle = false, iIdle = false;
    const OwnerOnlyFiles ownerOnly;
    for (const Run &run : runs) {
        if (runHook())
            runHook()(int(&run - runs) + 1);
        const bool ran = run.exclude.isEmpty()
            ? zip.ZipCompress(run.folder, run.files, destination, run.archive, QStringLiteral("-R"))
            : zip.ZipCompress(run.folder, run.files, destination, run.archive, QStringLiteral("-R"),
                              QStringLiteral("-x"), run.exclude);
        const int code = zip.LastError();
        const QString archive = archivePath(destination, run.archive);
        if (!ran || (code != 0 && code != ZipNothingToDo))
            return failed(archive, runFailureReason(zip, ran, code, staging, archive));
        (run.archive == names.p ? pIdle : iIdle) = code == ZipNothingToDo;
    }
    // Nothing matched: no archive was written.
    const auto nothingFound = [](bool idle, const QString &where) {
        return idle ? QStringLiteral("Yedeklenecek dosya bulunamadı: ") + where : kNoErrorText;
    };
    if (!fs::isFile(pArchive))
        return failed(pArchive, nothingFound(pIdle, fs::join(dataFolder, QStringLiteral("*.mdb"))));
    if (!fs::isFile(iArchive))
        return failed(iArchive, nothingFound(iIdle, appDir));
    limitArchiveMode(pArchive, databasesUnder(dataFolder, QStringLiteral("*.mdb")));
    limitArchiveMode(iArchive, databasesUnder(appDir, QStringLiteral("sabit.mdb")));
    rollback.commit();
    ZipOutcome done;
    done.archive = pArchive;
    return done;
}

void setBackupRunHook(std::function<void(int run)> hook) { runHook() = std::move(hook); }

} // namespace transfer
