#pragma once
// The sibling tradesmen program: its firm list FIRTAN.MDB and the yearly
// account plan of a firm.
#include "platform/db/sibling_file.h"

#include <QStringList>

namespace transfer {

// FIRTAN.MDB in the folder (found in any spelling).
QString firtanPath(const QString &folder);
// The firms as "FIRMA_SIRA-FIRMA_ADI" (name trimmed), ordered by FIRMA_SIRA.
QStringList merlaFirmalari(platform::db::SiblingFile &firtan);

// The firm's account file of the year: folder, "/MHA", the year, ".", and
// the part of `merlaKurum` before its first "-" (all of it without one).
QString merlaHesapDosyasi(const QString &folder, const QString &merlaKurum, int year);

// The account plan ordered by MHA_SIRA: "MHA_KOD-MHA_ACIKLAMA" (both trimmed)
// and the matching sequence numbers.
struct MerlaHesaplari {
    QStringList hesaplar;
    QStringList siralar;
};
MerlaHesaplari merlaHesaplari(platform::db::SiblingFile &mha);

// The payroll amounts that can be paired with an account.
const QStringList &merlaBordroKalemleri();

} // namespace transfer
