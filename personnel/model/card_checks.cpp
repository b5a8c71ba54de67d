/*
 * Turns a card on the screen, or a stored card's columns, into one DenetlenenKart, which
 * kartDenetle checks in the screen's order, stopping at the first failure. tcHatasi, tcKuralHatasi
 * and yapistirilanTc work on identity-number text alone.
 */
#include "personnel/model/card_checks.h"

#include "core/base/text_utils.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

namespace personnel {

namespace {

constexpr int kUcretTipiListesi = 1;

KartHatasi hata(KartDenetimi denetim, const QString &mesaj, const QString &baslik) { return {denetim, mesaj, baslik}; }

} // namespace

DenetlenenKart denetlenenKart(const KartDegerleri &kart)
{
    return {kart.txt[0], kart.txt[2], kart.txt[3], kart.kod[kUcretTipiListesi], kart.tarih[0]};
}

DenetlenenKart kayitliKart(const QVariant &tcno, const QVariant &ad, const QVariant &soyad, const QVariant &ucretTipi,
                           const QVariant &iseGiris)
{
    // kodYukle throws on a wage type the list cannot show; the catch keeps -1, which kartDenetle
    // reads as blank and refuses with the wage-type message.
    int sira = -1;
    try {
        sira = kodYukle(ucretTipi, int(kodListesi(kUcretTipiListesi).size()));
    } catch (const platform::Error &) {
    }
    return {metinYukle(tcno), metinYukle(ad), metinYukle(soyad), sira, tarihYukle(iseGiris)};
}

KartHatasi kartDenetle(const DenetlenenKart &kart, bool tarihsizKabul)
{
    if (!tarihsizKabul && !core::IsValidDate(kart.iseGiris))
        return hata(KartDenetimi::IseGirisTarihi,
                    QStringLiteral("İŞE GİRİŞ TARİHİ OLMAYAN PERSONELLER, PUANTAJ İŞLEMİNDE EKRANA GETİRİLMEZ.\r\n"
                                   "İŞE GİRİŞ TARİHİNİ ŞİMDİ GİRMEK İSTERMİSİNİZ ?"),
                    QStringLiteral("DİKKAT"));
    // The text of the chosen item: the empty item, no choice and a position
    // past the list all read as blank.
    if (kodListesi(kUcretTipiListesi).value(kart.ucretTipi).trimmed().isEmpty())
        return hata(KartDenetimi::UcretTipi,
                    QStringLiteral("Ücret Tipi -BOŞ- olamaz. Lütfen AYLIK yada GÜNLÜK seçeneklerinden birini seçiniz."),
                    QStringLiteral("Dikkat"));
    // Trimmed, so names of blanks alone count as empty; the identity number goes on to tcHatasi
    // untrimmed.
    if (kart.tcno.trimmed().isEmpty() || kart.ad.trimmed().isEmpty() || kart.soyad.trimmed().isEmpty())
        return hata(KartDenetimi::Kimlik,
                    QStringLiteral("TC Numarası, Ad veya Soyad bilgilerinden herhangibiri BOŞ olamaz."),
                    QStringLiteral("Dikkat"));
    // Run on the untrimmed number, so a leading blank is reported as "boşluk" at place 1.
    if (const QString neden = tcHatasi(kart.tcno); !neden.isEmpty())
        return hata(KartDenetimi::TcNo, neden, QStringLiteral("Dikkat"));
    return {};
}

QString tcHatasi(const QString &tcno)
{
    // Characters come before length, so "12a" names the letter at place 3 rather than the short
    // length.
    for (qsizetype i = 0; i < tcno.size(); ++i) {
        const QChar c = tcno.at(i);
        if (c >= u'0' && c <= u'9')
            continue;
        const QString ne = c.isSpace() ? QStringLiteral("boşluk") : QStringLiteral("\"") + c + QStringLiteral("\"");
        return QStringLiteral("T.C. Kimlik numarası yalnızca rakamlardan oluşur; %1. hanede %2 var.").arg(i + 1).arg(ne);
    }
    if (tcno.size() < 11)
        return QStringLiteral("T.C. Kimlik numarası 11 haneden küçük olamaz.");
    if (tcno.size() > 11)
        return QStringLiteral("T.C. Kimlik numarası 11 haneden büyük olamaz.");
    return QString();
}

QString tcKuralHatasi(const QString &tcno)
{
    // Text that is not 11 digits gets no remark here, since tcHatasi already reports it.
    if (tcno.size() != 11 || !tcHatasi(tcno).isEmpty())
        return QString();
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = tcno.at(i).unicode() - u'0';
    const int tek = d[0] + d[2] + d[4] + d[6] + d[8];
    const int cift = d[1] + d[3] + d[5] + d[7];
    int ilkOn = 0;
    for (int i = 0; i < 10; ++i)
        ilkOn += d[i];
    // The double remainder keeps negatives in 0..9: tek 1 and cift 36 give −29, whose C++
    // remainder −9 becomes 1. With first digits 1..9, tek 25 and cift 20 give 155, so the tenth
    // digit must be 5 and the eleventh 0, from the sum 50.
    if (d[0] != 0 && ((tek * 7 - cift) % 10 + 10) % 10 == d[9] && ilkOn % 10 == d[10])
        return QString();
    return QStringLiteral("T.C. Kimlik numarası geçersiz: rakamları kimlik numarasının kuralına uymuyor. "
                          "Lütfen kontrol ediniz.");
}

std::optional<QString> yapistirilanTc(const QString &text)
{
    QString rakamlar;
    // Separators are dropped wherever they stand, so "123-45" gives "12345"; text of separators
    // alone gives the empty text, not nothing.
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            rakamlar += c;
        else if (!(c.isSpace() || c == u'.' || c == u',' || c == u'-' || c == u'/'))
            return std::nullopt;
    }
    return rakamlar;
}

} // namespace personnel
