#pragma once
// The sibling bookkeeping program's firms and their staff lists, and what
// taking a firm over writes into its new institution.
#include "platform/db/sibling_file.h"

#include <QString>
#include <QVector>

namespace platform::db {
class Database;
}

namespace transfer {

// A row of FIRTABLO in FIRBIL.MDB, values as text (a Null as empty).
struct TovraFirma {
    QString kod, ad, cdy, vno, sira, faal;
};

// FIRBIL.MDB in the folder (found in any spelling).
QString firbilPath(const QString &folder);
// The firm's staff list: folder trimmed, "/FRM" + sequence number trimmed,
// "/ISCIBIL.TXT".
QString iscibilPath(const QString &folder, const QString &sira);

// The firms of the file ordered by FIRMA_SIRA (as numbers when both are).
QVector<TovraFirma> tovraFirmalari(platform::db::SiblingFile &firbil);

// One line of ISCIBIL.TXT.
struct TovraIsci {
    QString tcno, ad, soyad, ilkGiris;
};
// The staff list as Windows-1254 text, fields cut at characters 1-15,
// 16-35, 36-55 and 56-65 and trimmed; blank lines and lines without an
// identity number are left out. A missing file gives no line.
QVector<TovraIsci> iscibilOku(const QString &path);

// Writes the firm's name and tax number into the Firma row (added when the
// table is empty) and its staff into PersonelBilgi, in one transaction: an
// identity number already there is updated in place. A first entry date
// that is no valid date is stored as Null.
void tovraFirmaYaz(platform::db::Database &db, const QString &ad, const QString &vno,
                   const QVector<TovraIsci> &isciler);

} // namespace transfer
