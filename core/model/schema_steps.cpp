#include "core/model/schema_steps.h"

#include "core/model/month_rates.h"
#include "core/model/sgk_statu.h"

#include <QStringList>

#include <iterator>

namespace core {

namespace {

// A column a step adds, with the step's number: the version a file has
// after it.
struct EklenenKolon {
    int adim;
    const char *tablo;
    const char *kolon;
    const char *tanim; // the column's type and default as the template has them
    // How an earlier version of the program added it when the institution
    // was chosen (a double column, not required), or none.
    const char *onceki;
    // What the rows stored before the step take: an SQL expression over the
    // table, or none (NULL).
    QString (*doldur)() = nullptr;
};

// The steps in order.
constexpr EklenenKolon kKolonlar[] = {
    // 1: the columns the institution choice added to files that lacked them.
    {1, "PersonelPuantaj", "YemekMuaf", "REAL", "REAL"},
    {1, "Firma", "analikSigortasi_isci", "REAL DEFAULT 0", "REAL"},
    {1, "Firma", "hastalikSigortasi_isci", "REAL DEFAULT 0", "REAL"},
    // 2: the wage a month was calculated with; a month stored before reads
    // the card's.
    {2, "PersonelPuantaj", "PUA_UCRET", "REAL", nullptr},
    // 3: the SGK status a month was worked out with; a month stored before
    // takes its card's ("0" without one).
    {3, "PersonelPuantaj", "PUA_SSKSTATU", "TEXT(2)", nullptr, [] {
         return QStringLiteral("COALESCE(") + kartinSgkStatusuSql() + QStringLiteral(", '0')");
     }},
    // 4: the rates the month was priced at; a month stored before takes
    // those its amounts tell, its card's and the firm's as they are for the
    // rest (kAdimDolgulari).
    {4, "PersonelPuantaj", "PUA_ORAN_SGK", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_KISAVADE", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_MALULYASLILIK", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_MALULYASLILIK_ISCI", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_GENELSAGLIK", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_GENELSAGLIK_ISCI", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_EMEKLI_KISAVADE", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_DESTEK", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ISSIZLIK", "TEXT(1)", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_ISSIZLIKISVEREN", "REAL", nullptr},
    {4, "PersonelPuantaj", "PUA_ORAN_ISSIZLIKISCI", "REAL", nullptr},
};
static_assert(kKolonlar[std::size(kKolonlar) - 1].adim == kPersonelSemaSurumu);

// What a step fills in the rows stored before it, once its columns are
// there, beside the columns' own fills.
struct AdimDolgusu {
    int adim;
    void (*doldur)(platform::db::Database &db);
};
constexpr AdimDolgusu kAdimDolgulari[] = {{4, &ayOranlariniTamamla}};

// True when the file has every table the steps change.
bool tablolariVar(platform::db::Database &db)
{
    const QStringList tablolar = db.tableNames();
    for (const EklenenKolon &k : kKolonlar)
        if (!tablolar.contains(QLatin1String(k.tablo), Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

int semaSurumu(platform::db::Database &db)
{
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void personelSemaAdimlari(platform::db::Database &db)
{
    if (semaSurumu(db) >= kPersonelSemaSurumu)
        return;
    for (int adim = 1; adim <= kPersonelSemaSurumu; ++adim) {
        platform::db::Transaction t(db);
        // Read under the lock: another copy may have run the step.
        if (semaSurumu(db) >= adim) {
            t.commit();
            continue;
        }
        if (!tablolariVar(db))
            return; // not an institution database: nothing changed
        for (const EklenenKolon &k : kKolonlar) {
            const QString tablo = QLatin1String(k.tablo);
            if (k.adim != adim || db.columnNames(tablo).contains(QLatin1String(k.kolon), Qt::CaseInsensitive))
                continue; // another step's, or added by an earlier version of the program
            db.execute(QStringLiteral("ALTER TABLE ") + tablo + QStringLiteral(" ADD COLUMN ")
                       + QLatin1String(k.kolon) + QLatin1Char(' ') + QLatin1String(k.tanim));
            if (k.doldur)
                db.execute(QStringLiteral("UPDATE ") + tablo + QStringLiteral(" SET ") + QLatin1String(k.kolon)
                           + QStringLiteral(" = ") + k.doldur());
        }
        for (const AdimDolgusu &d : kAdimDolgulari)
            if (d.adim == adim)
                d.doldur(db);
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(adim));
        t.commit();
    }
}

QStringList adimKolonBicimleri(const QString &table, const QString &column)
{
    QStringList bicimler;
    for (const EklenenKolon &k : kKolonlar) {
        if (table.compare(QLatin1String(k.tablo), Qt::CaseInsensitive) != 0
            || column.compare(QLatin1String(k.kolon), Qt::CaseInsensitive) != 0)
            continue;
        bicimler << QLatin1String(k.kolon) + QLatin1Char(' ') + QLatin1String(k.tanim);
        if (k.onceki)
            bicimler << QLatin1Char('"') + QLatin1String(k.kolon) + QStringLiteral("\" ") + QLatin1String(k.onceki);
    }
    return bicimler;
}

bool adimlaEklenir(const QString &table, const QString &column, int surum)
{
    for (const EklenenKolon &k : kKolonlar)
        if (k.adim > surum && table.compare(QLatin1String(k.tablo), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(k.kolon), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace core
