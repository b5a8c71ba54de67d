/*
 * Reads tables of a Jet database file through libmdb. The constructor opens the file, reads its
 * catalog and reads the system object table to its end. Each table call then opens that table's
 * definition anew, frees it on return and walks its rows. For each fetched row, readRows cracks
 * the row's bytes again and decodes every field itself from those bytes, so values never depend on
 * the process locale. The libmdb calls that open, read, crack and free run inside a CLocaleScope,
 * while the caller's `take` runs outside it. An uncrackable row, a long value not read whole or a
 * row count unlike the declared one fails with ErrDatabaseDamaged.
 */
#include "platform/db/jet_file.h"

#include "platform/db/database.h"
#include "platform/error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

extern "C" {
#include <mdbtools.h>
}

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::db {

namespace {

// libmdb formats through the C library, which follows the process locale
// (a Turkish one writes "9473,73"); while libmdb runs, this thread uses the
// C locale. The values this reader hands out are read from their bytes.
class CLocaleScope {
public:
    // Installs the C locale for this thread only and keeps the one in force before, which the
    // destructor puts back, so nested scopes unwind in order.
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    static locale_t cLocale()
    {
        // Made once on first use and shared by every scope; a function-local static is initialised
        // once even when threads race for it.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t m_previous;
};

// Owns one libmdb table definition: the destructor frees it under the C locale, so a throw
// anywhere after openTable still releases it. Copies are deleted so it is freed once.
struct TableDef {
    MdbTableDef *def = nullptr;
    TableDef() = default;
    TableDef(const TableDef &) = delete;
    TableDef &operator=(const TableDef &) = delete;
    ~TableDef()
    {
        if (def) {
            CLocaleScope c;
            mdb_free_tabledef(def);
        }
    }
};

constexpr int kOffsetMask = 0x1fff;
constexpr quint32 kLongValueInline = 0x80000000u;
constexpr quint32 kLongValueOnePage = 0x40000000u;
constexpr quint32 kLongValueLength = 0x3fffffffu;

// Little-endian readers over raw row bytes: p[0] is the lowest byte, so u16 of 34 12 is 0x1234;
// i64 joins the low and high 32-bit halves.
quint16 u16(const unsigned char *p) { return quint16(p[0] | (p[1] << 8)); }
quint32 u32(const unsigned char *p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
qint64 i64(const unsigned char *p) { return qint64(quint64(u32(p)) | quint64(u32(p + 4)) << 32); }
double f64(const unsigned char *p)
{
    double d = 0;
    std::memcpy(&d, p, sizeof d);
    return d;
}

// A Single as the decimal it was typed as (110.933, not 110.93299865722656).
double fromSingle(const unsigned char *p)
{
    float f = 0;
    std::memcpy(&f, p, sizeof f);
    // Infinity and NaN have no decimal to go through, so they are widened as they are.
    if (!std::isfinite(f))
        return double(f);
    char text[32];
    // to_chars with no precision writes the shortest text that reads back as the same float, here
    // 110.933, and from_chars reads that text as a double; should it fail, d keeps the widened
    // float.
    const auto written = std::to_chars(text, text + sizeof text, f);
    double d = double(f);
    std::from_chars(text, written.ptr, d);
    return d;
}

// A date as Jet keeps it: days since 30.12.1899, the fraction the time of
// day (its sign only on the days). Midnight gives a QDate.
QVariant dateOf(double v)
{
    // 1.1.100 .. 31.12.9999, the dates Jet accepts.
    if (!std::isfinite(v) || v < -657435.0 || v > 2958466.0)
        return QVariant();
    // Example: v = -1.25 gives days -1 and a fraction of 0.25, so 29.12.1899 06:00; the fraction
    // is taken as positive because the sign belongs to the days.
    const double days = std::trunc(v);
    qint64 seconds = std::llround(std::fabs(v - days) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(days));
    // Rounding to whole seconds can reach a full day, as 0.9999999 rounds to 86400 seconds; that
    // becomes midnight of the next day and so a QDate.
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    if (seconds == 0)
        return date;
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)));
}

// Jet 4 text: UTF-16LE, or after FF FE the compressed form where a zero
// byte switches between one byte a character and two.
QString jet4Text(const unsigned char *p, int size)
{
    QString out;
    // Each zero byte toggles the width and is not itself a character; a two-byte character cut off
    // at the end stops the decoding. Example: FF FE 41 42 00 31 00 gives A, B and then the
    // two-byte character 0x0031.
    if (size >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        out.reserve(size);
        bool compressed = true;
        for (int i = 2; i < size;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out += QChar(char16_t(p[i]));
                ++i;
            } else if (i + 1 < size) {
                out += QChar(char16_t(u16(p + i)));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        // Plain UTF-16LE: an odd last byte is dropped.
        out.reserve(size / 2);
        for (int i = 0; i + 1 < size; i += 2)
            out += QChar(char16_t(u16(p + i)));
    }
    return out.isNull() ? QStringLiteral("") : out; // "" stays "", not null
}

QString textOf(MdbHandle *mdb, const unsigned char *p, int size)
{
    // No bytes, or a negative size, give the empty non-null text, as jet4Text does.
    if (size <= 0)
        return QStringLiteral("");
    if (!IS_JET3(mdb))
        return jet4Text(p, size);
    // Jet 3 keeps text in a code page; libmdb knows which.
    std::vector<char> buffer(size_t(size) * 3 + 8);
    const int n = mdb_unicode2ascii(mdb, reinterpret_cast<const char *>(p), size_t(size), buffer.data(), buffer.size());
    return n <= 0 ? QStringLiteral("") : QString::fromUtf8(buffer.data(), n);
}

// A memo or OLE value whole: the 12 bytes in the row say its length and
// whether it follows them, fills one row of a long-value page, or runs
// through a chain of such rows (each naming the next). Nothing when a page
// or row of it cannot be read or its length falls short.
std::optional<QByteArray> longValue(MdbHandle *mdb, const unsigned char *head, int size)
{
    if (size < MDB_MEMO_OVERHEAD)
        return std::nullopt;
    // The low 30 bits give the length. With the top bit set, the bytes follow the 12-byte head in
    // the row itself, which must hold all of them.
    const quint32 word = u32(head);
    const qint64 length = word & kLongValueLength;
    if (word & kLongValueInline) {
        if (length > size - MDB_MEMO_OVERHEAD)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(head) + MDB_MEMO_OVERHEAD, int(length));
    }
    // Otherwise the next four bytes name the first page and row; the row index in the low byte is
    // checked against the page's row count before it is used.
    const bool onePage = word & kLongValueOnePage;
    quint32 pgRow = u32(head + 4);
    QByteArray value;
    while (value.size() < length) {
        if (pgRow == 0)
            return std::nullopt;
        void *buf = nullptr;
        int start = 0;
        size_t rowSize = 0;
        if (mdb_find_pg_row(mdb, int(pgRow), &buf, &start, &rowSize) != 0)
            return std::nullopt;
        const auto *page = static_cast<const unsigned char *>(buf);
        const int rowsOnPage = u16(page + mdb->fmt->row_count_offset);
        // Only a data page whose row lies wholly within the page is taken; kOffsetMask keeps the
        // offset bits of the row's start.
        if (page[0] != MDB_PAGE_DATA || int(pgRow & 0xff) >= rowsOnPage || rowSize == 0
            || start + qint64(rowSize) > mdb->fmt->pg_size)
            return std::nullopt;
        const unsigned char *row = page + (start & kOffsetMask);
        // A one-page value is one row; row bytes beyond the length are not taken.
        if (onePage) {
            value.append(reinterpret_cast<const char *>(row), int(qMin<qint64>(qint64(rowSize), length)));
            break;
        }
        // In a chain each row begins with the page and row of the next one and its data follows. A
        // row of four bytes or fewer would add nothing, and the loop could not end. Example: a
        // 5000-byte value in rows of 4004 and 1004 bytes gathers 4000 and then 1000 bytes.
        if (rowSize <= 4)
            return std::nullopt;
        pgRow = u32(row);
        value.append(reinterpret_cast<const char *>(row) + 4, int(rowSize - 4));
    }
    // A one-page row shorter than the length fails here; the last row of a chain may run past the
    // length, which truncate cuts off.
    if (value.size() < length)
        return std::nullopt;
    value.truncate(int(length));
    return value;
}

// A column's name, its libmdb type code, and the scale and precision used to read numeric values.
struct Column {
    QString name;
    int type = 0;
    int scale = 0;
    int precision = 0;
};

// The file's damage text, a line break, then the table name followed by the detail, which begins
// with a blank.
QString damagedTable(const QString &path, const QString &table, const QString &detail)
{
    return damagedText(path) + QStringLiteral("\r\n") + table + detail;
}

// The value of one column of the row libmdb has just cracked; nothing when
// a long value cannot be read whole.
std::optional<QVariant> valueOf(MdbHandle *mdb, const Column &col, const MdbField &field)
{
    // So a boolean is never null: field.is_null false reads as true.
    if (col.type == MDB_BOOL)
        return QVariant(!field.is_null); // kept in the null mask
    if (field.is_null)
        return QVariant();
    const auto *p = static_cast<const unsigned char *>(field.value);
    const int size = field.siz;
    // Each fixed-size kind needs its full width of bytes; a short or missing field reads as null
    // rather than past its end.
    const auto need = [&](int bytes) { return p && size >= bytes; };
    switch (col.type) {
    case MDB_BYTE:
        return need(1) ? QVariant(qlonglong(p[0])) : QVariant();
    case MDB_INT:
        return need(2) ? QVariant(qlonglong(qint16(u16(p)))) : QVariant();
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return need(4) ? QVariant(qlonglong(qint32(u32(p)))) : QVariant();
    case MDB_MONEY: // ten-thousandths
        // Example: the stored integer 12345678 gives 1234.5678.
        return need(8) ? QVariant(double(i64(p)) / 10000.0) : QVariant();
    case MDB_FLOAT:
        return need(4) ? QVariant(fromSingle(p)) : QVariant();
    case MDB_DOUBLE:
        return need(8) ? QVariant(f64(p)) : QVariant();
    case MDB_DATETIME:
        return need(8) ? dateOf(f64(p)) : QVariant();
    case MDB_REPID: {
        if (!need(16))
            return QVariant();
        // The first three groups are stored little-endian and the last eight bytes in order; the
        // text is braced and upper-case.
        const QUuid id(u32(p), u16(p + 4), u16(p + 6), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
        return id.toString(QUuid::WithBraces).toUpper();
    }
    case MDB_NUMERIC: {
        if (!need(17))
            return QVariant();
        const auto start = int(p - mdb->pg_buf);
        char *text = mdb_numeric_to_string(mdb, start, col.scale, col.precision);
        const double d = QByteArray(text).toDouble();
        g_free(text);
        return d;
    }
    case MDB_TEXT:
        return QVariant(textOf(mdb, p, size));
    case MDB_MEMO:
    case MDB_OLE: {
        // A long value not read whole fails the row, unlike a short fixed field, which reads as
        // null; memo bytes are then decoded like a text column.
        const std::optional<QByteArray> bytes = longValue(mdb, p, size);
        if (!bytes)
            return std::nullopt;
        if (col.type == MDB_OLE)
            return QVariant(*bytes);
        return QVariant(textOf(mdb, reinterpret_cast<const unsigned char *>(bytes->constData()), int(bytes->size())));
    }
    default: // binary and kinds this reader does not know: the bytes
        return QVariant(QByteArray(reinterpret_cast<const char *>(p), p ? size : 0));
    }
}

// The first table entry of the catalog whose name matches, letters compared without regard to
// case; null when there is none.
MdbCatalogEntry *entryOf(MdbHandle *mdb, const QString &table)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name).compare(table, Qt::CaseInsensitive) == 0)
            return e;
    }
    return nullptr;
}

void openTable(MdbHandle *mdb, const QString &path, const QString &table, TableDef &t)
{
    MdbCatalogEntry *entry = entryOf(mdb, table);
    if (!entry)
        throw Error(ErrTableNotFound, QStringLiteral("Tablo bulunamadı: ") + table);
    CLocaleScope c;
    // t owns the definition from here, so a failure of mdb_read_columns still frees it when t
    // goes.
    t.def = mdb_read_table(entry);
    if (!t.def || !mdb_read_columns(t.def))
        throw Error(ErrDatabaseDamaged, damagedText(path));
}

// Columns in the definition's order, which is the order readRows gives names in.
std::vector<Column> columnsOf(MdbTableDef *def)
{
    std::vector<Column> cols;
    for (unsigned c = 0; c < def->num_cols; ++c) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
        cols.push_back({QString::fromUtf8(col->name), col->col_type, col->col_scale, col->col_prec});
    }
    return cols;
}

// Reads the rows of an open table, handing each to `take` (none: the rows
// are only counted), and compares their number with the declared one.
void readRows(MdbHandle *mdb, const QString &path, const QString &table, MdbTableDef *def,
              const std::function<void(const SiblingRow &)> &take)
{
    // fields has at least one element, so fields.data() is never null, even for a table without
    // columns.
    const std::vector<Column> cols = columnsOf(def);
    QStringList names;
    for (const Column &c : cols)
        names << c.name;
    std::vector<MdbField> fields(qMax<size_t>(cols.size(), 1));
    {
        CLocaleScope c;
        // Starts at the first row, so each call reads the whole table however the definition was
        // used before.
        mdb_rewind_table(def);
    }
    qint64 read = 0;
    for (;;) {
        QVariantList values;
        {
            // libmdb runs under the C locale here, while take runs after the scope ends, in the
            // process locale.
            CLocaleScope c;
            if (!mdb_fetch_row(def))
                break;
            // Without take the fetched rows are only counted and no value is decoded.
            if (take) {
                int start = 0;
                size_t size = 0;
                // The row just fetched is the one before def->cur_row; its bytes are found and
                // cracked again into fields, its start masked by kOffsetMask, so valueOf reads
                // them raw.
                if (mdb_find_row(mdb, int(def->cur_row) - 1, &start, &size) != 0
                    || mdb_crack_row(def, start & kOffsetMask, size, fields.data()) < 0)
                    throw Error(ErrDatabaseDamaged,
                                damagedTable(path, table, QStringLiteral(" tablosunun bir satırı okunamadı.")));
                for (size_t i = 0; i < cols.size(); ++i) {
                    const MdbField &field = fields[i];
                    // Each field's type and name come from the column its colnum names.
                    const std::optional<QVariant> v = valueOf(mdb, cols[size_t(field.colnum)], field);
                    if (!v)
                        throw Error(ErrDatabaseDamaged,
                                    damagedTable(path, table,
                                                 QStringLiteral(" tablosunun ") + cols[size_t(field.colnum)].name
                                                     + QStringLiteral(" sütunundaki bir değer bütün olarak okunamadı.")));
                    values << *v;
                }
            }
        }
        ++read;
        if (take)
            take(SiblingRow(names, values));
    }
    // The count is checked after the last row, so a mismatch fails only after every row read was
    // handed out. Example: 120 declared and 118 read fails naming both numbers.
    if (read != qint64(def->num_rows))
        throw Error(ErrDatabaseDamaged, damagedTable(path, table,
                                                     QStringLiteral(" tablosunda ") + QString::number(def->num_rows)
                                                         + QStringLiteral(" satır kayıtlı, ") + QString::number(read)
                                                         + QStringLiteral(" satırı okunabildi.")));
}

} // namespace

// Holds the libmdb handle and closes it under the C locale.
struct JetFile::Handle {
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb) {
            CLocaleScope c;
            mdb_close(mdb);
        }
    }
};

bool isJetFile(const QString &path)
{
    // Bytes 4 to 18 of the first 20 name the engine; a file that cannot be opened, or is shorter,
    // is not one.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

JetFile::JetFile(const QString &path) : m_path(path), m_handle(std::make_unique<Handle>())
{
    // Checked first, so a missing file gets ErrFileNotFound and not the format error libmdb's
    // failure would give.
    if (!QFileInfo(path).isFile())
        throw Error(ErrFileNotFound, QStringLiteral("File not found: ") + path);
    MdbHandle *mdb = nullptr;
    {
        CLocaleScope c;
        // The handle is stored before it is checked, so a throw still closes it when m_handle,
        // already built, is destroyed.
        mdb = m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
            throw Error(ErrUnrecognizedFormat, damagedText(path));
    }
    // A list of objects with rows missing would lose whole tables.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Reading the system object table to its end and counting its rows makes a damaged catalog
        // fail here with ErrDatabaseDamaged; a file without that table skips the check.
        if (e->object_type == MDB_TABLE && qstrcmp(e->object_name, "MSysObjects") == 0) {
            TableDef catalog;
            openTable(mdb, path, QStringLiteral("MSysObjects"), catalog);
            readRows(mdb, path, QStringLiteral("MSysObjects"), catalog.def, {});
            break;
        }
    }
}

JetFile::~JetFile() = default;

QStringList JetFile::tableNames()
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Lists from the catalog read at opening; no table is opened.
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

QStringList JetFile::columnNames(const QString &table)
{
    // Each call opens the table anew and frees it on return, so nothing stays open between calls.
    TableDef t;
    openTable(m_handle->mdb, m_path, table, t);
    QStringList names;
    for (const Column &c : columnsOf(t.def))
        names << c.name;
    return names;
}

qint64 JetFile::declaredRows(const QString &table)
{
    TableDef t;
    openTable(m_handle->mdb, m_path, table, t);
    return qint64(t.def->num_rows);
}

void JetFile::forEachRow(const QString &table, const std::function<void(const SiblingRow &)> &take)
{
    TableDef t;
    openTable(m_handle->mdb, m_path, table, t);
    // An empty take would let readRows only count rows; a do-nothing one keeps every value
    // decoded, so a damaged long value still fails.
    readRows(m_handle->mdb, m_path, table, t.def, take ? take : [](const SiblingRow &) {});
}

QVector<SiblingRow> JetFile::rows(const QString &table)
{
    QVector<SiblingRow> result;
    // Every row is kept in memory; forEachRow reads without that.
    forEachRow(table, [&](const SiblingRow &row) { result << row; });
    return result;
}

} // namespace platform::db
