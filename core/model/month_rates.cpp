#include "core/model/month_rates.h"

#include "core/base/value_utils.h"
#include "core/model/firma.h"

#include <QHash>

#include <array>

namespace core {

namespace {

// The firm's rates in column order.
constexpr std::array<Oran PrimOranlari::*, 7> kPrimUyeleri = {
    &PrimOranlari::kisaVade,       &PrimOranlari::malulYasliOlum, &PrimOranlari::malulYasliOlumIsci,
    &PrimOranlari::genelSaglik,    &PrimOranlari::genelSaglikIsci, &PrimOranlari::emekliKisaVade,
    &PrimOranlari::destekPrimi};
constexpr int kSgkKolonu = 0;
constexpr int kIlkPrimKolonu = 1;
constexpr int kIssizlikKolonu = 8;
constexpr int kIsverenIssizlikKolonu = 9;
constexpr int kIsciIssizlikKolonu = 10;

QVariant oranDegeri(Oran o) { return o.deger(); }
Oran oranOku(const QVariant &v) { return Oran::of(NumOrZeroValue(v)); }
QString anahtar(bool issizlik) { return issizlik ? QStringLiteral("E") : QStringLiteral("H"); }

// SQL's trim(): blanks only.
QString blanksiz(QString s)
{
    qsizetype bas = 0, son = s.size();
    while (bas < son && s.at(bas) == u' ')
        ++bas;
    while (son > bas && s.at(son - 1) == u' ')
        --son;
    return s.mid(bas, son - bas);
}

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
    if (firma) {
        o.prim = primOranlari(*firma);
        o.issizlik = issizlikSigortasiVar(*firma);
    }
    return o;
}

AyinOranlari ayinOranlari(const std::function<QVariant(int)> &kolon, SgkStatu statu, const AyinOranlari &yedek)
{
    AyinOranlari o;
    auto oran = [&kolon](int i, Oran yoksa) {
        const QVariant v = kolon(i);
        return v.isNull() ? yoksa : oranOku(v);
    };
    o.sgk = oran(kSgkKolonu, yedek.sgk);
    for (size_t i = 0; i < kPrimUyeleri.size(); ++i)
        o.prim.*kPrimUyeleri[i] = oran(kIlkPrimKolonu + int(i), yedek.prim.*kPrimUyeleri[i]);
    const QVariant issizlik = kolon(kIssizlikKolonu);
    if (issizlik.isNull())
        o.issizlik = yedek.issizlik && statu != SgkStatuEmekli && statu != SgkStatuCirak;
    else
        o.issizlik = NzText(issizlik) != QLatin1String("H");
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

void ayOranlariniTamamla(platform::db::Database &db)
{
    // The identity numbers and statuses as the rows without rates store them.
    QList<std::pair<QVariant, QVariant>> ciftler;
    db.forEachRow(QStringLiteral("SELECT DISTINCT TCNO, PUA_SSKSTATU FROM PersonelPuantaj WHERE PUA_ISSIZLIK IS NULL"),
                  {}, [&ciftler](const platform::db::Row &row) { ciftler.append({row.value(0), row.value(1)}); });
    if (ciftler.isEmpty())
        return;

    // Each number's card: the first stored under it, else the first stored
    // under it with blanks around.
    struct Kart {
        Oran oran;
        SgkStatu statu = SgkStatuYok;
    };
    QHash<QString, Kart> tam;
    QHash<QString, Kart> kirpik;
    db.forEachRow(QStringLiteral("SELECT Per_Tcno, Per_SSKKes, Per_SSKStatu FROM PersonelBilgi "
                                 "WHERE Per_Tcno IS NOT NULL ORDER BY rowid"),
                  {}, [&](const platform::db::Row &row) {
                      const Kart k{oranOku(row.value(1)), sgkStatusu(row.value(2))};
                      const QString no = row.text(0);
                      if (!tam.contains(no))
                          tam.insert(no, k);
                      const QString kirpilmis = blanksiz(no);
                      if (!kirpik.contains(kirpilmis))
                          kirpik.insert(kirpilmis, k);
                  });
    const std::optional<Firma> firma = FirmaOku(db);

    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ay_oran_dolgusu "
                              "(tcno, statu, oran REAL, yeniStatu TEXT, issizlik TEXT, PRIMARY KEY (tcno, statu))"));
    db.execute(QStringLiteral("DELETE FROM temp.ay_oran_dolgusu"));
    platform::db::Statement ekle(db, QStringLiteral("INSERT INTO temp.ay_oran_dolgusu VALUES (?, ?, ?, ?, ?)"));
    for (const auto &[tcno, statu] : std::as_const(ciftler)) {
        std::optional<Kart> kart;
        if (!tcno.isNull()) {
            const QString no = tcno.toString();
            if (auto it = tam.constFind(no); it != tam.cend())
                kart = *it;
            else if (auto k = kirpik.constFind(blanksiz(no)); k != kirpik.cend())
                kart = *k;
        }
        const SgkStatu ayinStatusu = statu.isNull() ? (kart ? kart->statu : SgkStatuYok) : sgkStatusu(statu);
        const AyinOranlari o = ayinOranlari([](int) { return QVariant(); }, ayinStatusu,
                                            bugunkuOranlar(kart ? kart->oran : Oran(), firma));
        ekle.execute({tcno, statu, oranDegeri(o.sgk),
                      statu.isNull() ? QVariant(sgkStatuMetni(ayinStatusu)) : statu, anahtar(o.issizlik)});
    }

    // The firm's rates are the same for every row.
    const AyinOranlari firmanin = bugunkuOranlar(Oran(), firma);
    QStringList atamalar{QStringLiteral("PUA_ORAN_SGK = d.oran"), QStringLiteral("PUA_SSKSTATU = d.yeniStatu"),
                         QStringLiteral("PUA_ISSIZLIK = d.issizlik")};
    QVariantList degerler;
    for (size_t i = 0; i < kPrimUyeleri.size(); ++i) {
        atamalar << ayOranKolonlari().at(kIlkPrimKolonu + int(i)) + QStringLiteral(" = ?");
        degerler << oranDegeri(firmanin.prim.*kPrimUyeleri[i]);
    }
    db.execute(QStringLiteral("UPDATE PersonelPuantaj SET ") + atamalar.join(QStringLiteral(", "))
                   + QStringLiteral(" FROM temp.ay_oran_dolgusu AS d WHERE PersonelPuantaj.PUA_ISSIZLIK IS NULL "
                                    "AND d.tcno IS PersonelPuantaj.TCNO AND d.statu IS PersonelPuantaj.PUA_SSKSTATU"),
               degerler);
    db.execute(QStringLiteral("DROP TABLE temp.ay_oran_dolgusu"));
}

} // namespace core
