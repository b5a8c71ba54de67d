/*
 * prepareProcess only sets the environment, so it runs before QApplication is built. startProgram
 * runs after that: it sets up the application and its end handler, then registers every screen
 * before core::startProgram starts.
 */
#include "app/program.h"

#include "app/all_screens.h"
#include "core/model/version_check.h"
#include "core/screens/frm_splash.h"
#include "platform/fs/files.h"
#include "platform/ui/program.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace app {

void prepareProcess()
{
    // The web engine runs without its sandbox when started as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

void startProgram(QApplication &app)
{
    app.setApplicationName(QStringLiteral("personel"));
    app.setOrganizationName(QStringLiteral("personel"));
    app.setApplicationVersion(core::VersionText());
    platform::ui::installQtTranslations();
    platform::fs::setProgramDirFromArguments(app.arguments());

    // Ending releases the instance lock and flushes every C stdio stream. It then leaves through
    // std::_Exit, which skips atexit handlers and static destructors.
    platform::ui::setEndProgramHandler([](int code) {
        core::releaseInstanceLock();
        std::fflush(nullptr);
        std::_Exit(code);
    });

    registerAllScreens();
    core::startProgram();
}

} // namespace app
