/*
 * Checks that replacing a personnel photo fails cleanly when the photo folder is a small mounted
 * file system that has been filled up. The test adds one person row and an old 10x10 BMP for that
 * person, then fills the disk. It opens the personnel screen, double-clicks the picture, and takes
 * a new image from a queued file choice or from a capture device whose modal dialog the responder
 * drives. It then expects one warning naming the photo path and the full folder, the old bytes
 * unchanged, no extra files, and the old image still shown.
 */
#include "db_files.h"
#include "mount_fixture.h"
#include "screen_world.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "personnel/screens/frm_Personel.h"
#include "personnel/screens/frm_webcam.h"
#include "platform/capture/video_capture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using personnel::frm_Personel;
using personnel::frm_webcam;

namespace {

const char kTc[] = "12345678901";

// Writes a solid 200x150 PNG under env.root(), outside the full folder, so creating it does not
// depend on free room there.
QString picture(const QString &path)
{
    QImage image(QSize(200, 150), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, "PNG");
    return path;
}

} // namespace

class TestPhotoFullDisk : public QObject {
    Q_OBJECT
private slots:
    // Clears the capture device list after each data row so the webcam row's device does not carry
    // into later tests.
    void cleanup() { platform::capture::setStandInDevices(std::nullopt); }

    // A new photo, from a file or from the webcam, on a full photo folder:
    // the message says why (the full disk, its folder and its room), the
    // older photo stays on the disk and in the box.
    void newPhotoOnAFullDisk_data()
    {
        QTest::addColumn<bool>("webcam");
        QTest::newRow("picture file") << false;
        QTest::newRow("webcam") << true;
    }
    void newPhotoOnAFullDisk()
    {
        QFETCH(bool, webcam);
        testing::TestEnv env;
        testing::ScreenWorld world(env);
        const QString folder = env.appDir() + "/Fotolar";
        // A 256k file system mounted over the photo folder; where mounting is impossible the test
        // skips.
        testing::SmallFileSystem disk(folder, "size=256k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        core::startup().FotoDir = folder;
        core::startup().MakineId = "M1";
        {
            core::Database db = core::openDatabase(core::dbPersonel);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_UcretTipi, Per_IseIlkGirisTarihi) "
                       "VALUES (?, 'Ali', 'Kaya', '1', '2010-01-04')",
                       {QString::fromLatin1(kTc)});
        }
        // The path the screen is expected to write, which the warning text must start with.
        const QString photo = folder + "/P" + kTc + ".bmp";
        QImage old(QSize(10, 10), QImage::Format_RGB32);
        old.fill(Qt::red);
        QVERIFY(old.save(photo, "BMP"));
        // Snapshot of the old photo taken before the fill, so an overwrite or truncation shows up
        // in the final comparison.
        const QByteArray before = testing::bytesOf(photo);
        const QString source = picture(env.root() + "/yeni.png");
        // Done after the old photo is saved, leaving the folder with exactly the photo and the
        // filler file.
        QVERIFY(disk.fill("dolgu"));

        QPointer<frm_Personel> screen = new frm_Personel;
        // Deletes through the QPointer, so a screen already destroyed yields a null delete rather
        // than a double one.
        const auto closeScreen = qScopeGuard([&screen] { delete screen.data(); });
        screen->show();
        QCOMPARE(screen->Picture1->pixmap().size(), QSize(10, 10));
        QTest::mouseDClick(screen->Picture1, Qt::LeftButton);
        if (webcam) {
            platform::capture::setStandInDevices(QList<platform::capture::StandInDevice>{{"Kamera", source}});
            // The capture dialog runs modally; this hook shows it, presses capture and returns 0
            // as its result.
            env.responder.onModal = [](QWidget *w) {
                auto *cam = qobject_cast<frm_webcam *>(w);
                cam->show();
                cam->btnCapture->click();
                return 0;
            };
            screen->cmdResimAl[1]->click();
        } else {
            env.responder.files.enqueue(source);
            screen->cmdResimAl[0]->click();
        }

        QCOMPARE(env.responder.messages.size(), 1);
        const platform::ui::Message &m = env.responder.last();
        QCOMPARE(m.title, QStringLiteral("Dikkat"));
        QVERIFY2(m.text.startsWith(QStringLiteral("Fotoğraf işlemi yapılamadı.\n\nFotoğraf kaydedilemedi: ") + photo),
                 qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("Diskte yeterli boş yer yok: \"") + folder + '"'), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("kullanılabilir boş yer")), qPrintable(m.text));
        QCOMPARE(testing::bytesOf(photo), before);
        // No temporary file left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"P" + QString(kTc) + ".bmp", "dolgu"}));
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->Picture1->pixmap().size(), QSize(10, 10));
    }
};

PERSONEL_TEST(TestPhotoFullDisk);
#include "tst_photo_full_disk.moc"
