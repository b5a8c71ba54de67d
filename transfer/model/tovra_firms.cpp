/*
 * Reads the bookkeeping program's firm list and per-firm staff files, and writes a chosen firm
 * into a database. firbilPath and iscibilPath build the file paths, tovraFirmalari lists the
 * FIRTABLO rows, and iscibilOku parses the fixed-width staff lines. tovraFirmaYaz then writes the
 * firm into Firma and its staff into PersonelBilgi inside one transaction.
 */
#include "transfer/model/tovra_firms.h"

#include "personnel/model/card_record.h"

#include "platform/db/database.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"

#include <QFile>

namespace transfer {

namespace fs = platform::fs;
using platform::db::Database;
using platform::db::Recordset;

QString firbilPath(const QString &folder) { return fs::resolve(fs::join(folder.trimmed(), QStringLiteral("FIRBIL.MDB"))); }

QString iscibilPath(const QString &folder, const QString &sira)
{
    // Folder "Tovra" with sequence " 7" gives Tovra/FRM7/ISCIBIL.TXT, passed through fs::resolve.
    return fs::resolve(fs::join(fs::join(folder.trimmed(), QStringLiteral("FRM") + sira.trimmed()),
                                QStringLiteral("ISCIBIL.TXT")));
}

QVector<TovraFirma> tovraFirmalari(platform::db::SiblingFile &firbil)
{
    QVector<TovraFirma> firms;
    const auto rows = platform::db::orderedBy(firbil.rows(QStringLiteral("FIRTABLO")), QStringLiteral("FIRMA_SIRA"));
    for (const platform::db::SiblingRow &r : rows)
        firms << TovraFirma{r.text(QStringLiteral("FIRMA_KOD")), r.text(QStringLiteral("FIRMA_AD")),
                            r.text(QStringLiteral("FIRMA_CDY")), r.text(QStringLiteral("FIRMA_VNO")),
                            r.text(QStringLiteral("FIRMA_SIRA")), r.text(QStringLiteral("FIRMA_FAAL"))};
    return firms;
}

QVector<TovraIsci> iscibilOku(const QString &path)
{
    QVector<TovraIsci> lines;
    QFile file(fs::resolve(path));
    // A file that cannot be opened gives an empty list, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // Lines are split at '\n', and a trailing '\r' is dropped below, so both Windows and Unix line
    // endings read the same.
    const QList<QByteArray> raw = file.readAll().split('\n');
    for (QByteArray bytes : raw) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = platform::ini::fromWindows1254(bytes);
        if (line.trimmed().isEmpty())
            continue;
        // Fields are fixed columns of 15, 20, 20 and 10 characters. On a short line, QString::mid
        // gives empty text for any field past the line's end.
        TovraIsci isci{line.mid(0, 15).trimmed(), line.mid(15, 20).trimmed(), line.mid(35, 20).trimmed(),
                       line.mid(55, 10).trimmed()};
        if (!isci.tcno.isEmpty())
            lines << isci;
    }
    return lines;
}

void tovraFirmaYaz(Database &db, const QString &ad, const QString &vno, const QVector<TovraIsci> &isciler)
{
    // The commit is the last step, after the firm row and every staff card have been written.
    platform::db::Transaction tx(db);
    Recordset firma = db.openDynaset(QStringLiteral("Firma"));
    // Only the first Firma row is written: it is edited when one exists, and added when the table
    // is empty.
    if (firma.eof())
        firma.addNew();
    else
        firma.edit();
    firma.setValue(QStringLiteral("isyeriAdi"), ad.trimmed());
    firma.setValue(QStringLiteral("vergiNosu"), vno.trimmed());
    firma.update();
    for (const TovraIsci &isci : isciler) {
        // Each staff line looks up its card by Per_Tcno. A number not yet there gets a new card;
        // an existing one is edited in place.
        Recordset kart = db.openDynaset(QStringLiteral("PersonelBilgi"), QStringLiteral("Per_Tcno = ?"), {isci.tcno});
        if (kart.eof())
            kart.addNew();
        else
            kart.edit();
        // Values are stored through metinKaydet and tarihKaydet rather than written raw.
        kart.setValue(QStringLiteral("Per_Tcno"), personnel::metinKaydet(isci.tcno));
        kart.setValue(QStringLiteral("Per_Ad"), personnel::metinKaydet(isci.ad));
        kart.setValue(QStringLiteral("Per_Soyad"), personnel::metinKaydet(isci.soyad));
        kart.setValue(QStringLiteral("Per_IseIlkGirisTarihi"), personnel::tarihKaydet(isci.ilkGiris));
        kart.update();
    }
    tx.commit();
}

} // namespace transfer
