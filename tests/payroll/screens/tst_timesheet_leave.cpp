/*
 * Tests the question the timesheet screen asks when the clerk leaves a month that is computed or
 * typed into but not saved. The first person's July 2016 month is filled in one of two ways by
 * enterMonth, either computed or only changed. way() turns a name into a pair of lambdas: one
 * takes that way out of the month, the other tells from the screen whether it was taken. The
 * responder in TestEnv records each message and pops queued answers, and realQuestionByKeys does
 * the same with real boxes answered by keys. The global calcState() and core::data() are read by
 * both the screen and the checks.
 */
#include "cell_box_keys.h"
#include "fixture.h"
#include "box_answerer.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/screens/frm_kurumSec.h"
#include "core/ui/grid_utils.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

// kAli and kVeli are the persons' TC numbers; lblGoster[0] shows the loaded person's number, so
// comparing with these tells which person the screen holds.
const QString kAli = QStringLiteral("11111111110");
const QString kVeli = QStringLiteral("22222222220");
// The text must match exactly, including the \r\n break; realQuestionByKeys compares it with \r\n
// replaced by \n.
const QString kSoru = QStringLiteral("ALİ KAYA isimli personele ait 2016 - Temmuz puantajı kaydedilmemiş.\r\n"
                                     "Şimdi kaydetmek istermisiniz ?");
// After a Yes on a month that was never computed, this is expected as the second message.
const QString kHesapYok = QStringLiteral("Puantaj hesabı yapılmamış.");

// Two gross-paid persons with a monthly wage of 3000, listed from 2010 on.
void cards()
{
    PuantajFixture::lawSet("2010-01-01", 100000);
    // Both cards differ only in TC number and first name; ALİ is expected on row 1 when the screen
    // opens (enterMonth checks it).
    for (const auto &[tc, ad] : {std::pair{kAli, "ALİ"}, std::pair{kVeli, "VELİ"}})
        PuantajFixture::card({{"Per_Tcno", tc},
                              {"Per_Ad", ad},
                              {"Per_Soyad", "KAYA"},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"},
                              {"Per_UcretTipi", "1"},
                              {"Per_HesaplamaTipi", "B"},
                              {"Per_Ucret", 3000}});
    PuantajFixture::firm("E", "E", "E");
}

// A count of 1 means the person's July 2016 month was stored, and 0 means it was not; no test here
// stores it twice.
int savedMonths(const QString &tc)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = 7", {tc})
        .toInt();
}

// The clerk's keys go where the focus is.
void type(const QString &keys)
{
    // Only digits and '.' are passed in: '.' becomes Tab so the cell commits, and a digit d
    // becomes Key_0 + d, so "26." clicks 2, 6, Tab.
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c == u'.' ? Qt::Key_Tab : Qt::Key(Qt::Key_0 + c.digitValue()));
}

// The month of the first person as the clerk leaves it: days typed and
// "Maaş Hesapla" pressed, or only a bonus typed.
void enterMonth(frm_puantaj *s, bool computed)
{
    // The window must be active so that focus and key clicks reach its boxes.
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(s->lblGoster[0]->text(), kAli);
    // Working days 26 and rest days 4, each followed by Tab so the value is committed before the
    // next box.
    s->spRX[5]->setFocus();
    type("26.");
    s->spRX[6]->setFocus();
    type("4.");
    if (computed) {
        // "Maaş Hesapla" sets PuantajHesaplandi, which marks the month as computed.
        QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
        QVERIFY(calcState().PuantajHesaplandi);
    } else {
        // Only a bonus of 150 is typed, with no calculation, so the month is changed but
        // PuantajHesaplandi stays false.
        s->spRX[21]->setFocus();
        type("150.");
    }
}

// Rows are 1-based here; the model index is row - 1, and the click lands on the centre of the
// first column's cell in the viewport.
void clickRow(frm_puantaj *s, int row)
{
    Grid *grid = s->sprPersonel;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The ways out of the month, and how each shows that it was taken.
struct Way {
    // Performs the way out.
    std::function<void(frm_puantaj *)> take;
    // Returns true only if the screen actually moved on, judged by what it shows afterwards.
    std::function<bool(frm_puantaj *)> taken;
};

// Any name that matches none of the branches falls through to "exit".
Way way(const QString &name)
{
    if (name == "person")
        return {[](frm_puantaj *s) { clickRow(s, 2); }, [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    if (name == "next person")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->btnSonraki, Qt::LeftButton); },
                [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    // From July, ZamanSec[3] moves the month box to 8.
    if (name == "period arrow")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->ZamanSec[3], Qt::LeftButton); },
                [](frm_puantaj *s) { return s->TXTzaman[1]->text() == "8"; }};
    if (name == "typed period")
        return {[](frm_puantaj *s) {
                    // The period box takes "5" with no Tab after it; the change alone is the way
                    // out.
                    s->TXTzaman[1]->setFocus();
                    type("5");
                },
                [](frm_puantaj *s) { return s->TXTzaman[1]->text() == "5"; }};
    if (name == "letter")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->optF[25], Qt::LeftButton); }, // V
                [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    // The institution chooser is modal; onModal answers it by setting AktifKurumNo to 2.
    if (name == "institution")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->cmdKurumDegistir, Qt::LeftButton); },
                [](frm_puantaj *) { return core::data().AktifKurumNo == 2; }};
    // Opening the bulk panel asks its own question, answered by the second queued vbYes.
    if (name == "bulk")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->btnIlkMaas, Qt::LeftButton); },
                [](frm_puantaj *s) { return s->frm_Toplu->isVisible(); }};
    return {[](frm_puantaj *s) { QTest::mouseClick(s->XPButton2, Qt::LeftButton); },
            [](frm_puantaj *s) { return !s->isVisible(); }};
}

// Each way gets five data rows, so 8 ways give 40 rows.
const QStringList kWays{"person", "next person", "period arrow", "typed period", "letter", "institution", "bulk",
                        "exit"};

} // namespace

class TestTimesheetLeave : public QObject {
    Q_OBJECT
private slots:
    // Every way out of a computed month asks; "İptal" stays, "Hayır" goes
    // without saving, "Evet" saves the month of its own person and period
    // and goes. A month only changed asks too; its save is refused, so it
    // stays.
    void everyWayOutAsks_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("hesaplandi");
        QTest::addColumn<int>("cevap");
        for (const QString &yol : kWays) {
            const QByteArray y = yol.toUtf8();
            QTest::newRow((y + ", stay").constData()) << yol << true << int(ui::vbCancel);
            QTest::newRow((y + ", discard").constData()) << yol << true << int(ui::vbNo);
            QTest::newRow((y + ", save").constData()) << yol << true << int(ui::vbYes);
            // For a month that was only changed there is no discard row; the Cancel and
            // refused-save rows cover it.
            QTest::newRow((y + ", changed only, stay").constData()) << yol << false << int(ui::vbCancel);
            QTest::newRow((y + ", changed only, save refused").constData()) << yol << false << int(ui::vbYes);
        }
    }
    void everyWayOutAsks()
    {
        QFETCH(QString, yol);
        QFETCH(bool, hesaplandi);
        QFETCH(int, cevap);
        testing::TestEnv env;
        // The date fixes the open period at July 2016, which kSoru names.
        PuantajFixture f(env, "10.07.2016");
        PuantajFixture::addInstitution(2);
        cards();
        // CEM CAN belongs to institution 2, so the switch has a person to load.
        PuantajFixture::card({{"Per_Tcno", "33333333330"}, {"Per_Ad", "CEM"}, {"Per_Soyad", "CAN"},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"}},
                             2);
        // The callback returns 0 for every modal, and it changes the institution only when the
        // modal is frm_kurumSec.
        env.responder.onModal = [](QWidget *w) {
            if (qobject_cast<core::frm_kurumSec *>(w))
                core::data().AktifKurumNo = 2;
            return 0;
        };
        frm_puantaj *s = f.open();
        enterMonth(s, hesaplandi);
        // Entering the month must not ask anything; the first recorded message has to be the leave
        // question.
        QVERIFY(env.responder.messages.isEmpty());

        // The answer to the leave question is queued first; the second vbYes is used only if the
        // bulk panel opens.
        env.responder.answers.enqueue(cevap);
        env.responder.answers.enqueue(ui::vbYes); // the bulk panel's own question
        const Way w = way(yol);
        w.take(s);

        QVERIFY(!env.responder.messages.isEmpty());
        const ui::Message &soru = env.responder.messages.first();
        QCOMPARE(soru.text, kSoru);
        QCOMPARE(soru.title, QStringLiteral("Dikkat"));
        QCOMPARE(soru.buttons(), int(ui::vbYesNoCancel));
        QCOMPARE(soru.icon(), ui::Icon::Question);
        // Saving needs both a Yes and a computed month; for example, Yes on a changed-only month
        // gives kaydedilir false and gider false, so the screen stays.
        const bool kaydedilir = cevap == ui::vbYes && hesaplandi;
        const bool gider = cevap == ui::vbNo || kaydedilir;
        QCOMPARE(savedMonths(kAli), kaydedilir ? 1 : 0);
        // A Yes stores the month of the person being left (ALİ), never the person the way leads
        // to.
        QCOMPARE(savedMonths(kVeli), 0);
        QCOMPARE(w.taken(s), gider);
        if (cevap == ui::vbYes && !hesaplandi)
            QCOMPARE(testing::texts(env).value(1), kHesapYok);
        // On staying, person, period, typed days, calculation flag, grid row, visibility and open
        // state must all be as they were before.
        if (!gider) {
            // Nothing of the month is lost.
            QCOMPARE(s->lblGoster[0]->text(), kAli);
            QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("7"));
            // shown() returns the box text formatted with a decimal comma, so 26 reads "26,0".
            QCOMPARE(shown(s->spRX[5]), QStringLiteral("26,0"));
            QCOMPARE(calcState().PuantajHesaplandi, hesaplandi);
            QCOMPARE(s->sprPersonel->ActiveRow(), 1);
            QVERIFY(s->isVisible());
            QCOMPARE(s->frmHesap->isEnabled(), true);
        }
    }

    // Tab and Enter leave every one-cell box of an open month.
    void cellBoxKeys_data() { testing::cellBoxKeyRows(); }
    // cellBoxesKeyKeeps returns the boxes where the key failed to move focus on; an empty list
    // means every box was left.
    void cellBoxKeys()
    {
        QFETCH(int, key);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        // An enabled frmHesap means the month is open, not shown as stored.
        QVERIFY(s->frmHesap->isEnabled());
        QCOMPARE(testing::cellBoxesKeyKeeps(s, Qt::Key(key), env), QStringList());
    }

    // Nothing to ask: a month loaded and left as it was, a stored month, a
    // month just saved.
    void nothingToAsk_data()
    {
        QTest::addColumn<QString>("ay");
        QTest::newRow("untouched") << "untouched";
        QTest::newRow("just saved") << "saved";
        // After No, the month must no longer count as unsaved when the clerk returns to it.
        QTest::newRow("after an answer of discard") << "discarded";
    }
    void nothingToAsk()
    {
        QFETCH(QString, ay);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        if (ay != "untouched") {
            enterMonth(s, true);
            if (ay == "saved") {
                env.responder.answers.enqueue(ui::vbYes);
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
                QCOMPARE(savedMonths(kAli), 1);
            } else {
                // No discards on leaving for row 2; clicking row 1 again reloads ALİ's month
                // unchanged.
                env.responder.answers.enqueue(ui::vbNo);
                clickRow(s, 2);
                QCOMPARE(s->lblGoster[0]->text(), kVeli);
                clickRow(s, 1);
            }
        }
        // Whatever was asked while setting up is counted here; the moves below must add nothing to
        // it.
        const qsizetype shown = env.responder.messages.size();
        clickRow(s, 2);
        QCOMPARE(s->lblGoster[0]->text(), kVeli);
        clickRow(s, 1);
        QTest::mouseClick(s->XPButton2, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        QCOMPARE(env.responder.messages.size(), shown);
    }

    // The question as the clerk meets it: a real box, answered by keys.
    void realQuestionByKeys_data()
    {
        QTest::addColumn<QString>("yol");
        // "Hayır" is pressed as the "No" button name in the BoxAnswerer call below.
        QTest::addColumn<QString>("tus"); // "Escape", "Enter" (the default, "Evet"), "Hayır" (Enter on it)
        QTest::addColumn<int>("kayit");
        QTest::addColumn<bool>("gitti");
        // Only three ways are tried with real boxes: a grid click, a typed period and closing.
        for (const QString &yol : {QStringLiteral("person"), QStringLiteral("typed period"), QStringLiteral("exit")}) {
            const QByteArray y = yol.toUtf8();
            QTest::newRow((y + ", Escape stays").constData()) << yol << "Escape" << 0 << false;
            QTest::newRow((y + ", Enter saves").constData()) << yol << "Enter" << 1 << true;
            QTest::newRow((y + ", Hayır discards").constData()) << yol << "Hayır" << 0 << true;
        }
    }
    void realQuestionByKeys()
    {
        QFETCH(QString, yol);
        QFETCH(QString, tus);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        enterMonth(s, true);
        // Closing may delete the screen; the QPointer becomes null then, and a null screen counts
        // as gone.
        const QPointer<frm_puantaj> screen(s);

        // With RealMessageBoxes the screen shows real QMessageBox dialogs, which BoxAnswerer
        // answers with the given key or button; the test requires that none was left unanswered.
        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({tus == "Hayır" ? QStringLiteral("No") : tus});
        const Way w = way(yol);
        // The way is taken inside a running event loop so the modal box can be answered;
        // processEvents then lets deferred work finish.
        testing::inEventLoop([&] { w.take(s); });
        QCoreApplication::processEvents();

        QVERIFY(!answerer.stuck);
        // Exactly one question was shown, and it is kSoru.
        QCOMPARE(answerer.texts, QStringList{QString(kSoru).replace("\r\n", "\n")});
        QTEST(savedMonths(kAli), "kayit");
        QTEST(!screen || w.taken(s), "gitti");
    }
};

// Registers the class with the personnel test runner.
PERSONEL_TEST(TestTimesheetLeave);
#include "tst_timesheet_leave.moc"
