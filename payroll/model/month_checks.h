#pragma once
// What a month may hold: the values of a card and a month that the
// calculation reads as a byte (codes, day and child counts, the exit
// reason) and that lie outside 0-255, as taken over from an earlier
// program's file. The timesheet's load and "Maaş Hesapla", the carry, the
// bulk carry and the bulk calculation all ask here, and name what they
// refuse in the same words.
#include "core/model/database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace payroll {

struct AyDegerleri;

// A value that does not fit: its caption and the value as stored or shown.
struct SigmayanDeger {
    QString alan;
    QString deger;
    bool operator==(const SigmayanDeger &) const = default;
};

// Who reads them: the carry (the month's days and codes, the card's child
// count, and the card's exit reason when the exit lies in the month carried
// into), or a month's load and calculation (the codes and the child count,
// and the card's exit reason when the exit lies in the month; the days are
// shown as stored, or give way to a bulk run's own).
enum class SigmayanOkuma { Aktarim, Ay };
// Those of the person's card and month yil/ay.
QVector<SigmayanDeger> sigmayanDegerler(core::Database &db, const QString &tcno, int yil, int ay,
                                        SigmayanOkuma okuma = SigmayanOkuma::Aktarim);
// Those of a month as a screen holds it: the day counts, the entry and exit
// days, the codes, and the paid days' total the SGK-day count adds up.
QVector<SigmayanDeger> sigmayanDegerler(const AyDegerleri &d);

// The income and deduction rows of a month as a screen holds it with an
// amount but no code, which no base would take: "GELİRLER, 2. satır", the
// incomes first, then "GİDERLER, 1. satır", in order.
QStringList kodsuzTutarlar(const AyDegerleri &d);
// The refusal naming them.
QString kodsuzTutarMesaji(const QStringList &satirlar);

// "Çocuk Sayısı = 300, Ek Gelir 1 Kodu = 256".
QString sigmayanlarMetni(const QVector<SigmayanDeger> &degerler);
// A refusal naming them: `yapilmayan` says what was not done ("aktarım
// yapılmadı").
QString sigmayanDegerMesaji(const QString &yapilmayan, const QVector<SigmayanDeger> &degerler);

} // namespace payroll
