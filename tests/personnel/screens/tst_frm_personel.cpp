#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kurumSec.h"
#include "core/model/ini_store.h"
#include "core/ui/child_forms.h"
#include "core/ui/grid_utils.h"
#include "personnel/screens/frm_Personel.h"
#include "personnel/screens/screens.h"
#include "platform/grid/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVariantMap>

using personnel::frm_Personel;
namespace ui = platform::ui;

namespace {

struct CardFixture {
    explicit CardFixture(testing::TestEnv &env) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        QDir().mkpath(core::startup().FotoDir);
        env.installTemplates();
        addInstitution(1);
        core::data().AktifKurumNo = 1;
        core::user().KullaniciId = 1;
        core::user().YazmaHakki = true;
        core::user().OkumaHakki = true;
    }
    ~CardFixture()
    {
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
    static void addInstitution(int n)
    {
        QDir().mkpath(core::kurumFolder(n));
        QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(n));
        QFile(core::personelDbPath(n)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    static void exec(int kind, const QString &sql, const QVariantList &p = {}, int kurum = 0)
    {
        core::Database db = core::openDatabase(kind, kurum);
        db.execute(sql, p);
    }
    static QVariant scalar(int kind, const QString &sql, const QVariantList &p = {})
    {
        core::Database db = core::openDatabase(kind);
        return db.scalar(sql, p);
    }
    // A card; returns its Per_ID.
    static int card(const QVariantMap &cols, int kurum = 1)
    {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << "?";
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        db.execute("INSERT INTO PersonelBilgi (" + cols.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
                   cols.values());
        return db.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
    }
    static int card(const QString &tc, const QString &ad, const QString &soyad, const QString &bolum = QString())
    {
        return card({{"Per_Tcno", tc}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_Bolum", bolum},
                     {"Per_UcretTipi", "1"}, {"Per_IseIlkGirisTarihi", "2010-01-04"}});
    }
    frm_Personel *open()
    {
        screen = new frm_Personel;
        screen->show();
        return screen;
    }
    testing::TestEnv &env;
    QPointer<frm_Personel> screen;
};

QStringList listed(const frm_Personel *s)
{
    QStringList l;
    for (int r = 1; r <= s->sprPersonel->MaxRows(); ++r)
        l << s->sprPersonel->GetText(4, r);
    return l;
}

QString lastErrorSection(const testing::TestEnv &env)
{
    for (auto it = env.responder.messages.crbegin(); it != env.responder.messages.crend(); ++it)
        if (it->title == QLatin1String("GENEL HATA")) {
            const int at = int(it->text.indexOf(QStringLiteral("Bölüm Adı      : ")));
            return it->text.mid(at + 17).section(QStringLiteral("\r\n"), 0, 0);
        }
    return QString();
}

QStringList titles(const testing::TestEnv &env)
{
    QStringList t;
    for (const auto &m : env.responder.messages)
        t << m.title;
    return t;
}

} // namespace

class TestFrmPersonel : public QObject {
    Q_OBJECT
private slots:
    // From the menu on an institution without cards; the screen fits and
    // "Çıkış" closes it.
    void opensEmptyFromTheMenu()
    {
        testing::TestEnv env;
        CardFixture f(env);
        personnel::registerScreens();
        core::anaform()->VerticalMenu1_MenuItemClick(2, 1);
        QPointer<frm_Personel> s = qobject_cast<frm_Personel *>(core::AcikForm().data());
        QVERIFY(s);
        QVERIFY(!s->Yukleniyor);
        QVERIFY(s->Kaydedildi);
        QCOMPARE(s->SeciliHarf, "*");
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QVERIFY(!s->txt[0]->isEnabled());
        QVERIFY(!s->btnKaydet->isEnabled());
        QCOMPARE(s->xpCombo[0]->currentIndex(), 0);
        QCOMPARE(s->mTxt[0]->GetText(1, 1), "7,50");
        QCOMPARE(s->xpCombo[5]->count(), 7);
        QVERIFY(s->XPFrm->isHidden());
        QVERIFY(env.responder.messages.isEmpty());

        QVERIFY(s->width() <= 1366 && s->height() <= 768 - 161);
        const QSize needed = s->layout()->minimumSize();
        QVERIFY2(needed.width() <= s->width() && needed.height() <= s->height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        for (QWidget *w : s->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(s) || w->isWindow())
                continue;
            const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
            QVERIFY2(s->rect().contains(r), qPrintable(w->objectName()));
        }
        for (const char *name : {"txt_21", "txtNufus_7", "pTarih_5", "mTxt_1", "xpCombo_9", "CmbILILCE_1",
                                 "opthspSekli_1", "optF_28", "opterkek", "optKadin", "SSTab1", "frmAdsoyadDegistir",
                                 "XPText1_3", "lstBox", "txtistenAyrilisnedeni", "cmdResimAl_1", "BtnExit"})
            QVERIFY2(s->findChild<QWidget *>(name), name);

        s->BtnExit->click();
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());
    }

    // Department before name, Turkish order; letters and "Soyadına Göre".
    void listLettersAndSort()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111111", "Ahmet", "Kaya", "02");
        CardFixture::card("22222222222", "Zeynep", "Ünal", "01");
        CardFixture::card("33333333333", "ılgaz", "Can", "01");
        CardFixture::card("44444444444", "İsmail", "Çakır", "01");
        CardFixture::card("55555555555", "Ilgın", "Kurt", "01");
        frm_Personel *s = f.open();
        QCOMPARE(listed(s), (QStringList{"33333333333", "55555555555", "44444444444", "22222222222", "11111111111"}));
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QCOMPARE(s->txt[0]->text(), "33333333333");
        QCOMPARE(s->YuklenenPerId, 3);

        s->optF[9]->click(); // I
        QCOMPARE(listed(s), (QStringList{"33333333333", "55555555555"}));
        s->optF[10]->click(); // İ
        QCOMPARE(listed(s), (QStringList{"44444444444"}));
        s->XPCheck1->click(); // by surname: K
        s->optF[12]->click();
        QCOMPARE(listed(s), (QStringList{"55555555555", "11111111111"}));
        s->optF[3]->click(); // Ç
        QCOMPARE(listed(s), (QStringList{"44444444444"}));
        s->optF[5]->click(); // E: nobody, the card cleared
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QCOMPARE(s->txt[0]->text(), "");
        s->optF[28]->click();
        QCOMPARE(listed(s), (QStringList{"33333333333", "44444444444", "55555555555", "22222222222", "11111111111"}));
    }

    // Type-ahead and "Sonrakine Git" with their wraps.
    void typeAheadAndNext()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111111", "ŞÜKRAN", "A");
        CardFixture::card("22222222222", "Şükrü", "B");
        CardFixture::card("33333333333", "Ilgaz", "C");
        CardFixture::card("44444444444", "İlker", "D");
        frm_Personel *s = f.open();
        // Turkish order: I, İ, Ş
        QCOMPARE(listed(s), (QStringList{"33333333333", "44444444444", "11111111111", "22222222222"}));
        s->txtAra[0]->setText(QStringLiteral("şük"));
        QCOMPARE(s->AramaKolonu, 1);
        QCOMPARE(s->sprPersonel->ActiveRow(), 3);
        QCOMPARE(s->txt[0]->text(), "11111111111");
        s->btnSonraki->click();
        QCOMPARE(s->txt[0]->text(), "22222222222");
        s->btnSonraki->click(); // wraps to the first match
        QCOMPARE(s->txt[0]->text(), "11111111111");
        s->txtAra[0]->setText(QStringLiteral("ı"));
        QCOMPARE(s->txt[0]->text(), "33333333333");
        s->btnSonraki->click(); // only the current row matches
        QCOMPARE(s->txt[0]->text(), "33333333333");
        s->txtAra[0]->setText(QStringLiteral("i"));
        QCOMPARE(s->txt[0]->text(), "44444444444");
        s->txtAra[0]->setText(QStringLiteral("x")); // no match: nothing changes
        QCOMPARE(s->txt[0]->text(), "44444444444");
        s->txtAra[0]->clear(); // empty text: row 1
        QCOMPARE(s->txt[0]->text(), "33333333333");
        s->sprPersonel->SetActiveCell(1, 4);
        QCOMPARE(s->txt[0]->text(), "22222222222");
        s->btnSonraki->click(); // both empty on the last row: row 1
        QCOMPARE(s->txt[0]->text(), "33333333333");
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The timesheet's hand-over opens the named card; an unknown one leaves row 1.
    void openedWithAnIdentityNumber()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111111", "Ali", "A");
        CardFixture::card("22222222222", "Veli", "B");
        personnel::registerScreens();
        for (const auto &[tc, expected] : {std::pair<QString, QString>{" 22222222222 ", "22222222222"},
                                           std::pair<QString, QString>{"99999999999", "11111111111"}}) {
            QPointer<QWidget> w = core::createScreen("frm_Personel");
            QVERIFY(w);
            QVERIFY(w->setProperty("GunBilgisiYOK", tc) || w->property("GunBilgisiYOK").toString() == tc);
            w->show();
            auto *s = qobject_cast<frm_Personel *>(w.data());
            QCOMPARE(s->txt[0]->text(), expected);
            QVERIFY(!s->Yukleniyor);
            delete w.data();
        }
    }

    // Another machine holds the card: told, no row taken, write right gone
    // for later cards; this machine's own card opens again without a word.
    void lockAgainstAnotherMachine()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111111", "Ali", "A");
        CardFixture::card("22222222222", "Veli", "B");
        frm_Personel *s = f.open();
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID='M1'").toInt(), a);
        s->sprPersonel->SetActiveCell(1, 1);
        s->PersonelOKU(1); // this machine's own card again
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::user().YazmaHakki);

        CardFixture::exec(core::dbUser, "INSERT INTO kullanicilar (UserID, UserName, UserType, UsingPersonel) "
                                        "VALUES ('M2', 'MAKINE2', 'F', ?)", {a + 1});
        s->PersonelOKU(2);
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.startsWith("MAKINE2 kullanıcısında personeliniz açık durumda."));
        QCOMPARE(s->txt[0]->text(), "22222222222");
        QVERIFY(!core::user().YazmaHakki);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT count(*) FROM kullanicilar WHERE UserID='M1'").toInt(), 0);
        s->PersonelOKU(1);
        QVERIFY(!core::user().YazmaHakki);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID='M1'").toInt(), a);
    }

    // A row without a card takes and tests no lock.
    void rowWithoutACardTakesNoLock()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::exec(core::dbUser, "INSERT INTO kullanicilar (UserID, UserName, UserType, UsingPersonel) "
                                        "VALUES ('M2', 'MAKINE2', 'F', 0)");
        frm_Personel *s = f.open();
        s->btnSonraki->click(); // empty list: row 1 holds nobody
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::user().YazmaHakki);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT count(*) FROM kullanicilar WHERE UserID='M1'").toInt(), 0);
    }

    // Full card, a card without its registry row, a code past its list.
    void loads()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card({{"Per_Tcno", "11111111111"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Can"},
                                         {"Per_SSKStatu", "1"}, {"Per_SSKKes", QVariant()}, {"Per_Tahsil", "6"},
                                         {"Per_HesaplamaTipi", "N"}, {"Per_Ucret", 1500.5},
                                         {"Per_IseIlkGirisTarihi", "2011-05-02"}, {"Per_IstenCikisTarihi", "2045-13-01"}});
        CardFixture::exec(core::dbPersonel, "INSERT INTO PersonelNufus (N_ID, N_BabaAdi, N_Cinsiyet, N_DogumTarihi) "
                                            "VALUES (?, 'Veli', 'K', '1980-02-29')", {a});
        CardFixture::card({{"Per_Tcno", "22222222222"}, {"Per_Ad", "Bora"}, {"Per_Soyad", "Can"}});
        CardFixture::card({{"Per_Tcno", "33333333333"}, {"Per_Ad", "Cem"}, {"Per_Soyad", "Can"},
                           {"Per_PostaKodu", "06100"}, {"Per_SSKStatu", "3"}});
        frm_Personel *s = f.open();
        QCOMPARE(s->txt[2]->text(), "Ali");
        QCOMPARE(s->xpCombo[0]->currentIndex(), 1);
        QCOMPARE(s->mTxt[0]->GetText(1, 1), ""); // the stored Null, not the status default
        QCOMPARE(s->xpCombo[5]->currentText(), "ÜNİVERSİTE");
        QVERIFY(s->opthspSekli[1]->isChecked());
        QCOMPARE(personnel::frm_Personel::staticMetaObject.className(), "personnel::frm_Personel");
        QCOMPARE(s->pTarih[0]->GetText(1, 1), "02.05.2011");
        QCOMPARE(s->pTarih[1]->GetText(1, 1), "");
        QCOMPARE(s->pTarih[5]->GetText(1, 1), "29.02.1980");
        QCOMPARE(s->txtNufus[1]->text(), "Veli");
        QVERIFY(s->optKadin->isChecked());
        QVERIFY(!s->txt[2]->isEnabled());
        QVERIFY(s->Kaydedildi);

        s->PersonelOKU(2);
        QCOMPARE(s->txt[2]->text(), "Bora");
        QVERIFY(!s->opterkek->isChecked() && !s->optKadin->isChecked());
        QCOMPARE(s->txtNufus[1]->text(), "");
        QVERIFY(env.responder.messages.isEmpty());

        s->PersonelOKU(3);
        QCOMPARE(lastErrorSection(env), "PersonelOKU");
        QCOMPARE(s->txt[2]->text(), "Cem");
        QCOMPARE(s->txt[21]->text(), "06100");
        QCOMPARE(s->YuklenenPerId, 0);
        QVERIFY(!s->Yukleniyor);
        s->DuzenlemeyeAc(); // the half-filled card cannot be edited
        QVERIFY(!s->txt[2]->isEnabled());
        QVERIFY(!s->Kaydet());
    }

    // The questions and refusals in order, the identity-number check, the
    // change flag of a refused save.
    void saveRefusals()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card({{"Per_Tcno", "1234567890"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Can"}});
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        QVERIFY(!s->Kaydedildi);

        // No hire date: Yes stops; No goes on to the wage type.
        env.responder.answers.enqueue(ui::vbYes);
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, "DİKKAT");
        env.responder.messages.clear();
        env.responder.answers.enqueue(ui::vbNo);
        QVERIFY(!s->Kaydet());
        QCOMPARE(titles(env), (QStringList{"DİKKAT", "Dikkat"}));
        QVERIFY(env.responder.last().text.startsWith("Ücret Tipi -BOŞ- olamaz."));

        // A ten-digit identity number is refused before anything is asked or stored.
        s->xpCombo[1]->setCurrentIndex(1);
        core::SetSprTxt(s->pTarih[0], 1, 1, "04.01.2010");
        env.responder.messages.clear();
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, "T.C. Kimlik numarası 11 haneden küçük olamaz.");
        QCOMPARE(env.responder.last().title, "Dikkat");
        QVERIFY(!s->Kaydedildi);

        // Confirmation answered No: nothing stored, still unsaved.
        s->txt[0]->setText("12345678901");
        s->txt[2]->setText("Ali");
        env.responder.messages.clear();
        env.responder.answers.enqueue(ui::vbNo);
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.last().title, "KAYIT İŞLEMİ");
        QCOMPARE(env.responder.last().text,
                 "12345678901 TC Kimlik numarası ile ALİ CAN isimli personele ait bilgiler üzerinde işlem "
                 "yapıyorsunuz.\r\nİşleme devam etmek istiyor musunuz ?");
        QVERIFY(!s->Kaydedildi);
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelBilgi").toInt(), 1);

        // Without the write right: its message, still unsaved.
        core::user().YazmaHakki = false;
        env.responder.messages.clear();
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.last().title, "DİKKAT !");
        QVERIFY(!s->Kaydedildi);
    }

    // A new card and an existing one stored; the name check; the refill
    // opens the saved card in view mode with this machine's lock.
    void saves()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111111", "ismail", "ılgaz");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[2]->setText("İSMAİL");
        s->txt[3]->setText("ILGAZ");
        s->txt[7]->setText("Usta");
        QVERIFY(s->Kaydet());
        QCOMPARE(env.responder.last().text, "Kayıt işlemi başarıyla tamamlanmıştır.");
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(),
                 "Usta");
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelNufus WHERE N_ID=?", {a}).toInt(), 1);
        QCOMPARE(s->SonKayitId, a);
        QVERIFY(s->Kaydedildi);
        QVERIFY(!s->txt[7]->isEnabled());
        QCOMPARE(s->txt[2]->text(), "İSMAİL");

        // Another name under the same number: refused with the stored name.
        s->DuzenlemeyeAc();
        s->txt[2]->setText("ISMAIL");
        s->txt[7]->setText("Şef");
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.last().title, "DİKKAT !");
        QVERIFY(env.responder.last().text.contains("daha önceden kaydedilmiş olan İSMAİL ILGAZ isimli"));
        QVERIFY(!s->Kaydedildi);
        QVERIFY(s->txt[7]->isEnabled());

        // A new card.
        s->KartTemizle();
        s->DuzenlemeyeAc();
        s->YeniKayitModu = true;
        s->txt[0]->setText("22222222222");
        s->txt[2]->setText("Zeki");
        s->txt[3]->setText("Can");
        s->xpCombo[1]->setCurrentIndex(2);
        core::SetSprTxt(s->pTarih[0], 1, 1, "01.02.2012");
        QVERIFY(s->Kaydet());
        const int b = CardFixture::scalar(core::dbPersonel, "SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno='22222222222'").toInt();
        QVERIFY(b > a);
        QCOMPARE(s->txt[0]->text(), "22222222222");
        QVERIFY(!s->YeniKayitModu);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID='M1'").toInt(), b);
    }

    // The registry write fails: both tables as they were, the card still in
    // edit mode with its edits, no success message.
    void failingSaveKeepsTheEdits()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111111", "Ali", "Can");
        CardFixture::exec(core::dbPersonel,
                          "CREATE TRIGGER t BEFORE INSERT ON PersonelNufus BEGIN SELECT RAISE(ABORT, 'dolu'); END");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        QVERIFY(!s->Kaydet());
        QCOMPARE(lastErrorSection(env), "Kaydet");
        QVERIFY(!titles(env).contains("Korvan Vuridavuru"));
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(), "");
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelNufus").toInt(), 0);
        QVERIFY(s->txt[7]->isEnabled());
        QCOMPARE(s->txt[7]->text(), "Usta");
        QVERIFY(s->btnKaydet->isEnabled());
        QVERIFY(!s->Kaydedildi);
    }

    // Yes at the load's question with a save that is refused: the load stops,
    // the edits stay and the list goes back to the card's row.
    void refusedSaveAtTheLoadStopsIt()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111111", "Ali", "Can");
        CardFixture::card("22222222222", "Veli", "Can");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[2]->setText("Başka"); // the name check refuses
        s->sprPersonel->SetActiveCell(1, 2);
        QCOMPARE(env.responder.messages.first().text,
                 "Yaptığınız değişiklikleri kaydetmemişsiniz.\r\nŞimdi kaydetmek istermisiniz ?");
        QCOMPARE(s->txt[2]->text(), "Başka");
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QVERIFY(s->txt[2]->isEnabled());

        // No drops the edits and loads the row.
        env.responder.answers.enqueue(ui::vbNo);
        s->sprPersonel->SetActiveCell(1, 2);
        QCOMPARE(s->txt[2]->text(), "Veli");
    }

    // "Kurum Değiştir": unsaved edits settled first; the new institution's
    // list opens at its first row.
    void changingTheInstitution()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::addInstitution(2);
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "1", "Bir");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "2", "İki");
        CardFixture::card("11111111111", "Ali", "Can");
        CardFixture::card({{"Per_Tcno", "66666666666"}, {"Per_Ad", "Zeki"}, {"Per_Soyad", "Su"}}, 2);
        CardFixture::card({{"Per_Tcno", "55555555555"}, {"Per_Ad", "Ece"}, {"Per_Soyad", "Su"}}, 2);
        frm_Personel *s = f.open();
        s->SonKayitId = 1; // Zeki's number there: a kept number would open him
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        env.responder.answers.enqueue(ui::vbNo);
        env.responder.onModal = [](QWidget *w) {
            core::data().AktifKurumNo = 2;
            w->close();
            return 0;
        };
        s->cmdKurumDegistir->click();
        QCOMPARE(env.responder.messages.first().title, "Dikkat");
        QCOMPARE(env.responder.modalScreens.size(), 1);
        QCOMPARE(listed(s), (QStringList{"55555555555", "66666666666"}));
        QCOMPARE(s->txt[0]->text(), "55555555555");
        // The edits, answered No, went nowhere.
        core::Database bir = core::openDatabase(core::dbPersonel, 1);
        QCOMPARE(bir.scalar("SELECT count(*) FROM PersonelBilgi WHERE Per_Gorev='Usta'").toInt(), 0);
        core::Database iki = core::openDatabase(core::dbPersonel, 2);
        QCOMPARE(iki.scalar("SELECT count(*) FROM PersonelBilgi").toInt(), 2);
    }
};

PERSONEL_TEST(TestFrmPersonel);
#include "tst_frm_personel.moc"
