#include "payroll/model/staff_list.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "personnel/model/card_record.h"

namespace payroll {

Donem donemAdimi(const Donem &donem, int ok)
{
    Donem d = donem;
    switch (ok) {
    case 0:
        --d.yil;
        break;
    case 1:
        ++d.yil;
        break;
    case 2:
        if (d.ay <= 1) {
            --d.yil;
            d.ay = 12;
        } else {
            --d.ay;
        }
        break;
    case 3:
        if (d.ay >= 12) {
            ++d.yil;
            d.ay = 1;
        } else {
            ++d.ay;
        }
        break;
    default:
        break;
    }
    return d;
}

QString donemBasligi(const QString &yilMetni, int ay) { return yilMetni + QStringLiteral(" - ") + core::AyAdi(ay); }

bool calisiyorMu(const QString &ilkGiris, const QString &cikis, const QString &sonGiris, const Donem &donem)
{
    const QDate ilk = personnel::tarihOku(ilkGiris);
    if (!ilk.isValid() || ilk > donem.sonu())
        return false;
    const QDate ayrilis = personnel::tarihOku(cikis);
    if (!ayrilis.isValid() || ayrilis >= donem.ayBasi())
        return true;
    const QDate donus = personnel::tarihOku(sonGiris);
    return donus.isValid() && donus >= ayrilis && donus <= donem.sonu();
}

QVector<PersonelSatiri> personelListesi(core::Database &db, const QString &harf, bool soyadinaGore,
                                        const Donem &donem)
{
    const QString sira = soyadinaGore
                             ? QStringLiteral("Per_Soyad COLLATE TURKCE, Per_Ad COLLATE TURKCE, Per_ID")
                             : QStringLiteral("Per_Ad COLLATE TURKCE, Per_Soyad COLLATE TURKCE, Per_ID");
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT Per_Ad, Per_Soyad, Per_ID, Per_Tcno, Per_IseIlkGirisTarihi, Per_IstenCikisTarihi, "
                       "Per_SonGirisTarihi FROM PersonelBilgi ORDER BY ")
        + sira);
    const QString secili = harf.trimmed();
    const bool herkes = secili.isEmpty() || secili == QLatin1String("*");
    const QString arananHarf = core::TrUpper(secili);

    QVector<PersonelSatiri> liste;
    for (; !rs.eof(); rs.moveNext()) {
        PersonelSatiri p;
        p.Per_Ad = core::NzText(rs.value(QStringLiteral("Per_Ad")));
        p.Per_Soyad = core::NzText(rs.value(QStringLiteral("Per_Soyad")));
        if (!herkes && core::TrUpper((soyadinaGore ? p.Per_Soyad : p.Per_Ad).left(1)) != arananHarf)
            continue;
        p.Per_IseIlkGirisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_IseIlkGirisTarihi")));
        p.Per_IstenCikisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_IstenCikisTarihi")));
        p.Per_SonGirisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_SonGirisTarihi")));
        if (!calisiyorMu(p.Per_IseIlkGirisTarihi, p.Per_IstenCikisTarihi, p.Per_SonGirisTarihi, donem))
            continue;
        p.Per_ID = rs.value(QStringLiteral("Per_ID"));
        p.Per_Tcno = core::NzText(rs.value(QStringLiteral("Per_Tcno")));
        liste.append(p);
    }
    return liste;
}

QVector<PersonelSatiri> belgePersonelListesi(core::Database &db, const Donem &donem)
{
    core::Recordset rs = db.openSnapshot(QStringLiteral(
        "SELECT Per_Ad, Per_Soyad, Per_ID, Per_Tcno, Per_SGKno, Per_SSKStatu, Per_IseIlkGirisTarihi, "
        "Per_IstenCikisTarihi, Per_SonGirisTarihi FROM PersonelBilgi "
        "ORDER BY Per_Bolum COLLATE TURKCE, Per_Ad COLLATE TURKCE, Per_Soyad COLLATE TURKCE, Per_ID"));
    QVector<PersonelSatiri> liste;
    for (; !rs.eof(); rs.moveNext()) {
        PersonelSatiri p;
        p.Per_IseIlkGirisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_IseIlkGirisTarihi")));
        p.Per_IstenCikisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_IstenCikisTarihi")));
        p.Per_SonGirisTarihi = personnel::tarihYukle(rs.value(QStringLiteral("Per_SonGirisTarihi")));
        if (!calisiyorMu(p.Per_IseIlkGirisTarihi, p.Per_IstenCikisTarihi, p.Per_SonGirisTarihi, donem))
            continue;
        p.Per_Ad = core::NzText(rs.value(QStringLiteral("Per_Ad")));
        p.Per_Soyad = core::NzText(rs.value(QStringLiteral("Per_Soyad")));
        p.Per_ID = rs.value(QStringLiteral("Per_ID"));
        p.Per_Tcno = core::NzText(rs.value(QStringLiteral("Per_Tcno")));
        p.Per_SGKno = core::NzText(rs.value(QStringLiteral("Per_SGKno")));
        p.Per_SSKStatu = core::NzText(rs.value(QStringLiteral("Per_SSKStatu")));
        liste.append(p);
    }
    return liste;
}

} // namespace payroll
