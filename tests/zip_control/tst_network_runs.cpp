/*
 * Runs zip and unzip through DovZip against a share that the mount table places under the test
 * root. It checks the archive's entries, the name reported back and the events logged. It also
 * checks that no .tmp staging files remain in the work folder after an archive is built or updated
 * there, or when one on the share is unpacked. A share missing from the table must be refused.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include "deploy.h"
#include "dovzip.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {


} // namespace

class TestNetworkRuns : public QObject {
    Q_OBJECT
private slots:
    // A share mounted from the mount table: archives built there go through a local staging file.
    void archiveOnAShare()
    {
        testing::TestEnv env;
        testing::useTempFolder(env);
        QDir().mkpath(env.root() + QStringLiteral("/mnt/share"));
        // //srv/share is mounted on <root>/mnt/share, so both backslash and upper-case forms of
        // the share path must end up there.
        zandrel::setMountTablePath(env.writeFile(QStringLiteral("mounts"),
                                                 "/dev/sda1 / ext4 rw 0 0\n//srv/share " + env.root().toUtf8()
                                                     + "/mnt/share cifs rw 0 0\n"));
        env.writeFile(QStringLiteral("src/a.txt"), "a");
        env.writeFile(QStringLiteral("src/b.txt"), "b");

        DovZip control;
        testing::EventLog log(&control);
        QVERIFY(control.ZipCompress(env.root() + QStringLiteral("/src"), QStringLiteral("a.txt"),
                                    QStringLiteral("\\\\srv\\share\\out"), QStringLiteral("n.zip"), QString()));
        const QString archive = env.root() + QStringLiteral("/mnt/share/out/n.zip");
        QCOMPARE(testing::archiveEntries(archive), QStringList{"a.txt"});
        // The name reported back uses the forward-slash share form even though the call used
        // backslashes.
        QCOMPARE(control.LastZipFileUsed(), QStringLiteral("//srv/share/out/n.zip"));
        // The existing archive is updated through the staging file.
        QVERIFY(control.ZipCompress(env.root() + QStringLiteral("/src"), QStringLiteral("b.txt"),
                                    QStringLiteral("//SRV/share/OUT"), QStringLiteral("n.zip"), QString()));
        QCOMPARE(testing::archiveEntries(archive), (QStringList{"a.txt", "b.txt"}));
        // Staging leftovers are looked for as files ending in .tmp directly in the work folder.
        QVERIFY(QDir(zandrel::workFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());

        // Both on shares: the archive is copied to a local file first.
        QVERIFY(control.ZipUncompress(QStringLiteral("//srv/share/out/n.zip"), QString(),
                                      QStringLiteral("//srv/share/restored"), QStringLiteral("-o")));
        QVERIFY(QFile::exists(env.root() + QStringLiteral("/mnt/share/restored/b.txt")));
        QVERIFY(QDir(zandrel::workFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        // Each of the three successful calls logged code 0.
        QCOMPARE(log.codes, (QList<int>{0, 0, 0}));

        // A share that is not mounted is no folder the program can reach.
        QVERIFY(!control.ZipCompress(env.root() + QStringLiteral("/src"), QStringLiteral("a.txt"),
                                     QStringLiteral("//other/share/out"), QStringLiteral("n.zip"), QString()));
        // The failed call logs 21 as its last event.
        QCOMPARE(log.codes.constLast(), 21);
        zandrel::setMountTablePath(QString());
    }
};

PERSONEL_TEST(TestNetworkRuns);
#include "tst_network_runs.moc"
