#pragma once
// The odd ways a month row finds its card's SGK status, as data rows: one
// table for every reader of a month's status and for the schema step that
// stores it in months kept before.
#include "core/model/database.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QVariantList>

namespace testing {

// The identity number of the cases' person.
inline const QString kMonthCardTc = QStringLiteral("12345678901");

// Columns "cardNumbers" and "cardStatuses" (the cards in the order they were
// stored, a null status for none), "monthNumber" (the month's TCNO),
// "monthStatus" (stored with the month; null for a month stored without
// one) and "status", the status the month was worked out with ("0" for
// none). With `storedStatus` false only months stored without a status.
inline void monthCardRows(bool storedStatus)
{
    QTest::addColumn<QStringList>("cardNumbers");
    QTest::addColumn<QVariantList>("cardStatuses");
    QTest::addColumn<QString>("monthNumber");
    QTest::addColumn<QVariant>("monthStatus");
    QTest::addColumn<QString>("status");
    const QString tc = kMonthCardTc;
    const QVariant none;
    QTest::newRow("the card as stored") << QStringList{tc} << QVariantList{"2"} << tc << none << "2";
    QTest::newRow("card number stored with blanks")
        << QStringList{"  " + tc + " "} << QVariantList{"2"} << tc << none << "2";
    QTest::newRow("month number stored with blanks") << QStringList{tc} << QVariantList{"2"} << " " + tc + "  " << none
                                                     << "2";
    QTest::newRow("two cards of one number: the first") << QStringList{tc, tc} << QVariantList{"2", "1"} << tc << none
                                                        << "2";
    QTest::newRow("two cards of one number, the first without a status")
        << QStringList{tc, tc} << QVariantList{none, "2"} << tc << none << "0";
    QTest::newRow("a card with blanks before the card as stored")
        << QStringList{" " + tc, tc} << QVariantList{"2", "1"} << tc << none << "1";
    QTest::newRow("a card with blanks before the card as stored without a status")
        << QStringList{" " + tc, tc} << QVariantList{"2", none} << tc << none << "2";
    QTest::newRow("two cards with blanks: the first") << QStringList{tc + " ", " " + tc} << QVariantList{"1", "2"} << tc
                                                      << none << "1";
    QTest::newRow("card without a status") << QStringList{tc} << QVariantList{none} << tc << none << "0";
    QTest::newRow("no card of the number") << QStringList{"1234567890"} << QVariantList{"2"} << tc << none << "0";
    if (!storedStatus)
        return;
    QTest::newRow("the month's own status wins") << QStringList{tc} << QVariantList{"2"} << tc << QVariant("1") << "1";
    QTest::newRow("the month's own status without a card")
        << QStringList{} << QVariantList{} << tc << QVariant("2") << "2";
    QTest::newRow("the month's \"0\" wins over the card's")
        << QStringList{tc} << QVariantList{"2"} << tc << QVariant("0") << "0";
}

// The cards of a row of monthCardRows and its person's July 2016 (a premium
// base of 3.000, its status as given), with another person's card and July
// stored before them (a worker), into a file of the template's version.
inline void insertMonthCards(core::Database &db, const QStringList &cardNumbers, const QVariantList &cardStatuses,
                             const QString &monthNumber, const QVariant &monthStatus)
{
    db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu) VALUES ('55555555555', '1')");
    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, PUA_MTH_SIGORTA, "
               "PUA_SSKSTATU) VALUES ('55555555555', 2016, 7, '1', 'VELİ ARSLAN', 3000, NULL)");
    for (qsizetype i = 0; i < cardNumbers.size(); ++i)
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu) VALUES (?, ?)",
                   {cardNumbers.at(i), cardStatuses.at(i)});
    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, PUA_MTH_SIGORTA, "
               "PUA_SSKSTATU) VALUES (?, 2016, 7, '2', 'ALİ KAYA', 3000, ?)",
               {monthNumber, monthStatus});
}

} // namespace testing
