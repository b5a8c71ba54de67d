// The sick-visit panel of the documents screen: opening and closing, the
// relative file, the person and month grids, and the paper it opens.
#include "fixture.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "sgk_documents/reports/ar_vizitePersonel.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"
#include "platform/widgets/character_limit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using sgk_documents::frm_belgeler;

namespace {

QString yakinDosyasi() { return core::startup().AppDir + "/vizite.ky1"; }

QString oku(const QString &section, const QString &key)
{
    return core::IniOkuYaz(QStringLiteral("OKU"), yakinDosyasi(), section, key);
}

void yaz(const QString &section, const QString &key, const QString &value)
{
    core::IniOkuYaz(QStringLiteral("YAZ"), yakinDosyasi(), section, key, value);
}

QStringList kutular(const frm_belgeler *s)
{
    QStringList list;
    for (const QLineEdit *box : s->txtYakin)
        list << box->text();
    return list;
}

// The person's stored spouse, son and daughter.
void yakinlar(const QString &tcno)
{
    const QStringList es{"33333333333", "Ayşe Er", "TC", "İzmir", "03.04.1975"};
    for (int i = 0; i < 5; ++i) {
        yaz(tcno, QStringLiteral("X%1").arg(i + 1), es[i]);
        const QString n = QString::number(i + 1);
        yaz(tcno, "X" + n + "1", "Oğul" + QString::number(i));
        yaz(tcno, "X" + n + "2", "Kız" + QString::number(i));
    }
    yaz(tcno, "X6", "0");
}

// Makes the person's row of the staff list the active one.
void sec(frm_belgeler *s, const QString &tcno)
{
    for (int row = 1; row <= s->sprPersonel->MaxRows(); ++row)
        if (s->sprPersonel->GetText(4, row) == tcno)
            s->sprPersonel->SetActiveCell(1, row);
    QCOMPARE(s->sprPersonel->GetText(4, s->sprPersonel->ActiveRow()), tcno);
}

QStringList grid(platform::grid::Grid *g, int row)
{
    QStringList list;
    for (int c = 1; c <= g->MaxCols(); ++c)
        list << g->GetText(c, row);
    return list;
}

} // namespace

class TestVizitePanel : public QObject {
    Q_OBJECT

private slots:
    // "Vizite Kağıdı" opens the panel over a disabled main frame, on the
    // insured's paper with empty relative boxes; "İptal" closes it and
    // stores nothing.
    void opensAndCancels()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er");
        yakinlar("11111111111");
        frm_belgeler *s = f.open();
        s->sprVizite->setMaxRows(1);
        s->cmdVizite->click();
        QVERIFY(s->frmVizite->isVisible());
        QVERIFY(!s->frmANA->isEnabled());
        QVERIFY(s->optKendisi[0]->isChecked());
        QVERIFY(!s->frmYakin->isEnabled());
        QCOMPARE(s->sprVizite->MaxRows(), 0);
        QCOMPARE(kutular(s), QStringList(5));
        for (const char *name : {"optKendisi_0", "optKendisi_1", "frmYakin", "txtYakin_0", "txtYakin_4",
                                 "xoptCinsiyet_0", "xoptCinsiyet_1", "xoptYAK_0", "xoptYAK_1", "pTarih", "XPButton1",
                                 "XPButton4"})
            QVERIFY2(s->frmVizite->findChild<QWidget *>(name) && s->findChild<QWidget *>(name)->isVisible(), name);
        const int lengths[5] = {11, 50, 15, 15, 10};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(platform::widgets::characterLimit(s->txtYakin[i]), lengths[i]);

        s->optKendisi[1]->click();
        QVERIFY(s->frmYakin->isEnabled());
        QCOMPARE(kutular(s).value(1), QStringLiteral("Ayşe Er"));
        s->txtYakin[1]->setText("Başka");
        s->XPButton4->click();
        QVERIFY(!s->frmVizite->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QCOMPARE(oku("11111111111", "X2"), QStringLiteral("Ayşe Er"));
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!s->viziteRaporu() && !s->yakinViziteRaporu());

        // Reopened: the insured's paper again, the boxes emptied.
        s->cmdVizite->click();
        QVERIFY(s->optKendisi[0]->isChecked());
        QVERIFY(!s->frmYakin->isEnabled());
        QCOMPARE(kutular(s), QStringList(5));
    }

    // The spouse, the son and the daughter load from their own keys; "Liste
    // Al" stores the daughter under her keys alone.
    void relativeRecords()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er");
        yakinlar("11111111111");
        frm_belgeler *s = f.open();
        s->cmdVizite->click();
        s->xoptCinsiyet[0]->click();
        s->optKendisi[1]->click();
        QCOMPARE(kutular(s), (QStringList{"33333333333", "Ayşe Er", "TC", "İzmir", "03.04.1975"}));
        QVERIFY(s->xoptCinsiyet[1]->isChecked()); // X6 "0"
        // A child is read by the gender chosen: KADIN, as the spouse left it.
        s->xoptYAK[1]->click();
        QCOMPARE(kutular(s), (QStringList{"Kız0", "Kız1", "Kız2", "Kız3", "Kız4"}));
        QVERIFY(s->xoptCinsiyet[1]->isChecked());
        s->xoptCinsiyet[0]->click();
        QCOMPARE(kutular(s), (QStringList{"Oğul0", "Oğul1", "Oğul2", "Oğul3", "Oğul4"}));
        s->xoptCinsiyet[1]->click();
        QCOMPARE(kutular(s), (QStringList{"Kız0", "Kız1", "Kız2", "Kız3", "Kız4"}));

        s->txtYakin[1]->setText("Elif Er");
        s->txtYakin[4]->clear();
        s->XPButton1->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(s->yakinViziteRaporu());
        QVERIFY(!s->viziteRaporu());
        QVERIFY(!s->frmVizite->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QCOMPARE(oku("11111111111", "X22"), QStringLiteral("Elif Er"));
        QCOMPARE(oku("11111111111", "X52"), QString());
        QFile raw(yakinDosyasi());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(raw.readAll()).contains(QStringLiteral("X52="))); // written, empty
        QCOMPARE(oku("11111111111", "X21"), QStringLiteral("Oğul1"));
        QCOMPARE(oku("11111111111", "X2"), QStringLiteral("Ayşe Er"));
        QCOMPARE(oku("11111111111", "X6"), QStringLiteral("0"));

        // The paper printed the patient and her ticks.
        const platform::report::Page &p = s->yakinViziteRaporu()->Pages().first();
        QCOMPARE(p.textOf("Label32"), QStringLiteral("Elif Er"));
        QCOMPARE(p.textOf("Label35"), QStringLiteral("Kız3 / "));
    }

    // A spouse stored as a man is chosen so; "Liste Al" writes the spouse's
    // six keys, the gender among them, and leaves the children alone.
    void spouseGender()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ayşe", "Er");
        yakinlar("11111111111");
        yaz("11111111111", "X6", "1");
        frm_belgeler *s = f.open();
        s->cmdVizite->click();
        s->xoptCinsiyet[1]->click();
        s->optKendisi[1]->click();
        QVERIFY(s->xoptCinsiyet[0]->isChecked());
        s->xoptCinsiyet[1]->click(); // a spouse's gender changes nothing else
        QCOMPARE(kutular(s).value(1), QStringLiteral("Ayşe Er"));
        s->txtYakin[1]->setText("Ayla Er");
        s->XPButton1->click();
        QCOMPARE(oku("11111111111", "X2"), QStringLiteral("Ayla Er"));
        QCOMPARE(oku("11111111111", "X6"), QStringLiteral("0"));
        QCOMPARE(oku("11111111111", "X21"), QStringLiteral("Oğul1"));
        QCOMPARE(oku("11111111111", "X22"), QStringLiteral("Kız1"));
        QVERIFY(s->yakinViziteRaporu()->Pages().first().textOf("Label32") == QStringLiteral("Ayla Er"));

        // Another person without a section: empty boxes, a wife.
        BelgeFixture::card("22222222222", "Can", "Ak");
        s->PersonelDoldur();
        sec(s, "22222222222");
        s->cmdVizite->click();
        s->xoptCinsiyet[0]->click();
        s->optKendisi[1]->click();
        QCOMPARE(kutular(s), QStringList(5));
        QVERIFY(s->xoptCinsiyet[1]->isChecked());
    }

    // With no one listed, the relative boxes stay empty (no store error
    // text), nothing is written, and "Liste Al" says no one was found.
    void emptyStaffList()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        frm_belgeler *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        s->cmdVizite->click();
        s->optKendisi[1]->click();
        QCOMPARE(kutular(s), QStringList(5));
        s->txtYakin[0]->setText("123");
        s->XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıtlı personel bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!QFile::exists(yakinDosyasi()));
        QVERIFY(!s->yakinViziteRaporu());
        QVERIFY(!s->frmVizite->isVisible());
        QVERIFY(s->frmANA->isEnabled());
    }

    // A listed person whose card is gone: no paper.
    void cardGone()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er");
        frm_belgeler *s = f.open();
        BelgeFixture::exec(core::dbPersonel, "DELETE FROM PersonelBilgi");
        s->cmdVizite->click();
        s->XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıtlı personel bulunamadı."));
        QCOMPARE(s->sprVizite->MaxRows(), 0);
        QVERIFY(!s->viziteRaporu());
    }

    // The person row, the months before the document month and the leave
    // total of the months taken, as the insured's paper prints them.
    void insuredPaper()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er",
                           {{"Per_SGKno", "1234567"}, {"Per_Tahsil", "4"}, {"Per_Adres", "Atatürk Cad. 5"},
                            {"Per_PostaKodu", "06100"}, {"Per_EvTelefonu", "3120000000"},
                            {"Per_CepTelefonu", "5320000000"}});
        const QVariant id = [] {
            core::Database db = core::openDatabase(core::dbPersonel, 0);
            return db.scalar("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = ?", {"11111111111"});
        }();
        BelgeFixture::insert(core::dbPersonel, "PersonelNufus",
                             {{"N_ID", id}, {"N_BabaAdi", "Veli"}, {"N_Cinsiyet", "K"}, {"N_Uyruk", "TC"},
                              {"N_DogumYeri", "Ankara"}, {"N_DogumTarihi", "1970-02-01"}});
        BelgeFixture::month("11111111111", 2010, 3, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_BRUT", 9999}});
        BelgeFixture::month("11111111111", 2010, 2,
                            {{"PUA_SSKGUNU", 28}, {"PUA_MTH_BRUT", 1234.5}, {"PUA_YILLIKIZIN", 1.5}});
        BelgeFixture::month("11111111111", 2010, 1,
                            {{"PUA_SSKGUNU", 31}, {"PUA_MTH_BRUT", 1000}, {"PUA_MAZERETIZINGUNU", 1}});
        frm_belgeler *s = f.open();
        s->cmdVizite->click();
        s->pTarih->SetText(1, 1, "15.03.2010");
        s->XPButton1->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(grid(s->sprVizite, 1),
                 (QStringList{"11111111111", "1234567", "Ali Er", "Veli", "K", "TC", "Ankara", "01.02.1970", "4",
                              "01.03.2005", "2,5", "Atatürk Cad. 5", "06100", "3120000000", "5320000000"}));
        QCOMPARE(s->sprPuantaj->MaxRows(), 2);
        QCOMPARE(grid(s->sprPuantaj, 1).mid(0, 4), (QStringList{"2010", "2", "28", "1234,50"}));
        QVERIFY(!grid(s->sprPuantaj, 1).at(4).isEmpty());
        QCOMPARE(grid(s->sprPuantaj, 2).mid(5), (QStringList{"", ""}));

        QVERIFY(s->viziteRaporu());
        QVERIFY(!s->yakinViziteRaporu());
        QVERIFY(!s->frmVizite->isVisible());
        const platform::report::Page &p = s->viziteRaporu()->Pages().first();
        QCOMPARE(p.textOf("Field43"), QStringLiteral("15.03.2010"));
        QCOMPARE(p.textOf("Field9"), QStringLiteral("2,5"));
        QCOMPARE(p.textOf("Field16"), QStringLiteral("Şubat"));
        QVERIFY(!QFile::exists(yakinDosyasi()));
    }

    // No civil-registry row leaves its columns empty; an invalid document
    // date takes the months before today's month.
    void noRegistryRowAndBadDate()
    {
        testing::TestEnv env;
        BelgeFixture f(env); // today 15.12.2009
        BelgeFixture::card("11111111111", "Ali", "Er");
        BelgeFixture::month("11111111111", 2009, 12, {{"PUA_SSKGUNU", 30}});
        BelgeFixture::month("11111111111", 2009, 11, {{"PUA_SSKGUNU", 30}});
        frm_belgeler *s = f.open();
        s->cmdVizite->click();
        s->pTarih->SetText(1, 1, "1.3.2010");
        s->XPButton1->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(grid(s->sprVizite, 1).mid(3, 5), QStringList(5));
        QCOMPARE(grid(s->sprVizite, 1).at(10), QStringLiteral("0"));
        QCOMPARE(s->sprPuantaj->MaxRows(), 1);
        QCOMPARE(grid(s->sprPuantaj, 1).mid(0, 2), (QStringList{"2009", "11"}));
        QCOMPARE(s->viziteRaporu()->Pages().first().textOf("Field43"), QStringLiteral("1.3.2010"));
    }

    // A failure while filling goes to the error box under its section; after
    // OK the paper shows what was filled.
    void failureGoesOn()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er");
        frm_belgeler *s = f.open();
        BelgeFixture::exec(core::dbPersonel, "DROP TABLE PersonelPuantaj");
        env.responder.answers.enqueue(platform::ui::vbOK);
        s->cmdVizite->click();
        s->XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("Bölüm Adı      : Vizite doldur")));
        QVERIFY(!env.ended());
        QCOMPARE(s->sprVizite->MaxRows(), 1);
        QVERIFY(s->viziteRaporu());
        QCOMPARE(s->viziteRaporu()->Pages().first().textOf("Field1"), QStringLiteral("11111111111"));
    }
};

PERSONEL_TEST(TestVizitePanel);
#include "tst_vizite_panel.moc"
