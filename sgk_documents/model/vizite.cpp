/*
 * Collects the data of the sick-visit papers: a person's card and civil registry values as one row
 * of text columns, the SGK service months before the document month from the monthly attendance
 * table, and the relative records of a per-person file. viziteKisisi and hizmetAylari take an open
 * database and run snapshot queries on it; the card row needs a second query for the registry.
 * yakinOku and yakinYaz build their keys with the same yakinAnahtari, so a record written for a
 * person and a relative kind reads back under the same keys, with the identity number as the
 * section.
 */
#include "sgk_documents/model/vizite.h"

#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/ini_store.h"
#include "personnel/model/card_record.h"
#include "platform/fs/files.h"

#include <cmath>

namespace sgk_documents {

namespace {

// Upper bound of SGK days in hizmetAylari; the test runs before a month is added, so the month
// that reaches or passes 120 is still taken.
constexpr int kGunSiniri = 120;

// The key of a relative record's field: "X1".."X5" for the spouse, the
// field number and 1 for the son, 2 for the daughter.
QString yakinAnahtari(int alan, bool esi, bool erkek)
{
    // Spouse keys carry only the field number, so field 2 gives "X3"; child keys add the gender
    // digit, so field 2 of a daughter gives "X32". Son, daughter and spouse records therefore
    // never share a key.
    if (esi)
        return QStringLiteral("X%1").arg(alan + 1);
    return QStringLiteral("X%1%2").arg(alan + 1).arg(erkek ? 1 : 2);
}

// Spouse gender key, after the five spouse fields; yakinOku reads only "1" as male.
const QString kEsCinsiyeti = QStringLiteral("X6");

} // namespace

QDate viziteBelgeTarihi(const QString &yazilan)
{
    // A text that passes IsValidDate but that ReadDate still rejects also falls through to today.
    if (core::IsValidDate(yazilan))
        if (const std::optional<QDate> d = core::ReadDate(yazilan))
            return *d;
    return platform::fs::today();
}

std::optional<QStringList> viziteKisisi(core::Database &db, const QString &tcno)
{
    // When several cards share the identity number, only the one with the lowest Per_ID is used;
    // with none, nullopt is returned and the registry query never runs.
    core::Recordset kart = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelBilgi WHERE Per_Tcno = ? ORDER BY Per_ID LIMIT 1"), {tcno});
    if (kart.eof())
        return std::nullopt;
    auto ham = [&kart](const char *name) {
        return core::Nz(kart.value(QString::fromLatin1(name)), true).toString();
    };
    auto metin = [&kart](const char *name) { return core::NzText(kart.value(QString::fromLatin1(name))); };
    QStringList satir;
    satir << ham("Per_Tcno") << ham("Per_SGKno") << ham("Per_Ad") + u' ' + ham("Per_Soyad");
    // Five empty strings keep registry columns 4 to 8 in place when the person has no
    // PersonelNufus row.
    QStringList nufus(5);
    // The registry row is matched on the card's Per_ID, not on the identity number.
    core::Recordset n = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelNufus WHERE N_ID = ? ORDER BY rowid LIMIT 1"),
        {core::NumOrZeroValue(kart.value(QStringLiteral("Per_ID")))});
    if (!n.eof()) {
        auto nufusMetni = [&n](const char *name) { return core::NzText(n.value(QString::fromLatin1(name))); };
        nufus = {nufusMetni("N_BabaAdi"), nufusMetni("N_Cinsiyet"), nufusMetni("N_Uyruk"), nufusMetni("N_DogumYeri"),
                 personnel::tarihYukle(n.value(QStringLiteral("N_DogumTarihi")))};
    }
    // After the registry come 9 education, 10 first entry date, 11 an empty column for the caller,
    // then address, postal code, home and mobile phone: 15 columns in all.
    satir << nufus << metin("Per_Tahsil") << personnel::tarihYukle(kart.value(QStringLiteral("Per_IseIlkGirisTarihi")))
          << QString() << metin("Per_Adres") << metin("Per_PostaKodu") << metin("Per_EvTelefonu")
          << metin("Per_CepTelefonu");
    return satir;
}

HizmetAylari hizmetAylari(core::Database &db, const QString &tcno, const QDate &belgeTarihi)
{
    // The query narrows only by year; months of the document year at or after the document month
    // are dropped in the loop through `once`.
    const int yil = belgeTarihi.year(), ay = belgeTarihi.month();
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL <= ? ORDER BY PUA_YIL DESC, PUA_AY DESC"),
        {tcno, yil});
    HizmetAylari sonuc;
    int toplam = 0;
    for (; !rs.eof(); rs.moveNext()) {
        auto sayi = [&rs](const char *name) { return core::NumOrZeroValue(rs.value(QString::fromLatin1(name))); };
        const double y = sayi("PUA_YIL"), a = sayi("PUA_AY"), gun = sayi("PUA_SSKGUNU");
        // For a document in March, a row of March or later in the same year fails `once`, while
        // February passes.
        const bool once = y < yil || (y == yil && a < ay);
        if (!once || gun <= 0)
            continue;
        // Worked case: days 25, 30, 30, 30, 10 give totals 25, 55, 85, 115, 125. The fifth month
        // is taken because the total was 115 before it, and the next qualifying month stops the
        // loop.
        if (toplam >= kGunSiniri)
            break;
        // Days are rounded to a whole number before they are added, so the limit is checked on
        // whole days.
        toplam += int(std::nearbyint(gun));
        // The words are made from the same formatted text as the amount column, so the two always
        // agree.
        const QString brut = core::paraMetni(core::kurus(sayi("PUA_MTH_BRUT")), false);
        sonuc.aylar << QStringList{core::NzText(rs.value(QStringLiteral("PUA_YIL"))),
                                   core::NzText(rs.value(QStringLiteral("PUA_AY"))),
                                   core::NzText(rs.value(QStringLiteral("PUA_SSKGUNU"))), brut,
                                   core::TutarYaziyla(brut)};
        // Leave days add up only for the months taken; the sum is converted back to float after
        // each addition.
        sonuc.izin = float(sonuc.izin + sayi("PUA_MAZERETIZINGUNU"));
        sonuc.izin = float(sonuc.izin + sayi("PUA_YILLIKIZIN"));
    }
    return sonuc;
}

YakinKaydi yakinOku(const QString &dosya, const QString &tcno, bool esi, bool erkek)
{
    // erkek is preset from the argument so that a child record keeps the gender that chose its
    // keys; for a spouse it is overwritten from X6 below.
    YakinKaydi kayit;
    kayit.erkek = erkek;
    // A blank identity number returns five empty fields without opening the file.
    if (tcno.trimmed().isEmpty())
        return kayit;
    const QString oku = QStringLiteral("OKU");
    for (int i = 0; i < 5; ++i)
        kayit.alanlar[size_t(i)] = core::IniOkuYaz(oku, dosya, tcno, yakinAnahtari(i, esi, erkek));
    if (esi)
        kayit.erkek = core::IniOkuYaz(oku, dosya, tcno, kEsCinsiyeti) == QLatin1String("1");
    return kayit;
}

void yakinYaz(const QString &dosya, const QString &tcno, bool esi, const YakinKaydi &kayit)
{
    // A blank identity number writes nothing, matching yakinOku.
    if (tcno.trimmed().isEmpty())
        return;
    // One write: the relative's values are kept together or not at all.
    QList<std::pair<QString, QString>> degerler;
    // For a child, kayit.erkek picks the son or daughter keys, so flipping it writes under the
    // other child's keys.
    for (int i = 0; i < 5; ++i)
        degerler.append({yakinAnahtari(i, esi, kayit.erkek), kayit.alanlar[size_t(i)]});
    // The spouse gender is stored as "1" or "0", and yakinOku compares it with "1".
    if (esi)
        degerler.append({kEsCinsiyeti, kayit.erkek ? QStringLiteral("1") : QStringLiteral("0")});
    core::IniYaz(dosya, tcno, degerler);
}

} // namespace sgk_documents
