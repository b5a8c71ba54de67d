#include "platform/db/jet_file.h"

#include "platform/db/database.h"
#include "platform/error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <mdbtools.h>
}

#include <vector>

namespace platform::db {

struct JetFile::Handle {
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

const char *kDateFormat = "%Y-%m-%d %H:%M:%S";

QVariant converted(int type, const QByteArray &text)
{
    switch (type) {
    case MDB_BOOL:
        return text.trimmed() != "0";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return text.trimmed().toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return text.trimmed().toDouble();
    case MDB_DATETIME: {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid())
            return QVariant();
        if (when.time() == QTime(0, 0))
            return when.date();
        return when;
    }
    case MDB_OLE:
    case MDB_BINARY:
        return text;
    default:
        return QString::fromUtf8(text);
    }
}

} // namespace

bool isJetFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

JetFile::JetFile(const QString &path) : m_path(path), m_handle(std::make_unique<Handle>())
{
    if (!QFileInfo(path).isFile())
        throw Error(ErrFileNotFound, QStringLiteral("File not found: ") + path);
    m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_handle->mdb || !mdb_read_catalog(m_handle->mdb, MDB_TABLE))
        throw Error(ErrUnrecognizedFormat, damagedText(path));
    mdb_set_date_fmt(m_handle->mdb, kDateFormat);
}

JetFile::~JetFile() = default;

QStringList JetFile::tableNames()
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

QVector<SiblingRow> JetFile::rows(const QString &table)
{
    MdbHandle *mdb = m_handle->mdb;
    MdbCatalogEntry *entry = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog && !entry; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name).compare(table, Qt::CaseInsensitive) == 0)
            entry = e;
    }
    if (!entry)
        throw Error(ErrTableNotFound, QStringLiteral("Tablo bulunamadı: ") + table);
    MdbTableDef *def = mdb_read_table(entry);
    if (!def)
        throw Error(ErrDatabaseDamaged, damagedText(m_path));
    struct Free {
        MdbTableDef *def;
        ~Free() { mdb_free_tabledef(def); }
    } freeDef{def};
    mdb_read_columns(def);
    mdb_rewind_table(def);

    const int count = int(def->num_cols);
    QStringList names;
    const auto n = static_cast<size_t>(count);
    std::vector<int> types(n);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lengths(n);
    for (int c = 0; c < count; ++c) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
        names << QString::fromUtf8(col->name);
        types[size_t(c)] = col->col_type;
        mdb_bind_column(def, c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]);
    }
    QVector<SiblingRow> result;
    while (mdb_fetch_row(def)) {
        QVariantList values;
        for (int c = 0; c < count; ++c) {
            const int len = lengths[size_t(c)];
            if (len <= 0 && types[size_t(c)] != MDB_BOOL)
                values << QVariant();
            else
                values << converted(types[size_t(c)], QByteArray(buffers[size_t(c)].data(), qMax(len, 0)));
        }
        result << SiblingRow(names, values);
    }
    return result;
}

} // namespace platform::db
