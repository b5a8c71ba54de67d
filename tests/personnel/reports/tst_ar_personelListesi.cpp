/*
 * Tests the staff list report ar_personelListesi: its rows, the page header, the margins, the PDF
 * export, empty and unreadable data, and how ShowPersonelListesi shows it. ListFixture resets the
 * startup, data, firm and report settings, installs the templates, adds institution 1 and makes it
 * active, and creates the machine's Bosluk folder. It also makes printers always report as
 * available and fills the firm values the header shows; its destructor undoes these in reverse
 * order. card inserts one PersonelBilgi row with chosen columns, and cards inserts n generated
 * rows. rows turns a run's pages into the six cells of each detail row, so whole lists compare at
 * once.
 */
#include "institution_db.h"
#include "run_tool.h"
#include "shown_messages.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "personnel/reports/ar_personelListesi.h"
#include "platform/report/viewer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

using personnel::ar_personelListesi;
namespace rpt = platform::report;

namespace {

using testing::runTool;

using testing::errorSections;

struct ListFixture {
    explicit ListFixture(testing::TestEnv &env) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetFirmValues();
        core::resetActiveReportAyar();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        testing::addInstitution(1);
        QDir().mkpath(env.machineDir() + "/Bosluk");
        core::data().AktifKurumNo = 1;
        // The probe always answers true, so the run does not depend on the printers of the test
        // machine.
        rpt::Printer::setAvailabilityProbe([] { return true; });
        core::FirmValues &f = core::firmValues();
        f.IsyeriAdi = "Çınar Gıda";
        f.IsyeriUnvani = "Çınar Gıda Ltd. Şti.";
        f.IsverenAdSoyad = "Şükrü Öztürk";
        f.IsyeriAdresi = "Atatürk Cad. No: 5 Isparta";
        f.SskNoFormatli = "2-1234-56-1234567-123-45-67";
        f.VergiDairesi = "Davraz";
        f.VergiNosu = "1234567890";
    }
    ~ListFixture()
    {
        // An empty probe removes the override set in the constructor.
        rpt::Printer::setAvailabilityProbe({});
        core::resetActiveReportAyar();
        core::resetFirmValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
    // Columns left out of the map are not inserted, which is how a card without a number or a job
    // is made.
    static void card(const QVariantMap &cols) { testing::insertRow(core::dbPersonel, "PersonelBilgi", cols, 1); }
    static void cards(int n)
    {
        // Numbers run from 10000000000 upwards and names from "Kişi 1" to "Kişi n"; one
        // transaction covers all the inserts.
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        db.begin();
        for (int i = 0; i < n; ++i)
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad) VALUES (?, ?, 'Soyad')",
                       {QString::number(10000000000LL + i), QStringLiteral("Kişi %1").arg(i + 1)});
        db.commit();
    }
    testing::TestEnv &env;
};

// The rows of a run: the six cells of each detail row, page by page.
QList<QStringList> rows(const rpt::PageModel &pages)
{
    QList<QStringList> out;
    for (const rpt::Page &p : pages) {
        // Field1 to Field6 are the six columns; each byName list holds that column's cells on the
        // page in row order.
        const QList<rpt::PageElement> cells[6] = {p.byName("Field1"), p.byName("Field2"), p.byName("Field3"),
                                                  p.byName("Field4"), p.byName("Field5"), p.byName("Field6")};
        // Field1 decides how many rows a page has; value(r) gives an empty text where another
        // column has fewer cells.
        for (int r = 0; r < cells[0].size(); ++r) {
            QStringList row;
            for (const auto &c : cells)
                row << c.value(r).text;
            out << row;
        }
    }
    return out;
}

} // namespace

class TestPersonelListesi : public QObject {
    Q_OBJECT
private slots:
    // Text order of the number (a shorter one by its characters, a card
    // without one first); leavers listed; empty and null columns as empty
    // cells; values trimmed.
    void rowsInTextOrderOfTheNumber()
    {
        testing::TestEnv env;
        ListFixture fx(env);
        fx.card({{"Per_Tcno", "2"}, {"Per_Ad", "Zehra"}, {"Per_Soyad", "Işık"}, {"Per_SGKno", "S2"},
                 {"Per_Bolum", "01"}, {"Per_Gorev", "Aşçı"}});
        // This card has a leaving date, blanks around the name and both a null and an empty
        // column.
        fx.card({{"Per_Tcno", "10000000000"}, {"Per_Ad", " Ömer "}, {"Per_Soyad", "Çelik"}, {"Per_SGKno", QVariant()},
                 {"Per_Bolum", ""}, {"Per_Gorev", QVariant()}, {"Per_IstenCikisTarihi", "2015-03-31"}});
        fx.card({{"Per_Tcno", "09"}, {"Per_Ad", "Gül"}, {"Per_Soyad", "Şen"}});
        fx.card({{"Per_Tcno", QVariant()}, {"Per_Ad", "Adsız"}, {"Per_Soyad", "Kart"}});
        fx.card({{"Per_Tcno", "100"}, {"Per_Ad", "İsmail"}, {"Per_Soyad", "Ün"}});
        ar_personelListesi r;
        r.Run();
        QCOMPARE(r.Pages().size(), 1);
        // Per_Tcno sorts as text: the card without a number first, then 09, 100, 10000000000 and
        // 2, because '0' < '1' < '2' on the first character.
        const QList<QStringList> expected{
            {"", "", "Adsız", "Kart", "", ""},
            {"09", "", "Gül", "Şen", "", ""},
            {"100", "", "İsmail", "Ün", "", ""},
            {"10000000000", "", "Ömer", "Çelik", "", ""},
            {"2", "S2", "Zehra", "Işık", "01", "Aşçı"},
        };
        QCOMPARE(rows(r.Pages()), expected);
        // Nothing in this data may raise a message box.
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Every page carries the title, the employer block as the firm values
    // hold it and the column headings; a new run takes the values anew.
    void headerOnEveryPage()
    {
        testing::TestEnv env;
        ListFixture fx(env);
        // 130 rows are more than two pages hold, so header repetition across pages is exercised.
        ListFixture::cards(130);
        ar_personelListesi r;
        r.Run();
        QVERIFY(r.Pages().size() >= 3);
        const QStringList header{"Kurum Personel Listesi", "İşyeri Adı :", "Çınar Gıda", "İşyeri Ünvanı :",
                                 "Çınar Gıda Ltd. Şti.", "İşveren Adı :", "Şükrü Öztürk", "İşyeri Adresi :",
                                 "Atatürk Cad. No: 5 Isparta", "İşyeri SSK NO :", "2-1234-56-1234567-123-45-67",
                                 "Vergi Dairesi :", "Davraz", "Vergi No :", "1234567890", "TC NO", "SSK NO", "ADI",
                                 "SOYADI", "BÖLÜM", "GÖREV"};
        int listed = 0;
        for (const rpt::Page &p : r.Pages()) {
            QStringList texts;
            // Only text elements of the PageHeader section count, so each page must carry the
            // header itself, not just the first.
            for (const auto &e : p.bySection("PageHeader"))
                if (e.kind == rpt::PageElement::Text)
                    texts << e.text;
            for (const QString &h : header)
                QVERIFY2(texts.contains(h), qPrintable(QStringLiteral("page %1 lacks %2").arg(p.number).arg(h)));
            // Summing Field1 cells over all pages confirms every one of the 130 cards is listed.
            listed += int(p.byName("Field1").size());
        }
        QCOMPARE(listed, 130);
        // All generated numbers have eleven digits, so text order equals creation order and "Kişi
        // 130" comes last.
        QCOMPARE(rows(r.Pages()).last().value(2), QStringLiteral("Kişi 130"));

        // Changing a firm value between runs shows that Run reads the firm values each time
        // instead of keeping the first ones.
        core::firmValues().IsyeriAdi = "Yeni Ünvan";
        r.Run();
        QCOMPARE(r.Pages().last().textOf("fldisyeri"), QStringLiteral("Yeni Ünvan"));
    }

    // Without stored margins the layout's own are written to the margins
    // file; stored ones replace them.
    void margins_data()
    {
        // Stored margins in order sol, ust, sag, alt; an empty list stores none.
        QTest::addColumn<QStringList>("stored"); // sol, ust, sag, alt; empty: none
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QStringList>("written");
        // Without stored margins the layout's own 6, 3, 1, 1 are written to the file; stored 20,
        // 15, 5, 5 are written back unchanged and move the title.
        QTest::newRow("own margins") << QStringList() << 396 << 226 << QStringList{"6", "3", "1", "1"};
        QTest::newRow("stored margins") << QStringList{"20", "15", "5", "5"} << 1134 << 850
                                        << QStringList{"20", "15", "5", "5"};
    }
    void margins()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QStringList, written);
        testing::TestEnv env;
        ListFixture fx(env);
        ListFixture::cards(1);
        const QStringList keys{"sol", "ust", "sag", "alt"};
        // With an empty list nothing is written, so the report must fall back to the layout's
        // margins.
        for (int i = 0; i < stored.size(); ++i)
            core::WriteReportMargin("ar_personelListesi", keys[i], stored[i]);
        ar_personelListesi r;
        r.Run();
        QCOMPARE(r.pageSettings.Orientation, int(rpt::OrientPortrait));
        const rpt::Page &p = r.Pages().first();
        const QRect title = p.byName("lblBaslik").first().rect;
        QCOMPARE(title.left(), left);
        // The title sits 30 below the top margin and the first detail row 1710 below it, so both
        // move with the margin.
        QCOMPARE(title.top(), top + 30);
        QCOMPARE(p.byName("Field1").first().rect.top(), top + 1710);
        // Each margin key is read back from the margins file under the report's section.
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(core::IniOkuYaz("OKU", core::MarginsFilePath(), "ar_personelListesi", keys[i]), written[i]);
    }

    // The PDF tool proposes the list's file name and writes the Turkish texts.
    void pdfExport()
    {
        testing::TestEnv env;
        ListFixture fx(env);
        fx.card({{"Per_Tcno", "12345678901"}, {"Per_Ad", "Gökçe"}, {"Per_Soyad", "Işıkoğlu"}, {"Per_Gorev", "Şoför"}});
        // A Documents folder is made in the test home; the file request is expected to propose
        // PERSONEL_LİSTESİ inside it.
        QDir().mkpath(env.home() + "/Documents");
        const QString file = env.root() + "/liste.pdf";
        // The queued path is what the file dialog returns, so the PDF is written there.
        env.responder.files.enqueue(file);
        ar_personelListesi r;
        r.Run();
        r.clickTool(core::ToolPdf);
        QCOMPARE(env.responder.fileRequests.size(), 1);
        QCOMPARE(env.responder.fileRequests.first().dir, env.home() + "/Documents/PERSONEL_LİSTESİ");
        QVERIFY(QFile::exists(file));
        // Without pdftotext the text check is skipped; the file's existence has already been
        // checked.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = runTool("pdftotext", {"-layout", file, "-"});
        // Each text, header, column heading and card value, must appear in the extracted text,
        // with Turkish letters intact.
        for (const char *t : {"Kurum Personel Listesi", "İşyeri Ünvanı :", "Çınar Gıda Ltd. Şti.", "Şükrü Öztürk",
                              "BÖLÜM", "GÖREV", "Gökçe", "Işıkoğlu", "Şoför"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + "\n" + text));
    }

    void institutionWithoutCards()
    {
        testing::TestEnv env;
        ListFixture fx(env);
        ar_personelListesi r;
        r.Run();
        // An institution without cards still gets one page with the header and no rows, and no
        // message.
        QCOMPARE(r.Pages().size(), 1);
        QVERIFY(r.Pages().first().byName("Field1").isEmpty());
        QCOMPARE(r.Pages().first().textOf("Label6"), QStringLiteral("GÖREV"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // A database that cannot be read: the error box "DataOku", which lets
    // the program go on, and the header without rows.
    void unreadableDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no such table") << QByteArray();
        QTest::newRow("not a database") << QByteArray("bu bir veritabanı değil, yalnızca metin");
    }
    void unreadableDatabase()
    {
        QFETCH(QByteArray, content);
        testing::TestEnv env;
        ListFixture fx(env);
        ListFixture::cards(3);
        // An empty content drops PersonelBilgi from a valid database; otherwise the file is
        // overwritten with plain text, so it is no database at all.
        if (content.isEmpty()) {
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            db.execute("DROP TABLE PersonelBilgi");
        } else {
            QFile f(core::personelDbPath(1));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        ar_personelListesi r;
        r.Run();
        // Both faults end in the DataOku error box, the environment is not ended, and one page
        // with only the header is still produced.
        QCOMPARE(errorSections(env).last(), QStringLiteral("DataOku"));
        QVERIFY(!env.ended());
        QCOMPARE(r.Pages().size(), 1);
        QVERIFY(r.Pages().first().byName("Field1").isEmpty());
        QCOMPARE(r.Pages().first().textOf("lblBaslik"), QStringLiteral("Kurum Personel Listesi"));
    }

    // Shown modally over its owner, maximised, and kept so.
    void shownModallyMaximised()
    {
        testing::TestEnv env;
        ListFixture fx(env);
        ListFixture::cards(2);
        QWidget owner;
        owner.show();
        // -1 stays when the viewer never reaches the handler, which fails the row count check.
        int rowsSeen = -1;
        QWidget *parent = nullptr;
        bool maximised = false, keptMaximised = false;
        // The handler receives each screen shown modally and records the viewer's owner, state and
        // rows at that moment; other screens are ignored.
        env.responder.onModal = [&](QWidget *w) {
            auto *v = qobject_cast<rpt::ReportViewer *>(w);
            if (!v)
                return 0;
            parent = v->parentWidget();
            maximised = v->windowState() & Qt::WindowMaximized;
            rowsSeen = int(rows(v->report()->Pages()).size());
            v->show();
            // The state is cleared by hand; qWaitFor then gives the viewer up to 5000 ms to become
            // maximised again.
            v->setWindowState(Qt::WindowNoState);
            keptMaximised = QTest::qWaitFor([v] { return bool(v->windowState() & Qt::WindowMaximized); }, 5000);
            return 0;
        };
        personnel::ShowPersonelListesi(&owner);
        // Exactly one modal screen, the viewer, is shown for the call.
        QCOMPARE(env.responder.modalScreens.size(), 1);
        QCOMPARE(parent, &owner);
        QVERIFY(maximised);
        QCOMPARE(rowsSeen, 2);
        QVERIFY(keptMaximised);
    }
};

PERSONEL_TEST(TestPersonelListesi);
#include "tst_ar_personelListesi.moc"
