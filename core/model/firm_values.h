#pragma once
// The active institution's employer details for report headers, its count of
// personnel cards, and the descriptions of the code tables.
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
// nothing changes.
void readFirmValues(int kurumNo = 0);
// The number of personnel cards of the institution.
qint16 countPersonel(int kurumNo = 0);

// Code table kinds of ParametreAciklamasiOku.
enum CodeKind : int { kodGelir = 1, kodGider = 2, kodIstenAyrilma = 3, kodEksikGun = 4 };

// The description of a code of that kind's table in sabit.mdb; the empty
// text for code 0 (nothing is opened) or an unknown code or kind.
QString codeDescription(quint8 code, qint32 kind);

// The SGK workplace number in its seven pieces of 1, 5, 2, 9, 3, 2 and 2
// characters joined by "-" (missing pieces empty, all six "-" present).
QString SskNoFormatla(const QString &sskNo);

} // namespace core
