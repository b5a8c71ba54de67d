#pragma once
// The SGK status of a card (Per_SSKStatu) and of a stored month
// (PUA_SSKSTATU): one reading for the calculation, the papers and the ledger.
#include <QString>
#include <QVariant>

namespace core {

// The status codes: none, a worker, a pensioner under the social security
// support premium, an apprentice.
enum SgkStatu : int { SgkStatuYok = 0, SgkStatuNormal = 1, SgkStatuEmekli = 2, SgkStatuCirak = 3 };

// The status a stored value states, read as the card's list reads it: blanks
// around ignored, a number in the program's form to its nearest whole ("2",
// " 2", "02", "+2", "2,0" are all 2); any other value, a number outside 1-3
// included, is no status.
SgkStatu sgkStatusu(const QVariant &stored);
// True for a pensioner's status.
bool emekliStatusu(const QVariant &stored);
// The status as the program stores it: "0" to "3".
QString sgkStatuMetni(SgkStatu statu);

// A column of a PersonelPuantaj row's card, as an SQL expression over that
// table: that of the first card of the identity number as stored, else (no
// such card, or the column empty on it) of the first card of the number
// with blanks around either removed; NULL without one. Every reader of a
// month's card goes through it. A run of a statement that uses it passes
// once over the cards, then looks each row up: read a set of months in one
// statement, not one statement a month.
QString kartinAlaniSql(const QString &alan);
// The stored status of a PersonelPuantaj row's card (kartinAlaniSql).
QString kartinSgkStatusuSql();
// The status a PersonelPuantaj row was worked out with, as an SQL
// expression over that table: its own, or its card's for a month stored
// without one (brought in by an import).
QString ayinSgkStatusuSql();

} // namespace core
