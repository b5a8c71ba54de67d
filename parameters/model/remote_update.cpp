/*
 * Fetches the newest law-parameter set from the remote server and turns it into a
 * KanunParametreSeti. Columns are found by case-insensitive name, so the server's spelling of
 * column names does not matter. The newest row by validity date supplies the values. Its raw date
 * value is then bound again to select that date's brackets, which are sorted by upper limit.
 * Nothing is written locally.
 */
#include "parameters/model/remote_update.h"

#include "core/model/remote_server.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "platform/error.h"
#include "platform/net/remote_db.h"

#include <QDateTime>
#include <algorithm>

namespace parameters {

namespace {

// Accepts a date, a date-time (its time is dropped) or text. Text is first tried as ISO on its
// first ten characters, then handed to core::ReadDate, and an invalid date results when neither
// works.
QDate dateOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d : core::ReadDate(text).value_or(QDate());
}

// A column missing from the row reads as 0.
double number(const QVariantMap &row, const char *column)
{
    // Column names as the server spells them, matched without regard to case.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return core::NumOrZeroValue(it.value());
    return 0;
}

// A missing column gives a null QVariant.
QVariant field(const QVariantMap &row, const char *column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

} // namespace

std::optional<KanunParametreSeti> UzakParametreSetiOku(platform::net::RemoteDatabase &server)
{
    const QString schema = QLatin1String(core::kRemoteSchema);
    const QList<QVariantMap> rows = server.select(
        QStringLiteral("SELECT * FROM %1.KanunParametreleri ORDER BY GecerlilikTarihi DESC").arg(schema));
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &row = rows.first();
    KanunParametreSeti set;
    const QVariant stored = field(row, "GecerlilikTarihi");
    set.GecerlilikTarihi = dateOf(stored);
    if (!set.GecerlilikTarihi.isValid())
        throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    for (std::size_t i = 0; i < kParametreSayisi; ++i)
        deger(set, i) = number(row, kKanunParametreleri[i].kolon);
    set.gunlukCalismaSaati = number(row, "gunlukCalismaSaati");
    // Any value other than exactly "S" is stored as empty.
    set.sskTabanSecimi = core::NzText(field(row, "sskTabanSecimi")) == QLatin1String("S") ? QStringLiteral("S") : QString();

    // The brackets of this very date, all of them, by upper limit.
    const QList<QVariantMap> brackets = server.select(
        QStringLiteral("SELECT * FROM %1.VergiMatrahlari WHERE GecerlilikTarihi = ?").arg(schema), {stored});
    for (const QVariantMap &b : brackets)
        set.matrahlar.append({number(b, "vergimatrahi"), number(b, "Orani")});
    std::stable_sort(set.matrahlar.begin(), set.matrahlar.end(),
                     [](const VergiMatrahi &a, const VergiMatrahi &b) { return a.vergimatrahi < b.vergimatrahi; });
    return set;
}

} // namespace parameters
