#pragma once
// Carrying stored months forward for many persons at once: the person list
// of an institution database, the person's attributes and firm switches,
// and the per-person loop with its counts. Every routine works on an open
// institution database handed in (the active one or another institution's)
// and leaves it open.
#include "core/model/database.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/month_row.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace payroll {

// A card as the bulk lists show it; texts trimmed, null read as "".
struct AktarimKisisi {
    QString ad;
    QString soyad;
    QString sgkNo;
    QString tcno;
};

// Every card of the database; by first name, then surname when `sirali`,
// otherwise in the table's own order.
QVector<AktarimKisisi> aktarimKisileri(core::Database &db, bool sirali);

// True when the person's month is stored.
bool tPuantajVar(core::Database &db, const QString &tcno, int yil, int ay);

// The month after yil/ay of each identity number (trimmed) as read before
// the question; the carry compares it under its lock.
struct HedefOkumasi {
    QHash<QString, AyIzi> izler;
    // How many of them have it stored.
    int kayitli() const;
};
HedefOkumasi hedefleriOku(core::Database &db, const QStringList &tcnolar, int yil, int ay);

// Loads the card's attributes and the database's firm switches into the
// state (an apprentice pays neither unemployment insurance nor income tax, a
// pensioner no unemployment insurance).
// False, with the state unchanged, when the database has no card of the
// identity number. `statu` gets the card's status caption ("1-NORMAL", ...).
bool TPersonelOKU(CalcState &state, core::Database &db, const QString &tcno, QString *statu = nullptr);

// Before a run: HesapAy and HesapYil of the month after yil/ay, the law
// parameters in force on that month's last day and Kurum.ini's switches
// (ayinAyarlariOku). Throws when they cannot be loaded.
void aktarimaHazirla(CalcState &state, int yil, int ay);

enum class KisiSonucu {
    Aktarildi, // the next month is stored, calculated
    KaynakYok, // the month is not stored: passed over
    KartYok,   // no card of the identity number: passed over
    UcretYok,  // net paid without a wage on the card: passed over
    UcretTipiOkunamadi, // the card's wage type cannot be read: passed over
    Calismiyor, // not at work in the next month (left before it): passed over
    GunUyusmuyor, // SGK days that do not fit the next month: passed over
    TavanAsildi,  // a gross above the SGK ceiling: passed over
    HedefDegisti, // the next month was stored, changed or deleted since the question: passed over
    DegerSigmiyor, // a value the carry cannot read: passed over
    Reddedildi,    // the month does not calculate (the save's refusal): passed over
    OranFarkli,    // the next month is stored at rates other than today's, none chosen for it: passed over
    StatuFarkli,   // the same for a next month stored at an SGK status other than today's
    Hata,      // a step failed and was reported: passed over
};

// The persons a run passed over for want of a card, of a wage or of a
// readable wage type, for not working in the next month, for a month the
// calculation refused, or for a step that failed, in processing order.
struct AtlananKisiler {
    QStringList kartYok;
    QStringList ucretYok;
    QStringList ucretTipiOkunamayan;
    QStringList calismayan;
    QStringList gunUyusmayan;
    QStringList tavaniAsan;
    QStringList hedefiDegisen;
    QStringList degeriSigmayan; // "name: caption = value, ..."
    QStringList reddedilen;     // "name: why", the save's words
    QStringList oranlariFarkli; // an OranFarkli's or a StatuFarkli's
    bool statuFarkli = false;   // one of them a StatuFarkli
    QStringList hataVeren;      // "name: why", a step that failed

    // Lists `ad` when the result is one of those; `degerler` are the values
    // of a DegerSigmiyor, `neden` why a Reddedildi or a Hata left him out.
    void ekle(KisiSonucu sonuc, const QString &ad, const QVector<SigmayanDeger> &degerler = {},
              const QString &neden = {});
    bool bos() const
    {
        return kartYok.isEmpty() && ucretYok.isEmpty() && ucretTipiOkunamayan.isEmpty() && calismayan.isEmpty()
            && gunUyusmayan.isEmpty() && tavaniAsan.isEmpty() && hedefiDegisen.isEmpty() && degeriSigmayan.isEmpty()
            && reddedilen.isEmpty() && oranlariFarkli.isEmpty() && hataVeren.isEmpty();
    }
};
// The message after a run that names them, one a line under the reason;
// empty when nobody was passed over so.
QString atlananlarMesaji(const AtlananKisiler &atlanan);

// The error-box sections of a run's three steps.
struct AktarimBolumleri {
    QString var;   // the month test
    QString oku;   // the person load
    QString aktar; // the carry
};
AktarimBolumleri aktifKurumBolumleri(); // "PuantajVar", "PersonelOKU", "PuantajAKTAR"
AktarimBolumleri kurumBolumleri();      // "tPuantajVar", "TPersonelOKU", "TPuantajAKTAR"

// Called inside the handler of a step's failure, with the step's section.
using HataBildirimi = std::function<void(const QString &bolum)>;

// One person's carry of yil/ay: the month test, the load, the carry, all
// under one write lock, so that they work on one state of the file and no
// other copy's save comes between. With `hedef`, the next month as the
// question read it: when it is stored otherwise now, nothing is written and
// the person is passed over; after a carry it holds the month carried. A value the carry cannot read passes him over
// too (`sigmayan` gets them). A failure of a step goes to `hata` once the
// lock is let go and passes the person over; a month the carry did not
// store is never counted as carried. Another copy holding the file past
// the wait is thrown (platform::db::ErrDbLocked): every next person would
// wait as long; so is the opener's refusal of the file (core::KurumReddi),
// which holds for every person. `once` runs first under the lock. `neden`
// gets why a Reddedildi (the save's words) or a Hata (the failure's
// description) left him out.
// A next month stored at a status or rates other than today's is carried
// at those `oranCevabi` chose (PuantajAKTAR), or passed over (StatuFarkli
// where its status differs, OranFarkli where only its rates do).
KisiSonucu kisiyiAktar(CalcState &state, core::Database &db, const QString &tcno, int yil, int ay,
                       const AktarimBolumleri &bolumler, const HataBildirimi &hata,
                       const std::function<void()> &once = {}, AyIzi *hedef = nullptr,
                       QVector<SigmayanDeger> *sigmayan = nullptr, QString *neden = nullptr,
                       const OranCevabi &oranCevabi = {});

// The persons' carries in list order, each next month compared with
// `okunan` when given (a number it lacks counts as not stored then).
// `once` runs before each person (0-based position) under his write lock,
// so it shows no message; `sonra` after each with its result, the values
// and the reason that passed him over and the carried count so far. The
// number carried.
int kisileriAktar(CalcState &state, core::Database &db, const QStringList &tcnolar, int yil, int ay,
                  const AktarimBolumleri &bolumler, const HataBildirimi &hata,
                  const std::function<void(int sira)> &once,
                  const std::function<void(int sira, KisiSonucu sonuc, const QVector<SigmayanDeger> &sigmayan,
                                           const QString &neden, int aktarilan)> &sonra,
                  const HedefOkumasi *okunan = nullptr, const OranCevabi &oranCevabi = {});

// The persons' next months (after yil/ay) that are stored at rates other
// than those a carry would price them at today: `durum` as a run leaves it
// ready (aktarimaHazirla: the law in force at that month's end), with each
// card's attributes and the firm's switches as the person pays them
// (TPersonelOKU). `adlar` names each person for the question, in the order
// of `tcnolar`; a person without a card, or whose card cannot be read, is
// left to the carry to name.
QVector<OranKarsilastirmasi> hedefOranFarklari(const CalcState &durum, core::Database &db, const QStringList &tcnolar,
                                               const QStringList &adlar, int yil, int ay);

} // namespace payroll
