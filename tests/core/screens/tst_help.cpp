/*
 * Tests the help texts kept one per screen in <key>.sys files. core::ReadHelpText reads one field
 * of a file, frm_Help shows it for its Wform key and writes it back through XPButton1, and
 * core::WrittenField gives the bytes a save produces. HelpReset points AppDir at the environment's
 * app folder for each test and clears the startup values afterwards. The rows cover quoting, the
 * code page, key case, keys that cannot be file names, texts shipped beside the program in bin,
 * and a save that cannot be written.
 */
#include "db_files.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/frm_Help.h"
#include "core/model/help_texts.h"
#include "core/model/startup_values.h"
#include "platform/fs/files.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Only the startup values are reset here, since reading and writing help needs nothing but AppDir.
struct HelpReset {
    explicit HelpReset(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
    }
    ~HelpReset() { core::resetStartupValues(); }
};

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void readingOneField_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        // Inside the quotes the commas stay and each CRLF becomes \n in the shown text; the CRLF
        // after the closing quote is not part of the field.
        QTest::newRow("quoted with commas and lines")
            << QByteArray("\"Bir, iki\r\nüç, dört\r\n\"\r\n") << "Bir, iki\nüç, dört\n";
        // The field ends at the first quote after the opening one, so Adı with its trailing blank
        // is all that is shown.
        QTest::newRow("quote inside cuts") << QByteArray("\"Adı \"Ali\" olan\"\r\n") << "Adı ";
        // Unquoted, the field ends at the first comma or line end, and trailing blanks are
        // dropped, as the two blanks after İlk satır in the next row show.
        QTest::newRow("unquoted to first comma") << QByteArray("Bir satır, devamı\r\nikinci") << "Bir satır";
        QTest::newRow("unquoted to line end") << QByteArray("İlk satır  \r\nikinci, x") << "İlk satır";
        QTest::newRow("leading blanks skipped") << QByteArray("   \"metin\"\r\n") << "metin";
        // Without a closing quote the rest of the file is the field, newline kept.
        QTest::newRow("no closing quote") << QByteArray("\"açık kalan\nmetin") << "açık kalan\nmetin";
        QTest::newRow("empty file") << QByteArray() << "";
        // The file's bytes are read as Windows-1254, as the row's name says, to give the shown
        // text.
        QTest::newRow("Windows-1254") << QByteArray("\"\xDE\x75\x62\x65 \xE7\x61l\xFD\xfe\x61n\xFD\"\r\n")
                                      << "Şube çalışanı";
    }
    void readingOneField()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        testing::TestEnv env;
        HelpReset reset(env);
        env.writeFile("app/Personel.sys", file);
        QCOMPARE(core::ReadHelpText("Personel"), shown);
    }

    void windowShowsTheScreensText()
    {
        testing::TestEnv env;
        HelpReset reset(env);
        env.writeFile("app/bordro.sys", "\"Bordro ekranı, yardım.\"\r\n");
        QString shown, heldKey;
        bool closed = false;
        // ShowHelp opens frm_Help modally, so the responder's hook reads the text and the key held
        // in Text1. It then calls Label1_Click and records whether the window closed.
        env.responder.onModal = [&](QWidget *screen) {
            auto *help = qobject_cast<core::frm_Help *>(screen);
            help->show();
            shown = help->txtHelp->toPlainText();
            heldKey = help->Text1->text();
            help->Label1_Click();
            closed = !help->isVisible();
            return 0;
        };
        core::ShowHelp(nullptr, "bordro");
        QCOMPARE(env.responder.modalScreens.size(), 1);
        QCOMPARE(shown, QStringLiteral("Bordro ekranı, yardım."));
        QCOMPARE(heldKey, QStringLiteral("bordro"));
        QVERIFY(closed);
    }

    void windowLayout()
    {
        testing::TestEnv env;
        HelpReset reset(env);
        core::frm_Help help;
        help.Wform = "Yok";
        help.show();
        QCOMPARE(help.windowTitle(), QStringLiteral("YARDIM"));
        QVERIFY(help.txtHelp->toPlainText().isEmpty()); // no file: empty, no message
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(help.txtHelp->isReadOnly());
        // Text1 and XPButton1 are hidden and the button has no text, so the underlined Kapat label
        // is the one visible control besides the text.
        QVERIFY(help.Text1->isHidden());
        QVERIFY(help.XPButton1->isHidden());
        QVERIFY(help.XPButton1->text().isEmpty());
        QCOMPARE(help.Label1->text(), QStringLiteral("Kapat"));
        QVERIFY(help.Label1->font().underline());
        QTest::mouseClick(help.Label1, Qt::LeftButton);
        QVERIFY(!help.isVisible());
    }

    void saveAndReloadKeepTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reloaded");
        QTest::newRow("commas and lines") << "Kaydet, sonra çık.\nİkinci satır, virgül.\n" << "Kaydet, sonra çık.\nİkinci satır, virgül.\n";
        QTest::newRow("quote is cut") << "Adı \"Ali\" olan" << "Adı ";
        QTest::newRow("empty") << "" << "";
    }
    void saveAndReloadKeepTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, reloaded);
        testing::TestEnv env;
        HelpReset reset(env);
        // A text already on file shows that the window loads it first and the save replaces it.
        env.writeFile("app/Sabitler.sys", "\"eski\"\r\n");
        {
            core::frm_Help help;
            help.Wform = "Sabitler";
            help.show();
            QCOMPARE(help.txtHelp->toPlainText(), QStringLiteral("eski"));
            help.txtHelp->setPlainText(text);
            // The window is destroyed at the end of the block, before the file is read back; a
            // second frm_Help then reloads from disk.
            help.XPButton1->click();
        }
        // The file holds exactly WrittenField of the text: one quoted field ending in a quote and
        // \n. A quote inside the text is written as it is, so reloading stops there, as the quote
        // is cut row shows.
        QCOMPARE(testing::bytesOf(env.appDir() + "/Sabitler.sys"), core::WrittenField(text));
        QVERIFY(core::WrittenField(text).startsWith('"') && core::WrittenField(text).endsWith("\"\n"));
        core::frm_Help again;
        again.Wform = "Sabitler";
        again.show();
        QCOMPARE(again.txtHelp->toPlainText(), reloaded);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void keysAreLookedUpWithoutRegardToCase()
    {
        testing::TestEnv env;
        HelpReset reset(env);
        // Only the upper-case file exists, so finding it shows that the key Puantaj is matched
        // without regard to case.
        env.writeFile("app/PUANTAJ.SYS", "\"Puantaj\"\n");
        QCOMPARE(core::ReadHelpText("Puantaj"), QStringLiteral("Puantaj"));
    }

    // The texts ship beside the program: a program folder of its own
    // without them shows those; its own file comes first, and a save
    // writes into it.
    void textsShippedWithTheProgram_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none of its own") << QByteArray() << "Beside the program";
        QTest::newRow("its own") << QByteArray("\"Its own\"\n") << "Its own";
    }
    void textsShippedWithTheProgram()
    {
        QFETCH(QByteArray, own);
        QFETCH(QString, shown);
        testing::TestEnv env;
        HelpReset reset(env);
        // setExecutableDir points the shipped-text lookup at root/bin. With no copy in the app
        // folder that file is shown, and with one the app copy wins. Either way the save goes to
        // the app folder and bin/Personel.sys keeps its bytes.
        env.writeFile("bin/Personel.sys", "\"Beside the program\"\n");
        platform::fs::setExecutableDir(env.root() + "/bin");
        if (!own.isEmpty())
            env.writeFile("app/Personel.sys", own);
        core::frm_Help help;
        help.Wform = "Personel";
        help.show();
        QCOMPARE(help.txtHelp->toPlainText(), shown);
        help.txtHelp->setPlainText("Saved");
        help.XPButton1->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(testing::bytesOf(env.appDir() + "/Personel.sys"), QByteArray("\"Saved\"\n"));
        QCOMPARE(testing::bytesOf(env.root() + "/bin/Personel.sys"), QByteArray("\"Beside the program\"\n"));
    }

    void keysThatAreNoFileName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        // Each key is empty, climbs out of the folder, names a subfolder or names a hidden file,
        // so HelpFilePath gives an empty path and reading and writing both refuse.
        QTest::newRow("folder up") << "../Kurum";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("hidden") << ".x";
    }
    void keysThatAreNoFileName()
    {
        QFETCH(QString, key);
        testing::TestEnv env;
        HelpReset reset(env);
        QVERIFY(core::HelpFilePath(key).isEmpty());
        QVERIFY(!core::WriteHelpText(key, "x"));
        QCOMPARE(core::ReadHelpText(key), QString());
    }

    void everyScreenHasItsShippedText_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"Sabitler", "formlar", "Kanunlar", "Parametre", "Personel", "Puantaj", "TopluPuantaj",
                                "Asgari", "bordro", "belgeler"})
            QTest::newRow(key) << QString(key);
    }
    void everyScreenHasItsShippedText()
    {
        QFETCH(QString, key);
        testing::TestEnv env;
        HelpReset reset(env);
        // Each shipped file must exist in the binary folder, read to a non-blank text, and write
        // back to the same bytes. That proves none of them holds a quote or a second field that
        // reading would cut.
        const QByteArray shipped = testing::bytesOf(testing::TestEnv::binDir() + "/" + key + ".sys");
        QVERIFY2(!shipped.isEmpty(), qPrintable(key));
        env.writeFile("app/" + key + ".sys", shipped);
        const QString text = core::ReadHelpText(key);
        QVERIFY(!text.trimmed().isEmpty());
        QCOMPARE(core::WrittenField(text), shipped); // one whole field, nothing cut
    }

    void aFailedSaveIsReported()
    {
        testing::TestEnv env;
        HelpReset reset(env);
        core::frm_Help help;
        help.show(); // Wform left empty: no file can be written
        help.XPButton1->click();
        // Exactly one message, naming frm_Help, reports the failed save.
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains("frm_Help"));
    }
};

PERSONEL_TEST(TestHelp);
#include "tst_help.moc"
