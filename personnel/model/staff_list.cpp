/*
 * Builds the staff list query from a ListeSecimi and reads its rows into PersonelListeKaydi
 * values. listeSorgusu only composes SQL text and fills the bound parameters. personelListesiOku
 * calls it with a fixed column list and maps each row by position, so the column string and the
 * row indices must stay in the same order.
 */
#include "personnel/model/staff_list.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "personnel/model/card_record.h"

namespace personnel {

QString listeSorgusu(const ListeSecimi &secim, const QString &kolonlar, QVariantList &params, bool hepsi)
{
    const QString ad = QStringLiteral("Per_Ad COLLATE TURKCE"), soyad = QStringLiteral("Per_Soyad COLLATE TURKCE");
    // params is cleared first, so a caller may pass a used list; afterwards it holds exactly the
    // two values for the two ? of kosul, or nothing.
    params.clear();
    QString kosul;
    const QString secili = secim.harf.trimmed();
    // A blank selection or "*" adds no letter condition at all.
    if (!secili.isEmpty() && secili != QLatin1String("*")) {
        const QString buyuk = core::TrUpper(secili);
        // ltrim skips leading blanks before the first letter is taken. Both cases are bound
        // because IN compares exactly: for harf "i", TrUpper gives "İ" and TrLower gives "i", so
        // names starting with "İ" or "i" match and "I" does not.
        kosul = secim.soyadinaGore ? QStringLiteral("substr(ltrim(Per_Soyad), 1, 1) IN (?, ?)")
                                   : QStringLiteral("substr(ltrim(Per_Ad), 1, 1) IN (?, ?)");
        params << buyuk << core::TrLower(buyuk);
    }
    QString sql = QStringLiteral("SELECT ") + kolonlar;
    // With hepsi the condition becomes a selected column instead of a filter: the literal 1 when
    // there is no letter, so every row reads 1, and otherwise the IN expression itself.
    if (hepsi)
        sql += QStringLiteral(", ") + (kosul.isEmpty() ? QStringLiteral("1") : kosul);
    sql += QStringLiteral(" FROM PersonelBilgi");
    if (!hepsi && !kosul.isEmpty())
        sql += QStringLiteral(" WHERE ") + kosul;
    sql += QStringLiteral(" ORDER BY ");
    if (secim.bolumOnce)
        sql += QStringLiteral("Per_Bolum COLLATE TURKCE, ");
    if (secim.tcnoAzalanOnce)
        sql += QStringLiteral("Per_Tcno DESC, ");
    // Per_ID as the last key gives two cards with the same names a fixed order.
    sql += (secim.soyadinaGore ? soyad + QStringLiteral(", ") + ad : ad + QStringLiteral(", ") + soyad)
           + QStringLiteral(", Per_ID");
    return sql;
}

QVector<PersonelListeKaydi> personelListesiOku(core::Database &db, const ListeSecimi &secim)
{
    QVariantList params;
    // The order of these nine columns fixes the indices 0 to 8 read in the row callback; hepsi is
    // left at false, so only the selected cards come back.
    const QString sql = listeSorgusu(secim,
                                     QStringLiteral("Per_Ad, Per_Soyad, Per_ID, Per_Tcno, Per_IseIlkGirisTarihi, "
                                                    "Per_IstenCikisTarihi, Per_SonGirisTarihi, Per_SGKno, "
                                                    "Per_SSKStatu"),
                                     params);
    QVector<PersonelListeKaydi> liste;
    // Columns by their place in the query.
    db.forEachRow(sql, params, [&liste](const platform::db::Row &row) {
        PersonelListeKaydi p;
        p.Per_Ad = core::NzText(row, 0);
        p.Per_Soyad = core::NzText(row, 1);
        p.Per_ID = row.value(2);
        p.Per_Tcno = core::NzText(row, 3);
        p.Per_IseIlkGirisTarihi = tarihYukle(row.value(4));
        p.Per_IstenCikisTarihi = tarihYukle(row.value(5));
        p.Per_SonGirisTarihi = tarihYukle(row.value(6));
        p.Per_SGKno = core::NzText(row, 7);
        p.Per_SSKStatu = core::NzText(row, 8);
        liste.append(std::move(p));
    });
    return liste;
}

} // namespace personnel
