/*
 * Checks how a report layout takes its page margins from the per-machine margin file and how the
 * margin dialog edits them. MarginEnv resets the shared startup and active-report state, registers
 * the screens and makes the printer look available, so every test starts from a layout that can
 * run. The helpers seed the file's ar_A4YatayBordro section, run a MarginLayout, then compare the
 * twips it applied with the millimetres left in the file. The file goes sol, ust, sag, alt, while
 * the dialog's fields go left, right, top, bottom, so the helpers keep the two orders apart.
 */
#include "../report_test_layout.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_RprAyar.h"
#include "core/screens/screens.h"

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform::report;

namespace {
using Margins = QList<double>; // left, top, right, bottom

// Must be built before the layout, so the reset state is in place when the layout starts; its
// destructor clears the probe and the active report so the next test inherits neither.
struct MarginEnv {
    testing::TestEnv env;
    MarginEnv(bool withFolder = true)
    {
        core::resetStartupValues();
        core::resetActiveReportAyar();
        core::registerScreens(); // the margin tool finds its dialog by name
        Printer::setAvailabilityProbe([] { return true; });
        if (withFolder)
            QDir().mkpath(env.machineDir() + QStringLiteral("/Bosluk"));
    }
    ~MarginEnv()
    {
        Printer::setAvailabilityProbe({});
        core::resetActiveReportAyar();
    }
};

// Reads a key back through the same ini reader the program uses; the default section is the one
// MarginLayout runs under.
QString stored(const QString &key, const QString &section = QStringLiteral("ar_A4YatayBordro"))
{
    return core::IniOkuYaz(QStringLiteral("OKU"), core::MarginsFilePath(), section, key);
}

void store(const QStringList &values) // sol, ust, sag, alt; a null text leaves the key out
{
    const QStringList keys{"sol", "ust", "sag", "alt"};
    // Values are taken in file order, sol, ust, sag, alt; a row that uses QString() for a key
    // leaves that key absent rather than empty, which the left-only case relies on.
    for (int i = 0; i < 4; ++i)
        if (!values.at(i).isNull())
            core::WriteReportMargin(QStringLiteral("ar_A4YatayBordro"), keys.at(i), values.at(i));
}

Margins marginsOf(const Report &r)
{
    const PageSettings &p = r.pageSettings;
    return {p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin};
}

// Returns the texts in file order; the expected lists write a key that was never stored as an
// empty string.
QStringList storedAll() { return {stored("sol"), stored("ust"), stored("sag"), stored("alt")}; }

// The dialog as the margin tool opens it; `act` works it while it is open.
void withDialog(MarginEnv &e, MarginLayout &r, const std::function<void(frm_RprAyar &)> &act)
{
    // The responder stands in for every modal screen: only a frm_RprAyar is worked, and returning
    // 0 ends the modal call once act is done.
    e.env.responder.onModal = [&](QWidget *w) {
        auto *dialog = qobject_cast<frm_RprAyar *>(w);
        if (dialog)
            act(*dialog);
        return 0;
    };
    r.clickTool(core::ToolSayfaAyar);
    QVERIFY(e.env.responder.modalScreens.size() == 1);
}

void type(frm_RprAyar &d, const QStringList &values) // left, right, top, bottom
{
    for (int i = 0; i < 4; ++i)
        d.findChild<QLineEdit *>(QStringLiteral("XPText1_%1").arg(i))->setText(values.at(i));
}

QStringList fields(frm_RprAyar &d)
{
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << d.findChild<QLineEdit *>(QStringLiteral("XPText1_%1").arg(i))->text();
    return out;
}
} // namespace

class TestReportMargins : public QObject {
    Q_OBJECT
private slots:
    // Both directions cut to whole units at 56.7 twips per millimetre, as the rows bear out: 226
    // twips is 3.99 mm and gives 3, and 3 mm is 170.1 twips and gives 170, so a round trip can
    // lose almost a millimetre. The two x.5 rows sit either side of 4 mm, and 999 mm is 56643
    // twips, whose way back gives 998.
    void conversions_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("mm");
        QTest::addColumn<double>("back");
        QTest::newRow("226 cut to 3 mm") << 226.0 << 3 << 170.0;
        QTest::newRow("567 is 10 mm") << 567.0 << 10 << 567.0;
        QTest::newRow("56 is under a mm") << 56.0 << 0 << 0.0;
        QTest::newRow("226.5 rounds to even") << 226.5 << 3 << 170.0;
        QTest::newRow("227.5 rounds to even") << 227.5 << 4 << 226.0;
        QTest::newRow("999 mm") << 56643.0 << 998 << 56586.0;
    }
    void conversions()
    {
        QFETCH(double, twips);
        QFETCH(int, mm);
        QFETCH(double, back);
        QCOMPARE(core::TwipsToMm(twips), mm);
        QCOMPARE(core::MmToTwips(mm), back);
        QCOMPARE(core::MmToTwips(999), 56643.0);
    }

    // Stored text is trimmed and read with a comma as the decimal mark and a dot as a thousands
    // separator; a half goes to the even neighbour (7,5 gives 8, 6,5 gives 6), and text that is
    // not wholly a number, empty included, reads as 0.
    void storedValuesRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "7" << 7;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("half to even up") << "7,5" << 8;
        QTest::newRow("half to even down") << "6,5" << 6;
        QTest::newRow("a dot groups thousands") << "6.5" << 65;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("word") << "on" << 0;
        QTest::newRow("trailing letters") << "7mm" << 0;
    }
    void storedValuesRead()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(core::MarginValue(text), value);
    }

    // The layout's own margins are 340, 56, 396, 226 twips, which are written back as the cut
    // millimetres 5, 0, 6, 3. Stored values apply when left or top is non-zero, so 0 and 4 still
    // count; left and top both 0 or unreadable throw away the stored right and bottom as well.
    void applyRules_data()
    {
        QTest::addColumn<QStringList>("file");    // sol, ust, sag, alt as stored; null: missing
        QTest::addColumn<Margins>("margins");     // applied
        QTest::addColumn<QStringList>("after");   // in the file after the run
        const Margins own{340, 56, 396, 226};
        const QStringList ownMm{"5", "0", "6", "3"};
        QTest::newRow("nothing stored: own margins written")
            << QStringList{QString(), QString(), QString(), QString()} << own << ownMm;
        QTest::newRow("left only") << QStringList{"10", QString(), QString(), QString()} << Margins{567, 0, 0, 0}
                                   << QStringList{"10", "", "", ""};
        QTest::newRow("top only counts") << QStringList{"0", "4", "7", "7"} << Margins{0, 226, 396, 396}
                                         << QStringList{"0", "4", "7", "7"};
        QTest::newRow("left and top 0 lose right and bottom")
            << QStringList{"0", "0", "15", "15"} << own << ownMm;
        QTest::newRow("not numbers count as 0") << QStringList{"sol", "x", "15", "15"} << own << ownMm;
        // 2,5 rounds to 2 and 3,5 to 4, giving 113 and 226 twips, while the file keeps the texts
        // as they were.
        QTest::newRow("decimals rounded") << QStringList{"2,5", "3,5", "1", "1"} << Margins{113, 226, 56, 56}
                                          << QStringList{"2,5", "3,5", "1", "1"};
    }
    void applyRules()
    {
        QFETCH(QStringList, file);
        QFETCH(Margins, margins);
        QFETCH(QStringList, after);
        MarginEnv e;
        store(file);
        MarginLayout r;
        r.Run();
        QCOMPARE(marginsOf(r), margins);
        QCOMPARE(storedAll(), after);
        // The page is drawn with what was applied.
        QCOMPARE(r.Pages().first().byName(QStringLiteral("lblBaslik")).first().rect.topLeft(),
                 QPoint(int(margins.at(0)), int(margins.at(1))));
        QVERIFY(e.env.responder.messages.isEmpty());
    }

    // The first run finds no file and writes 5, 0, 6, 3 mm; the restart reads those back as 283,
    // 0, 340, 170 twips, which differ from the own margins by the cut in each direction.
    void secondRunUsesWhatTheFirstWrote()
    {
        MarginEnv e;
        MarginLayout r;
        r.Run();
        r.Restart();
        QCOMPARE(marginsOf(r), (Margins{283, 0, 340, 170}));
        const core::ActiveReportAyar &s = core::activeReportAyar();
        QCOMPARE((QList<int>{s.SolBosluk, s.UstBosluk, s.SagBosluk, s.AltBosluk}), (QList<int>{5, 0, 6, 3}));
    }

    void withoutTheFolderTheOwnMarginsServeEveryRun()
    {
        MarginEnv e(false);
        MarginLayout r;
        r.Run();
        r.Restart();
        QCOMPARE(marginsOf(r), (Margins{340, 56, 396, 226}));
        QVERIFY(!QFile::exists(core::MarginsFilePath()));
        QVERIFY(e.env.responder.messages.isEmpty());
    }

    // Stored as sol 10, ust 8, sag 12, alt 9, the fields open as 10, 12, 8, 9. Typing 20, 15, 5, 6
    // and pressing btnGoster saves them in file order as 20, 5, 15, 6, restarts the layout (starts
    // goes from 1 to 2) and leaves the dialog open; 15 mm right is 850.5 twips, cut to 850.
    void dialogShowsAndRunsAgain()
    {
        MarginEnv e;
        store({"10", "8", "12", "9"});
        MarginLayout r;
        r.Run();
        QStringList shown;
        int startsAfterShow = 0;
        bool visibleAfterShow = false;
        withDialog(e, r, [&](frm_RprAyar &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Sayfa Boşluk Ayarı"));
            QCOMPARE(core::activeReportAyar().AktifRapor.data(), &r);
            shown = fields(d);
            type(d, {"20", "15", "5", "6"});
            d.show();
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnGoster")), Qt::LeftButton);
            startsAfterShow = r.starts;
            visibleAfterShow = d.isVisible();
        });
        QCOMPARE(shown, (QStringList{"10", "12", "8", "9"})); // left, right, top, bottom
        QCOMPARE(startsAfterShow, 2);
        QVERIFY(visibleAfterShow);
        QCOMPARE(storedAll(), (QStringList{"20", "5", "15", "6"}));
        QCOMPARE(marginsOf(r), (Margins{1134, 283, 850, 340}));
    }

    // Two shows and a cancel make three restarts after the first run, four starts in all; the
    // cancel writes back the opening values, so 8 mm top returns as 453 twips and 12 mm right as
    // 680.
    void cancelAfterShowRestoresTheOpeningValues()
    {
        MarginEnv e;
        store({"10", "8", "12", "9"});
        MarginLayout r;
        r.Run();
        bool closed = false;
        withDialog(e, r, [&](frm_RprAyar &d) {
            d.show();
            type(d, {"20", "15", "5", "6"});
            d.btnGoster_Click();
            d.btnGoster_Click();
            d.btnIptal_Click();
            closed = !d.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(r.starts, 4);
        QCOMPARE(storedAll(), (QStringList{"10", "8", "12", "9"}));
        QCOMPARE(marginsOf(r), (Margins{567, 453, 680, 510}));
    }

    void zeroLeftAndTopAreNotKept()
    {
        MarginEnv e;
        store({"10", "8", "12", "9"});
        MarginLayout r;
        r.Run();
        QStringList shownAfter;
        withDialog(e, r, [&](frm_RprAyar &d) {
            type(d, {"0", "15", "0", "6"});
            d.btnKatdet_Click();
            shownAfter = fields(d);
        });
        // The restart applied the layout's own margins and wrote them back.
        QCOMPARE(marginsOf(r), (Margins{340, 56, 396, 226}));
        QCOMPARE(storedAll(), (QStringList{"5", "0", "6", "3"}));
        QCOMPARE(shownAfter, (QStringList{"0", "15", "0", "6"}));
    }

    // Empty text and a lone dot read as 0 by the same rules as stored text, so left and top are
    // both 0 and the own margins apply; the program must not end over such input.
    void unreadableFieldsCountAsZero()
    {
        MarginEnv e;
        store({"10", "8", "12", "9"});
        MarginLayout r;
        r.Run();
        withDialog(e, r, [&](frm_RprAyar &d) {
            type(d, {"", "1,", ".", "7"});
            d.btnKatdet_Click();
        });
        QVERIFY(!e.env.ended());
        QCOMPARE(marginsOf(r), (Margins{340, 56, 396, 226}));
    }

    // A field drops letters and the dot while keeping digits and the comma; Return and Down move
    // focus to the next field, Up to the previous one.
    void fieldsTakeDigitsAndMoveWithEnter()
    {
        MarginEnv e;
        MarginLayout r;
        r.Run();
        withDialog(e, r, [&](frm_RprAyar &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QLineEdit *left = d.XPText1[0];
            left->setFocus();
            left->clear();
            // A decimal shows as typed, never cut back to its mark.
            QTest::keyClicks(left, QStringLiteral("1a2,x3.4"));
            QCOMPARE(left->text(), QStringLiteral("12,34"));
            QTest::keyClick(left, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d.XPText1[1]);
            QTest::keyClick(d.XPText1[1], Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), d.XPText1[2]);
            QTest::keyClick(d.XPText1[2], Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), d.XPText1[1]);
            QCOMPARE(d.Label1[3]->text(), QStringLiteral("Alttan"));
            QCOMPARE(d.btnKatdet->text(), QStringLiteral("Kaydet ve Çık"));
            d.close();
        });
    }
};

PERSONEL_TEST(TestReportMargins);
#include "tst_report_margins.moc"
