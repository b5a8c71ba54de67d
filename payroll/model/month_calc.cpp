/*
 * Carries one person's timesheet month through the payroll calculation. The personnel card is read
 * into an AyKarti, either from a recordset by column name or from a saved bulk row by position,
 * and is then moved, with the firm's switches, into CalcState. A stored row and its code
 * descriptions fill the boxes of AyDegerleri, whose yaz is the single writer: it rounds to what
 * the box shows when kutudakiGibi is set and marks the box as written. ayiHesapla first clears
 * every derived box, then runs the deduction total, the hour amounts and the SGK day check, then
 * either gross-to-net or net-to-gross, leaving PuantajHesaplandi to say whether results stand. An
 * optional AdimCalistirici decides whether the day-check and count steps run, and ayinSatiri turns
 * the boxes and state back into a row to store.
 */
#include "payroll/model/month_calc.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/firma.h"
#include "core/model/sgk_statu.h"
#include "payroll/engine/engine.h"
#include "payroll/model/staff_list.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"
#include "platform/grid/decimal.h"

#include <QDate>
#include <algorithm>
#include <utility>
#include <cmath>

namespace payroll {

// Stored day columns in row order, mapped to box indices; kayitliAyiAc and ayinSatiri both walk
// this table, so a row is read back in the order it was written.
const std::array<int, kGunKolonSayisi> kGunKutulari = {5,  10, 6,  11, 7,  12, 8,  13, 9, 14,
                                                      15, 16, 17, 18, 19, 20, 21, 22, 43};

// Entry, exit and SSK day boxes show no decimals, the day, hour and missing-day boxes show one,
// and every other box shows two.
int kutuOndaligi(int kutu)
{
    switch (kutu) {
    case KGirisGunu:
    case KCikisGunu:
    case KSskGunu:
        return 0;
    case KGun:
    case KGun + 1:
    case KGun + 2:
    case KGun + 3:
    case KGun + 4:
    case KEksikSaat:
    case KGenelMesaiSaat:
    case KFazlaMesaiSaat:
    case KEksikGun:
        return 1;
    default:
        return 2;
    }
}

double kutudaGosterilen(int kutu, double value)
{
    // Whole values pass through unchanged, whatever the box's decimals.
    if (value == std::trunc(value))
        return value;
    const int ondalik = kutuOndaligi(kutu);
    // Money boxes round through kuruş and back to TL; the others round on the grid, so 3.456 in an
    // hours box is kept to one decimal.
    return ondalik == 2 ? core::tl(core::kurus(value)) : platform::grid::roundedValue(value, ondalik);
}

void AyDegerleri::yaz(int i, double value)
{
    // The written bit is set even for a 0, which records that the box was touched.
    kutu[size_t(i)] = kutudakiGibi ? kutudaGosterilen(i, value) : value;
    yazilan.set(size_t(i));
}

std::array<EkGelir, kEkSlotSayisi> AyDegerleri::ekGelirler() const
{
    // Descriptions and flags come from the code slots, but each amount is taken from its box, so
    // the boxes are the source of amounts.
    std::array<EkGelir, kEkSlotSayisi> e = gelirler;
    for (int k = 0; k < kEkSlotSayisi; ++k)
        e[size_t(k)].tutar = kutu[size_t(KEkGelirTutar + k)];
    return e;
}

std::array<double, kEkSlotSayisi> AyDegerleri::giderTutarlari() const
{
    std::array<double, kEkSlotSayisi> t{};
    for (int k = 0; k < kEkSlotSayisi; ++k)
        t[size_t(k)] = kutu[size_t(KEkGiderTutar + k)];
    return t;
}

namespace {

// The names are indexed by KartKolonu, and saved rows are read by position with the same index, so
// their order must match the enum and the bulk reader's column list.
constexpr std::array<const char *, KkSayisi> kKartKolonlari{
    "Per_Tcno",        "Per_SGKno",       "Per_Ad",          "Per_Soyad",        "Per_SSKStatu",
    "Per_HesaplamaTipi", "Per_UcretTipi", "Per_SSKKes",      "Per_OzelIndirim",  "Per_SakatlikDerecesi",
    "Per_GocmenStatu", "Per_AGI",         "Per_Cocuk",       "Per_MedeniDurum",  "Per_EsiCalisiyor",
    "Per_Ucret",       "Per_IstenCikisTarihi", "Per_IseIlkGirisTarihi", "Per_SonGirisTarihi",
    "Per_AyrilisNedeni"};

// `kolon(KartKolonu)` gives the stored value of a column, `metin` the same
// as NzText gives it.
template <typename Kolon, typename Metin>
void kimlikOku(AyKarti &k, const Kolon &kolon, const Metin &metin)
{
    k.tcno = metin(KkTcno);
    k.sgkNo = metin(KkSgkNo);
    k.ad = metin(KkAd);
    k.soyad = metin(KkSoyad);
    // The status column is read once and turned into the SGK status, its label, and the apprentice
    // and retiree flags.
    const QVariant statu = kolon(KkStatu);
    k.sgkStatu = core::sgkStatusu(statu);
    k.statu = personnel::sskStatuEtiketi(statu);
    k.cirak = personnel::cirakStatusu(statu);
    k.emekli = core::emekliStatusu(statu);
}

template <typename Kolon>
void tarihleriOku(AyKarti &k, const Kolon &kolon)
{
    k.cikisTarihi = personnel::tarihYukle(kolon(KkCikis));
    k.ilkGirisTarihi = personnel::tarihYukle(kolon(KkIlkGiris));
    k.sonGirisTarihi = personnel::tarihYukle(kolon(KkSonGiris));
}

template <typename Kolon, typename Metin>
void hesabiOku(AyKarti &k, const Kolon &kolon, const Metin &metin, int yil, int ay)
{
    k.hesaplamaTipi = metin(KkHesaplamaTipi);
    // An empty calculation type means "B", the gross-to-net path in ayiHesapla; any other value
    // goes net to gross.
    if (k.hesaplamaTipi.isEmpty())
        k.hesaplamaTipi = QStringLiteral("B");
    k.ucretTipi = personnel::ucretTipiSirasi(kolon(KkUcretTipi));
    k.sskKesOrani = core::Oran::of(core::NumOrZeroValue(kolon(KkSskKes)));
    k.ozelIndirim = metin(KkOzelIndirim);
    k.sakatlikDerecesi = metin(KkSakatlik);
    k.gocmenStatu = metin(KkGocmen);
    k.agi = metin(KkAgi);
    // The child count goes through toByte and fails above a byte.
    k.cocuk = toByte(core::NumOrZeroValue(kolon(KkCocuk)));
    k.medeniDurum = metin(KkMedeni);
    k.esiCalisiyor = metin(KkEsi);
    k.ucret = core::NumOrZeroValue(kolon(KkUcret));
    tarihleriOku(k, kolon);
    k.ayrilisKodu = metin(KkAyrilis);
    // Entry and exit days are derived only after the dates above are read, since kartGunleri reads
    // them.
    kartGunleri(k, yil, ay);
}

// The columns of any recordset of the card, by name.
auto adiyla(const core::Recordset &rs)
{
    // The lambda holds rs by reference and must not outlive the recordset.
    return [&rs](KartKolonu c) { return rs.value(QString::fromLatin1(kKartKolonlari[size_t(c)])); };
}

// The columns of a card kept from the bulk run's reading, by place.
auto kolonu(const platform::db::SavedRow &satir)
{
    // The enum value is the column's position, so the row must have been read in kartKolonlari()
    // order.
    return [&satir](KartKolonu c) { return satir.value(c); };
}
auto metni(const platform::db::SavedRow &satir)
{
    return [&satir](KartKolonu c) { return core::NzText(satir, c); };
}

} // namespace

const QStringList &kartKolonlari()
{
    // The list is built once, on the first call, from the same table that adiyla uses.
    static const QStringList kolonlar = [] {
        QStringList k;
        for (const char *ad : kKartKolonlari)
            k << QString::fromLatin1(ad);
        return k;
    }();
    return kolonlar;
}

void kartKimligiOku(AyKarti &k, const platform::db::SavedRow &satir) { kimlikOku(k, kolonu(satir), metni(satir)); }

void kartHesabiOku(AyKarti &k, const platform::db::SavedRow &satir, int yil, int ay)
{
    hesabiOku(k, kolonu(satir), metni(satir), yil, ay);
}

void kartKimligiOku(AyKarti &k, const core::Recordset &rs)
{
    const auto kolon = adiyla(rs);
    // Each value is put through NzText by name, giving the same texts the saved-row path gets from
    // metni.
    kimlikOku(k, kolon, [&kolon](KartKolonu c) { return core::NzText(kolon(c)); });
}

void kartHesabiOku(AyKarti &k, const core::Recordset &rs, int yil, int ay)
{
    const auto kolon = adiyla(rs);
    hesabiOku(k, kolon, [&kolon](KartKolonu c) { return core::NzText(kolon(c)); }, yil, ay);
}

void kartGunleri(AyKarti &k, int yil, int ay)
{
    // The days and reason are reset first, so a card reused for another month keeps nothing from
    // it.
    k.girisGunu = 0;
    k.cikisGunu = 0;
    k.ayrilisNedeni.clear();
    // Only dates inside the given year and month count; with year and month 0 no date matches.
    auto buAy = [yil, ay](const QDate &d) { return d.isValid() && d.year() == yil && d.month() == ay; };
    const QDate cikis = personnel::tarihOku(k.cikisTarihi);
    const QDate ilkGiris = personnel::tarihOku(k.ilkGirisTarihi);
    const QDate sonGiris = personnel::tarihOku(k.sonGirisTarihi);
    if (buAy(cikis)) {
        k.cikisGunu = cikis.day();
        k.ayrilisNedeni = k.ayrilisKodu;
    }
    if (buAy(ilkGiris))
        k.girisGunu = ilkGiris.day();
    // A last entry in the month overrides a first entry. Example: exit on day 10 and return on day
    // 20 give entry day 20, exit day 0 and no leaving reason.
    if (buAy(sonGiris)) {
        k.girisGunu = sonGiris.day();
        // Back after the exit: the exit was an earlier employment's.
        if (cikis.isValid() && sonGiris > cikis) {
            k.cikisGunu = 0;
            k.ayrilisNedeni.clear();
        }
    }
}

bool aydaCalisiyor(const AyKarti &k, int yil, int ay)
{
    return calisiyorMu(k.ilkGirisTarihi, k.cikisTarihi, k.sonGirisTarihi, Donem{yil, ay});
}

bool aydanOnceAyrildi(const AyKarti &k, int yil, int ay)
{
    // True when the exit is before the month's first day and there is no return between the exit
    // and the month's end. A return after the month still counts as left.
    const Donem donem{yil, ay};
    const QDate ayrilis = personnel::tarihOku(k.cikisTarihi);
    if (!ayrilis.isValid() || ayrilis >= donem.ayBasi())
        return false;
    const QDate donus = personnel::tarihOku(k.sonGirisTarihi);
    return !(donus.isValid() && donus >= ayrilis && donus <= donem.sonu());
}

std::optional<AyKarti> kartiOku(core::Database &db, const QString &tcno)
{
    const core::Recordset rs = personnel::kartAc(db, tcno);
    if (rs.eof())
        return std::nullopt;
    // Year and month 0 leave the entry day, exit day and leaving reason empty; a caller that needs
    // them calls kartGunleri.
    return ayKartiOku(rs, 0, 0);
}

AyKarti ayKartiOku(const core::Recordset &rs, int yil, int ay)
{
    AyKarti k;
    kartKimligiOku(k, rs);
    kartHesabiOku(k, rs, yil, ay);
    return k;
}

void kartiUygula(CalcState &st, const AyKarti &k)
{
    // Only the calculation fields are copied; the wage reaches the state through the KUcret box
    // instead.
    st.PerHesaplamaTipi = k.hesaplamaTipi;
    st.PerSskKesOrani = k.sskKesOrani;
    st.PerOzelIndirim = k.ozelIndirim;
    st.PerSakatlikDerecesi = k.sakatlikDerecesi;
    st.PerGocmenStatu = k.gocmenStatu;
    st.PerAgi = k.agi;
    st.PerCocuk = k.cocuk;
    st.PerMedeniDurum = k.medeniDurum;
    st.PerEsiCalisiyor = k.esiCalisiyor;
    st.PerSgkStatu = k.sgkStatu;
}

namespace {

// The firm's own switches as a person of the status pays them.
void kisininAnahtarlari(CalcState &st, bool cirak, bool emekli)
{
    // Apprentices and retirees get "H" for unemployment insurance, and apprentices also get "H"
    // for tax. Everyone else gets the firm's own switch, kept in the Kendi fields so a later
    // status change can apply it again.
    st.FirmaIssizlikSigortasi = cirak || emekli ? QStringLiteral("H") : st.FirmaKendiIssizlikSigortasi;
    st.FirmaVergi = cirak ? QStringLiteral("H") : st.FirmaKendiVergi;
}

} // namespace

void firmaAnahtarlariniUygula(CalcState &st, const FirmaAnahtarlari &firma, bool cirak, bool emekli)
{
    // The firm's own values must be stored before kisininAnahtarlari reads them.
    st.FirmaKendiIssizlikSigortasi = firma.issizlik;
    st.FirmaKendiVergi = firma.vergi;
    st.FirmaDamgaPulu = firma.damga;
    st.FirmaPrimOranlari = firma.oranlar;
    kisininAnahtarlari(st, cirak, emekli);
}

void sgkStatusunuUygula(CalcState &st, core::SgkStatu statu)
{
    st.PerSgkStatu = statu;
    kisininAnahtarlari(st, statu == core::SgkStatuCirak, statu == core::SgkStatuEmekli);
}

std::optional<FirmaAnahtarlari> firmaAnahtarlariOku(core::Database &db)
{
    const std::optional<core::Firma> firma = core::FirmaOku(db);
    // No firm record gives no switches.
    if (!firma)
        return std::nullopt;
    return FirmaAnahtarlari{core::issizlikAnahtari(*firma), firma->alan(&core::Firma::vergi),
                            firma->alan(&core::Firma::damgaPulu), core::primOranlari(*firma)};
}

void kartKutulari(AyDegerleri &d, const AyKarti &k)
{
    // The card's wage and the month's entry and exit days go into boxes, because the steps read
    // them from the boxes, not from the card.
    d.yaz(KUcret, k.ucret);
    d.yaz(KGirisGunu, k.girisGunu);
    d.yaz(KCikisGunu, k.cikisGunu);
}

// ---- The steps ----

void ozelKesintiToplami(AyDegerleri &d)
{
    const double toplam = kesintiToplami(d.giderTutarlari());
    // A negative total is shown as 0.
    d.yaz(KKesintiToplami, toplam > 0 ? toplam : 0);
}

void gunlukUcretHesapla(CalcState &st, const AyDegerleri &d, UcretTipi tip)
{
    // The wage comes from the box, so an edited box overrides the card.
    st.PerUcret = d[KUcret];
    st.GunlukUcret = gunlukUcret(tip, st.PerUcret, st.GunlukUcret);
}

std::optional<SaatTutari> saatTutariHesapla(CalcState &st, AyDegerleri &d, UcretTipi tip, int hucre)
{
    // hucre is an hours box and hucre + 1 is its amount box.
    const double saat = d[hucre];
    // No hours, no amount: whatever the box held goes.
    if (saat == 0) {
        d.yaz(hucre + 1, 0);
        return std::nullopt;
    }
    gunlukUcretHesapla(st, d, tip);
    // A monthly wage is priced over 30 days; other wage types use the daily wage.
    const SaatTutari t = tip == UcretTipi::Aylik ? saatTutari(hucre, saat, st.PerUcret, 30, st)
                                                 : saatTutari(hucre, saat, st.GunlukUcret, st);
    // When the law has no working hours, both the hours and the amount boxes are cleared and the
    // status goes back to the caller.
    if (t.durum == SaatTutari::CalismaSaatiYok) {
        d.yaz(hucre, 0);
        d.yaz(hucre + 1, 0);
        return t;
    }
    // The hourly wage stays in the state for later steps.
    st.SaatlikUcret = t.saatlik;
    d.yaz(hucre + 1, t.tutar);
    return t;
}

SskSayimi sskGunuBul(AyDegerleri &d, UcretTipi tip, int ayGunu)
{
    std::array<double, 5> gunler{};
    for (int j = 0; j < 5; ++j)
        gunler[size_t(j)] = d[KGun + j];
    const double eksik = d[KEksikGun];
    const SskSayimi sayim = sskGunuSay(gunler, tip, ayGunu, d[KGirisGunu], d[KCikisGunu], eksik);
    // The missing-day box is only ever lowered: a box of 5 with 3 expected becomes 3, while a box
    // of 2 stays 2.
    if (sayim.beklenen.eksik < toByte(eksik))
        d.yaz(KEksikGun, sayim.beklenen.eksik);
    // A refused count writes 0 SSK days, which then makes every day amount 0.
    d.yaz(KSskGunu, sayim.uygun ? sayim.sskGunu : 0);
    return sayim;
}

void gunTutarlariniYaz(const CalcState &st, AyDegerleri &d, UcretTipi tip)
{
    // With no SSK days, all five day amounts are 0.
    if (d[KSskGunu] == 0) {
        for (int j = 0; j < 5; ++j)
            d.yaz(KGunTutar + j, 0);
        return;
    }
    std::array<double, 5> gunler{};
    for (int j = 0; j < 5; ++j)
        gunler[size_t(j)] = d[KGun + j];
    const std::array<double, 5> tutarlar = gunTutarlari(gunler, st.GunlukUcret, tip, st.PerUcret);
    for (int j = 0; j < 5; ++j)
        d.yaz(KGunTutar + j, tutarlar[size_t(j)]);
}

std::uint8_t beklenenGun(AyDegerleri &d, UcretTipi tip, int ayGunu)
{
    const double eksik = d[KEksikGun];
    const BeklenenGun b = beklenenSskGunu(tip, ayGunu, d[KGirisGunu], d[KCikisGunu], eksik);
    // Same lowering-only rule for the missing-day box as in sskGunuBul.
    if (b.eksik < toByte(eksik))
        d.yaz(KEksikGun, b.eksik);
    return b.gun;
}

// The engine leaves the cumulative tax values alone when no income tax is
// due; without this a month without tax would keep the last person's.
static void yeniKumulatif(CalcState &st)
{
    st.KumVergiMatrahi = 0;
    st.KumVergi = 0;
}

// What gross to net and net to gross take from the month alike.
template <class Girdi>
static void ortakGirdiler(Girdi &g, AyDegerleri &d)
{
    // Both paths read the same boxes, so gross-to-net and net-to-gross see one month.
    g.ikramiye = d[KIkramiye];
    g.calismaGunu = d[KGun];
    g.sskGunu = d[KSskGunu];
    g.oncekiKumVergiMatrahi = d[KOncekiKumMatrah];
    g.ekGelirler = d.ekGelirler();
    g.giderAciklamalari = d.giderAciklamalari;
    g.giderTutarlari = d.giderTutarlari();
}

void bruttenNete(CalcState &st, AyDegerleri &d)
{
    BrutGirdisi g;
    // The day amounts were written by gunTutarlariniYaz during the day check.
    for (int j = 0; j < 5; ++j)
        g.gunTutarlari[size_t(j)] = d[KGunTutar + j];
    g.eksikSaatTutari = d[KEksikSaatTutar];
    g.genelMesaiTutari = d[KGenelMesaiTutar];
    g.fazlaMesaiTutari = d[KFazlaMesaiTutar];
    ortakGirdiler(g, d);
    const BrutHazirlik h = bruttenNeteHazirla(st, g);
    yeniKumulatif(st);
    // A negative row means no BES row; otherwise the engine's BES amount goes back into its
    // deduction box.
    if (h.besSatiri >= 0)
        d.yaz(KEkGiderTutar + h.besSatiri, h.giderTutarlari[size_t(h.besSatiri)]);
    // The total is the engine's extra-deduction sum, with BES included.
    d.yaz(KKesintiToplami, st.EkGiderToplam);
    CalcNetUcret(st);
}

bool nettenBrute(CalcState &st, AyDegerleri &d, UcretTipi tip, NetBrutleri *brutler)
{
    NetGirdisi g;
    g.tip = tip;
    g.ucret = d[KUcret];
    // The paid days are the sum of the five day columns.
    for (int j = 0; j < 5; ++j)
        g.odenenGun += d[KGun + j];
    g.genelMesaiSaati = d[KGenelMesaiSaat];
    g.fazlaMesaiSaati = d[KFazlaMesaiSaat];
    g.eksikSaati = d[KEksikSaat];
    ortakGirdiler(g, d);
    const NetInputs in = nettenBruteHazirla(st, g);
    yeniKumulatif(st);
    // A BES percentage above the largest allowed refuses the month through AyReddi; percentages
    // below 1 are not checked.
    if (in.besOrani >= 1) {
        const int enBuyuk = enBuyukBesOrani(st);
        if (in.besOrani > enBuyuk)
            throw AyReddi(besOraniMesaji(in.besOrani, enBuyuk));
    }
    NetBrutleri b;
    // With no SSK days in the state, the month is not calculated and nothing more is written.
    if (st.SskGunu <= 0)
        return false;
    // A failure where the missing-hour gross exceeds the wage plus overtime is a refusal whose
    // message carries both amounts, each rounded to kuruş. Any other failure just returns false.
    if (!CalcBrutFromNet(st, in, &b)) {
        if (b.eksikBrutuAsiyor)
            throw AyReddi(eksikSaatMesaji(b.eksik, tl(kurus(b.ucret) + kurus(b.mesai[0]) + kurus(b.mesai[1]))));
        return false;
    }

    // The month reads like a gross-paid one: the overtime and missing-hour
    // amounts are the gross of the hours, the BES row its amount, and the
    // day amounts carry the rest of the gross (the bonus and the extra
    // incomes' gross included), while the bonus and extra-income boxes keep
    // the nets agreed.
    if (st.KanunGunlukCalismaSaati != 0) {
        d.yaz(KGenelMesaiTutar, b.mesai[0]);
        d.yaz(KFazlaMesaiTutar, b.mesai[1]);
        d.yaz(KEksikSaatTutar, b.eksik);
    }
    if (in.besOrani >= 1)
        if (const auto bes = besSatiri(d.giderAciklamalari))
            d.yaz(KEkGiderTutar + bes->satir, b.bes);
    d.yaz(KKesintiToplami, st.EkGiderToplam);
    std::array<double, 5> gunler{};
    for (int j = 0; j < 5; ++j)
        gunler[size_t(j)] = d[KGun + j];
    const std::array<double, 5> tutarlar =
        brutuDagit(st.sonuc.MthBrut - b.mesai[0] - b.mesai[1] + b.eksik, gunler);
    for (int j = 0; j < 5; ++j)
        d.yaz(KGunTutar + j, tutarlar[size_t(j)]);
    // brutler may be null when the caller does not need the gross parts.
    if (brutler)
        *brutler = b;
    return true;
}

// ---- The month's calculation ----

static bool adim(const AdimCalistirici &calistir, AyAdimi a, const std::function<void()> &govde)
{
    // With no runner, the step always runs and counts as done.
    if (!calistir) {
        govde();
        return true;
    }
    // The runner decides whether the body runs; its answer is returned.
    return calistir(a, govde);
}

GunKontrolu sskGunKontrolu(CalcState &st, AyDegerleri &d, UcretTipi tip, int yil, int ay,
                           const AdimCalistirici &calistir)
{
    GunKontrolu k;
    adim(calistir, AyAdimi::GunKontrolu, [&] {
        const int ayGunu = ayinGunSayisi(yil, ay);
        // A gross-paid person's daily wage must be known before the count and the day amounts.
        const bool brut = st.PerHesaplamaTipi == QLatin1String("B");
        if (brut)
            gunlukUcretHesapla(st, d, tip);
        bool sayildi = false;
        // sayildi is set only inside the body, so a runner that skips the count leaves k at its
        // defaults.
        adim(calistir, AyAdimi::GunSayimi, [&] {
            k.sayim = sskGunuBul(d, tip, ayGunu);
            sayildi = true;
        });
        // The day amounts follow the count, refused or failed as it may be.
        if (brut)
            gunTutarlariniYaz(st, d, tip);
        if (!sayildi)
            return;
        if (!k.sayim.uygun) {
            k.sonuc = GunKontrolu::SayimReddi;
            return;
        }
        k.sskGunu = toByte(d[KSskGunu]);
        // The expected days are found after the count, and they may lower the missing-day box
        // again.
        k.beklenen = beklenenGun(d, tip, ayGunu);
        k.sonuc = sskGunuUygun(tip, k.sskGunu, k.beklenen) ? GunKontrolu::Uygun : GunKontrolu::Uyusmuyor;
    });
    return k;
}

void sonucKutulariniBosalt(AyDegerleri &d)
{
    for (int j = 0; j < 5; ++j)
        d.yaz(KGunTutar + j, 0);
    // The deduction total is zeroed here too; ozelKesintiToplami refills it right after.
    for (int i : {KEksikSaatTutar, KGenelMesaiTutar, KFazlaMesaiTutar, KSskGunu, KKesintiToplami})
        d.yaz(i, 0);
}

void saatTutarlariniHesapla(CalcState &st, AyDegerleri &d, UcretTipi tip)
{
    for (int i : {KEksikSaat, KGenelMesaiSaat, KFazlaMesaiSaat})
        saatTutariHesapla(st, d, tip, i);
}

AyHesabi ayiHesapla(CalcState &st, AyDegerleri &d, UcretTipi tip, int yil, int ay, const AdimCalistirici &calistir)
{
    AyHesabi h;
    // The month is marked not calculated first, so a throw further on leaves it unmarked.
    st.PuantajHesaplandi = false;
    st.HesapAy = toInteger(ay);
    st.HesapYil = toInteger(yil);
    // Every amount worked out from other boxes is worked out afresh: what
    // the boxes held before is no input.
    sonucKutulariniBosalt(d);
    ozelKesintiToplami(d);
    // Hour amounts come before the day check; they leave GunlukUcret and SaatlikUcret in the
    // state.
    saatTutarlariniHesapla(st, d, tip);
    h.kontrol = sskGunKontrolu(st, d, tip, yil, ay, calistir);
    if (h.kontrol.uygun()) {
        if (st.PerHesaplamaTipi == QLatin1String("B")) {
            bruttenNete(st, d);
            h.hesaplandi = true;
        } else {
            ozelKesintiToplami(d);
            NetBrutleri b;
            h.hesaplandi = nettenBrute(st, d, tip, &b);
            if (h.hesaplandi)
                h.brutler = b;
        }
    }
    // Any month that is not calculated, refused or failed, has its state results cleared.
    if (!h.hesaplandi)
        ClearHesapSonuc(st);
    st.PuantajHesaplandi = h.hesaplandi;
    // The ceiling is checked against the gross as the result box shows it, or against 0 when
    // nothing was calculated.
    h.tavanMesaji = tavanMesaji(h.hesaplandi ? kutudaGosterilen(KSonuc, st.sonuc.MthBrut) : 0, st.KanunSskTavan);
    return h;
}

AyHesabi ayiHesaplaYaDaReddet(CalcState &st, AyDegerleri &d, UcretTipi tip, int yil, int ay,
                              const AdimCalistirici &calistir)
{
    try {
        return ayiHesapla(st, d, tip, yil, ay, calistir);
    } catch (const AyReddi &e) {
        // Thrown after the days were found to agree.
        AyHesabi h;
        h.kontrol.sonuc = GunKontrolu::Uygun;
        // The refusal text is kept and the state results are cleared, but the boxes keep whatever
        // was written before the throw.
        h.reddi = e.description();
        ClearHesapSonuc(st);
        st.PuantajHesaplandi = false;
        return h;
    }
}

void kodlariOku(AyDegerleri &d, KodOnbellegi &kodlar)
{
    for (size_t i = 0; i < size_t(kEkSlotSayisi); ++i) {
        // Each slot's income code gives a description and flags, and its deduction code a
        // description, through the same cache.
        const EkGelir gelir = gelirKoduOku(kodlar, d.gelirKodu[i]);
        EkGelir &e = d.gelirler[i];
        e.aciklama = gelir.aciklama;
        e.sigorta = gelir.sigorta;
        e.vergi = gelir.vergi;
        d.giderAciklamalari[i] = kodlar.aciklama(toByte(d.giderKodu[i]), core::kodGider);
    }
}

EkGelir gelirKoduOku(KodOnbellegi &kodlar, int kod)
{
    // Codes above a byte fail in toByte.
    const std::uint8_t gelir = toByte(kod);
    EkGelir e;
    e.aciklama = kodlar.aciklama(gelir, core::kodGelir);
    const QString flags = kodlar.bayraklar(gelir);
    // The first character is the SGK flag and the second the tax flag: "10" gives sigorta true and
    // vergi false.
    e.sigorta = flags.left(1) == QLatin1String("1");
    e.vergi = flags.mid(1, 1) == QLatin1String("1");
    return e;
}

KodOkunusu kodOkunusu(const AyDegerleri &d)
{
    KodOkunusu o;
    for (size_t i = 0; i < size_t(kEkSlotSayisi); ++i) {
        const EkGelir &e = d.gelirler[i];
        // The calculation decides meal income, union dues and the BES percentage from the
        // description texts.
        o.gelirler[i] = KodOkunusu::Gelir{e.sigorta, e.vergi, yemekGeliri(e.aciklama)};
        const QString &gider = d.giderAciklamalari[i];
        o.giderler[i] = KodOkunusu::Gider{sendikaAidati(gider), besOrani(gider)};
    }
    return o;
}

void kayitliAyiAc(AyDegerleri &d, const PuantajSatiri &s, const std::optional<Kumulatif> &onceki,
                  KodOnbellegi &kodlar)
{
    // The month's own wage; a month stored before it was kept keeps the
    // wage box as the caller filled it (the card's).
    if (s.ucret)
        d.yaz(KUcret, *s.ucret);
    // Stored day values go through yaz, so they are rounded as the boxes show them when
    // kutudakiGibi is set.
    for (int i = 0; i < kGunKolonSayisi; ++i)
        d.yaz(kGunKutulari[size_t(i)], s.gunler[size_t(i)]);
    // Codes are bytes: a stored code above 255 fails here.
    d.eksikGunNedeni = s.eksikGunNedeni;
    toByte(s.eksikGunNedeni);
    for (int i = 0; i < kEkSlotSayisi; ++i) {
        d.gelirKodu[size_t(i)] = s.ekGelir[size_t(i)];
        d.yaz(KEkGelirTutar + i, s.ekGelirTutar[size_t(i)]);
        d.giderKodu[size_t(i)] = s.ekGider[size_t(i)];
        d.yaz(KEkGiderTutar + i, s.ekGiderTutar[size_t(i)]);
    }
    // The codes must be in place before their descriptions and flags are read.
    kodlariOku(d, kodlar);
    // With no earlier month, the previous cumulative base and tax are 0.
    d.yaz(KOncekiKumMatrah, onceki ? onceki->kumVergiMatrahi : 0);
    d.yaz(KOncekiKumVergi, onceki ? onceki->kumVergi : 0);
}

core::AyinOranlari hesabinOranlari(const CalcState &st)
{
    core::AyinOranlari o;
    o.sgk = st.PerSskKesOrani;
    o.prim = st.FirmaPrimOranlari;
    // Unemployment insurance counts as on unless the person's switch is "H".
    o.issizlik = st.FirmaIssizlikSigortasi != QLatin1String("H");
    o.isverenIssizlik = st.KanunIsverenIssizlikOrani;
    o.isciIssizlik = st.KanunIsciIssizlikOrani;
    return o;
}

PuantajSatiri ayinSatiri(const AyDegerleri &d, const AyAnahtari &key, const QString &adSoyad, const QString &sgkNo,
                         const CalcState &st)
{
    PuantajSatiri satir;
    satir.anahtar = key;
    satir.adSoyad = adSoyad;
    satir.sgkNo = sgkNo;
    satir.ucret = d[KUcret];
    // The status is taken from the state, so a change made with sgkStatusunuUygula is what gets
    // stored.
    satir.sgkStatu = core::sgkStatuMetni(core::SgkStatu(st.PerSgkStatu));
    satir.oranlar = hesabinOranlari(st);
    for (int i = 0; i < kGunKolonSayisi; ++i)
        satir.gunler[size_t(i)] = d[kGunKutulari[size_t(i)]];
    satir.eksikGunNedeni = d.eksikGunNedeni;
    for (int i = 0; i < kEkSlotSayisi; ++i) {
        satir.ekGelir[size_t(i)] = d.gelirKodu[size_t(i)];
        satir.ekGelirTutar[size_t(i)] = d[KEkGelirTutar + i];
        satir.ekGider[size_t(i)] = d.giderKodu[size_t(i)];
        satir.ekGiderTutar[size_t(i)] = d[KEkGiderTutar + i];
    }
    sonuclariAl(satir, st);
    satir.oncekiKumVergiMatrahi = d[KOncekiKumMatrah];
    satir.oncekiKumVergi = d[KOncekiKumVergi];
    return satir;
}

} // namespace payroll
