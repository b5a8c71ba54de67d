/*
 * Drives the bulk timesheet carry screen, frm_puantajTOPLU, through Qt Test. It covers period
 * selection by arrows and keys, the person and institution lists with their mark column and
 * search, and both carry buttons: XPButton1 for marked persons of the active institution,
 * XPButton3 for every marked institution. Each carry moves May 2016 into June. TopluFixture writes
 * the databases, Kurum.ini, cards and May rows, then opens either this screen or the single
 * timesheet and starts a carry the same way on both. Boxes are answered from env.responder's queue
 * and read back from its recorded messages, or, inside a RealMessageBoxes scope, by a BoxAnswerer
 * pressing keys. Each test then checks the boxes shown, the June rows each institution stored, and
 * the labels and bars left on the screen.
 */
#include "changed_while_waited.h"
#include "box_answerer.h"
#include "../screens/fixture.h"
#include "db_files.h"
#include "read_only.h"
#include "real_message_box.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"

#include "core/base/text_utils.h"
#include "core/model/ini_store.h"
#include "core/model/schema_steps.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/month_row.h"
#include "payroll/model/timesheet_calc.h"
#include "payroll/engine/engine.h"
#include "payroll/screens/frm_puantajTOPLU.h"
#include "platform/db/database.h"
#include "platform/ui/units.h"
#include "platform/widgets/picture_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <optional>

using payroll::frm_puantajTOPLU;

namespace {

using testing::column;

// The question every carry asks before it works; tests queue its answer first, so it is always the
// first recorded message of a run that gets that far.
const QString kSoru = QStringLiteral("5. aya ait puantaj hesabı birsonraki ay'a aktarılacak ve hesaplanacaktır.\r\n\r\n"
                                     "İşleme devam etmek istiyor musunuz?");
// The end message of a run over institutions; whatever that run passed over is appended after it
// behind a blank line ("\r\n\r\n").
const QString kBitti = QStringLiteral("Aktarım tamamlanmıştır. Lütfen bilgilerinizi kontrol ediniz.");

// Institutions of the given numbers, Kurum.ini naming them and the ones
// in `adlar` without a database; May 2016 is today's month.
struct TopluFixture : PuantajFixture {
    // Today defaults to 15.05.2016, so the screen opens on May and carries into June. The
    // constructor adds two law sets, tax brackets for each and income definition 5, and gives
    // institution 1 a firm row that pays income tax.
    explicit TopluFixture(testing::TestEnv &env, const QString &today = QStringLiteral("15.05.2016"))
        : PuantajFixture(env, today)
    {
        // A set in force from June tells whose parameters a June was calculated with.
        for (const auto &[iso, ceiling] : {std::pair{"2016-01-01", 2000.0}, std::pair{"2016-06-01", 100000.0}}) {
            // The two sets differ only in the premium ceiling, 2000 from January and 100000 from
            // June; a June worked out with May's set would be capped at 2000, which firstTabRun
            // uses to tell them apart.
            exec(core::dbSabit,
                 "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                 "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) VALUES (?, ?, 1647, 2, 1, 7.59, 8)",
                 {iso, ceiling});
            // Each date gets two brackets, bound to the same date twice: 15 up to 12600 and 20
            // above.
            exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES (?, 12600, 15), (?, 999999999, 20)", {iso, iso});
        }
        // Income code 5 is defined here, so only codes the tests do not use, such as 300 or 256,
        // are out of the defined range.
        exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
        firma(1, "E");
    }

    // Replaces Kurum.ini wholly, with institution 1 active and `kurumlar` appended byte for byte
    // under [KURUMLAR]. An empty argument leaves that section empty, the "no institution listed"
    // case. A failing open makes QVERIFY return from this helper.
    static void kurumIni(const QByteArray &kurumlar)
    {
        QFile f(core::KurumIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The three header lines come first, so the first line of `kurumlar` is the file's fourth;
        // the line numbers in the run's end message count from here. Each given line must carry
        // its own "\r\n".
        f.write("[AKTİF]\r\nKurum=1\r\n[KURUMLAR]\r\n" + kurumlar);
    }
    // Sets the firm switches in that institution's personnel database; the row is inserted only
    // when the table is empty, otherwise every row is updated, so repeated calls keep a single
    // firm row. "H" is used for a firm that pays no income tax.
    static void firma(int kurum, const QString &vergi)
    {
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        if (db.scalar("SELECT count(*) FROM Firma").toInt() == 0)
            db.execute("INSERT INTO Firma (issizlikSigortasi, vergi, damgaPulu) VALUES ('E', ?, 'E')", {vergi});
        else
            db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = ?, damgaPulu = 'E'", {vergi});
    }
    // Writes a gross-paid card with wage 3000, wage type "1" and rate 14 into institution `kurum`.
    // The SGK number is "S" and the last two digits, so "20000000002" shows as "S02".
    static void kisi(const QString &tcno, const QString &ad, const QString &soyad, int kurum = 1)
    {
        card({{"Per_Tcno", tcno}, {"Per_Ad", ad}, {"Per_Soyad", soyad}, {"Per_SGKno", "S" + tcno.right(2)},
              {"Per_HesaplamaTipi", "B"}, {"Per_Ucret", 3000}, {"Per_UcretTipi", "1"}, {"Per_SSKKes", 14}},
             kurum);
    }
    // Inserts one May 2016 row of 30 days, 3000 normal income and 30 premium days; `extra`
    // overrides or adds columns. For example, PUA_AY 6 turns it into a stored June.
    static void ay(const QString &tcno, int kurum = 1, const QVariantMap &extra = {})
    {
        QVariantMap m{{"TCNO", tcno},           {"PUA_YIL", 2016},        {"PUA_AY", 5},
                      {"PUA_NORMALGUN", 30},     {"PUA_NORMALGELIR", 3000}, {"PUA_SSKGUNU", 30}};
        // QVariantMap::insert replaces an existing key, so a column in `extra` wins over the
        // default of the same name.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            m.insert(it.key(), it.value());
        // One placeholder per column. keys() and values() of the same QVariantMap come in the same
        // key order, so each value binds to its column.
        QStringList marks(m.size(), "?");
        exec(core::dbPersonel,
             "INSERT INTO PersonelPuantaj (" + m.keys().join(',') + ") VALUES (" + marks.join(',') + ")", m.values(),
             kurum);
    }
    // The June row of a person; empty when it is not stored.
    static QVariantMap haziran(const QString &tcno, int kurum = 1)
    {
        // Reads through payroll::ayKaydi, the screen's own lookup of a person's month, and copies
        // every column of PersonelPuantaj. A missing row gives an empty map, so tests can compare
        // whole rows before and after a carry.
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        QVariantMap m;
        core::Recordset rs = payroll::ayKaydi(db, payroll::AyAnahtari{tcno, 2016, 6});
        if (!rs.eof())
            for (const QString &c : db.columnNames("PersonelPuantaj"))
                m.insert(c, rs.value(c));
        return m;
    }
    static int haziranSayisi(int kurum)
    {
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        // Counts June 2016 rows of the institution whatever the person, so rows stored by another
        // copy count as well.
        return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 6").toInt();
    }

    frm_puantajTOPLU *ac()
    {
        // The pointer is kept in `toplu` so the destructor deletes the screen; carry() also clicks
        // through it.
        toplu = new frm_puantajTOPLU;
        toplu->show();
        return toplu;
    }
    // QPointer::data() is null once the screen has been destroyed elsewhere, and deleting null
    // does nothing.
    ~TopluFixture() { delete toplu.data(); }

    // Ali and Veli of institution 1, at work since 2010 so that the
    // timesheet lists them; their months are the test's.
    static inline const QString ali = QStringLiteral("10000000001"), veli = QStringLiteral("20000000002");
    // Lists institution 1 alone. The first-entry date is set on every card in the table, not only
    // on these two.
    static void aliVeVeli()
    {
        kurumIni("1=BİR\r\n");
        kisi(ali, "ALİ", "AK");
        kisi(veli, "VELİ", "VAR");
        exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_IseIlkGirisTarihi = '2010-01-01'");
    }

    // The screen of a carry: "single" the timesheet's "Sonraki Ay'a Aktar",
    // "tab 1" and "tab 2" the bulk carry's tabs.
    void carryScreen(const QString &carry)
    {
        // "single" opens the single timesheet and keeps it in `tek`; any other value opens the
        // bulk screen, so `tek` stays null and tests branch on it.
        if (carry == "single")
            tek = open();
        else
            ac();
    }
    // Starts that carry, its question answered Yes and the boxes after it
    // as `sonra` says.
    void carry(testing::TestEnv &env, const QString &carry, const QList<int> &sonra = {})
    {
        // Yes goes first because the carry's question is the first box. The `sonra` answers follow
        // in the order the later boxes are shown. "tab 1" also selects tab 0 before XPButton1, and
        // any other value clicks XPButton3 without touching the tab.
        env.responder.answers.enqueue(platform::ui::vbYes);
        for (const int cevap : sonra)
            env.responder.answers.enqueue(cevap);
        if (carry == "single") {
            tek->PuaAktar->click();
        } else if (carry == "tab 1") {
            toplu->SSTab1->setCurrentIndex(0);
            toplu->XPButton1->click();
        } else {
            toplu->XPButton3->click();
        }
    }
    // Null unless carryScreen opened the single screen, and null again if that widget is
    // destroyed.
    QPointer<payroll::frm_puantaj> tek;

    QPointer<frm_puantajTOPLU> toplu;
};

// Label1 by index. The tests read 0 to 3 as the last person carried (number, name, surname, SGK
// number), 4 and 5 as the person tab's counts, and 6 and 7 as the run over institutions' counts.
QString label(frm_puantajTOPLU *s, int i) { return s->Label1[size_t(i)]->text(); }

QStringList texts(const platform::ui::ScriptedResponder &r)
{
    QStringList list;
    // Texts in the order the boxes were shown, so a whole run's dialogue compares as one list.
    for (const platform::ui::Message &m : r.messages)
        list << m.text;
    return list;
}

// How far the bar reaches along the picture's top row, in percent of its width.
int barPercent(platform::widgets::PictureBox *picture)
{
    // Counts bar-coloured pixels from the left of the top row and requires the rest of the row to
    // be white, returning -1 otherwise. For example, 300 bar pixels of a 400-wide picture give 75;
    // an all-white row gives 0.
    const QImage &image = picture->image();
    const QColor bar = platform::ui::vbColor(0xFF0000);
    int x = 0;
    while (x < image.width() && image.pixelColor(x, 0) == bar)
        ++x;
    // Any other colour after the run means the picture is not a plain bar, so a compare with 0, 75
    // or 100 fails.
    for (int rest = x; rest < image.width(); ++rest)
        if (image.pixelColor(rest, 0) != QColor(Qt::white))
            return -1; // not a bar
    return int(std::lround(100.0 * x / image.width()));
}

// Runs `work` once, when a message box whose text holds `part` is shown and
// before it is answered: another copy's doing while the clerk reads.
class WhileShown : public QObject {
public:
    // The filter is installed on the application, so it sees the Show of every widget, modal boxes
    // included.
    WhileShown(QString part, std::function<void()> work) : m_part(std::move(part)), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
    }
    // Removed when the object goes out of scope, so later boxes in the same test run nothing.
    ~WhileShown() override { qApp->removeEventFilter(this); }
    // Set just before `work` runs; tests check it to be sure the box was actually shown.
    bool ran = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Only Show events of QMessageBox objects are considered; for any other event the cast is
        // skipped.
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(object) : nullptr;
        if (box && !ran && box->text().contains(m_part)) {
            ran = true;
            // Runs synchronously during the Show, so the change lands after the run has built the
            // box's text and before any answer is given.
            m_work();
        }
        // The event is never consumed, so the box appears and is answered as usual.
        return false;
    }

private:
    QString m_part;
    std::function<void()> m_work;
};

// The wait for another copy's lock, for one test.
struct BusyTimeout {
    // Sets the database busy timeout for the scope; the destructor restores kDefaultBusyTimeoutMs,
    // not whatever value was in force before.
    explicit BusyTimeout(int ms) { platform::db::setBusyTimeout(ms); }
    ~BusyTimeout() { platform::db::setBusyTimeout(platform::db::kDefaultBusyTimeoutMs); }
};

} // namespace

// Each test slot builds its own TestEnv and TopluFixture, so no database, Kurum.ini or screen
// state is shared between slots; the _data slots only fill rows.
class TestFrmPuantajTOPLU : public QObject {
    Q_OBJECT
private slots:
    void period_data()
    {
        QTest::addColumn<QString>("today");
        // Index into ZamanSec. The rows show 0 as year back, 2 as month back and 3 as month on.
        QTest::addColumn<int>("arrow"); // -1 none
        QTest::addColumn<QString>("yil");
        QTest::addColumn<QString>("ay");
        QTest::addColumn<QString>("kaynak");
        QTest::addColumn<QString>("hedef");
        QTest::addColumn<QString>("sonu");
        // The source title (lblGoster[4]) is the chosen month and the target title (lblGoster[0])
        // is the one after it. From December 2012 the target is January 2013, and DonemSonu is the
        // source month's last day, 29.02 in the leap year 2016.
        QTest::newRow("December") << "15.12.2012" << -1 << "2012" << "12" << "2012 - Aralık" << "2013 - Ocak"
                                  << "31.12.2012";
        QTest::newRow("leap February") << "10.02.2016" << -1 << "2016" << "2" << "2016 - Şubat" << "2016 - Mart"
                                       << "29.02.2016";
        QTest::newRow("month back from January") << "10.01.2013" << 2 << "2012" << "12" << "2012 - Aralık"
                                                 << "2013 - Ocak" << "31.12.2012";
        QTest::newRow("month on from December") << "10.12.2012" << 3 << "2013" << "1" << "2013 - Ocak"
                                                << "2013 - Şubat" << "31.01.2013";
        QTest::newRow("year back") << "10.05.2016" << 0 << "2015" << "5" << "2015 - Mayıs" << "2015 - Haziran"
                                   << "31.05.2015";
    }
    void period()
    {
        // Without an arrow, the screen opens on the month of `today`. QTEST compares with the data
        // column of the given name.
        QFETCH(QString, today);
        QFETCH(int, arrow);
        testing::TestEnv env;
        TopluFixture f(env, today);
        frm_puantajTOPLU *s = f.ac();
        if (arrow >= 0)
            s->ZamanSec[size_t(arrow)]->click();
        QTEST(s->TXTzaman[0]->text(), "yil");
        QTEST(s->TXTzaman[1]->text(), "ay");
        QTEST(s->lblGoster[4]->text(), "kaynak");
        QTEST(s->lblGoster[0]->text(), "hedef");
        QTEST(s->DonemSonu, "sonu");
        // Changing the period never shows a box.
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The period boxes take the keyboard: arrows, Page Up/Down and typing.
    void periodByKeyboard_data()
    {
        QTest::addColumn<int>("kutu"); // 0 year, 1 month
        // Each character of `tuslar` is one key press; digits are typed as they stand.
        QTest::addColumn<QString>("tuslar"); // keys, "^" Up, "v" Down, "<" PgUp, ">" PgDn, "!" Enter, "." Tab
        QTest::addColumn<QString>("yil");
        QTest::addColumn<QString>("ay");
        // Today is 15.05.2016.
        QTest::newRow("month up") << 1 << "^" << "2016" << "6";
        QTest::newRow("month down twice") << 1 << "vv" << "2016" << "3";
        // Page Up and Page Down move the year in either box: from May 2016, Page Up in the month
        // box gives May 2017.
        QTest::newRow("page up in the month box") << 1 << "<" << "2017" << "5";
        QTest::newRow("page down in the year box") << 0 << ">" << "2015" << "5";
        QTest::newRow("year up") << 0 << "^" << "2017" << "5";
        QTest::newRow("typed year") << 0 << "2012" << "2012" << "5";
        // A typed year outside the accepted range leaves 2016 standing.
        QTest::newRow("typed year out of range") << 0 << "0012" << "2016" << "5";
        QTest::newRow("typed month") << 1 << "3" << "2016" << "3";
        QTest::newRow("typed month of two digits") << 1 << "11" << "2016" << "11";
        QTest::newRow("typed January with Enter") << 1 << "1!" << "2016" << "1";
        QTest::newRow("typed January, box left") << 1 << "1." << "2016" << "1";
        // "13" is refused after the "1" and the box returns to 5.
        QTest::newRow("month 13 refused") << 1 << "13" << "2016" << "5";
        // Typing 12 then Up crosses the year end: December 2016 becomes January 2017.
        QTest::newRow("December wraps into the next year") << 1 << "12^" << "2017" << "1";
    }
    void periodByKeyboard()
    {
        QFETCH(int, kutu);
        QFETCH(QString, tuslar);
        testing::TestEnv env;
        TopluFixture f(env);
        frm_puantajTOPLU *s = f.ac();
        QLineEdit *box = s->TXTzaman[size_t(kutu)];
        box->setFocus();
        for (const QChar c : tuslar) {
            // Maps marks to keys; anything else is treated as a digit through Key_0 plus its digit
            // value.
            const Qt::Key key = c == u'^' ? Qt::Key_Up
                : c == u'v'               ? Qt::Key_Down
                : c == u'<'               ? Qt::Key_PageUp
                : c == u'>'               ? Qt::Key_PageDown
                : c == u'!'               ? Qt::Key_Return
                : c == u'.'               ? Qt::Key_Tab
                                          : Qt::Key(Qt::Key_0 + c.digitValue());
            // Tab is delivered as a FocusOut with TabFocusReason straight to the box rather than
            // as a key, so the box sees itself being left without depending on which widget would
            // take the focus.
            if (key == Qt::Key_Tab) {
                // Leaving the box: the focus goes elsewhere.
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(box, &out);
            } else {
                QTest::keyClick(box, key);
            }
        }
        QTEST(s->TXTzaman[0]->text(), "yil");
        QTEST(s->TXTzaman[1]->text(), "ay");
        // The titles follow, as after a click of the arrows.
        QCOMPARE(s->lblGoster[4]->text(),
                 s->TXTzaman[0]->text() + " - " + core::AyAdi(s->TXTzaman[1]->text().toInt()));
        // Keyboard edits, refused ones included, show no box.
        QVERIFY(env.responder.messages.isEmpty());
    }

    void openingLists()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        // Institution 3 is missing from the file, so the institution list reads 1, 2, 4, 5 with no
        // gap filled.
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n4=DÖRT\r\n5=BEŞ\r\n"); // 3 deleted
        TopluFixture::kisi("30000000003", "Zeki", "Ak");
        TopluFixture::kisi("10000000001", "Çetin", "Bal");
        TopluFixture::kisi("20000000002", "Cemal", "Kaya");
        frm_puantajTOPLU *s = f.ac();
        // The screen opens on tab index 1, the institution tab.
        QCOMPARE(s->SSTab1->currentIndex(), 1);
        // Persons are ordered by first name in Turkish order: Cemal, Çetin, Zeki, with Ç after C.
        // Column 4 holds the number, column 3 the SGK number and column 5 the mark.
        QCOMPARE(column(s->sprPersonel, 4), QStringList({"20000000002", "10000000001", "30000000003"}));
        QCOMPARE(column(s->sprPersonel, 3), QStringList({"S02", "S01", "S03"}));
        QCOMPARE(column(s->sprPersonel, 5), QStringList({"1", "1", "1"}));
        QCOMPARE(column(s->sprKurum, 1), QStringList({"1", "2", "4", "5"}));
        QCOMPARE(column(s->sprKurum, 2), QStringList({"BİR", "İKİ", "DÖRT", "BEŞ"}));
        // Every listed row, person or institution, opens marked ("1").
        QCOMPARE(column(s->sprKurum, 5), QStringList({"1", "1", "1", "1"}));
        for (int i = 0; i < 8; ++i)
            QVERIFY(label(s, i).isEmpty());
        QVERIFY(s->Spersonel2->isHidden());
    }

    void marks()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n");
        TopluFixture::kisi("10000000001", "Ali", "Ak");
        TopluFixture::kisi("20000000002", "Can", "Bal");
        frm_puantajTOPLU *s = f.ac();
        // Each tab: the button shown first unmarks, the next marks all again.
        const struct {
            platform::grid::Grid *grid;
            // The pair of buttons on the tab: one unmarks all and the other marks all, and only
            // one of them is visible at a time.
            std::array<QPushButton *, 2> &buttons;
            // Index of the button visible at opening: cmdSec[1] on the person tab, cmdSec2[0] on
            // the institution tab.
            int first;
        } tabs[] = {{s->sprPersonel, s->cmdSec, 1}, {s->sprKurum, s->cmdSec2, 0}};
        for (const auto &t : tabs) {
            QPushButton *shown = t.buttons[size_t(t.first)];
            QPushButton *other = t.buttons[size_t(1 - t.first)];
            QVERIFY(!shown->isHidden() && other->isHidden());
            // Unmarking all also swaps which button is visible.
            shown->click();
            QCOMPARE(column(t.grid, 5), QStringList({"0", "0"}));
            QVERIFY(shown->isHidden() && !other->isHidden());
            // The second argument is the row and the column does not matter: column 3 of row 2 and
            // column 1 of row 1 both toggle their row's mark.
            emit t.grid->DblClick(3, 2);
            QCOMPARE(column(t.grid, 5), QStringList({"0", "1"}));
            other->click();
            QCOMPARE(column(t.grid, 5), QStringList({"1", "1"}));
            emit t.grid->DblClick(1, 1);
            QCOMPARE(column(t.grid, 5), QStringList({"0", "1"}));
            // A second double click on the same row restores the mark, so a double click toggles.
            emit t.grid->DblClick(1, 1);
            QCOMPARE(column(t.grid, 5), QStringList({"1", "1"}));
        }
    }

    void search_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        // Expected active row, counting from 1, in the sorted list AHMET, CEM, İPEK, OSMAN, ŞENOL.
        QTest::addColumn<int>("row");
        // AHMET, CEM, İPEK, OSMAN, ŞENOL; OSMAN active before the search.
        QTest::newRow("ş finds Ş") << 0 << "şe" << 5;
        QTest::newRow("i finds İ") << 0 << "i" << 3;
        QTest::newRow("ı finds I") << 1 << "ış" << 2;
        QTest::newRow("surname") << 1 << "Ka" << 5;
        // An empty text moves to row 1, while a text that matches nothing leaves OSMAN, row 4,
        // active.
        QTest::newRow("empty text is the first row") << 0 << "" << 1;
        QTest::newRow("no match stays") << 0 << "x" << 4;
    }
    void search()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kisi("10000000001", "AHMET", "TAŞ");
        TopluFixture::kisi("20000000002", "CEM", "IŞIK");
        TopluFixture::kisi("30000000003", "İPEK", "OK");
        TopluFixture::kisi("40000000004", "ŞENOL", "KARA");
        TopluFixture::kisi("50000000005", "OSMAN", "ZEN");
        frm_puantajTOPLU *s = f.ac();
        // Column 1 of row 4, OSMAN, made active before typing.
        s->sprPersonel->SetActiveCell(1, 4);
        if (typed.isEmpty()) // emptying a box is a change only after a text
            s->txtAra[size_t(box)]->setText(QStringLiteral("x"));
        // Setting the text is enough to trigger the search; no key is pressed.
        s->txtAra[size_t(box)]->setText(typed);
        QTEST(s->sprPersonel->ActiveRow(), "row");
    }

    // Four persons, the second unmarked, the third without May: the June of
    // the first and the fourth carried with June's law parameters.
    void firstTabRun()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        const QStringList tc = {"10000000001", "20000000002", "30000000003", "40000000004"};
        TopluFixture::kisi(tc[0], "ALİ", "AK");
        TopluFixture::kisi(tc[1], "BEKİR", "BAL");
        TopluFixture::kisi(tc[2], "CEM", "CAN");
        TopluFixture::kisi(tc[3], "DURSUN", "DAL");
        // CEM, the third, gets no May row.
        for (int i : {0, 1, 3})
            TopluFixture::ay(tc[i]);
        frm_puantajTOPLU *s = f.ac();
        s->SSTab1->setCurrentIndex(0);
        // Row 2, BEKİR in name order, is unmarked before the run.
        emit s->sprPersonel->DblClick(1, 2);
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton1->click();

        QCOMPARE(env.responder.messages.size(), 1);
        const platform::ui::Message &soru = env.responder.messages.first();
        QCOMPARE(soru.text, kSoru);
        QCOMPARE(soru.title, QString("DİKKAT"));
        // Yes/No with the question icon and No as the default button.
        QCOMPARE(soru.style, platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);

        // Two Junes: ALİ and DURSUN. BEKİR was unmarked and CEM has no May.
        QCOMPARE(TopluFixture::haziranSayisi(1), 2);
        const QVariantMap haziran = TopluFixture::haziran(tc[3]);
        // The June's gross is May's normal income of 3000 carried over.
        QCOMPARE(haziran.value("PUA_MTH_BRUT").toDouble(), 3000.0);
        // May's set would cap the premium base at 2000.
        QCOMPARE(haziran.value("PUA_MTH_SIGORTA").toDouble(), 3000.0);
        QVERIFY(haziran.value("PUA_NETUCRET").toDouble() > 0);
        // The unmarked person has no June at all.
        QVERIFY(TopluFixture::haziran(tc[1]).isEmpty());
        // After the run the calculation state points at June 2016, the month carried into.
        QCOMPARE(payroll::calcState().HesapAy, qint16(6));
        QCOMPARE(payroll::calcState().HesapYil, qint16(2016));

        // The labels keep the last person carried, DURSUN, the fourth in list order.
        QCOMPARE(label(s, 0), tc[3]);
        QCOMPARE(label(s, 1), QString("DURSUN"));
        QCOMPARE(label(s, 2), QString("DAL"));
        QCOMPARE(label(s, 3), QString("S04"));
        // 2 calculated out of 3 marked: the person without May is counted in the total but not as
        // calculated.
        QCOMPARE(label(s, 4), QString("Puantajı hesaplanan personel sayısı : 2"));
        QCOMPARE(label(s, 5), QString("Toplam personel sayısı : 3"));
        QCOMPARE(barPercent(s->PicBAR), 100);
        // Marks are left as the clerk set them.
        QCOMPARE(column(s->sprPersonel, 5), QStringList({"1", "0", "1", "1"}));
    }

    void firstTabStops_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("answer No") << true << int(platform::ui::vbNo) << kSoru;
        // With nothing marked, no question is asked; the queued 0 is taken by no box.
        QTest::newRow("no person marked") << false << 0 << "Personel seçimi yapmanız gerekmektedir.";
    }
    void firstTabStops()
    {
        QFETCH(bool, marked);
        QFETCH(int, answer);
        QFETCH(QString, message);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kisi("10000000001", "ALİ", "AK");
        TopluFixture::ay("10000000001");
        frm_puantajTOPLU *s = f.ac();
        if (!marked)
            s->cmdSec[1]->click();
        env.responder.answers.enqueue(answer);
        s->XPButton1->click();
        QCOMPARE(texts(env.responder), QStringList({message}));
        // Either way nothing is stored and no result label is written.
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
        for (int i = 0; i < 6; ++i)
            QVERIFY(label(s, i).isEmpty());
    }

    // A second run answered No leaves nothing of the first on the screen.
    void secondRunAnsweredNoClears()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kisi("10000000001", "ALİ", "AK");
        TopluFixture::ay("10000000001");
        frm_puantajTOPLU *s = f.ac();
        s->SSTab1->setCurrentIndex(0);
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton1->click();
        // The first run, answered Yes, fills the bar and the calculated count.
        QCOMPARE(barPercent(s->PicBAR), 100);
        QCOMPARE(label(s, 4), QString("Puantajı hesaplanan personel sayısı : 1"));
        env.responder.answers.enqueue(platform::ui::vbNo);
        // Answering No resets the bar to 0 and empties both count labels.
        s->XPButton1->click();
        QCOMPARE(barPercent(s->PicBAR), 0);
        QVERIFY(label(s, 4).isEmpty());
        QVERIFY(label(s, 5).isEmpty());
    }

    // A net-paid person whose card holds no wage is named after the run
    // over institutions, with his institution.
    void acrossInstitutionsNamesThoseWithoutWage()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n");
        TopluFixture::kisi("10000000001", "ALİ", "AK");
        // Net-paid ('N') with no wage on the card.
        TopluFixture::exec(core::dbPersonel,
                           "UPDATE PersonelBilgi SET Per_HesaplamaTipi = 'N', Per_Ucret = NULL WHERE Per_Tcno = ?",
                           {"10000000001"});
        TopluFixture::ay("10000000001");
        frm_puantajTOPLU *s = f.ac();
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton3->click();
        // The question and the end message only; the person is named in the end message with his
        // institution, and nothing is stored for him.
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.messages[1].text,
                 kBitti + "\r\n\r\nAşağıdaki personelin puantajı aktarılmamıştır.\r\n\r\n"
                          "Kartında ücreti olmayan net ücretli personel:\r\nALİ AK - 10000000001 (Kurum No: 1)\r\n");
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
    }

    // A marked person whose card went away after the list was filled, and
    // one whose carry fails: both passed over, neither counted.
    void firstTabPassesOverFailures()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        const QStringList tc = {"10000000001", "20000000002", "30000000003"};
        TopluFixture::kisi(tc[0], "ALİ", "AK");
        TopluFixture::kisi(tc[1], "BEKİR", "BAL");
        TopluFixture::kisi(tc[2], "CEM", "CAN");
        TopluFixture::ay(tc[0]);
        // Income code 300 lies outside 0 to 255 and passes BEKİR over.
        TopluFixture::ay(tc[1], 1, {{"PUA_EKGELIR1", 300}, {"PUA_EKGELIRTUTAR1", 50}});
        TopluFixture::ay(tc[2]);
        frm_puantajTOPLU *s = f.ac();
        // The card goes after the list was filled, so the list still marks a person whose card is
        // gone.
        TopluFixture::exec(core::dbPersonel, "DELETE FROM PersonelBilgi WHERE Per_Tcno = ?", {tc[0]});
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton1->click();
        // The person without a card and the one with a code above 255 are
        // named after the run; no error box.
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.messages[1].text,
                 QString("Aşağıdaki personelin puantajı aktarılmamıştır.\r\n\r\n"
                         "Personel kartı bulunamayan personel:\r\nALİ AK - 10000000001\r\n\r\n"
                         "Kartında veya aktarılan ayın puantajında program tarafından okunamayan (0-255 dışında) değer "
                         "olan personel:\r\nBEKİR BAL - 20000000002: Ek Gelir 1 Kodu = 300\r\n"));
        QCOMPARE(env.responder.messages[1].title, QString("DİKKAT"));
        QVERIFY(TopluFixture::haziran(tc[0]).isEmpty());
        QVERIFY(TopluFixture::haziran(tc[1]).isEmpty());
        QVERIFY(!TopluFixture::haziran(tc[2]).isEmpty());
        // Only CEM counts as calculated, while the total still counts all 3 marked.
        QCOMPARE(label(s, 4), QString("Puantajı hesaplanan personel sayısı : 1"));
        QCOMPARE(label(s, 5), QString("Toplam personel sayısı : 3"));
        QVERIFY(!env.ended());
    }

    void noWriteRight_data()
    {
        QTest::addColumn<bool>("secondTab");
        QTest::newRow("persons") << false;
        QTest::newRow("institutions") << true;
    }
    void noWriteRight()
    {
        QFETCH(bool, secondTab);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n");
        TopluFixture::kisi("10000000001", "ALİ", "AK");
        TopluFixture::ay("10000000001");
        frm_puantajTOPLU *s = f.ac();
        // The write right is taken away after the screen opened.
        core::user().YazmaHakki = false;
        env.responder.answers.enqueue(platform::ui::vbYes);
        (secondTab ? s->XPButton3 : s->XPButton1)->click();
        // Either button shows a single box that is not the question, so the right is checked
        // before asking; the queued Yes stays unused.
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.messages.first().text != kSoru);
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
    }

    // Institutions 1, 2 and 4 (3 deleted) and 5 without a database; the
    // firm of 2 pays no income tax; the active institution stays 1.
    void acrossInstitutions()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n4=DÖRT\r\n5=BEŞ\r\n");
        for (int k : {2, 4}) {
            // Databases are added for 2 and 4 only; institution 1 has one from the fixture and 5
            // has none.
            TopluFixture::addInstitution(k);
            // Institution 2's firm pays no income tax, which shows as a tax of 0 in its June.
            TopluFixture::firma(k, k == 2 ? "H" : "E");
        }
        TopluFixture::kisi("10000000001", "ALİ", "AK", 1);
        TopluFixture::ay("10000000001", 1);
        TopluFixture::kisi("20000000001", "BEKİR", "BAL", 2);
        TopluFixture::ay("20000000001", 2);
        TopluFixture::kisi("20000000002", "CEM", "CAN", 2); // no May
        TopluFixture::kisi("40000000001", "DURSUN", "DAL", 4);
        TopluFixture::ay("40000000001", 4);
        TopluFixture::kisi("40000000002", "EMRE", "EK", 4);
        TopluFixture::ay("40000000002", 4);
        frm_puantajTOPLU *s = f.ac();
        // Kept to prove the run over institutions does not refill the person list.
        const QStringList ilkListe = column(s->sprPersonel, 4);
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton3->click();

        QCOMPARE(texts(env.responder),
                 QStringList({kSoru, kBitti + "\r\n\r\nVeritabanı bulunamayan kurum:\r\n5 - BEŞ"}));
        QCOMPARE(env.responder.messages.first().title, QString("DİKKAT"));
        // The question is titled "DİKKAT" and the end "Dikkat".
        QCOMPARE(env.responder.messages.last().title, QString("Dikkat"));
        QCOMPARE(TopluFixture::haziranSayisi(1), 1);
        QCOMPARE(TopluFixture::haziranSayisi(2), 1);
        // Institution 4 stores both of its persons; 2 stores one, since CEM has no May.
        QCOMPARE(TopluFixture::haziranSayisi(4), 2);
        QVERIFY(TopluFixture::haziran("20000000002", 2).isEmpty());
        // Each month with its own institution's firm switches.
        QVERIFY(TopluFixture::haziran("10000000001", 1).value("PUA_VERGI").toDouble() > 0);
        QCOMPARE(TopluFixture::haziran("20000000001", 2).value("PUA_VERGI").toDouble(), 0.0);
        QVERIFY(TopluFixture::haziran("40000000001", 4).value("PUA_VERGI").toDouble() > 0);
        QCOMPARE(TopluFixture::haziran("40000000001", 4).value("PUA_MTH_SIGORTA").toDouble(), 3000.0);
        // The run creates no database for the institution that lacked one.
        QVERIFY(!QFileInfo::exists(core::personelDbPath(5)));

        // Label 6 keeps the count of the last institution stepped, 4 with 2 carried, and label 7
        // the total over all, 1 + 1 + 2 = 4.
        QCOMPARE(label(s, 6), QString("Kurumdaki Aktarım sayısı : 2"));
        QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 4"));
        // Institution 5 takes no step: the bar stops at the third of four.
        QCOMPARE(barPercent(s->PicBar2), 75);
        // The active institution is restored to 1 after the run moved through the others.
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        QCOMPARE(column(s->sprPersonel, 4), ilkListe);
        // The person tab's labels are not touched by this run.
        QVERIFY(label(s, 4).isEmpty());
    }

    // Lines of Kurum.ini the program never writes: the list goes on past
    // them, nothing is said when it opens, and the run's end message names
    // each once.
    void acrossInstitutionsNamesThePassedOverLines()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\nbozuk\r\n2=İKİ [X]\r\n3=ÜÇ\r\n3=ÜÇ TEKRAR\r\n");
        TopluFixture::addInstitution(3);
        TopluFixture::firma(3, "E");
        TopluFixture::kisi("30000000001", "CEM", "CAN", 3);
        TopluFixture::ay("30000000001", 3);
        frm_puantajTOPLU *s = f.ac();
        // Only 1 and 3 are listed, and opening says nothing about the other lines.
        QCOMPARE(column(s->sprKurum, 1), QStringList({"1", "3"}));
        QCOMPARE(column(s->sprKurum, 2), QStringList({"BİR", "ÜÇ"}));
        QVERIFY(env.responder.messages.isEmpty());
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton3->click();
        // Each skipped line is named once in the end message, with its file line number and
        // reason.
        QCOMPARE(texts(env.responder),
                 QStringList({kSoru, kBitti
                                         + "\r\n\r\nKurum.ini dosyasının aşağıdaki satırları programın yazdığı biçimde "
                                           "olmadığı için dikkate alınmadı:\r\n\r\nSatır 5: bozuk (\"=\" işareti yok)\r\n"
                                           "Satır 6: 2=İKİ [X] (kurum adı [ ] = işaretlerini ya da kontrol karakteri "
                                           "içeremez)\r\nSatır 8: 3=ÜÇ TEKRAR (3 numaralı kurum 7. satırda da var; ilki "
                                           "alındı)"}));
        // Institution 3, under the name from its first line, is carried.
        QCOMPARE(TopluFixture::haziranSayisi(3), 1);
    }

    // Institution 2's file made by a previous version: brought to this
    // version before anything is read, and carried with the others; a
    // read-only one is named with its reason at the end and left as it is,
    // the others carried.
    void acrossInstitutionsWithPreviousVersions_data() { testing::previousVersionRows(); }
    void acrossInstitutionsWithPreviousVersions()
    {
        // The rows come from testing::previousVersionRows.
        QFETCH(int, version);
        QFETCH(bool, stepOne);
        QFETCH(bool, readOnly);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n3=ÜÇ\r\n");
        for (int k : {2, 3}) {
            TopluFixture::addInstitution(k);
            TopluFixture::firma(k, "E");
        }
        for (int k : {1, 2, 3}) {
            const QString tcno = QString::number(k) + "0000000001";
            TopluFixture::kisi(tcno, "KİŞİ", QString::number(k), k);
            TopluFixture::ay(tcno, k);
        }
        testing::makeEarlierVersion(2, version, stepOne);
        const QString path = core::personelDbPath(2);
        // The file's bytes are kept to prove that a read-only file is left untouched.
        const QByteArray file = testing::bytesOf(path);
        // Empty for writable rows; for read-only rows it holds the guard, which reset() destroys
        // right after the run.
        std::optional<testing::ReadOnlyPath> fixed;
        // A file system that cannot make the file read-only skips the row instead of failing it.
        if (readOnly && !fixed.emplace(path).isReadOnly())
            QSKIP("the file system cannot make the file read-only");
        frm_puantajTOPLU *s = f.ac();
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton3->click();
        fixed.reset();

        // Institutions 1 and 3 are carried in every row.
        QCOMPARE(TopluFixture::haziranSayisi(1), 1);
        QCOMPARE(TopluFixture::haziranSayisi(3), 1);
        if (readOnly) {
            QCOMPARE(texts(env.responder),
                     QStringList({kSoru, kBitti + "\r\n\r\nVeritabanı açılamadığı için aktarılmayan kurum:\r\n2 - İKİ: "
                                             + testing::upgradeRefusal(path)}));
            QCOMPARE(testing::bytesOf(path), file);
            // Only 1 and 3 count, so the total is 2.
            QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 2"));
            return;
        }
        QCOMPARE(texts(env.responder), QStringList({kSoru, kBitti}));
        QCOMPARE(TopluFixture::haziranSayisi(2), 1);
        QCOMPARE(TopluFixture::haziran("20000000001", 2).value("PUA_MTH_SIGORTA").toDouble(), 3000.0);
        core::Database db = core::openDatabase(core::dbPersonel, 2);
        // After the run, institution 2's schema version equals the current one and its June
        // exists, so the total is 3.
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
        QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 3"));
    }

    // An institution whose Personel.mdb is still the earlier program's file
    // is offered for take-over before the run: taken over, it is carried
    // with the others; declined or refused, it is passed over and named with
    // the reason in the end message. The others are carried either way.
    void acrossInstitutionsWithAnEarlierProgramFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("answers");
        // An empty reason means institution 2 is not named and the end message is kBitti alone.
        QTest::addColumn<QString>("reason"); // after the institution in the end message; empty: not named
        // Each row's list is the key pressed on each real box in turn; the number of boxes shown
        // must equal the number of answers.
        QTest::newRow("Evet") << "whole" << QStringList{"Enter", "Enter", "Yes", "Enter"} << "";
        QTest::newRow("Hayır") << "whole" << QStringList{"Escape", "Yes", "Enter"}
                               << " eski programın dosyası; bu programın biçimine aktarılması onaylanmadığı için "
                                  "olduğu gibi bırakıldı.";
        QTest::newRow("cut") << "cut" << QStringList{"Enter", "Yes", "Enter"}
                             << " dosyası eski programın veritabanı olarak okunamadı";
    }
    void acrossInstitutionsWithAnEarlierProgramFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, answers);
        QFETCH(QString, reason);
        testing::TestEnv env;
        TopluFixture f(env);
        // Called before the setup and again after the boxes, bracketing the run.
        core::resetJetTakeOverState();
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n3=ÜÇ\r\n");
        TopluFixture::addInstitution(3);
        TopluFixture::firma(3, "E");
        TopluFixture::kisi("10000000001", "ALİ", "AK", 1);
        TopluFixture::ay("10000000001", 1);
        TopluFixture::kisi("30000000001", "CEM", "CAN", 3);
        TopluFixture::ay("30000000001", 3);
        const QByteArray months = testing::jetfixture::personelWithMonths(600);
        const QByteArray bytes =
            file == "cut" ? months.left(months.size() / 2 / 4096 * 4096) : testing::jetfixture::personel();
        // Written as institution 2's personel.mdb, where the run expects this program's database.
        const QString path = env.writeFile("app/data/2/personel.mdb", bytes);
        frm_puantajTOPLU *s = f.ac();
        {
            const testing::RealMessageBoxes real;
            testing::BoxAnswerer boxes(answers);
            testing::inEventLoop([&] { s->XPButton3->click(); });
            QCOMPARE(boxes.texts.size(), int(answers.size()));
            // The first box names the file's path and asks whether to go on; the second to last is
            // the carry's question, matched on its first 20 characters.
            QVERIFY2(boxes.texts.first().contains(path) && boxes.texts.first().contains("Devam edilsin mi?"),
                     qPrintable(boxes.texts.first()));
            QVERIFY2(boxes.texts.at(boxes.texts.size() - 2).startsWith(kSoru.left(20)),
                     qPrintable(boxes.texts.at(boxes.texts.size() - 2)));
            // Real boxes are compared with "\n" line breaks, where the responder's records carry
            // "\r\n".
            const QString named = "\n\nEski programın dosyası aktarılmadığı için işlenmeyen kurum:\n2 - İKİ: ";
            if (reason.isEmpty())
                QCOMPARE(boxes.texts.last(), kBitti);
            else
                QVERIFY2(boxes.texts.last().startsWith(kBitti + named + path + reason), qPrintable(boxes.texts.last()));
            QVERIFY(!boxes.stuck);
        }
        core::resetJetTakeOverState();
        QCOMPARE(TopluFixture::haziranSayisi(1), 1);
        QCOMPARE(TopluFixture::haziranSayisi(3), 1);
        // Institutions 1 and 3 make the total of 2 in every row.
        QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 2"));
        if (reason.isEmpty()) {
            // Taken over, institution 2's months are of 2009, so there is no May 2016 to carry.
            QCOMPARE(TopluFixture::haziranSayisi(2), 0); // its months are of 2009
        } else {
            QFile jet(path);
            QVERIFY(jet.open(QIODevice::ReadOnly));
            // Declined or unreadable, the file keeps the exact bytes written.
            QCOMPARE(jet.readAll(), bytes);
        }
    }

    // While the question is up, another copy stores one person's June and
    // changes another's: after "Evet" both stay as that copy left them, and
    // the end message names the two; the third is carried.
    void storedSinceTheQuestionIsNotReplaced_data()
    {
        QTest::addColumn<bool>("secondTab");
        QTest::newRow("Toplu Personel Puantaj Aktarma") << false;
        QTest::newRow("Tüm Kurumlara Otomatik Puantaj Aktarma") << true;
    }
    void storedSinceTheQuestionIsNotReplaced()
    {
        QFETCH(bool, secondTab);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n");
        const QStringList tc = {"10000000001", "20000000002", "30000000003"};
        TopluFixture::kisi(tc[0], "ALİ", "AK");
        TopluFixture::kisi(tc[1], "BEKİR", "BAL");
        TopluFixture::kisi(tc[2], "CEM", "CAN");
        for (const QString &t : tc)
            TopluFixture::ay(t);
        // The third person already has a June with expense 33, so one of the three Junes is stored
        // before the run.
        TopluFixture::ay(tc[2], 1, {{"PUA_AY", 6}, {"PUA_EKGIDERTUTAR1", 33}});
        frm_puantajTOPLU *s = f.ac();
        s->SSTab1->setCurrentIndex(secondTab ? 1 : 0);
        {
            const testing::RealMessageBoxes real;
            // Runs on the first box whose text holds "kayıtlıdır", after the run has counted the
            // stored Junes and before Yes is pressed.
            WhileShown otherCopy("kayıtlıdır", [&] {
                core::Database other = core::openDatabase(core::dbPersonel, 1);
                // Another connection stores a June for BEKİR, who had none.
                other.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_EKGIDERTUTAR1) "
                              "VALUES (?, 2016, 6, 30, 55)",
                              {tc[1]});
                // Another connection changes CEM's stored June from 33 to 77.
                other.execute("UPDATE PersonelPuantaj SET PUA_EKGIDERTUTAR1 = 77 WHERE TCNO = ? AND PUA_AY = 6",
                              {tc[2]});
            });
            // Only two boxes: the one naming the stored June, then the end message.
            testing::BoxAnswerer boxes({"Yes", "Enter"});
            testing::inEventLoop([&] { (secondTab ? s->XPButton3 : s->XPButton1)->click(); });
            QVERIFY(otherCopy.ran);
            QCOMPARE(boxes.texts.size(), 2);
            QVERIFY2(boxes.texts.first().contains("Seçilen 3 personelden 1 personelin 2016 - Haziran puantajı kayıtlıdır"),
                     qPrintable(boxes.texts.first()));
            const QString end = boxes.texts.last();
            // The second tab adds the institution number to each name.
            const QString where = secondTab ? " (Kurum No: 1)" : "";
            QVERIFY2(end.contains("aktarma onaylandıktan sonra başka bir kullanıcı tarafından kaydedilen, değiştirilen "
                                  "veya silinen personel (o ayın puantajı olduğu gibi bırakıldı):\nBEKİR BAL - "
                                  + tc[1] + where + "\nCEM CAN - " + tc[2] + where + "\n"),
                     qPrintable(end));
            // ALİ was carried normally, so he is not named.
            QVERIFY2(!end.contains("ALİ"), qPrintable(end));
            QVERIFY(!boxes.stuck);
        }
        // Both of the other copy's Junes keep that copy's values, so the run never wrote over
        // them.
        QCOMPARE(TopluFixture::haziran(tc[1]).value("PUA_EKGIDERTUTAR1").toDouble(), 55.0);
        QCOMPARE(TopluFixture::haziran(tc[2]).value("PUA_EKGIDERTUTAR1").toDouble(), 77.0);
        QCOMPARE(TopluFixture::haziran(tc[0]).value("PUA_MTH_BRUT").toDouble(), 3000.0);
        // Three Junes: ALİ's from the run and the two left by the other copy.
        QCOMPARE(TopluFixture::haziranSayisi(1), 3);
    }

    // Another copy holds the file past the wait: the run says so in plain
    // words once, naming the file, and stores nothing; no error box.
    void anotherCopysLongWriteStopsTheRun_data()
    {
        QTest::addColumn<bool>("secondTab");
        QTest::newRow("Toplu Personel Puantaj Aktarma") << false;
        QTest::newRow("Tüm Kurumlara Otomatik Puantaj Aktarma") << true;
    }
    void anotherCopysLongWriteStopsTheRun()
    {
        QFETCH(bool, secondTab);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n");
        for (const QString &t : {QString("10000000001"), QString("20000000002"), QString("30000000003")}) {
            TopluFixture::kisi(t, "AD", "SOYAD");
            TopluFixture::ay(t);
        }
        frm_puantajTOPLU *s = f.ac();
        const QString path = core::personelDbPath(1);
        core::Database other(path);
        // begin(true) opens a write transaction on a separate connection and the update holds the
        // file; rollback() undoes it once the click returns.
        other.begin(true);
        other.execute("UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 5");
        // The run waits only 200 ms for the lock; this is declared after `other`, so it is
        // destroyed first.
        const BusyTimeout wait(200);
        env.responder.answers.enqueue(platform::ui::vbYes);
        (secondTab ? s->XPButton3 : s->XPButton1)->click();
        other.rollback();

        // The run over institutions goes on with the next and names this one.
        QStringList expected{kSoru, core::busyFileText(path)};
        // The run over institutions also names institution 1 in its end message as one whose carry
        // stopped halfway.
        if (secondTab)
            expected << kBitti + "\r\n\r\nDosyası üzerinde programın başka bir kopyası çalıştığı için aktarımı yarıda "
                                 "kalan kurum:\r\n1 - BİR";
        QCOMPARE(texts(env.responder), expected);
        QCOMPARE(env.responder.messages.at(1).title, QString("DİKKAT"));
        QVERIFY(!env.ended());
        // Nothing is stored in June.
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
    }

    // Months taken over from the earlier program's file whose code or
    // child count lies outside 0-255: those persons are named with the
    // field and the value, the rest are carried.
    void outOfRangeValuesFromTheEarlierProgram()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        core::resetJetTakeOverState();
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n");
        namespace jet = testing::jet;
        // Card columns follow PersonelBilgi's field list below; child counts 2, 300, -1 and 0 put
        // two of the four outside 0 to 255.
        const QList<QVariantList> cards = {
            {1, "21000000001", QStringLiteral("AYŞE"), QStringLiteral("UZUN"), 2, 3000.0, "1", "B", 14.0},
            {2, "21000000002", QStringLiteral("BURAK"), QStringLiteral("DAĞ"), 300, 3000.0, "1", "B", 14.0},
            {3, "21000000003", QStringLiteral("CEREN"), QStringLiteral("KÖK"), -1, 3000.0, "1", "B", 14.0},
            {4, "21000000004", QStringLiteral("DENİZ"), QStringLiteral("EL"), 0, 3000.0, "1", "B", 14.0}};
        QList<QVariantList> months;
        for (int i = 1; i <= 4; ++i)
            months << QVariantList{QString("2100000000%1").arg(i), 2016, 5, 30.0, 3000.0, 30, i == 4 ? 256 : 0};
        const QByteArray bytes = jet::file(QList<jet::Table>{
            {"Firma", {{"firmaID", jet::Long}, {"issizlikSigortasi", jet::Text, 2}, {"vergi", jet::Text, 2},
                       {"damgaPulu", jet::Text, 2}}, {{1, "E", "E", "E"}}},
            {"PersonelBilgi",
             {{"Per_ID", jet::Long}, {"Per_Tcno", jet::Text, 22}, {"Per_Ad", jet::Text, 100}, {"Per_Soyad", jet::Text, 100},
              {"Per_Cocuk", jet::Int}, {"Per_Ucret", jet::Currency}, {"Per_UcretTipi", jet::Text, 2},
              {"Per_HesaplamaTipi", jet::Text, 2}, {"Per_SSKKes", jet::Double}},
             cards},
            {"PersonelPuantaj",
             {{"TCNO", jet::Text, 22}, {"PUA_YIL", jet::Int}, {"PUA_AY", jet::Int}, {"PUA_NORMALGUN", jet::Double},
              {"PUA_NORMALGELIR", jet::Currency}, {"PUA_SSKGUNU", jet::Int}, {"PUA_EKGELIR1", jet::Int}},
             months},
        });
        env.writeFile("app/data/2/personel.mdb", bytes);
        frm_puantajTOPLU *s = f.ac();
        // Row 1, institution 1, is unmarked, leaving institution 2 alone.
        emit s->sprKurum->DblClick(1, 1); // institution 2 alone
        QString end;
        {
            const testing::RealMessageBoxes real;
            // Take-over confirmed with Enter, the question answered Yes, and the end message
            // closed.
            testing::BoxAnswerer boxes({"Enter", "Yes", "Enter"});
            testing::inEventLoop([&] { s->XPButton3->click(); });
            QCOMPARE(boxes.texts.size(), 3);
            QVERIFY(!boxes.stuck);
            end = boxes.texts.last();
        }
        core::resetJetTakeOverState();
        // Out-of-range values are named per person, never reported as a general error or overflow.
        QVERIFY2(!end.contains("GENEL HATA") && !end.contains("Overflow"), qPrintable(end));
        QVERIFY2(end.startsWith(kBitti), qPrintable(end));
        QVERIFY2(end.contains("(0-255 dışında) değer olan personel:\n"
                              "BURAK DAĞ - 21000000002 (Kurum No: 2): Çocuk Sayısı = 300\n"
                              "CEREN KÖK - 21000000003 (Kurum No: 2): Çocuk Sayısı = -1\n"
                              "DENİZ EL - 21000000004 (Kurum No: 2): Ek Gelir 1 Kodu = 256\n"),
                 qPrintable(end));
        // Taken over whole, the values as the earlier program kept them.
        core::Database db = core::openDatabase(core::dbPersonel, 2);
        // The take-over keeps 300 as stored; the check against 0 to 255 happens only when the
        // month is carried.
        QCOMPARE(db.scalar("SELECT Per_Cocuk FROM PersonelBilgi WHERE Per_ID = 2").toInt(), 300);
        QCOMPARE(TopluFixture::haziranSayisi(2), 1);
        QVERIFY(!TopluFixture::haziran("21000000001", 2).isEmpty());
        // Only AYŞE's June is stored, so the total is 1.
        QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 1"));
    }

    void acrossMarkedInstitutionsOnly()
    {
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni("1=BİR\r\n2=İKİ\r\n");
        TopluFixture::addInstitution(2);
        TopluFixture::firma(2, "E");
        TopluFixture::kisi("10000000001", "ALİ", "AK", 1);
        TopluFixture::ay("10000000001", 1);
        TopluFixture::kisi("20000000001", "BEKİR", "BAL", 2);
        TopluFixture::ay("20000000001", 2);
        frm_puantajTOPLU *s = f.ac();
        // Unmarks institution 1.
        emit s->sprKurum->DblClick(1, 1);
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->XPButton3->click();
        QCOMPARE(texts(env.responder), QStringList({kSoru, kBitti}));
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
        QCOMPARE(TopluFixture::haziranSayisi(2), 1);
        // With one institution marked and stepped, the bar is full, even though two are listed.
        QCOMPARE(barPercent(s->PicBar2), 100);
        QCOMPARE(label(s, 7), QString("Toplam Aktarım sayısı : 1"));
    }

    // A carried month that does not calculate once its bonus is dropped
    // (300 missing hours of a monthly 3.000 come to 3.750,00; May's bonus
    // of 1.000 covered them) is refused in the save's words by each carry:
    // the single one tells it in a "DİKKAT" box, the bulk ones name the
    // person with the reason at the end. No error box; nothing stored for
    // him, the other person carried.
    // A net-paid month with a BES percentage above what net to gross can
    // serve is refused alike.
    void carriedMonthThatDoesNotCalculateIsRefused_data()
    {
        QTest::addColumn<QString>("carry");
        QTest::addColumn<QString>("reason");
        for (const char *reason : {"missing hours", "BES rate"}) {
            QTest::newRow(qPrintable(QString("Sonraki Ay'a Aktar, ") + reason)) << "single" << reason;
            QTest::newRow(qPrintable(QString("Toplu Puantaj Aktar, active institution, ") + reason))
                << "tab 1" << reason;
            QTest::newRow(qPrintable(QString("Toplu Puantaj Aktar, institutions, ") + reason)) << "tab 2" << reason;
        }
    }
    void carriedMonthThatDoesNotCalculateIsRefused()
    {
        QFETCH(QString, carry);
        QFETCH(QString, reason);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::aliVeVeli();
        // References to the fixture's static numbers.
        const QString &ali = TopluFixture::ali, &veli = TopluFixture::veli;
        QString why;
        if (reason == "missing hours") {
            // 300 missing hours cost 3750 against a monthly 3000; May's bonus of 1000 covered
            // them, and June carries no bonus.
            TopluFixture::ay(ali, 1, {{"PUA_EKSIKSAAT", 300}, {"PUA_EKSIKSAATGIDERI", 3750}, {"PUA_IKRAMIYE", 1000},
                                      {"PUA_NETUCRET", 200}});
            why = payroll::eksikSaatMesaji(3750, 3000);
        } else {
            // Expense code 4 is defined as a BES rate of 99, and ALİ is made net-paid so
            // net-to-gross must serve that rate.
            TopluFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (4, 'BES %99')");
            TopluFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_HesaplamaTipi = 'N' WHERE Per_Tcno = ?",
                               {ali});
            TopluFixture::ay(ali, 1, {{"PUA_EKGIDER1", 4}, {"PUA_NETUCRET", 3000}});
        }
        TopluFixture::ay(veli, 1, {{"PUA_NETUCRET", 2500}});
        // The highest rate of the month's law, once the carry has read it.
        const auto besWhy = [&] {
            if (why.isEmpty())
                why = payroll::besOraniMesaji(99, payroll::enBuyukBesOrani(payroll::calcState()));
        };

        f.carryScreen(carry);
        if (f.tek)
            QCOMPARE(f.tek->lblGoster[0]->text(), ali);
        f.carry(env, carry);
        besWhy();
        if (f.tek) {
            QCOMPARE(texts(env.responder).size(), 2);
            QCOMPARE(env.responder.last().text, why);
            QCOMPARE(env.responder.last().title, QString("DİKKAT"));
            QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
            // The single screen stays on May after the refusal.
            QCOMPARE(f.tek->TXTzaman[1]->text(), QString("5"));
        } else {
            const QString named = "Aşağıdaki personelin puantajı aktarılmamıştır.\r\n\r\nAktarılan ayın puantajı "
                                  "hesaplanamayan personel:\r\nALİ AK - " + ali
                                  + (carry == "tab 1" ? QString() : QString(" (Kurum No: 1)")) + ": " + why + "\r\n";
            QCOMPARE(texts(env.responder), QStringList({kSoru, carry == "tab 1" ? named : kBitti + "\r\n\r\n" + named}));
            // As in the other runs, a tab 1 list is titled "DİKKAT" and the end of a run over
            // institutions "Dikkat".
            QCOMPARE(env.responder.last().title, QString(carry == "tab 1" ? "DİKKAT" : "Dikkat"));
            QVERIFY(!TopluFixture::haziran(veli).isEmpty());
        }
        QVERIFY(!env.ended());
        QVERIFY(TopluFixture::haziran(ali).isEmpty());
        // The bulk carries still store VELİ's June; the single carry stores nothing.
        QCOMPARE(TopluFixture::haziranSayisi(1), carry == "single" ? 0 : 1);
    }

    // June carried once at the firm's short-term rate of 2, then the rate
    // set to 3 and May carried again: after the carry's own question every
    // carry asks once which rates the stored Junes take, naming each with
    // both; "Evet" writes each June as it was, "Hayır" at today's rate,
    // "İptal" nothing.
    void storedNextMonthAtOtherRatesAsks_data()
    {
        QTest::addColumn<QString>("carry");
        QTest::addColumn<int>("cevap");
        for (const char *carry : {"single", "tab 1", "tab 2"})
            for (const auto &[cevap, ad] : {std::pair{int(platform::ui::vbYes), "Evet"},
                                            std::pair{int(platform::ui::vbNo), "Hayır"},
                                            std::pair{int(platform::ui::vbCancel), "İptal"}})
                QTest::newRow(qPrintable(QString("%1, %2").arg(carry, ad))) << QString(carry) << cevap;
    }
    void storedNextMonthAtOtherRatesAsks()
    {
        QFETCH(QString, carry);
        QFETCH(int, cevap);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::aliVeVeli();
        const QString &ali = TopluFixture::ali, &veli = TopluFixture::veli;
        TopluFixture::exec(core::dbPersonel, "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                                             "hastalikSigortasi = 7.5");
        // A net shown: the timesheet carries a month it shows calculated.
        TopluFixture::ay(ali, 1, {{"PUA_NETUCRET", 2500}});
        TopluFixture::ay(veli, 1, {{"PUA_NETUCRET", 2500}});
        {
            core::Database db = core::openDatabase(core::dbPersonel);
            payroll::CalcState st;
            // Stores both Junes directly, under the firm's short-term rate of 2, before any screen
            // opens; kisileriAktar returns the number carried, 2.
            payroll::aktarimaHazirla(st, 2016, 5);
            QCOMPARE(payroll::kisileriAktar(st, db, {ali, veli}, 2016, 5, payroll::aktifKurumBolumleri(), {}, {}, {}),
                     2);
        }
        const QVariantMap aliHaziran = TopluFixture::haziran(ali), veliHaziran = TopluFixture::haziran(veli);
        QCOMPARE(aliHaziran.value("PUA_ORAN_KISAVADE").toDouble(), 2.0);
        // Only the short-term rate changes, from 2 to 3, so the rates question names exactly one
        // line.
        TopluFixture::exec(core::dbPersonel, "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3");

        f.carryScreen(carry);
        // `cevap` answers the rates question, the box after the carry's own question.
        f.carry(env, carry, {cevap});
        QVERIFY(env.responder.messages.size() >= 2);
        const platform::ui::Message &soru = env.responder.messages.at(1);
        QCOMPARE(soru.title, QString("DİKKAT"));
        QCOMPARE(soru.buttons(), int(platform::ui::vbYesNoCancel));
        // The month's stored value first, today's second, with comma decimals.
        const QString satir = "KISA VADELİ SİGORTA KOLLARI PRİMİ (İşveren) %: ayın 2,00 — bugün 3,00";
        if (carry == "single") {
            QCOMPARE(soru.text, "ALİ AK isimli personelin Haziran 2016 puantajı, bugünkü oranlardan farklı "
                                "oranlarla kayıtlıdır:\r\n" + satir + "\r\n\r\n"
                                "Evet: Ay kendi kayıtlı oranlarıyla hesaplanır (bir düzeltme için: örneğin unutulan bir "
                                "fazla mesai).\r\nHayır: Ay bugünkü oranlarla hesaplanır (kayıtlı oran o ay için "
                                "yanlışsa).\r\nİptal: Ay hesaplanmaz, hiçbir şey kaydedilmez.");
        } else {
            const QString kurum = carry == "tab 1" ? QString() : QString(" (Kurum No: 1)");
            // The bulk question counts the Junes and lists each, with its institution number on
            // tab 2.
            QCOMPARE(soru.text, "Aşağıdaki 2 kayıtlı puantaj, bugünkü oranlardan farklı oranlarla kayıtlıdır:\r\n\r\n"
                                    + satir + "\r\nALİ AK" + kurum + " - Haziran 2016, VELİ VAR" + kurum
                                    + " - Haziran 2016\r\n\r\nEvet: Her ay kendi kayıtlı oranlarıyla hesaplanır.\r\n"
                                      "Hayır: Tüm aylar bugünkü oranlarla hesaplanır.\r\nİptal: Hiçbir şey "
                                      "hesaplanmaz ve kaydedilmez.");
        }
        // Nothing else is asked or named but the end of a run over institutions.
        QCOMPARE(env.responder.messages.size(), carry == "tab 2" && cevap != platform::ui::vbCancel ? 3 : 2);
        QVERIFY(!env.ended());
        const QVariantMap aliSimdi = TopluFixture::haziran(ali), veliSimdi = TopluFixture::haziran(veli);
        // VELİ's June changes only when a bulk carry is answered No; in every other case it must
        // equal its stored state.
        QCOMPARE(veliSimdi, carry == "single" || cevap != platform::ui::vbNo ? veliHaziran : veliSimdi);
        if (cevap == platform::ui::vbNo) {
            // "Hayır" recalculates ALİ at today's rate of 3, and in bulk VELİ as well.
            QCOMPARE(aliSimdi.value("PUA_ORAN_KISAVADE").toDouble(), 3.0);
            if (carry != "single")
                QCOMPARE(veliSimdi.value("PUA_ORAN_KISAVADE").toDouble(), 3.0);
        } else {
            // Yes writes ALİ's June as it was, and Cancel writes nothing; both leave the row equal
            // to the stored one.
            QCOMPARE(aliSimdi, aliHaziran);
        }
    }

    // The month table gains a column the template lacks after the screen
    // opened, or while the carry waits for another copy's lock: each carry
    // gives the opener's refusal once, no error box, nothing stored.
    void monthTableChangedSinceOpeningIsRefused_data()
    {
        QTest::addColumn<QString>("carry");
        QTest::addColumn<bool>("whileWaiting");
        for (const bool waiting : {false, true})
            for (const char *carry : {"single", "tab 1", "tab 2"})
                QTest::newRow(qPrintable(QString(carry) + (waiting ? ", while waiting" : ", since opening")))
                    << QString(carry) << waiting;
    }
    void monthTableChangedSinceOpeningIsRefused()
    {
        QFETCH(QString, carry);
        QFETCH(bool, whileWaiting);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::aliVeVeli();
        TopluFixture::ay(TopluFixture::ali, 1, {{"PUA_NETUCRET", 2500}});
        TopluFixture::ay(TopluFixture::veli, 1, {{"PUA_NETUCRET", 2500}});
        const QString path = core::personelDbPath(1);
        // A column the program's table template lacks.
        const QString change = "ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT";
        f.carryScreen(carry);
        // Holds the other copy that changes the table while the carry waits for the lock, and only
        // in the "while waiting" rows.
        std::optional<testing::ChangedWhileWaited> other;
        if (whileWaiting)
            other.emplace(path, change);
        else
            platform::db::Database(path).execute(change);
        f.carry(env, carry);
        if (other) {
            // The waiting change must have happened exactly once.
            QCOMPARE(other->changes(), 1);
            other.reset();
        }
        const QStringList shown = texts(env.responder);
        QCOMPARE(shown.size(), 2);
        // The reason is taken from the path onward, so it compares alike whether or not a run
        // prefix comes before it.
        const QString reason = shown.last().mid(shown.last().indexOf(path));
        QVERIFY2(reason.startsWith(path + " bu programın veritabanına uymuyor;"), qPrintable(shown.last()));
        QVERIFY2(reason.endsWith("programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."), qPrintable(shown.last()));
        if (carry == "tab 2") {
            // The run over institutions names institution 1 as a database it could not open, with
            // the same reason.
            QCOMPARE(shown.last(), kBitti + "\r\n\r\nVeritabanı açılamadığı için aktarılmayan kurum:\r\n1 - BİR: "
                                       + reason);
        } else {
            QCOMPARE(shown.last(), reason);
            // The other carries show the reason alone, titled "DİKKAT".
            QCOMPARE(env.responder.last().title, QString("DİKKAT"));
        }
        QVERIFY(!env.ended());
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
        if (f.tek)
            QCOMPARE(f.tek->TXTzaman[1]->text(), QString("5"));
    }

    void acrossInstitutionsStops_data()
    {
        QTest::addColumn<QByteArray>("kurumlar");
        QTest::addColumn<bool>("unmark");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("answer No") << QByteArray("1=BİR\r\n") << false << QStringList({kSoru});
        QTest::newRow("none marked") << QByteArray("1=BİR\r\n") << true
                                     << QStringList({"Seçili kurum bulunamadı."});
        // With no institution listed, nothing is shown at all, and the queued No stays unused.
        QTest::newRow("no institution listed") << QByteArray() << false << QStringList();
    }
    void acrossInstitutionsStops()
    {
        QFETCH(QByteArray, kurumlar);
        QFETCH(bool, unmark);
        testing::TestEnv env;
        TopluFixture f(env);
        TopluFixture::kurumIni(kurumlar);
        TopluFixture::kisi("10000000001", "ALİ", "AK");
        TopluFixture::ay("10000000001");
        frm_puantajTOPLU *s = f.ac();
        if (unmark)
            s->cmdSec2[0]->click();
        env.responder.answers.enqueue(platform::ui::vbNo);
        s->XPButton3->click();
        QTEST(texts(env.responder), "messages");
        QCOMPARE(TopluFixture::haziranSayisi(1), 0);
        // No run, so neither of the institution run's labels is written.
        QVERIFY(label(s, 6).isEmpty() && label(s, 7).isEmpty());
    }
};

PERSONEL_TEST(TestFrmPuantajTOPLU);
#include "tst_frm_puantajTOPLU.moc"
