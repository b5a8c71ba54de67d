/*
 * Turns a timesheet's entries into checked day counts and money amounts, and prepares the
 * calculation state for either direction of a month's pay. Entered day counts are checked against
 * beklenenSskGunu, the expected days worked out from the entry, exit and missing days.
 * gunTutarlari and brutuDagit split an amount over the five kinds of day through paylastir, which
 * works in whole kuruş so that the parts add up exactly. Deduction and extra-income rows are
 * recognised by words in their descriptions: a BES percentage, union dues, meal.
 * bruttenNeteHazirla fills the state before a gross-to-net run, nettenBruteHazirla gathers the
 * inputs of a net-to-gross search, and the message functions give the texts the screens show for
 * each refusal.
 */
#include "payroll/model/timesheet_calc.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "payroll/engine/engine.h"
#include "platform/error.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace payroll {

namespace {

// Line separator between the lines of every message built here.
const QString kCrLf = QStringLiteral("\r\n");

bool iceriyor(const QString &aciklama, const char *kelime)
{
    // Only the description is lower-cased, so the words passed in must already be lower case;
    // "BES" and "Bes" both match "bes".
    return core::TrLower(aciklama).contains(QLatin1String(kelime));
}

// The day counts in tenths of a day, as their boxes hold them; none below 0
// (the SGK count refuses anything outside 0 to 255 before any amount).
std::array<std::int64_t, 5> ondaGunler(const std::array<double, 5> &gunler)
{
    std::array<std::int64_t, 5> onda{};
    for (size_t j = 0; j < 5; ++j) {
        const double g = gunler[j];
        // Counts are capped at a million days before scaling so the rounding cannot overflow; e.g.
        // 7.5 days give 75 and 7.46 give 75 (llround of 74.6).
        onda[j] = std::isfinite(g) && g > 0 ? std::llround(std::min(g, 1e6) * 10) : 0;
    }
    return onda;
}

// `tutar` kuruş shared over the five kinds of day whose exact shares are
// pay x onda / payda: each kind the whole kuruş below its exact share, then
// the kuruş left one each to the kinds with the largest remainders (the
// earlier kind first on equal remainders). Every kind thus lies less than a
// kuruş from its exact share, and none of a share of 0 or more is below 0.
// `tutar` lies within half a kuruş of the exact shares' sum.
std::array<std::int64_t, 5> paylastir(std::int64_t tutar, std::int64_t pay, std::int64_t payda,
                                      const std::array<std::int64_t, 5> &onda)
{
    std::array<std::int64_t, 5> p{};
    std::array<std::int64_t, 5> kalan{}; // remainders, in 1 / payda of a kuruş
    std::array<int, 5> sira{};
    int gunlu = 0; // kinds with days, the first `gunlu` of `sira`
    std::int64_t dagitilan = 0;
    for (int j = 0; j < 5; ++j) {
        if (onda[size_t(j)] <= 0)
            continue;
        // The product is taken in 128 bits so a large amount times tenths of a day cannot overflow
        // before the division.
        const __int128 tam = __int128(pay) * onda[size_t(j)];
        __int128 bolum = tam / payda, artan = tam % payda;
        // C++ division truncates toward zero, so a negative product leaves a negative remainder;
        // this turns the result into the floor with a remainder from 0 to payda - 1, which the
        // sort by remainder relies on.
        if (artan < 0) {
            bolum -= 1;
            artan += payda;
        }
        p[size_t(j)] = std::int64_t(bolum);
        kalan[size_t(j)] = std::int64_t(artan);
        dagitilan += p[size_t(j)];
        // Kinds without days are never listed, so they stay 0 and never receive a leftover kuruş.
        sira[size_t(gunlu++)] = j;
    }
    if (gunlu == 0)
        return p;
    // The stable sort keeps equal remainders in column order. With tutar 1000, pay 1000, payda 30
    // and onda {10,10,10,0,0}, each share is 333 with remainder 10, 999 are handed out, and the
    // kuruş left goes to the first kind: 334, 333, 333.
    std::stable_sort(sira.begin(), sira.begin() + gunlu,
                     [&kalan](int a, int b) { return kalan[size_t(a)] > kalan[size_t(b)]; });
    // Within half a kuruş of the sum, the rest is 0 up to the number of kinds
    // with a remainder; anything else still adds up, a kuruş a kind a turn.
    std::int64_t rest = tutar - dagitilan;
    for (int i = 0; rest > 0; i = (i + 1) % gunlu, --rest)
        ++p[size_t(sira[size_t(i)])];
    // A negative rest is taken back from the smallest remainders first, walking the order
    // backwards.
    for (int i = gunlu - 1; rest < 0; i = (i + gunlu - 1) % gunlu, ++rest)
        --p[size_t(sira[size_t(i)])];
    return p;
}

// No entry after the 1st and no exit before the month's last day.
bool butunAralik(int ayGunu, double girisGunu, double cikisGunu)
{
    // An exit day of 0 means no exit in the month.
    return girisGunu <= 1 && (cikisGunu == 0 || cikisGunu >= ayGunu);
}

} // namespace

int ayinGunSayisi(int yil, int ay)
{
    // December is answered directly because the 1st of a 13th month is not a valid date.
    if (ay == 12)
        return 31;
    const QDate sonraki(yil, ay + 1, 1);
    if (ay < 1 || ay > 11 || !sonraki.isValid())
        throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    // The day before the 1st of the next month; month 2 of 2024 gives 1 March less a day, 29.
    return sonraki.addDays(-1).day();
}

BeklenenGun beklenenSskGunu(UcretTipi tip, int ayGunu, double girisGunu, double cikisGunu, double eksikGun)
{
    std::uint8_t eksik = toByte(eksikGun);
    const std::uint8_t gunler = toByte(ayGunu);
    // The start is the month's days for a daily wage or when missing days are given, otherwise 30;
    // a monthly wage over a whole 31-day month with 2 missing days starts at 31 and ends at 29,
    // and with none it stays at 30.
    std::uint8_t gun = (tip == UcretTipi::Gunluk || eksik > 0) ? gunler : std::uint8_t(kAzamiSskGunu);
    std::uint8_t giris = toByte(girisGunu);
    const std::uint8_t cikis = toByte(cikisGunu);
    // A monthly wage over the whole month keeps its 30 days.
    const bool butunAy = tip == UcretTipi::Aylik && butunAralik(gunler, giris, cikis);
    if (butunAy) {
        // the start value stands
    } else if (cikis > 0) {
        // An exit with no entry in the month counts from the 1st, and the span includes both ends:
        // entry 10 and exit 20 give 11 days.
        if (giris == 0)
            giris = 1;
        gun = toByte(toByte(double(cikis) - giris) + 1.0);
    } else if (giris > 0) {
        // Entry only: from the entry day to the month's end; an entry on the 10th of a 31-day
        // month gives 22.
        gun = toByte(toByte(double(gunler) - giris) + 1.0);
    }
    // Missing days beyond the span are lowered to it, so the subtraction below stays at 0 or
    // above.
    if (eksik > 0 && eksik > gun)
        eksik = gun;
    gun = toByte(double(gun) - eksik);
    // takvim keeps the count before the 30-day cap, so a daily wage over a whole 31-day month has
    // takvim 31 and gun 30.
    const std::uint8_t takvim = gun;
    return {std::min(gun, std::uint8_t(kAzamiSskGunu)), eksik, takvim};
}

int butunAyGunu(UcretTipi tip, int ayGunu, double eksikGun)
{
    // Entry and exit days of 0 take the whole month, so this is the whole month's calendar count
    // less the missing days.
    return beklenenSskGunu(tip, ayGunu, 0, 0, eksikGun).takvim;
}

std::array<double, 5> gunleriUydur(std::array<double, 5> gunler, double hedef)
{
    double toplam = 0;
    for (double g : gunler)
        toplam += g;
    // A shortfall is added to the first column in full.
    if (toplam < hedef) {
        gunler[0] += hedef - toplam;
        return gunler;
    }
    double fazla = toplam - hedef;
    // An excess comes off the columns from the first on, each down to 0 before the next;
    // {10,5,0,0,0} made 8 gives {3,5,0,0,0}.
    for (size_t j = 0; j < gunler.size() && fazla > 0; ++j) {
        const double dus = std::min(fazla, gunler[j]);
        gunler[j] -= dus;
        fazla -= dus;
    }
    return gunler;
}

std::uint8_t sskGunuSiniri(UcretTipi tip, int ayGunu)
{
    if (tip == UcretTipi::Gunluk)
        return std::uint8_t(std::clamp(ayGunu, 0, kAzamiSskGunu));
    return kAzamiSskGunu;
}

SskSayimi sskGunuSay(const std::array<double, 5> &gunler, UcretTipi tip, int ayGunu, double girisGunu,
                     double cikisGunu, double eksikGun)
{
    SskSayimi sayim;
    for (double g : gunler)
        sayim.toplam = toByte(double(sayim.toplam) + toByte(g));
    sayim.beklenen = beklenenSskGunu(tip, ayGunu, girisGunu, cikisGunu, eksikGun);
    // The fit is judged against takvim, not the capped gun, so a daily wage may enter 31 days in a
    // 31-day month while the declared SGK days stay at 30.
    sayim.uygun = sayim.toplam <= sayim.beklenen.takvim;
    sayim.sskGunu = std::min(sayim.toplam, std::uint8_t(kAzamiSskGunu));
    return sayim;
}

QString sskSayimMesaji(const SskSayimi &sayim)
{
    return QStringLiteral("Çalışılan gün sayısı ile girilen değerler tutmuyor. Lütfen düzeltiniz.") + kCrLf +
           QStringLiteral("Çalışılan gün : ") + QString::number(sayim.beklenen.takvim) + kCrLf +
           QStringLiteral("Eksik Gün : ") + QString::number(sayim.beklenen.eksik) + kCrLf +
           QStringLiteral("Girdiğiniz Günlerin Toplamı : ") + QString::number(sayim.toplam);
}

bool sskGunuUygun(UcretTipi tip, std::uint8_t sskGunu, std::uint8_t beklenen)
{
    return tip == UcretTipi::Aylik ? sskGunu == beklenen : sskGunu <= beklenen;
}

QString sskUygunMesaji(std::uint8_t sskGunu, std::uint8_t beklenen)
{
    return QStringLiteral("SSK prim ödeme gün sayısını lütfen kontrol ediniz.") + kCrLf +
           QStringLiteral("Personel bu ay ") + QString::number(sskGunu) +
           QStringLiteral(" gün çalışmış olarak görülüyor.") + kCrLf + QString::number(beklenen) +
           QStringLiteral(" gün girilmesi gerekli.");
}

double gunlukUcret(UcretTipi tip, double ucret, double onceki)
{
    switch (tip) {
    case UcretTipi::Aylik:
        // A monthly wage's day is a thirtieth of it, whatever the month's length.
        return ucret / 30;
    case UcretTipi::Gunluk:
        return ucret;
    case UcretTipi::Yok:
        break;
    }
    return onceki;
}

std::array<double, 5> gunTutarlari(const std::array<double, 5> &gunler, double gunluk, UcretTipi tip, double ucret)
{
    std::array<double, 5> tutarlar{};
    // Daily and untyped wages multiply each kind's days by the daily wage, without rounding.
    if (tip != UcretTipi::Aylik) {
        for (size_t j = 0; j < 5; ++j)
            tutarlar[j] = gunler[j] * gunluk;
        return tutarlar;
    }
    const std::array<std::int64_t, 5> onda = ondaGunler(gunler);
    std::int64_t toplam = 0;
    for (std::int64_t o : onda)
        toplam += o;
    // The month's amount is the wage x the days paid / 30, rounded once: 30
    // days pay the wage, more days share it.
    const std::int64_t ucretKurus = kurus(ucret);
    // The divisor is at least 300 tenths, so fewer than 30 days pay a fraction and more pay just
    // the wage: a 30000.00 wage gives 15000.00 for 15 days, and 30000.00 shared over 310 tenths
    // for 31 days.
    const std::int64_t payda = std::max<std::int64_t>(toplam, 10 * kAzamiSskGunu);
    const std::int64_t ayTutari = core::bolYuvarla(__int128(ucretKurus) * toplam, payda);
    // paylastir uses the same wage and divisor, so the exact shares sum to the value ayTutari
    // rounds and each kind moves less than a kuruş.
    const std::array<std::int64_t, 5> k = paylastir(ayTutari, ucretKurus, payda, onda);
    for (size_t j = 0; j < 5; ++j)
        tutarlar[j] = tl(k[j]);
    return tutarlar;
}

SaatTutari saatTutari(int hucre, double saat, double gunluk, const CalcState &state)
{
    return saatTutari(hucre, saat, gunluk, 1, state);
}

SaatTutari saatTutari(int hucre, double saat, double ucret, int ucretGunu, const CalcState &state)
{
    SaatTutari sonuc;
    // A daily working time of 0 would divide by zero; the result then carries CalismaSaatiYok and
    // no amount.
    if (state.KanunGunlukCalismaSaati == 0) {
        sonuc.durum = SaatTutari::CalismaSaatiYok;
        return sonuc;
    }
    const double saatlik = ucret / ucretGunu / state.KanunGunlukCalismaSaati;
    core::Oran oran = core::Oran::tam(1);
    // Cell 15, missing hours, is priced at the plain hourly rate; 17 takes the general overtime
    // rate and any other cell the overtime rate.
    if (hucre == 15) {
        sonuc.saatlik = saatlik;
    } else {
        const core::Oran o = hucre == 17 ? state.KanunGenelMesaiOrani : state.KanunFazlaMesaiOrani;
        sonuc.oranSifir = !o.pozitif();
        // A rate of 0 or below is flagged in oranSifir and the hour priced at rate 1, so the
        // caller can warn with oranSifirMesaji.
        if (!sonuc.oranSifir)
            oran = o;
        // saatlik is the hourly figure shown, in floating point; the amount is worked out apart
        // from it in kuruş. A 30000 wage over 30 days at 7.5 daily hours gives 133.33, and 200 at
        // a rate of 1.5.
        sonuc.saatlik = saatlik * oran.deger();
    }
    sonuc.tutar = tl(saatTutariKurus(saat, kurus(ucret), ucretGunu, state.KanunGunlukCalismaSaati, oran));
    return sonuc;
}

QString oranSifirMesaji(int hucre)
{
    return hucre == 17 ? QStringLiteral("Genel mesai oranı '0' girilmiş. Lütfen düzeltiniz.")
                       : QStringLiteral("Fazla mesai oranı '0' girilmiş. Lütfen düzeltiniz.");
}

QString calismaSaatiYokMesaji()
{
    return QStringLiteral("Günlük çalışma saati FİRMA PARAMETRİK BİLGİLERİNDE GİRİLMEMİŞ. Lütfen düzeltiniz.");
}

double kesintiToplami(const std::array<double, 6> &tutarlar)
{
    std::int64_t toplam = 0;
    for (double t : tutarlar)
        toplam += kurus(t);
    return tl(toplam);
}

std::optional<std::int16_t> besOrani(const QString &a)
{
    if (a.trimmed().isEmpty() || !iceriyor(a, "bes") || !a.contains(u'%'))
        return std::nullopt;
    const qsizetype bas = a.indexOf(u'%') + 1;
    const qsizetype son = a.indexOf(u'%', bas);
    // The text between the first "%" and the next one, or to the end when there is no second; "BES
    // %3" gives "3".
    const QString metin = a.mid(bas, son < 0 ? -1 : son - bas).trimmed();
    const double oran = core::isRegionalNumber(metin) ? core::readRegionalOrZero(metin) : 0.0;
    return toInteger(oran);
}

bool sendikaAidati(const QString &aciklama) { return iceriyor(aciklama, "sendika"); }

bool yemekGeliri(const QString &aciklama) { return iceriyor(aciklama, "yemek"); }

std::optional<BesSatiri> besSatiri(const std::array<QString, 6> &aciklamalar)
{
    for (int k = 0; k < 6; ++k)
        if (const std::optional<std::int16_t> oran = besOrani(aciklamalar[size_t(k)]))
            return BesSatiri{k, *oran};
    return std::nullopt;
}

double sendikaIndirimi(const QString &sendikaVergi, const std::array<QString, 6> &aciklamalar,
                       const std::array<double, 6> &tutarlar)
{
    // The setting must be exactly "1"; the text is compared untrimmed.
    if (sendikaVergi != QLatin1String("1"))
        return 0;
    for (size_t k = 0; k < 6; ++k)
        if (sendikaAidati(aciklamalar[k]))
            return tutarlar[k];
    return 0;
}

BrutHazirlik bruttenNeteHazirla(CalcState &state, const BrutGirdisi &girdi)
{
    BrutHazirlik hazirlik;
    hazirlik.giderTutarlari = girdi.giderTutarlari;
    HesapSonuc &s = state.sonuc;

    // Reset before the possible refusal below, so a refused month leaves no earlier total in the
    // state.
    state.EkGiderToplam = 0;
    double brut = 0;
    for (double t : girdi.gunTutarlari)
        brut += t;
    brut += girdi.genelMesaiTutari + girdi.fazlaMesaiTutari + girdi.ikramiye;
    // Missing hours never take the wage's gross below zero.
    if (girdi.eksikSaatTutari > 0 && kurus(brut) - kurus(girdi.eksikSaatTutari) < 0)
        throw AyReddi(eksikSaatMesaji(girdi.eksikSaatTutari, brut));
    brut -= girdi.eksikSaatTutari;
    s.MthBrut = brut;
    if (const auto bes = besSatiri(girdi.giderAciklamalari)) {
        // A percentage of 0 keeps the row's entered amount; from 1 up the row becomes that percent
        // of the month's gross.
        if (bes->oran >= 1) {
            hazirlik.giderTutarlari[size_t(bes->satir)] = oranPayi(s.MthBrut, core::Oran::tam(bes->oran), 100);
            hazirlik.besSatiri = bes->satir;
        }
    }
    // The total and the union dues are read after the BES amount is written, so both include it.
    state.EkGiderToplam = kesintiToplami(hazirlik.giderTutarlari);
    const double sendika =
        sendikaIndirimi(state.SendikaVergiIndirimi, girdi.giderAciklamalari, hazirlik.giderTutarlari);

    AyKalemleri k;
    k.ucret = s.MthBrut;
    k.ekler = ekKalemleri(girdi.ekGelirler);
    k.sendika = sendika;
    // The meal exemption is kept in the state as well as in the month's parts given to ayBazlari.
    state.YemekIstisnasi = yemekIstisnasi(state, k.ekler, girdi.calismaGunu);
    k.yemekIstisnasi = state.YemekIstisnasi;
    ayBazlari(state, k);
    state.SskGunu = toInteger(girdi.sskGunu);
    state.OncekiKumVergiMatrahi = girdi.oncekiKumVergiMatrahi;
    return hazirlik;
}

NetHedefi netHedefi(UcretTipi tip, double ucret, double ikramiye, std::int16_t sskGunu, double odenenGun)
{
    NetHedefi h;
    h.net = ucret;
    // A bonus is added only when it is positive.
    if (ikramiye > 0)
        h.net += ikramiye;
    if (tip == UcretTipi::Gunluk) {
        // The engine prorates by SGK days / divisor: the days paid stay whole.
        h.net = (odenenGun > sskGunu ? odenenGun : double(sskGunu)) * h.net;
        h.gunBazi = sskGunu;
    }
    return h;
}

std::array<EkKalem, kEkKalemSayisi> ekKalemleri(const std::array<EkGelir, 6> &ekGelirler)
{
    std::array<EkKalem, kEkKalemSayisi> ekler{};
    bool yemek = false;
    for (size_t k = 0; k < ekler.size(); ++k) {
        const EkGelir &e = ekGelirler[k];
        EkKalem &kalem = ekler[k];
        kalem.tutar = e.tutar;
        kalem.sigorta = e.sigorta;
        kalem.vergi = e.vergi;
        // The amount and the premium and tax flags are copied for every row; a row whose amount is
        // not above 0, a non-number included, keeps its default kind.
        if (!(e.tutar > 0))
            continue;
        if (!yemekGeliri(e.aciklama))
            kalem.tur = EkTuru::Diger;
        else if (!yemek)
            kalem.tur = EkTuru::Yemek, yemek = true;
    }
    return ekler;
}

double yemekIstisnasi(const CalcState &state, const std::array<EkKalem, kEkKalemSayisi> &ekler, double calismaGunu)
{
    for (const EkKalem &e : ekler)
        if (e.tur == EkTuru::Yemek)
            return CalcYemekIstisnasi(state, toInteger(calismaGunu));
    return 0;
}

NetInputs nettenBruteHazirla(CalcState &state, const NetGirdisi &girdi)
{
    // Set first, since netHedefi below is given state.SskGunu.
    state.SskGunu = toInteger(girdi.sskGunu);
    state.OncekiKumVergiMatrahi = girdi.oncekiKumVergiMatrahi;

    NetInputs in;
    // The deductions as a gross-paid month takes them: a BES row at its
    // percent of the gross found, a total below 0 added to the net.
    std::array<double, 6> giderler = girdi.giderTutarlari;
    // The BES row is left out of the fixed deductions and its percentage passed on, because its
    // amount depends on the gross the search is to find; a percentage of 0 leaves the row as an
    // ordinary deduction.
    if (const auto bes = besSatiri(girdi.giderAciklamalari); bes && bes->oran >= 1) {
        in.besOrani = bes->oran;
        giderler[size_t(bes->satir)] = 0;
    }
    in.ekGider = kesintiToplami(giderler);
    // The union dues read the rows as entered, the BES row's amount included.
    in.sendika = sendikaIndirimi(state.SendikaVergiIndirimi, girdi.giderAciklamalari, girdi.giderTutarlari);
    in.ekler = ekKalemleri(girdi.ekGelirler);
    state.YemekIstisnasi = yemekIstisnasi(state, in.ekler, girdi.calismaGunu);
    in.yemekIstisnasi = state.YemekIstisnasi;
    const NetHedefi hedef = netHedefi(girdi.tip, girdi.ucret, girdi.ikramiye, state.SskGunu, girdi.odenenGun);
    in.net = hedef.net;
    in.gunBazi = hedef.gunBazi;
    // The wage alone over a whole month, whatever the days worked: the
    // overtime and missing hours are priced at its gross / 30. A daily
    // wage's month is 30 of its days.
    in.ucretNeti = girdi.tip == UcretTipi::Gunluk ? 30 * girdi.ucret : girdi.ucret;
    in.mesaiSaati = {girdi.genelMesaiSaati, girdi.fazlaMesaiSaati};
    in.eksikSaat = girdi.eksikSaati;
    return in;
}

std::array<double, 5> brutuDagit(double brut, const std::array<double, 5> &gunler)
{
    // Each day kind its days' share of the gross in whole kuruş (tenths of a
    // day), so that the day amounts add up to the gross.
    const std::array<std::int64_t, 5> onda = ondaGunler(gunler);
    std::int64_t toplam = 0;
    for (std::int64_t o : onda)
        toplam += o;
    std::array<double, 5> tutarlar{};
    // With no days there is nowhere to put the gross, so all five amounts are 0.
    if (toplam == 0)
        return tutarlar;
    const std::int64_t brutKurus = kurus(brut);
    // With the gross as both tutar and pay, the exact shares sum to it and only the floors'
    // leftovers are handed out: 1000.00 over 20 and 10 days gives 66666 remainder 200 and 33333
    // remainder 100, and the kuruş left goes to the larger remainder, 666.67 and 333.33.
    const std::array<std::int64_t, 5> k = paylastir(brutKurus, brutKurus, toplam, onda);
    for (size_t j = 0; j < 5; ++j)
        tutarlar[j] = tl(k[j]);
    return tutarlar;
}

QString eksikSaatMesaji(double eksikTutar, double brut)
{
    const QString f = QStringLiteral("#,##0.00");
    return QStringLiteral("\"Eksik Saat\" kutusundaki saatlerin tutarı (") + core::Format(eksikTutar, f)
        + QStringLiteral(") ayın brüt ücretinden (") + core::Format(brut, f)
        + QStringLiteral(") fazla: brüt ücret sıfırın altına düşer. Lütfen eksik saati düzeltiniz.");
}

QString besOraniMesaji(int oran, int enBuyuk)
{
    // arg replaces "%1" and leaves the first "%" as text, so a percentage of 3 reads "%3", the
    // sign before the number as Turkish writes it.
    const QString basi = QStringLiteral("BES kesintisi %%1 alınamadı: ").arg(oran);
    // A largest value below 1 means no BES percentage can be taken in this month.
    if (enBuyuk < 1)
        return basi + QStringLiteral("bu ayın prim ve vergi oranlarıyla net ücretle çalışan personelden BES kesintisi "
                                     "alınırsa net ücrete karşılık gelen brüt ücret bulunamaz.");
    return basi + QStringLiteral("net ücretle çalışan personelde BES oranı %%1 ile %%2 arasında olabilir; daha yüksek "
                                 "bir oranla brüt ücret arttıkça net ücret azalır. Lütfen BES oranını düzeltiniz.")
                      .arg(QStringLiteral("1"), QString::number(enBuyuk));
}

QString brutBulunamadiMesaji()
{
    return QStringLiteral("Girilen net ücrete karşılık gelen brüt ücret bulunamadı. Lütfen ücret ve gün "
                          "bilgilerini kontrol ediniz.");
}

QString bazEtiketi(double value)
{
    // A value of 0 leaves the brackets with nothing but spaces between them.
    return QStringLiteral("[ ") + (value == 0 ? QString() : core::Format(value, QStringLiteral("###,###.00"))) +
           QStringLiteral(" ]");
}

QString netEtiketi(double net)
{
    return QStringLiteral("NET : ") + (net == 0 ? QString() : core::Format(net, QStringLiteral("#,###.00")));
}

std::optional<QString> tavanMesaji(double brut, double tavan)
{
    // Written as a negation, so a gross that is not a number also gives no message.
    if (!(brut > tavan))
        return std::nullopt;
    const QString f = QStringLiteral("00.00");
    const QStringList satirlar{
        QStringLiteral("SGK TAVAN ÜCRETİ hesaplama sonucu aşılmış durumda."),
        QString(),
        QStringLiteral("01.10.2008 tarihli 5510 sayılı Kanuna göre üst sınırın aşılması nedeniyle prime tabi "
                       "tutulamayan kısmı,ödemenin yapıldığı ayı takip eden aydan başlanarak iki ayı geçmemek "
                       "üzere üst sınırın altında kalan sonraki ayların prime esas kazançlarına ilâve edilir. "),
        QString(),
        QStringLiteral("SGK TAVAN = ") + core::Format(tavan, f),
        QStringLiteral("PRİME ESAS KAZANÇ = ") + core::Format(brut, f),
        QStringLiteral("Devretmesi gereken fark = ") + core::Format(brut - tavan, f),
        QString(),
        QStringLiteral("Girdiğiniz gelir ve ikramiyeleri kontrol ederek düzeltmeniz gerekmektedir."),
    };
    return satirlar.join(kCrLf);
}

} // namespace payroll
