/*
 * Implements the shared entry-name rules. One separator pattern splits a name into levels; the
 * safety check refuses absolute names, drive-prefixed names and ".." levels, and the plainness
 * check tests every character and then every level.
 */
#include "transfer/model/entry_names.h"

#include <QStringList>

#include <algorithm>

namespace transfer {

const QRegularExpression &entrySeparators()
{
    // Built once and shared. It matches a single "/" or a single "\", so "a\b/c" splits into three
    // levels.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return separators;
}

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // "C:" alone counts as a drive, so "C:x" is refused even with no separator after the colon.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return false;
    for (const QString &level : name.split(entrySeparators()))
        if (level == QLatin1String(".."))
            return false;
    return true;
}

bool isPlainEntryName(const QString &name)
{
    const auto plain = [](QChar c) {
        // Printable ASCII passes outright. Above it only a Latin letter with no decomposition or a
        // canonical one passes: "ş" passes, while a full-width letter (a compatibility form) or a
        // combining mark (not a letter) fails.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            return true;
        const auto tag = c.decompositionTag();
        return c.isLetter() && c.script() == QChar::Script_Latin
               && (tag == QChar::NoDecomposition || tag == QChar::Canonical);
    };
    if (!std::all_of(name.cbegin(), name.cend(), plain))
        return false;
    // Empty levels from "a//b" or a trailing "/" are skipped. "." and ".." are exempt from the
    // ending rule here, since the safety check deals with "..".
    const QStringList levels = name.split(entrySeparators(), Qt::SkipEmptyParts);
    return std::none_of(levels.cbegin(), levels.cend(), [](const QString &level) {
        return level != QLatin1String(".") && level != QLatin1String("..")
               && (level.endsWith(QLatin1Char('.')) || level.endsWith(QLatin1Char(' ')));
    });
}

QString unplainNameHint()
{
    return QStringLiteral("(başka alfabeden, tam genişlikte ya da görünmeyen bir harf, sonda nokta ya da boşluk)");
}

} // namespace transfer
