#include "core/model/rights.h"

#include "core/model/database.h"
#include "core/base/scrambler.h"

namespace core {

UserValues &user()
{
    static UserValues values;
    return values;
}

void resetUserValues() { user() = UserValues{}; }

Rights readRights(qint32 userId, const QString &code)
{
    Rights r;
    Database db = openDatabase(dbSabit);
    if (!db.isOpen())
        return r;
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT Yazma, Okuma FROM Haklar WHERE ID=? AND FormKodu=?"),
                                   {userId, code});
    if (rs.eof())
        return r;
    r.yazma = Descramble(rs.text(QStringLiteral("Yazma")).trimmed()) == QLatin1String("1");
    r.okuma = Descramble(rs.text(QStringLiteral("Okuma")).trimmed()) == QLatin1String("1");
    return r;
}

} // namespace core
