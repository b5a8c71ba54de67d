/*
 * Reads, writes and fills the rates each stored month row of PersonelPuantaj was priced at.
 * ayOranKolonlari and ayOranDegerleri share one order of eleven columns, and ayinOranlari reads
 * them back through a column reader, taking each NULL column from a fallback built by
 * bugunkuOranlar. For rows stored without rates, ayinTutarlari reads the stored amounts,
 * tutarlardanOranlar recovers the rates they imply, and ayOranlariniTamamla writes them for every
 * such row through a temporary table. aylarinKartlari gives each card's SGK rate and status, keyed
 * by trimmed identity number.
 */
#include "core/model/month_rates.h"

#include "core/base/value_utils.h"
#include "core/model/firma.h"

#include <array>

namespace core {

namespace {

// The firm's rates in column order.
constexpr std::array<Oran PrimOranlari::*, 7> kPrimUyeleri = {
    &PrimOranlari::kisaVade,       &PrimOranlari::malulYasliOlum, &PrimOranlari::malulYasliOlumIsci,
    &PrimOranlari::genelSaglik,    &PrimOranlari::genelSaglikIsci, &PrimOranlari::emekliKisaVade,
    &PrimOranlari::destekPrimi};
// Indices into ayOranKolonlari(): 0 is the SGK rate, 1..7 the members of kPrimUyeleri in their
// order, 8 the E/H switch, and 9 and 10 the employer's and employee's unemployment rates. They
// must match both that list and the order ayOranDegerleri appends in.
constexpr int kSgkKolonu = 0;
constexpr int kIlkPrimKolonu = 1;
constexpr int kIssizlikKolonu = 8;
constexpr int kIsverenIssizlikKolonu = 9;
constexpr int kIsciIssizlikKolonu = 10;

QVariant oranDegeri(Oran o) { return o.deger(); }
Oran oranOku(const QVariant &v) { return Oran::of(NumOrZeroValue(v)); }
// "E" means the month had unemployment insurance, "H" that it had none; ayinOranlari reads any
// stored text other than "H" as applied.
QString anahtar(bool issizlik) { return issizlik ? QStringLiteral("E") : QStringLiteral("H"); }

} // namespace

const QStringList &ayOranKolonlari()
{
    static const QStringList kolonlar{
        QStringLiteral("PUA_ORAN_SGK"),          QStringLiteral("PUA_ORAN_KISAVADE"),
        QStringLiteral("PUA_ORAN_MALULYASLILIK"), QStringLiteral("PUA_ORAN_MALULYASLILIK_ISCI"),
        QStringLiteral("PUA_ORAN_GENELSAGLIK"),  QStringLiteral("PUA_ORAN_GENELSAGLIK_ISCI"),
        QStringLiteral("PUA_ORAN_EMEKLI_KISAVADE"), QStringLiteral("PUA_ORAN_DESTEK"),
        QStringLiteral("PUA_ISSIZLIK"),          QStringLiteral("PUA_ORAN_ISSIZLIKISVEREN"),
        QStringLiteral("PUA_ORAN_ISSIZLIKISCI")};
    return kolonlar;
}

QVariantList ayOranDegerleri(const AyinOranlari &o)
{
    QVariantList v;
    // Appended in column order: the SGK rate, the seven firm rates through kPrimUyeleri, the
    // switch, then the employer's and employee's unemployment rates, kAyOranKolonSayisi (11) in
    // all.
    v.reserve(kAyOranKolonSayisi);
    v << oranDegeri(o.sgk);
    for (Oran PrimOranlari::*uye : kPrimUyeleri)
        v << oranDegeri(o.prim.*uye);
    v << anahtar(o.issizlik);
    for (const std::optional<Oran> &kanun : {o.isverenIssizlik, o.isciIssizlik})
        v << (kanun ? oranDegeri(*kanun) : QVariant(QMetaType::fromType<double>()));
    return v;
}

AyinOranlari bugunkuOranlar(Oran kartOrani, const std::optional<Firma> &firma)
{
    AyinOranlari o;
    o.sgk = kartOrani;
    // Without a firm record the papers price no employer share.
    o.issizlik = false;
    // With a firm, its premium rates and its unemployment switch replace the defaults; the two law
    // rates stay empty either way.
    if (firma) {
        o.prim = primOranlari(*firma);
        o.issizlik = issizlikSigortasiVar(*firma);
    }
    return o;
}

AyinOranlari ayinOranlari(const std::function<QVariant(int)> &kolon, SgkStatu statu, const AyinOranlari &yedek)
{
    AyinOranlari o;
    // Only a NULL column takes the fallback's value; any other value is read as a rate, so a
    // stored 0 stays 0.
    auto oran = [&kolon](int i, Oran yoksa) {
        const QVariant v = kolon(i);
        return v.isNull() ? yoksa : oranOku(v);
    };
    o.sgk = oran(kSgkKolonu, yedek.sgk);
    for (size_t i = 0; i < kPrimUyeleri.size(); ++i)
        o.prim.*kPrimUyeleri[i] = oran(kIlkPrimKolonu + int(i), yedek.prim.*kPrimUyeleri[i]);
    const QVariant issizlik = kolon(kIssizlikKolonu);
    // With no stored switch, the fallback's switch holds only for statuses other than pensioner
    // and apprentice: yedek.issizlik true with SgkStatuEmekli gives false.
    if (issizlik.isNull())
        o.issizlik = yedek.issizlik && statu != SgkStatuEmekli && statu != SgkStatuCirak;
    else
        o.issizlik = NzText(issizlik) != QLatin1String("H");
    // Same fallback as above, but optional: an empty fallback leaves the rate empty rather than 0.
    auto kanun = [&kolon](int i, const std::optional<Oran> &yoksa) -> std::optional<Oran> {
        const QVariant v = kolon(i);
        if (v.isNull())
            return yoksa;
        return oranOku(v);
    };
    o.isverenIssizlik = kanun(kIsverenIssizlikKolonu, yedek.isverenIssizlik);
    o.isciIssizlik = kanun(kIsciIssizlikKolonu, yedek.isciIssizlik);
    return o;
}

const QStringList &ayTutarKolonlari()
{
    static const QStringList kolonlar{QStringLiteral("PUA_MTH_SIGORTA"), QStringLiteral("PUA_SIGORTA"),
                                      QStringLiteral("PUA_MTH_ISSIZLIKISCI"), QStringLiteral("PUA_ISSIZLIKISCI"),
                                      QStringLiteral("PUA_ISSIZLIKISVEREN")};
    return kolonlar;
}

AyinTutarlari ayinTutarlari(const std::function<QVariant(int)> &kolon)
{
    // A stored amount as the papers read it.
    auto tutar = [&kolon](int i) -> std::optional<double> {
        const QVariant v = kolon(i);
        if (v.isNull())
            return std::nullopt;
        return NumOrZeroValue(v);
    };
    // Indices 0..4 follow ayTutarKolonlari and the member order of AyinTutarlari; a NULL column
    // gives no value, which is kept apart from a stored 0.
    return {tutar(0), tutar(1), tutar(2), tutar(3), tutar(4)};
}

namespace {

// The rate of two decimals whose share of `matrah` is `pay` to the kuruş,
// the nearest to pay / matrah; none when no such rate of at most 100 % does.
std::optional<Oran> payinOrani(std::int64_t payKurusu, std::int64_t matrahKurusu)
{
    // A zero or negative base, or a share below 0 or above the base, cannot come from a rate
    // between 0 and 100 %.
    if (matrahKurusu <= 0 || payKurusu < 0 || payKurusu > matrahKurusu)
        return std::nullopt;
    // The nearest rate in hundredths of a percent, rounded by bolYuvarla; the product is widened
    // to __int128 so large kuruş amounts cannot overflow it. A share of 1400 kuruş on a base of
    // 10000 gives 1400, that is 14.00 %.
    const std::int64_t yakin = bolYuvarla(__int128(payKurusu) * 10000, matrahKurusu);
    // Tries the rounded value and its two neighbours, keeping the first whose share recomputed
    // through payKurus equals the stored share exactly, since that rounding may make a neighbour
    // the match.
    for (const std::int64_t yuzdeBir : {yakin, yakin - 1, yakin + 1}) {
        if (yuzdeBir < 0 || yuzdeBir > 10000)
            continue;
        const Oran o = Oran::yuzdeBirle(yuzdeBir);
        if (payKurus(matrahKurusu, o, 100) == payKurusu)
            return o;
    }
    return std::nullopt;
}

std::optional<std::int64_t> kurusu(const std::optional<double> &tutar)
{
    if (!tutar)
        return std::nullopt;
    return kurus(*tutar);
}

} // namespace

AyinOranlari tutarlardanOranlar(const AyinTutarlari &t, SgkStatu statu, const AyinOranlari &yedek)
{
    // A column reader that returns only NULL gives exactly the fallback treatment of a month that
    // keeps nothing, including the pensioner and apprentice rule on the switch.
    AyinOranlari o = ayinOranlari([](int) { return QVariant(); }, statu, yedek);
    const std::optional<std::int64_t> sgkMatrahi = kurusu(t.sgkMatrahi), sgkPrimi = kurusu(t.sgkPrimi);
    const std::optional<std::int64_t> isci = kurusu(t.isciIssizlik), isveren = kurusu(t.isverenIssizlik);

    // The SGK rate is replaced only when yedek's rate does not reproduce the stored premium and
    // some two-decimal rate does; otherwise yedek's rate stays.
    if (sgkMatrahi && sgkPrimi && payKurus(*sgkMatrahi, o.sgk, 100) != *sgkPrimi)
        if (const std::optional<Oran> oran = payinOrani(*sgkPrimi, *sgkMatrahi))
            o.sgk = *oran;

    // Any positive unemployment share shows that the insurance applied.
    if (isci.value_or(0) > 0 || isveren.value_or(0) > 0) {
        o.issizlik = true;
        // The base the engine took the shares from; a month brought in
        // without it was priced on its SGK base.
        std::optional<std::int64_t> matrah = kurusu(t.issizlikMatrahi);
        // A missing or non-positive unemployment base falls back to the SGK base; if that is
        // missing too, both law rates become none.
        if (matrah.value_or(0) <= 0)
            matrah = sgkMatrahi;
        // A share that no rate reproduces on this base leaves that law rate empty.
        o.isciIssizlik = isci && matrah ? payinOrani(*isci, *matrah) : std::nullopt;
        o.isverenIssizlik = isveren && matrah ? payinOrani(*isveren, *matrah) : std::nullopt;
    } else if (isci == 0 && isveren == 0 && sgkMatrahi.value_or(0) > 0) {
        o.issizlik = false;
    }
    return o;
}

void ayOranlariniTamamla(platform::db::Database &db)
{
    // Every row without rates with its amounts and its card's SGK rate and
    // status, as every reader of a month finds its card.
    constexpr int kIlkTutar = 3;
    // Layout of the read: 0 rowid, 1 TCNO, 2 the stored status, 3..7 the five amounts, 8 the
    // card's SGK rate, 9 the card's status.
    const int kartOraniSutunu = kIlkTutar + int(ayTutarKolonlari().size());
    const QString okuma = QStringLiteral("SELECT rowid, TCNO, PUA_SSKSTATU, ") + ayTutarKolonlari().join(QStringLiteral(", "))
                          + QStringLiteral(", ") + kartinAlaniSql(QStringLiteral("Per_SSKKes")) + QStringLiteral(", ")
                          + kartinSgkStatusuSql()
                          + QStringLiteral(" FROM PersonelPuantaj WHERE PUA_ISSIZLIK IS NULL");
    const std::optional<Firma> firma = FirmaOku(db);
    // The firm's rates are the same for every row.
    const AyinOranlari firmanin = bugunkuOranlar(Oran(), firma);

    // Each row's values go to a temporary table, and one UPDATE joins them back by rowid after the
    // read has finished.
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ay_oran_dolgusu (satir INTEGER PRIMARY KEY, "
                              "oran REAL, statu TEXT, issizlik TEXT, isveren REAL, isci REAL)"));
    // Emptied because IF NOT EXISTS would keep the rows of a table of that name already in this
    // connection.
    db.execute(QStringLiteral("DELETE FROM temp.ay_oran_dolgusu"));
    platform::db::Statement ekle(db, QStringLiteral("INSERT INTO temp.ay_oran_dolgusu VALUES (?, ?, ?, ?, ?, ?)"));
    bool satirVar = false;
    db.forEachRow(okuma, {}, [&](const platform::db::Row &row) {
        satirVar = true;
        const QVariant statu = row.value(2);
        // The month's own stored status comes first; a month without one takes its card's.
        const SgkStatu ayinStatusu = sgkStatusu(statu.isNull() ? row.value(kartOraniSutunu + 1) : statu);
        AyinOranlari yedek = firmanin;
        // The fallback is the firm's rates with this row's card SGK rate in place of the default
        // Oran() it was built with.
        yedek.sgk = oranOku(row.value(kartOraniSutunu));
        const AyinOranlari o = tutarlardanOranlar(
            ayinTutarlari([&row](int i) { return row.value(kIlkTutar + i); }), ayinStatusu, yedek);
        const QVariantList degerler = ayOranDegerleri(o);
        ekle.execute({row.value(0), degerler.at(kSgkKolonu),
                      statu.isNull() ? QVariant(sgkStatuMetni(ayinStatusu)) : statu, degerler.at(kIssizlikKolonu),
                      degerler.at(kIsverenIssizlikKolonu), degerler.at(kIsciIssizlikKolonu)});
    });
    // The UPDATE is skipped when no row lacked rates.
    if (satirVar) {
        QStringList atamalar{QStringLiteral("PUA_ORAN_SGK = d.oran"), QStringLiteral("PUA_SSKSTATU = d.statu"),
                             QStringLiteral("PUA_ISSIZLIK = d.issizlik"),
                             QStringLiteral("PUA_ORAN_ISSIZLIKISVEREN = d.isveren"),
                             QStringLiteral("PUA_ORAN_ISSIZLIKISCI = d.isci")};
        QVariantList degerler;
        // The firm's seven rates are the same for every row, so they are bound once as parameters
        // instead of going through the temporary table.
        for (size_t i = 0; i < kPrimUyeleri.size(); ++i) {
            atamalar << ayOranKolonlari().at(kIlkPrimKolonu + int(i)) + QStringLiteral(" = ?");
            degerler << oranDegeri(firmanin.prim.*kPrimUyeleri[i]);
        }
        db.execute(QStringLiteral("UPDATE PersonelPuantaj SET ") + atamalar.join(QStringLiteral(", "))
                       + QStringLiteral(" FROM temp.ay_oran_dolgusu AS d WHERE PersonelPuantaj.rowid = d.satir"),
                   degerler);
    }
    // Dropped after every run, also when no row was found.
    db.execute(QStringLiteral("DROP TABLE temp.ay_oran_dolgusu"));
}

QHash<QString, AyinKarti> aylarinKartlari(platform::db::Database &db)
{
    // Each number a card holds, trimmed, stands as a month's number.
    QHash<QString, AyinKarti> kartlar;
    // The inner query names the distinct trimmed identity numbers TCNO under the alias
    // PersonelPuantaj, so kartinAlaniSql and kartinSgkStatusuSql find the card as they do for a
    // month row.
    db.forEachRow(QStringLiteral("SELECT TCNO, ") + kartinAlaniSql(QStringLiteral("Per_SSKKes")) + QStringLiteral(", ")
                      + kartinSgkStatusuSql()
                      + QStringLiteral(" FROM (SELECT DISTINCT trim(Per_Tcno) AS TCNO FROM PersonelBilgi "
                                       "WHERE Per_Tcno IS NOT NULL) AS PersonelPuantaj"),
                  {}, [&kartlar](const platform::db::Row &row) {
                      // The status is kept as the raw value, NULL for a card without one.
                      kartlar.insert(row.value(0).toString(), {oranOku(row.value(1)), row.value(2)});
                  });
    return kartlar;
}

} // namespace core
