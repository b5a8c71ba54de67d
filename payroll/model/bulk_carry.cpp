#include "payroll/model/bulk_carry.h"

#include "core/base/value_utils.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/staff_list.h"
#include "personnel/model/card_record.h"

namespace payroll {

QVector<AktarimKisisi> aktarimKisileri(core::Database &db, bool sirali)
{
    QString sql = QStringLiteral("SELECT Per_Ad, Per_Soyad, Per_SGKno, Per_Tcno FROM PersonelBilgi");
    if (sirali)
        sql += QStringLiteral(" ORDER BY Per_Ad COLLATE TURKCE, Per_Soyad COLLATE TURKCE, Per_ID");
    else
        sql += QStringLiteral(" ORDER BY rowid");
    core::Recordset rs = db.openSnapshot(sql);
    QVector<AktarimKisisi> liste;
    liste.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        liste.append(AktarimKisisi{core::NzText(rs.value(QStringLiteral("Per_Ad"))),
                                   core::NzText(rs.value(QStringLiteral("Per_Soyad"))),
                                   core::NzText(rs.value(QStringLiteral("Per_SGKno"))),
                                   core::NzText(rs.value(QStringLiteral("Per_Tcno")))});
    return liste;
}

bool tPuantajVar(core::Database &db, const QString &tcno, int yil, int ay)
{
    return !ayKaydi(db, AyAnahtari{tcno.trimmed(), yil, ay}).eof();
}

int kayitliHedefSayisi(core::Database &db, const QStringList &tcnolar, int yil, int ay)
{
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    int sayi = 0;
    for (const QString &tcno : tcnolar)
        if (tPuantajVar(db, tcno, hedef.yil, hedef.ay))
            ++sayi;
    return sayi;
}

bool TPersonelOKU(CalcState &st, core::Database &db, const QString &tcno, QString *statu)
{
    // Everything is read before the state changes, so a failure leaves it whole.
    const std::optional<AyKarti> kart = kartiOku(db, tcno.trimmed());
    if (!kart)
        return false;
    const FirmaAnahtarlari firma = firmaAnahtarlariOku(db).value_or(
        FirmaAnahtarlari{st.FirmaIssizlikSigortasi, st.FirmaVergi, st.FirmaDamgaPulu});
    kartiUygula(st, *kart);
    firmaAnahtarlariniUygula(st, firma, kart->cirak);
    if (statu)
        *statu = kart->statu;
    return true;
}

void aktarimaHazirla(CalcState &st, int yil, int ay)
{
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    st.HesapAy = toInteger(hedef.ay);
    st.HesapYil = toInteger(hedef.yil);
    KanunParametreleriOKU(st, Donem{hedef.yil, hedef.ay}.sonuMetni());
}

void AtlananKisiler::ekle(KisiSonucu sonuc, const QString &ad)
{
    if (sonuc == KisiSonucu::KartYok)
        kartYok << ad;
    else if (sonuc == KisiSonucu::UcretTipiOkunamadi)
        ucretTipiOkunamayan << ad;
    else if (sonuc == KisiSonucu::UcretYok)
        ucretYok << ad;
    else if (sonuc == KisiSonucu::Calismiyor)
        calismayan << ad;
    else if (sonuc == KisiSonucu::GunUyusmuyor)
        gunUyusmayan << ad;
    else if (sonuc == KisiSonucu::TavanAsildi)
        tavaniAsan << ad;
}

QString atlananlarMesaji(const AtlananKisiler &a)
{
    if (a.bos())
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Aşağıdaki personelin puantajı aktarılmamıştır.") + crlf;
    auto liste = [&](const QString &baslik, const QStringList &adlar) {
        if (adlar.isEmpty())
            return;
        text += crlf + baslik + crlf;
        for (const QString &ad : adlar)
            text += ad + crlf;
    };
    liste(QStringLiteral("Personel kartı bulunamayan personel:"), a.kartYok);
    liste(QStringLiteral("Kartında ücreti olmayan net ücretli personel:"), a.ucretYok);
    liste(QStringLiteral("Ücret tipi okunamayan personel:"), a.ucretTipiOkunamayan);
    liste(QStringLiteral("Aktarılan ayda çalışmayan (işten ayrılmış) personel:"), a.calismayan);
    liste(QStringLiteral("SGK gün sayısı aktarılan aya uymayan personel:"), a.gunUyusmayan);
    liste(QStringLiteral("Brüt ücreti SGK tavanını aşan personel:"), a.tavaniAsan);
    return text;
}

AktarimBolumleri aktifKurumBolumleri()
{
    return {QStringLiteral("PuantajVar"), QStringLiteral("PersonelOKU"), QStringLiteral("PuantajAKTAR")};
}

AktarimBolumleri kurumBolumleri()
{
    return {QStringLiteral("tPuantajVar"), QStringLiteral("TPersonelOKU"), QStringLiteral("TPuantajAKTAR")};
}

namespace {

// Runs a step; a failure is reported under its section and gives false.
template <class F>
bool adim(const QString &bolum, const HataBildirimi &hata, F &&body)
{
    try {
        body();
        return true;
    } catch (...) {
        if (hata)
            hata(bolum);
        return false;
    }
}

} // namespace

KisiSonucu kisiyiAktar(CalcState &st, core::Database &db, const QString &tcnoIn, int yil, int ay,
                       const AktarimBolumleri &bolumler, const HataBildirimi &hata)
{
    const QString tcno = tcnoIn.trimmed();
    bool var = false;
    if (!adim(bolumler.var, hata, [&] { var = tPuantajVar(db, tcno, yil, ay); }))
        return KisiSonucu::Hata;
    if (!var)
        return KisiSonucu::KaynakYok;
    bool kart = false;
    try {
        kart = TPersonelOKU(st, db, tcno);
    } catch (const platform::Error &e) {
        // A wage type the calculation cannot read: named, no error box.
        if (e.number() == personnel::ErrInvalidPropertyValue)
            return KisiSonucu::UcretTipiOkunamadi;
        if (hata)
            hata(bolumler.oku);
        return KisiSonucu::Hata;
    } catch (...) {
        if (hata)
            hata(bolumler.oku);
        return KisiSonucu::Hata;
    }
    if (!kart)
        return KisiSonucu::KartYok;
    AktarimSonucu sonuc = AktarimSonucu::Hata;
    if (!adim(bolumler.aktar, hata, [&] { sonuc = PuantajAKTAR(st, db, tcno, yil, ay); }))
        return KisiSonucu::Hata;
    switch (sonuc) {
    case AktarimSonucu::Aktarildi:
        return KisiSonucu::Aktarildi;
    case AktarimSonucu::KaynakYok:
        return KisiSonucu::KaynakYok;
    case AktarimSonucu::UcretYok:
        return KisiSonucu::UcretYok;
    case AktarimSonucu::Calismiyor:
        return KisiSonucu::Calismiyor;
    case AktarimSonucu::GunUyusmuyor:
        return KisiSonucu::GunUyusmuyor;
    case AktarimSonucu::TavanAsildi:
        return KisiSonucu::TavanAsildi;
    case AktarimSonucu::Hata:
        break;
    }
    return KisiSonucu::Hata;
}

int kisileriAktar(CalcState &st, core::Database &db, const QStringList &tcnolar, int yil, int ay,
                  const AktarimBolumleri &bolumler, const HataBildirimi &hata,
                  const std::function<void(int sira)> &once,
                  const std::function<void(int sira, KisiSonucu sonuc, int aktarilan)> &sonra)
{
    int aktarilan = 0;
    for (int i = 0; i < tcnolar.size(); ++i) {
        if (once)
            once(i);
        const KisiSonucu sonuc = kisiyiAktar(st, db, tcnolar[i], yil, ay, bolumler, hata);
        if (sonuc == KisiSonucu::Aktarildi)
            ++aktarilan;
        if (sonra)
            sonra(i, sonuc, aktarilan);
    }
    return aktarilan;
}

} // namespace payroll
