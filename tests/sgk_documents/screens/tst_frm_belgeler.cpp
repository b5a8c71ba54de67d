/*
 * Tests frm_belgeler, the documents screen, opened through menu entry 3, 2 on a BelgeFixture with
 * a fixed today. Cards and law-parameter sets are written before the screen opens. The tests then
 * drive the period arrows, the search boxes, the page panel and the buttons. They check the staff
 * grid sprPersonel, the period fields TXTzaman, lblGoster[4] and DonemSonu, the main form's state
 * and status bar, and the messages recorded by env.responder. Several checks confirm that
 * calcState().KanunSskTavan stays 0, so the screen never writes its law values into the shared
 * calculation state.
 */
#include "fixture.h"
#include "testregistry.h"

#include "core/screens/menu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

using payroll::calcState;
using sgk_documents::frm_belgeler;

class TestFrmBelgeler : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMenuOnTodaysMonth()
    {
        testing::TestEnv env;
        // Today is 3 December 2009, so the screen opens on the period 2009 / 12.
        BelgeFixture f(env, "03.12.2009");
        // Three sets lie around the month; because KanunSskTavan stays 0, none of them is copied
        // into the shared state when the screen opens.
        BelgeFixture::lawSet("2009-07-01", 1000);
        BelgeFixture::lawSet("2009-12-31", 2000); // in force on the last day of December
        BelgeFixture::lawSet("2010-01-01", 3000);
        // The firm name is set in the database so that firmValues() can be seen to be read from
        // the Firma table at opening.
        BelgeFixture::exec(core::dbPersonel, "UPDATE Firma SET isyeriAdi = ?", {"Demir Tekstil"});

        frm_belgeler *s = f.open();
        const core::MenuEntry *entry = core::findMenuEntry(3, 2);
        QCOMPARE(entry->caption, QStringLiteral("Personel Belgeleri"));
        QCOMPARE(entry->rightsCode, QStringLiteral("9"));
        QVERIFY(s);
        QVERIFY(s->isVisible());
        // The main form stays disabled while the screen is open and is enabled again when it
        // closes.
        QVERIFY(!core::anaform()->isEnabled());
        QCOMPARE(s->windowTitle(), QStringLiteral("Belgeler"));
        QCOMPARE(s->TXTzaman[0]->text(), QStringLiteral("2009"));
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("12"));
        QCOMPARE(s->lblGoster[4]->text(), QStringLiteral("2009 - Aralık"));
        // DonemSonu is the last day of the chosen month as dd.MM.yyyy.
        QCOMPARE(s->DonemSonu, QStringLiteral("31.12.2009"));
        // The papers take the month's law when they are made; the shared
        // calculation state is left alone.
        QCOMPARE(calcState().KanunSskTavan, 0.0);
        QCOMPARE(core::firmValues().IsyeriAdi, QStringLiteral("Demir Tekstil"));
        QVERIFY(env.responder.messages.isEmpty());

        // Every control by its name; the panels, the work tables, the export's
        // check boxes and the second integration button are not shown.
        for (const char *name : {"frmANA", "XPFrame3", "TXTzaman_0", "TXTzaman_1", "ZamanSec_0", "ZamanSec_3",
                                 "lblGoster_4", "sprPersonel", "txtAra_0", "txtAra_1", "cmdVizite", "cmdPrim",
                                 "cmdIseGiris", "XPButton7", "XPButton8", "XPButton2", "Image2", "PicBAR"})
            QVERIFY2(s->findChild<QWidget *>(name) && s->findChild<QWidget *>(name)->isVisible(), name);
        for (const char *name : {"XPButton9", "chkBU", "chkSI", "chkII", "frmVizite", "frmAylikPrim", "frmIseGiris",
                                 "sprVizite", "sprPuantaj", "sprPrim", "sprBildirge", "Option1_0", "Option1_1",
                                 "XPOption1_0", "XPOption1_1", "cmdPrimListesi", "XPButton3"})
            QVERIFY2(s->findChild<QWidget *>(name) && !s->findChild<QWidget *>(name)->isVisible(), name);
        // The panels are not children of frmANA, so disabling the main frame while a panel is open
        // leaves the panel usable.
        for (QGroupBox *panel : {s->frmVizite, s->frmAylikPrim, s->frmIseGiris})
            QVERIFY(!s->frmANA->isAncestorOf(panel));
        QCOMPARE(s->chkSI->text(), QStringLiteral("SGK İŞVEREN PAYI"));
        QCOMPARE(s->frmIseGiris->title(), QStringLiteral(" İşe Giriş Bildirgesi"));
        QVERIFY(s->Option1[0]->isChecked() && s->XPOption1[0]->isChecked());

        // It fits below the logo strip of a 1366 x 768 display, nothing cut.
        QVERIFY(s->width() <= 1366);
        QVERIFY(s->height() <= 768 - 161);
        // Every visible child that is not a window of its own, mapped into the screen's
        // coordinates, must lie inside the screen's rectangle.
        for (QWidget *w : s->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(s) || w->isWindow())
                continue;
            const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
            QVERIFY2(s->rect().contains(r), qPrintable(w->objectName()));
        }

        // The QPointer clears itself when the screen is deleted, which is how its deletion is
        // observed.
        QPointer<frm_belgeler> guard = s;
        s->XPButton2->click();
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());
        // The screen is deleted only once posted deferred deletes are processed, so the guard is
        // null only after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    // The arrows change the period, its title and end and refill the list,
    // leaving the shared calculation state alone.
    void arrows()
    {
        testing::TestEnv env;
        BelgeFixture f(env, "20.12.2009");
        BelgeFixture::lawSet("2009-01-01", 1000);
        // A set that begins in mid-January 2010, between two year starts.
        BelgeFixture::lawSet("2010-01-15", 2000);
        BelgeFixture::lawSet("2011-01-01", 3000);
        BelgeFixture::card("11111111111", "Ali", "Er");
        // First entry on the last day of January 2010, so this card counts only from the period
        // ending 31.01.2010.
        BelgeFixture::card("22222222222", "Can", "Ak", {{"Per_IseIlkGirisTarihi", "2010-01-31"}});
        frm_belgeler *s = f.open();
        QCOMPARE(listed(s), QStringList{"11111111111"});

        // Arrow 0 moves back a year, 1 forward a year, 2 back a month and 3 forward a month, with
        // the year carried over, so 2011 / 12 with arrow 3 gives 2012 / 1. The month is shown
        // without padding.
        const struct {
            int arrow;
            const char *year, *month, *title, *end;
            int persons;
        } steps[] = {
            {3, "2010", "1", "2010 - Ocak", "31.01.2010", 2},
            {2, "2009", "12", "2009 - Aralık", "31.12.2009", 1},
            {1, "2010", "12", "2010 - Aralık", "31.12.2010", 2},
            {1, "2011", "12", "2011 - Aralık", "31.12.2011", 2},
            {3, "2012", "1", "2012 - Ocak", "31.01.2012", 2},
            {0, "2011", "1", "2011 - Ocak", "31.01.2011", 2},
            {2, "2010", "12", "2010 - Aralık", "31.12.2010", 2},
        };
        for (const auto &step : steps) {
            s->ZamanSec[step.arrow]->click();
            QCOMPARE(s->TXTzaman[0]->text(), QString::fromLatin1(step.year));
            QCOMPARE(s->TXTzaman[1]->text(), QString::fromLatin1(step.month));
            QCOMPARE(s->lblGoster[4]->text(), QString::fromUtf8(step.title));
            QCOMPARE(s->DonemSonu, QString::fromLatin1(step.end));
            QCOMPARE(calcState().KanunSskTavan, 0.0);
            // Two rows from January 2010 on, once the second card's entry falls within the period.
            QCOMPARE(s->sprPersonel->MaxRows(), step.persons);
        }
    }

    // The staff list: who is employed in the month, in the order of
    // department, first name and surname, with the four columns.
    void staffList()
    {
        testing::TestEnv env;
        BelgeFixture f(env, "10.12.2009");
        // The trailing blanks are trimmed in the grid, as rows 757 and 758 show.
        BelgeFixture::card("11111111111", "Zeynep ", "Kara ", {{"Per_Bolum", "01"}, {"Per_SGKno", "S1"}});
        BelgeFixture::card("22222222222", "Ali", "Öz", {{"Per_Bolum", "02"}, {"Per_SGKno", "S2"}});
        BelgeFixture::card("33333333333", "Can", "Ak", {{"Per_Bolum", "01"}});
        // Re-hired and left again within the month.
        BelgeFixture::card("44444444444", "Deniz", "Ay",
                           {{"Per_IstenCikisTarihi", "2009-12-20"}, {"Per_SonGirisTarihi", "2009-12-05"}});
        // Left on the 1st of the month, and on the last day of the one before.
        BelgeFixture::card("55555555555", "Ece", "Su", {{"Per_IstenCikisTarihi", "2009-12-01"}});
        BelgeFixture::card("66666666666", "Fatma", "Ün", {{"Per_IstenCikisTarihi", "2009-11-30"}});
        // No valid first entry, or one after the period end.
        BelgeFixture::card("77777777777", "Gül", "Tan", {{"Per_IseIlkGirisTarihi", QVariant()}});
        BelgeFixture::card("88888888888", "Hale", "Dal", {{"Per_IseIlkGirisTarihi", "2010-01-01"}});
        frm_belgeler *s = f.open();

        // The cards without a department come first, then department 01 by first name, then 02.
        // Leaving on 1 December still counts for December, and leaving on 30 November does not. A
        // card with no first entry, or one after 31.12.2009, is left out.
        QCOMPARE(listed(s), (QStringList{"44444444444", "55555555555", "33333333333", "11111111111", "22222222222"}));
        // Row 0 holds the column titles. Column 3 is the SGK number and column 4 the TC number
        // that listed() reads.
        QCOMPARE(s->sprPersonel->GetText(1, 0), QStringLiteral("Adı"));
        QCOMPARE(s->sprPersonel->GetText(2, 0), QStringLiteral("Soyadı"));
        QCOMPARE(s->sprPersonel->GetText(1, 4), QStringLiteral("Zeynep"));
        QCOMPARE(s->sprPersonel->GetText(2, 4), QStringLiteral("Kara"));
        QCOMPARE(s->sprPersonel->GetText(3, 4), QStringLiteral("S1"));
    }

    void search_data()
    {
        // Box 0 searches first names and box 1 surnames; row is the active row expected
        // afterwards. Dotted and dotless i are separate letters, each matching its own capital, so
        // "i" finds İsmail and "ı" finds Ilgın.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        // Rows: Ayla Işık, İsmail Ilgaz, Ilgın Ayten, Aydın Kaya.
        QTest::newRow("first name, any case") << 0 << "aY" << 1;
        QTest::newRow("dotted i") << 0 << "i" << 2;
        QTest::newRow("dotless i") << 0 << "ı" << 3;
        QTest::newRow("surname") << 1 << "ka" << 4;
        QTest::newRow("surname dotted i") << 1 << "ıl" << 2;
        QTest::newRow("no match stays") << 0 << "zz" << 3;
        QTest::newRow("empty text") << 1 << "" << 1;
    }
    void search()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(int, row);
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ayla", "Işık", {{"Per_Bolum", "1"}});
        BelgeFixture::card("22222222222", "İsmail", "Ilgaz", {{"Per_Bolum", "2"}});
        BelgeFixture::card("33333333333", "Ilgın", "Ayten", {{"Per_Bolum", "3"}});
        BelgeFixture::card("44444444444", "Aydın", "Kaya", {{"Per_Bolum", "4"}});
        frm_belgeler *s = f.open();
        // Each case starts on row 3, and typing "x" first makes even the empty text a change. A
        // text that matches nobody therefore leaves row 3 active, while an empty text moves to row
        // 1.
        s->sprPersonel->SetActiveCell(1, 3);
        s->txtAra[box]->setText(QStringLiteral("x"));
        s->sprPersonel->SetActiveCell(1, 3);
        s->txtAra[box]->setText(typed);
        QCOMPARE(s->sprPersonel->ActiveRow(), row);
        // AramaKolonu records the grid column searched, one above the box index.
        QCOMPARE(s->AramaKolonu, box + 1);
    }

    // The page choice panel takes the main frame's place until it closes.
    void pagePanel()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        frm_belgeler *s = f.open();
        s->cmdPrim->click();
        QVERIFY(s->frmAylikPrim->isVisible());
        QVERIFY(!s->frmANA->isEnabled());
        QVERIFY(s->cmdPrimListesi->isEnabled() && s->Option1[1]->isEnabled());
        // Each pair of options acts as one group, so choosing the second one clears the first.
        s->Option1[1]->click();
        s->XPOption1[1]->click();
        QVERIFY(!s->Option1[0]->isChecked() && !s->XPOption1[0]->isChecked());
        s->XPButton3->click();
        QVERIFY(!s->frmAylikPrim->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        // The choices stay while the screen is open.
        s->cmdPrim->click();
        QVERIFY(s->Option1[1]->isChecked() && s->XPOption1[1]->isChecked());
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Buttons whose work comes later say so in the status bar; work handed in
    // for the two integrations gets the screen.
    void laterButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("bookkeeping export") << "XPButton8" << "Tovra_Aktar";
        QTest::newRow("tradesmen codes") << "XPButton9" << "frm_Merla";
    }
    void laterButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        testing::TestEnv env;
        BelgeFixture f(env);
        frm_belgeler *s = f.open();
        auto *b = s->findChild<QPushButton *>(button);
        QVERIFY(b);
        b->setVisible(true); // the tradesmen button is never shown; its handler is still there
        b->click();
        // With no handler registered under its name, the button only shows this status message and
        // opens nothing.
        QCOMPARE(core::anaform()->StatusBar1->currentMessage(), "Bu bölüm henüz programda yok: " + name);
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());

        if (!name.startsWith("frm_Merla") && !name.startsWith("Tovra"))
            return;
        core::anaform()->StatusBar1->clearMessage();
        QWidget *given = nullptr;
        // A handler registered under the name replaces the message and receives the screen itself.
        // It is cleared right after the click, so later tests see the message again.
        sgk_documents::setBelgeIslemi(name, [&given](QWidget *belgeler) { given = belgeler; });
        b->click();
        sgk_documents::setBelgeIslemi(name, {});
        QCOMPARE(given, static_cast<QWidget *>(s));
        QCOMPARE(core::anaform()->StatusBar1->currentMessage(), QString());
    }

    void personnelList()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        frm_belgeler *s = f.open();
        s->XPButton7->click();
        QCOMPARE(env.responder.messages.size(), 1);
        // With an empty staff list, the button gives a critical "Dikkat" message and leaves the
        // status bar empty.
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıtlı personel bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QCOMPARE(core::anaform()->StatusBar1->currentMessage(), QString());

        BelgeFixture::card("11111111111", "Ali", "Er");
        // The card was written after the screen opened, so the grid is refilled before the report
        // can find anyone.
        s->PersonelDoldur();
        // The personnel list report opens modally over the screen.
        QWidget *parent = nullptr;
        // The responder records the report's parent and returns 0, which ends the modal run at
        // once.
        env.responder.onModal = [&parent](QWidget *w) {
            parent = w->parentWidget();
            return 0;
        };
        s->XPButton7->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.modalScreens.size(), 1);
        QCOMPARE(parent, static_cast<QWidget *>(s));
        QCOMPARE(core::anaform()->StatusBar1->currentMessage(), QString());
    }
};

// Registers the test class with the suite's runner.
PERSONEL_TEST(TestFrmBelgeler);
#include "tst_frm_belgeler.moc"
