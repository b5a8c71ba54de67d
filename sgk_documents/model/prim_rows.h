#pragma once
// The monthly premium and service document: its rows from the stored months
// and the cards, the month totals of its front page, the premium lines, and
// the values its two reports hand each other in Kurum.ini [BILDIRGE]. Also
// the nine boxes of the workplace registry number that every SGK paper shows.
// Failures throw platform::Error.
#include "core/base/rate.h"
#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/model/month_rates.h"
#include "payroll/model/staff_list.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace sgk_documents {

// One row of the document: an insured person's month as both pages print it.
struct BelgeSatiri {
    QString sgkNo;          // SGK registry number stored with the month
    QString tcNo;           // identity number
    QString ad;             // the stored name's first name, as its card divides it
    QString soyad;          // its surname
    QString ilkSoyadi;      // maiden surname of the card
    double sgkGunu = 0;     // SGK premium days, a fraction kept
    double primMatrahi = 0; // SGK premium base
    double normalGun = 0;   // normal working days
    double normalKazanc = 0;
    QDate giris;            // entry within the month (re-entry first); null when none
    QDate cikis;            // exit within the month; null when none
    QString eksikGunNedeni; // missing-day reason
    QString cikisNedeni;    // exit reason, with an exit only
    // The rates the month was priced at (its card's and the firm's as they
    // are for a month brought in without them).
    core::AyinOranlari oranlar;
};

// A row's columns, 1-based, as the documents screen's row table holds them.
enum PrimKolonu : int {
    kolSgkNo = 1, kolTcNo, kolAd, kolSoyad, kolIlkSoyadi, kolSgkGunu, kolPrimMatrahi, kolNormalGun,
    kolNormalKazanc, kolGiris, kolCikis, kolEksikGunNedeni, kolCikisNedeni, kPrimKolonSayisi = kolCikisNedeni
};

// How a row's figures print: days as their number ("21,5"), amounts with
// two decimals and grouped thousands ("1.234,50", "0,50"), dates as
// "dd.MM.yyyy" (nothing for none).
QString belgeGunMetni(double gun);
QString belgeTutarMetni(double tutar);
QString belgeTarihMetni(const QDate &tarih);
// The row's 13 texts in PrimKolonu order, as the row table and the
// continuation pages show them.
QStringList belgeSatiriMetinleri(const BelgeSatiri &satir);

// The rows a page holds: the front page and each continuation page.
inline constexpr int kIlkSayfaSatiri = 7;
inline constexpr int kDevamSayfaSatiri = 25;

// The SSK status digit of the document: "1" normal, "2" retired.
inline QString statuRakami(bool emekli) { return emekli ? QStringLiteral("2") : QStringLiteral("1"); }

// The card's entry and exit within the month, joined by "@": entry date, exit
// date, exit reason, maiden surname. Entry is the re-entry date when that is
// a valid date, else the first entry date, and only when it lies in the
// month; exit and its reason only when the exit date lies in the month. A
// missing card gives "@@@". Any failure (a reason code outside 0-255
// included) gives the empty text.
QString PersonelGirisCikisOku(core::Database &db, const QString &tcno, const payroll::Donem &donem);

// The SGK days and the premium base of a document row as they print (a
// half day stays a half, the base to the kuruş): the page totals add these,
// so a total is the sum of the figures above it.
double primSatiriGunu(const BelgeSatiri &satir);
double primSatiriMatrahi(const BelgeSatiri &satir);
// The base in whole kuruş, as the pages add it.
std::int64_t primSatiriKurusu(const BelgeSatiri &satir);

// Builds the document rows of the month: the stored months worked out with
// the status (`statu` "1" or "2", read by core::sgkStatusu) whose person
// `listede` accepts, in the order of the SGK number stored with the month.
// The month's stored name is split as the month's card divides it
// (core::AdSoyadAyir with the card's two parts). Each row goes to `ekle` as
// soon as it is made, with the count of rows taken and of month rows read;
// a failure throws after the rows already handed over.
using SatirEkle = std::function<void(const BelgeSatiri &satir, int alinan, int okunan)>;
void primListesiHazirla(core::Database &db, const payroll::Donem &donem, const QString &statu,
                        const std::function<bool(const QString &tcno)> &listede, const SatirEkle &ekle);

// The totals of block 1 of the front page ("TÜM SAYFALARA AİT TOPLAM
// BİLGİLER"), over the rows the document prints on all its pages.
struct AyToplamlari {
    int sigortaliSayisi = 0;   // rows with an identity number
    double primGunu = 0;       // their SGK days, as the page totals add them
    int iseGirenler = 0;       // first entries and re-entries dated in the month
    int istenAyrilanlar = 0;   // exits dated in the month
    double primMatrahi = 0;    // their premium base, as printed
};
// Persons, days and base add the rows as the page totals do, so block 1
// equals the front page's and the continuation pages' totals together.
// Hires and leavers count the cards of the rows' persons, a card entered and
// re-entered in the month twice; a date that fails the date test counts
// nowhere.
AyToplamlari belgeToplamlari(core::Database &db, const payroll::Donem &donem, const QList<BelgeSatiri> &satirlar);

// A stored month row of the status (the status it was worked out with) that
// the staff list of the month leaves out, and why.
struct ListeDisiSatir {
    QString sgkNo;
    QString adSoyad;
    QString tcno;
    QString neden;
};
// The month rows of the status (in SGK number order) whose person `listede`
// does not accept. The reason comes from the card's dates: no valid first
// entry, a first entry after the month, an exit before the month; a person
// the list leaves out for none of these is named as missing from the list.
QList<ListeDisiSatir> listeDisiSatirlar(core::Database &db, const payroll::Donem &donem, const QString &statu,
                                        const std::function<bool(const QString &tcno)> &listede);

// The document's page count from the rows it prints: the front page holds
// 7, every further page 25.
int belgeSayfaSayisi(int satirSayisi);

// One line of the premium table: base, rate and amount as they print.
struct PrimKalemi {
    QString matrah;
    QString oran;
    QString tutar;
};
// The lines in print order.
enum PrimSatiri : int { pKisaVadeli, pMalullukYaslilik, pGenelSaglik, pDestekPrimi, pIssizlikIsveren, pIssizlikIsci };
struct PrimTablosu {
    std::array<PrimKalemi, 6> kalemler;
    QString genelToplam;
};

// The rates a variant of the document declares a month at, by what they
// are made of: the normal variant the short-term, disability/old-age and
// health rates (employer's and worker's together) and both unemployment
// rates (0 where unemployment insurance did not apply); the retired one
// the pensioner's short-term rate, his own SGK rate and the employer's
// support premium rate. A month that kept no law rates takes `kanun...`,
// the law's in force at the month's end.
struct BelgeOranlari {
    bool emekli = false;
    core::Oran kisaVade;
    core::Oran malulYasliOlum;
    core::Oran genelSaglik;
    core::Oran isverenIssizlik;
    core::Oran isciIssizlik;
    core::Oran emekliSgk;   // the pensioner's own share of the support premium
    core::Oran destekPrimi; // the employer's
    bool operator==(const BelgeOranlari &) const = default;
};
BelgeOranlari belgeOranlari(bool emekli, const core::AyinOranlari &ay, core::Oran kanunIsverenIssizlik,
                            core::Oran kanunIsciIssizlik);

// The rows grouped by the rates their months were priced at, in the order
// of the rows: the document declares one rate a line, so a document of
// more than one group is not printed.
struct OranGrubu {
    BelgeOranlari oranlar;
    QList<BelgeSatiri> satirlar;
};
QList<OranGrubu> oranGruplari(bool emekli, const QList<BelgeSatiri> &satirlar, core::Oran kanunIsverenIssizlik,
                              core::Oran kanunIsciIssizlik);
// Each group's rates as its months keep them, one text each in the order
// of the groups, every rate of the variant named with two decimals
// ("Kısa Vade 2,00 %, SSK Kesintisi 7,50 %, Destek Primi (işveren)
// 22,50 %").
QStringList oranGrubuAdlari(const QList<OranGrubu> &gruplar);

// The premium lines of a month base at the document's rates: the normal
// variant fills short-term, disability/old-age, health and both
// unemployment lines, the retired one short-term and the support premium,
// declared whole (the employer's rate plus the pensioner's own). Each
// amount is the printed base times the printed rate through
// core::payKurus, the total their sum. Without rates (an institution
// without a firm record) the lines print their base alone, amounts 0.
PrimTablosu primTablosu(bool emekli, double primMatrahi, const std::optional<BelgeOranlari> &oranlar);

// The nine boxes of the workplace registry number on the SGK papers: "M",
// "İş Kolu Kodu", "Yeni", "Eski", "İşyeri Sıra Numarası", "İl Kodu",
// "İlçe Kodu", "Kontrol Numarası", "Aracı Kodu". "Eski" and "Aracı Kodu"
// stay empty; a short number leaves the later boxes empty.
std::array<QString, 9> sicilKutulari(const QString &sskNo);
// Their captions in the same order.
const std::array<QString, 9> &sicilKutuBasliklari();

// Kurum.ini [BILDIRGE], written by the front page in one write: the page
// count ("T"), the front page's totals ("1" persons, "2" days, "3" base),
// which document it was made for ("YIL", "AY", "STATU", "KURUM") and the
// whole document it was made over ("BELGEKISI", "BELGEGUN", "BELGEMATRAH",
// "SATIRLAR").
namespace bildirge {
inline const QString kSayfaSayisi = QStringLiteral("T");
inline const QString kIlkKisi = QStringLiteral("ILKKISI");
inline const QString kIlkGun = QStringLiteral("ILKGUN");
inline const QString kIlkMatrah = QStringLiteral("ILKMATRAH");
inline const QString kBelgeKisi = QStringLiteral("BELGEKISI");
inline const QString kBelgeGun = QStringLiteral("BELGEGUN");
inline const QString kBelgeMatrah = QStringLiteral("BELGEMATRAH");
inline const QString kSatirlar = QStringLiteral("SATIRLAR");

QString oku(const QString &key);
// Several keys in one write: all kept or none (core::IniYaz). The keys
// "1" to "6" that earlier versions kept in the section go in that same
// write, unless the section stands inside the institution list
// (core::KurumIniBolumuYaz).
void yaz(const QList<std::pair<QString, QString>> &degerler);

// The month, status and institution a front page was made for.
struct IlkSayfa {
    int yil = 0;
    int ay = 0;
    QString statu; // "1" or "2"
    int kurum = 0;
    bool operator==(const IlkSayfa &) const = default;
};

// What a front page hands on to its continuation pages: the persons, SGK
// days and base of its seven rows, and the document's page count.
struct IlkSayfaToplami {
    int kisi = 0;
    double gun = 0;
    std::int64_t matrahKurus = 0;
    int sayfaSayisi = 0;
    bool operator==(const IlkSayfaToplami &) const = default;
};
// The front page's totals over the document's rows: its first seven rows
// added as the page adds them (primSatiriGunu, primSatiriKurusu), the page
// count from all of them.
IlkSayfaToplami ilkSayfaToplami(const QList<BelgeSatiri> &satirlar);

// The whole document a front page was made over: the persons, SGK days and
// base of every row, and a digest of the rows as the pages print them
// (every text of every row, in order), so that a row recalculated, added or
// removed since is told even where the totals stay the same.
struct BelgeToplami {
    int kisi = 0;
    double gun = 0;
    std::int64_t matrahKurus = 0;
    QString satirlar; // hex digest
    bool operator==(const BelgeToplami &) const = default;
};
BelgeToplami belgeToplami(const QList<BelgeSatiri> &satirlar);
// Whether two records give the same persons, days (as they print) and
// base, whatever their rows.
bool belgeToplamiAyni(const BelgeToplami &a, const BelgeToplami &b);

struct IlkSayfaKaydi {
    IlkSayfa belge;
    IlkSayfaToplami toplam;
    BelgeToplami tum;
    bool operator==(const IlkSayfaKaydi &) const = default;
};
// The front page's record of the document's rows.
IlkSayfaKaydi ilkSayfaKaydi(const IlkSayfa &belge, const QList<BelgeSatiri> &satirlar);
// Its keys and values, as ilkSayfaKaydet writes them.
QList<std::pair<QString, QString>> ilkSayfaDegerleri(const IlkSayfaKaydi &kayit);
// Keeps a front page's totals in one write, before the page is shown. A
// failure throws platform::Error of the write's number (a full disk stays
// ErrDiskFull) saying that the front page was not printed, the file left
// as it was.
void ilkSayfaKaydet(const IlkSayfaKaydi &kayit);

// What the continuation pages of a document may carry.
enum class DevirDurumu {
    Hazir,       // the kept front page is this document's with these rows
    IlkSayfaYok, // no front page was kept
    BaskaBelge,  // the kept one is of another month, status or institution
    Okunamadi,   // its totals are not numbers, or it keeps no record of the rows
    Uyusmuyor,   // the document's rows changed since it was made
};
struct Devir {
    DevirDurumu durum = DevirDurumu::IlkSayfaYok;
    // What Kurum.ini holds, read once into numbers (the document when
    // unreadable); with Hazir the totals to carry.
    IlkSayfaKaydi kayitli;
};
// Reads the kept front page and compares it with `beklenen`, the record of
// the document about to be continued as its rows stand now.
Devir devamSayfalariDevri(const IlkSayfaKaydi &beklenen);

// What "Diğer Sayfalar" does with the document whose rows give `beklenen`,
// `devir` its kept front page read against it.
enum class DevamKarari {
    Bas,      // the continuation pages carry the kept front page
    SayfaYok, // every row is on the front page: there is nothing to continue
    Reddet,   // refused for the reason of devir.durum
};
// A kept front page of this document that is not these rows (or cannot be
// read) refuses, however many rows there are now: it may declare a person
// the month no longer holds. "Nothing to continue" only where the kept
// front page is these rows or none is kept for this document.
DevamKarari devamKarari(const Devir &devir, const IlkSayfaKaydi &beklenen);
} // namespace bildirge

} // namespace sgk_documents
