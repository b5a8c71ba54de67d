#include "payroll/model/carry_forward.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/ini_store.h"
#include "payroll/engine/engine.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_row.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <array>

namespace payroll {

namespace {

const std::array<const char *, 7> kGelirKolonlari = {
    "PUA_NORMALGELIR",       "PUA_HAFTATATILIGELIR", "PUA_GENELTATILGELIR",  "PUA_YILLIKIZINGELIRI",
    "PUA_MAZERETIZINGELIRI", "PUA_GENELMESAIGELIRI", "PUA_FAZLAMESAIGELIRI",
};

QString slotKolonu(const char *aile, int slot) { return QLatin1String(aile) + QString::number(slot + 1); }

} // namespace

SonrakiAy sonrakiAy(int yil, int ay) { return ay >= 12 ? SonrakiAy{yil + 1, 1} : SonrakiAy{yil, ay + 1}; }

AktarimSonucu PuantajAKTAR(CalcState &st, core::Database &db, const QString &tcnoIn, int yil, int ay)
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
        double ucret = 0;
        QString ucretTipi;
        {
            const core::Recordset kart = personnel::kartAc(db, tcno);
            if (!kart.eof()) {
                ucret = core::NumOrZeroValue(kart.value(QStringLiteral("Per_Ucret")));
                st.PerHesaplamaTipi = core::NzText(kart.value(QStringLiteral("Per_HesaplamaTipi")));
                ucretTipi = core::NzText(kart.value(QStringLiteral("Per_UcretTipi")));
            }
        }
        const bool netten = st.PerHesaplamaTipi == QLatin1String("N");

        const core::Recordset kaynak = ayKaydi(db, AyAnahtari{tcno, yil, ay});
        if (kaynak.eof()) {
            sonuc = AktarimSonucu::KaynakYok;
            return;
        }
        if (netten && ucret <= 0) {
            sonuc = AktarimSonucu::UcretYok;
            return;
        }
        auto sayi = [&kaynak](const QString &kolon) { return core::NumOrZeroValue(kaynak.value(kolon)); };

        // January starts the year's cumulative tax afresh.
        if (hedef.ay != 1) {
            st.OncekiKumVergiMatrahi = sayi(QStringLiteral("PUA_KUMVERGIMATRAHI"));
            st.OncekiKumVergi = sayi(QStringLiteral("PUA_KUMVERGI"));
        }
        const double agi = sayi(QStringLiteral("PUA_AGI"));
        HesapSonuc &r = st.sonuc;
        r.PuaVergiIndirimi = sayi(QStringLiteral("PUA_VERGIINDIRIMI"));
        double gelir = 0;
        for (const char *kolon : kGelirKolonlari)
            gelir += sayi(QLatin1String(kolon));

        double sendika = 0;
        for (int i = 0; i < 6; ++i) {
            const double tutar = sayi(slotKolonu("PUA_EKGIDERTUTAR", i));
            st.EkGiderToplam += tutar;
            if (st.SendikaVergiIndirimi != QLatin1String("1"))
                continue;
            const QString aciklama = GiderAciklamasi(toByte(sayi(slotKolonu("PUA_EKGIDER", i))));
            if (!aciklama.trimmed().isEmpty() && core::TrLower(aciklama).contains(QStringLiteral("sendika")))
                sendika = tutar;
        }

        r.MthBrut = gelir - sayi(QStringLiteral("PUA_EKSIKSAATGIDERI"));
        r.MthVergiIndirimi = 0;
        r.MthSigorta = r.MthBrut;
        r.MthVergi = r.MthBrut - sendika;
        double ekToplam = 0, ekSigorta = 0, ekVergi = 0;
        for (int i = 0; i < 6; ++i) {
            const double tutar = sayi(slotKolonu("PUA_EKGELIRTUTAR", i));
            if (tutar <= 0)
                continue;
            r.MthBrut += tutar;
            ekToplam += tutar;
            const QString flags = SigortaVergiGetir(toByte(sayi(slotKolonu("PUA_EKGELIR", i))));
            if (flags.startsWith(u'1')) {
                r.MthSigorta += tutar;
                ekSigorta += tutar;
            }
            if (flags.mid(1, 1) == QLatin1String("1")) {
                r.MthVergi += tutar;
                ekVergi += tutar;
            }
        }
        r.MthIssizlik = r.MthBrut;
        r.MthDamgaVergisi = r.MthBrut;
        r.MthIssizlikIsci = r.MthBrut;
        st.SskGunu = toInteger(sayi(QStringLiteral("PUA_SSKGUNU")));

        if (!netten) {
            CalcNetUcret(st);
        } else {
            NetInputs in;
            const bool gunluk = ucretTipi.trimmed() == QLatin1String("2");
            in.net = gunluk ? st.SskGunu * ucret : ucret;
            in.gunBazi = gunluk ? st.SskGunu : std::int16_t(30);
            in.agi = agi;
            in.indirim = r.PuaVergiIndirimi;
            in.ekGider = st.EkGiderToplam;
            in.ekNet = ekToplam;
            in.ekSigorta = ekSigorta;
            in.ekVergi = ekVergi;
            in.sendika = sendika;
            if (st.SskGunu <= 0 || !CalcBrutFromNet(st, in))
                throw platform::Error(platform::ErrInvalidCall,
                                      QStringLiteral("Girilen net ücrete karşılık gelen brüt ücret bulunamadı."));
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
        sonuclariYaz(hedefRs, st);
        hedefRs.setValue(QStringLiteral("PUA_ONCEKI_KUMVERGIMATRAHI"), st.OncekiKumVergiMatrahi);
        hedefRs.setValue(QStringLiteral("PUA_ONCEKI_KUMVERGI"), st.OncekiKumVergi);
        hedefRs.update();
    });
    return sonuc;
}

} // namespace payroll
