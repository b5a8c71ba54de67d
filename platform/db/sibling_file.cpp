/*
 * Rows keep column names and values side by side and find a column by a case-insensitive scan.
 * orderedBy sorts a copy of the rows by one column. openSiblingFile hands out readers through a
 * replaceable opener that falls back to the Jet reader.
 */
#include "platform/db/sibling_file.h"

#include "platform/db/jet_file.h"
#include "platform/error.h"

#include <QFileInfo>

#include <algorithm>

namespace platform::db {

int SiblingRow::index(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SiblingRow::value(const QString &column) const
{
    const int i = index(column);
    return i < 0 || i >= m_values.size() ? QVariant() : m_values[i];
}

QString SiblingRow::text(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

QVector<SiblingRow> orderedBy(QVector<SiblingRow> rows, const QString &column)
{
    // Nulls come first. When both keys parse as numbers after trimming they compare by value, so
    // "9" sorts before "10"; otherwise as text. stable_sort keeps equal keys in order.
    std::stable_sort(rows.begin(), rows.end(), [&](const SiblingRow &a, const SiblingRow &b) {
        const QVariant x = a.value(column);
        const QVariant y = b.value(column);
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull(); // Null first
        bool nx = false, ny = false;
        const double dx = x.toString().trimmed().toDouble(&nx);
        const double dy = y.toString().trimmed().toDouble(&ny);
        if (nx && ny)
            return dx < dy;
        return x.toString() < y.toString();
    });
    return rows;
}

namespace {
SiblingOpener &installed()
{
    static SiblingOpener opener;
    return opener;
}
} // namespace

std::unique_ptr<SiblingFile> openSiblingFile(const QString &path)
{
    // Checked before any opener runs, so under a test opener a missing file fails the same way.
    if (!QFileInfo(path).isFile())
        throw Error(ErrFileNotFound, QStringLiteral("File not found: ") + path);
    if (installed())
        return installed()(path);
    return std::make_unique<JetFile>(path);
}

void setSiblingOpener(SiblingOpener opener) { installed() = std::move(opener); }

} // namespace platform::db
