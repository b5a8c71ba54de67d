#include "payroll/model/carry_forward.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/ini_store.h"
#include "payroll/engine/engine.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "payroll/model/staff_list.h"
#include "payroll/model/timesheet_calc.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace payroll {

namespace {

// A column of the month read as a byte, with its caption.
struct ByteKolonu {
    const char *kolon;
    QString baslik;
    bool kod; // a code rather than a day count; a code's fraction is cut off
};

const QVector<ByteKolonu> &ayinByteKolonlari()
{
    static const QVector<ByteKolonu> kolonlar = [] {
        QVector<ByteKolonu> k{{"PUA_NORMALGUN", QStringLiteral("Çalışma Günü"), false},
                              {"PUA_HAFTATATILI", QStringLiteral("Hafta Tatili"), false},
                              {"PUA_GENELTATIL", QStringLiteral("Genel Tatil"), false},
                              {"PUA_YILLIKIZIN", QStringLiteral("Yıllık İzin"), false},
                              {"PUA_MAZERETIZINGUNU", QStringLiteral("Mazeret İzni"), false},
                              {"PUA_EKSIKGUN", QStringLiteral("Eksik Gün"), false},
                              {"PUA_EKSIKGUNNEDENI", QStringLiteral("Eksik Gün Nedeni Kodu"), true}};
        static const char *const gelir[] = {"PUA_EKGELIR1", "PUA_EKGELIR2", "PUA_EKGELIR3",
                                            "PUA_EKGELIR4", "PUA_EKGELIR5", "PUA_EKGELIR6"};
        static const char *const gider[] = {"PUA_EKGIDER1", "PUA_EKGIDER2", "PUA_EKGIDER3",
                                            "PUA_EKGIDER4", "PUA_EKGIDER5", "PUA_EKGIDER6"};
        for (int i = 0; i < 6; ++i)
            k.append({gelir[i], QStringLiteral("Ek Gelir %1 Kodu").arg(i + 1), true});
        for (int i = 0; i < 6; ++i)
            k.append({gider[i], QStringLiteral("Ek Gider %1 Kodu").arg(i + 1), true});
        return k;
    }();
    return kolonlar;
}

// True when the stored value reads as a byte, as the calculation reads it.
bool byteOlur(const QVariant &v, bool kod)
{
    if (v.isNull())
        return true;
    const double d = core::NumOrZeroValue(v);
    const double r = kod ? std::trunc(d) : std::nearbyint(d);
    return std::isfinite(r) && r >= 0 && r <= 255;
}

QString gosterilen(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return core::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

} // namespace

QVector<SigmayanDeger> sigmayanDegerler(core::Database &db, const QString &tcnoIn, int yil, int ay,
                                        SigmayanOkuma okuma)
{
    const QString tcno = tcnoIn.trimmed();
    QVector<SigmayanDeger> sonuc;
    const core::Recordset kart = personnel::kartAc(db, tcno);
    if (!kart.eof()) {
        const QVariant cocuk = kart.value(QStringLiteral("Per_Cocuk"));
        if (!byteOlur(cocuk, false))
            sonuc.append({QStringLiteral("Çocuk Sayısı"), gosterilen(cocuk)});
        if (okuma == SigmayanOkuma::Ay) {
            // The exit reason counts in the month of the exit alone.
            AyKarti k;
            k.cikisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_IstenCikisTarihi")));
            k.ilkGirisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_IseIlkGirisTarihi")));
            k.sonGirisTarihi = personnel::tarihYukle(kart.value(QStringLiteral("Per_SonGirisTarihi")));
            k.ayrilisKodu = core::NzText(kart.value(QStringLiteral("Per_AyrilisNedeni")));
            kartGunleri(k, yil, ay);
            if (!k.ayrilisNedeni.isEmpty() && !byteOlur(k.ayrilisNedeni, false))
                sonuc.append({QStringLiteral("Çıkış Nedeni"), k.ayrilisNedeni});
        }
    }
    const core::Recordset kayit = ayKaydi(db, AyAnahtari{tcno, yil, ay});
    if (!kayit.eof())
        for (const ByteKolonu &k : ayinByteKolonlari()) {
            if (okuma == SigmayanOkuma::Ay && !k.kod)
                continue;
            const QVariant v = kayit.value(QLatin1String(k.kolon));
            if (!byteOlur(v, k.kod))
                sonuc.append({k.baslik, gosterilen(v)});
        }
    return sonuc;
}

QString sigmayanlarMetni(const QVector<SigmayanDeger> &degerler)
{
    QStringList alanlar;
    for (const SigmayanDeger &d : degerler)
        alanlar << d.alan + QStringLiteral(" = ") + d.deger;
    return alanlar.join(QStringLiteral(", "));
}

QString sigmayanDegerMesaji(const QString &yapilmayan, const QVector<SigmayanDeger> &degerler)
{
    return QStringLiteral("Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 dışında) "
                          "değer olduğundan ")
        + yapilmayan + QStringLiteral(":\r\n\r\n") + sigmayanlarMetni(degerler);
}

SonrakiAy sonrakiAy(int yil, int ay) { return ay >= 12 ? SonrakiAy{yil + 1, 1} : SonrakiAy{yil, ay + 1}; }

QString aktarimSorusu(int yil, int ay, int kayitli, int kisi)
{
    const QString crlf = QStringLiteral("\r\n");
    QString soru = QString::number(ay)
        + QStringLiteral(". aya ait puantaj hesabı birsonraki ay'a aktarılacak ve hesaplanacaktır.") + crlf + crlf;
    if (kayitli > 0) {
        const SonrakiAy hedef = sonrakiAy(yil, ay);
        const QString donem = QString::number(hedef.yil) + QStringLiteral(" - ") + core::AyAdi(hedef.ay);
        if (kisi <= 1)
            soru += QStringLiteral("DİKKAT : Personelin ") + donem
                + QStringLiteral(" puantajı kayıtlıdır. Kayıtlı puantaj silinecek ve yerine aktarılan puantaj "
                                 "yazılacaktır.");
        else
            soru += QStringLiteral("DİKKAT : Seçilen ") + QString::number(kisi) + QStringLiteral(" personelden ")
                + QString::number(kayitli) + QStringLiteral(" personelin ") + donem
                + QStringLiteral(" puantajı kayıtlıdır. Kayıtlı puantajlar silinecek ve yerine aktarılan "
                                 "puantajlar yazılacaktır.");
        soru += crlf + crlf;
    }
    return soru + QStringLiteral("İşleme devam etmek istiyor musunuz?");
}

QString calismiyorMesaji(const QString &cikisTarihi, int yil, int ay)
{
    const QString donem = core::AyAdi(ay) + QLatin1Char(' ') + QString::number(yil);
    if (cikisTarihi.trimmed().isEmpty())
        return QStringLiteral("Personel ") + donem + QStringLiteral(" ayında çalışmadığından aktarım yapılmadı.");
    return QStringLiteral("Personel ") + cikisTarihi.trimmed() + QStringLiteral(" tarihinde işten ayrıldığından ")
        + donem + QStringLiteral(" ayına aktarım yapılmadı.");
}

AktarimSonucu PuantajAKTAR(CalcState &st, core::Database &db, const QString &tcnoIn, int yil, int ay,
                           QString *cikisTarihi, QString *tavanMesaji)
{
    const QString tcno = tcnoIn.trimmed();
    st.SendikaVergiIndirimi =
        core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), QStringLiteral("SENDIKA"), QStringLiteral("VERGI"));
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    st.HesapAy = toInteger(hedef.ay);
    st.HesapYil = toInteger(hedef.yil);
    ClearHesapSonuc(st);
    st.OncekiKumVergiMatrahi = 0;
    st.OncekiKumVergi = 0;
    st.EkGiderToplam = 0;
    // With income tax off the engine leaves these as the last person had them.
    st.KumVergiMatrahi = 0;
    st.KumVergi = 0;

    AktarimSonucu sonuc = AktarimSonucu::Aktarildi;
    yazimIcinde(db, [&] {
        // The card of both months; a wage type that cannot be read fails the
        // carry. Without a card the state keeps the caller's calculation type.
        std::optional<AyKarti> kaynakKarti = kartiOku(db, tcno);
        std::optional<AyKarti> hedefKarti = kaynakKarti;
        const double ucret = kaynakKarti ? kaynakKarti->ucret : 0;
        if (kaynakKarti) {
            st.PerHesaplamaTipi = kaynakKarti->hesaplamaTipi;
            kartGunleri(*kaynakKarti, yil, ay);
            kartGunleri(*hedefKarti, hedef.yil, hedef.ay);
        }
        const bool netten = st.PerHesaplamaTipi == QLatin1String("N");

        const core::Recordset kaynak = ayKaydi(db, AyAnahtari{tcno, yil, ay});
        if (kaynak.eof()) {
            sonuc = AktarimSonucu::KaynakYok;
            return;
        }
        // Nobody is carried into a month he left before.
        if (kaynakKarti && aydanOnceAyrildi(*hedefKarti, hedef.yil, hedef.ay)) {
            sonuc = AktarimSonucu::Calismiyor;
            if (cikisTarihi)
                *cikisTarihi = hedefKarti->cikisTarihi;
            return;
        }
        if (netten && ucret <= 0) {
            sonuc = AktarimSonucu::UcretYok;
            return;
        }
        const PuantajSatiri kaynakAy = satirOku(kaynak);
        auto gun = [&kaynakAy](int kolon) { return kaynakAy.gunler[size_t(kolon)]; };
        // Any wage type but the daily one carries as a monthly wage.
        const UcretTipi tip =
            kaynakKarti && kaynakKarti->ucretTipi == int(UcretTipi::Gunluk) ? UcretTipi::Gunluk : UcretTipi::Aylik;

        // The target month holds no more days than it allows: the working
        // days give up the excess.
        std::array<double, 5> gunler{};
        double odenen = 0;
        for (int j = 0; j < 5; ++j)
            odenen += gunler[size_t(j)] = gun(2 * j);
        const int hedefGunu = ayinGunSayisi(hedef.yil, hedef.ay);
        // A month that held the days the timesheet expected of it gives the
        // next month the days expected there from the entry and exit dates,
        // when the person is at work in it: a month begun on the 16th becomes
        // a whole month, and a month with an exit ends on its day.
        if (ucret > 0 && kaynakKarti && aydaCalisiyor(*hedefKarti, hedef.yil, hedef.ay)) {
            const double eksik = gun(18);
            double kaynakta = 0, hedefte = 0;
            try {
                kaynakta = beklenenSskGunu(tip, ayinGunSayisi(yil, ay), kaynakKarti->girisGunu,
                                           kaynakKarti->cikisGunu, eksik).takvim;
                hedefte =
                    beklenenSskGunu(tip, hedefGunu, hedefKarti->girisGunu, hedefKarti->cikisGunu, eksik).takvim;
            } catch (const platform::Error &) {
                // an exit before the entry: the days stay as carried
                hedefte = odenen;
            }
            const double hedefToplam = odenen == kaynakta ? hedefte : odenen;
            if (hedefToplam != odenen) {
                gunler = gunleriUydur(gunler, hedefToplam);
                odenen = hedefToplam;
            }
        }
        const double odenenSiniri = tip == UcretTipi::Gunluk ? hedefGunu : kAzamiSskGunu;
        double fazla = odenen - odenenSiniri;
        for (int j = 0; j < 5 && fazla > 0; ++j) {
            const double dus = std::min(fazla, gunler[size_t(j)]);
            gunler[size_t(j)] -= dus;
            fazla -= dus;
        }

        // The month as the timesheet opens it: the stored month with the
        // cumulative values carried in from it (none into January), the
        // card's wage and the next month's entry and exit days, the days
        // fitted; a bonus is not repeated. Its boxes round as the screen's.
        AyDegerleri d;
        std::optional<Kumulatif> onceki;
        if (hedef.ay != 1)
            onceki = Kumulatif{ay, kaynakAy.kumVergiMatrahi, kaynakAy.kumVergi};
        kayitliAyiAc(
            d, kaynakAy, onceki,
            [](int code, int kind) { return core::codeDescription(toByte(code), kind); },
            [](int code) { return code == 0 ? QString() : SigortaVergiGetir(toByte(code)); });
        d.yaz(KUcret, ucret);
        d.yaz(KGirisGunu, hedefKarti ? hedefKarti->girisGunu : 0);
        d.yaz(KCikisGunu, hedefKarti ? hedefKarti->cikisGunu : 0);
        for (int j = 0; j < 5; ++j)
            d.yaz(KGun + j, gunler[size_t(j)]);
        d.yaz(KIkramiye, 0);
        st.OncekiKumVergi = d[KOncekiKumVergi];

        // The month's calculation of the timesheet, its SGK-day check and
        // ceiling test included.
        const AyHesabi h = ayiHesapla(st, d, tip, hedef.yil, hedef.ay);
        // The carry stores the month itself: nothing is left for "Kaydet".
        st.PuantajHesaplandi = false;
        if (!h.kontrol.uygun()) {
            sonuc = AktarimSonucu::GunUyusmuyor;
            return;
        }
        if (!h.hesaplandi)
            throw platform::Error(platform::ErrInvalidCall, brutBulunamadiMesaji());
        if (h.tavanMesaji) {
            sonuc = AktarimSonucu::TavanAsildi;
            if (tavanMesaji)
                *tavanMesaji = *h.tavanMesaji;
            return;
        }

        // The month the timesheet writes, through the one writer; then what
        // the month row does not carry (the name and SGK number of a month
        // stored already, the columns of an earlier program) follows the
        // month carried.
        ayYaz(db, ayinSatiri(d, AyAnahtari{tcno, hedef.yil, hedef.ay}, kaynakAy.adSoyad, kaynakAy.sgkNo, st));
        const QStringList ayinKolonlari = puantajKolonlari().mid(kKimlikKolonSayisi);
        QStringList atamalar;
        QVariantList degerler;
        for (const QString &kolon : db.columnNames(QStringLiteral("PersonelPuantaj"))) {
            if (ayinKolonlari.contains(kolon, Qt::CaseInsensitive)
                || QStringList{QStringLiteral("TCNO"), QStringLiteral("PUA_YIL"), QStringLiteral("PUA_AY")}.contains(
                    kolon, Qt::CaseInsensitive))
                continue;
            atamalar << u'"' + kolon + QStringLiteral("\"=?");
            degerler << kaynak.value(kolon);
        }
        if (!atamalar.isEmpty()) {
            degerler << tcno << hedef.yil << hedef.ay;
            db.execute(QStringLiteral("UPDATE PersonelPuantaj SET ") + atamalar.join(u',')
                           + QStringLiteral(" WHERE rowid = (SELECT rowid FROM PersonelPuantaj WHERE TCNO = ? AND "
                                            "PUA_YIL = ? AND PUA_AY = ? ORDER BY rowid LIMIT 1)"),
                       degerler);
        }
    });
    return sonuc;
}

AktarimIzleri aktarimIzleri(core::Database &db, const QString &tcnoIn, int yil, int ay)
{
    const QString tcno = tcnoIn.trimmed();
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    AktarimIzleri iz;
    std::optional<platform::db::Transaction> okuma;
    if (!db.inTransaction())
        okuma.emplace(db, false);
    iz.kaynak = ayIzi(db, AyAnahtari{tcno, yil, ay});
    iz.hedef = ayIzi(db, AyAnahtari{tcno, hedef.yil, hedef.ay});
    iz.oncesi = oncekiAyIzi(db, AyAnahtari{tcno, yil, ay});
    if (okuma)
        okuma->commit();
    return iz;
}

std::optional<AktarimSonucu> okunduguGibiyseAktar(CalcState &st, core::Database &db, const QString &tcno, int yil,
                                                  int ay, const AktarimIzleri &okunan, AktarimIzleri *simdiki,
                                                  QString *cikisTarihi, QString *tavanMesaji,
                                                  QVector<SigmayanDeger> *sigmayan)
{
    std::optional<AktarimSonucu> sonuc;
    yazimIcinde(db, [&] {
        AktarimIzleri iz = aktarimIzleri(db, tcno, yil, ay);
        if (!(iz == okunan)) {
            if (simdiki)
                *simdiki = std::move(iz);
            return;
        }
        // Read before the card is: its child count may be one of them.
        if (const QVector<SigmayanDeger> degerler = sigmayanDegerler(db, tcno, yil, ay); !degerler.isEmpty()) {
            if (sigmayan)
                *sigmayan = degerler;
            sonuc = AktarimSonucu::DegerSigmiyor;
            return;
        }
        const SonrakiAy hedef = sonrakiAy(yil, ay);
        const AyAnahtari hedefAy{tcno.trimmed(), hedef.yil, hedef.ay};
        dayanaklariUygula(st, dayanaklariOku(db, hedefAy), hedef.yil, hedef.ay);
        sonuc = PuantajAKTAR(st, db, tcno, yil, ay, cikisTarihi, tavanMesaji);
    });
    return sonuc;
}

} // namespace payroll
