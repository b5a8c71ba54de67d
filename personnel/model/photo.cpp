/*
 * Writes and deletes the photo file of an identity number, taking its path from fotoDosyasi. An
 * empty path means the number has no photo file. A failed write becomes a platform::Error, and a
 * full disk gets ErrDiskFull instead of ErrPathFileAccess so callers can tell the two apart.
 */
#include "personnel/model/photo.h"

#include "personnel/model/card_record.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <QFile>

namespace personnel {

void fotoYaz(const QString &tcno, const QByteArray &bmp)
{
    const QString path = fotoDosyasi(tcno);
    if (path.isEmpty())
        throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("No photo file for this number"));
    QString reason;
    bool diskFull = false;
    // The failure text writeWhole leaves in reason is added to the message after the path, on its
    // own line.
    if (!platform::fs::writeWhole(path, bmp, &reason, -1, &diskFull))
        throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                              QStringLiteral("Fotoğraf kaydedilemedi: ") + path + QLatin1Char('\n') + reason);
}

bool fotoSil(const QString &tcno)
{
    const QString path = fotoDosyasi(tcno);
    // A photo that does not exist is not an error: false tells the caller that nothing was
    // deleted.
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.remove())
        throw platform::Error(platform::ErrPathFileAccess, file.errorString());
    return true;
}

} // namespace personnel
