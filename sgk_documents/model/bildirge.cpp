/*
 * Builds one row of text columns for the person with a given Tcno. The data comes from the first
 * matching PersonelBilgi record and, when one exists, from the first PersonelNufus record whose
 * N_ID equals that record's Per_ID. tahsilMetni turns a stored code into one of its fixed words.
 */
#include "sgk_documents/model/bildirge.h"

#include "core/base/value_utils.h"
#include "personnel/model/card_record.h"

namespace sgk_documents {

QString tahsilMetni(const QVariant &stored)
{
    const QString text = core::NzText(stored);
    static const QStringList words{QStringLiteral("YOK"),  QStringLiteral("YOK"),         QStringLiteral("İLK"),
                                   QStringLiteral("ORTA"), QStringLiteral("LİSE"),        QStringLiteral("YÜKSEK OKUL"),
                                   QStringLiteral("ÜNİVERSİTE")};
    const double code = core::NumOrZeroValue(text);
    // The range test comes first, so the cast only ever sees values from 0 to 6. A fraction such
    // as 2.5, a negative value, or 7 and above returns the stored text unchanged. Codes 0 and 1
    // give the same word.
    if (code >= 0 && code <= 6 && code == int(code))
        return words[int(code)];
    return text;
}

std::optional<QStringList> bildirgeSatiri(core::Database &db, const QString &tcno)
{
    core::Recordset kart = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelBilgi WHERE Per_Tcno = ? ORDER BY Per_ID LIMIT 1"), {tcno});
    // No person with that Tcno gives no row at all.
    if (kart.eof())
        return std::nullopt;
    // Every column is made up front, so a column that is never written stays an empty string.
    QStringList satir(kBildirgeKolonSayisi);
    // Column numbers count from 1, so column 1 lands at index 0.
    auto yaz = [&satir](int kolon, const QString &text) { satir[kolon - 1] = text; };
    auto ham = [&kart](const char *name) { return core::Nz(kart.value(QString::fromLatin1(name)), true).toString(); };
    auto metin = [&kart](const char *name) { return core::NzText(kart.value(QString::fromLatin1(name))); };
    yaz(bSgkNo, ham("Per_SGKno"));
    yaz(bTcNo, ham("Per_Tcno"));
    yaz(bSoyad, ham("Per_Soyad"));
    yaz(bIlkSoyadi, ham("Per_IlkSoyadi"));
    yaz(bAd, ham("Per_Ad"));
    yaz(bTahsil, tahsilMetni(kart.value(QStringLiteral("Per_Tahsil"))));
    yaz(bAdres, metin("Per_Adres"));
    yaz(bEvTelefonu, metin("Per_EvTelefonu"));
    yaz(bCepTelefonu, metin("Per_CepTelefonu"));
    yaz(bIseGiris, personnel::tarihYukle(kart.value(QStringLiteral("Per_IseIlkGirisTarihi"))));
    yaz(bOncekiAdres, metin("Per_OncekiIsyeriAdresi"));
    yaz(bOncekiIs, metin("Per_OncekiIsi"));
    yaz(bOncekiIsyeri, metin("Per_OncekiIsYeri"));

    core::Recordset n = db.openSnapshot(
        QStringLiteral("SELECT * FROM PersonelNufus WHERE N_ID = ? ORDER BY rowid LIMIT 1"),
        {core::NumOrZeroValue(kart.value(QStringLiteral("Per_ID")))});
    // Without a PersonelNufus record, these columns stay empty and the row is still returned.
    if (!n.eof()) {
        auto nufus = [&n](const char *name) { return core::NzText(n.value(QString::fromLatin1(name))); };
        yaz(bBabaAdi, nufus("N_BabaAdi"));
        yaz(bAnneAdi, nufus("N_AnneAdi"));
        yaz(bDogumYeri, nufus("N_DogumYeri"));
        yaz(bDogumTarihi, personnel::tarihYukle(n.value(QStringLiteral("N_DogumTarihi"))));
        switch (personnel::cinsiyetOku(n.value(QStringLiteral("N_Cinsiyet")))) {
        case personnel::Cinsiyet::Erkek:
            yaz(bCinsiyet, QStringLiteral("Erkek"));
            break;
        case personnel::Cinsiyet::Kadin:
            yaz(bCinsiyet, QStringLiteral("Kadın"));
            break;
        // No known value leaves the column empty.
        case personnel::Cinsiyet::Yok:
            break;
        }
        yaz(bUyruk, nufus("N_Uyruk"));
        yaz(bIl, nufus("N_IL"));
        yaz(bIlce, nufus("N_Ilce"));
        yaz(bBucakKoy, nufus("N_BucakKoy"));
        yaz(bCilt, nufus("N_Cilt"));
        yaz(bHane, nufus("N_Hane"));
        yaz(bSayfa, nufus("N_Sayfa"));
    }
    return satir;
}

} // namespace sgk_documents
