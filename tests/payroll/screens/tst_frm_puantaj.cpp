/*
 * Qt Test cases that drive the timesheet screen frm_puantaj through its own controls and check
 * what it shows and keeps. Each slot builds a fresh TestEnv and a PuantajFixture with its own
 * "today", writes law sets, firm switches and cards straight into the databases, opens the screen,
 * then clicks, types and presses keys. It then checks labels, grid boxes, the shared calcState and
 * the messages the environment's responder caught. The fixture resets calcState when it is built
 * and when it is destroyed, and deletes its screen, so no slot sees another's state. The
 * data-driven slots pair a _data method with QFETCH and QTEST.
 */
#include "fixture.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/screens/frm_kurumSec.h"
#include "core/screens/menu.h"
#include "core/ui/frm_Help.h"
#include "core/ui/grid_utils.h"
#include "payroll/screens/screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;

namespace {

using testing::lastErrorSection;

// Creates the folders first, because QImage::save does not create them; the 8 x 8 green BMP only
// has to be a readable image. A failed QVERIFY here records the failure but returns from this
// helper only, so the calling test goes on.
void writePhoto(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path, "BMP"));
}

// A photo counts as shown when Picture1 holds a non-null pixmap; the tests expect a load without a
// photo file, or a load that stops early, to leave it null.
bool hasPhoto(const frm_puantaj *s) { return !s->Picture1->pixmap().isNull(); }

// Chooses a row as the user does with the mouse.
void clickRow(frm_puantaj *s, int row)
{
    // The row is 1-based, like the grid's ActiveRow, while the model index is 0-based, hence row -
    // 1.
    platform::grid::Grid *grid = s->sprPersonel;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    // The click lands on the centre of the first cell through the viewport, as a real mouse click
    // would, so the screen's own mouse handling picks and loads the row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestFrmPuantaj : public QObject {
    Q_OBJECT
private slots:
    void opensOnTodaysMonthFromTheMenu()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "03.07.2016");
        // Three sets with different ceilings, so KanunSskTavan shows which one was picked: the
        // 2016-07-15 set, the newest in force on 31.07.2016, gives 2000. The 2016-08-01 set is not
        // yet in force then.
        PuantajFixture::lawSet("2016-01-01", 1000);
        PuantajFixture::lawSet("2016-07-15", 2000); // in force on the last day of July
        PuantajFixture::lawSet("2016-08-01", 3000);
        // The union tax switch is written to Kurum.ini before the screen opens, so the later empty
        // SendikaVergiIndirimi shows that opening alone does not read it.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        // The payroll screens must be registered before the menu click, otherwise menu entry (2,
        // 2) has no screen to open.
        payroll::registerScreens();

        // Opens the screen the way the main menu does; the entry's caption and rights code are
        // checked next.
        core::anaform()->VerticalMenu1_MenuItemClick(2, 2);
        const core::MenuEntry *entry = core::findMenuEntry(2, 2);
        QCOMPARE(entry->caption, QStringLiteral("Puantaj Hesaplama"));
        QCOMPARE(entry->rightsCode, QStringLiteral("5"));
        // AcikForm is the child form now open; the QPointer lets the end of the test see whether
        // the screen was really deleted.
        QPointer<frm_puantaj> s = qobject_cast<frm_puantaj *>(core::AcikForm().data());
        QVERIFY(s);
        QVERIFY(s->isVisible());
        // While the screen is open, the main form is disabled, and it is enabled again after the
        // exit.
        QVERIFY(!core::anaform()->isEnabled());
        QCOMPARE(s->windowTitle(), QStringLiteral("Puantaj"));
        QCOMPARE(s->TXTzaman[0]->text(), QStringLiteral("2016"));
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("7"));
        QCOMPARE(s->lblGoster[4]->text(), QStringLiteral("2016 - Temmuz"));
        QCOMPARE(s->DonemSonu, QStringLiteral("31.07.2016"));
        QCOMPARE(calcState().KanunSskTavan, 2000.0);
        // Kurum.ini's switch is read with a person's month, not at the opening.
        QCOMPARE(calcState().SendikaVergiIndirimi, QString());
        // The wage-type box has three items. Item 2 is the daily one, which a card with wage type
        // "2" selects in loadsACardThenAnother.
        QCOMPARE(s->cmbTip->count(), 3);
        QCOMPARE(s->cmbTip->itemText(2), QStringLiteral("GÜNLÜK"));
        QVERIFY(!s->Yukleniyor);
        // No card was written, so the list is empty and the screen shows no message for that.
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QVERIFY(env.responder.messages.isEmpty());

        // The screen fits below the logo strip of a 1366 x 768 display, and no
        // control is squeezed or lies outside it.
        QVERIFY(s->width() <= 1366);
        QVERIFY(s->height() <= 768 - 161);
        const QSize needed = s->layout()->minimumSize();
        QVERIFY2(needed.width() <= s->width() && needed.height() <= s->height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        // Walks every child widget visible in the screen, skipping separate windows. Each one's
        // rectangle, mapped into the screen's coordinates, must lie inside the screen, and a
        // failure names the widget and its class.
        for (QWidget *w : s->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(s) || w->isWindow())
                continue;
            const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
            QVERIFY2(s->rect().contains(r), qPrintable(w->objectName() + ' ' + w->metaObject()->className()));
        }

        // Enter on "Çıkış" closes the screen like a click.
        s->XPButton2->setFocus();
        QTest::keyClick(s->XPButton2, Qt::Key_Return);
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());
        // Closing only schedules the deletion; flushing the deferred deletions must leave the
        // QPointer null, which proves that closing destroys the screen rather than only hiding it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(s.isNull());
    }

    void everyControlByName()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        frm_puantaj *s = f.open();
        // The object names follow the controls' array indices, and some indices are left out on
        // purpose: txtG and txtAciklama have no 12 or 13, and btnSil has no 12 to 14.
        QStringList names{"TXTzaman_0", "TXTzaman_1", "sprPersonel", "txtAra_0", "txtAra_1", "XPCheck1", "Image2",
                          "cmbTip", "Label1_1", "Picture1", "Shape1", "frmHesap", "Label4", "XPFrm", "lstBox",
                          "frm_Toplu", "Option1_0", "Option1_1", "Pbar", "lblPers", "sprKURUM", "sprPersonelX"};
        for (int i = 0; i < 44; ++i)
            names << QStringLiteral("spRX_%1").arg(i);
        for (int i = 0; i < 10; ++i)
            names << QStringLiteral("sprT_%1").arg(i);
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15})
            names << QStringLiteral("txtG_%1").arg(i) << QStringLiteral("txtAciklama_%1").arg(i);
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15})
            names << QStringLiteral("btnSil_%1").arg(i);
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("lblEH_%1").arg(i);
        for (int i = 29; i <= 34; ++i)
            names << QStringLiteral("Label1_%1").arg(i);
        for (int i : {0, 1, 2, 4, 5, 6})
            names << QStringLiteral("lblGoster_%1").arg(i);
        for (const QString &name : names)
            QVERIFY2(s->findChild<QWidget *>(name), qPrintable(name));
        // Each button is found by name as a QPushButton, and its caption must match exactly,
        // including the Turkish letters and the one-letter filter buttons.
        const QList<QPair<QString, QString>> buttons{
            {"btnPuantaj", "Maaş Hesapla"},  {"btnKaydet", "Kaydet"},           {"XPButton4", "Hesap Sil"},
            {"cmdDuzelt", "Maaş Düzelt"},    {"PuaAktar", "Sonraki Ay'a Aktar"}, {"btnIlkMaas", "Toplu Hesaplama"},
            {"XPButton2", "Çıkış"},          {"cmdKurumDegistir", "Kurum Değiştir"},
            {"btnSonraki", "Sonrakine Git"}, {"XPButton3", "Seç"},              {"XPButton1", "İptal"},
            {"XPButton6", "Maaş Hesapla"},   {"XPButton7", "İptal"},            {"optF_3", "Ç"},
            {"optF_10", "İ"},                {"optF_28", "*"}};
        for (const auto &[name, caption] : buttons) {
            auto *b = s->findChild<QPushButton *>(name);
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->text(), caption);
        }
        // The calculation shape, the choice frame and the bulk frame all start hidden.
        QVERIFY(s->Shape1->isHidden());
        QVERIFY(s->XPFrm->isHidden());
        QVERIFY(s->frm_Toplu->isHidden());
        QVERIFY(s->TXTzaman[0]->isReadOnly());
        QVERIFY(s->spRX[0]->isEnabled() && s->spRX[0]->isVisibleTo(s));
        QVERIFY(!s->spRX[1]->isEnabled()); // the person frame only shows
        // Shape1 sits exactly over frmHesap, so showing it covers the calculation frame.
        QCOMPARE(s->Shape1->geometry(), s->frmHesap->geometry());

        // The help picture shows the timesheet's help text.
        QString helpKey;
        // onModal stands in for the user in every modal dialog: it records the help form's key and
        // returns 0 as the dialog's result.
        env.responder.onModal = [&helpKey](QWidget *w) {
            if (auto *help = qobject_cast<core::frm_Help *>(w))
                helpKey = help->Wform;
            return 0;
        };
        QTest::mouseClick(s->Image2, Qt::LeftButton);
        QCOMPARE(helpKey, QStringLiteral("Puantaj"));

        // Delete empties a day box of the bulk frame.
        core::SetSprTxt(s->sprT[0], 1, 1, 26, true);
        // The day box shows one decimal with a Turkish decimal comma, so 26 reads "26,0".
        QCOMPARE(shown(s->sprT[0]), QStringLiteral("26,0"));
        QTest::keyClick(s->sprT[0], Qt::Key_Delete);
        QCOMPARE(shown(s->sprT[0]), QString());
    }

    // ZamanSec 0 and 1 step the year back and on, and 2 and 3 step the month back and on;
    // DonemYonu records "-" or "+". The state's ceiling comes from the set in force on the
    // period's last day: 31.12.2009 falls under the 2009-07-01 set (1), while January 2010 and
    // later fall under the 2010-01-01 set (2).
    void periodArrows_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("periodEnd");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<double>("ceiling");
        QTest::newRow("month back over the year") << "15.01.2010" << 2 << "2009" << "12" << "2009 - Aralık"
                                                  << "31.12.2009" << "-" << 1.0;
        QTest::newRow("month on over the year") << "15.12.2009" << 3 << "2010" << "1" << "2010 - Ocak"
                                                << "31.01.2010" << "+" << 2.0;
        // 2012 is a leap year, so February ends on the 29th.
        QTest::newRow("month on to february") << "10.01.2012" << 3 << "2012" << "2" << "2012 - Şubat"
                                              << "29.02.2012" << "+" << 2.0;
        // No set is in force in March 2009: the state keeps the set it had.
        QTest::newRow("year back keeps the month") << "15.03.2010" << 0 << "2009" << "3" << "2009 - Mart"
                                                   << "31.03.2009" << "-" << 2.0;
        QTest::newRow("year on keeps the month") << "15.03.2010" << 1 << "2011" << "3" << "2011 - Mart"
                                                 << "31.03.2011" << "+" << 2.0;
    }
    // Opens on today's month, then presses one arrow and compares the period, the title, the
    // period end, the direction and the law ceiling against the row.
    void periodArrows()
    {
        QFETCH(QString, today);
        QFETCH(int, arrow);
        testing::TestEnv env;
        PuantajFixture f(env, today);
        // Two sets whose ceilings, 1 and 2, tell which one the state took after the period change.
        PuantajFixture::lawSet("2009-07-01", 1);
        PuantajFixture::lawSet("2010-01-01", 2);
        frm_puantaj *s = f.open();
        // The direction is empty until an arrow is pressed.
        QCOMPARE(s->DonemYonu, QString());
        s->ZamanSec[arrow]->click();
        QTEST(s->TXTzaman[0]->text(), "year");
        QTEST(s->TXTzaman[1]->text(), "month");
        QTEST(s->lblGoster[4]->text(), "title");
        QTEST(s->DonemSonu, "periodEnd");
        QTEST(s->DonemYonu, "direction");
        QTEST(calcState().KanunSskTavan, "ceiling");
    }

    // A period change shows the same person when he is listed in the new
    // month, otherwise row 1.
    void periodChangeKeepsTheShownPerson()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.01.2010");
        PuantajFixture::card("11111111111", "Ahmet", "Ak", "2009-01-01");
        // Bora leaves on 20 January 2010, so he is listed in January but not in February.
        PuantajFixture::card("22222222222", "Bora", "Bal", "2009-01-01", "2010-01-20");
        PuantajFixture::card("33333333333", "Cem", "Can", "2009-01-01");
        frm_puantaj *s = f.open();
        QCOMPARE(listed(s), QStringList({"11111111111", "22222222222", "33333333333"}));
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("11111111111"));

        clickRow(s, 2);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("22222222222"));
        s->ZamanSec[3]->click(); // February: Bora has left
        QCOMPARE(listed(s), QStringList({"11111111111", "33333333333"}));
        // The shown person is no longer listed in the new month, so the screen falls back to row
        // 1.
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("11111111111"));

        clickRow(s, 2);
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Cem Can"));
        s->ZamanSec[2]->click(); // back to January: Cem is row 3 there
        QCOMPARE(s->sprPersonel->ActiveRow(), 3);
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Cem Can"));
        s->ZamanSec[0]->click(); // January 2009: Cem is still listed
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Cem Can"));
        s->ZamanSec[0]->click(); // 2008: nobody is listed, the screen is cleared
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QCOMPARE(s->lblGoster[2]->text(), QString());
        // Neither a period change nor an empty list raises a message.
        QVERIFY(env.responder.messages.isEmpty());
    }

    void lettersAndSortSwitch()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        PuantajFixture::card("11111111111", "Ahmet", "Yılmaz", "2009-01-01");
        PuantajFixture::card("22222222222", "ismail", "Ak", "2009-01-01");
        PuantajFixture::card("33333333333", "Işık", "Bal", "2009-01-01");
        PuantajFixture::card("44444444444", "Ayşe", "Kara", "2009-01-01");
        frm_puantaj *s = f.open();
        // The list is sorted by first name in Turkish order, so Işık comes before ismail, and Ayşe
        // before both: Ahmet, Ayşe, Işık, ismail.
        QCOMPARE(listed(s), QStringList({"11111111111", "44444444444", "33333333333", "22222222222"}));

        // Filtering on İ finds "ismail", because the first letter is compared in Turkish upper
        // case, where i becomes İ.
        s->optF[10]->click(); // İ
        QCOMPARE(s->SeciliHarf, QStringLiteral("İ"));
        QCOMPARE(listed(s), QStringList({"22222222222"}));
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("ismail Ak"));
        // The chosen letter button turns cyan, and the other letters keep a maroon (128, 0, 0)
        // caption; after another click the old one goes back to maroon.
        QCOMPARE(s->optF[10]->palette().color(QPalette::Button), QColor(Qt::cyan));
        QCOMPARE(s->optF[9]->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
        s->optF[9]->click(); // I
        QCOMPARE(listed(s), QStringList({"33333333333"}));
        QCOMPARE(s->optF[10]->palette().color(QPalette::ButtonText), QColor(128, 0, 0));

        // "Soyadına Göre" filters the letter on the surname: nobody's begins with I.
        s->XPCheck1->click();
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QCOMPARE(s->lblGoster[2]->text(), QString());
        s->optF[28]->click(); // *: everyone, by surname
        // With the star and the surname switch on, the order becomes Ak, Bal, Kara, Yılmaz, and
        // the first of these is loaded.
        QCOMPARE(listed(s), QStringList({"22222222222", "33333333333", "44444444444", "11111111111"}));
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("ismail Ak"));

        // Letters wait while a person is loading.
        s->Yukleniyor = true;
        s->optF[0]->click();
        QCOMPARE(s->SeciliHarf, QStringLiteral("*"));
        QCOMPARE(s->sprPersonel->MaxRows(), 4);
    }

    void typeAheadAndNext()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        PuantajFixture::card("11111111111", "Ahmet", "Yılmaz", "2009-01-01");
        PuantajFixture::card("22222222222", "ismail", "Işık", "2009-01-01");
        PuantajFixture::card("33333333333", "Işık", "Bal", "2009-01-01");
        PuantajFixture::card("44444444444", "Ayşe", "İnce", "2009-01-01");
        // With empty search boxes, "Sonrakine Git" moves one row down: from Ahmet in row 1 to Ayşe
        // in row 2. From row 4, the last row, it wraps to row 1.
        frm_puantaj *s = f.open(); // Ahmet, Ayşe, Işık, ismail
        auto shownName = [s] { return s->lblGoster[2]->text(); };

        // "Sonrakine Git" with empty boxes walks the list and wraps.
        s->btnSonraki->click();
        QCOMPARE(shownName(), QStringLiteral("Ayşe İnce"));
        s->sprPersonel->SetActiveCell(1, 4);
        s->btnSonraki->click();
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QCOMPARE(shownName(), QStringLiteral("Ahmet Yılmaz"));

        // Turkish upper case on both sides: "i" finds İ, "ı" finds I.
        QTest::keyClicks(s->txtAra[0], QStringLiteral("i"));
        QCOMPARE(s->AramaKolonu, 1);
        QCOMPARE(shownName(), QStringLiteral("ismail Işık"));
        s->txtAra[0]->setText(QStringLiteral("ı"));
        QCOMPARE(shownName(), QStringLiteral("Işık Bal"));
        // A text that matches nobody leaves the shown person as it was, while emptying the box
        // goes back to row 1.
        s->txtAra[0]->setText(QStringLiteral("iq")); // no match: unchanged
        QCOMPARE(shownName(), QStringLiteral("Işık Bal"));
        s->txtAra[0]->clear(); // empty: row 1
        QCOMPARE(shownName(), QStringLiteral("Ahmet Yılmaz"));

        // By surname; the next match wraps once to the top.
        s->txtAra[1]->setText(QStringLiteral("ı"));
        QCOMPARE(s->AramaKolonu, 2);
        QCOMPARE(shownName(), QStringLiteral("ismail Işık"));
        s->txtAra[1]->setText(QStringLiteral("i"));
        QCOMPARE(shownName(), QStringLiteral("Ayşe İnce"));
        s->txtAra[1]->setText(QStringLiteral("Y"));
        s->txtAra[1]->setText(QStringLiteral(""));
        s->txtAra[1]->setText(QStringLiteral("I"));
        QCOMPARE(s->sprPersonel->ActiveRow(), 4);
        s->btnSonraki->click(); // no other surname with I: wraps to the same row
        QCOMPARE(s->sprPersonel->ActiveRow(), 4);
        // Back in the name box, "A" matches Ahmet in row 1 and Ayşe in row 2. Next steps to Ayşe,
        // and the next press wraps to Ahmet, the only other match.
        s->txtAra[0]->setText(QStringLiteral("A"));
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        s->btnSonraki->click();
        QCOMPARE(shownName(), QStringLiteral("Ayşe İnce"));
        s->btnSonraki->click();
        QCOMPARE(shownName(), QStringLiteral("Ahmet Yılmaz"));
        // With no row matching "Q", Next changes nothing and raises no message.
        s->txtAra[0]->setText(QStringLiteral("Q"));
        s->btnSonraki->click(); // nothing matches: unchanged
        QCOMPARE(shownName(), QStringLiteral("Ahmet Yılmaz"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void keysAndMouseLoadTheActiveRow()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        PuantajFixture::card("11111111111", "Ahmet", "Ak", "2009-01-01");
        PuantajFixture::card("22222222222", "Bora", "Bal", "2009-01-01");
        PuantajFixture::card("33333333333", "Cem", "Can", "2009-01-01");
        frm_puantaj *s = f.open();
        // The window is activated and the grid focused before the keys, as a user would have it.
        // Down goes to row 2, and Ctrl+End goes to the last row, 3; each move loads that person.
        s->activateWindow();
        s->sprPersonel->setFocus();
        QTest::keyClick(s->sprPersonel, Qt::Key_Down);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("22222222222"));
        QTest::keyClick(s->sprPersonel, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(s->sprPersonel->ActiveRow(), 3);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("33333333333"));
        clickRow(s, 1);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("11111111111"));
    }

    void otherInstitutionAfterTheChoice()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        // A second institution whose two cards only show after the change. Institution 1, the
        // active one, holds Ahmet alone.
        PuantajFixture::addInstitution(2);
        PuantajFixture::card("11111111111", "Ahmet", "Ak", "2009-01-01");
        PuantajFixture::card("22222222222", "Bora", "Bal", "2009-01-01", QVariant(), QVariant(), 2);
        PuantajFixture::card("33333333333", "Cem", "Can", "2009-01-01", QVariant(), QVariant(), 2);
        frm_puantaj *s = f.open();
        QCOMPARE(listed(s), QStringList({"11111111111"}));
        QString sorma;
        // Stands in for the institution choice dialog: it records the dialog's Sorma value and
        // makes institution 2 the active one, as if the user had picked it.
        env.responder.onModal = [&sorma](QWidget *w) {
            auto *kurumSec = qobject_cast<core::frm_kurumSec *>(w);
            if (kurumSec) {
                sorma = kurumSec->Sorma;
                core::data().AktifKurumNo = 2;
            }
            return 0;
        };
        s->cmdKurumDegistir->click();
        QCOMPARE(sorma, QStringLiteral("E"));
        // After the dialog closes, the list is read again from institution 2, and its first row,
        // Bora, is loaded.
        QCOMPARE(listed(s), QStringList({"22222222222", "33333333333"}));
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Bora Bal"));
    }

    // A full card, then a bare one: the second load leaves nothing of the first.
    void loadsACardThenAnother()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        // Defines exit reason 3 so the card's exit reason can be shown with its text.
        PuantajFixture::exec(core::dbSabit, "INSERT INTO IstenAyrilmaNedenleri (TanimKodu, TanimAciklamasi) VALUES (3, ?)",
                             {QStringLiteral("Emeklilik")});
        // Unemployment insurance on, income tax off, stamp tax on.
        PuantajFixture::firm("E", "H", "E");
        // A card with every column filled: SSK status 2, net-paid, daily wage, exit on 2010-03-20
        // for reason 3. The second card has only its status 3 and an entry on 2010-03-15.
        PuantajFixture::card({{"Per_Tcno", "12345678901"}, {"Per_SGKno", "98765"}, {"Per_Ad", "Ayşe"},
                              {"Per_Soyad", "Kara"}, {"Per_SSKStatu", "2"}, {"Per_HesaplamaTipi", "N"},
                              {"Per_UcretTipi", "2"}, {"Per_SSKKes", 14.5}, {"Per_OzelIndirim", "1"},
                              {"Per_SakatlikDerecesi", "3"}, {"Per_GocmenStatu", "1"}, {"Per_AGI", "1"},
                              {"Per_Cocuk", 3}, {"Per_MedeniDurum", "1"}, {"Per_EsiCalisiyor", "2"},
                              {"Per_Ucret", 1234.5}, {"Per_IseIlkGirisTarihi", "2009-01-01"},
                              {"Per_IstenCikisTarihi", "2010-03-20"}, {"Per_AyrilisNedeni", "3"}});
        PuantajFixture::card({{"Per_Tcno", "23456789012"}, {"Per_Ad", "Bora"}, {"Per_Soyad", "Bal"},
                              {"Per_SSKStatu", "3"}, {"Per_IseIlkGirisTarihi", "2010-03-15"}});
        // The photo file is named "P" plus the identity number plus ".bmp" in the photo folder;
        // only the first card has one.
        writePhoto(core::startup().FotoDir + "/P12345678901.bmp");
        frm_puantaj *s = f.open();
        QCOMPARE(listed(s), QStringList({"12345678901", "23456789012"}));

        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("12345678901"));
        QCOMPARE(s->lblGoster[1]->text(), QStringLiteral("98765"));
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Ayşe Kara"));
        // The SSK status is shown as code and text, and Label1[1] turns red for this status and
        // blue for status 3.
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("2-EMEKLİ"));
        QCOMPARE(s->Label1[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(s->cmbTip->currentText(), QStringLiteral("GÜNLÜK"));
        // The wage of 1234.5 is shown with Turkish grouping and decimal marks as "1.234,50"; the
        // exit on the 20th of the shown month fills the exit-day box.
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("1.234,50"));
        QCOMPARE(shown(s->spRX[1]), QString());
        QCOMPARE(shown(s->spRX[2]), QStringLiteral("20"));
        QCOMPARE(s->txtG[14]->text(), QStringLiteral("3"));
        QCOMPARE(s->txtAciklama[14]->text(), QStringLiteral("Emeklilik"));
        QVERIFY(hasPhoto(s));
        const payroll::CalcState &st = calcState();
        QCOMPARE(st.PerHesaplamaTipi, QStringLiteral("N"));
        QCOMPARE(st.PerSskKesOrani, core::Oran::of(14.5));
        QCOMPARE(st.PerOzelIndirim, QStringLiteral("1"));
        QCOMPARE(st.PerSakatlikDerecesi, QStringLiteral("3"));
        QCOMPARE(st.PerGocmenStatu, QStringLiteral("1"));
        QCOMPARE(st.PerAgi, QStringLiteral("1"));
        QCOMPARE(int(st.PerCocuk), 3);
        QCOMPARE(st.PerMedeniDurum, QStringLiteral("1"));
        QCOMPARE(st.PerEsiCalisiyor, QStringLiteral("2"));
        // A pensioner: no unemployment insurance whatever the firm's switch.
        QCOMPARE(st.FirmaIssizlikSigortasi, QStringLiteral("H"));
        QCOMPARE(st.FirmaVergi, QStringLiteral("H"));
        QCOMPARE(st.FirmaDamgaPulu, QStringLiteral("E"));

        // What later work leaves on the screen and in the state.
        payroll::CalcState &state = calcState();
        state.PerUcret = 1234.5;
        state.GunlukUcret = 41.15;
        state.SaatlikUcret = 5.14;
        core::SetSprTxt(s->spRX[5], 1, 1, 30, true);
        core::SetSprTxt(s->spRX[35], 1, 1, 2000, true);
        s->txtG[0]->setText("4");
        s->txtAciklama[0]->setText("Yol");
        s->lblEH[0]->setText("1");
        s->Label1[30]->setText("[ 2.000,00 ]");
        s->lblGoster[5]->setText("NET : 1.500,00");
        // The firm's switches change between the two loads, so the stamp tax reading "H"
        // afterwards shows they are read again for each person.
        PuantajFixture::firm("E", "E", "H");

        clickRow(s, 2);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("23456789012"));
        QCOMPARE(s->lblGoster[1]->text(), QString());
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Bora Bal"));
        QCOMPARE(s->lblGoster[5]->text(), QString());
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("3-ÇIRAK"));
        QCOMPARE(s->Label1[1]->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(s->cmbTip->currentIndex(), 0);
        // Every amount box except the entry day (15) must be empty again: the second load clears
        // what the first load and the typing left.
        for (int i = 0; i < 44; ++i)
            if (i != 1)
                QVERIFY2(shown(s->spRX[i]).isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(shown(s->spRX[1]), QStringLiteral("15"));
        QCOMPARE(s->txtG[0]->text(), QString());
        QCOMPARE(s->txtAciklama[0]->text(), QString());
        QCOMPARE(s->txtG[14]->text(), QString());
        QCOMPARE(s->txtAciklama[14]->text(), QString());
        QCOMPARE(s->lblEH[0]->text(), QString());
        QCOMPARE(s->Label1[30]->text(), QString());
        QVERIFY(!hasPhoto(s));
        // The second card's empty columns put the state back to its defaults: gross-paid "B", a
        // premium rate of zero, empty codes and zero wages.
        QCOMPARE(st.PerHesaplamaTipi, QStringLiteral("B"));
        QCOMPARE(st.PerSskKesOrani, core::Oran::of(0.0));
        QCOMPARE(st.PerOzelIndirim, QString());
        QCOMPARE(st.PerSakatlikDerecesi, QString());
        QCOMPARE(st.PerGocmenStatu, QString());
        QCOMPARE(st.PerAgi, QString());
        QCOMPARE(int(st.PerCocuk), 0);
        QCOMPARE(st.PerMedeniDurum, QString());
        QCOMPARE(st.PerEsiCalisiyor, QString());
        QCOMPARE(st.PerUcret, 0.0);
        QCOMPARE(st.GunlukUcret, 0.0);
        QCOMPARE(st.SaatlikUcret, 0.0);
        // An apprentice: no unemployment insurance, no income tax; stamp tax as the firm says.
        QCOMPARE(st.FirmaIssizlikSigortasi, QStringLiteral("H"));
        QCOMPARE(st.FirmaVergi, QStringLiteral("H"));
        QCOMPARE(st.FirmaDamgaPulu, QStringLiteral("H"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The rows set the month through today and the card's first entry, exit and last entry dates.
    // An entry day is shown only when the first entry or a re-entry falls in the month. An exit
    // day and its reason are shown only when the exit falls in the month after the last entry.
    void entryAndExitDays_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QVariant>("ilk");
        QTest::addColumn<QVariant>("cikis");
        QTest::addColumn<QVariant>("son");
        QTest::addColumn<QString>("entryDay");
        QTest::addColumn<QString>("exitDay");
        QTest::addColumn<QString>("reason");
        const QVariant none;
        QTest::newRow("first entry in the month") << "01.03.2010" << QVariant("2010-03-15") << none << none << "15"
                                                  << "" << "";
        QTest::newRow("first entry in an earlier month") << "01.04.2010" << QVariant("2010-03-15") << none << none
                                                         << "" << "" << "";
        QTest::newRow("exit in the month") << "01.03.2010" << QVariant("2009-01-01") << QVariant("2010-03-20")
                                           << none << "" << "20" << "Emeklilik";
        QTest::newRow("exit in a later month") << "01.02.2010" << QVariant("2009-01-01") << QVariant("2010-03-20")
                                               << none << "" << "" << "";
        // The exit on the 5th comes before the re-entry on the 20th, so the person counts as back:
        // entry 20 and no exit.
        QTest::newRow("exit then re-entry") << "01.03.2010" << QVariant("2009-01-01") << QVariant("2010-03-05")
                                            << QVariant("2010-03-20") << "20" << "" << "";
        // Re-entry on the 5th, then exit on the 20th: both days are shown, together with the exit
        // reason.
        QTest::newRow("re-entry then exit") << "01.03.2010" << QVariant("2009-01-01") << QVariant("2010-03-20")
                                            << QVariant("2010-03-05") << "5" << "20" << "Emeklilik";
        QTest::newRow("exit last month, re-entry on the 1st") << "01.03.2010" << QVariant("2009-01-01")
                                                              << QVariant("2010-02-10") << QVariant("2010-03-01")
                                                              << "1" << "" << "";
    }
    void entryAndExitDays()
    {
        QFETCH(QString, today);
        QFETCH(QVariant, ilk);
        QFETCH(QVariant, cikis);
        QFETCH(QVariant, son);
        testing::TestEnv env;
        PuantajFixture f(env, today);
        PuantajFixture::exec(core::dbSabit, "INSERT INTO IstenAyrilmaNedenleri (TanimKodu, TanimAciklamasi) VALUES (3, ?)",
                             {QStringLiteral("Emeklilik")});
        PuantajFixture::card({{"Per_Tcno", "12345678901"}, {"Per_Ad", "Ayşe"}, {"Per_Soyad", "Kara"},
                              {"Per_IseIlkGirisTarihi", ilk}, {"Per_IstenCikisTarihi", cikis},
                              {"Per_SonGirisTarihi", son}, {"Per_AyrilisNedeni", "3"}});
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Ayşe Kara"));
        QTEST(shown(s->spRX[1]), "entryDay");
        QTEST(shown(s->spRX[2]), "exitDay");
        QTEST(s->txtAciklama[14]->text(), "reason");
        // The reason code box holds "3" exactly when the reason text is shown, and is empty
        // otherwise.
        QCOMPARE(s->txtG[14]->text(), s->txtAciklama[14]->text().isEmpty() ? QString() : QStringLiteral("3"));
    }

    // A value the screen cannot take ends the load in the error box, or,
    // for a child count or exit reason outside 0-255 (taken over so), in a
    // message naming it: the firm's switches and the photo of that card are
    // not loaded.
    void cardValuesThatEndTheLoad_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // A non-negative wage type is the item the box must show after a full load; -1 marks a
        // load that stops.
        QTest::addColumn<int>("wageType");
        QTest::addColumn<QString>("refusal"); // the message in place of the error box
        // A blank wage type and "0" both leave the first, empty item without an error, while "3"
        // is past the three items and "AYLIK" is not a code, so both stop the load.
        QTest::newRow("wage type blank") << "Per_UcretTipi" << QVariant("") << 0 << "";
        QTest::newRow("wage type empty item") << "Per_UcretTipi" << QVariant("0") << 0 << "";
        QTest::newRow("monthly") << "Per_UcretTipi" << QVariant("1") << 1 << "";
        QTest::newRow("wage type past the list") << "Per_UcretTipi" << QVariant("3") << -1 << "";
        QTest::newRow("wage type not a code") << "Per_UcretTipi" << QVariant("AYLIK") << -1 << "";
        QTest::newRow("256 children") << "Per_Cocuk" << QVariant(256) << -1
                                      << "Personel kartında veya ayın puantajında program tarafından okunamayan "
                                         "(0-255 dışında) değer olduğundan personel yüklenmedi:\r\n\r\n"
                                         "Çocuk Sayısı = 256";
        QTest::newRow("exit reason past a byte") << "Per_AyrilisNedeni" << QVariant("300") << -1
                                                 << "Personel kartında veya ayın puantajında program tarafından "
                                                    "okunamayan (0-255 dışında) değer olduğundan personel "
                                                    "yüklenmedi:\r\n\r\nÇıkış Nedeni = 300";
    }
    void cardValuesThatEndTheLoad()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, wageType);
        QFETCH(QString, refusal);
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        // All firm switches off and a photo on disk, so a full load is seen as FirmaVergi "H" with
        // the photo shown, and a stopped load as an empty FirmaVergi with no photo.
        PuantajFixture::firm("H", "H", "H");
        writePhoto(core::startup().FotoDir + "/P12345678901.bmp");
        QVariantMap card{{"Per_Tcno", "12345678901"}, {"Per_Ad", "Ayşe"}, {"Per_Soyad", "Kara"},
                         {"Per_IseIlkGirisTarihi", "2009-01-01"}, {"Per_IstenCikisTarihi", "2010-03-20"}};
        card.insert(column, value);
        PuantajFixture::card(card);
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("Ayşe Kara"));
        QVERIFY(!s->Yukleniyor);
        // The card still appears by name in both cases, and Yukleniyor is cleared again even when
        // the load stopped.
        if (wageType >= 0) {
            QCOMPARE(s->cmbTip->currentIndex(), wageType);
            QCOMPARE(lastErrorSection(env), QString());
            QCOMPARE(calcState().FirmaVergi, QStringLiteral("H"));
            QVERIFY(hasPhoto(s));
        } else {
            if (refusal.isEmpty()) {
                // Without a refusal message, the stopped load is seen as an error logged under the
                // section PersonelOKU.
                QCOMPARE(lastErrorSection(env), QStringLiteral("PersonelOKU"));
            } else {
                // The refusal is the only message, shown with the title DİKKAT; it names the
                // column and the value read.
                QCOMPARE(env.responder.messages.size(), 1);
                QCOMPARE(env.responder.last().text, refusal);
                QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
                // Nothing is calculated on the card that did not load,
                // not even after "Maaş Düzelt".
                QVERIFY(!s->frmHesap->isEnabled());
                s->cmdDuzelt->click();
                QVERIFY(!s->frmHesap->isEnabled());
                QCOMPARE(env.responder.messages.size(), 1);
            }
            QVERIFY(!env.ended());
            // After a stopped load, the wage type stays on the empty item.
            QCOMPARE(s->cmbTip->currentIndex(), 0);
            QCOMPARE(calcState().FirmaVergi, QString());
            QVERIFY(!hasPhoto(s));
        }
    }

    // The photo path is built only for an identity number of 11 digits, so
    // a stored number holding path characters reaches no file outside Fotolar.
    void photoOnlyForAnIdentityNumber()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "15.03.2010");
        // From the photo folder, "P" + "/../../x" + ".bmp" would lead to appDir/x.bmp, outside
        // Fotolar. The file written here is what such a path would reach.
        writePhoto(env.appDir() + "/x.bmp");
        // The "P" folder exists so the path above could resolve on disk.
        QDir().mkpath(core::startup().FotoDir + "/P");
        // This photo matches the ten-digit number exactly, yet it must not be shown, because the
        // number is not 11 digits long.
        writePhoto(core::startup().FotoDir + "/P1234567890.bmp");
        PuantajFixture::card("/../../x", "Ahmet", "Ak", "2009-01-01");
        PuantajFixture::card("1234567890", "Bora", "Bal", "2009-01-01");
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("/../../x"));
        QVERIFY(!hasPhoto(s));
        clickRow(s, 2);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("1234567890"));
        QVERIFY(!hasPhoto(s));
        QVERIFY(env.responder.messages.isEmpty());
    }
};

PERSONEL_TEST(TestFrmPuantaj);
#include "tst_frm_puantaj.moc"
