/*
 * Drives the yearly attendance list through the payroll form and checks what it prints. year2009
 * stores two persons' months through BordroFixture. Each test opens the form, clicks the person
 * and list buttons, and takes the report from PersonelPuantajListesi. It then reads items by name,
 * per page through texts or over all pages through allTexts. personsMonthsAndTotals runs once with
 * the page-per-person check box set and once with it cleared, and pdfText exports the pages and
 * reads the totals back as pdftotext lays them out.
 */
#include "../bordro_fixture.h"
#include "report_text.h"
#include "testregistry.h"

#include "payroll_documents/reports/ar_A4PersonelPuantajListesi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using payroll_documents::ar_A4PersonelPuantajListesi;
using payroll_documents::frm_bordro;
using platform::report::Page;

namespace {

// Ali with three months of 2009 stored out of order, Bora with two.
void year2009()
{
    BordroFixture::card("11111111111", "Ali", "Kaya", "2009-01-01");
    BordroFixture::card("22222222222", "Bora", "Tan", "2009-01-01");
    // December is stored before January and March and holds only a bonus, so the list must sort by
    // month and leave the days and net of that line blank.
    BordroFixture::month("11111111111", 2009, 12,
                         {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_PER_SGKNO", "1234567"}, {"PUA_IKRAMIYE", 0.5}});
    BordroFixture::month("11111111111", 2009, 1,
                         {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_PER_SGKNO", "1234567"}, {"PUA_NORMALGUN", 22},
                          {"PUA_SSKGUNU", 22}, {"PUA_NETUCRET", 100.125}});
    BordroFixture::month("11111111111", 2009, 3,
                         {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_PER_SGKNO", "1234567"}, {"PUA_NORMALGUN", 8},
                          {"PUA_SSKGUNU", 8}, {"PUA_NETUCRET", 200.125}});
    // Bora gets no SGK number and a gross of 1500 in each of June and July.
    for (int month : {6, 7})
        BordroFixture::month("22222222222", 2009, month,
                             {{"PUA_PER_ADSOYAD", "Bora Tan"}, {"PUA_NORMALGUN", 30}, {"PUA_SSKGUNU", 30},
                              {"PUA_MTH_BRUT", 1500.0}, {"PUA_NETUCRET", 1000.0}});
}

// The texts of an item over all pages, in print order.
QStringList allTexts(const ar_A4PersonelPuantajListesi *r, const QString &name)
{
    QStringList list;
    for (const Page &page : r->Pages())
        list << texts(page, name);
    return list;
}

} // namespace

class TestPersonelPuantajListesi : public QObject {
    Q_OBJECT
private slots:
    void personsMonthsAndTotals_data()
    {
        QTest::addColumn<bool>("pagePerPerson");
        QTest::addColumn<int>("pages");
        // With a page per person the two persons fill two pages; with the box cleared they run on
        // one page.
        QTest::newRow("a page per person") << true << 2;
        QTest::newRow("persons run on") << false << 1;
    }
    void personsMonthsAndTotals()
    {
        QFETCH(bool, pagePerPerson);
        QFETCH(int, pages);
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        year2009();
        frm_bordro *s = f.open();
        // The check box is set between choosing the person list and clicking the list button, and
        // LTipi is compared with it below.
        s->cmdPersonel->click();
        s->chkTumu->setChecked(pagePerPerson);
        s->cmdListeAl->click();
        QVERIFY(s->frmANA->isEnabled());
        QVERIFY(s->frmYazdir1->isHidden());
        ar_A4PersonelPuantajListesi *r = s->PersonelPuantajListesi();
        QVERIFY(r);
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(r->LTipi, pagePerPerson);
        QCOMPARE(r->Title, QStringLiteral("YILLIK PUANTAJ LİSTESİ"));
        QCOMPARE(r->pageSettings.Orientation, int(platform::report::OrientPortrait));
        QCOMPARE(r->pageSettings.LeftMargin, 453.0);
        QCOMPARE(r->pageSettings.RightMargin, 226.0);

        QCOMPARE(r->Pages().size(), pages);
        for (const Page &page : r->Pages())
            QCOMPARE(page.textOf("lblBaslik"), QStringLiteral("2009 Yılına Ait Personel Bazında Puantaj Listesi"));
        // Bora has no SGK number, so his heading keeps only the blanks around the empty value.
        QCOMPARE(allTexts(r, "fldBAS"),
                 QStringList({"TC NO: 11111111111  SSK NO: 1234567  ADI SOYADI: Ali Kaya",
                              "TC NO: 22222222222  SSK NO:   ADI SOYADI: Bora Tan"}));
        if (pagePerPerson) {
            // Ali's months come out in calendar order although they were stored as 12, 1, 3.
            QCOMPARE(texts(r->Pages().at(0), "fldAY"), QStringList({"Ocak", "Mart", "Aralık"}));
            QCOMPARE(texts(r->Pages().at(1), "fldAY"), QStringList({"Haziran", "Temmuz"}));
        }
        // One line a month; the totals row is never a line.
        QCOMPARE(allTexts(r, "fldAY"), QStringList({"Ocak", "Mart", "Aralık", "Haziran", "Temmuz"}));
        // The December line stores no normal days and prints an empty cell, not a zero; the other
        // lines group thousands, as in 1.000,00.
        QCOMPARE(allTexts(r, "Field4"), QStringList({"22", "8", "", "30", "30"}));
        // A stored 100.125 prints as 100,13, rounded to two decimals.
        QCOMPARE(allTexts(r, "Field21"), QStringList({"100,13", "200,13", "", "1.000,00", "1.000,00"}));
        QCOMPARE(allTexts(r, "Field9"), QStringList({"", "", "0,50", "", ""}));
        // Field12 yields no element at all, not even empty ones.
        QVERIFY(allTexts(r, "Field12").isEmpty());

        // Each person's totals under his own lines: days as plain numbers,
        // amounts with two decimals and no grouping, the sum of the lines.
        QCOMPARE(allTexts(r, "lblfld"), QStringList({"Personel Toplamı", "Personel Toplamı"}));
        QCOMPARE(allTexts(r, "fld1"), QStringList({"30", "60"}));
        QCOMPARE(allTexts(r, "fld6"), QStringList({"30", "60"}));
        QCOMPARE(allTexts(r, "fld7"), QStringList({"0,50", ""}));
        QCOMPARE(allTexts(r, "fld8"), QStringList({"", "3000,00"}));
        // Ali's 300,26 is the sum of the printed 100,13 and 200,13, not the 300,25 of the stored
        // values; Bora's 2000,00 is two months of 1000.
        QCOMPARE(allTexts(r, "fld18"), QStringList({"300,26", "2000,00"}));
        // The grand totals from the table's totals row.
        QCOMPARE(allTexts(r, "lblf"), QStringList({"Genel Toplam"}));
        // 90 is the two persons' days, 30 + 60.
        QCOMPARE(allTexts(r, "f1"), QStringList({"90"}));
        QCOMPARE(allTexts(r, "f7"), QStringList({"0,50"}));
        // Unlike the person totals, the grand net groups thousands: 300,26 + 2000,00 gives
        // 2.300,26.
        QCOMPARE(allTexts(r, "f18"), QStringList({"2.300,26"}));
    }

    void pdfText()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        year2009();
        frm_bordro *s = f.open();
        s->cmdPersonel->click();
        // The check box is left as the form opens it, and the export below still expects one page
        // per person.
        s->cmdListeAl->click();
        ar_A4PersonelPuantajListesi *r = s->PersonelPuantajListesi();
        QVERIFY(r);
        const QString text = pdfTextOf(r->Pages(), env.root() + "/yillik.pdf");
        // pdftotext ends each page with a form feed, and skipping empty parts drops the piece
        // after the last one; a failed export gives empty text and so no pages.
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages.at(0).contains("2009 Yılına Ait Personel Bazında Puantaj Listesi"), qPrintable(text));
        QVERIFY2(pages.at(0).contains("ADI SOYADI: Ali Kaya") && !pages.at(0).contains("Bora Tan"), qPrintable(text));
        QVERIFY2(pages.at(0).contains(QRegularExpression("Ocak +22 +22 .*100,13")), qPrintable(text));
        // The totals on two lines, in turn: the days, the gross and the net
        // on the first, the normal days and the bonus on the second.
        const QString ali = totalsLines(pages.at(0), "Personel Toplamı");
        // The ( |$) ending makes 0,50 the whole last number rather than the start of a longer one.
        QVERIFY2(ali.contains(QRegularExpression("^Personel Toplamı 30 .*300,26 \\| 30 0,50( |$)")), qPrintable(ali));
        const QString bora = totalsLines(pages.at(1), "Personel Toplamı");
        QVERIFY2(bora.contains(QRegularExpression("^Personel Toplamı 60 3000,00 .*2000,00 \\| 60( |$)")), qPrintable(bora));
        const QString genel = totalsLines(pages.at(1), "Genel Toplam");
        // The grand totals print only on the last page, after Bora's lines.
        QVERIFY2(genel.contains(QRegularExpression("^Genel Toplam 90 .*2.300,26 \\| 90 0,50( |$)")), qPrintable(genel));
    }
};

PERSONEL_TEST(TestPersonelPuantajListesi);
#include "tst_ar_A4PersonelPuantajListesi.moc"
