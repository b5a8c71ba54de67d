#pragma once
// Writes a small Jet 4 database file: the header, the object catalog, and
// for each table its definition and one data page holding every row, no
// index. Enough for a reader; nothing else the engine keeps is written.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstring>

namespace testing::jet {

enum Type : quint8 { Int = 0x03, Long = 0x04, Currency = 0x05, Double = 0x07, DateTime = 0x08, Text = 0x0a, Ole = 0x0b };

struct Column {
    QString name;
    Type type;
    int size = 0; // text: bytes (two a character)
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
inline bool fixed(Type t) { return t != Text && t != Ole; }
inline int fixedSize(Type t) { return t == Int ? 2 : t == Long ? 4 : 8; }

inline QByteArray value(Type t, const QVariant &v)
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
    case Double:
    case DateTime: {
        const double d = t == Double ? v.toDouble()
                                     : double(QDate(1899, 12, 30).daysTo(v.toDateTime().date()))
                                           + v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
        std::memcpy(b.data(), &d, 8);
        break;
    }
    default:
        b = ucs2(v.toString());
    }
    return b;
}

// One row as the engine packs it: column count, fixed columns, variable
// data, its end, the variable columns' offsets last to first, their count,
// and the mask of columns that are not null.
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
            if (!values[i].isNull())
                r += value(cols[i].type, values[i]);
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

// A page of rows (data page layout), rows stored from the page's end.
inline QByteArray rowPage(int tdefPage, const QList<QByteArray> &rows)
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

// A usage map of type 0 naming one page; the map starts at page 0.
inline QByteArray usageMap(int page)
{
    QByteArray m(5 + page / 8 + 1, '\0');
    m[5 + page / 8] = char(1 << (page % 8));
    return m;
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
// 4 the catalog's rows, then each table's definition and its rows.
inline QByteArray file(const QList<Table> &tables)
{
    using namespace detail;
    const QVector<Column> catalog{{"Id", Long}, {"Name", Text, 256}, {"Type", Int}, {"Flags", Long}, {"LvProp", Ole}};
    QList<QByteArray> catalogRows{row(catalog, {2, QStringLiteral("MSysObjects"), 1, qint64(0x80000002), QVariant()})};
    QList<QByteArray> maps{usageMap(4), QByteArray(5, '\0')};
    QByteArray pages;
    for (int t = 0; t < tables.size(); ++t) {
        const int tdefPage = 5 + 2 * t;
        catalogRows << row(catalog, {tdefPage, tables[t].name, 1, 0, QVariant()});
        maps << usageMap(tdefPage + 1) << QByteArray(5, '\0');
        QList<QByteArray> dataRows;
        for (const QVariantList &r : tables[t].rows)
            dataRows << row(tables[t].cols, r);
        pages += tdef(tables[t].cols, int(tables[t].rows.size()), false, (3 << 8) | (2 + 2 * t), (3 << 8) | (3 + 2 * t))
                 + rowPage(tdefPage, dataRows);
    }
    return header() + QByteArray(kPage, '\0') + tdef(catalog, int(catalogRows.size()), true, (3 << 8) | 0, (3 << 8) | 1)
           + rowPage(0, maps) + rowPage(2, catalogRows) + pages;
}

inline QByteArray file(const QString &table, const QVector<Column> &cols, const QList<QVariantList> &rows)
{
    return file(QList<Table>{{table, cols, rows}});
}

} // namespace testing::jet
