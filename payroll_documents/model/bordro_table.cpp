#include "payroll_documents/model/bordro_table.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/firma.h"
#include "core/model/sgk_statu.h"

#include <QStringList>
#include <cmath>

#include <iterator>

namespace payroll_documents {

HucreTuru hucreTuru(int kolon)
{
    switch (kolon) {
    case kolSgkNo:
    case kolTcNo:
    case kolAdSoyad:
    case kolSskStatu:
        return HucreTuru::Metin;
    case kolNormalGun:
    case kolHaftaTatili:
    case kolGenelTatil:
    case kolYillikIzin:
    case kolMazeretIzni:
    case kolSskGunu:
        return HucreTuru::Gun;
    default:
        return HucreTuru::Tutar;
    }
}

namespace {
// The place of a text column among the four, or -1.
int metinYeri(int kolon)
{
    switch (kolon) {
    case kolSgkNo:
        return 0;
    case kolTcNo:
        return 1;
    case kolAdSoyad:
        return 2;
    case kolSskStatu:
        return 3;
    default:
        return -1;
    }
}
} // namespace

QVariant BordroHucreleri::oku(int kolon) const
{
    if (!dolu(kolon))
        return QVariant();
    const int yer = metinYeri(kolon);
    return yer >= 0 ? QVariant(m_metin[size_t(yer)]) : QVariant(m_sayi[size_t(kolon)]);
}

double BordroHucreleri::sayi(int kolon) const
{
    if (!dolu(kolon))
        return 0;
    const int yer = metinYeri(kolon);
    return yer >= 0 ? QVariant(m_metin[size_t(yer)]).toDouble() : m_sayi[size_t(kolon)];
}

void BordroHucreleri::yaz(int kolon, const QVariant &v)
{
    if (kolon < 1 || kolon > kBordroKolonSayisi)
        return;
    const int yer = metinYeri(kolon);
    const quint64 bit = quint64(1) << kolon;
    if (!v.isValid()) {
        m_dolu &= ~bit;
        if (yer >= 0)
            m_metin[size_t(yer)] = QString();
        m_sayi[size_t(kolon)] = 0;
        return;
    }
    m_dolu |= bit;
    if (yer >= 0)
        m_metin[size_t(yer)] = v.toString();
    else
        m_sayi[size_t(kolon)] = v.toDouble();
}

bool toplanir(int kolon)
{
    return (kolon >= kolNormalGun && kolon <= kolNetUcret) || (kolon >= kolDigerKesinti && kolon <= kolEkGelir);
}

void BordroToplamlari::ekle(const BordroSatiri &satir)
{
    for (int k = 1; k <= kBordroKolonSayisi; ++k)
        if (toplanir(k))
            m_toplam[size_t(k)] += core::roundCents(satir.sayi(k));
}

BordroSatiri BordroToplamlari::satir() const
{
    BordroSatiri s;
    for (int k = 1; k <= kBordroKolonSayisi; ++k)
        if (toplanir(k) && (k != kolVergiMatrahi || m_vergiMatrahi))
            s.hucre[size_t(k)] = m_toplam[size_t(k)];
    return s;
}

namespace {

// Columns copied one to one, in the order the query reads them; `aylik`
// only by the monthly build.
struct Kaynak {
    int kolon;
    const char *alan;
    bool aylik = false;
};
constexpr Kaynak kKaynaklar[] = {
    {kolSgkNo, "PUA_PER_SGKNO"},           {kolTcNo, "TCNO"},
    {kolAdSoyad, "PUA_PER_ADSOYAD"},       {kolNormalGun, "PUA_NORMALGUN"},
    {kolHaftaTatili, "PUA_HAFTATATILI"},   {kolGenelTatil, "PUA_GENELTATIL"},
    {kolYillikIzin, "PUA_YILLIKIZIN"},     {kolMazeretIzni, "PUA_MAZERETIZINGUNU"},
    {kolIkramiye, "PUA_IKRAMIYE"},         {kolBrut, "PUA_MTH_BRUT"},
    {kolSskGunu, "PUA_SSKGUNU"},           {kolSigortaMatrahi, "PUA_MTH_SIGORTA"},
    {kolSigorta, "PUA_SIGORTA"},           {kolIssizlikIsci, "PUA_ISSIZLIKISCI"},
    {kolKumVergiMatrahi, "PUA_KUMVERGIMATRAHI"}, {kolKumVergi, "PUA_KUMVERGI"},
    {kolVergi, "PUA_VERGI"},               {kolDamgaVergisi, "PUA_DAMGAVERGISI"},
    {kolAgi, "PUA_AGI"},                   {kolNetUcret, "PUA_NETUCRET"},
    {kolYil, "PUA_YIL"},                   {kolAy, "PUA_AY"},
    {kolVergiMatrahi, "PUA_MTH_VERGI", true}, {kolGenelMesai, "PUA_GENELMESAIGELIRI", true},
    {kolFazlaMesai, "PUA_FAZLAMESAIGELIRI", true}, {kolVergiIndirimi, "PUA_VERGIINDIRIMI", true},
};
constexpr int kKaynakSayisi = int(std::size(kKaynaklar));
// After them the six extra incomes, then the six extra deductions, then the
// SGK status the month was worked out with, the employer's unemployment
// share and the rates it was priced at.
constexpr int kEkGelirSutunu = kKaynakSayisi;
constexpr int kEkGiderSutunu = kKaynakSayisi + 6;
constexpr int kStatuSutunu = kKaynakSayisi + 12;
constexpr int kIsverenIssizlikSutunu = kStatuSutunu + 1;
constexpr int kOranSutunu = kIsverenIssizlikSutunu + 1;

// The stored month's columns the table copies, followed by `kosul`.
QString sorgu(const char *kosul)
{
    QStringList alanlar;
    for (const Kaynak &k : kKaynaklar)
        alanlar << QString::fromLatin1(k.alan);
    for (const char *onek : {"PUA_EKGELIRTUTAR", "PUA_EKGIDERTUTAR"})
        for (int i = 1; i <= 6; ++i)
            alanlar << QString::fromLatin1(onek) + QString::number(i);
    alanlar << core::ayinSgkStatusuSql() << QStringLiteral("PUA_ISSIZLIKISVEREN") << core::ayOranKolonlari();
    return QStringLiteral("SELECT ") + alanlar.join(QStringLiteral(", ")) + QStringLiteral(" FROM PersonelPuantaj ")
        + QString::fromLatin1(kosul);
}
// One person's month, and one person's months of a year in month order.
const char *const kAyKosulu = "WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? ORDER BY rowid LIMIT 1";
const char *const kYilKosulu = "WHERE TCNO = ? AND PUA_YIL = ? ORDER BY PUA_AY, rowid";

double tutarToplami(const core::Recordset &rs, int ilkSutun)
{
    double toplam = 0;
    for (int i = 0; i < 6; ++i)
        toplam += core::NumOrZeroValue(rs.value(ilkSutun + i));
    return toplam;
}

// One read of the file over a whole build: a lookup each would lock and
// check the file anew. Within the caller's transaction, that one holds.
// The build reads each person's page once: a small page cache recycles its
// pages where a large one would take new memory for every page; the
// connection's own size comes back at the end.
class TekOkuma {
public:
    explicit TekOkuma(core::Database &db) : m_db(db)
    {
        if (!db.inTransaction())
            m_okuma.emplace(db, false);
        m_sayfalar = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        db.execute(QStringLiteral("PRAGMA cache_size = -256"));
    }
    ~TekOkuma()
    {
        try {
            m_db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(m_sayfalar));
        } catch (...) {
            // The size is only a hint; the read ends all the same.
        }
    }
    TekOkuma(const TekOkuma &) = delete;
    TekOkuma &operator=(const TekOkuma &) = delete;

private:
    core::Database &m_db;
    qint64 m_sayfalar = 0;
    std::optional<platform::db::Transaction> m_okuma;
};

// A row of the current stored month; the monthly build's columns and the
// month's employer figures too when `aylik`, the rates of a month that keeps
// none `bugunku`'s.
BordroSatiri satirOku(const core::Recordset &rs, bool aylik, const core::AyinOranlari &bugunku = {})
{
    BordroSatiri s;
    for (int i = 0; i < kKaynakSayisi; ++i) {
        const Kaynak &k = kKaynaklar[i];
        if (k.aylik && !aylik)
            continue;
        const QVariant v = rs.value(i);
        s.hucre[size_t(k.kolon)] = hucreTuru(k.kolon) == HucreTuru::Metin ? QVariant(core::NzText(v))
                                                                          : QVariant(core::NumOrZeroValue(v));
    }
    const double sigorta = s.sayi(kolSigorta), issizlik = s.sayi(kolIssizlikIsci);
    const double vergi = s.sayi(kolVergi), damga = s.sayi(kolDamgaVergisi);
    const double digerKesinti = tutarToplami(rs, kEkGiderSutunu);
    s.hucre[kolYasalKesinti] = sigorta + issizlik + vergi + damga;
    s.hucre[kolDigerKesinti] = digerKesinti;
    s.hucre[kolBrutArtiAgi] = s.sayi(kolBrut) + s.sayi(kolAgi);
    s.hucre[kolTumKesintiler] = digerKesinti + sigorta + issizlik + vergi + damga;
    s.hucre[kolEkGelir] = tutarToplami(rs, kEkGelirSutunu);
    if (aylik) {
        const core::SgkStatu statu = core::sgkStatusu(rs.value(kStatuSutunu));
        s.hucre[kolSskStatu] = core::sgkStatuMetni(statu);
        const QVariant isverenIssizlik = rs.value(kIsverenIssizlikSutunu);
        if (!isverenIssizlik.isNull())
            s.isverenIssizlik = core::NumOrZeroValue(isverenIssizlik);
        s.oranlar = core::ayinOranlari([&rs](int i) { return rs.value(kOranSutunu + i); }, statu, bugunku);
    }
    return s;
}

} // namespace

void aylikBordroHazirla(core::Database &db, const QVector<BordroKisisi> &kisiler, int yil, int ay,
                        BordroTablosu &tablo, const BordroIlerleme &ilerleme)
{
    tablo.temizle();
    if (kisiler.isEmpty())
        return;
    BordroToplamlari toplamlar;
    const TekOkuma okuma(db);
    // A month brought in from outside the program without its rates is
    // priced at the firm's as they are.
    const core::AyinOranlari bugunku = core::bugunkuOranlar(core::Oran(), core::FirmaOku(db));
    // Parsed once for the whole list.
    platform::db::Statement ayinSatiri(db, sorgu(kAyKosulu));
    tablo.satirlar.reserve(kisiler.size() + 1);
    const int k = int(kisiler.size());
    int islenen = 0;
    for (const BordroKisisi &kisi : kisiler) {
        core::Recordset rs = ayinSatiri.snapshot({kisi.tcno.trimmed(), yil, ay});
        if (!rs.eof()) {
            tablo.satirlar.append(satirOku(rs, true, bugunku));
            toplamlar.ekle(tablo.satirlar.constLast());
        }
        core::CloseRecordset(rs);
        if (ilerleme)
            ilerleme(++islenen, k);
    }
    if (!tablo.satirlar.isEmpty()) {
        tablo.satirlar.append(toplamlar.satir());
        tablo.toplamVar = true;
    }
}

void yillikBordroHazirla(core::Database &db, const QVector<QString> &tcnolar, int yil, BordroTablosu &tablo,
                         const BordroIlerleme &ilerleme)
{
    tablo.temizle();
    if (tcnolar.isEmpty())
        return;
    BordroToplamlari toplamlar(false);
    const TekOkuma okuma(db);
    platform::db::Statement yilinSatirlari(db, sorgu(kYilKosulu));
    const int k = int(tcnolar.size());
    int islenen = 0;
    for (const QString &tcno : tcnolar) {
        core::Recordset rs = yilinSatirlari.snapshot({tcno.trimmed(), yil});
        for (; !rs.eof(); rs.moveNext()) {
            tablo.satirlar.append(satirOku(rs, false));
            toplamlar.ekle(tablo.satirlar.constLast());
        }
        core::CloseRecordset(rs);
        if (ilerleme)
            ilerleme(++islenen, k);
    }
    if (!tablo.satirlar.isEmpty()) {
        tablo.satirlar.append(toplamlar.satir());
        tablo.toplamVar = true;
    }
}

IsverenOranlari isverenOranlari(const core::AyinOranlari &ay, core::Oran kanunIssizlikOrani)
{
    IsverenOranlari o;
    o.kisaVade = ay.prim.kisaVade;
    o.malulYasliOlum = ay.prim.malulYasliOlum;
    o.genelSaglik = ay.prim.genelSaglik;
    o.issizlik = ay.issizlik ? ay.isverenIssizlik.value_or(kanunIssizlikOrani) : core::Oran();
    o.emekliKisaVade = ay.prim.emekliKisaVade;
    o.destekPrimi = ay.prim.destekPrimi;
    return o;
}

IsverenKurusu isverenKurusu(qint64 matrah, bool emekli, const IsverenOranlari &o)
{
    auto pay = [matrah](core::Oran oran) { return qint64(core::payKurus(matrah, oran, 100)); };
    IsverenKurusu k;
    if (emekli) {
        // A pensioner under the support premium: no unemployment insurance.
        k.prim = pay(o.emekliKisaVade) + pay(o.destekPrimi);
    } else {
        k.prim = pay(o.kisaVade) + pay(o.malulYasliOlum) + pay(o.genelSaglik);
        k.issizlik = pay(o.issizlik);
    }
    return k;
}

IsverenPayi isverenPayi(double sigortaMatrahi, bool emekli, const IsverenOranlari &o)
{
    const IsverenKurusu k = isverenKurusu(core::kurus(sigortaMatrahi), emekli, o);
    return {core::tl(k.prim), core::tl(k.issizlik)};
}


} // namespace payroll_documents
