#pragma once
// The payroll table: one row per person and month copied from the stored
// monthly rows, a few per-row sums, and the column totals as its last row.
// Every payroll document prints from it.
#include "core/base/rate.h"
#include "core/model/database.h"
#include "core/model/month_rates.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace core {
struct Firma;
}

namespace payroll_documents {

// Columns of the table, from 1.
enum BordroKolon : int {
    kolSgkNo = 1,            // PUA_PER_SGKNO (text)
    kolTcNo = 2,             // TCNO (text)
    kolAdSoyad = 3,          // PUA_PER_ADSOYAD (text)
    kolNormalGun = 4,        // days
    kolHaftaTatili = 5,
    kolGenelTatil = 6,
    kolYillikIzin = 7,
    kolMazeretIzni = 8,
    kolIkramiye = 9,         // amounts from here on, unless said otherwise
    kolBrut = 10,
    kolSskGunu = 11,         // days
    kolSigortaMatrahi = 12,
    kolSigorta = 13,
    kolIssizlikIsci = 14,
    kolKumVergiMatrahi = 15,
    kolKumVergi = 16,
    kolVergi = 17,
    kolDamgaVergisi = 18,
    kolYasalKesinti = 19,    // 13 + 14 + 17 + 18
    kolAgi = 20,
    kolNetUcret = 21,
    kolYil = 22,
    kolAy = 23,
    kolDigerKesinti = 24,    // the six extra deductions
    kolBrutArtiAgi = 25,     // 10 + 20
    kolTumKesintiler = 26,   // 24 + 13 + 14 + 17 + 18
    kolVergiMatrahi = 27,    // the month's tax base (monthly build only)
    kolEkGelir = 28,         // the six extra incomes
    kolBos1 = 29,            // 29 and 30 are never written
    kolBos2 = 30,
    kolGenelMesai = 31,      // monthly build only, from here on
    kolFazlaMesai = 32,
    kolSskStatu = 33,        // the SGK status the month was worked out with ("0" to "3")
    kolVergiIndirimi = 34,
};
inline constexpr int kBordroKolonSayisi = 34;

// How a column's cells hold and show their values.
enum class HucreTuru {
    Metin, // the text as written
    Gun,   // whole numbers, 0 to 31 as typed limits
    Tutar, // two decimals, "," and ".", -99999999,99 to 99999999,99
};
HucreTuru hucreTuru(int kolon);
// True for the columns the totals row sums: 4 to 21 and 24 to 28.
bool toplanir(int kolon);

// The cells 1 .. 34 of one row. An empty cell reads as a null QVariant; a
// text column holds a QString, any other a double. Kept compact: a payroll
// holds a row per person.
class BordroHucreleri {
public:
    // One cell, read and written as a QVariant.
    class Hucre {
    public:
        Hucre &operator=(const QVariant &v)
        {
            m_h.yaz(m_kolon, v);
            return *this;
        }
        operator QVariant() const { return m_h.oku(m_kolon); }
        QString toString() const { return m_h.oku(m_kolon).toString(); }
        double toDouble() const { return m_h.sayi(m_kolon); }
        bool isValid() const { return m_h.dolu(m_kolon); }

    private:
        friend class BordroHucreleri;
        Hucre(BordroHucreleri &h, int kolon) : m_h(h), m_kolon(kolon) {}
        BordroHucreleri &m_h;
        int m_kolon;
    };

    Hucre operator[](size_t kolon) { return Hucre(*this, int(kolon)); }
    QVariant operator[](size_t kolon) const { return oku(int(kolon)); }

    QVariant oku(int kolon) const;
    // The cell as a number; 0 when empty.
    double sayi(int kolon) const;
    bool dolu(int kolon) const { return kolon >= 1 && kolon <= kBordroKolonSayisi && (m_dolu >> kolon) & 1; }
    // An invalid value empties the cell.
    void yaz(int kolon, const QVariant &v);

private:
    std::array<double, kBordroKolonSayisi + 1> m_sayi{};
    std::array<QString, 4> m_metin; // the four text columns, in column order
    quint64 m_dolu = 0;             // bit k: cell k holds a value
};

// One row of the table.
struct BordroSatiri {
    BordroHucreleri hucre;
    // The month's employer figures (monthly build only): the rates it was
    // priced at, and the employer's unemployment share as it stores it
    // (PUA_ISSIZLIKISVEREN; none when it stores none).
    core::AyinOranlari oranlar;
    std::optional<double> isverenIssizlik;
    double sayi(int kolon) const { return hucre.sayi(kolon); }
};

// The table as the last build left it: person-month rows in the order they
// were added, then the totals row when at least one was added. A build that
// failed keeps the rows added before the failure and has no totals row.
struct BordroTablosu {
    QVector<BordroSatiri> satirlar;
    bool toplamVar = false;

    void temizle()
    {
        satirlar.clear();
        toplamVar = false;
    }
};

// The running totals of a build: each person-month row adds its totalled
// cells rounded by roundCents; the totals row holds the sums as they came.
class BordroToplamlari {
public:
    // Without `vergiMatrahi` the totals row leaves the month's tax base
    // (column 27) empty, as a yearly build does.
    explicit BordroToplamlari(bool vergiMatrahi = true) : m_vergiMatrahi(vergiMatrahi) {}
    void ekle(const BordroSatiri &satir);
    BordroSatiri satir() const;

private:
    std::array<double, kBordroKolonSayisi + 1> m_toplam{};
    bool m_vergiMatrahi = true;
};

// A ticked person of the staff list.
struct BordroKisisi {
    QString tcno; // trimmed
};

// Called after each person with the count done and the count of persons.
using BordroIlerleme = std::function<void(int islenen, int toplam)>;

// The monthly build: for each person in the given order the stored month of
// `yil`/`ay` (PersonelPuantaj, looked up on its key columns), a row when one
// is stored, nothing otherwise; then the totals row when a row was added.
// `tablo` is emptied first and holds every row added so far when a failure
// is thrown (platform::Error) out of it.
void aylikBordroHazirla(core::Database &db, const QVector<BordroKisisi> &kisiler, int yil, int ay,
                        BordroTablosu &tablo, const BordroIlerleme &ilerleme = {});

// The yearly build: for each identity number in the given order every
// stored month of `yil`, month after month, then the totals row when a row
// was added. The columns of the monthly build only (27 and 31 to 34) stay
// empty, also in the totals row. Failures as in aylikBordroHazirla.
void yillikBordroHazirla(core::Database &db, const QVector<QString> &tcnolar, int yil, BordroTablosu &tablo,
                         const BordroIlerleme &ilerleme = {});

// The employer's premium rates in percent of one month.
struct IsverenOranlari {
    core::Oran kisaVade;          // short-term insurance branches
    core::Oran malulYasliOlum;    // disability, old age and death
    core::Oran genelSaglik;       // general health insurance
    core::Oran issizlik;          // unemployment
    core::Oran emekliKisaVade;    // short-term branches of a retired worker
    core::Oran destekPrimi;       // social security support premium of a retired worker
};
// The rates a month was priced at; its unemployment rate the law's it kept
// (`kanunIssizlikOrani`, the law in force at its end, for a month that kept
// none) when unemployment insurance applied to it, otherwise 0.
IsverenOranlari isverenOranlari(const core::AyinOranlari &ay, core::Oran kanunIssizlikOrani);

// The employer's two amounts of one line, each share brought to two
// decimals on its own before the shares are added.
struct IsverenPayi {
    double prim = 0;     // employer premium; a retired worker's short-term and support shares
    double issizlik = 0; // employer unemployment; none for a retired worker
};
IsverenPayi isverenPayi(double sigortaMatrahi, bool emekli, const IsverenOranlari &oranlar);

// The same in kuruş from a base in kuruş: each share base x rate through
// core::payKurus, the shares added.
struct IsverenKurusu {
    qint64 prim = 0;
    qint64 issizlik = 0;
};
IsverenKurusu isverenKurusu(qint64 sigortaMatrahiKurus, bool emekli, const IsverenOranlari &oranlar);

} // namespace payroll_documents
