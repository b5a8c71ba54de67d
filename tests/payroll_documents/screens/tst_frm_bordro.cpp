/*
 * Qt Test cases for the payroll document screen frm_bordro, each driven through a BordroFixture
 * that sets today's date, law rates, personnel cards and stored monthly records before the screen
 * is opened and its buttons are clicked. Each case builds its own TestEnv and fixture, so no data
 * carries over between cases; the env's responder records every message box shown and hands out
 * queued answers. The cases cover the period arrows, which staff a month lists, ticking, name
 * search, the monthly and yearly tables in sprBORDRO, the no-data and error messages, and how
 * often the progress bar is drawn.
 */
#include "../bordro_fixture.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/screens/menu.h"
#include "payroll_documents/reports/ar_A4TEKBordro.h"
#include "payroll_documents/reports/ar_A4YatayBordro.h"
#include "payroll_documents/screens/screens.h"
#include "platform/ui/units.h"
#include "platform/widgets/picture_box.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using payroll_documents::frm_bordro;

namespace {

using testing::titles;

// Ticks or unticks one staff row the way a clerk does it. The row is 1-based like the grid's own
// GetText rows, so row 1 is model index 0; a plain click comes first, then the double click on the
// same cell centre toggles the tick.
void doubleClickRow(frm_bordro *s, int row)
{
    platform::grid::Grid *grid = s->sprPersonel;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The main form's status bar text, which the build cases expect to be empty once a build has
// finished.
QString statusText() { return core::anaform()->StatusBar1->currentMessage(); }

} // namespace

// Each private slot is one case; a slot ending in _data supplies the rows for the case of the same
// name.
class TestFrmBordro : public QObject {
    Q_OBJECT
private slots:
    // Today is 03.07.2016, so the screen opens on 2016/7 with period end 31.07.2016. Law rates are
    // set on either side of that end, yet the shared calculation rate must still be the default
    // Oran afterwards.
    void opensFromTheMenuOnTodaysMonth()
    {
        testing::TestEnv env;
        BordroFixture f(env, "03.07.2016");
        BordroFixture::lawSet("2016-01-01", 1.5);
        BordroFixture::lawSet("2016-07-31", 2.0); // in force on the last day of July
        BordroFixture::lawSet("2016-08-01", 3.0);
        BordroFixture::exec(core::dbPersonel, "UPDATE Firma SET isyeriAdi = ?", {"Demir Tekstil"});
        BordroFixture::card("1", "Ali", "Kaya", "2015-01-01");
        BordroFixture::card("2", "Veli", "Tan", "2016-02-01");
        payroll_documents::registerScreens();

        // Menu group 3, item 1 is the BORDRO entry with rights code 8, and clicking it opens the
        // screen that AcikForm then returns.
        core::anaform()->VerticalMenu1_MenuItemClick(3, 1);
        const core::MenuEntry *entry = core::findMenuEntry(3, 1);
        QCOMPARE(entry->caption, QStringLiteral("BORDRO"));
        QCOMPARE(entry->rightsCode, QStringLiteral("8"));
        // A QPointer, so the wait after closing can see the screen being destroyed.
        QPointer<frm_bordro> s = qobject_cast<frm_bordro *>(core::AcikForm().data());
        QVERIFY(s);
        f.screen = s;
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Bordro"));
        QCOMPARE(s->TXTzaman[0]->text(), QStringLiteral("2016"));
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("7"));
        QCOMPARE(s->lblGoster[4]->text(), QStringLiteral("2016 - Temmuz"));
        QCOMPARE(s->DonemSonu, QStringLiteral("31.07.2016"));
        // The papers take the month's law when they are made; the shared
        // calculation state is left alone.
        QCOMPARE(payroll::calcState().KanunIsverenIssizlikOrani, core::Oran());
        QCOMPARE(core::firmValues().IsyeriAdi, QStringLiteral("Demir Tekstil"));
        QCOMPARE(listed(s), QStringList({"1", "2"}));
        // ticks gives one character per listed row, 1 for ticked, so both cards start ticked.
        QCOMPARE(ticks(s), QStringLiteral("11"));
        QVERIFY(s->cmdSec[0]->isHidden());
        QVERIFY(!s->cmdSec[1]->isHidden());
        QVERIFY(s->frmYazdir1->isHidden());
        QVERIFY(s->chkTumu->isChecked());
        QVERIFY(s->sprBORDRO->isHidden());
        QCOMPARE(s->sprBORDRO->MaxRows(), 0);
        QVERIFY(env.responder.messages.isEmpty());

        s->XPButton2->click();
        // Polls until the screen is gone, since it may be destroyed only after the click returns;
        // the main form must be enabled again.
        QTRY_VERIFY(!s);
        QVERIFY(core::anaform()->isEnabled());
    }

    // Arrow indexes as the rows use them: 0 is a year back, 1 a year on, 2 a month back and 3 a
    // month on. The end column is always the last day of the new month, for example 10.12.2009
    // with a month on gives 2010/1 and 31.01.2010.
    void periodArrowsAcrossYearEnds_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("end");
        QTest::newRow("december, month on") << "10.12.2009" << 3 << "2010" << "1" << "2010 - Ocak" << "31.01.2010";
        QTest::newRow("january, month back")
            << "10.01.2010" << 2 << "2009" << "12" << "2009 - Aralık" << "31.12.2009";
        QTest::newRow("year back") << "10.07.2010" << 0 << "2009" << "7" << "2009 - Temmuz" << "31.07.2009";
        QTest::newRow("year on") << "10.07.2010" << 1 << "2011" << "7" << "2011 - Temmuz" << "31.07.2011";
        QTest::newRow("june, month on") << "10.06.2010" << 3 << "2010" << "7" << "2010 - Temmuz" << "31.07.2010";
    }
    void periodArrowsAcrossYearEnds()
    {
        QFETCH(QString, today);
        QFETCH(int, arrow);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, title);
        QFETCH(QString, end);
        testing::TestEnv env;
        BordroFixture f(env, today);
        // Rates sit on both sides of the year end and the month ends, so the check after the click
        // shows that changing the period does not load a rate into the shared state.
        BordroFixture::lawSet("2000-01-01", 0.5);
        BordroFixture::lawSet("2009-12-31", 1.0);
        BordroFixture::lawSet("2010-01-31", 2.0);
        frm_bordro *s = f.open();
        s->ZamanSec[arrow]->click();
        QCOMPARE(s->TXTzaman[0]->text(), year);
        QCOMPARE(s->TXTzaman[1]->text(), month);
        QCOMPARE(s->lblGoster[4]->text(), title);
        QCOMPARE(s->DonemSonu, end);
        QCOMPARE(payroll::calcState().KanunIsverenIssizlikOrani, core::Oran());
    }

    // Listing rule for March 2010, as the expected names show: a card stays if it is in service on
    // any day of the month. An exit on 1 March counts, an exit on 28 February does not; a return
    // on the exit day counts; a first entry on 31 March counts but 1 April does not; a card with
    // no first entry drops out; an exit that is not a date keeps the card.
    void staffListOfTheMonth()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.03.2010");
        BordroFixture::card("exit on the 1st", "A", "A", "2009-01-01", "2010-03-01");
        BordroFixture::card("exit the day before", "B", "B", "2009-01-01", "2010-02-28");
        BordroFixture::card("back on the exit day", "C", "C", "2009-01-01", "2010-01-15", "2010-01-15");
        BordroFixture::card("back and out in March", "D", "D", "2009-01-01", "2010-03-20", "2010-03-05");
        BordroFixture::card("back in June", "E", "E", "2009-01-01", "2009-06-30", "2010-06-01");
        BordroFixture::card("first on the 31st", "F", "F", "2010-03-31");
        BordroFixture::card("first on April 1st", "G", "G", "2010-04-01");
        BordroFixture::card("no first entry", "H", "H", QVariant());
        BordroFixture::card("exit not a date", "I", "I", "2009-01-01", "yok");
        BordroFixture::card("in the sales dept", "J", "J", "2009-01-01", QVariant(), QVariant(),
                            {{"Per_Bolum", "Satış"}, {"Per_SSKStatu", "2"}, {"Per_SGKno", "77"}});
        frm_bordro *s = f.open();
        QCOMPARE(listed(s), QStringList({"exit on the 1st", "back on the exit day", "back and out in March",
                                         "first on the 31st", "exit not a date", "in the sales dept"}));
        // The sales card is listed last. Column 1 shows its "J", column 3 its Per_SGKno 77 and
        // column 6 its Per_SSKStatu 2.
        const int last = s->sprPersonel->MaxRows();
        QCOMPARE(s->sprPersonel->GetText(1, last), QStringLiteral("J"));
        QCOMPARE(s->sprPersonel->GetText(3, last), QStringLiteral("77"));
        QCOMPARE(s->sprPersonel->GetText(6, last), QStringLiteral("2"));

        // In April the March leavers drop out and the card that starts on 1 April joins.
        s->ZamanSec[3]->click(); // April
        QCOMPARE(listed(s), QStringList({"back on the exit day", "first on the 31st", "first on April 1st",
                                         "exit not a date", "in the sales dept"}));
    }

    // Double clicking row 2 twice gives 101 and then 111. cmdSec[1] unticks everyone and swaps
    // itself for cmdSec[0].
    void ticksAndTheTickAllPair()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.03.2010");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01");
        BordroFixture::card("2", "Bora", "Tan", "2009-01-01");
        BordroFixture::card("3", "Cem", "Uz", "2009-01-01");
        frm_bordro *s = f.open();
        doubleClickRow(s, 2);
        QCOMPARE(ticks(s), QStringLiteral("101"));
        doubleClickRow(s, 2);
        QCOMPARE(ticks(s), QStringLiteral("111"));

        s->cmdSec[1]->click();
        QCOMPARE(ticks(s), QStringLiteral("000"));
        QVERIFY(!s->cmdSec[0]->isHidden());
        QVERIFY(s->cmdSec[1]->isHidden());

        // A new period lists everybody ticked; the pair keeps its state.
        s->ZamanSec[2]->click();
        // Everyone is ticked again after the period change, but cmdSec[0] stays shown. Clicking it
        // changes no tick and only swaps the pair back.
        QCOMPARE(ticks(s), QStringLiteral("111"));
        QVERIFY(!s->cmdSec[0]->isHidden());
        s->cmdSec[0]->click();
        QCOMPARE(ticks(s), QStringLiteral("111"));
        QVERIFY(s->cmdSec[0]->isHidden());
        QVERIFY(!s->cmdSec[1]->isHidden());
        s->cmdSec[1]->click();
        QCOMPARE(ticks(s), QStringLiteral("000"));
    }

    void searchByEitherName_data()
    {
        // box 0 is the first-name field and box 1 the surname field; row is the expected 1-based
        // active row. Rows run in card number order: Ayşe Işık 1, İsmail Çelik 2, Ümit Şahin 3.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // The list: Ayşe Işık, İsmail Çelik, Ümit Şahin.
        QTest::newRow("first name, dotted i") << 0 << "is" << 2;
        // Matching follows Turkish letters: "ış" finds Işık in row 1 and "is" finds İsmail in row
        // 2.
        QTest::newRow("surname, dotless i") << 1 << "ış" << 1;
        QTest::newRow("surname, ş") << 1 << "şa" << 3;
        QTest::newRow("first name, ü") << 0 << "ümi" << 3;
        // With no match the active row stays at 3, where the search in the other box put it.
        QTest::newRow("no match keeps the row") << 1 << "zz" << 3;
    }
    void searchByEitherName()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, row);
        testing::TestEnv env;
        BordroFixture f(env, "15.03.2010");
        BordroFixture::card("2", "İsmail", "Çelik", "2009-01-01");
        BordroFixture::card("3", "Ümit", "Şahin", "2009-01-01");
        BordroFixture::card("1", "Ayşe", "Işık", "2009-01-01");
        frm_bordro *s = f.open();
        QCOMPARE(listed(s), QStringList({"1", "2", "3"}));
        // The other box first, at row 3.
        s->txtAra[1 - box]->insert(box == 0 ? QStringLiteral("Ş") : QStringLiteral("Ü"));
        QCOMPARE(s->sprPersonel->ActiveRow(), 3);
        for (const QChar c : text) // typed a letter at a time
            s->txtAra[box]->insert(c);
        // Typing in a box makes it the search column, 1 for first name and 2 for surname.
        QCOMPARE(s->AramaKolonu, box + 1);
        QCOMPARE(s->sprPersonel->ActiveRow(), row);
        s->txtAra[box]->clear(); // the empty text begins every name
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
    }

    // Ali and Cem are ticked and have a December record, Bora is unticked and Deniz has no record.
    // The table therefore has Ali, Cem and a totals row, for 3 rows.
    void monthlyTableOfTheTickedPersons()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01", QVariant(), QVariant(), {{"Per_SSKStatu", "2"}});
        BordroFixture::card("2", "Bora", "Tan", "2009-01-01");
        BordroFixture::card("3", "Cem", "Uz", "2009-01-01");
        BordroFixture::card("4", "Deniz", "Ak", "2009-01-01"); // no month stored
        BordroFixture::month("1", 2009, 12, {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_NORMALGUN", 30},
                                             {"PUA_MTH_BRUT", 1234.5}, {"PUA_SIGORTA", 0.125}, {"PUA_SSKGUNU", 30}});
        BordroFixture::month("2", 2009, 12, {{"PUA_PER_ADSOYAD", "Bora Tan"}, {"PUA_NORMALGUN", 25}});
        BordroFixture::month("3", 2009, 12, {{"PUA_PER_ADSOYAD", "Cem Uz"}, {"PUA_NORMALGUN", 20},
                                             {"PUA_MTH_BRUT", 12345678.9}, {"PUA_SSKGUNU", 20}});
        frm_bordro *s = f.open();
        doubleClickRow(s, 2); // Bora is not ticked
        s->cmdTekA4->click();

        const platform::grid::Grid *t = s->sprBORDRO;
        QCOMPARE(t->MaxRows(), 3);
        // Column 3 holds the stored name, column 4 the normal days and column 10 the gross amount
        // as 1.234,50.
        QCOMPARE(t->GetText(3, 1), QStringLiteral("Ali Kaya"));
        QCOMPARE(t->GetText(3, 2), QStringLiteral("Cem Uz"));
        QCOMPARE(t->GetText(4, 1), QStringLiteral("30"));
        QCOMPARE(t->GetText(10, 1), QStringLiteral("1.234,50"));
        // Column 13 shows two decimals (0,13) while GetValue keeps the stored 0.125.
        QCOMPARE(t->GetText(13, 1), QStringLiteral("0,13"));
        QCOMPARE(t->GetValue(13, 1), QStringLiteral("0.125"));
        QCOMPARE(t->GetText(33, 1), QStringLiteral("2"));
        // The status the month was worked out with: none stored, none on the card.
        QCOMPARE(t->GetText(33, 2), QStringLiteral("0"));
        QCOMPARE(t->GetText(22, 1), QStringLiteral("2.009,00"));
        QCOMPARE(t->GetText(29, 1), QString());
        // The totals row: days above a month, amounts in the amount format.
        QCOMPARE(t->GetText(4, 3), QStringLiteral("50"));
        QCOMPARE(t->GetText(11, 3), QStringLiteral("50"));
        QCOMPARE(t->GetText(10, 3), QStringLiteral("12.346.913,40"));
        QCOMPARE(t->GetText(3, 3), QString());
        QCOMPARE(t->GetText(22, 3), QString());
        QCOMPARE(t->GetText(33, 3), QString());
        // The envelopes of the two ticked persons.
        QVERIFY(s->TekBordro());
        // One envelope page for each ticked person that has a record, so 2 pages.
        QCOMPARE(s->TekBordro()->Pages().size(), 2);
        QCOMPARE(statusText(), QString());
        QVERIFY(env.responder.messages.isEmpty());
    }

    void noMonthMessage_data()
    {
        // button is the object name looked up with findChild. untickAll picks the cause of the
        // message: nobody ticked, or no December record.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("untickAll");
        QTest::newRow("Toplu Bordro, nobody ticked") << "cmdTopluBordro" << true;
        QTest::newRow("Toplu Bordro, no month stored") << "cmdTopluBordro" << false;
        QTest::newRow("Bordro Zarfı, no month stored") << "cmdTekA4" << false;
        QTest::newRow("Puantaj Listesi, nobody ticked") << "cmdPuantajListesi" << true;
    }
    void noMonthMessage()
    {
        QFETCH(QString, button);
        QFETCH(bool, untickAll);
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01");
        // With untickAll a December record exists, so the message can only come from the empty
        // selection; otherwise only November is stored.
        BordroFixture::month("1", 2009, untickAll ? 12 : 11);
        frm_bordro *s = f.open();
        if (untickAll)
            s->cmdSec[1]->click();
        s->findChild<QPushButton *>(button)->click();
        QCOMPARE(env.responder.messages.size(), 1);
        const platform::ui::Message &m = env.responder.last();
        QCOMPARE(m.text, QStringLiteral("2009-Aralık Ayına hesaplanmış bir puantaj bulunamadı."));
        QCOMPARE(m.title, QStringLiteral("Dikkat"));
        QCOMPARE(m.icon(), platform::ui::Icon::Critical);
        // After the message, no table rows are left and neither report is created.
        QCOMPARE(s->sprBORDRO->MaxRows(), 0);
        QVERIFY(!s->YatayBordro());
        QVERIFY(!s->TekBordro());
        QCOMPARE(statusText(), QString());
    }

    void aFailingBuildGoesToTheErrorBox()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01");
        BordroFixture::month("1", 2009, 12);
        frm_bordro *s = f.open();
        // Dropping the table after the screen has opened makes the build's read fail partway.
        BordroFixture::exec(core::dbPersonel, "DROP TABLE PersonelPuantaj");
        // Queues the OK answer the responder gives to a message box that asks for one.
        env.responder.answers.enqueue(platform::ui::vbOK);
        s->cmdTopluBordro->click();
        // Two boxes appear: the general error, whose text names the section PersonelOKU, and then
        // the warning. The application keeps running and the screen stays open.
        QCOMPARE(titles(env), QStringList({"GENEL HATA", "Dikkat"}));
        QVERIFY(env.responder.messages.first().text.contains(QStringLiteral("Bölüm Adı      : PersonelOKU")));
        QVERIFY(!env.ended());
        QVERIFY(!s->YatayBordro());
        QVERIFY(s->isVisible());
    }
    // The yearly table takes only 2009 records of ticked persons, so Bora's 2010 record drops out.
    // That leaves Ali's months 5 and 12, Bora's month 3 and a totals row: 4 rows, with the month
    // in column 23 and net pay summing in column 21 to 100 + 50 + 10 = 160.
    void yearlyTableOpensThePanel()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01");
        BordroFixture::card("2", "Bora", "Tan", "2009-01-01");
        BordroFixture::month("1", 2009, 12, {{"PUA_NETUCRET", 100.0}});
        BordroFixture::month("1", 2009, 5, {{"PUA_NETUCRET", 50.0}});
        BordroFixture::month("2", 2009, 3, {{"PUA_NETUCRET", 10.0}});
        BordroFixture::month("2", 2010, 1, {{"PUA_NETUCRET", 1.0}});
        frm_bordro *s = f.open();
        s->cmdPersonel->click();
        QCOMPARE(s->sprBORDRO->MaxRows(), 4);
        QCOMPARE(s->sprBORDRO->GetText(23, 1), QStringLiteral("5,00"));
        QCOMPARE(s->sprBORDRO->GetText(23, 2), QStringLiteral("12,00"));
        QCOMPARE(s->sprBORDRO->GetText(21, 4), QStringLiteral("160,00"));
        // The yearly table opens the print panel frmYazdir1 and disables frmANA until cmdIptal.
        QVERIFY(!s->frmANA->isEnabled());
        QVERIFY(!s->frmYazdir1->isHidden());

        // Back out, then a monthly document builds the month's table again.
        s->cmdIptal->click();
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(s->frmYazdir1->isHidden());
        s->cmdTekA4->click();
        // The monthly build replaces the yearly rows with December's: Ali's row and the totals,
        // net 100,00.
        QCOMPARE(s->sprBORDRO->MaxRows(), 2);
        QCOMPARE(s->sprBORDRO->GetText(21, 2), QStringLiteral("100,00"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The builders' bar is drawn as it stands, shown at once, at its first
    // step, at most every 50 ms while a build runs and at its end: after a
    // build it is one whole bar at 100 %, not the stripes of drawings over
    // drawings. A build of nobody leaves it as it was.
    void progressBarShowsTheBuildToItsEnd_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Toplu Bordro") << "cmdTopluBordro";
        QTest::newRow("Yıllık Bordro") << "cmdPersonel";
    }
    void progressBarShowsTheBuildToItsEnd()
    {
        QFETCH(QString, button);
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::lawSet("2009-01-01", 2);
        constexpr int kKisi = 60;
        for (int i = 1; i <= kKisi; ++i) {
            // Card numbers of 11 digits, unique for each i.
            const QString tcno = QString::number(10000000000LL + i);
            BordroFixture::card(tcno, QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyad"), "2009-01-01");
            // i % 3 is zero for every third card, so 40 of the 60 cards get a December record.
            if (i % 3) // a third without a month: counted all the same
                BordroFixture::month(tcno, 2009, 12, {{"PUA_PER_ADSOYAD", "Ad Soyad"}, {"PUA_NORMALGUN", 30}});
        }
        frm_bordro *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kKisi);
        QVERIFY(QTest::qWaitForWindowExposed(s)); // as the clerk has it before a click
        QCoreApplication::processEvents(); // repaints left from the opening are not the build's
        // Counts paint events on the bar and returns false so that painting still happens.
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } paints;
        s->PicBAR->installEventFilter(&paints);
        // True only when every pixel of the bar image's top row has the bar colour and the image
        // is wider than one pixel.
        const auto wholeBar = [s] {
            const QImage &bar = s->PicBAR->image();
            for (int x = 0; x < bar.width(); ++x)
                if (bar.pixelColor(x, 0) != platform::ui::vbColor(0xFF0000))
                    return false;
            return bar.width() > 1;
        };

        QElapsedTimer clock;
        clock.start();
        s->findChild<QPushButton *>(button)->click();
        const qint64 took = clock.elapsed();
        QVERIFY(s->sprBORDRO->MaxRows() > 0);
        QVERIFY(paints.count >= 1);
        // The first step, one every 50 ms at most, and the end.
        QVERIFY2(paints.count <= took / 50 + 2,
                 qPrintable(QStringLiteral("%1 drawings in %2 ms").arg(paints.count).arg(took)));
        QVERIFY(wholeBar());

        s->cmdIptal->click();
        // Cancelling the panel and unticking everyone makes the next build empty: no rows, no
        // drawing, and the bar left whole from the build before.
        s->cmdSec[1]->click(); // nobody ticked
        paints.count = 0;
        s->findChild<QPushButton *>(button)->click();
        QCOMPARE(s->sprBORDRO->MaxRows(), 0);
        QCOMPARE(paints.count, 0);
        QVERIFY(wholeBar());
    }

    // The only record is from 2008, so the 2009 yearly build shows its own warning and the panel
    // stays closed with frmANA enabled.
    void yearWithoutMonthsSaysSo()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        BordroFixture::card("1", "Ali", "Kaya", "2009-01-01");
        BordroFixture::month("1", 2008, 12);
        frm_bordro *s = f.open();
        s->cmdPersonel->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("2009 Yılında, seçilmiş personellerinizin hesaplanmış bir puantajı bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(s->frmYazdir1->isHidden());
    }
};

// Registers the case class with the test registry. The moc include below is needed because
// Q_OBJECT is declared in this .cpp file.
PERSONEL_TEST(TestFrmBordro);
#include "tst_frm_bordro.moc"
