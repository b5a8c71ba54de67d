#include "payroll/model/carry_forward.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/ini_store.h"
#include "payroll/engine/engine.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/staff_list.h"
#include "payroll/model/timesheet_calc.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <algorithm>
#include <array>
#include <optional>

namespace payroll {

namespace {

QString slotKolonu(const char *aile, int slot) { return QLatin1String(aile) + QString::number(slot + 1); }

} // namespace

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
        // days give up the excess (a daily wage its pay with them), and the
        // SGK days stay within the month's limit.
        std::array<double, 5> gunler{};
        double odenen = 0;
        for (int j = 0; j < 5; ++j)
            odenen += gunler[size_t(j)] = gun(2 * j);
        std::array<double, 5> tutarlar{};
        for (int j = 0; j < 5; ++j)
            tutarlar[size_t(j)] = gun(2 * j + 1);
        const int hedefGunu = ayinGunSayisi(hedef.yil, hedef.ay);
        // A month that held the days the timesheet expected of it gives the
        // next month the days expected there from the entry and exit dates,
        // when the person is at work in it: a month begun on the 16th becomes
        // a whole month, and a month with an exit ends on its day.
        bool uyduruldu = false;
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
                tutarlar = gunTutarlari(gunler, gunlukUcret(tip, ucret, 0), tip, ucret);
                odenen = hedefToplam;
                uyduruldu = true;
            }
        }
        const double odenenSiniri = tip == UcretTipi::Gunluk ? hedefGunu : kAzamiSskGunu;
        double fazla = odenen - odenenSiniri;
        for (int j = 0; j < 5 && fazla > 0; ++j) {
            const double dus = std::min(fazla, gunler[size_t(j)]);
            gunler[size_t(j)] -= dus;
            if (tip == UcretTipi::Gunluk)
                tutarlar[size_t(j)] = std::max(0.0, tutarlar[size_t(j)] - dus * ucret);
            fazla -= dus;
            odenen -= dus;
        }
        const double sskGunu = uyduruldu ? std::min(odenen, double(kAzamiSskGunu))
                                         : std::min(gun(17), double(sskGunuSiniri(tip, hedefGunu)));

        // January starts the year's cumulative tax afresh.
        if (hedef.ay != 1) {
            st.OncekiKumVergiMatrahi = kaynakAy.kumVergiMatrahi;
            st.OncekiKumVergi = kaynakAy.kumVergi;
        }

        // The month on the values as stored, not as boxes show them; a
        // bonus is not repeated.
        AyDegerleri d;
        d.kutudakiGibi = false;
        d.yaz(KUcret, ucret);
        for (int j = 0; j < 5; ++j) {
            d.yaz(KGun + j, gunler[size_t(j)]);
            d.yaz(KGunTutar + j, tutarlar[size_t(j)]);
        }
        d.yaz(KEksikSaatTutar, gun(11));
        d.yaz(KGenelMesaiSaat, gun(12));
        d.yaz(KGenelMesaiTutar, gun(13));
        d.yaz(KFazlaMesaiSaat, gun(14));
        d.yaz(KFazlaMesaiTutar, gun(15));
        d.yaz(KSskGunu, sskGunu);
        d.yaz(KOncekiKumMatrah, st.OncekiKumVergiMatrahi);
        for (int i = 0; i < 6; ++i) {
            EkGelir &e = d.gelirler[size_t(i)];
            d.yaz(KEkGelirTutar + i, kaynakAy.ekGelirTutar[size_t(i)]);
            if (kaynakAy.ekGelirTutar[size_t(i)] > 0) {
                const std::uint8_t kod = toByte(kaynakAy.ekGelir[size_t(i)]);
                e.aciklama = core::codeDescription(kod, core::kodGelir);
                const QString flags = SigortaVergiGetir(kod);
                e.sigorta = flags.startsWith(u'1');
                e.vergi = flags.mid(1, 1) == QLatin1String("1");
            }
            d.yaz(KEkGiderTutar + i, kaynakAy.ekGiderTutar[size_t(i)]);
            if (kaynakAy.ekGider[size_t(i)] != 0 || kaynakAy.ekGiderTutar[size_t(i)] != 0)
                d.giderAciklamalari[size_t(i)] = GiderAciklamasi(toByte(kaynakAy.ekGider[size_t(i)]));
        }

        // The bases and the calculation as the timesheet does them.
        double sgkGunleri = sskGunu;
        if (!netten) {
            bruttenNete(st, d);
        } else {
            // A net-paid month goes through the month's own calculation, its
            // SGK-day check and ceiling test included.
            d.yaz(KGirisGunu, hedefKarti->girisGunu);
            d.yaz(KCikisGunu, hedefKarti->cikisGunu);
            d.yaz(KEksikGun, gun(18));
            const AyHesabi h = ayiHesapla(st, d, tip, hedef.yil, hedef.ay);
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
            sgkGunleri = d[KSskGunu];
        }

        // The copy, every column by name, with the target's key and results.
        core::Recordset hedefRs = ayKaydi(db, AyAnahtari{tcno, hedef.yil, hedef.ay});
        if (hedefRs.eof())
            hedefRs.addNew();
        else
            hedefRs.edit();
        for (const QString &kolon : db.columnNames(QStringLiteral("PersonelPuantaj")))
            hedefRs.setValue(kolon, kaynak.value(kolon));
        hedefRs.setValue(QStringLiteral("TCNO"), tcno);
        hedefRs.setValue(QStringLiteral("PUA_YIL"), hedef.yil);
        hedefRs.setValue(QStringLiteral("PUA_AY"), hedef.ay);
        for (int j = 0; j < 5; ++j) {
            hedefRs.setValue(QLatin1String(kGunKolonlari[size_t(2 * j)]), d[KGun + j]);
            hedefRs.setValue(QLatin1String(kGunKolonlari[size_t(2 * j + 1)]), d[KGunTutar + j]);
        }
        hedefRs.setValue(QStringLiteral("PUA_GENELMESAIGELIRI"), d[KGenelMesaiTutar]);
        hedefRs.setValue(QStringLiteral("PUA_FAZLAMESAIGELIRI"), d[KFazlaMesaiTutar]);
        hedefRs.setValue(QStringLiteral("PUA_SSKGUNU"), sgkGunleri);
        for (int i = 0; i < 6; ++i)
            hedefRs.setValue(slotKolonu("PUA_EKGIDERTUTAR", i), d[KEkGiderTutar + i]);
        sonuclariYaz(hedefRs, st);
        hedefRs.setValue(QStringLiteral("PUA_ONCEKI_KUMVERGIMATRAHI"), st.OncekiKumVergiMatrahi);
        hedefRs.setValue(QStringLiteral("PUA_ONCEKI_KUMVERGI"), st.OncekiKumVergi);
        hedefRs.update();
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
    if (okuma)
        okuma->commit();
    return iz;
}

std::optional<AktarimSonucu> okunduguGibiyseAktar(CalcState &st, core::Database &db, const QString &tcno, int yil,
                                                  int ay, const AktarimIzleri &okunan, AktarimIzleri *simdiki,
                                                  QString *cikisTarihi, QString *tavanMesaji)
{
    std::optional<AktarimSonucu> sonuc;
    yazimIcinde(db, [&] {
        AktarimIzleri iz = aktarimIzleri(db, tcno, yil, ay);
        if (!(iz == okunan)) {
            if (simdiki)
                *simdiki = std::move(iz);
            return;
        }
        sonuc = PuantajAKTAR(st, db, tcno, yil, ay, cikisTarihi, tavanMesaji);
    });
    return sonuc;
}

} // namespace payroll
