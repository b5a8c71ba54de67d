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

// The whole table as printed: its person-month rows and the totals of the
// printed figures. The table's own totals row is not used.
struct BasiliBordro {
    QVector<BasiliSatir> satirlar; // the table's person-month rows, in order
    BasiliSatir toplam;
};
BasiliBordro basiliBordro(const BordroTablosu &tablo);

} // namespace payroll_documents
