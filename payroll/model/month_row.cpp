#include "payroll/model/month_row.h"

#include "platform/error.h"

#include <QPair>
#include <QVector>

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

QString slotKolonu(const char *aile, int slot) { return QLatin1String(aile) + QString::number(slot + 1); }

using Degerler = QVector<QPair<QString, QVariant>>;

Degerler kimlikDegerleri(const PuantajSatiri &s)
{
    return {{QStringLiteral("TCNO"), s.anahtar.tcno},
            {QStringLiteral("PUA_YIL"), s.anahtar.yil},
            {QStringLiteral("PUA_AY"), s.anahtar.ay},
            {QStringLiteral("PUA_PER_ADSOYAD"), s.adSoyad},
            {QStringLiteral("PUA_PER_SGKNO"), s.sgkNo}};
}

Degerler ayDegerleri(const PuantajSatiri &s)
{
    Degerler d;
    for (int i = 0; i < kGunKolonSayisi; ++i)
        d.append({QLatin1String(kGunKolonlari[size_t(i)]), s.gunler[size_t(i)]});
    d.append({QStringLiteral("PUA_EKSIKGUNNEDENI"), s.eksikGunNedeni});
    for (int i = 0; i < kEkSlotSayisi; ++i) {
        d.append({slotKolonu("PUA_EKGELIR", i), s.ekGelir[size_t(i)]});
        d.append({slotKolonu("PUA_EKGELIRTUTAR", i), s.ekGelirTutar[size_t(i)]});
        d.append({slotKolonu("PUA_EKGIDER", i), s.ekGider[size_t(i)]});
        d.append({slotKolonu("PUA_EKGIDERTUTAR", i), s.ekGiderTutar[size_t(i)]});
    }
    for (const SonucKolonu &k : kSonucKolonlari)
        d.append({QLatin1String(k.kolon), s.sonuc.*k.alan});
    d.append({QStringLiteral("PUA_ONCEKI_KUMVERGIMATRAHI"), s.oncekiKumVergiMatrahi});
    d.append({QStringLiteral("PUA_ONCEKI_KUMVERGI"), s.oncekiKumVergi});
    d.append({QStringLiteral("PUA_KUMVERGIMATRAHI"), s.kumVergiMatrahi});
    d.append({QStringLiteral("PUA_KUMVERGI"), s.kumVergi});
    d.append({QStringLiteral("PUA_NETUCRET"), s.sonuc.PuaNetUcret});
    return d;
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
    const PuantajSatiri bos;
    QStringList kolonlar;
    for (const auto &d : kimlikDegerleri(bos) + ayDegerleri(bos))
        kolonlar << d.first;
    return kolonlar;
}

QVariantList puantajDegerleri(const PuantajSatiri &satir)
{
    QVariantList degerler;
    for (const auto &d : kimlikDegerleri(satir) + ayDegerleri(satir))
        degerler << d.second;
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
        s.ekGelir[size_t(i)] = tamSayi(rs, slotKolonu("PUA_EKGELIR", i));
        s.ekGelirTutar[size_t(i)] = rs.number(slotKolonu("PUA_EKGELIRTUTAR", i));
        s.ekGider[size_t(i)] = tamSayi(rs, slotKolonu("PUA_EKGIDER", i));
        s.ekGiderTutar[size_t(i)] = rs.number(slotKolonu("PUA_EKGIDERTUTAR", i));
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
        if (eklendi) {
            rs.addNew();
            for (const auto &[kolon, deger] : kimlikDegerleri(satir))
                rs.setValue(kolon, deger);
        } else {
            rs.edit();
        }
        for (const auto &[kolon, deger] : ayDegerleri(satir))
            rs.setValue(kolon, deger);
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
