#include "collation.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace platform::db {

namespace {

const QCollator &turkishCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

int compareUtf16(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString left = QString::fromRawData(static_cast<const QChar *>(a), lengthA / 2);
    const QString right = QString::fromRawData(static_cast<const QChar *>(b), lengthB / 2);
    return compareTurkish(left, right);
}

} // namespace

int compareTurkish(const QString &a, const QString &b)
{
    const int order = turkishCollator().compare(a, b);
    // Names equal but for case still come in one fixed order.
    return order != 0 ? order : QString::compare(a, b);
}

bool registerTurkishCollation(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    if (!sqlite)
        return false;
    return sqlite3_create_collation(sqlite, kTurkishCollation, SQLITE_UTF16, nullptr, compareUtf16) == SQLITE_OK;
}

} // namespace platform::db
