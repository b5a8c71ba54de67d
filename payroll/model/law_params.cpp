#include "payroll/model/law_params.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "parameters/model/law_parameters.h"
#include "platform/error.h"

namespace payroll {

static_assert(kVergiDilimiSayisi == parameters::kEnFazlaMatrah, "one bracket table size");

void KanunParametreleriOKU(CalcState &st, const QString &date)
{
    const QString ini = core::KurumIniPath();
    st.TebligKontrol = core::IniOkuYaz(QStringLiteral("OKU"), ini, QStringLiteral("teblig"), QStringLiteral("chkteblig"));
    st.TebligNetTaban = core::readRegionalOrZero(
        core::IniOkuYaz(QStringLiteral("OKU"), ini, QStringLiteral("teblig"), QStringLiteral("29871")));

    const std::optional<QDate> at = core::ReadDate(date);
    if (!at)
        throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    core::Database db = core::openDatabase(core::dbSabit);
    const std::optional<parameters::KanunParametreSeti> set = parameters::YururluktekiSet(db, *at);
    core::CloseDatabase(db);
    if (!set)
        return;

    st.KanunGecerlilikTarihi = set->GecerlilikTarihi;
    for (std::size_t i = 0; i < parameters::kParametreSayisi; ++i) {
        const parameters::KanunParametresi &p = parameters::kKanunParametreleri[i];
        if (p.tutarAlani)
            st.*p.tutarAlani = parameters::deger(*set, i);
        if (p.oranAlani)
            st.*p.oranAlani = core::Oran::of(parameters::deger(*set, i));
    }
    st.KanunGunlukCalismaSaati = toByte(set->gunlukCalismaSaati);

    // Rows of an earlier set never stay behind.
    for (std::size_t k = 0; k < st.VergiDilimleri.size(); ++k) {
        const auto i = qsizetype(k);
        st.VergiDilimleri[k] = i < set->matrahlar.size()
            ? VergiDilimi::of(set->matrahlar[i].vergimatrahi, set->matrahlar[i].Orani)
            : VergiDilimi{};
    }
}

std::optional<CalcState> ayinKanunu(const Donem &donem)
{
    CalcState kanun;
    KanunParametreleriOKU(kanun, donem.sonuMetni());
    if (!kanun.KanunGecerlilikTarihi.isValid())
        return std::nullopt;
    return kanun;
}

QString sendikaVergisiOku()
{
    return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), QStringLiteral("SENDIKA"), QStringLiteral("VERGI"));
}

AyinAyarlari ayinAyarlariOku(const Donem &donem)
{
    AyinAyarlari a;
    KanunParametreleriOKU(a.kanun, donem.sonuMetni());
    a.sendikaVergi = sendikaVergisiOku();
    return a;
}

void ayinAyarlariniUygula(CalcState &st, const AyinAyarlari &a)
{
    if (a.kanun.KanunGecerlilikTarihi.isValid()) {
        static_cast<parameters::KanunDegerleri &>(st) = a.kanun;
        st.VergiDilimleri = a.kanun.VergiDilimleri;
    }
    st.TebligKontrol = a.kanun.TebligKontrol;
    st.TebligNetTaban = a.kanun.TebligNetTaban;
    st.SendikaVergiIndirimi = a.sendikaVergi;
}

} // namespace payroll
