#include "personnel/model/photo.h"

#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QFile>
#include <QSaveFile>

namespace personnel {

void fotoYaz(const QString &tcno, const QByteArray &bmp)
{
    const QString path = fotoDosyasi(tcno);
    if (path.isEmpty())
        throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("No photo file for this number"));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.commit())
        throw platform::Error(platform::ErrPathFileAccess, file.errorString());
}

bool fotoSil(const QString &tcno)
{
    const QString path = fotoDosyasi(tcno);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.remove())
        throw platform::Error(platform::ErrPathFileAccess, file.errorString());
    return true;
}

} // namespace personnel
