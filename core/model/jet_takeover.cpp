/*
 * Converts a database file of the earlier program, read through platform::db::JetFile, into this
 * program's format in place. takeOverJetDatabase takes a lock file beside the Jet file, copies the
 * kind's template to a partial file, and has fill copy every Jet table that matches a template
 * table inside one transaction, converting each value to the template column's kind and rewriting
 * scrambled secrets. It then keeps the Jet file under a .jet name and renames the partial file
 * over the original. jetTakeOverRefusal runs the same fill into a throwaway copy in a temporary
 * folder to learn whether a take-over would fail, leaving the file as it is. The remaining
 * functions find Jet files by kind and place, word the question and the reports, and
 * takeOverStagedJetDatabases runs the whole sequence over a folder.
 */
#include "core/model/jet_takeover.h"

#include "core/base/passwords.h"
#include "core/base/scrambler.h"
#include "core/model/database.h"
#include "core/model/month_rates.h"

#include "platform/db/jet_file.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace fs = platform::fs;
using platform::Error;

namespace {

// The new file while it is being made, beside the Jet file.
QString partialPath(const QString &path) { return path + QStringLiteral(".aktarim"); }

// Flushes a file's data, or a folder's entries when `folder` is set, to disk with fsync; a path
// that cannot be opened is passed over without error.
void syncPath(const QString &path, bool folder)
{
    // With O_DIRECTORY the open fails for anything that is not a folder, so `folder` must match
    // what the path is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// True when both names reach one inode, or when both files have the same size and equal bytes;
// false when either cannot be stat'ed or opened. jetKeepPath uses it to reuse a .jet name that
// already holds this file.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // The case of a second name made by keepJet's link.
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    // Different sizes cannot hold equal bytes, so nothing is read.
    if (sa.st_size != sb.st_size)
        return false;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    // The sizes are equal, so both files end together; each pass compares up to 1 << 20 = 1048576
    // bytes.
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

// Keeps the Jet file under `kept` as well: the same file under a second
// name, or a synced copy where the file system has no such names.
void keepJet(const QString &path, const QString &kept)
{
    // Only the name's existence is tested here; jetKeepPath has already picked a name that is free
    // or holds the same bytes.
    if (QFileInfo::exists(kept))
        return; // a run that ended before the rename kept it already
    // A hard link gives the same inode a second name without copying; syncing the parent folder
    // makes that new entry durable.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0) {
        syncPath(QFileInfo(kept).absolutePath(), true);
        return;
    }
    // Reached when link fails, for example on a file system without hard links.
    platform::db::copyDurably(path, kept);
}

// The three ways converted() treats a value, taken from the template column's declared type.
enum class Kind { Text, Integer, Real };

// Chosen by prefix of the upper-cased declared type: "integer" gives Integer; "double", "float",
// "numeric" or "real" give Real; anything else, "BIGINT" or an empty type included, gives Text.
Kind kindOf(const QString &declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("INT")))
        return Kind::Integer;
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("DOUB")) || t.startsWith(QLatin1String("FLOA"))
        || t.startsWith(QLatin1String("NUM")))
        return Kind::Real;
    return Kind::Text;
}

// True only for the QVariant integer and floating types; text, bool, dates and bytes give false.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number written as text in either decimal form ("12.5", "12,5").
std::optional<double> numberOfText(const QString &text)
{
    // Example: "12,5" has no dot, so it becomes "12.5" and reads as 12.5; "1.234,5" keeps its
    // comma and fails to read, giving nullopt.
    QString t = text.trimmed();
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A number for a whole-number column: whole, or kept as it is (a fraction,
// a number beyond 64 bits) rather than rounded or cut.
QVariant wholeOrAsIs(double d)
{
    // Example: 3.0 gives qint64 3, while 2.5 or 1e19 stay doubles; the ±9.2e18 bounds keep the
    // cast inside qint64's range.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
        return qint64(d);
    return d;
}

// A Jet value as the template column of that kind keeps it. Text that is
// no number stays as it is in a number column rather than being lost.
QVariant converted(const QVariant &v, Kind kind)
{
    // A null or invalid value is written as SQL NULL in every kind of column.
    if (v.isNull() || !v.isValid())
        return QVariant();
    // A date kept in a number column is lost as NULL; a text column gets platform::db::toStored's
    // form.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return kind == Kind::Text ? platform::db::toStored(v) : QVariant();
    // Example: true becomes "1" in a text column and 1 in a number column.
    if (v.typeId() == QMetaType::Bool)
        return kind == Kind::Text ? QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                  : QVariant(v.toBool() ? 1 : 0);
    // Byte arrays go in unchanged whatever the column's kind.
    if (v.typeId() == QMetaType::QByteArray)
        return v;
    switch (kind) {
    case Kind::Integer:
        // Signed and unsigned 32-bit and signed 64-bit values go in as whole numbers; ULongLong
        // and floating values take the wholeOrAsIs path.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        if (isNumber(v))
            return wholeOrAsIs(v.toDouble());
        // Blank text in a number column becomes NULL, not 0.
        if (v.toString().trimmed().isEmpty())
            return QVariant();
        if (const auto d = numberOfText(v.toString()))
            return wholeOrAsIs(*d);
        return v.toString();
    case Kind::Real:
        if (isNumber(v))
            return v.toDouble();
        if (v.toString().trimmed().isEmpty())
            return QVariant();
        if (const auto d = numberOfText(v.toString()))
            return *d;
        return v.toString();
    case Kind::Text:
        // Fifteen significant digits: 0.1 is written as "0.1" and 12.5 as "12.5".
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }
    // Reached only for a `kind` outside the three enumerators.
    return v;
}

// Values the earlier program kept scrambled: users' passwords become the
// stored hash, rights values the stored form the rights test reads.
QVariant storedSecret(int kind, const QString &table, const QString &column, const QVariant &value)
{
    // Only the sabit database is rewritten; every value of the other kinds passes through.
    if (kind != dbSabit)
        return value;
    // Table and column names are compared without regard to letter case.
    const auto is = [](const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
    // The scrambled password is descrambled first, so the hash is taken over the plain text.
    if (is(table, "kullanicilar") && is(column, "Pass"))
        return HashPassword(Descramble(value.toString()));
    if (is(table, "Haklar") && (is(column, "Yazma") || is(column, "Okuma"))) {
        // A null rights value stays null rather than being scrambled.
        if (value.isNull())
            return value;
        // Descrambling and scrambling again gives the stored form of the trimmed value.
        return Scramble(Descramble(value.toString().trimmed()));
    }
    return value;
}

// Tests end a take-over midway with SIGKILL after this many rows.
int killAfterRows() { return qEnvironmentVariableIntValue("PERSONEL_TAKEOVER_KILL_AFTER_ROWS"); }

// One column of a template table: its name as the template spells it and the Kind of its declared
// type.
struct TemplateColumn {
    QString name;
    Kind kind = Kind::Text;
};

QList<TemplateColumn> templateColumns(Database &db, const QString &table)
{
    QList<TemplateColumn> cols;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table});
    for (; !rs.eof(); rs.moveNext())
        cols.append({rs.text(QStringLiteral("name")), kindOf(rs.text(QStringLiteral("type")))});
    return cols;
}

// Table and column names are put into SQL text rather than bound, so anything that is not an
// identifier is refused (ErrInvalidCall) before quoting.
QString quoted(const QString &name)
{
    if (!platform::db::isIdentifier(name))
        throw Error(platform::ErrInvalidCall, QStringLiteral("Invalid name: ") + name);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The refusal of a Jet file that stays as it is.
Error refused(const QString &path, const QString &why)
{
    // Every refusal carries ErrJetUnreadable with the file's path leading the text.
    return Error(ErrJetUnreadable, path + QStringLiteral(" dosyası ") + why);
}

// A read failure of the Jet file, with the reader's own words after a line break.
Error unreadable(const QString &path, const Error &e)
{
    return refused(path, QStringLiteral("eski programın veritabanı olarak okunamadı; aktarılmadı ve olduğu gibi "
                                        "bırakıldı.\r\n")
                             + e.description());
}

// A row the template refuses: one value twice where the template allows it
// once is named by its table, column and value; another refusal by the
// engine's words.
Error notWritten(const QString &path, const QString &table, const QStringList &columns, const QVariantList &values,
                 const Error &e)
{
    // The engine names the failed columns as "table.column" joined by commas, e.g. "UNIQUE
    // constraint failed: t.a, t.b"; the text after the last dot of each is matched to the insert's
    // columns to show the offending values.
    static const QString unique = QStringLiteral("UNIQUE constraint failed: ");
    const QString head = QStringLiteral("aktarılmadı ve olduğu gibi bırakıldı: ") + table + QStringLiteral(" tablosunun ");
    if (e.number() == platform::db::ErrDbEngine && e.description().startsWith(unique)) {
        QStringList named;
        QStringList shown;
        for (const QString &qualified : e.description().mid(unique.size()).split(QLatin1Char(','))) {
            const QString column = qualified.trimmed().section(QLatin1Char('.'), -1);
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].compare(column, Qt::CaseInsensitive) == 0) {
                    named << columns[i];
                    shown << QLatin1Char('"') + values.value(i).toString() + QLatin1Char('"');
                }
        }
        // With no column matched, the refusal below names the engine's words instead.
        if (!named.isEmpty())
            return refused(path, head + named.join(QStringLiteral(", ")) + QStringLiteral(" sütununda ")
                                     + shown.join(QStringLiteral(", "))
                                     + QStringLiteral(" değeri birden çok satırda var; bu programda her değer bir kez "
                                                      "bulunabilir."));
    }
    // An error not raised by the engine goes up unchanged.
    if (e.number() != platform::db::ErrDbEngine)
        return e;
    return refused(path, head + QStringLiteral("bir satırı bu programın veritabanına yazılamadı.\r\n") + e.description());
}

// Ends the reading of a Jet table when its row cannot be written.
struct RowNotWritten {
    // A distinct type, so the catch around forEachRow tells a refused row, already worded, from a
    // read error still to be worded as unreadable.
    Error error;
};

// One Jet table and the template table it fills.
struct TablePair {
    // The table's name as the Jet file spells it.
    QString jet;
    // The matching template table's name as the template spells it.
    QString target;
    // The row count the Jet file declares; it only sizes the progress total.
    qint64 rows = 0;
};

// Fills the template copy at `target` from the Jet file, table by table as
// the rows are read.
void fill(const QString &target, int kind, platform::db::JetFile &jet, JetTakeOver &report, const JetProgress &progress)
{
    const QString path = jet.path();
    Database db(target, 0);
    // Each Jet table is matched to a template table without regard to case; when several template
    // names match, the last one is used.
    const QStringList templateTables = db.tableNames();
    QList<TablePair> pairs;
    qint64 total = 0;
    try {
        for (const QString &name : jet.tableNames()) {
            QString table;
            for (const QString &t : templateTables)
                if (t.compare(name, Qt::CaseInsensitive) == 0)
                    table = t;
            if (table.isEmpty()) {
                report.unknownTables << name;
                continue;
            }
            pairs.append({name, table, jet.declaredRows(name)});
            total += pairs.last().rows;
        }
    } catch (const Error &e) {
        // Failure while listing Jet tables or counting rows leaves the Jet file as it is.
        throw unreadable(path, e);
    }
    // No matching table at all: the file is not a database of this kind.
    if (pairs.isEmpty())
        throw refused(path, QStringLiteral("bu programın tablolarından hiçbirini içermiyor; eski programın ")
                                + QFileInfo(path).fileName()
                                + QStringLiteral(" dosyası değil. Aktarılmadı ve olduğu gibi bırakıldı."));

    const int killAfter = killAfterRows();
    qint64 done = 0;
    // -1 so the first tell() reports even 0 rows done.
    qint64 told = -1;
    // Reports only when `done` changed since the last report.
    const auto tell = [&] {
        if (progress && done != told)
            progress(done, total);
        told = done;
    };
    tell();
    // All deletes and inserts of every table are committed together only at the end, so a throw
    // leaves before any commit.
    platform::db::Transaction tx(db);
    for (const TablePair &pair : std::as_const(pairs)) {
        // The template copy may hold rows of its own; only the Jet rows are kept.
        db.execute(QStringLiteral("DELETE FROM ") + quoted(pair.target));
        const QList<TemplateColumn> cols = templateColumns(db, pair.target);
        QList<TemplateColumn> used;
        QStringList jetNames;
        QStringList unknown;
        try {
            // `used` and `jetNames` stay parallel: index i pairs a template column with the Jet
            // column it is filled from.
            for (const QString &jc : jet.columnNames(pair.jet)) {
                bool found = false;
                for (const TemplateColumn &c : cols)
                    if (c.name.compare(jc, Qt::CaseInsensitive) == 0) {
                        used.append(c);
                        jetNames << jc;
                        found = true;
                        break;
                    }
                // Kept as "table.column" for jetLeftOutText.
                if (!found)
                    unknown << pair.jet + QLatin1Char('.') + jc;
            }
        } catch (const Error &e) {
            throw unreadable(path, e);
        }
        QStringList names;
        QStringList usedNames;
        for (const TemplateColumn &c : std::as_const(used)) {
            names << quoted(c.name);
            usedNames << c.name;
        }
        platform::db::Statement insert;
        // A table without any matching column gets no insert; its rows are only counted.
        if (!used.isEmpty())
            insert = platform::db::Statement(
                db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(pair.target), names.join(QLatin1Char(',')),
                             QStringList(QList<QString>(used.size(), QStringLiteral("?"))).join(QLatin1Char(','))));
        qint64 read = 0;
        try {
            jet.forEachRow(pair.jet, [&](const platform::db::SiblingRow &row) {
                ++read;
                if (used.isEmpty())
                    return;
                QVariantList values;
                try {
                    // Values follow the order of `used`; conversion comes before the secret
                    // rewrite, which reads text.
                    for (int i = 0; i < used.size(); ++i)
                        values << storedSecret(kind, pair.target, used[i].name,
                                               converted(row.value(jetNames[i]), used[i].kind));
                    insert.execute(values);
                } catch (const Error &e) {
                    // Carries the values built so far, so the message can show the duplicated one.
                    throw RowNotWritten{notWritten(path, pair.target, usedNames, values, e)};
                }
                ++report.rows;
                // report.rows counts across all tables, so the kill point is a total row count.
                if (killAfter > 0 && report.rows == killAfter)
                    ::raise(SIGKILL);
                // Progress is reported every 256 written rows.
                if (++done % 256 == 0)
                    tell();
            });
        } catch (const RowNotWritten &failure) {
            throw failure.error;
        } catch (const Error &e) {
            throw unreadable(path, e);
        }
        // Columns of a table without rows lose nothing.
        if (read > 0)
            report.unknownColumns << unknown;
        // Rows read but not written, of a table without used columns, count toward progress at
        // once here.
        done += used.isEmpty() ? read : 0;
        tell();
    }
    // The months taken over keep the status of their cards and the rates
    // their amounts tell, those of the cards and the firm taken over with
    // them for the rest.
    if (kind == dbPersonel)
        ayOranlariniTamamla(db);
    // Only here do the template copy's tables hold the Jet rows for good.
    tx.commit();
    // Declared counts may differ from rows read, so the last report states the full total.
    done = total;
    tell();
}

// Removes the partial file and its SQLite rollback journal; a file that is not there is no error.
void removePartial(const QString &partial)
{
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
}

} // namespace

// The first of path.jet, path.1.jet, path.2.jet and so on that is free or already holds this file;
// e.g. with x.mdb.jet holding other bytes, x.mdb.1.jet.
QString jetKeepPath(const QString &path)
{
    QString kept = path + QStringLiteral(".jet");
    for (int n = 1; QFileInfo::exists(kept) && !sameFile(kept, path); ++n)
        kept = path + QLatin1Char('.') + QString::number(n) + QStringLiteral(".jet");
    return kept;
}

// Only the file's name counts, without regard to case; e.g. "data/3/PERSONEL.MDB" gives
// dbPersonel, any other name 0.
int kindOfDatabaseName(const QString &fileName)
{
    static const QHash<QString, int> kinds{{QStringLiteral("personel.mdb"), dbPersonel},
                                           {QStringLiteral("sabit.mdb"), dbSabit},
                                           {QStringLiteral("user.mdb"), dbUser},
                                           {QStringLiteral("il.mdb"), dbIl}};
    return kinds.value(QFileInfo(fileName).fileName().toLower(), 0);
}

namespace {

// The template file this kind is filled into; throws when the MDQ folder or the template is
// missing.
QString kindTemplate(int kind)
{
    if (!fs::isDir(mdqFolder()))
        throw Error(ErrMdqMissing, QStringLiteral("Program kurulum MDQ dosyaları bulunamadı. Lütfen Korvan bilgisayarı arayınız."));
    const QString templatePath = fs::findExisting(fs::join(mdqFolder(), templateName(kind)));
    if (templatePath.isEmpty())
        throw Error(platform::ErrFileNotFound, fs::failureReason(ENOENT, fs::join(mdqFolder(), templateName(kind))));
    return templatePath;
}

QString lockPath(const QString &path) { return path + QStringLiteral(".aktarim.lock"); }

// Why the take-over's lock beside the file could not be had: another
// take-over, or what keeps a file from being made there (with the room of
// the template's copy, which the take-over makes beside the file next).
Error notLocked(const QString &path, const QLockFile &lock, const QString &templatePath)
{
    // LockFailedError: the lock is held, by another take-over of the same file.
    if (lock.error() == QLockFile::LockFailedError)
        return Error(platform::ErrPathFileAccess, path + QStringLiteral(" başka bir bölümde aktarılıyor."));
    const QString what = path + QStringLiteral(" dosyası bu programın biçimine aktarılamadı.");
    // A full disk is told as every full disk is; any other reason as a file
    // the take-over leaves as it is.
    if (const int e = fs::lockFileError(lockPath(path)); e != 0)
        return Error(fs::isDiskFull(e) ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                     what + QLatin1Char('\n') + fs::failureReason(e, lockPath(path), QFileInfo(templatePath).size()));
    return Error(platform::ErrPathFileAccess, what + QStringLiteral("\nKilit dosyası yazılamadı: ") + lockPath(path)
                                                  + QStringLiteral(". Yeniden deneyiniz."));
}

// JetFile is built in place in the caller's optional; a failure to open becomes the refusal of an
// unreadable file.
void openJet(std::optional<platform::db::JetFile> &jet, const QString &path)
{
    try {
        jet.emplace(path);
    } catch (const Error &e) {
        throw unreadable(path, e);
    }
}

} // namespace

// The empty text when a take-over of `path` would succeed, otherwise the reason it would fail; the
// Jet file is never written.
QString jetTakeOverRefusal(const QString &path, int kind)
{
    try {
        const QString templatePath = kindTemplate(kind);
        {
            // The folder is tested as the take-over uses it: by its lock.
            QLockFile lock(lockPath(path));
            // No waiting; the lock is let go at the end of this block, before the trial fill.
            if (!lock.tryLock(0))
                throw notLocked(path, lock, templatePath);
        }
        std::optional<platform::db::JetFile> jet;
        openJet(jet, path);
        // The rows go into a template copy of a folder of its own, thrown away.
        QByteArray made = QFile::encodeName(QDir::tempPath() + QStringLiteral("/personel-deneme-XXXXXX"));
        // mkdtemp replaces the XXXXXX with a unique name and makes the folder, so runs of the
        // trial never share one.
        if (!::mkdtemp(made.data()))
            throw fs::failure(errno, QStringLiteral("Aktarım denemesi için geçici klasör yapılamadı."),
                              QFile::decodeName(made), QFileInfo(templatePath).size());
        // Its destructor removes the temporary folder on return and on throw alike.
        struct Deneme {
            QString klasor;
            ~Deneme() { fs::removeTree(klasor); }
        } const deneme{QFile::decodeName(made)};
        const QString trial = fs::join(deneme.klasor, templateName(kind));
        platform::db::copyDurably(templatePath, trial);
        // The copy must be writable by the owner for the trial fill, whatever the template's
        // permissions.
        QFile::setPermissions(trial, QFile::ReadOwner | QFile::WriteOwner);
        JetTakeOver report;
        // No progress is reported, and the report is thrown away with the folder.
        fill(trial, kind, *jet, report, {});
    } catch (const Error &e) {
        return e.description();
    }
    return QString();
}

// Replaces `path` with the filled template copy and returns what was taken over and what was left
// out; throws when the lock cannot be had or the fill fails.
JetTakeOver takeOverJetDatabase(const QString &path, int kind, const JetProgress &progress)
{
    JetTakeOver report;
    report.path = path;
    const QString templatePath = kindTemplate(kind);

    // Another copy of the program may be taking the same file over.
    QLockFile lock(lockPath(path));
    // Waits up to 60000 ms for another copy's take-over of the same file.
    if (!lock.tryLock(60000))
        throw notLocked(path, lock, templatePath);
    // After the wait the file may already be in this program's format: the report comes back with
    // no rows and no keptAs.
    if (!platform::db::isJetFile(path))
        return report; // taken over meanwhile

    std::optional<platform::db::JetFile> jet;
    openJet(jet, path);
    const QString partial = partialPath(path);
    // A partial file left by an interrupted run is cleared first.
    removePartial(partial);
    platform::db::copyDurably(templatePath, partial);
    // The new file keeps the original's permissions, plus owner read and write so it can be
    // filled.
    QFile::setPermissions(partial, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
    try {
        fill(partial, kind, *jet, report, progress);
        // The new file's data reaches disk before the Jet file is kept and replaced.
        syncPath(partial, false);
        report.keptAs = jetKeepPath(path);
        // The Jet file gets its second name before the rename takes away its first, so its bytes
        // always have a name; a run that stops here finds the same .jet name again through
        // jetKeepPath.
        keepJet(path, report.keptAs);
        fs::renamePath(partial, path);
    } catch (...) {
        removePartial(partial);
        throw;
    }
    // The journal still carries the partial file's name after the rename.
    QFile::remove(partial + QStringLiteral("-journal"));
    // Syncing the folder makes the rename durable.
    syncPath(QFileInfo(path).absolutePath(), true);
    return report;
}

// The Jet files among the given kinds' database paths of institution `kurumNo`; personel is passed
// over when kurumOrActive gives no positive number.
QList<JetDatabase> jetDatabasesOf(const QList<int> &kinds, int kurumNo)
{
    QList<JetDatabase> found;
    for (const int kind : kinds) {
        if (kind == dbPersonel && kurumOrActive(kurumNo) <= 0)
            continue;
        const QString path = dbPath(kind, kurumNo);
        if (!path.isEmpty() && fs::isFile(path) && platform::db::isJetFile(path))
            found.append({path, kind});
    }
    return found;
}

// A personel database counts only at data/<digits>/personel.mdb, every other kind only at the top
// level; e.g. "./sabit.mdb" cleans to "sabit.mdb" and gives its kind, "x/sabit.mdb" gives 0.
int ownedDatabaseKind(const QString &relative)
{
    const QStringList levels = QDir::cleanPath(fs::toPosix(relative)).split(QLatin1Char('/'));
    const int kind = kindOfDatabaseName(levels.last());
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (kind == dbPersonel)
        return levels.size() == 3 && levels.at(0).compare(QLatin1String("data"), Qt::CaseInsensitive) == 0
                && number.match(levels.at(1)).hasMatch()
            ? kind
            : 0;
    return levels.size() == 1 ? kind : 0;
}

QList<JetDatabase> jetDatabasesUnder(const QString &folder)
{
    QList<JetDatabase> found;
    // Hidden files and every subfolder are searched.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const int kind = kindOfDatabaseName(path);
        if (kind != 0 && platform::db::isJetFile(path))
            found.append({path, kind});
    }
    // Sorted by path, so the question and the take-overs follow one fixed order.
    std::sort(found.begin(), found.end(), [](const JetDatabase &a, const JetDatabase &b) { return a.path < b.path; });
    return found;
}

QString jetQuestionText(const QStringList &paths)
{
    return QStringLiteral("Eski programın\r\n\r\n") + paths.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\ndosyaları bu programın biçimine aktarılacak; eski dosyalar .jet adıyla saklanacak. "
                            "Devam edilsin mi?");
}

QString jetDeclinedText(const QString &path)
{
    return path + QStringLiteral(" eski programın dosyası; bu programın biçimine aktarılması onaylanmadığı için "
                                 "olduğu gibi bırakıldı.");
}

QString jetLeftOutText(const QList<JetTakeOver> &done)
{
    QString text;
    for (const JetTakeOver &t : done) {
        if (t.unknownTables.isEmpty() && t.unknownColumns.isEmpty())
            continue;
        text += QStringLiteral("\r\n\r\n") + t.path + QStringLiteral(" (eski dosya: ") + t.keptAs + QLatin1Char(')');
        for (const QString &table : t.unknownTables)
            text += QStringLiteral("\r\nTablo: ") + table;
        for (const QString &column : t.unknownColumns)
            text += QStringLiteral("\r\nSütun: ") + column;
    }
    if (text.isEmpty())
        return text;
    return QStringLiteral("Eski dosyalardaki şu tablo ve sütunların bu programda karşılığı olmadığından aktarılmadı; "
                          "değerleri .jet dosyalarında duruyor:")
           + text;
}

QString takeOverStagedJetDatabases(const QString &folder, const JetPrompts &prompts, const QString &prefix)
{
    QList<JetDatabase> found = jetDatabasesUnder(folder);
    // Each file is judged by its place under `prefix`, as it will stand once restored.
    found.removeIf([&](const JetDatabase &d) { return ownedDatabaseKind(prefix + QDir(folder).relativeFilePath(d.path)) == 0; });
    if (found.isEmpty())
        return QString();
    // Named as the archive names them.
    QStringList paths;
    for (const JetDatabase &f : found)
        paths << QDir(folder).relativeFilePath(f.path);
    // Without an ask callback the take-over goes ahead without a question.
    if (prompts.ask && !prompts.ask(paths))
        return QStringLiteral("Yedekteki eski program dosyaları bu programın biçimine aktarılmadı.");
    QList<JetTakeOver> done;
    // Stops at the first failure; files taken over before it stay taken over.
    for (qsizetype i = 0; i < found.size(); ++i) {
        try {
            JetProgress progress;
            if (prompts.progress)
                progress = [&](qint64 rows, qint64 total) { prompts.progress(paths[i], rows, total); };
            done.append(takeOverJetDatabase(found[i].path, found[i].kind, progress));
            done.last().path = paths[i];
            done.last().keptAs = QDir(folder).relativeFilePath(done.last().keptAs);
        } catch (const Error &e) {
            // The message names the file as the archive does, not by its staging path.
            return QString(e.description()).replace(found[i].path, paths[i]);
        }
    }
    if (prompts.tell)
        if (const QString leftOut = jetLeftOutText(done); !leftOut.isEmpty())
            prompts.tell(leftOut);
    return QString();
}

} // namespace core
