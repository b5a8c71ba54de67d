#include "sgk_documents/model/prim_rows.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/ini_store.h"
#include "payroll/engine/calc_state.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QSet>

#include <cmath>

namespace sgk_documents {

namespace {

const QString kTutarDeseni = QStringLiteral("#,###.00");
const QString kToplamDeseni = QStringLiteral("###.00");

// A stored card date as the program's date text when it lies in the month;
// the empty text otherwise.
QString buAyMi(const QString &tarih, const payroll::Donem &donem)
{
    const std::optional<QDate> d = core::ReadDate(tarih);
    if (!d || d->year() != donem.yil || d->month() != donem.ay)
        return QString();
    return tarih;
}

const QString kStatuKosulu =
    QStringLiteral(" AND TCNO IN (SELECT Per_Tcno FROM PersonelBilgi WHERE Per_SSKStatu = ?)");

} // namespace

QString PersonelGirisCikisOku(core::Database &db, const QString &tcno, const payroll::Donem &donem)
{
    try {
        core::Recordset rs = db.openSnapshot(
            QStringLiteral("SELECT Per_IlkSoyadi, Per_IseIlkGirisTarihi, Per_IstenCikisTarihi, Per_AyrilisNedeni, "
                           "Per_SonGirisTarihi FROM PersonelBilgi WHERE Per_Tcno = ?"),
            {tcno.trimmed()});
        QString giris, cikis, neden, ilkSoyadi;
        if (!rs.eof()) {
            ilkSoyadi = core::NzText(rs.value(QStringLiteral("Per_IlkSoyadi")));
            const QString sonGiris = personnel::tarihYukle(rs.value(QStringLiteral("Per_SonGirisTarihi")));
            if (core::IsValidDate(sonGiris))
                giris = buAyMi(sonGiris, donem);
            else
                giris = buAyMi(personnel::tarihYukle(rs.value(QStringLiteral("Per_IseIlkGirisTarihi"))), donem);
            cikis = buAyMi(personnel::tarihYukle(rs.value(QStringLiteral("Per_IstenCikisTarihi"))), donem);
            if (!cikis.isEmpty())
                neden = core::codeDescription(
                    payroll::toByte(core::NumOrZeroValue(rs.value(QStringLiteral("Per_AyrilisNedeni")))),
                    core::kodIstenAyrilma);
        }
        return giris + u'@' + cikis + u'@' + neden + u'@' + ilkSoyadi;
    } catch (...) {
        return QString();
    }
}

int primSatiriGunu(const QStringList &satir)
{
    return int(std::nearbyint(core::readRegionalOrZero(satir.value(kolSgkGunu - 1))));
}

double primSatiriMatrahi(const QStringList &satir) { return core::readRegionalOrZero(satir.value(kolPrimMatrahi - 1)); }

void primListesiHazirla(core::Database &db, const payroll::Donem &donem, const QString &statu,
                        const std::function<bool(const QString &tcno)> &listede, const SatirEkle &ekle)
{
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelPuantaj WHERE PUA_YIL = ? AND PUA_AY = ?") + kStatuKosulu
            + QStringLiteral(" ORDER BY PUA_PER_SGKNO, rowid"),
        {donem.yil, donem.ay, statu});
    const int okunan = rs.recordCount();
    int alinan = 0;
    for (; !rs.eof(); rs.moveNext()) {
        auto alan = [&rs](const char *name) { return rs.value(QString::fromLatin1(name)); };
        const QString tcno = core::NzText(alan("TCNO"));
        if (!listede(tcno))
            continue;
        const QStringList kart = PersonelGirisCikisOku(db, tcno, donem).split(u'@');
        if (kart.size() != 4)
            throw platform::Error(platform::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        const core::AdSoyad isim = core::AdSoyadAyir(core::NzText(alan("PUA_PER_ADSOYAD")));
        const QString eksikGunNedeni = core::codeDescription(
            payroll::toByte(core::NumOrZeroValue(alan("PUA_EKSIKGUNNEDENI"))), core::kodEksikGun);
        QStringList satir;
        satir << core::NzText(alan("PUA_PER_SGKNO")) << tcno << isim.Ad << isim.Soyad << kart[3]
              << core::NumOrZero(alan("PUA_SSKGUNU")).toString()
              << core::Format(core::NumOrZeroValue(alan("PUA_MTH_SIGORTA")), kTutarDeseni)
              << core::NumOrZero(alan("PUA_NORMALGUN")).toString()
              << core::Format(core::NumOrZeroValue(alan("PUA_NORMALGELIR")), kTutarDeseni) << kart[0] << kart[1]
              << eksikGunNedeni << kart[2];
        ekle(satir, ++alinan, okunan);
    }
}

AyToplamlari belgeToplamlari(core::Database &db, const payroll::Donem &donem, const QString &statu,
                             const QList<QStringList> &satirlar)
{
    AyToplamlari t;
    for (const QStringList &satir : satirlar) {
        const QString tcno = satir.value(kolTcNo - 1).trimmed();
        t.primGunu += primSatiriGunu(satir);
        t.primMatrahi += primSatiriMatrahi(satir);
        if (tcno.isEmpty())
            continue;
        ++t.sigortaliSayisi;
        // Hires and leavers: the dates are tested and compared here, so that
        // a date that is not a valid one counts nowhere.
        core::Recordset kart = db.openSnapshot(
            QStringLiteral("SELECT Per_IseIlkGirisTarihi, Per_SonGirisTarihi, Per_IstenCikisTarihi FROM PersonelBilgi "
                           "WHERE Per_Tcno = ? AND Per_SSKStatu = ?"),
            {tcno, statu});
        if (kart.eof())
            continue;
        auto buAy = [&](const char *name) {
            return !buAyMi(personnel::tarihYukle(kart.value(QString::fromLatin1(name))), donem).isEmpty();
        };
        t.iseGirenler += int(buAy("Per_IseIlkGirisTarihi")) + int(buAy("Per_SonGirisTarihi"));
        t.istenAyrilanlar += int(buAy("Per_IstenCikisTarihi"));
    }
    return t;
}

QList<ListeDisiSatir> listeDisiSatirlar(core::Database &db, const payroll::Donem &donem, const QString &statu,
                                        const std::function<bool(const QString &tcno)> &listede)
{
    core::Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT PUA_PER_SGKNO, PUA_PER_ADSOYAD, TCNO FROM PersonelPuantaj WHERE PUA_YIL = ? AND PUA_AY = ?")
            + kStatuKosulu + QStringLiteral(" ORDER BY PUA_PER_SGKNO, rowid"),
        {donem.yil, donem.ay, statu});
    QList<ListeDisiSatir> disarida;
    for (; !rs.eof(); rs.moveNext()) {
        const QString tcno = core::NzText(rs.value(QStringLiteral("TCNO")));
        if (listede(tcno))
            continue;
        core::Recordset kart = db.openSnapshot(
            QStringLiteral("SELECT Per_IseIlkGirisTarihi, Per_IstenCikisTarihi FROM PersonelBilgi "
                           "WHERE Per_Tcno = ? AND Per_SSKStatu = ?"),
            {tcno, statu});
        auto tarih = [&kart](const char *name) {
            return kart.eof() ? QDate() : personnel::tarihOku(personnel::tarihYukle(kart.value(QString::fromLatin1(name))));
        };
        const QDate ilkGiris = tarih("Per_IseIlkGirisTarihi");
        const QDate cikis = tarih("Per_IstenCikisTarihi");
        const auto metin = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
        QString neden;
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

int belgeSayfaSayisi(int satirSayisi)
{
    if (satirSayisi <= kIlkSayfaSatiri)
        return 1;
    const int kalan = satirSayisi - kIlkSayfaSatiri;
    return 1 + (kalan + kDevamSayfaSatiri - 1) / kDevamSayfaSatiri;
}

PrimTablosu primTablosu(bool emekli, double primMatrahi, const std::optional<core::Firma> &firma,
                        float isverenIssizlikOrani, float isciIssizlikOrani)
{
    PrimTablosu tablo;
    const QString matrah = core::Format(primMatrahi, kToplamDeseni);
    std::array<QString, 6> oranlar;
    QList<int> satirlar;
    if (emekli) {
        satirlar = {pKisaVadeli, pDestekPrimi};
        if (firma) {
            oranlar[pKisaVadeli] = core::CStr(firma->yaslilikSigortasi);
            oranlar[pDestekPrimi] = core::CStr(firma->sosyalGuvenlikDestekPrimi);
        }
    } else {
        satirlar = {pKisaVadeli, pMalullukYaslilik, pGenelSaglik, pIssizlikIsveren, pIssizlikIsci};
        if (firma) {
            oranlar[pKisaVadeli] = core::CStr(firma->isKazaMeslekHastalikSigortasi);
            oranlar[pMalullukYaslilik] = core::CStr(firma->analikSigortasi + firma->analikSigortasi_isci);
            oranlar[pGenelSaglik] = core::CStr(firma->hastalikSigortasi + firma->hastalikSigortasi_isci);
            oranlar[pIssizlikIsveren] = core::CStr(isverenIssizlikOrani);
            oranlar[pIssizlikIsci] = core::CStr(isciIssizlikOrani);
        }
    }
    double toplam = 0;
    for (int i : satirlar) {
        PrimKalemi &k = tablo.kalemler[size_t(i)];
        k.matrah = matrah;
        k.oran = oranlar[size_t(i)];
        k.tutar = core::Format(core::NumOrZeroValue(k.matrah) * core::NumOrZeroValue(k.oran) / 100, kToplamDeseni);
        toplam += core::NumOrZeroValue(k.tutar);
    }
    tablo.genelToplam = core::Format(toplam, kToplamDeseni);
    return tablo;
}

const std::array<QString, 9> &sicilKutuBasliklari()
{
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
    const std::array<int, 7> yer = {0, 1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 7 && i < parca.size(); ++i)
        kutu[size_t(yer[size_t(i)])] = parca[i];
    return kutu;
}

namespace bildirge {

namespace {
const QString kBolum = QStringLiteral("BILDIRGE");
}

QString oku(const QString &key) { return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), kBolum, key); }

void yaz(const QString &key, const QString &value)
{
    core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), kBolum, key, value);
}

void ilkSayfaYaz(const IlkSayfa &ilkSayfa)
{
    yaz(QStringLiteral("YIL"), ilkSayfa.yil);
    yaz(QStringLiteral("AY"), ilkSayfa.ay);
    yaz(QStringLiteral("STATU"), ilkSayfa.statu);
    yaz(QStringLiteral("KURUM"), ilkSayfa.kurum);
}

bool ilkSayfaAlindi(const IlkSayfa &ilkSayfa)
{
    const IlkSayfa yazilan{oku(QStringLiteral("YIL")), oku(QStringLiteral("AY")), oku(QStringLiteral("STATU")),
                           oku(QStringLiteral("KURUM"))};
    return !ilkSayfa.yil.isEmpty() && yazilan == ilkSayfa;
}

} // namespace bildirge

} // namespace sgk_documents
