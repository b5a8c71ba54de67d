/*
 * Checks the payroll envelope report, which prints one A5 landscape page for each person stored
 * for the month. envelopeMonth fills the company row and stores three persons' December 2009.
 * runEnvelopes opens the form, clicks the single-envelope button and takes the report from
 * TekBordro. Each test builds its own fixture before reading items by name.
 * onePagePerPersonFromTheTable checks the page setup, the heading items and the order of persons,
 * everyBoxFromItsColumn checks one box of one page per data row, and pdfText checks the exported
 * text.
 */
#include "../bordro_fixture.h"
#include "report_text.h"
#include "testregistry.h"

#include "payroll_documents/reports/ar_A4TEKBordro.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using payroll_documents::ar_A4TEKBordro;
using payroll_documents::frm_bordro;
using platform::report::Page;

namespace {

// Three persons with a stored December 2009: Ali with every box but bonus
// and overtime, Bora with both, Cem with a net only.
void envelopeMonth()
{
    // The update has no WHERE clause, so every Firma row gets these names, which each envelope
    // repeats in its heading.
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE Firma SET isyeriAdi = ?, isverenAdSoyad = ?, isyeriUnvani = ?, vergiDairesi = ?, "
                        "vergiNosu = ?",
                        {"Demir Tekstil", "Ahmet Demir", "Demir Tekstil Ltd.", "Kadıköy", "1234567890"});
    BordroFixture::card("11111111111", "Ali", "Kaya", "2009-01-01");
    BordroFixture::card("22222222222", "Bora", "Tan", "2009-01-01");
    BordroFixture::card("33333333333", "Cem", "Uz", "2009-01-01");
    BordroFixture::month("11111111111", 2009, 12,
                         {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_PER_SGKNO", "1234567"}, {"PUA_NORMALGUN", 22},
                          {"PUA_HAFTATATILI", 4}, {"PUA_GENELTATIL", 1}, {"PUA_YILLIKIZIN", 2},
                          {"PUA_MAZERETIZINGUNU", 1}, {"PUA_SSKGUNU", 30}, {"PUA_IKRAMIYE", 0.0},
                          {"PUA_MTH_BRUT", 2000.5}, {"PUA_MTH_SIGORTA", 2000.5}, {"PUA_SIGORTA", 280.07},
                          {"PUA_ISSIZLIKISCI", 20.01}, {"PUA_KUMVERGIMATRAHI", 15000.0}, {"PUA_KUMVERGI", 2250.0},
                          {"PUA_MTH_VERGI", 1700.43}, {"PUA_VERGI", 255.06}, {"PUA_DAMGAVERGISI", 15.19},
                          {"PUA_AGI", 123.3}, {"PUA_NETUCRET", 1553.47}, {"PUA_EKGELIRTUTAR1", 10.0},
                          {"PUA_EKGIDERTUTAR2", 5.0}});
    BordroFixture::month("22222222222", 2009, 12,
                         {{"PUA_PER_ADSOYAD", "Bora Tan"}, {"PUA_NORMALGUN", 30}, {"PUA_IKRAMIYE", 100.0},
                          {"PUA_FAZLAMESAIGELIRI", 75.25}, {"PUA_VERGIINDIRIMI", 40.0}, {"PUA_NETUCRET", 900.0}});
    // Cem stores only a net, so his other boxes stay blank.
    BordroFixture::month("33333333333", 2009, 12, {{"PUA_PER_ADSOYAD", "Cem Uz"}, {"PUA_NETUCRET", 5000.0}});
}

// Callers verify the returned pointer before using it.
ar_A4TEKBordro *runEnvelopes(BordroFixture &f)
{
    frm_bordro *s = f.open();
    s->cmdTekA4->click();
    return s->TekBordro();
}

} // namespace

class TestTekBordro : public QObject {
    Q_OBJECT
private slots:
    void onePagePerPersonFromTheTable()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        envelopeMonth();
        ar_A4TEKBordro *r = runEnvelopes(f);
        QVERIFY(r);
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(r->Title, QStringLiteral("Bordro Zarfı"));
        QCOMPARE(r->pageSettings.PaperSize, int(platform::report::PaperA5));
        QCOMPARE(r->pageSettings.Orientation, int(platform::report::OrientLandscape));
        QCOMPARE(r->pageSettings.LeftMargin, 396.0);
        QCOMPARE(r->pageSettings.RightMargin, 396.0);
        QCOMPARE(r->pageSettings.TopMargin, 0.0);
        QCOMPARE(r->pageSettings.BottomMargin, 170.0);

        // In table order, one envelope a page; the totals row (net 7.453,47)
        // prints nowhere.
        QCOMPARE(r->Pages().size(), 3);
        QStringList persons, nets;
        for (const Page &page : r->Pages()) {
            QVERIFY(page.size.width() > page.size.height());
            QCOMPARE(texts(page, "lblBaslik"), QStringList({"BORDRO ZARFI"}));
            QCOMPARE(texts(page, "Field69"), QStringList({"2009 - Aralık"}));
            QCOMPARE(page.textOf("lblMakbuz"), QStringLiteral("Ayına ait NET ödenen tutarın tamamını nakden aldım."));
            QCOMPARE(page.textOf("lblImza"), QStringLiteral("İMZA"));
            QCOMPARE(page.textOf("fldAYYIL"), QStringLiteral("2009 - Aralık"));
            QCOMPARE(page.textOf("fldisyeri"), QStringLiteral("Demir Tekstil"));
            QCOMPARE(page.textOf("fldUnvan"), QStringLiteral("Demir Tekstil Ltd."));
            QCOMPARE(page.textOf("fldIsveren"), QStringLiteral("Ahmet Demir"));
            QCOMPARE(page.textOf("fldVergiDairesi"), QStringLiteral("Kadıköy"));
            QCOMPARE(page.textOf("fldVergiNo"), QStringLiteral("1234567890"));
            // Joining each item's texts with '|' makes a doubled item fail the comparison instead
            // of passing unseen.
            persons << texts(page, "fldTCNO").join('|') + ' ' + texts(page, "Field3").join('|');
            nets << texts(page, "Field21");
        }
        QCOMPARE(persons, QStringList({"11111111111 Ali Kaya", "22222222222 Bora Tan", "33333333333 Cem Uz"}));
        QCOMPARE(nets, QStringList({"1.553,47", "900,00", "5.000,00"}));
        // Only Ali has an SGK number, so the box on Bora's page is blank.
        QCOMPARE(r->Pages().at(0).textOf("Field1"), QStringLiteral("1234567"));
        QCOMPARE(r->Pages().at(1).textOf("Field1"), QString());
    }

    void everyBoxFromItsColumn_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        // Field19's 570,33 is 280,07 + 20,01 + 255,06 + 15,19, the stored deductions, and
        // Field68's 575,33 adds the 5,00 other deduction. Field67's 2.123,80 is the gross 2.000,50
        // plus 123,30, and a bonus stored as 0 prints blank in Field9.
        const QList<std::pair<const char *, const char *>> ali = {
            {"Field4", "22"}, {"Field5", "4"}, {"Field6", "1"}, {"Field7", "2"}, {"Field8", "1"}, {"Field11", "30"},
            {"Field9", ""}, {"FMesai", ""}, {"Field10", "2.000,50"}, {"Field12", "2.000,50"}, {"Field13", "280,07"},
            {"Field20", "123,30"}, {"Field71", "10,00"}, {"Field66", "5,00"}, {"Field14", "20,01"},
            {"Field15", "15.000,00"}, {"Field16", "2.250,00"}, {"Field70", "1.700,43"}, {"Field17", "255,06"},
            {"Field19", "570,33"}, {"Field18", "15,19"}, {"Field67", "2.123,80"}, {"Field68", "575,33"},
            {"Field72", ""}};
        // Each pair becomes a row named after its item, checked on the first page.
        for (const auto &[item, text] : ali)
            QTest::addRow("Ali %s", item) << 0 << item << text;
        QTest::newRow("Bora bonus") << 1 << "Field9" << "100,00";
        QTest::newRow("Bora overtime") << 1 << "FMesai" << "75,25";
        QTest::newRow("Bora tax-base reduction") << 1 << "Field72" << "40,00";
        // Ali's 10,00 extra income must not carry over onto Bora's page.
        QTest::newRow("Bora no extra income") << 1 << "Field71" << "";
        // Cem stored no days, so Field4 is blank rather than 0.
        QTest::newRow("Cem no days") << 2 << "Field4" << "";
    }
    void everyBoxFromItsColumn()
    {
        QFETCH(int, page);
        QFETCH(QString, item);
        QFETCH(QString, text);
        testing::TestEnv env;
        // Every row builds a fresh environment and stores the month again, so no row depends on
        // another.
        BordroFixture f(env, "15.12.2009");
        envelopeMonth();
        ar_A4TEKBordro *r = runEnvelopes(f);
        QVERIFY(r);
        QCOMPARE(r->Pages().size(), 3);
        // The item must appear exactly once on its page, even when its text is blank.
        QCOMPARE(texts(r->Pages().at(page), item), QStringList({text}));
    }

    void pdfText()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        envelopeMonth();
        ar_A4TEKBordro *r = runEnvelopes(f);
        QVERIFY(r);
        const QString text = pdfTextOf(r->Pages(), env.root() + "/zarf.pdf");
        // pdftotext ends each page with a form feed, and skipping empty parts drops the piece
        // after the last one.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        const QString ali = pages.first();
        QVERIFY2(ali.contains("BORDRO ZARFI"), qPrintable(ali));
        // pdftotext separates labels, colons and values with runs of blanks, so the patterns allow
        // one or more.
        QVERIFY2(ali.contains(QRegularExpression("Personel TC Kimlik No +: +11111111111")), qPrintable(ali));
        QVERIFY2(ali.contains(QRegularExpression("Personelin Adı Soyadı +: +Ali Kaya")), qPrintable(ali));
        QVERIFY2(ali.contains(QRegularExpression("Normal Gün +: +22")), qPrintable(ali));
        QVERIFY2(ali.contains(QRegularExpression("Küm.Gelir Vergisi +: +2.250,00")), qPrintable(ali));
        QVERIFY2(ali.contains(QRegularExpression("NET +: +1.553,47")), qPrintable(ali));
        // The month, the receipt sentence and the signature label share one laid-out line.
        QVERIFY2(ali.contains(QRegularExpression(
                     "2009 - Aralık +Ayına ait NET ödenen tutarın tamamını nakden aldım\\. +İMZA")),
                 qPrintable(ali));
        QVERIFY(!pages.at(0).contains("Bora Tan") && pages.at(1).contains("Bora Tan") && pages.at(2).contains("Cem Uz"));
        // The grand net, 1.553,47 + 900,00 + 5.000,00 = 7.453,47, appears on no page.
        QVERIFY(!text.contains("7.453,47"));
    }
};

PERSONEL_TEST(TestTekBordro);
#include "tst_ar_A4TEKBordro.moc"
