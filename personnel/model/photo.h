#pragma once
// Writing and removing the photo file of an identity number (the file's
// place and name: fotoDosyasi of card_record.h). A photo is replaced only by
// a complete new file, so a failed write leaves the older one as it was.
#include <QByteArray>
#include <QString>

namespace personnel {

// Stores the picture (a BMP file's bytes) as the photo of the number: the
// bytes go to a temporary file in the photo folder, which is then renamed
// over the photo. Throws platform::Error when the number has no photo file
// (not 11 digits) or the file cannot be written (ErrDiskFull on a full
// disk, its text naming the folder and the room); nothing changes then.
void fotoYaz(const QString &tcno, const QByteArray &bmp);

// Deletes the photo of the number; false when there was none or the number
// has no photo file. Throws platform::Error when the file cannot be removed.
bool fotoSil(const QString &tcno);

} // namespace personnel
