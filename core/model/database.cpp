#include "core/model/database.h"

#include "core/base/value_utils.h"
#include "core/model/disk_space.h"
#include "core/model/ini_store.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace core {

namespace fs = platform::fs;
using platform::Error;

namespace {

const QString kMdqMessage = QStringLiteral("Program kurulum MDQ dosyaları bulunamadı. Lütfen Korvan bilgisayarı arayınız.");

// Copies a template byte for byte to a database path that does not exist.
void copyTemplate(const QString &templatePath, const QString &target)
{
    const QString source = fs::findExisting(templatePath);
    if (source.isEmpty())
        throw Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + templatePath);
    // Whole or not at all: a full disk leaves no half database behind.
    try {
        platform::db::copyDurably(source, target);
    } catch (const Error &e) {
        throw Error(e.number() == platform::ErrDiskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                    QStringLiteral("Path/File access error: ") + target + QLatin1Char('\n') + e.description());
    }
    QFile::setPermissions(target, kDatabasePermissions);
}

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// One entry of a file's schema.
struct SchemaEntry {
    QString type;
    QString name;
    QString table;
    QString sql;
};

QList<SchemaEntry> schemaOf(Database &db)
{
    QList<SchemaEntry> entries;
    db.forEachRow(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"), {},
                  [&](const platform::db::Row &row) {
                      entries.append({row.text(0), row.text(1), row.text(2), row.text(3)});
                  });
    return entries;
}

const SchemaEntry *findEntry(const QList<SchemaEntry> &entries, const QString &type, const QString &name)
{
    for (const SchemaEntry &e : entries)
        if (e.type == type && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// The statement's words outside quoted names and texts, in capitals.
QStringList sqlWords(const QString &sql)
{
    QStringList words;
    QString word;
    QChar closing;
    for (const QChar c : sql) {
        if (!closing.isNull()) {
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            word += c.toUpper();
            continue;
        }
        if (!word.isEmpty())
            words << std::exchange(word, QString());
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            closing = c;
        else if (c == QLatin1Char('['))
            closing = QLatin1Char(']');
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// True when the table's statement has more of a clause that changes what a
// write does (a check, a foreign key, a conflict rule, a computed column, a
// collation, strict, rowid-less or virtual storage) than the template's.
bool addsWriteRules(const QString &sql, const QString &modelSql)
{
    const QStringList words = sqlWords(sql);
    const QStringList model = sqlWords(modelSql);
    for (const char *rule : {"CHECK", "REFERENCES", "CONFLICT", "GENERATED", "AS", "COLLATE", "STRICT", "WITHOUT", "VIRTUAL"})
        if (words.count(QLatin1String(rule)) > model.count(QLatin1String(rule)))
            return true;
    return false;
}

// A column as the table defines it: kind, NOT NULL, default, key place and
// whether it is hidden or computed.
struct ColumnShape {
    QString name;
    QString definition;
};

QList<ColumnShape> columnShapes(Database &db, const QString &table)
{
    QList<ColumnShape> columns;
    db.forEachRow(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)"),
                  {table}, [&](const platform::db::Row &row) {
                      columns.append({row.text(0), QStringList{row.text(1), row.text(2), row.text(3), row.text(4),
                                                               row.text(5)}
                                                       .join(QLatin1Char('|'))});
                  });
    return columns;
}

QString plainSql(const QString &sql)
{
    QString plain;
    for (const QChar c : sql)
        if (!c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('`') && c != QLatin1Char('[')
            && c != QLatin1Char(']'))
            plain += c.toLower();
    return plain;
}

// What the file's schema holds beyond its template's, each kind in the
// words the refusal uses: triggers, views, tables, indexes and columns the
// template does not have, and tables, columns and indexes defined otherwise.
QStringList schemaExtras(Database &db, Database &shape)
{
    const QList<SchemaEntry> own = schemaOf(db);
    const QList<SchemaEntry> model = schemaOf(shape);
    QStringList triggers, views, tables, indexes, columns, changed;
    for (const SchemaEntry &e : own) {
        if (e.type == QLatin1String("trigger")) {
            triggers << e.name;
        } else if (e.type == QLatin1String("view")) {
            views << e.name;
        } else if (e.type == QLatin1String("table")) {
            const SchemaEntry *m = findEntry(model, e.type, e.name);
            if (!m) {
                tables << e.name;
                continue;
            }
            if (addsWriteRules(e.sql, m->sql))
                changed << e.name;
            const QList<ColumnShape> modelColumns = columnShapes(shape, m->name);
            for (const ColumnShape &c : columnShapes(db, e.name)) {
                const auto same = std::find_if(modelColumns.cbegin(), modelColumns.cend(), [&](const ColumnShape &mc) {
                    return mc.name.compare(c.name, Qt::CaseInsensitive) == 0;
                });
                if (same == modelColumns.cend())
                    columns << e.name + QLatin1Char('.') + c.name;
                // An earlier version of the program added the steps' columns
                // with a definition of its own.
                else if (same->definition != c.definition && !adimlaEklenir(e.name, c.name, 0))
                    changed << e.name + QLatin1Char('.') + c.name;
            }
        } else if (e.type == QLatin1String("index")) {
            const SchemaEntry *m = findEntry(model, e.type, e.name);
            if (!m)
                indexes << e.name;
            else if (m->table.compare(e.table, Qt::CaseInsensitive) != 0 || plainSql(m->sql) != plainSql(e.sql))
                changed << e.name;
        } else {
            tables << e.name;
        }
    }
    QStringList kisimlar;
    const auto add = [&kisimlar](const QString &what, const QStringList &names) {
        if (!names.isEmpty())
            kisimlar << what + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    };
    add(QStringLiteral("tetikleyiciler"), triggers);
    add(QStringLiteral("görünümler"), views);
    add(QStringLiteral("programın tanımadığı tablolar"), tables);
    add(QStringLiteral("programın tanımadığı dizinler"), indexes);
    add(QStringLiteral("programın tanımadığı sütunlar"), columns);
    add(QStringLiteral("tanımı farklı olanlar"), changed);
    return kisimlar;
}

} // namespace

int kurumOrActive(int kurumNo) { return kurumNo > 0 ? kurumNo : data().AktifKurumNo; }

DataValues &data()
{
    static DataValues values;
    return values;
}

void resetDataValues() { data() = DataValues{}; }

QString appDirPath() { return startup().AppDir.isEmpty() ? fs::programDir() : startup().AppDir; }

QString programFile(const QString &name)
{
    const QString own = fs::join(appDirPath(), name);
    if (const QString found = fs::findExisting(own); !found.isEmpty())
        return found;
    if (const QString shipped = fs::findExisting(fs::join(fs::executableDir(), name)); !shipped.isEmpty())
        return shipped;
    return fs::resolve(own);
}

QString mdqFolder() { return programFile(QStringLiteral("MDQ")); }

QString dataFolder() { return fs::resolve(fs::join(appDirPath(), QStringLiteral("data"))); }

QString kurumFolder(int kurumNo) { return fs::resolve(fs::join(dataFolder(), QString::number(kurumNo))); }

QString personelDbPath(int kurumNo)
{
    return fs::resolve(fs::join(kurumFolder(kurumNo), QStringLiteral("Personel.mdb")));
}

QString viziteYakinDosyasi()
{
    return fs::resolve(fs::join(appDirPath(), QStringLiteral("vizite.ky") + QString::number(data().AktifKurumNo)));
}

QString templateName(int kind)
{
    switch (kind) {
    case dbPersonel:
        return QStringLiteral("personel.mdq");
    case dbSabit:
        return QStringLiteral("sabit.mdq");
    case dbUser:
        return QStringLiteral("user.mdq");
    case dbIl:
        return QStringLiteral("IL.mdq");
    default:
        return QString();
    }
}

QString dbPath(int kind, int kurumNo)
{
    switch (kind) {
    case dbPersonel:
        return personelDbPath(kurumOrActive(kurumNo));
    case dbSabit:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("sabit.mdb")));
    case dbUser:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("user.mdb")));
    case dbIl:
        return fs::resolve(fs::join(appDirPath(), QStringLiteral("IL.mdb")));
    default:
        return QString();
    }
}

KurumDataState kurumDataState(int kurumNo)
{
    const int n = kurumOrActive(kurumNo);
    if (!fs::isDir(kurumFolder(n)))
        return KurumDataState::NoFolder;
    if (!fs::isFile(fs::join(kurumFolder(n), QStringLiteral("personel.mdb"))))
        return KurumDataState::NoFile;
    return KurumDataState::Present;
}

void createKurumData(int kurumNo)
{
    const int n = kurumOrActive(kurumNo);
    if (n == 0)
        return;
    QDir().mkpath(dataFolder());
    const QString folder = kurumFolder(n);
    QDir().mkpath(folder);
    const QString target = fs::join(folder, QStringLiteral("personel.mdb"));
    if (fs::isFile(target))
        return;
    if (!fs::isDir(mdqFolder()))
        throw Error(ErrMdqMissing, kMdqMessage);
    copyTemplate(fs::join(mdqFolder(), templateName(dbPersonel)), target);
}

QString backupOfMissing(const QString &path)
{
    if (fs::isFile(path))
        return QString();
    const QString backup = backupPathOf(path);
    return fs::isFile(backup) ? backup : QString();
}

void putBackupInPlace(const QString &path)
{
    const QString backup = backupOfMissing(path);
    if (backup.isEmpty())
        throw Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + backupPathOf(path));
    // Whole under a temporary name first, so a cut leaves no half file.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(backup, part))
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + path);
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + path);
    }
}

QString keptBackupPath(const QString &path)
{
    const QString base = fs::resolve(path) + QStringLiteral(".eski");
    QString kept = base;
    for (int n = 2; fs::exists(kept); ++n)
        kept = base + QString::number(n);
    return kept;
}

void keepBackupAside(const QString &path, const QString &kept)
{
    const QString backup = backupOfMissing(path);
    if (backup.isEmpty())
        throw Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + backupPathOf(path));
    if (fs::exists(kept) || !QFile::rename(backup, kept))
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + kept);
    fs::syncFolder(QFileInfo(kept).absolutePath());
}

void createFromTemplate(int kind)
{
    const QString path = dbPath(kind);
    if (kind < dbSabit || kind > dbIl || fs::isFile(path))
        return;
    if (!fs::isDir(mdqFolder()))
        throw Error(ErrMdqMissing, kMdqMessage);
    copyTemplate(fs::join(mdqFolder(), templateName(kind)), path);
}

Database openDatabase(int kind, int kurumNo)
{
    if (kind < dbPersonel || kind > dbIl)
        return Database();
    const int n = kurumOrActive(kurumNo);
    const QString path = dbPath(kind, n);
    if (kind == dbPersonel) {
        if (!fs::isFile(path))
            throw Error(ErrDataNotCreated, QStringLiteral("Data yaratmada sorunla karşılaşıldı."));
    } else if (!fs::isFile(path)) {
        // The data of a file whose copy exists is never replaced unasked.
        const QString backup = backupOfMissing(path);
        if (!backup.isEmpty())
            throw Error(ErrBackupInstead, path + QStringLiteral(" bulunamadı, son yedeği duruyor: ") + backup);
        createFromTemplate(kind);
    }
    Database db(path);
    platform::db::checkIntact(db, false);
    if (kind == dbPersonel)
        personelSemaAdimlari(db);
    return db;
}

void checkDatabaseFile(int kind)
{
    const QString path = dbPath(kind);
    if (path.isEmpty() || !fs::isFile(path))
        return;
    checkDatabaseFileShape(path, templateFor(mdqFolder(), path), path, platform::db::busyTimeout());
}

void CloseRecordset(Recordset &rs) noexcept { rs.close(); }

void CloseDatabase(Database &db) noexcept { db.close(); }

QString templateFor(const QString &mdq, const QString &databaseFile)
{
    const QString name = QFileInfo(databaseFile).fileName();
    for (const int kind : {dbPersonel, dbSabit, dbUser, dbIl}) {
        const QString model = templateName(kind);
        if (name.compare(QFileInfo(model).completeBaseName() + QStringLiteral(".mdb"), Qt::CaseInsensitive) == 0)
            return fs::join(mdq, model);
    }
    return QString();
}

void checkDatabaseShape(Database &db, const QString &templatePath, const QString &name)
{
    if (QFileInfo(db.path()).size() == 0)
        throw Error(platform::db::ErrUnrecognizedFormat, platform::db::damagedText(name));
    QStringList missingTables;
    QStringList missingColumns;
    QStringList extras;
    const QString model = templatePath.isEmpty() ? QString() : fs::findExisting(templatePath);
    if (!model.isEmpty()) {
        Database shape(model);
        extras = schemaExtras(db, shape);
        const QStringList tables = db.tableNames();
        // A column a schema step adds may be missing from a file of an
        // earlier version: opening it adds it.
        const int surum = semaSurumu(db);
        for (const QString &table : shape.tableNames()) {
            if (!containsName(tables, table)) {
                missingTables << table;
                continue;
            }
            const QStringList columns = db.columnNames(table);
            for (const QString &column : shape.columnNames(table))
                if (!containsName(columns, column) && !adimlaEklenir(table, column, surum))
                    missingColumns << table + QLatin1Char('.') + column;
        }
    }
    if (!missingTables.isEmpty() || !missingColumns.isEmpty() || !extras.isEmpty()) {
        QStringList lacks;
        if (!missingTables.isEmpty())
            lacks << QStringLiteral("eksik tablolar: ") + missingTables.join(QStringLiteral(", "));
        if (!missingColumns.isEmpty())
            lacks << QStringLiteral("eksik sütunlar: ") + missingColumns.join(QStringLiteral(", "));
        lacks << extras;
        throw Error(platform::db::ErrUnrecognizedFormat,
                    name + QStringLiteral(" bu programın veritabanına uymuyor; ") + lacks.join(QStringLiteral("; "))
                        + QLatin1Char('.'));
    }
    platform::db::checkIntact(db, false);
    if (db.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString() != QLatin1String("ok"))
        throw Error(platform::ErrDatabaseDamaged, platform::db::damagedText(name));
}

void checkDatabaseFileShape(const QString &path, const QString &templatePath, const QString &name, int busyTimeoutMs)
{
    try {
        Database db(path, busyTimeoutMs);
        checkDatabaseShape(db, templatePath, name);
    } catch (const Error &e) {
        if (e.number() == platform::db::ErrUnrecognizedFormat && !e.description().startsWith(name))
            throw Error(e.number(), platform::db::damagedText(name));
        throw;
    }
}

QString backupPathOf(const QString &path) { return fs::resolve(fs::resolve(path) + QLatin1Char('x')); }

namespace {

// Why the compaction of `file` stopped at `step` on a full disk: the step,
// the folder, the room the step needs and the room there is now.
QString compactionRoomText(const QString &file, platform::db::CompactStep step)
{
    const QString folder = QFileInfo(file).absolutePath();
    const qint64 size = QFileInfo(file).size();
    const qint64 block = fs::diskRoom(folder).blockSize;
    // The copy beside the file, or the journal of the compaction: the
    // file's pages and a little more.
    const qint64 needed = step == platform::db::CompactStep::Copy ? fs::roomTaken(size, block)
                                                                  : fs::roomTaken(size + size / 512 + 4096, block);
    const QString what = step == platform::db::CompactStep::Copy
                             ? QStringLiteral("Compact işleminden önce datanın yedek kopyası yazılamadı.")
                             : QStringLiteral("Compact işlemi sırasında diskte yer kalmadı.");
    return what + QStringLiteral("\r\nProgram Compact işlemini yapmadı; data olduğu gibi duruyor.\r\n\r\nData: ") + file
           + QStringLiteral("\r\n\r\n") + diskFullReason(folder, quint64(needed));
}

} // namespace

void compactDatabase(const QString &path)
{
    const QString file = fs::resolve(path);
    const QString backup = backupPathOf(file);
    platform::db::CompactStep step = platform::db::CompactStep::Check;
    try {
        if (!fs::isFile(file)) {
            if (QFileInfo::exists(backup) && !QFile::remove(backup))
                throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error"));
            return;
        }
        const QString model = templateFor(mdqFolder(), file);
        platform::db::compact(file, backup, 1000, [&](Database &db) { checkDatabaseShape(db, model, file); }, &step);
    } catch (const Error &e) {
        if (e.number() == platform::ErrDiskFull)
            throw Error(platform::ErrDiskFull, compactionRoomText(file, step));
        if (e.number() != platform::ErrPathFileAccess)
            throw;
        throw Error(ErrDatabaseInUse, e.description());
    }
}

void addColumnIfMissing(Database &db, const QString &table, const QString &column, int size, int kind,
                        bool required, bool allowZeroLength)
{
    try {
        db.column(table, column);
        return; // both exist
    } catch (const Error &e) {
        if (e.number() != platform::ErrItemNotFound)
            return;
    }
    db.addColumn(table, column, platform::db::ColumnKind(kind), kind == 1 ? size : 0, required, allowZeroLength);
}

bool KurumIniExists()
{
    return fs::isFile(KurumIniPath());
}

bool IsMerlaYol(const QString &yol)
{
    const QString t = yol.trimmed();
    if (!QDir::isAbsolutePath(t))
        return false;
    for (const QString &level : t.split(QLatin1Char('/')))
        if (level == QLatin1String(".") || level == QLatin1String(".."))
            return false;
    return std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsTovraYol(const QString &yol)
{
    return IsMerlaYol(yol) && fs::isFile(fs::join(yol.trimmed(), QStringLiteral("FIRBIL.MDB")));
}

QString ReadTovraYol()
{
    if (!fs::isFile(KurumIniPath()))
        return QString();
    const QString yol = IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("TOVRA"), QStringLiteral("YOL"));
    return IsMerlaYol(yol) ? yol : QString();
}

QString ReadMerlaYol()
{
    data().MerlaKurum.clear();
    if (!fs::isFile(KurumIniPath()))
        return QString();
    const QString yol = IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("MERLA"), QStringLiteral("YOL"));
    data().MerlaKurum = IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("MERLA"), QStringLiteral("KURUM"));
    return IsMerlaYol(yol) ? yol : QString();
}

namespace {

template <class Satir>
QString satirMetni(const Satir &row, int column)
{
    if (row.isNull(column))
        return QString();
    if (std::optional<QString> stored = row.storedText(column))
        return TrimBlanks(*std::move(stored));
    return NzText(row.value(column));
}

} // namespace

QString NzText(const platform::db::Row &row, int column) { return satirMetni(row, column); }

QString NzText(const platform::db::SavedRow &row, int column) { return satirMetni(row, column); }

} // namespace core
