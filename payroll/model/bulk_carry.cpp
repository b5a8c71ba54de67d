#include "payroll/model/bulk_carry.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/kurum_reddi.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/staff_list.h"
#include "personnel/model/card_record.h"

#include "platform/db/database.h"

#include <QSet>

#include <cmath>
#include <exception>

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

int HedefOkumasi::kayitli() const
{
    int sayi = 0;
    for (const AyIzi &iz : izler)
        if (!iz.satirlar.isEmpty())
            ++sayi;
    return sayi;
}

HedefOkumasi hedefleriOku(core::Database &db, const QStringList &tcnolar, int yil, int ay)
{
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    HedefOkumasi okuma;
    // One reading of the file for every person.
    std::optional<platform::db::Transaction> okumaIslemi;
    if (!db.inTransaction())
        okumaIslemi.emplace(db, false);
    for (const QString &tcno : tcnolar) {
        const QString t = tcno.trimmed();
        if (!okuma.izler.contains(t))
            okuma.izler.insert(t, ayIzi(db, AyAnahtari{t, hedef.yil, hedef.ay}));
    }
    if (okumaIslemi)
        okumaIslemi->commit();
    return okuma;
}

bool TPersonelOKU(CalcState &st, core::Database &db, const QString &tcno, QString *statu)
{
    // Everything is read before the state changes, so a failure leaves it whole.
    const std::optional<AyKarti> kart = kartiOku(db, tcno.trimmed());
    if (!kart)
        return false;
    const FirmaAnahtarlari firma = firmaAnahtarlariOku(db).value_or(
        FirmaAnahtarlari{st.FirmaIssizlikSigortasi, st.FirmaVergi, st.FirmaDamgaPulu, st.FirmaPrimOranlari});
    kartiUygula(st, *kart);
    firmaAnahtarlariniUygula(st, firma, kart->cirak, kart->emekli);
    if (statu)
        *statu = kart->statu;
    return true;
}

void aktarimaHazirla(CalcState &st, int yil, int ay)
{
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    st.HesapAy = toInteger(hedef.ay);
    st.HesapYil = toInteger(hedef.yil);
    ayinAyarlariniUygula(st, ayinAyarlariOku(Donem{hedef.yil, hedef.ay}));
}

void AtlananKisiler::ekle(KisiSonucu sonuc, const QString &ad, const QVector<SigmayanDeger> &degerler,
                          const QString &neden)
{
    const QString nedeniyle = neden.isEmpty() ? ad : ad + QStringLiteral(": ") + neden;
    if (sonuc == KisiSonucu::Reddedildi)
        reddedilen << nedeniyle;
    if (sonuc == KisiSonucu::Hata)
        hataVeren << nedeniyle;
    if (sonuc == KisiSonucu::HedefDegisti)
        hedefiDegisen << ad;
    if (sonuc == KisiSonucu::OranFarkli || sonuc == KisiSonucu::StatuFarkli)
        oranlariFarkli << ad;
    if (sonuc == KisiSonucu::StatuFarkli)
        statuFarkli = true;
    if (sonuc == KisiSonucu::DegerSigmiyor)
        degeriSigmayan << ad + QStringLiteral(": ") + sigmayanlarMetni(degerler);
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
    liste(QStringLiteral("Aktarılacağı ayın puantajı, aktarma onaylandıktan sonra başka bir kullanıcı tarafından "
                         "kaydedilen, değiştirilen veya silinen personel (o ayın puantajı olduğu gibi bırakıldı):"),
          a.hedefiDegisen);
    liste(QStringLiteral("Kartında veya aktarılan ayın puantajında program tarafından okunamayan (0-255 dışında) "
                         "değer olan personel:"),
          a.degeriSigmayan);
    liste(QStringLiteral("Aktarılan ayın puantajı hesaplanamayan personel:"), a.reddedilen);
    const FarkSozleri soz = farkSozleri(a.statuFarkli);
    liste(QStringLiteral("Aktarılacağı ayın puantajı ") + soz.farkli + QStringLiteral(" kayıtlı olan, ") + soz.degisen
              + QStringLiteral(" aktarma onaylandıktan sonra değiştiği için sorulmamış personel (o ayın puantajı "
                               "olduğu gibi bırakıldı):"),
          a.oranlariFarkli);
    liste(QStringLiteral("Aktarımında hata oluşan personel:"), a.hataVeren);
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

KisiSonucu kisiyiAktar(CalcState &st, core::Database &db, const QString &tcnoIn, int yil, int ay,
                       const AktarimBolumleri &bolumler, const HataBildirimi &hata, const std::function<void()> &once,
                       AyIzi *hedefOkunan, QVector<SigmayanDeger> *sigmayan, QString *neden,
                       const OranCevabi &oranCevabi)
{
    const QString tcno = tcnoIn.trimmed();
    // The month test, the load and the carry under one write lock, so that
    // no other copy's save comes between what is read and what is written;
    // a failed step is reported once the lock is let go.
    QString hataBolumu;
    std::exception_ptr hataNedeni;
    const auto adim = [&](const QString &bolum, const std::function<void()> &govde) {
        try {
            govde();
            return true;
        } catch (...) {
            hataBolumu = bolum;
            hataNedeni = std::current_exception();
            return false;
        }
    };
    KisiSonucu sonuc = KisiSonucu::Hata;
    adim(bolumler.var, [&] {
        yazimIcinde(db, [&] {
            if (once)
                once();
            bool var = false;
            if (!adim(bolumler.var, [&] { var = tPuantajVar(db, tcno, yil, ay); }))
                return;
            if (!var) {
                sonuc = KisiSonucu::KaynakYok;
                return;
            }
            // The next month as the clerk was told of it, or nothing is written.
            if (hedefOkunan) {
                bool ayni = false;
                if (!adim(bolumler.var, [&] {
                        const SonrakiAy hedef = sonrakiAy(yil, ay);
                        ayni = ayIzi(db, AyAnahtari{tcno, hedef.yil, hedef.ay}) == *hedefOkunan;
                    }))
                    return;
                if (!ayni) {
                    sonuc = KisiSonucu::HedefDegisti;
                    return;
                }
            }
            // A value the carry would fail on stops this person alone.
            QVector<SigmayanDeger> degerler;
            if (!adim(bolumler.aktar, [&] { degerler = sigmayanDegerler(db, tcno, yil, ay); }))
                return;
            if (!degerler.isEmpty()) {
                if (sigmayan)
                    *sigmayan = degerler;
                sonuc = KisiSonucu::DegerSigmiyor;
                return;
            }
            bool kart = false;
            try {
                kart = TPersonelOKU(st, db, tcno);
            } catch (const platform::Error &e) {
                // A wage type the calculation cannot read: named, no error box.
                if (e.number() == personnel::ErrInvalidPropertyValue) {
                    sonuc = KisiSonucu::UcretTipiOkunamadi;
                    return;
                }
                hataBolumu = bolumler.oku;
                hataNedeni = std::current_exception();
                return;
            } catch (...) {
                hataBolumu = bolumler.oku;
                hataNedeni = std::current_exception();
                return;
            }
            if (!kart) {
                sonuc = KisiSonucu::KartYok;
                return;
            }
            AktarimSonucu aktarim = AktarimSonucu::Hata;
            QString reddi;
            std::optional<OranKarsilastirmasi> oranlar;
            if (!adim(bolumler.aktar, [&] {
                    aktarim = PuantajAKTAR(st, db, tcno, yil, ay, nullptr, nullptr, &reddi, oranCevabi, &oranlar);
                }))
                return;
            switch (aktarim) {
            case AktarimSonucu::Aktarildi:
                sonuc = KisiSonucu::Aktarildi;
                // A second card of the number compares with this carry's month.
                if (hedefOkunan) {
                    const SonrakiAy hedef = sonrakiAy(yil, ay);
                    *hedefOkunan = ayIzi(db, AyAnahtari{tcno, hedef.yil, hedef.ay});
                }
                break;
            case AktarimSonucu::KaynakYok:
                sonuc = KisiSonucu::KaynakYok;
                break;
            case AktarimSonucu::UcretYok:
                sonuc = KisiSonucu::UcretYok;
                break;
            case AktarimSonucu::Calismiyor:
                sonuc = KisiSonucu::Calismiyor;
                break;
            case AktarimSonucu::GunUyusmuyor:
                sonuc = KisiSonucu::GunUyusmuyor;
                break;
            case AktarimSonucu::TavanAsildi:
                sonuc = KisiSonucu::TavanAsildi;
                break;
            case AktarimSonucu::DegerSigmiyor:
                sonuc = KisiSonucu::DegerSigmiyor;
                break;
            case AktarimSonucu::OranFarkli:
                sonuc = oranlar && oranlar->statuFarkli() ? KisiSonucu::StatuFarkli : KisiSonucu::OranFarkli;
                break;
            case AktarimSonucu::Reddedildi:
                sonuc = KisiSonucu::Reddedildi;
                if (neden)
                    *neden = reddi;
                break;
            case AktarimSonucu::Hata:
                break;
            }
        });
    });
    if (hataNedeni) {
        sonuc = KisiSonucu::Hata;
        try {
            std::rethrow_exception(hataNedeni);
        } catch (const core::KurumReddi &) {
            // The file's refusal holds for every person: the caller names it once.
            throw;
        } catch (const platform::Error &e) {
            if (e.number() == platform::db::ErrDbLocked)
                throw;
            if (neden)
                *neden = e.description();
            if (hata)
                hata(hataBolumu);
        } catch (const std::exception &e) {
            if (neden)
                *neden = QString::fromLocal8Bit(e.what());
            if (hata)
                hata(hataBolumu);
        } catch (...) {
            if (hata)
                hata(hataBolumu);
        }
    }
    return sonuc;
}

int kisileriAktar(CalcState &st, core::Database &db, const QStringList &tcnolar, int yil, int ay,
                  const AktarimBolumleri &bolumler, const HataBildirimi &hata,
                  const std::function<void(int sira)> &once,
                  const std::function<void(int sira, KisiSonucu sonuc, const QVector<SigmayanDeger> &sigmayan,
                                           const QString &neden, int aktarilan)> &sonra,
                  const HedefOkumasi *okunan, const OranCevabi &oranCevabi)
{
    int aktarilan = 0;
    // Each carry's own month takes the place of what was read.
    QHash<QString, AyIzi> izler = okunan ? okunan->izler : QHash<QString, AyIzi>();
    for (int i = 0; i < tcnolar.size(); ++i) {
        AyIzi *hedef = okunan ? &izler[tcnolar[i].trimmed()] : nullptr;
        QVector<SigmayanDeger> sigmayan;
        QString neden;
        const KisiSonucu sonuc = kisiyiAktar(st, db, tcnolar[i], yil, ay, bolumler, hata,
                                             once ? [&once, i] { once(i); } : std::function<void()>(), hedef,
                                             &sigmayan, &neden, oranCevabi);
        if (sonuc == KisiSonucu::Aktarildi)
            ++aktarilan;
        if (sonra)
            sonra(i, sonuc, sigmayan, neden, aktarilan);
    }
    return aktarilan;
}

QVector<OranKarsilastirmasi> hedefOranFarklari(const CalcState &durum, core::Database &db, const QStringList &tcnolar,
                                               const QStringList &adlar, int yil, int ay)
{
    const SonrakiAy hedef = sonrakiAy(yil, ay);
    QVector<OranKarsilastirmasi> farklar;
    QSet<QString> bakilan;
    std::optional<platform::db::Transaction> okuma;
    if (!db.inTransaction())
        okuma.emplace(db, false);
    for (qsizetype i = 0; i < tcnolar.size(); ++i) {
        const QString tcno = tcnolar[i].trimmed();
        if (bakilan.contains(tcno))
            continue;
        bakilan.insert(tcno);
        const std::optional<PuantajSatiri> hedefAy = ayOku(db, AyAnahtari{tcno, hedef.yil, hedef.ay});
        if (!hedefAy)
            continue;
        CalcState kisi = durum;
        try {
            if (!TPersonelOKU(kisi, db, tcno))
                continue;
        } catch (const platform::Error &) {
            continue;
        }
        const OranKarsilastirmasi c = oranlariKarsilastir(kisi, *hedefAy, adlar.value(i));
        if (c.farkli())
            farklar.append(c);
    }
    if (okuma)
        okuma->commit();
    return farklar;
}

} // namespace payroll
