#include "payroll/model/rate_choice.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/sgk_statu.h"
#include "parameters/model/law_table.h"
#include "payroll/model/month_calc.h"

#include <QMap>

namespace payroll {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The firm's rates under their captions on the firm screen.
struct PrimBasligi {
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
    for (const parameters::KanunParametresi &p : parameters::kKanunParametreleri)
        if (p.oranAlani == alan)
            return QString::fromUtf8(p.baslik);
    return {};
}

QString oranMetni(core::Oran o) { return core::Format(o.deger(), QStringLiteral("0.00")); }

QString satir(const QString &baslik, const QString &ayin, const QString &bugun)
{
    return baslik + QStringLiteral(": ayın ") + ayin + QStringLiteral(" — bugün ") + bugun;
}

QString ayMetni(const AyAnahtari &a) { return core::AyAdi(a.ay) + u' ' + QString::number(a.yil); }

} // namespace

QStringList OranKarsilastirmasi::farklar() const
{
    QStringList l;
    auto oran = [&l](const QString &baslik, core::Oran a, core::Oran b) {
        if (!(a == b))
            l << satir(baslik, oranMetni(a), oranMetni(b));
    };
    oran(QStringLiteral("SSK Kesintisi %"), ayin.sgk, bugun.sgk);
    for (const PrimBasligi &p : kPrimBasliklari)
        oran(QString::fromUtf8(p.baslik), ayin.prim.*p.uye, bugun.prim.*p.uye);
    if (ayin.issizlik != bugun.issizlik) {
        auto var = [](bool b) { return b ? QStringLiteral("VAR") : QStringLiteral("YOK"); };
        l << satir(QStringLiteral("İŞSİZLİK SİGORTASI"), var(ayin.issizlik), var(bugun.issizlik));
    }
    // A law rate the month does not keep is the law's: the same as today's.
    auto kanun = [&](const std::optional<core::Oran> &a, const std::optional<core::Oran> &b,
                     core::Oran parameters::KanunDegerleri::*alan) {
        if (a && b && !(*a == *b))
            l << satir(kanunBasligi(alan), oranMetni(*a), oranMetni(*b));
    };
    kanun(ayin.isverenIssizlik, bugun.isverenIssizlik, &parameters::KanunDegerleri::KanunIsverenIssizlikOrani);
    kanun(ayin.isciIssizlik, bugun.isciIssizlik, &parameters::KanunDegerleri::KanunIsciIssizlikOrani);
    return l;
}

OranKarsilastirmasi oranlariKarsilastir(const CalcState &bugunku, const PuantajSatiri &ay, const QString &adSoyad)
{
    OranKarsilastirmasi k;
    k.anahtar = ay.anahtar;
    k.adSoyad = adSoyad;
    k.bugun = hesabinOranlari(bugunku);
    const QVariantList tutulan = core::ayOranDegerleri(ay.oranlar);
    // A month stored without a status was worked out with its card's.
    const core::SgkStatu statu = ay.sgkStatu.isNull() ? core::SgkStatu(bugunku.PerSgkStatu)
                                                      : core::sgkStatusu(ay.sgkStatu);
    k.ayin = core::ayinOranlari(
        [&](int i) { return ay.tutulmayanOranlar.test(size_t(i)) ? QVariant() : tutulan.value(i); }, statu,
        k.bugun);
    return k;
}

OranCevabi OranCevabi::tekAy(OranSecimi secim, const OranKarsilastirmasi &k)
{
    return OranCevabi{secim, k.ayin, k.bugun};
}

bool OranCevabi::karsilar(const OranKarsilastirmasi &k) const
{
    if (secim == OranSecimi::Sorulmadi || (ayin && !(*ayin == k.ayin)))
        return false;
    return secim == OranSecimi::Ayin || !bugun || *bugun == k.bugun;
}

std::optional<core::AyinOranlari> OranCevabi::hesapOranlari(const OranKarsilastirmasi &k) const
{
    if (secim == OranSecimi::Ayin && k.farkli())
        return k.ayin;
    return std::nullopt;
}

QString oranSorusu(const QVector<OranKarsilastirmasi> &aylar)
{
    if (aylar.isEmpty())
        return {};
    QString metin;
    if (aylar.size() == 1) {
        const OranKarsilastirmasi &k = aylar.first();
        metin = k.adSoyad.trimmed() + QStringLiteral(" isimli personelin ") + ayMetni(k.anahtar)
            + QStringLiteral(" puantajı, bugünkü oranlardan farklı oranlarla kayıtlıdır:") + kCrLf;
        for (const QString &f : k.farklar())
            metin += f + kCrLf;
        return metin + kCrLf
            + QStringLiteral("Evet: Ay kendi kayıtlı oranlarıyla hesaplanır (bir düzeltme için: örneğin unutulan "
                             "bir fazla mesai).")
            + kCrLf
            + QStringLiteral("Hayır: Ay bugünkü oranlarla hesaplanır (kayıtlı oran o ay için yanlışsa).") + kCrLf
            + QStringLiteral("İptal: Ay hesaplanmaz, hiçbir şey kaydedilmez.");
    }
    // Months with the same differences together, in the order first met.
    QStringList sira;
    QMap<QString, QStringList> gruplar;
    for (const OranKarsilastirmasi &k : aylar) {
        const QString farklar = k.farklar().join(kCrLf);
        if (!gruplar.contains(farklar))
            sira << farklar;
        gruplar[farklar] << k.adSoyad.trimmed() + QStringLiteral(" - ") + ayMetni(k.anahtar);
    }
    metin = QStringLiteral("Aşağıdaki ") + QString::number(aylar.size())
        + QStringLiteral(" kayıtlı puantaj, bugünkü oranlardan farklı oranlarla kayıtlıdır:") + kCrLf;
    for (const QString &farklar : std::as_const(sira))
        metin += kCrLf + farklar + kCrLf + gruplar.value(farklar).join(QStringLiteral(", ")) + kCrLf;
    return metin + kCrLf + QStringLiteral("Evet: Her ay kendi kayıtlı oranlarıyla hesaplanır.") + kCrLf
        + QStringLiteral("Hayır: Tüm aylar bugünkü oranlarla hesaplanır.") + kCrLf
        + QStringLiteral("İptal: Hiçbir şey hesaplanmaz ve kaydedilmez.");
}

void oranlarla(CalcState &st, const std::optional<core::AyinOranlari> &oranlar, const std::function<void()> &hesap)
{
    if (!oranlar) {
        hesap();
        return;
    }
    struct Geri {
        CalcState &st;
        core::Oran sgk;
        core::PrimOranlari prim;
        QString issizlik;
        core::Oran isveren, isci;
        ~Geri()
        {
            st.PerSskKesOrani = sgk;
            st.FirmaPrimOranlari = prim;
            st.FirmaIssizlikSigortasi = issizlik;
            st.KanunIsverenIssizlikOrani = isveren;
            st.KanunIsciIssizlikOrani = isci;
        }
    } geri{st, st.PerSskKesOrani, st.FirmaPrimOranlari, st.FirmaIssizlikSigortasi, st.KanunIsverenIssizlikOrani,
           st.KanunIsciIssizlikOrani};
    const core::AyinOranlari &o = *oranlar;
    st.PerSskKesOrani = o.sgk;
    st.FirmaPrimOranlari = o.prim;
    // The switch as the state holds it unless the month's differs.
    if ((st.FirmaIssizlikSigortasi != QLatin1String("H")) != o.issizlik)
        st.FirmaIssizlikSigortasi = o.issizlik ? QStringLiteral("E") : QStringLiteral("H");
    if (o.isverenIssizlik)
        st.KanunIsverenIssizlikOrani = *o.isverenIssizlik;
    if (o.isciIssizlik)
        st.KanunIsciIssizlikOrani = *o.isciIssizlik;
    hesap();
}

} // namespace payroll
