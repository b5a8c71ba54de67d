#pragma once
// The persons employed in a month: the period of the timesheet screens, the
// employment test and the person list of an institution's database.
#include "core/model/database.h"
#include "personnel/model/staff_list.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace payroll {

// A month of the timesheet screens.
struct Donem {
    int yil = 0;
    int ay = 0; // 1 to 12

    QDate ayBasi() const { return QDate(yil, ay, 1); }
    // The last day of the month: the day before the 1st of the next month.
    QDate sonu() const { return ayBasi().addMonths(1).addDays(-1); }
    // The period end as the program's date text "dd.mm.yyyy".
    QString sonuMetni() const { return sonu().toString(QStringLiteral("dd.MM.yyyy")); }
};

// The period after one of the four arrows of the period box: 0 a year back,
// 1 a year on, 2 a month back, 3 a month on (months wrap into the next or
// previous year). Any other index leaves the period as it is.
Donem donemAdimi(const Donem &donem, int ok);

// The period title of the screens: the year as its box shows it, " - ", the
// month's name.
QString donemBasligi(const QString &yilMetni, int ay);

// True when the person was employed on some day of the month: the first
// entry date is valid and not after the period end, and there is no valid
// exit date, or the exit date is on or after the 1st of the month, or a valid
// re-entry date lies on or after the exit date and not after the period end.
// Dates are texts "dd.mm.yyyy"; one that fails the date test counts as absent.
bool calisiyorMu(const QString &ilkGiris, const QString &cikis, const QString &sonGiris, const Donem &donem);
// The same on the dates (an invalid one counts as absent).
bool calisiyorMu(const QDate &ilk, const QDate &ayrilis, const QDate &donus, const Donem &donem);

// One person of the list; the dates as date texts, "" when not valid.
using PersonelSatiri = personnel::PersonelListeKaydi;

// The persons of the database employed in the month, names trimmed. Sorted by
// first name and surname, or by surname and first name when `soyadinaGore`,
// in Turkish alphabetical order. A letter keeps the names (surnames when
// `soyadinaGore`) whose first letter in Turkish upper case is that letter;
// a blank letter or "*" keeps everyone. Failures throw platform::Error.
QVector<PersonelSatiri> personelListesi(core::Database &db, const QString &harf, bool soyadinaGore,
                                        const Donem &donem);

// The persons of the database employed in the month for the payroll and
// document screens: every card, in the order of department, first name and
// surname (Turkish alphabetical order), names trimmed. Failures throw
// platform::Error.
QVector<PersonelSatiri> belgePersonelListesi(core::Database &db, const Donem &donem);

} // namespace payroll
