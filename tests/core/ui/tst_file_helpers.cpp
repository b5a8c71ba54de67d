/*
 * Tests the core file helpers against a scratch tree built by TestEnv, whose writeFile returns the
 * path it wrote under env.root() or its app folder. The helpers covered are ShortPath,
 * EmptyFolder, PathExists, MakePath, ComputerName and ShellOpen. ShellOpen is checked two ways.
 * With a UrlRecorder, the test catches what is handed to the desktop opener. With no opener, the
 * responder records either the modal window shown or the warning box. No test may end the program
 * or show a box unless its row expects one.
 */
#include "testenv.h"
#include "testregistry.h"
#include "url_recorder.h"
#include "core/ui/shell.h"

#include "core/model/file_helpers.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <unistd.h>

class TestFileHelpers : public QObject {
    Q_OBJECT
private slots:
    void shortPath()
    {
        testing::TestEnv env;
        env.writeFile(QStringLiteral("app/Versiyonda.html"), "<html/>");
        // ShortPath returns the path as it exists on disk. A differently cased name maps to the
        // real file's casing, and a missing or empty path gives an empty string.
        QCOMPARE(core::ShortPath(env.appDir()), env.appDir());
        QCOMPARE(core::ShortPath(env.appDir() + "/Versiyonda.html"), env.appDir() + "/Versiyonda.html");
        QCOMPARE(core::ShortPath(env.appDir() + "/versiyonda.HTML"), env.appDir() + "/Versiyonda.html");
        QCOMPARE(core::ShortPath(env.appDir() + "/yok.txt"), QString());
        QCOMPARE(core::ShortPath(QString()), QString());
    }

    void emptyFolderKeepsTheFolderAndNeverLeavesIt()
    {
        testing::TestEnv env;
        const QString target = env.root() + "/yedek";
        env.writeFile("yedek/a.txt", "a");
        env.writeFile("yedek/alt/b.txt", "b");
        env.writeFile("yedek/alt/derin/c.txt", "c");
        env.writeFile("yedek/.gizli", "h");
        // Read-only files are included, so EmptyFolder must remove them even without write
        // permission.
        QFile::setPermissions(target + "/a.txt", QFile::ReadOwner);
        QFile::setPermissions(target + "/alt/derin/c.txt", QFile::ReadOwner);
        // Links out of the folder are removed as links; what they point at stays.
        const QString outside = env.writeFile("disarida/korunacak.txt", "keep");
        // One link points to a directory and one to a file, both outside the folder being emptied.
        QFile::link(env.root() + "/disarida", target + "/dizin-baglantisi");
        QFile::link(outside, target + "/dosya-baglantisi");

        core::EmptyFolder(target);
        QVERIFY(QDir(target).exists());
        // Hidden and system entries are listed too, so the dot file must also be gone, while the
        // folder itself remains.
        QVERIFY(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        // The file behind the links survives, which shows the links were removed rather than
        // followed.
        QVERIFY(QFile::exists(outside));

        // A folder that does not exist is not created.
        core::EmptyFolder(env.root() + "/olmayan"); // nothing happens
        QVERIFY(!QDir(env.root() + "/olmayan").exists());
    }

    void emptyFolderOnALinkLeavesTheTargetAlone()
    {
        testing::TestEnv env;
        const QString kept = env.writeFile("gercek/dosya.txt", "x");
        // EmptyFolder, given a link to a directory, must not delete anything through it.
        QFile::link(env.root() + "/gercek", env.root() + "/baglanti");
        core::EmptyFolder(env.root() + "/baglanti");
        QVERIFY(QFile::exists(kept));
    }

    void pathExists()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini", "[KURUMLAR]");
        QVERIFY(core::PathExists(file));
        // The lookup ignores case, as ShortPath does.
        QVERIFY(core::PathExists(env.appDir() + "/KURUM.INI"));
        QVERIFY(core::PathExists(env.appDir()));          // a folder counts too
        // Passing true as the second argument still accepts both a folder and a file, and a
        // missing folder still fails.
        QVERIFY(core::PathExists(env.appDir(), true));
        QVERIFY(core::PathExists(file, true));
        QVERIFY(!core::PathExists(env.appDir() + "/yok.ini"));
        QVERIFY(!core::PathExists(env.appDir() + "/yok", true));
        QVERIFY(!core::PathExists(QString()));
        // This check is skipped for root, because root can read a file with no permissions and the
        // check would pass anyway.
        if (::geteuid() != 0) { // root reads every file
            // With every permission removed, the file still exists, yet PathExists reports false.
            // The result therefore depends on the path being readable.
            QFile::setPermissions(file, QFileDevice::Permissions());
            QVERIFY(!core::PathExists(file));
        }
    }

    void makePathCreatesEveryLevel_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("without final slash") << QStringLiteral("A/B/C");
        QTest::newRow("with final slash") << QStringLiteral("A/B/C/");
        // Backslashes are accepted as separators, just like slashes, with or without a final one.
        QTest::newRow("backslashes") << QStringLiteral("A\\B\\C\\");
    }
    void makePathCreatesEveryLevel()
    {
        QFETCH(QString, suffix);
        testing::TestEnv env;
        // A is created beforehand, so MakePath must cope with a level that already exists.
        QDir(env.root()).mkpath("A");
        const QString before = QDir::currentPath();
        QVERIFY(core::MakePath(env.root() + "/" + suffix));
        QVERIFY(QDir(env.root() + "/A/B/C").exists());
        // MakePath must leave the working directory as it found it.
        QCOMPARE(QDir::currentPath(), before);
        // A level that cannot be made is passed over silently.
        env.writeFile("dosya", "x");
        // MakePath still returns true although "dosya" is a file and alt cannot be made under it.
        QVERIFY(core::MakePath(env.root() + "/dosya/alt"));
        QVERIFY(!QDir(env.root() + "/dosya/alt").exists());
    }

    void computerName()
    {
        testing::TestEnv env;
        // The environment variable sets the name and its trailing blank is trimmed. When the
        // variable is empty, a non-empty name is still returned.
        env.setEnv("PERSONEL_COMPUTER_NAME", QStringLiteral("MUHASEBE "));
        QCOMPARE(core::ComputerName(), QStringLiteral("MUHASEBE"));
        env.setEnv("PERSONEL_COMPUTER_NAME", QString());
        QVERIFY(!core::ComputerName().isEmpty());
    }

    void shellOpen()
    {
        testing::TestEnv env;
        testing::UrlRecorder catcher;

        const QString page = env.writeFile("app/Versiyonda.html", "<html/>");

        // A differently cased name is opened as the real file's URL, which is why the first
        // recorded URL equals the written path.
        core::ShellOpen(env.appDir() + "/versiyonda.html");
        // The missing file never reaches the opener, so only two URLs are recorded.
        core::ShellOpen(env.appDir() + "/yok.html"); // opens nothing, says nothing
        core::ShellOpen(QStringLiteral("https://example.invalid/kitapcik.pdf"));

        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.at(0), QUrl::fromLocalFile(page));
        QCOMPARE(catcher.opened.at(1).host(), QStringLiteral("example.invalid"));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!env.ended());
    }

    // A machine without a desktop opener (as here, with no handler set): a
    // page is shown in a window of the program, anything else is named with
    // where it is, and a missing file opens nothing and says nothing.
    void shellOpenWithoutAnOpener_data()
    {
        QTest::addColumn<QString>("file");    // written under the program folder; empty: the address
        QTest::addColumn<QString>("opened");  // what ShellOpen is given
        QTest::addColumn<QString>("message"); // "*" stands for the file's path; empty: no message
        QTest::addColumn<bool>("window");
        // Pages and text files are shown in the frm_Sayfa window. Other files and web addresses
        // get the warning box instead.
        QTest::newRow("page") << "Versiyonda.html" << "versiyonda.html" << "" << true;
        QTest::newRow("text") << "oku.txt" << "oku.txt" << "" << true;
        QTest::newRow("other file") << "kitapcik.pdf" << "kitapcik.pdf"
                                    << "Bu bilgisayarda dosyayı açacak bir program bulunamadı.\r\n\r\nDosya: *" << false;
        QTest::newRow("missing file") << "" << "yok.html" << "" << false;
        QTest::newRow("address") << "" << "https://example.invalid/kitapcik.pdf"
                                 << "Bu bilgisayarda adresi açacak bir internet tarayıcısı bulunamadı.\r\n\r\nAdres: "
                                    "https://example.invalid/kitapcik.pdf"
                                 << false;
    }
    void shellOpenWithoutAnOpener()
    {
        QFETCH(QString, file);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        QFETCH(bool, window);
        testing::TestEnv env;
        const QString path = file.isEmpty() ? QString() : env.writeFile("app/" + file, "<p>sayfa</p>");
        QString shown;
        // onModal sees each modal screen. For frm_Sayfa it captures the shown text, and it returns
        // 0 as the screen's result.
        env.responder.onModal = [&shown](QWidget *screen) {
            if (auto *page = qobject_cast<core::frm_Sayfa *>(screen))
                shown = page->txtSayfa->toPlainText();
            return 0;
        };
        // Each row gives either a full address or a name relative to the program folder.
        const QString target = opened.contains("://") ? opened : env.appDir() + '/' + opened;
        core::ShellOpen(target);
        QCOMPARE(env.responder.modalScreens.size(), window ? 1 : 0);
        if (window)
            QVERIFY2(shown.contains("sayfa"), qPrintable(shown));
        QStringList texts;
        for (const platform::ui::Message &m : std::as_const(env.responder.messages))
            texts << m.text;
        // The "*" in the expected message is replaced by the written file's path before comparing.
        // With no message expected, the list must be empty.
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{QString(message).replace("*", path)});
        if (!message.isEmpty())
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(!env.ended());
    }
};

PERSONEL_TEST(TestFileHelpers);
#include "tst_file_helpers.moc"
