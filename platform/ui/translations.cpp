/*
 * Installs Qt's own Turkish translation at most once per application. The translator's object name
 * marks it as a direct child of the application, so a later call finds it and returns true without
 * loading again. When loading fails, the translator is deleted and a warning names the file and
 * folder.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::ui {

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    static const QString name = QStringLiteral("qtbase_tr");
    // Only direct children are searched, which is where the translator below is parented.
    if (app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(app);
    translator->setObjectName(name);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(name, folder)) {
        qWarning("Qt's Turkish texts (%s in %s) are missing: dialogs show English buttons", qPrintable(name),
                 qPrintable(folder));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace platform::ui
