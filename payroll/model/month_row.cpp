#include "payroll/model/month_row.h"

#include "platform/error.h"


namespace payroll {

const std::array<const char *, kGunKolonSayisi> kGunKolonlari = {
    "PUA_NORMALGUN",       "PUA_NORMALGELIR",       "PUA_HAFTATATILI",      "PUA_HAFTATATILIGELIR",
    "PUA_GENELTATIL",      "PUA_GENELTATILGELIR",   "PUA_YILLIKIZIN",       "PUA_YILLIKIZINGELIRI",
    "PUA_MAZERETIZINGUNU", "PUA_MAZERETIZINGELIRI", "PUA_EKSIKSAAT",        "PUA_EKSIKSAATGIDERI",
    "PUA_GENELMESAI",      "PUA_GENELMESAIGELIRI",  "PUA_FAZLAMESAI",       "PUA_FAZLAMESAIGELIRI",
    "PUA_IKRAMIYE",        "PUA_SSKGUNU",           "PUA_EKSIKGUN",
};

namespace {

const QString kTablo = QStringLiteral("PersonelPuantaj");

struct SonucKolonu {
    const char *kolon;
    double HesapSonuc::*alan;
};

// The stored results, in write order; the net comes last, after the
// cumulative values.
const std::array<SonucKolonu, 15> kSonucKolonlari = {{
    {"PUA_SIGORTA", &HesapSonuc::PuaSigorta},
    {"PUA_VERGI", &HesapSonuc::PuaVergi},
    {"PUA_DAMGAVERGISI", &HesapSonuc::PuaDamgaVergisi},
    {"PUA_VERGIINDIRIMI", &HesapSonuc::PuaVergiIndirimi},
    {"PUA_AGI", &HesapSonuc::PuaAgi},
    {"PUA_ISSIZLIKISCI", &HesapSonuc::PuaIssizlikIsci},
    {"PUA_ISSIZLIKISVEREN", &HesapSonuc::PuaIssizlikIsveren},
    {"PUA_MTH_BRUT", &HesapSonuc::MthBrut},
    {"PUA_MTH_SIGORTA", &HesapSonuc::MthSigorta},
    {"PUA_MTH_VERGI", &HesapSonuc::MthVergi},
    {"PUA_MTH_DAMGAVERGISI", &HesapSonuc::MthDamgaVergisi},
    {"PUA_MTH_VERGIINDIRIMI", &HesapSonuc::MthVergiIndirimi},
    {"PUA_MTH_AGI", &HesapSonuc::MthAgi},
    {"PUA_MTH_ISSIZLIKISCI", &HesapSonuc::MthIssizlikIsci},
    {"PUA_MTH_ISSIZLIKISVEREN", &HesapSonuc::MthIssizlikIsveren},
}};

// The columns of the six slots, by slot.
const char *const kEkGelirKolonlari[kEkSlotSayisi] = {"PUA_EKGELIR1", "PUA_EKGELIR2", "PUA_EKGELIR3",
                                                       "PUA_EKGELIR4", "PUA_EKGELIR5", "PUA_EKGELIR6"};
const char *const kEkGelirTutarKolonlari[kEkSlotSayisi] = {"PUA_EKGELIRTUTAR1", "PUA_EKGELIRTUTAR2",
                                                            "PUA_EKGELIRTUTAR3", "PUA_EKGELIRTUTAR4",
                                                            "PUA_EKGELIRTUTAR5", "PUA_EKGELIRTUTAR6"};
const char *const kEkGiderKolonlari[kEkSlotSayisi] = {"PUA_EKGIDER1", "PUA_EKGIDER2", "PUA_EKGIDER3",
                                                       "PUA_EKGIDER4", "PUA_EKGIDER5", "PUA_EKGIDER6"};
const char *const kEkGiderTutarKolonlari[kEkSlotSayisi] = {"PUA_EKGIDERTUTAR1", "PUA_EKGIDERTUTAR2",
                                                            "PUA_EKGIDERTUTAR3", "PUA_EKGIDERTUTAR4",
                                                            "PUA_EKGIDERTUTAR5", "PUA_EKGIDERTUTAR6"};

// The row's identity columns (key, name, SGK number), then the month's, in
// write order: f(column, value) for each.
template <class F>
void kimlikAlanlari(const PuantajSatiri &s, F &&f)
{
    f("TCNO", s.anahtar.tcno);
    f("PUA_YIL", s.anahtar.yil);
    f("PUA_AY", s.anahtar.ay);
    f("PUA_PER_ADSOYAD", s.adSoyad);
    f("PUA_PER_SGKNO", s.sgkNo);
}

template <class F>
void ayAlanlari(const PuantajSatiri &s, F &&f)
{
    for (int i = 0; i < kGunKolonSayisi; ++i)
        f(kGunKolonlari[size_t(i)], s.gunler[size_t(i)]);
    f("PUA_EKSIKGUNNEDENI", s.eksikGunNedeni);
    for (size_t i = 0; i < size_t(kEkSlotSayisi); ++i) {
        f(kEkGelirKolonlari[i], s.ekGelir[i]);
        f(kEkGelirTutarKolonlari[i], s.ekGelirTutar[i]);
        f(kEkGiderKolonlari[i], s.ekGider[i]);
        f(kEkGiderTutarKolonlari[i], s.ekGiderTutar[i]);
    }
    for (const SonucKolonu &k : kSonucKolonlari)
        f(k.kolon, s.sonuc.*k.alan);
    f("PUA_ONCEKI_KUMVERGIMATRAHI", s.oncekiKumVergiMatrahi);
    f("PUA_ONCEKI_KUMVERGI", s.oncekiKumVergi);
    f("PUA_KUMVERGIMATRAHI", s.kumVergiMatrahi);
    f("PUA_KUMVERGI", s.kumVergi);
    f("PUA_NETUCRET", s.sonuc.PuaNetUcret);
}

int tamSayi(const core::Recordset &rs, const QString &kolon) { return int(rs.number(kolon)); }

} // namespace

void yazimIcinde(core::Database &db, const std::function<void()> &work)
{
    if (!db.inTransaction()) {
        platform::db::Transaction t(db);
        work();
        t.commit();
        return;
    }
    const QString ad = QStringLiteral("puantaj_satiri");
    db.execute(QStringLiteral("SAVEPOINT ") + ad);
    try {
        work();
    } catch (...) {
        try {
            db.execute(QStringLiteral("ROLLBACK TO ") + ad);
            db.execute(QStringLiteral("RELEASE ") + ad);
        } catch (...) {
            // The engine has given the whole transaction up already.
        }
        throw;
    }
    db.execute(QStringLiteral("RELEASE ") + ad);
}

QStringList puantajKolonlari()
{
    static const QStringList kolonlar = [] {
        const PuantajSatiri bos;
        QStringList k;
        auto ad = [&k](const char *kolon, const auto &) { k << QLatin1String(kolon); };
        kimlikAlanlari(bos, ad);
        ayAlanlari(bos, ad);
        return k;
    }();
    return kolonlar;
}

QVariantList puantajDegerleri(const PuantajSatiri &satir)
{
    QVariantList degerler;
    degerler.reserve(puantajKolonlari().size());
    auto deger = [&degerler](const char *, const auto &v) { degerler.append(QVariant(v)); };
    kimlikAlanlari(satir, deger);
    ayAlanlari(satir, deger);
    return degerler;
}

void sonuclariAl(PuantajSatiri &satir, const CalcState &state)
{
    satir.sonuc = state.sonuc;
    satir.kumVergiMatrahi = state.KumVergiMatrahi;
    satir.kumVergi = state.KumVergi;
}

void sonuclariYaz(core::Recordset &rs, const CalcState &state)
{
    for (const SonucKolonu &k : kSonucKolonlari)
        rs.setValue(QLatin1String(k.kolon), state.sonuc.*k.alan);
    rs.setValue(QStringLiteral("PUA_KUMVERGIMATRAHI"), state.KumVergiMatrahi);
    rs.setValue(QStringLiteral("PUA_KUMVERGI"), state.KumVergi);
    rs.setValue(QStringLiteral("PUA_NETUCRET"), state.sonuc.PuaNetUcret);
}

core::Recordset ayKaydi(core::Database &db, const AyAnahtari &key)
{
    // Rows of one key come in record order.
    return db.openDynaset(kTablo, QStringLiteral("TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? ORDER BY rowid"),
                          {key.tcno, key.yil, key.ay});
}

PuantajSatiri satirOku(const core::Recordset &rs)
{
    PuantajSatiri s;
    s.anahtar.tcno = rs.text(QStringLiteral("TCNO"));
    s.anahtar.yil = tamSayi(rs, QStringLiteral("PUA_YIL"));
    s.anahtar.ay = tamSayi(rs, QStringLiteral("PUA_AY"));
    s.adSoyad = rs.text(QStringLiteral("PUA_PER_ADSOYAD"));
    s.sgkNo = rs.text(QStringLiteral("PUA_PER_SGKNO"));
    for (int i = 0; i < kGunKolonSayisi; ++i)
        s.gunler[size_t(i)] = rs.number(QLatin1String(kGunKolonlari[size_t(i)]));
    s.eksikGunNedeni = tamSayi(rs, QStringLiteral("PUA_EKSIKGUNNEDENI"));
    for (int i = 0; i < kEkSlotSayisi; ++i) {
        s.ekGelir[size_t(i)] = tamSayi(rs, QLatin1String(kEkGelirKolonlari[i]));
        s.ekGelirTutar[size_t(i)] = rs.number(QLatin1String(kEkGelirTutarKolonlari[i]));
        s.ekGider[size_t(i)] = tamSayi(rs, QLatin1String(kEkGiderKolonlari[i]));
        s.ekGiderTutar[size_t(i)] = rs.number(QLatin1String(kEkGiderTutarKolonlari[i]));
    }
    for (const SonucKolonu &k : kSonucKolonlari)
        s.sonuc.*k.alan = rs.number(QLatin1String(k.kolon));
    s.sonuc.PuaNetUcret = rs.number(QStringLiteral("PUA_NETUCRET"));
    s.oncekiKumVergiMatrahi = rs.number(QStringLiteral("PUA_ONCEKI_KUMVERGIMATRAHI"));
    s.oncekiKumVergi = rs.number(QStringLiteral("PUA_ONCEKI_KUMVERGI"));
    s.kumVergiMatrahi = rs.number(QStringLiteral("PUA_KUMVERGIMATRAHI"));
    s.kumVergi = rs.number(QStringLiteral("PUA_KUMVERGI"));
    return s;
}

std::optional<PuantajSatiri> ayOku(core::Database &db, const AyAnahtari &key)
{
    const core::Recordset rs = ayKaydi(db, key);
    if (rs.eof())
        return std::nullopt;
    return satirOku(rs);
}

bool ayYaz(core::Database &db, const PuantajSatiri &satir)
{
    bool eklendi = false;
    yazimIcinde(db, [&] {
        core::Recordset rs = ayKaydi(db, satir.anahtar);
        eklendi = rs.eof();
        auto yaz = [&rs](const char *kolon, const auto &deger) { rs.setValue(QLatin1String(kolon), QVariant(deger)); };
        if (eklendi) {
            rs.addNew();
            kimlikAlanlari(satir, yaz);
        } else {
            rs.edit();
        }
        ayAlanlari(satir, yaz);
        rs.update();
    });
    return eklendi;
}

std::optional<Kumulatif> oncekiKumulatif(core::Database &db, const AyAnahtari &key)
{
    const core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI FROM PersonelPuantaj "
                       "WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY < ? ORDER BY PUA_AY DESC, rowid LIMIT 1"),
        {key.tcno, key.yil, key.ay});
    if (rs.eof())
        return std::nullopt;
    return Kumulatif{tamSayi(rs, QStringLiteral("PUA_AY")), rs.number(QStringLiteral("PUA_KUMVERGIMATRAHI")),
                     rs.number(QStringLiteral("PUA_KUMVERGI"))};
}

QHash<QString, Kumulatif> oncekiKumulatifler(core::Database &db, int yil, int ay)
{
    // Each person's first row in the order oncekiKumulatif takes.
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT TCNO, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI FROM (SELECT TCNO, PUA_AY, "
                       "PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, row_number() OVER (PARTITION BY TCNO ORDER BY PUA_AY DESC, "
                       "rowid) AS sira FROM PersonelPuantaj WHERE PUA_YIL = ? AND PUA_AY < ? AND TCNO IS NOT NULL) "
                       "WHERE sira = 1"),
        {yil, ay});
    QHash<QString, Kumulatif> kumulatifler;
    kumulatifler.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        kumulatifler.insert(rs.value(QStringLiteral("TCNO")).toString(),
                            Kumulatif{tamSayi(rs, QStringLiteral("PUA_AY")),
                                      rs.number(QStringLiteral("PUA_KUMVERGIMATRAHI")),
                                      rs.number(QStringLiteral("PUA_KUMVERGI"))});
    return kumulatifler;
}

int sonAy(core::Database &db, const QString &tcno, int yil)
{
    const QVariant ay = db.scalar(QStringLiteral("SELECT max(PUA_AY) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ?"),
                                  {tcno, yil});
    return ay.isNull() ? 0 : ay.toInt();
}

int aySil(core::Database &db, const AyAnahtari &key)
{
    return db.execute(QStringLiteral("DELETE FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ?"),
                      {key.tcno, key.yil, key.ay});
}

} // namespace payroll
