#pragma once
// One person's turn of a bulk month: the panel's values, the cards, the
// stored months of the period and the firm switches of an institution read
// once, each person's month worked out by the month's calculation
// (month_calc.h) and handed to the bulk run (bulk_calc.h) to be stored.
#include "core/model/database.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/rate_choice.h"
#include "personnel/model/staff_list.h"

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace payroll {

// The panel's values: the five day counts, the three hour counts, the bonus
// and the missing days.
struct TopluPanel {
    std::array<double, 10> deger{};
};
// The boxes the panel's values go into.
extern const std::array<int, 10> kPanelKutulari;

// The panel's days for one person: when they make a whole month of either
// wage type (30 days, or the month's calendar days; missing days off both),
// a person with no entry or exit inside the month gets the whole month of
// his own wage type, the working days taking up the difference.
void butunAyaUydur(AyDegerleri &d, UcretTipi tip, int ayGunu);

// What one person's turn came to, with the ceiling message it raised.
struct TopluKisiHesabi {
    TopluKisiSonucu sonuc;
    bool hesaplandi = false; // the month reached the calculation (its check included)
    std::optional<QString> tavanMesaji;
};

// Identity numbers as stored, each to a place: a number of digits alone
// (no leading zero) by its value, anything else by its text.
class NumaraDizini {
public:
    void clear();
    void reserve(qsizetype n);
    // The first place given to the number; -1 for none.
    int yeri(const QString &tcno) const;
    // Gives the number its place unless it has one.
    void ekle(const QString &tcno, int yer);

private:
    static std::optional<qint64> sayisi(const QString &tcno);
    // Numbers in an open table (a cell's number -1 when empty), looked up
    // in one step in the common case.
    struct Hucre {
        qint64 sayi = -1;
        int yer = -1;
    };
    std::size_t hucresi(qint64 sayi) const;
    void buyut(std::size_t en);
    std::vector<Hucre> m_sayilar;
    std::size_t m_sayiAdedi = 0;
    QHash<QString, int> m_metinler;
};

// A person of a bulk run's list: names and number as the list shows them.
struct ListeKisisi {
    QString ad;
    QString soyad;
    QString tcno;
};

// A bulk month of one institution after another: the cards, the stored
// months of the period, the cumulative values carried into it and the firm
// switches read once for each institution, the law in force at the month's
// end and Kurum.ini's switches once for the run, all through the readers
// the save's dayanaklariOku uses; each person loaded, given the panel's
// values, counted and calculated in the state.
class TopluAyHesabi {
public:
    TopluAyHesabi(CalcState &state, KodOnbellegi &kodlar, int yil, int ay, const TopluPanel &panel);

    // Reads the institution's cards, months and switches (the law and
    // Kurum.ini's switches at the run's first). With `secim`, also
    // the persons at work in the month among the cards of the selection, in
    // the selection's order: the list personelListesi gives, taken from the
    // same reading of the cards.
    void kurumHazirla(core::Database &db, const std::optional<personnel::ListeSecimi> &secim = std::nullopt);
    // Reads the cards, months and switches again, keeping the list.
    void yenidenOku(core::Database &db);
    // The persons of that list; the list's person i (from 0).
    qsizetype kisiSayisi() const { return qsizetype(m_liste.size()); }
    ListeKisisi listedeki(qsizetype i) const { return m_liste[size_t(i)]; }
    // One person; `listeAdi` is the name the list shows, kept when the card
    // is not found or cannot be read. A stored month whose kept rates
    // differ from today's is calculated at the rates the answer chose, or
    // not at all when there is none for it.
    TopluKisiHesabi kisi(const QString &tcno, const QString &listeAdi);

    // The person's stored month when its kept rates differ from today's
    // (his card's, the firm's as he pays them, the law at the month's end),
    // for the question before the run stores anything; none otherwise.
    std::optional<OranKarsilastirmasi> oranFarki(const QString &tcno, const QString &listeAdi);
    // The clerk's answer to that question; none given, such a month is
    // named and not calculated.
    void setOranCevabi(const OranCevabi &cevap) { m_oranCevabi = cevap; }

private:
    // A card as stored, read into an AyKarti on its person's turn.
    struct KartKaydi {
        platform::db::SavedRow satir;
        qint64 kayitNo = 0;
        bool verildi = false; // a month of it given to be stored
    };

    CalcState &m_state;
    KodOnbellegi &m_kodlar;
    int m_yil;
    int m_ay;
    int m_ayGunu;
    TopluPanel m_panel;
    std::vector<KartKaydi> m_kartlar;
    // The identity number as stored: its first card by record number.
    NumaraDizini m_tcnolar;
    std::vector<ListeKisisi> m_liste;
    // The months of the period by the place of each number's card.
    DonemKayitlari m_donem;
    FirmaAnahtarlari m_firma;
    std::optional<AyinAyarlari> m_ayarlar;
    OranCevabi m_oranCevabi;

    // The law, the card's attributes and the firm's switches as he pays them
    // into the state.
    void kisiyiUygula(CalcState &st, const AyKarti &kart) const;
};

} // namespace payroll
