/*
 * Sets a stored month's kept SGK status and rates beside today's, words the Yes/No/Cancel question
 * from their differences, decides whether a clerk's answer covers a comparison, and runs a
 * calculation with the month's own status and rates put into the state. oranlariKarsilastir builds
 * the comparison from the row's kept columns, filling from today's state whatever the row does not
 * keep. farklar and oranSorusu turn the comparison into text. OranCevabi picks the status and
 * rates to calculate with, and oranlarla applies them for one call only and restores the state
 * afterwards.
 */
#include "payroll/model/rate_choice.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/sgk_statu.h"
#include "parameters/model/law_table.h"
#include "payroll/model/month_calc.h"
#include "personnel/model/card_record.h"

#include <QMap>
#include <algorithm>

namespace payroll {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The firm's rates under their captions on the firm screen.
struct PrimBasligi {
    // A pointer to member, so one loop over the table reads the same rate from the month's premium
    // rates and from today's.
    core::Oran core::PrimOranlari::*uye;
    const char *baslik;
};
constexpr PrimBasligi kPrimBasliklari[] = {
    {&core::PrimOranlari::kisaVade, "KISA VADELİ SİGORTA KOLLARI PRİMİ (İşveren) %"},
    {&core::PrimOranlari::malulYasliOlum, "MALÜLLÜK YAŞLILIK VE ÖLÜM SİGORTA PRİMİ (İşveren) %"},
    {&core::PrimOranlari::malulYasliOlumIsci, "MALÜLLÜK YAŞLILIK VE ÖLÜM SİGORTA PRİMİ (İşçi) %"},
    {&core::PrimOranlari::genelSaglik, "GENEL SAĞLIK SİGORTASI PRİMİ (İşveren) %"},
    {&core::PrimOranlari::genelSaglikIsci, "GENEL SAĞLIK SİGORTASI PRİMİ (İşçi) %"},
    {&core::PrimOranlari::emekliKisaVade, "KISA VADELİ SİGORTA KOLLARI PRİMİ (E) (İşveren) %"},
    {&core::PrimOranlari::destekPrimi, "SOSYAL GÜVENLİK DESTEK PRİMİ (E) (İşveren) %"},
};

// A law rate's caption on the law screen.
QString kanunBasligi(core::Oran parameters::KanunDegerleri::*alan)
{
    // Matches the law parameter whose rate field is this member; the caption is empty when no
    // parameter names that field.
    for (const parameters::KanunParametresi &p : parameters::kKanunParametreleri)
        if (p.oranAlani == alan)
            return QString::fromUtf8(p.baslik);
    return {};
}

// Two decimals, in core::Format's "0.00" pattern.
QString oranMetni(core::Oran o) { return core::Format(o.deger(), QStringLiteral("0.00")); }

QString satir(const QString &baslik, const QString &ayin, const QString &bugun)
{
    return baslik + QStringLiteral(": ayın ") + ayin + QStringLiteral(" — bugün ") + bugun;
}

QString ayMetni(const AyAnahtari &a) { return core::AyAdi(a.ay) + u' ' + QString::number(a.yil); }

// A status as the card and the timesheet name it ("2-EMEKLİ").
QString statuMetni(core::SgkStatu statu)
{
    const QString etiket = personnel::sskStatuEtiketi(core::sgkStatuMetni(statu));
    // A status with no label on the card reads "YOK".
    return etiket.isEmpty() ? QStringLiteral("YOK") : etiket;
}

// Today's status and rates, taken from the state's fields in the same form as the month's side of
// the comparison.
StatuVeOranlar hesabinStatusuVeOranlari(const CalcState &st)
{
    return StatuVeOranlar{core::SgkStatu(st.PerSgkStatu), hesabinOranlari(st)};
}

} // namespace

QStringList OranKarsilastirmasi::farklar() const
{
    QStringList l;
    // The lines come in a fixed order: status, SGK rate, the premium rates in table order, the
    // unemployment switch, then the two law rates.
    if (ayin.statu != bugun.statu)
        l << satir(QStringLiteral("SSK Statü"), statuMetni(ayin.statu), statuMetni(bugun.statu));
    const core::AyinOranlari &a = ayin.oranlar, &b = bugun.oranlar;
    auto oran = [&l](const QString &baslik, core::Oran x, core::Oran y) {
        // Written with == alone, so core::Oran needs no != for this.
        if (!(x == y))
            l << satir(baslik, oranMetni(x), oranMetni(y));
    };
    oran(QStringLiteral("SSK Kesintisi %"), a.sgk, b.sgk);
    for (const PrimBasligi &p : kPrimBasliklari)
        oran(QString::fromUtf8(p.baslik), a.prim.*p.uye, b.prim.*p.uye);
    if (a.issizlik != b.issizlik) {
        auto var = [](bool v) { return v ? QStringLiteral("VAR") : QStringLiteral("YOK"); };
        l << satir(QStringLiteral("İŞSİZLİK SİGORTASI"), var(a.issizlik), var(b.issizlik));
    }
    // A law rate the month does not keep is the law's: the same as today's.
    auto kanun = [&](const std::optional<core::Oran> &a, const std::optional<core::Oran> &b,
                     core::Oran parameters::KanunDegerleri::*alan) {
        // When either side keeps no value for the rate, no line is written.
        if (a && b && !(*a == *b))
            l << satir(kanunBasligi(alan), oranMetni(*a), oranMetni(*b));
    };
    kanun(a.isverenIssizlik, b.isverenIssizlik, &parameters::KanunDegerleri::KanunIsverenIssizlikOrani);
    kanun(a.isciIssizlik, b.isciIssizlik, &parameters::KanunDegerleri::KanunIsciIssizlikOrani);
    return l;
}

std::optional<core::SgkStatu> kayitliStatu(const PuantajSatiri &ay)
{
    // A null column means the month was stored without a status; any other value is read through
    // core::sgkStatusu.
    if (ay.sgkStatu.isNull())
        return std::nullopt;
    return core::sgkStatusu(ay.sgkStatu);
}

OranKarsilastirmasi oranlariKarsilastir(const CalcState &bugunku, const PuantajSatiri &ay, const QString &adSoyad)
{
    OranKarsilastirmasi k;
    k.anahtar = ay.anahtar;
    k.adSoyad = adSoyad;
    // Today's side is filled first because the month's side falls back to it.
    k.bugun = hesabinStatusuVeOranlari(bugunku);
    // A month stored without a status was worked out with its card's, as
    // its papers read it.
    k.ayin.statu = kayitliStatu(ay).value_or(k.bugun.statu);
    // A switch the month does not keep is the firm's own, as a person of the
    // month's status pays it (core::ayinOranlari): today's status does not
    // take it off.
    core::AyinOranlari yedek = k.bugun.oranlar;
    // Only for a pensioner or apprentice status today is the fallback switch replaced by the
    // firm's own; any value but "H" counts as on.
    if (k.bugun.statu == core::SgkStatuEmekli || k.bugun.statu == core::SgkStatuCirak)
        yedek.issizlik = bugunku.FirmaKendiIssizlikSigortasi != QLatin1String("H");
    // The kept values by column index; a column flagged in tutulmayanOranlar passes an empty
    // QVariant, so core::ayinOranlari takes that value from yedek instead.
    const QVariantList tutulan = core::ayOranDegerleri(ay.oranlar);
    k.ayin.oranlar = core::ayinOranlari(
        [&](int i) { return ay.tutulmayanOranlar.test(size_t(i)) ? QVariant() : tutulan.value(i); }, k.ayin.statu,
        yedek);
    return k;
}

OranCevabi OranCevabi::tekAy(OranSecimi secim, const OranKarsilastirmasi &k)
{
    // The status and rates the clerk was shown are stored with the answer, so that a comparison
    // that has changed since is not taken as answered.
    return OranCevabi{secim, k.ayin, k.bugun};
}

bool OranCevabi::karsilar(const OranKarsilastirmasi &k) const
{
    // An unasked answer never covers a month, and a one-month answer no longer covers it once the
    // month's kept status or rates differ from those shown. Otherwise "Evet" covers whatever
    // today's are, while "Hayır" covers only an unchanged today or a bulk answer that holds none.
    // Example: the clerk chose "Hayır" while today's rate was 3,00; if the card now gives 2,50,
    // this returns false and the question is asked again.
    if (secim == OranSecimi::Sorulmadi || (ayin && !(*ayin == k.ayin)))
        return false;
    return secim == OranSecimi::Ayin || !bugun || *bugun == k.bugun;
}

std::optional<StatuVeOranlar> OranCevabi::hesapOranlari(const OranKarsilastirmasi &k) const
{
    // An "Evet" for a month that matches today's calculates with the state as it stands.
    if (secim == OranSecimi::Ayin && k.farkli())
        return k.ayin;
    return std::nullopt;
}

FarkSozleri farkSozleri(bool statuFarkli)
{
    // The five phrases, in FarkSozleri's field order, for status and rates together or for the
    // rates alone.
    if (statuFarkli)
        return {QStringLiteral("bugünkülerden farklı SGK statüsü veya oranlarla"),
                QStringLiteral("SGK statüsü ve oranlarla"), QStringLiteral("SGK statüsü ve oranlarıyla"),
                QStringLiteral("SGK statüsü veya oranları"), QStringLiteral("statü veya oran")};
    return {QStringLiteral("bugünkü oranlardan farklı oranlarla"), QStringLiteral("oranlarla"),
            QStringLiteral("oranlarıyla"), QStringLiteral("oranları"), QStringLiteral("oran")};
}

QString oranSorusu(const QVector<OranKarsilastirmasi> &aylar)
{
    // An empty list gives an empty question.
    if (aylar.isEmpty())
        return {};
    // Where a status differs, the question says that the answer takes it too.
    const FarkSozleri soz = farkSozleri(
        std::any_of(aylar.begin(), aylar.end(), [](const OranKarsilastirmasi &k) { return k.statuFarkli(); }));
    const QString farkli = soz.farkli + QStringLiteral(" kayıtlıdır:");
    const QString kendi = QStringLiteral("kendi kayıtlı ") + soz.kendi;
    const QString bugunku = QStringLiteral("bugünkü ") + soz.ile;
    QString metin;
    // With a single month, the question names the person, month and year, lists each difference on
    // its own line, then explains the three answers with an example of each use.
    if (aylar.size() == 1) {
        const OranKarsilastirmasi &k = aylar.first();
        metin = k.adSoyad.trimmed() + QStringLiteral(" isimli personelin ") + ayMetni(k.anahtar)
            + QStringLiteral(" puantajı, ") + farkli + kCrLf;
        for (const QString &f : k.farklar())
            metin += f + kCrLf;
        return metin + kCrLf + QStringLiteral("Evet: Ay ") + kendi
            + QStringLiteral(" hesaplanır (bir düzeltme için: örneğin unutulan bir fazla mesai).") + kCrLf
            + QStringLiteral("Hayır: Ay ") + bugunku + QStringLiteral(" hesaplanır (kayıtlı ") + soz.tekil
            + QStringLiteral(" o ay için yanlışsa).")
            + kCrLf + QStringLiteral("İptal: Ay hesaplanmaz, hiçbir şey kaydedilmez.");
    }
    // Months with the same differences together, in the order first met.
    QStringList sira;
    // The key is the month's joined difference lines. QMap iterates by key, so sira keeps the
    // order in which each group was first met. Example: months A and C differ by 2,00 against 3,00
    // and B by its status; the question shows A's lines with "A, C", then B's lines with "B".
    QMap<QString, QStringList> gruplar;
    for (const OranKarsilastirmasi &k : aylar) {
        const QString farklar = k.farklar().join(kCrLf);
        if (!gruplar.contains(farklar))
            sira << farklar;
        gruplar[farklar] << k.adSoyad.trimmed() + QStringLiteral(" - ") + ayMetni(k.anahtar);
    }
    metin = QStringLiteral("Aşağıdaki ") + QString::number(aylar.size()) + QStringLiteral(" kayıtlı puantaj, ")
        + farkli + kCrLf;
    for (const QString &farklar : std::as_const(sira))
        metin += kCrLf + farklar + kCrLf + gruplar.value(farklar).join(QStringLiteral(", ")) + kCrLf;
    return metin + kCrLf + QStringLiteral("Evet: Her ay ") + kendi + QStringLiteral(" hesaplanır.") + kCrLf
        + QStringLiteral("Hayır: Tüm aylar ") + bugunku + QStringLiteral(" hesaplanır.") + kCrLf
        + QStringLiteral("İptal: Hiçbir şey hesaplanmaz ve kaydedilmez.");
}

// Without the month's own status and rates, hesap runs on the state untouched.
void oranlarla(CalcState &st, const std::optional<StatuVeOranlar> &ayin, const std::function<void()> &hesap)
{
    if (!ayin) {
        hesap();
        return;
    }
    // Saves every field set below and writes each back in its destructor, so they are restored
    // whether hesap returns or throws. FirmaVergi is saved too because applying a status can set
    // it.
    struct Geri {
        CalcState &st;
        int statu;
        core::Oran sgk;
        core::PrimOranlari prim;
        QString issizlik, vergi;
        core::Oran isveren, isci;
        ~Geri()
        {
            st.PerSgkStatu = statu;
            st.PerSskKesOrani = sgk;
            st.FirmaPrimOranlari = prim;
            st.FirmaIssizlikSigortasi = issizlik;
            st.FirmaVergi = vergi;
            st.KanunIsverenIssizlikOrani = isveren;
            st.KanunIsciIssizlikOrani = isci;
        }
    } geri{st,
           st.PerSgkStatu,
           st.PerSskKesOrani,
           st.FirmaPrimOranlari,
           st.FirmaIssizlikSigortasi,
           st.FirmaVergi,
           st.KanunIsverenIssizlikOrani,
           st.KanunIsciIssizlikOrani};
    // The month's status with the switches its person pays, then the
    // month's rates over them.
    if (ayin->statu != st.PerSgkStatu)
        sgkStatusunuUygula(st, ayin->statu);
    // The SGK rate and the whole premium-rate set are replaced outright, not merged with the
    // state's.
    const core::AyinOranlari &o = ayin->oranlar;
    st.PerSskKesOrani = o.sgk;
    st.FirmaPrimOranlari = o.prim;
    // The switch as the state holds it unless the month's differs.
    if ((st.FirmaIssizlikSigortasi != QLatin1String("H")) != o.issizlik)
        st.FirmaIssizlikSigortasi = o.issizlik ? QStringLiteral("E") : QStringLiteral("H");
    // A law rate the month does not keep leaves the state's value, the law at the month's end.
    if (o.isverenIssizlik)
        st.KanunIsverenIssizlikOrani = *o.isverenIssizlik;
    if (o.isciIssizlik)
        st.KanunIsciIssizlikOrani = *o.isciIssizlik;
    // When this call returns, geri's destructor puts the saved fields back.
    hesap();
}

} // namespace payroll
