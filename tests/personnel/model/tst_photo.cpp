/*
 * Tests the photo store functions fotoYaz and fotoSil against a photo folder made fresh inside
 * each test's model environment. PhotoFolder resets the startup values, points AppDir and FotoDir
 * into the environment and creates the folder. Its destructor resets the startup values again, so
 * each slot builds a ModelEnv first and a PhotoFolder on it second. The slots check that a write
 * replaces the file whole and that a text other than an identity number touches no file anywhere
 * in the environment. They also check that write and delete failures come out as
 * ErrPathFileAccess.
 */
#include "failure.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/startup_values.h"
#include "personnel/model/photo.h"
#include "platform/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace personnel;
using testing::failureOf;

namespace {

struct PhotoFolder {
    explicit PhotoFolder(testing::ModelEnv &env)
    {
        // Resetting before setting keeps values left by an earlier test out of FotoDir.
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        QDir().mkpath(core::startup().FotoDir);
    }
    ~PhotoFolder() { core::resetStartupValues(); }
    // The photo of a number is P, the number and .bmp inside FotoDir; for 12345678901 that is
    // FotoDir/P12345678901.bmp.
    static QString file(const QString &tcno) { return core::startup().FotoDir + "/P" + tcno + ".bmp"; }
};

QByteArray read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing photo never equals
    // written content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under the folder, relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden files are listed too, so a leftover dot-named work file would show up; sorting makes
    // two listings comparable with QCOMPARE.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestPhoto : public QObject {
    Q_OBJECT
private slots:
    // A new photo replaces the older one whole and leaves no work file.
    void writeReplacesThePhoto()
    {
        testing::ModelEnv env;
        PhotoFolder folder(env);
        fotoYaz("12345678901", "BMold");
        fotoYaz("12345678901", "BMnew-and-longer");
        QCOMPARE(read(PhotoFolder::file("12345678901")), QByteArray("BMnew-and-longer"));
        // Listing with hidden entries catches any work file the writes left behind; only the photo
        // itself may remain.
        QCOMPARE(QDir(core::startup().FotoDir).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"P12345678901.bmp"});
    }

    // A text that is not an identity number writes and removes nothing,
    // inside the photo folder or outside it.
    void notAnIdentityNumber_data()
    {
        QTest::addColumn<QString>("tcno");
        // Each row breaks the number in a different way: ten digits, a parent-folder step, a
        // separator inside, a leading blank, and nothing at all.
        QTest::newRow("short") << "1234567890";
        QTest::newRow("parent folder") << "../12345678";
        QTest::newRow("path inside") << "1234/567890";
        QTest::newRow("blank around") << " 12345678901";
        QTest::newRow("empty") << "";
    }
    void notAnIdentityNumber()
    {
        QFETCH(QString, tcno);
        testing::ModelEnv env;
        PhotoFolder folder(env);
        // Photo-named files beside and inside the photo folder must survive both calls untouched.
        env.writeFile("app/P12345678.bmp", "BMkeep");
        env.writeFile("app/Fotolar/P1234567890.bmp", "BMkeep");
        // The whole tree is listed before the calls so any write or removal anywhere shows as a
        // difference.
        const QStringList before = filesUnder(env.root());
        // A refused number makes fotoYaz fail with ErrPathFileAccess, while fotoSil only answers
        // false.
        QCOMPARE(failureOf([&] { fotoYaz(tcno, "BMx"); }), int(platform::ErrPathFileAccess));
        QVERIFY(!fotoSil(tcno));
        QCOMPARE(filesUnder(env.root()), before);
    }

    // Without the photo folder nothing can be written.
    void writeFailsWithoutTheFolder()
    {
        testing::ModelEnv env;
        PhotoFolder folder(env);
        // The folder PhotoFolder created is removed again, so the write has nowhere to go.
        QDir(core::startup().FotoDir).removeRecursively();
        QCOMPARE(failureOf([] { fotoYaz("12345678901", "BM"); }), int(platform::ErrPathFileAccess));
        QVERIFY(!QFile::exists(PhotoFolder::file("12345678901")));
    }

    void deleteRemovesOnlyThatPhoto()
    {
        testing::ModelEnv env;
        PhotoFolder folder(env);
        fotoYaz("12345678901", "BM1");
        fotoYaz("12345678902", "BM2");
        // fotoSil answers true only when it removed a file, and only the named number's photo
        // goes.
        QVERIFY(fotoSil("12345678901"));
        QVERIFY(!QFile::exists(PhotoFolder::file("12345678901")));
        QVERIFY(QFile::exists(PhotoFolder::file("12345678902")));
        QVERIFY(!fotoSil("12345678901")); // already gone
    }

    // Something in the photo's place that cannot be removed is a failure.
    void deleteFailureIsThrown()
    {
        testing::ModelEnv env;
        PhotoFolder folder(env);
        // A non-empty folder in the photo's path cannot be removed as a file, so fotoSil must
        // report ErrPathFileAccess instead of answering false.
        QDir().mkpath(PhotoFolder::file("12345678901") + "/inside");
        QCOMPARE(failureOf([] { fotoSil("12345678901"); }), int(platform::ErrPathFileAccess));
    }
};

PERSONEL_TEST(TestPhoto);
#include "tst_photo.moc"
