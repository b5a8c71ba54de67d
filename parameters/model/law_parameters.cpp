#include "parameters/model/law_parameters.h"

#include "core/base/text_utils.h"

#include <limits>

namespace parameters {

using core::Database;
using core::Recordset;

namespace {

QString iso(const QDate &date) { return date.toString(Qt::ISODate); }

QStringList valueColumns()
{
    QStringList columns;
    for (const char *c : kTutarKolonlari)
        columns << QLatin1String(c);
    for (const char *c : kOranKolonlari)
        columns << QLatin1String(c);
    columns << QStringLiteral("gunlukCalismaSaati") << QStringLiteral("sskTabanSecimi");
    return columns;
}

QVariantList values(const KanunParametreSeti &set)
{
    QVariantList list;
    for (double v : set.tutarlar)
        list << v;
    for (double v : set.oranlar)
        list << v;
    list << set.gunlukCalismaSaati << set.sskTabanSecimi;
    return list;
}

QVector<VergiMatrahi> readBrackets(Database &db, const QDate &date, int limit)
{
    QVector<VergiMatrahi> brackets;
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT vergimatrahi, Orani FROM VergiMatrahlari WHERE GecerlilikTarihi=? ORDER BY rowid"),
        {iso(date)});
    for (; !rs.eof() && brackets.size() < limit; rs.moveNext())
        brackets.append({rs.number(QStringLiteral("vergimatrahi")), rs.number(QStringLiteral("Orani"))});
    return brackets;
}

std::optional<KanunParametreSeti> readSet(Database &db, const QDate &date, int bracketLimit)
{
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT * FROM KanunParametreleri WHERE GecerlilikTarihi=?"),
                                   {iso(date)});
    if (rs.eof())
        return std::nullopt;
    KanunParametreSeti set;
    set.GecerlilikTarihi = date;
    for (size_t i = 0; i < kTutarKolonlari.size(); ++i)
        set.tutarlar[i] = rs.number(QLatin1String(kTutarKolonlari[i]));
    for (size_t i = 0; i < kOranKolonlari.size(); ++i)
        set.oranlar[i] = rs.number(QLatin1String(kOranKolonlari[i]));
    set.gunlukCalismaSaati = int(rs.number(QStringLiteral("gunlukCalismaSaati")));
    set.sskTabanSecimi = rs.text(QStringLiteral("sskTabanSecimi"));
    set.matrahlar = readBrackets(db, date, bracketLimit);
    return set;
}

} // namespace

QDate tarihMetni(const QString &text)
{
    if (!core::IsValidDate(text))
        return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
}

QString tarihYazisi(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QList<QDate> GecerlilikTarihleri(Database &db)
{
    QList<QDate> dates;
    Recordset rs = db.openSnapshot(QStringLiteral(
        "SELECT GecerlilikTarihi FROM KanunParametreleri GROUP BY GecerlilikTarihi ORDER BY GecerlilikTarihi DESC"));
    for (; !rs.eof(); rs.moveNext())
        dates << rs.date(QStringLiteral("GecerlilikTarihi"));
    return dates;
}

std::optional<KanunParametreSeti> ParametreSetiOku(Database &db, const QDate &date)
{
    return readSet(db, date, std::numeric_limits<int>::max());
}

QVector<VergiMatrahi> VergiMatrahlariOku(Database &db, const QDate &date)
{
    return readBrackets(db, date, std::numeric_limits<int>::max());
}

std::optional<QDate> YururlukTarihi(Database &db, const QDate &at)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(GecerlilikTarihi) FROM KanunParametreleri "
                                                "WHERE GecerlilikTarihi<=?"),
                                 {iso(at)});
    if (v.isNull())
        return std::nullopt;
    return QDate::fromString(v.toString(), Qt::ISODate);
}

std::optional<KanunParametreSeti> YururluktekiSet(Database &db, const QDate &at)
{
    const auto date = YururlukTarihi(db, at);
    if (!date)
        return std::nullopt;
    return readSet(db, *date, kEnFazlaMatrah);
}

void ParametreSetiKaydet(Database &db, const KanunParametreSeti &set)
{
    const QString date = iso(set.GecerlilikTarihi);
    const QStringList columns = valueColumns();
    QVariantList params = values(set);
    platform::db::Transaction tx(db);
    const bool exists = !db.scalar(QStringLiteral("SELECT 1 FROM KanunParametreleri WHERE GecerlilikTarihi=?"), {date})
                             .isNull();
    if (exists) {
        params << date;
        db.execute(QStringLiteral("UPDATE KanunParametreleri SET %1=? WHERE GecerlilikTarihi=?")
                       .arg(columns.join(QStringLiteral("=?, "))),
                   params);
    } else {
        params.prepend(date);
        db.execute(QStringLiteral("INSERT INTO KanunParametreleri (GecerlilikTarihi, %1) VALUES (?%2)")
                       .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
                   params);
    }
    db.execute(QStringLiteral("DELETE FROM VergiMatrahlari WHERE GecerlilikTarihi=?"), {date});
    for (const VergiMatrahi &m : set.matrahlar) {
        if (m.vergimatrahi > 0)
            db.execute(QStringLiteral("INSERT INTO VergiMatrahlari (GecerlilikTarihi, vergimatrahi, Orani) "
                                      "VALUES (?, ?, ?)"),
                       {date, m.vergimatrahi, m.Orani});
    }
    tx.commit();
}

void ParametreSetiSil(Database &db, const QDate &date)
{
    platform::db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM KanunParametreleri WHERE GecerlilikTarihi=?"), {iso(date)});
    db.execute(QStringLiteral("DELETE FROM VergiMatrahlari WHERE GecerlilikTarihi=?"), {iso(date)});
    tx.commit();
}

} // namespace parameters
