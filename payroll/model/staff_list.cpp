/*
 * Steps a year-and-month period by one of four arrows, names it, and keeps from the personnel
 * lists only those working in it. calisiyorMu decides this from the first entry, exit and last
 * re-entry dates, and both list readers drop everyone it rejects.
 */
#include "payroll/model/staff_list.h"

#include "core/base/text_utils.h"
#include "personnel/model/card_record.h"

namespace payroll {

Donem donemAdimi(const Donem &donem, int ok)
{
    Donem d = donem;
    // Arrows 0 and 1 step the year back and forward; 2 and 3 step the month, wrapping across the
    // year. Any other value leaves the period as it was. Example: January 2024 with 2 gives
    // December 2023.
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
    // The card's dates as text, read through personnel::tarihOku; a date it reads as invalid takes
    // the invalid branches below.
    return calisiyorMu(personnel::tarihOku(ilkGiris), personnel::tarihOku(cikis), personnel::tarihOku(sonGiris),
                       donem);
}

bool calisiyorMu(const QDate &ilk, const QDate &ayrilis, const QDate &donus, const Donem &donem)
{
    // Without a valid first entry, or with one after the period's end, the person is not working.
    if (!ilk.isValid() || ilk > donem.sonu())
        return false;
    // With no exit, or one on or after the period's first day, the person worked in the period.
    if (!ayrilis.isValid() || ayrilis >= donem.ayBasi())
        return true;
    // The person left before the period and counts only with a return no earlier than the exit and
    // no later than the period's end. Example: an exit on 10 May 2023 and a return on 15 March
    // 2024 give true for March 2024 and false for February 2024.
    return donus.isValid() && donus >= ayrilis && donus <= donem.sonu();
}

namespace {

QVector<PersonelSatiri> calisanlar(QVector<PersonelSatiri> liste, const Donem &donem)
{
    liste.removeIf([&](const PersonelSatiri &p) {
        return !calisiyorMu(p.Per_IseIlkGirisTarihi, p.Per_IstenCikisTarihi, p.Per_SonGirisTarihi, donem);
    });
    return liste;
}

} // namespace

QVector<PersonelSatiri> personelListesi(core::Database &db, const QString &harf, bool soyadinaGore,
                                        const Donem &donem)
{
    return calisanlar(personnel::personelListesiOku(db, {harf, soyadinaGore, false}), donem);
}

QVector<PersonelSatiri> belgePersonelListesi(core::Database &db, const Donem &donem)
{
    return calisanlar(personnel::personelListesiOku(db, {QString(), false, true}), donem);
}

} // namespace payroll
