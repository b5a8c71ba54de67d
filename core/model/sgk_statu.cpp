#include "core/model/sgk_statu.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"

#include <cmath>

namespace core {

SgkStatu sgkStatusu(const QVariant &stored)
{
    const QString text = NzText(stored);
    if (!isRegionalNumber(text))
        return SgkStatuYok;
    const double kod = std::nearbyint(readRegionalOrZero(text));
    if (kod >= double(SgkStatuNormal) && kod <= double(SgkStatuCirak))
        return SgkStatu(int(kod));
    return SgkStatuYok;
}

bool emekliStatusu(const QVariant &stored) { return sgkStatusu(stored) == SgkStatuEmekli; }

QString sgkStatuMetni(SgkStatu statu) { return QString::number(int(statu)); }

QString kartinAlaniSql(const QString &alan)
{
    // The card of the number as stored, through the index. The first card
    // of the trimmed number can differ from it only where a number has
    // blanks: the month's, or some card's (asked once a statement). That card
    // comes from a map of the cards' trimmed numbers that SQLite builds once
    // a statement (the subquery in FROM is uncorrelated) and looks up through
    // an automatic index: one pass over the cards, never one a month row.
    return QStringLiteral("COALESCE((SELECT %1 FROM PersonelBilgi WHERE Per_Tcno = PersonelPuantaj.TCNO "
                          "ORDER BY rowid LIMIT 1), CASE WHEN PersonelPuantaj.TCNO <> trim(PersonelPuantaj.TCNO) "
                          "OR EXISTS (SELECT 1 FROM PersonelBilgi WHERE Per_Tcno <> trim(Per_Tcno)) THEN "
                          "(SELECT %1 FROM PersonelBilgi WHERE rowid = (SELECT IlkKart FROM (SELECT trim(Per_Tcno) "
                          "AS KartNo, min(rowid) AS IlkKart FROM PersonelBilgi GROUP BY KartNo) "
                          "WHERE KartNo = trim(PersonelPuantaj.TCNO))) END)")
        .arg(alan);
}

QString kartinSgkStatusuSql() { return kartinAlaniSql(QStringLiteral("Per_SSKStatu")); }

QString ayinSgkStatusuSql()
{
    return QStringLiteral("COALESCE(PersonelPuantaj.PUA_SSKSTATU, ") + kartinSgkStatusuSql() + QLatin1Char(')');
}

} // namespace core
