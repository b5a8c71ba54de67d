/*
 * Removes an institution by emptying its data folder, listing whatever is still below it in sorted
 * order, and then blanking its name in the institution ini.
 */
#include "parameters/model/institution_delete.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/ini_store.h"

#include <QDirIterator>

namespace parameters {

QStringList KurumSil(int kurumNo)
{
    const QString folder = core::kurumFolder(kurumNo);
    core::EmptyFolder(folder);
    QStringList left;
    if (core::PathExists(folder, true)) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next();
        left.sort();
    }
    // The name is blanked even when some entries survived, so the list is already changed when
    // leftovers are returned.
    core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), QStringLiteral("KURUMLAR"), QString::number(kurumNo),
                    QString());
    return left;
}

} // namespace parameters
