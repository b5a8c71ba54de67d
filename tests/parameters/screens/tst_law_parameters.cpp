/*
 * Tests the law parameter sets that are stored by their start date in the sabit database. Both
 * levels are covered: the model calls that save, list, read, pick the set in force and check fit,
 * and the frm_kanunParametreleri screen that edits those sets. Model tests store sets built by
 * makeSet and read them back through helpers that each open the database for one call. Screen
 * tests open the screen, type into its grids through typeCell, click its buttons and then read the
 * messages recorded by env.responder and the sets stored afterwards. Across both levels a set may
 * hold at most eleven tax brackets, and a bracket whose limit is 0 or empty is not stored.
 */
#include "box_answerer.h"
#include "db_files.h"
#include "fixture.h"
#include "institution_db.h"
#include "real_message_box.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "parameters/screens/frm_kanunParametreleri.h"
#include "parameters/model/law_parameters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

using namespace parameters;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

// Fills only the fields the tests read. Amount 3 is asgari and amount 1 is 7.5 times it: for 10008
// that is 75060, which deleteKeyEmptiesAValueCell reads back as "75060,00". Rates 0 and 4 are 2
// and 7.59, hours are 8, the choice is "S" and the brackets are as passed.
KanunParametreSeti makeSet(const QDate &date, double asgari, QVector<VergiMatrahi> brackets = {})
{
    KanunParametreSeti set;
    set.GecerlilikTarihi = date;
    set.tutarlar[3] = asgari;
    set.tutarlar[1] = asgari * 7.5;
    set.oranlar[0] = 2;
    set.oranlar[4] = 7.59;
    set.gunlukCalismaSaati = 8;
    set.sskTabanSecimi = QStringLiteral("S");
    set.matrahlar = brackets;
    return set;
}

// Each of these helpers opens the sabit database for its one call.
void store(const KanunParametreSeti &set)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    ParametreSetiKaydet(db, set);
}

QList<QDate> storedDates()
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    return GecerlilikTarihleri(db);
}

std::optional<KanunParametreSeti> storedSet(const QDate &date)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    return ParametreSetiOku(db, date);
}

// The grid's GetText takes the column first; this helper takes the row first.
QString cellText(Grid *grid, int row = 1, int col = 1) { return grid->GetText(col, row); }

} // namespace

class TestLawParameters : public QObject {
    Q_OBJECT
private slots:
    void setInForce_data()
    {
        QTest::addColumn<QDate>("at");
        QTest::addColumn<QDate>("expected"); // invalid: no set in force
        // With sets from 2022-01-01, 2022-07-01 and 2023-01-01, the set in force is the one with
        // the latest date not after the given day; before the first date there is none.
        QTest::newRow("before every date") << QDate(2021, 12, 31) << QDate();
        QTest::newRow("on the first date") << QDate(2022, 1, 1) << QDate(2022, 1, 1);
        QTest::newRow("the day before the second") << QDate(2022, 6, 30) << QDate(2022, 1, 1);
        QTest::newRow("inside the second") << QDate(2022, 7, 31) << QDate(2022, 7, 1);
        QTest::newRow("years later") << QDate(2030, 5, 1) << QDate(2023, 1, 1);
    }
    void setInForce()
    {
        QFETCH(QDate, at);
        QFETCH(QDate, expected);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // Stored out of date order on purpose.
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}, {150000, 20}}));
        store(makeSet(QDate(2022, 1, 1), 5004, {{32000, 15}, {70000, 20}, {250000, 27}}));
        store(makeSet(QDate(2022, 7, 1), 6471, {{32000, 15}}));

        core::Database db = core::OpenDataDb(core::dbSabit);
        // For example 2022-06-30 falls under the 2022-01-01 set and 2030-05-01 under the
        // 2023-01-01 set.
        const auto set = YururluktekiSet(db, at);
        QCOMPARE(set.has_value(), expected.isValid());
        if (!set)
            return;
        QCOMPARE(set->GecerlilikTarihi, expected);
        // Compared with a direct read of the expected date, to show that the set in force carries
        // that date's amounts and brackets.
        const auto exact = ParametreSetiOku(db, expected);
        QCOMPARE(set->tutarlar, exact->tutarlar);
        QCOMPARE(set->matrahlar.size(), exact->matrahlar.size());
    }

    // Stored and shown in the order typed; the set in force comes sorted by
    // limit, as the calculation walks it.
    void bracketsKeepTheirOrderAndTheLoaderSortsThem()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        QVector<VergiMatrahi> brackets;
        // Eleven brackets typed in descending order, from 11000 with rate 11 down to 1000 with
        // rate 1.
        for (int i = 11; i >= 1; --i) // descending, eleven of them
            brackets.append({i * 1000.0, double(i)});
        // At index 3 this makes twelve rows, but the zero limit is dropped, so eleven are stored.
        brackets.insert(3, {0, 40}); // a limit of 0 is not stored
        store(makeSet(QDate(2024, 1, 1), 20002.5, brackets));

        core::Database db = core::OpenDataDb(core::dbSabit);
        // The stored list keeps the typed order, 11000 first and 1000 last.
        const QVector<VergiMatrahi> all = VergiMatrahlariOku(db, QDate(2024, 1, 1));
        QCOMPARE(all.size(), 11);
        QCOMPARE(all.first().vergimatrahi, 11000.0);
        QCOMPARE(all.last().vergimatrahi, 1000.0);
        const auto inForce = YururluktekiSet(db, QDate(2024, 1, 31));
        // The set in force is sorted ascending: row i has limit (i+1)*1000 and rate i+1, so row 0
        // is 1000 with rate 1.
        QCOMPARE(inForce->matrahlar.size(), kEnFazlaMatrah);
        for (int i = 0; i < kEnFazlaMatrah; ++i) {
            QCOMPARE(inForce->matrahlar[i].vergimatrahi, (i + 1) * 1000.0);
            QCOMPARE(inForce->matrahlar[i].Orani, double(i + 1));
        }
        QCOMPARE(inForce->tutarlar[3], 20002.5);
        QCOMPARE(inForce->oranlar[4], 7.59);
        QCOMPARE(inForce->gunlukCalismaSaati, 8.0);
        QCOMPARE(inForce->sskTabanSecimi, QStringLiteral("S"));
    }

    // More brackets than the calculation holds: neither stored nor loaded.
    void aTwelfthBracketIsRefused()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        const QDate date(2024, 1, 1);
        QVector<VergiMatrahi> twelve;
        for (int i = 1; i <= 12; ++i)
            twelve.append({i * 1000.0, double(i)});
        core::Database db = core::OpenDataDb(core::dbSabit);
        // Runs the work and returns the number and description of a platform::Error, or 0 with an
        // empty text, so one comparison checks both the number and the message.
        auto failure = [](auto &&work) -> std::pair<int, QString> {
            try {
                work();
            } catch (const platform::Error &e) {
                return {e.number(), e.description()};
            }
            return {0, QString()};
        };
        const QString why = QStringLiteral("01.01.2024 tarihli parametrelerde 12 vergi matrahı var. "
                                           "Bir geçerlilik tarihine en fazla 11 vergi matrahı girilebilir.");
        // Twelve non-zero limits: the save throws ErrSubscriptOutOfRange with the date and the
        // count in its text, and no date is stored.
        QCOMPARE(failure([&] { ParametreSetiKaydet(db, makeSet(date, 1, twelve)); }),
                 std::make_pair(int(platform::ErrSubscriptOutOfRange), why));
        QVERIFY(GecerlilikTarihleri(db).isEmpty());

        // A twelfth row with a limit of 0 is not stored, so it does not count.
        twelve[11].vergimatrahi = 0;
        // The twelfth limit is now 0, so the same save succeeds with eleven rows.
        ParametreSetiKaydet(db, makeSet(date, 1, twelve));
        QCOMPARE(VergiMatrahlariOku(db, date).size(), 11);

        // Twelve that came in some other way are not loaded.
        db.execute("INSERT INTO VergiMatrahlari (GecerlilikTarihi, vergimatrahi, Orani) VALUES ('2024-01-01', 500, 5)");
        QCOMPARE(failure([&] { YururluktekiSet(db, QDate(2024, 6, 30)); }),
                 std::make_pair(int(platform::ErrSubscriptOutOfRange), why));
    }

    // A failing bracket insert leaves the stored set exactly as it was.
    void failedSaveChangesNothing()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        const QDate date(2023, 7, 1);
        store(makeSet(date, 13414.5, {{70000, 15}, {150000, 20}}));
        {
            core::Database db = core::OpenDataDb(core::dbSabit);
            // The trigger aborts any bracket insert with rate 99. The first save replaces the
            // stored date and fails on its second bracket after the first has gone in; the second
            // save adds a new date.
            db.execute("CREATE TRIGGER refuse BEFORE INSERT ON VergiMatrahlari WHEN NEW.Orani = 99 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            QVERIFY_THROWS_EXCEPTION(platform::Error,
                                     ParametreSetiKaydet(db, makeSet(date, 1, {{1000, 10}, {2000, 99}, {3000, 30}})));
            QVERIFY_THROWS_EXCEPTION(platform::Error,
                                     ParametreSetiKaydet(db, makeSet(QDate(2023, 8, 1), 1, {{2000, 99}})));
        }
        // After both failures there is still only the first date, with its amount 13414.5 and its
        // two brackets.
        QCOMPARE(storedDates(), QList<QDate>{date});
        const auto set = storedSet(date);
        QCOMPARE(set->tutarlar[3], 13414.5);
        QCOMPARE(set->matrahlar.size(), 2);
        QCOMPARE(set->matrahlar[1].vergimatrahi, 150000.0);
    }

    void emptyTableShowsOneEmptyRowAndSavesNothing()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // On an empty table the date list shows one empty row and the bracket grid none; a save
        // shows no message, stores nothing and closes the screen.
        QCOMPARE(screen->sprTarihler->MaxRows(), 1);
        QCOMPARE(cellText(screen->sprTarihler), QString());
        QCOMPARE(screen->sprMatrahlar->MaxRows(), 0);
        screen->XPButton1->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(storedDates().isEmpty());
        QVERIFY(unloaded(screen));
    }

    void newDateIsStoredWithItsBrackets()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2022, 1, 1), 5004));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // Loading shows the newest set, with a comma for the decimals and two places.
        QCOMPARE(cellText(screen->sprDoubleS[3]), QStringLiteral("5004,00"));

        // A new date adds an empty row at the top, pushes the stored date to row 2, clears the
        // amounts and ticks neither option.
        screen->XPButton3->click(); // Yeni Tarih
        QCOMPARE(screen->sprTarihler->MaxRows(), 2);
        QCOMPARE(cellText(screen->sprTarihler, 2), QStringLiteral("01.01.2022"));
        QCOMPARE(screen->sprTarihler->ActiveRow(), 1);
        QCOMPARE(cellText(screen->sprDoubleS[3]), QString());
        QVERIFY(!screen->optSSK->isChecked() && !screen->optAsgari->isChecked());

        QVERIFY(typeCell(screen->sprTarihler, 1, 1, "01.07.2023"));
        QVERIFY(typeCell(screen->sprDoubleS[3], 1, 1, "13414,50"));
        QVERIFY(typeCell(screen->sprDoubleS[1], 1, 1, "100608,9"));
        // The entry check takes at most 99.999.999,99 here, so this is refused, one message is
        // shown and the box keeps its value.
        QVERIFY(!typeCell(screen->sprDoubleS[0], 1, 1, "123456789")); // nine integer digits
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("\"SSK Tabanı (Nor./Emek.)\" kutusuna yazılan \"123456789\" değeri alınmadı: bu kutuya "
                                "0,00 ile 99.999.999,99 arasında bir değer girilebilir. Kutu önceki değerini korudu."));
        env.responder.messages.clear();
        QVERIFY(typeCell(screen->sprSingleS[0], 1, 1, "2"));
        QVERIFY(typeCell(screen->sprSingleS[4], 1, 1, "7,59"));
        screen->txtCalismaSaati->setText("7");
        screen->optAsgari->setChecked(true);
        // Five rows: 70000/15 is stored, the 0 and empty limits are dropped, 150000 with an empty
        // rate is stored with rate 0, and 550000/27 is stored; three in all.
        const QStringList limits{"70000", "0", "", "150000", "550000"};
        const QStringList rates{"15", "40", "35", "", "27"};
        QCOMPARE(screen->sprMatrahlar->MaxRows(), 1); // the empty row of a set without brackets
        for (int i = 0; i < limits.size(); ++i) {
            if (i > 0) {
                // Each new bracket row becomes the active row, i + 1.
                screen->XPButton4->click(); // Yeni Matrah Gir
                QCOMPARE(screen->sprMatrahlar->ActiveRow(), i + 1);
            }
            typeCell(screen->sprMatrahlar, i + 1, 1, limits[i]);
            typeCell(screen->sprMatrahlar, i + 1, 2, rates[i]);
        }
        QCOMPARE(screen->sprMatrahlar->MaxRows(), 5);

        screen->XPButton1->click(); // Kaydet
        // A save shows the single success box with the Information icon and closes the screen.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Korvan Vuridavuru"));
        QCOMPARE(env.responder.last().icon(), ui::Icon::Information);
        QVERIFY(unloaded(screen));

        const auto set = storedSet(QDate(2023, 7, 1));
        QVERIFY(set);
        QCOMPARE(set->tutarlar[3], 13414.5);
        QCOMPARE(set->tutarlar[1], 100608.9);
        QCOMPARE(set->tutarlar[0], 0.0);
        QCOMPARE(set->oranlar[0], 2.0);
        QCOMPARE(set->oranlar[4], 7.59);
        QCOMPARE(set->gunlukCalismaSaati, 7.0);
        // With optAsgari ticked the choice is stored empty; makeSet's "S" reloads as optSSK, as
        // the older set shows below.
        QCOMPARE(set->sskTabanSecimi, QString());
        QCOMPARE(set->matrahlar.size(), 3); // limits 0 and empty are left out
        QCOMPARE(set->matrahlar[0].vergimatrahi, 70000.0);
        QCOMPARE(set->matrahlar[1].vergimatrahi, 150000.0);
        QCOMPARE(set->matrahlar[1].Orani, 0.0); // an empty rate
        QCOMPARE(set->matrahlar[2].Orani, 27.0);

        // Opened again: newest first, the newest set shown.
        QPointer<frm_kanunParametreleri> again = new frm_kanunParametreleri;
        again->Form_Load();
        QCOMPARE(again->sprTarihler->MaxRows(), 2);
        QCOMPARE(cellText(again->sprTarihler, 1), QStringLiteral("01.07.2023"));
        QCOMPARE(cellText(again->sprTarihler, 2), QStringLiteral("01.01.2022"));
        QCOMPARE(cellText(again->sprDoubleS[3]), QStringLiteral("13414,50"));
        QCOMPARE(cellText(again->sprDoubleS[0]), QStringLiteral("0,00"));
        QCOMPARE(again->txtCalismaSaati->text(), QStringLiteral("7"));
        QVERIFY(again->optAsgari->isChecked());
        QCOMPARE(again->sprMatrahlar->MaxRows(), 3);
        QCOMPARE(cellText(again->sprMatrahlar, 3, 1), QStringLiteral("550000,00"));

        // A click on the older date shows its set; it has no brackets.
        emit again->sprTarihler->Click(1, 2);
        QCOMPARE(cellText(again->sprDoubleS[3]), QStringLiteral("5004,00"));
        QVERIFY(again->optSSK->isChecked());
        QCOMPARE(again->sprMatrahlar->MaxRows(), 1);
        QCOMPARE(cellText(again->sprMatrahlar, 1, 1), QString());
        delete again;
    }

    void savingAStoredDateReplacesItsSet()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}, {150000, 20}, {550000, 27}}));
        store(makeSet(QDate(2023, 7, 1), 13414.5, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // Row 2 is both clicked and made active, so the save writes back to 2023-01-01 rather than
        // to the newest date.
        emit screen->sprTarihler->Click(1, 2);
        screen->sprTarihler->SetActiveCell(1, 2);
        QCOMPARE(screen->sprMatrahlar->MaxRows(), 3);
        typeCell(screen->sprDoubleS[3], 1, 1, "10500");
        // A limit of 0 on row 2 drops 150000, leaving 70000 and 550000.
        typeCell(screen->sprMatrahlar, 2, 1, "0"); // drops the second bracket
        screen->XPButton1->click();
        QVERIFY(unloaded(screen));

        // Dates come back newest first.
        QCOMPARE(storedDates(), (QList<QDate>{QDate(2023, 7, 1), QDate(2023, 1, 1)}));
        const auto set = storedSet(QDate(2023, 1, 1));
        QCOMPARE(set->tutarlar[3], 10500.0);
        QCOMPARE(set->matrahlar.size(), 2);
        QCOMPARE(set->matrahlar[1].vergimatrahi, 550000.0);
        QCOMPARE(storedSet(QDate(2023, 7, 1))->tutarlar[3], 13414.5);
    }

    void typingOverAListedDateAddsANewSet()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // Typing over the listed date, here with slashes, saves the shown values under the new
        // date and keeps the old one.
        QVERIFY(typeCell(screen->sprTarihler, 1, 1, "15/03/2023"));
        screen->XPButton1->click();
        QCOMPARE(storedDates(), (QList<QDate>{QDate(2023, 3, 15), QDate(2023, 1, 1)}));
        QCOMPARE(storedSet(QDate(2023, 3, 15))->matrahlar.size(), 1);
        QCOMPARE(storedSet(QDate(2023, 3, 15))->tutarlar[3], 10008.0);
    }

    // A changed amount or tax bracket is not dropped on the way out: the
    // real question, answered by keys, stays ("İptal"), leaves it
    // ("Hayır") or saves it ("Evet").
    void changedSetAsksOnTheWayOut_data()
    {
        QTest::addColumn<QString>("degisen"); // "amount", "bracket"
        QTest::addColumn<QString>("yol");     // "exit", "date", "new date", "close"
        QTest::addColumn<QString>("cevap");   // "Escape", "No", "Enter"
        // Two changes times four ways out times three answers give 24 rows.
        for (const QString &degisen : {QStringLiteral("amount"), QStringLiteral("bracket")})
            for (const QString &yol : {QStringLiteral("exit"), QStringLiteral("date"), QStringLiteral("new date"),
                                       QStringLiteral("close")})
                for (const QString &cevap : {QStringLiteral("Escape"), QStringLiteral("No"), QStringLiteral("Enter")})
                    QTest::newRow(qPrintable(degisen + ", " + yol + ", " + cevap)) << degisen << yol << cevap;
    }
    void changedSetAsksOnTheWayOut()
    {
        QFETCH(QString, degisen);
        QFETCH(QString, yol);
        QFETCH(QString, cevap);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        store(makeSet(QDate(2023, 7, 1), 13414.5, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        // Delete-on-close makes a closing path destroy the screen, so the QPointer then reads
        // null.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        // The window must be active before the key clicks go to the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        Grid *kutu = degisen == "amount" ? screen->sprDoubleS[3] : screen->sprMatrahlar;
        kutu->SetActiveCell(1, 1);
        kutu->setFocus();
        // Types 80000 and commits it with Tab; the cell then shows "80000,00".
        for (const char c : QByteArray("80000"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(cellText(kutu), QStringLiteral("80000,00"));

        // Real message boxes are shown, and BoxAnswerer answers the first of them with this row's
        // key; the way out runs inside testing::inEventLoop.
        testing::RealMessageBoxes realBoxes;
        testing::BoxAnswerer answerer({cevap});
        testing::inEventLoop([&] {
            if (yol == "exit") {
                QTest::mouseClick(screen->XPButton2, Qt::LeftButton);
            } else if (yol == "date") {
                Grid *g = screen->sprTarihler;
                // Clicks the centre of row index 1, the older date 2023-01-01.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
            } else if (yol == "new date") {
                QTest::mouseClick(screen->XPButton3, Qt::LeftButton);
            } else {
                screen->close();
            }
        });
        QCoreApplication::processEvents();
        QVERIFY(!answerer.stuck);
        const QString soru = QStringLiteral("Yaptığınız değişiklikleri kaydetmemişsiniz.\nŞimdi kaydetmek istermisiniz ?");
        QCOMPARE(answerer.texts.value(0), soru);

        const auto set = storedSet(QDate(2023, 7, 1));
        const double kayitli = degisen == "amount" ? set->tutarlar[3] : set->matrahlar.value(0).vergimatrahi;
        // The edit is on the newest set, 2023-07-01: Enter stores 80000; otherwise the old value
        // stays, 13414.5 for the amount or 70000 for the first limit. The older set is never
        // touched.
        QCOMPARE(kayitli, cevap == "Enter" ? 80000.0 : degisen == "amount" ? 13414.5 : 70000.0);
        QCOMPARE(storedSet(QDate(2023, 1, 1))->tutarlar[3], 10008.0);
        // Escape keeps the screen with the typed value, one question only, and the same active row
        // and rows in the date list.
        if (cevap == "Escape") {
            QVERIFY(!unloaded(screen));
            QCOMPARE(answerer.texts.size(), 1);
            QCOMPARE(cellText(kutu), QStringLiteral("80000,00"));
            QCOMPARE(screen->sprTarihler->ActiveRow(), 1);
            QCOMPARE(screen->sprTarihler->MaxRows(), 2);
        } else {
            if (cevap == "Enter")
                QCOMPARE(answerer.texts.value(1), QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
            // After No or Enter, only exit and close unload the screen; the date path shows the
            // older set and the new-date path clears the amounts.
            const bool kapanir = yol == "exit" || yol == "close";
            QCOMPARE(unloaded(screen), kapanir);
            if (yol == "date")
                QCOMPARE(cellText(screen->sprDoubleS[3]), QStringLiteral("10008,00"));
            if (yol == "new date")
                QCOMPARE(cellText(screen->sprDoubleS[3]), QString());
        }
        // When the screen already deleted itself the QPointer is null, and deleting null does
        // nothing.
        delete screen.data();
    }

    void failingSaveGoesToTheErrorBox()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}, {150000, 20}}));
        // In the template too, so that the file keeps its template's shape.
        testing::changedWithTemplate(core::dbPath(core::dbSabit),
                                     "CREATE TRIGGER refuse BEFORE INSERT ON VergiMatrahlari WHEN NEW.Orani = 99 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        typeCell(screen->sprDoubleS[3], 1, 1, "1");
        // Row 2 of the stored set is 150000/20; rate 99 there fires the trigger, so the save fails
        // after the amount change.
        typeCell(screen->sprMatrahlar, 2, 2, "99");
        screen->XPButton1->click();
        // One error box naming AyrintiKaydet; the program goes on, the screen still closes and the
        // stored set keeps 10008 and rate 20.
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains(QStringLiteral("AyrintiKaydet")));
        QVERIFY(!env.ended());
        QVERIFY(unloaded(screen)); // closes after the error box too
        const auto set = storedSet(QDate(2023, 1, 1));
        QCOMPARE(set->tutarlar[3], 10008.0);
        QCOMPARE(set->matrahlar.size(), 2);
        QCOMPARE(set->matrahlar[1].Orani, 20.0);
    }

    // Another program puts a trigger into sabit.mdb while the screen is
    // open: the save is refused in the opener's words, as a refusal and not
    // a program error; nothing is stored and the trigger never runs.
    void foreignTriggerRefusesTheSave()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}, {150000, 20}}));
        const QString sabit = core::dbPath(core::dbSabit);
        // Gives the foreign trigger a row to update, so a run of it would change the file's bytes.
        testing::insertRow(core::dbSabit, "GiderTanimlari", {{"TanimKodu", 3}, {"TanimAciklamasi", "Avans"}});
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // The trigger is added through another connection after the screen has loaded.
        platform::db::Database(sabit).execute(
            "CREATE TRIGGER Degistir AFTER INSERT ON VergiMatrahlari BEGIN UPDATE GiderTanimlari SET TanimAciklamasi = "
            "'Degisti'; END");
        const QByteArray before = testing::bytesOf(sabit);
        typeCell(screen->sprDoubleS[3], 1, 1, "1");
        screen->XPButton1->click(); // Kaydet
        QCOMPARE(env.responder.messages.size(), 1);
        // The refusal names the file and the trigger under the DİKKAT title; the program goes on
        // and the file's bytes are unchanged.
        QCOMPARE(env.responder.last().text, sabit + " bu programın veritabanına uymuyor; tetikleyiciler: Degistir.");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(!env.ended());
        QCOMPARE(testing::bytesOf(sabit), before);
    }

    void theScreenRefusesATwelfthBracket_data()
    {
        QTest::addColumn<int>("brackets");
        QTest::newRow("eleven are stored") << 11;
        QTest::newRow("twelve are refused") << 12;
    }
    void theScreenRefusesATwelfthBracket()
    {
        QFETCH(int, brackets);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        typeCell(screen->sprDoubleS[3], 1, 1, "11000");
        // The stored bracket is row 1; rows 2 up to the row count are added with limit row*70000,
        // for example 140000 on row 2, and rate 20.
        for (int row = 2; row <= brackets; ++row) {
            screen->XPButton4->click(); // Yeni Matrah Gir
            QVERIFY(typeCell(screen->sprMatrahlar, row, 1, QString::number(row * 70000)));
            QVERIFY(typeCell(screen->sprMatrahlar, row, 2, "20"));
        }
        screen->XPButton1->click(); // Kaydet
        QCOMPARE(env.responder.messages.size(), 1);
        const auto set = storedSet(QDate(2023, 1, 1));
        if (brackets == 11) {
            QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
            QCOMPARE(set->matrahlar.size(), 11);
            QCOMPARE(set->tutarlar[3], 11000.0);
        } else {
            // Twelve are refused with a Critical box and nothing is stored: one bracket and 10008
            // remain.
            QCOMPARE(env.responder.last().text,
                     QStringLiteral("Bir geçerlilik tarihine en fazla 11 vergi matrahı girilebilir."));
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
            QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
            QCOMPARE(set->matrahlar.size(), 1);
            QCOMPARE(set->tutarlar[3], 10008.0);
        }
        delete screen;
    }

    // A value that does not fit where the set stores it is refused by the
    // name of its box; nothing of the set is stored and the screen stays.
    // The amount columns keep a top bracket far above any base.
    // The fit check without a screen: the first value a save cannot keep, in
    // the screen's order; brackets without a limit are not kept, so not checked.
    void fitCheckNamesTheFirstValueThatDoesNotFit_data()
    {
        QTest::addColumn<QString>("change");
        // alan is the refused field, cast to int, or -1; sira is the index within that field.
        QTest::addColumn<int>("alan"); // -1: the set fits
        QTest::addColumn<int>("sira");
        QTest::newRow("all fit") << "" << -1 << 0;
        QTest::newRow("negative amount") << "tutar3=-1" << int(SigmayanDeger::Tutar) << 3;
        QTest::newRow("amount not a number") << "tutar0=nan" << int(SigmayanDeger::Tutar) << 0;
        // Both amount 11 and rate 0 are out of range; amounts are checked first, so amount 11 is
        // named.
        QTest::newRow("amount before rate") << "tutar11=1e14,oran0=101" << int(SigmayanDeger::Tutar) << 11;
        QTest::newRow("rate above 100") << "oran4=100.01" << int(SigmayanDeger::Oran) << 4;
        QTest::newRow("half hours") << "saat=7.5" << int(SigmayanDeger::CalismaSaati) << 0;
        // 256 is one above the largest byte value.
        QTest::newRow("hours above a byte") << "saat=256" << int(SigmayanDeger::CalismaSaati) << 0;
        QTest::newRow("bracket limit") << "limit1=1e14" << int(SigmayanDeger::MatrahSiniri) << 1;
        QTest::newRow("bracket rate") << "rate2=150" << int(SigmayanDeger::MatrahOrani) << 2;
        // A bracket with limit 0 is not kept, so its rate 150 is not checked.
        QTest::newRow("rate of a bracket without limit") << "limit2=0,rate2=150" << -1 << 0;
    }
    void fitCheckNamesTheFirstValueThatDoesNotFit()
    {
        QFETCH(QString, change);
        QFETCH(int, alan);
        QFETCH(int, sira);
        KanunParametreSeti set;
        set.tutarlar.fill(1000);
        set.oranlar.fill(1);
        set.gunlukCalismaSaati = 8;
        // The top limit 9999999999999.99 is the largest amount that fits, so the unchanged set
        // passes.
        set.matrahlar = {{110000, 15}, {230000, 20}, {9999999999999.99, 27}};
        // Each part is key=value: tutarN, oranN, saat, limitN, or else rateN for a bracket's rate;
        // "nan" is turned into NaN.
        for (const QString &part : change.split(u',', Qt::SkipEmptyParts)) {
            const QString key = part.section(u'=', 0, 0);
            const double v = part.section(u'=', 1).toDouble();
            const double value = part.section(u'=', 1) == u"nan" ? std::nan("") : v;
            if (key.startsWith(u"tutar"))
                set.tutarlar[key.mid(5).toInt()] = value;
            else if (key.startsWith(u"oran"))
                set.oranlar[key.mid(4).toInt()] = value;
            else if (key == u"saat")
                set.gunlukCalismaSaati = value;
            else if (key.startsWith(u"limit"))
                set.matrahlar[key.mid(5).toInt()].vergimatrahi = value;
            else
                set.matrahlar[key.mid(4).toInt()].Orani = value;
        }
        // Returns the first value that does not fit, with its field and index, or nothing.
        const std::optional<SigmayanDeger> found = sigmayanDeger(set);
        QCOMPARE(found.has_value(), alan >= 0);
        if (found) {
            QCOMPARE(int(found->alan), alan);
            QCOMPARE(found->sira, sira);
        }
    }

    void aValueThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: the set is stored
        QTest::addColumn<double>("kept");     // the value stored for the box
        const QString tutar = QStringLiteral("0 ile 9.999.999.999.999,99 arasında bir tutar");
        const QString oran = QStringLiteral("0 ile 100 arasında bir oran");
        const QString saat = QStringLiteral("tam saat");
        // Builds the save-time refusal from the box name, the value as shown and what the box
        // takes.
        auto refused = [](const QString &box, const QString &shown, const QString &takes) {
            return QStringLiteral("\"%1\" kutusundaki \"%2\" değeri saklanamaz: bu kutuya %3 girilebilir. "
                                  "Parametreler kaydedilmedi.")
                .arg(box, shown, takes);
        };
        // Nine and thirteen integer digits are both within the top bracket's range and are stored.
        QTest::newRow("top bracket of nine digits") << "limit" << "999.999.999" << QString() << 999999999.0;
        QTest::newRow("top bracket of thirteen digits")
            << "limit" << "9999999999999,99" << QString() << 9999999999999.99;
        // Values the program writes (the remote update) beyond what typing
        // takes are held to what the set stores.
        QTest::newRow("written bracket of fourteen digits")
            << "written limit" << "10000000000000" << refused("Vergi Matrahı, 2. satır", "10000000000000,00", tutar)
            << 0.0;
        QTest::newRow("written bracket rate above 100")
            << "written rate" << "150" << refused("Oranı, 2. satır", "150,00", oran) << 0.0;
        // Rate 150 on a row without a limit is accepted, because the row is dropped.
        QTest::newRow("written rate above 100 on a row without limit") << "written rateOnly" << "150" << QString()
                                                                       << 0.0;
        // Eight integer digits are the most that typing takes for an amount.
        QTest::newRow("amount of eight integer digits") << "amount0" << "99999999,99" << QString() << 99999999.99;
        // Amounts the program writes are not held to the eight digits of typing.
        QTest::newRow("written amount of nine digits") << "written amount0" << "123456789" << QString() << 123456789.0;
        QTest::newRow("written disability amount of fourteen digits")
            << "written amount9" << "12345678901234" << refused("Sakatlık İndirimi 2-", "12345678901234,00", tutar)
            << 0.0;
        QTest::newRow("written rate above 100")
            << "written rate0" << "100.5" << refused("İşsizlik Sigortası (İşveren %)", "100,50", oran) << 0.0;
        QTest::newRow("rate of 100") << "rate0" << "100" << QString() << 100.0;
        // A decimal typed into the hours shows whole and is refused as typed.
        QTest::newRow("half hours") << "hours" << "7,5" << refused("Günlük Çalışma Saati", "7,5", saat) << 0.0;
        QTest::newRow("two-digit half hours") << "hours" << "12.5" << refused("Günlük Çalışma Saati", "12.5", saat)
                                              << 0.0;
        QTest::newRow("hours with a letter")
            << "written hours" << "7a" << refused("Günlük Çalışma Saati", "7a", saat) << 0.0;
        QTest::newRow("whole hours") << "hours" << "9" << QString() << 9.0;
        QTest::newRow("no hours") << "hours" << "" << QString() << 0.0;
    }
    void aValueThatDoesNotFitIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, kept);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        QVERIFY(typeCell(screen->sprDoubleS[3], 1, 1, "11000"));
        screen->XPButton4->click(); // Yeni Matrah Gir
        // Typed as the user does, or written by the program.
        const bool written = box.startsWith("written ");
        if (written)
            box = box.mid(8);
        auto enter = [&](Grid *grid, int row, int col, const QString &text) {
            if (written)
                grid->SetFloat(col, row, text.toDouble());
            else
                QVERIFY(typeCell(grid, row, col, text));
        };
        // The limit row gets rate 27 so that it is complete.
        if (box == "limit") {
            enter(screen->sprMatrahlar, 2, 1, typed);
            QVERIFY(typeCell(screen->sprMatrahlar, 2, 2, "27"));
        } else if (box == "rate" || box == "rateOnly") {
            // The rate case gives its row the limit 150000; rateOnly leaves the limit empty, so
            // the row is dropped.
            if (box == "rate")
                QVERIFY(typeCell(screen->sprMatrahlar, 2, 1, "150000"));
            enter(screen->sprMatrahlar, 2, 2, typed);
        } else if (box.startsWith("amount")) {
            enter(screen->sprDoubleS[box.mid(6).toInt()], 1, 1, typed);
        } else if (box == "rate0") {
            enter(screen->sprSingleS[0], 1, 1, typed);
        } else if (written) {
            // Program-written hours are set as text; typed hours go key by key, and the text must
            // show exactly what was typed.
            screen->txtCalismaSaati->setText(typed);
        } else {
            screen->txtCalismaSaati->clear();
            QTest::keyClicks(screen->txtCalismaSaati, typed);
            QCOMPARE(screen->txtCalismaSaati->text(), typed);
        }
        screen->XPButton1->click(); // Kaydet
        QCOMPARE(env.responder.messages.size(), 1);
        const auto set = storedSet(QDate(2023, 1, 1));
        // No message expected: the save succeeds, the screen closes and the box's value is stored.
        if (message.isEmpty()) {
            QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
            QVERIFY(unloaded(screen));
            QCOMPARE(set->tutarlar[3], 11000.0);
            if (box == "limit")
                QCOMPARE(set->matrahlar.value(1).vergimatrahi, kept);
            else if (box == "rateOnly")
                QCOMPARE(set->matrahlar.size(), 1);
            else if (box.startsWith("amount"))
                QCOMPARE(set->tutarlar[size_t(box.mid(6).toInt())], kept);
            else if (box == "rate0")
                QCOMPARE(set->oranlar[0], kept);
            else
                QCOMPARE(set->gunlukCalismaSaati, kept);
            return;
        }
        // Refused: a Critical box titled DİKKAT, the screen stays, and the stored set keeps 10008,
        // 8 hours and one bracket.
        QCOMPARE(env.responder.last().text, message);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().icon(), ui::Icon::Critical);
        QVERIFY(!unloaded(screen));
        QCOMPARE(set->tutarlar[3], 10008.0);
        QCOMPARE(set->gunlukCalismaSaati, 8.0);
        QCOMPARE(set->matrahlar.size(), 1);
        delete screen;
    }

    // A bracket cell refuses a value beyond its column's range as it is
    // typed, by its column and row; the cell keeps its value.
    void bracketBeyondRangeRefusedOnEntry_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("range");
        QTest::newRow("limit of fourteen digits") << 1 << "10000000000000" << "Vergi Matrahı, 2. satır"
                                                  << "0,00 ile 9.999.999.999.999,99";
        QTest::newRow("rate above 100") << 2 << "100,01" << "Oranı, 2. satır" << "0,00 ile 100,00";
    }
    void bracketBeyondRangeRefusedOnEntry()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, range);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        screen->XPButton4->click(); // Yeni Matrah Gir
        // The cell first takes 20, then refuses the value out of range and keeps "20,00".
        QVERIFY(typeCell(screen->sprMatrahlar, 2, col, "20"));
        QVERIFY(!typeCell(screen->sprMatrahlar, 2, col, typed));
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("\"%1\" kutusuna yazılan \"%2\" değeri alınmadı: bu kutuya %3 arasında bir değer "
                                "girilebilir. Kutu önceki değerini korudu.")
                     .arg(caption, typed, range));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(cellText(screen->sprMatrahlar, 2, col), QStringLiteral("20,00"));
        delete screen;
    }

    void deletingADate_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(ui::vbNo);
        QTest::newRow("yes") << int(ui::vbYes);
    }
    void deletingADate()
    {
        QFETCH(int, answer);
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        store(makeSet(QDate(2023, 7, 1), 13414.5, {{70000, 15}, {150000, 20}}));
        frm_kanunParametreleri screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.Form_Load();
        // XPButton5 asks about the newest date, 01.07.2023, with No as the default button.
        env.responder.answers.enqueue(answer);
        screen.XPButton5->click();
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("01.07.2023 tarihine ait parametrik bilgileri silmek mi istiyorsunuz ?"));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().defaultButton(), int(ui::vbNo));
        if (answer == ui::vbNo) {
            QCOMPARE(storedDates().size(), 2);
            QCOMPARE(screen.sprTarihler->MaxRows(), 2);
            return;
        }
        QCOMPARE(storedDates(), QList<QDate>{QDate(2023, 1, 1)});
        QVERIFY(!storedSet(QDate(2023, 7, 1)));
        // Its brackets go with the date, and the screen then shows the remaining set.
        core::Database db = core::OpenDataDb(core::dbSabit);
        QCOMPARE(VergiMatrahlariOku(db, QDate(2023, 7, 1)).size(), 0);
        QCOMPARE(screen.sprTarihler->MaxRows(), 1);
        QCOMPARE(cellText(screen.sprDoubleS[3]), QStringLiteral("10008,00"));

        // The last one: the list is left with one empty row.
        env.responder.answers.enqueue(ui::vbYes);
        screen.XPButton5->click();
        QVERIFY(storedDates().isEmpty());
        QCOMPARE(screen.sprTarihler->MaxRows(), 1);
        QCOMPARE(cellText(screen.sprTarihler), QString());
    }

    void withoutTheWriteRightNothingChanges()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        core::user().YazmaHakki = false;
        store(makeSet(QDate(2023, 1, 1), 10008, {{70000, 15}}));
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        // Without the write right, each of the four buttons shows one warning and changes nothing.
        for (QPushButton *button : {screen->XPButton3, screen->XPButton4, screen->XPButton5, screen->XPButton1}) {
            env.responder.messages.clear();
            button->click();
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        }
        QCOMPARE(screen->sprTarihler->MaxRows(), 1);
        QCOMPARE(screen->sprMatrahlar->MaxRows(), 1);
        QCOMPARE(storedDates().size(), 1);
        QVERIFY(!unloaded(screen)); // "Kaydet" refused: the screen stays
        // Exit still closes the screen.
        screen->XPButton2->click();
        QVERIFY(unloaded(screen));
    }

    void deleteKeyEmptiesAValueCell()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        store(makeSet(QDate(2023, 1, 1), 10008));
        frm_kanunParametreleri screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.show();
        // Showing the screen loads the newest set without a Form_Load call.
        QVERIFY(QTest::qWaitForWindowExposed(&screen)); // opening loads the newest set
        QCOMPARE(cellText(screen.sprDoubleS[3]), QStringLiteral("10008,00"));
        screen.sprDoubleS[3]->setFocus();
        // Delete empties only the focused cell; amount 1 still shows 7.5 × 10008.
        QTest::keyClick(screen.sprDoubleS[3], Qt::Key_Delete);
        QCOMPARE(cellText(screen.sprDoubleS[3]), QString());
        QCOMPARE(cellText(screen.sprDoubleS[1]), QStringLiteral("75060,00"));
    }
};

PERSONEL_TEST(TestLawParameters);
#include "tst_law_parameters.moc"
