#include "payroll/model/bulk_month.h"

#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "payroll/model/lookups.h"
#include "payroll/model/staff_list.h"
#include "payroll/model/timesheet_calc.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <algorithm>
#include <utility>

namespace payroll {

const std::array<int, 10> kPanelKutulari = {5, 6, 7, 8, 9, 15, 17, 19, 21, 43};

void butunAyaUydur(AyDegerleri &d, UcretTipi tip, int ayGunu)
{
    const bool butunAy = d[KGirisGunu] <= 1 && (d[KCikisGunu] == 0 || d[KCikisGunu] >= ayGunu);
    if (!butunAy || tip == UcretTipi::Yok)
        return;
    std::array<double, 5> gunler{};
    double toplam = 0;
    for (int j = 0; j < 5; ++j)
        toplam += gunler[size_t(j)] = d[KGun + j];
    const double eksik = d[KEksikGun];
    if (toplam != butunAyGunu(UcretTipi::Aylik, ayGunu, eksik) && toplam != butunAyGunu(UcretTipi::Gunluk, ayGunu, eksik))
        return;
    gunler = gunleriUydur(gunler, butunAyGunu(tip, ayGunu, eksik));
    for (int j = 0; j < 5; ++j)
        if (gunler[size_t(j)] != d[KGun + j])
            d.yaz(KGun + j, gunler[size_t(j)]);
}

void NumaraDizini::clear()
{
    m_sayilar.clear();
    m_sayiAdedi = 0;
    m_metinler.clear();
}

void NumaraDizini::reserve(qsizetype n) { buyut(std::size_t(qMax<qsizetype>(n, 0))); }

void NumaraDizini::buyut(std::size_t en)
{
    // At most half full.
    std::size_t boyut = 16;
    while (boyut < 2 * en)
        boyut *= 2;
    if (boyut <= m_sayilar.size())
        return;
    std::vector<Hucre> eski = std::exchange(m_sayilar, std::vector<Hucre>(boyut));
    for (const Hucre &h : eski)
        if (h.sayi >= 0)
            m_sayilar[hucresi(h.sayi)] = h;
}

std::size_t NumaraDizini::hucresi(qint64 sayi) const
{
    const std::size_t maske = m_sayilar.size() - 1;
    std::size_t i = std::size_t((quint64(sayi) * 0x9E3779B97F4A7C15ull) >> 32) & maske;
    while (m_sayilar[i].sayi >= 0 && m_sayilar[i].sayi != sayi)
        i = (i + 1) & maske;
    return i;
}

std::optional<qint64> NumaraDizini::sayisi(const QString &tcno)
{
    // Up to 18 digits fit; a leading zero would make two texts one value.
    const qsizetype n = tcno.size();
    if (n == 0 || n > 18 || (n > 1 && tcno[0] == u'0'))
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : tcno) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

int NumaraDizini::yeri(const QString &tcno) const
{
    if (const std::optional<qint64> v = sayisi(tcno))
        return m_sayilar.empty() ? -1 : m_sayilar[hucresi(*v)].yer;
    return m_metinler.value(tcno, -1);
}

void NumaraDizini::ekle(const QString &tcno, int yer)
{
    if (const std::optional<qint64> v = sayisi(tcno)) {
        buyut(m_sayiAdedi + 1);
        Hucre &h = m_sayilar[hucresi(*v)];
        if (h.sayi < 0) {
            h = Hucre{*v, yer};
            ++m_sayiAdedi;
        }
    } else if (!m_metinler.contains(tcno)) {
        m_metinler.insert(tcno, yer);
    }
}

TopluAyHesabi::TopluAyHesabi(CalcState &state, KodOnbellegi &kodlar, int yil, int ay, const TopluPanel &panel)
    : m_state(state), m_kodlar(kodlar), m_yil(yil), m_ay(ay), m_ayGunu(ayinGunSayisi(yil, ay)), m_panel(panel)
{
}

void TopluAyHesabi::kurumHazirla(core::Database &db, const std::optional<personnel::ListeSecimi> &secim)
{
    m_liste.clear();
    // The cards, the list and the months from one reading of the file.
    std::optional<platform::db::Transaction> okuma;
    if (!db.inTransaction())
        okuma.emplace(db, false);
    yenidenOku(db);
    if (secim) {
        // The list's order and selection by record number, on the cards read.
        QVariantList params;
        const Donem donem{m_yil, m_ay};
        m_liste.reserve(m_kartlar.size());
        db.forEachRow(personnel::listeSorgusu(*secim, QStringLiteral("Per_ID"), params, true), params,
                      [&](const platform::db::Row &row) {
                          if (row.value(1).toInt() != 1)
                              return;
                          const qint64 kayitNo = row.value(0).toLongLong();
                          const auto it = std::lower_bound(
                              m_kartlar.cbegin(), m_kartlar.cend(), kayitNo,
                              [](const KartKaydi &k, qint64 no) { return k.kayitNo < no; });
                          // Read in the same transaction as the cards:
                          // found unless the file is damaged.
                          if (it == m_kartlar.cend() || it->kayitNo != kayitNo)
                              return;
                          const platform::db::SavedRow &kart = it->satir;
                          if (calisiyorMu(personnel::tarihDegeri(kart.value(KkIlkGiris)),
                                          personnel::tarihDegeri(kart.value(KkCikis)),
                                          personnel::tarihDegeri(kart.value(KkSonGiris)), donem))
                              m_liste.push_back(ListeKisisi{core::NzText(kart, KkAd), core::NzText(kart, KkSoyad),
                                                            core::NzText(kart, KkTcno)});
                      });
    }
    if (okuma)
        okuma->commit();
}

void TopluAyHesabi::yenidenOku(core::Database &db)
{
    m_kartlar.clear();
    m_tcnolar.clear();
    m_donem = DonemKayitlari();
    std::optional<platform::db::Transaction> okuma;
    if (!db.inTransaction())
        okuma.emplace(db, false);
    {
        const qsizetype sayi = db.scalar(QStringLiteral("SELECT count(*) FROM PersonelBilgi")).toLongLong();
        m_kartlar.reserve(size_t(sayi));
        m_tcnolar.reserve(sayi);
        QStringList kolonlar = kartKolonlari();
        kolonlar << QStringLiteral("Per_ID");
        constexpr int kKayitNo = KkSayisi;
        db.forEachRow(QStringLiteral("SELECT ") + kolonlar.join(u',')
                          + QStringLiteral(" FROM PersonelBilgi ORDER BY rowid"),
                      {}, [this](const platform::db::Row &row) {
                          const int yer = int(m_kartlar.size());
                          KartKaydi &kayit = m_kartlar.emplace_back();
                          kayit.kayitNo = row.value(kKayitNo).toLongLong();
                          // Kept as stored, read into a card on its turn.
                          kayit.satir = platform::db::SavedRow(row);
                          if (row.isNull(KkTcno))
                              return;
                          // Found by the number, blanks around it or not.
                          m_tcnolar.ekle(row.text(KkTcno).trimmed(), yer);
                      });
    }
    m_donem = donemKayitlari(
        db, m_yil, m_ay, [this](const QString &tcno) { return m_tcnolar.yeri(tcno); }, int(m_kartlar.size()));
    // No Firma row leaves none of another institution's.
    const CalcState bos;
    m_firma = firmaAnahtarlariOku(db).value_or(
        FirmaAnahtarlari{bos.FirmaIssizlikSigortasi, bos.FirmaVergi, bos.FirmaDamgaPulu, bos.FirmaPrimOranlari});
    if (!m_ayarlar)
        m_ayarlar = ayinAyarlariOku(Donem{m_yil, m_ay});
    if (okuma)
        okuma->commit();
}

TopluKisiHesabi TopluAyHesabi::kisi(const QString &tcnoIn, const QString &listeAdi)
{
    CalcState &st = m_state;
    TopluKisiHesabi h;
    TopluKisiSonucu &sonuc = h.sonuc;
    sonuc.adSoyad = listeAdi;
    st.PuantajHesaplandi = false;
    st.PerUcret = 0;
    st.GunlukUcret = 0;
    st.SaatlikUcret = 0;
    const QString tcno = tcnoIn.trimmed();

    // Card, firm switches and month, all from the run's connection.
    const int yer = tcno.isEmpty() ? -1 : m_tcnolar.yeri(tcno);
    if (!m_ayarlar || yer < 0 || size_t(yer) >= m_donem.kisiler.size()) {
        sonuc.neden = QStringLiteral("Personel kartı bulunamadı.");
        return h;
    }
    KartKaydi &kayit = m_kartlar[size_t(yer)];
    AyKarti kart;
    kartKimligiOku(kart, kayit.satir);
    // A value read as a byte that does not fit (taken over so) is named.
    const auto okunamadi = [&](const platform::Error &e) {
        if (e.number() == platform::ErrOverflow) {
            sonuc.durum = TopluDurum::DegerSigmiyor;
            sonuc.ay = AyAnahtari{tcno, m_yil, m_ay};
        } else {
            sonuc.neden = e.description();
        }
        return h;
    };
    try {
        kartHesabiOku(kart, kayit.satir, m_yil, m_ay);
    } catch (const platform::Error &e) {
        return okunamadi(e);
    }
    const DonemKisisi &donemKisisi = m_donem.kisiler[size_t(yer)];
    const QString kartAdi = kart.adSoyad();
    AyDegerleri d;
    try {
        if (!kartAdi.trimmed().isEmpty())
            sonuc.adSoyad = kartAdi;
        kisiyiUygula(st, kart);
        kartKutulari(d, kart);
        if (!kart.ayrilisNedeni.isEmpty())
            m_kodlar.aciklama(toByte(core::NumOrZeroValue(kart.ayrilisNedeni)), core::kodIstenAyrilma);
        ClearHesapSonuc(st);
        const std::optional<Kumulatif> &onceki = donemKisisi.onceki;
        if (donemKisisi.satir >= 0) {
            const PuantajSatiri &ay = m_donem.satirlar[size_t(donemKisisi.satir)];
            // A stored month is reopened on the values carried in.
            kayitliAyiAc(d, ay, onceki, m_kodlar);
        } else {
            d.yaz(KOncekiKumMatrah, onceki ? onceki->kumVergiMatrahi : 0);
            d.yaz(KOncekiKumVergi, onceki ? onceki->kumVergi : 0);
        }
        ozelKesintiToplami(d);
    } catch (const platform::Error &e) {
        return okunamadi(e);
    }
    const UcretTipi tip = UcretTipi(kart.ucretTipi);
    if (kart.ucretTipi == 0) {
        sonuc.durum = TopluDurum::UcretTipiYok;
        return h;
    }

    // A stored month of a status or rates other than today's: with those
    // the clerk chose.
    std::optional<StatuVeOranlar> oranlar;
    if (donemKisisi.satir >= 0) {
        const OranKarsilastirmasi c =
            oranlariKarsilastir(st, m_donem.satirlar[size_t(donemKisisi.satir)], sonuc.adSoyad);
        if (c.farkli()) {
            if (!m_oranCevabi.karsilar(c)) {
                const FarkSozleri soz = farkSozleri(c.statuFarkli());
                sonuc.neden = QStringLiteral("Kayıtlı puantajı ") + soz.farkli + QStringLiteral(" hesaplanmış; hangi ")
                    + soz.ile + QStringLiteral(" hesaplanacağı sorulmadığı için hesaplanmadı.");
                return h;
            }
            oranlar = m_oranCevabi.hesapOranlari(c);
        }
    }

    for (size_t i = 0; i < kPanelKutulari.size(); ++i)
        d.yaz(kPanelKutulari[i], m_panel.deger[i]);
    butunAyaUydur(d, tip, m_ayGunu);
    h.hesaplandi = true;
    AyHesabi a;
    std::optional<PuantajSatiri> satir;
    oranlarla(st, oranlar, [&] {
        a = ayiHesaplaYaDaReddet(st, d, tip, m_yil, m_ay);
        if (!a.reddi && a.kontrol.uygun() && a.hesaplandi)
            satir = ayinSatiri(d, AyAnahtari{tcno, m_yil, m_ay}, kartAdi.trimmed(), kart.sgkNo.trimmed(), st);
    });
    if (a.reddi) {
        // Values that cannot make a month (missing hours above the gross,
        // a BES percentage net to gross cannot serve).
        sonuc.durum = TopluDurum::Hesaplanamadi;
        sonuc.neden = *a.reddi;
        return h;
    }
    if (!a.kontrol.uygun()) {
        sonuc.durum = TopluDurum::GunUyusmuyor;
        return h;
    }
    h.tavanMesaji = a.tavanMesaji;
    if (!a.hesaplandi) {
        sonuc.durum = TopluDurum::Hesaplanamadi;
        sonuc.neden = brutBulunamadiMesaji();
        return h;
    }
    sonuc.durum = TopluDurum::Kaydet;
    // The stored month as read holds for the number's first month given.
    if (!kayit.verildi) {
        kayit.verildi = true;
        sonuc.okunan = OkunanAy{true, donemKisisi.kayitNo};
    }
    sonuc.satir = std::move(*satir);
    ClearHesapSonuc(st);
    // The run stores the month itself: nothing is left for "Kaydet".
    st.PuantajHesaplandi = false;
    return h;
}

void TopluAyHesabi::kisiyiUygula(CalcState &st, const AyKarti &kart) const
{
    ayinAyarlariniUygula(st, *m_ayarlar);
    kartiUygula(st, kart);
    firmaAnahtarlariniUygula(st, m_firma, kart.cirak, kart.emekli);
}

std::optional<OranKarsilastirmasi> TopluAyHesabi::oranFarki(const QString &tcnoIn, const QString &listeAdi)
{
    const QString tcno = tcnoIn.trimmed();
    const int yer = tcno.isEmpty() ? -1 : m_tcnolar.yeri(tcno);
    if (!m_ayarlar || yer < 0 || size_t(yer) >= m_donem.kisiler.size())
        return std::nullopt;
    const DonemKisisi &donemKisisi = m_donem.kisiler[size_t(yer)];
    if (donemKisisi.satir < 0)
        return std::nullopt;
    AyKarti kart;
    try {
        kartKimligiOku(kart, m_kartlar[size_t(yer)].satir);
        kartHesabiOku(kart, m_kartlar[size_t(yer)].satir, m_yil, m_ay);
    } catch (const platform::Error &) {
        // The person's turn names what cannot be read.
        return std::nullopt;
    }
    CalcState st = m_state;
    kisiyiUygula(st, kart);
    const QString ad = kart.adSoyad().trimmed().isEmpty() ? listeAdi : kart.adSoyad();
    const OranKarsilastirmasi c = oranlariKarsilastir(st, m_donem.satirlar[size_t(donemKisisi.satir)], ad);
    if (!c.farkli())
        return std::nullopt;
    return c;
}

} // namespace payroll
