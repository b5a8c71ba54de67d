#pragma once
// The institution's cards as the DOS import reads them: placeholder identity
// numbers and the cards by SGK number.
#include "core/model/database.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace transfer {

// Placeholder identity numbers for persons without an 11-character one:
// above 99900000000 and above every identity number of the institution's
// cards, never one of `ayrilmis` (the numbers of the register being read).
// A number of more than 11 digits fails.
class GeciciNumaralar {
public:
    GeciciNumaralar(core::Database &db, QSet<QString> ayrilmis);
    QString sonraki() const;
    // A card was stored under this number.
    void kaydedildi(const QString &tcno);

private:
    double m_enBuyuk = 0;
    QSet<QString> m_ayrilmis;
};
// The next placeholder number of the institution.
QString GeriyeSAR(core::Database &db, const QSet<QString> &ayrilmis = {});

// The institution's cards by the numeric value of their SGK number, read
// once: of several cards with one value the one with the lowest Per_ID;
// cards whose SGK number reads as 0 are left out.
class SgkKartlari {
public:
    explicit SgkKartlari(core::Database &db);
    QString tcno(double sgkDegeri) const { return m_kartlar.value(sgkDegeri); }

private:
    QHash<double, QString> m_kartlar;
};
// The identity number of the card whose SGK number has the numeric value of
// the text's leading number; "" when there is none or that value is 0.
QString SSKno2TCNO(const QString &sgkNo, const SgkKartlari &kartlar);

} // namespace transfer
