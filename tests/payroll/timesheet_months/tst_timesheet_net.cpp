#include "../screens/fixture.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/ui/grid_utils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;

namespace {

const QString kTcno = QStringLiteral("22222222220");
const QString kBulunamadi = QStringLiteral("Girilen net ücrete karşılık gelen brüt ücret bulunamadı. Lütfen ücret "
                                           "ve gün bilgilerini kontrol ediniz.");
const QString kSecilmis = QStringLiteral("Bu açıklama daha önce seçilmiş.");

// A net-paid person in July 2016 (31 days). ucretTipi: "1" AYLIK, "2" GÜNLÜK.
frm_puantaj *openNetPaid(PuantajFixture &f, const QString &ucretTipi, double net, const QString &hesaplama = "N")
{
    PuantajFixture::lawSet("2016-01-01", 100000);
    PuantajFixture::card({{"Per_Tcno", kTcno},
                          {"Per_Ad", "AYŞE"},
                          {"Per_Soyad", "DEMİR"},
                          {"Per_IseIlkGirisTarihi", "2010-01-01"},
                          {"Per_UcretTipi", ucretTipi},
                          {"Per_HesaplamaTipi", hesaplama},
                          {"Per_Ucret", net},
                          {"Per_SSKKes", 14}});
    PuantajFixture::firm("E", "E", "E");
    frm_puantaj *s = f.open();
    s->activateWindow();
    if (!QTest::qWaitForWindowActive(s))
        qWarning("the timesheet did not become active");
    // One bracket of 15 %, the premium rates of 2016, no reductions.
    payroll::CalcState &st = calcState();
    st.KanunIsciIssizlikOrani = core::Oran::of(1);
    st.KanunIsverenIssizlikOrani = core::Oran::of(2);
    st.KanunDamgaVergisiOrani = core::Oran::of(7.59);
    st.KanunGenelMesaiOrani = core::Oran::of(2);
    st.KanunFazlaMesaiOrani = core::Oran::of(1.5);
    st.VergiDilimleri[0] = payroll::VergiDilimi::of(999999999, 15);
    return s;
}

void put(Grid *box, double value) { core::SetSprTxt(box, 1, 1, value, true); }

void putDays(frm_puantaj *s, const std::array<double, 5> &days)
{
    for (int j = 0; j < 5; ++j)
        put(s->spRX[size_t(5 + j)], days[size_t(j)]);
}

bool focusIn(QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// The code tables of sabit.mdb, written out of code order.
void codeTables()
{
    const auto gelir = [](int kod, const QString &aciklama, const QString &sigorta, const QString &vergi) {
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO GelirTanimlari (TanimKodu, TanimAciklamasi, Sigorta, Vergi) "
                             "VALUES (?, ?, ?, ?)",
                             {kod, aciklama, sigorta, vergi});
    };
    gelir(3, "Yol-Servis ", "1", "1");
    gelir(1, " Yemek Yardımı", "0", "1");
    gelir(2, "Prim", "1", "0");
    for (const auto &[kod, aciklama] : {std::pair{2, "Avans"}, std::pair{1, "Sendika Aidatı"}})
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari (TanimKodu, TanimAciklamasi) VALUES (?, ?)",
                             {kod, QString::fromUtf8(aciklama)});
    for (const auto &[kod, aciklama] : {std::pair{12, "Diğer"}, std::pair{1, "İstirahat"}, std::pair{0, "Yok"}})
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO EksikGunNedenleri (TanimKodu, TanimAciklamasi) VALUES (?, ?)",
                             {kod, QString::fromUtf8(aciklama)});
}

QStringList lines(const QListWidget *list)
{
    QStringList l;
    for (int i = 0; i < list->count(); ++i)
        l << list->item(i)->text();
    return l;
}

// The pick list's controls by their names.
template <class T = QWidget>
T *named(frm_puantaj *s, const QString &name)
{
    T *w = s->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}
QWidget *pickList(frm_puantaj *s) { return named(s, "XPFrm"); }
QListWidget *listBox(frm_puantaj *s) { return named<QListWidget>(s, "lstBox"); }
QLineEdit *codeBox(frm_puantaj *s, int slot) { return named<QLineEdit>(s, QStringLiteral("txtG_%1").arg(slot)); }
QLineEdit *descriptionBox(frm_puantaj *s, int slot)
{
    return named<QLineEdit>(s, QStringLiteral("txtAciklama_%1").arg(slot));
}
void click(frm_puantaj *s, const QString &button) { named<QPushButton>(s, button)->click(); }

// Opens the slot's list as the clerk does: a click puts the focus into its
// code box.
void openList(frm_puantaj *s, int slot)
{
    QTest::mouseClick(codeBox(s, slot), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pickList(s)->isVisible(), 5000);
}

void choose(frm_puantaj *s, int row)
{
    listBox(s)->setCurrentRow(row);
    click(s, "XPButton3");
}

} // namespace

class TestTimesheetNet : public QObject {
    Q_OBJECT
private slots:
    // A monthly net of 1000 for a full month with 10 overtime hours: the
    // gross found, the overtime paid in it, the results shown and the
    // wage's gross spread back.
    void netToGrossOnTheScreen()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        putDays(s, {22, 4, 0, 3, 1});
        put(s->spRX[19], 10);
        put(s->spRX[20], 5);  // a net-based amount, replaced
        put(s->spRX[18], 44); // likewise: 0 hours write 0
        s->btnKaydet->setEnabled(false);

        s->btnPuantaj->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(calcState().PuantajHesaplandi);
        QVERIFY(s->btnKaydet->isEnabled());
        // The wage's gross 1.398,78 and the overtime paid for the hours,
        // 10 x 1.398,78 / 30 / 8 x 1,5 = 87,42, with their premiums and tax.
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("1.486,20"));
        QCOMPARE(shown(s->spRX[36]), QStringLiteral("208,07"));
        QCOMPARE(shown(s->spRX[37]), QStringLiteral("14,86"));
        QCOMPARE(shown(s->spRX[38]), QStringLiteral("189,49"));
        QCOMPARE(shown(s->spRX[39]), QStringLiteral("11,28"));
        QCOMPARE(s->Label1[30]->text(), QStringLiteral("[ 1.486,20 ]"));
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : 1.062,50"));
        // Day amounts at 1398,78 / 30 a day, which add up to the wage's gross.
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("1.025,77"));
        QCOMPARE(shown(s->spRX[11]), QStringLiteral("186,50"));
        QCOMPARE(shown(s->spRX[12]), QString());
        QCOMPARE(shown(s->spRX[13]), QStringLiteral("139,88"));
        QCOMPARE(shown(s->spRX[14]), QStringLiteral("46,63"));
        // 10 x 46,626 / 8 x 1,5
        QCOMPARE(shown(s->spRX[20]), QStringLiteral("87,42"));
        QCOMPARE(shown(s->spRX[18]), QString());
        // The wage box keeps the agreed net: a second press gives the same.
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("1.000,00"));
        s->btnPuantaj->click();
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("1.486,20"));
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("1.025,77"));
    }

    // The boxes after "Maaş Hesapla" add up to the NET shown, to the kuruş:
    // Brüt - Sigorta - İşsizlik - Vergi - Damga + AGİ - Özel Kesintiler, each
    // premium its base x rate. A net-paid month with a bonus and an extra
    // subject to SGK and tax, and a deduction; then the same person paid by
    // gross.
    void theBoxesMakeTheNet_data()
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<double>("ucret");
        QTest::newRow("net-paid") << "N" << 3000.0;
        QTest::newRow("gross-paid") << "B" << 4321.09;
    }
    void theBoxesMakeTheNet()
    {
        QFETCH(QString, hesaplama);
        QFETCH(double, ucret);
        testing::TestEnv env;
        PuantajFixture f(env, "10.01.2016");
        frm_puantaj *s = openNetPaid(f, "1", ucret, hesaplama);
        calcState().PerAgi = "1";
        calcState().KanunAgiYillik = 19764;
        putDays(s, {26, 4, 0, 0, 0});
        put(s->spRX[21], 1000);
        s->txtAciklama[0]->setText("Prim");
        put(s->spRX[23], 500);
        s->gelirBayraklariYaz(0, "11");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (2, 'Avans')");
        s->txtG[6]->setText("2");
        s->txtAciklama[6]->setText("Avans");
        put(s->spRX[29], 47.78);
        s->txtG[0]->setText("1");

        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        const auto kurus = [&](int box) {
            return std::llround(core::readRegionalOrZero(shown(s->spRX[size_t(box)])) * 100);
        };
        const std::int64_t net = kurus(35) - kurus(36) - kurus(37) - kurus(38) - kurus(39) + kurus(41) - kurus(42);
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : ") + core::Format(double(net) / 100, "#,###.00"));
        QVERIFY(kurus(41) > 0);
        // Each premium is its base, as the label beside it shows, x rate.
        const auto base = [&](int label) {
            QString t = s->Label1[size_t(label)]->text();
            t.remove(QStringLiteral("[")).remove(QStringLiteral("]"));
            return std::llround(core::readRegionalOrZero(t.trimmed()) * 100);
        };
        QCOMPARE(kurus(36), (base(30) * 14 + 50) / 100);
        QCOMPARE(kurus(37), (base(31) + 50) / 100);
        QCOMPARE(kurus(39), (base(33) * 759 + 50000) / 100000);
    }

    // Every calculation type but exactly "B" is paid net.
    void anyTypeButBIsNetPaid_data()
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::newRow("N") << "N";
        QTest::newRow("lower-case b") << "b";
        QTest::newRow("other letter") << "X";
    }
    void anyTypeButBIsNetPaid()
    {
        QFETCH(QString, hesaplama);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, "1", 1000, hesaplama);
        putDays(s, {30, 0, 0, 0, 0});
        s->btnPuantaj->click();
        QCOMPARE(calcState().PerHesaplamaTipi, hesaplama);
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("1.398,78"));
        QCOMPARE(shown(s->spRX[10]), QStringLiteral("1.398,78"));
    }

    // A daily net with a bonus and deductions: the deduction total is
    // worked out first and the gross covers it.
    void dailyNetWithBonusAndDeductions()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, "2", 40);
        QCOMPARE(s->cmbTip->currentIndex(), 2);
        putDays(s, {20, 0, 0, 0, 0});
        put(s->spRX[21], 10);
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (2, 'Avans')");
        s->txtG[6]->setText("2");
        s->txtAciklama[6]->setText("Avans");
        put(s->spRX[29], 30);
        s->txtG[8]->setText("2");
        s->txtAciklama[8]->setText("Avans");
        put(s->spRX[31], 20);

        s->btnPuantaj->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(calcState().PuantajHesaplandi);
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("20"));
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("50,00"));
        // (40 + 10) x 20 days reaches the net; the deductions are paid on top.
        const payroll::HesapSonuc &r = calcState().sonuc;
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : 1.000,00"));
        QCOMPARE(core::Format(r.MthBrut - (r.PuaSigorta + r.PuaDamgaVergisi + r.PuaVergi + r.PuaIssizlikIsci) - 50,
                              "##0.00"),
                 QStringLiteral("1000,00"));
        // The 20 days carry the whole gross: the day amounts make it.
        QCOMPARE(shown(s->spRX[10]), core::Format(r.MthBrut, "#,##0.00"));
    }

    // A whole month is 30 SGK days however long it is, an entry on the 1st
    // included: the agreed net is paid, not 31/30 of it.
    void wholeMonthPaysTheAgreedNet_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("giris");
        QTest::newRow("hired on 1 January 2016") << "10.01.2016" << "2016-01-01";
        QTest::newRow("hired before January") << "10.01.2016" << "2015-06-01";
        QTest::newRow("hired on 1 February 2016") << "10.02.2016" << "2016-02-01";
    }
    void wholeMonthPaysTheAgreedNet()
    {
        QFETCH(QString, today);
        QFETCH(QString, giris);
        testing::TestEnv env;
        PuantajFixture f(env, today);
        PuantajFixture::lawSet("2016-01-01", 100000);
        PuantajFixture::card({{"Per_Tcno", kTcno},
                              {"Per_Ad", "AYŞE"},
                              {"Per_Soyad", "DEMİR"},
                              {"Per_IseIlkGirisTarihi", giris},
                              {"Per_UcretTipi", "1"},
                              {"Per_HesaplamaTipi", "N"},
                              {"Per_Ucret", 3000},
                              {"Per_SSKKes", 14},
                              {"Per_AGI", "1"},
                              {"Per_MedeniDurum", "1"},
                              {"Per_EsiCalisiyor", "2"},
                              {"Per_Cocuk", 2}});
        PuantajFixture::firm("E", "E", "E");
        frm_puantaj *s = f.open();
        payroll::CalcState &st = calcState();
        st.KanunIsciIssizlikOrani = core::Oran::of(1);
        st.KanunIsverenIssizlikOrani = core::Oran::of(2);
        st.KanunDamgaVergisiOrani = core::Oran::of(7.59);
        st.KanunAgiYillik = 19764;
        st.VergiDilimleri[0] = payroll::VergiDilimi::of(12600, 15);
        st.VergiDilimleri[1] = payroll::VergiDilimi::of(999999999, 20);
        putDays(s, {26, 4, 0, 0, 0});
        s->btnPuantaj->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(shown(s->spRX[22]), QStringLiteral("30"));
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : 3.185,29"));
        QVERIFY(calcState().PuantajHesaplandi);
    }

    void grossNotFound_data()
    {
        QTest::addColumn<QString>("ucretTipi");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("deduction");
        QTest::addColumn<bool>("bulk");
        QTest::newRow("no SGK day") << "2" << 40.0 << 0.0 << false;
        QTest::newRow("bulk run keeps the message back") << "2" << 40.0 << 0.0 << true;
    }
    void grossNotFound()
    {
        QFETCH(QString, ucretTipi);
        QFETCH(double, net);
        QFETCH(double, deduction);
        QFETCH(bool, bulk);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, ucretTipi, net);
        if (ucretTipi == "1")
            putDays(s, {30, 0, 0, 0, 0});
        put(s->spRX[29], deduction);
        // What an earlier calculation left on the screen.
        for (int i = 35; i <= 41; ++i)
            put(s->spRX[size_t(i)], 777);
        s->Label1[30]->setText("[ 777,00 ]");
        s->lblGoster[5]->setText("NET : 777,00");
        put(s->spRX[10], 555);
        calcState().PuantajHesaplandi = true;

        if (bulk) {
            s->TopluHesap = true;
            s->MaasHesapla();
        } else {
            s->btnPuantaj->click();
        }
        QVERIFY(!calcState().PuantajHesaplandi);
        if (bulk) {
            QVERIFY(env.responder.messages.isEmpty());
        } else {
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, kBulunamadi);
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
            QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        }
        for (int i = 35; i <= 41; ++i)
            QCOMPARE(shown(s->spRX[size_t(i)]), QString());
        QCOMPARE(s->Label1[30]->text(), QString());
        QCOMPARE(s->lblGoster[5]->text(), QString());
        // No gross, no day amount: what the box held before is no result.
        QCOMPARE(shown(s->spRX[10]), QString());
    }

    // Each group's list in code order, and what a chosen line gives.
    void pickListOfEachGroup_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("aciklama");
        QTest::addColumn<QString>("bayraklar"); // SGK and tax flags, "" for no income
        QTest::addColumn<QString>("odak");      // the box the focus goes to
        const QStringList gelir{"1-Yemek Yardımı", "2-Prim", "3-Yol-Servis"};
        QTest::newRow("income subject to SGK only") << 2 << gelir << 1 << "2" << "Prim" << "10" << "spRX_25";
        QTest::newRow("income subject to tax only") << 0 << gelir << 0 << "1" << "Yemek Yardımı" << "01"
                                                    << "spRX_23";
        // Whole, as the calculation and a reopened month read it.
        QTest::newRow("description with a dash") << 5 << gelir << 2 << "3" << "Yol-Servis" << "11" << "spRX_28";
        QTest::newRow("deduction") << 9 << QStringList{"1-Sendika Aidatı", "2-Avans"} << 1 << "2" << "Avans" << ""
                                   << "spRX_32";
        QTest::newRow("missing-day reason") << 15 << QStringList{"0-Yok", "1-İstirahat", "12-Diğer"} << 2 << "12"
                                            << "Diğer" << "" << "spRX_43";
    }
    void pickListOfEachGroup()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, liste);
        QFETCH(int, row);
        QFETCH(QString, kod);
        QFETCH(QString, aciklama);
        QFETCH(QString, bayraklar);
        QFETCH(QString, odak);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        codeTables();
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        QVERIFY(!pickList(s)->isVisible());

        openList(s, slot);
        QCOMPARE(s->KodSecimAlani, slot);
        QCOMPARE(lines(listBox(s)), liste);
        QVERIFY(!named(s, "frmAna")->isEnabled());
        QVERIFY(pickList(s)->isEnabled());
        QVERIFY(pickList(s)->geometry().bottom() < s->height());

        choose(s, row);
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!pickList(s)->isVisible());
        QVERIFY(named(s, "frmAna")->isEnabled());
        QCOMPARE(codeBox(s, slot)->text(), kod);
        QCOMPARE(descriptionBox(s, slot)->text(), aciklama);
        QStringList flags, expected;
        for (int i = 0; i < 12; ++i) {
            flags << named<QLabel>(s, QStringLiteral("lblEH_%1").arg(i))->text();
            expected << (i / 2 == slot ? bayraklar.mid(i % 2, 1) : QString());
        }
        QCOMPARE(flags, expected);
        // The focus has left the code box, so the list does not open again.
        QVERIFY(focusIn(s->findChild<Grid *>(odak)));
        QVERIFY(!pickList(s)->isVisible());
    }

    // The list by keys: digits go to the line of that code, Enter takes
    // it, a code no line has is named, Escape closes the list.
    void pickListByKeys_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("tuslar"); // digits, "!" Enter, "e" Escape
        QTest::addColumn<QString>("kod");    // in the code box afterwards
        QTest::addColumn<QString>("mesaj");  // "" for none
        QTest::addColumn<bool>("acik");      // the list still open
        const QString yok99 = QStringLiteral("99 koduna uyan bir tanım bulunmamaktadır.");
        QTest::newRow("income code typed") << 0 << "2!" << "2" << "" << false;
        QTest::newRow("two-digit reason typed") << 15 << "12!" << "12" << "" << false;
        QTest::newRow("no income of code 99") << 0 << "99!" << "" << yok99 << true;
        QTest::newRow("no deduction of code 99") << 6 << "99!" << "" << yok99 << true;
        QTest::newRow("Escape closes the income list") << 0 << "e" << "" << "" << false;
        QTest::newRow("Escape closes the deduction list") << 6 << "e" << "" << "" << false;
        QTest::newRow("Escape closes the reason list") << 15 << "e" << "" << "" << false;
        QTest::newRow("Escape after an unknown code") << 0 << "99!e" << "" << yok99 << false;
        QTest::newRow("a code put right after an unknown one") << 0 << "99!3!" << "3" << yok99 << false;
    }
    void pickListByKeys()
    {
        QFETCH(int, slot);
        QFETCH(QString, tuslar);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        codeTables();
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        openList(s, slot);
        for (const QChar c : tuslar) {
            const Qt::Key key = c == u'!' ? Qt::Key_Return
                : c == u'e'               ? Qt::Key_Escape
                                          : Qt::Key(Qt::Key_0 + c.digitValue());
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QTEST(codeBox(s, slot)->text(), "kod");
        QFETCH(QString, mesaj);
        QStringList beklenen;
        if (!mesaj.isEmpty())
            beklenen << mesaj;
        QCOMPARE(testing::texts(env), beklenen);
        QTEST(pickList(s)->isVisible(), "acik");
        QCOMPARE(named(s, "frmAna")->isEnabled(), !pickList(s)->isVisible());
    }

    // A table without a code: said at once, and no empty list is opened.
    void emptyCodeTable()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        QTest::mouseClick(codeBox(s, 0), Qt::LeftButton);
        QCOMPARE(testing::texts(env), QStringList{QStringLiteral("Bu alan için tanımlı bir kod bulunmamaktadır.")});
        QVERIFY(!pickList(s)->isVisible());
        QVERIFY(named(s, "frmAna")->isEnabled());
        QVERIFY(focusIn(s->spRX[23]));
    }

    void duplicateCodes()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        codeTables();
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        openList(s, 0);
        choose(s, 1); // 2-Prim into the first income

        // The same income in another slot is refused; the list stays open.
        openList(s, 2);
        choose(s, 1);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, kSecilmis);
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(pickList(s)->isVisible());
        QVERIFY(!named(s, "frmAna")->isEnabled());
        QCOMPARE(codeBox(s, 2)->text(), QString());
        QCOMPARE(named<QLabel>(s, "lblEH_4")->text(), QString());
        // Another code is taken into the same slot.
        choose(s, 2);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(codeBox(s, 2)->text(), QStringLiteral("3"));

        // The code a slot holds already is refused in that slot too.
        openList(s, 0);
        choose(s, 1);
        QCOMPARE(env.responder.messages.size(), 2);
        click(s, "XPButton1");
        QVERIFY(!pickList(s)->isVisible());
        QCOMPARE(codeBox(s, 0)->text(), QStringLiteral("2"));

        // Across groups the same code is allowed.
        openList(s, 7);
        choose(s, 1); // 2-Avans
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(codeBox(s, 7)->text(), QStringLiteral("2"));

        // Code 0 stands for an empty box: refused while one is empty.
        openList(s, 15);
        choose(s, 0);
        QCOMPARE(env.responder.messages.size(), 3);
        QCOMPARE(codeBox(s, 15)->text(), QString());
        choose(s, 1);
        QCOMPARE(codeBox(s, 15)->text(), QStringLiteral("1"));
    }

    void chooseWithoutALineAndCancel()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        codeTables();
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        codeBox(s, 8)->setText("1");
        descriptionBox(s, 8)->setText("Sendika Aidatı");
        openList(s, 8);
        QVERIFY(listBox(s)->selectedItems().isEmpty());
        click(s, "XPButton3");
        QVERIFY(pickList(s)->isVisible());
        QVERIFY(!named(s, "frmAna")->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());

        // "İptal" leaves the slot as it was.
        listBox(s)->setCurrentRow(1);
        click(s, "XPButton1");
        QVERIFY(!pickList(s)->isVisible());
        QVERIFY(named(s, "frmAna")->isEnabled());
        QCOMPARE(codeBox(s, 8)->text(), QStringLiteral("1"));
        QCOMPARE(descriptionBox(s, 8)->text(), QStringLiteral("Sendika Aidatı"));

        // A double-click on a line chooses it.
        openList(s, 10);
        QListWidgetItem *item = listBox(s)->item(1);
        const QPoint at = listBox(s)->visualItemRect(item).center();
        QTest::mouseClick(listBox(s)->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(listBox(s)->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(!pickList(s)->isVisible(), 5000);
        QCOMPARE(codeBox(s, 10)->text(), QStringLiteral("2"));
        QCOMPARE(descriptionBox(s, 10)->text(), QStringLiteral("Avans"));
    }

    // A code table that cannot be read: the error box under the list's
    // name, an empty list that still closes.
    void unreadableCodeTable()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        codeTables();
        // From the template too, so that the file may still be written.
        testing::changedWithTemplate(core::dbPath(core::dbSabit), "DROP TABLE GiderTanimlari");
        frm_puantaj *s = openNetPaid(f, "1", 1000);
        openList(s, 6);
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &m = env.responder.last();
        QCOMPARE(m.title, QStringLiteral("GENEL HATA"));
        QVERIFY(m.text.contains(QStringLiteral("Bölüm Adı      : ListeDoldur\r\n")));
        QVERIFY(!env.ended());
        QCOMPARE(listBox(s)->count(), 0);
        click(s, "XPButton1");
        QVERIFY(!pickList(s)->isVisible());
        QVERIFY(named(s, "frmAna")->isEnabled());
        // The other tables still list.
        openList(s, 0);
        QCOMPARE(listBox(s)->count(), 3);
    }

    void clearButtons()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, "1", 1000);

        // An income: code, description, amount and both flags.
        codeBox(s, 1)->setText("2");
        descriptionBox(s, 1)->setText("Prim");
        named<QLabel>(s, "lblEH_2")->setText("1");
        named<QLabel>(s, "lblEH_3")->setText("0");
        put(s->spRX[24], 250);
        put(s->spRX[23], 99);
        named<QLabel>(s, "lblEH_0")->setText("1");
        click(s, "btnSil_1");
        QCOMPARE(codeBox(s, 1)->text(), QString());
        QCOMPARE(descriptionBox(s, 1)->text(), QString());
        QCOMPARE(shown(s->spRX[24]), QString());
        QCOMPARE(named<QLabel>(s, "lblEH_2")->text(), QString());
        QCOMPARE(named<QLabel>(s, "lblEH_3")->text(), QString());
        QCOMPARE(shown(s->spRX[23]), QStringLiteral("99,00")); // the other slot stays
        QCOMPARE(named<QLabel>(s, "lblEH_0")->text(), QStringLiteral("1"));

        // Deductions: the total follows, and is empty when none is left.
        codeBox(s, 6)->setText("2");
        codeBox(s, 7)->setText("1");
        put(s->spRX[29], 100);
        put(s->spRX[30], 50);
        s->OzelKesintiToplami();
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("150,00"));
        click(s, "btnSil_6");
        QCOMPARE(codeBox(s, 6)->text(), QString());
        QCOMPARE(shown(s->spRX[29]), QString());
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("50,00"));
        click(s, "btnSil_7");
        QCOMPARE(shown(s->spRX[42]), QString());

        // The missing-day reason: the missing days themselves stay.
        codeBox(s, 15)->setText("1");
        descriptionBox(s, 15)->setText("İstirahat");
        put(s->spRX[43], 3);
        click(s, "btnSil_15");
        QCOMPARE(codeBox(s, 15)->text(), QString());
        QCOMPARE(descriptionBox(s, 15)->text(), QString());
        QCOMPARE(shown(s->spRX[43]), QStringLiteral("3,0"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // "Maaş Hesapla" on values that cannot make a month says why, naming
    // what to correct, and shows no results: a BES percentage net to gross
    // cannot serve (one bracket of 15 %: up to 71 %), missing hours above
    // the gross.
    void refusedMonthSaysWhy_data()
    {
        QTest::addColumn<QString>("ucretTipi");
        QTest::addColumn<double>("gun");
        QTest::addColumn<double>("eksikSaat");
        QTest::addColumn<QString>("bes");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("BES %75") << "1" << 30.0 << 0.0 << "BES %75"
                                 << "BES kesintisi %75 alınamadı: net ücretle çalışan personelde BES oranı %1 ile "
                                    "%71 arasında olabilir";
        QTest::newRow("1 day, 30 missing hours") << "2" << 1.0 << 30.0 << "BES %9"
                                                 << "\"Eksik Saat\" kutusundaki saatlerin tutarı";
    }
    void refusedMonthSaysWhy()
    {
        QFETCH(QString, ucretTipi);
        QFETCH(double, gun);
        QFETCH(double, eksikSaat);
        QFETCH(QString, bes);
        QFETCH(QString, mesaj);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        frm_puantaj *s = openNetPaid(f, ucretTipi, ucretTipi == "1" ? 4000 : 100);
        putDays(s, {gun, 0, 0, 0, 0});
        put(s->spRX[15], eksikSaat);
        s->txtAciklama[6]->setText(bes);
        s->btnPuantaj->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY2(env.responder.messages[0].text.startsWith(mesaj), qPrintable(env.responder.messages[0].text));
        QCOMPARE(env.responder.messages[0].title, QStringLiteral("DİKKAT")); // a refusal, not a program error
        QVERIFY(!calcState().PuantajHesaplandi);
        QCOMPARE(shown(s->spRX[35]), QString());
        QVERIFY(!env.ended());
    }
};

PERSONEL_TEST(TestTimesheetNet);
#include "tst_timesheet_net.moc"
