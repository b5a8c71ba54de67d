#include "cell_box_keys.h"
#include "../screens/fixture.h"
#include "box_answerer.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "table_parts.h"
#include "testregistry.h"

#include "core/screens/frm_kurumSec.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"
#include "payroll/model/timesheet_calc.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

const QString kAli = QStringLiteral("11111111110");
const QString kVeli = QStringLiteral("22222222220");
const QString kSoru = QStringLiteral("ALİ KAYA isimli personele ait 2016 - Temmuz puantajı kaydedilmemiş.\r\n"
                                     "Şimdi kaydetmek istermisiniz ?");
const QString kHesapYok = QStringLiteral("Puantaj hesabı yapılmamış.");

// Two gross-paid persons of one monthly wage, listed from 2010 on, under a
// law set from `lawFrom` with the SGK ceiling `tavan`.
void twoCards(const QString &lawFrom, double tavan, double ucret)
{
    PuantajFixture::lawSet(lawFrom, tavan);
    for (const auto &[tc, ad] : {std::pair{kAli, "ALİ"}, std::pair{kVeli, "VELİ"}})
        PuantajFixture::card({{"Per_Tcno", tc},
                              {"Per_Ad", ad},
                              {"Per_Soyad", "KAYA"},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"},
                              {"Per_UcretTipi", "1"},
                              {"Per_HesaplamaTipi", "B"},
                              {"Per_Ucret", ucret}});
    PuantajFixture::firm("E", "E", "E");
}

// Two persons with a monthly wage of 3000.
void cards() { twoCards("2010-01-01", 100000, 3000); }

int savedMonths(const QString &tc)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = 7", {tc})
        .toInt();
}

// The clerk's keys go where the focus is.
void type(const QString &keys)
{
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c == u'.' ? Qt::Key_Tab : Qt::Key(Qt::Key_0 + c.digitValue()));
}

// The month of the first person as the clerk leaves it: days typed and
// "Maaş Hesapla" pressed, or only a bonus typed.
void enterMonth(frm_puantaj *s, bool computed)
{
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(s->lblGoster[0]->text(), kAli);
    s->spRX[5]->setFocus();
    type("26.");
    s->spRX[6]->setFocus();
    type("4.");
    if (computed) {
        QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
        QVERIFY(calcState().PuantajHesaplandi);
    } else {
        s->spRX[21]->setFocus();
        type("150.");
    }
}

void clickRow(frm_puantaj *s, int row)
{
    Grid *grid = s->sprPersonel;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The ways out of the month, and how each shows that it was taken.
struct Way {
    std::function<void(frm_puantaj *)> take;
    std::function<bool(frm_puantaj *)> taken;
};

Way way(const QString &name)
{
    if (name == "person")
        return {[](frm_puantaj *s) { clickRow(s, 2); }, [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    // The same person's row: the month is reloaded, saved or not.
    if (name == "same person")
        return {[](frm_puantaj *s) { clickRow(s, 1); },
                [](frm_puantaj *s) { return shown(s->spRX[5]).isEmpty() || !s->frmHesap->isEnabled(); }};
    if (name == "next person")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->btnSonraki, Qt::LeftButton); },
                [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    if (name == "period arrow")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->ZamanSec[3], Qt::LeftButton); },
                [](frm_puantaj *s) { return s->TXTzaman[1]->text() == "8"; }};
    if (name == "typed period")
        return {[](frm_puantaj *s) {
                    s->TXTzaman[1]->setFocus();
                    type("5");
                },
                [](frm_puantaj *s) { return s->TXTzaman[1]->text() == "5"; }};
    if (name == "letter")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->optF[25], Qt::LeftButton); }, // V
                [](frm_puantaj *s) { return s->lblGoster[0]->text() == kVeli; }};
    if (name == "institution")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->cmdKurumDegistir, Qt::LeftButton); },
                [](frm_puantaj *) { return core::data().AktifKurumNo == 2; }};
    if (name == "bulk")
        return {[](frm_puantaj *s) { QTest::mouseClick(s->btnIlkMaas, Qt::LeftButton); },
                [](frm_puantaj *s) { return s->frm_Toplu->isVisible(); }};
    return {[](frm_puantaj *s) { QTest::mouseClick(s->XPButton2, Qt::LeftButton); },
            [](frm_puantaj *s) { return !s->isVisible(); }};
}

const QStringList kWays{"person", "same person", "next person", "period arrow", "typed period", "letter",
                        "institution", "bulk", "exit"};

// A gross-paid person of 13.000 a month in March 2016, whose ceiling is
// 12.352,50, and a second person.
void aboveTheCeiling() { twoCards("2016-01-01", 12352.50, 13000); }

int stored(int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE PUA_AY = ?", {ay}).toInt();
}

// Digits typed into the box, then Enter.
void enter(Grid *box, const QString &digits)
{
    box->setFocus();
    for (const QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + c.digitValue()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Digits typed into the box, left in its editor.
void typeInto(Grid *box, const QString &digits)
{
    box->setFocus();
    for (const QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + c.digitValue()));
}

QString boxText(QString text) { return text.replace("\r\n", "\n"); }

// The month's row as stored, every column.
QVariantMap storedRow(const QString &tc, int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    core::Recordset rs = payroll::ayKaydi(db, payroll::AyAnahtari{tc, 2016, ay});
    QVariantMap m;
    if (!rs.eof())
        for (const QString &c : db.columnNames("PersonelPuantaj"))
            m.insert(c, rs.value(c));
    return m;
}

} // namespace

class TestTimesheetLeave : public QObject {
    Q_OBJECT
private slots:
private:
    // Every way out of a computed month asks; "İptal" stays, "Hayır" goes
    // without saving, "Evet" saves the month of its own person and period
    // and goes. A month only changed asks too; its save is refused, so it
    // stays.
    // Each function takes every fourth row: a timesheet left many ways takes
    // long on a busy machine.
    void everyWayOutAsksRows(testing::TablePart part)
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("hesaplandi");
        QTest::addColumn<int>("cevap");
        for (const QString &yol : kWays) {
            const QByteArray y = yol.toUtf8();
            if (part.takes())
                QTest::newRow((y + ", stay").constData()) << yol << true << int(ui::vbCancel);
            if (part.takes())
                QTest::newRow((y + ", discard").constData()) << yol << true << int(ui::vbNo);
            if (part.takes())
                QTest::newRow((y + ", save").constData()) << yol << true << int(ui::vbYes);
            if (part.takes())
                QTest::newRow((y + ", changed only, stay").constData()) << yol << false << int(ui::vbCancel);
            if (part.takes())
                QTest::newRow((y + ", changed only, save refused").constData()) << yol << false << int(ui::vbYes);
        }
    }
    void everyWayOutAsks()
    {
        QFETCH(QString, yol);
        QFETCH(bool, hesaplandi);
        QFETCH(int, cevap);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        PuantajFixture::addInstitution(2);
        cards();
        PuantajFixture::card({{"Per_Tcno", "33333333330"}, {"Per_Ad", "CEM"}, {"Per_Soyad", "CAN"},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"}},
                             2);
        env.responder.onModal = [](QWidget *w) {
            if (qobject_cast<core::frm_kurumSec *>(w))
                core::data().AktifKurumNo = 2;
            return 0;
        };
        frm_puantaj *s = f.open();
        enterMonth(s, hesaplandi);
        QVERIFY(env.responder.messages.isEmpty());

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
        const bool kaydedilir = cevap == ui::vbYes && hesaplandi;
        const bool gider = cevap == ui::vbNo || kaydedilir;
        QCOMPARE(savedMonths(kAli), kaydedilir ? 1 : 0);
        QCOMPARE(savedMonths(kVeli), 0);
        QCOMPARE(w.taken(s), gider);
        if (cevap == ui::vbYes && !hesaplandi)
            QCOMPARE(testing::texts(env).value(1), kHesapYok);
        if (!gider) {
            // Nothing of the month is lost.
            QCOMPARE(s->lblGoster[0]->text(), kAli);
            QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("7"));
            QCOMPARE(shown(s->spRX[5]), QStringLiteral("26,0"));
            QCOMPARE(calcState().PuantajHesaplandi, hesaplandi);
            QCOMPARE(s->sprPersonel->ActiveRow(), 1);
            QVERIFY(s->isVisible());
            QCOMPARE(s->frmHesap->isEnabled(), true);
        }
    }

private slots:
    PERSONEL_TABLE_PART(everyWayOutAsks, 1, 4)
    PERSONEL_TABLE_PART(everyWayOutAsks, 2, 4)
    PERSONEL_TABLE_PART(everyWayOutAsks, 3, 4)
    PERSONEL_TABLE_PART(everyWayOutAsks, 4, 4)

    // Above the ceiling "Maaş Hesapla" shows the ceiling message and turns
    // "Kaydet" off; "Evet" on any way out then saves only what "Kaydet"
    // would: refused with the same message, nothing stored, the screen stays.
    void ceilingRefusedOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("yol");
        for (const QString &yol : kWays)
            QTest::newRow(qPrintable(yol)) << yol;
    }
    void ceilingRefusedOnEveryWayOut()
    {
        QFETCH(QString, yol);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        PuantajFixture::addInstitution(2);
        aboveTheCeiling();
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        const QString tavan = boxText(*payroll::tavanMesaji(13000, 12352.50));
        const QString soru = "ALİ KAYA isimli personele ait 2016 - Mart puantajı kaydedilmemiş.\n"
                             "Şimdi kaydetmek istermisiniz ?";

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter", "Enter", "Enter"});
        testing::inEventLoop([&] {
            enter(s->spRX[5], "26");
            enter(s->spRX[6], "4");
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
        });
        QCOMPARE(answerer.texts, QStringList{tavan});
        QVERIFY(!s->btnKaydet->isEnabled());
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("13.000,00"));

        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        const Way w = way(yol);
        testing::inEventLoop([&] { w.take(s); });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts, QStringList({tavan, soru, tavan}));
        QCOMPARE(stored(3), 0);
        QVERIFY(s->isVisible());
        QVERIFY(!w.taken(s));
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QCOMPARE(s->TXTzaman[1]->text(), QStringLiteral("3"));
        QCOMPARE(core::data().AktifKurumNo, 1);
        QCOMPARE(shown(s->spRX[5]), QStringLiteral("26,0"));
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("13.000,00"));
        QVERIFY(!s->btnKaydet->isEnabled());
    }

    // Days the card's exit refuses (26 and 4 with an exit on 10 March), the
    // day message shown once as they are entered. Leaving for another
    // person: "Hayır" goes on without a word, "Evet" stays with the day
    // message again, Escape ("İptal") stays.
    void refusedDaysLeft_data()
    {
        QTest::addColumn<QString>("tus");
        QTest::addColumn<bool>("gitti");
        QTest::addColumn<bool>("mesaj"); // the day message again after the question
        QTest::newRow("Hayır moves on") << "No" << true << false;
        QTest::newRow("Evet stays with the message") << "Enter" << false << true;
        QTest::newRow("İptal stays") << "Escape" << false << false;
    }
    void refusedDaysLeft()
    {
        QFETCH(QString, tus);
        QFETCH(bool, gitti);
        QFETCH(bool, mesaj);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        cards();
        PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_IstenCikisTarihi = '2016-03-10' "
                                               "WHERE Per_Tcno = ?", {kAli});
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(s->lblGoster[0]->text(), kAli);

        testing::RealMessageBoxes realBoxes;
        std::optional<testing::BoxAnswerer> answerer(std::in_place, QStringList{"Enter", tus, "Enter"});
        testing::inEventLoop([&] {
            enter(s->spRX[6], "4");
            enter(s->spRX[5], "26");
        });
        QCOMPARE(answerer->texts.size(), 1);
        const QString gunMesaji = answerer->texts.first();
        QVERIFY(gunMesaji.startsWith("Çalışılan gün sayısı ile girilen değerler tutmuyor."));

        testing::inEventLoop([&] { clickRow(s, 2); });
        QCoreApplication::processEvents();
        QVERIFY(!answerer->stuck);
        QStringList beklenen{gunMesaji, "ALİ KAYA isimli personele ait 2016 - Mart puantajı kaydedilmemiş.\n"
                                        "Şimdi kaydetmek istermisiniz ?"};
        if (mesaj)
            beklenen << gunMesaji;
        QCOMPARE(answerer->texts, beklenen);
        answerer.reset();
        QCOMPARE(stored(3), 0);
        QCOMPARE(s->lblGoster[0]->text(), gitti ? kVeli : kAli);
        QCOMPARE(s->sprPersonel->ActiveRow(), gitti ? 2 : 1);
        if (!gitti)
            QCOMPARE(shown(s->spRX[5]), QStringLiteral("26,0"));

        // Whatever was answered, the next click goes on after "Hayır".
        testing::BoxAnswerer hayir({"No"});
        testing::inEventLoop([&] { clickRow(s, gitti ? 1 : 2); });
        QCoreApplication::processEvents();
        QCOMPARE(s->lblGoster[0]->text(), gitti ? kAli : kVeli);
        QCOMPARE(hayir.texts.size(), gitti ? 0 : 1);
    }

private:
    // A value typed into a box and not confirmed with Enter is taken by
    // "Maaş Hesapla", by "Kaydet" and by "Evet" on a way out as Enter takes
    // it: the month comes out as it does with Enter.
    // Each function takes every second row: a timesheet calculated and left
    // takes long on a busy machine.
    void typedValueTakenRows(testing::TablePart part)
    {
        QTest::addColumn<int>("kutu");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("ile");
        for (const QString &ile : {QStringLiteral("Maaş Hesapla"), QStringLiteral("Kaydet"), QStringLiteral("Evet")}) {
            if (part.takes())
                QTest::newRow(qPrintable("overtime hours, " + ile)) << 19 << "10" << ile;
            if (part.takes())
                QTest::newRow(qPrintable("general overtime hours, " + ile)) << 17 << "6" << ile;
            if (part.takes())
                QTest::newRow(qPrintable("missing hours, " + ile)) << 15 << "3" << ile;
            if (part.takes())
                QTest::newRow(qPrintable("a deduction, " + ile)) << 29 << "75" << ile;
            if (part.takes())
                QTest::newRow(qPrintable("the bonus, " + ile)) << 21 << "250" << ile;
        }
    }
    void typedValueTaken()
    {
        QFETCH(int, kutu);
        QFETCH(QString, deger);
        QFETCH(QString, ile);
        // What the month comes to: the figures shown after "Maaş Hesapla",
        // the row stored after a save.
        auto month = [&](bool enterPressed) {
            testing::TestEnv env;
            PuantajFixture f(env, "10.07.2016");
            cards();
            PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
            frm_puantaj *s = f.open();
            s->activateWindow();
            [&] { QVERIFY(QTest::qWaitForWindowActive(s)); }();
            s->txtG[6]->setText("3"); // the first deduction row's code
            testing::RealMessageBoxes realBoxes;
            testing::BoxAnswerer answerer({"Enter"}); // "Evet" of the question
            QStringList sonuc;
            testing::inEventLoop([&] {
                enter(s->spRX[5], "26");
                enter(s->spRX[6], "4");
                if (ile != "Maaş Hesapla")
                    QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
                if (enterPressed)
                    enter(s->spRX[size_t(kutu)], deger);
                else
                    typeInto(s->spRX[size_t(kutu)], deger);
                if (ile == "Maaş Hesapla")
                    QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
                else if (ile == "Kaydet")
                    QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
                else
                    clickRow(s, 2);
            });
            QCoreApplication::processEvents();
            if (ile == "Maaş Hesapla") {
                sonuc << s->lblGoster[5]->text();
                for (int i = 10; i <= 42; ++i)
                    sonuc << shown(s->spRX[size_t(i)]);
            } else {
                const QVariantMap row = storedRow(kAli, 7);
                for (auto it = row.cbegin(); it != row.cend(); ++it)
                    sonuc << it.key() + "=" + it.value().toString();
            }
            sonuc << answerer.texts;
            return sonuc;
        };
        const QStringList ileEnter = month(true);
        const QStringList enterYok = month(false);
        QVERIFY(!ileEnter.isEmpty());
        QCOMPARE(enterYok, ileEnter);
        if (ile == "Maaş Hesapla")
            QVERIFY(ileEnter.first().startsWith("NET : "));
        else
            QVERIFY(ileEnter.contains(QString("PUA_NORMALGUN=26")));
    }

private slots:
    PERSONEL_TABLE_PART(typedValueTaken, 1, 2)
    PERSONEL_TABLE_PART(typedValueTaken, 2, 2)

    // Tab and Enter leave every one-cell box of an open month.
    void cellBoxKeys_data() { testing::cellBoxKeyRows(); }
    void cellBoxKeys()
    {
        QFETCH(int, key);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        cards();
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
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
                env.responder.answers.enqueue(ui::vbNo);
                clickRow(s, 2);
                QCOMPARE(s->lblGoster[0]->text(), kVeli);
                clickRow(s, 1);
            }
        }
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
        QTest::addColumn<QString>("tus"); // "Escape", "Enter" (the default, "Evet"), "Hayır" (Enter on it)
        QTest::addColumn<int>("kayit");
        QTest::addColumn<bool>("gitti");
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
        const QPointer<frm_puantaj> screen(s);

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({tus == "Hayır" ? QStringLiteral("No") : tus});
        const Way w = way(yol);
        testing::inEventLoop([&] { w.take(s); });
        QCoreApplication::processEvents();

        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts, QStringList{QString(kSoru).replace("\r\n", "\n")});
        QTEST(savedMonths(kAli), "kayit");
        QTEST(!screen || w.taken(s), "gitti");
    }
};

PERSONEL_TEST(TestTimesheetLeave);
#include "tst_timesheet_leave.moc"
