/*
 * Tests the code-table parameter screen. It checks how typed text is parsed into a code by
 * kodDegeri, how a code is added or looked up by pressing Return in the screen's code and
 * description boxes, which inputs are refused and with what message, how a chosen row is deleted
 * after a question, and how the union dues checkbox is read from and written to Kurum.ini on exit.
 * The screen tests build a TestEnv and ParametersFixture first, seed codes straight into the
 * constant database with addCode, then drive the screen. They check the result through stored or
 * KodlariOku and through the messages recorded by env.responder. Some tests show the screen so
 * focus and keys behave as for the user; others only call Form_Load.
 */
#include "fixture.h"
#include "real_message_box.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/ini_store.h"
#include "parameters/model/code_tables.h"
#include "parameters/screens/frm_parametreler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace parameters;
namespace ui = platform::ui;

namespace {

// Inserts one code record into the given list of the constant database, with both flags "0" unless
// given. A failing QVERIFY here returns only from this helper, so the calling test is marked
// failed but goes on.
void addCode(int liste, int kod, const QString &aciklama, const QString &sigorta = "0", const QString &vergi = "0")
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    QVERIFY(KodEkle(db, liste, {kod, aciklama, sigorta, vergi}));
}

// Returns the stored record, or an empty optional when the code is not in that list; the delete
// tests use the empty case to see that a row is gone.
std::optional<KodKaydi> stored(int liste, int kod)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    return KodBul(db, liste, kod);
}

// Gives the Kurum.ini path relative to the test root, the form env.writeFile is called with.
QString kurumIni(const testing::TestEnv &env) { return QDir(env.root()).relativeFilePath(env.appDir() + "/Kurum.ini"); }

// Reads VERGI under SENDIKA from the same Kurum.ini the screen uses; unionDuesSwitch compares it
// with "1" or "0".
QString sendika() { return core::IniOkuYaz("OKU", core::KurumIniPath(), "SENDIKA", "VERGI"); }

// The screen shown, so focus and keys behave as for the user.
struct ShownScreen {
    frm_parametreler screen;
    ShownScreen()
    {
        // The screen is a member and not a heap object, so closing it must not also delete it.
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.show();
        // Waits until the window is on screen, so setFocus and the key clicks below reach the
        // boxes.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }
    // Code boxes get keys; description boxes their text (keys are ASCII only).
    void type(int kutu, const QString &text)
    {
        screen.txtParametre[kutu]->setFocus();
        // The boxes come in pairs, one pair per list: the even box holds the code and the odd box
        // the description, for example 0 and 1 for Gelir, 2 and 3 for Gider, 6 and 7 for EksikGun.
        // Descriptions hold letters such as "İ" that key clicks cannot type, so they are set
        // directly.
        if (kutu % 2 == 0)
            QTest::keyClicks(screen.txtParametre[kutu], text);
        else
            screen.txtParametre[kutu]->setText(text);
    }
    // Return is the key that makes the screen look up or store the pair, so the box gets focus
    // first.
    void enter(int kutu)
    {
        screen.txtParametre[kutu]->setFocus();
        QTest::keyClick(screen.txtParametre[kutu], Qt::Key_Return);
    }
};

} // namespace

class TestCodeTables : public QObject {
    Q_OBJECT
private slots:
    // The empty text parses as code 0, not as a failure. One or two digits are accepted and a
    // leading zero is dropped. Three digits, signs, separators and any other characters give no
    // code.
    void codeValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: not a code
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one digit") << "7" << 7;
        QTest::newRow("leading zero") << "05" << 5;
        QTest::newRow("99") << "99" << 99;
        QTest::newRow("comma") << "1," << -1;
        QTest::newRow("point") << ".5" << -1;
        QTest::newRow("three digits") << "100" << -1;
        QTest::newRow("sign") << "-1" << -1;
        QTest::newRow("sql") << "1 OR 1=1" << -1;
    }
    void codeValue()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // kodDegeri returns an optional; value_or(-1) turns a refused text into the -1 the data
        // rows expect.
        const auto kod = kodDegeri(text);
        QCOMPARE(kod.value_or(-1), expected);
    }

    void addingIncomeCodes()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // Seeds code 3 "Prim" with the first flag 1 and the second 0, so the list starts with one
        // row.
        addCode(Gelir, 3, "Prim", "1", "0");
        ShownScreen s;
        frm_parametreler &screen = s.screen;
        QCOMPARE(screen.SSTab1->currentIndex(), 0);
        QCOMPARE(screen.sprParametre[Gelir]->MaxRows(), 1);
        // With no code entered, neither option of the first pair is ticked.
        QVERIFY(!screen.optSigorta[0]->isChecked() && !screen.optSigorta[1]->isChecked());

        // Comma, point and letter are dropped. The "5" would be a third digit, so it is dropped
        // too, which leaves "12".
        s.type(0, "1,2.a5"); // digits only, two at most
        QCOMPARE(screen.txtParametre[0]->text(), QStringLiteral("12"));
        // Code 12 is not stored, so Return only moves on; nothing is written yet.
        s.enter(0); // not stored: the focus moves on to the description
        QCOMPARE(QApplication::focusWidget(), screen.txtParametre[1]);
        // Options 0 and 2 are the "yes" sides of the two flags; the later lookup of code 3 shows
        // options 0 and 3 ticked for flags 1 and 0.
        screen.optSigorta[0]->setChecked(true);
        screen.optSigorta[2]->setChecked(true);
        s.type(1, "Yol Yardımı 'nakit'");
        // Return in the description box stores the new code with its flags and gives no message.
        s.enter(1);
        QVERIFY(env.responder.messages.isEmpty());
        // After a store, the focus goes back to the code box and every box is emptied, ready for
        // the next code.
        QCOMPARE(QApplication::focusWidget(), screen.txtParametre[0]);
        for (QLineEdit *box : screen.txtParametre)
            QVERIFY(box->text().isEmpty());
        const auto added = stored(Gelir, 12);
        QVERIFY(added);
        QCOMPARE(added->TanimAciklamasi, QStringLiteral("Yol Yardımı 'nakit'"));
        // Both flags are checked with one comparison: "1" + "1" gives "11".
        QCOMPARE(added->Sigorta + added->Vergi, QStringLiteral("11"));
        QCOMPARE(screen.sprParametre[Gelir]->MaxRows(), 2);
        // The grid now has two rows. Column 1 of row 2 holds code 12, and columns 3 and 4 hold the
        // two flags; row 1 still holds code 3 with flags 1 and 0.
        QCOMPARE(screen.sprParametre[Gelir]->GetText(1, 2), QStringLiteral("12"));
        QCOMPARE(screen.sprParametre[Gelir]->GetText(3, 2), QStringLiteral("1"));
        QCOMPARE(screen.sprParametre[Gelir]->GetText(3, 1), QStringLiteral("1"));
        QCOMPARE(screen.sprParametre[Gelir]->GetText(4, 1), QStringLiteral("0"));

        // A stored code: its description and flags are shown, the focus stays.
        s.type(0, "3");
        // Return on a stored code fills its description and options, keeps the focus in the code
        // box and selects its row, row 1.
        s.enter(0);
        QCOMPARE(QApplication::focusWidget(), screen.txtParametre[0]);
        QCOMPARE(screen.txtParametre[1]->text(), QStringLiteral("Prim"));
        QVERIFY(screen.optSigorta[0]->isChecked());
        QVERIFY(screen.optSigorta[3]->isChecked());
        QCOMPARE(screen.sprParametre[Gelir]->ActiveRow(), 1);

        // Entered again with another description, it is refused with the
        // reason; the stored code stays, and so does what was typed.
        screen.txtParametre[1]->setText("İKRAMİYE");
        screen.optSigorta[2]->setChecked(true);
        {
            // This refusal goes through a real message box, closed by Return. closer.texts
            // collects what it showed, and the test also requires closer.stuck to stay false.
            testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(Qt::Key_Return);
            s.enter(1);
            QCOMPARE(closer.texts, QStringList{"3 kodu GELİR tanımlarında \"Prim\" olarak kayıtlıdır.\n"
                                               "Aynı kod ikinci kez kaydedilemez; değiştirmek için önce kaydı siliniz."});
            QVERIFY(!closer.stuck);
        }
        // The database keeps "Prim" and flag "0", although the description and the second option
        // were changed before Return.
        QCOMPARE(stored(Gelir, 3)->TanimAciklamasi, QStringLiteral("Prim"));
        QCOMPARE(stored(Gelir, 3)->Vergi, QStringLiteral("0"));
        QCOMPARE(screen.txtParametre[0]->text(), QStringLiteral("3"));
        QCOMPARE(screen.txtParametre[1]->text(), QStringLiteral("İKRAMİYE"));
        // No row is added for the refused entry.
        QCOMPARE(screen.sprParametre[Gelir]->MaxRows(), 2);
    }

    void leadingZeroFindsTheCodeButNoListRow()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        addCode(Gider, 2, "Avans");
        addCode(Gider, 5, "Sendika aidatı");
        ShownScreen s;
        // Row 1 of the Gider grid holds code 2, the first seeded code.
        s.screen.sprParametre[Gider]->SetActiveCell(1, 1);
        s.type(2, "05");
        // "05" parses to 5, so the lookup finds "Sendika aidatı". The grid selection stays on row
        // 1 instead of moving to code 5's row.
        s.enter(2);
        QCOMPARE(s.screen.txtParametre[3]->text(), QStringLiteral("Sendika aidatı"));
        QCOMPARE(s.screen.sprParametre[Gider]->ActiveRow(), 1);
    }

    // With no option ticked at all, a new code is stored with "0" for both flags.
    void newCodeWithoutFlagsGetsZeros()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        ShownScreen s;
        s.type(0, "4");
        s.type(1, "İkramiye");
        s.enter(1);
        QCOMPARE(stored(Gelir, 4)->Sigorta, QStringLiteral("0"));
        QCOMPARE(stored(Gelir, 4)->Vergi, QStringLiteral("0"));
    }

    // A blank code and a description of spaces only are both refused, each with its own message.
    // With valid input but no write right, a third message is given.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("writeRight");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank code") << "" << "Açıklama" << true << "KODU boş geçemezsiniz.";
        QTest::newRow("blank description") << "7" << "   " << true << "AÇIKLAMA boş olamaz.";
        QTest::newRow("no write right") << "7" << "Açıklama"
                                        << false << "Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz.";
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(bool, writeRight);
        QFETCH(QString, message);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // The write right is set before the screen is built.
        core::user().YazmaHakki = writeRight;
        ShownScreen s;
        // The missing-day list uses boxes 6 and 7.
        s.type(6, code); // missing-day list
        s.type(7, description);
        s.enter(7);
        // Each case gives exactly one message, and the missing-day list stays empty in the
        // database.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, message);
        core::Database db = core::OpenDataDb(core::dbSabit);
        QVERIFY(KodlariOku(db, EksikGun).isEmpty());
    }

    void typingACodeBlanksTheOtherBoxes()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        ShownScreen s;
        // Fills all eight boxes with their own index, so a box that is not cleared shows up by its
        // number.
        for (int i = 0; i < 8; ++i)
            s.screen.txtParametre[i]->setText(QString::number(i));
        s.type(0, "1"); // the box's text is selected on entering, so the key replaces it
        QCOMPARE(s.screen.txtParametre[0]->text(), QStringLiteral("1"));
        // Typing in the first code box empties every other box, including those of the other
        // lists.
        for (int i = 1; i < 8; ++i)
            QVERIFY2(s.screen.txtParametre[i]->text().isEmpty(), qPrintable(QString::number(i)));
    }

    // The code is deleted only when the question is answered yes and the user has the write right.
    void deletingACode_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writeRight");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no") << int(ui::vbNo) << true << false;
        QTest::newRow("yes") << int(ui::vbYes) << true << true;
        QTest::newRow("yes without the right") << int(ui::vbYes) << false << false;
    }
    void deletingACode()
    {
        QFETCH(int, answer);
        QFETCH(bool, writeRight);
        QFETCH(bool, deleted);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        core::user().YazmaHakki = writeRight;
        addCode(IstenAyrilma, 1, "Deneme süreli iş sözleşmesinin işverence feshi");
        addCode(IstenAyrilma, 4, "Belirsiz süreli iş sözleşmesinin işverence haklı sebep bildirilmeden feshi");
        frm_parametreler screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        // The screen is not shown; Form_Load alone fills the grids.
        screen.Form_Load();
        // Selects row 2, code 4, so the question must name that code's long description.
        screen.sprParametre[IstenAyrilma]->SetActiveCell(1, 2);
        // The queued answer is what the recorded question returns.
        env.responder.answers.enqueue(answer);
        screen.BtnSil[IstenAyrilma]->click();
        QCOMPARE(env.responder.messages.first().text,
                 QStringLiteral("İŞTEN AYRILMA SEBEPLERİ tanımlarından Belirsiz süreli iş sözleşmesinin işverence haklı "
                                "sebep bildirilmeden feshi kaydını SİLMEK mi istiyorsunuz ?"));
        QCOMPARE(env.responder.messages.first().title, QStringLiteral("DİKKAT"));
        // The question has No as its default button.
        QCOMPARE(env.responder.messages.first().defaultButton(), int(ui::vbNo));
        QCOMPARE(!stored(IstenAyrilma, 4), deleted);
        // Code 1 is never touched, whatever the answer.
        QVERIFY(stored(IstenAyrilma, 1));
        QCOMPARE(screen.sprParametre[IstenAyrilma]->MaxRows(), deleted ? 1 : 2);
        // Yes without the write right gives a second message after the question.
        QCOMPARE(env.responder.messages.size(), answer == ui::vbYes && !writeRight ? 2 : 1);
    }

    // Only EksikGun has a code; the Gider list is empty.
    void deleteWithoutAChosenRowAsksNothing()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        addCode(EksikGun, 0, "Yok");
        frm_parametreler screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.Form_Load();
        // Deleting on the empty Gider list asks nothing and leaves the EksikGun code 0 in place.
        screen.BtnSil[Gider]->click(); // an empty list
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(stored(EksikGun, 0));
    }

    // Only "1" reads as ticked. "2", "E", a missing key and a missing file all read as unticked.
    // The tick state at exit is what these rows expect to read back, as "1" or "0".
    void unionDuesSwitch_data()
    {
        QTest::addColumn<QString>("iniText"); // "-": no Kurum.ini at all
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("writeRight");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("messages");
        QTest::newRow("1 stays on") << "[SENDIKA]\nVERGI=1\n" << true << true << true << "1" << 0;
        QTest::newRow("2 reads off") << "[SENDIKA]\nVERGI=2\n" << false << false << true << "0" << 0;
        QTest::newRow("E reads off") << "[SENDIKA]\nVERGI=E\n" << false << false << false << "0" << 0;
        QTest::newRow("missing key") << "[AKTİF]\nKurum=1\n" << false << false << true << "0" << 0;
        // In this row and in the "E" row, the rows expect "0" to read back with no message,
        // although the user has no write right and nothing changed.
        QTest::newRow("no Kurum.ini") << "-" << false << false << false << "0" << 0;
        QTest::newRow("switched on") << "[SENDIKA]\nVERGI=0\n" << false << true << true << "1" << 0;
        QTest::newRow("switched off") << "[SENDIKA]\nVERGI=1\n" << true << false << true << "0" << 0;
        // Ticking on without the write right gives one message and "0" is read back.
        QTest::newRow("switched on, no right") << "[SENDIKA]\nVERGI=0\n" << false << true << false << "0" << 1;
    }
    void unionDuesSwitch()
    {
        QFETCH(QString, iniText);
        QFETCH(bool, ticked);
        QFETCH(bool, tick);
        QFETCH(bool, writeRight);
        QFETCH(QString, written);
        QFETCH(int, messages);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        core::user().YazmaHakki = writeRight;
        if (iniText != "-")
            env.writeFile(kurumIni(env), iniText.toUtf8());
        // Allocated on the heap and watched by a QPointer, because BtnExit closes the screen and
        // unloaded then checks that it is gone.
        QPointer<frm_parametreler> screen = new frm_parametreler;
        screen->Form_Load();
        QCOMPARE(screen->chkSendika->isChecked(), ticked);
        screen->chkSendika->setChecked(tick);
        // Exiting writes the checkbox state into Kurum.ini.
        screen->BtnExit->click();
        QVERIFY(unloaded(screen));
        QCOMPARE(env.responder.messages.size(), messages);
        QCOMPARE(sendika(), written);
    }
};

PERSONEL_TEST(TestCodeTables);
#include "tst_code_tables.moc"
