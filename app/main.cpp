#include "app/all_screens.h"
#include "core/screens/frm_splash.h"
#include "core/model/version_check.h"
#include "platform/fs/files.h"
#include "platform/ui/program.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The web engine runs without its sandbox when started as root.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("personel"));
    app.setOrganizationName(QStringLiteral("personel"));
    app.setApplicationVersion(core::VersionText());
    platform::ui::installQtTranslations();
    platform::fs::setProgramDirFromArguments(app.arguments());

    platform::ui::setEndProgramHandler([](int code) {
        core::releaseInstanceLock();
        std::fflush(nullptr);
        std::_Exit(code);
    });

    app::registerAllScreens();
    core::startProgram();
    return app.exec();
}
