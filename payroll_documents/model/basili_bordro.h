#pragma once
// The figures the payroll papers print from a payroll table. Every number is
// brought to hundredths once (kuruş of an amount, hundredths of a day), half
// away from zero; the sums of a row are made of its printed parts, and every
// total adds printed figures. The legal deductions of a row are settled so
// that gross + AGİ - deductions is the stored net: the net is what was paid.
#include "payroll_documents/model/bordro_table.h"

#include <QtGlobal>

#include <array>

namespace payroll_documents {

// One printed row: hundredths per column (index 0 and text columns unused).
struct BasiliSatir {
    std::array<qint64, kBordroKolonSayisi + 1> yuzde{};

    qint64 operator[](int kolon) const { return yuzde[size_t(kolon)]; }
    double deger(int kolon) const { return double(yuzde[size_t(kolon)]) / 100; }
    // Adds the totalled columns of `satir` (those the totals row sums).
    void ekle(const BasiliSatir &satir);
};

// One person-month row of the table as the papers print it.
//
// The legal deductions (SGK premium, unemployment, income tax, stamp tax) and
// the other deductions are each rounded; when gross + AGİ - their sum misses
// the stored net by what the rounding explains, the parts whose exact value
// lies nearest the other way round (income tax first on a tie) take the
// kuruş, each by one at most and never past the next kuruş of its exact
// value, so every printed part is its exact value rounded down or up. A part
// that is exact or 0 keeps its value, and so does an income tax that the AGİ
// equals (the AGİ is capped at it and prints the same). A month that does not
// balance by more than rounding prints its parts rounded as they are.
BasiliSatir basiliSatir(const BordroSatiri &satir);

// The whole table as printed: its person-month rows, the totals of the
// printed figures, and each person's totals. The table's own totals row is
// not used.
struct BasiliBordro {
    QVector<BasiliSatir> satirlar; // the table's person-month rows, in order
    BasiliSatir toplam;
    // A person is a run of consecutive rows with the same identity number,
    // SGK number and name (a yearly table's months of one card): kisi[i] is
    // the person of row i, kisiToplamlari[kisi[i]] the totals of its rows.
    QVector<int> kisi;
    QVector<BasiliSatir> kisiToplamlari;

    const BasiliSatir &kisiToplami(qsizetype satir) const
    {
        Q_ASSERT_X(satir < kisi.size(), "kisiToplami", "built without the persons' totals");
        static const BasiliSatir yok;
        return satir >= 0 && satir < kisi.size() ? kisiToplamlari[kisi[satir]] : yok;
    }
};
// Without `kisiToplamlari` the persons are not told apart (kisi and
// kisiToplamlari stay empty): a paper that prints no person's totals keeps
// no second copy of its rows.
BasiliBordro basiliBordro(const BordroTablosu &tablo, bool kisiToplamlari = true);

// The employer's two amounts of a printed row, in kuruş.
using BasiliIsverenPayi = IsverenKurusu;
// The employer's amounts of every printed row, and their totals: the
// premium from the row's printed SGK base, its SSK status (column 33) and
// the rates its month was priced at; the unemployment share as the month
// stores it, or for a month that stores none from the base at its rate
// (`kanunIssizlikOrani`, the law's in force at the month's end, for one that
// kept no rate).
struct BasiliIsverenPaylari {
    QVector<BasiliIsverenPayi> satirlar;
    BasiliIsverenPayi toplam;
};
BasiliIsverenPaylari basiliIsverenPaylari(const BordroTablosu &tablo, const BasiliBordro &baski,
                                          core::Oran kanunIssizlikOrani);

} // namespace payroll_documents
