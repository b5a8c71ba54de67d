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

QString kartinSgkStatusuSql()
{
    // The indexed look-up first; the scan only for a number stored with blanks.
    return QStringLiteral("COALESCE((SELECT Per_SSKStatu FROM PersonelBilgi WHERE Per_Tcno = PersonelPuantaj.TCNO "
                          "ORDER BY rowid LIMIT 1), (SELECT Per_SSKStatu FROM PersonelBilgi "
                          "WHERE trim(Per_Tcno) = trim(PersonelPuantaj.TCNO) ORDER BY rowid LIMIT 1))");
}

QString ayinSgkStatusuSql()
{
    return QStringLiteral("COALESCE(PersonelPuantaj.PUA_SSKSTATU, ") + kartinSgkStatusuSql() + QLatin1Char(')');
}

} // namespace core
