/*
 * Writes bulk field changes into PersonelBilgi and moves identity numbers across PersonelBilgi and
 * PersonelPuantaj. topluAktar builds one UPDATE from the fixed field columns, opens a transaction,
 * runs kartlariDenetle on each card as the change would leave it, then updates the ids in chunks
 * of kParca and commits. tcNoDegistir repeats tcEngeli inside its own transaction before writing.
 * Refusals and failures throw before commit.
 */
#include "personnel/model/bulk_changes.h"

#include "core/base/value_utils.h"
#include "personnel/model/card_checks.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QHash>
#include <optional>

namespace personnel {

namespace {

// A few hundred cards a statement: one prepare for many rows.
constexpr int kParca = 500;

// Builds n comma-separated placeholders, e.g. n = 3 gives "?,?,?"; callers only pass chunk sizes
// of at least 1.
QString yerTutucular(qsizetype n) { return QStringLiteral("?") + QStringLiteral(",?").repeated(n - 1); }

// Refuses the change when it would leave a card that the card screen would
// not store: the first such card in the order given is named. The wage
// type is the only checked field the change writes; the last tick of a
// field wins, as in the statement.
void kartlariDenetle(core::Database &db, const QVector<qint32> &perIds, const QVector<TopluAlan> &alanlar)
{
    const QString ucretKolonu = QStringLiteral("Per_UcretTipi");
    std::optional<QString> yeniUcretTipi;
    for (const TopluAlan &a : alanlar)
        if (kodKolonu(a.alan) == ucretKolonu)
            yeniUcretTipi = kodKaydet(a.sira);
    // Failures are gathered by Per_ID because the IN query's rows come back in no set order; the
    // loop at the end then names the first failing card in the caller's order.
    QHash<qint32, QString> hatalar;
    for (qsizetype bas = 0; bas < perIds.size(); bas += kParca) {
        const qsizetype n = qMin<qsizetype>(kParca, perIds.size() - bas);
        QVariantList params;
        for (qsizetype i = 0; i < n; ++i)
            params << perIds.at(bas + i);
        core::Recordset rs = db.openSnapshot(
            QStringLiteral("SELECT Per_ID, Per_Tcno, Per_Ad, Per_Soyad, Per_UcretTipi, Per_IseIlkGirisTarihi "
                           "FROM PersonelBilgi WHERE Per_ID IN (")
                + yerTutucular(n) + u')',
            params);
        for (; !rs.eof(); rs.moveNext()) {
            // When the change writes the wage type, the card is checked with the new value instead
            // of the stored one, since that is what the UPDATE will leave.
            const QVariant ucretTipi = yeniUcretTipi ? QVariant(*yeniUcretTipi) : rs.value(ucretKolonu);
            const DenetlenenKart kart = kayitliKart(rs.value(QStringLiteral("Per_Tcno")), rs.value(QStringLiteral("Per_Ad")),
                                                    rs.value(QStringLiteral("Per_Soyad")), ucretTipi,
                                                    rs.value(QStringLiteral("Per_IseIlkGirisTarihi")));
            // Passing true lets a missing hire date through, so only the wage type, the names and
            // the identity number can refuse.
            if (const KartHatasi hata = kartDenetle(kart, true)) {
                const QString ad = (kart.ad.trimmed() + u' ' + kart.soyad.trimmed()).trimmed();
                hatalar.insert(qint32(rs.value(QStringLiteral("Per_ID")).toLongLong()),
                               ad + QStringLiteral(" (TC: ") + kart.tcno + QStringLiteral("): ") + hata.mesaj);
            }
        }
    }
    for (const qint32 id : perIds)
        if (hatalar.contains(id))
            throw platform::Error(ErrInvalidPropertyValue, hatalar.value(id));
}

} // namespace

QVector<ListeSatiri> topluListe(core::Database &db)
{
    ListeSecimi secim;
    secim.tcnoAzalanOnce = true;
    return listeSatirlari(db, secim);
}

int topluAktar(core::Database &db, const QVector<qint32> &perIds, const QVector<TopluAlan> &alanlar)
{
    if (alanlar.isEmpty() || perIds.isEmpty())
        return 0;
    // Column names come from the card's fixed table, never from the caller.
    QStringList atamalar;
    QVariantList degerler;
    for (const TopluAlan &a : alanlar) {
        if (a.alan < 0 || a.alan >= kTopluAlanSayisi)
            throw platform::Error(platform::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        atamalar << kodKolonu(a.alan) + QStringLiteral("=?");
        degerler << kodKaydet(a.sira);
    }
    const QString set = QStringLiteral("UPDATE PersonelBilgi SET ") + atamalar.join(u',') + QStringLiteral(" WHERE Per_ID IN (");
    // The checks run in the same transaction as the updates, so they see the cards the updates
    // will change; a throw before commit leaves nothing committed.
    platform::db::Transaction tx(db);
    kartlariDenetle(db, perIds, alanlar);
    int degisen = 0;
    for (qsizetype bas = 0; bas < perIds.size(); bas += kParca) {
        const qsizetype n = qMin<qsizetype>(kParca, perIds.size() - bas);
        // The SET values come first and the ids after, matching the placeholders' order: 2 fields
        // and 3 ids give [v1, v2, id1, id2, id3].
        QVariantList params = degerler;
        for (qsizetype i = 0; i < n; ++i)
            params << perIds.at(bas + i);
        degisen += db.execute(set + yerTutucular(n) + u')', params);
    }
    tx.commit();
    return degisen;
}

TcEngeli tcEngeli(core::Database &db, const QString &yeni)
{
    TcEngeli e;
    core::Recordset kart = db.openSnapshot(
        QStringLiteral("SELECT Per_Ad, Per_Soyad FROM PersonelBilgi WHERE Per_Tcno=? ORDER BY Per_ID LIMIT 1"), {yeni});
    if (!kart.eof()) {
        e.tur = TcEngeli::KartVar;
        e.ad = core::NzText(kart.value(QStringLiteral("Per_Ad")));
        e.soyad = core::NzText(kart.value(QStringLiteral("Per_Soyad")));
        return e;
    }
    // Month rows are asked about only when no card holds the number, so KartVar wins over
    // PuantajVar.
    if (db.scalar(QStringLiteral("SELECT 1 FROM PersonelPuantaj WHERE TCNO=? LIMIT 1"), {yeni}).isValid())
        e.tur = TcEngeli::PuantajVar;
    return e;
}

TcEngeli tcNoDegistir(core::Database &db, qint32 perId, const QString &eski, const QString &yeni)
{
    platform::db::Transaction tx(db);
    // The obstacle test runs again inside the transaction, so it and the writes see one state; an
    // obstacle returns before commit.
    const TcEngeli engel = tcEngeli(db, yeni);
    if (engel)
        return engel;
    int kartlar = 0;
    // Matching on an empty old number would change every card and month row stored with a blank
    // one, so only the card perId is updated here.
    if (eski.isEmpty()) {
        kartlar = db.execute(QStringLiteral("UPDATE PersonelBilgi SET Per_Tcno=? WHERE Per_ID=?"), {yeni, perId});
    } else {
        // perId is not used on this path: every card holding the old number takes the new one, and
        // the month rows follow.
        kartlar = db.execute(QStringLiteral("UPDATE PersonelBilgi SET Per_Tcno=? WHERE Per_Tcno=?"), {yeni, eski});
        db.execute(QStringLiteral("UPDATE PersonelPuantaj SET TCNO=? WHERE TCNO=?"), {yeni, eski});
    }
    // The throw comes before commit, so the month update above is not committed either.
    if (kartlar == 0)
        throw platform::Error(platform::ErrItemNotFound,
                              QStringLiteral("Değiştirilecek personel kartı bulunamadı."));
    tx.commit();
    return {};
}

} // namespace personnel
