// The archive information reader: walks the local headers of a zip archive.
#include "dovzip.h"

#include "paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringDecoder>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <limits>

using namespace zandrel;

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034B50;
constexpr quint32 SpanningMark = 0x30304B50;
constexpr qint64 HeaderLength = 30;
constexpr qint64 DescriptorLength = 16;

struct LocalHeader {
    quint32 signature = 0;
    qint16 version = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    quint32 compressed = 0;
    quint32 uncompressed = 0;
    quint16 nameLength = 0;
    quint16 extraLength = 0;
};

class ArchiveReader {
public:
    explicit ArchiveReader(QFile &file) : m_file(file), m_size(file.size()) {}

    qint64 size() const { return m_size; }

    QByteArray read(qint64 position, qint64 length)
    {
        if (position < 0 || length < 0 || position >= m_size || !m_file.seek(position))
            return {};
        return m_file.read(qMin(length, m_size - position));
    }

    // A header at position; false when the bytes there are no whole header.
    bool header(qint64 position, LocalHeader &h)
    {
        const QByteArray b = read(position, HeaderLength);
        if (b.size() != HeaderLength)
            return false;
        const uchar *d = reinterpret_cast<const uchar *>(b.constData());
        h.signature = qFromLittleEndian<quint32>(d);
        h.version = qFromLittleEndian<qint16>(d + 4);
        h.flags = qFromLittleEndian<quint16>(d + 6);
        h.method = qFromLittleEndian<quint16>(d + 8);
        h.time = qFromLittleEndian<quint16>(d + 10);
        h.date = qFromLittleEndian<quint16>(d + 12);
        h.crc = qFromLittleEndian<quint32>(d + 14);
        h.compressed = qFromLittleEndian<quint32>(d + 18);
        h.uncompressed = qFromLittleEndian<quint32>(d + 22);
        h.nameLength = qFromLittleEndian<quint16>(d + 26);
        h.extraLength = qFromLittleEndian<quint16>(d + 28);
        return h.signature == LocalHeaderSignature;
    }

private:
    QFile &m_file;
    qint64 m_size;
};

int compressionType(const LocalHeader &h, int previous)
{
    const quint32 key = quint32(h.flags) | (quint32(h.method) << 16);
    switch (key) {
    case 0: return 1;
    case (8u << 16) | 6: return 2;
    case (8u << 16) | 4: return 3;
    case (8u << 16) | 0: return 4;
    case (8u << 16) | 2: return 5;
    default: return previous;
    }
}

QString entryName(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

bool DovZip::GetZipInfo(const QString &ZipFile)
{
    ControlState &s = controlState();
    const QString path = ZipFile.trimmed();
    if (IsWorking())
        return false;
    s.Working = true;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QFile file(diskPath(path));
    if (TQDir(path, MaskFiles).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        s.Working = false;
        return false;
    }
    ArchiveReader reader(file);

    int count = 0;
    qint32 compressedTotal = 0;
    qint64 uncompressedTotal = 0;
    int ratio = 0;
    int type = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;

    qint64 p = 0;
    const QByteArray start = reader.read(0, 4);
    if (start.size() == 4 && qFromLittleEndian<quint32>(start.constData()) == SpanningMark)
        p = 4;
    LocalHeader h;
    bool found = reader.header(p, h);
    while (found) {
        const QByteArray nameBytes = reader.read(p + HeaderLength, h.nameLength);
        if (h.uncompressed != 0) {
            const double u = h.uncompressed;
            ratio = int(std::nearbyint((u - double(h.compressed)) / (u / 100.0)));
            if (ratio < 0)
                ratio = 0;
        }
        const QDate date(1980 + (h.date >> 9), (h.date >> 5) & 0x0F, h.date & 0x1F);
        const QTime time((h.time >> 11) & 0x1F, (h.time >> 5) & 0x3F, (h.time & 0x1F) * 2);
        if (date.isValid() && time.isValid()) {
            day = date.day();
            month = date.month();
            year = date.year();
            hour = time.hour();
            minute = time.minute();
            second = time.second();
        }
        type = compressionType(h, type);

        // The reader's own values, which a handler may change.
        QString name = entryName(nameBytes);
        int signature = int(h.signature);
        int compressed = int(h.compressed);
        int uncompressed = int(h.uncompressed);
        if (!name.endsWith(QLatin1Char('/'))) {
            ++count;
            const qint64 sum = qint64(compressedTotal) + h.compressed;
            if (sum <= std::numeric_limits<qint32>::max())
                compressedTotal = qint32(sum);
            uncompressedTotal += h.uncompressed;
            int d = day, mo = month, y = year, hh = hour, mi = minute, ss = second;
            QString crc = QString::number(h.crc, 16).toUpper();
            int version = h.version;
            emit ZipFileInformation(name, d, mo, y, hh, mi, ss, crc, signature, version, compressed, uncompressed,
                                    ratio, type);
        }

        // Sizes are unsigned; the walk stops when it would not move forward or runs past the end.
        const qint64 next = p + HeaderLength + h.nameLength + h.extraLength + qint64(quint32(compressed));
        if (next <= p || next >= reader.size())
            break;
        p = next;
        found = reader.header(p, h);
        if (!found && reader.header(p + DescriptorLength, h)) {
            p += DescriptorLength;
            found = true;
        }
    }

    m_numberOfFiles = count;
    m_totalCompressedSize = compressedTotal;
    if (uncompressedTotal <= std::numeric_limits<qint32>::max())
        m_totalUncompressedSize = int(uncompressedTotal);
    s.Working = false;
    return true;
}
