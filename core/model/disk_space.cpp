/*
 * Gives the free room in a folder's file system, from a test hook when one is set or else from the
 * platform's count of usable bytes, and turns byte counts and that room into the disk-full message
 * the clerk reads. Because diskFullReason asks freeSpace, a set hook also shapes that message.
 */
#include "core/model/disk_space.h"

#include "core/base/numbers.h"
#include "platform/fs/files.h"

#include <cmath>

namespace core {

namespace {

// A function-local static, so the hook is empty until setFreeSpaceHook sets it; an empty hook
// sends freeSpace to the file system.
std::function<qint64(const QString &)> &freeSpaceHook()
{
    static std::function<qint64(const QString &)> hook;
    return hook;
}

} // namespace

qint64 freeSpace(const QString &folder)
{
    if (freeSpaceHook())
        return freeSpaceHook()(folder);
    return platform::fs::diskRoom(folder).usable;
}

void setFreeSpaceHook(std::function<qint64(const QString &)> hook) { freeSpaceHook() = std::move(hook); }

QString sizeText(quint64 bytes)
{
    constexpr double kib = 1024.0;
    // Below 1 MiB the size is whole KB rounded up: 1000 bytes gives ceil(1000/1024) = 1, so "1
    // KB"; 0 bytes gives "0 KB".
    if (bytes < quint64(kib * kib))
        return core::Fixed(std::ceil(double(bytes) / kib), 0, true) + QStringLiteral(" KB");
    if (bytes < quint64(kib * kib * kib))
        return core::Fixed(double(bytes) / (kib * kib), 1, true) + QStringLiteral(" MB");
    return core::Fixed(double(bytes) / (kib * kib * kib), 2, true) + QStringLiteral(" GB");
}

QString diskFullReason(const QString &folder, quint64 needed)
{
    QString text = QStringLiteral("Diskte yer kalmadı: ") + folder
                   + QStringLiteral(" klasörünün bulunduğu diskte işlem için yeterli boş yer yok");
    const qint64 free = freeSpace(folder);
    // With an unknown room (-1) no parenthesis is added at all; with needed 0 only the free room
    // is shown.
    if (needed > 0 && free >= 0)
        text += QStringLiteral(" (gereken yer: ") + sizeText(needed) + QStringLiteral(", boş yer: ")
                + sizeText(quint64(free)) + QLatin1Char(')');
    else if (free >= 0)
        text += QStringLiteral(" (boş yer: ") + sizeText(quint64(free)) + QLatin1Char(')');
    return text + QStringLiteral(".\nDiskte yer açıp yeniden deneyiniz.");
}

} // namespace core
