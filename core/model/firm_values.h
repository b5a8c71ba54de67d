#pragma once
// The active institution's employer details for report headers, its count of
// personnel cards, and the descriptions of the code tables.
#include "core/model/database.h"

#include <QString>

namespace core {

struct FirmValues {
    QString IsverenAdSoyad;
    QString IsyeriAdi;
    QString IsyeriUnvani;
    QString IsyeriAdresi;
    QString VergiDairesi;
    QString VergiNosu;
    QString SskNoFormatli;
    qint16 KayitliPersonelSayisi = 0;
};
FirmValues &firmValues();
void resetFirmValues();

// Loads the firm values from the institution's Firma record; without a row
// nothing changes. A failure leaves the values set before it with their new
// contents.
void readFirmValues(int kurumNo = 0);
// The number of personnel cards of the institution.
qint16 countPersonel(int kurumNo = 0);

// Code table kinds of ParametreAciklamasiOku.
enum CodeKind : int { kodGelir = 1, kodGider = 2, kodIstenAyrilma = 3, kodEksikGun = 4 };

// The trimmed description of a code of that kind's table in `db` (sabit.mdb);
// the empty text for a code the table does not hold (0 is looked up like any
// other) or an unknown kind.
QString codeDescription(Database &db, quint8 code, qint32 kind);
// The same on sabit.mdb, opened only for a code other than 0: code 0 gives
// the empty text.
QString codeDescription(quint8 code, qint32 kind);

// The SGK workplace number in its seven pieces of 1, 5, 2, 9, 3, 2 and 2
// characters joined by "-" (missing pieces empty, all six "-" present).
QString SskNoFormatla(const QString &sskNo);

} // namespace core
