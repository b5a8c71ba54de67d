/*
 * Tests core::PersonelPaneli, a panel with two search boxes over a two-column Grid, and
 * core::KodSecimListesi, a list of codes to pick from. The Panel helper builds the panel in a
 * window, may install a row loader that records every row it is asked to load, and fills it with
 * five people whose names test the Turkish dotted and dotless I. The cases check that filling
 * loads nothing, that typing moves and loads the active row, how the next-row button wraps, the
 * letter strip's colours, and how the pick list reports choices, handles a failing reader and
 * sizes itself.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/code_pick_list.h"
#include "core/ui/error_box.h"
#include "core/ui/staff_panel.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/ui/units.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using core::PersonelPaneli;
using platform::grid::Grid;

namespace {

// First names and surnames where the dotted and dotless I matter.
const QVector<QVector<QVariant>> kKisiler = {
    {QStringLiteral("Ali"), QStringLiteral("Işık")},    {QStringLiteral("İsmail"), QStringLiteral("Kaya")},
    {QStringLiteral("ılgaz"), QStringLiteral("İnce")}, {QStringLiteral("Ayşe"), QStringLiteral("Irmak")},
    {QStringLiteral("Can"), QStringLiteral("Ak")},
};

// A panel over a two-column list, loading into `loads` when asked to.
struct Panel {
    // With yukleyici false no loader is installed, so typeAhead can check that searching still
    // moves the row without one.
    explicit Panel(PersonelPaneli::Secenekler secenekler = {}, bool yukleyici = true)
    {
        auto *grid = new Grid(0, 2, &window);
        panel = new PersonelPaneli(grid, secenekler, &window);
        if (yukleyici)
            panel->setSatirYukleyici([this](int row) { loads << row; });
        panel->doldur(kKisiler);
    }
    Grid *grid() const { return panel->liste(); }

    // Declared before the panel and built before the constructor body runs, so it can parent the
    // grid and panel.
    QWidget window;
    PersonelPaneli *panel = nullptr;
    QVector<int> loads;
};

} // namespace

class TestStaffPanel : public QObject {
    Q_OBJECT
private slots:
    // The boxes' names, the list in the panel, the filling loads nobody.
    void fillsWithoutLoading()
    {
        PersonelPaneli::Secenekler s;
        // The boxes are named from aramaAdi plus an index, so txtAra2 gives txtAra2_0 and
        // txtAra2_1.
        s.aramaAdi = QStringLiteral("txtAra2");
        Panel p(s);
        QCOMPARE(p.window.findChild<QLineEdit *>("txtAra2_0"), p.panel->txtAra[0]);
        QCOMPARE(p.window.findChild<QLineEdit *>("txtAra2_1"), p.panel->txtAra[1]);
        QCOMPARE(p.grid()->MaxRows(), 5);
        // Column 2 of row 3 is the surname of the third person, ılgaz İnce; rows count from 1.
        QCOMPARE(p.grid()->GetText(2, 3), QStringLiteral("İnce"));
        QVERIFY(p.loads.isEmpty());
        // Default Secenekler create no next-row button, no check box and no letter strip.
        QVERIFY(!p.panel->btnSonraki);
        QVERIFY(!p.panel->XPCheck1);
        QVERIFY(!p.panel->harfSeridi);
        // Refilling replaces every row, and the integer 7 is shown as the text "7".
        p.panel->doldur({{QStringLiteral("Tek"), 7}});
        QCOMPARE(p.grid()->MaxRows(), 1);
        QCOMPARE(p.grid()->GetText(2, 1), QStringLiteral("7"));
        p.panel->bosalt();
        QCOMPARE(p.grid()->MaxRows(), 0);
        QVERIFY(p.loads.isEmpty());
    }

    // The type-ahead compares in Turkish upper case from the start of the
    // box's column; a text that begins no name leaves the row alone.
    void typeAhead_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row"); // 0: nothing found
        // "ay" becomes "AY" and matches Ayşe, row 4.
        QTest::newRow("first name") << 0 << "ay" << 4;
        // In Turkish "i" becomes "İ", so it matches İsmail in row 2 and not ılgaz.
        QTest::newRow("dotted i is İ") << 0 << "i" << 2;
        // "ı" becomes "I", which matches ILGAZ in row 3.
        QTest::newRow("dotless ı is I") << 0 << "ı" << 3;
        // Both Işık (row 1) and Irmak (row 4) start with I; the first match from the top wins.
        QTest::newRow("surname dotless I") << 1 << "I" << 1;
        QTest::newRow("surname dotted i") << 1 << "i" << 3;
        QTest::newRow("inside a name is no match") << 1 << "mak" << 0;
        QTest::newRow("none") << 0 << "q" << 0;
    }
    void typeAhead()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, row);
        // Each row runs once with a loader and once without, so moving the row does not depend on
        // one.
        for (bool yukleyici : {true, false}) {
            Panel p({}, yukleyici);
            QSignalSpy arandi(p.panel, &PersonelPaneli::arandi);
            // Starting at row 5 lets a miss show up as the active row staying at 5.
            p.panel->satirSec(5);
            p.panel->txtAra[size_t(box)]->setText(text);
            // Box 0 searches grid column 1 and box 1 column 2; arandi carries that column once per
            // change of text.
            QCOMPARE(p.panel->aramaKolonu(), box + 1);
            QCOMPARE(arandi.size(), 1);
            QCOMPARE(arandi.first().first().toInt(), box + 1);
            QCOMPARE(p.grid()->ActiveRow(), row ? row : 5);
            // The loader is called only when a match moved the row.
            QCOMPARE(p.loads, yukleyici && row ? QVector<int>{row} : QVector<int>{});
        }
    }

    // "Sonrakine Git" from the active row: with both boxes empty the next
    // row, else the next row that begins with the last search, both round
    // to the top.
    void nextRow_data()
    {
        QTest::addColumn<int>("box"); // -1: both boxes empty
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row"); // 0: nothing happens
        QTest::newRow("empty: next") << -1 << "" << 2 << 3;
        QTest::newRow("empty: last row goes to the top") << -1 << "" << 5 << 1;
        // First names starting with A are Ali (row 1) and Ayşe (row 4), so from row 1 the next is
        // 4, and from 4 it wraps back to 1.
        QTest::newRow("search: next match") << 0 << "a" << 1 << 4;
        QTest::newRow("search: round to the first match") << 0 << "a" << 4 << 1;
        // Kaya is the only surname starting with K, so the search wraps round to the row it
        // started on.
        QTest::newRow("search: the only match stays") << 1 << "k" << 2 << 2;
        QTest::newRow("search: none") << 0 << "q" << 2 << 0;
        // A box holding only a blank finds nothing, rather than acting like two empty boxes.
        QTest::newRow("search: blanks only") << 0 << " " << 2 << 0;
    }
    void nextRow()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, row);
        PersonelPaneli::Secenekler s;
        s.sonraki = true;
        Panel p(s);
        // The text is typed before satirSec, because typing may already move the row; clearing
        // loads afterwards leaves only the button's load to check.
        if (box >= 0)
            p.panel->txtAra[size_t(box)]->setText(text);
        p.panel->satirSec(from);
        p.loads.clear();
        // sonrakiSatir reports the target without moving; the click must then move to that same
        // row and load it.
        QCOMPARE(p.panel->sonrakiSatir(), row);
        p.panel->btnSonraki->click();
        QCOMPARE(p.loads, row ? QVector<int>{row} : QVector<int>{});
        QCOMPARE(p.grid()->ActiveRow(), row ? row : from);
    }

    // An empty list goes nowhere, unless the screen empties its card with row 1.
    void nextRowOfAnEmptyList()
    {
        for (bool ilkSatir : {false, true}) {
            PersonelPaneli::Secenekler s;
            s.sonraki = true;
            s.bosListedeIlkSatir = ilkSatir;
            Panel p(s);
            // After bosalt the grid has no rows; the click loads row 1 only when
            // bosListedeIlkSatir is set, and the grid stays empty.
            p.panel->bosalt();
            p.panel->btnSonraki->click();
            QCOMPARE(p.loads, ilkSatir ? QVector<int>{1} : QVector<int>{});
            QCOMPARE(p.grid()->MaxRows(), 0);
        }
    }

    // The letters A to Z with the Turkish ones and "*"; the chosen one on
    // yellow, every other dark red, whatever was chosen before.
    void letters()
    {
        PersonelPaneli::Secenekler s;
        s.harfGenislik = 24;
        Panel p(s);
        // The button named optF_10 shows İ, and index 28 is the last, "*".
        QCOMPARE(p.window.findChild<QPushButton *>("optF_10")->text(), QStringLiteral("İ"));
        QCOMPARE(p.panel->optF[28]->text(), QStringLiteral("*"));
        QSignalSpy tiklandi(p.panel, &PersonelPaneli::harfTiklandi);
        // A click reports the button's index through harfTiklandi.
        p.panel->optF[21]->click();
        QCOMPARE(tiklandi.size(), 1);
        QCOMPARE(tiklandi.first().first().toInt(), 21);
        // Highlighting 3 and then 21 checks that 3 goes back to dark red on the default
        // background.
        p.panel->HarfVurgula(3);
        p.panel->HarfVurgula(21);
        const QColor sari = platform::ui::vbColor(0xFFFF00), koyuKirmizi = platform::ui::vbColor(0x80);
        for (int i : {0, 3, 28}) {
            QCOMPARE(p.panel->optF[size_t(i)]->palette().color(QPalette::ButtonText), koyuKirmizi);
            QCOMPARE(p.panel->optF[size_t(i)]->palette().color(QPalette::Button),
                     QApplication::palette().color(QPalette::Button));
        }
        QCOMPARE(p.panel->optF[21]->palette().color(QPalette::Button), sari);
        QCOMPARE(p.panel->optF[21]->palette().color(QPalette::ButtonText), QColor(Qt::black));
        // Letter clicks and highlighting never load a row.
        QVERIFY(p.loads.isEmpty());
    }

    // Seç and a double click choose; a failing reader leaves the list empty
    // after the error box.
    void codePickList()
    {
        testing::TestEnv env;
        env.installTemplates();
        QWidget window;
        core::KodSecimListesi liste(&window, QStringLiteral("XPButton5"), QStringLiteral("XPButton4"), true);
        // The frame takes the name XPFrm, the buttons take the names passed in, and it stays
        // hidden until shown.
        QCOMPARE(liste.objectName(), QStringLiteral("XPFrm"));
        QCOMPARE(liste.sec->objectName(), QStringLiteral("XPButton5"));
        QCOMPARE(liste.iptal->text(), QStringLiteral("İptal"));
        QVERIFY(liste.isHidden());
        // ListeDoldur calls the reader with a core::Database and puts each returned string in
        // lstBox.
        liste.ListeDoldur([](core::Database &) { return QStringList{"1 - Bir", "2 - İki"}; });
        QCOMPARE(liste.lstBox->count(), 2);
        QSignalSpy secildi(&liste, &core::KodSecimListesi::secildi);
        QSignalSpy iptal(&liste, &core::KodSecimListesi::iptalEdildi);
        // A Seç click and a double click each emit secildi; İptal emits iptalEdildi.
        liste.sec->click();
        emit liste.lstBox->itemDoubleClicked(liste.lstBox->item(1));
        liste.iptal->click();
        QCOMPARE(secildi.size(), 2);
        QCOMPARE(iptal.size(), 1);

        // A queued vbOK answers the error box, so the test does not wait on it.
        env.responder.answers << platform::ui::vbOK;
        // The reader throws; ListeDoldur must catch it, empty the list, show a box naming itself
        // and keep the program running.
        liste.ListeDoldur([](core::Database &) -> QStringList {
            throw platform::Error(platform::ErrObjectRequired, QStringLiteral("kayıp"));
        });
        QCOMPARE(liste.lstBox->count(), 0);
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains(QStringLiteral("ListeDoldur")));
        QVERIFY(!env.ended());
    }

    // The list widens to its longest line and stays inside its screen; a
    // line longer than the screen is wide wraps whole.
    void codePickListShowsItsLinesWhole_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("short") << 10 << true;
        QTest::newRow("50 capitals") << 50 << true;
        QTest::newRow("140 capitals") << 140 << false;
    }
    void codePickListShowsItsLinesWhole()
    {
        QFETCH(int, letters);
        QFETCH(bool, oneLine);
        testing::TestEnv env;
        env.installTemplates();
        QWidget window;
        // The window is 700 wide and the list sits at x 450 with width 200, so widening must also
        // move it left to stay inside.
        window.resize(700, 400);
        core::KodSecimListesi liste(&window, QStringLiteral("XPButton5"), QStringLiteral("XPButton4"), true);
        liste.setGeometry(450, 10, 200, 300);
        // The line is "255-" followed by the first `letters` characters of the repeated phrase.
        const QString line = QStringLiteral("255-") + QStringLiteral("ÖĞRENİM YARDIMI ").repeated(10).left(letters);
        liste.ListeDoldur([&](core::Database &) { return QStringList{QStringLiteral("1-BİR"), line}; });
        liste.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.rect().contains(liste.geometry()));

        const QListWidget *list = liste.lstBox;
        const QFontMetrics fm = list->fontMetrics();
        // Room the item needs beyond its text: the focus frame's horizontal margin plus one pixel,
        // on each side.
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        // Only the part of the second item inside the viewport counts, so clipped text fails.
        const QRect rect = list->visualItemRect(list->item(1)).intersected(list->viewport()->rect());
        if (oneLine) {
            QVERIFY(fm.horizontalAdvance(line) + margin <= rect.width());
            QVERIFY(rect.height() < 2 * fm.height());
        } else {
            // A line too wide for the window makes the list take the window's full width, and the
            // item must be tall enough for the wrapped text.
            QCOMPARE(liste.width(), window.width());
            const QRect need = fm.boundingRect(QRect(0, 0, rect.width() - margin, 10000), Qt::TextWordWrap, line);
            QVERIFY(need.height() >= 2 * fm.height());
            QVERIFY2(rect.height() >= need.height(),
                     qPrintable(QStringLiteral("needs %1 px, has %2").arg(need.height()).arg(rect.height())));
        }
    }
};

PERSONEL_TEST(TestStaffPanel);
#include "tst_staff_panel.moc"
