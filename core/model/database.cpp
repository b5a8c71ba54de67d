#include "core/model/database.h"

#include "core/base/value_utils.h"
#include "core/model/disk_space.h"
#include "core/model/kurum_reddi.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace fs = platform::fs;
using platform::Error;

namespace {

const QString kMdqMessage = QStringLiteral("Program kurulum MDQ dosyaları bulunamadı. Lütfen Korvan bilgisayarı arayınız.");

// Copies a database file byte for byte to a path that does not exist,
// whole and synced before it takes the name: a full disk leaves no half
// database behind, and is named as such. The copier's words are told as
// they stand: they name the file and the reason.
void copyDatabaseFile(const QString &source, const QString &target)
{
    try {
        platform::db::copyDurably(source, target);
    } catch (const Error &e) {
        if (e.number() == platform::ErrDiskFull)
            throw;
        throw Error(platform::ErrPathFileAccess, e.description());
    }
    QFile::setPermissions(target, kDatabasePermissions);
}

// Copies a template to a database path that does not exist.
void copyTemplate(const QString &templatePath, const QString &target)
{
    const QString source = fs::findExisting(templatePath);
    if (source.isEmpty())
        throw Error(platform::ErrFileNotFound, fs::failureReason(ENOENT, templatePath));
    copyDatabaseFile(source, target);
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
    bool operator==(const SchemaEntry &) const = default;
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

// What is kept of a template file as it stands (its size and time), read
// once a process, so that opening many institutions reads it once: its
// schema, and the schemas of files the clause-by-clause comparison passed,
// each with the file's version. A file whose version and schema are one of
// those word for word passes without the comparison: any change of a file's
// shape changes its schema's text, so a file altered since is compared
// anew. Files upgraded alike (every installation's after an upgrade) share
// one schema.
struct TemplateShape {
    qint64 size = -1;
    QDateTime modified;
    QList<SchemaEntry> entries;
    QList<std::pair<int, QList<SchemaEntry>>> passed;
};

// The most passed schemas kept for a template; the oldest goes first.
constexpr qsizetype kPassedKept = 16;

TemplateShape &templateShape(const QString &model)
{
    static QHash<QString, TemplateShape> kept;
    const QFileInfo info(model);
    TemplateShape &k = kept[model];
    if (k.size != info.size() || k.modified != info.lastModified()) {
        Database shape(model);
        k = TemplateShape{info.size(), info.lastModified(), schemaOf(shape), {}};
    }
    return k;
}

const SchemaEntry *findEntry(const QList<SchemaEntry> &entries, const QString &type, const QString &name)
{
    for (const SchemaEntry &e : entries)
        if (e.type == type && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

// The statement as tokens: names and words in capitals without their
// quotes, texts as written, every other sign alone; spacing and comments
// dropped. Two statements SQLite reads alike give the same tokens.
QStringList sqlTokens(const QString &sql)
{
    QStringList tokens;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A quote doubled inside stands for itself.
            const QChar closing = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString inside;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql.at(j) != closing) {
                    inside += sql.at(j);
                } else if (closing != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == closing) {
                    inside += closing;
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
            tokens << (c == QLatin1Char('\'') ? QLatin1Char('\'') + inside + QLatin1Char('\'') : inside.toUpper());
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') || sql.at(j) == QLatin1Char('$')))
                ++j;
            tokens << sql.mid(i, j - i).toUpper();
            i = j;
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    return tokens;
}

// A table's statement in its parts: what stands before its list of
// columns, each column and table rule of the list (its tokens joined by a
// blank), and what follows the list.
struct TableParts {
    QString head;
    QStringList items;
    QString tail;
};

TableParts tableParts(const QString &sql)
{
    const QStringList tokens = sqlTokens(sql);
    TableParts parts;
    const qsizetype open = tokens.indexOf(QStringLiteral("("));
    if (open < 0) {
        parts.head = tokens.join(QLatin1Char(' '));
        return parts;
    }
    parts.head = tokens.mid(0, open).join(QLatin1Char(' '));
    int depth = 0;
    QStringList item;
    qsizetype i = open + 1;
    for (; i < tokens.size(); ++i) {
        const QString &t = tokens.at(i);
        if (depth == 0 && (t == QLatin1String(",") || t == QLatin1String(")"))) {
            parts.items << item.join(QLatin1Char(' '));
            item.clear();
            if (t == QLatin1String(")"))
                break;
            continue;
        }
        if (t == QLatin1String("("))
            ++depth;
        else if (t == QLatin1String(")"))
            --depth;
        item << t;
    }
    parts.tail = tokens.mid(i + 1).join(QLatin1Char(' '));
    return parts;
}

// The column an item of a table's list defines; empty for a table rule.
QString itemColumn(const QString &item)
{
    const QString first = item.section(QLatin1Char(' '), 0, 0);
    for (const char *rule : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (first == QLatin1String(rule))
            return QString();
    return first;
}

// True when a column's definition holds a clause that changes what a write
// does: a check, a foreign key, a conflict rule, a computed value or a
// collation.
bool hasWriteRule(const QString &item)
{
    const QStringList words = item.split(QLatin1Char(' '));
    for (const char *rule : {"CHECK", "REFERENCES", "CONFLICT", "GENERATED", "AS", "COLLATE"})
        if (words.contains(QLatin1String(rule)))
            return true;
    return false;
}

// The columns of a table as it defines them, by their names in capitals:
// their spelling, and their kind, NOT NULL, default, key place and whether
// they are hidden or computed.
struct ColumnShapes {
    QHash<QString, QString> spelling;
    QHash<QString, QString> shape;
};

ColumnShapes columnShapes(Database &db, const QString &table)
{
    ColumnShapes columns;
    db.forEachRow(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)"),
                  {table}, [&](const platform::db::Row &row) {
                      const QString key = row.text(0).toUpper();
                      columns.spelling.insert(key, row.text(0));
                      columns.shape.insert(key, QStringList{row.text(1), row.text(2), row.text(3), row.text(4),
                                                            row.text(5)}
                                                    .join(QLatin1Char('|')));
                  });
    return columns;
}

// A step column's definitions a file may hold, as tableParts gives items.
QStringList stepItems(const QString &table, const QString &column)
{
    QStringList items;
    for (const QString &form : adimKolonBicimleri(table, column))
        items << sqlTokens(form).join(QLatin1Char(' '));
    return items;
}

// Compares a table of the file with the template's, clause by clause: the
// columns the template has in the template's order and words, its rules,
// what stands before and after the list. The columns a schema step adds
// stand apart: the template's definition, the step's, or the one an
// earlier version of the program gave them, wherever they stand. A column
// whose kind, NOT NULL, default or key differs is named "table.column",
// any other difference names the table; a column the template lacks goes
// to `unknown`.
void compareTable(Database &db, Database &shape, const SchemaEntry &own, const SchemaEntry &model, QStringList &unknown,
                  QStringList &changed)
{
    const TableParts file = tableParts(own.sql);
    const TableParts tmpl = tableParts(model.sql);
    bool tableChanged = file.head != tmpl.head || file.tail != tmpl.tail;
    QHash<QString, QString> modelColumns; // name in capitals -> item
    QStringList modelOrder, modelRules;
    for (const QString &item : tmpl.items) {
        const QString column = itemColumn(item);
        if (column.isEmpty()) {
            modelRules << item;
        } else {
            modelColumns.insert(column, item);
            if (!adimlaEklenir(own.name, column, 0))
                modelOrder << column;
        }
    }
    const ColumnShapes ownShapes = columnShapes(db, own.name);
    const ColumnShapes modelShapes = columnShapes(shape, model.name);
    const auto named = [&](const QString &column) {
        return own.name + QLatin1Char('.') + ownShapes.spelling.value(column, column);
    };
    QStringList order, rules;
    for (const QString &item : file.items) {
        const QString column = itemColumn(item);
        if (column.isEmpty()) {
            rules << item;
            continue;
        }
        if (!modelColumns.contains(column)) {
            unknown << named(column);
            tableChanged = tableChanged || hasWriteRule(item);
            continue;
        }
        const bool stepColumn = adimlaEklenir(own.name, column, 0);
        if (!stepColumn)
            order << column;
        if (item == modelColumns.value(column) || (stepColumn && stepItems(own.name, column).contains(item)))
            continue;
        if (ownShapes.shape.value(column) != modelShapes.shape.value(column))
            changed << named(column);
        else
            tableChanged = true;
    }
    // A column the file lacks is named apart; the others stand in the
    // template's order.
    QStringList expected;
    for (const QString &c : std::as_const(modelOrder))
        if (order.contains(c))
            expected << c;
    if (order != expected || rules != modelRules)
        tableChanged = true;
    if (tableChanged)
        changed << own.name;
}

// A table of SQLite's own statistics, which ANALYZE makes and the program
// never writes: no part of the file's shape.
bool isSqliteStatistics(const SchemaEntry &e)
{
    static const QRegularExpression name(QStringLiteral("^sqlite_stat[1-4]$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return e.type == QLatin1String("table") && name.match(e.name).hasMatch();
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
        if (isSqliteStatistics(e))
            continue;
        if (e.type == QLatin1String("trigger")) {
            triggers << e.name;
        } else if (e.type == QLatin1String("view")) {
            views << e.name;
        } else if (e.type == QLatin1String("table")) {
            const SchemaEntry *m = findEntry(model, e.type, e.name);
            if (!m)
                tables << e.name;
            else
                compareTable(db, shape, e, *m, columns, changed);
        } else if (e.type == QLatin1String("index")) {
            const SchemaEntry *m = findEntry(model, e.type, e.name);
            if (!m)
                indexes << e.name;
            else if (m->table.compare(e.table, Qt::CaseInsensitive) != 0 || sqlTokens(m->sql) != sqlTokens(e.sql))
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
    const QString folder = kurumFolder(n);
    fs::makePath(folder);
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
    copyDatabaseFile(backup, path);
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
    fs::renamePath(backup, kept, false);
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

namespace {

// Why a file cannot be written: what is read-only, and what would let it
// be written; empty when it can be.
struct Yazilamaz {
    QString ne;
    QString care;
};

Yazilamaz yazilamamaNedeni(const QString &path)
{
    // As the file system asks it of this process (its effective user).
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0) {
        if (errno == EROFS)
            return {path + QStringLiteral(" dosyasının bulunduğu disk salt okunur"),
                    QStringLiteral("disk yazılabilir olarak bağlanmalıdır")};
        return {path + QStringLiteral(" dosyası salt okunur"), QStringLiteral("dosyaya yazma izni verilmelidir")};
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The journal of a write is made beside the file.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return {folder + QStringLiteral(" klasörü salt okunur"), QStringLiteral("klasöre yazma izni verilmelidir")};
    return {};
}

KurumReddi surumeGetirilemez(const Yazilamaz &y)
{
    return KurumReddi(ErrKurumAcilamadi, y.ne
                                             + QStringLiteral("; veritabanı programın bu sürümüne getirilemiyor. Bu "
                                                              "sürüme getirilmesi için ")
                                             + y.care + QLatin1Char('.'));
}

// Brings a file of an earlier version to this one: checked against the
// template first, so that nothing is changed in a file of another shape.
void surumeGetir(Database &db, const QString &path)
{
    if (const Yazilamaz y = yazilamamaNedeni(path); !y.ne.isEmpty())
        throw surumeGetirilemez(y);
    checkDatabaseShape(db, templateFor(mdqFolder(), path), path);
    try {
        personelSemaAdimlari(db);
    } catch (const Error &e) {
        const QString head = path + QStringLiteral(" programın bu sürümüne getirilemedi");
        switch (e.number()) {
        case platform::db::ErrDbLocked:
            throw KurumReddi(ErrKurumAcilamadi, head
                                                    + QStringLiteral(": dosya başka bir kullanıcı tarafından "
                                                                     "kullanılıyor. Kullanım bitince yeniden deneyiniz."));
        case platform::ErrDiskFull:
            throw KurumReddi(ErrKurumAcilamadi,
                             head + QStringLiteral(".\n") + fs::diskFullText(QFileInfo(path).absolutePath(), -1));
        case platform::db::ErrDbReadOnly:
            if (const Yazilamaz y = yazilamamaNedeni(path); !y.ne.isEmpty())
                throw surumeGetirilemez(y);
            throw KurumReddi(ErrKurumAcilamadi, head + QStringLiteral(": ") + e.description());
        default:
            throw;
        }
    }
}

// checkDatabaseSchema of a file the program writes against its template;
// a shape the template does not describe is the opener's refusal (Red).
template <class Red>
void semayiDenetle(Database &db, const QString &path)
{
    try {
        checkDatabaseSchema(db, templateFor(mdqFolder(), path), path);
    } catch (const Error &e) {
        if (e.number() == platform::db::ErrUnrecognizedFormat)
            throw Red(e.number(), e.description());
        throw;
    }
}

} // namespace

Database openPersonelFile(const QString &path, KurumAcilisi acilis)
{
    if (!fs::isFile(path))
        throw Error(ErrDataNotCreated, QStringLiteral("Data yaratmada sorunla karşılaşıldı."));
    Database db(path);
    platform::db::checkIntact(db, false);
    // Every write asks first that the file's schema is still one its
    // template describes.
    platform::db::SchemaCheck denetim([path](Database &d) { semayiDenetle<KurumReddi>(d, path); });
    if (semaSurumu(db) < kPersonelSemaSurumu) {
        surumeGetir(db, path);
        db.setWriteCheck(std::move(denetim));
        return db;
    }
    if (acilis == KurumAcilisi::Yazma) {
        if (const Yazilamaz y = yazilamamaNedeni(path); !y.ne.isEmpty())
            throw KurumReddi(ErrKurumAcilamadi, y.ne
                                                    + QStringLiteral("; kurumun bilgileri değiştirilemez. Kurumla "
                                                                     "çalışmak için ")
                                                    + y.care + QLatin1Char('.'));
        // The schema passed here passes the first write at once.
        denetim(db);
    }
    db.setWriteCheck(std::move(denetim));
    return db;
}

Database openKurumDatabase(int kurumNo, KurumAcilisi acilis)
{
    return openPersonelFile(personelDbPath(kurumOrActive(kurumNo)), acilis);
}

Database openDatabase(int kind, int kurumNo)
{
    if (kind < dbPersonel || kind > dbIl)
        return Database();
    if (kind == dbPersonel)
        return openKurumDatabase(kurumNo, KurumAcilisi::Gunluk);
    const QString path = dbPath(kind);
    if (!fs::isFile(path)) {
        // The data of a file whose copy exists is never replaced unasked.
        const QString backup = backupOfMissing(path);
        if (!backup.isEmpty())
            throw Error(ErrBackupInstead, path + QStringLiteral(" bulunamadı, son yedeği duruyor: ") + backup);
        createFromTemplate(kind);
    }
    Database db(path);
    platform::db::checkIntact(db, false);
    db.setWriteCheck(
        platform::db::SchemaCheck([path](Database &d) { semayiDenetle<VeritabaniReddi>(d, path); }));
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

void checkDatabaseSchema(Database &db, const QString &templatePath, const QString &name)
{
    if (QFileInfo(db.path()).size() == 0)
        throw Error(platform::db::ErrUnrecognizedFormat, platform::db::damagedText(name));
    QStringList missingTables;
    QStringList missingColumns;
    QStringList missingIndexes;
    QStringList extras;
    const QString model = templatePath.isEmpty() ? QString() : fs::findExisting(templatePath);
    const QList<SchemaEntry> own = model.isEmpty() ? QList<SchemaEntry>() : schemaOf(db);
    // A column a schema step adds may be missing from a file of an earlier
    // version: opening it adds it.
    const int surum = model.isEmpty() ? 0 : semaSurumu(db);
    // A file whose schema is the template's word for word, or one the
    // comparison passed at the same version, needs no closer look.
    if (!model.isEmpty()) {
        const TemplateShape &t = templateShape(model);
        if (own == t.entries || t.passed.contains(std::pair{surum, own})) {
            platform::db::checkIntact(db, false);
            return;
        }
    }
    if (!model.isEmpty()) {
        Database shape(model);
        extras = schemaExtras(db, shape);
        const QStringList tables = db.tableNames();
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
        // The template's own indexes (not those SQLite makes for a table's
        // keys) of the tables the file has; a missing table is named alone.
        for (const SchemaEntry &e : templateShape(model).entries)
            if (e.type == QLatin1String("index") && !e.sql.isEmpty() && !containsName(missingTables, e.table)
                && !findEntry(own, e.type, e.name))
                missingIndexes << e.name;
    }
    if (!missingTables.isEmpty() || !missingColumns.isEmpty() || !missingIndexes.isEmpty() || !extras.isEmpty()) {
        QStringList lacks;
        if (!missingTables.isEmpty())
            lacks << QStringLiteral("eksik tablolar: ") + missingTables.join(QStringLiteral(", "));
        if (!missingColumns.isEmpty())
            lacks << QStringLiteral("eksik sütunlar: ") + missingColumns.join(QStringLiteral(", "));
        if (!missingIndexes.isEmpty())
            lacks << QStringLiteral("eksik dizinler: ") + missingIndexes.join(QStringLiteral(", "));
        lacks << extras;
        throw Error(platform::db::ErrUnrecognizedFormat,
                    name + QStringLiteral(" bu programın veritabanına uymuyor; ") + lacks.join(QStringLiteral("; "))
                        + QLatin1Char('.'));
    }
    platform::db::checkIntact(db, false);
    if (!model.isEmpty()) {
        TemplateShape &t = templateShape(model);
        if (t.passed.size() == kPassedKept)
            t.passed.removeFirst();
        t.passed.append({surum, own});
    }
}

void checkDatabaseShape(Database &db, const QString &templatePath, const QString &name)
{
    checkDatabaseSchema(db, templatePath, name);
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
            const int removed = ::unlink(QFile::encodeName(backup).constData()) == 0 ? 0 : errno;
            if (removed != 0 && removed != ENOENT)
                throw fs::failure(removed, QStringLiteral("Yedek dosya silinemedi: ") + QDir::toNativeSeparators(backup),
                                  backup, 0);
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
