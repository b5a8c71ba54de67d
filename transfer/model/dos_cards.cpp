/*
 * Reads the institution's cards from PersonelBilgi once, so that the DOS import can turn SGK
 * numbers into identity numbers and pick placeholder identity numbers that clash neither with the
 * cards nor with the register being read.
 */
#include "transfer/model/dos_cards.h"

#include "core/base/numbers.h"

#include "platform/error.h"

#include <algorithm>
#include <cmath>

namespace transfer {

using core::Database;
using platform::Error;

namespace {

// Placeholders start just above this floor: with no cards, or only smaller numbers, the first one
// is 99900000001.
constexpr double kGeciciTaban = 99900000000.0;
constexpr qint64 kEnBuyukKimlikNo = 99999999999;

} // namespace

GeciciNumaralar::GeciciNumaralar(Database &db, QSet<QString> ayrilmis) : m_ayrilmis(std::move(ayrilmis))
{
    core::Recordset rs = db.openSnapshot(QStringLiteral("SELECT Per_Tcno FROM PersonelBilgi"));
    for (; !rs.eof(); rs.moveNext())
        m_enBuyuk = std::max(m_enBuyuk, core::Val(rs.text(QStringLiteral("Per_Tcno"))));
}

QString GeciciNumaralar::sonraki() const
{
    // Worked case: m_enBuyuk 0 gives max(0, 99900000000) + 1 = 99900000001. The cap at 1e15 keeps
    // the conversion to qint64 in range, and the check below then refuses such a value.
    qint64 n = qint64(std::floor(std::min(std::max(m_enBuyuk, kGeciciTaban), 1e15))) + 1;
    // A number the register itself holds is skipped, so a later line's own number never meets a
    // placeholder already stored.
    while (n <= kEnBuyukKimlikNo && m_ayrilmis.contains(QString::number(n)))
        ++n;
    if (n > kEnBuyukKimlikNo)
        throw Error(platform::ErrOverflow, QStringLiteral("Geçici kimlik numarası 11 haneyi aşıyor."));
    return QString::number(n);
}

// sonraki() is const and does not advance, so the caller must report each stored number here
// before asking again, or it gets the same placeholder twice.
void GeciciNumaralar::kaydedildi(const QString &tcno) { m_enBuyuk = std::max(m_enBuyuk, core::Val(tcno)); }

QString GeriyeSAR(Database &db, const QSet<QString> &ayrilmis) { return GeciciNumaralar(db, ayrilmis).sonraki(); }

SgkKartlari::SgkKartlari(Database &db)
{
    core::Recordset rs =
        db.openSnapshot(QStringLiteral("SELECT Per_SGKno, Per_Tcno FROM PersonelBilgi ORDER BY Per_ID"));
    for (; !rs.eof(); rs.moveNext()) {
        // Rows come in Per_ID order and a value already held is kept, so the card with the lowest
        // Per_ID wins.
        const double deger = core::Val(rs.text(QStringLiteral("Per_SGKno")));
        if (deger != 0 && !m_kartlar.contains(deger))
            m_kartlar.insert(deger, rs.text(QStringLiteral("Per_Tcno")).trimmed());
    }
}

QString SSKno2TCNO(const QString &sgkNo, const SgkKartlari &kartlar)
{
    const double deger = core::Val(sgkNo);
    return deger == 0 ? QString() : kartlar.tcno(deger);
}

} // namespace transfer
