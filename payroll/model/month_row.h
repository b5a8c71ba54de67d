#pragma once
// The month row of PersonelPuantaj: one row per identity number, year and
// month, with the month's days, amounts, extra incomes and deductions and the
// calculation results. The routines work on an open institution database that
// the caller hands in (the bulk runs and the carry-forward hand in other
// institutions' databases); none opens one itself. Every value is bound;
// failures throw platform::Error.
#include "core/model/database.h"
#include "core/model/month_rates.h"
#include "payroll/engine/calc_state.h"
#include "platform/db/values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <vector>


namespace payroll {

inline constexpr int kEkSlotSayisi = 6;
inline constexpr int kGunKolonSayisi = 19;

// The day, hour and amount columns, PUA_NORMALGUN to PUA_EKSIKGUN, in the
// order the save writes them.
extern const std::array<const char *, kGunKolonSayisi> kGunKolonlari;

struct AyAnahtari {
    QString tcno;
    int yil = 0;
    int ay = 0;
};

struct PuantajSatiri {
    // Set only when the row is created; a later write keeps the stored ones.
    AyAnahtari anahtar;
    QString adSoyad;
    QString sgkNo;

    // The wage the month was calculated with (PUA_UCRET); none for a month
    // stored before the column, which reads the card's.
    std::optional<double> ucret;
    // The SGK status it was worked out with (PUA_SSKSTATU, "0" to "3"); a
    // null text for a month stored without one.
    QString sgkStatu;
    // The rates it was priced at (the PUA_ORAN_ columns and PUA_ISSIZLIK):
    // the card's, the firm's and the law's as the calculation took them. A
    // month stored without them reads 0, "applies" and no law rates.
    core::AyinOranlari oranlar;
    // Read from the file: the rate columns (by core::ayOranKolonlari()) it
    // keeps nothing in. Never written.
    std::bitset<core::kAyOranKolonSayisi> tutulmayanOranlar;
    std::array<double, kGunKolonSayisi> gunler{}; // by kGunKolonlari
    int eksikGunNedeni = 0;
    // Slot i (0-based) is column i + 1 of each family; 0 is an empty slot.
    std::array<int, kEkSlotSayisi> ekGelir{};
    std::array<double, kEkSlotSayisi> ekGelirTutar{};
    std::array<int, kEkSlotSayisi> ekGider{};
    std::array<double, kEkSlotSayisi> ekGiderTutar{};

    // The results block; MthIssizlik has no column.
    HesapSonuc sonuc;
    double oncekiKumVergiMatrahi = 0;
    double oncekiKumVergi = 0;
    double kumVergiMatrahi = 0;
    double kumVergi = 0;
};

// Every column the row's writers set, in write order: TCNO, PUA_YIL, PUA_AY,
// PUA_PER_ADSOYAD, PUA_PER_SGKNO, then the month's values.
QStringList puantajKolonlari();
inline constexpr int kKimlikKolonSayisi = 5;
inline constexpr int kAnahtarKolonSayisi = 3; // TCNO, PUA_YIL, PUA_AY
// The row's values in the order of puantajKolonlari(), added as they are:
// the identity columns (the first kKimlikKolonSayisi), then the month's.
void kimlikDegerleri(const PuantajSatiri &satir, platform::db::Values &degerler);
void ayDegerleri(const PuantajSatiri &satir, platform::db::Values &degerler);

// The results of the state as the row stores them, with the cumulative base
// and tax after the month; the previous cumulative values stay as given.
void sonuclariAl(PuantajSatiri &satir, const CalcState &state);

// Sets the result columns of a row being added or edited from the state: the
// results block, the cumulative base and tax after the month, the net. The
// previous cumulative columns are the caller's.
void sonuclariYaz(core::Recordset &rs, const CalcState &state);

// The month's rows as an updatable recordset, the first by record number
// current (an import may have left two); eof when the month is not stored.
core::Recordset ayKaydi(core::Database &db, const AyAnahtari &key);
// The current row of a month recordset; empty columns read as 0.
PuantajSatiri satirOku(const core::Recordset &rs);
// The same of a row whose columns are puantajKolonlari(), in that order.
PuantajSatiri satirOku(const platform::db::Row &row);
std::optional<PuantajSatiri> ayOku(core::Database &db, const AyAnahtari &key);

// What a write sets besides the month's own columns, in the same statement;
// the carry makes a stored month follow the month carried with it.
struct AyEkleri {
    struct Kolon {
        QString ad; // as the table names it: never a column of puantajKolonlari()
        QVariant deger;
    };
    // Columns of the table beyond the program's own, set on an added row and
    // an edited one alike.
    QList<Kolon> kolonlar;
    // An edited month takes the row's name and SGK number too.
    bool kimlikDe = false;

    bool bos() const { return kolonlar.isEmpty() && !kimlikDe; }
};

// The one writer of the month row, which the timesheet's save, both carries
// and the bulk run share: the month added, or the first stored row of its key
// (by record number; an import may have left two) edited keeping its
// identity (the name and SGK number too, unless the extras say otherwise),
// through statements prepared once for the connection, each write one
// statement. It writes inside the caller's transaction (ayYaz holds one for
// a single month).
class AyYazici {
public:
    explicit AyYazici(core::Database &db);
    // The stored month looked up by its key; true when a row was added.
    bool yaz(const PuantajSatiri &satir, const AyEkleri &ekler = {});
    // The stored month as the caller read it under the same lock: its
    // record number, none for no month. A write with extras builds its
    // statement for them.
    bool yaz(const PuantajSatiri &satir, std::optional<qint64> kayitNo, const AyEkleri &ekler = {});

private:
    core::Database &m_db;
    platform::db::ValueStatement m_bul, m_ekle, m_guncelle;
    platform::db::Values m_degerler; // one buffer for every row

    bool ekleriyleYaz(const PuantajSatiri &satir, std::optional<qint64> kayitNo, const AyEkleri &ekler);
};

// One month through the one writer. Look-up and write are one immediate
// transaction, or a savepoint inside the caller's transaction; a failure
// leaves the stored row as it was. True when a row was added.
bool ayYaz(core::Database &db, const PuantajSatiri &satir, const AyEkleri &ekler = {});

// What a screen read of a month: every stored row of its key, each column
// as stored, with its record number; no rows when none is stored. Two
// readings are equal only when nobody stored or deleted the month between.
struct AyIzi {
    QList<QVariantList> satirlar;
    bool operator==(const AyIzi &other) const { return satirlar == other.satirlar; }
};
AyIzi ayIzi(core::Database &db, const AyAnahtari &key);

// The same of the latest earlier month of the year, the month whose
// cumulative values oncekiKumulatif carries in; no rows when none is stored.
AyIzi oncekiAyIzi(core::Database &db, const AyAnahtari &key);

// Runs the work in one immediate transaction, or in a savepoint when the
// caller holds a transaction already; a failure undoes what the work wrote
// and is thrown on.
void yazimIcinde(core::Database &db, const std::function<void()> &work);

// The cumulative income-tax base and tax after a stored month.
struct Kumulatif {
    int ay = 0;
    double kumVergiMatrahi = 0;
    double kumVergi = 0;
};
// Those of the highest stored month below key.ay in the same year; none for
// January or when no earlier month of the year is stored.
std::optional<Kumulatif> oncekiKumulatif(core::Database &db, const AyAnahtari &key);
// For a bulk run, every person's at once from one reading of the year's
// rows: the values oncekiKumulatif carries into the month, and the month's
// stored row (the first by record number when an import has left two) with
// its record number. A person is the place `yer` gives his identity number
// as stored (-1 for one not wanted), among `kisiSayisi` places.
struct DonemKisisi {
    std::optional<Kumulatif> onceki;
    int satir = -1;                // in DonemKayitlari::satirlar; -1 for no stored month
    std::optional<qint64> kayitNo; // the stored month's record number
};
struct DonemKayitlari {
    std::vector<DonemKisisi> kisiler; // by place
    std::vector<PuantajSatiri> satirlar;
};
DonemKayitlari donemKayitlari(core::Database &db, int yil, int ay,
                              const std::function<int(const QString &tcno)> &yer, int kisiSayisi);

// The highest month stored for the identity number in the year; 0 for none.
int sonAy(core::Database &db, const QString &tcno, int yil);

// Deletes the month's rows; the number deleted. Other months stay as stored.
int aySil(core::Database &db, const AyAnahtari &key);
// As aySil when the month is still stored as `okunan` says, compared under
// the write lock; false, with nothing deleted, when another copy has stored,
// changed or deleted it since. `simdiki` then gets the month as it is now.
bool aySilOkunduguGibiyse(core::Database &db, const AyAnahtari &key, const AyIzi &okunan, AyIzi *simdiki = nullptr);

} // namespace payroll
