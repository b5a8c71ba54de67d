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
constexpr quint32 DescriptorSignature = 0x08074B50;
constexpr quint32 EndRecordSignature = 0x06054B50;
constexpr quint32 SpanningMark = 0x30304B50;
constexpr qint64 HeaderLength = 30;
constexpr qint64 DescriptorLength = 16;
constexpr qint64 EndRecordLength = 22;

// The code of the error table for a file that is no whole archive: the one
// the zip program itself exits with when it meets such a file.
constexpr int DamagedArchiveCode = 3;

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

    bool signatureAt(qint64 position, quint32 signature, qint64 length)
    {
        const QByteArray b = read(position, length);
        return b.size() == length && qFromLittleEndian<quint32>(b.constData()) == signature;
    }

    // The end record that an archive without entries consists of.
    bool endRecord(qint64 position) { return signatureAt(position, EndRecordSignature, EndRecordLength); }

    // Whether the file ends at position, or inside a header that begins there.
    bool cutHeader(qint64 position)
    {
        if (position >= m_size)
            return true;
        const QByteArray b = read(position, HeaderLength);
        const QByteArray signature("PK\x03\x04", 4);
        return b.size() < HeaderLength && signature.startsWith(b.left(4));
    }

    // Whether the file ends at position, or after a data descriptor there.
    bool cutAfterData(qint64 position)
    {
        return cutHeader(position)
               || (signatureAt(position, DescriptorSignature, 4) && cutHeader(position + DescriptorLength));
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
    // The totals only ever describe the file of this call.
    m_numberOfFiles = 0;
    m_totalCompressedSize = 0;
    m_totalUncompressedSize = 0;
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
    // No entry at all is an archive only when its end record stands there.
    bool damaged = !found && !reader.endRecord(p);
    while (found) {
        // An entry that the end of the file cuts is not reported.
        if (p + HeaderLength + h.nameLength + h.extraLength + qint64(h.compressed) > reader.size()) {
            damaged = true;
            break;
        }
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

        // Sizes are unsigned. An archive goes on after the last entry's data
        // (with its central directory), so data that reaches the end of the
        // file, or a header cut by it, marks an archive that was cut short.
        p += HeaderLength + h.nameLength + h.extraLength + qint64(quint32(compressed));
        found = reader.header(p, h);
        if (!found && reader.header(p + DescriptorLength, h)) {
            p += DescriptorLength;
            found = true;
        }
        if (!found)
            damaged = reader.cutAfterData(p);
    }

    if (damaged) {
        int code = DamagedArchiveCode;
        RaiseErrorCode(code);
    }
    // The entries reported, also when the walk ended at damage; set last, so
    // that a call made from a handler cannot clear them.
    m_numberOfFiles = count;
    m_totalCompressedSize = compressedTotal;
    if (uncompressedTotal <= std::numeric_limits<qint32>::max())
        m_totalUncompressedSize = int(uncompressedTotal);
    s.Working = false;
    return !damaged;
}
