/*
 * Tests the archive-information call of the control made by ControlHost::create(). Archives are
 * either built byte by byte by archiveOf() from Entry records or made by the zip program, and each
 * is written into a temporary folder and read through GetZipInfo. Every reported entry reaches
 * InfoLog through the ZipFileInformation signal on a direct connection, so its lines and sums are
 * filled before the call returns. The tests compare these with the NumberOfFiles,
 * TotalCompressedSize and TotalUncompressedSize properties, over whole, spanned, empty, missing,
 * foreign, cut and oversized archives.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <memory>

using testing::ControlHost;

namespace {

// One local header of a built archive. Unset fields give a stored, unflagged entry dated 7 March
// 2005 at 13:45:58, with no data and no data descriptor.
struct Entry {
    QByteArray name;
    quint16 flags = 0;
    quint16 method = 0;
    QTime time{13, 45, 58};
    QDate date{2005, 3, 7};
    quint32 crc = 0;
    quint32 compressed = 0;
    quint32 uncompressed = 0;
    bool descriptor = false;
    qint64 dataLength = -1; // bytes actually written; the compressed size when -1
};

// Appends the value's bytes in little-endian order, as the zip format stores every number.
template <typename T>
void put(QByteArray &out, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    out.append(b, sizeof(T));
}

// Lays out each entry as a local header (signature, version 20, flags, method, DOS time and date,
// CRC, sizes, name length, a 4-byte extra field), then the entry's 'd' data bytes and an optional
// data descriptor. It then ends with a 44-byte central directory start made of its signature and
// 40 zero bytes.
QByteArray archiveOf(const QList<Entry> &entries)
{
    QByteArray out;
    for (const Entry &e : entries) {
        put<quint32>(out, 0x04034B50);
        put<quint16>(out, 20);
        put<quint16>(out, e.flags);
        put<quint16>(out, e.method);
        // DOS time keeps seconds halved, so an odd second is lost: 13:45:58 packs as
        // (13<<11)|(45<<5)|29 and reads back as 13:45:58, while 0:0:2 is stored as 1.
        put<quint16>(out, quint16((e.time.hour() << 11) | (e.time.minute() << 5) | (e.time.second() / 2)));
        // Years count from 1980 in 7 bits, so 1980 is stored as 0 and 2107 as 127, the two ends of
        // the range the samples use.
        put<quint16>(out, quint16(((e.date.year() - 1980) << 9) | (e.date.month() << 5) | e.date.day()));
        put<quint32>(out, e.crc);
        put<quint32>(out, e.compressed);
        put<quint32>(out, e.uncompressed);
        put<quint16>(out, quint16(e.name.size()));
        put<quint16>(out, 4);
        out += e.name + QByteArray("\x01\x00\x00\x00", 4);
        // dataLength lets a header claim more data than is written, which the damaged-archive
        // cases need.
        out += QByteArray(e.dataLength < 0 ? qsizetype(e.compressed) : qsizetype(e.dataLength), 'd');
        if (e.descriptor) {
            put<quint32>(out, 0x08074B50);
            put<quint32>(out, e.crc);
            put<quint32>(out, e.compressed);
            put<quint32>(out, e.uncompressed);
        }
    }
    out += QByteArray("PK\x01\x02", 4) + QByteArray(40, '\0'); // the central directory follows
    return out;
}

// Collects what the control reports for each entry while GetZipInfo runs.
class InfoLog : public QObject {
    Q_OBJECT
public:
    explicit InfoLog(QObject *control)
    {
        // The connection is direct, so onInfo runs inside the control's call and the results are
        // complete once read() returns.
        connect(control,
                SIGNAL(ZipFileInformation(QString&,int&,int&,int&,int&,int&,int&,QString&,int&,int&,int&,int&,int&,int&)),
                this, SLOT(onInfo(QString&,int&,int&,int&,int&,int&,int&,QString&,int&,int&,int&,int&,int&,int&)),
                Qt::DirectConnection);
    }
    QStringList lines;
    QList<int> sums{0, 0, 0}; // entries, compressed and uncompressed sizes reported

public slots:
    void onInfo(QString &name, int &day, int &month, int &year, int &hour, int &minute, int &second, QString &crc,
                int &signature, int &version, int &compressed, int &uncompressed, int &ratio, int &type)
    {
        // Counts the entry and adds its two sizes. The test resets sums to compare one read alone.
        sums = {sums[0] + 1, sums[1] + compressed, sums[2] + uncompressed};
        lines << QStringLiteral("%1 %2.%3.%4 %5:%6:%7 %8 %9 %10 %11/%12 %13% t%14")
                     .arg(name).arg(day).arg(month).arg(year).arg(hour).arg(minute).arg(second).arg(crc)
                     .arg(signature).arg(version).arg(compressed).arg(uncompressed).arg(ratio).arg(type);
    }
};

// Member order matters: log is built after control and destroyed before it, so the connection
// never outlives the control.
struct InfoFixture {
    testing::TestEnv env;
    std::unique_ptr<QObject> control;
    std::unique_ptr<InfoLog> log;
    InfoFixture()
    {
        testing::useTempFolder(env);
        control.reset(ControlHost::create());
        log = std::make_unique<InfoLog>(control.get());
    }
    bool read(const QString &path)
    {
        bool ok = false;
        // ok stays false if the method cannot be invoked, so a failed invocation reads as a
        // refused archive.
        QMetaObject::invokeMethod(control.get(), "GetZipInfo", Q_RETURN_ARG(bool, ok), Q_ARG(QString, path));
        return ok;
    }
    QList<int> totals() const
    {
        return {control->property("NumberOfFiles").toInt(), control->property("TotalCompressedSize").toInt(),
                control->property("TotalUncompressedSize").toInt()};
    }
};

QList<Entry> sampleEntries()
{
    Entry stored{"a.txt"};
    stored.crc = 0x0000ABCD;
    stored.compressed = stored.uncompressed = 10;
    Entry folder{"dir/"};
    // Aggregate order: name, flags, method, time, date, crc, compressed, uncompressed, descriptor.
    Entry deflated{"dir/b.txt", 0, 8, {23, 59, 0}, {1980, 1, 1}, 0xFFFFFFFF, 250, 1000};
    Entry empty{"empty.txt"};
    // Flags 1|8 mark the entry encrypted and its sizes as repeated in a data descriptor, which
    // descriptor writes after the 40 data bytes.
    Entry encrypted{"enc.txt", 1 | 8, 8, {0, 0, 2}, {2107, 12, 31}, 0x12, 40, 30, true};
    return {stored, folder, deflated, empty, encrypted};
}

// Four lines for five entries: the folder entry "dir/" is not reported. CRCs appear in hex without
// leading zeros, and 67324752 is the local header signature 0x04034B50 in decimal.
const QStringList sampleLines{
    "a.txt 7.3.2005 13:45:58 ABCD 67324752 20 10/10 0% t1",
    "dir/b.txt 1.1.1980 23:59:0 FFFFFFFF 67324752 20 250/1000 75% t4",
    "empty.txt 7.3.2005 13:45:58 0 67324752 20 0/0 75% t1",
    "enc.txt 31.12.2107 0:0:2 12 67324752 20 40/30 0% t1",
};

} // namespace

class TestArchiveInformation : public QObject {
    Q_OBJECT
private slots:
    void walksTheLocalHeaders()
    {
        InfoFixture f;
        const QString path = f.env.writeFile(QStringLiteral("s.zip"), archiveOf(sampleEntries()));
        QVERIFY(f.read(path));
        QCOMPARE(f.log->lines, sampleLines);
        // Totals are the sums over the reported entries: 10+250+0+40 compressed and 10+1000+0+30
        // uncompressed.
        QCOMPARE(f.totals(), (QList<int>{4, 300, 1040}));

        // An archive written for spanning begins with a mark that is passed over.
        const QString spanned = f.env.writeFile(QStringLiteral("span.zip"), "PK00" + archiveOf(sampleEntries()));
        f.log->lines.clear();
        QVERIFY(f.read(spanned));
        QCOMPARE(f.log->lines, sampleLines);
    }

    void emptyForeignMissingAndDamaged()
    {
        InfoFixture f;
        QVERIFY(f.read(f.env.writeFile(QStringLiteral("s.zip"), archiveOf(sampleEntries()))));
        QVERIFY(!f.read(f.env.root() + QStringLiteral("/none.zip")));
        QVERIFY(!f.read(QStringLiteral("s.zip"))); // a relative path is never found
        // After a failed read the totals are zero, not those of the good archive read before.
        QCOMPARE(f.totals(), (QList<int>{0, 0, 0}));

        f.log->lines.clear();
        QVERIFY(!f.read(f.env.writeFile(QStringLiteral("text.zip"), "just some text, no archive")));
        QVERIFY(f.log->lines.isEmpty());
        QCOMPARE(f.totals(), (QList<int>{0, 0, 0}));

        // A size that read as a signed number would point back at the same
        // header; read as it is, it runs past the end of the file.
        Entry good{"good.txt"};
        good.compressed = good.uncompressed = 5;
        Entry bad{"bad.txt"};
        // 0xFFFFFFDC is -36 as a signed 32-bit number. Only 3 data bytes follow, so read unsigned
        // the size runs past the end of the file.
        bad.compressed = 0xFFFFFFDC;
        bad.uncompressed = 1;
        bad.dataLength = 3;
        QVERIFY(!f.read(f.env.writeFile(QStringLiteral("bad.zip"), archiveOf({good, bad}))));
        QCOMPARE(f.log->lines.size(), 1);
        // The entry read before the damage stays reported and counted even though the call fails.
        QCOMPARE(f.totals(), (QList<int>{1, 5, 5}));

        // An entry of 2 GiB, its data a hole of a sparse file: the compressed
        // total would leave the range and is kept without it.
        Entry big{"big.txt"};
        big.compressed = 0x80000000;
        big.uncompressed = 1;
        big.dataLength = 0;
        QByteArray head = archiveOf({good, big});
        const qsizetype directoryLength = 44; // the directory that archiveOf() ends with
        const QByteArray directory = head.right(directoryLength);
        head.chop(directoryLength);
        QFile bigFile(f.env.writeFile(QStringLiteral("big.zip"), head));
        QVERIFY(bigFile.open(QIODevice::ReadWrite));
        // Growing the file by 2^31 bytes leaves a hole as big's data, so no 2 GiB is written. The
        // directory then goes at the new end.
        QVERIFY(bigFile.resize(head.size() + qint64(big.compressed)));
        QVERIFY(bigFile.seek(bigFile.size()));
        QCOMPARE(bigFile.write(directory), directoryLength);
        bigFile.close();
        f.log->lines.clear();
        QVERIFY(f.read(bigFile.fileName()));
        QCOMPARE(f.log->lines.size(), 2);
        // 0x80000000 exceeds the int range, so the compressed total stays at good's 5 while the
        // uncompressed total takes big's 1 (5+1=6).
        QCOMPARE(f.totals(), (QList<int>{2, 5, 6}));
    }

    // Only a whole archive is answered with True; a file cut short or no
    // archive at all is reported as damaged. Each call is made after a good
    // archive was read, and its totals are those of its own file alone.
    void wholeArchivesOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("entries");      // reported, whole in the file
        QTest::addColumn<int>("uncompressed"); // their summed sizes
        QTest::addColumn<QList<int>>("codes");
        const QList<int> none;
        // 3 is the code the control raises for a zip format error, checked below against LastError
        // and the event text.
        const QList<int> damaged{3};
        QTest::newRow("whole archive") << "whole" << true << 2 << 4000 << none;
        QTest::newRow("archive without entries") << "no entries" << true << 0 << 0 << none;
        QTest::newRow("cut in half") << "half" << false << 1 << 1000 << damaged;
        QTest::newRow("cut inside a header") << "header" << false << 1 << 1000 << damaged;
        // Cutting at the central directory leaves both entries whole, yet the call still fails.
        QTest::newRow("cut before the central directory") << "directory" << false << 2 << 4000 << damaged;
        QTest::newRow("text file") << "text" << false << 0 << 0 << damaged;
        QTest::newRow("empty file") << "empty" << false << 0 << 0 << damaged;
        // A missing file fails without raising any error event.
        QTest::newRow("missing file") << "missing" << false << 0 << 0 << none;
    }
    void wholeArchivesOnly()
    {
        QFETCH(QString, kind);
        QFETCH(bool, result);
        QFETCH(int, entries);
        QFETCH(int, uncompressed);
        QFETCH(QList<int>, codes);
        InfoFixture f;
        testing::EventLog events(f.control.get());
        f.env.writeFile(QStringLiteral("in/one.txt"), QByteArray(1000, 'a'));
        QByteArray noise(3000, '\0');
        // A fixed seed fills 3000 bytes with noise that barely compresses, so two.bin lies past
        // the middle of the archive and the half cut leaves only one.txt whole.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        f.env.writeFile(QStringLiteral("in/two.bin"), noise);
        QProcess zip;
        zip.setWorkingDirectory(f.env.root() + QStringLiteral("/in"));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("../good.zip"), QStringLiteral("one.txt"),
                                          QStringLiteral("two.bin")});
        QVERIFY(zip.waitForFinished());
        QCOMPARE(zip.exitCode(), 0);
        const QString goodPath = f.env.root() + QStringLiteral("/good.zip");
        QFile goodFile(goodPath);
        QVERIFY(goodFile.open(QIODevice::ReadOnly));
        const QByteArray good = goodFile.readAll();
        QVERIFY(f.read(goodPath));
        // The control's totals match the entries it reported, and this read must not leak into the
        // case below.
        QCOMPARE(f.totals(), f.log->sums);
        QCOMPARE(f.totals().value(0), 2);

        QByteArray content;
        if (kind == QLatin1String("whole"))
            content = good;
        else if (kind == QLatin1String("no entries"))
            content = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
        else if (kind == QLatin1String("half"))
            content = good.left(good.size() / 2);
        else if (kind == QLatin1String("header"))
            content = good.left(good.indexOf(QByteArray("PK\x03\x04", 4), 4) + 10);
        else if (kind == QLatin1String("directory")) // the end record tells where the directory starts
            content = good.left(qFromLittleEndian<quint32>(good.constData() + good.size() - 22 + 16));
        else if (kind == QLatin1String("text"))
            content = "Sicil;Ad;Soyad\n1;Ayse;Yilmaz\n";
        const QString path = f.env.root() + QStringLiteral("/file.zip");
        if (kind != QLatin1String("missing"))
            f.env.writeFile(QStringLiteral("file.zip"), content);

        // Sums and events are reset, so only the read of file.zip is counted.
        f.log->sums = {0, 0, 0};
        events.codes.clear();
        QCOMPARE(f.read(path), result);
        QCOMPARE(f.log->sums.value(0), entries);
        QCOMPARE(f.log->sums.value(2), uncompressed);
        QCOMPARE(f.totals(), f.log->sums);
        QCOMPARE(events.codes, codes);
        if (!codes.isEmpty()) {
            QCOMPARE(events.texts.constLast(), QStringLiteral("A generic error in the zipfile format was detected"));
            int last = -1;
            QMetaObject::invokeMethod(f.control.get(), "LastError", Q_RETURN_ARG(int, last));
            QCOMPARE(last, codes.constLast());
        }
        QString status;
        QMetaObject::invokeMethod(f.control.get(), "Status", Q_RETURN_ARG(QString, status));
        // Every case, failing or not, leaves the control reporting ready.
        QCOMPARE(status, QStringLiteral("The ocx is ready"));
    }

    void archiveMadeByZip()
    {
        InfoFixture f;
        f.env.writeFile(QStringLiteral("in/one.txt"), QByteArray(1000, 'a'));
        f.env.writeFile(QStringLiteral("in/two.txt"), "two");
        QProcess zip;
        zip.setWorkingDirectory(f.env.root() + QStringLiteral("/in"));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("../z.zip"), QStringLiteral("one.txt"),
                                          QStringLiteral("two.txt")});
        QVERIFY(zip.waitForFinished());
        QVERIFY(f.read(f.env.root() + QStringLiteral("/z.zip")));
        QCOMPARE(f.log->lines.size(), 2);
        QVERIFY(f.log->lines[0].startsWith(QStringLiteral("one.txt ")));
        QVERIFY(f.log->lines[0].endsWith(QStringLiteral(" t4")));
        // Three bytes do not compress, so zip stores two.txt (ratio 0%), whereas the 1000 repeated
        // bytes of one.txt are deflated.
        QVERIFY(f.log->lines[1].contains(QStringLiteral(" 3/3 0% t1")));
        // 1000 + 3 bytes of the two input files.
        QCOMPARE(f.control->property("TotalUncompressedSize").toInt(), 1003);
    }
};

PERSONEL_TEST(TestArchiveInformation);
#include "tst_zipinfo.moc"
