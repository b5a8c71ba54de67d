/*
 * Reads the sibling program's files through SiblingFile: the firm list from FIRTABLO and a firm's
 * yearly account plan from MHATABLO. Each row set is sorted by its sequence column before it
 * becomes the text the caller lists.
 */
#include "transfer/model/merla.h"

#include "platform/fs/files.h"

namespace transfer {

namespace fs = platform::fs;

QString firtanPath(const QString &folder) { return fs::resolve(fs::join(folder, QStringLiteral("FIRTAN.MDB"))); }

QStringList merlaFirmalari(platform::db::SiblingFile &firtan)
{
    QStringList items;
    for (const auto &r : platform::db::orderedBy(firtan.rows(QStringLiteral("FIRTABLO")), QStringLiteral("FIRMA_SIRA")))
        items << r.text(QStringLiteral("FIRMA_SIRA")) + QLatin1Char('-') + r.text(QStringLiteral("FIRMA_ADI")).trimmed();
    return items;
}

QString merlaHesapDosyasi(const QString &folder, const QString &merlaKurum, int year)
{
    // section returns the whole text when there is no "-", so a bare firm number works as it is.
    const QString firma = merlaKurum.section(QLatin1Char('-'), 0, 0);
    // The year is padded to four digits: year 987 with "12-ACME" gives "<folder>/MHA0987.12",
    // resolved to its existing spelling.
    return fs::resolve(fs::join(folder, QStringLiteral("MHA") + QString::number(year).rightJustified(4, QLatin1Char('0'))
                                            + QLatin1Char('.') + firma));
}

MerlaHesaplari merlaHesaplari(platform::db::SiblingFile &mha)
{
    MerlaHesaplari out;
    for (const auto &r : platform::db::orderedBy(mha.rows(QStringLiteral("MHATABLO")), QStringLiteral("MHA_SIRA"))) {
        out.hesaplar << r.text(QStringLiteral("MHA_KOD")).trimmed() + QLatin1Char('-')
                            + r.text(QStringLiteral("MHA_ACIKLAMA")).trimmed();
        // One sequence number is pushed per row beside its account, so hesaplar[i] and siralar[i]
        // always describe the same row.
        out.siralar << r.text(QStringLiteral("MHA_SIRA"));
    }
    return out;
}

const QStringList &merlaBordroKalemleri()
{
    // The list is a function-local static, so the returned reference stays valid for the rest of
    // the run.
    static const QStringList items{"MTH_BRUT", "SIGORTA",  "VERGI",           "DAMGAVERGISI",     "AGI",     "ISSIZLIKISVEREN",
                                   "NETUCRET", "GENELMESAIGELIRI", "FAZLAMESAIGELIRI", "VERGIINDIRIMI", "IKRAMIYE"};
    return items;
}

} // namespace transfer
