#include "box_answerer.h"
#include "../screens/fixture.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "testregistry.h"
#include "../screens/timesheet_clerk.h"
#include "window_manager_close.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/ini_store.h"
#include "core/screens/frm_Logo.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "payroll/model/timesheet_calc.h"
#include "transfer/screens/frm_cikis.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;
using namespace timesheet;

namespace {

// Digits typed into the box, then Enter, or left in its editor.
void enter(Grid *box, const QString &digits, bool withEnter = true)
{
    box->setFocus();
    for (const QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + c.digitValue()));
    if (withEnter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

int stored(const QString &tc, int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = ?", {tc, ay})
        .toInt();
}

QString money(double v) { return core::Format(v, "#,###.00"); }

// A code taken from its slot's pick list, as the clerk takes it.
void pickCode(frm_puantaj *s, int slot, const QString &line)
{
    QTest::mouseClick(s->txtG[size_t(slot)], Qt::LeftButton);
    QTRY_VERIFY(s->XPFrm->isVisible());
    const QList<QListWidgetItem *> lines = s->lstBox->findItems(line, Qt::MatchExactly);
    QCOMPARE(lines.size(), 1);
    s->lstBox->setCurrentItem(lines.first());
    QTest::mouseClick(s->XPButton3, Qt::LeftButton);
    QVERIFY(!s->XPFrm->isVisible());
}

} // namespace

class TestTimesheetRecalc : public QObject {
    Q_OBJECT
private slots:
    // Edit a box after calculating, then save with "Kaydet" or with "Evet"
    // to the leave question: the row written equals a fresh calculation of
    // its inputs, its figures are not the ones shown before the edit, and
    // after "Kaydet" the boxes show the row as written.
    void changeAfterTheCalculationIsCalculated_data()
    {
        QTest::addColumn<QString>("hesap");
        QTest::addColumn<int>("kutu");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<bool>("enterBasildi");
        QTest::addColumn<QString>("ile");
        for (const QString &ile : {QStringLiteral("Kaydet"), QStringLiteral("Evet")}) {
            QTest::newRow(qPrintable("overtime with Enter, " + ile)) << "B" << 19 << "10" << true << ile;
            QTest::newRow(qPrintable("overtime without Enter, " + ile)) << "B" << 19 << "10" << false << ile;
            QTest::newRow(qPrintable("bonus, " + ile)) << "B" << 21 << "250" << true << ile;
            QTest::newRow(qPrintable("deduction 50 to 70, net-paid, " + ile)) << "N" << 29 << "70" << true << ile;
            QTest::newRow(qPrintable("general overtime, net-paid, " + ile)) << "N" << 17 << "6" << true << ile;
            QTest::newRow(qPrintable("missing hours, net-paid, " + ile)) << "N" << 15 << "3" << false << ile;
        }
    }
    void changeAfterTheCalculationIsCalculated()
    {
        QFETCH(QString, hesap);
        QFETCH(int, kutu);
        QFETCH(QString, deger);
        QFETCH(bool, enterBasildi);
        QFETCH(QString, ile);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", hesap, "1", 3000);
        card(kVeli, "VELİ", "B", "1", 3000);
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        QCOMPARE(s->lblGoster[0]->text(), kAli);

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter", "Enter"});
        QString netOnce, brutOnce;
        testing::inEventLoop([&] {
            enter(s->spRX[5], "26");
            enter(s->spRX[6], "4");
            if (kutu == 29) {
                s->txtG[6]->setText("3");
                enter(s->spRX[29], "50");
            }
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            netOnce = s->lblGoster[5]->text();
            brutOnce = shown(s->spRX[35]);
            // The change, then the save.
            s->spRX[size_t(kutu)]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            enter(s->spRX[size_t(kutu)], deger, enterBasildi);
            if (ile == "Kaydet")
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
            else
                clickRow(s, 2);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts.size(), 1); // the confirmation or the leave question, nothing else
        QVERIFY(netOnce.startsWith("NET : "));

        const std::optional<payroll::PuantajSatiri> r = row(kAli, 2016, 3);
        QVERIFY(r);
        QCOMPARE(notItsCalculation(kAli, 2016, 3), QStringList());
        // Not the figures shown before the change (a net-paid month keeps its
        // net and moves its gross).
        QVERIFY(payroll::netEtiketi(r->sonuc.PuaNetUcret) != netOnce || money(r->sonuc.MthBrut) != brutOnce);
        if (kutu == 29) {
            QCOMPARE(r->ekGiderTutar[0], 70.0);
        } else {
            const auto at = std::find(payroll::kGunKutulari.begin(), payroll::kGunKutulari.end(), kutu);
            QCOMPARE(r->gunler[size_t(at - payroll::kGunKutulari.begin())], deger.toDouble());
        }
        if (ile == "Evet") {
            QCOMPARE(s->lblGoster[0]->text(), kVeli);
            return;
        }
        // Shown as stored.
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(s->lblGoster[5]->text(), payroll::netEtiketi(r->sonuc.PuaNetUcret));
        QCOMPARE(boxValue(s->spRX[35]), r->sonuc.MthBrut);
        QCOMPARE(boxValue(s->spRX[38]), r->sonuc.PuaVergi);
    }

    // Monthly 12.000 under a ceiling of 12.352,50: calculated and allowed,
    // then a bonus of 1.000 typed: "Kaydet" (after its question) and "Evet"
    // show the ceiling message for the new gross, store nothing and keep the
    // screen.
    void changeAboveTheCeilingIsRefused_data()
    {
        QTest::addColumn<QString>("ile");
        QTest::newRow("Kaydet") << "Kaydet";
        QTest::newRow("Evet") << "Evet";
    }
    void changeAboveTheCeilingIsRefused()
    {
        QFETCH(QString, ile);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        timesheet::lawAndFirm(12352.50);
        card(kAli, "ALİ", "B", "1", 12000);
        card(kVeli, "VELİ", "B", "1", 3000);
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter", "Enter", "Enter"});
        testing::inEventLoop([&] {
            enter(s->spRX[5], "26");
            enter(s->spRX[6], "4");
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            enter(s->spRX[21], "1000");
            if (ile == "Kaydet")
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
            else
                clickRow(s, 2);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        const QString tavan = payroll::tavanMesaji(13000, 12352.50)->replace("\r\n", "\n");
        QCOMPARE(answerer.texts.last(), tavan);
        QCOMPARE(answerer.texts.size(), 2);
        QVERIFY(answerer.texts.first().contains(ile == "Kaydet" ? "kayıt edilecektir" : "kaydedilmemiş"));
        QCOMPARE(stored(kAli, 3), 0);
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QCOMPARE(shown(s->spRX[35]), QStringLiteral("13.000,00"));
        QVERIFY(!s->btnKaydet->isEnabled());
        QVERIFY(s->frmHesap->isEnabled());
        // The list keeps to the month shown.
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        const QModelIndexList secili = s->sprPersonel->selectionModel()->selectedIndexes();
        for (const QModelIndex &i : secili)
            QCOMPARE(i.row(), 0);
    }

    // Missing hours whose amount is above the month's gross (300 hours of a
    // monthly 3.000 come to 3.750,00) are refused in a box of their own, as
    // days that do not agree are, whether "Maaş Hesapla", "Kaydet" or "Evet"
    // to the leave question meets them: nothing stored, no result shown, the
    // screen on the month.
    void missingHoursAboveTheGrossRefused_data()
    {
        QTest::addColumn<QString>("ile");
        QTest::newRow("Maaş Hesapla") << "Maaş Hesapla";
        QTest::newRow("Kaydet") << "Kaydet";
        QTest::newRow("Evet") << "Evet";
    }
    void missingHoursAboveTheGrossRefused()
    {
        QFETCH(QString, ile);
        testing::TestEnv env;
        PuantajFixture f(env, "10.03.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "B", "1", 3000);
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Enter", "Enter"});
        testing::inEventLoop([&] {
            enter(s->spRX[5], "26");
            enter(s->spRX[6], "4");
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            enter(s->spRX[15], "300");
            if (ile == "Maaş Hesapla")
                QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            else if (ile == "Kaydet")
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
            else
                clickRow(s, 2);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(shown(s->spRX[16]), QStringLiteral("3.750,00"));
        // The question first, then the refusal alone.
        QCOMPARE(answerer.texts.size(), ile == "Maaş Hesapla" ? 1 : 2);
        QCOMPARE(answerer.texts.last(), payroll::eksikSaatMesaji(3750, 3000));
        QVERIFY(!env.ended());
        QCOMPARE(stored(kAli, 3), 0);
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QVERIFY(s->frmHesap->isEnabled());
        QVERIFY(!calcState().PuantajHesaplandi);
        QCOMPARE(shown(s->spRX[35]), QString());
        QCOMPARE(s->lblGoster[5]->text(), QString());
    }

    // July is opened with an income of 500 under code 8 ("Yol", SGK and
    // tax), a BES deduction of 2 % under code 4 and union dues of 40 under
    // code 9, exempt from income tax; another copy then changes or deletes
    // June, or changes the card, the law, a code the month uses or turns the
    // union dues' exemption off. The first "Kaydet" writes nothing and shows
    // the new figures and the codes as stored with a message naming the
    // change; the second one writes.
    void changedElsewhereBeforeTheSave_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("ne");
        QTest::addColumn<QString>("ile");
        QTest::addColumn<QString>("kumMatrah"); // box 3 after the word
        const QString junChanged = "UPDATE PersonelPuantaj SET PUA_KUMVERGIMATRAHI = 17000, PUA_KUMVERGI = 2700 "
                                   "WHERE PUA_AY = 6";
        QTest::newRow("June changed, Kaydet") << junChanged << "Önceki ayın puantajı" << "Kaydet" << "17.000,00";
        QTest::newRow("June changed, Evet") << junChanged << "Önceki ayın puantajı" << "Evet" << "17.000,00";
        QTest::newRow("June deleted") << "DELETE FROM PersonelPuantaj WHERE PUA_AY = 6" << "Önceki ayın puantajı"
                                      << "Kaydet" << "4.000,00";
        QTest::newRow("card's wage") << "UPDATE PersonelBilgi SET Per_Ucret = 3300 WHERE Per_Tcno = '11111111110'"
                                     << "Personel kartı" << "Kaydet" << "11.000,00";
        QTest::newRow("law's stamp tax") << "UPDATE KanunParametreleri SET damgaVergisi = 9" << "Kanun parametreleri"
                                         << "Kaydet" << "11.000,00";
        const QString yolFlags = "UPDATE GelirTanimlari SET Sigorta = '0', Vergi = '0' WHERE TanimKodu = 8";
        QTest::newRow("income's flags, Kaydet") << yolFlags << "Gelir-gider tanımları" << "Kaydet" << "11.000,00";
        QTest::newRow("income's flags, Evet") << yolFlags << "Gelir-gider tanımları" << "Evet" << "11.000,00";
        QTest::newRow("deduction's BES percentage")
            << "UPDATE GiderTanimlari SET TanimAciklamasi = 'BES %3' WHERE TanimKodu = 4" << "Gelir-gider tanımları"
            << "Kaydet" << "11.000,00";
        const QString sendika = "[SENDIKA] VERGI = 0";
        const QString sendikaSecenegi = "Diğer Parametreler'deki \"SENDİKA Aidatı VERGİ'den MUAF olsun\" seçeneği";
        QTest::newRow("union dues' exemption off, Kaydet") << sendika << sendikaSecenegi << "Kaydet" << "11.000,00";
        QTest::newRow("union dues' exemption off, Evet") << sendika << sendikaSecenegi << "Evet" << "11.000,00";
    }
    void changedElsewhereBeforeTheSave()
    {
        QFETCH(QString, sql);
        QFETCH(QString, ne);
        QFETCH(QString, ile);
        QFETCH(QString, kumMatrah);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "B", "1", 3000);
        PuantajFixture::exec(core::dbPersonel,
                             "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI) "
                             "VALUES (?, 2016, 5, 4000, 600), (?, 2016, 6, 11000, 1650)",
                             {kAli, kAli});
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (8, 'Yol', '1', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (4, 'BES %2'), (9, 'SENDİKA AİDATI')");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        QCOMPARE(shown(s->spRX[3]), QStringLiteral("11.000,00"));
        pickCode(s, 0, "8-Yol");
        pickCode(s, 6, "4-BES %2");
        pickCode(s, 7, "9-SENDİKA AİDATI");
        QCOMPARE(s->lblEH[0]->text() + s->lblEH[1]->text(), QStringLiteral("11"));

        testing::RealMessageBoxes realBoxes;
        std::optional<testing::BoxAnswerer> answerer(std::in_place, QStringList{"Enter", "Enter"});
        QString netOnce;
        double vergiOnce = 0;
        testing::inEventLoop([&] {
            enter(s->spRX[5], "26");
            enter(s->spRX[6], "4");
            enter(s->spRX[23], "500");
            enter(s->spRX[30], "40");
            QTest::mouseClick(s->btnPuantaj, Qt::LeftButton);
            netOnce = s->lblGoster[5]->text();
            vergiOnce = calcState().sonuc.PuaVergi;
            // another copy
            if (sql.startsWith("[SENDIKA]"))
                core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "0");
            else
                PuantajFixture::exec(sql.contains("Kanun") || sql.contains("Tanim") ? core::dbSabit
                                                                                     : core::dbPersonel,
                                     sql);
            if (ile == "Kaydet")
                QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
            else
                clickRow(s, 2);
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer->stuck);
        const QStringList texts = answerer->texts;
        answerer.reset();
        QCOMPARE(stored(kAli, 7), 0);
        QCOMPARE(texts.size(), 2); // the confirmation or the leave question, then the word
        QVERIFY2(texts.last().startsWith(ne + " siz bu ayı açtıktan sonra başka bir yerde değiştirildi"),
                 qPrintable(texts.last()));
        QVERIFY(texts.last().contains("Puantaj kaydedilmedi."));
        // The new figures on the screen, the month still to be saved.
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QVERIFY(s->frmHesap->isEnabled());
        QCOMPARE(shown(s->spRX[3]), kumMatrah);
        QVERIFY(s->lblGoster[5]->text() != netOnce);
        QVERIFY(calcState().PuantajHesaplandi);
        // The codes as the code tables hold them now.
        QCOMPARE(s->lblEH[0]->text() + s->lblEH[1]->text(), payroll::SigortaVergiGetir(8));
        QCOMPARE(s->txtAciklama[6]->text(), sql.contains("BES %3") ? QStringLiteral("BES %3") : QStringLiteral("BES %2"));
        const QString yeniNet = s->lblGoster[5]->text();

        // Saved now: what was shown.
        testing::BoxAnswerer evet({"Enter"});
        testing::inEventLoop([&] { QTest::mouseClick(s->btnKaydet, Qt::LeftButton); });
        QCoreApplication::processEvents();
        QCOMPARE(evet.texts.size(), 1);
        QCOMPARE(stored(kAli, 7), 1);
        QCOMPARE(notItsCalculation(kAli, 2016, 7), QStringList());
        QCOMPARE(payroll::netEtiketi(row(kAli, 2016, 7)->sonuc.PuaNetUcret), yeniNet);
        QCOMPARE(money(row(kAli, 2016, 7)->oncekiKumVergiMatrahi), kumMatrah);
        // Without the exemption the dues are taxed at the 20 % bracket.
        if (sql.startsWith("[SENDIKA]"))
            QCOMPARE(row(kAli, 2016, 7)->sonuc.PuaVergi - vergiOnce, 8.0);
    }

    // Nothing changed elsewhere but other rows: the save goes through
    // without a word.
    void otherRowsChangedSaveQuietly()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "B", "1", 3000);
        frm_puantaj *s = f.open();
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        s->btnPuantaj->click();
        PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_Ucret = 5000 WHERE Per_Tcno = ?", {kVeli});
        PuantajFixture::exec(core::dbPersonel, "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES (?, 2016, 6)",
                             {kVeli});
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(testing::texts(env).size(), 1);
        QCOMPARE(stored(kAli, 7), 1);
        QCOMPARE(notItsCalculation(kAli, 2016, 7), QStringList());
    }

    // A month whose deductions come to less than 0: reopened, it shows the
    // total as its calculation did, and its boxes add up to its net.
    void reopenedNegativeTotalShown()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        frm_puantaj *s = f.open();
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        s->txtG[6]->setText("3");
        s->txtG[7]->setText("3");
        put(s->spRX[29], -400);
        put(s->spRX[30], 72.5);
        s->btnPuantaj->click();
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("-327,50"));
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QVERIFY(!s->frmHesap->isEnabled());
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("-327,50"));
        const double net = row(kAli, 2016, 7)->sonuc.PuaNetUcret;
        QCOMPARE(s->lblGoster[5]->text(), payroll::netEtiketi(net));
        const double kutular = boxValue(s->spRX[35]) - boxValue(s->spRX[36]) - boxValue(s->spRX[37])
            - boxValue(s->spRX[38]) - boxValue(s->spRX[39]) + boxValue(s->spRX[41]) - boxValue(s->spRX[42]);
        QCOMPARE(money(kutular), money(net));
        // Opened again from the list: the same.
        s->PersonelOKU(1);
        QCOMPARE(shown(s->spRX[42]), QStringLiteral("-327,50"));
    }

    // "Hesap Sil" on a month a second connection changed, stored or deleted
    // after it was opened: a question; "Evet" reloads the row, "Hayır"
    // deletes anyway.
    void deleteComparesWithTheMonthShown_data()
    {
        QTest::addColumn<QString>("baska");
        QTest::addColumn<QString>("tus");
        QTest::addColumn<int>("kalan");
        QTest::newRow("changed, Evet keeps it") << "changed" << "Enter" << 1;
        QTest::newRow("changed, Hayır deletes") << "changed" << "No" << 0;
        QTest::newRow("stored elsewhere, Evet keeps it") << "stored" << "Enter" << 1;
        QTest::newRow("deleted elsewhere, Evet") << "deleted" << "Enter" << 0;
        QTest::newRow("unchanged") << "" << "" << 0;
    }
    void deleteComparesWithTheMonthShown()
    {
        QFETCH(QString, baska);
        QFETCH(QString, tus);
        QFETCH(int, kalan);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        if (baska != "stored")
            PuantajFixture::exec(core::dbPersonel,
                                 "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_IKRAMIYE, PUA_NETUCRET) "
                                 "VALUES (?, 2016, 7, 100, 1000)",
                                 {kAli});
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        if (baska == "changed")
            PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 555");
        else if (baska == "stored")
            PuantajFixture::exec(core::dbPersonel,
                                 "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_IKRAMIYE, PUA_NETUCRET) "
                                 "VALUES (?, 2016, 7, 555, 1000)",
                                 {kAli});
        else if (baska == "deleted")
            PuantajFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj");

        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({"Yes", tus.isEmpty() ? "Enter" : tus});
        testing::inEventLoop([&] { QTest::mouseClick(s->XPButton4, Qt::LeftButton); });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        QCOMPARE(stored(kAli, 7), kalan);
        QCOMPARE(answerer.texts.size(), baska.isEmpty() ? 1 : 2);
        if (!baska.isEmpty())
            QCOMPARE(answerer.texts[1], QStringLiteral("Bu ay, siz açtıktan sonra başka bir yerde değiştirildi, "
                                                       "kaydedildi veya silindi.\n\nEvet: Kayıtlı ay yeniden "
                                                       "yüklenir, silinmez.\nHayır: Kayıtlı ay yine de silinir."));
        // The boxes follow the row in the file.
        QCOMPARE(!s->frmHesap->isEnabled(), kalan == 1);
        if (kalan == 1)
            QCOMPARE(shown(s->spRX[21]), QStringLiteral("555,00"));
    }

    // After "İptal" on the search box's question, further letters neither
    // ask again nor change the month on screen.
    void searchAsksOnce()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "B", "1", 3000);
        card("33333333330", "VEDAT", "B", "1", 3000);
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        s->btnPuantaj->click();

        testing::RealMessageBoxes realBoxes;
        std::optional<testing::BoxAnswerer> answerer(std::in_place, QStringList{"Escape", "Escape", "Escape"});
        testing::inEventLoop([&] {
            s->txtAra[0]->setFocus();
            QTest::keyClicks(s->txtAra[0], "VED");
        });
        QCoreApplication::processEvents();
        QCOMPARE(answerer->texts.size(), 1);
        answerer.reset();
        QCOMPARE(s->lblGoster[0]->text(), kAli);
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QVERIFY(calcState().PuantajHesaplandi);

        // Another way out asks again; "Hayır" goes.
        testing::BoxAnswerer hayir({"No"});
        testing::inEventLoop([&] { QTest::mouseClick(s->btnSonraki, Qt::LeftButton); });
        QCoreApplication::processEvents();
        QCOMPARE(hayir.texts.size(), 1);
        QVERIFY(s->lblGoster[0]->text() != kAli);
    }

    // The program's exit with a computed month not saved: after "Evet" of
    // the exit screen, the leave question; "Evet" saves through the one save
    // and the program ends, "Hayır" ends it without a save, "İptal" stays in
    // the timesheet.
    // The exit screen comes from the strip's close button or from a close of
    // the main window by the window manager; staying on the month brings the
    // timesheet back in front of the main window that rose with the exit
    // screen.
    void exitAsksForTheUnsavedMonth_data()
    {
        QTest::addColumn<QString>("tus");
        QTest::addColumn<int>("kayit");
        QTest::addColumn<bool>("bitti");
        QTest::addColumn<bool>("pencereYoneticisi");
        for (const bool wm : {false, true}) {
            const char *yol = wm ? ", window manager" : ", strip";
            QTest::addRow("Evet saves%s", yol) << "Enter" << 1 << true << wm;
            QTest::addRow("Hayır discards%s", yol) << "No" << 0 << true << wm;
            QTest::addRow("İptal stays%s", yol) << "Escape" << 0 << false << wm;
        }
    }
    void exitAsksForTheUnsavedMonth()
    {
        QFETCH(QString, tus);
        QFETCH(int, kayit);
        QFETCH(bool, bitti);
        QFETCH(bool, pencereYoneticisi);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(100000);
        card(kAli, "ALİ", "B", "1", 3000);
        core::registerScreen("frm_cikis", [] { return new transfer::frm_cikis; });
        struct Kaldir {
            ~Kaldir() { core::registerScreen("frm_cikis", {}); }
        } kaldir;
        // The main window under the timesheet, greyed while it is open.
        core::frm_anaform *ana = core::anaform();
        ana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ana));
        frm_puantaj *s = f.open();
        core::AcikForm() = s;
        ana->setEnabled(false);
        QVERIFY(activate(s));
        put(s->spRX[5], 26);
        put(s->spRX[6], 4);
        put(s->spRX[21], 200);
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        const QPointer<frm_puantaj> screen(s);

        // The exit screen answered as the clerk does: the backup ticked and
        // then declined, so that the end comes at once.
        struct Cikis : ui::Responder {
            int message(const ui::Message &m) override
            {
                ui::setResponder(nullptr);
                const int r = ui::MsgBox(m.text, m.style, m.title);
                ui::setResponder(this);
                return r;
            }
            std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
            QString fileDialog(const ui::FileRequest &) override { return {}; }
            QPointer<QWidget> ekran;
            bool cevaplandi = false;
            int modal(QWidget *w) override
            {
                auto *cikis = qobject_cast<transfer::frm_cikis *>(w);
                if (!cikis)
                    return 0;
                ekran = cikis;
                cikis->show();
                cikis->chk1->setChecked(true);
                cikis->XPButton1[0]->click();
                cevaplandi = true;
                return 0;
            }
        } cikis;
        ui::setResponder(&cikis);
        testing::BoxAnswerer answerer({tus, "No"});
        if (pencereYoneticisi) {
            QVERIFY(!testing::windowManagerClose(ana));
            QTRY_VERIFY(cikis.cevaplandi);
        } else {
            // The close button of the strip above the main window.
            core::frm_Logo *serit = core::logoStrip();
            serit->show();
            testing::inEventLoop([&] { QTest::mouseClick(serit->XPButton1, Qt::LeftButton); });
        }
        QCoreApplication::processEvents();
        ui::setResponder(&env.responder);
        delete cikis.ekran.data();
        QVERIFY(!answerer.stuck);
        QCOMPARE(answerer.texts.value(0), QStringLiteral("ALİ KAYA isimli personele ait 2016 - Temmuz puantajı "
                                                         "kaydedilmemiş.\nŞimdi kaydetmek istermisiniz ?"));
        QCOMPARE(answerer.texts.size(), bitti ? 2 : 1);
        QCOMPARE(stored(kAli, 7), kayit);
        QCOMPARE(env.ended(), bitti);
        if (kayit)
            QCOMPARE(notItsCalculation(kAli, 2016, 7), QStringList());
        if (!bitti) {
            QVERIFY(screen && screen->isVisible());
            QCOMPARE(core::AcikForm().data(), static_cast<QWidget *>(s));
            QCOMPARE(shown(s->spRX[21]), QStringLiteral("200,00"));
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(s));
            QVERIFY(!ana->isEnabled());
        }
    }

    // Random edits from a fixed seed: a person, boxes changed once the
    // month is calculated, and the way out of it (Kaydet, or "Evet" to the
    // leave question on going to the next person). After each one every
    // month row in the file is worked out again from its own columns and
    // compared column by column.
    void randomEditsSaveWhatTheyCalculate()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        timesheet::lawAndFirm(5500);
        card(kAli, "ALİ", "B", "1", 3000);
        card(kVeli, "VELİ", "N", "1", 2400);
        card("33333333330", "CEM", "B", "2", 110);
        card("44444444440", "DEMİR", "N", "2", 95);
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1'), "
                                            "(6, 'Prim', '1', '1')");
        PuantajFixture::exec(core::dbPersonel,
                             "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI) "
                             "VALUES (?, 2016, 6, 14000, 2310), (?, 2016, 6, 9000, 1350)",
                             {kAli, "33333333330"});
        frm_puantaj *s = f.open();
        QVERIFY(activate(s));
        QRandomGenerator rnd(20260714);
        const QStringList kisiler{kAli, kVeli, "33333333330", "44444444440"};
        int kaydedilen = 0;
        for (int i = 0; i < 40; ++i) {
            const int kisi = 1 + int(rnd.bounded(4));
            env.responder.answers.enqueue(ui::vbNo); // a month left unsaved goes
            s->sprPersonel->SetActiveCell(1, kisi);
            env.responder.answers.clear();
            if (s->lblGoster[0]->text() != core::GetSprTxt(s->sprPersonel, kisi, 4))
                s->PersonelOKU(kisi);
            if (!s->frmHesap->isEnabled())
                s->cmdDuzelt->click();
            const bool gunluk = kisi >= 3;
            const int gun = gunluk ? 20 + int(rnd.bounded(12)) : 30;
            put(s->spRX[5], gun - 4);
            put(s->spRX[6], 4);
            for (int k : {15, 16, 17, 18, 19, 20, 21, 23, 24, 29, 30})
                put(s->spRX[size_t(k)], QString());
            // The two deduction rows typed into have their code.
            s->txtG[6]->setText("3");
            s->txtG[7]->setText("3");
            if (rnd.bounded(2))
                enter(s->spRX[19], QString::number(rnd.bounded(12)));
            if (rnd.bounded(3) == 0) {
                s->txtG[0]->setText("5");
                s->txtAciklama[0]->setText("Yol");
                s->gelirBayraklariYaz(0, "01");
                put(s->spRX[23], 50 + int(rnd.bounded(300)));
            }
            if (rnd.bounded(2))
                enter(s->spRX[29], QString::number(10 + rnd.bounded(200)));
            s->btnPuantaj->click();
            if (!calcState().PuantajHesaplandi)
                continue;
            // Changes after the calculation.
            switch (rnd.bounded(6)) {
            case 0:
                enter(s->spRX[21], QString::number(rnd.bounded(3000)), rnd.bounded(2));
                break;
            case 1:
                enter(s->spRX[17], QString::number(1 + rnd.bounded(9)), rnd.bounded(2));
                break;
            case 2:
                enter(s->spRX[15], QString::number(1 + rnd.bounded(6)), rnd.bounded(2));
                break;
            case 3:
                enter(s->spRX[30], QString::number(rnd.bounded(500)), rnd.bounded(2));
                break;
            case 4:
                put(s->spRX[3], 1000 * (1 + int(rnd.bounded(20))));
                break;
            default:
                put(s->spRX[5], gun - 5);
                put(s->spRX[7], 1);
                break;
            }
            const QString tc = s->lblGoster[0]->text();
            const std::optional<payroll::PuantajSatiri> once = row(tc, 2016, 7);
            if (rnd.bounded(2)) {
                env.responder.answers.enqueue(ui::vbYes);
                s->btnKaydet->click();
            } else {
                env.responder.answers.enqueue(ui::vbYes);
                s->btnSonraki->click();
            }
            env.responder.answers.clear();
            const std::optional<payroll::PuantajSatiri> sonra = row(tc, 2016, 7);
            if (sonra && (!once || !payroll::ayniAy(*once, *sonra)))
                ++kaydedilen;
            for (const QString &kim : kisiler) {
                const QStringList farklar = notItsCalculation(kim, 2016, 7);
                QVERIFY2(farklar.isEmpty() || farklar == QStringList{"not stored"},
                         qPrintable(QString::number(i) + " " + kim + ": " + farklar.join("; ")));
            }
        }
        QVERIFY2(kaydedilen >= 15, qPrintable(QString::number(kaydedilen)));
    }
};

PERSONEL_TEST(TestTimesheetRecalc);
#include "tst_timesheet_recalc.moc"
