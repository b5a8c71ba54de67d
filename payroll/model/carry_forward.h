#pragma once
// Carrying a stored month into the next one: the month opened as the
// timesheet opens it, its days fitted to the next month, calculated by the
// timesheet's own month calculation (its SGK-day check and ceiling test
// included) with the state's law parameters and person attributes, and
// written as the timesheet writes it, all in one transaction on the
// institution database handed in.
#include "core/model/database.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/month_checks.h"
#include "payroll/model/month_row.h"
#include "payroll/model/rate_choice.h"

#include <QString>
#include <QVector>
#include <optional>

namespace payroll {

enum class AktarimSonucu {
    Aktarildi, // the next month holds the calculated copy
    KaynakYok, // the month has no stored row: nothing written
    UcretYok,  // a net-paid person whose card has no wage: nothing written
    Calismiyor, // the person left before the next month: nothing written
    GunUyusmuyor, // SGK days that do not fit the next month: nothing written
    TavanAsildi,  // a gross above the SGK ceiling: nothing written
    DegerSigmiyor, // a value the carry reads as a byte lies outside 0-255: nothing written
    Reddedildi,    // the month does not calculate (missing hours above the gross, no gross for the net, ...): nothing written
    OranFarkli,    // the next month is stored at rates other than today's, the answer not for them: nothing written
    Hata,      // for trapping callers: the carry failed and wrote nothing
};

// The month after yil/ay: January of the next year after December.
struct SonrakiAy {
    int yil = 0;
    int ay = 0;
};
SonrakiAy sonrakiAy(int yil, int ay);

// The question before a carry of month `ay` of `yil`. `kayitli` is how many
// of the persons carried (`kisi` of them) already have the next month
// stored; the question then says that those months will be replaced.
QString aktarimSorusu(int yil, int ay, int kayitli, int kisi);

// Carries the person's month yil/ay into the next month. Sets HesapAy and
// HesapYil to the target; the caller has loaded the law parameters in force
// at the target month's end with Kurum.ini's switches (ayinAyarlariOku) and
// the person's attributes and firm switches.
// A failure (a code above 255, the database) throws and leaves the target
// month as it was. `cikisTarihi` gets the
// card's exit date when the person left before the next month,
// `tavanMesaji` the ceiling message of a gross above the SGK ceiling,
// `reddi` why a month that does not calculate was refused, in the save's
// words. A next month stored already whose kept rates differ from today's
// (the state's card, firm and law) is calculated at the rates `oranCevabi`
// chose when it answers them; otherwise nothing is written (OranFarkli)
// and `oranlar` gets the two for the question.
AktarimSonucu PuantajAKTAR(CalcState &state, core::Database &db, const QString &tcno, int yil, int ay,
                           QString *cikisTarihi = nullptr, QString *tavanMesaji = nullptr, QString *reddi = nullptr,
                           const OranCevabi &oranCevabi = {}, std::optional<OranKarsilastirmasi> *oranlar = nullptr);

// The months of a carry as a screen read them: the month carried, the
// next one, and the month before the one carried (whose cumulative values
// the month carried was calculated on).
struct AktarimIzleri {
    AyIzi kaynak;
    AyIzi hedef;
    AyIzi oncesi;
    bool operator==(const AktarimIzleri &other) const
    {
        return kaynak == other.kaynak && hedef == other.hedef && oncesi == other.oncesi;
    }
};
AktarimIzleri aktarimIzleri(core::Database &db, const QString &tcno, int yil, int ay);
// PuantajAKTAR when the months are still stored as `okunan` says, compared
// under the write lock; none, with nothing written, when another copy has
// stored or deleted one of them since. `simdiki` then gets them as they are
// now. What the next month is calculated with (dayanaklariOku) is read
// into the state under the same lock; a value of them the carry cannot
// read refuses it (DegerSigmiyor, `sigmayan` gets the values).
std::optional<AktarimSonucu> okunduguGibiyseAktar(CalcState &state, core::Database &db, const QString &tcno, int yil,
                                                  int ay, const AktarimIzleri &okunan, AktarimIzleri *simdiki,
                                                  QString *cikisTarihi = nullptr, QString *tavanMesaji = nullptr,
                                                  QVector<SigmayanDeger> *sigmayan = nullptr, QString *reddi = nullptr,
                                                  const OranCevabi &oranCevabi = {},
                                                  std::optional<OranKarsilastirmasi> *oranlar = nullptr);

// The refusal of a carry into month `ay` of `yil` (the target) for a person
// who left before it, naming the exit date.
QString calismiyorMesaji(const QString &cikisTarihi, int yil, int ay);

} // namespace payroll
