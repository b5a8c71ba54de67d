/*
 * Maps the month row (PuantajSatiri) to and from the PersonelPuantaj table, and holds the table's
 * reads, writes and deletes. Two templates, kimlikAlanlari and ayAlanlari, visit the row's fields
 * in one fixed order together with their column names. That single order yields puantajKolonlari,
 * the bind order of inserts and updates, and the by-place reading in satirKur, so a field added to
 * the templates reaches all three. AyYazici caches the find, insert and update statements, and
 * builds its SQL by hand when extra columns ride along. yazimIcinde runs writes in a transaction,
 * or in a savepoint inside an open one. The readers cover one key's row, the latest earlier
 * cumulative values, a whole period in one pass, and a row trail (AyIzi) that lets a delete
 * proceed only when nothing has changed.
 */
#include "payroll/model/month_row.h"

#include "platform/db/values.h"
#include "platform/error.h"

#include <cmath>
#include <limits>

namespace payroll {

// Each day or hour count is followed by its amount, and the list ends with the bonus, the SGK days
// and the missing days. ayAlanlari binds them at these places.
const std::array<const char *, kGunKolonSayisi> kGunKolonlari = {
    "PUA_NORMALGUN",       "PUA_NORMALGELIR",       "PUA_HAFTATATILI",      "PUA_HAFTATATILIGELIR",
    "PUA_GENELTATIL",      "PUA_GENELTATILGELIR",   "PUA_YILLIKIZIN",       "PUA_YILLIKIZINGELIRI",
    "PUA_MAZERETIZINGUNU", "PUA_MAZERETIZINGELIRI", "PUA_EKSIKSAAT",        "PUA_EKSIKSAATGIDERI",
    "PUA_GENELMESAI",      "PUA_GENELMESAIGELIRI",  "PUA_FAZLAMESAI",       "PUA_FAZLAMESAIGELIRI",
    "PUA_IKRAMIYE",        "PUA_SSKGUNU",           "PUA_EKSIKGUN",
};

namespace {

const QString kTablo = QStringLiteral("PersonelPuantaj");

// A column paired with a pointer to the HesapSonuc member it stores. This lets ayAlanlari and
// sonuclariYaz walk the same table.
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
// The income amounts, slot by slot, in step with kEkGelirKolonlari; the deduction tables below
// pair the same way.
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
template <class Satir, class F>
void kimlikAlanlari(Satir &s, F &&f)
{
    // The key's columns come first, followed by the name and SGK number. The update statement and
    // ekleriyleYaz drop a leading run of these columns by count, so their order here matters.
    f("TCNO", s.anahtar.tcno);
    f("PUA_YIL", s.anahtar.yil);
    f("PUA_AY", s.anahtar.ay);
    f("PUA_PER_ADSOYAD", s.adSoyad);
    f("PUA_PER_SGKNO", s.sgkNo);
}

template <class Satir, class F>
void ayAlanlari(Satir &s, F &&f)
{
    f("PUA_UCRET", s.ucret);
    f("PUA_SSKSTATU", s.sgkStatu);
    // satirKur finds the rate columns from the first name in core::ayOranKolonlari() and counts
    // kAyOranKolonSayisi from there. They must therefore stay contiguous here, in that list's
    // order.
    auto &o = s.oranlar;
    f("PUA_ORAN_SGK", o.sgk);
    f("PUA_ORAN_KISAVADE", o.prim.kisaVade);
    f("PUA_ORAN_MALULYASLILIK", o.prim.malulYasliOlum);
    f("PUA_ORAN_MALULYASLILIK_ISCI", o.prim.malulYasliOlumIsci);
    f("PUA_ORAN_GENELSAGLIK", o.prim.genelSaglik);
    f("PUA_ORAN_GENELSAGLIK_ISCI", o.prim.genelSaglikIsci);
    f("PUA_ORAN_EMEKLI_KISAVADE", o.prim.emekliKisaVade);
    f("PUA_ORAN_DESTEK", o.prim.destekPrimi);
    f("PUA_ISSIZLIK", o.issizlik);
    f("PUA_ORAN_ISSIZLIKISVEREN", o.isverenIssizlik);
    f("PUA_ORAN_ISSIZLIKISCI", o.isciIssizlik);
    // Bound at the positions kGunKolonlari lists, count before amount.
    for (int i = 0; i < kGunKolonSayisi; ++i)
        f(kGunKolonlari[size_t(i)], s.gunler[size_t(i)]);
    f("PUA_EKSIKGUNNEDENI", s.eksikGunNedeni);
    // Interleaved slot by slot: income code, income amount, deduction code, deduction amount for
    // slot 1, then the same four for slot 2, and so on.
    for (size_t i = 0; i < size_t(kEkSlotSayisi); ++i) {
        f(kEkGelirKolonlari[i], s.ekGelir[i]);
        f(kEkGelirTutarKolonlari[i], s.ekGelirTutar[i]);
        f(kEkGiderKolonlari[i], s.ekGider[i]);
        f(kEkGiderTutarKolonlari[i], s.ekGiderTutar[i]);
    }
    for (const SonucKolonu &k : kSonucKolonlari)
        f(k.kolon, s.sonuc.*k.alan);
    // The carried-in cumulative values come before the month's own cumulative values.
    f("PUA_ONCEKI_KUMVERGIMATRAHI", s.oncekiKumVergiMatrahi);
    f("PUA_ONCEKI_KUMVERGI", s.oncekiKumVergi);
    f("PUA_KUMVERGIMATRAHI", s.kumVergiMatrahi);
    f("PUA_KUMVERGI", s.kumVergi);
    f("PUA_NETUCRET", s.sonuc.PuaNetUcret);
}

// The cast cuts the fraction, so a stored month of 4.7 reads as 4.
int tamSayi(const core::Recordset &rs, const QString &kolon) { return int(rs.number(kolon)); }

// A stored value as a field of the row takes it, as the recordset reads
// it: a text null for NULL, a number 0 for NULL or what is no number, a
// whole number cut from it.
void alanaAl(QString &alan, const QVariant &v) { alan = v.isNull() ? QString() : v.toString(); }
void alanaAl(double &alan, const QVariant &v)
{
    // The stored numbers as they are and NULL as nothing, without a
    // conversion.
    if (v.isNull()) {
        alan = 0.0;
        return;
    }
    if (v.metaType() == QMetaType::fromType<double>()) {
        alan = *static_cast<const double *>(v.constData());
        return;
    }
    if (v.metaType() == QMetaType::fromType<qint64>()) {
        alan = double(*static_cast<const qint64 *>(v.constData()));
        return;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    alan = ok ? d : 0.0;
}
// NULL stays none, not 0, so ekle can bind it back as NULL.
void alanaAl(std::optional<double> &alan, const QVariant &v)
{
    if (v.isNull()) {
        alan.reset();
        return;
    }
    double d = 0;
    alanaAl(d, v);
    alan = d;
}
// A NULL rate reads as 0 here; satirKur records that it was NULL.
void alanaAl(core::Oran &alan, const QVariant &v)
{
    double d = 0;
    alanaAl(d, v);
    alan = core::Oran::of(d);
}
void alanaAl(std::optional<core::Oran> &alan, const QVariant &v)
{
    if (v.isNull()) {
        alan.reset();
        return;
    }
    core::Oran o;
    alanaAl(o, v);
    alan = o;
}
// The one switch of the row, stored "E" or "H": anything but "H" applies.
void alanaAl(bool &alan, const QVariant &v) { alan = v.toString().trimmed() != QLatin1String("H"); }
// Worked values: 3e9 becomes INT_MAX, -7.9 becomes -7 (cut toward zero), and NaN becomes 0.
void alanaAl(int &alan, const QVariant &v)
{
    double d = 0;
    alanaAl(d, v);
    // A number beyond an int stays beyond every code's range rather than
    // wrapping into it.
    if (std::isnan(d))
        alan = 0;
    else if (d >= double(std::numeric_limits<int>::max()))
        alan = std::numeric_limits<int>::max();
    else if (d <= double(std::numeric_limits<int>::min()))
        alan = std::numeric_limits<int>::min();
    else
        alan = int(d);
}

// The general case forwards to Values::add. The overloads below take precedence for optional
// values, rates and the switch.
template <class T>
void ekle(platform::db::Values &degerler, const T &v)
{
    degerler.add(v);
}
// A wage of none binds NULL.
void ekle(platform::db::Values &degerler, const std::optional<double> &v)
{
    if (v)
        degerler.add(*v);
    else
        degerler.add(QString()); // NULL
}

// A rate as its two decimals; a law rate of none binds NULL.
void ekle(platform::db::Values &degerler, const core::Oran &v) { degerler.add(v.deger()); }
void ekle(platform::db::Values &degerler, const std::optional<core::Oran> &v)
{
    if (v)
        degerler.add(v->deger());
    else
        degerler.add(QString()); // NULL
}
// Written as "E" or "H". The reading side treats anything but "H" as on, so a round trip keeps the
// value.
void ekle(platform::db::Values &degerler, bool v)
{
    degerler.add(v ? QStringLiteral("E") : QStringLiteral("H"));
}

// The row from its columns in the order of puantajKolonlari(): deger(i)
// gives the value of column i.
template <class Deger>
PuantajSatiri satirKur(Deger &&deger)
{
    // The rate columns' places among puantajKolonlari().
    static const int ilkOran = int(puantajKolonlari().indexOf(core::ayOranKolonlari().first()));
    // sira counts the fields in visiting order, so deger(i) must give column i of
    // puantajKolonlari().
    PuantajSatiri s;
    int sira = 0;
    auto al = [&](const char *, auto &alan) {
        // oran is the field's offset from the first rate column. A NULL in that range sets the
        // rate's bit in tutulmayanOranlar, since alanaAl turns a non-optional NULL rate into 0 and
        // the difference would otherwise be lost.
        const int oran = sira - ilkOran;
        const QVariant v = deger(sira++);
        if (oran >= 0 && oran < core::kAyOranKolonSayisi && v.isNull())
            s.tutulmayanOranlar.set(size_t(oran));
        alanaAl(alan, v);
    };
    kimlikAlanlari(s, al);
    ayAlanlari(s, al);
    return s;
}

} // namespace

// Outside a transaction, work runs in a new one that is committed only if work returns. Inside
// one, a named savepoint lets a failing work be undone without ending the outer transaction.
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
        // In SQLite, ROLLBACK TO leaves the savepoint open, so RELEASE follows to remove it. The
        // original exception is then rethrown.
        try {
            db.execute(QStringLiteral("ROLLBACK TO ") + ad);
            db.execute(QStringLiteral("RELEASE ") + ad);
        } catch (...) {
            // The engine has given the whole transaction up already.
        }
        throw;
    }
    // On success, RELEASE folds the savepoint's changes into the outer transaction.
    db.execute(QStringLiteral("RELEASE ") + ad);
}

// Built once from an empty row by a visitor that records only names; the field values are ignored.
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

// The key, name and SGK number, in column order.
void kimlikDegerleri(const PuantajSatiri &satir, platform::db::Values &degerler)
{
    kimlikAlanlari(satir, [&degerler](const char *, const auto &v) { ekle(degerler, v); });
}

void ayDegerleri(const PuantajSatiri &satir, platform::db::Values &degerler)
{
    ayAlanlari(satir, [&degerler](const char *, const auto &v) { ekle(degerler, v); });
}

// Copies the results and the month's cumulative values. The carried-in cumulative values, the
// codes and the days are left as they are.
void sonuclariAl(PuantajSatiri &satir, const CalcState &state)
{
    satir.sonuc = state.sonuc;
    satir.kumVergiMatrahi = state.KumVergiMatrahi;
    satir.kumVergi = state.KumVergi;
}

// Sets the result, cumulative and net columns on the recordset's current row. The carried-in
// cumulative values are not touched.
void sonuclariYaz(core::Recordset &rs, const CalcState &state)
{
    for (const SonucKolonu &k : kSonucKolonlari)
        rs.setValue(QLatin1String(k.kolon), state.sonuc.*k.alan);
    rs.setValue(QStringLiteral("PUA_KUMVERGIMATRAHI"), state.KumVergiMatrahi);
    rs.setValue(QStringLiteral("PUA_KUMVERGI"), state.KumVergi);
    rs.setValue(QStringLiteral("PUA_NETUCRET"), state.sonuc.PuaNetUcret);
}

// Every row of the key, the earliest inserted first. The single-row readers take that first row.
core::Recordset ayKaydi(core::Database &db, const AyAnahtari &key)
{
    // Rows of one key come in record order.
    return db.openDynaset(kTablo, QStringLiteral("TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? ORDER BY rowid"),
                          {key.tcno, key.yil, key.ay});
}

// Looked up by column name.
PuantajSatiri satirOku(const core::Recordset &rs)
{
    const QStringList kolonlar = puantajKolonlari();
    return satirKur([&](int i) { return rs.value(kolonlar.at(i)); });
}

// Read by place, so the row must have been selected with puantajKolonlari() in order, as
// donemKayitlari does.
PuantajSatiri satirOku(const platform::db::Row &row)
{
    return satirKur([&](int i) { return row.value(i); });
}

std::optional<PuantajSatiri> ayOku(core::Database &db, const AyAnahtari &key)
{
    const core::Recordset rs = ayKaydi(db, key);
    if (rs.eof())
        return std::nullopt;
    return satirOku(rs);
}

// m_bul picks the key's earliest row. m_ekle binds every column. m_guncelle leaves out the first
// kKimlikKolonSayisi columns and binds the rowid last.
AyYazici::AyYazici(core::Database &db)
    : m_db(db),
      m_bul(db, QStringLiteral("SELECT rowid FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? "
                               "ORDER BY rowid LIMIT 1")),
      m_ekle(db, [] {
          const QStringList kolonlar = puantajKolonlari();
          const QStringList isaretler(kolonlar.size(), QStringLiteral("?"));
          return QStringLiteral("INSERT INTO PersonelPuantaj (") + kolonlar.join(u',') + QStringLiteral(") VALUES (")
              + isaretler.join(u',') + u')';
      }()),
      m_guncelle(db, [] {
          QStringList atamalar;
          for (const QString &kolon : puantajKolonlari().mid(kKimlikKolonSayisi))
              atamalar << kolon + QStringLiteral("=?");
          return QStringLiteral("UPDATE PersonelPuantaj SET ") + atamalar.join(u',')
              + QStringLiteral(" WHERE rowid = ?");
      }())
{
}

// Finds the key's first row and writes to it. Returns true when a row was inserted and false when
// an existing row was updated.
bool AyYazici::yaz(const PuantajSatiri &satir, const AyEkleri &ekler)
{
    // m_degerler is reused across calls, so it is cleared before each bind.
    m_degerler.clear();
    m_degerler.add(satir.anahtar.tcno);
    m_degerler.add(satir.anahtar.yil);
    m_degerler.add(satir.anahtar.ay);
    return yaz(satir, m_bul.firstInteger(m_degerler), ekler);
}

bool AyYazici::yaz(const PuantajSatiri &satir, std::optional<qint64> kayitNo, const AyEkleri &ekler)
{
    m_degerler.clear();
    // Extra columns cannot use the cached statements, whose column lists are fixed.
    if (!ekler.bos())
        return ekleriyleYaz(satir, kayitNo, ekler);
    if (!kayitNo) {
        kimlikDegerleri(satir, m_degerler);
        ayDegerleri(satir, m_degerler);
        m_ekle.execute(m_degerler);
        return true;
    }
    // An edit binds only the month's values, then the rowid for the WHERE clause. The stored name
    // and SGK number stay as they are.
    ayDegerleri(satir, m_degerler);
    m_degerler.add(*kayitNo);
    m_guncelle.execute(m_degerler);
    return false;
}

bool AyYazici::ekleriyleYaz(const PuantajSatiri &satir, std::optional<qint64> kayitNo, const AyEkleri &ekler)
{
    // The row's columns and values as the cached statements bind them, the
    // key left out of an edit (and the name and SGK number unless asked).
    const int ilk = kayitNo ? (ekler.kimlikDe ? kAnahtarKolonSayisi : kKimlikKolonSayisi) : 0;
    const QStringList kolonlar = puantajKolonlari();
    kimlikDegerleri(satir, m_degerler);
    ayDegerleri(satir, m_degerler);
    QStringList adlar = kolonlar.mid(ilk);
    QVariantList degerler;
    degerler.reserve(m_degerler.size() - ilk + ekler.kolonlar.size() + 1);
    // The bound cells are turned back into QVariants by kind, skipping the first ilk so they line
    // up with kolonlar.mid(ilk).
    for (auto c = m_degerler.cells().cbegin() + ilk; c != m_degerler.cells().cend(); ++c) {
        switch (c->kind) {
        case platform::db::Values::Cell::Integer:
            degerler << c->integer;
            break;
        case platform::db::Values::Cell::Real:
            degerler << c->real;
            break;
        case platform::db::Values::Cell::Text:
            degerler << c->text;
            break;
        }
    }
    for (const AyEkleri::Kolon &k : ekler.kolonlar) {
        // An extra column that clashes with a row column, compared without regard to case, throws
        // before anything is written.
        if (kolonlar.contains(k.ad, Qt::CaseInsensitive))
            throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Column written twice: ") + k.ad);
        // Quoted as an identifier, with inner quotes doubled: a"b becomes "a""b".
        adlar << u'"' + QString(k.ad).replace(u'"', QStringLiteral("\"\"")) + u'"';
        degerler << k.deger;
    }
    if (!kayitNo) {
        const QStringList isaretler(adlar.size(), QStringLiteral("?"));
        m_db.execute(QStringLiteral("INSERT INTO PersonelPuantaj (") + adlar.join(u',') + QStringLiteral(") VALUES (")
                         + isaretler.join(u',') + u')',
                     degerler);
        return true;
    }
    for (QString &ad : adlar)
        ad += QStringLiteral("=?");
    degerler << *kayitNo;
    m_db.execute(QStringLiteral("UPDATE PersonelPuantaj SET ") + adlar.join(u',') + QStringLiteral(" WHERE rowid = ?"),
                 degerler);
    return false;
}

bool ayYaz(core::Database &db, const PuantajSatiri &satir, const AyEkleri &ekler)
{
    bool eklendi = false;
    // A fresh AyYazici prepares its statements on every call; the whole write runs inside
    // yazimIcinde.
    yazimIcinde(db, [&] { eklendi = AyYazici(db).yaz(satir, ekler); });
    return eklendi;
}

AyIzi ayIzi(core::Database &db, const AyAnahtari &key)
{
    AyIzi iz;
    // Every column of every row of the key, rowid first, in rowid order. Two trails therefore
    // differ on any change to a value, an added row or a deleted row.
    db.forEachRow(QStringLiteral("SELECT rowid, * FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ? "
                                 "ORDER BY rowid"),
                  {key.tcno, key.yil, key.ay}, [&iz](const platform::db::Row &row) {
                      QVariantList degerler;
                      degerler.reserve(row.size());
                      for (int c = 0; c < row.size(); ++c)
                          degerler << row.value(c);
                      iz.satirlar << degerler;
                  });
    return iz;
}

AyIzi oncekiAyIzi(core::Database &db, const AyAnahtari &key)
{
    const std::optional<Kumulatif> onceki = oncekiKumulatif(db, key);
    // The trail of the month oncekiKumulatif picks, or an empty trail when there is none.
    return onceki ? ayIzi(db, AyAnahtari{key.tcno, key.yil, onceki->ay}) : AyIzi{};
}

std::optional<Kumulatif> oncekiKumulatif(core::Database &db, const AyAnahtari &key)
{
    // Looks only within the same year, so January has no earlier month. Of the highest earlier
    // month, the row with the lowest rowid is taken.
    const core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI FROM PersonelPuantaj "
                       "WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY < ? ORDER BY PUA_AY DESC, rowid LIMIT 1"),
        {key.tcno, key.yil, key.ay});
    if (rs.eof())
        return std::nullopt;
    return Kumulatif{tamSayi(rs, QStringLiteral("PUA_AY")), rs.number(QStringLiteral("PUA_KUMVERGIMATRAHI")),
                     rs.number(QStringLiteral("PUA_KUMVERGI"))};
}

DonemKayitlari donemKayitlari(core::Database &db, int yil, int ay,
                              const std::function<int(const QString &tcno)> &yer, int kisiSayisi)
{
    DonemKayitlari k;
    // A negative kisiSayisi gives no people at all.
    k.kisiler.resize(size_t(qMax(kisiSayisi, 0)));
    const auto yeri = [&](const QString &tcno) {
        const int y = yer(tcno);
        // A tcno that yer places outside 0 to kisiSayisi-1 is ignored.
        return y >= 0 && y < kisiSayisi ? y : -1;
    };
    // One reading of the file, not a lock taken for each month read after.
    std::optional<platform::db::Transaction> okuma;
    if (!db.inTransaction())
        okuma.emplace(db, false);
    // Each person's row that oncekiKumulatif takes: the highest month, the
    // first by record number of it. One reading in record order, the choice
    // made here: cheaper than SQL's sorting of every person's months. The
    // month's own rows are noted by record number and read whole after.
    std::vector<std::pair<int, qint64>> buAy;
    std::vector<bool> buAyVar(k.kisiler.size());
    // The month kept as stored, for the comparison.
    std::vector<double> tutulanAy(k.kisiler.size());
    // The first selected value is 1 for rows of month ay itself. The remaining rows, all of
    // earlier months, compete for onceki.
    db.forEachRow(QStringLiteral("SELECT PUA_AY = ?, TCNO, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, rowid "
                                 "FROM PersonelPuantaj WHERE PUA_YIL = ? AND TCNO IS NOT NULL AND PUA_AY <= ? "
                                 "ORDER BY rowid"),
                  {ay, yil, ay}, [&](const platform::db::Row &row) {
                      const int y = yeri(row.text(1));
                      if (y < 0)
                          return;
                      if (row.value(0).toInt() == 1) {
                          // Only the first row of the month is noted, matching the first row that
                          // ayKaydi and m_bul take.
                          if (!buAyVar[size_t(y)]) {
                              buAyVar[size_t(y)] = true;
                              buAy.emplace_back(y, row.value(5).toLongLong());
                          }
                          return;
                      }
                      double stored = 0;
                      alanaAl(stored, row.value(2));
                      std::optional<Kumulatif> &onceki = k.kisiler[size_t(y)].onceki;
                      // Only a strictly higher month replaces the kept one. Among duplicates, the
                      // lowest rowid stays, as in oncekiKumulatif. For example, rows month 3
                      // (rowid 5), month 5 (rowid 2) and month 5 (rowid 9) keep month 5 at rowid
                      // 2.
                      if (onceki && stored <= tutulanAy[size_t(y)])
                          return;
                      tutulanAy[size_t(y)] = stored;
                      // The month is cut to an int; the two cumulative values are filled from
                      // their columns next.
                      onceki = Kumulatif{int(stored), 0, 0};
                      alanaAl(onceki->kumVergiMatrahi, row.value(3));
                      alanaAl(onceki->kumVergi, row.value(4));
                  });
    // The columns named, so that each is read by its place.
    const QString satir = QStringLiteral("SELECT ") + puantajKolonlari().join(u',')
        + QStringLiteral(" FROM PersonelPuantaj WHERE rowid = ?");
    k.satirlar.reserve(buAy.size());
    // Each noted row is read whole by rowid. kisi.satir is its index in k.satirlar.
    for (const auto &[y, no] : buAy)
        db.forEachRow(satir, {no}, [&k, y = y, no = no](const platform::db::Row &row) {
            DonemKisisi &kisi = k.kisiler[size_t(y)];
            kisi.satir = int(k.satirlar.size());
            kisi.kayitNo = no;
            k.satirlar.push_back(satirOku(row));
        });
    // Ends the read transaction this call opened; an outer transaction is left alone.
    if (okuma)
        okuma->commit();
    return k;
}

int sonAy(core::Database &db, const QString &tcno, int yil)
{
    const QVariant ay = db.scalar(QStringLiteral("SELECT max(PUA_AY) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ?"),
                                  {tcno, yil});
    // 0 when the person has no month in the year.
    return ay.isNull() ? 0 : ay.toInt();
}

int aySil(core::Database &db, const AyAnahtari &key)
{
    // Deletes every row of the key, duplicates included.
    return db.execute(QStringLiteral("DELETE FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ?"),
                      {key.tcno, key.yil, key.ay});
}

bool aySilOkunduguGibiyse(core::Database &db, const AyAnahtari &key, const AyIzi &okunan, AyIzi *simdiki)
{
    bool silindi = false;
    // The trail is compared inside the write, so nothing can change between the check and the
    // delete. On a mismatch, the current trail goes to simdiki (when given), nothing is deleted
    // and false is returned.
    yazimIcinde(db, [&] {
        AyIzi iz = ayIzi(db, key);
        if (!(iz == okunan)) {
            if (simdiki)
                *simdiki = std::move(iz);
            return;
        }
        aySil(db, key);
        silindi = true;
    });
    return silindi;
}

} // namespace payroll
