/*
 * Loads the law set in force at a date, and the communiqué option from Kurum.ini, into a
 * CalcState. A missing set leaves the law values untouched, and callers can tell by an invalid
 * validity date. ayinAyarlariOku reads Kurum.ini once and bundles the month's law state with the
 * union-dues switch. ayinAyarlariniUygula later copies that bundle into a working state.
 */
#include "payroll/model/law_params.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "parameters/model/law_parameters.h"
#include "platform/error.h"

namespace payroll {

// The state's bracket table and the largest bracket count a set can hold must have the same size,
// so the clearing loop below covers every row a set can fill.
static_assert(kVergiDilimiSayisi == parameters::kEnFazlaMatrah, "one bracket table size");

KurumAnahtarlari kurumAnahtarlariOku()
{
    // The three keys are read in one pass, and the values come back in the order they were asked
    // for.
    const QStringList v = core::IniOku(core::KurumIniPath(), {{QStringLiteral("teblig"), QStringLiteral("chkteblig")},
                                                              {QStringLiteral("teblig"), QStringLiteral("29871")},
                                                              {QStringLiteral("SENDIKA"), QStringLiteral("VERGI")}});
    // The net floor text is read as a number by core::readRegionalOrZero.
    return KurumAnahtarlari{v.at(0), core::readRegionalOrZero(v.at(1)), v.at(2)};
}

namespace {

void tebligiUygula(CalcState &st, const KurumAnahtarlari &k)
{
    st.TebligKontrol = k.tebligKontrol;
    st.TebligNetTaban = k.tebligNetTaban;
}

// The set in force at `date` into the state.
void yururluktekiSet(CalcState &st, const QString &date)
{
    // An unreadable date text throws before any database is opened, so the state is left
    // unchanged.
    const std::optional<QDate> at = core::ReadDate(date);
    if (!at)
        throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    // The constants database is only open while the set is looked up, and it is closed before
    // anything is written to the state.
    core::Database db = core::openDatabase(core::dbSabit);
    const std::optional<parameters::KanunParametreSeti> set = parameters::YururluktekiSet(db, *at);
    core::CloseDatabase(db);
    if (!set)
        return;

    // The validity date marks the state as holding a set; ayinKanunu and ayinAyarlariniUygula test
    // its validity.
    st.KanunGecerlilikTarihi = set->GecerlilikTarihi;
    // Each parameter entry points to a state member for an amount, a rate, or both, and both are
    // filled from the set's value at the same index.
    for (std::size_t i = 0; i < parameters::kParametreSayisi; ++i) {
        const parameters::KanunParametresi &p = parameters::kKanunParametreleri[i];
        if (p.tutarAlani)
            st.*p.tutarAlani = parameters::deger(*set, i);
        if (p.oranAlani)
            st.*p.oranAlani = core::Oran::of(parameters::deger(*set, i));
    }
    // toByte throws when the hours do not fit a byte, after the parameters above are already
    // written.
    st.KanunGunlukCalismaSaati = toByte(set->gunlukCalismaSaati);

    // Rows of an earlier set never stay behind.
    for (std::size_t k = 0; k < st.VergiDilimleri.size(); ++k) {
        const auto i = qsizetype(k);
        // Example: a set with 3 brackets fills rows 0 to 2, and every later row becomes an empty
        // VergiDilimi.
        st.VergiDilimleri[k] = i < set->matrahlar.size()
            ? VergiDilimi::of(set->matrahlar[i].vergimatrahi, set->matrahlar[i].Orani)
            : VergiDilimi{};
    }
}

} // namespace

void KanunParametreleriOKU(CalcState &st, const QString &date)
{
    // The communiqué option goes in first, so it is applied even when no set is in force.
    tebligiUygula(st, kurumAnahtarlariOku());
    yururluktekiSet(st, date);
}

std::optional<CalcState> ayinKanunu(const Donem &donem)
{
    CalcState kanun;
    KanunParametreleriOKU(kanun, donem.sonuMetni());
    // An invalid validity date means no set was found for the month's end.
    if (!kanun.KanunGecerlilikTarihi.isValid())
        return std::nullopt;
    return kanun;
}

QString sendikaVergisiOku() { return kurumAnahtarlariOku().sendikaVergi; }

AyinAyarlari ayinAyarlariOku(const Donem &donem)
{
    AyinAyarlari a;
    const KurumAnahtarlari k = kurumAnahtarlariOku();
    tebligiUygula(a.kanun, k);
    yururluktekiSet(a.kanun, donem.sonuMetni());
    a.sendikaVergi = k.sendikaVergi;
    return a;
}

void ayinAyarlariniUygula(CalcState &st, const AyinAyarlari &a)
{
    // Without a set in force, the target keeps its own law values and brackets, but the communiqué
    // option and the union switch are always overwritten.
    if (a.kanun.KanunGecerlilikTarihi.isValid()) {
        // This copies only the parameters::KanunDegerleri base of the state; the brackets are
        // copied on their own on the next line.
        static_cast<parameters::KanunDegerleri &>(st) = a.kanun;
        st.VergiDilimleri = a.kanun.VergiDilimleri;
    }
    st.TebligKontrol = a.kanun.TebligKontrol;
    st.TebligNetTaban = a.kanun.TebligNetTaban;
    st.SendikaVergiIndirimi = a.sendikaVergi;
}

} // namespace payroll
