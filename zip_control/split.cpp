// Splitting a file into numbered parts and joining the parts again.
#include "dovzip.h"

#include "paths.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace zandrel;

namespace {

// Size in bytes of each read that copyBytes makes, so no part is held in memory whole.
constexpr qint64 CopyBuffer = 32768;

// Gives the percentage of parts done, rounded to the nearest whole number; for example, part 1 of
// 3 gives 33 and part 3 of 3 gives 100.
int progressValue(qint64 part, qint64 parts)
{
    return int(std::nearbyint(double(part) / (double(parts) / 100.0)));
}

// Copies exactly length bytes from the current position of from, and returns false at a short read
// or a short write, leaving what was already written in to.
bool copyBytes(QFile &from, QIODevice &to, qint64 length)
{
    while (length > 0) {
        const QByteArray chunk = from.read(qMin(length, CopyBuffer));
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
        length -= chunk.size();
    }
    return true;
}

} // namespace

bool DovZip::SplitZipFiles(const QString &ZippedFileToSplit, int FileSplitValue, int &ReturnNumberOfDisks)
{
    int progress = 0;
    emit SplitZipFileProgress(progress);
    int code = 0;
    if (TQDir(ZippedFileToSplit, MaskFiles).isEmpty()) {
        code = 44;
        RaiseErrorCode(code);
        return false;
    }
    if (FileSplitValue <= 0) {
        code = 45;
        RaiseErrorCode(code);
        return false;
    }
    QFile source(diskPath(ZippedFileToSplit));
    const qint64 length = source.size();
    // Divides and rounds up, so a file of 250 bytes split at 100 gives 3 parts of 100, 100 and 50
    // bytes; an empty file gives 0 parts and writes nothing.
    const qint64 parts = length / FileSplitValue + (length % FileSplitValue ? 1 : 0);
    ReturnNumberOfDisks = int(parts);
    // A failed open returns false without raising an error code, after ReturnNumberOfDisks has
    // already been set.
    if (!source.open(QIODevice::ReadOnly))
        return false;
    qint64 remaining = length;
    for (qint64 i = 1; i <= parts; ++i) {
        progress = progressValue(i, parts);
        emit SplitZipFileProgress(progress);
        const qint64 part = qMin<qint64>(remaining, FileSplitValue);
        // Parts are named after the source path with .1, .2 and so on appended, the form that
        // JoinZipFiles expects.
        const QString name = source.fileName() + QLatin1Char('.') + QString::number(i);
        if (QFile old(name); old.exists()) {
            old.setPermissions(old.permissions() | QFile::WriteOwner);
            old.remove();
        }
        QSaveFile out(name);
        // Each part is committed before the next one is read, so a failure leaves the earlier
        // parts on disk.
        if (!openWhole(out) || !copyBytes(source, out, part) || !commitWhole(out))
            return false;
        // Lets pending events, such as the progress signal above, be handled between parts.
        QCoreApplication::processEvents();
        remaining -= part;
    }
    return true;
}

bool DovZip::JoinZipFiles(const QString &DestinationFileToJoin, const QString &FirstFileToJoin, int NumberofDisks)
{
    int progress = 0;
    emit SplitZipFileProgress(progress);
    int code = 0;
    // Everything is checked before the destination is touched.
    if (NumberofDisks == 0 || NumberofDisks < -1) {
        code = 46;
        RaiseErrorCode(code);
        return false;
    }
    const QString first = normalizePath(FirstFileToJoin);
    if (!first.endsWith(QLatin1String(".1"))) {
        code = 48;
        RaiseErrorCode(code);
        return false;
    }
    if (TQDir(first, MaskFiles).isEmpty()) {
        code = 49;
        RaiseErrorCode(code);
        return false;
    }
    // The base keeps its trailing dot, so "a.zip.1" gives "a.zip.".
    const QString base = first.left(first.lastIndexOf(QLatin1Char('.')) + 1);
    if (NumberofDisks == -1) {
        NumberofDisks = 0;
        // Counts consecutive parts from .1 and stops at the first one that is missing.
        while (!TQDir(base + QString::number(NumberofDisks + 1), MaskFiles).isEmpty())
            ++NumberofDisks;
    }
    QStringList parts;
    for (int i = 1; i <= NumberofDisks; ++i) {
        const QString name = base + QString::number(i);
        if (TQDir(name, MaskFiles).isEmpty()) {
            int missing = 50;
            QString text = QStringLiteral("The file to join number ") + QString::number(i)
                           + QStringLiteral(" isnot available in the folder ");
            emit Errorcode(missing, text);
            return false;
        }
        parts.append(diskPath(name));
    }
    const QString destination = diskPath(DestinationFileToJoin);
    // This is empty when the destination does not exist yet, and then no part can match it.
    const QString destinationReal = QFileInfo(destination).canonicalFilePath();
    for (const QString &part : parts) {
        if (destination.isEmpty() || (!destinationReal.isEmpty() && QFileInfo(part).canonicalFilePath() == destinationReal)) {
            code = 47; // the destination would overwrite a part
            RaiseErrorCode(code);
            return false;
        }
    }

    QSaveFile out(destination);
    if (!openWhole(out))
        return false;
    for (int i = 1; i <= parts.size(); ++i) {
        progress = progressValue(i, parts.size());
        emit SplitZipFileProgress(progress);
        QFile in(parts[i - 1]);
        if (!in.open(QIODevice::ReadOnly) || !copyBytes(in, out, in.size())) {
            // Drops the unfinished destination, so any earlier file at that path stays as it was.
            out.cancelWriting();
            return false;
        }
        QCoreApplication::processEvents();
    }
    // The joined file is synced and put in place only after every part has been copied.
    return commitWhole(out);
}
