#pragma once
// The four code lists of sabit.mdb: income and deduction items, reasons of
// leaving and reasons of missing days. A code is a whole number 0 to 99
// (stored as a byte), kept once per list.
#include "core/model/database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace parameters {

enum KodListesi : int { Gelir = 0, Gider = 1, IstenAyrilma = 2, EksikGun = 3 };

struct KodTablosu {
    const char *tablo;
    const char *tur;        // the kind word of the delete question
    const char *baslik;     // the list's heading
    int aciklamaUzunlugu;   // the longest description the screen takes
};

inline constexpr std::array<KodTablosu, 4> kKodTablolari = {{
    {"GelirTanimlari", "GELİR", "G E L İ R", 50},
    {"GiderTanimlari", "GİDER", "G İ D E R", 50},
    {"IstenAyrilmaNedenleri", "İŞTEN AYRILMA SEBEPLERİ", "İŞTEN AYRILMA NEDENLERİ", 140},
    {"EksikGunNedenleri", "EKSİK GÜN SEBEPLERİ", "EKSİK GÜN NEDENLERİ", 50},
}};

struct KodKaydi {
    int TanimKodu = 0;
    QString TanimAciklamasi;
    QString Sigorta; // income items: "1" in the SGK base, "0" not
    QString Vergi;   // income items: "1" in the income-tax base, "0" not
};

// The code a code box holds: one or two digits, nothing else; an empty box
// stands for code 0. None for anything else.
std::optional<int> kodDegeri(const QString &text);

// Every code of the list, in code order.
QVector<KodKaydi> KodlariOku(core::Database &db, int liste);
// The lines of a pick list of the codes, in code order: the code, "-" and
// the description null-safe and trimmed of blanks ("3-Emeklilik").
QStringList KodSatirlari(core::Database &db, int liste);
std::optional<KodKaydi> KodBul(core::Database &db, int liste, int kod);
// Adds the code unless it is stored already; true when it was added.
bool KodEkle(core::Database &db, int liste, const KodKaydi &kayit);
void KodSil(core::Database &db, int liste, int kod);

} // namespace parameters
