#include "personnel/model/staff_list.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "personnel/model/card_record.h"

namespace personnel {

QString listeSorgusu(const ListeSecimi &secim, const QString &kolonlar, QVariantList &params)
{
    const QString ad = QStringLiteral("Per_Ad COLLATE TURKCE"), soyad = QStringLiteral("Per_Soyad COLLATE TURKCE");
    QString sql = QStringLiteral("SELECT ") + kolonlar + QStringLiteral(" FROM PersonelBilgi");
    params.clear();
    const QString secili = secim.harf.trimmed();
    if (!secili.isEmpty() && secili != QLatin1String("*")) {
        const QString buyuk = core::TrUpper(secili);
        sql += secim.soyadinaGore ? QStringLiteral(" WHERE substr(ltrim(Per_Soyad), 1, 1) IN (?, ?)")
                                  : QStringLiteral(" WHERE substr(ltrim(Per_Ad), 1, 1) IN (?, ?)");
        params << buyuk << core::TrLower(buyuk);
    }
    sql += QStringLiteral(" ORDER BY ");
    if (secim.bolumOnce)
        sql += QStringLiteral("Per_Bolum COLLATE TURKCE, ");
    if (secim.tcnoAzalanOnce)
        sql += QStringLiteral("Per_Tcno DESC, ");
    sql += (secim.soyadinaGore ? soyad + QStringLiteral(", ") + ad : ad + QStringLiteral(", ") + soyad)
           + QStringLiteral(", Per_ID");
    return sql;
}

QVector<PersonelListeKaydi> personelListesiOku(core::Database &db, const ListeSecimi &secim)
{
    QVariantList params;
    const QString sql = listeSorgusu(secim,
                                     QStringLiteral("Per_Ad, Per_Soyad, Per_ID, Per_Tcno, Per_IseIlkGirisTarihi, "
                                                    "Per_IstenCikisTarihi, Per_SonGirisTarihi, Per_SGKno, "
                                                    "Per_SSKStatu"),
                                     params);
    core::Recordset rs = db.openSnapshot(sql, params);
    QVector<PersonelListeKaydi> liste;
    liste.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        PersonelListeKaydi p;
        p.Per_Ad = core::NzText(rs.value(QStringLiteral("Per_Ad")));
        p.Per_Soyad = core::NzText(rs.value(QStringLiteral("Per_Soyad")));
        p.Per_ID = rs.value(QStringLiteral("Per_ID"));
        p.Per_Tcno = core::NzText(rs.value(QStringLiteral("Per_Tcno")));
        p.Per_IseIlkGirisTarihi = tarihYukle(rs.value(QStringLiteral("Per_IseIlkGirisTarihi")));
        p.Per_IstenCikisTarihi = tarihYukle(rs.value(QStringLiteral("Per_IstenCikisTarihi")));
        p.Per_SonGirisTarihi = tarihYukle(rs.value(QStringLiteral("Per_SonGirisTarihi")));
        p.Per_SGKno = core::NzText(rs.value(QStringLiteral("Per_SGKno")));
        p.Per_SSKStatu = core::NzText(rs.value(QStringLiteral("Per_SSKStatu")));
        liste.append(p);
    }
    return liste;
}

} // namespace personnel
