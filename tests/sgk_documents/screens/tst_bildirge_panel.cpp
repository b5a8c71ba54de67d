// The start declaration panel of the documents screen: the declaration row
// of the chosen person, the panel's boxes and answers, and the paper.
#include "fixture.h"
#include "testregistry.h"

#include "sgk_documents/reports/ar_Bildirge.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using sgk_documents::frm_belgeler;

namespace {

// Ali with his registry record and previous workplace, values padded with
// blanks; Ece with a card and nothing else.
void kisiler()
{
    BelgeFixture::card("11111111111", " Ali ", "Er",
                       {{"Per_SGKno", " 77 "}, {"Per_Tahsil", "6"}, {"Per_Adres", " Cad. 1 "},
                        {"Per_IseIlkGirisTarihi", "2009-12-07"}, {"Per_OncekiIsYeri", " Atölye "},
                        {"Per_OncekiIsi", " Usta "}, {"Per_OncekiIsyeriAdresi", " Bursa "}});
    BelgeFixture::exec(core::dbPersonel,
                       "INSERT INTO PersonelNufus (N_ID, N_BabaAdi, N_Cinsiyet, N_IL) "
                       "SELECT Per_ID, ' Veli ', 'E', 'Konya' FROM PersonelBilgi WHERE Per_Tcno = '11111111111'");
    BelgeFixture::card("22222222222", "Ece", "Su");
}

void sec(frm_belgeler *s, const QString &tcno)
{
    for (int row = 1; row <= s->sprPersonel->MaxRows(); ++row)
        if (s->sprPersonel->GetText(4, row) == tcno)
            s->sprPersonel->SetActiveCell(1, row);
}

QStringList satir(const frm_belgeler *s)
{
    QStringList list;
    for (int c = 1; c <= 27; ++c)
        list << s->sprBildirge->GetText(c, 1);
    return list;
}

} // namespace

class TestBildirgePanel : public QObject {
    Q_OBJECT

private slots:
    // The button fills the row and the previous-workplace boxes from the
    // card and opens the panel over a disabled main frame; "İptal" closes
    // it. Reopened, the boxes come from the card again while the choices stay.
    void opensAndCancels()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        kisiler();
        frm_belgeler *s = f.open();
        sec(s, "11111111111");
        s->cmdIseGiris->click();
        QVERIFY(s->frmIseGiris->isVisible());
        QVERIFY(!s->frmANA->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());
        for (const char *name :
             {"XPFrame4", "XPFrame5", "XPOption2_0", "XPOption2_1", "XPOption2_2", "XPOption2_3", "XPOption2_4",
              "XPOption2_5", "XPOption2_6", "Check1_0", "Check1_1", "Check1_2", "Check1_3", "txt_0", "txt_1", "txt_2",
              "txt_3", "txt_4", "txt_5", "txt_6", "XPButton5", "XPButton6"})
            QVERIFY2(s->frmIseGiris->findChild<QWidget *>(name) &&
                         s->frmIseGiris->findChild<QWidget *>(name)->isVisible(),
                     name);
        QVERIFY(s->frmIseGiris->findChild<QPlainTextEdit *>("txt_5"));
        // First declaration, neither pension branch, none of article 30, photo wanted.
        const bool secili[7] = {false, false, true, false, false, true, false};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(s->XPOption2[i]->isChecked(), secili[i]);
        QVERIFY(s->Check1[3]->isChecked());
        QVERIFY(!s->Check1[0]->isChecked());

        const QStringList row = satir(s);
        QCOMPARE(row.mid(0, 4), (QStringList{"11111111111", "Er", "", " Ali "}));
        QCOMPARE(row[4], QStringLiteral("Veli"));
        QCOMPARE(row[8], QStringLiteral("Erkek"));
        QCOMPARE(row[10], QStringLiteral("ÜNİVERSİTE"));
        QCOMPARE(row[11], QStringLiteral("Konya"));
        QCOMPARE(row[18], QStringLiteral("Cad. 1"));
        QCOMPARE(row[22], QStringLiteral(" 77 "));
        QVERIFY(row[17].isEmpty() && row[21].isEmpty());
        QCOMPARE(s->txtMetni(3), QStringLiteral("Atölye"));
        QCOMPARE(s->txtMetni(4), QStringLiteral("Usta"));
        QCOMPARE(s->txtMetni(5), QStringLiteral("Bursa"));
        QCOMPARE(s->txtMetni(6), QStringLiteral("07.12.2009"));

        s->setTxtMetni(3, "Başka");
        s->setTxtMetni(0, "EM-1");
        s->XPOption2[6]->click();
        s->XPOption2[1]->click();
        s->XPOption2[4]->click();
        s->Check1[0]->click();
        s->XPButton6->click();
        QVERIFY(!s->frmIseGiris->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(!s->bildirgeRaporu());

        s->cmdIseGiris->click();
        QCOMPARE(s->txtMetni(3), QStringLiteral("Atölye"));
        QCOMPARE(s->txtMetni(0), QString());
        QVERIFY(s->XPOption2[6]->isChecked());
        QVERIFY(s->XPOption2[1]->isChecked());
        QVERIFY(s->XPOption2[4]->isChecked());
        QVERIFY(s->Check1[0]->isChecked());
    }

    // The person the search makes active is declared; a second person
    // leaves nothing of the first, in the row or in the boxes.
    void secondPerson()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        kisiler();
        frm_belgeler *s = f.open();
        sec(s, "11111111111");
        s->cmdIseGiris->click();
        s->XPButton6->click();
        s->txtAra[0]->setText("Ec");
        s->cmdIseGiris->click();
        QVERIFY(s->frmIseGiris->isVisible());
        const QStringList row = satir(s);
        QCOMPARE(row.mid(0, 4), (QStringList{"22222222222", "Su", "", "Ece"}));
        QCOMPARE(row[10], QStringLiteral("YOK"));
        for (int c = 5; c <= 27; ++c)
            if (c != 11 && c != 24)
                QVERIFY2(row[c - 1].isEmpty(), qPrintable(QString::number(c)));
        QCOMPARE(row[23], QStringLiteral("01.03.2005"));
        for (int i = 3; i <= 5; ++i)
            QVERIFY2(s->txtMetni(i).isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(s->txtMetni(6), QStringLiteral("01.03.2005"));
    }

    // No person to declare: the message, and the panel stays closed.
    void noPerson_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("empty staff list") << false;
        QTest::newRow("card gone since listing") << true;
    }
    void noPerson()
    {
        QFETCH(bool, listed);
        testing::TestEnv env;
        BelgeFixture f(env);
        if (listed)
            kisiler();
        frm_belgeler *s = f.open();
        if (listed)
            BelgeFixture::exec(core::dbPersonel, "DELETE FROM PersonelBilgi");
        s->cmdIseGiris->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıtlı personel bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QVERIFY(!s->frmIseGiris->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QCOMPARE(s->sprBildirge->MaxRows(), 0);
    }

    // "Liste Al" prints the row and the answers as they stand, with the
    // photo of the person, and closes the panel; a greyed tick is no tick.
    void printsAndCloses()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        kisiler();
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        QDir().mkpath(core::startup().FotoDir);
        QImage image(20, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(core::startup().FotoDir + "/P11111111111.bmp", "BMP"));
        frm_belgeler *s = f.open();
        sec(s, "11111111111");
        s->cmdIseGiris->click();
        s->setTxtMetni(1, "BK-9");
        s->Check1[1]->click();
        s->Check1[2]->setTristate(true);
        s->Check1[2]->setCheckState(Qt::PartiallyChecked);
        s->setTxtMetni(6, "01.01.2010");
        s->XPOption2[0]->click();
        s->XPButton5->click();
        QVERIFY(!s->frmIseGiris->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(s->bildirgeRaporu());
        const platform::report::Page p = s->bildirgeRaporu()->Pages().value(0);
        QCOMPARE(p.textOf("F1"), QStringLiteral("11111111111"));
        QCOMPARE(p.textOf("F4"), QStringLiteral(" Ali "));
        QCOMPARE(p.textOf("F31"), QStringLiteral("BK-9"));
        QCOMPARE(p.textOf("F30"), QStringLiteral("HAYIR"));
        QCOMPARE(p.textOf("F32"), QStringLiteral("EVET"));
        QCOMPARE(p.textOf("F34"), QStringLiteral("HAYIR"));
        QCOMPARE(p.textOf("F27"), QStringLiteral("Atölye"));
        QCOMPARE(p.textOf("F28"), QStringLiteral("01.01.2010"));
        QCOMPARE(p.textOf("Field38"), QStringLiteral("15.12.2009"));
        bool ticked = false, photo = false;
        for (const platform::report::PageElement &e : p.elements) {
            if (e.name() == "CheckBox3")
                ticked = e.checked();
            if (e.name() == "Image1")
                photo = !e.image().isNull();
        }
        QVERIFY(ticked);
        QVERIFY(photo);
    }

    // A failure while filling goes to the error box under its section; with
    // no row made the message follows and the panel stays closed.
    void failureGoesOn()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        kisiler();
        frm_belgeler *s = f.open();
        BelgeFixture::exec(core::dbPersonel, "DROP TABLE PersonelNufus");
        env.responder.answers.enqueue(platform::ui::vbOK);
        s->cmdIseGiris->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.messages.first().title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.messages.first().text.contains(QStringLiteral("Bölüm Adı      : Bildirge doldur")));
        QVERIFY(!env.ended());
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıtlı personel bulunamadı."));
        QVERIFY(!s->frmIseGiris->isVisible());
    }
};

PERSONEL_TEST(TestBildirgePanel);
#include "tst_bildirge_panel.moc"
