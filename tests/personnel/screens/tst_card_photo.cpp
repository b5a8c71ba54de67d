/*
 * Tests the photo box of the personnel card screen and its launchers for the identity and registry
 * pages. PhotoCard builds a ScreenWorld, points FotoDir into the application folder, sets a
 * machine id and creates the photo folder. Its card inserts a PersonelBilgi row with a matching
 * PersonelNufus row, open shows a new frm_Personel, and its destructor clears the capture device
 * list and deletes the screen. TestCardPhoto covers picture files, cancelling, failures, deletion,
 * the write right, numbers that name no photo file and the webcam screen. TestCardPageLaunchers
 * covers the checks before a page opens and how the registry number comes back into the card.
 * Dialog answers, chosen files and modal screens all go through env.responder.
 */
#include "db_files.h"
#include "gov_pages.h"
#include "local_server.h"
#include "screen_world.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/startup_values.h"
#include "core/ui/child_forms.h"
#include "core/ui/grid_utils.h"
#include "core/ui/web_page.h"
#include "personnel/screens/frm_Personel.h"
#include "personnel/screens/frm_Ssk.h"
#include "personnel/screens/frm_TcNo.h"
#include "personnel/screens/frm_webcam.h"
#include "platform/capture/video_capture.h"
#include "platform/ini/ini_file.h"
#include "platform/web/browser.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using personnel::frm_Personel;
using personnel::frm_webcam;
namespace ui = platform::ui;

namespace {

// The identity number of the main card; photo() names its file by default.
const char kTc[] = "12345678901";

// One card with a full identity on the active institution, and the photo
// folder; the user may write.
struct PhotoCard : testing::ScreenWorld {
    explicit PhotoCard(testing::TestEnv &env) : ScreenWorld(env), env(env)
    {
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        QDir().mkpath(core::startup().FotoDir);
    }
    ~PhotoCard()
    {
        // Clearing the device list here and in the cleanup slot keeps one test's devices from
        // reaching the next.
        platform::capture::setStandInDevices(std::nullopt);
        delete screen.data();
    }
    static void card(const QString &tc, const QString &babaAdi = "Veli", const QString &dogum = "1980-03-04",
                     const QString &ilkSoyad = "Kara")
    {
        core::Database db = core::openDatabase(core::dbPersonel);
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IlkSoyadi, Per_UcretTipi, "
                   "Per_IseIlkGirisTarihi) VALUES (?, 'Ali', 'Kaya', ?, '1', '2010-01-04')",
                   {tc, ilkSoyad});
        // The highest Per_ID is the row just inserted, and it links the PersonelNufus row through
        // N_ID.
        const int id = db.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
        db.execute("INSERT INTO PersonelNufus (N_ID, N_BabaAdi, N_DogumTarihi) VALUES (?, ?, ?)", {id, babaAdi, dogum});
    }
    frm_Personel *open()
    {
        // The QPointer becomes null if the screen is destroyed first, so the destructor's delete
        // is then a no-op.
        screen = new frm_Personel;
        screen->show();
        return screen;
    }
    static QString photo(const QString &tc = kTc) { return core::startup().FotoDir + "/P" + tc + ".bmp"; }
    // A picture file of that size and format under the test's folder.
    QString picture(const QString &name, QSize size, const char *format) const
    {
        // A plain filled image of the given size, saved in the given format in the test root,
        // outside the photo folder.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = env.root() + "/" + name;
        image.save(path, format);
        return path;
    }
    testing::TestEnv &env;
    QPointer<frm_Personel> screen;
};

bool showsPhoto(const frm_Personel *s)
{
    // A shown photo means a pixmap in Picture1 with both take-picture buttons hidden; showsButtons
    // is the opposite, and a mixed state fails both.
    return !s->Picture1->pixmap().isNull() && s->cmdResimAl[0]->isHidden() && s->cmdResimAl[1]->isHidden();
}

bool showsButtons(const frm_Personel *s)
{
    return s->Picture1->pixmap().isNull() && !s->cmdResimAl[0]->isHidden() && !s->cmdResimAl[1]->isHidden();
}

QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The databases and the home folder's caches are no photo files.
        if (!f.endsWith(".mdb") && !f.startsWith(root + "/home/"))
            files << QDir(root).relativeFilePath(f) + ":" + QString::number(QFileInfo(f).size());
    }
    files.sort();
    return files;
}

// True when a pattern of the dialog's filter number `which` matches the
// name, letter case counting.
bool filterMatches(const QString &filter, int which, const QString &name)
{
    // The filter splits at ";;"; for a part like "Resim (*.jpg *.JPG)" the text between the first
    // "(" and the next ")" gives the space-separated patterns.
    const QString part = filter.split(";;").value(which);
    const QString patterns = part.section('(', 1).section(')', 0, 0);
    for (const QString &p : patterns.split(' ', Qt::SkipEmptyParts))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
            return true;
    return false;
}

// The text every photo failure message begins with.
const char kFotoHatasi[] = "Fotoğraf işlemi yapılamadı.";

} // namespace

class TestCardPhoto : public QObject {
    Q_OBJECT
private slots:
    // Runs after every slot, including ones that failed before PhotoCard's destructor ran.
    void cleanup() { platform::capture::setStandInDevices(std::nullopt); }

    // A JPEG or a bitmap is stored as a bitmap of its own size, replacing
    // the older photo; the box shows it without its buttons.
    void pictureFileStoredAsBitmap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        // A capital ending checks that the filter takes JPG in either letter case.
        QTest::newRow("jpeg, capital ending") << "FOTO.JPG" << "JPG";
        QTest::newRow("bitmap") << "foto.bmp" << "BMP";
    }
    void pictureFileStoredAsBitmap()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        // A 10x10 older photo is put in place so replacing it and leaving one file can be checked.
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        QVERIFY(showsPhoto(s));
        s->Picture1->setFocus();
        // The double click brings the take-picture buttons back over the shown photo.
        QTest::mouseDClick(s->Picture1, Qt::LeftButton);
        QVERIFY(!s->cmdResimAl[0]->isHidden());

        // The queued picture is 123x77; the stored bitmap and the shown pixmap must keep that
        // size.
        env.responder.files.enqueue(f.picture(name, {123, 77}, qPrintable(format)));
        s->cmdResimAl[0]->click();
        QCOMPARE(env.responder.fileRequests.size(), 1);
        const QString filter = env.responder.fileRequests[0].filter;
        // Filter part 0 must take jpg in both letter cases; part 1 must take bitmaps but not jpg.
        QVERIFY2(filterMatches(filter, 0, "FOTO.JPG") && filterMatches(filter, 0, "a.jpg"), qPrintable(filter));
        QVERIFY2(filterMatches(filter, 1, "B.BMP") && !filterMatches(filter, 1, "a.jpg"), qPrintable(filter));
        QImageReader stored(PhotoCard::photo());
        QCOMPARE(stored.format(), QByteArray("bmp"));
        QCOMPARE(stored.size(), QSize(123, 77));
        QVERIFY(showsPhoto(s));
        QCOMPARE(s->Picture1->pixmap().size(), QSize(123, 77));
        // Only the new photo stays in the folder, with no work file beside it.
        QCOMPARE(QDir(core::startup().FotoDir).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Cancelling the dialog keeps a shown photo, or an empty box with its
    // buttons.
    void cancelledDialog_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("photo shown") << true;
        QTest::newRow("empty box") << false;
    }
    void cancelledDialog()
    {
        QFETCH(bool, withPhoto);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        if (withPhoto)
            QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        QTest::mouseDClick(s->Picture1, Qt::LeftButton);
        const QStringList before = filesUnder(env.root());
        // Nothing is queued for the file dialog, so the request comes back without a choice.
        s->cmdResimAl[0]->click();
        QCOMPARE(env.responder.fileRequests.size(), 1);
        QCOMPARE(filesUnder(env.root()), before);
        QCOMPARE(s->Picture1->pixmap().isNull(), !withPhoto);
        QVERIFY(!s->cmdResimAl[0]->isHidden());
        QVERIFY(env.responder.messages.isEmpty());
    }

    // A file that is no picture, or a photo that cannot be written: the
    // message, and the box and the older photo stay as they were.
    void failedPhotoChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("unreadable picture") << "unreadable";
        QTest::newRow("photo folder gone") << "no folder";
    }
    void failedPhotoChangesNothing()
    {
        QFETCH(QString, fault);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        // Only the unreadable case starts with an older photo; in the other case the folder is
        // removed so the write cannot happen.
        const bool keepOld = fault == "unreadable";
        if (keepOld)
            QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        // Taken before the click, so the photo bytes can be shown unchanged afterwards.
        const QByteArray old = testing::bytesOf(PhotoCard::photo());
        if (fault == "unreadable") {
            env.responder.files.enqueue(env.writeFile("bozuk.jpg", "not a picture"));
        } else {
            QDir(core::startup().FotoDir).removeRecursively();
            env.responder.files.enqueue(f.picture("yeni.jpg", {30, 30}, "JPG"));
        }
        s->cmdResimAl[0]->click();
        // Each fault yields exactly one message.
        QCOMPARE(env.responder.messages.size(), 1);
        // A photo that cannot be written says why, naming the file.
        if (keepOld)
            QCOMPARE(env.responder.last().text, kFotoHatasi);
        else
            QVERIFY2(env.responder.last().text.startsWith(QStringLiteral("%1\n\nFotoğraf kaydedilemedi: %2\n")
                                                              .arg(QString::fromUtf8(kFotoHatasi), PhotoCard::photo())),
                     qPrintable(env.responder.last().text));
        QCOMPARE(env.responder.last().title, "Dikkat");
        // Both faults use the title "Dikkat" and the critical icon.
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        QCOMPARE(testing::bytesOf(PhotoCard::photo()), old);
        // With an older photo the box keeps it; without one it stays empty with its buttons.
        QCOMPARE(showsPhoto(s), keepOld);
        QCOMPARE(showsButtons(s), !keepOld);
        if (keepOld)
            QCOMPARE(s->Picture1->pixmap().size(), QSize(10, 10));
    }

    // "Fotoğrafı Sil": nothing on an empty box; No keeps the photo; Yes
    // removes it, and empties the box even when the file has gone.
    void deletion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileGone");
        // The three cases: keep, remove, and remove after the file vanished outside the screen.
        QTest::newRow("no") << int(ui::vbNo) << false;
        QTest::newRow("yes") << int(ui::vbYes) << false;
        QTest::newRow("yes, file already gone") << int(ui::vbYes) << true;
    }
    void deletion()
    {
        QFETCH(int, answer);
        QFETCH(bool, fileGone);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        // The file goes after the screen loaded it, so the box still shows a photo while the file
        // is missing.
        if (fileGone)
            QFile::remove(PhotoCard::photo());
        env.responder.answers.enqueue(answer);
        s->deletePhoto->trigger();
        QCOMPARE(env.responder.messages.size(), 1);
        const ui::Message &q = env.responder.last();
        QCOMPARE(q.text, "Fotoğrafı silmek istiyor musunuz ?");
        QCOMPARE(q.title, "Dikkat");
        QCOMPARE(q.icon(), ui::Icon::Question);
        QCOMPARE(q.buttons(), int(ui::vbYesNo));
        // No is the default answer, so a confirming click is needed to delete.
        QCOMPARE(q.defaultButton(), int(ui::vbNo));
        const bool deleted = answer == ui::vbYes;
        // The file exists afterwards only when the answer was No and it had not been removed
        // already.
        QCOMPARE(QFile::exists(PhotoCard::photo()), !deleted && !fileGone);
        QCOMPARE(showsButtons(s), deleted);

        // The emptied box asks nothing any more.
        s->deletePhoto->trigger();
        // After Yes the box is empty, so the second trigger asks nothing and the count stays 1;
        // after No it asks again.
        QCOMPARE(env.responder.messages.size(), deleted ? 1 : 2);
    }

    void deletionThatFails()
    {
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        // Something that cannot be removed stands in the photo's place.
        QFile::remove(PhotoCard::photo());
        // A folder with content in the photo's path cannot be removed as a file.
        QDir().mkpath(PhotoCard::photo() + "/inside");
        env.responder.answers.enqueue(ui::vbYes);
        s->deletePhoto->trigger();
        // The question first, then the failure message.
        QCOMPARE(env.responder.messages.size(), 2);
        QVERIFY2(env.responder.last().text.startsWith(QString::fromUtf8(kFotoHatasi) + "\n\n"),
                 qPrintable(env.responder.last().text));
        // A failed deletion leaves the photo shown.
        QVERIFY(showsPhoto(s));
    }

    // The right button brings the menu up; a double click brings the
    // buttons back over the photo; a card without a photo shows them.
    void buttonRule()
    {
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        PhotoCard::card("12345678902");
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        QVERIFY(showsPhoto(s));
        QTest::mouseClick(s->Picture1, Qt::RightButton);
        // The menu may appear only after events are processed, so its visibility is polled.
        QTRY_VERIFY(s->mnuP->isVisible());
        s->mnuP->close();
        QTest::mouseDClick(s->Picture1, Qt::LeftButton);
        QVERIFY(!s->cmdResimAl[0]->isHidden() && !s->cmdResimAl[1]->isHidden());
        QVERIFY(!s->Picture1->pixmap().isNull());
        // Loading by 2 shows the second card, which has no photo file, then loading by 1 shows the
        // first card's photo again.
        s->PersonelOKU(2);
        QVERIFY(showsButtons(s));
        s->PersonelOKU(1);
        QVERIFY(showsPhoto(s));
    }

    // Without the write right nothing is asked, opened or changed.
    void withoutTheWriteRight_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("from a file") << "file";
        QTest::newRow("webcam") << "webcam";
        QTest::newRow("delete") << "delete";
    }
    void withoutTheWriteRight()
    {
        QFETCH(QString, action);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        frm_Personel *s = f.open();
        QTest::mouseDClick(s->Picture1, Qt::LeftButton);
        // The buttons are brought up while the right is held; withdrawing it afterwards makes the
        // refusal come from each action itself.
        core::user().YazmaHakki = false;
        // A file is queued so a dialog that opened anyway would change the photo and fail the
        // checks.
        env.responder.files.enqueue(f.picture("yeni.jpg", {30, 30}, "JPG"));
        if (action == "file")
            s->cmdResimAl[0]->click();
        else if (action == "webcam")
            s->cmdResimAl[1]->click();
        else
            s->deletePhoto->trigger();
        // Each action shows exactly one refusal titled "DİKKAT !" and opens no dialog or modal
        // screen.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, "DİKKAT !");
        QVERIFY(env.responder.fileRequests.isEmpty());
        QVERIFY(env.responder.modalScreens.isEmpty());
        // The 10x10 photo and the box showing it stay unchanged.
        QCOMPARE(QImageReader(PhotoCard::photo()).size(), QSize(10, 10));
        QCOMPARE(s->Picture1->pixmap().size(), QSize(10, 10));
    }

    // A number that is not 11 digits, or that holds path signs, names no
    // photo file: a chosen picture is shown, but nothing is written or
    // removed anywhere; the webcam does not store either.
    void numberWithoutAPhotoFile_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::newRow("short") << "1234567890";
        QTest::newRow("path signs") << "../../123456";
    }
    void numberWithoutAPhotoFile()
    {
        QFETCH(QString, tcno);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        env.writeFile("app/P123456.bmp", "BMkeep");
        // Photo-named files outside the photo folder must also stay untouched.
        env.writeFile("P123456.bmp", "BMkeep");
        const QString source = f.picture("yeni.jpg", {30, 30}, "JPG");
        frm_Personel *s = f.open();
        s->BtnYeni->click();
        // A new card is started and the refused number typed into the first text field.
        s->txt[0]->setText(tcno);
        const QStringList before = filesUnder(env.root());
        env.responder.files.enqueue(source);
        s->cmdResimAl[0]->click();
        // The chosen picture is still shown even though no file can be stored for it.
        QVERIFY(showsPhoto(s));
        env.responder.answers.enqueue(ui::vbYes);
        // Deleting with Yes must also remove nothing.
        s->deletePhoto->trigger();
        // The camera's only device delivers the same source picture, so a capture would have
        // something to store.
        platform::capture::setStandInDevices(QList<platform::capture::StandInDevice>{{"Kamera", source}});
        env.responder.onModal = [](QWidget *w) {
            auto *cam = qobject_cast<frm_webcam *>(w);
            cam->show();
            // The handler captures at once; the refused number must keep that from writing a file.
            cam->btnCapture->click();
            return 0;
        };
        s->cmdResimAl[1]->click();
        // No file anywhere in the tree is added, removed or resized by the three actions.
        QCOMPARE(filesUnder(env.root()), before);
    }

    // The capture screen, opened from the card, on a machine without a
    // camera: the message under the program's title and an empty list;
    // "Kaydet" stores nothing, says why and stays open. The list and both
    // buttons lie whole inside the window, below the frame.
    void webcamWithoutADevice()
    {
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        // An empty list means the machine has no camera.
        platform::capture::setStandInDevices(QList<platform::capture::StandInDevice>{});
        frm_Personel *s = f.open();
        bool ran = false;
        // QCOMPARE and QVERIFY return from the function they fail in, so the checks sit in a void
        // lambda and the handler still closes the screen afterwards.
        auto look = [&env, &ran](frm_webcam *cam) {
            cam->show();
            ran = true;
            QCOMPARE(cam->cbDriver->count(), 0);
            QVERIFY(!cam->cbDriver->isEnabled());
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, "WebCam cihazı bulunamadı!");
            QCOMPARE(env.responder.last().title, "Korvan Vuridavuru");
            QCOMPARE(env.responder.last().icon(), ui::Icon::Information);
            // The size fields start at 2400 by 1800.
            QCOMPARE(cam->txtWidth->text(), "2400");
            QCOMPARE(cam->txtHeight->text(), "1800");
            for (QWidget *control : std::initializer_list<QWidget *>{cam->cbDriver, cam->btnCapture, cam->btnVazgec}) {
                // Each control lies wholly inside the window, below the capture frame, and is at
                // least as tall as its size hint.
                QVERIFY2(cam->rect().contains(control->geometry()), qPrintable(control->objectName()));
                QVERIFY2(control->geometry().top() > cam->frmEzvidC->geometry().bottom(),
                         qPrintable(control->objectName()));
                QVERIFY2(control->height() >= control->sizeHint().height(), qPrintable(control->objectName()));
            }
            QVERIFY(cam->btnCapture->width() >= cam->btnCapture->sizeHint().width());
            QVERIFY(cam->btnVazgec->width() >= cam->btnVazgec->sizeHint().width());
            // Capturing without a device shows the reason and leaves the screen open with
            // FotoAlindi false.
            cam->btnCapture->click();
            QCOMPARE(env.responder.messages.size(), 2);
            QCOMPARE(env.responder.last().text, "WebCam'den resim alınamadı.\n\nSeçili bir WebCam cihazı yok.");
            QCOMPARE(env.responder.last().title, "DİKKAT !");
            QVERIFY(cam->isVisible());
            QVERIFY(!cam->FotoAlindi);
        };
        env.responder.onModal = [&look](QWidget *w) {
            auto *cam = qobject_cast<frm_webcam *>(w);
            look(cam);
            cam->btnVazgec->click();
            return 0;
        };
        s->cmdResimAl[1]->click();
        // A failure inside the handler only marks the test; returning here keeps later checks from
        // adding misleading failures.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ran);
        // No message beyond the two raised inside the capture screen.
        QCOMPARE(env.responder.messages.size(), 2);
        QVERIFY(!QFile::exists(PhotoCard::photo()));
        QVERIFY(showsButtons(s));
    }

    // With a stand-in device: a capture that works replaces the photo,
    // shows it on the card and closes; one that gives no frame keeps the
    // older photo, says why and leaves the capture screen open.
    void webcamCapture_data()
    {
        QTest::addColumn<bool>("works");
        QTest::newRow("stored") << true;
        QTest::newRow("failed") << false;
    }
    void webcamCapture()
    {
        QFETCH(bool, works);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc);
        QFile::copy(f.picture("old.bmp", {10, 10}, "BMP"), PhotoCard::photo());
        const QByteArray old = testing::bytesOf(PhotoCard::photo());
        // The failing case gives the devices a picture path that does not exist, so no frame
        // comes.
        const QString frame = works ? f.picture("kare.png", {64, 48}, "PNG") : env.root() + "/missing.png";
        platform::capture::setStandInDevices(
            QList<platform::capture::StandInDevice>{{"Birinci", frame}, {"İkinci", frame}});
        frm_Personel *s = f.open();
        QTest::mouseDClick(s->Picture1, Qt::LeftButton);
        QStringList devices;
        bool staysOpen = false;
        env.responder.onModal = [&devices, &staysOpen](QWidget *w) {
            auto *cam = qobject_cast<frm_webcam *>(w);
            cam->show();
            for (int i = 0; i < cam->cbDriver->count(); ++i)
                devices << cam->cbDriver->itemText(i);
            cam->btnCapture->click();
            // Read right after the capture: a working capture closes the screen, a failing one
            // leaves it open.
            staysOpen = cam->isVisible();
            return 0;
        };
        s->cmdResimAl[1]->click();
        QCOMPARE(devices, (QStringList{"Birinci", "İkinci"}));
        QCOMPARE(staysOpen, !works);
        if (works) {
            QVERIFY(env.responder.messages.isEmpty());
            QImageReader stored(PhotoCard::photo());
            QCOMPARE(stored.format(), QByteArray("bmp"));
            QCOMPARE(stored.size(), QSize(64, 48));
            QVERIFY(showsPhoto(s));
            QCOMPARE(s->Picture1->pixmap().size(), QSize(64, 48));
        } else {
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, "WebCam'den resim alınamadı.\n\nWebCam cihazı görüntü vermedi.");
            QCOMPARE(testing::bytesOf(PhotoCard::photo()), old);
            QCOMPARE(s->Picture1->pixmap().size(), QSize(10, 10));
        }
        // In both cases the folder holds exactly one photo file.
        QCOMPARE(QDir(core::startup().FotoDir).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A device that does not connect: the former one is chosen again and
    // the user is told.
    void webcamDeviceThatDoesNotConnect()
    {
        testing::TestEnv env;
        PhotoCard f(env);
        const QString frame = f.picture("kare.png", {64, 48}, "PNG");
        platform::capture::setStandInDevices(
            QList<platform::capture::StandInDevice>{{"Birinci", frame}, {"Bozuk", frame, false}});
        // The capture screen is built directly for the number, without a card screen.
        frm_webcam cam(kTc);
        cam.show();
        QCOMPARE(cam.cbDriver->currentIndex(), 0);
        cam.cbDriver->setCurrentIndex(1);
        // Choosing the second device falls back to the first, both in the list and in ezVidCap1.
        QCOMPARE(cam.cbDriver->currentIndex(), 0);
        QCOMPARE(cam.ezVidCap1->currentDevice(), 0);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, "Bağlantı Kurulamadı!");
        QCOMPARE(env.responder.last().title, "DİKKAT !");
    }

    void webcamNeedsANumber()
    {
        testing::TestEnv env;
        PhotoCard f(env);
        frm_Personel *s = f.open();
        s->cmdResimAl[1]->click();
        QVERIFY(env.responder.modalScreens.isEmpty());
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestCardPhoto);

// The "..." buttons beside "TC KİMLİK NO" and "SSK NO".
class TestCardPageLaunchers : public QObject {
    Q_OBJECT
private slots:
    // Incomplete card values are listed and nothing opens; the maiden
    // surname is listed by the registry page but not required.
    void launcherChecks_data()
    {
        QTest::addColumn<bool>("registry");
        QTest::addColumn<QString>("babaAdi");
        QTest::addColumn<QString>("dogum");
        QTest::addColumn<QString>("ilkSoyad");
        QTest::addColumn<QString>("message"); // empty: the screen opens
        // The messages use CR LF line ends, and each listed line pairs a padded label with the
        // card's value.
        const QString head = "Aşağıdaki bilgilerde eksiklik vardır. Lütfen kontrol ediniz.\r\n\r\n";
        // The identity page needs the birth date; the missing one shows as an empty value.
        QTest::newRow("identity: no birth date")
            << false << "Veli" << "" << "Kara"
            << head + "Doğum Tarihi :\r\nTCNO      :12345678901\r\nAdı       :Ali\r\nSoyadı    :Kaya";
        QTest::newRow("identity: no father's name needed") << false << "" << "1980-03-04" << "Kara" << "";
        // The registry page lists father's name and maiden surname, and shows the birth date as
        // 04.03.1980.
        QTest::newRow("registry: no father's name")
            << true << "" << "1980-03-04" << ""
            << head + "Doğum Tarihi :04.03.1980\r\nTCNO      :12345678901\r\nAdı       :Ali\r\nSoyadı    :Kaya"
                      "\r\nBaba Adı  :\r\nİlk Soyad :";
        QTest::newRow("registry: no maiden surname needed") << true << "Veli" << "1980-03-04" << "" << "";
    }
    void launcherChecks()
    {
        QFETCH(bool, registry);
        QFETCH(QString, babaAdi);
        QFETCH(QString, dogum);
        QFETCH(QString, ilkSoyad);
        QFETCH(QString, message);
        testing::TestEnv env;
        PhotoCard f(env);
        PhotoCard::card(kTc, babaAdi, dogum, ilkSoyad);
        frm_Personel *s = f.open();
        QStringList handed;
        env.responder.onModal = [&handed](QWidget *w) {
            // Each page screen's received values are collected, in the order they are compared.
            if (auto *tc = qobject_cast<personnel::frm_TcNo *>(w))
                handed << tc->tcno << tc->Adi << tc->Soyadi << tc->DogumYili;
            if (auto *ssk = qobject_cast<personnel::frm_Ssk *>(w))
                handed << ssk->tcno << ssk->Adi << ssk->Soyadi << ssk->DogumYili << ssk->BabaAdi << ssk->IlkSoyad;
            return 0;
        };
        if (registry)
            s->XPButton2_Click();
        else
            s->XPButton1_Click();
        if (!message.isEmpty()) {
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, message);
            QCOMPARE(env.responder.last().title, "Dikkat");
            QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
            QVERIFY(handed.isEmpty());
        } else {
            QVERIFY(env.responder.messages.isEmpty());
            // The birth year 1980 is taken from the stored date 1980-03-04.
            QStringList expected{kTc, "Ali", "Kaya", "1980"};
            if (registry)
                expected << babaAdi << ilkSoyad;
            QCOMPARE(handed, expected);
        }
    }

    // The registry page's number goes into "SSK NO" as a change of the
    // card; a screen closed while it waits for its page changes nothing.
    void registryNumberIntoTheCard_data()
    {
        QTest::addColumn<bool>("closedWhileWaiting");
        QTest::newRow("found") << false;
        QTest::newRow("closed while waiting") << true;
    }
    void registryNumberIntoTheCard()
    {
        QFETCH(bool, closedWhileWaiting);
        testing::TestEnv env;
        PhotoCard f(env);
        // The web engine is prepared and web values reset before any page screen opens.
        platform::web::WebBrowser::prepareEngine();
        core::resetWebValues();
        testing::LocalServer server;
        server.put(testpages::kSskPath, testpages::kSskPage);
        // Holding the path keeps the page from answering, so the screen stays waiting for it.
        if (closedWhileWaiting)
            server.hold(testpages::kSskPath);
        core::Setting("WEB", "SGKSICIL");
        // The ini value WEB/SGKSICIL gets the local server's address, so the registry screen loads
        // its page from there.
        platform::ini::writeValue(core::PersonelIniPath(), "WEB", "SGKSICIL", server.url(""));
        PhotoCard::card(kTc);
        frm_Personel *s = f.open();
        s->BtnDuzelt->click();
        // After BtnDuzelt the card counts as saved, so a later false Kaydedildi means the number
        // arrived as a change.
        QVERIFY(s->Kaydedildi);
        env.responder.onModal = [&](QWidget *w) {
            auto *ssk = qobject_cast<personnel::frm_Ssk *>(w);
            ssk->web->yerlesmeSiniriMs = 200;
            ssk->show();
            if (closedWhileWaiting) {
                // The user closes the screen while its opening waits for
                // the page (an event inside that wait).
                QTimer user;
                user.setInterval(20);
                // Every 20 ms the timer checks whether the page has been requested once, then
                // stops and closes the screen.
                connect(&user, &QTimer::timeout, &user, [&] {
                    if (server.requestsFor(testpages::kSskPath).size() == 1) {
                        user.stop();
                        ssk->close();
                    }
                });
                user.start();
                // QTRY macros return on failure, which the int-returning handler cannot do, so
                // they run inside void lambdas.
                [&] { QTRY_VERIFY_WITH_TIMEOUT(!user.isActive() && !ssk->IlkAcilis, testpages::kPageTimeout); }();
                return 0;
            }
            // command1 becomes enabled once the page is loaded; clicking it takes the number and
            // closes the screen.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(ssk->command1->isEnabled(), testpages::kPageTimeout); }();
            ssk->command1->click();
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!ssk->isVisible(), testpages::kPageTimeout); }();
            return 0;
        };
        s->XPButton2_Click();
        // Failures inside the handler only mark the test, so they are checked here before the
        // results.
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(env.responder.modalScreens.size(), 1);
        // The number 0612345678901 from the page fills "SSK NO" and leaves the card unsaved; a
        // screen closed while waiting leaves both as they were.
        QCOMPARE(s->txt[1]->text(), closedWhileWaiting ? "" : "0612345678901");
        QCOMPARE(s->Kaydedildi, closedWhileWaiting);
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestCardPageLaunchers);
#include "tst_card_photo.moc"
