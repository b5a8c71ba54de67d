/*
 * Reads, checks, saves and deletes the law-parameter sets kept per validity date: one row in
 * KanunParametreleri plus that date's rows in VergiMatrahlari. The column list and the value list
 * are both built by walking kKanunParametreleri and then appending the two extra columns, so their
 * positions line up. Every date is bound as ISO text. The loader for the set in force finds the
 * latest date not after a given day, refuses oversized bracket lists and sorts the brackets. The
 * save applies the same limit to the brackets it keeps before it writes anything.
 */
#include "parameters/model/law_parameters.h"

#include "core/base/value_utils.h"
#include "platform/error.h"

#include <algorithm>

namespace parameters {

using core::Database;
using core::Recordset;

namespace {

// Dates are stored and matched as yyyy-MM-dd text, so every lookup by date passes through this.
QString iso(const QDate &date) { return date.toString(Qt::ISODate); }

// Its order must match values(): the table's columns in table order, then gunlukCalismaSaati and
// sskTabanSecimi. ParametreSetiKaydet pairs the two lists by position.
QStringList valueColumns()
{
    QStringList columns;
    for (const KanunParametresi &p : kKanunParametreleri)
        columns << QLatin1String(p.kolon);
    columns << QStringLiteral("gunlukCalismaSaati") << QStringLiteral("sskTabanSecimi");
    return columns;
}

QVariantList values(const KanunParametreSeti &set)
{
    QVariantList list;
    for (std::size_t i = 0; i < kParametreSayisi; ++i)
        list << deger(set, i);
    list << set.gunlukCalismaSaati << set.sskTabanSecimi;
    return list;
}

double number(const Recordset &rs, const char *column) { return core::NumOrZeroValue(rs.value(QLatin1String(column))); }

// ORDER BY rowid returns the brackets in insertion order, which is the order the last save wrote
// them.
QVector<VergiMatrahi> readBrackets(Database &db, const QDate &date)
{
    QVector<VergiMatrahi> brackets;
    Recordset rs = db.openSnapshot(
        QStringLiteral("SELECT vergimatrahi, Orani FROM VergiMatrahlari WHERE GecerlilikTarihi=? ORDER BY rowid"),
        {iso(date)});
    for (; !rs.eof(); rs.moveNext())
        brackets.append({number(rs, "vergimatrahi"), number(rs, "Orani")});
    return brackets;
}

// Both the loader and the save throw this; the message names the date and the count, then gives
// the general limit text.
[[noreturn]] void tooManyBrackets(const QDate &date, qsizetype count)
{
    throw platform::Error(platform::ErrSubscriptOutOfRange,
                          QStringLiteral("%1 tarihli parametrelerde %2 vergi matrahı var. ")
                                  .arg(tarihYazisi(date))
                                  .arg(count)
                              + fazlaMatrahMetni());
}

// Brackets come back here unsorted and uncounted; only YururluktekiSet sorts them and enforces
// kEnFazlaMatrah.
std::optional<KanunParametreSeti> readSet(Database &db, const QDate &date)
{
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT * FROM KanunParametreleri WHERE GecerlilikTarihi=?"),
                                   {iso(date)});
    if (rs.eof())
        return std::nullopt;
    KanunParametreSeti set;
    set.GecerlilikTarihi = date;
    // deger() sends each table row to its slot in tutarlar or oranlar, so column i fills the
    // matching member.
    for (std::size_t i = 0; i < kParametreSayisi; ++i)
        deger(set, i) = number(rs, kKanunParametreleri[i].kolon);
    set.gunlukCalismaSaati = number(rs, "gunlukCalismaSaati");
    set.sskTabanSecimi = rs.text(QStringLiteral("sskTabanSecimi"));
    set.matrahlar = readBrackets(db, date);
    return set;
}

} // namespace

QString fazlaMatrahMetni()
{
    return QStringLiteral("Bir geçerlilik tarihine en fazla %1 vergi matrahı girilebilir.").arg(kEnFazlaMatrah);
}

QString tarihYazisi(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QList<QDate> GecerlilikTarihleri(Database &db)
{
    QList<QDate> dates;
    // GROUP BY gives one entry per date even if several rows share it.
    Recordset rs = db.openSnapshot(QStringLiteral(
        "SELECT GecerlilikTarihi FROM KanunParametreleri GROUP BY GecerlilikTarihi ORDER BY GecerlilikTarihi DESC"));
    for (; !rs.eof(); rs.moveNext())
        dates << rs.date(QStringLiteral("GecerlilikTarihi"));
    return dates;
}

std::optional<KanunParametreSeti> ParametreSetiOku(Database &db, const QDate &date) { return readSet(db, date); }

QVector<VergiMatrahi> VergiMatrahlariOku(Database &db, const QDate &date) { return readBrackets(db, date); }

std::optional<QDate> YururlukTarihi(Database &db, const QDate &at)
{
    // MAX over ISO text picks the latest date, because yyyy-MM-dd sorts like the date itself. For
    // example, at 2024-03-01 with rows 2023-07-01 and 2024-01-01, the result is 2024-01-01.
    const QString stored = db.scalar(QStringLiteral("SELECT MAX(GecerlilikTarihi) FROM KanunParametreleri "
                                                    "WHERE GecerlilikTarihi<=?"),
                                     {iso(at)})
                               .toString();
    const QDate date = QDate::fromString(stored, Qt::ISODate);
    // A NULL result (no date qualifies) becomes an empty string, and a value longer than ten
    // characters, such as one carrying a time, also fails here. Both give none.
    if (stored.size() != 10 || !date.isValid())
        return std::nullopt;
    return date;
}

std::optional<KanunParametreSeti> YururluktekiSet(Database &db, const QDate &at)
{
    const auto date = YururlukTarihi(db, at);
    if (!date)
        return std::nullopt;
    std::optional<KanunParametreSeti> set = readSet(db, *date);
    if (!set)
        return std::nullopt;
    // This counts every stored bracket, zero limits included, and throws rather than returning
    // none.
    if (set->matrahlar.size() > kEnFazlaMatrah)
        tooManyBrackets(*date, set->matrahlar.size());
    // The sort is stable, so brackets with equal limits keep their stored order.
    std::stable_sort(set->matrahlar.begin(), set->matrahlar.end(),
                     [](const VergiMatrahi &a, const VergiMatrahi &b) { return a.vergimatrahi < b.vergimatrahi; });
    return set;
}

int saklanacakMatrahSayisi(const QVector<VergiMatrahi> &matrahlar)
{
    return int(std::count_if(matrahlar.begin(), matrahlar.end(), [](const VergiMatrahi &m) { return m.vergimatrahi > 0; }));
}

std::optional<int> tamSaat(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Only ASCII digits pass, so signs, decimal points and inner spaces are refused.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // More than three digits are pushed past the limit instead of parsed, so toInt never sees a
    // long digit string. For example, "0300" becomes 256 and is refused, while "255" passes.
    const int saat = t.size() <= 3 ? t.toInt() : kEnFazlaCalismaSaati + 1;
    return saat <= kEnFazlaCalismaSaati ? std::optional<int>(saat) : std::nullopt;
}

std::optional<SigmayanDeger> sigmayanDeger(const KanunParametreSeti &set)
{
    // NaN fails both comparisons, so it does not fit either.
    auto fits = [](double v, double max) { return v >= 0 && v <= max; };
    // The checks run in screen order and stop at the first failure, so only one value is reported
    // at a time.
    for (int i = 0; i < int(set.tutarlar.size()); ++i)
        if (!fits(set.tutarlar[i], kParametreTutarSiniri))
            return SigmayanDeger{SigmayanDeger::Tutar, i};
    for (int i = 0; i < int(set.oranlar.size()); ++i)
        if (!fits(set.oranlar[i], kParametreOranSiniri))
            return SigmayanDeger{SigmayanDeger::Oran, i};
    // The hours must also be whole: 8.5 is within range but fails the second test.
    if (!fits(set.gunlukCalismaSaati, kEnFazlaCalismaSaati) || set.gunlukCalismaSaati != int(set.gunlukCalismaSaati))
        return SigmayanDeger{SigmayanDeger::CalismaSaati, 0};
    for (int i = 0; i < set.matrahlar.size(); ++i) {
        const VergiMatrahi &m = set.matrahlar[i];
        // Brackets a save would drop (a limit of 0, a negative limit or NaN) are not checked, the
        // same rule saklanacakMatrahSayisi counts by.
        if (!(m.vergimatrahi > 0))
            continue;
        if (!fits(m.vergimatrahi, kParametreTutarSiniri))
            return SigmayanDeger{SigmayanDeger::MatrahSiniri, i};
        if (!fits(m.Orani, kParametreOranSiniri))
            return SigmayanDeger{SigmayanDeger::MatrahOrani, i};
    }
    return std::nullopt;
}

void ParametreSetiKaydet(Database &db, const KanunParametreSeti &set)
{
    // The limit is checked before the transaction opens, so a refused set writes nothing.
    if (const int count = saklanacakMatrahSayisi(set.matrahlar); count > kEnFazlaMatrah)
        tooManyBrackets(set.GecerlilikTarihi, count);
    const QString date = iso(set.GecerlilikTarihi);
    const QStringList columns = valueColumns();
    QVariantList params = values(set);
    platform::db::Transaction tx(db);
    const bool exists = !db.scalar(QStringLiteral("SELECT 1 FROM KanunParametreleri WHERE GecerlilikTarihi=?"), {date})
                             .isNull();
    if (exists) {
        // The date goes last for the WHERE clause. Joining with "=?, " plus the template's
        // trailing "=?" gives col1=?, col2=?, …, colN=?.
        params << date;
        db.execute(QStringLiteral("UPDATE KanunParametreleri SET %1=? WHERE GecerlilikTarihi=?")
                       .arg(columns.join(QStringLiteral("=?, "))),
                   params);
    } else {
        // The date goes first, to match GecerlilikTarihi at the head of the column list. The
        // leading "?" plus one ", ?" per column gives one placeholder per value.
        params.prepend(date);
        db.execute(QStringLiteral("INSERT INTO KanunParametreleri (GecerlilikTarihi, %1) VALUES (?%2)")
                       .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
                   params);
    }
    // The date's old brackets are deleted, and only those with a limit above 0 are inserted again,
    // in the given order, so the stored rowid order becomes the set's order.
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
    // Both tables are cleared for the date together. A date with no rows simply deletes nothing.
    platform::db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM KanunParametreleri WHERE GecerlilikTarihi=?"), {iso(date)});
    db.execute(QStringLiteral("DELETE FROM VergiMatrahlari WHERE GecerlilikTarihi=?"), {iso(date)});
    tx.commit();
}

} // namespace parameters
