#include "../screens/fixture.h"
#include "../screens/timesheet_clerk.h"
#include "shown_messages.h"
#include "testregistry.h"

#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "personnel/model/card_record.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;
namespace ui = platform::ui;
using namespace timesheet;

namespace {

// A rate changed by another copy after September was stored, and the
// question's line for it.
struct Degisiklik {
    const char *ad;
    const char *sql;
    const char *satir;
};
const Degisiklik kDegisiklikler[] = {
    {"short-term rate 2 to 3", "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3",
     "KISA VADELİ SİGORTA KOLLARI PRİMİ (İşveren) %: ayın 2,00 — bugün 3,00"},
    {"unemployment switch HAYIR", "UPDATE Firma SET issizlikSigortasi = 'H'",
     "İŞSİZLİK SİGORTASI: ayın VAR — bugün YOK"},
    {"card's SGK rate 14 to 15", "UPDATE PersonelBilgi SET Per_SSKKes = 15",
     "SSK Kesintisi %: ayın 14,00 — bugün 15,00"},
};

const QString kSoruBasi = QStringLiteral("ALİ KAYA isimli personelin Eylül 2016 puantajı, bugünkü oranlardan farklı "
                                         "oranlarla kayıtlıdır:\r\n");

// The 2016 law (unemployment 2 % and 1 %), the firm's switches on and its
// premium rates (20,5 % the employer's: 615,00 on 3.000), Ali at 3.000.
void setUp()
{
    lawAndFirm(100000);
    PuantajFixture::exec(core::dbPersonel, "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                                           "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, "
                                           "hastalikSigortasi_isci = 5");
    card(kAli, "ALİ", "B", "1", 3000);
}

// September typed (26 and 4 days), calculated and saved with "Evet".
void saveSeptember(testing::TestEnv &env, frm_puantaj *s)
{
    put(s->spRX[5], 26);
    put(s->spRX[6], 4);
    s->btnPuantaj->click();
    env.responder.answers.enqueue(ui::vbYes);
    s->btnKaydet->click();
}

// The clerk opens the stored month again and unlocks it.
void reopen(frm_puantaj *s)
{
    s->PersonelOKU(1);
    QVERIFY(!s->frmHesap->isEnabled());
    s->cmdDuzelt->click();
    QVERIFY(s->frmHesap->isEnabled());
}

payroll::AyIzi trace()
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return payroll::ayIzi(db, payroll::AyAnahtari{kAli, 2016, 9});
}

QString farklar(const payroll::PuantajSatiri &a, const payroll::PuantajSatiri &b)
{
    QStringList l;
    payroll::ayniAy(a, b, &l);
    return l.join("; ");
}

// Ali a pensioner (7,5 %), as September is first stored.
void setUpPensioner()
{
    setUp();
    PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKStatu = '2', Per_SSKKes = 7.5");
}

// His card turned back to a worker's, by another copy.
void cardTurnedToAWorker()
{
    PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKStatu = '1', Per_SSKKes = 14");
}

// The status September is stored with, as "SSK Statü" names it.
QString storedStatus()
{
    return personnel::sskStatuEtiketi(row(kAli, 2016, 9)->sgkStatu);
}

void tablo()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("satir");
    QTest::addColumn<int>("cevap");
    for (const Degisiklik &d : kDegisiklikler)
        for (const auto &[cevap, ad] : {std::pair{int(ui::vbYes), "Evet"}, std::pair{int(ui::vbNo), "Hayır"},
                                        std::pair{int(ui::vbCancel), "İptal"}})
            QTest::newRow(qPrintable(QString("%1, %2").arg(d.ad, ad)))
                << QString::fromUtf8(d.sql) << QString::fromUtf8(d.satir) << cevap;
}

} // namespace

class TestTimesheetRates : public QObject {
    Q_OBJECT
private slots:
    // September stored, a rate changed, September reopened ("Maaş
    // Düzelt"): its first "Maaş Hesapla" asks, naming the month and both
    // rates, and shows the month at the rates chosen; "Kaydet" then stores
    // those figures with no second question. "İptal" calculates nothing,
    // and "Kaydet" stores nothing.
    void storedMonthAskedAtItsCalculation_data() { tablo(); }
    void storedMonthAskedAtItsCalculation()
    {
        QFETCH(QString, sql);
        QFETCH(QString, satir);
        QFETCH(int, cevap);
        testing::TestEnv env;
        PuantajFixture f(env, "10.09.2016");
        setUp();
        frm_puantaj *s = f.open();
        saveSeptember(env, s);
        QCOMPARE(env.responder.messages.size(), 1); // the save's confirmation alone
        const payroll::PuantajSatiri ilk = *row(kAli, 2016, 9);
        QCOMPARE(ilk.sonuc.PuaIssizlikIsci, 30.0);
        PuantajFixture::exec(core::dbPersonel, sql);
        reopen(s);

        env.responder.messages.clear();
        env.responder.answers.enqueue(cevap);
        s->btnPuantaj->click();
        QCOMPARE(env.responder.messages.size(), 1);
        const ui::Message &soru = env.responder.messages.first();
        QCOMPARE(soru.title, QStringLiteral("DİKKAT"));
        QCOMPARE(soru.buttons(), int(ui::vbYesNoCancel));
        QCOMPARE(soru.text, kSoruBasi + satir
                                + "\r\n\r\nEvet: Ay kendi kayıtlı oranlarıyla hesaplanır (bir düzeltme için: örneğin "
                                  "unutulan bir fazla mesai).\r\nHayır: Ay bugünkü oranlarla hesaplanır (kayıtlı oran "
                                  "o ay için yanlışsa).\r\nİptal: Ay hesaplanmaz, hiçbir şey kaydedilmez.");
        const payroll::AyIzi once = trace();
        if (cevap == ui::vbCancel) {
            QVERIFY(!calcState().PuantajHesaplandi);
            s->btnKaydet->click();
            QCOMPARE(env.responder.last().text, QStringLiteral("Puantaj hesabı yapılmamış."));
            QVERIFY(trace() == once);
            return;
        }
        // What is shown is what is stored: the month's own unemployment,
        // or today's.
        const bool issizlikYok = sql.contains("issizlikSigortasi = 'H'") && cevap == ui::vbNo;
        QCOMPARE(shown(s->spRX[37]), issizlikYok ? QStringLiteral("0,00") : QStringLiteral("30,00"));
        const QString net = s->lblGoster[5]->text();
        // Answered once for the month: the next calculation asks nothing.
        s->btnPuantaj->click();
        QCOMPARE(env.responder.messages.size(), 1);
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QVERIFY(env.responder.last().text.contains("puantajı kayıt edilecektir"));
        const payroll::PuantajSatiri simdi = *row(kAli, 2016, 9);
        QCOMPARE(s->lblGoster[5]->text(), net);
        if (cevap == ui::vbYes) {
            QVERIFY2(payroll::ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
        } else {
            QVERIFY(!(simdi.oranlar == ilk.oranlar));
            QCOMPARE(notItsCalculation(kAli, 2016, 9), QStringList());
        }
        // The stored month shown locked, calculated as stored.
        QVERIFY(!s->frmHesap->isEnabled());
    }

    // The rates change elsewhere after "Maaş Hesapla" calculated the
    // reopened month at equal rates: "Kaydet" asks itself, after its
    // confirmation, and stores at the rates chosen, or nothing. Today's
    // rates chosen where they change the figures shown (the switch, the
    // card's rate), the new figures are shown first, as for any change
    // elsewhere, and the next "Kaydet" stores them.
    void askedAtTheSaveWhenRatesChangeAfterTheCalculation_data() { tablo(); }
    void askedAtTheSaveWhenRatesChangeAfterTheCalculation()
    {
        QFETCH(QString, sql);
        QFETCH(QString, satir);
        QFETCH(int, cevap);
        testing::TestEnv env;
        PuantajFixture f(env, "10.09.2016");
        setUp();
        frm_puantaj *s = f.open();
        saveSeptember(env, s);
        const payroll::PuantajSatiri ilk = *row(kAli, 2016, 9);
        reopen(s);
        env.responder.messages.clear();
        s->btnPuantaj->click();
        QVERIFY(env.responder.messages.isEmpty());
        PuantajFixture::exec(core::dbPersonel, sql);
        const payroll::AyIzi once = trace();

        env.responder.answers.enqueue(ui::vbYes);
        env.responder.answers.enqueue(cevap);
        s->btnKaydet->click();
        const bool yeniRakamlar = cevap == ui::vbNo && !sql.contains("isKazaMeslek");
        QCOMPARE(env.responder.messages.size(), yeniRakamlar ? 3 : 2);
        QVERIFY(env.responder.messages[0].text.contains("puantajı kayıt edilecektir"));
        QVERIFY(env.responder.messages[1].text.startsWith(kSoruBasi + satir + "\r\n"));
        if (yeniRakamlar) {
            QVERIFY(env.responder.messages[2].text.contains("siz bu ayı açtıktan sonra başka bir yerde değiştirildi"));
            QVERIFY(trace() == once);
            env.responder.answers.enqueue(ui::vbYes);
            s->btnKaydet->click();
            QCOMPARE(env.responder.messages.size(), 4);
            QVERIFY(env.responder.last().text.contains("puantajı kayıt edilecektir"));
        }
        const payroll::PuantajSatiri simdi = *row(kAli, 2016, 9);
        if (cevap == ui::vbCancel) {
            QVERIFY(trace() == once);
            QVERIFY(s->frmHesap->isEnabled());
        } else if (cevap == ui::vbYes) {
            QVERIFY2(payroll::ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
        } else {
            QVERIFY(!(simdi.oranlar == ilk.oranlar));
            QCOMPARE(notItsCalculation(kAli, 2016, 9), QStringList());
        }
    }

    // A pensioner's September stored, his card a worker's since: "SSK
    // Statü" shows the month's own status while the month is shown as
    // stored (the card's for a month stored without one), the status the
    // month is calculated with once asked ("Evet" its own, "Hayır" the
    // card's, "İptal" leaves it), the one stored after "Kaydet", and the
    // card's for a month not stored.
    void statusShownIsTheOneTheMonthIsCalculatedWith_data()
    {
        QTest::addColumn<bool>("statulu");
        QTest::addColumn<int>("cevap");
        QTest::addColumn<QString>("acilan");
        QTest::addColumn<QString>("hesaplanan");
        QTest::newRow("kept status, Evet") << true << int(ui::vbYes) << "2-EMEKLİ" << "2-EMEKLİ";
        QTest::newRow("kept status, Hayır") << true << int(ui::vbNo) << "2-EMEKLİ" << "1-NORMAL";
        QTest::newRow("kept status, İptal") << true << int(ui::vbCancel) << "2-EMEKLİ" << "2-EMEKLİ";
        // Its rates differ still: 7,5 % and no unemployment insurance.
        QTest::newRow("stored without a status, Evet") << false << int(ui::vbYes) << "1-NORMAL" << "1-NORMAL";
    }
    void statusShownIsTheOneTheMonthIsCalculatedWith()
    {
        QFETCH(bool, statulu);
        QFETCH(int, cevap);
        QFETCH(QString, acilan);
        QFETCH(QString, hesaplanan);
        testing::TestEnv env;
        PuantajFixture f(env, "10.09.2016");
        setUpPensioner();
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("2-EMEKLİ"));
        saveSeptember(env, s);
        QCOMPARE(storedStatus(), QStringLiteral("2-EMEKLİ"));
        cardTurnedToAWorker();
        if (!statulu)
            PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_SSKSTATU = NULL");

        s->PersonelOKU(1);
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(s->lblGoster[6]->text(), acilan);
        s->cmdDuzelt->click();
        QCOMPARE(s->lblGoster[6]->text(), acilan);
        env.responder.messages.clear();
        env.responder.answers.enqueue(cevap);
        s->btnPuantaj->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains("farklı"));
        QCOMPARE(s->lblGoster[6]->text(), hesaplanan);
        if (cevap == ui::vbCancel) {
            QVERIFY(!calcState().PuantajHesaplandi);
            QCOMPARE(storedStatus(), QStringLiteral("2-EMEKLİ"));
            return;
        }
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(storedStatus(), hesaplanan);
        QCOMPARE(s->lblGoster[6]->text(), hesaplanan);

        s->ZamanSec[3]->click();
        QCOMPARE(s->lblGoster[4]->text(), QStringLiteral("2016 - Ekim"));
        QVERIFY(!row(kAli, 2016, 10));
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("1-NORMAL"));
    }

    // The card turned to a worker's after "Maaş Hesapla" calculated the
    // reopened pensioner's month: "Kaydet" asks; "Evet" stores it a
    // pensioner's, shown so; with "Hayır" the card's new status is shown
    // with the new figures, and stored by the next "Kaydet".
    void statusShownWhenTheCardChangesBeforeTheSave_data()
    {
        QTest::addColumn<int>("cevap");
        QTest::addColumn<QString>("statu");
        QTest::newRow("Evet") << int(ui::vbYes) << "2-EMEKLİ";
        QTest::newRow("Hayır") << int(ui::vbNo) << "1-NORMAL";
    }
    void statusShownWhenTheCardChangesBeforeTheSave()
    {
        QFETCH(int, cevap);
        QFETCH(QString, statu);
        testing::TestEnv env;
        PuantajFixture f(env, "10.09.2016");
        setUpPensioner();
        frm_puantaj *s = f.open();
        saveSeptember(env, s);
        reopen(s);
        env.responder.messages.clear();
        s->btnPuantaj->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(s->lblGoster[6]->text(), QStringLiteral("2-EMEKLİ"));
        cardTurnedToAWorker();

        env.responder.answers.enqueue(ui::vbYes);
        env.responder.answers.enqueue(cevap);
        s->btnKaydet->click();
        QVERIFY(env.responder.messages[1].text.startsWith(
            "ALİ KAYA isimli personelin Eylül 2016 puantajı, bugünkülerden farklı SGK statüsü veya oranlarla "
            "kayıtlıdır:\r\nSSK Statü: ayın 2-EMEKLİ — bugün 1-NORMAL\r\n"));
        if (cevap == ui::vbNo) {
            QCOMPARE(env.responder.messages.size(), 3);
            QVERIFY(env.responder.last().text.contains("siz bu ayı açtıktan sonra başka bir yerde değiştirildi"));
            QVERIFY(s->frmHesap->isEnabled());
            QCOMPARE(storedStatus(), QStringLiteral("2-EMEKLİ"));
            QCOMPARE(s->lblGoster[6]->text(), statu);
            env.responder.answers.enqueue(ui::vbYes);
            s->btnKaydet->click();
        }
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(storedStatus(), statu);
        QCOMPARE(s->lblGoster[6]->text(), statu);
    }
};

PERSONEL_TEST(TestTimesheetRates);
#include "tst_timesheet_rates.moc"
