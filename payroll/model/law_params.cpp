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

    // The amounts and rates in the order of kTutarKolonlari and kOranKolonlari.
    st.KanunGecerlilikTarihi = set->GecerlilikTarihi;
    st.KanunSskTavan = set->tutarlar[1];
    st.KanunAsgariUcret = set->tutarlar[3];
    st.KanunOzelIndirim = set->tutarlar[5];
    st.KanunAgiYillik = set->tutarlar[6];
    st.KanunGocmenIndirimi = set->tutarlar[7];
    st.KanunSakatIndirimi = set->tutarlar[8];
    st.KanunSakatIndirimi2 = set->tutarlar[9];
    st.KanunSakatIndirimi3 = set->tutarlar[10];
    st.KanunIsverenIssizlikOrani = float(set->oranlar[0]);
    st.KanunIsciIssizlikOrani = float(set->oranlar[1]);
    st.KanunGenelMesaiOrani = float(set->oranlar[2]);
    st.KanunFazlaMesaiOrani = float(set->oranlar[3]);
    st.KanunDamgaVergisiOrani = float(set->oranlar[4]);
    st.KanunGunlukCalismaSaati = toByte(set->gunlukCalismaSaati);

    // Rows of an earlier set never stay behind.
    for (std::size_t k = 0; k < st.VergiDilimleri.size(); ++k) {
        const auto i = qsizetype(k);
        st.VergiDilimleri[k] = i < set->matrahlar.size()
            ? VergiDilimi{core::CStr(set->matrahlar[i].vergimatrahi), core::CStr(set->matrahlar[i].Orani)}
            : VergiDilimi{};
    }
}

} // namespace payroll
