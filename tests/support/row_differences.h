#pragma once
// Two stored rows told apart column by column, for a readable failure.
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace testing {

// The columns of `a` whose values differ in `b`, with both values.
inline QStringList rowDifferences(const QVariantMap &a, const QVariantMap &b)
{
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it.value().toString() != b.value(it.key()).toString())
            out << it.key() + ": " + it.value().toString() + " / " + b.value(it.key()).toString();
    return out;
}

} // namespace testing
