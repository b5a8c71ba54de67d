#pragma once
// The institution's roll of employees as the personnel list report prints
// it: every card, leavers included, walked in the order of the identity
// number as plain text.
#include "core/model/database.h"

#include <QString>

namespace personnel {

// One printed row; each column null-safe and trimmed.
struct RollRow {
    QString Per_Tcno;
    QString Per_SGKno;
    QString Per_Ad;
    QString Per_Soyad;
    QString Per_Bolum;
    QString Per_Gorev;
};

// PersonelBilgi opened as a table on its index "indexim": the rows in
// ascending identity number compared as text (a shorter number sorts by its
// characters, a card without one first). Throws when the table or the index
// is missing or the database is closed.
core::Recordset openRoll(core::Database &db);

// The current row of a recordset from openRoll.
RollRow rollRow(const core::Recordset &rs);

} // namespace personnel
