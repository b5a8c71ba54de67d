/*
 * Tests how the timesheet screen saves a month, shows a stored month, reopens it with "Düzelt" and
 * deletes it, and what is refused or left untouched on failure. The helpers set up two persons,
 * insert stored months with cumulative values, read PersonelPuantaj back, and fill calcState() as
 * a calculation would. locked() and open() read the screen's two states: a stored month shown
 * read-only, or an open month. The tests drive buttons and answer questions through env.responder,
 * or through real boxes in one test. payroll::ayOku, kayitliAyinHesabi and ayniAy read a stored
 * row back and compare it with a fresh calculation from its own values. calcState() is global and
 * shared with the screen, and the tests check that loads and saves clear it.
 */
#include "box_answerer.h"
#include "fixture.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/model/rights.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

using testing::lastErrorSection;

const QString kTc = QStringLiteral("11111111110");
const QString kTc2 = QStringLiteral("22222222220");
const QString kNoCalc = QStringLiteral("Puantaj hesabı yapılmamış.");
const QString kNoPerson = QStringLiteral("Personel seçimi yapmanız gerekmektedir...");
// Delete question for the latest stored month; longDelete() is the one for an earlier month.
const QString kShortDelete = QStringLiteral("Bu ay'a ait hesaplanmış puantajı silmek mi istiyorsunuz ?");

// A gross-paid monthly wage of 3000 (100 a day), listed from 2010 on.
void cards()
{
    PuantajFixture::lawSet("2010-01-01", 100000);
    for (const auto &[tc, ad] : {std::pair{kTc, "ALİ"}, std::pair{kTc2, "VELİ"}})
        PuantajFixture::card({{"Per_Tcno", tc},
                              {"Per_Ad", ad},
                              {"Per_Soyad", "KAYA"},
                              {"Per_SGKno", "SGK-" + tc.left(3)},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"},
                              {"Per_UcretTipi", "1"},
                              {"Per_HesaplamaTipi", "B"},
                              {"Per_Ucret", 3000}});
    PuantajFixture::firm("E", "E", "E");
}

// A stored month of the first person with its cumulative values.
void month(int yil, int ay, double kumMatrah, double kumVergi, const QString &tc = kTc)
{
    // Only the key, the two cumulative values and a net of 1000 are written; tests use that net of
    // 1000 to tell that a stored row was left as it was.
    PuantajFixture::exec(core::dbPersonel,
                         "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, "
                         "PUA_NETUCRET) VALUES (?, ?, ?, ?, ?, 1000)",
                         {tc, yil, ay, kumMatrah, kumVergi});
}

// The condition is pasted into the SQL as text; the default "1=1" counts every row.
int rows(const QString &where = "1=1")
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE " + where).toInt();
}

// The column name is pasted into the SQL; the tests read a month that has no row as 0.
QVariant column(const QString &name, int yil, int ay, const QString &tc = kTc)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT " + name + " FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ?",
                     {tc, yil, ay});
}

// Writes straight into the box's one cell instead of typing into it.
void put(Grid *box, const QVariant &value) { core::SetSprTxt(box, 1, 1, value); }

// Both halves are checked, so a screen in between the two states counts as neither locked nor
// open.
bool locked(const frm_puantaj *s) { return !s->frmHesap->isEnabled() && !s->Shape1->isHidden(); }
bool open(const frm_puantaj *s) { return s->frmHesap->isEnabled() && s->Shape1->isHidden(); }

// A calculation as "Maaş Hesapla" leaves it, with a distinct value in
// every stored result.
void calculated()
{
    // Each of the 17 results gets the next value of v, which is incremented before it is stored:
    // PuaSigorta 11.5, PuaVergi 12.5, and so on up to 27.5, with PuaNetUcret as the eighth at
    // 18.5.
    payroll::CalcState &st = calcState();
    payroll::HesapSonuc &r = st.sonuc;
    double v = 10.5;
    for (double *p : {&r.PuaSigorta, &r.PuaVergi, &r.PuaDamgaVergisi, &r.PuaVergiIndirimi, &r.PuaAgi,
                      &r.PuaIssizlikIsci, &r.PuaIssizlikIsveren, &r.PuaNetUcret, &r.MthBrut, &r.MthSigorta,
                      &r.MthVergi, &r.MthDamgaVergisi, &r.MthVergiIndirimi, &r.MthAgi, &r.MthIssizlik,
                      &r.MthIssizlikIsci, &r.MthIssizlikIsveren})
        *p = v += 1;
    st.KumVergiMatrahi = 9100.25;
    st.KumVergi = 910.5;
    // With the flag set, a save goes ahead as if "Maaş Hesapla" had been pressed.
    st.PuantajHesaplandi = true;
}

// Days that fit a monthly wage: 26 working days and 4 rest days.
void days(frm_puantaj *s)
{
    // 26 + 4 = 30 days fit the monthly wage; refusalsWriteNothing puts 20 in the first box to
    // break the fit.
    put(s->spRX[5], 26);
    put(s->spRX[6], 4);
}

QString longDelete()
{
    // Asked for a month that is not the latest stored one.
    return QStringLiteral("Bu ay'a ait hesaplanmış bir puantajı silmek ve yeniden hesaplamak bundan sonraki aylarıda "
                          "etkileyeceğinden ÖNERİLMEZ.\r\nEğer puantajı silerek yeniden hesaplama yapmak istiyorsanız "
                          "sonraki diğer ayların KÜMÜLATİF VERGİ MATRAHLARINI da kontrol ederek, farklılık halinde "
                          "tekrar hesaplamanız gerekebilir.\r\n\r\nSİLMEK İSTİYOR MUSUNUZ ?");
}

} // namespace

class TestTimesheetSave : public QObject {
    Q_OBJECT
private slots:
    // Two screens on one file: the second saves the month the first has
    // open, and the first's "Kaydet" says so and lets the clerk choose:
    // "Evet" loads the stored month again, "Hayır" writes his own over it.
    void saveAsksWhenTheMonthWasSavedElsewhere_data()
    {
        QTest::addColumn<QString>("cevap");
        // "Enter" presses the default button Evet on the third box, and "No" presses Hayır.
        QTest::newRow("Evet loads the stored month") << "Enter";
        QTest::newRow("Hayır writes over it") << "No";
    }
    void saveAsksWhenTheMonthWasSavedElsewhere()
    {
        QFETCH(QString, cevap);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *a = f.open();
        days(a);
        put(a->spRX[19], 10); // overtime hours typed on the first screen
        // A second screen on the same database opens on the same first person and month.
        QPointer<frm_puantaj> b = new frm_puantaj;
        b->show();
        QCOMPARE(b->lblGoster[0]->text(), kTc);

        testing::RealMessageBoxes realBoxes;
        // The first two boxes are answered with Enter and the third with the row's answer; the
        // third box is the one checked as the conflict question.
        testing::BoxAnswerer answerer({"Enter", "Enter", cevap});
        // The second screen's month, with a bonus, saved.
        days(b);
        put(b->spRX[21], 100);
        testing::inEventLoop([&] { b->btnPuantaj->click(); });
        QVERIFY(calcState().PuantajHesaplandi);
        testing::inEventLoop([&] { b->btnKaydet->click(); });
        QCOMPARE(column("PUA_IKRAMIYE", 2016, 7).toDouble(), 100.0);
        const double baskasininNeti = column("PUA_NETUCRET", 2016, 7).toDouble();
        // Only the first screen is left, and it still holds its own typing.
        delete b.data();

        testing::inEventLoop([&] { a->btnPuantaj->click(); });
        QVERIFY(calcState().PuantajHesaplandi);
        const double benimNetim = calcState().sonuc.PuaNetUcret;
        // The first screen's net must differ, or the two answers could not be told apart in the
        // row.
        QVERIFY(benimNetim != baskasininNeti);
        testing::inEventLoop([&] { a->btnKaydet->click(); });
        QCoreApplication::processEvents();

        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts.size(), 3);
        QCOMPARE(answerer.texts[2], QStringLiteral("Bu ay, siz açtıktan sonra başka bir yerde değiştirildi veya "
                                                   "silindi.\n\nEvet: Kayıtlı ay yeniden yüklenir, sizin "
                                                   "girdikleriniz bırakılır.\nHayır: Sizin hesabınız kayıtlı ayın "
                                                   "üzerine yazılır."));
        // Either answer leaves exactly one row for the month.
        QCOMPARE(rows(), 1);
        // Either way the screen shows the month as stored, locked.
        QVERIFY(locked(a));
        QVERIFY(!calcState().PuantajHesaplandi);
        // With Evet the other screen's row stays and is shown (bonus "100,00"); with Hayır the
        // first screen's net and 10 overtime hours replace it, and the bonus becomes 0.
        if (cevap == "Enter") {
            QCOMPARE(column("PUA_NETUCRET", 2016, 7).toDouble(), baskasininNeti);
            QCOMPARE(column("PUA_FAZLAMESAI", 2016, 7).toDouble(), 0.0);
            QCOMPARE(shown(a->spRX[21]), QStringLiteral("100,00"));
        } else {
            QCOMPARE(column("PUA_NETUCRET", 2016, 7).toDouble(), benimNetim);
            QCOMPARE(column("PUA_IKRAMIYE", 2016, 7).toDouble(), 0.0);
            QCOMPARE(column("PUA_FAZLAMESAI", 2016, 7).toDouble(), 10.0);
        }
    }

    void firstSaveThenSaveInPlace()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[0]->text(), kTc);
        QVERIFY(open(s));

        days(s);
        // The carried-in cumulative base is typed over; the save stores it as the previous base,
        // 1234.5.
        put(s->spRX[3], "1.234,50"); // typed over the carried-in value
        // Hour boxes 15, 17 and 19 with typed amounts next to them (25.5, 60, 80) that the save
        // works out again from the hours.
        put(s->spRX[15], 2);
        put(s->spRX[16], 25.5);
        put(s->spRX[17], 3);
        put(s->spRX[18], 60);
        put(s->spRX[19], 4);
        put(s->spRX[20], 80);
        put(s->spRX[21], 150.25);
        // Slot 3 empty between slots 2 and 4; codes as their leading digits.
        s->txtG[1]->setText("7");
        put(s->spRX[24], 70);
        s->txtG[3]->setText(" 9x");
        put(s->spRX[26], 90);
        s->txtG[11]->setText("12");
        put(s->spRX[34], 12.5);
        s->txtG[15]->setText("4");
        // The box named by the reason in txtG[15] is 0 here, yet the reason code 4 is still
        // stored.
        put(s->spRX[43], 0);
        // A calculation left behind: the save calculates the boxes again.
        calculated();
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();

        // The only message is the save confirmation, with the person's name, the year and the
        // month.
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &q = env.responder.last();
        QCOMPARE(q.title, QStringLiteral("Dikkat"));
        QCOMPARE(q.icon(), ui::Icon::Question);
        QCOMPARE(q.text, "ALİ KAYA isimli personele ait 2016 - Temmuz puantajı kayıt edilecektir.\r\n\r\n"
                         "İşleme devam etmek istiyor musunuz ?");
        QCOMPARE(rows(), 1);

        // Reads the stored row back by its key of TC number, year and month.
        const std::optional<payroll::PuantajSatiri> row = [] {
            core::Database db = core::openDatabase(core::dbPersonel);
            return payroll::ayOku(db, payroll::AyAnahtari{kTc, 2016, 7});
        }();
        QVERIFY(row);
        // The name and SGK number are copied from the card at the first save.
        QCOMPARE(row->adSoyad, QStringLiteral("ALİ KAYA"));
        QCOMPARE(row->sgkNo, QStringLiteral("SGK-111"));
        // The day amounts are refreshed by the day check before the save;
        // the hour amounts typed over are worked out afresh from the hours
        // (3.000 / 30 / 8 = 12,50 an hour, the law's rates 0 taken as 1).
        const std::array<double, payroll::kGunKolonSayisi> gunler = {
            26, 2600, 4, 400, 0, 0, 0, 0, 0, 0, 2, 25, 3, 37.5, 4, 50, 150.25, 30, 0};
        QCOMPARE(row->gunler, gunler);
        QCOMPARE(row->eksikGunNedeni, 4);
        QCOMPARE(row->ekGelir, (std::array<int, 6>{0, 7, 0, 9, 0, 0}));
        QCOMPARE(row->ekGelirTutar, (std::array<double, 6>{0, 70, 0, 90, 0, 0}));
        QCOMPARE(row->ekGider, (std::array<int, 6>{0, 0, 0, 0, 0, 12}));
        QCOMPARE(row->ekGiderTutar, (std::array<double, 6>{0, 0, 0, 0, 0, 12.5}));
        // The results are the calculation of the stored values.
        payroll::CalcState base;
        const std::optional<payroll::PuantajSatiri> fresh = [&] {
            core::Database db = core::openDatabase(core::dbPersonel);
            return payroll::kayitliAyinHesabi(base, db, *row);
        }();
        QVERIFY(fresh);
        QStringList farklar;
        QVERIFY2(payroll::ayniAy(*fresh, *row, &farklar), qPrintable(farklar.join("; ")));
        // The extra incomes raise the month's gross above the 3000 wage.
        QVERIFY(row->sonuc.MthBrut > 3000);
        QCOMPARE(row->oncekiKumVergiMatrahi, 1234.5);
        // No previous tax was typed, so 0 is stored as the previous tax.
        QCOMPARE(row->oncekiKumVergi, 0.0);
        QVERIFY(row->sonuc.PuaNetUcret > 0);

        // Reloaded: the month shown locked with its own cumulative values,
        // the results cleared and a new save needing a new calculation.
        QVERIFY(locked(s));
        // Once stored, the month shows its own cumulative base, not the carried-in one.
        QCOMPARE(shown(s->spRX[3]), core::Format(row->kumVergiMatrahi, "#,###.00"));
        QCOMPARE(shown(s->spRX[26]), QStringLiteral("90,00"));
        QCOMPARE(calcState().sonuc.PuaNetUcret, 0.0);
        QCOMPARE(calcState().sonuc.PuaIssizlikIsveren, 0.0);
        QVERIFY(!calcState().PuantajHesaplandi);
        // The net line shows the stored net formatted with thousands grouping.
        QCOMPARE(s->lblGoster[5]->text(), "NET : " + core::Format(row->sonuc.PuaNetUcret, "#,###.00"));

        // The card changes; the month is reopened, changed and saved again.
        PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_Ad = 'ALİCAN', Per_SGKno = 'YENİ'");
        // PersonelOKU(1) loads the first grid row again, now with the new card.
        s->PersonelOKU(1);
        // Düzelt opens the stored month for changes; the second save then rewrites the same row.
        s->cmdDuzelt->click();
        QVERIFY(open(s));
        put(s->spRX[21], 300);
        calculated();
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 2);
        // The question uses the card's new name.
        QVERIFY(env.responder.last().text.startsWith("ALİCAN KAYA isimli"));
        QCOMPARE(rows(), 1);
        QCOMPARE(column("PUA_IKRAMIYE", 2016, 7).toDouble(), 300.0);
        // A save in place keeps the name and SGK number stored by the first save.
        QCOMPARE(column("PUA_PER_ADSOYAD", 2016, 7).toString(), QStringLiteral("ALİ KAYA"));
        QCOMPARE(column("PUA_PER_SGKNO", 2016, 7).toString(), QStringLiteral("SGK-111"));
        QCOMPARE(column("PUA_ONCEKI_KUMVERGIMATRAHI", 2016, 7).toDouble(), 0.0); // Düzelt emptied it
        QVERIFY(locked(s));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("refusal");
        // A non-empty message is compared in full; an empty title means no message may appear at
        // all.
        QTest::addColumn<QString>("message"); // "" none
        QTest::addColumn<QString>("title");
        QTest::newRow("no person") << "no person" << "" << "";
        QTest::newRow("no write right")
            << "no write right"
            << "Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz."
            << "DİKKAT !";
        QTest::newRow("days do not fit") << "days" << "" << "DİKKAT";
        QTest::newRow("no calculation") << "no calculation" << kNoCalc << "Dikkat";
        QTest::newRow("answered No") << "No" << "" << "Dikkat";
        QTest::newRow("month shown locked") << "locked" << "" << "";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        // Only the locked case has a stored July, with its net of 1000.
        if (refusal == "locked")
            month(2016, 7, 500, 50);
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(locked(s), refusal == "locked");
        days(s);
        calculated();
        // Each row breaks exactly one condition of the save, after a valid month and calculation
        // were set up.
        if (refusal == "no person")
            s->lblGoster[0]->clear();
        else if (refusal == "no write right")
            core::user().YazmaHakki = false;
        else if (refusal == "days")
            put(s->spRX[5], 20);
        else if (refusal == "no calculation")
            calcState().PuantajHesaplandi = false;
        else if (refusal == "No")
            env.responder.answers.enqueue(ui::vbNo);
        const int stored = rows();

        // The handler is called directly, so its own checks are what refuse, whatever the button's
        // state.
        s->btnKaydet_Click();
        QCOMPARE(rows(), stored);
        // The stored July keeps its 1000 net; with no stored row the read gives 0.
        QCOMPARE(column("PUA_NETUCRET", 2016, 7).toDouble(), refusal == "locked" ? 1000.0 : 0.0);
        if (title.isEmpty()) {
            QVERIFY(env.responder.messages.isEmpty());
            return;
        }
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, title);
        if (!message.isEmpty())
            QCOMPARE(env.responder.last().text, message);
        // When the days do not fit, focus goes back to the working-days box or its editor.
        if (refusal == "days") {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus && (focus == s->spRX[5] || s->spRX[5]->isAncestorOf(focus)));
        }
    }

    // A write that fails in the middle, and a file that gained a column the
    // template lacks after the screen opened: nothing stored, the screen
    // still open with what was typed. The second is the opener's refusal,
    // under "DİKKAT", never a program error.
    void failedWriteLeavesRowAndScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a trigger that refuses") << "trigger";
        QTest::newRow("a column added since") << "column";
        QTest::newRow("a trigger added since") << "trigger since";
    }

    void failedWriteLeavesRowAndScreen()
    {
        QFETCH(QString, change);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        month(2016, 7, 500, 50);
        // The trigger aborts every update of PersonelPuantaj.
        const QString trigger = "CREATE TRIGGER refuse AFTER UPDATE ON PersonelPuantaj "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // In the first case the trigger is applied through changedWithTemplate before the screen
        // opens; the other two change the file directly after it opens.
        if (change == "trigger")
            testing::changedWithTemplate(1, trigger);
        frm_puantaj *s = f.open();
        if (change == "column")
            platform::db::Database(core::personelDbPath(1))
                .execute("ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT");
        else if (change == "trigger since")
            platform::db::Database(core::personelDbPath(1)).execute(trigger);
        // Düzelt opens the stored July, so the save is an update of that row.
        s->cmdDuzelt->click();
        days(s);
        put(s->spRX[21], 777);
        calculated();
        env.responder.answers.enqueue(ui::vbYes);
        const qsizetype asked = env.responder.messages.size();
        s->btnKaydet->click();

        // The refusing trigger is logged as a program error under PuantajKaydet; a change made
        // after opening gives no error section, but two more messages appear (the confirmation and
        // the refusal).
        if (change == "trigger") {
            QCOMPARE(lastErrorSection(env), QStringLiteral("PuantajKaydet"));
        } else {
            QCOMPARE(lastErrorSection(env), QString());
            QCOMPARE(env.responder.messages.size(), asked + 2);
            const auto &refusal = env.responder.last();
            QCOMPARE(refusal.title, QStringLiteral("DİKKAT"));
            // The refusal names the database path and ends with the column or trigger that the
            // program does not know.
            QVERIFY2(refusal.text.startsWith(core::personelDbPath(1) + " bu programın veritabanına uymuyor;"),
                     qPrintable(refusal.text));
            QVERIFY2(refusal.text.endsWith(change == "column" ? "programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."
                                                              : "tetikleyiciler: refuse."),
                     qPrintable(refusal.text));
        }
        // The program must still be running after the failure.
        QVERIFY(!env.ended());
        // The row keeps its stored bonus of 0 and tax of 50; nothing of the failed write remains.
        QCOMPARE(rows(), 1);
        QCOMPARE(column("PUA_IKRAMIYE", 2016, 7).toDouble(), 0.0);
        QCOMPARE(column("PUA_KUMVERGI", 2016, 7).toDouble(), 50.0);
        // Not reloaded: still open with what was typed.
        QVERIFY(open(s));
        QCOMPARE(shown(s->spRX[21]), QStringLiteral("777,00"));
    }

    void storedMonthShown()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        // Incomes 5 and 6 have the flag pairs '1','0' and '0','1'; deduction 3 and missing-day
        // reason 1 get texts.
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol Yardımı', '1', '0'), "
                                            "(6, 'Prim', '0', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO EksikGunNedenleri VALUES (1, 'İstirahat')");
        month(2016, 5, 8000, 800); // an earlier month: not shown for a stored one
        // A full stored July for ALİ: income codes 5, 6 and 99 in slots 1, 3 and 4; a deduction
        // code in slot 2 and an amount without a code in slot 5.
        PuantajFixture::exec(
            core::dbPersonel,
            "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_NORMALGELIR, PUA_HAFTATATILI, "
            "PUA_EKSIKSAAT, PUA_IKRAMIYE, PUA_SSKGUNU, PUA_EKSIKGUN, PUA_EKSIKGUNNEDENI, PUA_EKGELIR1, "
            "PUA_EKGELIRTUTAR1, PUA_EKGELIR3, PUA_EKGELIRTUTAR3, PUA_EKGELIR4, PUA_EKGELIRTUTAR4, PUA_EKGIDER2, "
            "PUA_EKGIDERTUTAR2, PUA_EKGIDERTUTAR5, PUA_SIGORTA, PUA_VERGI, PUA_DAMGAVERGISI, PUA_VERGIINDIRIMI, "
            "PUA_AGI, PUA_ISSIZLIKISCI, PUA_ISSIZLIKISVEREN, PUA_MTH_BRUT, PUA_MTH_SIGORTA, PUA_MTH_VERGI, "
            "PUA_MTH_DAMGAVERGISI, PUA_MTH_VERGIINDIRIMI, PUA_MTH_ISSIZLIKISCI, PUA_MTH_ISSIZLIKISVEREN, "
            "PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, PUA_NETUCRET) VALUES (?, 2016, 7, 25, 2500, 4, 1.5, 0, 29, 1, 1, "
            "5, 120, 6, 80, 99, 10, 3, 40, 15, 420, 250.5, 18.2, 0, 61.1, 30, 60, 3000, 3000, 2500, 3000, 0, "
            "3000, 3000, 12345.5, 1850, 2209.55)",
            {kTc});
        frm_puantaj *s = f.open();
        QVERIFY(locked(s));
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(shown(s->spRX[5]), QStringLiteral("25,0"));
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("2.500,00"));
        QCOMPARE(shown(s->spRX[6]), QStringLiteral("4,0"));
        QCOMPARE(shown(s->spRX[15]), QStringLiteral("1,5"));
        // A stored bonus of 0 shows as an empty box.
        QCOMPARE(shown(s->spRX[21]), QString()); // a stored 0
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("29"));
        QCOMPARE(shown(s->spRX[43]), QStringLiteral("1,0"));
        QCOMPARE(s->txtG[15]->text(), QStringLiteral("1"));
        QCOMPARE(s->txtAciklama[15]->text(), QStringLiteral("İstirahat"));

        // Incomes: flags of the code table, an empty slot, an unknown code.
        const QStringList codes{"5", "", "6", "99", "", ""};
        const QStringList texts{"Yol Yardımı", "", "Prim", "", "", ""};
        const QStringList flags{"10", "00", "01", "00", "00", "00"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(s->txtG[size_t(i)]->text(), codes[i]);
            QCOMPARE(s->txtAciklama[size_t(i)]->text(), texts[i]);
            QCOMPARE(s->lblEH[size_t(2 * i)]->text() + s->lblEH[size_t(2 * i + 1)]->text(), flags[i]);
        }
        // The income amount boxes are spRX[23] to spRX[28], one per slot.
        QCOMPARE(shown(s->spRX[23]), QStringLiteral("120,00"));
        QCOMPARE(shown(s->spRX[24]), QString());
        QCOMPARE(shown(s->spRX[26]), QStringLiteral("10,00"));
        // Deductions, with an amount in a slot without code; the total.
        QCOMPARE(s->txtG[7]->text(), QStringLiteral("3"));
        QCOMPARE(s->txtAciklama[7]->text(), QStringLiteral("Avans"));
        QCOMPARE(s->txtG[10]->text(), QString());
        QCOMPARE(shown(s->spRX[30]), QStringLiteral("40,00"));
        QCOMPARE(shown(s->spRX[33]), QStringLiteral("15,00"));
        // The deduction total is 40 + 15 = 55.
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("55,00"));

        // Result boxes spRX[35] to spRX[41]; a stored 0 shows empty.
        const QStringList results{"3.000,00", "420,00", "30,00", "250,50", "18,20", "", "61,10"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(shown(s->spRX[size_t(35 + i)]), results[i]);
        QCOMPARE(s->Label1[29]->text(), QStringLiteral("[ 3.000,00 ]"));
        QCOMPARE(s->Label1[32]->text(), QStringLiteral("[ 2.500,00 ]"));
        // A zero value shows as brackets with nothing between them.
        QCOMPARE(s->Label1[34]->text(), QStringLiteral("[  ]"));
        // A stored month shows its own cumulative values (12345.5 and 1850), not those of May.
        QCOMPARE(shown(s->spRX[3]), QStringLiteral("12.345,50"));
        QCOMPARE(shown(s->spRX[4]), QStringLiteral("1.850,00"));
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : 2.209,55"));
        // Loading fills only the unemployment-insurance results of calcState, and the rest stay 0.
        QCOMPARE(calcState().sonuc.PuaIssizlikIsveren, 60.0);
        QCOMPARE(calcState().sonuc.MthIssizlikIsveren, 3000.0);
        QCOMPARE(calcState().sonuc.PuaSigorta, 0.0); // the others stay cleared

        // The other person has no month: open, with nothing stored shown.
        s->btnSonraki->click();
        QCOMPARE(s->lblGoster[0]->text(), kTc2);
        QVERIFY(open(s));
        QCOMPARE(s->lblGoster[5]->text(), QString());
        QCOMPARE(shown(s->spRX[3]), QString());
    }

    void carriedIn_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QList<int>>("months"); // stored months of 2016
        // Arrows used: 0 is a year back, 2 a month back, 3 a month forward.
        QTest::addColumn<int>("arrow");         // a period arrow clicked first, -1 none
        QTest::addColumn<QString>("matrah");
        QTest::addColumn<QString>("vergi");
        QTest::newRow("January") << "10.01.2016" << QList<int>{2} << -1 << "" << "";
        // Carried-in values come from the latest earlier stored month of the year: with months 3
        // and 5 stored and July shown, May's 5000 and 50 are carried in.
        QTest::newRow("gaps in the year") << "10.07.2016" << QList<int>{3, 5} << -1 << "5.000,00" << "50,00";
        QTest::newRow("after a month back") << "10.08.2016" << QList<int>{3, 5} << 2 << "5.000,00" << "50,00";
        // Starting in July 2017, one year back lands on July 2016, which carries May in as before.
        QTest::newRow("after a year back") << "10.07.2017" << QList<int>{3, 5} << 0 << "5.000,00" << "50,00";
        QTest::newRow("after a month forward") << "10.06.2016" << QList<int>{3, 5} << 3 << "5.000,00" << "50,00";
        // December 2015 is never carried into 2016, so January and a year with nothing stored show
        // empty boxes.
        QTest::newRow("year before never used") << "10.03.2016" << QList<int>{} << -1 << "" << "";
        // June's tax is 0, so the base "6.000,00" shows but the tax box is empty.
        QTest::newRow("tax of 0 shows empty") << "10.07.2016" << QList<int>{6} << -1 << "6.000,00" << "";
    }
    void carriedIn()
    {
        QFETCH(QString, today);
        QFETCH(QList<int>, months);
        QFETCH(int, arrow);
        QFETCH(QString, matrah);
        QFETCH(QString, vergi);
        testing::TestEnv env;
        PuantajFixture f(env, today);
        cards();
        for (int m : months)
            month(2016, m, m * 1000, m == 6 ? 0 : m * 10);
        month(2015, 12, 99999, 9999);
        frm_puantaj *s = f.open();
        if (arrow >= 0)
            s->ZamanSec[size_t(arrow)]->click();
        QCOMPARE(s->TXTzaman[0]->text(), QStringLiteral("2016"));
        QVERIFY(open(s));
        QCOMPARE(shown(s->spRX[3]), matrah);
        QCOMPARE(shown(s->spRX[4]), vergi);
        // The next person of the list gets his own (none).
        s->btnSonraki->click();
        QCOMPARE(s->lblGoster[0]->text(), kTc2);
        QCOMPARE(shown(s->spRX[3]), QString());
    }

    void loadClearsTheCalculation()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        days(s);
        calculated();
        // Another person chosen after the calculation, which the clerk
        // leaves unsaved: no save without one.
        env.responder.answers.enqueue(ui::vbNo);
        s->btnSonraki->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(s->lblGoster[0]->text(), kTc2);
        // Loading another person clears the flag and the results, so a save is refused without a
        // new calculation.
        QVERIFY(!calcState().PuantajHesaplandi);
        QCOMPARE(calcState().sonuc.PuaNetUcret, 0.0);
        days(s);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.last().text, kNoCalc);
        QCOMPARE(rows(), 0);

        // The save (the one save, whoever calls it) leaves no calculation
        // behind either, and shows the month as stored.
        calculated();
        env.responder.answers.enqueue(ui::vbYes);
        // PuantajKaydet is called directly with the grid and row 1; it asks, stores the shown
        // person's month and locks the screen just as the button does.
        s->PuantajKaydet(s->sprPersonel, 1);
        QCOMPARE(env.responder.messages.size(), 3); // the confirmation
        QCOMPARE(rows("TCNO = '22222222220'"), 1);
        QVERIFY(!calcState().PuantajHesaplandi);
        QVERIFY(locked(s));
        // What it stored is the calculation of the boxes, not what the state
        // held before it.
        QVERIFY(column("PUA_NETUCRET", 2016, 7, kTc2).toDouble() != 10.5 + 8);
    }

    // A stored code outside 0-255 (taken over so) stops the month's load.
    void failedLoadStaysLocked()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        month(2016, 7, 500, 50);
        // 300 in income code 3 is outside what the load accepts.
        PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_EKGELIR3 = 300");
        frm_puantaj *s = f.open();
        // Named, in place of the error box.
        QCOMPARE(lastErrorSection(env), QString());
        QCOMPARE(env.responder.last().text, "Personel kartında veya ayın puantajında program tarafından okunamayan "
                                            "(0-255 dışında) değer olduğundan ayın puantajı gösterilmedi:\r\n\r\n"
                                            "Ek Gelir 3 Kodu = 300");
        QVERIFY(locked(s));
        // Whatever was shown so far is counted here; the save below must add no message.
        const int shownMessages = int(env.responder.messages.size());

        // A calculation slipped in cannot overwrite the stored row.
        days(s);
        calculated();
        env.responder.answers.enqueue(ui::vbYes);
        // With the load failed, the handler refuses without asking and the stored net of 1000
        // stays.
        s->btnKaydet_Click();
        QCOMPARE(env.responder.messages.size(), shownMessages);
        QCOMPARE(column("PUA_NETUCRET", 2016, 7).toDouble(), 1000.0);
        // Reopening is the way on.
        s->cmdDuzelt->click();
        QVERIFY(open(s));
    }

    void deleteMonth_data()
    {
        QTest::addColumn<QList<int>>("months");
        QTest::addColumn<int>("displayed");
        QTest::addColumn<bool>("shortQuestion");
        QTest::addColumn<QString>("carried"); // spRX(3) after the delete
        // The latest month (5) gets the short question, and deleting it carries April's base back
        // in; the earlier month 3 gets the long question and carries 2000 from February; with
        // nothing stored the long question is asked too and nothing is carried.
        QTest::newRow("the last month") << QList<int>{1, 2, 3, 4, 5} << 5 << true << "4.000,00";
        QTest::newRow("an earlier month") << QList<int>{1, 2, 3, 4, 5} << 3 << false << "2.000,00";
        QTest::newRow("nothing stored") << QList<int>{} << 3 << false << "";
    }
    void deleteMonth()
    {
        QFETCH(QList<int>, months);
        QFETCH(int, displayed);
        QFETCH(bool, shortQuestion);
        QFETCH(QString, carried);
        testing::TestEnv env;
        // The open date is the 10th of the displayed month, so the screen opens on that month.
        PuantajFixture f(env, QStringLiteral("10.%1.2016").arg(displayed, 2, 10, QLatin1Char('0')));
        cards();
        for (int m : months)
            month(2016, m, m * 1000, m * 10);
        // VELİ's row in the same month must survive the delete.
        month(2016, displayed, 1, 1, kTc2);
        frm_puantaj *s = f.open();
        QCOMPARE(locked(s), !months.isEmpty());
        // SonAyMi is true only when the displayed month is ALİ's latest stored one.
        QCOMPARE(s->SonAyMi(kTc), shortQuestion);

        // No keeps the month.
        env.responder.answers.enqueue(ui::vbNo);
        // Answering No to the first delete question leaves every row, VELİ's included.
        s->XPButton4->click();
        QCOMPARE(rows(), int(months.size()) + 1);

        env.responder.answers.enqueue(ui::vbYes);
        s->XPButton4->click();
        QCOMPARE(env.responder.messages.size(), 2);
        const auto &q = env.responder.last();
        QCOMPARE(q.title, QStringLiteral("DİKKAT"));
        QCOMPARE(q.icon(), ui::Icon::Question);
        // No is the default button of the delete question.
        QCOMPARE(q.defaultButton(), int(ui::vbNo));
        QCOMPARE(q.text, shortQuestion ? kShortDelete : longDelete());
        QCOMPARE(rows(QStringLiteral("TCNO = '%1' AND PUA_AY = %2").arg(kTc).arg(displayed)), 0);
        // Other months, and other persons, as they were.
        QCOMPARE(rows(), int(months.size()) - (months.isEmpty() ? 0 : 1) + 1);
        for (int m : months)
            if (m != displayed)
                QCOMPARE(column("PUA_KUMVERGIMATRAHI", 2016, m).toDouble(), m * 1000.0);
        // After the delete the screen is open on ALİ with no net shown.
        QVERIFY(open(s));
        QCOMPARE(s->lblGoster[0]->text(), kTc);
        QCOMPARE(shown(s->spRX[3]), carried);
        QCOMPARE(s->lblGoster[5]->text(), QString());
    }

    void deleteRefusals()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        month(2016, 7, 500, 50);
        frm_puantaj *s = f.open();
        // Without the write right, both the delete and Düzelt show the rights message and change
        // nothing.
        core::user().YazmaHakki = false;
        s->XPButton4->click();
        s->cmdDuzelt->click();
        QCOMPARE(env.responder.messages.size(), 2); // the rights message each
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(rows(), 1);
        QVERIFY(locked(s));

        // A failing delete leaves the screen as it was.
        core::user().YazmaHakki = true;
        // The trigger aborts every delete, and the failure is logged under "Hesap Sil".
        testing::changedWithTemplate(1, "CREATE TRIGGER refuse BEFORE DELETE ON PersonelPuantaj "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        env.responder.answers.enqueue(ui::vbYes);
        s->XPButton4->click();
        QCOMPARE(lastErrorSection(env), QStringLiteral("Hesap Sil"));
        QCOMPARE(rows(), 1);
        QVERIFY(locked(s));
    }

    void reopen_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QList<int>>("months");
        QTest::addColumn<QString>("matrah");
        QTest::addColumn<QString>("vergi");
        // Düzelt carries in the latest stored month before the shown one: none in January, April's
        // 4000 and 40 for June with 2, 4 and 6 stored, and nothing when only later months exist.
        QTest::newRow("January") << "10.01.2016" << QList<int>{1} << "" << "";
        QTest::newRow("latest earlier month") << "10.06.2016" << QList<int>{2, 4, 6} << "4.000,00" << "40,00";
        QTest::newRow("no earlier month") << "10.06.2016" << QList<int>{6, 7} << "" << "";
    }
    void reopen()
    {
        QFETCH(QString, today);
        QFETCH(QList<int>, months);
        QFETCH(QString, matrah);
        QFETCH(QString, vergi);
        testing::TestEnv env;
        PuantajFixture f(env, today);
        cards();
        for (int m : months)
            month(2016, m, m * 1000, m * 10);
        frm_puantaj *s = f.open();
        QVERIFY(locked(s));
        // While locked, the box shows the month's own stored base.
        QVERIFY(!shown(s->spRX[3]).isEmpty()); // its own values first
        s->cmdDuzelt->click();
        QVERIFY(open(s));
        QCOMPARE(shown(s->spRX[3]), matrah);
        QCOMPARE(shown(s->spRX[4]), vergi);
        QVERIFY(env.responder.messages.isEmpty());
        // Reopening asks nothing and deletes nothing.
        QCOMPARE(rows(), int(months.size())); // the row stays
    }

    void reopenWithoutAChosenRow()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        month(2016, 7, 500, 50);
        frm_puantaj *s = f.open();
        // Emptying column 4 of the active row is enough for Düzelt to find no chosen person.
        s->sprPersonel->SetText(4, s->sprPersonel->ActiveRow(), QString());
        s->cmdDuzelt->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, kNoPerson);
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QVERIFY(locked(s));
    }
};

PERSONEL_TEST(TestTimesheetSave);
#include "tst_timesheet_save.moc"
