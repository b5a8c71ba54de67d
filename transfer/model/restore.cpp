#include "transfer/model/restore.h"

#include "transfer/model/zip_host.h"

#include "core/model/file_helpers.h"
#include "core/model/jet_takeover.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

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
    out.message += QStringLiteral("\n\n") + closing;
    return out;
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

// One file being put in place: the current file goes to the holding folder,
// the extracted one to its place.
struct Swap {
    QString extracted;
    QString target;
    QString held;
    bool movedAside = false;
    bool movedIn = false;
};

bool moveFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::rename(from, to);
}

// Creates the missing folders of a path; the ones it made, outermost first.
bool makeFolders(const QString &folder, QStringList &made)
{
    QStringList missing;
    for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f); f = QFileInfo(f).absolutePath())
        missing.prepend(f);
    for (const QString &f : std::as_const(missing)) {
        if (!QDir().mkdir(f))
            return false;
        made << f;
    }
    return QFileInfo(folder).isDir();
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

QString firstDamagedDatabase(const QString &folder)
{
    for (const QString &relative : filesUnder(folder)) {
        if (!isDatabaseName(relative))
            continue;
        bool sound = false;
        try {
            Database db(QDir(folder).filePath(relative), 0);
            sound = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
        } catch (const Error &) {
            sound = false;
        }
        if (!sound)
            return relative;
    }
    return QString();
}

ZipOutcome restoreBackup(ZipHost &zip, const QString &archive, const QString &appDir, const QString &password,
                         const QString &fallbackPassword, const core::JetPrompts &jetPrompts)
{
    const QString staging = stagingFolder(appDir);
    core::EmptyFolder(staging);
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

    QTemporaryDir work(fs::join(staging, QStringLiteral("geri-XXXXXX")));
    if (!work.isValid())
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + staging);
    const QString extracted = work.filePath(QStringLiteral("acilan"));
    const QString holding = work.filePath(QStringLiteral("eski"));
    QDir().mkpath(extracted);

    // The whole archive, into the new folder. Archives made before the
    // password became a setting open with the default.
    const auto extract = [&] {
        const bool ran = zip.ZipUncompress(archive, QStringLiteral("*"), extracted, QStringLiteral("-o"));
        const QString text = zip.errorText();
        const int code = zip.LastError();
        return std::make_tuple(ran && code == 0, code, text);
    };
    auto [extractedOk, code, text] = extract();
    if (!extractedOk && code == UnzipBadPassword && !fallbackPassword.isEmpty() && fallbackPassword != password) {
        core::EmptyFolder(extracted);
        zip.UnZipPassword(fallbackPassword);
        std::tie(extractedOk, code, text) = extract();
    }
    if (!extractedOk)
        return refusal(archive, QStringLiteral("Yedek dosyası açılamadı; dosya bozuk ya da şifresi farklı."),
                       text.isEmpty() ? QStringLiteral("%1").arg(code) : text);

    if (const QString foreign = firstForeignEntry(extracted); !foreign.isEmpty())
        return refusal(archive, QStringLiteral("Yedek dosyasında bağlantı ya da olağan dışı bir dosya var: ") + foreign);
    // The earlier program's Jet databases are taken over in the staging
    // folder, so that the checks and the moves see the program's own files.
    if (const QString refused = core::takeOverStagedJetDatabases(extracted, jetPrompts); !refused.isEmpty())
        return refusal(archive, refused);
    if (const QString damaged = firstDamagedDatabase(extracted); !damaged.isEmpty())
        return refusal(archive, QStringLiteral("Yedekteki veritabanı bozuk ya da bu programın veritabanı değil: ")
                                    + damaged);

    const QString root = restoreTarget(appDir, QFileInfo(archive).fileName());
    std::vector<Swap> swaps;
    for (const QString &relative : filesUnder(extracted)) {
        Swap s;
        s.extracted = QDir(extracted).filePath(relative);
        s.target = placeUnder(root, relative);
        s.held = QDir(holding).filePath(relative);
        if (QFileInfo(s.target).isDir() && !QFileInfo(s.target).isSymLink())
            return refusal(archive, QStringLiteral("Yedekteki bir dosyanın yerinde bir klasör var: ") + s.target);
        swaps.push_back(s);
    }

    // Each current database locked as compaction locks it: one that another
    // copy of the program holds busy stops the restore. A current file that
    // is no readable database cannot be in use; it is replaced as it is.
    std::vector<Database> locks;
    for (const Swap &s : swaps) {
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

    QStringList madeFolders;
    QString failedAt;
    for (Swap &s : swaps) {
        if (!makeFolders(QFileInfo(s.target).absolutePath(), madeFolders)) {
            failedAt = s.target;
            break;
        }
        if (QFileInfo::exists(s.target) || QFileInfo(s.target).isSymLink()) {
            if (!moveFile(s.target, s.held)) {
                failedAt = s.target;
                break;
            }
            s.movedAside = true;
        }
        if (!moveFile(s.extracted, s.target)) {
            failedAt = s.target;
            break;
        }
        s.movedIn = true;
    }
    if (failedAt.isEmpty()) {
        locks.clear();
        return ZipOutcome{true, archive, QString(), QString()};
    }

    // Everything back as it was.
    QStringList notBack;
    for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) {
        if (it->movedIn && !QFile::rename(it->target, it->extracted))
            QFile::remove(it->target);
        if (it->movedAside && !QFile::rename(it->held, it->target))
            notBack << it->target;
    }
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    locks.clear();
    if (!notBack.isEmpty()) {
        // The held files are the user's data now: they stay where they are.
        work.setAutoRemove(false);
        return refusal(archive, QStringLiteral("Dosyalar yerine konamadı: ") + failedAt, QString(),
                       QStringLiteral("Eski dosyalarınızın bir kısmı yerine geri konamadı; şu klasörde duruyor: ")
                           + holding);
    }
    return refusal(archive, QStringLiteral("Dosyalar yerine konamadı: ") + failedAt);
}

} // namespace transfer
