// A stored month is the calculation of the values stored with it: hours
// back to zero take their amount with them, a net-paid month's day amounts
// make its gross, a month keeps the wage it was calculated with, a pensioner
// pays no unemployment insurance; and over months drawn at random every stored row
// is the calculation of its inputs alone.
#include "box_answerer.h"
#include "../screens/fixture.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "table_parts.h"
#include "testregistry.h"
#include "../screens/timesheet_clerk.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/ui/grid_utils.h"
#include "payroll/engine/deductions.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "payroll/model/timesheet_calc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <array>

using payroll::calcState;
using payroll::frm_puantaj;
using payroll::PuantajSatiri;
using platform::grid::Grid;
namespace ui = platform::ui;
using timesheet::activate;
using timesheet::boxValue;
using timesheet::clickRow;
using timesheet::kAli;
using timesheet::kVeli;
using timesheet::notItsCalculation;
using timesheet::put;
using timesheet::row;

namespace {

// The 2016 law set of the timesheet's tests with the AGİ's yearly base and
// two income codes.
void lawAndFirm(double tavan = 100000)
{
    timesheet::lawAndFirm(tavan);
    PuantajFixture::exec(core::dbSabit, "UPDATE KanunParametreleri SET AGIyillik = 19764");
    PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1'), (6, 'Prim', '1', '1')");
}

// A card with the SGK status "1" or "2" (a pensioner), taking the AGİ.
void card(const QString &tc, const QString &ad, const QString &hesap, const QString &tip, double ucret,
          const QString &statu = "1")
{
    timesheet::card(tc, ad, hesap, tip, ucret, {{"Per_SSKStatu", statu}, {"Per_AGI", "1"}});
}

// The law and firm, and ALİ and VELİ gross-paid monthly at 3.000.
void twoMonthlyCards()
{
    lawAndFirm();
    card(kAli, "ALİ", "B", "1", 3000);
    card(kVeli, "VELİ", "B", "1", 3000);
}

// Digits typed into the emptied box (Delete first), then Enter, or left
// in its editor; no digits leaves the box empty.
void type(Grid *box, const QString &digits, bool withEnter = true)
{
    box->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    for (const QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + c.digitValue()));
    if (withEnter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

std::int64_t k(double v) { return payroll::kurus(v); }

// How the stored month's amounts fail to add up to its gross and its net;
// empty when they add up to the kuruş. A gross-paid month's gross is its day
// and hour amounts, bonus and extra incomes; a net-paid month's its day and
// hour amounts, which carry the gross of its bonus and extra incomes (their
// boxes keep the nets agreed). Its net is the gross less the premiums,
// taxes and deductions, plus the AGİ.
QStringList amountsDoNotAddUp(const PuantajSatiri &r, bool netten)
{
    std::int64_t brut = 0;
    for (int i : {1, 3, 5, 7, 9, 13, 15})
        brut += k(r.gunler[size_t(i)]);
    brut -= k(r.gunler[11]);
    if (!netten) {
        brut += k(r.gunler[16]);
        for (double t : r.ekGelirTutar)
            if (t > 0)
                brut += k(t);
    }
    QStringList l;
    if (brut != k(r.sonuc.MthBrut))
        l << QStringLiteral("amounts %1, gross %2").arg(brut).arg(k(r.sonuc.MthBrut));
    std::int64_t kesinti = 0;
    for (double t : r.ekGiderTutar)
        kesinti += k(t);
    const payroll::HesapSonuc &s = r.sonuc;
    const std::int64_t net = k(s.MthBrut) - k(s.PuaSigorta) - k(s.PuaIssizlikIsci) - k(s.PuaVergi)
        - k(s.PuaDamgaVergisi) - kesinti + k(s.PuaAgi);
    if (net != k(s.PuaNetUcret))
        l << QStringLiteral("net of the amounts %1, stored %2").arg(net).arg(k(s.PuaNetUcret));
    return l;
}

// The fresh calculation of a month of the card's wage with the given days
// and nothing else: what a month whose extra boxes went back to empty is.
PuantajSatiri plainMonth(const QString &tc, int yil, int ay, const std::array<double, 5> &gunler)
{
    PuantajSatiri r;
    r.anahtar = payroll::AyAnahtari{tc, yil, ay};
    for (int j = 0; j < 5; ++j)
        r.gunler[size_t(2 * j)] = gunler[size_t(j)];
    core::Database db = core::openDatabase(core::dbPersonel);
    return payroll::kayitliAyinHesabi(payroll::CalcState{}, db, r).value_or(PuantajSatiri{});
}

} // namespace

class TestTimesheetInputs : public QObject {
    Q_OBJECT
private slots:
private:
    // A monthly gross of 3.000, 26 + 4 days and 8 hours in an hour box (the
    // overtime 150,00), the box then set back to 0 or emptied, before or
    // after "Maaş Hesapla", with or without Enter; saved with "Kaydet" or
    // with "Evet" to the question on leaving: the month stored has no hours
    // and no amount for them, the gross and net of 26 + 4 days alone, and
    // is the calculation of its inputs.
    // Each function takes every third row: a timesheet calculated and left
    // takes long on a busy machine.
    void hoursBackToZeroRows(testing::TablePart part)
    {
        QTest::addColumn<int>("kutu");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<bool>("hesapladiktanSonra");
        QTest::addColumn<bool>("enterBasildi");
        QTest::addColumn<QString>("ile");
        int n = 0;
        for (int kutu : {15, 17, 19})
            for (const QString deger : {"0", ""})
                for (bool sonra : {true, false})
                    for (const QString ile : {"Kaydet", "Evet"}) {
                        const bool enter = ++n % 2 == 0;
                        if (part.takes())
                            QTest::newRow(qPrintable(QStringLiteral("box %1 to %2, %3, %4Enter, %5")
                                                         .arg(kutu)
                                                         .arg(deger.isEmpty() ? QStringLiteral("empty") : deger,
                                                              sonra ? QStringLiteral("after the calculation")
                                                                    : QStringLiteral("before it"),
                                                              enter ? QString() : QStringLiteral("no "), ile)))
                                << kutu << deger << sonra << enter << ile;
                    }
    }
    void hoursBackToZero()
    {
        QFETCH(int, kutu);
        QFETCH(QString, deger);
        QFETCH(bool, hesapladiktanSonra);
        QFETCH(bool, enterBasildi);
        QFETCH(QString, ile);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        twoMonthlyCards();
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        QCOMPARE(s->lblGoster[0]->text(), kAli);

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter", "Enter"});
        double tutar = 0;
        QString enterdenSonra;
        testing::inEventLoop([&] {
            type(s->spRX[5], "26");
            type(s->spRX[6], "4");
            type(s->spRX[size_t(kutu)], "8");
            tutar = boxValue(s->spRX[size_t(kutu + 1)]);
            if (hesapladiktanSonra)
                QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            type(s->spRX[size_t(kutu)], deger, enterBasildi);
            enterdenSonra = shown(s->spRX[size_t(kutu + 1)]);
            if (!hesapladiktanSonra)
                QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            if (ile == "Kaydet")
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
            else
                clickRow(s, 2);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts.size(), 1); // the confirmation or the question on leaving
        // 8 hours of 3.000 / 30 / 8: 100,00, at 2 and 1,5 for the overtime.
        QCOMPARE(tutar, kutu == 15 ? 100.0 : kutu == 17 ? 200.0 : 150.0);
        // Enter takes the amount away at once.
        if (enterBasildi)
            QCOMPARE(enterdenSonra, QString());

        const std::optional<PuantajSatiri> r = row(kAli, 2016, 3);
        QVERIFY(r);
        const int saat = kutu - 4; // the column of the hours: 11, 13, 15
        QCOMPARE(r->gunler[size_t(saat)], 0.0);
        QCOMPARE(r->gunler[size_t(saat + 1)], 0.0);
        const PuantajSatiri duz = plainMonth(kAli, 2016, 3, {26, 4, 0, 0, 0});
        QCOMPARE(r->sonuc.MthBrut, 3000.0);
        QCOMPARE(duz.sonuc.MthBrut, 3000.0);
        QCOMPARE(r->sonuc.PuaNetUcret, duz.sonuc.PuaNetUcret);
        QCOMPARE(core::Format(r->sonuc.PuaNetUcret, "#,###.00"), QStringLiteral("2.268,26"));
        QCOMPARE(notItsCalculation(kAli, 2016, 3), QStringList());
        QCOMPARE(amountsDoNotAddUp(*r, false), QStringList());
        if (ile == "Evet") {
            QCOMPARE(s->lblGoster[0]->text(), kVeli);
            return;
        }
        // Shown as stored.
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(boxValue(s->spRX[size_t(kutu + 1)]), 0.0);
        QCOMPARE(boxValue(s->spRX[35]), 3000.0);
        QCOMPARE(s->lblGoster[5]->text(), payroll::netEtiketi(r->sonuc.PuaNetUcret));
    }

private slots:
    PERSONEL_TABLE_PART(hoursBackToZero, 1, 3)
    PERSONEL_TABLE_PART(hoursBackToZero, 2, 3)
    PERSONEL_TABLE_PART(hoursBackToZero, 3, 3)

    // A net-paid month of fewer days than the month has, or of more than 30:
    // the day amounts share the gross of the days worked at one daily gross,
    // the last kind taking the rounding rest, and add up with the hour
    // amounts to the gross, on disk and on the screen.
    void netPaidDayAmountsMakeTheGross_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<double>("ucret");
        QTest::addColumn<int>("ay");
        QTest::addColumn<QList<int>>("gunler"); // normal, weekend, holiday; then the missing days
        QTest::addColumn<int>("fazlaMesai");
        QTest::newRow("daily 102, April, 21 + 4 + 2 and 3 missing") << "2" << 102.0 << 4 << QList<int>{21, 4, 2, 3} << 0;
        QTest::newRow("daily 102, July, 27 + 4") << "2" << 102.0 << 7 << QList<int>{27, 4, 0, 0} << 0;
        QTest::newRow("daily 102, February, 20 + 4 + 1 and 4 missing") << "2" << 102.0 << 2 << QList<int>{20, 4, 1, 4}
                                                                     << 6;
        QTest::newRow("monthly 2.400, February, 20 + 4 + 2 and 3 missing")
            << "1" << 2400.0 << 2 << QList<int>{20, 4, 2, 3} << 0;
        QTest::newRow("monthly 2.400, July, 22 + 4 + 2 and 3 missing") << "1" << 2400.0 << 7 << QList<int>{22, 4, 2, 3}
                                                                       << 5;
        QTest::newRow("monthly 2.400, April, 21 + 4 + 2 and 3 missing")
            << "1" << 2400.0 << 4 << QList<int>{21, 4, 2, 3} << 0;
    }
    void netPaidDayAmountsMakeTheGross()
    {
        QFETCH(QString, tip);
        QFETCH(double, ucret);
        QFETCH(int, ay);
        QFETCH(QList<int>, gunler);
        QFETCH(int, fazlaMesai);
        testing::TestEnv env;
        PuantajFixture f(env, QStringLiteral("10.%1.2016").arg(ay, 2, 10, QLatin1Char('0')));
        lawAndFirm();
        card(kAli, "ALİ", "N", tip, ucret);
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter"});
        std::array<double, 5> gosterilen{};
        double brutGosterilen = 0;
        testing::inEventLoop([&] {
            type(s->spRX[5], QString::number(gunler[0]));
            type(s->spRX[6], QString::number(gunler[1]));
            if (gunler[2])
                type(s->spRX[7], QString::number(gunler[2]));
            if (gunler[3])
                type(s->spRX[43], QString::number(gunler[3]));
            if (fazlaMesai)
                type(s->spRX[19], QString::number(fazlaMesai));
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            for (int j = 0; j < 5; ++j)
                gosterilen[size_t(j)] = boxValue(s->spRX[size_t(10 + j)]);
            brutGosterilen = boxValue(s->spRX[35]);
            QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts.size(), 1);
        const std::optional<PuantajSatiri> r = row(kAli, 2016, ay);
        QVERIFY(r);
        QCOMPARE(amountsDoNotAddUp(*r, true), QStringList());
        QCOMPARE(notItsCalculation(kAli, 2016, ay), QStringList());
        // One daily gross: each kind its days' share of the days' gross.
        const std::int64_t gunlerinBrutu = k(r->sonuc.MthBrut) - k(r->gunler[13]) - k(r->gunler[15]) + k(r->gunler[11]);
        const int odenen = gunler[0] + gunler[1] + gunler[2];
        const int son = gunler[2] ? 2 : 1;
        for (int j = 0; j < son; ++j)
            QCOMPARE(k(r->gunler[size_t(2 * j + 1)]), core::bolYuvarla(gunlerinBrutu * gunler[j], odenen));
        QVERIFY(fazlaMesai == 0 || r->gunler[15] > 0);
        // The screen showed what was stored.
        for (int j = 0; j < 5; ++j)
            QCOMPARE(k(gosterilen[size_t(j)]), k(r->gunler[size_t(2 * j + 1)]));
        QCOMPARE(k(brutGosterilen), k(r->sonuc.MthBrut));
    }

    // A wage typed over the card's for one month is stored with it: the
    // month reopened shows it, and "Maaş Düzelt", "Maaş Hesapla" and
    // "Kaydet" recalculate it on it with only the confirmation; the carry
    // starts the next month from the card's wage.
    void typedWageIsTheMonths()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        twoMonthlyCards();
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.000,00"));

        testing::RealMessageBoxes realBoxes;
        std::optional<testing::BoxAnswerer> answerer(std::in_place, QStringList{"Enter"});
        testing::inEventLoop([&] {
            type(s->spRX[0], "3500");
            type(s->spRX[5], "26");
            type(s->spRX[6], "4");
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        });
        QCoreApplication::processEvents();
        QCOMPARE(answerer->texts.size(), 1);
        std::optional<PuantajSatiri> r = row(kAli, 2016, 3);
        QVERIFY(r && r->ucret);
        QCOMPARE(*r->ucret, 3500.0);
        QCOMPARE(r->sonuc.MthBrut, 3500.0);
        QCOMPARE(notItsCalculation(kAli, 2016, 3), QStringList());
        // Shown as stored, and again when reopened from the list.
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.500,00"));
        answerer.emplace(QStringList{});
        testing::inEventLoop([&] {
            clickRow(s, 2);
            clickRow(s, 1);
        });
        QCoreApplication::processEvents();
        QCOMPARE(answerer->texts.size(), 0);
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.500,00"));

        // Recalculated on its own wage.
        answerer.emplace(QStringList{"Enter"});
        testing::inEventLoop([&] {
            QTest::mouseClick(s->cmdDuzelt, Qt::LeftButton);
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        });
        QCoreApplication::processEvents();
        QCOMPARE(answerer->texts.size(), 1);
        QVERIFY(answerer->texts.first().contains("kayıt edilecektir"));
        r = row(kAli, 2016, 3);
        QCOMPARE(*r->ucret, 3500.0);
        QCOMPARE(r->sonuc.MthBrut, 3500.0);

        // The carry: April from the card's wage.
        answerer.emplace(QStringList{"Yes"});
        testing::inEventLoop([&] { QTest::mouseClick(s->PuaAktar, Qt::LeftButton); });
        QCoreApplication::processEvents();
        QVERIFY(!answerer->stuck);
        const std::optional<PuantajSatiri> nisan = row(kAli, 2016, 4);
        QVERIFY(nisan && nisan->ucret);
        QCOMPARE(*nisan->ucret, 3000.0);
        QCOMPARE(nisan->sonuc.MthBrut, 3000.0);
        QCOMPARE(notItsCalculation(kAli, 2016, 4), QStringList());
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("4"));
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.000,00"));
        answerer.reset();
    }

    // A month stored before the wage was kept reads the card's: shown, and
    // recalculated on it.
    void monthStoredBeforeReadsTheCardsWage()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        lawAndFirm();
        card(kAli, "ALİ", "B", "1", 3200);
        PuantajFixture::exec(core::dbPersonel,
                             "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_NORMALGELIR, "
                             "PUA_HAFTATATILI, PUA_HAFTATATILIGELIR, PUA_SSKGUNU, PUA_MTH_BRUT) "
                             "VALUES (?, 2016, 3, 26, 2600, 4, 400, 30, 3000)",
                             {kAli});
        frm_puantaj *s = f.open();
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.200,00"));
        const std::optional<PuantajSatiri> r = row(kAli, 2016, 3);
        QVERIFY(r && !r->ucret);
        core::Database db = core::openDatabase(core::dbPersonel);
        const std::optional<PuantajSatiri> fresh = payroll::kayitliAyinHesabi(payroll::CalcState{}, db, *r);
        QVERIFY(fresh && fresh->ucret);
        QCOMPARE(*fresh->ucret, 3200.0);
        QCOMPARE(fresh->sonuc.MthBrut, 3200.0);
    }

    // A pensioner (SGK status "2") in a firm whose unemployment switch is
    // on: neither share on the screen or on disk; he pays income tax. His
    // month stored before with the shares keeps them until calculated again.
    void pensionerPaysNoUnemployment()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        lawAndFirm();
        card(kAli, "ALİ", "B", "1", 3000, "2");
        PuantajFixture::exec(core::dbPersonel,
                             "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_NORMALGELIR, "
                             "PUA_HAFTATATILI, PUA_HAFTATATILIGELIR, PUA_SSKGUNU, PUA_MTH_BRUT, PUA_ISSIZLIKISCI, "
                             "PUA_ISSIZLIKISVEREN) VALUES (?, 2016, 2, 26, 2600, 4, 400, 30, 3000, 30, 60)",
                             {kAli});
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("2-EMEKLİ"));
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        QCOMPARE(boxValue(s->spRX[37]), 0.0);
        QCOMPARE(calcState().sonuc.PuaIssizlikIsveren, 0.0);
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        const std::optional<PuantajSatiri> r = row(kAli, 2016, 3);
        QVERIFY(r);
        QCOMPARE(r->sonuc.PuaIssizlikIsci, 0.0);
        QCOMPARE(r->sonuc.PuaIssizlikIsveren, 0.0);
        QVERIFY(r->sonuc.PuaVergi > 0);
        QCOMPARE(notItsCalculation(kAli, 2016, 3), QStringList());
        QCOMPARE(amountsDoNotAddUp(*r, false), QStringList());

        // February as stored, then calculated again.
        s->ZamanSec_Click(2);
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("2"));
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(boxValue(s->spRX[37]), 30.0);
        s->cmdDuzelt->click();
        s->btnPuantaj->click();
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        const std::optional<PuantajSatiri> subat = row(kAli, 2016, 2);
        QCOMPARE(subat->sonuc.PuaIssizlikIsci, 0.0);
        QCOMPARE(subat->sonuc.PuaIssizlikIsveren, 0.0);
        QCOMPARE(boxValue(s->spRX[37]), 0.0);
    }

private:
    // Months drawn by a generator that starts alike each run: gross- and net-paid, monthly and
    // daily, every month length, days short of the month and above 30,
    // hours, bonus, extra incomes and deductions; then changes after the
    // calculation (hours set to 0 or emptied, a wage typed over, a bonus, an
    // income, a day moved) and the way out (Kaydet, or "Evet" to the
    // question on leaving). Every month stored is the calculation of its
    // inputs alone, column by column, and its amounts add up to its gross
    // and its net.
    // Four walks of 18 months, each from its own start value in a world of
    // its own, one to a function: months through the screen take long on a
    // busy machine.
    void randomMonthsStoreTheirOwnCalculationRows(testing::TablePart part)
    {
        QTest::addColumn<quint32>("baslangic");
        for (quint32 baslangic : {79u, 83u, 89u, 97u})
            if (part.takes())
                QTest::newRow(qPrintable(QStringLiteral("start %1").arg(baslangic))) << baslangic;
    }
    void randomMonthsStoreTheirOwnCalculation()
    {
        QFETCH(quint32, baslangic);
        testing::TestEnv env;
        PuantajFixture f(env, "10.01.2016");
        lawAndFirm(9000);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "N", "1", 2400);
        card("33333333330", "CEM", "B", "2", 110);
        card("44444444440", "DEMİR", "N", "2", 95);
        card("55555555550", "EMRE", "B", "1", 4100, "2");
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        const QStringList kisiler{kAli, kVeli, "33333333330", "44444444440", "55555555550"};
        QRandomGenerator rnd(baslangic);
        int kaydedilen = 0, sifirlanan = 0, ucretli = 0, kisaAy = 0;
        QSet<int> uzunluklar;
        // The first four months one of each length from 28 to 31 days, in a
        // drawn order.
        std::array<int, 4> uzunlukSirasi{28, 29, 30, 31};
        std::shuffle(uzunlukSirasi.begin(), uzunlukSirasi.end(), rnd);
        // The changes after the calculation in a drawn order, each in turn.
        std::array<int, 7> degisiklikSirasi{0, 1, 2, 3, 4, 5, 6};
        std::shuffle(degisiklikSirasi.begin(), degisiklikSirasi.end(), rnd);
        int hesaplanan = 0;
        for (int i = 0; i < 18; ++i) {
            // A month of 2016 or 2017.
            int yil = 0, ay = 0;
            do {
                yil = 2016 + int(rnd.bounded(2));
                ay = 1 + int(rnd.bounded(12));
            } while (i < 4 && payroll::ayinGunSayisi(yil, ay) != uzunlukSirasi[size_t(i)]);
            env.responder.answers.enqueue(ui::vbNo); // a month left unsaved goes
            s->TXTzaman[0]->setText(QString::number(yil));
            s->TXTzaman[1]->setText(QString::number(ay));
            s->DonemAyarla();
            s->PersonelDoldur();
            env.responder.answers.clear();
            const int kisi = 1 + int(rnd.bounded(5));
            env.responder.answers.enqueue(ui::vbNo);
            s->sprPersonel->SetActiveCell(1, kisi);
            env.responder.answers.clear();
            const QString tc = core::GetSprTxt(s->sprPersonel, kisi, 4).trimmed();
            if (s->lblGoster[0]->text() != tc)
                s->PersonelOKU(kisi);
            if (!s->frmHesap->isEnabled())
                s->cmdDuzelt->click();
            const int kisiNo = int(kisiler.indexOf(tc));
            const bool gunluk = kisiNo == 2 || kisiNo == 3;
            const bool netten = kisiNo == 1 || kisiNo == 3;
            const int ayGunu = payroll::ayinGunSayisi(yil, ay);
            uzunluklar.insert(ayGunu);
            // Missing days now and then; the rest of the month paid.
            const int eksik = rnd.bounded(3) == 0 ? 1 + int(rnd.bounded(4)) : 0;
            const int gun = gunluk || eksik ? ayGunu - eksik : 30;
            kisaAy += gun < 30 ? 1 : 0;
            const int haftaSonu = 4 + int(rnd.bounded(2));
            const int tatil = int(rnd.bounded(3));
            for (int b : {15, 16, 17, 18, 19, 20, 21, 23, 24, 29, 30, 43})
                put(s->spRX[size_t(b)], QString());
            // The two deduction rows typed into have their code.
            s->txtG[6]->setText("3");
            s->txtG[7]->setText("3");
            put(s->spRX[5], gun - haftaSonu - tatil);
            put(s->spRX[6], haftaSonu);
            put(s->spRX[7], tatil);
            put(s->spRX[8], QString());
            put(s->spRX[9], QString());
            if (eksik)
                type(s->spRX[43], QString::number(eksik));
            for (int b : {15, 17, 19})
                if (rnd.bounded(3) == 0)
                    type(s->spRX[size_t(b)], QString::number(1 + rnd.bounded(10)), rnd.bounded(2));
            if (rnd.bounded(3) == 0)
                put(s->spRX[21], 50 * (1 + int(rnd.bounded(10))));
            if (rnd.bounded(3) == 0) {
                s->txtG[0]->setText("5");
                s->txtAciklama[0]->setText("Yol");
                s->gelirBayraklariYaz(0, "01");
                put(s->spRX[23], 40 + int(rnd.bounded(300)));
            }
            if (rnd.bounded(2))
                type(s->spRX[29], QString::number(10 + rnd.bounded(200)));
            s->btnPuantaj->click();
            if (!calcState().PuantajHesaplandi)
                continue;
            // Changes after the calculation.
            const bool enter = rnd.bounded(2);
            switch (degisiklikSirasi[size_t(hesaplanan++ % 7)]) {
            case 0:
            case 1: {
                const int b = 15 + 2 * int(rnd.bounded(3));
                type(s->spRX[size_t(b)], "8");
                type(s->spRX[size_t(b)], rnd.bounded(2) ? "0" : "", enter);
                ++sifirlanan;
                break;
            }
            case 2:
                type(s->spRX[0], QString::number(gunluk ? 80 + rnd.bounded(60) : 2000 + rnd.bounded(3000)), enter);
                ++ucretli;
                break;
            case 3:
                type(s->spRX[21], QString::number(rnd.bounded(900)), enter);
                break;
            case 4:
                type(s->spRX[19], QString::number(1 + rnd.bounded(9)), enter);
                break;
            case 5:
                type(s->spRX[30], QString::number(rnd.bounded(400)), enter);
                break;
            default:
                put(s->spRX[5], boxValue(s->spRX[5]) - 1);
                put(s->spRX[8], 1);
                break;
            }
            const std::optional<PuantajSatiri> once = row(tc, yil, ay);
            env.responder.answers.enqueue(ui::vbYes);
            if (rnd.bounded(2))
                s->btnKaydet->click();
            else
                s->btnSonraki->click();
            env.responder.answers.clear();
            const std::optional<PuantajSatiri> sonra = row(tc, yil, ay);
            if (!sonra || (once && payroll::ayniAy(*once, *sonra)))
                continue;
            ++kaydedilen;
            const QString kim = QStringLiteral("%1 %2/%3 %4: ").arg(i).arg(ay).arg(yil).arg(tc);
            const QStringList farklar = notItsCalculation(tc, yil, ay);
            QVERIFY2(farklar.isEmpty(), qPrintable(kim + farklar.join("; ")));
            const QStringList parcalar = amountsDoNotAddUp(*sonra, netten);
            QVERIFY2(parcalar.isEmpty(), qPrintable(kim + parcalar.join("; ")));
            QVERIFY(sonra->ucret);
            if (kisiNo == 4)
                QCOMPARE(sonra->sonuc.PuaIssizlikIsci + sonra->sonuc.PuaIssizlikIsveren, 0.0);
        }
        QVERIFY2(kaydedilen >= 9 && sifirlanan >= 2 && ucretli >= 2 && kisaAy >= 2 && uzunluklar.size() == 4,
                 qPrintable(QStringLiteral("%1 stored, %2 hours back to 0, %3 wages typed, %4 short months, %5 "
                                           "lengths")
                                .arg(kaydedilen)
                                .arg(sifirlanan)
                                .arg(ucretli)
                                .arg(kisaAy)
                                .arg(uzunluklar.size())));
    }

private slots:
    PERSONEL_TABLE_PART(randomMonthsStoreTheirOwnCalculation, 1, 4)
    PERSONEL_TABLE_PART(randomMonthsStoreTheirOwnCalculation, 2, 4)
    PERSONEL_TABLE_PART(randomMonthsStoreTheirOwnCalculation, 3, 4)
    PERSONEL_TABLE_PART(randomMonthsStoreTheirOwnCalculation, 4, 4)
};

PERSONEL_TEST(TestTimesheetInputs);
#include "tst_timesheet_inputs.moc"
