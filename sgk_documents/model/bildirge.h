#pragma once
// The employment start declaration's data: one row of the person's card
// and civil registry record. Failures throw platform::Error.
#include "core/model/database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sgk_documents {

// Columns of the declaration row, 1-based.
enum BildirgeKolonu : int {
    bTcNo = 1, bSoyad, bIlkSoyadi, bAd, bBabaAdi, bAnneAdi, bDogumYeri, bDogumTarihi, bCinsiyet, bUyruk, bTahsil,
    bIl, bIlce, bBucakKoy, bCilt, bHane, bSayfa, bBos18, bAdres, bEvTelefonu, bCepTelefonu, bBos22, bSgkNo,
    bIseGiris, bOncekiAdres, bOncekiIs, bOncekiIsyeri, kBildirgeKolonSayisi = bOncekiIsyeri
};

// The education level of a card's stored code: 0 (or empty) and 1 "YOK",
// 2 "İLK", 3 "ORTA", 4 "LİSE", 5 "YÜKSEK OKUL", 6 "ÜNİVERSİTE"; any other
// value its trimmed text.
QString tahsilMetni(const QVariant &stored);

// The 27 texts of the declaration row of the identity number's card; none
// without a card. Identity number, names and SGK number stay as stored, the
// rest trimmed; the civil registry columns stay empty without a registry
// record; columns 18 and 22 are always empty.
std::optional<QStringList> bildirgeSatiri(core::Database &db, const QString &tcno);

} // namespace sgk_documents
