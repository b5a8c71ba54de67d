/*
 * Tests of the timesheet screen `frm_puantaj`, driven through its boxes and buttons against test
 * databases. Each test first builds a `TestEnv` and a `PuantajFixture` dated in July 2016. It then
 * runs `setUp` for the law set, ALİ's card, the firm and the income and deduction codes, and
 * optionally `month` for a stored July 2016 row, before opening the screen. Tests answer message
 * boxes either through `env.responder` or through `clickAnswering`. They check results through
 * `column` and `rows`, which read `PersonelPuantaj` directly.
 */
#include "box_answerer.h"
#include "fixture.h"
#include "real_message_box.h"
#include "testregistry.h"

#include "core/ui/grid_utils.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

// The card, the stored month and every query in `column` use this number, so a row stored under
// another number would not be found.
const QString kTc = QStringLiteral("11111111110");

// A gross-paid monthly wage of 3000 from 2010 on, with the codes 1 to 255
// of both tables.
void setUp(const QVariantMap &more = {})
{
    PuantajFixture::lawSet("2010-01-01", 100000);
    QVariantMap c{{"Per_Tcno", kTc},          {"Per_Ad", "ALİ"},        {"Per_Soyad", "KAYA"},
                  {"Per_IseIlkGirisTarihi", "2010-01-01"}, {"Per_UcretTipi", "1"}, {"Per_HesaplamaTipi", "B"},
                  {"Per_Ucret", 3000},         {"Per_SSKKes", 14}};
    // `QVariantMap::insert` replaces an existing key, so `more` overrides defaults. For example,
    // `entryDayIsTheCards` turns the entry date 2010-01-01 into 2016-07-01.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        c.insert(it.key(), it.value());
    PuantajFixture::card(c);
    PuantajFixture::firm("E", "E", "E");
    core::Database sabit = core::openDatabase(core::dbSabit);
    // Code 255 is the largest code inserted; the tests use it, with 99, 100 and 150, to show that
    // codes wider than two digits survive. Code 1's income definition carries '1','1', which the
    // refusal test relies on.
    for (int code : {1, 99, 100, 150, 255}) {
        sabit.execute("INSERT INTO GelirTanimlari VALUES (?, ?, '1', '1')", {code, "PRİM " + QString::number(code)});
        sabit.execute("INSERT INTO GiderTanimlari VALUES (?, ?)", {code, "AVANS " + QString::number(code)});
    }
}

// A stored month of 26 working and 4 rest days.
void month(const QVariantMap &more = {})
{
    // The defaults are 26 + 4 = 30 days with day amounts 2600 + 400. `more` goes to `storedMonth`
    // to override them, for example `PUA_NORMALGUN` 300.
    const QVariantMap values{{"TCNO", kTc},          {"PUA_YIL", 2016},      {"PUA_AY", 7},
                       {"PUA_NORMALGUN", 26},  {"PUA_NORMALGELIR", 2600}, {"PUA_HAFTATATILI", 4},
                       {"PUA_HAFTATATILIGELIR", 400}, {"PUA_SSKGUNU", 30}, {"PUA_NETUCRET", 2200}};
    PuantajFixture::storedMonth(values, more);
}

// The column name is pasted into the SQL, so callers pass only fixed column names. The query reads
// only July 2016 for `kTc`.
QVariant column(const QString &name)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT " + name + " FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = 7",
                     {kTc});
}

// Counts every row in the table, not just `kTc`'s, so 0 versus 1 tells whether a save stored
// anything at all.
int rows()
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt();
}

// Writes the value into cell (1,1) of the grid.
void put(Grid *box, const QVariant &value) { core::SetSprTxt(box, 1, 1, value); }

// Clicks the button with real message boxes answered by keys; their texts.
QStringList clickAnswering(QPushButton *button, const QStringList &answers = {})
{
    // Both helpers exist before the click, so every box raised during it is answered. A stuck box
    // yields `{"stuck"}`, which no expected list matches.
    const testing::RealMessageBoxes real;
    testing::BoxAnswerer boxes(answers);
    testing::inEventLoop([&] { button->click(); });
    if (boxes.stuck)
        return {"stuck"};
    return boxes.texts;
}

} // namespace

class TestTimesheetValues : public QObject {
    Q_OBJECT
private slots:
    // Every code the tables take shows whole in its box, and a stored month
    // reopened, calculated and saved keeps its codes.
    void storedCodesStayWhole_data()
    {
        QTest::addColumn<int>("code");
        for (int code : {99, 100, 150, 255})
            QTest::addRow("%d", code) << code;
    }
    void storedCodesStayWhole()
    {
        QFETCH(int, code);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        setUp();
        month({{"PUA_EKGELIR1", code}, {"PUA_EKGELIRTUTAR1", 100}, {"PUA_EKGIDER6", code},
               {"PUA_EKGIDERTUTAR6", 10}});
        frm_puantaj *s = f.open();
        QVERIFY(env.responder.messages.isEmpty());
        // Indexes 0 to 5 of `txtG` are the income code boxes and 6 to 11 the deduction code boxes.
        // That is why box 11 holds `PUA_EKGIDER6`.
        QCOMPARE(s->txtG[0]->text(), QString::number(code));
        QCOMPARE(s->txtG[11]->text(), QString::number(code));
        QCOMPARE(s->txtAciklama[0]->text(), "PRİM " + QString::number(code));
        for (int i : {0, 11}) {
            const QLineEdit *box = s->txtG[size_t(i)];
            // The text's pixel width must fit the box's content area, so no digit of the code is
            // clipped.
            QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) <= box->contentsRect().width());
        }

        // A stored month opens locked; `cmdDuzelt` opens it for editing before the recalculation.
        s->cmdDuzelt->click();
        s->btnPuantaj->click(); // Maaş Hesapla
        QVERIFY(env.responder.messages.isEmpty());
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        // The one message is the save's confirmation, answered by the `vbYes` queued above.
        QCOMPARE(env.responder.messages.size(), 1); // the save's question
        QCOMPARE(rows(), 1);
        QCOMPARE(column("PUA_EKGELIR1").toInt(), code);
        QCOMPARE(column("PUA_EKGIDER6").toInt(), code);
        QCOMPARE(s->txtG[0]->text(), QString::number(code));
    }

    // An income or a deduction in a row whose code is empty is refused,
    // naming the row, by "Maaş Hesapla" and by the save; a code chosen, it
    // counts.
    void amountWithoutACodeIsRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("codeBox");
        QTest::addColumn<QString>("codeColumn");
        QTest::addColumn<QString>("row");
        // The amount box is `KEkGelirTutar` or `KEkGiderTutar` plus the row offset, and `codeBox`
        // is the matching `txtG` index. For example, deduction row 2 is offset 1, code box 7,
        // column `PUA_EKGIDER2`.
        QTest::newRow("first income row") << int(payroll::KEkGelirTutar) << 0 << "PUA_EKGELIR1" << "GELİRLER, 1. satır";
        QTest::newRow("last income row") << payroll::KEkGelirTutar + 5 << 5 << "PUA_EKGELIR6" << "GELİRLER, 6. satır";
        QTest::newRow("second deduction row")
            << payroll::KEkGiderTutar + 1 << 7 << "PUA_EKGIDER2" << "GİDERLER, 2. satır";
        QTest::newRow("last deduction row")
            << payroll::KEkGiderTutar + 5 << 11 << "PUA_EKGIDER6" << "GİDERLER, 6. satır";
    }
    void amountWithoutACodeIsRefused()
    {
        QFETCH(int, box);
        QFETCH(int, codeBox);
        QFETCH(QString, codeColumn);
        QFETCH(QString, row);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        setUp();
        frm_puantaj *s = f.open();
        // 26 working and 4 rest days let the first calculation pass with no message.
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        QCOMPARE(clickAnswering(s->btnPuantaj), QStringList());
        // Typed after the calculation: the save calculates again.
        put(s->spRX[size_t(box)], 110);
        const QString refusal = "Kodu seçilmemiş gelir veya gider satırına tutar girilmiş. Lütfen kodunu seçiniz veya "
                                "tutarı siliniz:\n\n"
            + row;
        QCOMPARE(clickAnswering(s->btnKaydet), QStringList{refusal});
        QCOMPARE(rows(), 0);
        // `lblGoster[5]` stays empty because no net is shown after a refusal.
        QVERIFY(s->lblGoster[5]->text().isEmpty()); // no net
        QCOMPARE(clickAnswering(s->btnPuantaj), QStringList{refusal});
        QVERIFY(s->lblGoster[5]->text().isEmpty());

        // The code with the flags its pick shows (code 1 is subject to both).
        s->txtG[size_t(codeBox)]->setText("1");
        // Only income rows (`codeBox` below 6) take flags; a deduction row needs just its code.
        if (codeBox < 6)
            s->gelirBayraklariYaz(codeBox, "11");
        QCOMPARE(clickAnswering(s->btnPuantaj), QStringList());
        // A single box, the save's question, answered "Yes".
        QCOMPARE(clickAnswering(s->btnKaydet, {"Yes"}).size(), 1);
        QCOMPARE(rows(), 1);
        QCOMPARE(column(codeColumn).toInt(), 1);
        QVERIFY(column("PUA_NETUCRET").toDouble() > 0);
    }

    // A day count the calculation cannot read, stored (taken over so) or
    // typed, is named with its value instead of failing in the error box;
    // nothing is calculated or stored.
    void dayCountBeyondAByteIsNamed_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("box");
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("named");
        // Box 5 holds working days and box 8 takes 250 on top of 26 + 4, giving a total of 280,
        // above 255.
        QTest::newRow("300 working days stored") << true << 5 << 300.0 << "Çalışma Günü = 300";
        QTest::newRow("300 working days typed") << false << 5 << 300.0 << "Çalışma Günü = 300";
        QTest::newRow("days adding up past 255 typed")
            << false << 8 << 250.0 << "Girdiğiniz Günlerin Toplamı = 280";
    }
    void dayCountBeyondAByteIsNamed()
    {
        QFETCH(bool, stored);
        QFETCH(int, box);
        QFETCH(double, days);
        QFETCH(QString, named);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        setUp();
        // The stored case keeps 300 in the stored row. The screen still opens without a message,
        // and the problem appears only when calculating.
        if (stored)
            month({{"PUA_NORMALGUN", days}});
        frm_puantaj *s = f.open();
        QVERIFY(env.responder.messages.isEmpty());
        if (stored) {
            s->cmdDuzelt->click();
        } else {
            put(s->spRX[5], 26);
            put(s->spRX[6], 4);
            put(s->spRX[size_t(box)], days);
        }
        const QStringList texts = clickAnswering(s->btnPuantaj);
        QCOMPARE(texts, QStringList{"Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 "
                                    "dışında) değer olduğundan hesaplama yapılmadı:\n\n"
                                    + named});
        QVERIFY(s->lblGoster[5]->text().isEmpty());
        // The save repeats the calculation's refusal. A stored month stays as it was with its 300,
        // while a typed one leaves the table empty.
        QCOMPARE(clickAnswering(s->btnKaydet), texts);
        QCOMPARE(rows(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(column("PUA_NORMALGUN").toDouble(), days);
    }

    // The entry day comes from the card; the timesheet's box does not take
    // a typed day, and the save stores the card's.
    void entryDayIsTheCards()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        // With entry on 2016-07-01 and a July 2016 timesheet, the entry day shown is 1.
        setUp({{"Per_IseIlkGirisTarihi", "2016-07-01"}});
        frm_puantaj *s = f.open();
        Grid *giris = s->spRX[payroll::KGirisGunu];
        QCOMPARE(shown(giris), QStringLiteral("1"));
        giris->setFocus();
        // Typing 16 and pressing Enter must leave the shown day at 1.
        QTest::keyClicks(giris, "16");
        QTest::keyClick(giris, Qt::Key_Return);
        QCOMPARE(shown(giris), QStringLiteral("1"));
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        s->btnPuantaj->click();
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 1);
        // 30 insurance days and a gross of the full 3000 follow from entry on day 1, not on a
        // typed 16th.
        QCOMPARE(column("PUA_SSKGUNU").toInt(), 30);
        QCOMPARE(column("PUA_MTH_BRUT").toDouble(), 3000.0);
    }
};

PERSONEL_TEST(TestTimesheetValues);
#include "tst_timesheet_values.moc"
