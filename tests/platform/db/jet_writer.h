#pragma once
// Writes a small Jet 4 database file: the header, the object catalog, and
// for each table its definition, the long-value pages of its memo values
// and as many data pages as its rows fill, no index. Enough for a reader;
// nothing else the engine keeps is written.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace testing::jet {

enum Type : quint8 {
    Int = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c
};

struct Column {
    QString name;
    Type type;
    int size = 0;            // text: bytes (two a character)
    bool compressed = false; // text and memo in the engine's compressed form
};

namespace detail {

constexpr int kPage = 4096;

inline void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
inline void put32(QByteArray &b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
inline QByteArray ucs2(const QString &s)
{
    QByteArray out;
    for (const QChar c : s) {
        out += char(c.unicode() & 0xff);
        out += char(c.unicode() >> 8);
    }
    return out;
}
// The compressed form: FF FE, then one byte a character below 0x100 and
// two for the others, a zero byte switching between the two.
inline QByteArray compressedText(const QString &s)
{
    QByteArray out("\xff\xfe", 2);
    bool oneByte = true;
    for (const QChar c : s) {
        const bool small = c.unicode() < 0x100;
        if (small != oneByte) {
            out += '\0';
            oneByte = small;
        }
        out += char(c.unicode() & 0xff);
        if (!small)
            out += char(c.unicode() >> 8);
    }
    return out;
}
inline bool fixed(Type t) { return t != Text && t != Ole && t != Memo; }
inline int fixedSize(Type t) { return t == Int ? 2 : t == Long || t == Single ? 4 : 8; }

inline QByteArray value(Type t, const QVariant &v, bool compressed = false)
{
    QByteArray b(fixed(t) ? fixedSize(t) : 0, '\0');
    switch (t) {
    case Int:
        put16(b, 0, v.toInt());
        break;
    case Long:
        put32(b, 0, v.toLongLong());
        break;
    case Currency: {
        // Ten-thousandths in a 64-bit integer.
        const qint64 units = qRound64(v.toDouble() * 10000.0);
        std::memcpy(b.data(), &units, 8);
        break;
    }
    case Single: {
        const float f = v.toFloat();
        std::memcpy(b.data(), &f, 4);
        break;
    }
    case Double:
    case DateTime: {
        // Days since 30.12.1899; the time of day is a fraction of the
        // same sign, so 29.12.1899 06:00 is -1.25.
        const double days = double(QDate(1899, 12, 30).daysTo(v.toDateTime().date()));
        const double time = v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
        const double d = t == Double ? v.toDouble() : days < 0 ? days - time : days + time;
        std::memcpy(b.data(), &d, 8);
        break;
    }
    case Ole:
        b = v.toByteArray();
        break;
    default:
        b = compressed ? compressedText(v.toString()) : ucs2(v.toString());
    }
    return b;
}

// One row as the engine packs it: column count, fixed columns, variable
// data, its end, the variable columns' offsets last to first, their count,
// and the mask of columns that are not null. Memo and OLE values come as
// the bytes the row keeps of them (see file()).
inline QByteArray row(const QVector<Column> &cols, const QVariantList &values)
{
    QByteArray r(2, '\0');
    put16(r, 0, cols.size());
    for (int i = 0; i < cols.size(); ++i)
        if (fixed(cols[i].type))
            r += values[i].isNull() ? QByteArray(fixedSize(cols[i].type), '\0') : value(cols[i].type, values[i]);
    QVector<int> offsets;
    for (int i = 0; i < cols.size(); ++i)
        if (!fixed(cols[i].type)) {
            offsets << r.size();
            if (values[i].isNull())
                continue;
            if (cols[i].type == Memo || cols[i].type == Ole)
                r += values[i].toByteArray();
            else
                r += value(cols[i].type, values[i], cols[i].compressed);
        }
    QByteArray tail(2, '\0');
    put16(tail, 0, r.size());
    r += tail;
    for (int i = offsets.size() - 1; i >= 0; --i) {
        put16(tail, 0, offsets[i]);
        r += tail;
    }
    put16(tail, 0, offsets.size());
    r += tail;
    QByteArray mask((cols.size() + 7) / 8, '\0');
    for (int i = 0; i < cols.size(); ++i)
        if (!values[i].isNull())
            mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
    return r + mask;
}

// A page of rows (data page layout), rows stored from the page's end;
// long-value pages name "LVAL" in place of their table's page.
constexpr qint64 kLongValueOwner = 0x4c41564c;
inline QByteArray rowPage(qint64 tdefPage, const QList<QByteArray> &rows)
{
    QByteArray p(kPage, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, tdefPage);
    put16(p, 12, rows.size());
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        end -= rows[i].size();
        std::memcpy(p.data() + end, rows[i].constData(), size_t(rows[i].size()));
        put16(p, 14 + 2 * i, end);
    }
    put16(p, 2, end - (14 + 2 * rows.size()));
    return p;
}

inline QByteArray tdef(const QVector<Column> &cols, int rows, bool system, int usageRow, int freeRow)
{
    QByteArray p(kPage, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    put32(p, 16, rows);
    p[40] = char(system ? 0x53 : 0x4e);
    int vars = 0;
    for (const Column &c : cols)
        vars += fixed(c.type) ? 0 : 1;
    put16(p, 41, cols.size());
    put16(p, 43, vars);
    put16(p, 45, cols.size());
    put32(p, 55, usageRow);
    put32(p, 59, freeRow);
    int pos = 63;
    int fixedOffset = 0;
    int varNo = 0;
    for (int i = 0; i < cols.size(); ++i, pos += 25) {
        const Column &c = cols[i];
        p[pos] = char(c.type);
        put16(p, pos + 5, i);
        put16(p, pos + 7, fixed(c.type) ? 0 : varNo++);
        put16(p, pos + 9, i);
        p[pos + 15] = char(fixed(c.type) ? 0x03 : 0x02);
        put16(p, pos + 21, fixed(c.type) ? fixedOffset : 0);
        put16(p, pos + 23, fixed(c.type) ? fixedSize(c.type) : c.size);
        if (fixed(c.type))
            fixedOffset += fixedSize(c.type);
    }
    for (const Column &c : cols) {
        const QByteArray name = ucs2(c.name);
        put16(p, pos, name.size());
        std::memcpy(p.data() + pos + 2, name.constData(), size_t(name.size()));
        pos += 2 + name.size();
    }
    put32(p, 8, pos - 8);
    put16(p, 2, kPage - pos);
    return p;
}

// A usage map of type 0 naming the pages; the map starts at page 0.
inline QByteArray usageMap(const QList<int> &pages)
{
    int last = 0;
    for (const int page : pages)
        last = std::max(last, page);
    QByteArray m(5 + last / 8 + 1, '\0');
    for (const int page : pages)
        m[5 + page / 8] = char(m[5 + page / 8] | (1 << (page % 8)));
    return m;
}

// The bytes a row keeps of a memo or OLE value: its length and kind, the
// first long-value row, and the value itself when it is short; a longer one
// goes to long-value pages appended to `pages`, in one row when it fits,
// else in a chain of rows, each naming the next.
inline QByteArray longValue(const QByteArray &data, QList<QByteArray> &pages)
{
    constexpr int kInline = 64;
    constexpr int kPiece = 4000;
    QByteArray head(12, '\0');
    if (data.size() <= kInline) {
        put32(head, 0, data.size() | 0x80000000LL);
        return head + data;
    }
    if (data.size() <= kPiece) {
        put32(head, 0, data.size() | 0x40000000LL);
        put32(head, 4, qint64(pages.size()) << 8);
        pages << rowPage(kLongValueOwner, {data});
        return head;
    }
    put32(head, 0, data.size());
    put32(head, 4, qint64(pages.size()) << 8);
    for (int at = 0; at < data.size(); at += kPiece) {
        QByteArray piece(4, '\0');
        if (at + kPiece < data.size())
            put32(piece, 0, qint64(pages.size() + 1) << 8);
        pages << rowPage(kLongValueOwner, {piece + data.mid(at, kPiece)});
    }
    return head;
}

inline QByteArray header()
{
    QByteArray p(kPage, '\0');
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 15);
    p[0x14] = 0x01; // Jet 4
    // The 128 bytes from 0x18 are stored through RC4 under a fixed key;
    // all of them are zero here (no code page, no database key).
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
    unsigned char j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + s[i] + key[i % 4]);
        std::swap(s[i], s[j]);
    }
    unsigned char x = 0, y = 0;
    for (int n = 0; n < 128; ++n) {
        x = static_cast<unsigned char>(x + 1);
        y = static_cast<unsigned char>(y + s[x]);
        std::swap(s[x], s[y]);
        p[0x18 + n] = char(s[static_cast<unsigned char>(s[x] + s[y])]);
    }
    return p;
}

} // namespace detail

struct Table {
    QString name;
    QVector<Column> cols;
    QList<QVariantList> rows;
};

// The file: page 0 header, 2 the catalog's definition, 3 the usage maps,
// 4 the catalog's rows, then each table's definition, the long-value pages
// of its memo values and its rows, as many a page as fit.
inline QByteArray file(const QList<Table> &tables)
{
    using namespace detail;
    const QVector<Column> catalog{{"Id", Long}, {"Name", Text, 256}, {"Type", Int}, {"Flags", Long}, {"LvProp", Ole}};
    QList<QByteArray> catalogRows{row(catalog, {2, QStringLiteral("MSysObjects"), 1, qint64(0x80000002), QVariant()})};
    QList<QByteArray> maps{usageMap({4}), QByteArray(5, '\0')};
    QList<QByteArray> pages{header(), QByteArray(kPage, '\0'), QByteArray(), QByteArray(), QByteArray()};
    for (int t = 0; t < tables.size(); ++t) {
        const int tdefPage = int(pages.size());
        pages << QByteArray();
        catalogRows << row(catalog, {tdefPage, tables[t].name, 1, 0, QVariant()});
        QList<QByteArray> dataRows;
        for (QVariantList r : tables[t].rows) {
            for (int c = 0; c < tables[t].cols.size(); ++c) {
                const Column &col = tables[t].cols[c];
                if ((col.type == Memo || col.type == Ole) && !r[c].isNull())
                    r[c] = longValue(value(col.type, r[c], col.compressed), pages);
            }
            dataRows << row(tables[t].cols, r);
        }
        QList<int> dataPages;
        for (int first = 0; first < dataRows.size() || dataPages.isEmpty();) {
            int used = 14;
            int last = first;
            while (last < dataRows.size() && used + 2 + dataRows[last].size() <= kPage)
                used += 2 + int(dataRows[last++].size());
            dataPages << int(pages.size());
            pages << rowPage(tdefPage, dataRows.mid(first, last - first));
            first = last;
            if (first >= dataRows.size())
                break;
        }
        maps << usageMap(dataPages) << QByteArray(5, '\0');
        pages[tdefPage] = tdef(tables[t].cols, int(tables[t].rows.size()), false, (3 << 8) | (2 + 2 * t),
                               (3 << 8) | (3 + 2 * t));
    }
    pages[2] = tdef(catalog, int(catalogRows.size()), true, (3 << 8) | 0, (3 << 8) | 1);
    pages[3] = rowPage(0, maps);
    pages[4] = rowPage(2, catalogRows);
    QByteArray out;
    for (const QByteArray &page : pages)
        out += page;
    return out;
}

// The data pages (false) or long-value pages (true) of the tables of a
// file written above, in file order.
inline QList<int> pagesOf(const QByteArray &file, bool longValues)
{
    QList<int> found;
    for (int page = 5; (page + 1) * detail::kPage <= file.size(); ++page) {
        const auto *p = reinterpret_cast<const uchar *>(file.constData()) + page * detail::kPage;
        const qint64 owner = qint64(p[4]) | qint64(p[5]) << 8 | qint64(p[6]) << 16 | qint64(p[7]) << 24;
        if (p[0] == 0x01 && (owner == detail::kLongValueOwner) == longValues)
            found << page;
    }
    return found;
}

inline QByteArray file(const QString &table, const QVector<Column> &cols, const QList<QVariantList> &rows)
{
    return file(QList<Table>{{table, cols, rows}});
}

} // namespace testing::jet
