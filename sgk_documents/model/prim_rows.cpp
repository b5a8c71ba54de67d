/*
 * Builds the rows of the monthly premium and service document from the stored month rows
 * (PersonelPuantaj) and each person's card (PersonelBilgi), then works out its totals, rate
 * groups, premium lines and page count. primListesiHazirla reads the status's month rows twice,
 * first to count them and then to build each BelgeSatiri and hand it to the caller at once;
 * belgeToplamlari, oranGruplari and primTablosu work on the finished list. The bildirge functions
 * carry the front page's totals to the continuation pages through the ini section: ilkSayfaKaydet
 * writes them, devamSayfalariDevri reads them back against a fresh record of the same rows, and
 * devamKarari turns that comparison into print, nothing or refuse.
 */
#include "sgk_documents/model/prim_rows.h"

#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/model/sgk_statu.h"
#include "payroll/engine/calc_state.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace sgk_documents {

namespace {

// A stored card date when it is a valid one within the month; null otherwise.
QDate buAyMi(const QVariant &stored, const payroll::Donem &donem)
{
    // An unreadable value gives no date, and so a null result. For example, 15.03.2024 in period
    // 2024/3 comes back as that date, but in period 2024/4 it comes back null.
    const std::optional<QDate> d = core::ReadDate(personnel::tarihYukle(stored));
    if (!d || d->year() != donem.yil || d->month() != donem.ay)
        return QDate();
    return *d;
}

// The card's part of a document row.
struct KartBilgisi {
    QDate giris;
    QDate cikis;
    QString cikisNedeni;
    QString ilkSoyadi;
    // Taken from Per_SSKKes through NumOrZeroValue, so an empty column gives a rate of 0;
    // primListesiHazirla hands it to core::bugunkuOranlar as the card's part of the fallback
    // rates.
    core::Oran sgkOrani; // what a month brought in without its rates takes
};

// Entry is the re-entry date when that is a valid date, else the first entry
// date, and only when it lies in the month; exit and its reason only when the
// exit date lies in the month. A missing card gives an empty one; any failure
// (a reason code outside 0-255 included) gives none.
std::optional<KartBilgisi> kartBilgisi(core::Database &db, const QString &tcno, const payroll::Donem &donem)
{
    // Everything inside, including the query itself and the byte conversion of the reason code, is
    // caught here, so a caller sees only "no card data" and never the cause.
    try {
        // The identity number is trimmed for the lookup; when several cards match, only the first
        // row the snapshot returns is read.
        core::Recordset rs = db.openSnapshot(
            QStringLiteral("SELECT Per_IlkSoyadi, Per_IseIlkGirisTarihi, Per_IstenCikisTarihi, Per_AyrilisNedeni, "
                           "Per_SonGirisTarihi, Per_SSKKes FROM PersonelBilgi WHERE Per_Tcno = ?"),
            {tcno.trimmed()});
        KartBilgisi k;
        // With no card, the returned value keeps null dates, empty texts and a default rate;
        // PersonelGirisCikisOku turns that into "@@@" rather than the empty failure text.
        if (!rs.eof()) {
            k.ilkSoyadi = core::NzText(rs.value(QStringLiteral("Per_IlkSoyadi")));
            k.sgkOrani = core::Oran::of(core::NumOrZeroValue(rs.value(QStringLiteral("Per_SSKKes"))));
            const QVariant sonGiris = rs.value(QStringLiteral("Per_SonGirisTarihi"));
            // The choice depends on whether the re-entry date is valid at all, not on whether it
            // falls in the month. With re-entry 10.01 and first entry 05.03, period March gives a
            // null entry, because the first entry is never looked at.
            k.giris = core::IsValidDate(personnel::tarihYukle(sonGiris))
                          ? buAyMi(sonGiris, donem)
                          : buAyMi(rs.value(QStringLiteral("Per_IseIlkGirisTarihi")), donem);
            k.cikis = buAyMi(rs.value(QStringLiteral("Per_IstenCikisTarihi")), donem);
            // The reason is looked up only for an exit in this month; an exit in an earlier month
            // leaves both the date and the reason empty.
            if (k.cikis.isValid())
                k.cikisNedeni = core::codeDescription(
                    payroll::toByte(core::NumOrZeroValue(rs.value(QStringLiteral("Per_AyrilisNedeni")))),
                    core::kodIstenAyrilma);
        }
        return k;
    } catch (...) {
        return std::nullopt;
    }
}

// The month rows of the period in SGK number order, each with the SGK status
// it was worked out with (AyinStatusu); `alanlar` the columns before it.
core::Recordset ayinSatirlari(core::Database &db, const payroll::Donem &donem, const QString &alanlar)
{
    // `alanlar` is pasted into the SQL text as it stands, while year and month are bound
    // parameters. The rowid tie-break gives rows with the same SGK number a fixed order, so both
    // passes of primListesiHazirla see the same sequence.
    return db.openSnapshot(QStringLiteral("SELECT ") + alanlar + QStringLiteral(", ") + core::ayinSgkStatusuSql()
                               + QStringLiteral(" AS AyinStatusu FROM PersonelPuantaj WHERE PUA_YIL = ? AND PUA_AY = ? "
                                                "ORDER BY PUA_PER_SGKNO, rowid"),
                           {donem.yil, donem.ay});
}

// True when the current month row belongs on the document of the status.
bool belgeninSatiri(const core::Recordset &rs, core::SgkStatu belge)
{
    return core::sgkStatusu(rs.value(QStringLiteral("AyinStatusu"))) == belge;
}

} // namespace

// Failure gives the empty text, while a missing card gives three separators with empty parts. The
// order is entry, exit, reason, maiden surname.
QString PersonelGirisCikisOku(core::Database &db, const QString &tcno, const payroll::Donem &donem)
{
    const std::optional<KartBilgisi> k = kartBilgisi(db, tcno, donem);
    if (!k)
        return QString();
    return belgeTarihMetni(k->giris) + u'@' + belgeTarihMetni(k->cikis) + u'@' + k->cikisNedeni + u'@' + k->ilkSoyadi;
}

QString belgeGunMetni(double gun) { return core::CStr(gun); }

// The amount is rounded to whole kuruş before formatting, so the printed figure matches what
// primSatiriKurusu adds.
QString belgeTutarMetni(double tutar) { return core::paraMetni(core::kurus(tutar)); }

QString belgeTarihMetni(const QDate &tarih)
{
    // A null date prints as nothing, so rows with no entry or exit this month leave those cells
    // blank.
    return tarih.isValid() ? tarih.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QStringList belgeSatiriMetinleri(const BelgeSatiri &s)
{
    // This order must match PrimKolonu. belgeToplami hashes exactly these texts, so any change to
    // their order or formatting changes the digest, and every front page kept before the change
    // then reads as Uyusmuyor.
    return {s.sgkNo,
            s.tcNo,
            s.ad,
            s.soyad,
            s.ilkSoyadi,
            belgeGunMetni(s.sgkGunu),
            belgeTutarMetni(s.primMatrahi),
            belgeGunMetni(s.normalGun),
            belgeTutarMetni(s.normalKazanc),
            belgeTarihMetni(s.giris),
            belgeTarihMetni(s.cikis),
            s.eksikGunNedeni,
            s.cikisNedeni};
}

// The day figure goes through its printed text and is read back; a text the regional reader cannot
// parse adds 0.
double primSatiriGunu(const BelgeSatiri &satir) { return core::readRegionalOrZero(belgeGunMetni(satir.sgkGunu)); }

// Goes through whole kuruş, so the TL figure added is the rounded base, not the raw stored double.
double primSatiriMatrahi(const BelgeSatiri &satir) { return core::tl(primSatiriKurusu(satir)); }

std::int64_t primSatiriKurusu(const BelgeSatiri &satir) { return core::kurus(satir.primMatrahi); }

void primListesiHazirla(core::Database &db, const payroll::Donem &donem, const QString &statu,
                        const std::function<bool(const QString &tcno)> &listede, const SatirEkle &ekle)
{
    // The card's first name and surname tell where the month's name divides.
    core::Recordset rs = ayinSatirlari(db, donem,
                                       QStringLiteral("*, ") + core::kartinAlaniSql(QStringLiteral("Per_Ad"))
                                           + QStringLiteral(" AS KartAdi, ")
                                           + core::kartinAlaniSql(QStringLiteral("Per_Soyad"))
                                           + QStringLiteral(" AS KartSoyadi"));
    // The status text is parsed once; every month row is compared with this value through its own
    // AyinStatusu column.
    const core::SgkStatu belge = core::sgkStatusu(statu);
    const std::optional<core::Firma> firma = core::FirmaOku(db);
    // The first pass counts every row of the status, whether or not `listede` accepts it. So
    // `okunan` is the number read, and `alinan` can end below it when people are left out.
    int okunan = 0;
    for (; !rs.eof(); rs.moveNext())
        okunan += int(belgeninSatiri(rs, belge));
    // Rewinds the same snapshot for the second pass, which builds the rows.
    rs.moveFirst();
    int alinan = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (!belgeninSatiri(rs, belge))
            continue;
        auto alan = [&rs](const char *name) { return rs.value(QString::fromLatin1(name)); };
        const QString tcno = core::NzText(alan("TCNO"));
        if (!listede(tcno))
            continue;
        const std::optional<KartBilgisi> kart = kartBilgisi(db, tcno, donem);
        // A person without a card still gets a row with empty card fields. Only a failed read
        // throws, and rows already given to `ekle` stay with the caller.
        if (!kart)
            throw platform::Error(platform::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        // The month's stored full name is split using the card's first name and surname as the
        // guide to where the name divides.
        const core::AdSoyad isim = core::AdSoyadAyir(core::NzText(alan("PUA_PER_ADSOYAD")), core::NzText(alan("KartAdi")),
                                                     core::NzText(alan("KartSoyadi")));
        BelgeSatiri satir;
        satir.sgkNo = core::NzText(alan("PUA_PER_SGKNO"));
        satir.tcNo = tcno;
        satir.ad = isim.Ad;
        satir.soyad = isim.Soyad;
        satir.ilkSoyadi = kart->ilkSoyadi;
        satir.sgkGunu = core::NumOrZeroValue(alan("PUA_SSKGUNU"));
        satir.primMatrahi = core::NumOrZeroValue(alan("PUA_MTH_SIGORTA"));
        satir.normalGun = core::NumOrZeroValue(alan("PUA_NORMALGUN"));
        satir.normalKazanc = core::NumOrZeroValue(alan("PUA_NORMALGELIR"));
        satir.giris = kart->giris;
        satir.cikis = kart->cikis;
        // The stored code goes through payroll::toByte before the lookup, which the card's exit
        // reason also does.
        satir.eksikGunNedeni = core::codeDescription(
            payroll::toByte(core::NumOrZeroValue(alan("PUA_EKSIKGUNNEDENI"))), core::kodEksikGun);
        satir.cikisNedeni = kart->cikisNedeni;
        // The month's stored rate columns are read by index from core::ayOranKolonlari. Today's
        // card and firm rates are passed in for the month rows that kept none.
        satir.oranlar = core::ayinOranlari(
            [&rs](int i) { return rs.value(core::ayOranKolonlari().at(i)); }, belge,
            core::bugunkuOranlar(kart->sgkOrani, firma));
        // `alinan` is incremented before the call, so the first row handed over carries 1 and the
        // last carries the final count.
        ekle(satir, ++alinan, okunan);
    }
}

AyToplamlari belgeToplamlari(core::Database &db, const payroll::Donem &donem, const QList<BelgeSatiri> &satirlar)
{
    AyToplamlari t;
    // Days and base add every row, even one without an identity number. Only rows with one count
    // as insured and have their card looked up.
    for (const BelgeSatiri &satir : satirlar) {
        const QString tcno = satir.tcNo.trimmed();
        t.primGunu += primSatiriGunu(satir);
        t.primMatrahi += primSatiriMatrahi(satir);
        if (tcno.isEmpty())
            continue;
        ++t.sigortaliSayisi;
        // Hires and leavers: the dates are tested and compared here, so that
        // a date that is not a valid one counts nowhere.
        core::Recordset kart = db.openSnapshot(
            QStringLiteral("SELECT Per_IseIlkGirisTarihi, Per_SonGirisTarihi, Per_IstenCikisTarihi FROM PersonelBilgi "
                           "WHERE Per_Tcno = ?"),
            {tcno});
        // A row whose card is gone counts as insured but adds no hires or leavers.
        if (kart.eof())
            continue;
        auto buAy = [&](const char *name) { return buAyMi(kart.value(QString::fromLatin1(name)), donem).isValid(); };
        // Each date is tested on its own. A card whose first entry and re-entry both lie in the
        // month adds 2, and one with only a re-entry in the month adds 1.
        t.iseGirenler += int(buAy("Per_IseIlkGirisTarihi")) + int(buAy("Per_SonGirisTarihi"));
        t.istenAyrilanlar += int(buAy("Per_IstenCikisTarihi"));
    }
    return t;
}

QList<ListeDisiSatir> listeDisiSatirlar(core::Database &db, const payroll::Donem &donem, const QString &statu,
                                        const std::function<bool(const QString &tcno)> &listede)
{
    // Only the three columns shown are selected, plus the status alias that belgeninSatiri needs.
    core::Recordset rs = ayinSatirlari(db, donem, QStringLiteral("PUA_PER_SGKNO, PUA_PER_ADSOYAD, TCNO"));
    const core::SgkStatu belge = core::sgkStatusu(statu);
    QList<ListeDisiSatir> disarida;
    for (; !rs.eof(); rs.moveNext()) {
        const QString tcno = core::NzText(rs.value(QStringLiteral("TCNO")));
        // Rows of another status, and persons the list accepts, are skipped. What is left is
        // exactly the set that primListesiHazirla drops.
        if (!belgeninSatiri(rs, belge) || listede(tcno))
            continue;
        core::Recordset kart = db.openSnapshot(
            QStringLiteral("SELECT Per_IseIlkGirisTarihi, Per_IstenCikisTarihi FROM PersonelBilgi WHERE Per_Tcno = ?"),
            {tcno});
        // A missing card gives null dates, so its row is reported with the "no entry date" reason.
        auto tarih = [&kart](const char *name) {
            return kart.eof() ? QDate() : personnel::tarihOku(personnel::tarihYukle(kart.value(QString::fromLatin1(name))));
        };
        const QDate ilkGiris = tarih("Per_IseIlkGirisTarihi");
        const QDate cikis = tarih("Per_IstenCikisTarihi");
        const auto metin = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
        QString neden;
        // The first check that holds gives the reason. For example, a card with no entry date but
        // an exit before the month is reported as having no entry date, and a first entry of 02.05
        // for the April period is reported as after the month's end.
        if (!ilkGiris.isValid())
            neden = QStringLiteral("işe giriş tarihi girilmemiş");
        else if (ilkGiris > donem.sonu())
            neden = QStringLiteral("işe giriş tarihi (%1) ay sonundan sonra").arg(metin(ilkGiris));
        else if (cikis.isValid() && cikis < donem.ayBasi())
            neden = QStringLiteral("ay başından önce işten ayrılmış (%1)").arg(metin(cikis));
        else
            neden = QStringLiteral("ayın personel listesinde yok");
        disarida.append({core::NzText(rs.value(QStringLiteral("PUA_PER_SGKNO"))),
                         core::NzText(rs.value(QStringLiteral("PUA_PER_ADSOYAD"))), tcno, neden});
    }
    return disarida;
}

// Worked values: 0 to 7 rows give 1 page; 8 rows leave 1 extra row, so 1 + (1+24)/25 = 2; 32 rows
// leave 25, still 2; 33 rows leave 26, so 1 + 50/25 = 3. A negative count also gives 1.
int belgeSayfaSayisi(int satirSayisi)
{
    if (satirSayisi <= kIlkSayfaSatiri)
        return 1;
    const int kalan = satirSayisi - kIlkSayfaSatiri;
    return 1 + (kalan + kDevamSayfaSatiri - 1) / kDevamSayfaSatiri;
}

BelgeOranlari belgeOranlari(bool emekli, const core::AyinOranlari &ay, core::Oran kanunIsverenIssizlik,
                            core::Oran kanunIsciIssizlik)
{
    BelgeOranlari o;
    o.emekli = emekli;
    // The retired variant sets only three rates; the disability, health and unemployment members
    // keep their default, which makes equal rates compare equal in oranGruplari.
    if (emekli) {
        o.kisaVade = ay.prim.emekliKisaVade;
        o.emekliSgk = ay.sgk;
        o.destekPrimi = ay.prim.destekPrimi;
        return o;
    }
    o.kisaVade = ay.prim.kisaVade;
    // The employer and worker shares are summed into the one declared rate.
    o.malulYasliOlum = ay.prim.malulYasliOlum + ay.prim.malulYasliOlumIsci;
    o.genelSaglik = ay.prim.genelSaglik + ay.prim.genelSaglikIsci;
    // Without unemployment insurance, both unemployment rates stay at their default. With it, the
    // month's own stored rate wins over the law's, each share on its own.
    if (ay.issizlik) {
        o.isverenIssizlik = ay.isverenIssizlik.value_or(kanunIsverenIssizlik);
        o.isciIssizlik = ay.isciIssizlik.value_or(kanunIsciIssizlik);
    }
    return o;
}

QList<OranGrubu> oranGruplari(bool emekli, const QList<BelgeSatiri> &satirlar, core::Oran kanunIsverenIssizlik,
                              core::Oran kanunIsciIssizlik)
{
    QList<OranGrubu> gruplar;
    // A linear search over the groups found so far. Groups appear in the order of their first row,
    // and each row keeps its list order within its group.
    for (const BelgeSatiri &satir : satirlar) {
        const BelgeOranlari o = belgeOranlari(emekli, satir.oranlar, kanunIsverenIssizlik, kanunIsciIssizlik);
        // The comparison is the defaulted equality, so the `emekli` flag and every rate, including
        // unused ones, must match.
        auto it = std::find_if(gruplar.begin(), gruplar.end(), [&o](const OranGrubu &g) { return g.oranlar == o; });
        if (it == gruplar.end())
            gruplar.append({o, {satir}});
        else
            it->satirlar.append(satir);
    }
    return gruplar;
}

QStringList oranGrubuAdlari(const QList<OranGrubu> &gruplar)
{
    struct Oge {
        const char *ad;
        core::Oran BelgeOranlari::*uye;
    };
    // Each caption is paired with a pointer to the member it prints, so a group's text lists the
    // variant's rates in this fixed order, zero rates included.
    static const Oge kNormal[] = {{"Kısa Vade", &BelgeOranlari::kisaVade},
                                  {"Malüllük Yaşlılık Ölüm (işv+işç)", &BelgeOranlari::malulYasliOlum},
                                  {"Genel Sağlık (işv+işç)", &BelgeOranlari::genelSaglik},
                                  {"İşsizlik (işveren)", &BelgeOranlari::isverenIssizlik},
                                  {"İşsizlik (işçi)", &BelgeOranlari::isciIssizlik}};
    static const Oge kEmekli[] = {{"Kısa Vade", &BelgeOranlari::kisaVade},
                                  {"SSK Kesintisi", &BelgeOranlari::emekliSgk},
                                  {"Destek Primi (işveren)", &BelgeOranlari::destekPrimi}};
    QStringList adlar;
    for (const OranGrubu &g : gruplar) {
        QStringList parcalar;
        // The group's own `emekli` flag picks the list, not a parameter, so groups of both
        // variants may be named in one call.
        for (const Oge &oge : g.oranlar.emekli ? QList<Oge>(std::begin(kEmekli), std::end(kEmekli))
                                               : QList<Oge>(std::begin(kNormal), std::end(kNormal)))
            parcalar << QString::fromUtf8(oge.ad) + u' ' + core::Fixed((g.oranlar.*oge.uye).deger(), 2)
                            + QStringLiteral(" %");
        adlar << parcalar.join(QStringLiteral(", "));
    }
    return adlar;
}

PrimTablosu primTablosu(bool emekli, double primMatrahi, const std::optional<BelgeOranlari> &o)
{
    PrimTablosu tablo;
    // The printed base text and matrahKurus below both come from the same kuruş rounding, so the
    // base shown is the one the amounts use.
    const QString matrah = core::paraMetni(core::kurus(primMatrahi), false);
    const QList<int> satirlar = emekli ? QList<int>{pKisaVadeli, pDestekPrimi}
                                       : QList<int>{pKisaVadeli, pMalullukYaslilik, pGenelSaglik, pIssizlikIsveren,
                                                    pIssizlikIsci};
    // Indexed by PrimSatiri. Lines of the other variant keep an empty optional and are not in
    // `satirlar`, so their PrimKalemi texts stay empty.
    std::array<std::optional<core::Oran>, 6> oranlar;
    if (o && emekli) {
        oranlar[pKisaVadeli] = o->kisaVade;
        // Declared whole: the employer's share and the pensioner's own.
        oranlar[pDestekPrimi] = o->destekPrimi + o->emekliSgk;
    } else if (o) {
        oranlar[pKisaVadeli] = o->kisaVade;
        oranlar[pMalullukYaslilik] = o->malulYasliOlum;
        oranlar[pGenelSaglik] = o->genelSaglik;
        oranlar[pIssizlikIsveren] = o->isverenIssizlik;
        oranlar[pIssizlikIsci] = o->isciIssizlik;
    }
    // Each amount the printed base times the printed rate in whole kuruş,
    // rounded once; the total their kuruş sum.
    const std::int64_t matrahKurus = core::kurus(primMatrahi);
    std::int64_t toplam = 0;
    for (int i : satirlar) {
        PrimKalemi &k = tablo.kalemler[size_t(i)];
        const std::optional<core::Oran> &oran = oranlar[size_t(i)];
        // Without a rate, a line keeps its base but shows an empty rate and a zero amount, and the
        // grand total is then 0.
        const std::int64_t tutar = oran ? core::payKurus(matrahKurus, *oran, 100) : 0;
        k.matrah = matrah;
        k.oran = oran ? core::CStr(oran->deger()) : QString();
        k.tutar = core::paraMetni(tutar, false);
        toplam += tutar;
    }
    tablo.genelToplam = core::paraMetni(toplam, false);
    return tablo;
}

const std::array<QString, 9> &sicilKutuBasliklari()
{
    // Built once on first call and returned by reference; the order matches the boxes
    // sicilKutulari fills.
    static const std::array<QString, 9> basliklar = {
        QStringLiteral("M"),           QStringLiteral("İş Kolu Kodu"),        QStringLiteral("Yeni"),
        QStringLiteral("Eski"),        QStringLiteral("İşyeri Sıra Numarası"), QStringLiteral("İl Kodu"),
        QStringLiteral("İlçe Kodu"),   QStringLiteral("Kontrol Numarası"),     QStringLiteral("Aracı Kodu")};
    return basliklar;
}

std::array<QString, 9> sicilKutulari(const QString &sskNo)
{
    // The seven pieces of the number fill every box but "Eski" and "Aracı Kodu".
    const QStringList parca = core::SskNoParcalari(sskNo.trimmed());
    std::array<QString, 9> kutu;
    // Maps the parts to boxes 0, 1, 2, 4, 5, 6 and 7, skipping box 3 and box 8. Parts beyond the
    // seventh are ignored.
    const std::array<int, 7> yer = {0, 1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 7 && i < parca.size(); ++i)
        kutu[size_t(yer[size_t(i)])] = parca[i];
    return kutu;
}

namespace bildirge {

namespace {
const QString kBolum = QStringLiteral("BILDIRGE");
}

// Reads one key of the section through the shared ini helper in its "OKU" mode.
QString oku(const QString &key) { return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), kBolum, key); }

void yaz(const QList<std::pair<QString, QString>> &degerler)
{
    // The front page's totals and the continuation pages' running totals
    // as earlier versions kept them.
    static const QStringList eskiAnahtarlar{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    // The old keys are passed with the new values so that the helper handles them in the same
    // single write.
    core::KurumIniBolumuYaz(kBolum, degerler, eskiAnahtarlar);
}

IlkSayfaToplami ilkSayfaToplami(const QList<BelgeSatiri> &satirlar)
{
    IlkSayfaToplami t;
    // Takes only the first kIlkSayfaSatiri rows, or all of them when there are fewer. The page
    // count on the next line still uses the full list.
    for (int i = 0; i < satirlar.size() && i < kIlkSayfaSatiri; ++i) {
        const BelgeSatiri &satir = satirlar[i];
        t.gun += primSatiriGunu(satir);
        t.matrahKurus += primSatiriKurusu(satir);
        if (!satir.tcNo.trimmed().isEmpty())
            ++t.kisi;
    }
    t.sayfaSayisi = belgeSayfaSayisi(int(satirlar.size()));
    return t;
}

BelgeToplami belgeToplami(const QList<BelgeSatiri> &satirlar)
{
    BelgeToplami t;
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    for (const BelgeSatiri &satir : satirlar) {
        t.gun += primSatiriGunu(satir);
        t.matrahKurus += primSatiriKurusu(satir);
        if (!satir.tcNo.trimmed().isEmpty())
            ++t.kisi;
        // Each text with its length before it, so that no two rows give
        // the same bytes.
        const QStringList metinler = belgeSatiriMetinleri(satir);
        for (const QString &metin : metinler) {
            const QByteArray utf8 = metin.toUtf8();
            // The length prefix keeps field boundaries apart. For example, "ab","c" feeds
            // "2:ab1:c" while "a","bc" feeds "1:a2:bc".
            ozet.addData(QByteArray::number(utf8.size()) + ':' + utf8);
        }
        // Marks the end of each row, so moving a text across a row boundary also changes the
        // digest.
        ozet.addData(QByteArrayView("\n"));
    }
    // Stored as lowercase hex text, which devamSayfalariDevri compares as a plain string.
    t.satirlar = QString::fromLatin1(ozet.result().toHex());
    return t;
}

bool belgeToplamiAyni(const BelgeToplami &a, const BelgeToplami &b)
{
    // Days compare through their printed text, so two doubles that print alike count as equal. The
    // digest is not part of this test.
    return a.kisi == b.kisi && core::CStr(a.gun) == core::CStr(b.gun) && a.matrahKurus == b.matrahKurus;
}

IlkSayfaKaydi ilkSayfaKaydi(const IlkSayfa &belge, const QList<BelgeSatiri> &satirlar)
{
    return {belge, ilkSayfaToplami(satirlar), belgeToplami(satirlar)};
}

QList<std::pair<QString, QString>> ilkSayfaDegerleri(const IlkSayfaKaydi &kayit)
{
    const IlkSayfaToplami &t = kayit.toplam;
    // Every value is written as text. The base goes from kuruş to TL here, and devamSayfalariDevri
    // turns it back into kuruş when it reads it.
    return {{kSayfaSayisi, QString::number(t.sayfaSayisi)},
            {kIlkKisi, QString::number(t.kisi)},
            {kIlkGun, core::CStr(t.gun)},
            {kIlkMatrah, core::CStr(core::tl(t.matrahKurus))},
            {QStringLiteral("YIL"), QString::number(kayit.belge.yil)},
            {QStringLiteral("AY"), QString::number(kayit.belge.ay)},
            {QStringLiteral("STATU"), kayit.belge.statu},
            {QStringLiteral("KURUM"), QString::number(kayit.belge.kurum)},
            {kBelgeKisi, QString::number(kayit.tum.kisi)},
            {kBelgeGun, core::CStr(kayit.tum.gun)},
            {kBelgeMatrah, core::CStr(core::tl(kayit.tum.matrahKurus))},
            {kSatirlar, kayit.tum.satirlar}};
}

void ilkSayfaKaydet(const IlkSayfaKaydi &kayit)
{
    try {
        yaz(ilkSayfaDegerleri(kayit));
    } catch (const platform::Error &e) {
        throw platform::Error(e.number(),
                              QStringLiteral("İlk Sayfa'nın devam sayfalarına devredilecek toplamları saklanamadığı "
                                             "için İlk Sayfa basılmadı.\n")
                                  + e.description());
    }
}

namespace {

// A stored value read once through the number reader; nothing for a text
// that is no number.
std::optional<double> sayiOku(const QString &key)
{
    const QString text = oku(key);
    // The number test comes first because readRegionalOrZero gives 0 for any text; without it, a
    // damaged value would read as a real zero.
    if (!core::isRegionalNumber(text))
        return std::nullopt;
    return core::readRegionalOrZero(text);
}

// A stored whole number from `enAz` on.
std::optional<int> tamOku(const QString &key, int enAz)
{
    const std::optional<double> d = sayiOku(key);
    // Rejects fractions, values below `enAz` and values over 1e9, which also keeps the conversion
    // to int within range.
    if (!d || *d != std::floor(*d) || *d < enAz || *d > 1e9)
        return std::nullopt;
    return int(*d);
}

} // namespace

Devir devamSayfalariDevri(const IlkSayfaKaydi &beklenen)
{
    Devir devir;
    const QString statu = oku(QStringLiteral("STATU"));
    const std::optional<int> yil = tamOku(QStringLiteral("YIL"), 0);
    const std::optional<int> ay = tamOku(QStringLiteral("AY"), 0);
    const std::optional<int> kurum = tamOku(QStringLiteral("KURUM"), 0);
    // The identity values are read first. All four empty means nothing was kept, and any other gap
    // means damage. Either way the expected document is recorded as `kayitli.belge`.
    if (!yil || !ay || !kurum || statu.isEmpty()) {
        const bool hicYok = oku(QStringLiteral("YIL")).isEmpty() && oku(QStringLiteral("AY")).isEmpty()
                            && statu.isEmpty() && oku(QStringLiteral("KURUM")).isEmpty();
        devir.durum = hicYok ? DevirDurumu::IlkSayfaYok : DevirDurumu::Okunamadi;
        devir.kayitli.belge = beklenen.belge;
        return devir;
    }
    devir.kayitli.belge = {*yil, *ay, statu, *kurum};
    // The stored and expected identities are compared before any totals are read, so a record for
    // another month never reaches the number checks.
    if (devir.kayitli.belge != beklenen.belge) {
        devir.durum = DevirDurumu::BaskaBelge;
        return devir;
    }
    // A stored page count must be at least 1; persons may be 0.
    const std::optional<int> sayfa = tamOku(kSayfaSayisi, 1);
    const std::optional<int> kisi = tamOku(kIlkKisi, 0);
    const std::optional<double> gun = sayiOku(kIlkGun);
    const std::optional<double> matrah = sayiOku(kIlkMatrah);
    const std::optional<int> belgeKisi = tamOku(kBelgeKisi, 0);
    const std::optional<double> belgeGun = sayiOku(kBelgeGun);
    const std::optional<double> belgeMatrah = sayiOku(kBelgeMatrah);
    const QString satirlar = oku(kSatirlar);
    // A front page kept without the record of its rows cannot be checked.
    if (!sayfa || !kisi || !gun || !matrah || !belgeKisi || !belgeGun || !belgeMatrah || satirlar.isEmpty()) {
        devir.durum = DevirDurumu::Okunamadi;
        return devir;
    }
    // The stored TL bases go back into whole kuruş, so they compare exactly with the expected
    // kuruş totals.
    devir.kayitli.toplam = {*kisi, *gun, core::kurus(*matrah), *sayfa};
    devir.kayitli.tum = {*belgeKisi, *belgeGun, core::kurus(*belgeMatrah), satirlar};
    const IlkSayfaToplami &t = devir.kayitli.toplam;
    const IlkSayfaToplami &b = beklenen.toplam;
    // Days compare as they print.
    const bool ilkSayfaAyni = t.kisi == b.kisi && core::CStr(t.gun) == core::CStr(b.gun)
                              && t.matrahKurus == b.matrahKurus && t.sayfaSayisi == b.sayfaSayisi;
    // Both the totals and the stored digest must agree. Equal totals over rows that have changed
    // still give Uyusmuyor.
    const bool belgeAyni = belgeToplamiAyni(devir.kayitli.tum, beklenen.tum) && satirlar == beklenen.tum.satirlar;
    devir.durum = ilkSayfaAyni && belgeAyni ? DevirDurumu::Hazir : DevirDurumu::Uyusmuyor;
    return devir;
}

DevamKarari devamKarari(const Devir &devir, const IlkSayfaKaydi &beklenen)
{
    // The page count follows the rows: one page is seven rows or fewer.
    const bool tekSayfa = beklenen.toplam.sayfaSayisi <= 1;
    // Every state is listed, so a new state added to DevirDurumu must be placed here; the two
    // unreadable or changed states fall through to refuse.
    switch (devir.durum) {
    case DevirDurumu::Hazir:
        // Even a matching kept front page gives nothing to print when all rows fit on the front
        // page.
        return tekSayfa ? DevamKarari::SayfaYok : DevamKarari::Bas;
    case DevirDurumu::IlkSayfaYok:
    case DevirDurumu::BaskaBelge:
        return tekSayfa ? DevamKarari::SayfaYok : DevamKarari::Reddet;
    case DevirDurumu::Okunamadi:
    case DevirDurumu::Uyusmuyor:
        break;
    }
    return DevamKarari::Reddet;
}

} // namespace bildirge

} // namespace sgk_documents
