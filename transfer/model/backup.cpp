#include "transfer/model/backup.h"

#include "transfer/model/zip_host.h"

#include "core/base/text_utils.h"
#include "core/model/database.h"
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

#include <utility>

#include <sys/stat.h>

namespace transfer {

namespace fs = platform::fs;

namespace {

const QString kNoErrorText = QStringLiteral("Sıkıştırma denetimi işlemi bir hata bildirmeden yarıda bıraktı.");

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
                out.message += QStringLiteral("\n\nYedek dosyaları yazılmadı; dosyalarınız değiştirilmedi.");
                return out;
            }
        }
    }

    zip.ZipPassword(password);
    zip.setZipTempFolder(staging);
    if (!samePath(zip.ZipTempFolder(), staging))
        return failure(pArchive, zip.errorText() + QStringLiteral("\n(") + staging + QLatin1Char(')'));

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
    // What the last run of each archive reported when it found nothing to do.
    QString pNote, iNote;
    const OwnerOnlyFiles ownerOnly;
    for (const Run &run : runs) {
        const bool ran = run.exclude.isEmpty()
            ? zip.ZipCompress(run.folder, run.files, destination, run.archive, QStringLiteral("-R"))
            : zip.ZipCompress(run.folder, run.files, destination, run.archive, QStringLiteral("-R"),
                              QStringLiteral("-x"), run.exclude);
        const QString text = zip.errorText();
        const int code = zip.LastError();
        if (!ran || (code != 0 && code != ZipNothingToDo))
            return failure(archivePath(destination, run.archive), text);
        (run.archive == names.p ? pNote : iNote) = code == ZipNothingToDo ? text : QString();
    }
    // Nothing matched: no archive was written.
    if (!fs::isFile(pArchive))
        return failure(pArchive, pNote);
    if (!fs::isFile(iArchive))
        return failure(iArchive, iNote);
    limitArchiveMode(pArchive, databasesUnder(dataFolder, QStringLiteral("*.mdb")));
    limitArchiveMode(iArchive, databasesUnder(appDir, QStringLiteral("sabit.mdb")));
    ZipOutcome done;
    done.archive = pArchive;
    return done;
}

} // namespace transfer
