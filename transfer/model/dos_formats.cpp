/*
 * Reads the DOS program's export files (firm *.FXT, register *.SXT, timesheet *.PXT) and writes
 * them into Firma, PersonelBilgi with PersonelNufus, and PersonelPuantaj. satirlariGez cuts the
 * bytes into lines, dosKayitlariniGez turns lines into '@'-separated records for each kind, and
 * the three *AcKaydet functions map fields to columns through fixed column lists whose order the
 * matching value builders must follow. dosHatasi runs the same mapping without writing, checking
 * field counts, NUL characters, the SGK number, text widths read by dosKolonGenislikleri and the
 * card checks, and stops at the first bad record.
 */
#include "transfer/model/dos_formats.h"

#include "transfer/model/dos_cards.h"

#include "personnel/model/card_checks.h"
#include "personnel/model/card_record.h"

#include "core/base/dos_text.h"
#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firma.h"
#include "core/model/institutions.h"
#include "core/model/month_rates.h"
#include "core/model/sgk_statu.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/text.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace transfer {

using core::Database;
using platform::Error;
using platform::db::Statement;

namespace {

// Only a single Ctrl-Z as the very last byte is dropped; one anywhere else stays in the data.
constexpr char kCtrlZ = 0x1A;
constexpr int kErrPastEndOfFile = 62; // Input past end of file

// The same text serves the import, which throws it, and the check, which returns it.
QString alanHatasi(int satir, int gereken, int olan)
{
    return QStringLiteral("%1. satır: en az %2 alan olmalı, %3 alan var.").arg(satir).arg(gereken).arg(olan);
}

// The fields a record must have; fails as a missing position does.
void alanSayisiniDenetle(const DosKaydi &k, int gereken)
{
    if (k.alanlar.size() < gereken)
        throw Error(platform::ErrSubscriptOutOfRange, alanHatasi(k.satir, gereken, int(k.alanlar.size())));
}

// Diger gives 0; dosHatasi returns before any Diger record would be counted.
int alanSayisi(DosTur tur)
{
    switch (tur) {
    case DosTur::Firma:
        return kFirmaAlanSayisi;
    case DosTur::Sicil:
        return kSicilAlanSayisi;
    case DosTur::Puantaj:
        return kPuantajAlanSayisi;
    case DosTur::Diger:
        break;
    }
    return 0;
}

// Empty parts are kept, so an empty line gives one empty field and "a@@b" gives three.
QStringList bol(const QString &kayit) { return kayit.split(QLatin1Char('@')); }

QString kirpik(const QString &alan) { return core::NzText(alan); }

// The timesheet record's fields read as text: the SGK number and the name.
constexpr int kPuantajSgkNoAlani = 5;
constexpr int kPuantajAdAlani = 93;
// Field numbers here are the count of '@' seen before a character, so they match the indices after
// bol().
bool puantajMetinAlani(int alan) { return alan == kPuantajSgkNoAlani || alan == kPuantajAdAlani; }

double sayiYaDaSifir(const QString &alan) { return core::readRegionalOrZero(alan); }

// A whole-number column takes the value rounded, half to even.
qint64 tamSayi(double v) { return qint64(std::nearbyint(v)); }

// An eight-digit date as the card stores it; Null unless valid.
QVariant tarih(const QString &alan) { return personnel::tarihKaydet(core::YmdToTarih(alan)); }

// For table T and columns a, b this builds "INSERT INTO T (a,b) VALUES (?,?)".
QString eklemeSql(const QString &tablo, const QStringList &kolonlar)
{
    const QStringList yerler(kolonlar.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") + kolonlar.join(QLatin1Char(','))
           + QStringLiteral(") VALUES (") + yerler.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

DosTur dosTuru(const QString &fileName)
{
    // The extension is the text between the first and second dot, compared in upper case:
    // "kurum.fxt" is Firma, while "a.b.fxt" yields "B" and so Diger.
    const QString uzanti = fileName.section(QLatin1Char('.'), 1, 1).toUpper();
    if (uzanti == QLatin1String("FXT"))
        return DosTur::Firma;
    if (uzanti == QLatin1String("SXT"))
        return DosTur::Sicil;
    if (uzanti == QLatin1String("PXT"))
        return DosTur::Puantaj;
    return DosTur::Diger;
}

namespace {

// Calls `satir` with each line of the file, in order, without copying it;
// `satir` returns false to stop.
template <class F>
void satirlariGez(const QByteArray &bytes, F &&satir)
{
    QByteArrayView veri(bytes);
    // The Ctrl-Z is removed before scanning, so a file ending in CR followed by Ctrl-Z gives no
    // extra empty line.
    if (veri.endsWith(kCtrlZ))
        veri.chop(1);
    qsizetype bas = 0;
    for (qsizetype i = 0; i < veri.size(); ++i) {
        // A line ends only at CR; a CR LF pair counts as one break, and a lone LF stays inside the
        // line. Worked case: "a\r\nb\rc" gives "a", "b", "c".
        if (veri.at(i) != '\r')
            continue;
        // A false return stops the walk at once, and the rest of the file is never read.
        if (!satir(veri.sliced(bas, i - bas)))
            return;
        if (i + 1 < veri.size() && veri.at(i + 1) == '\n')
            ++i;
        bas = i + 1;
    }
    // Text after the last CR still forms a line, but a trailing CR adds no empty one. The return
    // value of this last call is not used.
    if (bas < veri.size())
        satir(veri.sliced(bas));
}

} // namespace

QList<QByteArray> dosSatirlari(const QByteArray &bytes)
{
    QList<QByteArray> satirlar;
    satirlariGez(bytes, [&](QByteArrayView s) {
        satirlar << s.toByteArray();
        return true;
    });
    return satirlar;
}

// Counts exactly the lines the record walkers see, which the four-line check of the timesheet
// relies on.
qsizetype dosSatirSayisi(const QByteArray &bytes)
{
    qsizetype n = 0;
    satirlariGez(bytes, [&](QByteArrayView) {
        ++n;
        return true;
    });
    return n;
}

void dosKayitlariniGez(DosTur tur, const QByteArray &bytes, const std::function<bool(const DosKaydi &)> &kayit)
{
    switch (tur) {
    case DosTur::Firma:
        // Only the first line is read, as record 1; the callback's answer does not matter because
        // the walk stops after it.
        satirlariGez(bytes, [&](QByteArrayView s) {
            kayit({1, bol(core::DosToTurkce(s.toByteArray()))});
            return false;
        });
        break;
    case DosTur::Sicil: {
        int satir = 0;
        // Each line is one record, numbered from 1, and the callback may stop the walk.
        satirlariGez(bytes, [&](QByteArrayView s) { return kayit({++satir, bol(core::DosToTurkce(s.toByteArray()))}); });
        break;
    }
    case DosTur::Puantaj: {
        // Four lines make one record; a last incomplete group is left out.
        int satir = 0;
        QByteArray birlesik;
        satirlariGez(bytes, [&](QByteArrayView s) {
            // The four lines are joined with no separator and converted as one text, so the
            // record's fields run across line ends.
            birlesik += s;
            if (++satir % 4 != 0)
                return true;
            QString metin = core::DosToTurkce(birlesik);
            birlesik.clear();
            // The numbers are written with "." as the decimal point; the
            // texts keep theirs. One pass, counting the fields.
            int alan = 0;
            // Dots in numeric fields become commas for sayiYaDaSifir. Worked case: "12.50" in
            // field 22 becomes "12,50", while a dot in field 5 or field 93 stays.
            for (QChar &c : metin) {
                if (c == QLatin1Char('@'))
                    ++alan;
                else if (c == QLatin1Char('.') && !puantajMetinAlani(alan))
                    c = QLatin1Char(',');
            }
            return kayit({satir - 3, bol(metin)});
        });
        break;
    }
    case DosTur::Diger:
        break;
    }
}

QVector<DosKaydi> dosKayitlari(DosTur tur, const QByteArray &bytes)
{
    QVector<DosKaydi> kayitlar;
    dosKayitlariniGez(tur, bytes, [&](const DosKaydi &k) {
        kayitlar.append(k);
        return true;
    });
    return kayitlar;
}

// The first of fields 2 and 1 that is not blank, returned untrimmed; otherwise field 0, or "" for
// an empty list. Worked case: fields "X", "Y", " " give "Y".
QString dosKurumAdi(const QStringList &alanlar)
{
    for (int i : {2, 1})
        if (i < alanlar.size() && !alanlar.at(i).trimmed().isEmpty())
            return alanlar.at(i);
    return alanlar.value(0);
}

namespace {

// These 21 columns match firmaDegerleri position by position; a column added here needs its value
// added there at the same place.
const QStringList kFirmaKolonlari{
    QStringLiteral("isverenAdSoyad"), QStringLiteral("isyeriAdi"), QStringLiteral("isyeriUnvani"),
    QStringLiteral("ilAdi"), QStringLiteral("ilceAdi"), QStringLiteral("bucakKoy"), QStringLiteral("semtMevki"),
    QStringLiteral("caddeSokak"), QStringLiteral("binaNO"), QStringLiteral("telefon"), QStringLiteral("sskNo"),
    QStringLiteral("vergiDairesi"), QStringLiteral("vergiNosu"), QStringLiteral("BolCalNo"),
    QStringLiteral("issizlikSigortasi"), QStringLiteral("pstaKodu"), QStringLiteral("BagliSSK"),
    QStringLiteral("vergi"), QStringLiteral("damgaPulu"), QStringLiteral("tehlikeSinifi"),
    QStringLiteral("tehlikeDerecesi")};

// The fields of the seven parts of the SGK workplace number, in order.
constexpr std::array<int, 7> kSskNoAlanlari = {10, 11, 12, 13, 14, 15, 34};

core::SskNoGirisi dosSskNo(const QStringList &f)
{
    QStringList parcalar;
    // value() gives "" for a missing field, so a short record reaches SskNoBirlestir without
    // failing here.
    for (const int alan : kSskNoAlanlari)
        parcalar << f.value(alan);
    return core::SskNoBirlestir(parcalar);
}

// Why the firm record's SGK number cannot be taken, "" when it can: its
// parts are joined by the firm screen's rule, short ones filled with zeros.
QString sskNoHatasi(const DosKaydi &k)
{
    const core::SskNoGirisi g = dosSskNo(k.alanlar);
    if (g.sorun == core::SskNoGirisi::Yok)
        return QString();
    // g.parca indexes both the field table and the digit counts; the message shows it counted from
    // 1.
    const QString parca = k.alanlar.value(kSskNoAlanlari[size_t(g.parca)]);
    const int hane = core::kSskNoParcalari[size_t(g.parca)];
    const QString bas = QStringLiteral("%1. satır: SSK NO'nun %2. parçası (%3 numaralı alan) ")
                            .arg(k.satir)
                            .arg(g.parca + 1)
                            .arg(kSskNoAlanlari[size_t(g.parca)]);
    switch (g.sorun) {
    case core::SskNoGirisi::BosParca:
        return bas + QStringLiteral("boş; SSK NO'nun yedi parçası ya hep boş ya hep dolu olmalıdır.");
    case core::SskNoGirisi::Uzun:
        return bas + QStringLiteral("en çok %1 hane alır, \"%2\" %3 hane.")
                         .arg(hane)
                         .arg(parca.trimmed())
                         .arg(parca.trimmed().size());
    // Every other problem, meaning characters that are not digits, ends up here.
    default:
        return bas + QStringLiteral("yalnız rakamlardan oluşmalıdır, \"%1\" var.").arg(parca);
    }
}

// The employer row's columns of a firm record, in kFirmaKolonlari's order;
// the institution name stands in field 2.
QVariantList firmaDegerleri(const QStringList &f)
{
    // Fields are read by direct index, so every caller checks the field count first.
    const QString sskNo = dosSskNo(f).sskNo;
    return {f[0],  f[1],  dosKurumAdi(f), f[3],  f[4],  f[5],  f[6],  f[7],  f[8],  f[9],  sskNo,
            f[16], f[17], f[18],          f[19], f[20], f[21], f[22], f[25], f[32], f[33]};
}

} // namespace

QString FirmatxtAcKaydet(const QByteArray &bytes, Database &db)
{
    const QVector<DosKaydi> kayitlar = dosKayitlari(DosTur::Firma, bytes);
    // Empty bytes, or a file holding only a Ctrl-Z, yield no record at all.
    if (kayitlar.isEmpty())
        throw Error(kErrPastEndOfFile, QStringLiteral("Input past end of file"));
    const DosKaydi &k = kayitlar.first();
    alanSayisiniDenetle(k, kFirmaAlanSayisi);
    // The checks run before the UPDATE, so a refused file leaves the firm row untouched.
    if (const QString hata = sskNoHatasi(k); !hata.isEmpty())
        throw Error(platform::ErrInvalidCall, hata);
    QStringList atamalar;
    for (const QString &kolon : kFirmaKolonlari)
        atamalar << kolon + QStringLiteral(" = ?");
    const int n = db.execute(QStringLiteral("UPDATE Firma SET ") + atamalar.join(QStringLiteral(", "))
                                 + QStringLiteral(" WHERE firmaID = 1"),
                             firmaDegerleri(k.alanlar));
    // No row with firmaID 1 exists, so nothing was written.
    if (n == 0)
        throw Error(platform::db::ErrNoCurrentRecord, QStringLiteral("No current record."));
    return dosKurumAdi(k.alanlar).trimmed();
}

namespace {

// Order matches kartDegerleri; siciltxtAcKaydet asserts that the counts agree, and sicilKartHatasi
// finds its columns here by name.
const QStringList kKartKolonlari{
    QStringLiteral("Per_Tcno"), QStringLiteral("Per_SGKno"), QStringLiteral("Per_Ad"), QStringLiteral("Per_Soyad"),
    QStringLiteral("Per_TTF"), QStringLiteral("Per_Bolum"), QStringLiteral("Per_Adres"),
    QStringLiteral("Per_MedeniDurum"), QStringLiteral("Per_Tahsil"), QStringLiteral("Per_EsiCalisiyor"),
    QStringLiteral("Per_AGI"), QStringLiteral("Per_Cocuk"), QStringLiteral("Per_OncekiIsi"),
    QStringLiteral("Per_OncekiIsYeri"), QStringLiteral("Per_OncekiIsindenAyrilisTarihi"),
    QStringLiteral("Per_OncekiIsyeriAdresi"), QStringLiteral("Per_OncekiIsindenAyrilisNedeni"),
    QStringLiteral("Per_CalKarneNo"), QStringLiteral("Per_SaglikKarneNo"), QStringLiteral("Per_Gorev"),
    QStringLiteral("Per_IseIlkGirisTarihi"), QStringLiteral("Per_SonGirisTarihi"), QStringLiteral("Per_VergiNo"),
    QStringLiteral("Per_KarneTarihi"), QStringLiteral("Per_SakatlikDerecesi"), QStringLiteral("Per_GocmenStatu"),
    QStringLiteral("Per_SendikaTipi"), QStringLiteral("Per_Sendika"), QStringLiteral("Per_SSKStatu"),
    QStringLiteral("Per_UcretTipi"), QStringLiteral("Per_SSKKes"), QStringLiteral("Per_HesaplamaTipi"),
    QStringLiteral("Per_Ucret"), QStringLiteral("Per_IstenCikisTarihi"), QStringLiteral("Per_AyrilisNedeni"),
    QStringLiteral("Per_OzelIndirim"), QStringLiteral("Per_IlkSoyadi")};

const QStringList kNufusKolonlari{
    QStringLiteral("N_ID"), QStringLiteral("N_Cilt"), QStringLiteral("N_Sayfa"), QStringLiteral("N_Hane"),
    QStringLiteral("N_Uyruk"), QStringLiteral("N_IL"), QStringLiteral("N_Ilce"), QStringLiteral("N_BucakKoy"),
    QStringLiteral("N_Cinsiyet"), QStringLiteral("N_DogumYeri"), QStringLiteral("N_DogumTarihi"),
    QStringLiteral("N_BabaAdi")};

// The card columns of a register line, in kKartKolonlari's order.
QVariantList kartDegerleri(const QStringList &f, const QString &tcno)
{
    // The split leaves its result in core::adSoyad(), which the list below reads twice, so no
    // other split may run between them.
    core::SplitAdSoyad(f[2]);
    // Field 39 "N" sets two values: Per_SSKStatu "1" with Per_SSKKes 14.0. Any other text gives
    // "2" with 7.5.
    const bool normal = f[39] == QLatin1String("N");
    const QString esAgi = f[20];
    // Field 20 carries two flags: its first character goes to Per_EsiCalisiyor, and a second
    // character of '1', 'E' or 'e' sets Per_AGI to "1". Worked cases: "E1" gives "E" and "1"; "E"
    // alone gives "E" and "0".
    const QChar agi = esAgi.size() > 1 ? esAgi.at(1) : QChar();
    const bool agiVar = agi == QLatin1Char('1') || agi == QLatin1Char('E') || agi == QLatin1Char('e');
    return {tcno,
            f[1],
            core::adSoyad().Ad,
            core::adSoyad().Soyad,
            f[3],
            f[5],
            kirpik(f[6]) + kirpik(f[7]),
            f[14],
            core::CStr(core::Val(f[19])),
            esAgi.left(1),
            agiVar ? QStringLiteral("1") : QStringLiteral("0"),
            tamSayi(sayiYaDaSifir(f[21])),
            f[22],
            f[23],
            tarih(f[24]),
            f[25],
            f[26],
            f[27],
            f[28],
            f[29],
            tarih(f[30]),
            tarih(f[31]),
            f[32],
            tarih(f[33]),
            f[34],
            f[35],
            f[36],
            f[37],
            normal ? QStringLiteral("1") : QStringLiteral("2"),
            f[40] == QLatin1String("A") ? QStringLiteral("1") : QStringLiteral("2"),
            normal ? 14.0 : 7.5,
            QStringLiteral("B"),
            core::Val(f[41]),
            tarih(f[44]),
            f[45],
            f[46],
            f[48]};
}

// What the card's checks refuse of a register line's card, named by the
// line; "" when it passes. A card without a hire date passes: the card
// screen stores one when its question is answered "No", and old registers
// often lack the date.
QString sicilKartHatasi(const DosKaydi &k, const QVariantList &degerler)
{
    // Columns are looked up by name, so the check follows kKartKolonlari however it is reordered.
    const auto deger = [&](const char *kolon) { return degerler.at(kKartKolonlari.indexOf(QLatin1String(kolon))); };
    const personnel::KartHatasi hata = personnel::kartDenetle(
        personnel::kayitliKart(deger("Per_Tcno"), deger("Per_Ad"), deger("Per_Soyad"), deger("Per_UcretTipi"),
                               deger("Per_IseIlkGirisTarihi")),
        true);
    return hata ? QStringLiteral("%1. satır: %2").arg(k.satir).arg(hata.mesaj) : QString();
}

// Province and district of registry: blanks, "-" and "_" become "/", the
// pieces are not merged. An empty field sets neither, a field without a
// separator no district.
void ilIlce(const QString &alan, QVariant &il, QVariant &ilce)
{
    // Worked cases: "ANKARA-CANKAYA" gives il "ANKARA" and ilce "CANKAYA"; "A B C" gives "A" and
    // "B", and the third piece is lost; " ANKARA" gives an empty il and ilce "ANKARA".
    if (alan.isEmpty())
        return;
    QString t = alan;
    for (QChar &c : t)
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            c = QLatin1Char('/');
    const QStringList parcalar = t.split(QLatin1Char('/'));
    il = parcalar.at(0).trimmed();
    if (parcalar.size() > 1)
        ilce = parcalar.at(1).trimmed();
}

// The civil-registry columns of a register line, in kNufusKolonlari's order.
QVariantList nufusDegerleri(const QStringList &f, const QVariant &kimlik)
{
    QVariant il, ilce;
    ilIlce(f[12], il, ilce);
    // kimlik fills N_ID: the new card's row id on import, Null when only widths are checked.
    return {kimlik, f[8], f[9], f[10], f[11], il, ilce, f[13], f[15], f[16], tarih(f[17]), f[18]};
}

// The identity number field of a register line, trimmed; the card is stored
// under it when it has 11 characters, else under a placeholder of 11.
QString kendiKimlikNo(const QStringList &f) { return kirpik(f[47]); }

} // namespace

int siciltxtAcKaydet(const QByteArray &bytes, Database &db)
{
    const QVector<DosKaydi> kayitlar = dosKayitlari(DosTur::Sicil, bytes);
    // The register's own 11-character numbers are collected before any placeholder is picked, so
    // none is issued that a later line claims. value() tolerates short lines here, and their count
    // is checked in the loop below.
    QSet<QString> kayitNumaralari;
    for (const DosKaydi &k : kayitlar) {
        const QString t = kirpik(k.alanlar.value(47));
        if (t.size() == 11)
            kayitNumaralari.insert(t);
    }
    GeciciNumaralar gecici(db, kayitNumaralari);

    QStringList atamalar;
    for (const QString &kolon : kKartKolonlari)
        atamalar << kolon + QStringLiteral(" = ?");
    // Prepared once: the imports run them for every record, inside one
    // transaction.
    Statement guncelle(db, QStringLiteral("UPDATE PersonelBilgi SET ") + atamalar.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE Per_ID = ?"));
    Statement ekle(db, eklemeSql(QStringLiteral("PersonelBilgi"), kKartKolonlari));
    Statement nufus(db, eklemeSql(QStringLiteral("PersonelNufus"), kNufusKolonlari));
    // With several cards under one number, the one with the lowest Per_ID is updated.
    Statement bul(db, QStringLiteral("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = ? ORDER BY Per_ID LIMIT 1"));

    for (const DosKaydi &k : kayitlar) {
        // A bad line throws partway through, after the earlier lines have been written.
        alanSayisiniDenetle(k, kSicilAlanSayisi);
        const QStringList &f = k.alanlar;
        QString tcno = kendiKimlikNo(f);
        if (tcno.size() != 11)
            tcno = gecici.sonraki();
        QVariantList degerler = kartDegerleri(f, tcno);
        Q_ASSERT(degerler.size() == kKartKolonlari.size());
        // Each line's card is checked before anything is written for it.
        if (const QString hata = sicilKartHatasi(k, degerler); !hata.isEmpty())
            throw Error(personnel::ErrInvalidPropertyValue, hata);
        const QVariant varOlan = bul.scalar({tcno});
        // An existing card is updated, with Per_ID appended as the WHERE parameter, and gets no
        // new PersonelNufus row. A second line with the same number in the file therefore updates
        // the card the first one inserted.
        if (!varOlan.isNull()) {
            degerler << varOlan;
            guncelle.execute(degerler);
            // Raises the placeholder floor past this number before the next line asks for one.
            gecici.kaydedildi(tcno);
            continue;
        }
        ekle.execute(degerler);
        gecici.kaydedildi(tcno);
        // The civil-registry row is linked to the card just inserted through its row id.
        nufus.execute(nufusDegerleri(f, ekle.lastInsertId()));
    }
    // Counts every line read, whether it was inserted or updated.
    return int(kayitlar.size());
}

namespace {

// Order matches puantajDegerleri; the five amount columns and the insert statement are located
// through this list.
const QStringList kPuantajKolonlari{
    QStringLiteral("TCNO"), QStringLiteral("PUA_PER_SGKNO"), QStringLiteral("PUA_YIL"), QStringLiteral("PUA_AY"),
    QStringLiteral("PUA_NORMALGUN"), QStringLiteral("PUA_NORMALGELIR"), QStringLiteral("PUA_HAFTATATILI"),
    QStringLiteral("PUA_HAFTATATILIGELIR"), QStringLiteral("PUA_GENELTATIL"), QStringLiteral("PUA_GENELTATILGELIR"),
    QStringLiteral("PUA_YILLIKIZIN"), QStringLiteral("PUA_YILLIKIZINGELIRI"), QStringLiteral("PUA_MAZERETIZINGUNU"),
    QStringLiteral("PUA_MAZERETIZINGELIRI"), QStringLiteral("PUA_EKSIKSAAT"), QStringLiteral("PUA_EKSIKSAATGIDERI"),
    QStringLiteral("PUA_GENELMESAI"), QStringLiteral("PUA_GENELMESAIGELIRI"), QStringLiteral("PUA_FAZLAMESAI"),
    QStringLiteral("PUA_FAZLAMESAIGELIRI"), QStringLiteral("PUA_EKGELIR1"), QStringLiteral("PUA_EKGELIR2"),
    QStringLiteral("PUA_EKGELIR3"), QStringLiteral("PUA_EKGELIR4"), QStringLiteral("PUA_EKGELIR5"),
    QStringLiteral("PUA_EKGELIRTUTAR1"), QStringLiteral("PUA_EKGELIRTUTAR2"), QStringLiteral("PUA_EKGELIRTUTAR3"),
    QStringLiteral("PUA_EKGELIRTUTAR4"), QStringLiteral("PUA_EKGELIRTUTAR5"), QStringLiteral("PUA_IKRAMIYE"),
    QStringLiteral("PUA_EKGIDER1"), QStringLiteral("PUA_EKGIDER2"), QStringLiteral("PUA_EKGIDER3"),
    QStringLiteral("PUA_EKGIDER4"), QStringLiteral("PUA_EKGIDER5"), QStringLiteral("PUA_EKGIDER6"),
    QStringLiteral("PUA_EKGIDERTUTAR1"), QStringLiteral("PUA_EKGIDERTUTAR2"), QStringLiteral("PUA_EKGIDERTUTAR3"),
    QStringLiteral("PUA_EKGIDERTUTAR4"), QStringLiteral("PUA_EKGIDERTUTAR5"), QStringLiteral("PUA_EKGIDERTUTAR6"),
    QStringLiteral("PUA_MTH_BRUT"), QStringLiteral("PUA_BRUT"), QStringLiteral("PUA_SSKGUNU"),
    QStringLiteral("PUA_MTH_SIGORTA"), QStringLiteral("PUA_SIGORTA"), QStringLiteral("PUA_VERGIINDIRIMI"),
    QStringLiteral("PUA_VERGI"), QStringLiteral("PUA_DAMGAVERGISI"), QStringLiteral("PUA_AGI"),
    QStringLiteral("PUA_ISSIZLIKISCI"), QStringLiteral("PUA_ISSIZLIKISVEREN"), QStringLiteral("PUA_NETUCRET"),
    QStringLiteral("PUA_KUMVERGIMATRAHI"), QStringLiteral("PUA_KUMVERGI"), QStringLiteral("PUA_EKSIKGUNNEDENI"),
    QStringLiteral("PUA_PER_ADSOYAD")};

// A person of a timesheet record as the clerk knows them: the SGK number
// and the name the record carries.
QString kartsizKisi(const QStringList &f)
{
    // Reads fields 5 and 93 directly; it is only called after the record's field count has been
    // checked.
    const QString sgk = kirpik(f[5]);
    const QString ad = kirpik(f[93]);
    const QString no = sgk.isEmpty() ? QStringLiteral("SGK numarası boş") : sgk + QStringLiteral(" SGK numaralı");
    return ad.isEmpty() ? no : no + QLatin1Char(' ') + ad;
}

QString ayMetni(qint64 yil, qint64 ay)
{
    // A month outside 1 to 12 is shown as a number, for example "13. ay 2020".
    const QString adi = ay >= 1 && ay <= 12 ? core::AyAdi(int(ay)) : QString::number(ay) + QStringLiteral(". ay");
    return adi + QLatin1Char(' ') + QString::number(yil);
}

// Months of persons, each person named once with his months in the order
// met.
class KisiAylari {
public:
    void ekle(const QString &kisi, const QString &ay)
    {
        // m_kisiler keeps the order in which persons first appear; the hash alone would lose it.
        if (!m_aylar.contains(kisi))
            m_kisiler << kisi;
        m_aylar[kisi] << ay;
    }
    // "person, month, month: why", a line per person.
    QStringList satirlar(const QString &neden) const
    {
        QStringList l;
        for (const QString &kisi : m_kisiler)
            l << kisi + QStringLiteral(", ") + m_aylar.value(kisi).join(QStringLiteral(", ")) + QStringLiteral(": ")
                     + neden;
        return l;
    }

private:
    QStringList m_kisiler;
    QHash<QString, QStringList> m_aylar;
};

QString ayAnahtari(const QString &tcno, qint64 yil, qint64 ay)
{
    // The unit separator keeps the parts apart, so year 2020 with month 11 and year 20201 with
    // month 1 give different keys.
    return tcno + QLatin1Char('\x1f') + QString::number(yil) + QLatin1Char('\x1f') + QString::number(ay);
}

// The timesheet columns of a record, in kPuantajKolonlari's order.
QVariantList puantajDegerleri(const QStringList &f, const QString &tcno, qint64 yil, qint64 ay)
{
    // n is the number as read, onda is a tenth of it ("85" gives 8.5), and kod is the number
    // rounded to a whole.
    auto n = [&f](int i) { return QVariant(sayiYaDaSifir(f[i])); };
    auto onda = [&f](int i) { return QVariant(sayiYaDaSifir(f[i]) / 10); };
    auto kod = [&f](int i) { return QVariant(tamSayi(sayiYaDaSifir(f[i]))); };
    return {tcno,     f[5],     yil,      ay,       onda(21), n(22),    n(23),    n(24),
            onda(25), n(26),    n(27),    n(28),    n(31),    n(32),    onda(33), n(34),
            onda(35), n(36),    onda(37), n(38),    kod(78),  kod(79),  kod(80),  kod(81),
            kod(82),  n(39),    n(40),    n(41),    n(42),    n(43),    n(45),    kod(84),
            kod(85),  kod(86),  kod(87),  kod(88),  kod(89),  n(46),    n(47),    n(48),
            n(49),    n(50),    n(51),    n(52),    n(52),    n(53),    n(54),    n(55),
            n(56),    n(58),    n(60),    n(44),    n(19),    n(20),    n(61),    n(91),
            n(92),    kod(95),  kirpik(f[93])};
}

} // namespace

DosPuantajSonucu PuantajtxtAcKaydet(const QByteArray &bytes, Database &db)
{
    DosPuantajSonucu sonuc;
    const qsizetype satirSayisi = dosSatirSayisi(bytes);
    // Checked on the whole file before anything is written. Worked case: 10 lines give 10 / 4 * 4
    // + 1 = 9, the first line of the incomplete group.
    if (satirSayisi % 4 != 0)
        throw Error(kErrPastEndOfFile,
                    QStringLiteral("%1. satır: kayıt eksik, satır sayısı (%2) 4'ün katı değil.")
                        .arg(satirSayisi / 4 * 4 + 1)
                        .arg(satirSayisi));
    const SgkKartlari kartlar(db);

    // The months already held, looked up inside the caller's transaction.
    QSet<QString> aylar;
    // Year and month are rounded so that the keys match those built from the file below.
    core::Recordset rs = db.openSnapshot(QStringLiteral("SELECT TCNO, PUA_YIL, PUA_AY FROM PersonelPuantaj"));
    for (; !rs.eof(); rs.moveNext())
        aylar.insert(ayAnahtari(rs.text(QStringLiteral("TCNO")), tamSayi(rs.number(QStringLiteral("PUA_YIL"))),
                                tamSayi(rs.number(QStringLiteral("PUA_AY")))));
    rs.close();
    // The months this file stored.
    QSet<QString> dosyadakiler;

    // Each month keeps the status of its card, the rates its amounts tell,
    // its card's SGK rate and the firm's rates as they are stored now for
    // the rest.
    const QHash<QString, core::AyinKarti> ayKartlari = core::aylarinKartlari(db);
    const core::AyinOranlari firmanin = core::bugunkuOranlar(core::Oran(), core::FirmaOku(db));
    // Each amount column's place in the value list, or -1 when kPuantajKolonlari lacks that
    // column, which turns into std::nullopt below.
    std::array<qsizetype, 5> tutarYerleri{};
    Q_ASSERT(core::ayTutarKolonlari().size() == qsizetype(tutarYerleri.size()));
    for (size_t i = 0; i < tutarYerleri.size(); ++i)
        tutarYerleri[i] = kPuantajKolonlari.indexOf(core::ayTutarKolonlari().at(qsizetype(i)));

    // The months skipped, by person in the order met: for want of a card,
    // and as a second record of a month the file gave already.
    KisiAylari kartsiz, ikinci;

    // Columns run timesheet first, then PUA_SSKSTATU, then the rate columns; the values are
    // appended in the same order before execute.
    Statement satirlar(db, eklemeSql(QStringLiteral("PersonelPuantaj"),
                                     kPuantajKolonlari + QStringList{QStringLiteral("PUA_SSKSTATU")}
                                         + core::ayOranKolonlari()));
    // One record at a time: a year of a large firm's months never lies in memory as fields.
    dosKayitlariniGez(DosTur::Puantaj, bytes, [&](const DosKaydi &k) {
        alanSayisiniDenetle(k, kPuantajAlanSayisi);
        const QStringList &f = k.alanlar;
        const QString tcno = SSKno2TCNO(f[5], kartlar);
        const qint64 yil = tamSayi(core::Val(f[3]));
        const qint64 ay = tamSayi(core::Val(f[4]));
        // A person with no card is listed and not written.
        if (tcno.isEmpty()) {
            kartsiz.ekle(kartsizKisi(f), ayMetni(yil, ay));
            return true;
        }
        const QString anahtar = ayAnahtari(tcno, yil, ay);
        // Duplicates within the file are tested before months already stored, and only a written
        // month enters dosyadakiler. So when the month was stored earlier, every record of it in
        // the file counts as kayitli and none as ikinci.
        if (dosyadakiler.contains(anahtar)) {
            ikinci.ekle(kartsizKisi(f), ayMetni(yil, ay));
            return true;
        }
        if (aylar.contains(anahtar)) {
            ++sonuc.kayitli;
            return true;
        }
        dosyadakiler.insert(anahtar);
        QVariantList degerler = puantajDegerleri(f, tcno, yil, ay);
        // A person absent from the hash gets a default-built AyinKarti.
        const core::AyinKarti kart = ayKartlari.value(tcno);
        const core::SgkStatu statu = core::sgkStatusu(kart.statu);
        // The fallback rates are the firm's current ones, except the SGK rate, which comes from
        // the card.
        core::AyinOranlari yedek = firmanin;
        yedek.sgk = kart.sgkOrani;
        // The amounts as the row stores them; a column the export does not
        // carry holds nothing.
        const auto tutar = [&](int i) -> std::optional<double> {
            const qsizetype yer = tutarYerleri[size_t(i)];
            return yer < 0 ? std::nullopt : std::optional<double>(degerler.at(yer).toDouble());
        };
        const core::AyinOranlari oranlar = core::tutarlardanOranlar(
            {tutar(0), tutar(1), tutar(2), tutar(3), tutar(4)}, statu, yedek);
        degerler << core::sgkStatuMetni(statu) << core::ayOranDegerleri(oranlar);
        satirlar.execute(degerler);
        ++sonuc.yazilan;
        return true;
    });
    sonuc.kartsiz = kartsiz.satirlar(QStringLiteral("kurumda bu SGK numaralı personel kartı yok."));
    sonuc.ikinciKez = ikinci.satirlar(
        QStringLiteral("bu kişinin bu ayı dosyada daha önce de var; dosyadaki ilk kaydı aktarıldı."));
    return sonuc;
}

namespace {

// The first problem found wins, in this order: too few fields, more than kFazlaAlan extra, a NUL
// character, the kind's own checks, text widths, and for the register the civil columns and then
// the card checks.
QString kayitHatasi(DosTur tur, const DosKaydi &k, const DosKolonGenislikleri &genislikler)
{
    const int gereken = alanSayisi(tur);
    const qsizetype olan = k.alanlar.size();
    if (olan < gereken)
        return alanHatasi(k.satir, gereken, int(olan));
    if (olan > gereken + kFazlaAlan)
        return QStringLiteral("%1. satır: en çok %2 alan olabilir, %3 alan var.")
            .arg(k.satir)
            .arg(gereken + kFazlaAlan)
            .arg(olan);
    for (qsizetype i = 0; i < olan; ++i)
        if (k.alanlar.at(i).contains(QChar(0)))
            return QStringLiteral("%1. satır: %2 numaralı alanda NUL (0) karakteri var.").arg(k.satir).arg(i);

    // Each text value against its column, as the reader would write it.
    const QStringList &f = k.alanlar;
    QString tablo;
    QStringList kolonlar;
    QVariantList degerler;
    switch (tur) {
    case DosTur::Firma:
        if (const QString hata = sskNoHatasi(k); !hata.isEmpty())
            return hata;
        tablo = QStringLiteral("Firma");
        kolonlar = kFirmaKolonlari;
        degerler = firmaDegerleri(f);
        break;
    case DosTur::Sicil: {
        const QString kendi = kendiKimlikNo(f);
        tablo = QStringLiteral("PersonelBilgi");
        kolonlar = kKartKolonlari;
        degerler = kartDegerleri(f, kendi.size() == 11 ? kendi : QStringLiteral("99900000001"));
        break;
    }
    case DosTur::Puantaj:
        tablo = QStringLiteral("PersonelPuantaj");
        kolonlar = kPuantajKolonlari;
        // Only text values are measured, so the empty identity number and the zero year and month
        // do not matter here.
        degerler = puantajDegerleri(f, QString(), 0, 0);
        break;
    case DosTur::Diger:
        break;
    }
    const auto uzun = [&](const QString &t, const QStringList &kolon, const QVariantList &deger) -> QString {
        for (qsizetype i = 0; i < kolon.size(); ++i) {
            // Numbers, dates and Null are skipped; only QString values are measured against their
            // widths.
            if (deger.at(i).typeId() != QMetaType::QString)
                continue;
            const int genislik = genislikler.value((t + QLatin1Char('.') + kolon.at(i)).toLower());
            const qsizetype uzunluk = platform::text::characterCount(deger.at(i).toString());
            // A column with no width in the map, or a width of 0, is not limited.
            if (genislik > 0 && uzunluk > genislik)
                return QStringLiteral("%1. satır: %2 en çok %3 karakter alır, %4 karakter var.")
                    .arg(k.satir)
                    .arg(kolon.at(i))
                    .arg(genislik)
                    .arg(uzunluk);
        }
        return QString();
    };
    QString hata = uzun(tablo, kolonlar, degerler);
    if (hata.isEmpty() && tur == DosTur::Sicil)
        hata = uzun(QStringLiteral("PersonelNufus"), kNufusKolonlari, nufusDegerleri(f, QVariant()));
    if (hata.isEmpty() && tur == DosTur::Sicil)
        hata = sicilKartHatasi(k, degerler);
    return hata;
}

} // namespace

DosKolonGenislikleri dosKolonGenislikleri(Database &db)
{
    // Only declared types of the form TEXT(n) give a width. Worked cases: "text ( 12 )" gives 12,
    // while "VARCHAR(20)" and "TEXT" give nothing.
    static const QRegularExpression metin(QStringLiteral("^\\s*TEXT\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    DosKolonGenislikleri genislikler;
    for (const QString &tablo : {QStringLiteral("Firma"), QStringLiteral("PersonelBilgi"),
                                 QStringLiteral("PersonelNufus"), QStringLiteral("PersonelPuantaj")}) {
        core::Recordset rs = db.openSnapshot(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tablo});
        for (; !rs.eof(); rs.moveNext()) {
            const QRegularExpressionMatch m = metin.match(rs.text(QStringLiteral("type")));
            if (m.hasMatch())
                genislikler.insert((tablo + QLatin1Char('.') + rs.text(QStringLiteral("name"))).toLower(),
                                   m.captured(1).toInt());
        }
    }
    return genislikler;
}

DosKolonGenislikleri dosSablonGenislikleri()
{
    const QString sablon = platform::fs::findExisting(
        platform::fs::join(core::mdqFolder(), core::templateName(core::dbPersonel)));
    // With no template, the map is empty and no width is checked.
    if (sablon.isEmpty())
        return {};
    Database db(sablon);
    return dosKolonGenislikleri(db);
}

QString dosHatasi(DosTur tur, const QByteArray &bytes, const DosKolonGenislikleri &genislikler)
{
    if (tur == DosTur::Diger)
        return QString();
    QString hata;
    QStringList firma;
    bool bos = true;
    // The walk stops at the first bad record; a timesheet's incomplete last group is not walked
    // and is reported below.
    dosKayitlariniGez(tur, bytes, [&](const DosKaydi &k) {
        // The first record's fields are kept for the firm name check, which runs only when the
        // record itself passes.
        if (bos && tur == DosTur::Firma)
            firma = k.alanlar;
        bos = false;
        hata = kayitHatasi(tur, k, genislikler);
        return hata.isEmpty();
    });
    if (tur == DosTur::Firma && bos)
        return QStringLiteral("dosya boş.");
    if (!hata.isEmpty())
        return hata;
    if (tur == DosTur::Firma && !core::IsValidKurumAdi(dosKurumAdi(firma)))
        return QStringLiteral("1. satır: firma adı boş ya da \"[\", \"]\" veya \"=\" içeriyor.");
    // The line count is checked last, so a field error in an earlier record is reported first.
    if (tur == DosTur::Puantaj) {
        const qsizetype satirSayisi = dosSatirSayisi(bytes);
        if (satirSayisi % 4 != 0)
            return QStringLiteral("%1. satır: kayıt eksik, satır sayısı (%2) 4'ün katı değil.")
                .arg(satirSayisi / 4 * 4 + 1)
                .arg(satirSayisi);
    }
    return QString();
}

} // namespace transfer
