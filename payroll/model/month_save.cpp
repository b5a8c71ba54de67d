/*
 * Gathers what a month's calculation rests on (the staff card, the firm switches, the previous
 * month's cumulative tax, the stored month and the period's settings), applies it to a calculation
 * state, and recalculates or saves a month. ayiHesaplayipYaz rereads all of this inside the write
 * transaction and compares it with what the screen read when the month was opened. It writes only
 * when nothing the result depends on has changed; otherwise it reports what changed and returns
 * the fresh calculation. kayitliAyinHesabi recalculates a stored month from its own inputs without
 * writing. hesapDegistiMesaji turns the change flags into the clerk's message.
 */
#include "payroll/model/month_save.h"

#include "core/base/numbers.h"
#include "core/model/firm_values.h"
#include "core/model/sgk_statu.h"
#include "payroll/model/law_params.h"
#include "payroll/model/lookups.h"
#include "payroll/model/staff_list.h"
#include "payroll/model/timesheet_calc.h"
#include "platform/db/values.h"

#include <algorithm>

namespace payroll {

AyinDayanaklari dayanaklariOku(core::Database &db, const AyAnahtari &key)
{
    AyinDayanaklari g;
    g.kart = kartiOku(db, key.tcno);
    if (g.kart)
        kartGunleri(*g.kart, key.yil, key.ay);
    g.firma = firmaAnahtarlariOku(db);
    g.onceki = oncekiKumulatif(db, key);
    g.kayitliAy = ayOku(db, key);
    // The month's own wage comes only from a stored month; ucret() prefers it over the card's.
    if (g.kayitliAy)
        g.ayUcreti = g.kayitliAy->ucret;
    g.ayarlar = ayinAyarlariOku(Donem{key.yil, key.ay});
    return g;
}

// The wage the month is worked out with: the stored month's own, then the card's, else none when
// there is neither a card nor a stored wage.
std::optional<double> AyinDayanaklari::ucret() const
{
    if (ayUcreti)
        return ayUcreti;
    if (kart)
        return kart->ucret;
    return std::nullopt;
}

void dayanaklariUygula(CalcState &st, const AyinDayanaklari &g)
{
    ayinAyarlariniUygula(st, g.ayarlar);
    // Without a card the person gets no SGK status rather than keeping the state's.
    if (g.kart)
        kartiUygula(st, *g.kart);
    else
        st.PerSgkStatu = core::SgkStatuYok;
    // With no stored firm switches, the state's current ones are applied again, so the call still
    // runs with the card's apprentice and retired flags (both false without a card).
    const FirmaAnahtarlari firma = g.firma.value_or(
        FirmaAnahtarlari{st.FirmaIssizlikSigortasi, st.FirmaVergi, st.FirmaDamgaPulu, st.FirmaPrimOranlari});
    firmaAnahtarlariniUygula(st, firma, g.kart && g.kart->cirak, g.kart && g.kart->emekli);
}

bool ayniKanun(const CalcState &a, const CalcState &b)
{
    // Two states price the law alike only when the validity date, the daily hours, every amount
    // and rate field listed in kKanunParametreleri, the tax brackets and the effective floor are
    // all equal; a parameter without an amount or rate member is skipped for it.
    if (a.KanunGecerlilikTarihi != b.KanunGecerlilikTarihi || a.KanunGunlukCalismaSaati != b.KanunGunlukCalismaSaati)
        return false;
    for (const parameters::KanunParametresi &p : parameters::kKanunParametreleri) {
        if (p.tutarAlani && !(a.*p.tutarAlani == b.*p.tutarAlani))
            return false;
        if (p.oranAlani && !(a.*p.oranAlani == b.*p.oranAlani))
            return false;
    }
    // The communiqué's floor as the calculation takes it: only "1" sets it.
    auto taban = [](const CalcState &s) { return core::Val(s.TebligKontrol) == 1 ? s.TebligNetTaban : 0.0; };
    // Example: switch "0" with floor 500 and switch "0" with floor 700 both give 0 and compare
    // equal.
    return a.VergiDilimleri == b.VergiDilimleri && taban(a) == taban(b);
}

bool ayniSendikaAnahtari(const CalcState &a, const CalcState &b)
{
    // Only whether each switch is exactly "1" counts, so "0" and an empty text compare equal.
    return (a.SendikaVergiIndirimi == QLatin1String("1")) == (b.SendikaVergiIndirimi == QLatin1String("1"));
}

bool ayniHesapKarti(const AyKarti &a, const AyKarti &b)
{
    // Card fields not listed here do not make two cards differ.
    return a.hesaplamaTipi == b.hesaplamaTipi && a.ucretTipi == b.ucretTipi && a.ucret == b.ucret
        && a.sskKesOrani == b.sskKesOrani && a.ozelIndirim == b.ozelIndirim
        && a.sakatlikDerecesi == b.sakatlikDerecesi && a.gocmenStatu == b.gocmenStatu && a.agi == b.agi
        && a.cocuk == b.cocuk && a.medeniDurum == b.medeniDurum && a.esiCalisiyor == b.esiCalisiyor
        && a.girisGunu == b.girisGunu && a.cikisGunu == b.cikisGunu && a.cirak == b.cirak
        && a.emekli == b.emekli && a.sgkStatu == b.sgkStatu;
}

bool ayniAy(const PuantajSatiri &a, const PuantajSatiri &b, QStringList *farklar)
{
    // Both rows go through ayDegerleri, so the cells line up one to one with the month's columns,
    // which follow the identity columns in puantajKolonlari().
    platform::db::Values va, vb;
    ayDegerleri(a, va);
    ayDegerleri(b, vb);
    const QStringList kolonlar = puantajKolonlari();
    bool ayni = true;
    for (std::size_t i = 0; i < va.cells().size(); ++i) {
        const auto &x = va.cells()[i];
        const auto &y = vb.cells()[i];
        // Cells match only when the kind and all three payloads are equal, so a 0 held as an
        // integer differs from a 0 held as a real.
        if (x.kind == y.kind && x.integer == y.integer && x.real == y.real && x.text == y.text)
            continue;
        ayni = false;
        // Without a list, the first difference ends the comparison.
        if (!farklar)
            return false;
        // The column name is offset by kKimlikKolonSayisi because the identity columns are not
        // among the cells; reals print with 17 significant digits, so differences below display
        // precision still show.
        auto metin = [](const platform::db::Values::Cell &c) {
            return c.kind == platform::db::Values::Cell::Text      ? c.text
                : c.kind == platform::db::Values::Cell::Integer ? QString::number(c.integer)
                                                                 : QString::number(c.real, 'g', 17);
        };
        *farklar << kolonlar.value(qsizetype(i) + kKimlikKolonSayisi) + QStringLiteral(": ") + metin(x)
                + QStringLiteral(" / ") + metin(y);
    }
    return ayni;
}

TazeHesap tazeHesapla(const CalcState &state, AyDegerleri d, UcretTipi tip, const AyAnahtari &key,
                      const QString &adSoyad, const QString &sgkNo, const std::optional<StatuVeOranlar> &ayin)
{
    // The state is copied, leaving the caller's untouched; the row starts empty.
    TazeHesap t{std::move(d), state, {}, std::nullopt, ayin};
    // Results no calculation sets (the AGİ base, the employer's
    // unemployment base) start at 0, not as an earlier month left them.
    ClearHesapSonuc(t.st);
    oranlarla(t.st, ayin, [&] {
        t.h = ayiHesaplaYaDaReddet(t.st, t.d, tip, key.yil, key.ay);
        // A row is made only when the check passes, the month was calculated and no ceiling
        // message came up; otherwise t.satir stays empty while t.h still holds the outcome.
        if (t.h.kontrol.uygun() && t.h.hesaplandi && !t.h.tavanMesaji)
            t.satir = ayinSatiri(t.d, key, adSoyad, sgkNo, t.st);
    });
    return t;
}

namespace {

// The card's wage type as the calculation takes it; none keeps `tip`.
UcretTipi kartinTipi(const std::optional<AyKarti> &kart, UcretTipi tip)
{
    // Only the monthly and daily types are taken from the card; any other stored code, or no card,
    // keeps `tip`.
    if (kart && (kart->ucretTipi == int(UcretTipi::Aylik) || kart->ucretTipi == int(UcretTipi::Gunluk)))
        return UcretTipi(kart->ucretTipi);
    return tip;
}

bool ayniKumulatif(const std::optional<Kumulatif> &a, const std::optional<Kumulatif> &b)
{
    // Two absent values are equal; one present and one absent differ.
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->ay == b->ay && a->kumVergiMatrahi == b->kumVergiMatrahi && a->kumVergi == b->kumVergi);
}

} // namespace

std::optional<PuantajSatiri> kayitliAyinHesabi(const CalcState &state, core::Database &db, const PuantajSatiri &ay,
                                               TazeHesap *hesap, OranSecimi secim)
{
    // The basis is read for the stored month's own key and applied to a copy of the caller's
    // state.
    const AyinDayanaklari g = dayanaklariOku(db, ay.anahtar);
    CalcState st = state;
    dayanaklariUygula(st, g);
    // The stored month's own status and rates, where they differ from
    // today's, as the answer takes them.
    std::optional<StatuVeOranlar> ayin;
    // With Bugunku the month is priced at today's rates; otherwise a difference left unanswered
    // (Sorulmadi) returns none with `hesap` untouched, so the caller can ask first.
    if (g.kayitliAy && secim != OranSecimi::Bugunku) {
        const OranKarsilastirmasi c = oranlariKarsilastir(st, *g.kayitliAy, ay.adSoyad);
        if (c.farkli() && secim == OranSecimi::Sorulmadi)
            return std::nullopt;
        ayin = OranCevabi{secim, std::nullopt, std::nullopt}.hesapOranlari(c);
    }
    // The card's wage, entry and exit days, then the month's own inputs
    // (its own wage where it has one); every result is worked out afresh.
    AyDegerleri d;
    if (g.kart)
        kartKutulari(d, *g.kart);
    // The fixed-data database is opened for the code look-ups that the stored month's income and
    // deduction lines need.
    core::Database sabit = core::openDatabase(core::dbSabit);
    KodOnbellegi kodlar(sabit);
    // The stored previous cumulative base and tax are carried in as they are, with 0 as their
    // month; the wage type defaults to monthly.
    kayitliAyiAc(d, ay, Kumulatif{0, ay.oncekiKumVergiMatrahi, ay.oncekiKumVergi}, kodlar);
    TazeHesap t = tazeHesapla(st, d, kartinTipi(g.kart, UcretTipi::Aylik), ay.anahtar, ay.adSoyad, ay.sgkNo, ayin);
    // Copied before the move so it can be returned while `hesap` takes the whole calculation; it
    // is also none when the calculation rejects the month.
    std::optional<PuantajSatiri> satir = t.satir;
    if (hesap)
        *hesap = std::move(t);
    return satir;
}

AyKaydi ayiHesaplayipYaz(core::Database &db, const EkrandakiAy &ekran, const std::optional<AyIzi> &okunan)
{
    AyKaydi k;
    const AyAnahtari &key = ekran.anahtar;
    // Everything below runs under the write lock; a return from the lambda ends the work without
    // writing.
    yazimIcinde(db, [&] {
        // When the caller passes what the screen read, a month stored, changed or deleted since
        // then stops here with its current trace.
        if (okunan) {
            AyIzi iz = ayIzi(db, key);
            if (!(iz == *okunan)) {
                k.durum = AyKaydi::AyDegisti;
                k.simdiki = std::move(iz);
                return;
            }
        }
        // The basis is read again under the lock and applied to the screen's state, so the
        // calculation uses what is stored now, while `o` keeps what the screen read.
        const AyinDayanaklari g = dayanaklariOku(db, key);
        const AyinDayanaklari &o = ekran.okunan;
        CalcState st = ekran.st;
        dayanaklariUygula(st, g);

        // A stored month whose kept status or rates differ from today's is
        // calculated with those the clerk chose for it, or not at all.
        std::optional<StatuVeOranlar> oranlar;
        if (g.kayitliAy) {
            const OranKarsilastirmasi c = oranlariKarsilastir(st, *g.kayitliAy, ekran.adSoyad);
            // The month's own rates chosen, and stored otherwise since.
            const OranCevabi &cevap = ekran.oranCevabi;
            // Set when the clerk chose the month's own rates and the stored ones have changed
            // since that answer.
            k.oranDegisti = cevap.secim == OranSecimi::Ayin && cevap.ayin && !(*cevap.ayin == c.ayin);
            if (c.farkli()) {
                // An answer that does not cover the present difference sends the comparison and
                // basis back to be asked again.
                if (!ekran.oranCevabi.karsilar(c)) {
                    k.durum = AyKaydi::OranSorusu;
                    k.oranlar = c;
                    k.dayanaklar = g;
                    return;
                }
                oranlar = ekran.oranCevabi.hesapOranlari(c);
            }
        }

        // The boxes that still hold what was read follow what is stored: the
        // wage box the month's own wage, or the card's for a month without.
        AyDegerleri d = ekran.d;
        d.yazilan.reset();
        const std::optional<double> okunanUcret = o.ucret();
        // Example: the screen read 20000, the box still shows 20000 and the stored wage is now
        // 21000, so the box takes 21000; had the clerk typed 22000, that stays. A screen read with
        // no wage always takes the stored one.
        if (const std::optional<double> kayitliUcret = g.ucret())
            if (!okunanUcret || d[KUcret] == kutudaGosterilen(KUcret, *okunanUcret))
                d.yaz(KUcret, *kayitliUcret);
        // The entry and exit days follow the card, whatever the boxes hold.
        if (g.kart) {
            d.yaz(KGirisGunu, g.kart->girisGunu);
            d.yaz(KCikisGunu, g.kart->cikisGunu);
        }
        // The previous cumulative boxes follow the stored values only when both still show what
        // was read; edited boxes are kept and then cannot count as a change.
        const bool kumulatifOkunduguGibi =
            d[KOncekiKumMatrah] == kutudaGosterilen(KOncekiKumMatrah, o.onceki ? o.onceki->kumVergiMatrahi : 0)
            && d[KOncekiKumVergi] == kutudaGosterilen(KOncekiKumVergi, o.onceki ? o.onceki->kumVergi : 0);
        if (kumulatifOkunduguGibi) {
            d.yaz(KOncekiKumMatrah, g.onceki ? g.onceki->kumVergiMatrahi : 0);
            d.yaz(KOncekiKumVergi, g.onceki ? g.onceki->kumVergi : 0);
        }

        // The codes' descriptions and flags as stored now: what the month
        // is calculated with, compared with what the screen calculated on.
        const KodOkunusu ekrandaki = kodOkunusu(d);
        {
            // The code descriptions are taken before and after this reread, so a definition
            // changed elsewhere sets kodDegisti.
            core::Database sabit = core::openDatabase(core::dbSabit);
            KodOnbellegi kodlar(sabit);
            kodlariOku(d, kodlar);
        }
        const KodOkunusu kayitliKodlar = kodOkunusu(d);
        k.kodDegisti = !(kayitliKodlar == ekrandaki);
        // The union-dues switch changes only a month whose union-dues line
        // holds an amount: the deduction the calculation takes (0 for a
        // line of 0,00).
        const auto sendikali = [&d](const std::array<QString, kEkSlotSayisi> &aciklamalar) {
            // The switch is forced to "1" here to see whether the lines, by the screen's
            // descriptions or the stored ones, hold a union-dues amount at all.
            return sendikaIndirimi(QStringLiteral("1"), aciklamalar, d.giderTutarlari()) != 0;
        };
        const bool sendikaKesintisi = sendikali(ekran.d.giderAciklamalari) || sendikali(d.giderAciklamalari);

        k.hesap = tazeHesapla(st, std::move(d), kartinTipi(g.kart, ekran.tip), key, ekran.adSoyad, ekran.sgkNo,
                              oranlar);
        k.dayanaklar = g;
        // This counts only when the boxes were taken over; otherwise the clerk's values rule.
        k.oncekiDegisti = kumulatifOkunduguGibi && !ayniKumulatif(o.onceki, g.onceki);
        // At the month's own status and rates, what they replace is not
        // compared: the card's SGK status and rate, the firm's unemployment
        // switch, the law's unemployment rates the month keeps.
        std::optional<AyKarti> okunanKart = o.kart, kayitliKart = g.kart;
        CalcState okunanKanun = ekran.st;
        // Both cards get the month's status and SGK rate, and the read law gets the current
        // unemployment rates where the month keeps its own, so those fields compare equal and only
        // other changes count.
        if (oranlar) {
            for (std::optional<AyKarti> *kart : {&okunanKart, &kayitliKart})
                if (*kart) {
                    (*kart)->sskKesOrani = oranlar->oranlar.sgk;
                    (*kart)->sgkStatu = oranlar->statu;
                    (*kart)->cirak = oranlar->statu == core::SgkStatuCirak;
                    (*kart)->emekli = oranlar->statu == core::SgkStatuEmekli;
                }
            if (oranlar->oranlar.isverenIssizlik)
                okunanKanun.KanunIsverenIssizlikOrani = st.KanunIsverenIssizlikOrani;
            if (oranlar->oranlar.isciIssizlik)
                okunanKanun.KanunIsciIssizlikOrani = st.KanunIsciIssizlikOrani;
        }
        k.kanunDegisti = !ayniKanun(okunanKanun, st);
        k.kartDegisti = okunanKart.has_value() != kayitliKart.has_value()
            || (okunanKart && !ayniHesapKarti(*okunanKart, *kayitliKart));
        // Compares the screen's switch with the one the fresh calculation ran under.
        k.sendikaDegisti = sendikaKesintisi && !ayniSendikaAnahtari(ekran.st, k.hesap->st);
        auto anahtar = [&oranlar](const std::optional<FirmaAnahtarlari> &f) {
            if (!f)
                return QString();
            // The switches are compared as one text; with the month's own rates the unemployment
            // switch is left out, and absent firm values give an empty text.
            return (oranlar ? QString() : f->issizlik) + u'|' + f->vergi + u'|' + f->damga;
        };
        k.firmaDegisti = anahtar(o.firma) != anahtar(g.firma);
        // Any change means the figures differ from what the clerk saw: nothing is written, and
        // k.hesap carries the new figures for the screen.
        if (k.oncekiDegisti || k.kartDegisti || k.kanunDegisti || k.firmaDegisti || k.kodDegisti
            || k.sendikaDegisti || k.oranDegisti) {
            k.durum = AyKaydi::HesapDegisti;
            return;
        }
        // A rejected calculation has no row to store.
        if (!k.hesap->satir) {
            k.durum = AyKaydi::Reddedildi;
            return;
        }
        // Called inside yazimIcinde's transaction, ayYaz runs in a savepoint.
        ayYaz(db, *k.hesap->satir);
    });
    return k;
}

QString hesapDegistiMesaji(const AyKaydi &k)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList neler;
    if (k.oncekiDegisti)
        neler << QStringLiteral("önceki ayın puantajı");
    if (k.kartDegisti)
        neler << QStringLiteral("personel kartı");
    if (k.kanunDegisti)
        neler << QStringLiteral("kanun parametreleri");
    if (k.firmaDegisti)
        neler << QStringLiteral("firma bilgileri");
    if (k.kodDegisti)
        neler << QStringLiteral("gelir-gider tanımları");
    if (k.sendikaDegisti)
        neler << QStringLiteral("Diğer Parametreler'deki \"SENDİKA Aidatı VERGİ'den MUAF olsun\" seçeneği");
    if (k.oranDegisti)
        neler << QStringLiteral("ayın kayıtlı oranları");
    // With no flag set, the generic wording is used; the first letter is raised because each part
    // starts in lower case.
    QString ne = neler.isEmpty() ? QStringLiteral("bu ayın hesabına giren kayıtlar") : neler.join(QStringLiteral(", "));
    ne[0] = ne[0].toUpper();
    // The message says these were changed or deleted elsewhere after the month was opened, that
    // the month was recalculated and shown but not saved, and asks for a check and a new save;
    // lines break with CRLF.
    return ne + QStringLiteral(" siz bu ayı açtıktan sonra başka bir yerde değiştirildi veya silindi.") + crlf + crlf
        + QStringLiteral("Ay kayıtlı bilgilerle yeniden hesaplandı, yeni rakamlar ekrandadır. Puantaj "
                         "kaydedilmedi.")
        + crlf + QStringLiteral("Rakamları kontrol ederek yeniden kaydediniz.");
}

} // namespace payroll
