// Restores the disk cannot take: entry names longer than its file system
// takes, and less room than the archive's files need.
#include "modelenv.h"
#include "mount_fixture.h"
#include "testregistry.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "core/model/restore_staging.h"
#include "platform/fs/files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <utility>

using testing::ProgramFolder;

namespace {

const QString kPassword = QStringLiteral("4veknor7");

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(QByteArray &out, quint32 v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An archive of stored entries written byte by byte, so that it may hold
// names no file system here could: what a hostile archive holds.
QByteArray storedArchive(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    QByteArray out, central;
    for (const auto &[name, data] : entries) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32Of(data);
        put32(out, 0x04034b50);
        for (const quint32 v : {20u, 0u, 0u, 0u, 0x21u})
            put16(out, v); // version, flags, stored, time, 1 January 1980
        put32(out, crc);
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint32(name.size()));
        put16(out, 0);
        out += name + data;

        put32(central, 0x02014b50);
        for (const quint32 v : {0x031Eu, 20u, 0u, 0u, 0u, 0x21u})
            put16(central, v); // made on Unix, version, flags, stored, time, date
        put32(central, crc);
        put32(central, quint32(data.size()));
        put32(central, quint32(data.size()));
        put16(central, quint32(name.size()));
        for (int i = 0; i < 4; ++i)
            put16(central, 0); // extra, comment, disk, internal attributes
        put32(central, 0100644u << 16);
        put32(central, offset);
        central += name;
    }
    const quint32 at = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

struct Room {
    testing::ModelEnv env;
    ProgramFolder program{env};
    transfer::ZipHost zip{testing::ModelEnv::binDir()};

    QString archive(const QByteArray &bytes) const
    {
        QDir().mkpath(program.root("arsiv"));
        const QString path = program.root("arsiv/i20261211.zip");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    transfer::ZipOutcome restore(const QString &archive)
    {
        return transfer::restoreBackup(zip, archive, env.appDir(), kPassword, transfer::defaultBackupPassword());
    }
    // The staging folder's restore folders.
    QStringList restoreFolders() const
    {
        return QDir(program.app("tmpydk")).entryList({QStringLiteral("geri-*")}, QDir::Dirs | QDir::Hidden);
    }
};

} // namespace

class TestRestoreRoom : public QObject {
    Q_OBJECT
private slots:
    // A name or a path longer than the file system takes is named as such
    // before anything is extracted; no folder is made.
    void namesTheDiskCannotTake_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a name of 300 letters") << QByteArray(300, 'a') + ".ini" << "en uzun addan (255 bayt) uzun: aaa";
        QTest::newRow("a path of 4.207 characters")
            << QByteArray("klasor1234/").repeated(382) + "a.ini" << "en uzun yoldan (4096 bayt) uzun: klasor1234/";
    }
    void namesTheDiskCannotTake()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, reason);
        Room r;
        const QString archive = r.archive(storedArchive({{"Kurum.ini", "[KURUMLAR]\n1=Yeni\n"}, {entry, "[X]\n"}}));
        QVERIFY(!archive.isEmpty());
        const QMap<QString, QByteArray> before = r.program.snapshot();
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY(!out.ok);
        QVERIFY2(out.message.contains(reason), qPrintable(out.message.left(600)));
        QVERIFY(!out.message.contains(QStringLiteral("şifresi farklı")));
        QCOMPARE(r.program.snapshot(), before);
        QVERIFY(!QFileInfo::exists(r.program.app("tmpydk")));
    }

    // Files that take more room in whole blocks than the staging disk has
    // are refused before extraction, saying that the blocks make the
    // difference; the archive program's own "disk full" (its code 50) is
    // said as a full disk too. Nothing changes either way.
    void tooLittleRoomForTheFiles_data()
    {
        QTest::addColumn<bool>("checked"); // the room is measured before the extraction
        QTest::newRow("measured before") << true;
        QTest::newRow("found full by the archive program") << false;
    }
    void tooLittleRoomForTheFiles()
    {
        QFETCH(bool, checked);
        Room r;
        const QString staging = r.program.app("tmpydk");
        testing::SmallFileSystem disk(staging, "size=96k");
        if (!disk.isMounted())
            QSKIP("a small file system can be mounted by root only");
        QList<std::pair<QByteArray, QByteArray>> entries{{"Kurum.ini", "[KURUMLAR]\n1=Yeni\n"}};
        if (checked) {
            // 40 small files: 4 KB of bytes, 40 blocks of the disk and more.
            for (int n = 0; n < 40; ++n)
                entries.append({"Ayar/a" + QByteArray::number(n) + ".ini", QByteArray(100, 'x')});
        } else {
            QByteArray noise(200 * 1024, '\0');
            for (char &c : noise)
                c = char(QRandomGenerator::global()->generate());
            entries.append({"buyuk.ini", noise});
        }
        const QString archive = r.archive(storedArchive(entries));
        QVERIFY(!archive.isEmpty());
        // The archive program alone finds the disk full when the first
        // measure says there is room.
        int asked = 0;
        if (!checked)
            core::setFreeSpaceHook([&asked](const QString &folder) {
                return ++asked == 1 ? qint64(1) << 30 : platform::fs::diskRoom(folder).usable;
            });
        const auto reset = qScopeGuard([] { core::setFreeSpaceHook({}); });
        const QMap<QString, QByteArray> before = r.program.snapshot();
        const transfer::ZipOutcome out = r.restore(archive);
        QVERIFY(!out.ok);
        if (checked) {
            QVERIFY2(out.message.contains(QStringLiteral("geçici klasörün (") + staging + ") bulunduğu diskte yalnızca"),
                     qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("baytlık bloklarla")), qPrintable(out.message));
        } else {
            QVERIFY2(out.message.contains(QStringLiteral("Diskte yer kalmadı: ") + staging), qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("Arşiv programının çıkış kodu: 50")), qPrintable(out.message));
        }
        QVERIFY(!out.message.contains(QStringLiteral("şifresi farklı")));
        QCOMPARE(r.program.snapshot(), before);
        QCOMPARE(r.restoreFolders(), QStringList());
    }
};

PERSONEL_TEST(TestRestoreRoom);
#include "tst_restore_room.moc"
