/*
 * Tests the bulk minimum-wage update screen by driving it the way a clerk would and then reading
 * the databases and recorded message boxes back. Each case builds a WageScreenFixture, which sets
 * "today", resets the global calc state, and writes the institution list, three law-parameter sets
 * and six cards into the test environment. Only after that does it call open(), since the screen
 * reads this data when it is created. Cases then mark rows, type or set an amount and click a save
 * button. The fixture's static helpers render tables as "key=value" string lists, so before and
 * after snapshots compare directly with QCOMPARE.
 */
#include "changed_while_waited.h"
#include "box_answerer.h"
#include "db_files.h"
#include "grid_text.h"
#include "institution_db.h"
#include "read_only.h"
#include "real_message_box.h"
#include "screen_world.h"
#include "shown_messages.h"
#include "testenv.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/rights.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/jet_takeover.h"
#include "core/ui/child_forms.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/law_params.h"
#include "payroll/screens/frm_topluAsgariUcret.h"
#include "platform/db/database.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <optional>

using payroll::frm_topluAsgariUcret;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

using testing::column;

// Question asked before a first-tab update; every case that reaches a write expects it as the
// first recorded message.
const QString kSoru1 = QStringLiteral("İşaretli olan personellerin ücret bilgileri, girmiş olduğunuz yeni ücrete göre "
                                      "güncellenecektir.\r\nİşleme devam etmek istiyormusunuz?");
// Second-tab question; it differs from kSoru1 only in naming the marked institutions instead of
// the marked persons.
const QString kSoru2 = QStringLiteral("İşaretli olan KURUMLAR'da görevli personellerin ücret bilgileri, girmiş olduğunuz "
                                      "yeni ücrete göre güncellenecektir.\r\nİşleme devam etmek istiyormusunuz?");
// End message when at least one card changed; the second tab appends sections to it, each
// separated by a blank line ("\r\n\r\n").
const QString kBasari = QStringLiteral("Personellerin ücret bilgileri başarıyla güncellenmiştir.");
// End message when no card changed, even if the law parameters were updated before it.
const QString kHicbiri = QStringLiteral("Hiçbir personelin ücret bilgisi güncellenemedi.");
// Shown between the question and the end message, only when the law-parameter tick is set and a
// set is in force today.
const QString kKanunBasari = QStringLiteral("Asgari ücret bilgisi Kanun Parametrelerindede başarıyla güncellenmiştir.");
// Replaces kKanunBasari when no set is in force on the date the update runs; the sets are then
// left as they are.
const QString kKanunYok =
    QStringLiteral("Bugün yürürlükte olan kanun parametresi bulunamadı; asgari ücret güncellenmedi.");
// Refusal for an empty or zero amount; it is the only message then, so no question is asked.
const QString kUcretYok = QStringLiteral("Yeni ücreti girmeniz gerekmektedir.");
// Refusal when the user lacks the write right; it carries the title "DİKKAT !" rather than
// "DİKKAT".
const QString kHakYok = QStringLiteral("Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile "
                                       "görüşünüz.");
// The three sets exactly as lawSets() renders them right after the fixture is built; comparing
// against this proves the law parameters were not written.
const QStringList kSetler{"2023-01-01=800", "2023-07-01=1000", "2024-01-01=1500"};

// Institutions 1 (active) and 3 with cards, 2 deleted, 4 listed without a
// data folder; law sets of 2023-01-01, 2023-07-01 and 2024-01-01.
struct WageScreenFixture : testing::ScreenWorld {
    // The default today, 15.08.2023, falls after the 2023-07-01 set and before the 2024-01-01 one,
    // so the wage in force is 1000.
    explicit WageScreenFixture(testing::TestEnv &env, const QString &today = QStringLiteral("15.08.2023"))
        : ScreenWorld(env), env(env)
    {
        // Clears minimum-wage values a previous case may have loaded into the process-wide calc
        // state; the destructor clears it again on the way out.
        payroll::calcState() = payroll::CalcState{};
        // Set before anything reads the date, because the screen picks the set in force from it.
        env.setEnv("PERSONEL_TODAY", today);
        // Must come before the cards of institution 3 below, since card(..., 3) opens that
        // institution's personnel database.
        addInstitution(3);
        QFile ini(core::KurumIniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Entry 2 has an empty name and never appears in the list. Entry 4 is named but has no
        // data folder, so the second tab reports it as having no database.
        ini.write(QStringLiteral("[KURUMLAR]\r\n1=Bir Ltd\r\n2=\r\n3=Üç AŞ\r\n4=Dört Koop\r\n").toUtf8());
        ini.close();
        // Sets are added oldest first; with the default today, the 2023-07-01 set (1000) is the
        // one in force.
        lawSet("2023-01-01", 800);
        lawSet("2023-07-01", 1000);
        lawSet("2024-01-01", 1500);
        // Ali's 1000 equals the wage in force, so he comes up marked. Can's 999.99 is just below
        // it and stays unmarked. Deniz has a null wage and is marked only when no set is in force,
        // because the wage in force is then 0.
        ali = card("Ali", "Kaya", 1000);
        can = card("Can", "Öz", 999.99);
        deniz = card("Deniz", "Ak", QVariant());
        ece = card("Ece", "Su", 1000, "2"); // a daily wage that happens to equal it
        // Institution 3's cards. Gül, at 1000, is the one marked after the screen switches to that
        // institution.
        fatma = card("Fatma", "Er", 3000, "1", 3);
        gul = card("Gül", "Tan", 1000, "1", 3);
    }
    ~WageScreenFixture()
    {
        // QPointer yields null if the screen was already destroyed, and deleting null does
        // nothing, so this runs safely whether or not open() was called.
        delete screen.data();
        payroll::calcState() = payroll::CalcState{};
    }
    // Opens the personnel database of the given institution; the helpers default to institution 1,
    // the active one.
    static core::Database db(int kurum = 1) { return core::openDatabase(core::dbPersonel, kurum); }
    static core::Database sabit() { return core::openDatabase(core::dbSabit); }
    // Inserts a card plus one July 2023 month row whose gross equals the wage, so rest() can show
    // that an update touches only Per_Ucret. Returns the new Per_ID.
    static int card(const QString &ad, const QString &soyad, const QVariant &ucret, const QString &tip = "1", int kurum = 1)
    {
        core::Database d = db(kurum);
        // The ID number is kurum × 10^10 plus the current card count. For example, institution 3
        // with one card already gives 30000000001. The LL literal keeps the product out of int
        // range.
        const QString tc = QString::number(kurum * 10000000000LL + d.scalar("SELECT count(*) FROM PersonelBilgi").toLongLong());
        d.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Ucret, Per_UcretTipi, Per_SSKKes) "
                  "VALUES (?, ?, ?, ?, ?, 7.5)",
                  {tc, ad, soyad, ucret, tip});
        // The month row copies the wage. A later wage change must leave this row as it is, which
        // rest() checks.
        d.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_BRUT) VALUES (?, 2023, 7, ?)", {tc, ucret});
        // The highest Per_ID is the row just inserted, because cards are only added here.
        return d.scalar("SELECT max(Per_ID) FROM PersonelBilgi").toInt();
    }
    // Takes an ISO date. The other columns are fixed at a ceiling of 5000 and 8 daily hours, since
    // these cases only look at the minimum wage.
    static void lawSet(const QString &iso, double asgari)
    {
        sabit().execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, asgariUcret, sskTavan, gunlukCalismaSaati) "
                        "VALUES (?, ?, 5000, 8)",
                        {iso, asgari});
    }
    // date=minimum wage of every set, oldest first.
    static QStringList lawSets()
    {
        core::Database d = sabit();
        core::Recordset rs =
            d.openSnapshot("SELECT GecerlilikTarihi, asgariUcret FROM KanunParametreleri ORDER BY GecerlilikTarihi");
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.value("GecerlilikTarihi").toString() + "=" + QString::number(rs.value("asgariUcret").toDouble());
        return l;
    }
    // Per_ID=wage of every card of the institution; "-" for an empty wage.
    static QStringList wages(int kurum = 1)
    {
        core::Database d = db(kurum);
        // Keys are first names in Per_ID order, for example "Can=999.99". A null wage renders as
        // "-", which is how Deniz shows up as "Deniz=-".
        core::Recordset rs = d.openSnapshot("SELECT Per_Ad, Per_Ucret FROM PersonelBilgi ORDER BY Per_ID");
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.value("Per_Ad").toString() + "="
                    + (rs.value("Per_Ucret").isNull() ? QStringLiteral("-")
                                                     : QString::number(rs.value("Per_Ucret").toDouble()));
        return l;
    }
    // Every column of every card but the wage, and every month row.
    static QStringList rest(int kurum = 1)
    {
        core::Database d = db(kurum);
        QStringList l;
        // Per_Ucret is the one column left out, so two snapshots stay equal when only wages
        // change. Month rows are read in rowid order, which keeps their insert order.
        for (const char *sql : {"SELECT * FROM PersonelBilgi ORDER BY Per_ID", "SELECT * FROM PersonelPuantaj ORDER BY rowid"})
            l << testing::rowTexts(d, sql, {}, {QStringLiteral("Per_Ucret")});
        return l;
    }
    frm_topluAsgariUcret *open()
    {
        // Must run after the fixture has written its data, because the list, marks and header are
        // filled when the screen opens.
        screen = new frm_topluAsgariUcret;
        screen->show();
        return screen;
    }
    // The text of each message box recorded by the environment, in the order the boxes were shown.
    QStringList messages() const { return testing::texts(env); }
    QStringList titles() const { return testing::titles(env); }
    QStringList errorSections() const { return testing::errorSections(env); }
    testing::TestEnv &env;
    QPointer<frm_topluAsgariUcret> screen;
    // Per_IDs returned by card(), which opens() checks against the list's third column.
    int ali = 0, can = 0, deniz = 0, ece = 0, fatma = 0, gul = 0;
};

// First name=mark of every row of the person list.
QStringList marks(const Grid *g)
{
    // Rows are 1-based. Column 1 holds the first name (or the institution number on the
    // institution grid) and column 5 holds the mark, for example "Ali=1".
    QStringList l;
    for (int r = 1; r <= g->MaxRows(); ++r)
        l << g->GetText(1, r) + "=" + g->GetText(5, r);
    return l;
}

void doubleClick(Grid *g, int row, int col)
{
    // Grid coordinates are 1-based and the model is 0-based, so (row 2, col 1) becomes index (1,
    // 0).
    const QModelIndex i = g->model()->index(row - 1, col - 1);
    // Scrolls first, because visualRect is only meaningful for a visible cell and the click lands
    // at its centre.
    g->scrollTo(i);
    const QPoint at = g->visualRect(i).center();
    // A real double click is preceded by a single press and release, so a single click is sent
    // before the double-click event.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

// Types the amount into the wage cell as the clerk does.
void typeAmount(Grid *cell, const QString &text)
{
    // Key clicks reach the focus widget only while its window is active, so the window is
    // activated and awaited first.
    cell->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(cell->window()));
    cell->setFocus();
    // Retries until focus sits on the cell or on an editor inside it, since the editor may take
    // the focus once it opens.
    QTRY_VERIFY(cell->hasFocus() || cell->isAncestorOf(QApplication::focusWidget()));
    for (const QChar c : text) // each key to the field that has the focus: the editor once it opens
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

// Each slot builds its own TestEnv and fixture, so no database, message or calc state carries over
// between cases.
class TestTopluAsgariUcret : public QObject {
    Q_OBJECT
private slots:
    // The header shows the minimum wage in force today and the persons paid
    // exactly that come up marked; with no set in force it is 0, so those
    // without a wage are marked. Every named institution is listed and
    // marked, past a deleted one.
    void opens_data()
    {
        // today is the screen's date, header is the expected label text, and personMarks is the
        // expected first-name=mark list of institution 1.
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("personMarks");
        QTest::newRow("a set in force")
            << "15.08.2023" << "Şu anki Asgari Ücret : 1000,00 TL" << QStringList{"Ali=1", "Can=0", "Deniz=0", "Ece=1"};
        QTest::newRow("the next set in force")
            << "01.01.2024" << "Şu anki Asgari Ücret : 1500,00 TL" << QStringList{"Ali=0", "Can=0", "Deniz=0", "Ece=0"};
        QTest::newRow("no set in force")
            << "31.12.2022" << "Şu anki Asgari Ücret : 00,00 TL" << QStringList{"Ali=0", "Can=0", "Deniz=1", "Ece=0"};
    }
    void opens()
    {
        QFETCH(QString, today);
        QFETCH(QString, header);
        QFETCH(QStringList, personMarks);
        testing::TestEnv env;
        WageScreenFixture fx(env, today);
        frm_topluAsgariUcret *s = fx.open();
        // The screen opens on the second tab, the one for all institutions.
        QCOMPARE(s->SSTab1->currentIndex(), 1);
        QCOMPARE(s->SSTab1->tabText(0), QStringLiteral("TOPLU PERSONEL ÜCRETİ GÜNCELLEME"));
        QCOMPARE(s->SSTab1->tabText(1), QStringLiteral("TÜM KURUMLARA OTOMATİK ÜCRET GÜNCELLEME"));
        QCOMPARE(s->Label1->text(), header);
        QCOMPARE(marks(s->sprPersonel), personMarks);
        QCOMPARE(column(s->sprPersonel, 2), (QStringList{"Kaya", "Öz", "Ak", "Su"}));
        QCOMPARE(column(s->sprPersonel, 3),
                 (QStringList{QString::number(fx.ali), QString::number(fx.can), QString::number(fx.deniz),
                              QString::number(fx.ece)}));
        // Institution 2 is missing because its name is empty. Institution 4 is listed even though
        // it has no data folder.
        QCOMPARE(column(s->sprKurum, 1), (QStringList{"1", "3", "4"}));
        QCOMPARE(column(s->sprKurum, 2), (QStringList{"Bir Ltd", "Üç AŞ", "Dört Koop"}));
        // Every listed institution comes up marked.
        QCOMPARE(column(s->sprKurum, 5), (QStringList{"1", "1", "1"}));
        // The index meaning differs between the two pairs: cmdSec[1] and cmdSec2[0] unmark all
        // rows, while cmdSec[0] and cmdSec2[1] mark them all (see marksOnBothTabs). With this data
        // the unmark buttons are the visible ones on opening.
        QVERIFY(s->cmdSec[0]->isHidden());
        QVERIFY(!s->cmdSec[1]->isHidden());
        QVERIFY(!s->cmdSec2[0]->isHidden());
        QVERIFY(s->cmdSec2[1]->isHidden());
        QVERIFY(fx.messages().isEmpty());
    }

    // A double click toggles a row; on both tabs the first click of the
    // pair unmarks every row and the next marks them all again.
    void marksOnBothTabs()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // Row 2 is institution 3. Its mark flips from 1 to 0.
        doubleClick(s->sprKurum, 2, 2);
        QCOMPARE(column(s->sprKurum, 5), (QStringList{"1", "0", "1"}));
        // Unmarking all hides this button and shows its partner, so only one of the pair is
        // visible at a time.
        QTest::mouseClick(s->cmdSec2[0], Qt::LeftButton);
        QCOMPARE(column(s->sprKurum, 5), (QStringList{"0", "0", "0"}));
        QVERIFY(s->cmdSec2[0]->isHidden());
        QTest::mouseClick(s->cmdSec2[1], Qt::LeftButton);
        QCOMPARE(column(s->sprKurum, 5), (QStringList{"1", "1", "1"}));
        QVERIFY(!s->cmdSec2[0]->isHidden());

        // The person list is on tab 0; switching makes its cells visible to the clicks.
        s->SSTab1->setCurrentIndex(0);
        doubleClick(s->sprPersonel, 1, 1);
        // Double-clicking the mark column also toggles, just as column 1 did for Ali.
        doubleClick(s->sprPersonel, 2, 5);
        QCOMPARE(marks(s->sprPersonel), (QStringList{"Ali=0", "Can=1", "Deniz=0", "Ece=1"}));
        // cmdSec[1] clears every mark, including Can and Ece whose marks were 1.
        QTest::mouseClick(s->cmdSec[1], Qt::LeftButton);
        QCOMPARE(column(s->sprPersonel, 5), (QStringList{"0", "0", "0", "0"}));
        QVERIFY(!s->cmdSec[0]->isHidden());
        QTest::mouseClick(s->cmdSec[0], Qt::LeftButton);
        QCOMPARE(column(s->sprPersonel, 5), (QStringList{"1", "1", "1", "1"}));
        QVERIFY(s->cmdSec[0]->isHidden());
    }

    void search_data()
    {
        // box 0 searches first names and box 1 searches surnames; row is the expected active row
        // afterwards.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("first name") << 0 << "de" << 3;
        // Lower-case "öz" finds the surname Öz in row 2, so matching ignores Turkish letter case.
        QTest::newRow("surname, Turkish upper case") << 1 << "öz" << 2;
        // With no match the active row stays at 4, where the case put it before typing.
        QTest::newRow("no match stays") << 0 << "Zeki" << 4;
    }
    void search()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, row);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        frm_topluAsgariUcret *s = fx.open();
        s->sprPersonel->SetActiveCell(1, 4);
        // Sets each prefix in turn ("d", then "de"), as typing would, so each step fires the
        // search.
        for (int i = 1; i <= text.size(); ++i)
            s->txtAra[box]->setText(text.left(i));
        QCOMPARE(s->sprPersonel->ActiveRow(), row);
        // Searching only moves the active cell; the marks stay as they opened.
        QCOMPARE(marks(s->sprPersonel), (QStringList{"Ali=1", "Can=0", "Deniz=0", "Ece=1"}));
    }

    // The marked cards get the typed wage whatever their wage type; with the
    // tick the set in force today gets it too, its message comes first and
    // the list is rebuilt with the persons now paid it marked. Months and
    // other institutions never change.
    void firstTab_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::newRow("cards only") << false;
        QTest::newRow("cards and law parameters") << true;
    }
    void firstTab()
    {
        QFETCH(bool, tick);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        const QStringList rest1 = WageScreenFixture::rest(1), rest3 = WageScreenFixture::rest(3);
        const QStringList wages3 = WageScreenFixture::wages(3);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->SSTab1->setCurrentIndex(0);
        // Ali starts marked, so this unmarks him.
        doubleClick(s->sprPersonel, 1, 1); // Ali off
        doubleClick(s->sprPersonel, 2, 1); // Can on
        s->Check1->setChecked(tick);
        // The comma is the decimal separator, so "1100,5" is 1100.5.
        typeAmount(s->sprDoubleS, "1100,5");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);

        // Can and Ece get the wage, Ece even though her wage type is daily. Ali and Deniz are
        // unmarked and keep theirs.
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1000", "Can=1100.5", "Deniz=-", "Ece=1100.5"}));
        // Institution 1's other columns and month rows, and every part of institution 3, are as
        // they were before the click.
        QCOMPARE(WageScreenFixture::rest(1), rest1);
        QCOMPARE(WageScreenFixture::rest(3), rest3);
        QCOMPARE(WageScreenFixture::wages(3), wages3);
        // The question comes first with a question icon, and the run ends with an information box.
        QCOMPARE(env.responder.messages.first().icon(), ui::Icon::Question);
        QCOMPARE(env.responder.last().icon(), ui::Icon::Information);
        if (tick) {
            QCOMPARE(fx.messages(), (QStringList{kSoru1, kKanunBasari, kBasari}));
            QCOMPARE(fx.titles(), (QStringList{"DİKKAT", "KORVAN VURIDAVURU", "KORVAN VURIDAVURU"}));
            // Only the 2023-07-01 set, the one in force on 15.08.2023, takes the new wage. The
            // older and the later sets keep theirs.
            QCOMPARE(WageScreenFixture::lawSets(), (QStringList{"2023-01-01=800", "2023-07-01=1100.5", "2024-01-01=1500"}));
            QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1100,50 TL"));
            // The list is rebuilt against 1100.5: Can and Ece, who are now paid it, are marked,
            // and Ali at 1000 is not.
            QCOMPARE(marks(s->sprPersonel), (QStringList{"Ali=0", "Can=1", "Deniz=0", "Ece=1"}));
            // The in-memory minimum wage follows the written set, so later calculations see 1100.5
            // without reloading.
            QCOMPARE(payroll::calcState().KanunAsgariUcret, 1100.5);
        } else {
            QCOMPARE(fx.messages(), (QStringList{kSoru1, kBasari}));
            QCOMPARE(WageScreenFixture::lawSets(), kSetler);
            QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1000,00 TL"));
            QCOMPARE(marks(s->sprPersonel), (QStringList{"Ali=0", "Can=1", "Deniz=0", "Ece=1"}));
        }
    }

    // Every card of every marked institution gets the wage, past a deleted
    // institution; one without a database is named in the end message and
    // nothing is made for it.
    void secondTab_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("thirdMarked");
        QTest::addColumn<QStringList>("wages3");
        // Institution 3's cards get 1250 whatever their previous wage, whether 3000 or 1000.
        QTest::newRow("all marked") << false << true << QStringList{"Fatma=1250", "Gül=1250"};
        QTest::newRow("all marked, law parameters") << true << true << QStringList{"Fatma=1250", "Gül=1250"};
        // Unmarking institution 3 leaves its cards as they were, while institution 1 is still
        // updated.
        QTest::newRow("institution 3 unmarked") << false << false << QStringList{"Fatma=3000", "Gül=1000"};
    }
    void secondTab()
    {
        QFETCH(bool, tick);
        QFETCH(bool, thirdMarked);
        QFETCH(QStringList, wages3);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        const QStringList rest1 = WageScreenFixture::rest(1), rest3 = WageScreenFixture::rest(3);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        if (!thirdMarked)
            doubleClick(s->sprKurum, 2, 1);
        s->Check2->setChecked(tick);
        typeAmount(s->sprDoubleSS, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);

        // Every card of a marked institution is updated, including Deniz with no wage and Ali,
        // whatever the person marks on the first tab.
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        QCOMPARE(WageScreenFixture::wages(3), wages3);
        QCOMPARE(WageScreenFixture::rest(1), rest1);
        QCOMPARE(WageScreenFixture::rest(3), rest3);
        // No folder or database is created for institution 4; it is only named in the end message.
        QVERIFY(!QDir(core::kurumFolder(4)).exists());
        // Institution 4 is named even when institution 3 is unmarked, because its own row stays
        // marked.
        const QString end = kBasari + "\r\n\r\nVeritabanı bulunamayan kurum:\r\n4 - Dört Koop";
        if (tick) {
            QCOMPARE(fx.messages(), (QStringList{kSoru2, kKanunBasari, end}));
            QCOMPARE(WageScreenFixture::lawSets(), (QStringList{"2023-01-01=800", "2023-07-01=1250", "2024-01-01=1500"}));
            QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1250,00 TL"));
        } else {
            QCOMPARE(fx.messages(), (QStringList{kSoru2, end}));
            QCOMPARE(WageScreenFixture::lawSets(), kSetler);
            QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1000,00 TL"));
        }
        // Checks only the first and last titles: the question's title, then the end message's
        // title.
        QCOMPARE(fx.titles().first(), QStringLiteral("DİKKAT"));
        QCOMPARE(fx.titles().last(), QStringLiteral("KORVAN VURIDAVURU"));
    }

    // Lines of Kurum.ini the program never writes: the list goes on past
    // them, nothing is said when it opens, and the end message names each
    // once.
    void secondTabNamesThePassedOverLines()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\r\n1=Bir Ltd\r\n; eski liste\r\n3=Üç AŞ\r\n3=Üç Tekrar\r\n");
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        // Only institutions 1 and 3 are listed; here marks() reads the number from column 1.
        QCOMPARE(marks(s->sprKurum), (QStringList{"1=1", "3=1"}));
        // Nothing is said when the screen opens; the passed-over lines appear only in the end
        // message.
        QVERIFY(fx.messages().isEmpty());
        typeAmount(s->sprDoubleSS, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        QCOMPARE(fx.messages(),
                 (QStringList{kSoru2, kBasari
                                          + "\r\n\r\nKurum.ini dosyasının aşağıdaki satırları programın yazdığı biçimde "
                                            "olmadığı için dikkate alınmadı:\r\n\r\nSatır 3: ; eski liste (\"=\" işareti "
                                            "yok)\r\nSatır 5: 3=Üç Tekrar (3 numaralı kurum 4. satırda da var; ilki alındı)"}));
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=1250", "Gül=1250"}));
    }

    // Institution 3's file made by a previous version: brought to this
    // version and its cards given the wage; a read-only one is named with
    // its reason at the end and left as it is, the others updated.
    void secondTabWithPreviousVersions_data() { testing::previousVersionRows(); }
    void secondTabWithPreviousVersions()
    {
        QFETCH(int, version);
        QFETCH(bool, stepOne);
        QFETCH(bool, readOnly);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        testing::makeEarlierVersion(3, version, stepOne);
        const QString path = core::personelDbPath(3);
        const QByteArray file = testing::bytesOf(path);
        // Emplaced only for read-only rows. The case is skipped when the file system cannot make
        // the file read-only.
        std::optional<testing::ReadOnlyPath> fixed;
        if (readOnly && !fixed.emplace(path).isReadOnly())
            QSKIP("the file system cannot make the file read-only");
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        typeAmount(s->sprDoubleSS, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        // Destroys the guard right after the click, so its lifetime covers only the run.
        fixed.reset();

        // The run writes no error section, even for the refused file.
        QVERIFY(fx.errorSections().isEmpty());
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        const QString end = kBasari + "\r\n\r\nVeritabanı bulunamayan kurum:\r\n4 - Dört Koop";
        if (readOnly) {
            QCOMPARE(fx.messages(), (QStringList{kSoru2, end + "\r\n\r\nVeritabanı açılamadığı için ücreti "
                                                              "güncellenmeyen kurum:\r\n3 - Üç AŞ: "
                                                              + testing::upgradeRefusal(path)}));
            // The read-only file is unchanged byte for byte, so neither an upgrade nor a wage
            // write reached it.
            QCOMPARE(testing::bytesOf(path), file);
            return;
        }
        QCOMPARE(fx.messages(), (QStringList{kSoru2, end}));
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=1250", "Gül=1250"}));
        core::Database db = WageScreenFixture::db(3);
        // A writable file ends up at the current schema version, with its cards updated.
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
    }

    // Institution 3's file gains a column the template lacks while the
    // update waits for another copy's lock: named with the opener's reason
    // at the end, its wages as they were; the others updated.
    void fileChangedBeforeItsWriteIsNamed()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        const QString path = core::personelDbPath(3);
        const QStringList before = WageScreenFixture::wages(3);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        typeAmount(s->sprDoubleSS, "1250");
        {
            // Scoped so the other connection lives only through the click. changes() == 1 shows
            // the column was added exactly once while the update waited.
            testing::ChangedWhileWaited other(path, "ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT");
            QTest::mouseClick(s->XPButton1, Qt::LeftButton);
            QCOMPARE(other.changes(), 1);
        }
        QVERIFY(fx.errorSections().isEmpty());
        const QStringList shown = fx.messages();
        QCOMPARE(shown.size(), 2);
        // The path is followed by a space and then the open-time reason, which ends by naming the
        // unknown column.
        const QString named = "Veritabanı açılamadığı için ücreti güncellenmeyen kurum:\r\n3 - Üç AŞ: " + path + " ";
        QVERIFY2(shown.last().contains(named), qPrintable(shown.last()));
        QVERIFY2(shown.last().endsWith("programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."),
                 qPrintable(shown.last()));
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        // Institution 3 keeps its earlier wages, while institution 1 is still updated.
        QCOMPARE(WageScreenFixture::wages(3), before);
    }

    // An institution whose Personel.mdb is still the earlier program's file
    // is offered for take-over in the run: taken over, its cards get the
    // wage; declined or refused, it is passed over and named with the
    // reason at the end. The other institutions are updated either way.
    void secondTabWithAnEarlierProgramFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("answers");
        // answers are consumed one per box, in order.
        QTest::addColumn<QString>("reason"); // after the institution in the end message; empty: not named
        // Four boxes: the question, the take-over offer, one more box, and the end message.
        QTest::newRow("Evet") << "whole" << QStringList{"Enter", "Enter", "Enter", "Enter"} << "";
        // Escape declines the take-over offer, so only three boxes appear.
        QTest::newRow("Hayır") << "whole" << QStringList{"Enter", "Escape", "Enter"}
                               << " eski programın dosyası; bu programın biçimine aktarılması onaylanmadığı için "
                                  "olduğu gibi bırakıldı.";
        // A truncated file is refused without an offer box, so only three boxes appear.
        QTest::newRow("cut") << "cut" << QStringList{"Enter", "Enter", "Enter"}
                             << " dosyası eski programın veritabanı olarak okunamadı";
    }
    void secondTabWithAnEarlierProgramFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, answers);
        QFETCH(QString, reason);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        // Clears any take-over decision left in global state; it is cleared again after the run.
        core::resetJetTakeOverState();
        const QByteArray months = testing::jetfixture::personelWithMonths(600);
        // Keeps half the file, rounded down to a multiple of 4096. For example, 1,000,000 bytes
        // gives 500000/4096 = 122 pages, or 499712 bytes.
        const QByteArray bytes =
            file == "cut" ? months.left(months.size() / 2 / 4096 * 4096) : testing::jetfixture::personel();
        // Institution 4, which otherwise has no data, now has a personnel file from the earlier
        // program.
        const QString path = env.writeFile("app/data/4/personel.mdb", bytes);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->sprDoubleSS->SetText(1, 1, "1250");
        {
            // Real message boxes are shown and answered by key presses. The click runs inside an
            // event loop so the modal boxes can open.
            const testing::RealMessageBoxes real;
            testing::BoxAnswerer boxes(answers);
            testing::inEventLoop([&] { QTest::mouseClick(s->XPButton1, Qt::LeftButton); });
            // Each answer was used by exactly one box, so no box went unanswered and no answer was
            // left over.
            QCOMPARE(boxes.texts.size(), int(answers.size()));
            // The box shows each line break as one.
            QCOMPARE(boxes.texts.first(), QString(kSoru2).replace("\r\n", "\n"));
            QVERIFY2(boxes.texts.at(1).contains(path) && boxes.texts.at(1).contains("Devam edilsin mi?"),
                     qPrintable(boxes.texts.at(1)));
            // In real boxes this section starts after "\n\n", not "\r\n\r\n".
            const QString named = "\n\nEski programın dosyası aktarılmadığı için işlenmeyen kurum:\n4 - Dört Koop: ";
            if (reason.isEmpty())
                QCOMPARE(boxes.texts.last(), kBasari);
            else
                QVERIFY2(boxes.texts.last().startsWith(kBasari + named + path + reason), qPrintable(boxes.texts.last()));
            // No box was left waiting for an answer.
            QVERIFY(!boxes.stuck);
        }
        core::resetJetTakeOverState();
        QVERIFY(fx.errorSections().isEmpty());
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=1250", "Gül=1250"}));
        if (reason.isEmpty()) {
            // Once taken over, institution 4's only card (Şükrü) gets the wage too.
            QCOMPARE(WageScreenFixture::wages(4), QStringList{"Şükrü=1250"});
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A declined or refused file is left byte for byte as it was written.
            QCOMPARE(f.readAll(), bytes);
        }
    }

    // No institution marked, the tick set: no card changes, the law
    // parameters do, and the end message says nothing was updated.
    void secondTabNothingMarked()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        frm_topluAsgariUcret *s = fx.open();
        // Unmarks every institution before the run.
        QTest::mouseClick(s->cmdSec2[0], Qt::LeftButton);
        s->Check2->setChecked(true);
        s->sprDoubleSS->SetText(1, 1, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        // The law parameters are written even with no institution marked, and the end message
        // still says nothing was updated.
        QCOMPARE(fx.messages(), (QStringList{kSoru2, kKanunBasari, kHicbiri}));
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1000", "Can=999.99", "Deniz=-", "Ece=1000"}));
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=3000", "Gül=1000"}));
        QCOMPARE(WageScreenFixture::lawSets(), (QStringList{"2023-01-01=800", "2023-07-01=1250", "2024-01-01=1500"}));
    }

    // The count is of cards changed: marked rows whose cards are gone, or
    // institutions without a card, change none.
    void countsChangedCards_data()
    {
        QTest::addColumn<bool>("firstTab");
        QTest::newRow("first tab") << true;
        QTest::newRow("second tab") << false;
    }
    void countsChangedCards()
    {
        QFETCH(bool, firstTab);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        frm_topluAsgariUcret *s = fx.open();
        // The cards are deleted after the screen opened, so the person list still shows marked
        // rows whose cards are gone.
        for (int k : {1, 3})
            WageScreenFixture::db(k).execute("DELETE FROM PersonelBilgi");
        Grid *cell = firstTab ? s->sprDoubleS : s->sprDoubleSS;
        cell->SetText(1, 1, "1250");
        QTest::mouseClick(firstTab ? s->btnKaydet : s->XPButton1, Qt::LeftButton);
        // Only two messages: the question and the end message. Neither tick is set, so no law
        // message appears.
        QCOMPARE(fx.messages().size(), 2);
        QCOMPARE(fx.messages().last(),
                 firstTab ? kHicbiri : kHicbiri + "\r\n\r\nVeritabanı bulunamayan kurum:\r\n4 - Dört Koop");
    }

    // An empty or zero amount is refused before the question, on either
    // tab; the Delete key empties the first tab's cell.
    void refusesAmount_data()
    {
        QTest::addColumn<bool>("firstTab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleteKey");
        QTest::newRow("first tab, empty") << true << "" << false;
        QTest::newRow("first tab, zero") << true << "0" << false;
        QTest::newRow("first tab, emptied by Delete") << true << "1100" << true;
        QTest::newRow("second tab, empty") << false << "" << false;
        // "0,00" is zero written with the decimal comma.
        QTest::newRow("second tab, zero") << false << "0,00" << false;
    }
    void refusesAmount()
    {
        QFETCH(bool, firstTab);
        QFETCH(QString, typed);
        QFETCH(bool, deleteKey);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        const QStringList w1 = WageScreenFixture::wages(1), w3 = WageScreenFixture::wages(3);
        frm_topluAsgariUcret *s = fx.open();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->SSTab1->setCurrentIndex(firstTab ? 0 : 1);
        (firstTab ? s->Check1 : s->Check2)->setChecked(true);
        Grid *cell = firstTab ? s->sprDoubleS : s->sprDoubleSS;
        if (!typed.isEmpty())
            typeAmount(cell, typed);
        if (deleteKey) {
            // Return commits the typed text, and the cell shows it formatted as "1100,00".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // commits
            QCOMPARE(cell->GetText(1, 1), QStringLiteral("1100,00"));
            cell->setFocus();
            // Delete on the committed cell empties it, which is then refused as an empty amount.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QCOMPARE(cell->GetText(1, 1), QString());
        }
        QTest::mouseClick(firstTab ? s->btnKaydet : s->XPButton1, Qt::LeftButton);
        // The refusal is the only message, so no question was asked.
        QCOMPARE(fx.messages(), QStringList{kUcretYok});
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        QCOMPARE(WageScreenFixture::wages(1), w1);
        QCOMPARE(WageScreenFixture::wages(3), w3);
        QCOMPARE(WageScreenFixture::lawSets(), kSetler);
    }

    // Without the write right neither tab asks or writes anything; answered
    // No, nothing is written either.
    void writesNothing_data()
    {
        QTest::addColumn<bool>("firstTab");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("first tab, no write right") << true << false << kHakYok << "DİKKAT !";
        QTest::newRow("second tab, no write right") << false << false << kHakYok << "DİKKAT !";
        QTest::newRow("first tab, answered No") << true << true << kSoru1 << "DİKKAT";
        QTest::newRow("second tab, answered No") << false << true << kSoru2 << "DİKKAT";
    }
    void writesNothing()
    {
        QFETCH(bool, firstTab);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(QString, title);
        testing::TestEnv env;
        WageScreenFixture fx(env);
        const QStringList w1 = WageScreenFixture::wages(1), w3 = WageScreenFixture::wages(3);
        frm_topluAsgariUcret *s = fx.open();
        // The right is changed after the screen opened, so it is checked when the button is
        // clicked.
        core::user().YazmaHakki = right;
        // The queued No answers the question in the rows that have the right. The refusal rows
        // never reach a question.
        env.responder.answers.enqueue(ui::vbNo);
        (firstTab ? s->Check1 : s->Check2)->setChecked(true);
        (firstTab ? s->sprDoubleS : s->sprDoubleSS)->SetText(1, 1, "1250");
        QTest::mouseClick(firstTab ? s->btnKaydet : s->XPButton1, Qt::LeftButton);
        QCOMPARE(fx.messages(), QStringList{message});
        QCOMPARE(env.responder.last().title, title);
        QCOMPARE(WageScreenFixture::wages(1), w1);
        QCOMPARE(WageScreenFixture::wages(3), w3);
        QCOMPARE(WageScreenFixture::lawSets(), kSetler);
    }

    // The law-parameter update writes the set in force today as it finds it
    // when it writes: not the set another screen loaded since, and a set
    // added after the screen opened counts. With none in force it says so
    // instead of its success message.
    void lawParameterTarget_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<QString>("lawMessage");
        // Another screen loading a later set does not move the target: the 2023-07-01 set gets
        // 1250 and 2024-01-01 keeps 1500.
        QTest::newRow("another screen loaded a later set")
            << "15.08.2023" << "load 2024" << QStringList{"2023-01-01=800", "2023-07-01=1250", "2024-01-01=1500"}
            << kKanunBasari;
        // A set added after opening counts. On 15.08.2023 the 2023-08-01 set is in force, so it
        // gets 1250 and 2023-07-01 keeps 1000.
        QTest::newRow("a set added since the screen opened")
            << "15.08.2023" << "add 2023-08-01"
            << QStringList{"2023-01-01=800", "2023-07-01=1000", "2023-08-01=1250", "2024-01-01=1500"} << kKanunBasari;
        QTest::newRow("no set in force today") << "31.12.2022" << "" << kSetler << kKanunYok;
        // Once the 2023 sets are deleted, 2024-01-01 does not yet apply on 15.08.2023, so nothing
        // is in force.
        QTest::newRow("today's set deleted since") << "15.08.2023" << "delete up to today" << QStringList{"2024-01-01=1500"}
                                                   << kKanunYok;
    }
    void lawParameterTarget()
    {
        QFETCH(QString, today);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, sets);
        QFETCH(QString, lawMessage);
        testing::TestEnv env;
        WageScreenFixture fx(env, today);
        frm_topluAsgariUcret *s = fx.open();
        if (meanwhile == "load 2024")
            payroll::KanunParametreleriOKU("31.01.2024");
        else if (meanwhile == "add 2023-08-01")
            WageScreenFixture::lawSet("2023-08-01", 1100);
        else if (meanwhile == "delete up to today")
            WageScreenFixture::sabit().execute("DELETE FROM KanunParametreleri WHERE GecerlilikTarihi<'2024-01-01'");
        // Kept for the rows where nothing is in force; there the header must stay as it was.
        const QString header = s->Label1->text();
        // Marks are set directly because today's marks differ between rows. For example, on
        // 31.12.2022 Deniz comes up marked.
        for (int r = 1; r <= 4; ++r) // Ali and Ece, whatever today's marks
            s->sprPersonel->SetText(5, r, r == 1 || r == 4 ? "1" : "0");
        s->Check1->setChecked(true);
        s->sprDoubleS->SetText(1, 1, "1250");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        // Cards are updated, and kBasari shown, whether or not a set was found.
        QCOMPARE(fx.messages(), (QStringList{kSoru1, lawMessage, kBasari}));
        QCOMPARE(WageScreenFixture::lawSets(), sets);
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=999.99", "Deniz=-", "Ece=1250"}));
        if (lawMessage == kKanunYok) {
            // The not-in-force notice carries the title "Dikkat" in mixed case, unlike the success
            // title.
            QCOMPARE(env.responder.messages.at(1).title, QStringLiteral("Dikkat"));
            QCOMPARE(s->Label1->text(), header);
        } else {
            QCOMPARE(env.responder.messages.at(1).title, QStringLiteral("KORVAN VURIDAVURU"));
            QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1250,00 TL"));
        }
    }

    // An update that fails stops the run with its message (here another
    // copy's long write): the institutions before it keep the new wage,
    // those after it and the law parameters stay, and no end message
    // follows.
    void failureStopsTheRun()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        // Another copy holds institution 3's file under its write lock past the wait.
        platform::db::Database other(core::personelDbPath(3));
        other.begin(true);
        // Shortens the wait for the lock to 100 ms so the run gives up quickly; the default is
        // restored right after the click.
        platform::db::setBusyTimeout(100);
        frm_topluAsgariUcret *s = fx.open();
        s->Check2->setChecked(true);
        s->sprDoubleSS->SetText(1, 1, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        platform::db::setBusyTimeout(platform::db::kDefaultBusyTimeoutMs);
        // Releases the lock only after the run, so it stays held for the whole update.
        other.rollback();
        // Two messages: the question and the failure. No law message appears even with the tick
        // set, and no end message follows.
        QCOMPARE(fx.messages().size(), 2);
        QCOMPARE(fx.messages().first(), kSoru2);
        QVERIFY2(fx.messages().last().startsWith(core::personelDbPath(3) + " dosyası üzerinde programın başka bir kopyası"),
                 qPrintable(fx.messages().last()));
        // Institution 1, processed before institution 3, keeps its new wages. Institution 3 and
        // the law parameters are untouched.
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=3000", "Gül=1000"}));
        QCOMPARE(WageScreenFixture::lawSets(), kSetler);
        QVERIFY(!env.ended());
    }

    // A file that is no database is named with its reason in the end
    // message; the others and the law parameters are updated.
    void damagedDatabaseIsNamedAndTheRunGoesOn()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        // Overwrites institution 3's file with plain text, so it cannot be opened as a database.
        QFile bad(core::personelDbPath(3));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("bu bir veritabanı değil, yalnızca bir metin dosyası");
        bad.close();
        frm_topluAsgariUcret *s = fx.open();
        s->Check2->setChecked(true);
        s->sprDoubleSS->SetText(1, 1, "1250");
        QTest::mouseClick(s->XPButton1, Qt::LeftButton);
        QVERIFY(fx.errorSections().isEmpty());
        // The law message comes before the end message. The end message lists the missing database
        // first, then the file that could not be opened, with platform::db::damagedText's reason.
        QCOMPARE(fx.messages(),
                 (QStringList{kSoru2, kKanunBasari,
                              kBasari + "\r\n\r\nVeritabanı bulunamayan kurum:\r\n4 - Dört Koop\r\n\r\nVeritabanı "
                                        "açılamadığı için ücreti güncellenmeyen kurum:\r\n3 - Üç AŞ: "
                                  + platform::db::damagedText(core::personelDbPath(3))}));
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1250", "Can=1250", "Deniz=1250", "Ece=1250"}));
        QCOMPARE(WageScreenFixture::lawSets(), (QStringList{"2023-01-01=800", "2023-07-01=1250", "2024-01-01=1500"}));
    }

    // Another institution: its persons are listed and marked by today's
    // minimum wage; the header and the institution marks stay.
    void changesInstitution()
    {
        testing::TestEnv env;
        WageScreenFixture fx(env);
        frm_topluAsgariUcret *s = fx.open();
        // Unmarks institution 1 on the institution list before switching, to show the switch
        // leaves that list's marks as they are.
        doubleClick(s->sprKurum, 1, 1);
        // Loads the 2024 set into global state. The header staying at 1000 below shows the
        // switched list is marked against today's set, not against this load.
        payroll::KanunParametreleriOKU("31.01.2024"); // another screen's load
        QString sorma;
        // Stands in for the institution picker: it records Sorma, makes institution 3 active and
        // returns without showing the dialog.
        env.responder.onModal = [&](QWidget *w) {
            if (auto *k = qobject_cast<core::frm_kurumSec *>(w)) {
                sorma = k->Sorma;
                core::data().AktifKurumNo = 3;
            }
            return 0;
        };
        QTest::mouseClick(s->cmdKurumDegistir, Qt::LeftButton);
        QCOMPARE(sorma, QStringLiteral("E"));
        // Only Gül, at 1000, is marked; Fatma's 3000 is not.
        QCOMPARE(marks(s->sprPersonel), (QStringList{"Fatma=0", "Gül=1"}));
        QCOMPARE(s->Label1->text(), QStringLiteral("Şu anki Asgari Ücret : 1000,00 TL"));
        // Institution 1 stays unmarked after the switch.
        QCOMPARE(column(s->sprKurum, 5), (QStringList{"0", "1", "1"}));
        s->sprDoubleS->SetText(1, 1, "1250");
        QTest::mouseClick(s->btnKaydet, Qt::LeftButton);
        // The first tab now writes to institution 3: only the marked Gül changes, and institution
        // 1 keeps every wage.
        QCOMPARE(WageScreenFixture::wages(3), (QStringList{"Fatma=3000", "Gül=1250"}));
        QCOMPARE(WageScreenFixture::wages(1), (QStringList{"Ali=1000", "Can=999.99", "Deniz=-", "Ece=1000"}));
    }
};

PERSONEL_TEST(TestTopluAsgariUcret);
#include "tst_frm_topluAsgariUcret.moc"
