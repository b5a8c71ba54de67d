#include "core/ui/shell.h"

#include "core/ui/error_box.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace core {

namespace fs = platform::fs;

void ShellOpen(const QString &fileOrAddress)
{
    try {
        QUrl url;
        const QString target = fileOrAddress.trimmed();
        if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
            || target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            url = QUrl::fromUserInput(target);
        } else {
            const QString existing = fs::findExisting(target);
            if (existing.isEmpty())
                return; // nothing to open, nothing to report
            url = QUrl::fromLocalFile(QFileInfo(existing).absoluteFilePath());
        }
        // What the opener answers is not looked at: a machine without a
        // desktop opener opens nothing, and the program goes on.
        if (!QDesktopServices::openUrl(url))
            qWarning("No desktop opener took %s", qPrintable(url.toDisplayString()));
    } catch (...) {
        ReportCurrentError(QStringLiteral("www"), true);
    }
}

} // namespace core
