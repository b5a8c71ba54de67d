/*
 * Tests the firm constants screen, which loads the first row of the Firma table in personnel
 * database 1 and saves it back. The screen's boxes, two groups of radio options and spRX rate
 * grids map to columns: the options map to E/H switches and the U/A/N degree, and the 24-character
 * SSK number is split over seven boxes, txt[17] to txt[23], of fixed widths. The tests seed Firma
 * with SQL, open the screen on the heap and press save (XPButton1) or exit (XPButton2). They then
 * check the closing with unloaded, the messages in env.responder and the saved columns through
 * firma.
 */
#include "fixture.h"
#include "institution_db.h"
#include "real_message_box.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "parameters/screens/frm_sabitler.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace parameters;
namespace ui = platform::ui;

namespace {

// Runs a statement on personnel database 1; used to seed or change the Firma row before the screen
// opens.
void execPersonel(const QString &sql, const QVariantList &params = {})
{
    core::Database db = core::OpenDataDb(core::dbPersonel, 1);
    db.execute(sql, params);
}

// Reads one column of the first Firma row by rowid; the column name is spliced into the SQL text.
QVariant firma(const QString &column)
{
    core::Database db = core::OpenDataDb(core::dbPersonel, 1);
    return db.scalar(QStringLiteral("SELECT %1 FROM Firma ORDER BY rowid LIMIT 1").arg(column));
}

int firmaRows()
{
    core::Database db = core::OpenDataDb(core::dbPersonel, 1);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Firma")).toInt();
}

// The screen is built on the heap and loaded. It deletes itself when it closes, so a test that
// leaves it open deletes it.
frm_sabitler *openScreen()
{
    auto *screen = new frm_sabitler;
    screen->Form_Load();
    return screen;
}

} // namespace

class TestFirmRecord : public QObject {
    Q_OBJECT
private slots:
    void emptyTableGivesARowOfDefaults()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // With the table empty, the screen must make up a row of defaults.
        execPersonel("DELETE FROM Firma");
        QPointer<frm_sabitler> screen = openScreen();
        for (QLineEdit *box : screen->txt)
            QVERIFY(box->text().isEmpty());
        QCOMPARE(screen->spRX[1]->GetText(1, 1), QString());
        // The "yes" option of each of the three switches is ticked, and degree option 2.
        QVERIFY(screen->XPOption1[0]->isChecked() && screen->XPOption1[2]->isChecked() && screen->XPOption1[4]->isChecked());
        QVERIFY(screen->XPOption2[2]->isChecked());
        // Kaydedildi is true while there is no unsaved change.
        QVERIFY(screen->Kaydedildi);

        // Saving adds the one row: E for all three switches, N for the degree, rate 0 and empty
        // texts.
        screen->XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Korvan Vuridavuru"));
        QVERIFY(unloaded(screen));
        QCOMPARE(firmaRows(), 1);
        for (const char *c : {"issizlikSigortasi", "vergi", "damgaPulu"})
            QCOMPARE(firma(c).toString(), QStringLiteral("E"));
        QCOMPARE(firma("tehlikeDerecesi").toString(), QStringLiteral("N"));
        QCOMPARE(firma("analikSigortasi_isci").toDouble(), 0.0);
        QCOMPARE(firma("isyeriAdi").toString(), QString());
        QCOMPARE(firma("ekGelirler").toString(), QString());
    }

    // Only the exact "E", with surrounding blanks trimmed, reads as yes; "e", empty and null read
    // as no and are saved as H. Degree U ticks option 0 and A option 1. Anything else, including
    // "u" and empty, ticks option 2 and is saved as N.
    void switchesAndDegree_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("storedDegree");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<int>("degreeOption");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("savedDegree");
        QTest::newRow("E, upper") << QVariant("E") << "U" << true << 0 << "E" << "U";
        QTest::newRow("H, lower") << QVariant("H") << "A" << false << 1 << "H" << "A";
        QTest::newRow("null") << QVariant() << "N" << false << 2 << "H" << "N";
        QTest::newRow("empty, unknown degree") << QVariant("") << "X" << false << 2 << "H" << "N";
        QTest::newRow("lower-case e") << QVariant("e") << "u" << false << 2 << "H" << "N";
        QTest::newRow("E with blanks") << QVariant(" E ") << "" << true << 2 << "E" << "N";
    }
    void switchesAndDegree()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, storedDegree);
        QFETCH(bool, evet);
        QFETCH(int, degreeOption);
        QFETCH(QString, saved);
        QFETCH(QString, savedDegree);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        execPersonel("UPDATE Firma SET issizlikSigortasi=?, vergi=?, damgaPulu=?, tehlikeDerecesi=?",
                     {stored, stored, stored, storedDegree});
        QPointer<frm_sabitler> screen = openScreen();
        for (int i = 0; i < 3; ++i) {
            // The options come in pairs, the even index for yes and the odd for no, in the order
            // issizlikSigortasi, vergi, damgaPulu.
            QCOMPARE(screen->XPOption1[2 * i]->isChecked(), evet);
            QCOMPARE(screen->XPOption1[2 * i + 1]->isChecked(), !evet);
        }
        QVERIFY(screen->XPOption2[degreeOption]->isChecked());
        screen->XPButton1->click();
        for (const char *c : {"issizlikSigortasi", "vergi", "damgaPulu"})
            QCOMPARE(firma(c).toString(), saved);
        QCOMPARE(firma("tehlikeDerecesi").toString(), savedDegree);
    }

    void boxesAndRatesAreStored()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // ekGelirler "0102030405" is cut into two-character boxes txt[26] to txt[30]; " 11" in
        // ekGiderler is trimmed into txt[31].
        execPersonel("UPDATE Firma SET ekGelirler=?, ekGiderler=?, analikSigortasi=NULL, hastalikSigortasi=?",
                     {"0102030405", " 11", "abc"});
        QPointer<frm_sabitler> screen = openScreen();
        QCOMPARE(screen->txt[26]->text(), QStringLiteral("01"));
        QCOMPARE(screen->txt[30]->text(), QStringLiteral("05"));
        QCOMPARE(screen->txt[31]->text(), QStringLiteral("11"));
        // A null rate and a non-number rate both show as 0,00.
        QCOMPARE(screen->spRX[1]->GetText(1, 1), QStringLiteral("0,00")); // null
        QCOMPARE(screen->spRX[2]->GetText(1, 1), QStringLiteral("0,00")); // not a number

        screen->txt[2]->setText(QStringLiteral("  Çınar Lokantası "));
        screen->txt[15]->setText(QStringLiteral("1234567890"));
        screen->txt[36]->setText(QStringLiteral("3"));
        screen->XPOption1[3]->click(); // VERGİ: HAYIR
        screen->XPOption2[0]->click(); // ÜST
        // Any of these edits clears Kaydedildi.
        QVERIFY(!screen->Kaydedildi);
        const QStringList parts{"2", "1234", "01", "123456789", "034", "01", "99"}; // second part short: "01234"
        for (int i = 0; i < parts.size(); ++i)
            screen->txt[17 + i]->setText(parts[i]);
        // Each grid stores into its own column: spRX[0] to isKazaMeslekHastalikSigortasi, [1] to
        // analikSigortasi, [6] to analikSigortasi_isci, [7] to hastalikSigortasi_isci and [5] to
        // sosyalGuvenlikDestekPrimi.
        QVERIFY(typeCell(screen->spRX[0], 1, 1, "2"));
        QVERIFY(typeCell(screen->spRX[1], 1, 1, "20,5"));
        QVERIFY(typeCell(screen->spRX[6], 1, 1, "9"));
        QVERIFY(typeCell(screen->spRX[7], 1, 1, "5"));
        // typeCell returns false when the cell refuses the value, so 120 never reaches the grid.
        QVERIFY(!typeCell(screen->spRX[5], 1, 1, "120")); // a rate above 100 is refused
        QVERIFY(typeCell(screen->spRX[5], 1, 1, "12,75"));
        screen->XPButton1->click();
        QVERIFY(unloaded(screen));

        // The workplace name is trimmed on save.
        QCOMPARE(firma("isyeriAdi").toString(), QStringLiteral("Çınar Lokantası"));
        QCOMPARE(firma("vergiNosu").toString(), QStringLiteral("1234567890"));
        QCOMPARE(firma("vergi").toString(), QStringLiteral("H"));
        QCOMPARE(firma("issizlikSigortasi").toString(), QStringLiteral("E"));
        QCOMPARE(firma("tehlikeSinifi").toString(), QStringLiteral("3"));
        QCOMPARE(firma("tehlikeDerecesi").toString(), QStringLiteral("U"));
        // The parts are padded to widths 1, 5, 2, 9, 3, 2 and 2 and joined: "2" + "01234" + "01" +
        // "123456789" + "034" + "01" + "99" gives these 24 characters.
        QCOMPARE(firma("sskNo").toString(), QStringLiteral("201234011234567890340199"));
        QCOMPARE(firma("ekGelirler").toString(), QStringLiteral("0102030405"));
        QCOMPARE(firma("ekGiderler").toString(), QStringLiteral("11"));
        QCOMPARE(firma("isKazaMeslekHastalikSigortasi").toDouble(), 2.0);
        QCOMPARE(firma("analikSigortasi").toDouble(), 20.5);
        QCOMPARE(firma("analikSigortasi_isci").toDouble(), 9.0);
        // The "abc" loaded as 0,00 and not retyped is saved as 0.
        QCOMPARE(firma("hastalikSigortasi").toDouble(), 0.0);
        QCOMPARE(firma("hastalikSigortasi_isci").toDouble(), 5.0);
        QCOMPARE(firma("sosyalGuvenlikDestekPrimi").toDouble(), 12.75);

        // Opened again, every part is in its place.
        QPointer<frm_sabitler> again = openScreen();
        QCOMPARE(again->txt[18]->text(), QStringLiteral("01234"));
        QCOMPARE(again->txt[23]->text(), QStringLiteral("99"));
        // On reopening, the rate is shown with two decimals and a comma.
        QCOMPARE(again->spRX[1]->GetText(1, 1), QStringLiteral("20,50"));
        delete again;
    }

    void sskNumberIsCutAtFixedPlaces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("savedBack");
        // The stored number is trimmed and cut to 24 characters, then split at the fixed widths.
        // In the 24-character case the boxes get "2", "12340", "11", "234567890", "340", "19" and
        // "99".
        QTest::newRow("24 characters") << "212340112345678903401999" << "212340112345678903401999";
        QTest::newRow("blanks at the ends") << " 212340112345678903401999 " << "212340112345678903401999";
        QTest::newRow("past the 24th") << "2123401123456789034019995555" << "212340112345678903401999";
        // Its later parts come up empty: saved only once they are filled.
        QTest::newRow("short") << "2123" << "2123";
    }
    void sskNumberIsCutAtFixedPlaces()
    {
        QFETCH(QString, stored);
        QFETCH(QString, savedBack);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        execPersonel("UPDATE Firma SET sskNo=?", {stored});
        QPointer<frm_sabitler> screen = openScreen();
        // Only full-length numbers fill all seven boxes, so only those are checked box by box.
        if (savedBack.size() == 24) {
            const QStringList parts{"2", "12340", "11", "234567890", "340", "19", "99"};
            for (int i = 0; i < 7; ++i)
                QCOMPARE(screen->txt[17 + i]->text(), parts[i]);
        }
        screen->XPButton1->click();
        QCOMPARE(firma("sskNo").toString(), savedBack);
        // A short number leaves box 3 empty, so saving is refused: the row keeps "2123" and the
        // screen stays open.
        if (savedBack.size() < 24) {
            QVERIFY(env.responder.last().text.startsWith(QStringLiteral("SSK NO'nun 3. kutusu (2 hane) boş.")));
            QVERIFY(!unloaded(screen));
            delete screen;
        }
    }

    // The clerk types the SGK number in its seven parts and saves: short
    // parts are filled with leading zeros, an empty or non-digit part is
    // refused by its place and nothing is saved.
    void sskNumberTypedInParts_data()
    {
        // The row is seeded with 24 nines, so a refused save is seen when the nines are still
        // there.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // Padded: "2" + "04110" + "01" + "001234567" + "034" + "01" + "12" gives the expected 24
        // characters.
        QTest::newRow("short parts") << QStringList{"2", "4110", "01", "1234567", "034", "01", "12"}
                                     << "Kayıt işlemi başarıyla tamamlanmıştır." << "204110010012345670340112";
        QTest::newRow("a part left empty")
            << QStringList{"2", "4110", "", "1234567", "034", "01", "12"}
            << "SSK NO'nun 3. kutusu (2 hane) boş.\nSSK NO ya tümüyle boş bırakılmalı ya da yedi kutusunun hepsi "
               "doldurulmalıdır.\nKayıt yapılmadı."
            << "999999999999999999999999";
        QTest::newRow("a comma in a part")
            << QStringList{"2", "4110", "01", "12,4567", "034", "01", "12"}
            << "SSK NO'nun 4. kutusu (9 hane) yalnız rakamlardan oluşmalıdır.\nKayıt yapılmadı."
            << "999999999999999999999999";
        // Seven empty parts save an empty number instead of being refused.
        QTest::newRow("all parts emptied") << QStringList(7) << "Kayıt işlemi başarıyla tamamlanmıştır." << "";
    }
    void sskNumberTypedInParts()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        execPersonel("UPDATE Firma SET sskNo=?", {QString(24, u'9')});
        // The screen must be shown and active for the key clicks to reach the boxes.
        QPointer<frm_sabitler> screen = openScreen();
        screen->show();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        for (int i = 0; i < 7; ++i) {
            QLineEdit *box = screen->txt[17 + i];
            box->setFocus();
            // Select all, then Delete, clears the seeded nines before each part is typed.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed[i]);
        }
        {
            testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(Qt::Key_Return);
            // The save is clicked with the mouse, and the one real message box that follows is
            // closed by Return; its text is the only one expected.
            QTest::mouseClick(screen->XPButton1, Qt::LeftButton);
            QCOMPARE(closer.texts, QStringList{message});
            QVERIFY(!closer.stuck);
        }
        QCOMPARE(firma("sskNo").toString(), stored);
        // A saved number closes the screen. A refusal keeps it open with every typed part in
        // place.
        if (stored != QString(24, u'9')) {
            QVERIFY(unloaded(screen));
            return;
        }
        // The screen stays with what was typed.
        QVERIFY(!unloaded(screen));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(screen->txt[17 + i]->text(), typed[i]);
        delete screen;
    }

    void exitAsksOnlyAboutCountedChanges_data()
    {
        // Only a text edit and an option click count as changes that make exit ask. Blanking a box
        // or typing in a rate cell closes the screen without a question and without saving.
        QTest::addColumn<int>("change"); // 0 text, 1 box cleared, 2 rate cell, 3 option
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("saves");
        QTest::newRow("text, answered no") << 0 << int(ui::vbNo) << true << false;
        QTest::newRow("text, answered yes") << 0 << int(ui::vbYes) << true << true;
        QTest::newRow("option clicked") << 3 << int(ui::vbYes) << true << true;
        QTest::newRow("box cleared") << 1 << int(ui::vbYes) << false << false;
        QTest::newRow("rate cell only") << 2 << int(ui::vbYes) << false << false;
    }
    void exitAsksOnlyAboutCountedChanges()
    {
        QFETCH(int, change);
        QFETCH(int, answer);
        QFETCH(bool, asks);
        QFETCH(bool, saves);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        execPersonel("UPDATE Firma SET isyeriAdi='Eski', ilAdi='Bursa', isKazaMeslekHastalikSigortasi=2");
        QPointer<frm_sabitler> screen = openScreen();
        switch (change) {
        case 0: screen->txt[2]->setText("Yeni"); break;
        case 1: screen->txt[4]->setText("  "); break;
        case 2: typeCell(screen->spRX[0], 1, 1, "3"); break;
        case 3: screen->XPOption1[1]->click(); break;
        }
        // The answer is queued before exit is clicked; it is used only if the screen asks.
        env.responder.answers.enqueue(answer);
        screen->XPButton2->click();
        // In every row the screen closes on exit, whatever the answer.
        QVERIFY(unloaded(screen));
        if (asks) {
            QCOMPARE(env.responder.messages.first().text,
                     QStringLiteral("Yaptığınız değişiklikleri kaydetmemişsiniz.\nŞimdi kaydetmek istermisiniz ?"));
            QCOMPARE(env.responder.messages.first().title, QStringLiteral("Dikkat"));
            QCOMPARE(env.responder.messages.first().icon(), ui::Icon::Question);
        } else {
            QVERIFY(env.responder.messages.isEmpty());
        }
        // Yes saves the pending change. The untouched ilAdi and the rate keep their seeded values
        // in every row.
        QCOMPARE(firma("isyeriAdi").toString(), saves && change == 0 ? QStringLiteral("Yeni") : QStringLiteral("Eski"));
        QCOMPARE(firma("issizlikSigortasi").toString(), saves && change == 3 ? QStringLiteral("H") : QStringLiteral("E"));
        QCOMPARE(firma("ilAdi").toString(), QStringLiteral("Bursa"));
        QCOMPARE(firma("isKazaMeslekHastalikSigortasi").toDouble(), 2.0);
    }

    void withoutTheWriteRightNothingIsStored()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // Without the write right, saving gives one "DİKKAT !" message, still closes the screen
        // and writes nothing.
        core::user().YazmaHakki = false;
        QPointer<frm_sabitler> screen = openScreen();
        screen->txt[2]->setText("Yeni");
        screen->XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QVERIFY(unloaded(screen)); // it closes all the same
        QCOMPARE(firma("isyeriAdi").toString(), QString());
    }

    void failingSaveChangesNothing()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        execPersonel("UPDATE Firma SET isyeriAdi='Eski'");
        // A trigger on the template makes any UPDATE of Firma abort, so the save fails in the
        // database.
        testing::changedWithTemplate(1, "CREATE TRIGGER refuse BEFORE UPDATE ON Firma BEGIN SELECT RAISE(ABORT, "
                                        "'locked'); END");
        QPointer<frm_sabitler> screen = openScreen();
        screen->txt[2]->setText("Yeni");
        screen->XPButton1->click();
        // The failure gives one message naming Kaydet, the screen still closes, and the old name
        // stays.
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains(QStringLiteral("Kaydet")));
        QVERIFY(unloaded(screen));
        QCOMPARE(firma("isyeriAdi").toString(), QStringLiteral("Eski"));
    }

    void digitBoxesTakeDigitsAndSeparators()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        frm_sabitler screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.txt[0]->setFocus();
        // Box 0 keeps digits, comma and point and drops the letter and the minus.
        QTest::keyClicks(screen.txt[0], "12a3,4.5-");
        QCOMPARE(screen.txt[0]->text(), QStringLiteral("123,4.5"));
        QTest::keyClicks(screen.txt[1], "Ali Veli 1");
        // Box 1 takes any text, digits included.
        QCOMPARE(screen.txt[1]->text(), QStringLiteral("Ali Veli 1"));
        screen.txt[11]->setFocus();
        QTest::keyClicks(screen.txt[11], "(0212)");
        // Box 11 drops the brackets and keeps only the digits.
        QCOMPARE(screen.txt[11]->text(), QStringLiteral("0212"));
    }
};

PERSONEL_TEST(TestFirmRecord);
#include "tst_firm_record.moc"
