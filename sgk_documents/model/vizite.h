#pragma once
// The sick-visit papers: the person's card row, the latest service months
// before the document month up to 120 SGK days, and the relative records
// kept per person in the relative file. Failures throw platform::Error.
#include "core/model/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace sgk_documents {

// The document date of a typed date text: the text's date when it passes
// the date test, today otherwise.
QDate viziteBelgeTarihi(const QString &yazilan);

// The person's columns 1 to 15 of the sick-visit row (column 11, the leave
// total, empty); none when no card holds the identity number. Civil
// registry columns 4 to 8 stay empty without a registry row.
std::optional<QStringList> viziteKisisi(core::Database &db, const QString &tcno);

// The service months of the paper: the person's months before the month of
// `belgeTarihi` with SGK days, newest first, taken until their days reach
// 120 (the month that reaches it is the last one). Each month: year, month,
// SGK days, gross pay ("1234,50", "0,46"), the pay in words. `izin` adds up
// the excuse and annual leave days of the months taken, as a single.
struct HizmetAylari {
    QList<QStringList> aylar;
    float izin = 0;
};
HizmetAylari hizmetAylari(core::Database &db, const QString &tcno, const QDate &belgeTarihi);

// A relative record of the relative file: the spouse, or the son or the
// daughter (a child by its gender). Fields: identity number, name,
// nationality, birthplace, birth date.
struct YakinKaydi {
    std::array<QString, 5> alanlar;
    bool erkek = false; // the spouse's gender; a child's is its record's
};
// Reads the record of the person (section: identity number) from the file;
// missing file, section or keys read empty, a spouse without gender as a
// woman. No person (an empty identity number) reads nothing.
YakinKaydi yakinOku(const QString &dosya, const QString &tcno, bool esi, bool erkek);
// Writes every key of the record, empty ones included; the spouse's gender
// too. No person writes nothing.
void yakinYaz(const QString &dosya, const QString &tcno, bool esi, const YakinKaydi &kayit);

} // namespace sgk_documents
