/*
 * Empties an institution's folder, lists what is still under it, and clears its entry in the
 * KURUMLAR section of the ini file.
 */
#include "institution_delete.h"

#include "core/database.h"
#include "core/file_helpers.h"
#include "core/ini_store.h"

#include <QDirIterator>

namespace parameters {

QStringList KurumSil(int kurumNo)
{
    const QString folder = core::kurumFolder(kurumNo);
    core::EmptyFolder(folder);
    QStringList left;
    // Entries at any depth, hidden and system ones included, are listed sorted; the ini entry is
    // written empty whether or not anything is left.
    if (core::PathExists(folder, true)) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next();
        left.sort();
    }
    core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), QStringLiteral("KURUMLAR"), QString::number(kurumNo),
                    QString());
    return left;
}

} // namespace parameters
