#include "payroll_documents/model/basili_bordro.h"

#include "core/base/numbers.h"
#include "core/model/sgk_statu.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace payroll_documents {

void BasiliSatir::ekle(const BasiliSatir &satir)
{
    for (int k = 1; k <= kBordroKolonSayisi; ++k)
        if (toplanir(k))
            yuzde[size_t(k)] += satir.yuzde[size_t(k)];
}

namespace {

// Hundredths of a value rounded half away from zero.
qint64 yuzdeOf(double x) { return core::kurus(x); }

// The deductions that take part in the net, in the order a tie favours.
constexpr int kKesintiler[] = {kolVergi, kolDamgaVergisi, kolIssizlikIsci, kolSigorta, kolDigerKesinti};
// Below this a distance in kuruş counts as none: the doubles' own noise,
// which grows with the amount (15 significant digits are all a value has).
constexpr double kSifir = 1e-6;
double sifirOf(double kurus) { return std::max(kSifir, std::fabs(kurus) * 1e-13); }

// Settles the deductions' rounding so that gross + AGİ - deductions = net,
// when the whole gap closes so; a month whose stored parts do not balance
// prints them as they round, none moved.
void netiDenklestir(BasiliSatir &basili, const BordroSatiri &satir)
{
    BasiliSatir s = basili;
    qint64 kesinti = 0;
    for (int k : kKesintiler)
        kesinti += s[k];
    qint64 fark = s[kolBrut] + s[kolAgi] - s[kolNetUcret] - kesinti;
    // The AGİ is capped at the income tax; both print the same figure.
    const bool agiVergiyeEsit = satir.sayi(kolAgi) != 0 && satir.sayi(kolAgi) == satir.sayi(kolVergi);

    struct Aday {
        int kolon;
        double uzaklik; // kuruş from the exact value once moved
    };
    while (fark != 0) {
        const int yon = fark > 0 ? 1 : -1;
        std::optional<Aday> enIyi;
        for (int k : kKesintiler) {
            if (k == kolVergi && agiVergiyeEsit)
                continue;
            const double tam = satir.sayi(k) * 100;
            const double kayma = tam - double(s[k]); // > 0: printed below the exact value
            // Only a part rounded the other way moves, and only once.
            if (kayma * yon <= sifirOf(tam))
                continue;
            const double uzaklik = 1 - std::fabs(kayma);
            if (!enIyi || uzaklik < enIyi->uzaklik - sifirOf(tam))
                enIyi = Aday{k, uzaklik};
        }
        if (!enIyi)
            return; // the month does not balance by more than rounding
        s.yuzde[size_t(enIyi->kolon)] += yon;
        fark -= yon;
    }
    basili = s;
}

} // namespace

BasiliSatir basiliSatir(const BordroSatiri &satir)
{
    BasiliSatir s;
    for (int k = 1; k <= kBordroKolonSayisi; ++k)
        if (hucreTuru(k) != HucreTuru::Metin)
            s.yuzde[size_t(k)] = yuzdeOf(satir.sayi(k));
    netiDenklestir(s, satir);
    s.yuzde[kolYasalKesinti] = s[kolSigorta] + s[kolIssizlikIsci] + s[kolVergi] + s[kolDamgaVergisi];
    s.yuzde[kolBrutArtiAgi] = s[kolBrut] + s[kolAgi];
    s.yuzde[kolTumKesintiler] = s[kolDigerKesinti] + s[kolYasalKesinti];
    return s;
}

BasiliBordro basiliBordro(const BordroTablosu &tablo, bool kisiToplamlari)
{
    BasiliBordro b;
    const qsizetype satirSayisi = tablo.satirlar.size() - (tablo.toplamVar ? 1 : 0);
    auto metin = [&tablo](qsizetype satir, int kolon) { return tablo.satirlar[satir].hucre[size_t(kolon)].toString(); };
    auto ayniKisi = [&metin](qsizetype a, qsizetype b) {
        return metin(a, kolTcNo) == metin(b, kolTcNo) && metin(a, kolSgkNo) == metin(b, kolSgkNo)
               && metin(a, kolAdSoyad) == metin(b, kolAdSoyad);
    };
    b.satirlar.reserve(satirSayisi);
    if (kisiToplamlari)
        b.kisi.reserve(satirSayisi);
    for (qsizetype i = 0; i < satirSayisi; ++i) {
        b.satirlar.append(basiliSatir(tablo.satirlar[i]));
        b.toplam.ekle(b.satirlar.constLast());
        if (!kisiToplamlari)
            continue;
        if (i == 0 || !ayniKisi(i - 1, i))
            b.kisiToplamlari.append(BasiliSatir{});
        b.kisi.append(int(b.kisiToplamlari.size() - 1));
        b.kisiToplamlari.last().ekle(b.satirlar.constLast());
    }
    b.kisiToplamlari.squeeze();
    return b;
}

BasiliIsverenPaylari basiliIsverenPaylari(const BordroTablosu &tablo, const BasiliBordro &baski,
                                          core::Oran kanunIssizlikOrani)
{
    BasiliIsverenPaylari p;
    for (qsizetype i = 0; i < baski.satirlar.size(); ++i) {
        const BordroSatiri &satir = tablo.satirlar[i];
        const bool emekli = core::emekliStatusu(satir.hucre[kolSskStatu]);
        BasiliIsverenPayi pay = isverenKurusu(baski.satirlar[i][kolSigortaMatrahi], emekli,
                                              isverenOranlari(satir.oranlar, kanunIssizlikOrani));
        if (satir.isverenIssizlik)
            pay.issizlik = core::kurus(*satir.isverenIssizlik);
        p.satirlar.append(pay);
        p.toplam.prim += pay.prim;
        p.toplam.issizlik += pay.issizlik;
    }
    return p;
}

} // namespace payroll_documents
