/*
 * Names the section a failed screen action is reported under, and reports the exception being
 * handled there. A failure of the report itself is swallowed.
 */
#include "core/ui/actions.h"

#include "core/ui/error_box.h"

#include <QWidget>

namespace core {

QString actionSection(const QObject *screen)
{
    const QObject *named = screen;
    // A widget reports under the name of its top-level window.
    if (const auto *widget = qobject_cast<const QWidget *>(screen))
        named = widget->window();
    if (!named)
        return QString();
    return named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className()) : named->objectName();
}

void reportFailedAction(const QObject *screen) noexcept
{
    try {
        ReportCurrentError(actionSection(screen));
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

} // namespace core
