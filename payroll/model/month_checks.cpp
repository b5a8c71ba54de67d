/*
 * Finds the values of a person's card and month that the calculation reads as a byte but that lie
 * outside 0-255, and builds the refusal texts that name them. The database reader opens the card
 * and the month's stored row; it tests the child count, the exit reason (worked out by kartGunleri
 * for the month it concerns) and a fixed table of day and code columns. The screen reader tests an
 * AyDegerleri directly, including the total of the five paid day counts. Codes have their fraction
 * cut off before the test, and day counts are rounded. Separate helpers list income and deduction
 * rows that have an amount but no code, and join findings into messages.
 */
#include "payroll/model/month_checks.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "personnel/model/card_record.h"

#include <cmath>

namespace payroll {

namespace {

// A column of the month read as a byte, with its caption.
struct ByteKolonu {
    const char *kolon;
    QString baslik;
    bool kod; // a code rather than a day count; a code's fraction is cut off
};

// The captions of the five day counts. They follow the order of the PUA_ day columns in
// ayinByteKolonlari and of boxes KGun to KGun+4 in the screen check, and both loops index this
// array by the same i.
const std::array<const char *, 5> kGunBasliklari = {"Çalışma Günü", "Hafta Tatili", "Genel Tatil", "Yıllık İzin",
                                                     "Mazeret İzni"};

// Slots are zero-based but captions count from 1, so slot 0 reads "Ek Gelir 1 Kodu".
QString gelirKoduBasligi(int i) { return QStringLiteral("Ek Gelir %1 Kodu").arg(i + 1); }
QString giderKoduBasligi(int i) { return QStringLiteral("Ek Gider %1 Kodu").arg(i + 1); }
const QString kEksikGun = QStringLiteral("Eksik Gün");
const QString kEksikGunNedeni = QStringLiteral("Eksik Gün Nedeni Kodu");

// Built once: the five day counts and the missing days (counts), then the missing-day reason, the
// six income codes and the six deduction codes (codes). Findings are reported in this order.
const QVector<ByteKolonu> &ayinByteKolonlari()
{
    static const QVector<ByteKolonu> kolonlar = [] {
        static const char *const gunler[] = {"PUA_NORMALGUN", "PUA_HAFTATATILI", "PUA_GENELTATIL", "PUA_YILLIKIZIN",
                                             "PUA_MAZERETIZINGUNU"};
        QVector<ByteKolonu> k;
        // gunler and kGunBasliklari are paired by index, so they must keep the same length and
        // order.
        for (size_t i = 0; i < kGunBasliklari.size(); ++i)
            k.append({gunler[i], QString::fromUtf8(kGunBasliklari[i]), false});
        k.append({"PUA_EKSIKGUN", kEksikGun, false});
        k.append({"PUA_EKSIKGUNNEDENI", kEksikGunNedeni, true});
        static const char *const gelir[] = {"PUA_EKGELIR1", "PUA_EKGELIR2", "PUA_EKGELIR3",
                                            "PUA_EKGELIR4", "PUA_EKGELIR5", "PUA_EKGELIR6"};
        static const char *const gider[] = {"PUA_EKGIDER1", "PUA_EKGIDER2", "PUA_EKGIDER3",
                                            "PUA_EKGIDER4", "PUA_EKGIDER5", "PUA_EKGIDER6"};
        for (int i = 0; i < kEkSlotSayisi; ++i)
            k.append({gelir[i], gelirKoduBasligi(i), true});
        for (int i = 0; i < kEkSlotSayisi; ++i)
            k.append({gider[i], giderKoduBasligi(i), true});
        return k;
    }();
    return kolonlar;
}

// True when the value reads as a byte, as the calculation reads it.
bool byteOlur(double d, bool kod)
{
    // For example, a code of 255.9 is cut to 255 and fits, but a day count of 255.6 rounds to 256
    // and does not. NaN and infinities fail through isfinite.
    const double r = kod ? std::trunc(d) : std::nearbyint(d);
    return std::isfinite(r) && r >= 0 && r <= 255;
}

// A NULL column counts as fitting, so an empty column is never reported.
bool byteOlur(const QVariant &v, bool kod) { return v.isNull() || byteOlur(core::NumOrZeroValue(v), kod); }

// Floating values are shown through core::CStr. Text and integers are shown as their QVariant
// text, so the message shows what was stored.
QString gosterilen(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return core::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

// The card's exit reason when the exit lies in month yil/ay and the reason
// does not read as a byte.
void cikisNedeni(const core::Recordset &kart, int yil, int ay, QVector<SigmayanDeger> &sonuc)
{
    // Only the three dates and the reason that kartGunleri reads are filled; the rest of this card
    // stays at its defaults.
    AyKarti k;
    k.cikisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_IstenCikisTarihi")));
    k.ilkGirisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_IseIlkGirisTarihi")));
    k.sonGirisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_SonGirisTarihi")));
    k.ayrilisKodu = core::NzText(kart.value(QStringLiteral("Per_AyrilisNedeni")));
    // kartGunleri fills ayrilisNedeni only for an exit inside yil/ay. An empty reason therefore
    // means there is nothing to test for that month.
    kartGunleri(k, yil, ay);
    // The reason is text. Wrapped in a QVariant, it is tested as a count (rounded), not cut like a
    // code.
    if (!k.ayrilisNedeni.isEmpty() && !byteOlur(QVariant(k.ayrilisNedeni), false))
        sonuc.append({QStringLiteral("Çıkış Nedeni"), k.ayrilisNedeni});
}

} // namespace

QVector<SigmayanDeger> sigmayanDegerler(core::Database &db, const QString &tcnoIn, int yil, int ay,
                                        SigmayanOkuma okuma)
{
    // The number is trimmed once, so the card and the month row are looked up by the same key.
    const QString tcno = tcnoIn.trimmed();
    QVector<SigmayanDeger> sonuc;
    const core::Recordset kart = personnel::kartAc(db, tcno);
    // Without a card, only the month row is tested.
    if (!kart.eof()) {
        const QVariant cocuk = kart.value(QStringLiteral("Per_Cocuk"));
        if (!byteOlur(cocuk, false))
            sonuc.append({QStringLiteral("Çocuk Sayısı"), gosterilen(cocuk)});
        // The exit reason counts in the month of the exit alone: the carry
        // reads it for the month it writes.
        if (okuma == SigmayanOkuma::Ay)
            cikisNedeni(kart, yil, ay, sonuc);
        else
            cikisNedeni(kart, ay >= 12 ? yil + 1 : yil, ay >= 12 ? 1 : ay + 1, sonuc);
    }
    // ayKaydi orders by rowid, so only the first stored row of the key is tested.
    const core::Recordset kayit = ayKaydi(db, AyAnahtari{tcno, yil, ay});
    if (!kayit.eof())
        for (const ByteKolonu &k : ayinByteKolonlari()) {
            // A month's load tests only the seven code columns; the day counts are left to the
            // screen check.
            if (okuma == SigmayanOkuma::Ay && !k.kod)
                continue;
            const QVariant v = kayit.value(QLatin1String(k.kolon));
            if (!byteOlur(v, k.kod))
                sonuc.append({k.baslik, gosterilen(v)});
        }
    return sonuc;
}

QVector<SigmayanDeger> sigmayanDegerler(const AyDegerleri &d)
{
    QVector<SigmayanDeger> sonuc;
    auto bak = [&](const QString &baslik, double v, bool kod) {
        if (!byteOlur(v, kod))
            sonuc.append({baslik, core::CStr(v)});
    };
    double toplam = 0;
    bool gunlerOlur = true;
    // Each day count is tested on its own, and its rounded value is added to the total. For
    // example, 200 and 100 both fit, but their total of 300 is reported.
    for (int i = 0; i < 5; ++i) {
        const double g = d[KGun + i];
        bak(QString::fromUtf8(kGunBasliklari[size_t(i)]), g, false);
        gunlerOlur = gunlerOlur && byteOlur(g, false);
        toplam += std::nearbyint(g);
    }
    // The count adds the days up as a byte too.
    if (gunlerOlur && toplam > 255)
        sonuc.append({QStringLiteral("Girdiğiniz Günlerin Toplamı"), core::CStr(toplam)});
    bak(kEksikGun, d[KEksikGun], false);
    bak(QStringLiteral("Giriş Günü"), d[KGirisGunu], false);
    bak(QStringLiteral("Çıkış Günü"), d[KCikisGunu], false);
    // The int reason and the int codes below are widened to double and then cut, so for them only
    // the 0-255 range decides.
    bak(kEksikGunNedeni, d.eksikGunNedeni, true);
    for (int i = 0; i < kEkSlotSayisi; ++i)
        bak(gelirKoduBasligi(i), d.gelirKodu[size_t(i)], true);
    for (int i = 0; i < kEkSlotSayisi; ++i)
        bak(giderKoduBasligi(i), d.giderKodu[size_t(i)], true);
    return sonuc;
}

// Only amounts above zero count, so a negative amount in a row without a code is not listed. Every
// income slot is listed before any deduction slot.
QStringList kodsuzTutarlar(const AyDegerleri &d)
{
    QStringList satirlar;
    for (int i = 0; i < kEkSlotSayisi; ++i)
        if (d.gelirKodu[size_t(i)] == 0 && d[KEkGelirTutar + i] > 0)
            satirlar << QStringLiteral("GELİRLER, %1. satır").arg(i + 1);
    for (int i = 0; i < kEkSlotSayisi; ++i)
        if (d.giderKodu[size_t(i)] == 0 && d[KEkGiderTutar + i] > 0)
            satirlar << QStringLiteral("GİDERLER, %1. satır").arg(i + 1);
    return satirlar;
}

QString kodsuzTutarMesaji(const QStringList &satirlar)
{
    // The row list follows a blank line (CRLF twice), with rows separated by commas.
    return QStringLiteral("Kodu seçilmemiş gelir veya gider satırına tutar girilmiş. Lütfen kodunu seçiniz veya "
                          "tutarı siliniz:\r\n\r\n")
        + satirlar.join(QStringLiteral(", "));
}

QString sigmayanlarMetni(const QVector<SigmayanDeger> &degerler)
{
    QStringList alanlar;
    // Findings keep their order and are joined as "caption = value".
    for (const SigmayanDeger &d : degerler)
        alanlar << d.alan + QStringLiteral(" = ") + d.deger;
    return alanlar.join(QStringLiteral(", "));
}

QString sigmayanDegerMesaji(const QString &yapilmayan, const QVector<SigmayanDeger> &degerler)
{
    // yapilmayan is inserted mid-sentence, before the colon and the list.
    return QStringLiteral("Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 dışında) "
                          "değer olduğundan ")
        + yapilmayan + QStringLiteral(":\r\n\r\n") + sigmayanlarMetni(degerler);
}

} // namespace payroll
