#include "fixture.h"
#include "testregistry.h"
#include "core/ui/data_access.h"
#include "core/ui/screen_parts.h"

#include "parameters/model/law_parameters.h"
#include "parameters/model/law_table.h"
#include "parameters/screens/frm_kanunParametreleri.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace parameters;
using platform::grid::Grid;

namespace {

QStringList templateColumns()
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    QStringList columns;
    core::Recordset rs = db.openSnapshot("PRAGMA table_info(KanunParametreleri)");
    for (; !rs.eof(); rs.moveNext())
        columns << rs.text("name");
    return columns;
}

// The stored row of a date, column by column.
QVariantMap storedRow(const QDate &date)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    // Dates are stored as ISO text, so the lookup binds a string such as "2023-07-01" rather than
    // a QDate.
    core::Recordset rs =
        db.openSnapshot("SELECT * FROM KanunParametreleri WHERE GecerlilikTarihi=?", {date.toString(Qt::ISODate)});
    QVariantMap row;
    // A missing date gives an empty map, and two missing dates would then compare equal. For that
    // reason the round trip also checks the new row's own date field.
    if (rs.eof())
        return row;
    // Keys come from the schema, not the result set, so every template column appears, NULL ones
    // included.
    for (const QString &column : templateColumns())
        row[column] = rs.value(column);
    return row;
}

} // namespace

class TestLawTable : public QObject {
    Q_OBJECT
private slots:
    // Each row names a column of the template; each number column of the
    // template but the daily hours is a row.
    void tableAndSchemaAgree()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        QStringList unnamed = templateColumns();
        QVERIFY(!unnamed.isEmpty());
        // removeOne fails when a table row names a column the template lacks, or when two rows
        // name the same column. The failure message is that row's kolon.
        for (const KanunParametresi &p : kKanunParametreleri)
            QVERIFY2(unnamed.removeOne(QLatin1String(p.kolon)), p.kolon);
        // The comparison is order-sensitive, so the three leftovers must stay in their declared
        // order.
        QCOMPARE(unnamed, (QStringList{"GecerlilikTarihi", "gunlukCalismaSaati", "sskTabanSecimi"}));
    }

    void captionsAndStateMembersAreEachUsedOnce()
    {
        QSet<QString> captions;
        for (const KanunParametresi &p : kKanunParametreleri) {
            const QString caption = QString::fromUtf8(p.baslik);
            // An empty caption or a caption already seen fails. The raw UTF-8 bytes are printed.
            QVERIFY2(!caption.isEmpty() && !captions.contains(caption), p.baslik);
            captions << caption;
        }
        for (std::size_t i = 0; i < kParametreSayisi; ++i) {
            const KanunParametresi &a = kKanunParametreleri[i];
            for (std::size_t j = i + 1; j < kParametreSayisi; ++j) {
                const KanunParametresi &b = kKanunParametreleri[j];
                // A null member may repeat, because rows without that box share it. A non-null
                // member must differ from every later row's, checked pair by pair.
                QVERIFY2(!a.tutarAlani || a.tutarAlani != b.tutarAlani, b.kolon);
                QVERIFY2(!a.oranAlani || a.oranAlani != b.oranAlani, b.kolon);
            }
        }
    }

    // A stored set shown on the screen and saved from it under another date
    // stores every column as it was; each value shows in its own box.
    void roundTripKeepsEveryValue()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        // Each number column a value of its own, rates within 100.
        QStringList columns;
        // These two fill the insert's first two placeholders: GecerlilikTarihi, and "S" for
        // sskTabanSecimi.
        QVariantList values{QStringLiteral("2023-01-01"), QStringLiteral("S")};
        QHash<QString, double> valueOf;
        for (const QString &column : templateColumns()) {
            if (column == "GecerlilikTarihi" || column == "sskTabanSecimi")
                continue;
            columns << column;
            // columns.size() is read after the append, so the first number column gets 11.25, the
            // next 12.25, and so on. gunlukCalismaSaati gets 9 instead.
            valueOf[column] = column == "gunlukCalismaSaati" ? 9 : 10.25 + columns.size();
            values << valueOf[column];
        }
        {
            core::Database db = core::OpenDataDb(core::dbSabit);
            // %2 repeats ", ?" once per number column, giving 2 + columns.size() placeholders to
            // match values.
            db.execute(QStringLiteral("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTabanSecimi, %1) "
                                      "VALUES (?, ?%2)")
                           .arg(columns.join(", "), QStringLiteral(", ?").repeated(columns.size())),
                       values);
            // Two brackets under the old date; after the save they must appear under the new date
            // as well.
            db.execute("INSERT INTO VergiMatrahlari (GecerlilikTarihi, vergimatrahi, Orani) VALUES "
                       "('2023-01-01', 70000, 15), ('2023-01-01', 150000, 27.5)");
        }

        // Saving closes the screen. The QPointer lets unloaded() see it gone without touching a
        // dangling pointer.
        QPointer<frm_kanunParametreleri> screen = new frm_kanunParametreleri;
        screen->Form_Load();
        const QList<QPair<const char *, const char *>> boxes{
            {"sskTaban", "sprDoubleS_0"},          {"sskTavan", "sprDoubleS_1"},
            {"sskTabanCirak", "sprDoubleS_2"},     {"asgariUcret", "sprDoubleS_3"},
            {"asgariUcretCirak", "sprDoubleS_4"},  {"ozelIndirim", "sprDoubleS_5"},
            {"AGIyillik", "sprDoubleS_6"},         {"gocmenIndirimi", "sprDoubleS_7"},
            {"sakatIndirimi", "sprDoubleS_8"},     {"sakatIndirimi2", "sprDoubleS_9"},
            {"sakatIndirimi3", "sprDoubleS_10"},   {"kidemTazminatTavan", "sprDoubleS_11"},
            {"isverenIssizlikSigorta", "sprSingleS_0"}, {"isciIssizlikSigorta", "sprSingleS_1"},
            {"genelMesaiOrani", "sprSingleS_2"},   {"fazlaMesaiOrani", "sprSingleS_3"},
            {"damgaVergisi", "sprSingleS_4"},
        };
        for (const auto &[column, box] : boxes) {
            // Each box is found by object name, and its number must equal the written value
            // exactly.
            const auto *cell = screen->findChild<Grid *>(QLatin1String(box));
            QVERIFY2(cell, box);
            QCOMPARE(core::cellNumber(cell), valueOf.value(QLatin1String(column)));
        }
        QCOMPARE(screen->txtCalismaSaati->text(), QStringLiteral("9"));
        // The stored "S" must select optSSK.
        QVERIFY(screen->optSSK->isChecked());

        // Typing a new date into the first row of sprTarihler makes the save store a second row.
        // The 2023-01-01 row stays as it was.
        QVERIFY(typeCell(screen->sprTarihler, 1, 1, "01.07.2023"));
        screen->XPButton1->click(); // Kaydet
        QVERIFY(unloaded(screen));
        QVariantMap before = storedRow(QDate(2023, 1, 1));
        QVariantMap after = storedRow(QDate(2023, 7, 1));
        // take() removes and checks the new date, so the remaining columns can be compared as
        // whole maps.
        QCOMPARE(after.take("GecerlilikTarihi"), QVariant("2023-07-01"));
        before.remove("GecerlilikTarihi");
        QCOMPARE(after, before);
        core::Database db = core::OpenDataDb(core::dbSabit);
        // Both brackets are copied to the new date; the last one read back carries 27.5.
        QCOMPARE(VergiMatrahlariOku(db, QDate(2023, 7, 1)).size(), 2);
        QCOMPARE(VergiMatrahlariOku(db, QDate(2023, 7, 1)).last().Orani, 27.5);
    }

    // Enter moves from box to box in the order they stand on the screen:
    // down the amounts column, then down the rates column.
    void enterWalksTheBoxesInTheirScreenOrder()
    {
        testing::TestEnv env;
        ParametersFixture fixture(env);
        frm_kanunParametreleri screen;
        // The screen lives on the stack, so deleting it on close would free it a second time.
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.show();
        // Focus changes only take effect once the window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The order follows the layout, not the numbers: sprSingleS_4 and txtCalismaSaati come
        // inside the amounts column.
        const QStringList order{
            "sprDoubleS_0",  "sprDoubleS_1",    "sprDoubleS_2",  "sprDoubleS_3",  "sprDoubleS_4",
            "sprDoubleS_5",  "sprDoubleS_6",    "sprDoubleS_7",  "sprDoubleS_8",  "sprDoubleS_9",
            "sprDoubleS_10", "sprSingleS_4",    "txtCalismaSaati", "sprDoubleS_11", "sprSingleS_0",
            "sprSingleS_1",  "sprSingleS_2",    "sprSingleS_3",
        };
        // The box that holds the focus, a cell's editor counted as its grid.
        auto focused = [] {
            // While a grid cell is being edited, the focus widget is the editor inside the grid.
            // Walking up the parents reports the grid's name in that case, or the line edit
            // itself.
            for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (qobject_cast<Grid *>(w) || qobject_cast<QLineEdit *>(w))
                    return w->objectName();
            return QString();
        };
        // The last box has no successor, so the walk stops one short.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            auto *from = screen.findChild<QWidget *>(order[i]);
            QVERIFY2(from, qPrintable(order[i]));
            from->setFocus();
            QCOMPARE(focused(), order[i]);
            // The key goes to the widget that really holds focus, which may be a child of from.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focused(), order[i + 1]);
        }
    }
};

PERSONEL_TEST(TestLawTable);
#include "tst_law_table.moc"
