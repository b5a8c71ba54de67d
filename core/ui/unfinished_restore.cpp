/*
 * Clears what interrupted restores and backups left behind at program start, then has
 * recoverUnfinishedSwap finish or undo a half-done file swap and tells the user the outcome. The
 * two cleanup calls run before the swap is looked at. Only a swap that could be neither finished
 * nor undone ends the program, and the caller learns of it from a false return.
 */
#include "core/ui/unfinished_restore.h"

#include "core/model/database.h"
#include "core/model/file_swap.h"
#include "core/model/restore_staging.h"

#include "platform/ui/messages.h"
#include "platform/ui/program.h"

namespace core {

namespace ui = platform::ui;

bool RecoverUnfinishedRestore()
{
    const QString appDir = appDirPath();
    // What a restore killed before its swap extracted is of no use.
    removeAbandonedRestoreFolders(appDir);
    // A backup cut short leaves the earlier pair of archives or the new one.
    repairInterruptedBackupAtStart(appDir);
    // The swap result alone decides which message, if any, is shown.
    const SwapRecovery r = recoverUnfinishedSwap(appDir);
    const QString title = QStringLiteral("KORVAN VURIDAVURU");
    switch (r.result) {
    case SwapRecovery::Nothing:
    // Busy is handled like Nothing: no message, and start-up goes on.
    case SwapRecovery::Busy:
        return true;
    case SwapRecovery::Completed:
        ui::MsgBox(QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi bulundu ve tamamlandı: ") + r.label
                       + QStringLiteral("\r\n\r\nYedekteki dosyaların hepsi yerine konuldu."),
                   ui::vbInformation | ui::vbOKOnly, title);
        return true;
    case SwapRecovery::Undone:
        ui::MsgBox(QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi bulundu ve tamamlanamadığı için iptal "
                                  "edildi: ")
                       + r.label + QStringLiteral("\r\n\r\nEski dosyalarınızın hepsi yerine geri konuldu."),
                   ui::vbExclamation | ui::vbOKOnly, title);
        return true;
    case SwapRecovery::Failed:
        break;
    }
    // Reached only for Failed. The detail and the swap folder are shown so the user can find the
    // files, under a title of its own.
    ui::MsgBox(QStringLiteral("Yarıda kalmış bir yedek geri alma işlemi ne tamamlanabildi ne de iptal edilebildi: ")
                   + r.label + QStringLiteral("\r\n") + r.detail
                   + QStringLiteral("\r\n\r\nDosyalarınız şu klasörde duruyor: ") + swapFolder(appDir)
                   + QStringLiteral("\r\nProgram sonlandırılacaktır. Lütfen sistem yöneticisi ile görüşünüz."),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
    // The program is ended and false is still returned, so the caller must stop its own start-up.
    ui::endProgram();
    return false;
}

} // namespace core
