/*
 * Reads and edits the definition-code tables, each chosen by an index into kKodTablolari. table
 * maps the index to a table name and throws for an index outside the list, so any function here
 * fails on a bad index before it builds its query. readRow fills a KodKaydi from the current row,
 * adding Sigorta and Vergi only for the Gelir list.
 */
#include "parameters/model/code_tables.h"

#include "core/base/value_utils.h"
#include "platform/error.h"

namespace parameters {

using core::Database;
using core::Recordset;

namespace {

QString table(int liste)
{
    if (liste < 0 || liste >= int(kKodTablolari.size()))
        throw platform::Error(platform::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    // The name comes from the fixed list and is put into the SQL text with arg; all values are
    // passed as parameters.
    return QLatin1String(kKodTablolari[size_t(liste)].tablo);
}

KodKaydi readRow(const Recordset &rs, int liste)
{
    KodKaydi k;
    k.TanimKodu = int(rs.number(QStringLiteral("TanimKodu")));
    k.TanimAciklamasi = rs.text(QStringLiteral("TanimAciklamasi"));
    // Other lists leave Sigorta and Vergi empty.
    if (liste == Gelir) {
        k.Sigorta = rs.text(QStringLiteral("Sigorta")).trimmed();
        k.Vergi = rs.text(QStringLiteral("Vergi")).trimmed();
    }
    return k;
}

} // namespace

// Empty text is code 0, and one or two ASCII digits give their value ("07" is 7). Longer text or
// any other character gives nullopt, so codes lie in 0..99.
std::optional<int> kodDegeri(const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() > 2)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

QVector<KodKaydi> KodlariOku(Database &db, int liste)
{
    QVector<KodKaydi> list;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY TanimKodu").arg(table(liste)));
    for (; !rs.eof(); rs.moveNext())
        list.append(readRow(rs, liste));
    return list;
}

QStringList KodSatirlari(Database &db, int liste)
{
    QStringList satirlar;
    for (const KodKaydi &k : KodlariOku(db, liste))
        satirlar << QString::number(k.TanimKodu) + u'-' + core::NzText(k.TanimAciklamasi);
    return satirlar;
}

std::optional<KodKaydi> KodBul(Database &db, int liste, int kod)
{
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE TanimKodu=?").arg(table(liste)), {kod});
    if (rs.eof())
        return std::nullopt;
    return readRow(rs, liste);
}

bool KodEkle(Database &db, int liste, const KodKaydi &kayit)
{
    // A code already present gives false without writing; the check and the insert are separate
    // statements.
    if (KodBul(db, liste, kayit.TanimKodu))
        return false;
    // Gelir always goes to GelirTanimlari with its four columns; other lists get the table from
    // table().
    if (liste == Gelir)
        db.execute(QStringLiteral("INSERT INTO GelirTanimlari (TanimKodu, TanimAciklamasi, Sigorta, Vergi) "
                                  "VALUES (?, ?, ?, ?)"),
                   {kayit.TanimKodu, kayit.TanimAciklamasi, kayit.Sigorta, kayit.Vergi});
    else
        db.execute(QStringLiteral("INSERT INTO %1 (TanimKodu, TanimAciklamasi) VALUES (?, ?)").arg(table(liste)),
                   {kayit.TanimKodu, kayit.TanimAciklamasi});
    return true;
}

void KodSil(Database &db, int liste, int kod)
{
    // A code that is not present deletes nothing, and no result is returned.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE TanimKodu=?").arg(table(liste)), {kod});
}

} // namespace parameters
