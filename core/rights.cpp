/*
 * Keeps the logged-in user's values in one static and loads that user's two rights for a screen
 * code from Haklar in the sabit database. CheckYazmaHakki reads the write flag that the last
 * HakkontroL call left.
 */
#include "rights.h"

#include "database.h"
#include "error_box.h"
#include "scrambler.h"

#include "platform/ui/messages.h"

namespace core {

namespace ui = platform::ui;

UserValues &user()
{
    static UserValues values;
    return values;
}

void resetUserValues() { user() = UserValues{}; }

void HakkontroL(const QString &code)
{
    UserValues &u = user();
    // Both rights are cleared first, so a database that does not open, a missing row or a failure
    // trapped inside leaves both denied.
    u.YazmaHakki = false;
    u.OkumaHakki = false;
    Database db;
    Recordset rs;
    Trap(QStringLiteral("HakkontroL"), [&] {
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        rs = db.openSnapshot(QStringLiteral("SELECT Yazma, Okuma FROM Haklar WHERE ID=? AND FormKodu=?"),
                             {u.KullaniciId, code});
        if (rs.eof())
            return;
        // The stored value is trimmed, then descrambled; only exactly "1" grants the right.
        u.YazmaHakki = Descramble(rs.text(QStringLiteral("Yazma")).trimmed()) == QLatin1String("1");
        u.OkumaHakki = Descramble(rs.text(QStringLiteral("Okuma")).trimmed()) == QLatin1String("1");
    });
    CloseRecordset(rs);
    CloseDatabase(db);
}

bool CheckYazmaHakki()
{
    if (user().YazmaHakki)
        return true;
    ui::MsgBox(QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT !"));
    return false;
}

} // namespace core
