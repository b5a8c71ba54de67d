#include "payroll/engine/engine.h"

#include "core/base/numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace payroll {

using core::Val;

namespace {

// A firm switch takes its amount unless it is "H", in both directions.
bool applies(const QString &firmSwitch) { return firmSwitch != QLatin1String("H"); }

// --- net to gross -----------------------------------------------------------

// Past this gross (in kuruş) no net is looked for.
constexpr std::int64_t kEnBuyuk = std::int64_t(1e12);

// The smallest c >= lo whose net f(c) is at least `hedef`, all in kuruş;
// f does not fall as c grows. The search starts at `tahmin` and moves by
// secants (the net is linear between the law's steps), halving the bracket
// whenever a secant gains less. None when no c up to kEnBuyuk reaches it.
// `oncekiNet`, when given, gets f(c - 1) of the c returned where the search
// computed it.
template <class F>
std::optional<std::int64_t> enKucuk(std::int64_t lo, std::int64_t tahmin, std::int64_t hedef, F f,
                                    std::optional<std::int64_t> *oncekiNet = nullptr)
{
    std::int64_t alt = lo, ust = -1; // f(alt) < hedef <= f(ust) once known
    std::int64_t x = std::max(lo, tahmin);
    std::int64_t fx = f(x);
    if (fx >= hedef) {
        if (x == lo)
            return lo;
        ust = x;
        const std::int64_t fl = f(lo);
        if (fl >= hedef)
            return lo;
        x = lo;
        fx = fl;
    }
    std::int64_t fAlt = fx, fUst = 0;
    alt = x;
    // The last two points for the secant.
    std::int64_t p0 = x, f0 = fx, p1 = x, f1 = fx;
    bool yarila = false;
    for (int adim = 0; adim < 400; ++adim) {
        if (ust >= 0 && ust - alt <= 1) {
            if (oncekiNet && alt == ust - 1)
                *oncekiNet = fAlt;
            return ust;
        }
        std::int64_t y;
        if (ust >= 0 && yarila) {
            y = alt + (ust - alt) / 2;
        } else if (p1 != p0 && f1 != f0) {
            const double egim = double(f1 - f0) / double(p1 - p0);
            const double kok = double(p1) + double(hedef - f1) / egim;
            y = std::isfinite(kok) && std::fabs(kok) < double(kEnBuyuk) * 2 ? std::int64_t(std::ceil(kok)) : alt + 1;
        } else {
            // Nothing to aim by yet: the shortfall at a slope of one.
            y = alt + std::max<std::int64_t>(1, hedef - fAlt);
        }
        if (y <= alt)
            y = alt + 1;
        if (ust >= 0 && y >= ust)
            y = ust - 1;
        if (ust < 0 && y > kEnBuyuk) {
            if (alt >= kEnBuyuk)
                return std::nullopt;
            y = kEnBuyuk;
        }
        const std::int64_t genislik = ust >= 0 ? ust - alt : 0;
        const std::int64_t fy = f(y);
        p0 = p1;
        f0 = f1;
        p1 = y;
        f1 = fy;
        if (fy >= hedef) {
            ust = y;
            fUst = fy;
        } else {
            alt = y;
            fAlt = fy;
        }
        // A secant that did not halve the bracket is followed by a halving.
        yarila = !yarila && genislik > 0 && (ust - alt) * 2 > genislik;
    }
    (void)fUst;
    return std::nullopt;
}

// As enKucuk, where f falls by a kuruş here and there as its rounded parts
// do: below the crossing the search found, every c is tried downwards until
// f lies so far under `hedef` that no smaller c can reach it. `pay` is how far
// f strays at most from a net of exact parts that rises with c, so f(c') <=
// the exact net at c' + pay <= the exact net at c + pay <= f(c) + 2 pay.
// The callers set the grosses they keep; the state is left at the last one
// tried.
// `kesin` gives, after f(c), the net at c of exact parts, which rises with c
// and lies within `pay` of f(c): where it is under hedef - pay no smaller c
// reaches hedef either.
template <class F, class K>
std::optional<std::int64_t> enKucukYuvarli(std::int64_t lo, std::int64_t tahmin, std::int64_t hedef, double pay, F f,
                                           K kesin)
{
    std::optional<std::int64_t> oncekiNet;
    const std::optional<std::int64_t> bulunan = enKucuk(lo, tahmin, hedef, f, &oncekiNet);
    if (!bulunan)
        return bulunan;
    std::int64_t enIyi = *bulunan;
    for (std::int64_t c = enIyi - 1; c >= lo; --c) {
        const bool hesaplanmis = c == *bulunan - 1 && oncekiNet;
        const std::int64_t fc = hesaplanmis ? *oncekiNet : f(c);
        if (fc >= hedef)
            enIyi = c;
        else if (double(fc) + 2 * pay < double(hedef) || (!hesaplanmis && kesin() + pay < double(hedef)))
            break;
    }
    return enIyi;
}

// The month of some grosses computed as gross to net does it, from the
// state the search started with.
class NetAyi {
public:
    NetAyi(CalcState &st, const NetInputs &in)
        : m_st(st), m_sabitler(aySabitleri(st)), m_giris(st.sonuc), m_kum(st.KumVergiMatrahi),
          m_kumVergi(st.KumVergi), m_onceki(st.OncekiKumVergiMatrahi)
    {
        m_kalemler.yemekIstisnasi = in.yemekIstisnasi;
        m_kalemler.sendika = in.sendika;
        m_ekGider = in.ekGider;
        m_besOrani = in.besOrani;
        // Each extra joins the month when its gross is looked for.
        for (int k = 0; k < kEkKalemSayisi; ++k) {
            m_kalemler.ekler[size_t(k)] = in.ekler[size_t(k)];
            m_kalemler.ekler[size_t(k)].tutar = 0;
            m_kalemler.ekler[size_t(k)].tur = EkTuru::Yok;
        }
    }
    AyKalemleri &kalemler() { return m_kalemler; }
    // The net before the AGİ, in kuruş.
    std::int64_t net()
    {
        ++m_hesaplar;
        return hesapla();
    }
    // The month of the grosses set; its net before AGİ in kuruş.
    std::int64_t hesapla()
    {
        m_st.sonuc = m_giris;
        m_st.KumVergiMatrahi = m_kum;
        m_st.KumVergi = m_kumVergi;
        m_st.OncekiKumVergiMatrahi = m_onceki;
        m_st.EkGiderToplam = tl(kurus(m_ekGider) + kurus(bes()));
        ayBazlari(m_st, m_kalemler);
        m_vergiyeTabi = m_st.sonuc.MthVergi;
        return CalcNetUcret(m_st, m_sabitler);
    }
    // The net before AGİ of the month last computed with its premiums,
    // shares, stamp tax, BES and the tax after the month exact, in kuruş (the
    // tax before the month as gross to net rounds it, a constant): it rises
    // with the gross, and the rounded net lies within yuvarlamaPayi of it.
    double kesinNet() const
    {
        const HesapSonuc &s = m_st.sonuc;
        const auto tam = [](double base, core::Oran rate, int per) {
            return base * double(rate.yuzdeBir()) / (per * 100);
        };
        const double sgk = tam(s.MthSigorta, m_st.PerSskKesOrani, 100);
        const double issizlik = m_sabitler.issizlik ? tam(s.MthIssizlik, m_st.KanunIsciIssizlikOrani, 100) : 0.0;
        const double damga = m_sabitler.damga ? tam(s.MthDamgaVergisi, m_st.KanunDamgaVergisiOrani, 1000) : 0.0;
        double vergi = 0;
        if (m_sabitler.vergi) {
            const TaxBrackets dilimler(*m_sabitler.dilimler);
            const double taban = std::max(0.0, m_vergiyeTabi - (s.PuaVergiIndirimi + sgk + issizlik));
            vergi = dilimler.tax(m_st.OncekiKumVergiMatrahi + taban)
                - tl(dilimler.taxKurus(kurus(m_st.OncekiKumVergiMatrahi)));
        }
        const double besKesin = m_besOrani >= 1 ? m_besOrani * m_kalemler.ucret / 100 : 0.0;
        return (s.MthBrut - sgk - issizlik - damga - vergi - m_ekGider - besKesin) * 100;
    }
    // How far, in kuruş, the net before AGİ of these whole-kuruş parts strays
    // at most from the net of exact ones: the stamp tax, the SGK premium, the
    // employee's unemployment share, the cumulative tax and a BES deduction
    // half a kuruş each, and the tax its highest rate of the kuruş the
    // premiums' rounding moves its base.
    double yuvarlamaPayi() const
    {
        double oran = 0;
        if (m_sabitler.dilimler)
            for (const VergiDilimi &d : *m_sabitler.dilimler)
                oran = std::max(oran, d.oran.deger());
        // A hair more for the double arithmetic of the exact net.
        return 0.5 * (m_besOrani >= 1 ? 5 : 4) + oran / 100 + 1e-3;
    }
    // The BES deduction on the wage's gross, as a gross-paid month takes it.
    double bes() const { return m_besOrani >= 1 ? oranPayi(m_kalemler.ucret, core::Oran::tam(m_besOrani), 100) : 0.0; }
    int hesaplar() const { return m_hesaplar; }
    void geriAl()
    {
        m_st.sonuc = m_giris;
        m_st.KumVergiMatrahi = m_kum;
        m_st.KumVergi = m_kumVergi;
        m_st.OncekiKumVergiMatrahi = m_onceki;
    }

private:
    CalcState &m_st;
    const AySabitleri m_sabitler;
    AyKalemleri m_kalemler;
    const HesapSonuc m_giris;
    const double m_kum;
    const double m_kumVergi;
    const double m_onceki;
    double m_ekGider = 0;
    int m_besOrani = 0;
    int m_hesaplar = 0;
    double m_vergiyeTabi = 0; // the month's taxable amount less union dues, before reductions and premiums
};

// The two overtime amounts of their hours at the daily gross of a whole
// month's gross / 30, in whole kuruş; a rate of 0 or below counts as 1.
std::array<double, 2> mesaiTutarlari(const CalcState &st, std::int64_t ayBrutu, const std::array<double, 2> &saat)
{
    std::array<double, 2> t{};
    const core::Oran oranlar[2] = {st.KanunGenelMesaiOrani, st.KanunFazlaMesaiOrani};
    for (int i = 0; i < 2; ++i) {
        const core::Oran oran = oranlar[i].pozitif() ? oranlar[i] : core::Oran::tam(1);
        t[size_t(i)] = tl(saatTutariKurus(saat[size_t(i)], ayBrutu, 30, st.KanunGunlukCalismaSaati, oran));
    }
    return t;
}

// The missing hours' amount at the same daily gross, in whole kuruş.
double eksikSaatTutari(const CalcState &st, std::int64_t ayBrutu, double saat)
{
    return tl(saatTutariKurus(saat, ayBrutu, 30, st.KanunGunlukCalismaSaati, core::Oran::tam(1)));
}

// The gross of the wage alone whose net before AGİ reaches `net`.
std::optional<std::int64_t> ucretBrutu(NetAyi &ay, double net)
{
    const std::int64_t hedef = kurus(net);
    return enKucukYuvarli(
        0, hedef, hedef, ay.yuvarlamaPayi(),
        [&](std::int64_t c) {
            ay.kalemler().ucret = tl(c);
            return ay.net();
        },
        [&] { return ay.kesinNet(); });
}

// The wage's gross with its overtime and less its missing hours, summed as
// a gross-paid month sums its day and hour amounts.
double saatlerle(const NetBrutleri &b)
{
    return tl(kurus(b.ucret) + kurus(b.mesai[0]) + kurus(b.mesai[1]) - kurus(b.eksik));
}

// The gross of a whole month of the agreed wage alone (30 SGK days of its
// net, whatever the days worked), in kuruş: its / 30 is the daily gross the
// hours are priced at. None when no gross gives its net.
std::optional<std::int64_t> ayinBrutu(const CalcState &st, const NetInputs &in)
{
    NetInputs yalnizUcret;
    yalnizUcret.yemekIstisnasi = 0;
    CalcState ayi = st;
    ayi.SskGunu = 30;
    NetAyi ucretAyi(ayi, yalnizUcret);
    return ucretBrutu(ucretAyi, in.ucretNeti);
}

} // namespace

AySabitleri aySabitleri(CalcState &st)
{
    AySabitleri k;
    // The net floor of the communiqué, from 2016 on and when switched on.
    if (st.HesapYil > 2015 && Val(st.TebligKontrol) == 1)
        k.asgariNetTaban = st.TebligNetTaban;
    k.damga = applies(st.FirmaDamgaPulu);
    k.issizlik = applies(st.FirmaIssizlikSigortasi);
    k.vergi = applies(st.FirmaVergi);
    k.indirim = taxReductions(st);
    k.agi = agiApplies(st);
    if (k.agi)
        k.agiTutari = agiTutari(st, agiOrani(st).oran);
    k.dilimler = &st.VergiDilimleri;
    return k;
}

void CalcNetUcret(CalcState &st) { CalcNetUcret(st, aySabitleri(st)); }

std::int64_t CalcNetUcret(CalcState &st, const AySabitleri &k)
{
    auto &s = st.sonuc;
    st.AsgariNetTaban = k.asgariNetTaban;
    // The month in whole kuruş: each base taken to the kuruş once, every
    // share worked out from it, each amount written back once.
    const std::int64_t brut = kurus(s.MthBrut);
    s.MthBrut = tl(brut);
    s.MthDamgaVergisi = tl(kurus(s.MthDamgaVergisi));
    const std::int64_t vergiyeTabi = kurus(s.MthVergi);
    s.MthVergi = tl(vergiyeTabi);
    // A premium base in whole kuruş held to the SGK ceiling (a base equal to
    // it stays).
    const auto tavanli = [&st](double &baz) {
        const std::int64_t b = kurus(baz);
        baz = tl(b);
        if (baz > st.KanunSskTavan) {
            baz = st.KanunSskTavan;
            return kurus(baz);
        }
        return b;
    };

    // A share a switch turns off keeps what the state holds.
    const std::int64_t damga = k.damga ? stampTax(st, brut) : kurus(s.PuaDamgaVergisi);
    s.PuaDamgaVergisi = tl(damga);

    const std::int64_t sgk = sgkEmployeePremium(st, tavanli(s.MthSigorta));
    s.PuaSigorta = tl(sgk);

    // Unemployment insurance on the capped base too, as net to gross takes it.
    const std::int64_t issizlikBazi = tavanli(s.MthIssizlik);
    tavanli(s.MthIssizlikIsci);
    if (k.issizlik)
        s.PuaIssizlikIsveren = tl(unemploymentEmployerShare(st, issizlikBazi));
    const std::int64_t issizlikIsci =
        k.issizlik ? unemploymentEmployeeShare(st, issizlikBazi) : kurus(s.PuaIssizlikIsci);
    s.PuaIssizlikIsci = tl(issizlikIsci);

    if (k.indirim.apply)
        s.MthVergiIndirimi = k.indirim.special;
    s.PuaVergiIndirimi = k.indirim.total;

    std::int64_t vergi = 0;
    if (k.vergi) {
        const std::int64_t matrah = incomeTaxBase(vergiyeTabi, kurus(k.indirim.total), sgk, issizlikIsci, 0);
        s.MthVergi = tl(matrah);
        if (st.HesapAy == 1)
            st.OncekiKumVergiMatrahi = 0;
        vergi = cumulativeIncomeTax(st, TaxBrackets(*k.dilimler), kurus(st.OncekiKumVergiMatrahi), matrah);
    } else {
        vergi = kurus(s.PuaVergi);
    }
    s.PuaVergi = tl(vergi);

    std::int64_t agi = 0;
    if (k.agi)
        agi = agiPaid(kurus(k.agiTutari), vergi);

    // The net of the whole-kuruş parts, raised to the floor by more AGİ.
    const std::int64_t agiOncesi = netPay(brut, 0, Deductions{damga, sgk, issizlikIsci, vergi}, kurus(st.EkGiderToplam));
    if (st.AsgariNetTaban > 0 && tl(agiOncesi + agi) < st.AsgariNetTaban)
        agi = kurus(st.AsgariNetTaban) - agiOncesi;
    s.PuaAgi = tl(agi);
    s.PuaNetUcret = tl(agiOncesi + agi);
    return agiOncesi;
}

void ayBazlari(CalcState &st, const AyKalemleri &k)
{
    // Summed in kuruş: each base is the kuruş sum of its parts.
    auto &s = st.sonuc;
    std::int64_t brut = kurus(k.ucret), sigorta = brut, vergi = brut;
    auto ekle = [&](const EkKalem &e) {
        const std::int64_t t = kurus(e.tutar);
        brut += t;
        if (e.sigorta)
            sigorta += t;
        if (e.vergi)
            vergi += t;
    };
    for (const EkKalem &e : k.ekler)
        if (e.tur == EkTuru::Yemek) {
            ekle(e);
            // The exemption lowers the SGK base whatever the row's flag.
            sigorta -= kurus(k.yemekIstisnasi);
            break;
        }
    for (const EkKalem &e : k.ekler)
        if (e.tur == EkTuru::Diger)
            ekle(e);
    vergi -= kurus(k.sendika);
    s.MthBrut = tl(brut);
    s.MthSigorta = tl(sigorta);
    s.MthVergi = tl(vergi);
    s.MthVergiIndirimi = 0;
    s.MthDamgaVergisi = s.MthBrut;
    // The unemployment bases are taken before the engine caps the SGK base.
    s.MthIssizlik = s.MthSigorta;
    s.MthIssizlikIsci = s.MthSigorta;
}

double agiOncesiNet(const CalcState &st)
{
    const auto &s = st.sonuc;
    const Deductions d{kurus(s.PuaDamgaVergisi), kurus(s.PuaSigorta), kurus(s.PuaIssizlikIsci), kurus(s.PuaVergi)};
    return tl(netPay(kurus(s.MthBrut), 0, d, kurus(st.EkGiderToplam)));
}

bool CalcBrutFromNet(CalcState &st, const NetInputs &in, NetBrutleri *brutler)
{
    if (st.HesapAy == 1)
        st.OncekiKumVergiMatrahi = 0;
    if (in.gunBazi == 0)
        return false; // no day base, no target
    bool sayilar = std::isfinite(in.net) && std::isfinite(in.ekGider) && std::isfinite(in.yemekIstisnasi)
        && std::isfinite(in.sendika) && std::isfinite(in.ucretNeti);
    for (const EkKalem &e : in.ekler)
        sayilar = sayilar && std::isfinite(e.tutar);
    for (double saat : in.mesaiSaati)
        sayilar = sayilar && std::isfinite(saat);
    if (!sayilar)
        return false;
    NetAyi ay(st, in);
    NetBrutleri b;
    const double ucretNeti = in.net / in.gunBazi * st.SskGunu;
    const std::optional<std::int64_t> ucret = ucretBrutu(ay, ucretNeti);
    if (!ucret) {
        ay.geriAl();
        return false;
    }
    b.ucret = tl(*ucret);
    std::int64_t hedef = kurus(ucretNeti);

    // Overtime and missing hours at the daily gross of the agreed wage, in
    // whole kuruş: what the overtime adds to the net is promised with it,
    // what the missing hours take off is not.
    const bool saatler = in.mesaiSaati[0] != 0 || in.mesaiSaati[1] != 0 || in.eksikSaat != 0;
    if (in.ucretNeti > 0 && st.KanunGunlukCalismaSaati != 0 && saatler) {
        const std::optional<std::int64_t> ayBrutu = ayinBrutu(st, in);
        if (!ayBrutu) {
            ay.geriAl();
            return false;
        }
        b.mesai = mesaiTutarlari(st, *ayBrutu, in.mesaiSaati);
        b.eksik = eksikSaatTutari(st, *ayBrutu, in.eksikSaat);
        if (saatlerle(b) < 0) {
            // The missing hours take more than the wage's gross: no month.
            b.eksikBrutuAsiyor = true;
            if (brutler)
                *brutler = b;
            ay.geriAl();
            return false;
        }
        ay.kalemler().ucret = b.ucret;
        const std::int64_t once = ay.net();
        ay.kalemler().ucret = saatlerle(b);
        hedef += ay.net() - once;
    }
    ay.kalemler().ucret = saatlerle(b);

    // Each extra income in turn, on top of what came before it, by the
    // rules of its own kind.
    for (int k = 0; k < kEkKalemSayisi; ++k) {
        const EkKalem &e = in.ekler[size_t(k)];
        if (e.tur == EkTuru::Yok || !(e.tutar > 0))
            continue;
        hedef += kurus(e.tutar);
        EkKalem &kalem = ay.kalemler().ekler[size_t(k)];
        kalem.tur = e.tur;
        const std::optional<std::int64_t> brut = enKucukYuvarli(
            1, kurus(e.tutar), hedef, ay.yuvarlamaPayi(),
            [&](std::int64_t c) {
                kalem.tutar = tl(c);
                return ay.net();
            },
            [&] { return ay.kesinNet(); });
        if (!brut) {
            ay.geriAl();
            return false;
        }
        kalem.tutar = tl(*brut);
        b.ekler[size_t(k)] = kalem.tutar;
    }
    // The month stored is the gross-to-net month of these grosses. Its net
    // before AGİ is the promised one, or a little above it where no whole
    // kuruş of gross gives it exactly: the employee never gets less.
    ay.hesapla();
    b.bes = ay.bes();
    b.hedef = tl(hedef);
    b.hesaplar = ay.hesaplar() + 1;
    if (brutler)
        *brutler = b;
    return true;
}

int enBuyukBesOrani(const CalcState &st)
{
    // What one more lira of gross takes, in billionths of a lira: under the
    // ceiling the SGK premium, the employee's unemployment share, the stamp
    // tax and the top bracket's rate of what the premiums leave; above it
    // the stamp tax and the top rate alone.
    // Rates past the whole are held at it.
    const auto orani = [](core::Oran o, std::int64_t butun) {
        return std::clamp<std::int64_t>(o.yuzdeBir(), 0, butun);
    };
    const std::int64_t sgk = orani(st.PerSskKesOrani, 10'000);
    const std::int64_t issizlik = applies(st.FirmaIssizlikSigortasi) ? orani(st.KanunIsciIssizlikOrani, 10'000) : 0;
    const std::int64_t damga = applies(st.FirmaDamgaPulu) ? orani(st.KanunDamgaVergisiOrani, 100'000) : 0;
    std::int64_t vergi = 0;
    if (applies(st.FirmaVergi)) {
        for (const VergiDilimi &d : st.VergiDilimleri)
            if (d.limitKurus > 0)
                vergi = std::max(vergi, orani(d.oran, 10'000));
    }
    const std::int64_t altinda =
        1'000'000'000 - (sgk + issizlik) * 100'000 - damga * 10'000 - vergi * (10'000 - sgk - issizlik) * 10;
    const std::int64_t ustunde = 1'000'000'000 - damga * 10'000 - vergi * 100'000;
    const std::int64_t kalan = std::min(altinda, ustunde);
    // p % of the gross is p x 10.000.000 billionths; the net must still rise.
    if (kalan <= 0)
        return 0;
    return int(std::min<std::int64_t>((kalan - 1) / 10'000'000, 100));
}

double CalcYemekIstisnasi(const CalcState &state, std::int16_t days)
{
    // The daily exemption, 6 % of the minimum wage / 30, in whole kuruş.
    const std::int64_t daily = core::bolYuvarla(__int128(kurus(state.KanunAsgariUcret)) * 6, 3000);
    return tl(days * daily);
}

} // namespace payroll
