#include "payroll/model/carry_forward.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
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
                           QString *cikisTarihi, QString *tavanMesaji, QString *reddi, const OranCevabi &oranCevabi,
                           std::optional<OranKarsilastirmasi> *oranlar)
{
    const QString tcno = tcnoIn.trimmed();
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
        core::Database sabit = core::openDatabase(core::dbSabit);
        KodOnbellegi kodlar(sabit);
        kayitliAyiAc(d, kaynakAy, onceki, kodlar);
        d.yaz(KUcret, ucret);
        d.yaz(KGirisGunu, hedefKarti ? hedefKarti->girisGunu : 0);
        d.yaz(KCikisGunu, hedefKarti ? hedefKarti->cikisGunu : 0);
        for (int j = 0; j < 5; ++j)
            d.yaz(KGun + j, gunler[size_t(j)]);
        d.yaz(KIkramiye, 0);
        st.OncekiKumVergi = d[KOncekiKumVergi];

        // A stored next month whose kept status or rates differ from today's
        // is calculated with those the clerk chose for it, or not at all.
        std::optional<StatuVeOranlar> hesapOranlari;
        if (const std::optional<PuantajSatiri> hedefAy = ayOku(db, AyAnahtari{tcno, hedef.yil, hedef.ay})) {
            const QString ad = kaynakKarti ? kaynakKarti->adSoyad() : hedefAy->adSoyad;
            const OranKarsilastirmasi c = oranlariKarsilastir(st, *hedefAy, ad);
            if (c.farkli()) {
                if (!oranCevabi.karsilar(c)) {
                    sonuc = AktarimSonucu::OranFarkli;
                    if (oranlar)
                        *oranlar = c;
                    return;
                }
                hesapOranlari = oranCevabi.hesapOranlari(c);
            }
        }

        oranlarla(st, hesapOranlari, [&] {
            // The month's calculation of the timesheet, its SGK-day check and
            // ceiling test included; values that cannot make a month are
            // refused as the save refuses them.
            const AyHesabi h = ayiHesaplaYaDaReddet(st, d, tip, hedef.yil, hedef.ay);
            // The carry stores the month itself: nothing is left for "Kaydet".
            st.PuantajHesaplandi = false;
            if (!h.kontrol.uygun()) {
                sonuc = AktarimSonucu::GunUyusmuyor;
                return;
            }
            if (!h.hesaplandi) {
                sonuc = AktarimSonucu::Reddedildi;
                if (reddi)
                    *reddi = h.reddi.value_or(brutBulunamadiMesaji());
                return;
            }
            if (h.tavanMesaji) {
                sonuc = AktarimSonucu::TavanAsildi;
                if (tavanMesaji)
                    *tavanMesaji = *h.tavanMesaji;
                return;
            }

            // The month the timesheet writes, through the one writer; what
            // the month row does not carry (the name and SGK number of a
            // month stored already, the columns of an earlier program)
            // follows the month carried in the same write.
            AyEkleri ekler;
            ekler.kimlikDe = true;
            const QStringList kendiKolonlari = puantajKolonlari();
            for (const QString &kolon : db.columnNames(QStringLiteral("PersonelPuantaj")))
                if (!kendiKolonlari.contains(kolon, Qt::CaseInsensitive))
                    ekler.kolonlar.append({kolon, kaynak.value(kolon)});
            ayYaz(db, ayinSatiri(d, AyAnahtari{tcno, hedef.yil, hedef.ay}, kaynakAy.adSoyad, kaynakAy.sgkNo, st),
                  ekler);
        });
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
                                                  QVector<SigmayanDeger> *sigmayan, QString *reddi,
                                                  const OranCevabi &oranCevabi,
                                                  std::optional<OranKarsilastirmasi> *oranlar)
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
        dayanaklariUygula(st, dayanaklariOku(db, hedefAy));
        sonuc = PuantajAKTAR(st, db, tcno, yil, ay, cikisTarihi, tavanMesaji, reddi, oranCevabi, oranlar);
    });
    return sonuc;
}

} // namespace payroll
