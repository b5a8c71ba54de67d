/*
 * Drives the timesheet screen frm_puantaj through its per-box computations, its day-count check
 * and its monthly calculation the way a clerk would: keys typed into the spRX Grid boxes, button
 * clicks and focus moves, with results read back through shown() and calcState(). Each test builds
 * a fresh testing::TestEnv and a PuantajFixture dated in the month under test. openWith then seeds
 * a 2016 law set, one personnel card and the firm, and opens and activates the screen. Messages
 * the screen raises are recorded by env.responder, which also hands back queued answers; one test
 * instead lets real message boxes appear and closes them by key. enter goes through the key path,
 * so computations fire. put and putDays write boxes silently, so a test can set up state and then
 * trigger a single computation.
 */
#include "fixture.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/ini_store.h"
#include "core/ui/grid_utils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;

namespace {

using testing::errorSection;

// July 2016 (31 days) and June 2016 (30 days); the law set of 2016 with a
// daily working time of 8 hours.
const QString kTcno = QStringLiteral("11111111110");

// One person on the timesheet. ucretTipi: the card's code ("1" AYLIK, "2"
// GÜNLÜK, "" none); hesaplama "B" gross-paid or "N" net-paid.
frm_puantaj *openWith(PuantajFixture &f, const QString &ucretTipi, const QString &hesaplama, double ucret,
                      double tavan = 100000)
{
    // The law set is in force from the start of 2016 and tavan is passed as its ceiling.
    // grossToNetAndTheCeiling and ceilingEdges lower it to 2000 or move it by a kuruş, while the
    // other tests keep it far above any gross.
    PuantajFixture::lawSet("2016-01-01", tavan);
    // cmbTip follows ucretTipi: code "1" gives index 1 and "" gives index 0, as the tests check.
    // Per_Ucret is the wage. Per_SSKKes is 14, and 14% of a 2000 base is the 280,00 that
    // grossToNetAndTheCeiling reads back.
    PuantajFixture::card({{"Per_Tcno", kTcno},
                          {"Per_Ad", "ALİ"},
                          {"Per_Soyad", "KAYA"},
                          {"Per_IseIlkGirisTarihi", "2010-01-01"},
                          {"Per_UcretTipi", ucretTipi},
                          {"Per_HesaplamaTipi", hesaplama},
                          {"Per_Ucret", ucret},
                          {"Per_SSKKes", 14}});
    PuantajFixture::firm("E", "E", "E");
    // Key clicks go to QApplication::focusWidget(), so the window must be active before any test
    // types into it. A timeout only warns, and the test carries on.
    frm_puantaj *s = f.open();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s))
        qWarning("the timesheet did not become active");
    return s;
}

// Types into a number box as the clerk does and confirms with a key.
void enter(Grid *box, const QString &text, Qt::Key key = Qt::Key_Return)
{
    // Focus is set on the box, but each key goes to whatever widget holds focus afterwards, which
    // may be a widget inside the box; focusIn() accepts that same case.
    box->setFocus();
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    // The closing key runs the screen's computation for that box and moves focus on, as
    // daysTypedIntoTheBoxes checks right after its first entry.
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Writes a box without any computation.
void put(Grid *box, double value) { core::SetSprTxt(box, 1, 1, value, true); }

// Fills the five day boxes spRX[5]..spRX[9] from days[0]..days[4] without computing. A 0 is
// written as an empty box rather than 0,00, so {25, 4, 0, 0, 0} leaves the last three boxes blank.
void putDays(frm_puantaj *s, const std::array<double, 5> &days)
{
    for (int j = 0; j < 5; ++j) {
        if (days[size_t(j)] == 0)
            core::SetSprTxt(s->spRX[size_t(5 + j)], 1, 1, QString());
        else
            put(s->spRX[size_t(5 + j)], days[size_t(j)]);
    }
}

// True when focus is on the box itself or on any widget inside it, so focus held by an inner
// editor still counts as being in the box.
bool focusIn(Grid *box)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

// Head of the day-count refusal. Each test appends the worked days, missing days and entered total
// it expects, with \r\n between lines in recorded messages and \n in the real boxes that
// MessageBoxCloser reads.
const QString kSayimMesaji = QStringLiteral("Çalışılan gün sayısı ile girilen değerler tutmuyor. Lütfen düzeltiniz.");
// Full text of the question raised when no wage type is chosen; wageTypeQuestion compares it
// whole.
const QString kSoru = QStringLiteral("Personelin Ücret tipi belirlenmemiş. Lütfen işlemi sonlandırarak personel "
                                     "tablosundan Ücret tipini AYLIKyada GÜNLÜK olarak düzenleyiniz.\r\n"
                                     "PERSONEL EKRANINA GERİ DÖNMEK İSTERMİSİNİZ ?");

// A card screen that records what the timesheet hands it.
QString g_kartTcno;
// Written by the onModal handler in wageTypeQuestion when a frm_Personel widget is shown modally:
// g_kartTcno takes its GunBilgisiYOK property and g_kartSayisi counts the showings. Both are reset
// at the start of each data row.
int g_kartSayisi = 0;

} // namespace

// The slots check the screen's box arithmetic, its day-count gate through SskGunUygun and
// SskGunTamam, the SGK ceiling warning, a zero gross, and the question raised for a missing wage
// type.
class TestFrmPuantajCalc : public QObject {
    Q_OBJECT
private slots:
    // A monthly wage of 3000 over a 30-day count gives GunlukUcret 100, so each day box pays days
    // × 100: 22 → 2.200,00 in spRX[10], 4 → 400,00, 3 → 300,00 and 1 → 100,00. spRX[22] shows the
    // sum of the day boxes.
    void daysTypedIntoTheBoxes()
    {
        testing::TestEnv env;
        // The fixture date 10.07.2016 puts the timesheet in July, a 31-day month.
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "1", "B", 3000);
        QCOMPARE(s->cmbTip->currentIndex(), 1);

        enter(s->spRX[5], "22");
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("22"));
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("2.200,00"));
        QVERIFY(focusIn(s->spRX[6])); // the computation ran, then the focus moved on
        enter(s->spRX[6], "4");
        enter(s->spRX[8], "3");
        enter(s->spRX[9], "1");
        // 22 + 4 + 3 + 1 = 30, exactly the expected count for this monthly card, so no message is
        // raised.
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("30"));
        QCOMPARE(shown(s->spRX[11]), QStringLiteral("400,00"));
        QCOMPARE(shown(s->spRX[13]), QStringLiteral("300,00"));
        QCOMPARE(shown(s->spRX[14]), QStringLiteral("100,00"));
        QCOMPARE(calcState().PerUcret, 3000.0);
        QCOMPARE(calcState().GunlukUcret, 100.0);
        QVERIFY(env.responder.messages.isEmpty());

        // One day too many: the count refuses and empties the amounts.
        enter(s->spRX[7], "1");
        // The expected count stays 30 with no missing days even in 31-day July, and the entered
        // total of 31 exceeds it.
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &m = env.responder.last();
        QCOMPARE(m.title, QStringLiteral("Dikkat!!!"));
        QCOMPARE(m.icon(), platform::ui::Icon::Critical);
        QCOMPARE(m.text, kSayimMesaji + "\r\nÇalışılan gün : 30\r\nEksik Gün : 0\r\nGirdiğiniz Günlerin Toplamı : 31");
        QCOMPARE(shown(s->spRX[22]), QString());
        for (int i = 10; i <= 14; ++i)
            QCOMPARE(shown(s->spRX[i]), QString());
        QVERIFY(!s->SskGunTamam);

        // Leaving a day box computes too; missing days lower the count.
        putDays(s, {25, 4, 0, 0, 0});
        // Typing 2 into spRX[43] and confirming recomputes the count. 25 + 4 = 29 entered days
        // match two missing days, so no new message appears.
        enter(s->spRX[43], "2");
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("29"));
        QCOMPARE(env.responder.messages.size(), 1);
        // put writes silently. Moving focus into spRX[5] and then out to spRX[0] is what
        // recomputes, giving 20 × 100 = 2.000,00 and a total of 20 + 4 = 24.
        put(s->spRX[5], 20);
        s->spRX[5]->setFocus();
        s->spRX[0]->setFocus();
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("2.000,00"));
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("24"));

        // Missing days above the expected count come down to it.
        enter(s->spRX[43], "40");
        // The 40 is cut to 31,0, the days of July. With every day missing the expected count is 0,
        // so the 24 entered days are refused with a second message.
        QCOMPARE(shown(s->spRX[43]), QStringLiteral("31,0"));
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.last().text,
                 kSayimMesaji + "\r\nÇalışılan gün : 0\r\nEksik Gün : 31\r\nGirdiğiniz Günlerin Toplamı : 24");

        // Delete empties a box without computing.
        s->spRX[5]->setFocus();
        // The unchanged message count shows that no count check ran.
        QTest::keyClick(s->spRX[5], Qt::Key_Delete);
        QCOMPARE(shown(s->spRX[5]), QString());
        QCOMPARE(env.responder.messages.size(), 2);
    }

    // Too many days refused in a real message box, closed with a key: the
    // screen stays with what was typed, and the month can be put right.
    void refusedDaysInARealMessageBox_data()
    {
        // Columns: the key that confirms the typed days, the key that closes each real box, and
        // how many boxes should appear.
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<int>("messages");
        QTest::newRow("Enter, closed with Enter") << "Enter" << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter, closed with Escape") << "Enter" << int(Qt::Key_Escape) << 1;
        QTest::newRow("Down, closed with Enter") << "Down" << int(Qt::Key_Return) << 1;
        // Leaving the box counts too, and so does the calculation.
        QTest::newRow("Tab then Maaş Hesapla, closed with Enter") << "Tab" << int(Qt::Key_Return) << 2;
    }
    void refusedDaysInARealMessageBox()
    {
        QFETCH(QString, confirm);
        QFETCH(int, closeKey);
        QFETCH(int, messages);
        // Any Qt warning matching this pattern fails the row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong")));
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        // March 2016 has 31 days; typing 31 into the first day box of a monthly card exceeds the
        // expected 30.
        frm_puantaj *s = openWith(f, "1", "B", 3100);
        // The QPointer goes null if the screen is deleted, which lets the test check that the
        // screen survives the refusal.
        const QPointer<frm_puantaj> screen(s);
        testing::RealMessageBoxes realBoxes;
        // While realBoxes lives, message boxes are shown for real; closer answers each one with
        // closeKey and records its text.
        testing::MessageBoxCloser closer{Qt::Key(closeKey)};

        s->spRX[5]->setFocus();
        // The digits go to the focused widget. Return, Down or Tab then confirms the entry inside
        // testing::inEventLoop, so the modal box it opens can be shown and closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        testing::inEventLoop([&] {
            if (confirm == "Enter") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (confirm == "Down") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            }
        });
        // QTRY_COMPARE keeps processing events until the expected number of boxes has been closed,
        // or until it times out.
        QTRY_COMPARE(closer.texts.size(), messages);
        // Flushes queued events and deferred deletions, so a screen deleted as a side effect would
        // already show as a null QPointer below.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QVERIFY(!closer.stuck);
        // Text read from a real box uses \n between lines, where recorded messages use \r\n.
        for (const QString &text : std::as_const(closer.texts))
            QCOMPARE(text, kSayimMesaji + "\nÇalışılan gün : 30\nEksik Gün : 0\nGirdiğiniz Günlerin Toplamı : 31");
        QVERIFY(screen);
        QVERIFY(s->isVisible());
        // The typed 31 stays, shown as 31,0, and spRX[0] shows the 3100 wage. The count total is
        // empty and no calculation is marked done.
        QCOMPARE(shown(s->spRX[5]), QStringLiteral("31,0"));
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.100,00"));
        QCOMPARE(shown(s->spRX[22]), QString());
        QVERIFY(!s->SskGunTamam);
        QVERIFY(!calcState().PuantajHesaplandi);

        // Put right, the month computes.
        put(s->spRX[5], 30);
        // Corrected to 30, a click passes the check and calculates without another box, so
        // closer.texts keeps its count.
        s->btnPuantaj->click();
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("30"));
        QVERIFY(s->SskGunTamam);
        QVERIFY(calcState().PuantajHesaplandi);
        QCOMPARE(closer.texts.size(), messages);
    }

    // Daily wage 80 over 8 working hours gives an hourly base of 10. Hours in spRX[17] take
    // KanunGenelMesaiOrani, so 10 × 10 × 1.5 = 150,00 and SaatlikUcret is 15. Hours in spRX[15]
    // pay 2.5 × 10 = 25,00.
    void hoursAndDeductions()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "2", "B", 80);
        calcState().KanunGenelMesaiOrani = core::Oran::of(1.5);
        // A rate of 0 here makes the next entry in spRX[19] warn.
        calcState().KanunFazlaMesaiOrani = core::Oran::of(0);

        enter(s->spRX[17], "10");
        QCOMPARE(shown(s->spRX[18]), QStringLiteral("150,00"));
        QCOMPARE(calcState().SaatlikUcret, 15.0);
        enter(s->spRX[15], "2,5");
        QCOMPARE(shown(s->spRX[16]), QStringLiteral("25,00"));
        QVERIFY(env.responder.messages.isEmpty());

        // Despite the warning, 10 hours × 10 = 100,00 is still written to spRX[20].
        enter(s->spRX[19], "10");
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Fazla mesai oranı '0' girilmiş. Lütfen düzeltiniz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QCOMPARE(shown(s->spRX[20]), QStringLiteral("100,00"));

        // An emptied hours box takes its amount with it.
        s->spRX[17]->setFocus();
        QTest::keyClick(s->spRX[17], Qt::Key_Delete);
        // Confirming the emptied box recomputes it and clears its amount box spRX[18].
        QTest::keyClick(s->spRX[17], Qt::Key_Return);
        QCOMPARE(shown(s->spRX[17]), QString());
        QCOMPARE(shown(s->spRX[18]), QString());

        // No daily working time: the hours are refused, and their amount
        // goes with them.
        calcState().KanunGunlukCalismaSaati = 0;
        // With the daily working time set to 0 just above, the entry is refused with a message
        // titled after the program, and both the box and its amount are emptied.
        enter(s->spRX[15], "4");
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Günlük çalışma saati FİRMA PARAMETRİK BİLGİLERİNDE GİRİLMEMİŞ. Lütfen düzeltiniz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("personel")); // the program's title
        QCOMPARE(shown(s->spRX[15]), QString());
        QCOMPARE(shown(s->spRX[16]), QString());

        // The deductions total; a total of 0 leaves its box empty.
        enter(s->spRX[29], "10");
        enter(s->spRX[31], "20,5");
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("30,50"));
        s->spRX[29]->setFocus();
        QTest::keyClick(s->spRX[29], Qt::Key_Delete);
        s->spRX[31]->setFocus();
        QTest::keyClick(s->spRX[31], Qt::Key_Delete);
        // Up on the emptied box recomputes the total and moves focus back one box, to spRX[30].
        QTest::keyClick(s->spRX[31], Qt::Key_Up);
        QCOMPARE(shown(s->spRX[42]), QString());
        QVERIFY(focusIn(s->spRX[30]));
    }

    // Monthly wage 3000 with a ceiling of 2000. The 100 meal income raises the gross to 3100,
    // above the ceiling.
    void grossToNetAndTheCeiling()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        // Written before openWith, so the setting is already in the ini when the screen opens.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        frm_puantaj *s = openWith(f, "1", "B", 3000, 2000);
        calcState().KanunAsgariUcret = 1500; // 3,00 exempt a meal day
        putDays(s, {26, 4, 0, 0, 0});
        s->txtAciklama[0]->setText("Yemek");
        put(s->spRX[23], 100);
        s->gelirBayraklariYaz(0, "11");
        s->txtAciklama[1]->setText("Prim");
        put(s->spRX[24], -50); // ignored
        // Deduction definitions with codes 1 to 3. Slots 6, 7 and 11 below take the matching names
        // and codes.
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO GiderTanimlari VALUES (1, 'BES %2'), (2, 'Sendika Aidatı'), (3, 'Avans')");
        s->txtAciklama[6]->setText("BES %2");
        s->txtAciklama[7]->setText("Sendika Aidatı");
        s->txtAciklama[11]->setText("Avans");
        // Each amount with its code.
        for (int slot : {0, 1})
            s->txtG[size_t(slot)]->setText(QString::number(slot + 1));
        s->txtG[6]->setText("1");
        s->txtG[7]->setText("2");
        s->txtG[11]->setText("3");
        // Enabled here so that the ceiling warning can be seen turning it off.
        s->btnKaydet->setEnabled(true);

        // Enter on the last deduction box totals and calculates.
        enter(s->spRX[34], "40");
        QVERIFY(calcState().PuantajHesaplandi);
        QCOMPARE(calcState().HesapAy, qint16(7));
        QCOMPARE(calcState().HesapYil, qint16(2016));
        // The BES %2 slot, spRX[29], is filled in by the calculation as 2% of 3000 = 60,00.
        // Together with the typed 40, the total is 100,00, the same as EkGiderToplam.
        QCOMPARE(shown(s->spRX[29]), QStringLiteral("60,00"));
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("100,00"));
        const payroll::HesapSonuc &r = calcState().sonuc;
        // 3000 wage + 100 meal income; the −50 in slot 1 adds nothing.
        QCOMPARE(r.MthBrut, 3100.0);
        QCOMPARE(r.MthSigorta, 2000.0);           // capped by the engine
        QCOMPARE(r.MthIssizlikIsci, 2000.0);      // capped like the SGK base
        QCOMPARE(calcState().SskGunu, qint16(30));
        QCOMPARE(calcState().EkGiderToplam, 100.0);
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("3.100,00"));
        // 14% of the 2000 capped base is 280,00.
        QCOMPARE(shown(s->spRX[36]), QStringLiteral("280,00"));
        // Label1[29] and [33] show the gross 3100 in brackets, and [30] and [31] show the capped
        // 2000.
        QCOMPARE(s->Label1[29]->text(), QStringLiteral("[ 3.100,00 ]"));
        QCOMPARE(s->Label1[30]->text(), QStringLiteral("[ 2.000,00 ]"));
        QCOMPARE(s->Label1[31]->text(), QStringLiteral("[ 2.000,00 ]"));
        QCOMPARE(s->Label1[33]->text(), QStringLiteral("[ 3.100,00 ]"));
        QCOMPARE(s->Label1[34]->text(), QStringLiteral("[  ]")); // no special reduction in force
        QVERIFY(r.PuaNetUcret > 0);
        // The net label uses the same #,###.00 pattern through core::Format.
        QCOMPARE(s->lblGoster[5]->text(), "NET : " + core::Format(r.PuaNetUcret, "#,###.00"));

        // Above the ceiling: the nine lines and "Kaydet" disabled.
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &m = env.responder.last();
        QCOMPARE(m.title, QStringLiteral("DİKKAT"));
        QCOMPARE(m.icon(), platform::ui::Icon::Critical);
        const QStringList lines = m.text.split("\r\n");
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[4], QStringLiteral("SGK TAVAN = 2000,00"));
        QCOMPARE(lines[5], QStringLiteral("PRİME ESAS KAZANÇ = 3100,00"));
        QCOMPARE(lines[6], QStringLiteral("Devretmesi gereken fark = 1100,00"));
        QVERIFY(!s->btnKaydet->isEnabled());
        QVERIFY(calcState().PuantajHesaplandi); // the results stay
    }

    void ceilingEdges_data()
    {
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<bool>("kaydet");
        QTest::newRow("at the ceiling") << "" << true;
        QTest::newRow("below") << "" << true;
        QTest::newRow("one kuruş above") << "0,01" << false;
    }
    void ceilingEdges()
    {
        QFETCH(QString, bonus);
        QFETCH(bool, kaydet);
        // The ceiling is 3000 except in the "below" row, where it is 3000,01, so a 3000 gross sits
        // exactly at or just under it. The last row adds 0,01 in spRX[21] to reach 3000,01 against
        // a ceiling of 3000.
        const double tavan = QByteArray(QTest::currentDataTag()) == "below" ? 3000.01 : 3000.0;
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "1", "B", 3000, tavan);
        putDays(s, {30, 0, 0, 0, 0});
        if (!bonus.isEmpty())
            put(s->spRX[21], 0.01);
        // Kaydet starts in the opposite state, so the assertion proves that the calculation set
        // it.
        s->btnKaydet->setEnabled(!kaydet);
        s->btnPuantaj->setFocus();
        QTest::keyClick(s->btnPuantaj, Qt::Key_Return); // Enter presses the button
        QVERIFY(calcState().PuantajHesaplandi);
        QCOMPARE(s->btnKaydet->isEnabled(), kaydet);
        QCOMPARE(env.responder.messages.size(), kaydet ? 0 : 1);
        // The 0,01 difference is printed as 00,01.
        if (!kaydet)
            QVERIFY(env.responder.last().text.contains("\r\nSGK TAVAN = 3000,00\r\nPRİME ESAS KAZANÇ = "
                                                       "3000,01\r\nDevretmesi gereken fark = 00,01\r\n"));
    }

    // Daily card with a wage of 0: the calculation completes with every base label empty, no net
    // amount and Kaydet enabled, and it raises nothing.
    void grossOfZero()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "2", "B", 0);
        s->btnKaydet->setEnabled(false);
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        for (int i = 29; i <= 34; ++i)
            QCOMPARE(s->Label1[i]->text(), QStringLiteral("[  ]"));
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : "));
        QVERIFY(s->btnKaydet->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The gate in front of the calculation, for each wage type.
    void sgkDayCheck_data()
    {
        QTest::addColumn<QString>("ucretTipi");
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<QString>("ay");
        QTest::addColumn<double>("giris");
        QTest::addColumn<double>("cikis");
        QTest::addColumn<QList<double>>("days");
        QTest::addColumn<bool>("uygun");
        QTest::addColumn<QString>("title"); // "" no message
        QTest::addColumn<QString>("text");
        // Count text for June, a 30-day month: 20 + 12 = 32 entered days against 30 worked.
        const QString count = kSayimMesaji + "\r\nÇalışılan gün : 30\r\nEksik Gün : 0\r\nGirdiğiniz Günlerin Toplamı : 32";
        QTest::newRow("daily 32 days in June refused by the count")
            << "2" << "B" << "6" << 0.0 << 0.0 << QList<double>{20, 12} << false << "Dikkat!!!" << count;
        QTest::newRow("net-paid daily 32 days refused by the count")
            << "2" << "N" << "6" << 0.0 << 0.0 << QList<double>{20, 12} << false << "Dikkat!!!" << count;
        QTest::newRow("daily fewer days pass") << "2" << "B" << "6" << 0.0 << 0.0 << QList<double>{20} << true << ""
                                               << "";
        QTest::newRow("monthly 30 pass") << "1" << "B" << "7" << 0.0 << 0.0 << QList<double>{26, 4} << true << ""
                                         << "";
        // Entry on 16 July leaves 31 − 16 + 1 = 16 days in the month, so 15 entered days are
        // refused with a message naming both numbers.
        QTest::newRow("monthly entry on the 16th, 15 days")
            << "1" << "B" << "7" << 16.0 << 0.0 << QList<double>{15} << false << "DİKKAT"
            << "SSK prim ödeme gün sayısını lütfen kontrol ediniz.\r\nPersonel bu ay 15 gün çalışmış olarak "
               "görülüyor.\r\n16 gün girilmesi gerekli.";
        QTest::newRow("monthly entry on the 1st of July, 30 days")
            << "1" << "B" << "7" << 1.0 << 0.0 << QList<double>{26, 4} << true << "" << "";
        QTest::newRow("monthly entry on the 1st of July, 31 days")
            << "1" << "B" << "7" << 1.0 << 0.0 << QList<double>{27, 4} << false << "Dikkat!!!"
            << kSayimMesaji + "\r\nÇalışılan gün : 30\r\nEksik Gün : 0\r\nGirdiğiniz Günlerin Toplamı : 31";
        // 27 + 4 = 31 July days are accepted for a daily card, and the test body checks that the
        // SGK count shows 30 or less.
        QTest::newRow("daily 31 days of July pass with 30 SGK days")
            << "2" << "B" << "7" << 0.0 << 0.0 << QList<double>{27, 4} << true << "" << "";
        QTest::newRow("monthly entry on the 16th, 16 days")
            << "1" << "B" << "7" << 16.0 << 0.0 << QList<double>{16} << true << "" << "";
        // An exit on the 10th before an entry on the 20th is reported under GENEL HATA. Only the
        // part that errorSection returns is compared.
        QTest::newRow("exit before entry") << "1" << "B" << "7" << 20.0 << 10.0 << QList<double>{11} << false
                                           << "GENEL HATA" << "SSK Gunu BUl";
        QTest::newRow("net-paid exit before entry") << "2" << "N" << "7" << 20.0 << 10.0 << QList<double>{11}
                                                    << false << "GENEL HATA" << "SSK Gunu BUl";
        // Named before anything is counted.
        QTest::newRow("day sum above 255")
            << "2" << "B" << "7" << 0.0 << 0.0 << QList<double>{200, 56} << false << "DİKKAT"
            << "Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 dışında) değer "
               "olduğundan hesaplama yapılmadı:\r\n\r\nGirdiğiniz Günlerin Toplamı = 256";
        // Month 13 in TXTzaman[1] is no month and ends the check under GENEL HATA. Like the 200 +
        // 56 = 256 row, it stops before any count.
        QTest::newRow("no month in the box") << "2" << "B" << "13" << 0.0 << 0.0 << QList<double>{20} << false
                                             << "GENEL HATA" << "SSK Gun Uygun";
    }
    void sgkDayCheck()
    {
        QFETCH(QString, ucretTipi);
        QFETCH(QString, hesaplama);
        QFETCH(QString, ay);
        QFETCH(double, giris);
        QFETCH(double, cikis);
        QFETCH(QList<double>, days);
        QFETCH(bool, uygun);
        QFETCH(QString, title);
        QFETCH(QString, text);
        testing::TestEnv env;
        // June rows run in a June timesheet, so their count expects 30 days; every other row is
        // July.
        PuantajFixture f(env, ay == "6" ? "10.06.2016" : "10.07.2016");
        frm_puantaj *s = openWith(f, ucretTipi, hesaplama, 100);
        // TXTzaman[1] takes the month, and spRX[1] and spRX[2] take the entry and exit days, with
        // 0 meaning none.
        s->TXTzaman[1]->setText(ay);
        put(s->spRX[1], giris);
        put(s->spRX[2], cikis);
        std::array<double, 5> d{};
        for (int j = 0; j < days.size(); ++j)
            d[size_t(j)] = days[j];
        putDays(s, d);
        // Old values are planted so the test can tell which outcomes clear them or rewrite them.
        put(s->spRX[12], 777); // an old amount
        // An earlier calculation's results.
        for (int i = 35; i <= 41; ++i)
            put(s->spRX[size_t(i)], 888);
        s->lblGoster[5]->setText("NET : 888,00");
        // SskGunTamam starts opposite to the expected outcome, so the check itself must set it.
        s->SskGunTamam = !uygun;
        s->btnKaydet->setEnabled(true);

        s->btnPuantaj->click();
        QCOMPARE(s->SskGunTamam, uygun);
        QCOMPARE(env.responder.messages.isEmpty(), title.isEmpty());
        if (!title.isEmpty()) {
            const auto &m = env.responder.messages.first();
            QCOMPARE(m.title, title);
            QCOMPARE(m.icon(), platform::ui::Icon::Critical);
            if (title == "GENEL HATA")
                QCOMPARE(errorSection(m), text);
            else
                QCOMPARE(m.text, text);
        }
        if (!uygun) {
            // One message only; no calculation, no ceiling test.
            QCOMPARE(env.responder.messages.size(), 1);
            QVERIFY(!calcState().PuantajHesaplandi);
            QVERIFY(s->btnKaydet->isEnabled());
            // A refusal hands focus back to the first day box, spRX[5].
            QVERIFY(focusIn(s->spRX[5]));
            // Nothing of the earlier calculation stays.
            for (int i = 35; i <= 41; ++i)
                QCOMPARE(shown(s->spRX[size_t(i)]), QString());
            QCOMPARE(s->lblGoster[5]->text(), QString());
            QCOMPARE(calcState().sonuc.MthBrut, 0.0);
        } else {
            // Accepted rows never show more than 30 SGK days, even the row with 31 July days.
            QVERIFY(core::NumOrZeroValue(shown(s->spRX[22])) <= 30);
        }
        // Only a gross-paid month has its day amounts rewritten.
        // (A gross-paid month whose count failed has them emptied.)
        QCOMPARE(shown(s->spRX[12]) == QStringLiteral("777,00"),
                 hesaplama == "N" || text == "SSK Gun Uygun" || text.contains("0-255"));
        // A net-paid month stops after the check for now.
        QCOMPARE(calcState().PuantajHesaplandi, uygun && hesaplama == "B");
    }

    // With cmbTip at index 0, SskGunUygun still counts the days. 20 days pass, while 27 + 4 = 31
    // is refused with one Dikkat!!! message and an emptied total.
    void checkWithoutWageType()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "", "B", 100);
        QCOMPARE(s->cmbTip->currentIndex(), 0);
        putDays(s, {20, 0, 0, 0, 0});
        QVERIFY(s->SskGunUygun());
        QVERIFY(s->SskGunTamam);
        QVERIFY(env.responder.messages.isEmpty());
        putDays(s, {27, 4, 0, 0, 0});
        QVERIFY(!s->SskGunUygun());
        QVERIFY(!s->SskGunTamam);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat!!!"));
        QCOMPARE(shown(s->spRX[22]), QString());

        // The bulk run keeps the messages back; the outcome is the same.
        s->TopluHesap = true;
        // With TopluHesap set, refusals come back without a new message, so the count stays at 1
        // through both calls.
        QVERIFY(!s->SskGunUygun());
        putDays(s, {20, 0, 0, 0, 0});
        // Even as a monthly card, 20 July days are refused.
        s->cmbTip->setCurrentIndex(1);
        QVERIFY(!s->SskGunUygun());
        QCOMPARE(env.responder.messages.size(), 1);
    }

    void wageTypeQuestion_data()
    {
        // Columns: the cmbTip index to select, the queued answer to the question, whether
        // frm_Personel is registered, and whether the user keeps read rights.
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("right");
        QTest::newRow("No") << 0 << int(platform::ui::vbNo) << true << true;
        QTest::newRow("Yes, no card screen") << 0 << int(platform::ui::vbYes) << false << true;
        QTest::newRow("Yes, card screen") << 0 << int(platform::ui::vbYes) << true << true;
        QTest::newRow("nothing chosen, Yes, card screen") << -1 << int(platform::ui::vbYes) << true << true;
        QTest::newRow("Yes, no read right") << 0 << int(platform::ui::vbYes) << true << false;
    }
    void wageTypeQuestion()
    {
        QFETCH(int, item);
        QFETCH(int, answer);
        QFETCH(bool, registered);
        QFETCH(bool, right);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openWith(f, "1", "B", 3000);
        QPointer<frm_puantaj> guard(s);
        // The timesheet becomes the open form and the main form is disabled, so the no-rights path
        // can be seen resetting both.
        core::AcikForm() = s;
        core::anaform()->setEnabled(false);
        // Index 0 or −1 leaves no wage type chosen, which raises the question in place of the day
        // check.
        s->cmbTip->setCurrentIndex(item);
        putDays(s, {30, 0, 0, 0, 0});
        g_kartTcno.clear();
        g_kartSayisi = 0;
        if (registered)
            core::registerScreen("frm_Personel", [] {
                auto *w = new QWidget;
                w->setObjectName("frm_Personel");
                return w;
            });
        // Instead of running a modal loop, the handler records the card screen's tcno and returns
        // 0 at once.
        env.responder.onModal = [](QWidget *w) {
            if (w->objectName() == "frm_Personel") {
                g_kartTcno = w->property("GunBilgisiYOK").toString();
                ++g_kartSayisi;
            }
            return 0;
        };
        // User 999 has no rights, so handing over to the card screen is refused with a second
        // message.
        if (!right)
            core::user().KullaniciId = 999; // a user without rights
        core::user().OkumaHakki = true;
        core::user().YazmaHakki = true;
        // Set beforehand so the test can see the question clearing it.
        calcState().PuantajHesaplandi = true;
        env.responder.answers.enqueue(answer);

        s->btnPuantaj->click();
        const auto &q = env.responder.messages.first();
        QCOMPARE(q.text, kSoru);
        QCOMPARE(q.title, QStringLiteral("DİKKAT"));
        QCOMPARE(q.icon(), platform::ui::Icon::Question);
        QCOMPARE(q.defaultButton(), int(platform::ui::vbNo));
        QVERIFY(!calcState().PuantajHesaplandi);
        QCOMPARE(shown(s->spRX[22]), QString()); // no check, no calculation

        // The card screen is reached only on Yes, with the screen registered and read rights kept,
        // and it receives the card's tcno.
        const bool handedOver = answer == platform::ui::vbYes && registered && right;
        QCOMPARE(g_kartSayisi, handedOver ? 1 : 0);
        if (handedOver)
            QCOMPARE(g_kartTcno, kTcno);
        // On No, or with no screen registered, nothing more is shown and the timesheet stays open.
        // An unregistered screen is named on the main form's status bar instead.
        if (answer == platform::ui::vbNo || !registered) {
            QCOMPARE(env.responder.messages.size(), 1);
            // The rights in memory stay those of the timesheet.
            QVERIFY(core::user().OkumaHakki && core::user().YazmaHakki);
            QVERIFY(s->isVisible());
            QCOMPARE(core::anaform()->StatusBar1->currentMessage(),
                     registered ? QString() : QStringLiteral("Bu bölüm henüz programda yok: frm_Personel"));
        } else if (!right) {
            QCOMPARE(env.responder.messages.size(), 2);
            QCOMPARE(env.responder.last().text,
                     QStringLiteral("Programa giriş yetkiniz yok.\r\nLütfen sistem yetkilisi ile görüşünüz."));
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
            QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
            QVERIFY(core::AcikForm().isNull());
            QVERIFY(core::anaform()->isEnabled());
        }
        // Yes with a registered screen ends the timesheet through a deferred delete, whether
        // rights are kept or not; flushing deferred deletions nulls the guard.
        if (answer == platform::ui::vbYes && registered) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(guard.isNull());
        }
        // Unregisters frm_Personel so that later tests start without it.
        if (registered)
            core::registerScreen("frm_Personel", {});
    }
};

// Hands the class to PERSONEL_TEST from testregistry.h. The moc include below supplies the
// Q_OBJECT code for this file's class.
PERSONEL_TEST(TestFrmPuantajCalc);
#include "tst_frm_puantaj_calc.moc"
