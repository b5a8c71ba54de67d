/*
 * Tests for frm_Merla, a screen whose grid SPR1 offers three drop-down columns: a fixed list of
 * eleven field names, account entries read from a plan file, and the plan's order numbers.
 * merlaFolder writes Kurum.ini with the folder (YOL) and the firm (KURUM) that the screen reads.
 * SqliteSiblings builds the plan as an SQLite table at the path the screen opens. opened creates
 * the screen and calls Form_Load directly without showing it, so each case only checks the grid,
 * the message boxes and the add and delete buttons.
 */
#include "screen_fixture.h"
#include "sibling_files.h"
#include "testregistry.h"

#include "transfer/screens/frm_Merla.h"

#include "platform/grid/grid.h"

#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using testing::ScreenFixture;
using testing::SqliteSiblings;
using transfer::frm_Merla;

namespace {

// The fixed choices of column 1, in this order; they are offered even when the plan is empty, and
// withdrawn only when the plan cannot be read.
const QStringList kPayroll{"MTH_BRUT", "SIGORTA",  "VERGI",           "DAMGAVERGISI",     "AGI",     "ISSIZLIKISVEREN",
                           "NETUCRET", "GENELMESAIGELIRI", "FAZLAMESAIGELIRI", "VERGIINDIRIMI", "IKRAMIYE"};

// The tradesmen folder saved with firm 12; the year of the tests is 2026.
QString merlaFolder(ScreenFixture &f, const QString &kurum = QStringLiteral("12-ÖRNEK TİCARET"))
{
    // The folder sits directly under the env root because whatIsMissingIsNamed gives its expected
    // messages as text to append to env.root().
    const QString folder = f.env.root() + "/merla";
    QDir().mkpath(folder);
    // KURUM picks the plan's extension. With "12-ÖRNEK TİCARET" the number before the dash gives
    // MHA2026.12, "13-Y" gives MHA2026.13, and text without a dash is used whole, as the "no firm
    // chosen" row shows.
    f.program.write("Kurum.ini",
                    QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[MERLA]\nYOL=%1\nKURUM=%2\n").arg(folder, kurum).toUtf8());
    return folder;
}

frm_Merla *opened(ScreenFixture &f)
{
    auto *screen = f.keep(new frm_Merla);
    // Delete-on-close is turned off so the raw pointer returned here stays valid even if the
    // screen closes.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->Form_Load();
    return screen;
}

// What the user chooses in a drop-down cell.
void choose(platform::grid::Grid *grid, int col, int row, const QString &text)
{
    // Grid rows and columns count from 1 and model indexes from 0, so choose(grid, 2, 1, ...) sets
    // model index (0, 1).
    grid->model()->setData(grid->model()->index(row - 1, col - 1), text, Qt::EditRole);
}

} // namespace

class TestFrmMerla : public QObject {
    Q_OBJECT
private slots:
    void accountsOfTheYearAreOffered()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString folder = merlaFolder(f);
        // The file name is in lower case, yet its accounts are offered, so the screen finds the
        // plan whatever the case of its name. The padded "100 " and " Kasa" come out trimmed as
        // "100-Kasa", and the entries are listed by code: 100, 102, 770.
        SqliteSiblings::table(folder + "/mha2026.12", "MHATABLO", {"MHA_KOD", "MHA_ACIKLAMA", "MHA_SIRA"},
                              {{"770", "Genel Yönetim", 30}, {"100 ", " Kasa", 10}, {"102", "Banka", 20}});
        // Another year's plan is not read.
        SqliteSiblings::table(folder + "/MHA2025.12", "MHATABLO", {"MHA_KOD", "MHA_ACIKLAMA", "MHA_SIRA"},
                              {{"999", "Eski", 1}});
        frm_Merla *screen = opened(f);
        QVERIFY(f.responder.messages.isEmpty());
        platform::grid::Grid *grid = screen->SPR1;
        QCOMPARE(grid->MaxRows(), 1);
        QCOMPARE(grid->choiceItems(1), kPayroll);
        QCOMPARE(grid->choiceItems(2), (QStringList{"100-Kasa", "102-Banka", "770-Genel Yönetim"}));
        QCOMPARE(grid->choiceItems(3), (QStringList{"10", "20", "30"}));
        // Column 3 follows the account chosen in column 2.
        choose(grid, 2, 1, "770-Genel Yönetim");
        QCOMPARE(grid->GetText(3, 1), QStringLiteral("30"));
        choose(grid, 2, 1, "100-Kasa");
        QCOMPARE(grid->GetText(3, 1), QStringLiteral("10"));
        choose(grid, 1, 1, "VERGI");
        QCOMPARE(grid->GetText(3, 1), QStringLiteral("10"));
    }

    void whatIsMissingIsNamed_data()
    {
        QTest::addColumn<QString>("kurum");
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QString>("message"); // after the root folder
        QTest::newRow("folder") << "12-X" << false << "/merla klasörü bulunamadı";
        QTest::newRow("account file") << "13-Y" << true << "/merla/MHA2026.13 dosyası bulunamadı";
        QTest::newRow("no firm chosen") << "Çalışılan Kurum Seçiniz" << true
                                        << "/merla/MHA2026.Çalışılan Kurum Seçiniz dosyası bulunamadı";
    }
    void whatIsMissingIsNamed()
    {
        QFETCH(QString, kurum);
        QFETCH(bool, folderThere);
        QFETCH(QString, message);
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString folder = merlaFolder(f, kurum);
        // Only MHA2026.12 exists, so the rows for firm 13 and for the firm without a number miss
        // their file, and the "folder" row removes the folder itself.
        SqliteSiblings::table(folder + "/MHA2026.12", "MHATABLO", {"MHA_KOD", "MHA_ACIKLAMA", "MHA_SIRA"}, {{"1", "A", 1}});
        if (!folderThere)
            QVERIFY(QDir(folder).removeRecursively());
        frm_Merla *screen = opened(f);
        QCOMPARE(f.responder.messages.size(), 1);
        QCOMPARE(f.responder.last().text, env.root() + message);
        QCOMPARE(f.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(f.responder.last().icon(), Icon::Critical);
        // After a failed load the grid keeps one row and offers nothing in any column, including
        // the fixed field names.
        QCOMPARE(screen->SPR1->MaxRows(), 1);
        for (int c = 1; c <= 3; ++c)
            QVERIFY(screen->SPR1->choiceItems(c).isEmpty());
    }

    void anEmptyOrUnreadablePlan()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString folder = merlaFolder(f);
        SqliteSiblings::table(folder + "/MHA2026.12", "MHATABLO", {"MHA_KOD", "MHA_ACIKLAMA", "MHA_SIRA"}, {});
        frm_Merla *empty = opened(f);
        QVERIFY(f.responder.messages.isEmpty());
        QVERIFY(empty->SPR1->choiceItems(2).isEmpty() && empty->SPR1->choiceItems(3).isEmpty());
        QCOMPARE(empty->SPR1->choiceItems(1), kPayroll);

        QFile::remove(folder + "/MHA2026.12");
        // Rewrites the plan as bytes that form no database, so that loading it fails.
        f.program.write("../merla/MHA2026.12", "bozuk");
        // Clearing the sibling opener makes the screen open the file with its default driver. The
        // resulting error message names the LoadMerlaAccounts routine, and column 1 is left empty
        // as well.
        platform::db::setSiblingOpener({}); // read as the Jet file it claims to be
        frm_Merla *broken = opened(f);
        QCOMPARE(f.responder.messages.size(), 1);
        QVERIFY(f.responder.last().text.contains("LoadMerlaAccounts"));
        QCOMPARE(broken->SPR1->MaxRows(), 1);
        QVERIFY(broken->SPR1->choiceItems(1).isEmpty());
    }

    void rowsAreAddedAndDeleted()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        // KURUM "1" has no plan file, so opening shows a message; it is cleared before the buttons
        // are tested.
        merlaFolder(f, "1");
        frm_Merla *screen = opened(f);
        f.responder.messages.clear();
        platform::grid::Grid *grid = screen->SPR1;
        // Each Ekle appends a row and moves the active cell to column 1 of the new row, so two
        // clicks give row 3 of 3.
        screen->btnEkle->click();
        screen->btnEkle->click();
        QCOMPARE(grid->MaxRows(), 3);
        QCOMPARE(grid->ActiveRow(), 3);
        QCOMPARE(grid->ActiveCol(), 1);
        for (int row = 1; row <= 3; ++row)
            grid->SetText(1, row, QString::number(row));
        grid->SetActiveCell(1, 2);
        // No answer is queued here, and the row count stays at 3. The question names the active
        // row and defaults to No.
        screen->btnSil->click(); // No
        QCOMPARE(grid->MaxRows(), 3);
        QCOMPARE(f.responder.last().text, QStringLiteral("2 satırındaki bilgiyi silmek istiyor musunuz ?"));
        QCOMPARE(f.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(f.responder.last().defaultButton(), int(vbNo));
        f.responder.answers << vbYes;
        screen->btnSil->click();
        QCOMPARE(grid->MaxRows(), 2);
        // Deleting row 2 of the rows numbered 1, 2, 3 leaves "1" and "3".
        QCOMPARE(grid->GetText(1, 1) + grid->GetText(1, 2), QStringLiteral("13"));
        grid->SetActiveCell(1, 1);
        f.responder.answers << vbYes << vbYes;
        // From two rows, the first delete removes a row; the second, on the only row left, empties
        // it instead of removing it.
        screen->btnSil->click();
        screen->btnSil->click();
        // The last row is emptied and stays.
        QCOMPARE(grid->MaxRows(), 1);
        QCOMPARE(grid->GetText(1, 1), QString());
    }

    void theDocumentsScreenShowsItModal()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        merlaFolder(f);
        QWidget belgeler;
        QStringList shown;
        f.responder.onModal = [&](QWidget *w) {
            shown << w->objectName() + (w->parentWidget() == &belgeler ? " over belgeler" : "");
            return 0;
        };
        // MerlaEntegrasyonu shows frm_Merla modally with the given widget as its parent; onModal
        // records both facts.
        transfer::MerlaEntegrasyonu(&belgeler);
        QCOMPARE(shown, QStringList{"frm_Merla over belgeler"});
    }
};

PERSONEL_TEST(TestFrmMerla);
#include "tst_frm_merla.moc"
