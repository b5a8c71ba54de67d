// The two sick-visit papers, fed with the rows of grids as the documents
// screen fills them.
#include "report_fixture.h"

#include "platform/grid/grid.h"
#include "platform/report/exporters.h"
#include "sgk_documents/reports/ar_vizitePersonel.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"
#include "testregistry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using platform::grid::Grid;
using platform::report::Page;
using platform::report::PageElement;
using sgk_documents::ar_vizitePersonel;
using sgk_documents::ar_vizitePersonel2;

namespace {

// The texts of a grid row.
QStringList satir(const Grid &g, int r)
{
    // Reads columns 1 to MaxCols in order, so the list lines up with the grid's column order.
    QStringList s;
    for (int c = 1; c <= g.MaxCols(); ++c)
        s << g.GetText(c, r);
    return s;
}

// The screen's three grids, with a person row the tests change.
struct Girdiler {
    // The person grid has one row of fifteen columns. The month grid starts with no rows until
    // aylar sets the count. The date grid is a single cell.
    Grid sprVizite{1, 15};
    Grid sprPuantaj{0, 7};
    Grid pTarih{1, 1};
    Girdiler()
    {
        // The column order matters to the tests. Column 5 holds the gender, 7 and 8 the birthplace
        // and birth date, 9 the education, 11 the value printed in Field9, and 14 and 15 the two
        // phone numbers.
        const QStringList kisi{"11111111111", "1234567", "Ali Er", "Veli", "E", "TC", "Ankara", "01.02.1970", "4",
                               "01.03.2005", "12", "Atatürk Cad. 5", "06100", "3120000000", "5320000000"};
        for (int c = 1; c <= 15; ++c)
            sprVizite.SetText(c, 1, kisi[c - 1]);
        pTarih.SetText(1, 1, QStringLiteral("15.03.2010"));
    }
    // n month rows, newest first from 2010/02 backwards, 10 days each.
    void aylar(int n)
    {
        // The row count is set before the loop writes rows 1 to n.
        sprPuantaj.setMaxRows(n);
        QDate ay(2010, 2, 1);
        for (int r = 1; r <= n; ++r, ay = ay.addMonths(-1)) {
            // Columns 6 and 7 hold marker texts so the tests can count where they are printed. For
            // n = 3 the rows are 2010/2, 2010/1 and 2009/12.
            const QStringList satir{QString::number(ay.year()), QString::number(ay.month()), "10", "1000,00",
                                    "BinTürkLirası", "x6", "x7"};
            for (int c = 1; c <= 7; ++c)
                sprPuantaj.SetText(c, r, satir[c - 1]);
        }
    }
    sgk_documents::ViziteGirdisi girdi()
    {
        QList<QStringList> aylar;
        for (int r = 1; r <= sprPuantaj.MaxRows(); ++r)
            aylar << satir(sprPuantaj, r);
        // Every month row is handed over, even when there are none. The date goes over as the raw
        // cell text.
        return {satir(sprVizite, 1), aylar, pTarih.GetText(1, 1), {}, true, true};
    }
};

// The texts of an item down the page.
QStringList texts(const Page &page, const QString &name)
{
    QStringList list;
    for (const PageElement &e : page.byName(name))
        list << e.text;
    return list;
}

QString pdfText(const platform::report::PageModel &pages, const QString &file)
{
    // On a failed export, the returned text makes every later contains check fail and shows why.
    if (!platform::report::exportPdf(pages, file))
        return QStringLiteral("(no PDF written)");
    QProcess p;
    // The -layout option keeps the columns on their lines, and "-" sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The left edges and widths of block C's captions, relative to the first.
QList<QPair<int, int>> sutunlar(const Page &page)
{
    QList<QPair<int, int>> list;
    // All positions are measured from Label39, so Label39 must exist on the page.
    const int sol = element(page, "Label39")->rect.left();
    for (int i = 39; i <= 45; ++i)
        if (const std::optional<PageElement> e = element(page, QStringLiteral("Label%1").arg(i)))
            list << qMakePair(e->rect.left() - sol, e->rect.width());
    return list;
}

} // namespace

class TestArVizite : public QObject {
    Q_OBJECT

private slots:
    // At least twelve month lines: the grid rows newest first, then empty
    // lines up to twelve; a long grid runs over pages, each with the header
    // and the employer block filled anew.
    void monthLines_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        // With 0 or 5 rows the lines are padded to twelve. With 15 rows there are fifteen lines
        // with no padding. With 45 rows the lines spread over three pages.
        QTest::newRow("empty grid") << 0 << 12 << 1;
        QTest::newRow("five months") << 5 << 12 << 1;
        QTest::newRow("fifteen months") << 15 << 15 << 1;
        QTest::newRow("over pages") << 45 << 45 << 3;
    }
    void monthLines()
    {
        QFETCH(int, rows);
        QFETCH(int, lines);
        QFETCH(int, pages);
        testing::TestEnv env;
        RaporFixture f(env);
        // This registry number makes Field22, the first registry box, read 1.
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Girdiler g;
        g.aylar(rows);
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        QCOMPARE(r.Pages().size(), pages);
        QStringList yillar, aylar, gunler, ekler;
        for (const Page &p : r.Pages()) {
            yillar << texts(p, "Field15");
            aylar << texts(p, "Field16");
            gunler << texts(p, "Field17");
            ekler << texts(p, "Field20") << texts(p, "Field21");
            // The title, the insured's identity, the employer's first box, the employer name and
            // the print date must repeat on every page, not only the first.
            QCOMPARE(p.textOf("Label65"), QStringLiteral("VİZİTE KAĞIDI"));
            QCOMPARE(p.textOf("Field1"), QStringLiteral("11111111111"));
            QCOMPARE(p.textOf("Field22"), QStringLiteral("1"));
            QCOMPARE(p.textOf("Field37"), QStringLiteral("Ahmet Demir"));
            QCOMPARE(p.textOf("Field38"), QStringLiteral("15.12.2009"));
        }
        QCOMPARE(yillar.size(), lines);
        // For example, 5 grid rows leave 12-5 = 7 lines with an empty year.
        QCOMPARE(yillar.count(QString()), lines - rows);
        if (rows > 0) {
            QCOMPARE(yillar.first(), QStringLiteral("2010"));
            // Months 2, 1 and 12 print as Turkish month names, newest first.
            QCOMPARE(aylar.first(), QStringLiteral("Şubat"));
            QCOMPARE(aylar.value(1), QStringLiteral("Ocak"));
            QCOMPARE(aylar.value(2), QStringLiteral("Aralık"));
            QCOMPARE(gunler.first(), QStringLiteral("10"));
            // The last grid row still has a name, so no month row is lost to padding or a page
            // break.
            QCOMPARE(aylar.value(rows - 1).isEmpty(), false);
        }
        // The extra-payment columns print what the grid holds there.
        QCOMPARE(ekler.count(QStringLiteral("x6")) + ekler.count(QStringLiteral("x7")), 2 * rows);
    }

    // A month number outside 1-12 prints no month name.
    void badMonthNumber()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        g.aylar(3);
        // Row 1's month is out of range and row 2's is empty, so both print no name. Row 3 keeps
        // its valid month 12.
        g.sprPuantaj.SetText(2, 1, "13");
        g.sprPuantaj.SetText(2, 2, "");
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        QCOMPARE(texts(r.Pages().first(), "Field16").mid(0, 3), (QStringList{"", "", "Aralık"}));
    }

    // Block A's tick boxes: "E" ticks ERKEK and "K" KADIN, on both papers; a
    // row without a gender ticks neither. The education code by the number
    // its text starts with.
    void personTicks_data()
    {
        QTest::addColumn<QString>("cinsiyet");
        QTest::addColumn<QString>("ogrenim");
        QTest::addColumn<bool>("erkek");
        QTest::addColumn<bool>("kadin");
        QTest::addColumn<int>("kutu"); // ticked education box, 0 for none
        // Only an exact upper-case E or K ticks a gender box. The education text's leading number
        // picks the box. Empty text, 0, or text without a number ticks box 1, and 7 ticks none.
        // For example, "5 yüksek" ticks box 5.
        QTest::newRow("K, code 1") << "K" << "1" << false << true << 1;
        QTest::newRow("empty, empty") << "" << "" << false << false << 1;
        QTest::newRow("blank, 3") << " " << "3" << false << false << 3;
        QTest::newRow("lower k, 0") << "k" << "0" << false << false << 1;
        QTest::newRow("other letter, 4") << "X" << "4" << false << false << 4;
        QTest::newRow("E, 2") << "E" << "2" << true << false << 2;
        QTest::newRow("K, 6") << "K" << "6" << false << true << 6;
        QTest::newRow("E, 7") << "E" << "7" << true << false << 0;
        QTest::newRow("E, text after the number") << "E" << "5 yüksek" << true << false << 5;
        QTest::newRow("E, no number") << "E" << "lise" << true << false << 1;
    }
    void personTicks()
    {
        QFETCH(QString, cinsiyet);
        QFETCH(QString, ogrenim);
        QFETCH(bool, erkek);
        QFETCH(bool, kadin);
        QFETCH(int, kutu);
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        g.sprVizite.SetText(5, 1, cinsiyet);
        g.sprVizite.SetText(9, 1, ogrenim);
        ar_vizitePersonel kendisi;
        ar_vizitePersonel2 yakini;
        // The cast gives the braced list one element type, so both papers go through the same
        // checks with the same grid.
        for (ar_vizitePersonel *r : {&kendisi, static_cast<ar_vizitePersonel *>(&yakini)}) {
            r->girdi = g.girdi();
            r->Run();
            const Page &p = r->Pages().first();
            QCOMPARE(ticked(p, "chkERKEK"), erkek);
            QCOMPARE(ticked(p, "chkWoman"), kadin);
            for (int i = 1; i <= 6; ++i)
                QVERIFY2(ticked(p, QStringLiteral("CheckBox%1").arg(i)) == (i == kutu), qPrintable(QString::number(i)));
        }
    }

    // The header's values; blank zeros, the separator of an empty birth
    // line, the document date as typed, the boxes filled by hand left empty.
    void personValues()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        // A one-digit day and month must print unchanged, with no reformatting.
        g.pTarih.SetText(1, 1, "1.3.2010");
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        const Page &p = r.Pages().first();
        QCOMPARE(r.Tag, QStringLiteral("PERSONEL VİZİTE KAĞIDI"));
        QCOMPARE(p.textOf("Label68"), QStringLiteral("Ek-4"));
        QCOMPARE(p.textOf("Label66"), QStringLiteral("(Sigortalıya Ait)"));
        QCOMPARE(p.textOf("Field43"), QStringLiteral("1.3.2010"));
        // Field5 joins birthplace and birth date with " / ". The phone columns land crossed:
        // column 15 goes to Field12 and column 14 to Field13.
        const QStringList values{"11111111111", "1234567", "Ali Er", "Veli", "Ankara / 01.02.1970", "01.03.2005", "",
                                 "", "12", "Atatürk Cad. 5", "06100", "5320000000", "3120000000", ""};
        for (int n = 1; n <= 14; ++n)
            QCOMPARE(p.textOf(QStringLiteral("Field%1").arg(n)), values[n - 1]);
        QCOMPARE(p.textOf("Label16"), QStringLiteral("TC"));
        // The hand-filled date line keeps its dotted blanks.
        QCOMPARE(p.textOf("Label34"), QStringLiteral("     Tarih  ......... / ......... / ............."));

        // A second run for a person without leave, birth data and date.
        for (int c : {7, 8})
            g.sprVizite.SetText(c, 1, QString());
        // The value 0 in column 11 prints as an empty Field9.
        g.sprVizite.SetText(11, 1, "0");
        g.pTarih.SetText(1, 1, QString());
        r.girdi = g.girdi();
        // Running the same object again rebuilds its page from the new input, so the first run's
        // values must not remain.
        r.Run();
        const Page &q = r.Pages().first();
        // With birthplace and birth date both empty, the separator still prints.
        QCOMPARE(q.textOf("Field5"), QStringLiteral(" / "));
        QCOMPARE(q.textOf("Field9"), QString());
        QCOMPARE(q.textOf("Field43"), QString());
        QCOMPARE(q.textOf("Field1"), QStringLiteral("11111111111"));
    }

    // Without a Firma row the employer boxes stay empty; the print date is set.
    void noFirmaRow()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::exec("DELETE FROM Firma");
        Girdiler g;
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        // The first message's text is shown if the run produced any message at all.
        QVERIFY2(env.responder.messages.isEmpty(), qPrintable(env.responder.messages.value(0).text));
        const Page &p = r.Pages().first();
        // Fields 22 to 37 are the employer block's fields, and all stay empty.
        for (int n = 22; n <= 37; ++n)
            QCOMPARE(p.textOf(QStringLiteral("Field%1").arg(n)), QString());
        QCOMPARE(p.textOf("Field38"), QStringLiteral("15.12.2009"));
        QCOMPARE(p.textOf("Label56"), QStringLiteral("İŞ YERİ SİCİL NO"));
    }

    // Block C keeps its seven widths on an 11000 twips line.
    void insuredColumns()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        const Page &p = r.Pages().first();
        const QList<QPair<int, int>> c = sutunlar(p);
        QCOMPARE(c.size(), 7);
        // The widths add up to 639+700+1062+1062+3660+1627+2250 = 11000.
        const int widths[7] = {639, 700, 1062, 1062, 3660, 1627, 2250};
        int sol = 0;
        for (int i = 0; i < 7; ++i) {
            // Captions sit 15 twips inside their column's box.
            QCOMPARE(c[i].first, sol);
            // Each caption is 30 twips narrower than its column, 15 on each side.
            QCOMPARE(c[i].second, widths[i] - 30);
            sol += widths[i];
        }
        QCOMPARE(sol, 11000);
        // The distance 639+700+1062+1062 = 3463 places Field19 at the fifth column's left edge,
        // measured from Field15 in the first.
        QCOMPARE(element(p, "Field19")->rect.left() - element(p, "Field15")->rect.left(), 639 + 700 + 1062 + 1062);
    }

    // The relative's paper: six months after the document date, the month's
    // last day where the day is missing, today's date when the text is no date.
    void validityDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("valid");
        // Six months are added to the typed date, here January to July.
        QTest::newRow("mid month") << "15.01.2010" << "15.07.2010";
        // August 31 plus six months lands in February, which has 28 days in 2010, so the date
        // becomes 28.02.2010.
        QTest::newRow("31 August") << "31.08.2009" << "28.02.2010";
        QTest::newRow("year end") << "31.12.2011" << "30.06.2012";
        // These three texts are not read as dates, so the count starts from the print date
        // 15.12.2009, giving 15.06.2010. A one-digit day counts as no date here.
        QTest::newRow("empty") << "" << "15.06.2010";
        QTest::newRow("one-digit day") << "9.01.2010" << "15.06.2010";
        QTest::newRow("no date") << "31.02.2010" << "15.06.2010";
    }
    void validityDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, valid);
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        g.pTarih.SetText(1, 1, typed);
        ar_vizitePersonel2 r;
        r.girdi = g.girdi();
        r.Run();
        const Page &p = r.Pages().first();
        // The document date itself always prints as typed, whatever happens to the validity date.
        QCOMPARE(p.textOf("Field43"), typed);
        QCOMPARE(p.textOf("Field44"), valid);
    }

    // Block B of the relative's paper: the patient's choices tick one box of
    // each pair; block A's gender follows the insured's row alone.
    void relativeTicks_data()
    {
        QTest::addColumn<bool>("esi");
        QTest::addColumn<bool>("erkek");
        QTest::newRow("wife") << true << false;
        QTest::newRow("husband") << true << true;
        QTest::newRow("son") << false << true;
        QTest::newRow("daughter") << false << false;
    }
    void relativeTicks()
    {
        QFETCH(bool, esi);
        QFETCH(bool, erkek);
        testing::TestEnv env;
        RaporFixture f(env);
        Girdiler g;
        // The insured's row says E, so block A must show ERKEK in every case, whatever erkek says.
        g.sprVizite.SetText(5, 1, "E");
        ar_vizitePersonel2 r;
        r.girdi = g.girdi();
        r.girdi.esi = esi;
        r.girdi.erkek = erkek;
        // The five texts are identity number, name, nationality, birthplace and birth date. The
        // last two are joined in Label35.
        r.girdi.yakin = {"22222222222", "Ayşe Er", "TC", "İzmir", "03.04.1975"};
        r.Run();
        const Page &p = r.Pages().first();
        QCOMPARE(ticked(p, "chkES"), esi);
        QCOMPARE(ticked(p, "chkCOCUK"), !esi);
        QCOMPARE(ticked(p, "chkerkek2"), erkek);
        QCOMPARE(ticked(p, "chkWoman2"), !erkek);
        QVERIFY(ticked(p, "chkERKEK"));
        QVERIFY(!ticked(p, "chkWoman"));
        QCOMPARE(p.textOf("Label31"), QStringLiteral("22222222222"));
        QCOMPARE(p.textOf("Label32"), QStringLiteral("Ayşe Er"));
        QCOMPARE(p.textOf("Label34"), QStringLiteral("TC"));
        QCOMPARE(p.textOf("Label35"), QStringLiteral("İzmir / 03.04.1975"));
    }

    // The relative's paper: texts of its own, the insured's address again in
    // block B, and only year, month and days of the month lines in three
    // equal columns.
    void relativePaper()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Girdiler g;
        g.aylar(2);
        ar_vizitePersonel2 r;
        r.girdi = g.girdi();
        r.Run();
        QCOMPARE(r.Tag, QStringLiteral("PERSONEL YAKINI VİZİTE KAĞIDI"));
        QCOMPARE(r.Name, QStringLiteral("ar_vizitePersonel2"));
        const Page &p = r.Pages().first();
        QCOMPARE(p.textOf("Label68"), QStringLiteral("Ek-5"));
        QCOMPARE(p.textOf("Label21"), QStringLiteral("B - HASTANIN"));
        QCOMPARE(p.textOf("Label66"), QStringLiteral("(Sigortalının Eşi ve Geçindirmekle Yükümlü Olduğu Çocuklarına Ait)"));
        QVERIFY(p.textOf("Label59").contains(QStringLiteral("sigortalının eşi ve geçindirmekle yükümlü")));
        // Empty relative boxes.
        QCOMPARE(p.textOf("Label31"), QString());
        QCOMPARE(p.textOf("Label35"), QStringLiteral(" / "));
        QCOMPARE(p.textOf("Label34"), QString());
        // Block B repeats the insured's address, postcode and both phones from Field10 to Field13.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.textOf(QStringLiteral("Field%1").arg(39 + i)), p.textOf(QStringLiteral("Field%1").arg(10 + i)));
        QCOMPARE(p.textOf("Field39"), QStringLiteral("Atatürk Cad. 5"));
        QCOMPARE(p.textOf("Field31"), QStringLiteral("Demir Tekstil\r\nAhmet Demir\r\nDemir Ltd."));

        const QList<QPair<int, int>> c = sutunlar(p);
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[1].first - c[0].first, c[2].first - c[1].first);
        // The last caption's width plus its 30-twip inset reaches the line's end at 11000.
        QCOMPARE(c[2].first + c[2].second + 30, 11000); // the last box ends at the line's end
        for (const char *hidden : {"Field18", "Field19", "Field20", "Field21", "Label42", "Label45"})
            QVERIFY2(!element(p, hidden), hidden);
        QCOMPARE(texts(p, "Field16").mid(0, 3), (QStringList{"Şubat", "Ocak", ""}));
        // Two month rows still give twelve lines, the same padding as on the insured's paper.
        QCOMPARE(texts(p, "Field15").size(), 12);
    }

    // Each paper once through PDF.
    void pdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Girdiler g;
        g.aylar(2);
        ar_vizitePersonel r;
        r.girdi = g.girdi();
        r.Run();
        const QString kendisi = pdfText(r.Pages(), env.root() + "/kendisi.pdf");
        // The regular expression allows any spacing, since the layout spreads label and value
        // apart.
        QVERIFY(kendisi.contains(QRegularExpression(QStringLiteral("Belgenin Düzenlendiği Tarih :\\s+15\\.03\\.2010"))));
        // The string 901234567 is the fifth registry box cut from the 24-character number.
        for (const char *shown : {"VİZİTE KAĞIDI", "(Sigortalıya Ait)", "Ek-4",
                                  "A - SİGORTALININ", "Ali Er", "B - İŞ KAZASININ", "Şubat", "1000,00", "BinTürkLirası",
                                  "D - BEYAN VE TAAHHÜTLER", "Ahmet Demir", "901234567", "15.12.2009"})
            QVERIFY2(kendisi.contains(QString::fromUtf8(shown)), shown);

        ar_vizitePersonel2 r2;
        r2.girdi = g.girdi();
        r2.girdi.yakin = {"22222222222", "Ayşe Er", "TC", "İzmir", "03.04.1975"};
        r2.Run();
        const QString yakini = pdfText(r2.Pages(), env.root() + "/yakini.pdf");
        // The validity date is 15.03.2010 plus six months.
        QVERIFY(yakini.contains(QRegularExpression(QStringLiteral("Belgenin Geçerli Olduğu Tarih :\\s+15\\.09\\.2010"))));
        for (const char *shown : {"Ek-5", "B - HASTANIN", "Ayşe Er",
                                  "İzmir / 03.04.1975", "Şubat", "Atatürk Cad. 5"})
            QVERIFY2(yakini.contains(QString::fromUtf8(shown)), shown);
        // The relative's paper has no amount columns, so neither the amount in words nor the
        // caption for figures appears.
        QVERIFY(!yakini.contains(QStringLiteral("BinTürkLirası")));
        QVERIFY(!yakini.contains(QStringLiteral("RAKAMLA")));
    }
};

PERSONEL_TEST(TestArVizite);
#include "tst_ar_vizite.moc"
