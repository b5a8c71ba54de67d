/*
 * Opens the sibling program's database file for the screens: it checks first that the file exists,
 * then reports a failed open through Trap under "MdbDb_ac".
 */
#include "core/ui/sibling_db.h"

#include "core/ui/error_box.h"

#include "platform/fs/files.h"
#include "platform/ui/messages.h"

namespace core {

namespace ui = platform::ui;

bool MdbDb_ac(const QString &path, const QString &noPassword)
{
    Q_UNUSED(noPassword)
    if (!platform::fs::isFile(path)) {
        ui::MsgBox(path + QStringLiteral(" dosyası bulunmadı. Lütfen kontrol ediniz"), ui::vbCritical | ui::vbOKOnly,
                   QStringLiteral("DİKKAT"));
        return false;
    }
    bool open = false;
    Trap(QStringLiteral("MdbDb_ac"), [&] {
        try {
            // A throw closes AdoBaglanti and is rethrown so that Trap reports it; `open` then
            // stays false.
            openSiblingDb(path);
            open = true;
        } catch (...) {
            closeAdoBaglanti();
            throw;
        }
    });
    return open;
}

} // namespace core
