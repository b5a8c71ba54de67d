#pragma once
// The amounts and rates of a law-parameter set, each named once: its column
// of KanunParametreleri, the caption beside its box, its box on the
// law-parameter screen and where that box stands, and the member of the
// calculation state it is loaded into. Reading, saving, the remote update,
// the screen and the payroll loader all walk this table; a new parameter is
// a row here, a member of KanunDegerleri when the calculation uses it, and
// a column of the schema.
// Qt Core only: the payroll engine's state is built on KanunDegerleri.
#include "core/base/rate.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace parameters {

// The law parameters in force as the payroll calculation holds them; the
// calculation state is one of these. Written by the law-parameter loader only.
struct KanunDegerleri {
    QDate KanunGecerlilikTarihi;
    double KanunSskTavan = 0;
    double KanunAsgariUcret = 0;
    double KanunOzelIndirim = 0;
    double KanunAgiYillik = 0;
    double KanunGocmenIndirimi = 0;
    double KanunSakatIndirimi = 0;
    double KanunSakatIndirimi2 = 0;
    double KanunSakatIndirimi3 = 0;
    core::Oran KanunIsverenIssizlikOrani;
    core::Oran KanunIsciIssizlikOrani;
    core::Oran KanunGenelMesaiOrani;
    core::Oran KanunFazlaMesaiOrani;
    core::Oran KanunDamgaVergisiOrani;
    std::uint8_t KanunGunlukCalismaSaati = 0;
};

// An amount lives in a box of sprDoubleS and the calculation holds it as a
// double; a rate lives in a box of sprSingleS and is held as the decimal
// that box shows (two decimals), whatever the stored number's precision.
enum class KutuTuru { Tutar, Oran };

// Where a box stands on the screen. Amounts column: "SSK Ücret Bilgileri",
// "İlave Bilgiler", the disability boxes side by side under "Sakatlık
// İndirimi", then the boxes before and after the daily hours box. Rates
// column: under "Oranlar".
enum class Yer { SskUcret, Ilave, Sakatlik, SaatOncesi, SaatSonrasi, Oranlar };

struct KanunParametresi {
    const char *kolon;  // column of KanunParametreleri
    const char *baslik; // caption beside the box, UTF-8
    KutuTuru tur;
    int kutu; // index in sprDoubleS or sprSingleS
    Yer yer;
    // The member the calculation loads it into, by its kind; none for the
    // values the calculation does not use.
    double KanunDegerleri::*tutarAlani = nullptr;
    core::Oran KanunDegerleri::*oranAlani = nullptr;
};

// sprDoubleS(12) is the net-wage floor of the communiqué frame, no parameter
// of a set: an amount never takes it.
inline constexpr int kTebligKutusu = 12;

// In the order of the columns of the table.
inline constexpr KanunParametresi kKanunParametreleri[] = {
    {"sskTaban", "SSK Tabanı (Nor./Emek.)", KutuTuru::Tutar, 0, Yer::SskUcret},
    {"sskTavan", "SSK Tavanı (Nor./Emek.)", KutuTuru::Tutar, 1, Yer::SskUcret, &KanunDegerleri::KanunSskTavan},
    {"sskTabanCirak", "SSK Taban (Çırak)", KutuTuru::Tutar, 2, Yer::SskUcret},
    {"asgariUcret", "Asgari Ücret", KutuTuru::Tutar, 3, Yer::SskUcret, &KanunDegerleri::KanunAsgariUcret},
    {"asgariUcretCirak", "Asgari Ücret (Çırak)", KutuTuru::Tutar, 4, Yer::SskUcret},
    {"ozelIndirim", "Özel İndirim", KutuTuru::Tutar, 5, Yer::Ilave, &KanunDegerleri::KanunOzelIndirim},
    {"AGIyillik", "AGİ (yıllık)", KutuTuru::Tutar, 6, Yer::Ilave, &KanunDegerleri::KanunAgiYillik},
    {"gocmenIndirimi", "Göçmen İndirimi", KutuTuru::Tutar, 7, Yer::Ilave, &KanunDegerleri::KanunGocmenIndirimi},
    {"sakatIndirimi", "1-", KutuTuru::Tutar, 8, Yer::Sakatlik, &KanunDegerleri::KanunSakatIndirimi},
    {"sakatIndirimi2", "2-", KutuTuru::Tutar, 9, Yer::Sakatlik, &KanunDegerleri::KanunSakatIndirimi2},
    {"sakatIndirimi3", "3-", KutuTuru::Tutar, 10, Yer::Sakatlik, &KanunDegerleri::KanunSakatIndirimi3},
    {"kidemTazminatTavan", "Kıdem Tazminat Tavanı", KutuTuru::Tutar, 11, Yer::SaatSonrasi},
    {"isverenIssizlikSigorta", "İşsizlik Sigortası (İşveren %)", KutuTuru::Oran, 0, Yer::Oranlar, nullptr,
     &KanunDegerleri::KanunIsverenIssizlikOrani},
    {"isciIssizlikSigorta", "İşsizlik Sigortası (İşçi %)", KutuTuru::Oran, 1, Yer::Oranlar, nullptr,
     &KanunDegerleri::KanunIsciIssizlikOrani},
    {"genelMesaiOrani", "Mesai Oranı (Genel-Pazar)", KutuTuru::Oran, 2, Yer::Oranlar, nullptr,
     &KanunDegerleri::KanunGenelMesaiOrani},
    {"fazlaMesaiOrani", "Mesai Oranı (Fazla mesai)", KutuTuru::Oran, 3, Yer::Oranlar, nullptr,
     &KanunDegerleri::KanunFazlaMesaiOrani},
    {"damgaVergisi", "Damga Vergisi (BİNDE)", KutuTuru::Oran, 4, Yer::SaatOncesi, nullptr,
     &KanunDegerleri::KanunDamgaVergisiOrani},
};

inline constexpr std::size_t kParametreSayisi = std::size(kKanunParametreleri);

constexpr std::size_t turSayisi(KutuTuru tur)
{
    return std::size_t(std::count_if(std::begin(kKanunParametreleri), std::end(kKanunParametreleri),
                                     [tur](const KanunParametresi &p) { return p.tur == tur; }));
}
inline constexpr std::size_t kTutarSayisi = turSayisi(KutuTuru::Tutar);
inline constexpr std::size_t kOranSayisi = turSayisi(KutuTuru::Oran);

// Where row `satir`'s value is kept among the values of its kind: the
// amounts and the rates each in table order.
constexpr std::size_t turSirasi(std::size_t satir)
{
    std::size_t sira = 0;
    for (std::size_t i = 0; i < satir; ++i)
        sira += kKanunParametreleri[i].tur == kKanunParametreleri[satir].tur;
    return sira;
}

// The row of the `sira`th value of a kind.
constexpr std::size_t turSatiri(KutuTuru tur, std::size_t sira)
{
    for (std::size_t i = 0; i < kParametreSayisi; ++i)
        if (kKanunParametreleri[i].tur == tur && turSirasi(i) == sira)
            return i;
    return kParametreSayisi;
}

// How many boxes each array of the screen holds: one per row of its kind,
// and sprDoubleS also the communiqué's.
constexpr int kutuSayisi(KutuTuru tur)
{
    int n = tur == KutuTuru::Tutar ? kTebligKutusu + 1 : 0;
    for (const KanunParametresi &p : kKanunParametreleri)
        if (p.tur == tur)
            n = std::max(n, p.kutu + 1);
    return n;
}

namespace detail {
// Every box of an array is taken exactly once: by one row, or by the
// communiqué.
constexpr bool kutularTamam(KutuTuru tur)
{
    for (int k = 0; k < kutuSayisi(tur); ++k) {
        int sahip = tur == KutuTuru::Tutar && k == kTebligKutusu ? 1 : 0;
        for (const KanunParametresi &p : kKanunParametreleri)
            sahip += p.tur == tur && p.kutu == k;
        if (sahip != 1)
            return false;
    }
    return true;
}
constexpr bool alanlarTurunde()
{
    for (const KanunParametresi &p : kKanunParametreleri)
        if ((p.tur == KutuTuru::Tutar && p.oranAlani) || (p.tur == KutuTuru::Oran && p.tutarAlani))
            return false;
    return true;
}
} // namespace detail

static_assert(detail::kutularTamam(KutuTuru::Tutar), "each amount box, the communiqué's included, taken once");
static_assert(detail::kutularTamam(KutuTuru::Oran), "each rate box taken once");
static_assert(detail::alanlarTurunde(), "an amount loads into a double, a rate into a decimal rate");

} // namespace parameters
