/*
 * Qt Test cases that drive the personnel bulk-change screen through its real widgets against a
 * fresh test database, then check the stored rows, the grid columns and the messages the screen
 * reported. The fixture inserts cards with month rows, opens the screen and reads back what
 * happened. The bulk tab ticks cards in sprPer2, picks fields in the seven combo boxes and writes
 * them with XPButton1. The number tab replaces the number of the active card in sprPersonel
 * through XPText1 and btnKaydet. Refusal and failure cases check that nothing changed, and a
 * second class checks the widget-free rules directly.
 */
#include "grid_text.h"
#include "institution_db.h"
#include "screen_world.h"
#include "shown_messages.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/child_forms.h"
#include "core/ui/keyboard.h"
#include "personnel/model/card_record.h"
#include "personnel/screens/bulk_change_rules.h"
#include "personnel/screens/frm_topluBilgiDegistir.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using personnel::frm_topluBilgiDegistir;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

using testing::column;

// Expected text of the refusal when core::user().YazmaHakki is false; both refusal tables compare
// against this one constant.
const QString kHakYok = QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile "
                                       "görüşünüz.");

// Keeps a reference to the TestEnv so that messages() and errorSections() read what the screen
// reported; each test declares env before the fixture, so env outlives it.
struct BulkFixture : testing::ScreenWorld {
    explicit BulkFixture(testing::TestEnv &env) : ScreenWorld(env), env(env) {}
    // The screen is held by a QPointer, so data() is null if it was already destroyed, and
    // deleting null does nothing.
    ~BulkFixture() { delete screen.data(); }
    // Opens the personnel database of institution kurum, 1 by default; each helper opens its own
    // connection rather than sharing one.
    static core::Database db(int kurum = 1) { return core::openDatabase(core::dbPersonel, kurum); }
    // A card with every coded column "1" and `aylar` months; its Per_ID.
    static int card(const QString &tc, const QString &ad, const QString &soyad, int aylar = 2, int kurum = 1)
    {
        core::Database d = db(kurum);
        // Fixed columns first, then one coded column per list, each set to "1" so a test can see
        // which ones a bulk change overwrote.
        QStringList kolonlar{"Per_Tcno", "Per_Ad", "Per_Soyad", "Per_SSKKes"};
        QVariantList degerler{tc, ad, soyad, 7.5};
        for (int i = 0; i < personnel::kKodListesiSayisi; ++i) {
            kolonlar << personnel::kodKolonu(i);
            degerler << "1";
        }
        // One "?" plus ",?" repeated size-1 times keeps the placeholders equal to the columns; for
        // 5 columns this gives "?,?,?,?,?".
        d.execute("INSERT INTO PersonelBilgi (" + kolonlar.join(',') + ") VALUES (?" + QString(",?").repeated(kolonlar.size() - 1)
                      + ")",
                  degerler);
        // Month rows are stored under the card's number for year 2024, months 1 to aylar; aylar 0
        // inserts none.
        for (int ay = 1; ay <= aylar; ++ay)
            d.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES (?, 2024, ?)", {tc, ay});
        // Returns the highest Per_ID, which is taken to be the card just inserted.
        return d.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
    }
    // Reads the whole row as a map, so a test can compare every column before and after an action.
    static QVariantMap row(int perId)
    {
        core::Database d = db();
        return testing::firstRow(d, "SELECT * FROM PersonelBilgi WHERE Per_ID=?", {perId});
    }
    // Always queries institution 1, the default of db().
    static int count(const QString &sql, const QVariantList &p = {}) { return db().scalar(sql, p).toInt(); }
    // All month rows as text in insertion order; an equal list later shows the months were
    // untouched.
    static QStringList months()
    {
        core::Database d = db();
        return testing::rowTexts(d, "SELECT * FROM PersonelPuantaj ORDER BY rowid");
    }
    // Stores the screen in the QPointer so the destructor can delete it.
    frm_topluBilgiDegistir *open()
    {
        screen = new frm_topluBilgiDegistir;
        screen->show();
        return screen;
    }
    QStringList messages() const { return testing::texts(env); }
    QStringList errorSections() const { return testing::errorSections(env); }
    testing::TestEnv &env;
    QPointer<frm_topluBilgiDegistir> screen;
};

void doubleClick(Grid *g, int row, int col)
{
    // Grid coordinates are 1-based and model indexes 0-based: row 2, column 1 becomes index(1, 0).
    const QModelIndex i = g->model()->index(row - 1, col - 1);
    // Scrolls first so visualRect gives an on-screen point the mouse events can hit.
    g->scrollTo(i);
    // What the mouse sends: a click, then the double click.
    const QPoint at = g->visualRect(i).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

void choose(QComboBox *c, int index)
{
    // setCurrentIndex alone never emits activated, which Qt emits only on user interaction, so it
    // is emitted by hand to reach the screen's handler as a real pick would.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// 1-based row of the card whose number is in column 4; a missing number gives indexOf -1 and so
// row 0.
int rowOf(const Grid *g, const QString &tc) { return int(column(g, 4).indexOf(tc)) + 1; }

} // namespace

// Each slot builds its own TestEnv and fixture, so no database state or user right carries over
// between tests.
class TestTopluBilgiDegistir : public QObject {
    Q_OBJECT
private slots:
    // Both lists hold every card, highest number first, in the same rows;
    // nothing is ticked or chosen.
    void opensOnTheBulkTab()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        BulkFixture::card("20000000000", "Zeki", "Ak");
        BulkFixture::card("90000000000", "Şule", "Er");
        BulkFixture::card("30000000000", "Can", "Öz");
        frm_topluBilgiDegistir *s = fx.open();
        QCOMPARE(s->SSTab1->tabText(s->SSTab1->currentIndex()), QStringLiteral("TOPLU BİLGİ DEĞİŞTİR"));
        // Cards were inserted as 2…, 9…, 3…, so this order shows the lists sort by number, not by
        // insertion.
        const QStringList sira{"90000000000", "30000000000", "20000000000"};
        QCOMPARE(column(s->sprPer2, 4), sira);
        QCOMPARE(column(s->sprPersonel, 4), sira);
        QCOMPARE(column(s->sprPer2, 1), (QStringList{"Şule", "Can", "Zeki"}));
        QCOMPARE(column(s->sprPersonel, 2), (QStringList{"Er", "Öz", "Ak"}));
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "0", "0"}));
        // Each of the seven boxes holds its code list with an empty first item and starts with no
        // choice and an unticked box.
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(s->xpCombo[i]->count(), personnel::kodListesi(i).size());
            QCOMPARE(s->xpCombo[i]->itemText(0), QString());
            QCOMPARE(s->xpCombo[i]->currentIndex(), -1);
            QVERIFY(!s->chkXp[i]->isChecked());
        }
        QCOMPARE(s->xpCombo[5]->itemText(6), QStringLiteral("ÜNİVERSİTE"));
        // Only the tick-all button shows at first; the untick-all button replaces it once used.
        QVERIFY(s->cmdSec[0]->isVisible());
        QVERIFY(!s->cmdSec[1]->isVisible());
    }

    // A double click toggles a row's tick, a single click does not; the
    // tick-all pair ticks and unticks every row and swaps its buttons.
    void ticks()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        for (int i = 1; i <= 3; ++i)
            BulkFixture::card(QString::number(i).repeated(11), "Ad", "Soyad");
        frm_topluBilgiDegistir *s = fx.open();
        // Mouse events need a mapped window and real cell geometry, so the test waits until the
        // screen is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(s));
        doubleClick(s->sprPer2, 2, 1);
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "1", "0"}));
        // A double click on the tick column itself also toggles, here back to 0.
        doubleClick(s->sprPer2, 2, 5);
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "0", "0"}));
        const QModelIndex tik = s->sprPer2->model()->index(0, 4);
        // A single click inside the first row's tick cell, model column 4, just off its corner.
        QTest::mouseClick(s->sprPer2->viewport(), Qt::LeftButton, {}, s->sprPer2->visualRect(tik).topLeft() + QPoint(8, 8));
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "0", "0"}));

        QTest::mouseClick(s->cmdSec[0], Qt::LeftButton);
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"1", "1", "1"}));
        QVERIFY(!s->cmdSec[0]->isVisible());
        QVERIFY(s->cmdSec[1]->isVisible());
        QTest::mouseClick(s->cmdSec[1], Qt::LeftButton);
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "0", "0"}));
        QVERIFY(s->cmdSec[0]->isVisible());
    }

    // The type-ahead of each box over its own list, in Turkish upper case;
    // no match leaves the active row where it was.
    void searches_data()
    {
        QTest::addColumn<bool>("bulkTab");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // Cards are listed by number, highest first: 9… in row 1, 8… in row 2, 7… in row 3, so
        // each match names a row from that order.
        QTest::newRow("first name, bulk tab") << true << 0 << "şük" << 2;
        QTest::newRow("surname, bulk tab") << true << 1 << "IŞ" << 3;
        QTest::newRow("first name, number tab") << false << 0 << "ŞÜKRÜ" << 2;
        QTest::newRow("surname, number tab") << false << 1 << "ış" << 3;
        // No match leaves the row set by SetActiveCell(1, 1) before typing.
        QTest::newRow("no match") << true << 0 << "Zz" << 1;
        // Under Turkish casing a lower-case i becomes a dotted capital, which does not match a
        // surname starting with a dotless I, so the row stays 1.
        QTest::newRow("dotted i is not dotless") << false << 1 << "iş" << 1;
    }
    void searches()
    {
        QFETCH(bool, bulkTab);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, row);
        testing::TestEnv env;
        BulkFixture fx(env);
        BulkFixture::card("90000000000", "Ali", "Kaya");
        BulkFixture::card("80000000000", "Şükrü", "Ak");
        BulkFixture::card("70000000000", "Veli", "Işık");
        frm_topluBilgiDegistir *s = fx.open();
        Grid *g = bulkTab ? s->sprPer2 : s->sprPersonel;
        QLineEdit *b = bulkTab ? s->txtAra2[box] : s->txtAra[box];
        // Column first, row second; starting on row 1 is what makes the no-match row 1.
        g->SetActiveCell(1, 1);
        for (int i = 1; i <= text.size(); ++i) // typed letter by letter
            b->setText(text.left(i));
        QCOMPARE(g->ActiveRow(), row);
        // The box that searched is recorded as a 1-based column: box 0 gives 1, box 1 gives 2.
        QCOMPARE(s->AramaKolonu, qint16(box + 1));
    }

    // The ticked fields go into the ticked cards: a chosen item as its
    // position, the empty item as 0, a ticked box without a choice as the
    // empty text; unticked fields, other columns, other cards and months
    // stay.
    void bulkChange()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        const int b = BulkFixture::card("20000000000", "Veli", "Er");
        const int c = BulkFixture::card("10000000000", "Can", "Öz");
        // Snapshots taken before the screen opens are the baseline for the unchanged-column
        // checks.
        const QVariantMap onceA = BulkFixture::row(a), onceB = BulkFixture::row(b);
        const QStringList aylar = BulkFixture::months();
        frm_topluBilgiDegistir *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // Ticks the first and third cards by number and leaves the middle one, which must stay
        // exactly as it was.
        doubleClick(s->sprPer2, rowOf(s->sprPer2, "30000000000"), 1);
        doubleClick(s->sprPer2, rowOf(s->sprPer2, "10000000000"), 1);
        // Picking an item also ticks that field's box, as the next line checks.
        choose(s->xpCombo[1], 2); // GÜNLÜK
        QVERIFY(s->chkXp[1]->isChecked());
        choose(s->xpCombo[0], 0); // the empty item
        s->chkXp[5]->setChecked(true); // ticked without a choice
        choose(s->xpCombo[3], 1); // chosen, then unticked
        s->chkXp[3]->setChecked(false);
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);

        QCOMPARE(fx.messages(), QStringList{"Seçilen personellerin bilgileri güncellenmiştir"});
        QCOMPARE(env.responder.last().title, QStringLiteral("KORVAN VURIDAVURU"));
        // Starting from the full before-map means any column changed beyond the three expected
        // ones fails the compare.
        QVariantMap beklenen = onceA;
        // The expected map pairs box 1 with Per_UcretTipi, box 0 with Per_SSKStatu and box 5 with
        // Per_Tahsil; box 3, unticked, keeps its "1".
        beklenen["Per_UcretTipi"] = "2";
        beklenen["Per_SSKStatu"] = "0";
        beklenen["Per_Tahsil"] = "";
        QCOMPARE(BulkFixture::row(a), beklenen);
        // The other ticked card is checked only on the changed column.
        QCOMPARE(BulkFixture::row(c).value("Per_UcretTipi").toString(), QStringLiteral("2"));
        QCOMPARE(BulkFixture::row(b), onceB);
        QCOMPARE(BulkFixture::months(), aylar);
        // Boxes and choices stay for the next persons.
        QVERIFY(s->chkXp[1]->isChecked());
        QCOMPARE(s->xpCombo[1]->currentIndex(), 2);
    }

    void bulkRefusals_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("field");
        QTest::addColumn<bool>("person");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Each row withholds one condition: a field, a ticked person or the write right.
        QTest::newRow("no field") << true << false << true << "Personellere aktarılacak bilgiler seçilmemiş" << "Dikkat";
        QTest::newRow("no person") << true << true << false << "Personel seçimi yapılmamış" << "Dikkat";
        QTest::newRow("no write right") << false << true << true << kHakYok << "DİKKAT !";
    }
    void bulkRefusals()
    {
        QFETCH(bool, right);
        QFETCH(bool, field);
        QFETCH(bool, person);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        const QVariantMap once = BulkFixture::row(a);
        // The right is set before the screen opens, so the check sees it at press time.
        core::user().YazmaHakki = right;
        frm_topluBilgiDegistir *s = fx.open();
        if (field)
            choose(s->xpCombo[1], 2);
        if (person)
            QTest::mouseClick(s->cmdSec[0], Qt::LeftButton);
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        QCOMPARE(fx.messages(), QStringList{message});
        QCOMPARE(env.responder.last().title, title);
        // Every refusal is shown with the critical icon, and the card row stays equal to its
        // snapshot.
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        QCOMPARE(BulkFixture::row(a), once);
    }

    // A failure on one card leaves every ticked card as it was.
    void bulkFailureChangesNoCard()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        const int b = BulkFixture::card("20000000000", "Veli", "Er");
        // The trigger aborts any update of the second card only, so that card's write fails while
        // the first card's write could succeed.
        testing::changedWithTemplate(1, QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE ON PersonelBilgi WHEN "
                                                       "NEW.Per_ID=%1 BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                                            .arg(b));
        frm_topluBilgiDegistir *s = fx.open();
        QTest::mouseClick(s->cmdSec[0], Qt::LeftButton);
        choose(s->xpCombo[1], 2);
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        // The error is reported under the section name BilgileriAktar, and no success message
        // follows.
        QCOMPARE(fx.errorSections(), QStringList{"BilgileriAktar"});
        QVERIFY(!fx.messages().contains("Seçilen personellerin bilgileri güncellenmiştir"));
        QVERIFY(!env.ended());
        // The first card keeping "1" shows its write is not kept when another card's write fails.
        QCOMPARE(BulkFixture::row(a).value("Per_UcretTipi").toString(), QStringLiteral("1"));
    }

    // The number moves with the card and all its months; the other list
    // keeps the old one until it is filled again.
    void numberChange()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        BulkFixture::card("20000000000", "Veli", "Er");
        frm_topluBilgiDegistir *s = fx.open();
        // Tab 0 is the number tab.
        s->SSTab1->setCurrentIndex(0);
        const int r = rowOf(s->sprPersonel, "30000000000");
        // Makes the card the active row; the change applies to the active row of sprPersonel.
        s->sprPersonel->SetActiveCell(1, r);
        QTest::keyClicks(s->XPText1, "44444444440");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        // No answer is queued, the question gets the reply that lets the change go on, and the two
        // messages are the question and the success notice.
        QCOMPARE(env.responder.messages.size(), 2);
        const ui::Message soru = env.responder.messages.first();
        // The question quotes the 1-based row, the name, the old number and the new one.
        QCOMPARE(soru.text, QString::number(r) + ". satırdaki Ali Kaya isimli personelin 30000000000 olan TC KİMLİK "
                                                 "Numarasını 44444444440 ile değiştirmek istiyor musunuz ?");
        QCOMPARE(soru.title, QStringLiteral("DİKKAT"));
        QCOMPARE(soru.buttons(), int(ui::vbYesNo));
        QCOMPARE(soru.defaultButton(), int(ui::vbYes));
        QCOMPARE(env.responder.last().text, QStringLiteral("Personele ait TC Kimlik numarası başarıyla değiştirilmiştir."));
        QCOMPARE(BulkFixture::row(a).value("Per_Tcno").toString(), QStringLiteral("44444444440"));
        // Both month rows from card() moved to the new number, and none remain under the old one.
        QCOMPARE(BulkFixture::count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='44444444440'"), 2);
        QCOMPARE(BulkFixture::count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='30000000000'"), 0);
        QCOMPARE(s->sprPersonel->GetText(4, r), QStringLiteral("44444444440"));
        // sprPer2 is not refilled, so it still lists the old number.
        QVERIFY(column(s->sprPer2, 4).contains("30000000000"));
    }

    // Refusals change nothing and ask nothing.
    void numberRefusals_data()
    {
        QTest::addColumn<QString>("yeni");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Fewer than 11 digits, including none at all, is refused before anything is asked.
        QTest::newRow("ten digits") << "4444444444" << true << "TC KİMLİK numarası 11 haneden küçük olamaz" << "DİKKAT";
        QTest::newRow("empty") << "" << true << "TC KİMLİK numarası 11 haneden küçük olamaz" << "DİKKAT";
        QTest::newRow("another card's") << "20000000000" << true
                                        << "Veli Er isimli personelinize ait TC KİMLİK noyu girdiniz." << "DİKKAT";
        // The card's own current number counts as already taken, like another card's.
        QTest::newRow("his own") << "30000000000" << true << "Ali Kaya isimli personelinize ait TC KİMLİK noyu girdiniz."
                                 << "DİKKAT";
        // A number used only by month rows, inserted below for 2023 with no card, is also refused.
        QTest::newRow("months stored under it")
            << "55555555550" << true
            << "55555555550 TC Kimlik numarası ile kayıtlı puantaj bilgisi bulunduğu için değişiklik yapılamaz."
            << "DİKKAT";
        QTest::newRow("no write right") << "44444444440" << false << kHakYok << "DİKKAT !";
    }
    void numberRefusals()
    {
        QFETCH(QString, yeni);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        BulkFixture::card("20000000000", "Veli", "Er");
        // Month row under a number no card holds, used by the "months stored under it" case.
        BulkFixture::db().execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('55555555550', 2023, 1)");
        core::user().YazmaHakki = right;
        frm_topluBilgiDegistir *s = fx.open();
        s->SSTab1->setCurrentIndex(0);
        s->sprPersonel->SetActiveCell(1, rowOf(s->sprPersonel, "30000000000"));
        QTest::keyClicks(s->XPText1, yeni);
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        QCOMPARE(fx.messages(), QStringList{message});
        QCOMPARE(env.responder.last().title, title);
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        QCOMPARE(BulkFixture::row(a).value("Per_Tcno").toString(), QStringLiteral("30000000000"));
        // The card's two month rows still sit under the old number.
        QCOMPARE(BulkFixture::count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='30000000000'"), 2);
    }

    // "No" to the question, and a month update that fails: card and months
    // keep the old number, no success is announced.
    void numberChangeNotDone_data()
    {
        QTest::addColumn<bool>("trigger");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("answered no") << false << QStringList();
        // The trigger blocks any change of TCNO in the month table, and the error is reported
        // under "TCNO Güncelle".
        QTest::newRow("month update fails") << true << QStringList{"TCNO Güncelle"};
    }
    void numberChangeNotDone()
    {
        QFETCH(bool, trigger);
        QFETCH(QStringList, sections);
        testing::TestEnv env;
        BulkFixture fx(env);
        const int a = BulkFixture::card("30000000000", "Ali", "Kaya");
        if (trigger)
            testing::changedWithTemplate(1, "CREATE TRIGGER dur BEFORE UPDATE OF TCNO ON PersonelPuantaj "
                                            "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        else
            env.responder.answers.enqueue(ui::vbNo);
        frm_topluBilgiDegistir *s = fx.open();
        // With one card, row 1 is active without SetActiveCell.
        s->SSTab1->setCurrentIndex(0);
        QTest::keyClicks(s->XPText1, "44444444440");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        QCOMPARE(fx.errorSections(), sections);
        QVERIFY(!fx.messages().contains("Personele ait TC Kimlik numarası başarıyla değiştirilmiştir."));
        QVERIFY(!env.ended());
        // The card keeps its old number even when only the month update failed.
        QCOMPARE(BulkFixture::row(a).value("Per_Tcno").toString(), QStringLiteral("30000000000"));
        QCOMPARE(BulkFixture::count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO='30000000000'"), 2);
        QCOMPARE(s->sprPersonel->GetText(4, 1), QStringLiteral("30000000000"));
    }

    // A card without a number takes the new one alone.
    void cardWithoutNumber()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        // Both cards share the empty number, one month each.
        const int a = BulkFixture::card("", "Ali", "Kaya", 1);
        const int b = BulkFixture::card("", "Veli", "Er", 1);
        frm_topluBilgiDegistir *s = fx.open();
        s->SSTab1->setCurrentIndex(0);
        // Numbers are empty, so the row is found by first name in column 1.
        const int r = int(column(s->sprPersonel, 1).indexOf("Ali")) + 1;
        s->sprPersonel->SetActiveCell(1, r);
        QTest::keyClicks(s->XPText1, "44444444440");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        QCOMPARE(BulkFixture::row(a).value("Per_Tcno").toString(), QStringLiteral("44444444440"));
        // The other card with the same empty number is left alone.
        QCOMPARE(BulkFixture::row(b).value("Per_Tcno").toString(), QString());
        // Both month rows stay under the empty number, so months do not follow when the old number
        // was empty.
        QCOMPARE(BulkFixture::count("SELECT count(*) FROM PersonelPuantaj WHERE TCNO=''"), 2);
    }

    // The new-number box keeps digits only, at most 11, typed or pasted,
    // and is tinted while it has the focus.
    void numberBox_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        // Typed letters, dots, commas and spaces are dropped and the digits kept.
        QTest::newRow("typed separators and letters") << "" << "12a3.4,5 6" << "" << "123456";
        QTest::newRow("typed past eleven") << "" << "1234567890123" << "" << "12345678901";
        QTest::newRow("pasted with blanks") << "" << "" << "123 456 789 01 23" << "12345678901";
        // Pasted digits are appended after the existing "99" and cut at 11: 99 plus 123456789
        // gives 99123456789.
        QTest::newRow("pasted after digits") << "99" << "" << "1234-5678-9012" << "99123456789";
        // Separators alone are allowed in a paste, but any letter rejects the whole paste and the
        // box keeps "99".
        QTest::newRow("pasted with letters, refused") << "99" << "" << "TC: 1234-5678-9012" << "99";
        // A paste starting with a control sequence is rejected entirely, leaving the box empty.
        QTest::newRow("pasted escape sequence, refused") << "" << "" << "\u001B[31m12345678950" << "";
    }
    void numberBox()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        testing::TestEnv env;
        BulkFixture fx(env);
        frm_topluBilgiDegistir *s = fx.open();
        s->SSTab1->setCurrentIndex(0);
        // Focus is only given inside the active window, so the screen is activated before
        // setFocus.
        QApplication::setActiveWindow(s);
        s->XPText1->setFocus();
        // Focus arrives through events, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(s->XPText1->hasFocus());
        QCOMPARE(s->XPText1->palette().color(QPalette::Base), core::focusTint());
        s->XPText1->setText(before);
        // Moves the cursor to the end without selecting, so typed and pasted text is appended
        // after the before text.
        s->XPText1->end(false);
        QTest::keyClicks(s->XPText1, typed);
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keySequence(s->XPText1, QKeySequence::Paste);
        }
        QCOMPARE(s->XPText1->text(), after);
        // Moving focus away switches the tint from core::focusTint() to core::leftTint().
        s->btnKaydet->setFocus();
        QTRY_VERIFY(!s->XPText1->hasFocus());
        QCOMPARE(s->XPText1->palette().color(QPalette::Base), core::leftTint());
    }

    // Another institution: both lists show its cards, all unticked; the
    // tick-all pair keeps its state.
    void institutionChangeRefills()
    {
        testing::TestEnv env;
        BulkFixture fx(env);
        BulkFixture::card("30000000000", "Ali", "Kaya");
        BulkFixture::addInstitution(2);
        // Cards of institution 2 have no month rows.
        BulkFixture::card("70000000000", "Nur", "Tan", 0, 2);
        BulkFixture::card("60000000000", "Ece", "Su", 0, 2);
        frm_topluBilgiDegistir *s = fx.open();
        // Tick-all is used before the change to show its button state survives the refill.
        QTest::mouseClick(s->cmdSec[0], Qt::LeftButton);
        QString sorma;
        // Stands in for the user in the institution dialog: it records the Sorma value it was
        // opened with and makes institution 2 active, then returns 0.
        env.responder.onModal = [&](QWidget *w) {
            if (auto *k = qobject_cast<core::frm_kurumSec *>(w)) {
                sorma = k->Sorma;
                core::data().AktifKurumNo = 2;
            }
            return 0;
        };
        QTest::mouseClick(s->cmdKurumDegistir, Qt::LeftButton);
        QCOMPARE(sorma, QStringLiteral("E"));
        // Both lists now hold only institution 2's cards, highest number first, all unticked,
        // while the untick-all button stays shown.
        QCOMPARE(column(s->sprPer2, 4), (QStringList{"70000000000", "60000000000"}));
        QCOMPARE(column(s->sprPersonel, 4), (QStringList{"70000000000", "60000000000"}));
        QCOMPARE(column(s->sprPer2, 5), (QStringList{"0", "0"}));
        QVERIFY(s->cmdSec[1]->isVisible());
    }
};

// The rules of the screen that need no widget.
class TestBulkChangeRules : public QObject {
    Q_OBJECT
private slots:
    void digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("plain") << "12345678901" << "12345678901";
        // Spaces, dashes and dots are stripped, leaving 11 digits.
        QTest::newRow("grouped") << "123 456-789.01" << "12345678901";
        // Anything past 11 digits is cut off.
        QTest::newRow("too long") << "1234567890123" << "12345678901";
        // Digits from another script are not kept, so the result is empty.
        QTest::newRow("other digits are not ours") << "١٢٣" << "";
    }
    void digits()
    {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QCOMPARE(personnel::tcRakamlari(text), digits);
    }

    // Ticked boxes only, in order; a list without a choice stores empty.
    void chosenFields()
    {
        // Boxes 0, 3 and 6 are ticked; box 3 has choice -1 and box 6 has the empty item 0.
        std::array<bool, 7> tikli{true, false, false, true, false, false, true};
        std::array<int, 7> secim{2, 1, 1, -1, 1, 1, 0};
        const QVector<personnel::TopluAlan> a = personnel::secilenAlanlar(tikli, secim);
        QCOMPARE(a.size(), 3);
        // Only ticked boxes appear, in box order, each with its own box number as alan.
        QCOMPARE((QList<int>{a[0].alan, a[1].alan, a[2].alan}), (QList<int>{0, 3, 6}));
        // Each sira is taken from secim at its box: 2, -1 and 0; unticked boxes are skipped even
        // when they have a choice.
        QCOMPARE((QList<int>{a[0].sira, a[1].sira, a[2].sira}), (QList<int>{2, -1, 0}));
    }
};

// Both test classes are registered, and the .moc include that follows supplies the Q_OBJECT code
// for classes defined in this .cpp.
PERSONEL_TEST(TestTopluBilgiDegistir);
PERSONEL_TEST(TestBulkChangeRules);
#include "tst_frm_topluBilgiDegistir.moc"
