/*
 * Qt Test cases that drive the personnel card screen frm_Personel from end to end against real
 * database files built for each test. CardFixture writes cards straight into the institution's
 * personnel database, sets the photo folder and machine id the screen reads, and owns the screen a
 * test opens. TestEnv's responder records every message box and hands out queued answers, so the
 * tests check both the stored rows and the exact wording and titles of the dialogs.
 * TestFrmPersonel covers opening, listing, locking, loading and saving, and TestFrmPersonelEdit
 * covers field entry, deleting, renaming and leaving. The helpers between the two classes are used
 * only by the second one.
 */
#include "cell_box_keys.h"
#include "db_files.h"
#include "drop_text.h"
#include "grid_text.h"
#include "institution_db.h"
#include "screen_world.h"
#include "shown_messages.h"
#include "testenv.h"
#include "testregistry.h"
#include "length_limits.h"
#include "real_message_box.h"

#include "core/model/database.h"
#include "core/model/login_state.h"
#include "core/model/rights.h"
#include "core/model/sgk_statu.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kurumSec.h"
#include "core/model/ini_store.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/grid_utils.h"
#include "personnel/model/card_checks.h"
#include "personnel/screens/frm_Personel.h"
#include "personnel/screens/screens.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVariantMap>

using personnel::frm_Personel;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

using testing::lastErrorSection;
using testing::listed;
using testing::titles;

// Adds to ScreenWorld the static helpers that read and write the databases directly, bypassing the
// screen, and holds the one screen a test opens so it is destroyed with the fixture.
struct CardFixture : testing::ScreenWorld {
    explicit CardFixture(testing::TestEnv &env) : ScreenWorld(env), env(env)
    {
        // Set before any screen is created. The lock checks later look up machine "M1" through
        // lockOf, so this id and those checks must stay in step.
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        // deleteRemovesThePersonWhole writes a photo file into this folder, so it has to exist.
        // mkpath also creates missing parents and succeeds when the folder is already there.
        QDir().mkpath(core::startup().FotoDir);
    }
    // screen is a QPointer, so if the screen was already destroyed (for example by a test's own
    // delete) data() is null, and deleting null does nothing.
    ~CardFixture() { delete screen.data(); }
    // Runs one statement on a database of the given kind. The kurum argument defaults to 0 and is
    // passed to openDatabase unchanged.
    static void exec(int kind, const QString &sql, const QVariantList &p = {}, int kurum = 0)
    {
        core::Database db = core::openDatabase(kind, kurum);
        db.execute(sql, p);
    }
    // Reads back the first value of a query, which is how tests check what the screen stored. It
    // calls openDatabase without an institution number, which is why changingTheInstitution opens
    // institution 2's database itself.
    static QVariant scalar(int kind, const QString &sql, const QVariantList &p = {})
    {
        core::Database db = core::openDatabase(kind);
        return db.scalar(sql, p);
    }
    // A card; returns its Per_ID.
    static int card(const QVariantMap &cols, int kurum = 1)
    {
        // insertRow takes its column names from the map's keys. The new id is read as max(Per_ID),
        // so ids are taken to grow with each insert; listLettersAndSort depends on this when it
        // expects YuklenenPerId 3 for the third card inserted.
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        testing::insertRow(db, "PersonelBilgi", cols);
        return db.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
    }
    // Fills in a wage type and a hire date besides the names. That makes the card storable:
    // Kaydet's hire-date question and its empty-wage-type refusal, both walked through in
    // saveRefusals, do not fire for it.
    static int card(const QString &tc, const QString &ad, const QString &soyad, const QString &bolum = QString())
    {
        return card({{"Per_Tcno", tc}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_Bolum", bolum},
                     {"Per_UcretTipi", "1"}, {"Per_IseIlkGirisTarihi", "2010-01-04"}});
    }
    // Keeps the screen in the QPointer for the destructor. show() runs the screen's own opening,
    // which in these tests loads list row 1 and takes this machine's lock on that card.
    frm_Personel *open()
    {
        screen = new frm_Personel;
        screen->show();
        return screen;
    }
    testing::TestEnv &env;
    QPointer<frm_Personel> screen;
};

} // namespace

// Tests of the screen's opening, list, type-ahead, locking, loading and saving. Each test function
// builds its own TestEnv and CardFixture, so nothing carries over between rows.
class TestFrmPersonel : public QObject {
    Q_OBJECT
private slots:
    // From the menu on an institution without cards; the screen fits and
    // "Çıkış" closes it.
    // The institution's file damaged after it was chosen, the card opened
    // from the menu: the file is named in one "DİKKAT" box, never as a
    // program error, and the screen stays empty.
    void damagedInstitutionFileIsNamed_data()
    {
        // Each row names one way of spoiling the personnel file after the cards are written.
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "not a database";
        QTest::newRow("truncated") << "truncated";
    }
    void damagedInstitutionFileIsNamed()
    {
        QFETCH(QString, damage);
        testing::TestEnv env;
        CardFixture f(env);
        // Card i gets the number 1 followed by 1000000000 + i. For example, i = 0 gives
        // 11000000000 and i = 199 gives 11000000199, eleven digits each.
        for (int i = 0; i < 200; ++i)
            CardFixture::card(QStringLiteral("1%1").arg(1000000000 + i), "Ali", QStringLiteral("Kaya %1").arg(i));
        // The path is taken before the damage because the expected message quotes it word for
        // word.
        const QString path = core::dbPath(core::dbPersonel);
        QFile file(path);
        // The truncated row keeps the first half of the bytes. The other row overwrites the whole
        // file with 2400 bytes of repeated text: 12 characters times 200.
        if (damage == "truncated") {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("bozuk dosya ").repeated(200));
            file.close();
        }
        // Registers the screens so that the menu click below can create one. Menu item (2, 1) is
        // the one that leaves a frm_Personel in AcikForm in every menu test here.
        personnel::registerScreens();
        core::anaform()->VerticalMenu1_MenuItemClick(2, 1);
        // Exactly one box, titled DİKKAT and with the critical icon, is expected. The general
        // error title GENEL HATA, seen in unreadableLockRefusesChanges, must not appear.
        QCOMPARE(titles(env), QStringList{"DİKKAT"});
        QCOMPARE(env.responder.last().text,
                 path + " bozuk veya bir veritabanı değil.\r\n\r\nLütfen sistem yöneticisi ile görüşünüz.");
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        // env.ended() staying false shows that the damaged file does not end the program.
        QVERIFY(!env.ended());
        // The screen still opens and becomes AcikForm, but its list has no rows.
        auto *s = qobject_cast<frm_Personel *>(core::AcikForm().data());
        QVERIFY(s);
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
    }

    void opensEmptyFromTheMenu()
    {
        testing::TestEnv env;
        CardFixture f(env);
        personnel::registerScreens();
        core::anaform()->VerticalMenu1_MenuItemClick(2, 1);
        QPointer<frm_Personel> s = qobject_cast<frm_Personel *>(core::AcikForm().data());
        QVERIFY(s);
        // After opening with no cards, the flags read as they do after any completed load:
        // Yukleniyor false and Kaydedildi true, and the letter filter SeciliHarf is "*".
        QVERIFY(!s->Yukleniyor);
        QVERIFY(s->Kaydedildi);
        QCOMPARE(s->SeciliHarf, "*");
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        // With no card loaded, the fields and the save button stay disabled until Yeni Kayıt or
        // Düzelt is used.
        QVERIFY(!s->txt[0]->isEnabled());
        QVERIFY(!s->btnKaydet->isEnabled());
        QCOMPARE(s->xpCombo[0]->currentIndex(), 0);
        // With status index 0 the percentage box shows 7,50. sskPremiumDefault expects the same
        // value when the empty choice is picked again.
        QCOMPARE(s->mTxt[0]->GetText(1, 1), "7,50");
        // xpCombo[5] holds seven items. In loads, a stored Per_Tahsil of 6 shows as ÜNİVERSİTE in
        // this combo.
        QCOMPARE(s->xpCombo[5]->count(), 7);
        // XPFrm is the exit-reason picker frame, which opens only when txt[12] gets focus while
        // editing (see exitReasonPicker).
        QVERIFY(s->XPFrm->isHidden());
        QVERIFY(env.responder.messages.isEmpty());

        // The screen must fit a 1366 x 768 display, leaving 161 pixels of height, so it can be at
        // most 607 pixels tall.
        QVERIFY(s->width() <= 1366 && s->height() <= 768 - 161);
        // The layout's minimum size must fit inside the actual size, or widgets would be squeezed
        // below what they need. A failure prints the size the layout needs.
        const QSize needed = s->layout()->minimumSize();
        QVERIFY2(needed.width() <= s->width() && needed.height() <= s->height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        // Every child visible relative to the screen, apart from separate windows, must lie wholly
        // inside the screen's rectangle once mapped to its coordinates. A failure names the
        // widget.
        for (QWidget *w : s->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(s) || w->isWindow())
                continue;
            const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
            QVERIFY2(s->rect().contains(r), qPrintable(w->objectName()));
        }
        // These widgets are found by object name, so renaming any of them breaks this check. The
        // list takes at least one member from each array of fields and adds the single controls.
        for (const char *name : {"txt_21", "txtNufus_7", "pTarih_5", "mTxt_1", "xpCombo_9", "CmbILILCE_1",
                                 "opthspSekli_1", "optF_28", "opterkek", "optKadin", "SSTab1", "frmAdsoyadDegistir",
                                 "XPText1_3", "lstBox", "txtistenAyrilisnedeni", "cmdResimAl_1", "BtnExit"})
            QVERIFY2(s->findChild<QWidget *>(name), name);

        // The exit button clears AcikForm and re-enables the main form, so the menu can be used
        // again.
        s->BtnExit->click();
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());
    }

    // A damaged province file is named once, at start; the card then opens
    // with empty province lists, again and again, without an error box.
    void damagedProvinceFileIsNamedOnceAtStart()
    {
        testing::TestEnv env;
        CardFixture f(env);
        personnel::registerScreens();
        core::OpenDataDb(core::dbIl).close();
        const QString il = core::dbPath(core::dbIl);
        // damagePage spoils the storage of IllerIlceler, the table that provinceChoice reads
        // district names from.
        testing::damagePage(il, "IllerIlceler");

        // RealMessageBoxes lets real boxes appear in place of the responder. MessageBoxCloser
        // answers each one with Return and records its text, so a box that cannot be dismissed
        // shows up as stuck.
        const testing::RealMessageBoxes real;
        testing::MessageBoxCloser closer(Qt::Key_Return);
        // The check runs inside an event loop so the modal box can be shown and closed. It still
        // returns true, so startup goes on with the damaged province file.
        testing::inEventLoop([] { QVERIFY(core::CheckSharedDatabases()); });
        QCOMPARE(closer.texts.size(), 1);
        // This wording differs from the institution-file message: it uses a plain \n line break
        // and says the province and district lists will stay empty.
        QCOMPARE(closer.texts.first(), il + " bozuk veya bir veritabanı değil. Personel kartında il ve ilçe listeleri boş "
                                            "kalacaktır.\n\nLütfen sistem yöneticisi ile görüşünüz.");
        QVERIFY(!env.ended());
        // Opening and closing the card twice more adds no box, since closer.texts stays at one,
        // and the province combo has no items either time.
        for (int i = 0; i < 2; ++i) {
            testing::inEventLoop([] { core::anaform()->VerticalMenu1_MenuItemClick(2, 1); });
            QPointer<frm_Personel> s = qobject_cast<frm_Personel *>(core::AcikForm().data());
            QVERIFY(s);
            QCOMPARE(s->CmbILILCE[0]->count(), 0);
            s->BtnExit->click();
        }
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY(!closer.stuck);
    }

    // Department before name, Turkish order; letters and "Soyadına Göre".
    void listLettersAndSort()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111110", "Ahmet", "Kaya", "02");
        CardFixture::card("22222222220", "Zeynep", "Ünal", "01");
        CardFixture::card("33333333330", "ılgaz", "Can", "01");
        CardFixture::card("44444444440", "İsmail", "Çakır", "01");
        CardFixture::card("55555555550", "Ilgın", "Kurt", "01");
        frm_Personel *s = f.open();
        // Department 01 sorts before 02. Within 01 the names follow Turkish order: ILGAZ before
        // ILGIN (A before I), then İsmail, then Zeynep. Ahmet comes last because he is the only
        // one in 02.
        QCOMPARE(listed(s), (QStringList{"33333333330", "55555555550", "44444444440", "22222222220", "11111111110"}));
        // Row 1 is loaded straight away. Its number fills txt[0], and YuklenenPerId is 3, the id
        // of the third card inserted (ılgaz).
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        QCOMPARE(s->txt[0]->text(), "33333333330");
        QCOMPARE(s->YuklenenPerId, 3);

        s->optF[9]->click(); // I
        QCOMPARE(listed(s), (QStringList{"33333333330", "55555555550"}));
        // İ is a separate letter from I, so only İsmail is listed.
        s->optF[10]->click(); // İ
        QCOMPARE(listed(s), (QStringList{"44444444440"}));
        s->XPCheck1->click(); // by surname: K
        s->optF[12]->click();
        // In surname order under K, Kurt (department 01) comes before Kaya (department 02),
        // because the department still sorts first.
        QCOMPARE(listed(s), (QStringList{"55555555550", "11111111110"}));
        s->optF[3]->click(); // Ç
        QCOMPARE(listed(s), (QStringList{"44444444440"}));
        s->optF[5]->click(); // E: nobody, the card cleared
        QCOMPARE(s->sprPersonel->MaxRows(), 0);
        QCOMPARE(s->txt[0]->text(), "");
        // optF[28] shows every card again. Now in surname order within each department: Can,
        // Çakır, Kurt, Ünal in 01, then Kaya in 02.
        s->optF[28]->click();
        QCOMPARE(listed(s), (QStringList{"33333333330", "44444444440", "55555555550", "22222222220", "11111111110"}));
    }

    // Type-ahead and "Sonrakine Git" with their wraps.
    void typeAheadAndNext()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111110", "ŞÜKRAN", "A");
        CardFixture::card("22222222220", "Şükrü", "B");
        CardFixture::card("33333333330", "Ilgaz", "C");
        CardFixture::card("44444444440", "İlker", "D");
        frm_Personel *s = f.open();
        // Turkish order: I, İ, Ş
        QCOMPARE(listed(s), (QStringList{"33333333330", "44444444440", "11111111110", "22222222220"}));
        // Typing in txtAra[0] sets AramaKolonu to 1 and jumps to the first matching row. "şük"
        // matches both ŞÜKRAN and Şükrü regardless of case, and ŞÜKRAN is row 3.
        s->txtAra[0]->setText(QStringLiteral("şük"));
        QCOMPARE(s->AramaKolonu, 1);
        QCOMPARE(s->sprPersonel->ActiveRow(), 3);
        QCOMPARE(s->txt[0]->text(), "11111111110");
        // Sonraki moves to the next row that matches the same text, which here is Şükrü on row 4.
        s->btnSonraki->click();
        QCOMPARE(s->txt[0]->text(), "22222222220");
        s->btnSonraki->click(); // wraps to the first match
        QCOMPARE(s->txt[0]->text(), "11111111110");
        s->txtAra[0]->setText(QStringLiteral("ı"));
        QCOMPARE(s->txt[0]->text(), "33333333330");
        s->btnSonraki->click(); // only the current row matches
        QCOMPARE(s->txt[0]->text(), "33333333330");
        // "i" matches İlker (row 2) and not Ilgaz, the mirror image of the "ı" case above.
        s->txtAra[0]->setText(QStringLiteral("i"));
        QCOMPARE(s->txt[0]->text(), "44444444440");
        s->txtAra[0]->setText(QStringLiteral("x")); // no match: nothing changes
        QCOMPARE(s->txt[0]->text(), "44444444440");
        s->txtAra[0]->clear(); // empty text: row 1
        QCOMPARE(s->txt[0]->text(), "33333333330");
        // SetActiveCell takes the column and then the row, so this selects row 4 and loads Şükrü's
        // card.
        s->sprPersonel->SetActiveCell(1, 4);
        QCOMPARE(s->txt[0]->text(), "22222222220");
        s->btnSonraki->click(); // both empty on the last row: row 1
        QCOMPARE(s->txt[0]->text(), "33333333330");
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The timesheet's hand-over opens the named card; an unknown one leaves row 1.
    void openedWithAnIdentityNumber()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111110", "Ali", "A");
        CardFixture::card("22222222220", "Veli", "B");
        personnel::registerScreens();
        // The first pair checks that blanks around the number are trimmed before the lookup. The
        // second uses a number no card has, which falls back to row 1, Ali.
        for (const auto &[tc, expected] : {std::pair<QString, QString>{" 22222222220 ", "22222222220"},
                                           std::pair<QString, QString>{"99999999990", "11111111110"}}) {
            // The screen is created by name, as the timesheet hand-over does, rather than through
            // the fixture.
            QPointer<QWidget> w = core::createScreen("frm_Personel");
            QVERIFY(w);
            // The number is set as the property GunBilgisiYOK before show(). In Qt, setProperty
            // returns false for a name the class does not declare but still stores it as a dynamic
            // property, hence the second check.
            QVERIFY(w->setProperty("GunBilgisiYOK", tc) || w->property("GunBilgisiYOK").toString() == tc);
            w->show();
            auto *s = qobject_cast<frm_Personel *>(w.data());
            QCOMPARE(s->txt[0]->text(), expected);
            // Yukleniyor must be false again once the hand-over load has finished.
            QVERIFY(!s->Yukleniyor);
            // Each pass deletes its own screen, because the fixture's QPointer does not hold it.
            delete w.data();
        }
    }

    // Another machine holds the card: told, no row taken, write right gone
    // for later cards; this machine's own card opens again without a word.
    void lockAgainstAnotherMachine()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111110", "Ali", "A");
        CardFixture::card("22222222220", "Veli", "B");
        frm_Personel *s = f.open();
        // The opening load records card a's Per_ID in UsingPersonel, in the kullanicilar row keyed
        // by this machine's lockKey.
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), a);
        s->sprPersonel->SetActiveCell(1, 1);
        // Reloading the card this machine already holds must neither warn nor take the write right
        // away.
        s->PersonelOKU(1); // this machine's own card again
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::user().YazmaHakki);

        // A second machine's row claims card a + 1, the second card inserted, so loading row 2
        // collides with it.
        CardFixture::exec(core::dbUser, "INSERT INTO kullanicilar (UserID, UserName, UserType, UsingPersonel) "
                                        "VALUES ('M2', 'MAKINE2', 'F', ?)", {a + 1});
        // Loading the held card shows one box naming the other user. The card is still shown,
        // YazmaHakki becomes false and this machine's lock row is deleted.
        s->PersonelOKU(2);
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.startsWith("MAKINE2 kullanıcısında personeliniz açık durumda."));
        QCOMPARE(s->txt[0]->text(), "22222222220");
        QVERIFY(!core::user().YazmaHakki);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT count(*) FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), 0);
        // Back on card a, the lock row returns holding a, but YazmaHakki stays false: moving to a
        // free card does not give the right back.
        s->PersonelOKU(1);
        QVERIFY(!core::user().YazmaHakki);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), a);
    }

    // A row without a card takes and tests no lock.
    void rowWithoutACardTakesNoLock()
    {
        testing::TestEnv env;
        CardFixture f(env);
        // Another machine's row holding 0 must not be compared with an empty row 1, which has no
        // card.
        CardFixture::exec(core::dbUser, "INSERT INTO kullanicilar (UserID, UserName, UserType, UsingPersonel) "
                                        "VALUES ('M2', 'MAKINE2', 'F', 0)");
        frm_Personel *s = f.open();
        s->btnSonraki->click(); // empty list: row 1 holds nobody
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(core::user().YazmaHakki);
        // A count of 0 shows this machine wrote no lock row at all.
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT count(*) FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), 0);
    }

    // Full card, a card without its registry row, a code past its list.
    void loads()
    {
        testing::TestEnv env;
        CardFixture f(env);
        // Per_SSKKes is stored as NULL, Per_HesaplamaTipi is "N", and the exit date has month 13,
        // so it is not a valid date.
        const int a = CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Can"},
                                         {"Per_SSKStatu", "1"}, {"Per_SSKKes", QVariant()}, {"Per_Tahsil", "6"},
                                         {"Per_HesaplamaTipi", "N"}, {"Per_Ucret", 1500.5},
                                         {"Per_IseIlkGirisTarihi", "2011-05-02"}, {"Per_IstenCikisTarihi", "2045-13-01"}});
        // The registry row shares the card's id as N_ID. Its birth date is a leap day and its
        // gender code is 'K'.
        CardFixture::exec(core::dbPersonel, "INSERT INTO PersonelNufus (N_ID, N_BabaAdi, N_Cinsiyet, N_DogumTarihi) "
                                            "VALUES (?, 'Veli', 'K', '1980-02-29')", {a});
        CardFixture::card({{"Per_Tcno", "22222222220"}, {"Per_Ad", "Bora"}, {"Per_Soyad", "Can"}});
        CardFixture::card({{"Per_Tcno", "33333333330"}, {"Per_Ad", "Cem"}, {"Per_Soyad", "Can"},
                           {"Per_PostaKodu", "06100"}, {"Per_AGI", "3"}});
        frm_Personel *s = f.open();
        QCOMPARE(s->txt[2]->text(), "Ali");
        // Status "1" selects index 1 of the status combo.
        QCOMPARE(s->xpCombo[0]->currentIndex(), 1);
        QCOMPARE(s->mTxt[0]->GetText(1, 1), ""); // the stored Null, not the status default
        QCOMPARE(s->xpCombo[5]->currentText(), "ÜNİVERSİTE");
        // Per_HesaplamaTipi "N" checks opthspSekli[1].
        QVERIFY(s->opthspSekli[1]->isChecked());
        QCOMPARE(personnel::frm_Personel::staticMetaObject.className(), "personnel::frm_Personel");
        // Stored yyyy-MM-dd dates show as dd.MM.yyyy, so 2011-05-02 becomes 02.05.2011. The
        // month-13 exit date shows empty.
        QCOMPARE(s->pTarih[0]->GetText(1, 1), "02.05.2011");
        QCOMPARE(s->pTarih[1]->GetText(1, 1), "");
        QCOMPARE(s->pTarih[5]->GetText(1, 1), "29.02.1980");
        QCOMPARE(s->txtNufus[1]->text(), "Veli");
        QVERIFY(s->optKadin->isChecked());
        // A freshly loaded card is in view mode, and loading does not clear Kaydedildi.
        QVERIFY(!s->txt[2]->isEnabled());
        QVERIFY(s->Kaydedildi);

        // Card 2 has no PersonelNufus row, so both gender buttons and the registry boxes are
        // cleared rather than left over from card 1, and no box appears.
        s->PersonelOKU(2);
        QCOMPARE(s->txt[2]->text(), "Bora");
        QVERIFY(!s->opterkek->isChecked() && !s->optKadin->isChecked());
        QCOMPARE(s->txtNufus[1]->text(), "");
        QVERIFY(env.responder.messages.isEmpty());

        // Per_AGI "3" is beyond its list's codes. PersonelOKU logs an error under its own section,
        // yet the name and postal code are shown, and YuklenenPerId is left at 0 for this card.
        s->PersonelOKU(3);
        QCOMPARE(lastErrorSection(env), "PersonelOKU");
        QCOMPARE(s->txt[2]->text(), "Cem");
        QCOMPARE(s->txt[21]->text(), "06100");
        QCOMPARE(s->YuklenenPerId, 0);
        QVERIFY(!s->Yukleniyor);
        s->DuzenlemeyeAc(); // the half-filled card cannot be edited
        QVERIFY(!s->txt[2]->isEnabled());
        // Kaydet refuses too, so a card whose load stopped partway cannot overwrite the stored
        // row.
        QVERIFY(!s->Kaydet());
    }

    // A card opens whatever status it holds, on what the one test of the
    // calculation makes of it; "Düzelt" and "Kaydet" then store the card's
    // changes with the status written as the program writes it. The
    // apprentice's item leaves the list with its card.
    void anyStoredStatusOpens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // stored is the raw Per_SSKStatu text, shown is the status combo's text after loading, and
        // saved is what Kaydet writes back. The apprentice code 3 shows as 3-ÇIRAK and is written
        // back as 3.
        QTest::newRow("apprentice") << "3" << "3-ÇIRAK" << "3";
        // A leading blank is tolerated: " 2" shows EMEKLİ and is saved as 2.
        QTest::newRow("blank before") << " 2" << "EMEKLİ" << "2";
        // Empty text, a code past the list and a non-number all show nothing and are saved as 0.
        QTest::newRow("empty") << "" << "" << "0";
        QTest::newRow("past the codes") << "9" << "" << "0";
        QTest::newRow("no number") << "abc" << "" << "0";
        // The expected values follow whatever emekliStatusu makes of "2.0", so this row checks
        // that the screen agrees with that test instead of fixing one reading.
        const bool emekli = core::emekliStatusu(QStringLiteral("2.0"));
        QTest::newRow("2.0, as the one test reads it") << "2.0" << (emekli ? "EMEKLİ" : "") << (emekli ? "2" : "0");
    }
    void anyStoredStatusOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        testing::TestEnv env;
        CardFixture f(env);
        // Per_SSKKes 14 is stored, so the percentage box must show the stored value rather than
        // the default for the status.
        const int a = CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Can"},
                                         {"Per_SSKStatu", stored}, {"Per_UcretTipi", "1"}, {"Per_Ucret", 1000},
                                         {"Per_SSKKes", 14}, {"Per_IseIlkGirisTarihi", "2010-01-04"}});
        CardFixture::card("22222222220", "Bora", "Can");
        frm_Personel *s = f.open();
        QCOMPARE(s->txt[2]->text(), "Ali");
        // No box may appear on opening, whatever the stored status. A failure lists the titles
        // that did appear.
        QVERIFY2(env.responder.messages.isEmpty(), qPrintable(titles(env).join(", ")));
        QCOMPARE(s->xpCombo[0]->currentText(), shown);
        QCOMPARE(s->mTxt[0]->GetText(1, 1), "14,00");

        // Düzelt enables saving. The wage is changed through SetSprTxt, so the save stores an edit
        // besides the status.
        s->BtnDuzelt->click();
        QVERIFY(s->btnKaydet->isEnabled());
        core::SetSprTxt(s->mTxt[1], 1, 1, "1250");
        s->btnKaydet->click();
        QCOMPARE(env.responder.last().text, "Kayıt işlemi başarıyla tamamlanmıştır.");
        // Per_SSKStatu is read back as text and compared with the expected code.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_SSKStatu FROM PersonelBilgi WHERE Per_ID=?", {a})
                     .toString(),
                 saved);
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Ucret FROM PersonelBilgi WHERE Per_ID=?", {a})
                     .toDouble(),
                 1250.0);
        // The refill after saving shows the same status text as before.
        QCOMPARE(s->xpCombo[0]->currentText(), shown);

        // Another card: the list's own three items.
        s->TcKartiAc("22222222220");
        QCOMPARE(s->txt[2]->text(), "Bora");
        QCOMPARE(s->xpCombo[0]->count(), 3);
    }

    // The questions and refusals in order, the identity-number check, the
    // change flag of a refused save.
    void saveRefusals()
    {
        testing::TestEnv env;
        CardFixture f(env);
        // A ten-digit number, with no hire date and no wage type, so Kaydet has several refusals
        // to walk through in order.
        CardFixture::card({{"Per_Tcno", "1234567890"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Can"}});
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        // Any edit to a field clears Kaydedildi.
        QVERIFY(!s->Kaydedildi);

        // No hire date: Yes stops; No goes on to the wage type.
        env.responder.answers.enqueue(ui::vbYes);
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, "DİKKAT");
        env.responder.messages.clear();
        // No to the hire-date question lets Kaydet go on to the wage-type check, which refuses
        // under the title Dikkat.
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

        // Eleven digits against the number's rule: the remark leaving the
        // box makes, before anything is asked or stored.
        s->txt[0]->setText("12345678940");
        env.responder.messages.clear();
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.messages.size(), 1);
        // tcKuralHatasi builds the exact message for this number, so the test does not restate the
        // number's rule.
        QCOMPARE(env.responder.last().text, personnel::tcKuralHatasi("12345678940"));
        QCOMPARE(env.responder.last().title, "Dikkat");
        QVERIFY(!s->Kaydedildi);

        // Confirmation answered No: nothing stored, still unsaved.
        s->txt[0]->setText("12345678950");
        s->txt[2]->setText("Ali");
        env.responder.messages.clear();
        env.responder.answers.enqueue(ui::vbNo);
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.last().title, "KAYIT İŞLEMİ");
        // The confirmation puts the name in capitals using Turkish rules: Ali Can becomes ALİ CAN.
        QCOMPARE(env.responder.last().text,
                 "12345678950 TC Kimlik numarası ile ALİ CAN isimli personele ait bilgiler üzerinde işlem "
                 "yapıyorsunuz.\r\nİşleme devam etmek istiyor musunuz ?");
        QVERIFY(!s->Kaydedildi);
        // Still only the one card from the start: answering No stored nothing.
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
        // Stored in lower case as "ismail" and "ılgaz".
        const int a = CardFixture::card("11111111110", "ismail", "ılgaz");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        // The typed names differ from the stored ones only in Turkish case: İSMAİL matches ismail
        // and ILGAZ matches ılgaz, so the same-number name check lets the save through.
        s->txt[2]->setText("İSMAİL");
        s->txt[3]->setText("ILGAZ");
        s->txt[7]->setText("Usta");
        QVERIFY(s->Kaydet());
        QCOMPARE(env.responder.last().text, "Kayıt işlemi başarıyla tamamlanmıştır.");
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(),
                 "Usta");
        // Saving creates the PersonelNufus row the card lacked, so the count is 1.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelNufus WHERE N_ID=?", {a}).toInt(), 1);
        QCOMPARE(s->SonKayitId, a);
        QVERIFY(s->Kaydedildi);
        // The refill after saving puts the card back into view mode, which disables txt[7].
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
        // A refused save leaves the fields open for editing.
        QVERIFY(s->txt[7]->isEnabled());

        // A new card.
        s->KartTemizle();
        s->DuzenlemeyeAc();
        s->YeniKayitModu = true;
        s->txt[0]->setText("22222222220");
        s->txt[2]->setText("Zeki");
        s->txt[3]->setText("Can");
        s->xpCombo[1]->setCurrentIndex(2);
        core::SetSprTxt(s->pTarih[0], 1, 1, "01.02.2012");
        QVERIFY(s->Kaydet());
        // The new card gets a higher id than the existing one.
        const int b = CardFixture::scalar(core::dbPersonel, "SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno='22222222220'").toInt();
        QVERIFY(b > a);
        QCOMPARE(s->txt[0]->text(), "22222222220");
        // After the new card is saved, new-card mode ends and this machine's lock moves to b, the
        // card the refill opened.
        QVERIFY(!s->YeniKayitModu);
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), b);
    }

    // Triggers put into user.mdb by another program while the screen is
    // open never run: the card is stored and told so, the login-state
    // writes after it are refused in the opener's words, user.mdb left as
    // it was.
    void foreignTriggersInTheLoginStateFileAreRefused()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        const QString userDb = core::dbPath(core::dbUser);
        {
            // A separate connection adds triggers that would wipe kullanicilar on any insert,
            // update or delete. The block ends before the screen writes again.
            platform::db::Database other(userDb);
            for (const QString when : {"INSERT", "UPDATE", "DELETE"})
                other.execute("CREATE TRIGGER Sil" + when + " AFTER " + when
                              + " ON kullanicilar BEGIN DELETE FROM kullanicilar; END");
        }
        // The file's bytes are captured after the triggers exist, so an unchanged file later
        // proves that none of them fired.
        const QByteArray before = testing::bytesOf(userDb);
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        QVERIFY(s->Kaydet());
        // After the question: the save told, then the registration after it
        // and the lock the refilled list takes on the card, both refused.
        const QString refusal =
            userDb + " bu programın veritabanına uymuyor; tetikleyiciler: SilDELETE, SilINSERT, SilUPDATE.";
        // mid(1) skips the first box, the save's confirmation question. After it come the success
        // box, then one refusal for the registration and one for the lock.
        QCOMPARE(titles(env).mid(1), (QStringList{"Korvan Vuridavuru", "DİKKAT", "DİKKAT"}));
        QCOMPARE(testing::texts(env).mid(1), (QStringList{"Kayıt işlemi başarıyla tamamlanmıştır.", refusal, refusal}));
        // The personnel file is separate from user.mdb, so the card itself is stored.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(),
                 "Usta");
        QCOMPARE(testing::bytesOf(userDb), before);
        QVERIFY(!env.ended());
    }

    // SQLite's statistics, which a database tool's ANALYZE leaves in the
    // institution's file and in user.mdb while the screen is open, are no
    // foreign tables: the card is stored and locked, and both files compact.
    void sqliteStatisticsLeaveTheCardStored()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        const QStringList files{core::dbPath(core::dbPersonel), core::dbPath(core::dbUser)};
        for (const QString &file : files)
            platform::db::Database(file).execute("ANALYZE");
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        QVERIFY(s->Kaydet());
        // After the confirmation only the success box appears: no refusal.
        QCOMPARE(titles(env).mid(1), QStringList{"Korvan Vuridavuru"});
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(),
                 "Usta");
        QCOMPARE(CardFixture::scalar(core::dbUser, "SELECT UsingPersonel FROM kullanicilar WHERE UserID=?", {core::lockKey()}).toInt(), a);
        for (const QString &file : files) {
            // CompactDb must work on both files despite the statistics tables, and leave a backup
            // file next to each one.
            core::CompactDb(file);
            QVERIFY(QFile::exists(core::backupPathOf(file)));
        }
        // Still two boxes in total, the confirmation and the success message, so compacting showed
        // nothing.
        QCOMPARE(env.responder.messages.size(), 2);
    }

    // A short column's box is as wide as what the column holds and takes
    // that much, typed or pasted; a child count of three digits shows and
    // is stored whole.
    void shortBoxesHoldWhatTheirColumnsHold()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "ALİ"}, {"Per_Soyad", "KAYA"},
                                         {"Per_UcretTipi", "1"}, {"Per_IseIlkGirisTarihi", "2010-01-04"},
                                         {"Per_Cocuk", 300}});
        frm_Personel *s = f.open();
        // A three-digit child count shows whole in txt[9].
        QCOMPARE(s->txt[9]->text(), "300");
        // The department box txt[5] is less than a third as wide as the name box txt[2], matching
        // its short column.
        QVERIFY(s->txt[5]->width() * 3 < s->txt[2]->width());
        s->DuzenlemeyeAc();
        // Typed MUHASEBE keeps only MU, the two characters the column holds.
        QTest::keyClicks(s->txt[5], "MUHASEBE");
        QCOMPARE(s->txt[5]->text(), "MU");
        QVERIFY(s->Kaydet());
        const auto stored = [a](const char *column) {
            return CardFixture::scalar(core::dbPersonel,
                                       QStringLiteral("SELECT %1 FROM PersonelBilgi WHERE Per_ID=?").arg(column), {a});
        };
        QCOMPARE(stored("Per_Bolum").toString(), "MU");
        QCOMPARE(stored("Per_Cocuk").toInt(), 300);

        s->DuzenlemeyeAc();
        // A paste replacing the selection is cut to the same length, so SATIŞ becomes SA.
        s->txt[5]->selectAll();
        QGuiApplication::clipboard()->setText("SATIŞ");
        QTest::keySequence(s->txt[5], QKeySequence::Paste);
        QCOMPARE(s->txt[5]->text(), "SA");
        QVERIFY(s->Kaydet());
        QCOMPARE(stored("Per_Bolum").toString(), "SA");
    }

    // "Çocuk Sayısı" shows a decimal as typed, and the save refuses it
    // before anything is asked or stored; a whole number is stored.
    void childCountIsAWholeNumber()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "ALİ"}, {"Per_Soyad", "KAYA"},
                                         {"Per_UcretTipi", "1"}, {"Per_IseIlkGirisTarihi", "2010-01-04"},
                                         {"Per_Cocuk", 2}});
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[9]->selectAll();
        // "1,5" is accepted while typing. The refusal comes only at save time.
        QTest::keyClicks(s->txt[9], "1,5");
        QCOMPARE(s->txt[9]->text(), "1,5");
        env.responder.messages.clear();
        QVERIFY(!s->Kaydet());
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, "\"Çocuk Sayısı\" kutusundaki \"1,5\" değeri saklanamaz: bu kutuya 0 ile 999 "
                                            "arasında bir tam sayı girilebilir. Kart kaydedilmedi.");
        QCOMPARE(env.responder.last().title, "DİKKAT");
        // After the refusal, focus goes back to the child-count box so the value can be corrected.
        QCOMPARE(s->window()->focusWidget(), s->txt[9]);
        const auto stored = [a] {
            return CardFixture::scalar(core::dbPersonel, "SELECT Per_Cocuk FROM PersonelBilgi WHERE Per_ID=?", {a}).toInt();
        };
        // The stored count is still 2.
        QCOMPARE(stored(), 2);
        QVERIFY(!s->Kaydedildi);

        // A whole number replaces the decimal and is stored.
        s->txt[9]->selectAll();
        QTest::keyClicks(s->txt[9], "3");
        QVERIFY(s->Kaydet());
        QCOMPARE(stored(), 3);
    }

    // A stored text longer than its box (taken over so) would show and be
    // saved cut: the card is refused on opening, naming the field and the
    // value, and cannot be saved.
    void textLongerThanItsBoxRefusesTheCard_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("named");
        // 1000 has four digits, one more than the child box holds. MUHASEBE is longer than the
        // two-character department box.
        QTest::newRow("child count 1000") << "Per_Cocuk" << QVariant(1000) << "Çocuk Sayısı = 1000";
        QTest::newRow("department") << "Per_Bolum" << QVariant("MUHASEBE") << "Bölüm = MUHASEBE";
    }
    void textLongerThanItsBoxRefusesTheCard()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, named);
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "ALİ"}, {"Per_Soyad", "KAYA"},
                                         {"Per_UcretTipi", "1"}, {"Per_Gorev", "Usta"}, {column, value}});
        frm_Personel *s = f.open();
        // Opening shows one box naming the field and the value, in the form "label = value".
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 "Personel kartında kutusuna sığmayan değer olduğundan kart gösterilmedi:\r\n\r\n" + named);
        QCOMPARE(env.responder.last().title, "DİKKAT");
        // txt[7] is empty even though Per_Gorev is Usta, because the card is not shown at all.
        QCOMPARE(s->txt[7]->text(), QString());
        s->DuzenlemeyeAc();
        // Even after DuzenlemeyeAc, Kaydet refuses, and the stored value below is unchanged.
        QVERIFY(!s->Kaydet());
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT " + column + " FROM PersonelBilgi WHERE Per_ID=?", {a})
                     .toString(),
                 value.toString());
    }

    // A name of 49 letters and an emoji fills the 50-character box: typed
    // in, it stays whole on the card and in the database.
    void emojiAsTheLastLetterOfANameIsStoredWhole()
    {
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = f.open();
        // The emoji is four UTF-8 bytes and two QChar units in a QString. The box's 50-character
        // limit has to count it as one character for 49 letters plus it to fill the box exactly.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString name = QString(49, QLatin1Char('A')) + emoji;
        s->KartTemizle();
        s->DuzenlemeyeAc();
        s->YeniKayitModu = true;
        s->txt[0]->setText("22222222220");
        s->txt[2]->setFocus();
        // The letters are typed as key clicks so the box's own length handling runs, not setText.
        QTest::keyClicks(s->txt[2], QString(49, QLatin1Char('A')));
        QTest::sendKeyEvent(QTest::Click, s->txt[2], Qt::Key_unknown, emoji, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, s->txt[2], Qt::Key_unknown, emoji, Qt::NoModifier); // the box is full
        QCOMPARE(s->txt[2]->text(), name);
        s->txt[3]->setText("Can");
        s->xpCombo[1]->setCurrentIndex(2);
        core::SetSprTxt(s->pTarih[0], 1, 1, "01.02.2012");
        QVERIFY(s->Kaydet());
        // Comparing hex forms checks the stored bytes exactly: the full UTF-8 of the name, with
        // neither half of the emoji's pair cut off.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT hex(Per_Ad) FROM PersonelBilgi WHERE Per_Tcno='22222222220'")
                     .toString(),
                 QString::fromLatin1(name.toUtf8().toHex().toUpper()));
        // lengthLimitFaults must find no box whose limit disagrees with its column. A failure
        // lists the faults.
        QVERIFY2(testing::lengthLimitFaults(s).isEmpty(), qPrintable(testing::lengthLimitFaults(s).join('\n')));
    }

    // The registry write fails: both tables as they were, the card still in
    // edit mode with its edits, no success message.
    void failingSaveKeepsTheEdits()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = CardFixture::card("11111111110", "Ali", "Can");
        // The trigger aborts every insert into PersonelNufus. The card has no registry row yet, so
        // Kaydet must insert one and fails at that step.
        testing::changedWithTemplate(1, "CREATE TRIGGER t BEFORE INSERT ON PersonelNufus BEGIN SELECT RAISE(ABORT, "
                                        "'dolu'); END");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        QVERIFY(!s->Kaydet());
        // The failure is logged under Kaydet's own section, and no success box is shown.
        QCOMPARE(lastErrorSection(env), "Kaydet");
        QVERIFY(!titles(env).contains("Korvan Vuridavuru"));
        // Per_Gorev is still empty, so the PersonelBilgi change did not stay either.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a}).toString(), "");
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelNufus").toInt(), 0);
        // The card stays in edit mode with the typed value and an enabled save button, so the user
        // can retry.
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
        CardFixture::card("11111111110", "Ali", "Can");
        CardFixture::card("22222222220", "Veli", "Can");
        frm_Personel *s = f.open();
        s->DuzenlemeyeAc();
        s->txt[2]->setText("Başka"); // the name check refuses
        // Moving to row 2 with unsaved edits asks whether to save. No answer is queued, so the
        // responder's default answers it. The save it starts is refused by the name check, which
        // stops the load.
        s->sprPersonel->SetActiveCell(1, 2);
        QCOMPARE(env.responder.messages.first().text,
                 "Yaptığınız değişiklikleri kaydetmemişsiniz.\r\nŞimdi kaydetmek istermisiniz ?");
        QCOMPARE(s->txt[2]->text(), "Başka");
        // The active row goes back to the card still on screen.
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
        // A second institution is created. The two ini entries give both institutions names under
        // KURUMLAR.
        CardFixture::addInstitution(2);
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "1", "Bir");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "2", "İki");
        CardFixture::card("11111111110", "Ali", "Can");
        CardFixture::card({{"Per_Tcno", "66666666660"}, {"Per_Ad", "Zeki"}, {"Per_Soyad", "Su"}}, 2);
        CardFixture::card({{"Per_Tcno", "55555555550"}, {"Per_Ad", "Ece"}, {"Per_Soyad", "Su"}}, 2);
        frm_Personel *s = f.open();
        s->SonKayitId = 1; // Zeki's number there: a kept number would open him
        s->DuzenlemeyeAc();
        s->txt[7]->setText("Usta");
        // No answers the unsaved-edits question, so the edits are discarded before the institution
        // changes.
        env.responder.answers.enqueue(ui::vbNo);
        // onModal handles the modal window the button opens: it sets AktifKurumNo to 2 and closes
        // the window, returning 0.
        env.responder.onModal = [](QWidget *w) {
            core::data().AktifKurumNo = 2;
            w->close();
            return 0;
        };
        s->cmdKurumDegistir->click();
        // The first box is the unsaved-edits question, titled Dikkat, and it comes before the
        // modal window.
        QCOMPARE(env.responder.messages.first().title, "Dikkat");
        QCOMPARE(env.responder.modalScreens.size(), 1);
        // The list now shows institution 2's cards in name order: Ece before Zeki.
        QCOMPARE(listed(s), (QStringList{"55555555550", "66666666660"}));
        // The first row, Ece, is loaded rather than SonKayitId's number.
        QCOMPARE(s->txt[0]->text(), "55555555550");
        // The edits, answered No, went nowhere.
        core::Database bir = core::openDatabase(core::dbPersonel, 1);
        // Institution 1 has no card with Usta, so the discarded edit was not written.
        QCOMPARE(bir.scalar("SELECT count(*) FROM PersonelBilgi WHERE Per_Gorev='Usta'").toInt(), 0);
        core::Database iki = core::openDatabase(core::dbPersonel, 2);
        QCOMPARE(iki.scalar("SELECT count(*) FROM PersonelBilgi").toInt(), 2);
    }
};

// Hands the class to PERSONEL_TEST.
PERSONEL_TEST(TestFrmPersonel);

namespace {

// The focus leaves a field for the search box, which stays enabled.
void leave(frm_Personel *s, QWidget *field)
{
    // QTRY_VERIFY waits until focus arrives on the field or on a widget inside it, such as a
    // grid's cell editor. Moving focus to the search box then makes the field's leave handling
    // run.
    field->setFocus();
    QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
    s->txtAra[0]->setFocus();
    QTRY_VERIFY(s->txtAra[0]->hasFocus());
}

// Returns the highest UsingPersonel among the kullanicilar rows whose UserID parses to the given
// machine, or -1 when that machine has no row.
int lockOf(const QString &machine)
{
    int held = -1;
    // Opens user.mdb by its path under AppDir rather than through openDatabase.
    core::Database db(core::startup().AppDir + "/user.mdb");
    for (core::Recordset rs = db.openSnapshot("SELECT UserID, UsingPersonel FROM kullanicilar"); !rs.eof(); rs.moveNext())
        if (core::parseLockKey(rs.text("UserID")).machine == machine)
            held = std::max(held, rs.text("UsingPersonel").toInt());
    return held;
}

// The three tables' rows of one identity number.
QList<int> rowsOf(const QString &tc, int perId)
{
    // Counts in a fixed order: PersonelNufus by id, PersonelBilgi by number, PersonelPuantaj by
    // number. A person() gives {1, 1, 2}, and a complete delete gives {0, 0, 0}.
    return {CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelNufus WHERE N_ID=?", {perId}).toInt(),
            CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelBilgi WHERE Per_Tcno=?", {tc}).toInt(),
            CardFixture::scalar(core::dbPersonel, "SELECT count(*) FROM PersonelPuantaj WHERE TCNO=?", {tc}).toInt()};
}

// A person with a civil-registry row and two stored months.
int person(const QString &tc, const QString &ad, const QString &soyad)
{
    // Adds the card, an otherwise empty PersonelNufus row with its id, and timesheet rows for
    // months 1 and 2 of the same year.
    const int id = CardFixture::card(tc, ad, soyad);
    CardFixture::exec(core::dbPersonel, "INSERT INTO PersonelNufus (N_ID) VALUES (?)", {id});
    for (int ay : {1, 2})
        CardFixture::exec(core::dbPersonel, "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES (?, 2024, ?)",
                          {tc, ay});
    return id;
}

// Opens the screen and makes it the active window so that key clicks and focus changes reach its
// widgets. Returns null if activation times out, which callers check with QVERIFY(s).
frm_Personel *openActive(CardFixture &f)
{
    frm_Personel *s = f.open();
    QApplication::setActiveWindow(s);
    if (!QTest::qWaitForWindowActive(s))
        return nullptr;
    return s;
}

} // namespace

// Tests of field entry on a new or edited card, and of deleting, renaming and leaving. Each starts
// from its own TestEnv and CardFixture.
class TestFrmPersonelEdit : public QObject {
    Q_OBJECT
private slots:
    void namesCapitalised_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        // Box 2 is the first-name box and box 3 the surname box. Only the first letter is
        // capitalised, so "nur" stays lower case.
        QTest::newRow("ahmet") << 2 << "ahmet" << "Ahmet";
        QTest::newRow("first letter only") << 2 << "ayşe nur" << "Ayşe nur";
        // Turkish rules apply: i becomes İ and ı becomes I. An empty box stays empty.
        QTest::newRow("dotted i") << 3 << "ismail" << "İsmail";
        QTest::newRow("dotless ı") << 3 << "ılgaz" << "Ilgaz";
        QTest::newRow("empty") << 2 << "" << "";
    }
    void namesCapitalised()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        // Yeni Kayıt starts a new card so the boxes accept typing.
        s->BtnYeni->click();
        s->txt[size_t(box)]->setText(typed);
        // The capitalisation happens when focus leaves the box, not while typing.
        leave(s, s->txt[size_t(box)]);
        QCOMPARE(s->txt[size_t(box)]->text(), left);
    }

    // Tab and Enter leave every one-cell box of a new card, the dates
    // ("Doğum Tarihi" among them) and the numbers alike.
    void cellBoxKeys_data() { testing::cellBoxKeyRows(); }
    // Each data row gives a key, Tab or Enter.
    void cellBoxKeys()
    {
        QFETCH(int, key);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        QVERIFY(s->pTarih[5]->isEnabled());
        // cellBoxesKeyKeeps returns the one-cell boxes that the key fails to leave. An empty list
        // means every box passes.
        QCOMPARE(testing::cellBoxesKeyKeeps(s, Qt::Key(key), env), QStringList());

        // From the birth date to the birth place below it, where the next
        // text goes.
        testing::showPageOf(s->pTarih[5]);
        s->pTarih[5]->setFocus();
        // Keys are sent to whatever has focus rather than to the grid itself.
        for (const QChar c : QStringLiteral("01.02.1990"))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // The key moves focus to txtNufus[0], the birth-place box.
        QCOMPARE(QApplication::focusWidget()->objectName(), s->txtNufus[0]->objectName());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ANKARA"));
        // The typed date is kept in the cell after focus leaves it.
        QCOMPARE(s->pTarih[5]->GetText(1, 1), QStringLiteral("01.02.1990"));
        QCOMPARE(s->txtNufus[0]->text(), QStringLiteral("ANKARA"));
    }

    // A date typed over the hire date and left by a click elsewhere: a
    // valid or emptied date is taken, an invalid one refused with the date
    // message and the date before comes back.
    void dateChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("emptied") << "" << "";
        QTest::newRow("valid") << "04.01.2010" << "04.01.2010";
        // Day 32 and 31 February are not dates, so the cell goes back to the value it had before,
        // 01.01.2016.
        QTest::newRow("day 32") << "32.01.2016" << "01.01.2016";
        QTest::newRow("31 February") << "31.02.2016" << "01.01.2016";
        // Letters are never accepted in the date box, so "abc" leaves it empty.
        QTest::newRow("letters are not typed") << "abc" << "";
        // Eight digits are shown with dots added: 04012010 becomes 04.01.2010. An impossible day
        // written this way is refused like a dotted one.
        QTest::newRow("eight digits") << "04012010" << "04.01.2010";
        QTest::newRow("eight digits, no such day") << "31022016" << "01.01.2016";
    }
    void dateChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        Grid *cell = s->pTarih[0];
        // Fills the hire-date cell first, so a refusal has a value to restore.
        core::SetSprTxt(cell, 1, 1, QStringLiteral("01.01.2016"));
        cell->setFocus();
        // F2 opens the cell's line editor, which must then have focus inside the grid.
        QTest::keyClick(cell, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && cell->isAncestorOf(editor));
        // Ctrl+A then Backspace empties the editor before typing.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace); // Delete empties the box at once
        QTest::keyClicks(editor, typed);
        // Whether a row counts as refused is worked out from its expected value.
        const bool refused = kept == "01.01.2016"; // the date before came back
        {
            testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(Qt::Key_Return);
            // Clicking the search box ends the entry. It runs inside an event loop so a real date
            // box can be shown and closed.
            testing::inEventLoop([&] { QTest::mouseClick(s->txtAra[0], Qt::LeftButton); });
            QTRY_VERIFY(!cell->isAncestorOf(QApplication::focusWidget())); // the entry is over
            QCOMPARE(closer.texts, refused ? QStringList{"Lütfen geçerli bir tarih giriniz."} : QStringList());
            QVERIFY(!closer.stuck);
        }
        QCOMPARE(cell->GetText(1, 1), kept);
    }

    // A percentage or a wage beyond what its box holds is refused with a
    // message naming the box; the value before stays.
    void numberBeyondRange_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("kept");
        // Box 0 is the SSK percentage, which shows 14,00 on a new card. The allowed range is 0,00
        // to 100,00.
        QTest::newRow("percentage 150") << 0 << "150"
                                        << "\"SSK Kesintisi %\" kutusuna yazılan \"150\" değeri alınmadı: bu kutuya 0,00 "
                                           "ile 100,00 arasında bir değer girilebilir. Kutu önceki değerini korudu."
                                        << "14,00";
        // 100 is the upper bound and is taken, shown as 100,00.
        QTest::newRow("percentage 100") << 0 << "100" << QString() << "100,00";
        // Two commas do not make a number, so the entry is refused with the same range message.
        QTest::newRow("percentage of two commas") << 0 << "1,2,3"
                                                  << "\"SSK Kesintisi %\" kutusuna yazılan \"1,2,3\" değeri alınmadı: bu "
                                                     "kutuya 0,00 ile 100,00 arasında bir değer girilebilir. Kutu önceki "
                                                     "değerini korudu."
                                                  << "14,00";
        // 999.999.999 uses dots for thousands, so it is about 999 million, above the 99.999.999,99
        // maximum.
        QTest::newRow("wage 999.999.999") << 1 << "999.999.999"
                                          << "\"Ücret\" kutusuna yazılan \"999.999.999\" değeri alınmadı: bu kutuya 0,00 "
                                             "ile 99.999.999,99 arasında bir değer girilebilir. Kutu önceki değerini korudu."
                                          << "1500,00";
        // Eight digits with cents is the largest size the wage box accepts.
        QTest::newRow("wage of eight digits") << 1 << "99999999,99" << QString() << "99999999,99";
    }
    void numberBeyondRange()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        Grid *cell = s->mTxt[size_t(box)];
        // The wage rows start from 1500, so a refusal keeps 1500,00.
        if (box == 1)
            core::kutuYaz(cell, 1500);
        cell->setFocus();
        QTest::keyClick(cell, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && cell->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        {
            testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(Qt::Key_Return);
            // The editor may be destroyed when the entry ends, so a QPointer is used to notice
            // that.
            const QPointer<QLineEdit> open(editor);
            // Return commits the entry. It runs in an event loop so a real box can be shown and
            // closed.
            testing::inEventLoop([&] { QTest::keyClick(editor, Qt::Key_Return); });
            QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
            QCOMPARE(closer.texts, message.isEmpty() ? QStringList() : QStringList{message});
            QVERIFY(!closer.stuck);
        }
        QCOMPARE(cell->GetText(1, 1), kept);
    }

    // Leaving "TC KİMLİK NO": a short number, or one whose last two digits
    // break the number's rule, is refused and the focus goes back.
    void identityLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: passes
        // The rule's message is built for one failing number, and checked to be non-empty so the
        // failing rows cannot look like passing ones.
        const QString kural = personnel::tcKuralHatasi("12345678940");
        QVERIFY(!kural.isEmpty());
        QTest::newRow("empty") << "" << QString();
        // Ten digits gets the length message rather than the rule's.
        QTest::newRow("ten digits") << "1234567890" << "T.C. Kimlik numarası 11 haneden küçük olamaz.";
        QTest::newRow("eleven digits") << "12345678950" << QString();
        // Changing the tenth digit, the last digit or making the first digit 0 breaks the rule and
        // gives the rule's message.
        QTest::newRow("tenth digit off") << "12345678940" << kural;
        QTest::newRow("last digit off") << "12345678951" << kural;
        QTest::newRow("first digit 0") << "02345678950" << kural;
    }
    void identityLength()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        s->txt[0]->setText(typed);
        leave(s, s->txt[0]);
        // A passing number raises no box. A failing one raises exactly one, and focus returns to
        // txt[0].
        QCOMPARE(env.responder.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(env.responder.last().text, message);
            QTRY_VERIFY(s->txt[0]->hasFocus());
        }
    }

    // Typing keeps the digits; a paste or a drop is taken only when it is a
    // number (its digits, without the blanks and separators around them),
    // and refused whole when it holds anything else.
    void identityDigitsOnly_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // Blanks, dashes, dots and a trailing newline are removed, leaving the eleven digits.
        QTest::newRow("blanks and separators") << " 123 456-789.50\n" << "12345678950";
        // Digits beyond eleven are dropped, so the first eleven are kept.
        QTest::newRow("more than eleven digits") << "123456789501234" << "12345678950";
        // Any other character, an escape sequence, a letter or an invisible zero-width space,
        // refuses the whole paste, so the earlier 99 stays.
        QTest::newRow("escape sequence") << "\u001B[31m12345678950" << "99";
        QTest::newRow("a letter") << "12345678950x" << "99";
        QTest::newRow("zero-width space") << "1234\u200B5678950" << "99";
    }
    void identityDigitsOnly()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        // Typing into txt[0] drops letters, commas and dots. txt[1] keeps the comma and drops only
        // the letter.
        QTest::keyClicks(s->txt[0], "12a,3.4");
        QCOMPARE(s->txt[0]->text(), "1234");
        QTest::keyClicks(s->txt[1], "12a,3");
        QCOMPARE(s->txt[1]->text(), "12,3");

        // 99 is put in first so that a refused paste can be told apart from an empty result.
        s->txt[0]->setText("99");
        s->txt[0]->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(s->txt[0], QKeySequence::Paste);
        QCOMPARE(s->txt[0]->text(), kept);

        s->txt[0]->clear();
        testing::dropText(s->txt[0], pasted);
        // A refused drop into the cleared box leaves it empty, while an accepted one gives the
        // same digits as a paste.
        QCOMPARE(s->txt[0]->text(), kept == "99" ? QString() : kept);
    }

    void sskPremiumDefault_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("percent");
        // The percentage follows the status: 7,50 for the empty choice and for EMEKLİ, and 14,00
        // for NORMAL.
        QTest::newRow("empty") << 0 << "7,50";
        QTest::newRow("NORMAL") << 1 << "14,00";
        QTest::newRow("EMEKLİ") << 2 << "7,50";
    }
    void sskPremiumDefault()
    {
        QFETCH(int, choice);
        QFETCH(QString, percent);
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = f.open();
        s->BtnYeni->click();
        QCOMPARE(s->mTxt[0]->GetText(1, 1), "14,00");
        // The index is first moved to a different value, so setting the chosen one always changes
        // the index and makes the combo's handler run.
        s->xpCombo[0]->setCurrentIndex(choice == 1 ? 2 : 1);
        s->xpCombo[0]->setCurrentIndex(choice);
        QCOMPARE(s->mTxt[0]->GetText(1, 1), percent);
    }

    void deleteEmptiesANumberBox()
    {
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        core::SetSprTxt(s->mTxt[1], 1, 1, "1500");
        s->mTxt[1]->setFocus();
        // Delete on the focused cell empties it straight away, without opening an editor.
        QTest::keyClick(s->mTxt[1], Qt::Key_Delete);
        QCOMPARE(s->mTxt[1]->GetText(1, 1), "");
    }

    // A new card typed with a stored number opens that card without a word;
    // outside the letter filter it stays and counts as saved; in "Düzelt"
    // mode the number cannot be changed.
    void existingCardJump()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111110", "Ali", "Kaya");
        CardFixture::card("22222222220", "Zeki", "Bal");
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        s->BtnYeni->click();
        // A new card typed with Zeki's stored number switches to Zeki's card when focus leaves the
        // number box.
        s->txt[0]->setText("22222222220");
        s->txt[7]->setText("yeni");
        leave(s, s->txt[0]);
        QCOMPARE(s->txt[2]->text(), "Zeki");
        // The value typed into txt[7] is replaced by the stored card, which opens in view mode.
        QCOMPARE(s->txt[7]->text(), "");
        QVERIFY(!s->btnKaydet->isEnabled());
        QVERIFY(env.responder.messages.isEmpty());

        // Under the A filter Zeki is not listed, so the same jump cannot show his card.
        s->optF[0]->click(); // A: Zeki is not listed
        s->BtnYeni->click();
        s->txt[0]->setText("22222222220");
        s->txt[2]->setText("Yeni");
        leave(s, s->txt[0]);
        // The typed name stays, and the card counts as saved even though nothing was written.
        QCOMPARE(s->txt[2]->text(), "Yeni");
        QVERIFY(s->Kaydedildi);
        QVERIFY(env.responder.messages.isEmpty());

        // Loads Ali's card from row 1 and opens it with Düzelt.
        s->PersonelOKU(1);
        s->BtnDuzelt->click();
        QVERIFY(s->btnKaydet->isEnabled());
        // In edit mode the number box is read-only, so a typed 9 leaves the number unchanged.
        QVERIFY(s->txt[0]->isReadOnly());
        QTest::keyClicks(s->txt[0], "9");
        QCOMPARE(s->txt[0]->text(), "11111111110");
    }

    // The exit-reason picker opens only while editing; "Seç" takes the code
    // before the first "-" and the description after it, dashes and all.
    void exitReasonPicker()
    {
        testing::TestEnv env;
        CardFixture f(env);
        // The table is emptied and filled with two reasons whose codes come in reverse order.
        CardFixture::exec(core::dbSabit, "DELETE FROM IstenAyrilmaNedenleri");
        CardFixture::exec(core::dbSabit, "INSERT INTO IstenAyrilmaNedenleri VALUES (3, 'Belirsiz-süreli'), (1, 'İstifa')");
        CardFixture::card("11111111110", "Ali", "Kaya");
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        // The reason box is disabled in view mode, so the picker cannot open.
        QVERIFY(!s->txt[12]->isEnabled());
        s->BtnDuzelt->click();
        // Kaydedildi is set by hand so the checks below can show whether closing or choosing
        // changes it.
        s->Kaydedildi = true;
        // Giving txt[7]'s neighbour txt[12] focus opens XPFrm and disables frmANA, making the
        // picker the only active part of the screen.
        s->txt[12]->setFocus();
        QTRY_VERIFY(s->XPFrm->isVisible());
        QVERIFY(!s->frmANA->isEnabled());
        QStringList items;
        for (int i = 0; i < s->lstBox->count(); ++i)
            items << s->lstBox->item(i)->text();
        // Items read "code-description" and are sorted by code, so 1 comes before 3 although 3 was
        // inserted first.
        QCOMPARE(items, (QStringList{"1-İstifa", "3-Belirsiz-süreli"}));
        // XPButton5 with nothing selected leaves the picker open.
        s->XPButton5->click(); // nothing chosen
        QVERIFY(s->XPFrm->isVisible());
        // XPButton4 closes without a choice. The box stays empty and the card still counts as
        // saved.
        s->XPButton4->click();
        QVERIFY(!s->XPFrm->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QCOMPARE(s->txt[12]->text(), "");
        QVERIFY(s->Kaydedildi);

        s->txt[12]->setFocus();
        QTRY_VERIFY(s->XPFrm->isVisible());
        // Row 1 is "3-Belirsiz-süreli". Splitting at the first dash gives code 3 to
        // txtistenAyrilisnedeni and "Belirsiz-süreli" to txt[12].
        s->lstBox->setCurrentRow(1);
        s->XPButton5->click();
        QVERIFY(!s->XPFrm->isVisible());
        QCOMPARE(s->txtistenAyrilisnedeni->text(), "3");
        QCOMPARE(s->txt[12]->text(), "Belirsiz-süreli");
        // A choice made in the picker marks the card as changed.
        QVERIFY(!s->Kaydedildi);
    }

    // A long exit reason, as the table holds it, shows whole in its box on
    // a 1366 display: the card opened with it, and chosen again.
    void exitReasonShownWhole()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const QString neden = QStringLiteral("İşveren tarafından işçinin ahlak ve iyi niyet kurallarına uymayan "
                                             "davranışı nedeniyle fesih");
        // The long reason is stored under code 29, and the card's Per_AyrilisNedeni refers to that
        // code.
        CardFixture::exec(core::dbSabit, "INSERT INTO IstenAyrilmaNedenleri VALUES (29, ?)", {neden});
        CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Kaya"},
                           {"Per_UcretTipi", "1"}, {"Per_IseIlkGirisTarihi", "2010-01-04"},
                           {"Per_IstenCikisTarihi", "2024-03-31"}, {"Per_AyrilisNedeni", "29"}});
        frm_Personel *s = openActive(f);
        QVERIFY(s);
        QVERIFY(s->width() <= 1366);
        // Works out the width of the text area inside the box's frame through the current style,
        // minus 4 pixels, and compares it with the width of the box's text.
        auto fits = [s] {
            QLineEdit *box = s->txt[12];
            QStyleOptionFrame opt;
            opt.initFrom(box);
            opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
            const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - 4;
            return box->fontMetrics().horizontalAdvance(box->text()) <= room;
        };
        QCOMPARE(s->txt[12]->text(), neden);
        QVERIFY(fits());
        s->BtnDuzelt->click();
        s->txt[12]->setFocus();
        QTRY_VERIFY(s->XPFrm->isVisible());
        // Choosing through the picker must give the same complete text as loading the card did.
        s->lstBox->setCurrentRow(0);
        s->XPButton5->click();
        QCOMPARE(s->txt[12]->text(), neden);
        QVERIFY(fits());
    }

    void provinceChoice()
    {
        testing::TestEnv env;
        CardFixture f(env);
        frm_Personel *s = f.open();
        // The province combo must be filled when the screen opens.
        QVERIFY(s->CmbILILCE[0]->count() > 1);
        s->BtnYeni->click();
        const QString il = s->CmbILILCE[0]->itemText(1);
        s->CmbILILCE[0]->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, since Qt emits it only for user choices, so it
        // is emitted here as a user choice would.
        emit s->CmbILILCE[0]->activated(1);
        // The expected districts are that province's rows in table order, joined with | and split
        // again.
        const QStringList expected =
            CardFixture::scalar(core::dbIl, "SELECT group_concat(IlceAdi, '|') FROM "
                                            "(SELECT IlceAdi FROM IllerIlceler WHERE IlAdi=? ORDER BY rowid)", {il})
                .toString()
                .split('|');
        QStringList got;
        for (int i = 0; i < s->CmbILILCE[1]->count(); ++i)
            got << s->CmbILILCE[1]->itemText(i);
        QCOMPARE(got, expected);
        // After the district list is refilled, its first entry is selected.
        QCOMPARE(s->CmbILILCE[1]->currentIndex(), 0);
    }

    // Loading does not mark the card changed; the three defaults of a new card do.
    void changeFlag()
    {
        testing::TestEnv env;
        CardFixture f(env);
        CardFixture::card("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        QCOMPARE(s->txt[2]->text(), "Ali");
        QVERIFY(s->Kaydedildi);
        s->BtnYeni->click();
        QVERIFY(!s->Kaydedildi);
        // A new card sets the two combos to index 1, and this clears Kaydedildi.
        QCOMPARE(s->xpCombo[1]->currentIndex(), 1);
        QCOMPARE(s->xpCombo[2]->currentIndex(), 1);
        QVERIFY(s->YeniKayitModu);
    }

    // Without the write right: the rights message; "Yeni Kayıt" releases the lock first.
    void withoutTheWriteRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Yeni Kayıt") << "BtnYeni";
        QTest::newRow("Düzelt") << "BtnDuzelt";
        QTest::newRow("SİL") << "BtnSil";
        QTest::newRow("Ad Soyad Değiştir") << "btnAdsoyadChange";
    }
    void withoutTheWriteRight()
    {
        QFETCH(QString, button);
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        // Opening took the lock on Ali's card for M1.
        QCOMPARE(lockOf("M1"), a);
        core::user().YazmaHakki = false;
        s->findChild<QPushButton *>(button)->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, "DİKKAT !");
        // Yeni Kayıt gives up the lock before it checks the right, so M1 has no row afterwards.
        // The other buttons leave the lock on card a.
        QCOMPARE(lockOf("M1"), button == "BtnYeni" ? -1 : a);
        QCOMPARE(s->txt[2]->text(), "Ali");
        // The card stays in view mode, and the rename frame does not open.
        QVERIFY(!s->txt[2]->isEnabled());
        QVERIFY(!s->frmAdsoyadDegistir->isVisible());
        // No row in any of the three tables was touched.
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));
    }

    // On an emptied card, or a new card typed with another person's number,
    // "Düzelt", "SİL" and the rename do nothing and say nothing.
    void nothingWithoutALoadedCard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Düzelt") << "BtnDuzelt";
        QTest::newRow("SİL") << "BtnSil";
        QTest::newRow("Ad Soyad Değiştir") << "btnAdsoyadChange";
    }
    void nothingWithoutALoadedCard()
    {
        QFETCH(QString, button);
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        // optF[27] is the Z filter. No name starts with Z, so the card is emptied.
        s->optF[27]->click(); // Z: nobody, the card is emptied
        QVERIFY(s->txt[0]->text().isEmpty());
        // With no card loaded, the button neither opens editing nor raises a box.
        s->findChild<QPushButton *>(button)->click();
        QVERIFY(!s->btnKaydet->isEnabled());
        // A new card carrying Ali's number under another name is not a loaded card either. The
        // queued Yes would answer any question, yet none is asked.
        s->BtnYeni->click();
        s->txt[0]->setText("11111111110");
        s->txt[2]->setText("Başka");
        s->txt[3]->setText("Biri");
        env.responder.answers.enqueue(ui::vbYes);
        s->findChild<QPushButton *>(button)->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(!s->frmAdsoyadDegistir->isVisible());
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));
    }

    void deleteRemovesThePersonWhole()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        const int b = person("22222222220", "Veli", "Bal");
        // The photo is named P plus the number plus .bmp. Deleting the card leaves this file in
        // place.
        QFile foto(core::startup().FotoDir + "/P11111111110.bmp");
        QVERIFY(foto.open(QIODevice::WriteOnly));
        foto.close();
        frm_Personel *s = f.open();
        QCOMPARE(s->txt[0]->text(), "11111111110");
        s->BtnDuzelt->click();
        // The card is edited first so the delete is tested over unsaved edits.
        s->txt[2]->setText("Yazılan");

        // Enter takes No, the default.
        s->BtnSil->click();
        QCOMPARE(env.responder.last().title, "Dikkat");
        QCOMPARE(env.responder.last().text,
                 "11111111110 TC Kimlik Numaralı \r\nAli Kaya personelinin kaydı silinecektir. Buna bağlı olarak "
                 "PUANTAJ kayıtlarıda silinecektir.\r\nİşleme devam etmek istiyor musunuz ?");
        QCOMPARE(env.responder.last().icon(), ui::Icon::Question);
        QCOMPARE(env.responder.last().defaultButton(), int(ui::vbNo));
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));

        env.responder.messages.clear();
        env.responder.answers.enqueue(ui::vbYes);
        s->BtnSil->click();
        // Yes removes the card's rows from all three tables, while Veli's rows stay complete.
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{0, 0, 0}));
        QCOMPARE(rowsOf("22222222220", b), (QList<int>{1, 1, 2}));
        QVERIFY(foto.exists());
        QCOMPARE(env.responder.last().text, "Kayıt silme işlemi başarıyla tamamlanmıştır.");
        QCOMPARE(env.responder.last().title, "Korvan Vuridavuru");
        // After the delete the list holds only Veli, and M1's lock moves to his card.
        QCOMPARE(listed(s), QStringList{"22222222220"});
        QCOMPARE(lockOf("M1"), b);
    }

    // The month deletion fails: all three tables as they were, the lock and list kept.
    void failedDeleteChangesNothing()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        // The trigger aborts any delete from PersonelPuantaj, the timesheet table the delete
        // clears.
        testing::changedWithTemplate(1, "CREATE TRIGGER t BEFORE DELETE ON PersonelPuantaj BEGIN SELECT RAISE(ABORT, "
                                        "'dolu'); END");
        frm_Personel *s = f.open();
        env.responder.answers.enqueue(ui::vbYes);
        s->BtnSil->click();
        // The failure is logged under SİL, and no success box appears.
        QCOMPARE(lastErrorSection(env), "SİL");
        QVERIFY(!titles(env).contains("Korvan Vuridavuru"));
        // All three tables, the lock and the list are as they were before.
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));
        QCOMPARE(lockOf("M1"), a);
        QCOMPARE(listed(s), QStringList{"11111111110"});
    }

    // Only a new surname: the first name stays; the stored name is what is asked about.
    void renameWithOnlyANewSurname()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        env.responder.answers.enqueue(ui::vbYes);
        // The question quotes the stored name, Ali Kaya.
        s->btnAdsoyadChange->click();
        QCOMPARE(env.responder.last().text, "Ali Kaya isimli personelin AD SOYAD bilgisini değiştirmek mi istiyorsunuz ?");
        QVERIFY(s->frmAdsoyadDegistir->isVisible());
        QVERIFY(!s->frmANA->isEnabled());
        // The rename frame shows the current first name in XPText1[0] and disables frmANA while it
        // is open.
        QCOMPARE(s->XPText1[0]->text(), "Ali");
        // With both new-name boxes, XPText1[2] and XPText1[3], empty, XPButton7 does nothing.
        s->XPButton7->click(); // both empty: stays open
        QVERIFY(s->frmAdsoyadDegistir->isVisible());
        // The surrounding blanks are trimmed, and the apostrophe is stored as typed.
        s->XPText1[3]->setText(" O'Brien ");
        s->XPButton7->click();
        QVERIFY(!s->frmAdsoyadDegistir->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        QCOMPARE(env.responder.last().text, "Değişiklik başarıyla yapılmıştır.");
        // Only the surname changed. The first name stays Ali because its new-name box was left
        // empty.
        QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Ad || '|' || Per_Soyad FROM PersonelBilgi "
                                                       "WHERE Per_ID=?", {a}).toString(),
                 "Ali|O'Brien");
        // The card on screen shows the new surname at once.
        QCOMPARE(s->txt[3]->text(), "O'Brien");
    }

    // The card was deleted elsewhere meanwhile: no row changes, and it is said.
    void renameOfAMissingCard()
    {
        testing::TestEnv env;
        CardFixture f(env);
        person("11111111110", "Ali", "Kaya");
        frm_Personel *s = f.open();
        env.responder.answers.enqueue(ui::vbYes);
        s->btnAdsoyadChange->click();
        // All cards are deleted while the rename frame is open, so the update finds no card.
        CardFixture::exec(core::dbPersonel, "DELETE FROM PersonelBilgi");
        s->XPText1[2]->setText("Veli");
        s->XPButton7->click();
        QCOMPARE(env.responder.last().text, "Kayıtlı olmayan personelin adı soyadı değiştirilemez.");
        QCOMPARE(env.responder.last().title, "DİKKAT");
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
    }

    // "Çıkış" releases this machine's lock on every path that closes; a
    // refused save keeps the screen open with its edits.
    void exitReleasesTheLock_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // saved: exit with no edits. No: edits discarded. Yes, save refused: the save stops at the
        // missing hire date. Yes, saved: the edits are stored and the screen closes.
        QTest::newRow("saved") << false << 0 << true;
        QTest::newRow("No") << true << int(ui::vbNo) << true;
        QTest::newRow("Yes, save refused") << true << int(ui::vbYes) << false;
        QTest::newRow("Yes, saved") << true << int(ui::vbYes) << true;
    }
    void exitReleasesTheLock()
    {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        testing::TestEnv env;
        CardFixture f(env);
        // Only the "Yes, saved" row gets a card with a wage type and a hire date, so that only its
        // save can succeed.
        const bool storable = answer == ui::vbYes && closes;
        const int a = storable ? CardFixture::card("11111111110", "Ali", "Kaya")
                               : CardFixture::card({{"Per_Tcno", "11111111110"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Kaya"}});
        frm_Personel *s = f.open();
        QCOMPARE(lockOf("M1"), a);
        if (edited) {
            s->BtnDuzelt->click();
            s->txt[7]->setText("Usta");
            env.responder.answers.enqueue(answer);
            // The first answer is for the unsaved-edits question. The second is Yes to the
            // hire-date question, which stops the save, or Yes to the confirmation, which lets it
            // finish.
            env.responder.answers.enqueue(ui::vbYes); // no hire date: stop; or the confirmation
        }
        s->BtnExit->click();
        // The screen closes on every path except the refused save, and closing removes M1's lock
        // row.
        QCOMPARE(s->isVisible(), !closes);
        QCOMPARE(lockOf("M1"), closes ? -1 : a);
        if (!closes) {
            // A refused save keeps the edits and the enabled save button.
            QCOMPARE(s->txt[7]->text(), "Usta");
            QVERIFY(s->btnKaydet->isEnabled());
        }
        if (storable)
            QCOMPARE(CardFixture::scalar(core::dbPersonel, "SELECT Per_Gorev FROM PersonelBilgi WHERE Per_ID=?", {a})
                         .toString(),
                     "Usta");
    }

    // A card held by another machine: the write right is gone, so "SİL" and
    // the rename refuse and change nothing.
    void cardHeldByAnotherMachine()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        // M2 already holds Ali's card, so opening the card gives one box and removes the write
        // right.
        CardFixture::exec(core::dbUser, "INSERT INTO kullanicilar (UserID, UserName, UserType, UsingPersonel) "
                                        "VALUES ('M2', 'MAKINE2', 'F', ?)", {a});
        frm_Personel *s = f.open();
        QCOMPARE(env.responder.messages.size(), 1);
        // Each button answers with the rights box "DİKKAT !", even with Yes queued for any
        // question.
        for (QPushButton *b : {s->BtnSil, s->btnAdsoyadChange}) {
            env.responder.messages.clear();
            env.responder.answers.enqueue(ui::vbYes);
            b->click();
            QCOMPARE(titles(env), QStringList{"DİKKAT !"});
        }
        QVERIFY(!s->frmAdsoyadDegistir->isVisible());
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));
    }

    // A lock that cannot be read counts as held: one error box at the load,
    // then every change of the card is refused with its own message.
    void unreadableLockRefusesChanges()
    {
        testing::TestEnv env;
        CardFixture f(env);
        const int a = person("11111111110", "Ali", "Kaya");
        // Overwrites user.mdb with text that is not a database, so the lock cannot be read.
        const QString userDb = env.writeFile("app/user.mdb", QByteArray("bozuk dosya ").repeated(200));
        frm_Personel *s = f.open();
        // The load raises a single GENEL HATA box, logged under KullaniciKontrol, and the card is
        // shown anyway.
        QCOMPARE(titles(env), QStringList{"GENEL HATA"});
        QCOMPARE(lastErrorSection(env), QStringLiteral("KullaniciKontrol"));
        QCOMPARE(s->txt[0]->text(), "11111111110"); // the card is shown
        // YazmaHakki stays true. The refusals below come from the unreadable lock, not from the
        // write right.
        QVERIFY(core::user().YazmaHakki);
        // Düzelt, SİL and the rename each refuse with the message that names the file.
        for (QPushButton *b : {s->BtnDuzelt, s->BtnSil, s->btnAdsoyadChange}) {
            env.responder.messages.clear();
            env.responder.answers.enqueue(ui::vbYes);
            b->click();
        QCOMPARE(titles(env), QStringList{"DİKKAT"});
            QCOMPARE(env.responder.last().text, "Personel kilidi okunamadı: " + userDb
                                                    + "\r\nŞu anda bu personel üzerinde değişiklik yapamazsınız.");
        }
        QVERIFY(!s->btnKaydet->isEnabled());
        QVERIFY(!s->txt[2]->isEnabled());
        QVERIFY(!s->frmAdsoyadDegistir->isVisible());
        QCOMPARE(rowsOf("11111111110", a), (QList<int>{1, 1, 2}));

        // Once the lock reads again, the next load takes it and the card opens.
        QFile::remove(userDb);
        env.responder.messages.clear();
        s->PersonelOKU(1);
        QCOMPARE(lockOf("M1"), a);
        s->BtnDuzelt->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(s->btnKaydet->isEnabled());
    }
};

// Hands the second class to PERSONEL_TEST. The moc include that follows is required because the
// classes use Q_OBJECT in a .cpp file.
PERSONEL_TEST(TestFrmPersonelEdit);
#include "tst_frm_personel.moc"
